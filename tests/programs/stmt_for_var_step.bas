' FOR loops with a variable signed step, whose direction is known only at
' run time, for every integer width: starts and ends at and next to both
' ends of the type's range, steps of both signs (and 0) that land on the end
' or pass it, and a body that moves the counter to the end on its second
' pass. Each case prints its passes (at most 9 are taken) and the counter
' after the loop.
#macro VARSTEP(LABELTEXT, T, HI, LO, ST)
scope
    dim as T c, a, e
    dim as ST s
    dim as long n, moved
    dim as ST steps(6) = {-7, -2, -1, 0, 1, 2, 7}
    dim as T ends(5) = {LO, LO + 1, LO + 5, HI - 5, HI - 1, HI}
    print LABELTEXT
    for moved = 0 to 1
        for i as long = 0 to 5
            for j as long = 0 to 5
                print " "; i; j; ":";
                for k as long = 0 to 6
                    s = steps(k)
                    a = ends(i)
                    e = ends(j)
                    n = 0
                    for c = a to e step s
                        n += 1
                        if n = 9 then exit for
                        if moved = 1 and n = 2 then c = e
                    next
                    print " "; n; "/"; c;
                next
                print
            next
        next
    next
end scope
#endmacro

VARSTEP("byte", byte, 127, -128, long)
VARSTEP("ubyte", ubyte, 255, 0, long)
VARSTEP("short", short, 32767, -32768, long)
VARSTEP("ushort", ushort, 65535, 0, long)
VARSTEP("long", long, 2147483647, -2147483648, long)
VARSTEP("ulong", ulong, 4294967295, 0, long)
VARSTEP("longint", longint, 9223372036854775807, -9223372036854775808, longint)
VARSTEP("ulongint", ulongint, 18446744073709551615, 0, longint)

' the step and the end are read once: the body changes their variables
scope
    dim as long c, s = 3, e = 10, n
    for c = 1 to e step s
        print c;
        s = -s
        e = 0
        n += 1
        if n = 9 then exit for
    next
    print " ->"; c; s; e
    s = -2
    e = -5
    for c = 4 to e step s
        print c;
        s = 100
        e = 100
    next
    print " ->"; c; s; e
end scope
