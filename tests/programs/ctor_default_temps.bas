' The temporaries of a default constructor's default arguments are destroyed
' after each call, also where one call runs per element of an array.
type Tag
  s as string
  declare constructor(byref s as string)
  declare destructor()
end type
constructor Tag(byref s as string)
  this.s = s
  print "  tag "; s
end constructor
destructor Tag()
  print "  ~tag "; s
end destructor

type Item
  n as string
  declare constructor(byref t as Tag = Tag("d"))
  declare destructor()
end type
constructor Item(byref t as Tag)
  n = t.s
  print "  item "; n
end constructor
destructor Item()
  print "  ~item "; n
end destructor

type Box
  a as Item
  b(1) as Item
end type

sub locals()
  print "array of 3"
  dim arr(2) as Item
  print "record with an array field"
  dim bx as Box
  print "leaving"
end sub
locals()
print "new[] of 2"
dim p as Item ptr = new Item[2]
delete[] p
print "new of a record"
dim pb as Box ptr = new Box
delete pb
print "end"
