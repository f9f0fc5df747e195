' Arrays: fixed bounds with OPTION-free defaults and explicit ranges, one to
' eight dimensions with LBOUND and UBOUND, dynamic arrays re-dimensioned by
' REDIM and REDIM PRESERVE, SHARED arrays used in procedures, arrays of
' records, and arrays passed to procedures by descriptor.
TYPE Item
    id AS INTEGER
    name AS STRING
END TYPE

DIM a(5) AS INTEGER
DIM b(-2 TO 2) AS DOUBLE
DIM m(1 TO 2, 3 TO 5) AS LONG
DIM e8(1, 1, 1, 1, 1, 1, 1, 2) AS BYTE
PRINT LBOUND(a); UBOUND(a); LBOUND(b); UBOUND(b)
PRINT LBOUND(m, 2); UBOUND(m, 2); UBOUND(e8, 8)

DIM i AS INTEGER, j AS INTEGER
FOR i = 0 TO 5
    a(i) = i * i
NEXT
PRINT a(0); a(3); a(5)
FOR i = 1 TO 2
    FOR j = 3 TO 5
        m(i, j) = i * 10 + j
    NEXT
NEXT
PRINT m(1, 3); m(2, 5)
b(-2) = 1.5
b(2) = -0.25
PRINT b(-2) + b(2)

DIM d() AS INTEGER
REDIM d(1 TO 3)
FOR i = 1 TO 3
    d(i) = i
NEXT
REDIM PRESERVE d(1 TO 5)
d(5) = 50
PRINT LBOUND(d); UBOUND(d); d(1); d(3); d(4); d(5)
REDIM d(2)
PRINT UBOUND(d); d(0)

REDIM grid(1 TO 2, 1 TO 2) AS STRING
grid(1, 1) = "tl"
grid(2, 2) = "br"
PRINT grid(1, 1); grid(2, 2)

DIM SHARED counts(3) AS INTEGER
SUB tally(BYVAL k AS INTEGER)
    counts(k) = counts(k) + 1
END SUB
tally 1: tally 1: tally 3
PRINT counts(0); counts(1); counts(3)

DIM items(1 TO 3) AS Item
items(2).id = 7
items(2).name = "seven"
PRINT items(2).id; " "; items(2).name

FUNCTION total(arr() AS INTEGER) AS INTEGER
    DIM k AS INTEGER, s AS INTEGER
    FOR k = LBOUND(arr) TO UBOUND(arr)
        s = s + arr(k)
    NEXT
    RETURN s
END FUNCTION
PRINT total(a()); total(d())

SUB grow(arr() AS INTEGER)
    REDIM PRESERVE arr(UBOUND(arr) + 2)
END SUB
grow d()
PRINT UBOUND(d)

' Eight dynamic dimensions: REDIM, then REDIM PRESERVE growing the first
' dimension, whose elements stay where they were
DIM h() AS INTEGER
REDIM h(1 TO 2, 0 TO 1, 1, 1, 1, 1, 1, -1 TO 1)
h(2, 1, 1, 1, 1, 1, 1, 1) = 81
h(1, 0, 0, 0, 0, 0, 0, -1) = 18
REDIM PRESERVE h(1 TO 3, 0 TO 1, 1, 1, 1, 1, 1, -1 TO 1)
PRINT h(2, 1, 1, 1, 1, 1, 1, 1); h(1, 0, 0, 0, 0, 0, 0, -1); h(3, 1, 1, 1, 1, 1, 1, 1)
FOR k AS INTEGER = 1 TO 8
    PRINT LBOUND(h, k); UBOUND(h, k);
NEXT
PRINT
DIM c3() AS DOUBLE
REDIM c3(2, 3, 4)
PRINT UBOUND(c3, 1); UBOUND(c3, 2); UBOUND(c3, 3); UBOUND(c3)
