' Module constructors and destructors run in the order of their
' priorities (a lower number first for constructors, last for destructors),
' those without a priority after the prioritised constructors.
sub c65000 constructor 65000
  print "ctor 65000"
end sub
sub c101 constructor 101
  print "ctor 101"
end sub
sub c64535 constructor 64535
  print "ctor 64535"
end sub
sub c1000 constructor 1000
  print "ctor 1000"
end sub
sub cplain constructor
  print "ctor plain"
end sub
sub d200 destructor 200
  print "dtor 200"
end sub
sub d60000 destructor 60000
  print "dtor 60000"
end sub
sub dplain destructor
  print "dtor plain"
end sub
print "main"
