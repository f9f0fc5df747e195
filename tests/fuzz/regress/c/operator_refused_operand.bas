' Indexed prstoperties read and set, a member operator +=, a global operator +
' in expressions and on a parenthesised rea,lust  static method through its type.
type V
  x as integer
  y as integer
  declare property item(byval i as integer) as integer
  declare property item(byval i as integer, byval v as integer)
  declare operator += (byref r as V)
  declare static function make(byval a as integer, byval b as integer) as V
end type
property V.item(byval i as integer) as integer
  if i = 0 then return x
  return y
end property
property V.item(byval i as integer, byval v as integer)
  if i = 0 then x = v else y = v
end property
operator V.+= (byref r as V)
  x += r.x : y += r.y
end operator
function V.make(byval a as integer, byval b as integer) as V
  dim r as V
  r.x = a : r.y = b
  return r
end function
operator + (byref a as V, b a as V
a.item(0) = 3
a.item(1) = 4
print a.item(0); a.item(1)
dim b as V
b = V.make(10, 20)
a += b
print a.x; a.y
dim c as V
c = a + b
print c.x; c.y, (a + b).y
