' Field offsets and record sizes of a table of layouts: natural padding,
' FIELD = 1, 2, 4 and 3 (taken as 2), nested records, an anonymous union
' and a union of records, by addresses and by OFFSETOF and SIZEOF, and
' bitfields beside a plain field.
TYPE Natural
    b AS BYTE
    d AS DOUBLE
    s AS SHORT
END TYPE
TYPE Packed1 FIELD = 1
    b AS BYTE
    l AS LONG
    s AS SHORT
END TYPE
TYPE Packed2 FIELD = 2
    b AS BYTE
    l AS LONG
END TYPE
TYPE Packed3 FIELD = 3
    b AS BYTE
    l AS LONG
END TYPE
TYPE Packed4 FIELD = 4
    b AS BYTE
    d AS DOUBLE
END TYPE
TYPE Outer
    tag AS SHORT
    inner AS Natural
    last AS BYTE
END TYPE
TYPE Variant
    kind AS BYTE
    UNION
        i AS LONG
        f AS DOUBLE
    END UNION
    tail AS SHORT
END TYPE
UNION Either
    a AS LONG
    n AS Natural
END UNION

DIM origin AS BYTE PTR

DIM nat AS Natural, natp AS Natural PTR
origin = CPTR(BYTE PTR, @nat)
natp = @nat
PRINT "natural"; CPTR(BYTE PTR, @nat.d) - origin; CPTR(BYTE PTR, @nat.s) - origin; CPTR(BYTE PTR, natp + 1) - origin

DIM p1 AS Packed1, p1p AS Packed1 PTR
origin = CPTR(BYTE PTR, @p1)
p1p = @p1
PRINT "field1"; CPTR(BYTE PTR, @p1.l) - origin; CPTR(BYTE PTR, @p1.s) - origin; CPTR(BYTE PTR, p1p + 1) - origin

DIM p2 AS Packed2, p2p AS Packed2 PTR
origin = CPTR(BYTE PTR, @p2)
p2p = @p2
PRINT "field2"; CPTR(BYTE PTR, @p2.l) - origin; CPTR(BYTE PTR, p2p + 1) - origin

DIM p3 AS Packed3, p3p AS Packed3 PTR
origin = CPTR(BYTE PTR, @p3)
p3p = @p3
PRINT "field3"; CPTR(BYTE PTR, @p3.l) - origin; CPTR(BYTE PTR, p3p + 1) - origin

DIM p4 AS Packed4, p4p AS Packed4 PTR
origin = CPTR(BYTE PTR, @p4)
p4p = @p4
PRINT "field4"; CPTR(BYTE PTR, @p4.d) - origin; CPTR(BYTE PTR, p4p + 1) - origin

DIM o AS Outer, op AS Outer PTR
origin = CPTR(BYTE PTR, @o)
op = @o
PRINT "outer"; CPTR(BYTE PTR, @o.inner) - origin; CPTR(BYTE PTR, @o.inner.s) - origin; CPTR(BYTE PTR, @o.last) - origin; CPTR(BYTE PTR, op + 1) - origin

DIM v AS Variant, vp AS Variant PTR
origin = CPTR(BYTE PTR, @v)
vp = @v
PRINT "variant"; CPTR(BYTE PTR, @v.i) - origin; CPTR(BYTE PTR, @v.f) - origin; CPTR(BYTE PTR, @v.tail) - origin; CPTR(BYTE PTR, vp + 1) - origin

DIM e AS Either, ep AS Either PTR
origin = CPTR(BYTE PTR, @e)
ep = @e
PRINT "union"; CPTR(BYTE PTR, @e.n.d) - origin; CPTR(BYTE PTR, ep + 1) - origin

' the union's members share their storage
e.a = 0
e.n.b = 7
PRINT "shared"; e.a

' OFFSETOF and SIZEOF agree with the addresses above
PRINT "offsets"; OFFSETOF(Natural, d); OFFSETOF(Natural, s); OFFSETOF(Packed1, l); OFFSETOF(Packed1, s); OFFSETOF(Packed2, l); OFFSETOF(Packed3, l); OFFSETOF(Packed4, d); OFFSETOF(Outer, inner); OFFSETOF(Outer, last); OFFSETOF(Variant, f); OFFSETOF(Variant, tail); OFFSETOF(Either, n)
PRINT "sizes"; SIZEOF(Natural); SIZEOF(Packed1); SIZEOF(Packed2); SIZEOF(Packed3); SIZEOF(Packed4); SIZEOF(Outer); SIZEOF(Variant); SIZEOF(Either)

' bitfields share one container; a plain field after them starts past it
TYPE Bits
    a : 3 AS INTEGER
    b : 5 AS INTEGER
    c AS BYTE
END TYPE
DIM bt AS Bits
origin = CPTR(BYTE PTR, @bt)
bt.a = 5 : bt.b = 17 : bt.c = 3
PRINT "bits"; CPTR(BYTE PTR, @bt.c) - origin; OFFSETOF(Bits, c); SIZEOF(Bits); bt.a; bt.b; bt.c; bt.a + bt.b * 8 = PEEK(INTEGER, @bt)
