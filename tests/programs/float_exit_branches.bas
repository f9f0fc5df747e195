' Loops left by floating-point comparisons, NaN included: each condition
' decides exactly as written, on the path that jumps and on the one that
' falls through.
function steps(byval limit as double, byval stepv as double) as long
    dim as double x, y
    dim as long n
    while n < 50
        if x * x + y * y >= limit then exit while
        x = x + stepv
        y = y - stepv / 2
        n += 1
    wend
    return n
end function

function firstBelow(byval a as double, byval b as double) as long
    dim as long n
    do
        if a < b then exit do
        if a <> a then return -1
        a = a - 1.5
        n += 1
    loop until n > 40
    return n
end function

dim as double z = 0
dim as double nan = z / z
dim as double inf = 1 / z
print steps(4, 0.25), steps(100, 1), steps(nan, 1), steps(inf, 1), steps(-1, 1)
print firstBelow(10, 2), firstBelow(2, 10), firstBelow(nan, 1), firstBelow(1, nan), firstBelow(inf, 0)
dim as long i, hits
dim as double v
for i = -20 to 20
    v = i / 4
    if v > 1.5 then hits += 1 else hits -= 2
    if not (v <= -2) then hits += 3
    if v = nan then hits += 100
    if v <> nan then hits += 5
next
print hits
