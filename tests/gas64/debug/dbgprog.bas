' A program to stop in: a record passed by reference, a parameter by value,
' locals of several types, a module-level variable and an array.
#include "dbgpart.bi"

type Point
    x as long
    y as double
    tag as short
end type

enum Colour
    red, green = 5, blue
end enum

dim shared counter as long = 7
dim shared total as double

function addup(byval a as long, byref p as Point) as long
    dim loc as long
    dim ratio as single
    dim big as longint
    dim hue as Colour
    dim cells(1 to 4) as integer
    loc = a * 2
    ratio = 0.5
    big = 1234567890123
    hue = blue
    cells(3) = 33
    total = p.y + ratio
    function = loc + p.x + cells(3) + hue
end function

dim q as Point
q.x = 3
q.y = 4.5
q.tag = -2
dim r as long
r = addup(counter, q)
print r
print twice(r)
print total
