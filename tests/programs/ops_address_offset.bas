' Constant pointer arithmetic on the address of a global or static array
' element reaches the element it names, also when it comes back to the
' start of the array.
dim shared a(0 to 9) as long
dim shared b(5 to 9) as short
for k as integer = 0 to 9 : a(k) = k * 10 : next
for k as integer = 5 to 9 : b(k) = k : next
print "a(9) - 9"; *(@a(9) - 9)
print "a(9) - 8"; *(@a(9) - 8)
print "a(1) - 1"; *(@a(1) - 1)
print "a(3) - 3 + 2"; *(@a(3) - 3 + 2)
print "a(0) + 4 - 4"; *(@a(0) + 4 - 4)
print "index of a(4) - 4"; (@a(4) - 4)[1]
print "b(7) - 2"; *(@b(7) - 2)
print "b(5) + 0"; *(@b(5) + 0)
sub fromStatic()
  static s(3) as integer
  s(0) = 100 : s(2) = 102
  print "static s(2) - 2"; *(@s(2) - 2)
end sub
fromStatic()
dim shared x as long = 7
print "x + 1 - 1"; *(@x + 1 - 1)
