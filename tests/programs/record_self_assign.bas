' A record with dynamic array fields assigned to itself, directly or through
' a reference, keeps its fields.
type Inner
  t as string
  vals(any) as integer
end type
type R
  s as string
  a(any) as string
  kids(any) as Inner
end type
sub show(byref x as R)
  print x.s; " "; ubound(x.a); " "; x.a(1); " "; ubound(x.kids); " "; x.kids(1).t; ubound(x.kids(1).vals); x.kids(1).vals(2)
end sub
sub assignTo(byref p as R, byref q as R)
  p = q
end sub
dim x as R
x.s = "hello"
redim x.a(2)
x.a(1) = "one"
redim x.kids(1)
x.kids(1).t = "kid"
redim (x.kids(1).vals)(2)
x.kids(1).vals(2) = 42
x = x
show(x)
dim byref rx as R = x
x = rx
show(x)
assignTo(x, x)
show(x)
x.kids(1) = x.kids(1)
show(x)
dim arr(1) as R
arr(1) = x
dim i as integer = 1
arr(i) = arr(1)
show(arr(1))
