' A stored boolean holds 1 or 0: a number becomes true when it is not zero
' (256 too), a true boolean is -1 as a number, NOT of a boolean is its
' opposite, and comparisons stored in a boolean store 1.
dim as integer n = 256, z = 0
dim as double x = 0.5
dim as boolean b1 = n, b2 = z, b3 = x
print b1; b2; b3
dim as integer back = b1 : print back
dim as double dback = b1 : print dback
dim as long lback = b2 : print lback
print cint(b1); clng(b3)
dim as boolean nb = not b1 : print nb; not b2
dim as boolean cmp = n > z : print cmp
dim as integer asint = cmp : print asint
dim as ubyte raw = b1 : print raw
