' A bitfield store keeps to its own bits: a value too wide for the field
' loses its high bits instead of spilling them into the next field, which
' stays 0, in containers of every width and through a pointer.
type Narrow
    lo : 3 as ubyte
    mid : 2 as ubyte
    hi : 3 as ubyte
end type

type Wide
    a : 7 as ulong
    b : 9 as ulong
    c : 16 as ulong
end type

' 64-bit containers exist only on 64-bit targets
#ifdef __ZV_64BIT__
type Long64
    x : 20 as ulongint
    y : 30 as ulongint
    z : 14 as ulongint
end type
#endif

type Signed
    s : 4 as long
    t : 4 as long
end type

dim n as Narrow
n.lo = 13          ' 1101: only 101 fits
print n.lo; n.mid; n.hi
n.lo = 0
n.mid = 7          ' 111: only 11 fits
print n.lo; n.mid; n.hi
n.mid = 0
n.hi = 255
print n.lo; n.mid; n.hi

dim w as Wide
w.a = 200          ' 8 bits into 7
print w.a; w.b; w.c
w.a = 0
w.b = 1023         ' 10 bits into 9
print w.a; w.b; w.c
w.b = 0
w.c = &h1FFFF
print w.a; w.b; w.c

#ifdef __ZV_64BIT__
dim l as Long64
l.x = &h1FFFFF
print l.x; l.y; l.z
l.x = 0
l.y = &h7FFFFFFF
print l.x; l.y; l.z
#endif

dim g as Signed
g.s = 23           ' 10111: the field keeps 0111
print g.s; g.t
g.s = -1
print g.s; g.t
g.s = 0
g.t = -9           ' ...10111: the field keeps 0111
print g.s; g.t

' compound assignment and a store through a pointer
dim m as Narrow
m.lo = 6
m.lo += 3          ' 9: only 001 fits
print m.lo; m.mid; m.hi
dim p as Narrow ptr = @m
p->lo = 0
p->mid = 6         ' 110: only 10 fits
print m.lo; m.mid; m.hi
dim k as integer = 12
p->mid = 0
p->lo = k          ' 1100: only 100 fits
print m.lo; m.mid; m.hi
