' GOSUB at module level: the main procedure's variables keep what the
' subroutine stores into them, at every optimisation level
#lang "qb"
DIM i AS INTEGER, total AS INTEGER
FOR i = 1 TO 10
    GOSUB Bump
NEXT
PRINT total; i
END
Bump:
    total = total + i
    i = i + 1
    RETURN
