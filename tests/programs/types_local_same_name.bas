' Types declared inside procedures: two procedures each declare their own
' type of the same name, with different fields, and use it.
sub first()
    type Pair
        a as byte
        b as double
    end type
    dim p as Pair
    p.a = 5 : p.b = 2.5
    print "first"; p.a; p.b; sizeof(Pair)
end sub
sub second()
    type Pair
        x as long
        y as long
        z as long
    end type
    dim q as Pair
    q.x = 1 : q.y = 2 : q.z = 3
    print "second"; q.x + q.y + q.z; sizeof(Pair)
end sub
first
second
