' A CALL that declared a SUB passed its arguments with their own types: a
' definition that gives a parameter another type is refused when an earlier
' argument cannot be passed again converted to it (a variable of another
' type, a call already compiled inside an earlier SUB, a number to a string).
DECLARE SUB early ()
CALL newsub("x", 3)
CALL twice(2.5, 1)
CALL twice(v&, 1)
CALL fine(w)
CALL early
CALL words(1)

SUB early
  CALL later(3)
END SUB

SUB newsub (s AS STRING, n)
  PRINT s; n
END SUB

SUB twice (a AS DOUBLE, b AS SINGLE)
  PRINT a; b
END SUB

SUB fine (x)
  PRINT x
END SUB

SUB later (d AS DOUBLE)
  PRINT d
END SUB

SUB words (t AS STRING)
  PRINT t
END SUB
