' Variables that come into being where they are first named (-lang
' deprecated), their default and suffix types, and the op= assignments.
a = 10
b% = 3
c! = 1.5
d# = 2.25
s$ = "text"
print a; b%; c!; d#; s$
a += 5 : print a
a -= 3 : print a
a *= 2 : print a
a \= 5 : print a
a ^= 2 : print a
a /= 4 : print a
a mod= 3 : print a
b% shl= 4 : print b%
b% shr= 2 : print b%
b% and= 6 : print b%
b% or= 9 : print b%
b% xor= 15 : print b%
s$ += "!" : print s$
s$ &= 42 : print s$
print never_set
print undefined$ + "|"
x = y + 1 : print x; y
