type B
  f : 3 as integer
end type
type T
  x as integer
  declare operator let (byref p as integer)
  declare operator cast () as integer
end type
operator T.let (byref p as integer)
  x = p
end operator
operator T.cast () as integer
  return x
end operator
sub take(byval i as integer)
end sub
dim b as B
dim v as T
dim c as const T = (2)
dim i as integer
v = b.f
c = 5
i = c
v = b.f
print v.x; i
