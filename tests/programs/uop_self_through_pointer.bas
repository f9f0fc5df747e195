' ABS and SGN of a value read and written back through a pointer, a
' BYREF parameter or an indexed element, at every integer width.
type pair
    as long a
    as longint b
end type

sub byRefs(byref q as longint, byref l as long, byref s as short, byref y as byte)
    q = sgn(q)
    l = abs(l)
    s = sgn(s)
    y = abs(y)
end sub

sub byRefs2(byref q as longint, byref l as long)
    q = abs(q)
    l = sgn(l)
end sub

dim as longint q = -123456789012
dim as long l = -77
dim as short s = 300
dim as byte y = -5
byRefs(q, l, s, y)
print q, l, s, y
q = -9 : l = 0
byRefs2(q, l)
print q, l

dim arr(0 to 3) as longint = {-4, 0, 7, -1}
dim as long i
for i = 0 to 3
    arr(i) = sgn(arr(i)) * 10 + abs(arr(i))
next
print arr(0), arr(1), arr(2), arr(3)

dim p as pair
dim pp as pair ptr = @p
p.a = -42 : p.b = 99
pp->a = abs(pp->a)
pp->b = sgn(-pp->b)
print p.a, p.b
dim lp as long ptr = @l
l = -3
*lp = abs(*lp)
print l
*lp = sgn(*lp - 10)
print l
