' A local read beside a call in one statement: the call changes it through
' a pointer it was given in an earlier pass of the loop, or as a BYREF
' argument; the value read is the one after the call.
dim shared as double ptr keep

function bump(byval n as long) as double
    if keep then *keep = 100
    return n * 1.5
end function

function setref(byref x as long, byval v as long) as long
    x = v
    return 1
end function

sub pointerLater()
    dim as double t = 1
    for i as long = 1 to 2
        t = t + bump(2)
        keep = @t
    next
    keep = 0
    print t
end sub

sub byrefArgument()
    dim as long a = 5
    dim as long r
    r = setref(a, 7) * 3 + a
    print r; a
end sub

pointerLater()
byrefArgument()
dim as double total = 2
total = total + bump(2)
print total
