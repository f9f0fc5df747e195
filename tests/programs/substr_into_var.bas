' MID, LEFT and RIGHT assigned straight to string variables of every kind,
' INSTR with literal patterns and LEN of string variables: edge positions and
' counts, a destination that is also the source, results longer and
' shorter than the destination's buffer, sources that are temporaries.

type rec
    as long id
    as string name
    as string tail
end type

function twice(byref s as string) as string
    return s + s
end function

sub setmid(byref d as string, byref s as string, byval a as long, byval n as long)
    d = mid(s, a, n)
end sub

sub show(byref label as string, byref s as string)
    print label; " ["; s; "] "; len(s)
end sub

dim as string s = "abcdefghij", d, e
dim as long i, j

' edge starts and counts
dim as long starts(6) = {-3, 0, 1, 5, 10, 11, 2147483647}
dim as long counts(5) = {-1, 0, 1, 3, 10, 99}
for i = 0 to 6
    for j = 0 to 5
        d = mid(s, starts(i), counts(j))
        print "mid("; starts(i); ","; counts(j); ") ["; d; "]"; len(d)
    next
next
d = mid(s, 4)
show "mid 4", d
for j = -2 to 12 step 2
    d = left(s, j)
    e = right(s, j)
    print "left/right "; j; " ["; d; "] ["; e; "]"; len(d); len(e)
next

' short, then longer than any buffer so far, then empty, then short again
d = "x"
d = mid(s + s + s + s, 3, 35)
show "long", d
d = left(d, 0)
show "empty", d
d = right(s, 3)
show "short", d

' the destination is the source
e = "0123456789012345678901234567890123456789"
e = mid(e, 3, 30)
show "self mid", e
e = left(e, 20)
show "self left", e
e = right(e, 7)
show "self right", e
e = mid(e, 2)
show "self rest", e

' sources that are temporaries
d = mid(twice(s), 8, 6)
show "temp mid", d
d = left(s + "KLMNOPQRSTUVWXYZ0123456789", 30)
show "temp left", d
d = right(twice("xyz"), 4)
show "temp right", d
d = mid(twice(s), 1, 1000)
show "temp whole", d

' array elements, record fields, reference parameters, pointers
dim as string a(3)
for i = 0 to 3
    a(i) = mid(s, i + 1, i + 2)
next
for i = 0 to 3
    show "a(" & i & ")", a(i)
next
dim as rec r
r.id = 7
r.name = left(s, 4)
r.tail = right(r.name, 2)
show "r.name", r.name
show "r.tail", r.tail
print "len fields"; len(r.name); len(r.tail); r.id
setmid d, s, 3, 4
show "byref", d
setmid d, d, 2, 2
show "byref self", d
dim as string ptr p = @e
*p = mid(s, 6, 3)
show "deref", e
dim as rec ptr rp = @r
rp->name = right(s, 5)
show "rp->name", r.name

' fixed-length and zstring destinations keep their own rules
dim as string * 5 f
f = mid(s, 2, 8)
print "fixed ["; f; "]"; len(f)
dim as zstring * 8 z
z = right(s, 12)
print "zstring ["; z; "]"; len(z)

' INSTR with literal patterns
dim as string t = "one;two;;three;"
print instr(t, ";"); instr(5, t, ";"); instr(8, t, ";"); instr(16, t, ";"); instr(0, t, ";")
print instr(t, "two"); instr(t, "three;"); instr(t, "three;!"); instr(t, ""); instr(1, "", ";")
print instr(t, ";;"); instr(9, t, ";;"); instr(-1, t, "o"); instr(2147483647, t, "o")
print instr(t, !"\t"); instr("a" + chr(9) + "b", !"\t"); instr(t + "xyz", "yz")
print instr(t, any ";t"); instr(5, t, any "e")
dim as long n = 0, q = 1, k
do
    k = instr(q, t, ";")
    if k = 0 then exit do
    d = mid(t, q, k - q)
    print "field "; n; " ["; d; "]"; len(d)
    n += 1
    q = k + 1
loop

' wide strings are unchanged
dim as wstring * 20 w = "wide text"
dim as wstring * 20 w2
w2 = mid(w, 3, 4)
print "wide ["; w2; "]"; len(w2)
