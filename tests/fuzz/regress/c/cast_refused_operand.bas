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
i = cast(integer, c) + 1
take(c)
i = c * 2
i = -c
i += c
print i
