' Members and declarations beyond the basics: an indexed property, global
' and member operators (binary, unary, LET, CAST overloaded by its result),
' static data members, constants and an enum inside a type, a
' forward-declared type used through a pointer, procedure-pointer types, a
' BYREF function result, overloads by type, COMMON, EXTERN with its
' definition, and a prototype with an ALIAS.
TYPE NodeFwd AS Node
TYPE Node
    value AS INTEGER
    nxt AS NodeFwd PTR
END TYPE

TYPE Vec
    x AS DOUBLE
    y AS DOUBLE
    CONST DIMS = 2
    ENUM Axis
        AX_X
        AX_Y
    END ENUM
    STATIC made AS INTEGER
    DECLARE CONSTRUCTOR()
    DECLARE CONSTRUCTOR(BYVAL ax AS DOUBLE, BYVAL ay AS DOUBLE)
    DECLARE PROPERTY item(BYVAL i AS INTEGER) AS DOUBLE
    DECLARE PROPERTY item(BYVAL i AS INTEGER, BYVAL v AS DOUBLE)
    DECLARE OPERATOR CAST() AS STRING
    DECLARE OPERATOR CAST() AS INTEGER
    DECLARE OPERATOR LET(BYVAL s AS DOUBLE)
END TYPE
DIM Vec.made AS INTEGER

CONSTRUCTOR Vec()
    made += 1
END CONSTRUCTOR
CONSTRUCTOR Vec(BYVAL ax AS DOUBLE, BYVAL ay AS DOUBLE)
    x = ax : y = ay
    made += 1
END CONSTRUCTOR
PROPERTY Vec.item(BYVAL i AS INTEGER) AS DOUBLE
    IF i = AX_X THEN RETURN x
    RETURN y
END PROPERTY
PROPERTY Vec.item(BYVAL i AS INTEGER, BYVAL v AS DOUBLE)
    IF i = AX_X THEN x = v ELSE y = v
END PROPERTY
OPERATOR Vec.CAST() AS STRING
    RETURN "(" & x & "," & y & ")"
END OPERATOR
OPERATOR Vec.CAST() AS INTEGER
    RETURN INT(x + y)
END OPERATOR
OPERATOR Vec.LET(BYVAL s AS DOUBLE)
    x = s : y = s
END OPERATOR
OPERATOR +(BYREF a AS Vec, BYREF b AS Vec) AS Vec
    RETURN Vec(a.x + b.x, a.y + b.y)
END OPERATOR
OPERATOR -(BYREF a AS Vec) AS Vec
    RETURN Vec(-a.x, -a.y)
END OPERATOR
OPERATOR =(BYREF a AS Vec, BYREF b AS Vec) AS INTEGER
    RETURN a.x = b.x ANDALSO a.y = b.y
END OPERATOR

DIM a AS Vec = Vec(1, 2)
DIM b AS Vec
b = 3
DIM c AS Vec = a + b
PRINT STR(c); " "; -c; " "; Vec.DIMS; Vec.made; CINT(c) * 2
c.item(Vec.AX_Y) = 9
PRINT c.item(Vec.AX_X); c.item(Vec.AX_Y); a = Vec(1, 2); a = b

' a list through forward-declared pointers
DIM n3 AS Node = (3, 0)
DIM n2 AS Node = (2, @n3)
DIM n1 AS Node = (1, @n2)
DIM walk AS Node PTR = @n1
DIM sum AS INTEGER
WHILE walk
    sum = sum * 10 + walk->value
    walk = walk->nxt
WEND
PRINT sum

' procedure pointers
TYPE BinOp AS FUNCTION(BYVAL a AS INTEGER, BYVAL b AS INTEGER) AS INTEGER
FUNCTION addOp(BYVAL a AS INTEGER, BYVAL b AS INTEGER) AS INTEGER
    RETURN a + b
END FUNCTION
FUNCTION mulOp(BYVAL a AS INTEGER, BYVAL b AS INTEGER) AS INTEGER
    RETURN a * b
END FUNCTION
DIM ops(1) AS BinOp = {@addOp, @mulOp}
DIM notify AS SUB(BYREF s AS STRING)
SUB shout(BYREF s AS STRING)
    PRINT UCASE(s)
END SUB
notify = @shout
PRINT ops(0)(6, 7); ops(1)(6, 7)
notify("called through a pointer")

' a BYREF result is assignable ("slot(1) = 41" would compare, so the call
' is bracketed)
DIM SHARED slots(2) AS INTEGER
FUNCTION slot(BYVAL i AS INTEGER) BYREF AS INTEGER
    RETURN slots(i)
END FUNCTION
(slot(1)) = 41
slot(1) += 1
slot(2) -= 5
PRINT slots(1); slots(2)

' overloads chosen by type
DECLARE FUNCTION describe OVERLOAD(BYVAL v AS INTEGER) AS STRING
DECLARE FUNCTION describe(BYVAL v AS DOUBLE) AS STRING
DECLARE FUNCTION describe(BYREF v AS STRING) AS STRING
FUNCTION describe(BYVAL v AS INTEGER) AS STRING
    RETURN "integer"
END FUNCTION
FUNCTION describe(BYVAL v AS DOUBLE) AS STRING
    RETURN "double"
END FUNCTION
FUNCTION describe(BYREF v AS STRING) AS STRING
    RETURN "string"
END FUNCTION
PRINT describe(1); " "; describe(1.5); " "; describe("s")

' COMMON, EXTERN with its definition, an aliased prototype
COMMON SHARED shared_count AS INTEGER
EXTERN ext_total AS INTEGER
DIM ext_total AS INTEGER = 12
DECLARE FUNCTION c_abs CDECL ALIAS "abs" (BYVAL n AS LONG) AS LONG
shared_count = 5
SUB bump()
    shared_count += ext_total
END SUB
bump
PRINT shared_count; c_abs(-8)
