' CALL of a SUB that is defined later declares it from the arguments; when
' the arguments have the types the definition gives its parameters, the
' calls made before the definition pass them as they are.
n = 3
CALL newsub("x", n)
m = n * 2
CALL newsub("yy", m)
count% = 4
CALL bump(count%, 2.5)
PRINT count%
DIM a(5)
CALL arr(a())
CALL newsub("after", 1.25)

SUB newsub (s AS STRING, k)
  PRINT s; k
END SUB

SUB bump (i AS INTEGER, d AS SINGLE)
  PRINT i; d
  i = i + 1
END SUB

SUB arr (z())
  PRINT UBOUND(z)
END SUB
