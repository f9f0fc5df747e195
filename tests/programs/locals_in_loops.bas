' Local variables read and written in loops, across calls, through
' pointers and around jumps: every value must stay what the program wrote.

function addOne(byval v as double) as double
    return v + 1
end function

sub bump(byref n as long)
    n += 10
end sub

' doubles and integers in nested loops with calls between them
function mixed(byval rounds as long) as double
    dim as double a, b, s
    dim as long i, j, k
    dim as longint big
    a = 0.5
    b = -1.25
    for i = 1 to rounds
        for j = 1 to 7
            a = a * 1.5 + b
            b = b - a / 8
            s += a * b
            k += j
            big += k * 3
        next
        s = addOne(s) / 2
        a = addOne(a) - 1
        if a > 1000 then a = a / 1000
        if b < -1000 then b = b / 1000
    next
    print k, big
    return s + a + b
end function

' a variable passed by reference, and one whose address is kept
sub viaPointers()
    dim as long n, m, total
    dim p as long ptr
    p = @m
    for n = 1 to 5
        bump(n)
        m = n * 2
        total += *p
        *p = 7
        total += m
    next
    print n, m, total
end sub

' values that live across jumps back and forth
sub withJumps()
    dim as long i, acc
    dim as double f
    f = 1
    i = 1
again:
    if i > 4 then goto done
    f = f * 2 + i
    acc = acc * 2 + i
    i += 1
    goto again
done:
    print acc, f
end sub

' recursion: each activation keeps its own values
function depth(byval n as longint, byval x as double) as double
    dim as double here
    here = x * 2
    if n <= 0 then return here
    return here + depth(n - 1, here / 3) + n
end function

' a counter and a total of different sizes next to each other
sub widths()
    dim as byte b
    dim as short s
    dim as long l
    dim as longint q
    dim as single f
    for l = 1 to 300
        b += 3
        s += b
        q += s * l
        f += 0.25
    next
    print b, s, l, q, f
end sub

print using "##########.##"; mixed(20)
viaPointers()
withJumps()
print using "####.#########"; depth(12, 1.5)
widths()
dim as long outer
dim as double acc
for outer = 1 to 1000
    acc += outer / 7
    if outer mod 250 = 0 then print outer, acc
next
