' Static initialisers of records laid out with FIELD, with unions, with
' nested records and arrays of them: every value stands where the code reads
' it.
type Packed field = 1
    a as byte
    b as long
    c as double
    d as short
end type
type Two field = 2
    a as byte
    b as longint
    c as byte
end type
type Mixed
    kind as byte
    union
        i as long
        f as single
    end union
    tail as short
end type
type Outer
    p as Packed
    t(0 to 1) as Two
    m as Mixed
    z as zstring * 6
end type
dim shared o as Outer = ((1, -2, 3.5, 4), {(5, 6000000000, 7), (8, -9, 10)}, (11, 12, 13), "hello")
static shared pk(0 to 1) as Packed = {(1, 2, 3, 4), (-5, -6, -7.25, -8)}
print sizeof(Packed); sizeof(Two); sizeof(Mixed); sizeof(Outer)
print o.p.a; o.p.b; o.p.c; o.p.d
print o.t(0).a; o.t(0).b; o.t(0).c; o.t(1).a; o.t(1).b; o.t(1).c
print o.m.kind; o.m.i; o.m.tail; " "; o.z
print pk(1).a; pk(1).b; pk(1).c; pk(1).d; pk(0).d
