' MID, LEFT and RIGHT into variables, ASC and one-byte INSTR over sources of
' 0 to 20 bytes: every start and count around the ends, results around 16
' bytes, a NUL byte inside the text, the destination as the source, an
' empty destination, a destination whose buffer is too small, and sources
' that are temporaries.

function shown(byref s as string) as string
    dim as string r
    for k as long = 1 to len(s)
        if asc(s, k) = 0 then r += "~" else r += chr(asc(s, k))
    next
    return "[" & r & "]" & len(s)
end function

function twice(byref s as string) as string
    return s + s
end function

dim as string src, d, e, f, line_
dim as long n, start, count

for n = 0 to 20
    src = left("abcdefghijklmnopqrst", n)
    if n >= 6 then mid(src, 6, 1) = chr(0)
    print "n="; n; " "; shown(src)
    for start = -1 to n + 2
        line_ = "  mid " & start & ":"
        for count = -2 to 18
            d = mid(src, start, count)
            line_ += " " & shown(d)
        next
        print line_
    next
    line_ = "  left/right:"
    for count = -2 to 22
        d = left(src, count)
        e = right(src, count)
        line_ += " " & shown(d) & "/" & shown(e)
    next
    print line_
    line_ = "  asc:"
    for start = -1 to n + 2
        line_ += " " & asc(src, start)
    next
    print line_
    line_ = "  instr:"
    for start = -1 to n + 2
        line_ += " " & instr(start, src, "e") & "," & instr(start, src, chr(0)) & "," & instr(start, src, "t")
    next
    print line_
next

' the destination is the source, for every short length
for n = 1 to 18
    d = left("0123456789abcdefghij", n)
    d = mid(d, 2)
    e = left("0123456789abcdefghij", n)
    e = right(e, n - 1)
    f = left("0123456789abcdefghij", n)
    f = left(f, n - 1)
    print "self "; n; " "; shown(d); " "; shown(e); " "; shown(f)
next

' a destination that is empty, then filled, then emptied again
dim as string g
g = mid("xyz", 2, 1)
print "literal "; shown(g)
g = ""
g = right(src, 3)
print "was empty "; shown(g)
g = left(src, 0)
print "emptied "; shown(g)
g = mid(src, 99)
print "past the end "; shown(g)

' sources that are temporaries
d = mid(twice("abc"), 2, 4)
e = left(twice("abcdefghi"), 16)
f = right(twice("abcdefghi"), 17)
print "temps "; shown(d); " "; shown(e); " "; shown(f)
print "temp asc "; asc(twice("q")); " "; asc(twice(""), 1); " temp instr "; instr(2, twice("ab;"), ";")
