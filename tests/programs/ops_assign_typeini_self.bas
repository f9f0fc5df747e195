' A type initialiser whose values read the record it is assigned to takes
' every value before any field is stored.
type P2
  x as long
  y as long
end type
type Box
  p as P2
  n as integer
end type
dim shared cnt as integer
function getx(byref q as P2) as long
  cnt += 1
  return q.x
end function
sub swapRef(byref q as P2)
  q = type<P2>(q.y, q.x)
end sub
dim p as P2 = type(1, 2)
p = type<P2>(p.y, p.x)
print "swap"; p.x; p.y
p = type(p.y + 10, p.x + 20)
print "sums"; p.x; p.y
dim pp as P2 ptr = @p
*pp = type<P2>(p.y, p.x)
print "through a pointer"; p.x; p.y
pp->x = 1 : pp->y = 2
p = type<P2>(pp->y, pp->x)
print "read through a pointer"; p.x; p.y
swapRef(p)
print "by reference"; p.x; p.y
p = type<P2>(p.y, getx(p))
print "with a call"; p.x; p.y; cnt
dim a(2) as P2
a(1) = type(5, 6)
a(1) = type<P2>(a(1).y, a(1).x)
print "array element"; a(1).x; a(1).y
dim b as Box
b.p = type(7, 8) : b.n = 9
b = type<Box>(type<P2>(b.p.y, b.p.x), b.n + 1)
print "nested"; b.p.x; b.p.y; b.n
dim c as P2 = type(3, 4)
p = type<P2>(c.y, c.x)
print "other record"; p.x; p.y; c.x; c.y
