' Declarations in blocks: recursion, a NAMESPACE with a type, a constant,
' a shared variable and a procedure, EXIT SUB, a variable declared in a loop
' body and in a SCOPE block, and FOR ... AS declaring its counter.
FUNCTION fact(BYVAL n AS INTEGER) AS LONGINT
    IF n <= 1 THEN RETURN 1
    RETURN n * fact(n - 1)
END FUNCTION

NAMESPACE Geo
    TYPE Pt
        x AS INTEGER
        y AS INTEGER
    END TYPE
    CONST ORIGIN = 10
    DIM total AS INTEGER
    SUB addIt(BYVAL n AS INTEGER)
        total = total + n
    END SUB
END NAMESPACE

SUB early(BYVAL n AS INTEGER)
    IF n > 2 THEN EXIT SUB
    PRINT "early"; n
END SUB

PRINT fact(10)
DIM p AS Geo.Pt
p.x = Geo.ORIGIN + 3
Geo.addIt 5
Geo.addIt 6
PRINT p.x; Geo.total
early 1
early 5

DIM i AS INTEGER
FOR i = 1 TO 3
    DIM sq AS INTEGER
    sq = i * i
    PRINT sq;
NEXT
PRINT

FOR j AS INTEGER = 3 TO 1 STEP -1
    PRINT j;
NEXT
PRINT

SCOPE
    DIM inner AS STRING
    inner = "scoped"
    PRINT inner
END SCOPE
