' Arguments that a record parameter builds with a converting constructor:
' by value, by reference, and the two values of an IIF of that type.
type R
  a as integer
  declare constructor()
  declare constructor(v as integer)
  declare destructor()
end type

constructor R()
  a = -1
end constructor

constructor R(v as integer)
  a = v
  print "ctor"; v
end constructor

destructor R()
  print "dtor"; a
end destructor

sub byValue(byval r as R)
  print "byValue"; r.a
end sub

sub byReference(byref r as R)
  r.a += 100
  print "byReference"; r.a
end sub

byValue(7)
byReference(8)
dim c as integer = 0
byValue(c + 2)

scope
  dim x as R = iif(c, 3, 4)
  print "x"; x.a
end scope
print "end"
