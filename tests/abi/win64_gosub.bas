' The GOSUB subroutine of a procedure calls C with twelve arguments, more
' than the subroutine's stack reservation holds: its return address stays
' intact. Linked into the win64 module test (win64.sh).
#lang "qb"
DECLARE FUNCTION c_many32 CDECL ALIAS "c_many32" (BYVAL a AS LONG, BYVAL b AS LONG, BYVAL c AS LONG, _
  BYVAL d AS LONG, BYVAL e AS LONG, BYVAL f AS LONG, BYVAL g AS LONG, BYVAL h AS LONG, _
  BYVAL i AS LONG, BYVAL j AS LONG, BYVAL k AS LONG, BYVAL l AS LONG) AS LONG
FUNCTION z_gosub CDECL ALIAS "z_gosub" (BYVAL n AS LONG) AS LONG
  DIM t AS LONG
  t = n
  GOSUB Many
  GOSUB Many
  z_gosub = t
  EXIT FUNCTION
Many:
  t = t + c_many32(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, t)
  RETURN
END FUNCTION
