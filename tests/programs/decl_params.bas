' Parameters: defaults given in a prototype and used before the body, string
' and record defaults, an omitted middle argument, an array argument that
' may be omitted, BYVAL at a STRING parameter, and overloads that differ by
' the number of parameters.
DECLARE SUB greet(who AS STRING = "world", BYVAL times AS INTEGER = 1, BYVAL mark AS STRING = "!")
TYPE Pt
    x AS INTEGER
    y AS INTEGER
END TYPE
DECLARE FUNCTION norm(BYVAL p AS Pt = TYPE<Pt>(3, 4)) AS INTEGER

greet
greet "you"
greet "twice", 2
greet "quiet", , "."
PRINT norm(); norm(TYPE<Pt>(1, 2))

SUB greet(who AS STRING = "world", BYVAL times AS INTEGER = 1, BYVAL mark AS STRING = "!")
    DIM i AS INTEGER
    FOR i = 1 TO times
        PRINT "hello "; who; mark
    NEXT
END SUB

FUNCTION norm(BYVAL p AS Pt = TYPE<Pt>(3, 4)) AS INTEGER
    RETURN p.x * p.x + p.y * p.y
END FUNCTION

SUB showAll(values() AS INTEGER = ANY)
    PRINT "values"
END SUB
DIM some(2) AS INTEGER
showAll some()

SUB modify(BYVAL s AS STRING)
    s = s + "?"
    PRINT s
END SUB
DIM t AS STRING = "keep"
modify t
PRINT t

FUNCTION area OVERLOAD (BYVAL side AS DOUBLE) AS DOUBLE
    RETURN side * side
END FUNCTION
FUNCTION area OVERLOAD (BYVAL w AS DOUBLE, BYVAL h AS DOUBLE) AS DOUBLE
    RETURN w * h
END FUNCTION
PRINT area(3); area(2, 5)

' A prototype's AS ANY parameter takes any variable by reference until the
' definition gives it its type.
DECLARE SUB peekLong(v AS ANY, BYVAL tag AS INTEGER)
DIM anyL AS LONG = 7
DIM anyU AS ULONG = 9
peekLong anyL, 1
peekLong anyU, 2
SUB peekLong(BYREF v AS LONG, BYVAL tag AS INTEGER)
    PRINT tag; v;
    v += 1
END SUB
PRINT anyL; anyU
