' Under -e a stack overflow is reported as such and the program ends with
' status 1; what it printed before stays.
dim shared limit as longint
limit = 1000000000000

function depth(byval n as longint) as longint
    dim room(0 to 63) as longint
    room(n and 63) = n
    if n >= limit then return n
    return depth(n + 1) + room(0)
end function

print "before"
print depth(1)
print "not reached"
