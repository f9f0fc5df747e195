' A division, remainder or shift of 32-bit values converted to a smaller,
' boolean or differently signed type keeps that conversion when it is done
' in 32 bits.
dim l as long = 512, b as boolean
b = l \ 2 : print "boolean = long \ 2 "; b
b = l mod 1000 : print "boolean = long mod 1000 "; b
b = l shl 1 : print "boolean = long shl 1 "; b
l = 131072
print "cshort(long \ 2) + 1"; cshort(l \ 2) + 1
print "cubyte(long mod 300000) + 0"; cubyte(l mod 300000) + 0
print "cbyte(long shl 1) + 0"; cbyte(l shl 1) + 0
dim s as short
s = l \ 2 : print "short = long \ 2"; s
l = -4
print "culng(long \ 2) + 0"; culng(l \ 2) + 0
print "culng(long mod 3) + 0"; culng(l mod 3) + 0
dim ul as ulong = 4294967292
print "clng(ulong \ 1) + 0"; clng(ul \ 1u) + 0
l = 100
print "clng(long \ 3) + 0"; clng(l \ 3) + 0
