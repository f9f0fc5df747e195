' A CALL that declared a SUB passed its arguments with their own types: a
' definition that gives a parameter another type is refused rather than
' reading the argument as that type.
CALL newsub("x", 3)
CALL twice(2.5, 1)
CALL twice(v&, 1)
CALL fine(w)

SUB newsub (s AS STRING, n)
  PRINT s; n
END SUB

SUB twice (a AS DOUBLE, b AS SINGLE)
  PRINT a; b
END SUB

SUB fine (x)
  PRINT x
END SUB
