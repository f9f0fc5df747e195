' GOSUB in a procedure: the procedure's locals keep what the subroutine
' stores into them when RETURN jumps back, at every
' optimisation level; here the subroutine moves the loop counter on
#lang "qb"
SUB Count
    DIM i AS INTEGER, total AS INTEGER
    FOR i = 1 TO 10
        GOSUB Bump
    NEXT
    PRINT total; i
    EXIT SUB
Bump:
    total = total + i
    i = i + 1
    RETURN
END SUB
Count
