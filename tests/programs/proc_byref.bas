' BYREF parameters: the procedure changes the caller's variable; an
' expression passed by reference goes through a temporary
sub Inc(byref n as integer)
    n = n + 1
end sub

sub Swap2(byref a as integer, byref b as integer)
    dim t as integer
    t = a
    a = b
    b = t
end sub

sub SetTo(byref d as double, byval v as double)
    d = v
end sub

dim x as integer, y as integer
x = 1
y = 2
Inc x
Inc x
print x
Swap2 x, y
print x; y
Inc x + 5
print x
dim d as double
SetTo d, 1.25
print d
