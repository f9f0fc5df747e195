' A variable passed to a BYREF parameter of another type of the same class
' and size (signed and unsigned of one width) is passed itself, so the
' procedure's writes reach it; an expression still goes through a copy.
type Pair
  lo as ushort
  hi as ushort
end type

sub setLong(byref x as long)
  x = -7
end sub

sub setUlong(byref x as ulong)
  x = 4000000000
end sub

sub setShort(byref x as short)
  x = 12345
end sub

sub setByte(byref x as byte)
  x = 100
end sub

dim u as ulong = 1
setLong(u)
print u

dim l as long = 1
setUlong(l)
print l

dim ua(1 to 2) as ushort
setShort(ua(2))
print ua(1); ua(2)

dim p as Pair
setShort(p.hi)
print p.lo; p.hi

dim b as ubyte
setByte(b)
print b

' an expression is copied: the variables in it keep their values
setLong(u + 1)
print u
