' Bitfields: reads shift and mask their container, stores merge their bits
' into it, and a record reached through a call is evaluated once per store
type Flags
    a : 3 as ulong
    b : 5 as ulong
    c : 1 as ulong
    rest as long
end type

type Switches
    on : 1 as boolean
    other : 1 as boolean
end type

dim f as Flags
f.rest = 99
f.a = 5
f.b = 19
f.c = 1
print f.a; f.b; f.c; f.rest
f.b = 40
print f.a; f.b; f.c
f.a = f.a + 1
print f.a; f.b; f.c

dim s as Switches
s.on = true
print s.on; s.other
s.other = s.on
s.on = false
print s.on; s.other

function Pick(byref r as Flags) as Flags ptr
    print "pick"
    Pick = @r
end function

Pick(f)->b = 7
print f.a; f.b; f.c; f.rest
print Pick(f)->b
