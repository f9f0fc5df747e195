' Initialisers: scalars, strings, records by field list (nested and flat),
' a record from another record, arrays in braces with missing elements left
' zero, "..." upper bounds resolved from the values, SHARED and STATIC
' variables initialised as data, locals initialised where they are
' declared, a record built by its constructor (called explicitly or from a
' plain value), and ANY.
TYPE Pt
    x AS INTEGER
    y AS INTEGER
END TYPE
TYPE Seg
    a AS Pt
    b AS Pt
    tag AS ZSTRING * 8
END TYPE
TYPE Boxed
    v AS DOUBLE
    DECLARE CONSTRUCTOR(BYVAL n AS DOUBLE)
END TYPE
CONSTRUCTOR Boxed(BYVAL n AS DOUBLE)
    v = n * 2
END CONSTRUCTOR

DIM n AS INTEGER = 42
DIM s AS STRING = "text"
DIM z AS ZSTRING * 8 = "zed"
DIM f AS DOUBLE = 1 / 8
PRINT n; " "; s; " "; z; f

DIM p AS Pt = (3, 4)
DIM q AS Pt = p
DIM half AS Pt = (9)
PRINT p.x; p.y; q.x; q.y; half.x; half.y

DIM nested AS Seg = ((1, 2), (3, 4), "nested")
DIM flat AS Seg = (5, 6, 7, 8, "flat")
PRINT nested.a.y; nested.b.x; " "; nested.tag; flat.a.x; flat.b.y; " "; flat.tag

DIM arr(1 TO 4) AS INTEGER = {10, 20}
PRINT arr(1); arr(2); arr(3); arr(4)
DIM auto(...) AS STRING = {"one", "two", "three"}
PRINT UBOUND(auto); " "; auto(2)
DIM mat(1, ...) AS INTEGER = {{1, 2, 3}, {4, 5, 6}}
PRINT UBOUND(mat, 2); mat(1, 2)
DIM pts(1) AS Pt = {(1, 1), (2, 2)}
PRINT pts(1).x + pts(1).y

DIM SHARED limit AS INTEGER = 5 * 5
DIM SHARED table(2) AS LONG = {7, 8, 9}
PRINT limit; table(2)

SUB counter()
    STATIC calls AS INTEGER = 100
    calls = calls + 1
    DIM here AS INTEGER = calls * 2
    PRINT calls; here
END SUB
counter
counter

DIM b AS Boxed = Boxed(1.25)
PRINT b.v
' a plain value is passed to the constructor: in a declaration, a RETURN
' and a BYVAL argument
DIM c AS Boxed = 1.5
FUNCTION boxedOf(BYVAL n AS DOUBLE) AS Boxed
    RETURN n + 1
END FUNCTION
SUB showBoxed(BYVAL x AS Boxed)
    PRINT x.v;
END SUB
PRINT c.v; boxedOf(2).v;
showBoxed 4.5
PRINT
DIM untouched AS INTEGER = ANY
untouched = 3
PRINT untouched
