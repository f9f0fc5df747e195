' Anonymous TYPE expressions (with an expected type, with a named type,
' through a constructor) and LEN and SIZEOF of types, type members, string
' constant members and arrays named without index.
type P
  x as integer
  y as integer
end type
type Q
  declare constructor(byval v as integer)
  v as integer
end type
constructor Q(byval v as integer)
  this.v = v * 2
end constructor
type K
  const NAME = "hello"
  n as integer
end type
dim p1 as P
p1 = type(1, 2)
print p1.x; p1.y
p1 = type<P>(3, 4)
print p1.x; p1.y
dim q1 as Q = Q(1)
q1 = type<Q>(5)
print q1.v
print len(K.NAME); sizeof(K.NAME); len(K); sizeof(P)
dim arr(1 to 4) as short
print len(arr); sizeof(arr); len(arr(1))
print len(type<P>(1,2))
' LEN of a record with a LEN operator calls it; SIZEOF does not
type L
  n as integer
end type
operator len(byref x as L) as integer
  return x.n * 2
end operator
dim lv as L
lv.n = 21
print len(lv); sizeof(lv)
