' Member access through "." and "->", dereference with "*" and "[]",
' addresses of fields, CAST and CPTR, methods and properties called
' through an object, a pointer and THIS, and Type.method bodies.
type Inner
  a as short
  b(0 to 2) as integer
end type
type Outer
  id as integer
  inn as Inner
  next_ as Outer ptr
  declare sub bump(byval n as integer)
  declare function total() as integer
  declare property value() as integer
  declare property value(byval v as integer)
end type
sub Outer.bump(byval n as integer)
  id += n
end sub
function Outer.total() as integer
  function = id + inn.a + this.inn.b(1)
end function
property Outer.value() as integer
  property = id * 10
end property
property Outer.value(byval v as integer)
  this.id = v
end property

dim o as Outer
dim o2 as Outer
o.id = 1
o.inn.a = 2
o.inn.b(1) = 30
o.next_ = @o2
o.next_->id = 99
o.next_->inn.b(2) = 5
print o.id; o.inn.a; o.inn.b(1); o2.id; o2.inn.b(2)
o.bump 5
print o.id, o.total()
o.value = 4
print o.value
dim q as Outer ptr
q = @o
q->bump(1)
print q->value, (*q).inn.a, q->next_->id
q->next_->value = 7
print o2.id, q->next_->total()

' addresses of fields, "*" and "[]" on them
dim ip as integer ptr
ip = varptr(o.inn.b(0))
ip[2] = 11
print o.inn.b(2), *(ip + 1), ip[1]
*ip = -3
print o.inn.b(0)
print @o.inn.b(2) - @o.inn.b(0), @o.id = cptr(integer ptr, q)

' STRPTR and CAST
dim s as string
s = "hello"
dim zp as zstring ptr
zp = strptr(s)
print *zp, zp[1]
dim n as integer
n = 300
print cast(integer, 3.7), cast(byte, n), cptr(short ptr, @o.inn)[0]
print cast(Outer ptr, @o2)->id
