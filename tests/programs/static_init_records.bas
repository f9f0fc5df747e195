' Static data: initialised module variables are written as static data that
' follows the record's shape (nested records, arrays of records, an
' anonymous union), with fixed-length and zstring fields cut to their room
type V
    kind as byte
    union
        i as long
        f as single
    end union
    tail as short
end type
type Inner
    x as short
    y as double
end type
type Outer
    tag as zstring * 4
    in as Inner
    n as integer
end type
dim shared as V g = (1, 2, 3)
print g.kind; g.i; g.tail
dim shared as Outer o = ("abcdef", (7, 1.5), 9)
print o.tag; o.in.x; o.in.y; o.n
dim shared as Inner pts(0 to 2) = {(1, 0.5), (2, 0.25), (3, 0.125)}
print pts(2).x; pts(2).y; pts(0).x + pts(1).x
dim shared as long tbl(0 to 4) = {10, 20, 30, 40, 50}
print tbl(0) + tbl(4); tbl(2)
dim shared as string * 5 fxs = "abcdefgh"
print fxs; len(fxs)
dim shared as boolean yes = -1
print yes
dim shared as long ptr pt = @tbl(3)
print *pt
