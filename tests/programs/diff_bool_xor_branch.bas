' A constant BOOLEAN XOR a variable one, negated, decides a branch.
dim shared b as uinteger
dim shared c as integer
b = 2
c = 0
sub t()
  if not (cast(boolean, cast(uinteger, &hFFFFFFFFFFFFFFFF)) xor cbool(b)) then print "one" else print "two"
  if not (cbool(c) xor cast(boolean, cast(uinteger, &hFFFFFFFFFFFFFFFF))) then print "one" else print "two"
  if not (cast(boolean, 1) xor cbool(b)) then print "three" else print "four"
  while not (cast(boolean, cast(uinteger, 1)) xor cbool(b))
    print "loop"
    b = 0
  wend
end sub
t
