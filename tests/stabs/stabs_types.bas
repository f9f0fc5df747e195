' Records of types: self-referring and reused records, bitfields, a field
' array, pointer levels, procedure pointers, arrays by descriptor, statics.
type NODE
  value as integer
  nxt as NODE ptr
  items(any) as integer
  wide as wstring * 4
end type
type CELL
  a : 3 as integer
  pad as short
  b : 3 as integer
end type
function half(byval x as single) as single
  return x / 2
end function
sub show(arr() as integer, byref n as NODE)
  static seen as integer
  static unused as integer
  static start as integer = 5
  dim pp as integer ptr ptr
  dim fn as function(byval x as single) as single
  fn = @half
  seen += start
  print arr(lbound(arr)); n.value; seen; fn(3)
  pp = 0
end sub
dim shared first as NODE
dim shared second as NODE
dim shared c as CELL
dim shared ws as wstring * 8
dim shared vals(0 to 2) as integer
vals(0) = 7
first.value = 1
show vals(), first
print second.value; c.b; len(ws)
