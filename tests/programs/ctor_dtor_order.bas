' Generated constructor and destructor code: the base part first, then the
' fields in declaration order (arrays of objects first to last), then the
' body; destruction in reverse (arrays last to first) with the base last.
' Locals die at the end of their procedure, statics and globals at exit.
type Member
  id as integer
  declare constructor()
  declare destructor()
end type
dim shared counter as integer
constructor Member()
  counter += 1
  id = counter
  print "ctor member"; id
end constructor
destructor Member()
  print "dtor member"; id
end destructor

type Parent
  b as integer
  declare constructor()
  declare destructor()
end type
constructor Parent()
  print "ctor parent"
  b = 7
end constructor
destructor Parent()
  print "dtor parent"; b
end destructor

type Derived extends Parent
  m1 as Member
  s as string
  arr(2) as Member
  m2 as Member
  declare constructor()
  declare destructor()
end type
constructor Derived()
  print "ctor derived body"; b; m1.id; m2.id
  s = "text"
end constructor
destructor Derived()
  print "dtor derived body "; s
end destructor

' a record whose generated constructor clears and constructs its fields
type Holder
  x as integer
  m as Member
  t as string
end type

sub test()
  dim d as Derived
  print "in test"
end sub

sub once()
  static h as Holder
  h.x += 1
  print "once"; h.x; h.m.id
end sub

print "start"
test()
dim list(1) as Member
print "list"; list(0).id; list(1).id
once()
once()
dim shared g as Holder
print "end of module code"; g.x
