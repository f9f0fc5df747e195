' BYVAL parameters: the procedure works on its own copy
sub Bump(byval n as integer)
    n = n + 10
    print "inside:"; n
end sub

function Square(byval x as integer) as integer
    Square = x * x
end function

function Mix(byval a as integer, byval b as double, byval c as long) as double
    Mix = a * 100 + b * 10 + c
end function

dim k as integer
k = 3
Bump k
print "after:"; k
Bump k + 1
print Square(k); Square(Square(2))
print Mix(1, 2.5, 3)
print Mix(Square(2), 0.5, k)
