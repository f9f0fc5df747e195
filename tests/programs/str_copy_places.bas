' MID, LEFT and RIGHT into strings in every kind of place: fields of packed
' and plain records, array elements, by-reference parameters (the source
' and the destination one string among them), fixed-length and
' zero-terminated destinations, and destinations whose buffers held 0 to 40
' bytes before; sources never assigned and fixed-length ones.

type packed field = 1
    as byte b
    as string s, d
end type

type plain
    as long k
    as string s
end type

function shown(byref s as string) as string
    dim as string r
    for k as long = 1 to len(s)
        if asc(s, k) = 0 then r += "~" else r += chr(asc(s, k))
    next
    return "[" & r & "]" & len(s)
end function

sub midof(byref d as string, byref s as string, byval start as long, byval n as long)
    d = mid(s, start, n)
end sub

sub sides(byref d as string, byref e as string, byref s as string, byval n as long)
    d = left(s, n)
    e = right(s, n)
end sub

dim as string src = "0123456789abcdefghijKLMNOPQRST", d, e, never

' destinations whose buffers held 0 to 40 bytes
for n as long = 0 to 40
    d = string(n, "x")
    d = mid(src, 3, 15)
    e = string(n, "y")
    e = right(src, 16)
    print n; " "; shown(d); " "; shown(e);
    d = string(n, "x")
    d = left(src, 17)
    print " "; shown(d)
next

' records and arrays
dim as packed pk
pk.s = src
pk.d = mid(pk.s, 2, 9)
print "packed "; shown(pk.d);
pk.d = left(pk.s, 16) : print " "; shown(pk.d);
pk.d = right(pk.s, 1) : print " "; shown(pk.d)
dim as plain pl(0 to 3)
for i as long = 0 to 3
    pl(i).s = mid(src, i * 5 + 1, i * 4)
    print "element"; i; " "; shown(pl(i).s)
next

' by-reference parameters, the destination also the source
dim as string x = "abcdefgh"
midof(x, x, 2, 5) : print "self mid "; shown(x)
x = "abcdefgh"
sides(x, e, x, 3) : print "self sides "; shown(x); " "; shown(e)
x = "abcdefgh"
sides(d, x, x, 6) : print "self sides 2 "; shown(d); " "; shown(x)

' sources never assigned and destinations of other kinds
d = "full"
d = mid(never, 1, 3) : print "never mid "; shown(d);
d = "full"
d = left(never, 2) : print " "; shown(d);
d = "full"
d = right(never, 2) : print " "; shown(d)
dim as string never2
never2 = mid(src, 4, 4) : print "unassigned destination "; shown(never2)
dim as string * 12 fixed = "fixed-string"
d = mid(fixed, 3, 4) : print "fixed source "; shown(d);
d = right(fixed, 5) : print " "; shown(d)
fixed = mid(src, 5, 6) : print "fixed destination ["; fixed; "]"
dim as zstring * 10 z
z = left(src, 7) : print "zstring destination ["; z; "]"

' constant positions and counts
d = "full" : d = mid(src, 3, 0) : print "constants "; shown(d);
d = mid(src, 1, 5) : print " "; shown(d);
d = mid(src, 0, 5) : print " "; shown(d);
d = mid(src, 28, 9) : print " "; shown(d);
d = left(src, 0) : print " "; shown(d);
d = right(src, -1) : print " "; shown(d);
d = right(src, 16) : print " "; shown(d);
print " "; asc(src, 30); instr(30, src, "T"); instr(31, src, "T")
