' Static initialisers of records whose fields lie in anonymous unions and
' structs: a string or an array after, inside or as the first member of
' such a block lands in its own field
type AfterUnion
    union
        a as long
        b as single
    end union
    s as zstring * 8
end type
dim shared as AfterUnion t1 = (1, "hi")
print t1.a; " "; t1.s

type TextFirst
    union
        s as zstring * 8
        b as double
    end union
    n as long
end type
dim shared as TextFirst t2 = ("yo", 7)
print t2.s; t2.n

type ArrayInUnion
    union
        a(0 to 2) as long
        b as double
    end union
    n as long
end type
dim shared as ArrayInUnion t3 = ({1, 2, 3}, 9)
print t3.a(0); t3.a(1); t3.a(2); t3.n

type StructInUnion
    x as long
    union
        type
            p as long
            q as long
        end type
        d as double
    end union
    z as zstring * 4
end type
dim shared as StructInUnion t4 = (1, 2, 3, "ab")
print t4.x; t4.p; t4.q; " "; t4.z

type TextsInStruct
    union
        type
            u as zstring * 3
            w as wstring * 3
            k as long
        end type
        big as longint
    end union
    tail as wstring * 4
end type
dim shared as TextsInStruct t5 = ("ab", "cd", 5, "xyz")
print t5.u; " "; t5.w[0]; t5.w[1]; t5.w[2]; t5.k; t5.tail[0]; t5.tail[1]; t5.tail[2]; t5.tail[3]

dim shared as AfterUnion arr(0 to 1) = {(4, "four"), (5, "five")}
print arr(0).a; " "; arr(0).s; arr(1).a; " "; arr(1).s

type Holder
    inner as AfterUnion
    last as zstring * 6
end type
dim shared as Holder h = ((6, "six"), "end")
print h.inner.a; " "; h.inner.s; " "; h.last
' the inner record's values listed among the outer ones
dim shared as Holder h2 = (7, "seven", "e2")
print h2.inner.a; " "; h2.inner.s; " "; h2.last

sub show()
    static as StructInUnion st = (8, 9, 10, "st")
    print st.x; st.p; st.q; " "; st.z
end sub
show()
