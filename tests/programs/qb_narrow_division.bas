' The qb dialect divides bytes and shorts at their own types: constant
' divisors and dividends of UBYTE or USHORT above the signed range stay
' positive, and bytes divide on the 32-bit target too.
dim r as __byte
dim u as __ushort
dim b as __ubyte
dim v as __ushort
u = 39900
b = 200
r = -1
r = r mod __cast(__ushort, 39900)
print r
r = -1
r = r mod u
print r
r = -1
r mod= __cast(__ushort, 39900)
print r
r = -1
print r mod __cast(__ushort, 39900), r mod u
print r \ __cast(__ushort, 39900), r \ u
v = 7
print __cast(__ushort, 40000) \ v, __cast(__ushort, 40000) mod v
print __cast(__ubyte, 250) \ b, __cast(__ubyte, 250) mod b
b = 255
print b \ __cast(__ubyte, 200), b mod __cast(__ubyte, 200)
dim s as __short
s = -7
print s \ __cast(__short, -2), s mod __cast(__short, 3)
' bytes: registers, memory and constants on either side
dim sb(0 to 3) as __byte
dim ub(0 to 3) as __ubyte
dim i as integer
dim k as __byte
dim m as __ubyte
sb(0) = -128: sb(1) = -7: sb(2) = 100: sb(3) = -1
ub(0) = 255: ub(1) = 7: ub(2) = 128: ub(3) = 1
for i = 0 to 3
  k = sb(i)
  m = ub(i)
  print k \ sb(3 - i); k mod sb(3 - i); k \ __cast(__byte, -3); k mod __cast(__byte, 7);
  print m \ ub(3 - i); m mod ub(3 - i); m \ __cast(__ubyte, 200); m mod __cast(__ubyte, 129)
  sb(i) = sb(i) \ __cast(__byte, 2)
  ub(i) = __cast(__ubyte, 251) mod ub(i)
  print sb(i); ub(i)
next
