' Valid programs compile without a word, also from the tools zvc runs: an
' unconditional recursion, a bitwise comparison whose result is known, an
' ALIAS to a C function whose declaration differs from the C compiler's
' built-in one and NEW[] with a count that cannot be allocated.
function forever(byval n as integer) as integer
    return forever(n + 1)
end function

sub spin()
    spin()
end sub

declare function c_strlen alias "strlen" (byval s as zstring ptr) as long

dim a as integer = 5
if (a and 2) = 1 then print "never" else print "bit compare"
if (a or 1) = 0 then print "never" else print "or compare"
print c_strlen("abcd")

dim m as integer = -1
dim p as byte ptr = new byte[m]
print p = 0
dim f as function(byval n as integer) as integer = @forever
dim s as sub() = @spin
print f <> 0; s <> 0
