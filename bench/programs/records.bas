' Records with methods
type vec
    as double x, y, z
    declare function add(byref b as vec) as vec
    declare function scaled(byval k as double) as vec
    declare function dot(byref b as vec) as double
end type

function vec.add(byref b as vec) as vec
    dim r as vec
    r.x = x + b.x : r.y = y + b.y : r.z = z + b.z
    return r
end function

function vec.scaled(byval k as double) as vec
    dim r as vec
    r.x = x * k : r.y = y * k : r.z = z * k
    return r
end function

function vec.dot(byref b as vec) as double
    return x * b.x + y * b.y + z * b.z
end function

dim shared pts(0 to 999) as vec
dim as long i, round
for i = 0 to 999
    pts(i).x = i : pts(i).y = i * 0.5 : pts(i).z = 1000 - i
next
dim as double total
for round = 0 to 199999
    dim acc as vec
    for i = 0 to 999
        acc = acc.add(pts(i).scaled(0.001 * (round mod 7 + 1)))
    next
    total += acc.dot(acc)
next
print using "##############.######"; total
