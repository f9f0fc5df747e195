' In a procedure, a variable of the same name with another suffix is a
' local of the current namespace: a FOR counter and an assignment of the
' unsuffixed name make a variable of their own.
sub counters()
    a$ = "xyz"
    for a = 1 to 3
        print a;
    next
    print a$
end sub

function total(n)
    t$ = "sum"
    t = 0
    for i = 1 to n
        t = t + i
    next
    print t$;
    total = t
end function

counters
print total(4)
