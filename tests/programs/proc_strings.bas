' String arguments: BYREF strings are the caller's string, BYVAL strings
' a copy; literals and expressions reach BYREF through a temporary
sub Shout(byref s as string)
    s = "<" & s & ">!"
end sub

sub Show(byval s as string)
    s = s & "?"
    print s
end sub

function Wrap(byref l as string, byref s as string) as string
    Wrap = l & s & l
end function

sub Both(byref a as string, byval b as string, byval n as integer)
    print a; "-"; b; "-"; n
end sub

dim g as string
g = "hello"
Shout g
print g
Show g
print g
Show "literal"
print Wrap("*", g)
print Wrap("[" & "]", Wrap("(", "x"))
Both g, "two", 42
Both "lit" & "eral", g & g, 3
dim f as string * 8
f = "fixed"
Show f
Shout f
print f
