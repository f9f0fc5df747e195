' Assignments: LET with a list of targets taking a record's fields in
' order (a blank target skips one), op= on fields, elements and
' dereferences with the destination evaluated once, string op=.
type P
  x as integer
  y as integer
  z as double
end type
dim shared arr(3) as integer
function pick(byval i as integer) as integer
  print "pick"; i
  pick = i
end function

dim p as P
p.x = 1 : p.y = 2 : p.z = 2.5
dim a as integer, b as integer, c as double
let (a, b, c) = p
print a; b; c
let (, b) = p
b += 40
let (a) = p
print a; b
p.y *= 10
arr(pick(2)) += 5
arr(pick(2)) -= 1
print p.y, arr(2)
dim ip as integer ptr
ip = @arr(1)
*ip = 3
*ip shl= 2
ip[1] \= 2
print arr(1), arr(2)
dim s as string
s = "a"
s += "b"
s &= 1
s &= 2.5
print s
dim n as integer
n = 7
n -= 2 : n *= 3 : n \= 2 : n mod= 4 : n shl= 3 : n shr= 1 : n or= 1 : n and= 13 : n xor= 2
print n
dim d as double
d = 1
d /= 4 : d ^= 2
print d
