' THREADCALL with an argument of every type code: each value is given as
' an expression, so it lives in a temporary of the calling statement, and
' the variables it came from change before the thread may read anything;
' records by value (nested, and one of a single field), pointers, BYREF,
' and a call with more arguments than registers.
type Pair
    a as long
    b as double
end type
type Nest
    p as Pair
    tag as ubyte
end type
type Wrap
    v as short
end type
enum Colour
    red, green, blue
end enum

dim shared gate as any ptr
dim shared shown as long

sub showByte(byval v as byte)
    mutexlock gate : print "byte"; v : mutexunlock gate
end sub
sub showUbyte(byval v as ubyte)
    mutexlock gate : print "ubyte"; v : mutexunlock gate
end sub
sub showShort(byval v as short)
    mutexlock gate : print "short"; v : mutexunlock gate
end sub
sub showUshort(byval v as ushort)
    mutexlock gate : print "ushort"; v : mutexunlock gate
end sub
sub showLong(byval v as long)
    mutexlock gate : print "long"; v : mutexunlock gate
end sub
sub showUlong(byval v as ulong)
    mutexlock gate : print "ulong"; v : mutexunlock gate
end sub
sub showLongint(byval v as longint)
    mutexlock gate : print "longint"; v : mutexunlock gate
end sub
sub showUlongint(byval v as ulongint)
    mutexlock gate : print "ulongint"; v : mutexunlock gate
end sub
sub showSingle(byval v as single)
    mutexlock gate : print "single"; v : mutexunlock gate
end sub
sub showDouble(byval v as double)
    mutexlock gate : print "double"; v : mutexunlock gate
end sub
sub showInteger(byval v as integer, byval c as Colour)
    mutexlock gate : print "integer"; v; ", enum"; c : mutexunlock gate
end sub
sub showPair(byval v as Pair)
    mutexlock gate : print "record"; v.a; v.b : mutexunlock gate
end sub
sub showNest(byval v as Nest, byval after as long)
    mutexlock gate : print "nested record"; v.p.a; v.p.b; v.tag; ", then"; after : mutexunlock gate
end sub
sub showWrap(byval v as Wrap)
    mutexlock gate : print "one-field record"; v.v : mutexunlock gate
end sub
sub showText(byval z as zstring ptr)
    mutexlock gate : print "pointer "; *z : mutexunlock gate
end sub
sub addTo(byref total as long, byval n as long)
    mutexlock gate : total += n : mutexunlock gate
end sub
sub showMany(byval a as long, byval b as double, byval c as longint, byval d as single, _
             byval e as long, byval f as double, byval g as longint, byval h as single, _
             byval i as long, byval j as double, byval k as longint, byval l as single, _
             byval m as long, byval n as double, byval o as longint, byval p as single)
    mutexlock gate
    print "many"; a; b; c; d; e; f; g; h
    print "    "; i; j; k; l; m; n; o; p
    mutexunlock gate
end sub

gate = mutexcreate()
dim t as any ptr
dim x as long = 10
dim d as double = 0.25
dim text as zstring * 8 = "shared"
dim pr as Pair
dim ns as Nest
dim w as Wrap

' the thread waits at the gate until the caller has changed every source
#macro CALLED(expr)
    mutexlock gate
    t = threadcall expr
    x = -1 : d = -1 : pr.a = -1 : pr.b = -1 : ns.p.a = -1 : ns.tag = 0 : w.v = -1
    mutexunlock gate
    threadwait t
    x = 10 : d = 0.25
#endmacro

CALLED(showByte(x - 138))
CALLED(showUbyte(x + 240))
CALLED(showShort(x * -3000))
CALLED(showUshort(x * 6000))
CALLED(showLong(x * -200000000))
CALLED(showUlong(x * 400000000ul))
CALLED(showLongint(x * -1000000000000ll))
CALLED(showUlongint(x * 1800000000000000000ull))
CALLED(showSingle(d * 6))
CALLED(showDouble(d / 8))
CALLED(showInteger(x * 7, blue))
pr.a = x * 3 : pr.b = d * 2
CALLED(showPair(pr))
ns.p.a = x + 1 : ns.p.b = d + 1 : ns.tag = 200
CALLED(showNest(ns, x * 5))
w.v = x * 100
CALLED(showWrap(w))
CALLED(showText(@text))
CALLED(showMany(x, d, x * 2, d * 2, x * 3, d * 3, x * 4, d * 4, x * 5, d * 5, x * 6, d * 6, x * 7, d * 7, x * 8, d * 8))

' BYREF: the thread adds to the caller's own variable
dim total as long = 5
t = threadcall addTo(total, 37)
threadwait t
print "byref total"; total
mutexdestroy gate
