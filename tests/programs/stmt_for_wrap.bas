' FOR loops at the ends of every integer type: a step that would carry the
' counter past its type's range ends the loop with the counter at its last
' value, any other step leaves it one step past the end; the direction comes
' from the step's sign, read once; the body may move the counter, leave the
' loop or go on with the next step.
#macro WRAPS(LABELTEXT, T, HI, LO, STEPTYPE, STEPVALUE)
scope
    dim as T c, e, hiv = HI, lov = LO, ts = 3
    dim as integer s, n
    dim as STEPTYPE big = STEPVALUE
    print LABELTEXT
    ' up to the type's end: constant and variable steps, variable end
    e = hiv
    for c = hiv - 7 to e step 3 : print c; : next : print " ->"; c
    s = 3
    for c = hiv - 7 to e step s : print c; : next : print " ->"; c
    for c = hiv - 7 to e step ts : print c; : next : print " ->"; c
    ' landing on the type's end
    for c = hiv - 6 to e step 3 : print c; : next : print " ->"; c
    for c = hiv - 6 to e step s : print c; : next : print " ->"; c
    ' constant end and step: the last step would wrap
    for c = HI - 7 to HI - 1 step 3 : print c; : next : print " ->"; c
    ' an end below the type's end: the counter ends one step past it
    e = hiv - 2
    for c = hiv - 7 to e step 3 : print c; : next : print " ->"; c
    for c = hiv - 7 to e step s : print c; : next : print " ->"; c
    ' down to the type's start
    e = lov
    for c = lov + 7 to e step -3 : print c; : next : print " ->"; c
    s = -3
    for c = lov + 7 to e step s : print c; : next : print " ->"; c
    for c = lov + 6 to e step s : print c; : next : print " ->"; c
    for c = LO + 7 to LO + 1 step -3 : print c; : next : print " ->"; c
    e = lov + 2
    for c = lov + 7 to e step s : print c; : next : print " ->"; c
    for c = lov + 7 to e step -3 : print c; : next : print " ->"; c
    ' starts past the end: no pass, the counter keeps its start
    e = hiv - 1
    s = 3
    for c = hiv to e step s : print "never"; : next : print " none"; c
    e = lov + 1
    s = -3
    for c = lov to e step s : print "never"; : next : print " none"; c
    ' a step larger than the type's range
    for c = lov to hiv step big : print c; : next : print " ->"; c
    ' a zero step: only the body ends the loop
    s = 0
    n = 0
    for c = lov to hiv step s
        n += 1
        if n = 3 then exit for
    next
    print " zero"; n; c
    n = 0
    for c = hiv to lov step s
        n += 1
        if n = 4 then c = lov
    next
    print " zero"; n; c
    ' the body moves the counter next to the type's end, up and down
    s = 10
    for c = lov to lov + 60 step s
        print c;
        if c = lov + 20 then c = hiv - 5
    next
    print " ->"; c
    for c = lov to lov + 60 step 10
        print c;
        if c = lov + 20 then c = hiv - 5
    next
    print " ->"; c
    s = -10
    for c = hiv to hiv - 60 step s
        print c;
        if c = hiv - 20 then c = lov + 5
    next
    print " ->"; c
    ' ... and back to the start, once
    s = 10
    n = 0
    for c = lov to lov + 30 step s
        print c;
        if c = lov + 20 and n = 0 then c = lov : n = 1
    next
    print " ->"; c
    ' ... and past the end
    for c = lov to lov + 30 step s
        print c;
        c = hiv - 2
    next
    print " ->"; c
    ' CONTINUE FOR takes the next step, EXIT FOR leaves at once
    s = 5
    for c = lov to lov + 20 step s
        if c = lov + 5 then continue for
        print c;
    next
    print " ->"; c
    for c = hiv - 20 to hiv step s
        if c > hiv - 10 then exit for
        print c;
    next
    print " ->"; c
end scope
#endmacro

WRAPS("byte", byte, 127, -128, long, 200)
WRAPS("ubyte", ubyte, 255, 0, long, 200)
WRAPS("short", short, 32767, -32768, long, 40000)
WRAPS("ushort", ushort, 65535, 0, long, 40000)
WRAPS("long", long, 2147483647, -2147483648, longint, 3000000000)
WRAPS("ulong", ulong, 4294967295, 0, longint, 3000000000)
WRAPS("longint", longint, 9223372036854775807, -9223372036854775808, longint, 6000000000000000000)
WRAPS("ulongint", ulongint, 18446744073709551615, 0, ulongint, 12000000000000000000)
#ifdef __ZV_64BIT__
WRAPS("integer", integer, 9223372036854775807, -9223372036854775808, longint, 6000000000000000000)
WRAPS("uinteger", uinteger, 18446744073709551615, 0, ulongint, 12000000000000000000)
#else
WRAPS("integer", integer, 2147483647, -2147483648, longint, 3000000000)
WRAPS("uinteger", uinteger, 4294967295, 0, longint, 3000000000)
#endif

' unsigned counters with a step of their own unsigned type count up
scope
    dim as ubyte b, ub = 100
    for b = 0 to 250 step ub : print b; : next : print " ->"; b
    dim as ulongint u, uu = 9000000000000000000
    for u = 0 to 18446744073709551615 step uu : print u; : next : print " ->"; u
end scope

' steps of one at the type's end wrap around (the loop never ends by itself)
scope
    dim as ubyte b
    dim as integer n
    for b = 253 to 255
        print b;
        n += 1
        if n = 5 then exit for
    next
    print " ->"; b
    dim as byte sb
    n = 0
    for sb = -126 to -128 step -1
        print sb;
        n += 1
        if n = 5 then exit for
    next
    print " ->"; sb
end scope

' nested loops closed by one NEXT
scope
    dim as ubyte a, b
    dim as integer s = 100
    for a = 0 to 255 step s
        for b = 250 to 255 step 2
            print a; b;
    next b, a
    print " ->"; a; b
end scope

' floating-point counters: constant and variable steps in both directions
scope
    dim as single f, fe = 2
    dim as double d, de = 0, ds
    for f = 0 to fe step 0.5 : print f; : next : print " ->"; f
    ds = -0.25
    for d = 1 to de step ds : print d; : next : print " ->"; d
    ds = 0.75
    for d = 0 to 2 step ds : print d; : next : print " ->"; d
    ' the direction comes from the sign: no pass when the end lies behind
    ds = -1
    for d = 1 to 2 step ds : print "never"; : next : print " none"; d
    ds = 1
    for d = 2 to 1 step ds : print "never"; : next : print " none"; d
    ' a zero step, a moved counter, CONTINUE FOR and EXIT FOR
    dim as integer n
    ds = 0
    for d = 1 to 2 step ds
        n += 1
        if n = 3 then d = 5
    next
    print " zero"; n; d
    ds = 0.5
    for d = 0 to 3 step ds
        if d = 1 then d = 2.75
        if d = 0.5 then continue for
        print d;
    next
    print " ->"; d
    for f = 10 to 0 step -2.5
        if f < 4 then exit for
        print f;
    next
    print " ->"; f
end scope
