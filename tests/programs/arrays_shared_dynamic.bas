' Dynamic arrays shared by the module and its procedures: the descriptor is
' written out even when only procedures and statements after the DIM use it,
' for numbers, strings and records, REDIM and REDIM PRESERVE in a procedure,
' ERASE, and an array that nothing but its DIM names.
type pair
  a as long
  b as string
end type

dim shared d() as integer
dim shared s() as string
dim shared r() as pair
dim shared unused() as double

sub grow(n as integer)
  redim preserve d(1 to n)
  d(n) = n * 11
end sub

function total() as integer
  dim as integer i, t
  for i = lbound(d) to ubound(d): t += d(i): next
  return t
end function

redim d(1 to 3)
d(1) = 1: d(2) = 2: d(3) = 3
grow 5
print lbound(d); ubound(d); d(1); d(3); d(4); d(5); total()

redim s(2)
s(0) = "zero": s(2) = s(0) + "-two"
print s(0); " "; s(2); len(s(1))

redim r(1 to 2)
r(2).a = 42: r(2).b = "rec"
print r(2).a; " "; r(2).b; ubound(r)

erase d
print ubound(d) - lbound(d) + 1
grow 2
print ubound(d); d(2)
