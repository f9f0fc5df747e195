' Defaults that are type initialisers: left out at the end, left out between
' given arguments, given in full, and a BYREF one built for each call.
type P
    x as integer
    y as integer
end type
sub show(a as integer, p as P = type<P>(3, 4), b as integer = 9)
    print a; p.x; p.y; b
end sub
sub bump(byref p as P = type<P>(1, 1))
    p.x += 10
    print p.x; p.y
end sub
show 1
show 2, , 5
show 3, type<P>(7, 8)
bump
bump
dim q as P = type<P>(5, 6)
bump q
print q.x
