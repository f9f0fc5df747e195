' Calls made inside GOSUB subroutines find esp 16-byte aligned on linux
' (ebp of the called procedure's frame is 8 modulo 16): a subroutine of the
' main program, nested subroutines, ON ... GOSUB, a call after RETURN to a
' label, and subroutines of a procedure, entered by GOSUB and ON ... GOSUB.
#lang "zvlite"
OPTION GOSUB
DECLARE FUNCTION Aligned% (where AS INTEGER)
DECLARE SUB Work (n AS INTEGER)

FUNCTION Aligned% (where AS INTEGER)
  DIM e AS LONG
  ASM
    mov eax, ebp
    and eax, 15
    mov [e], eax
  END ASM
  IF e <> 8 THEN PRINT where; ": esp not 16-byte aligned at the call"
  Aligned = 0
END FUNCTION

DIM k AS INTEGER, n AS INTEGER
n = Aligned(0)
GOSUB Outer
FOR k = 1 TO 3
  ON k GOSUB One, Two, Three
NEXT
GOSUB Leave
PRINT "not reached"
Back:
n = Aligned(7)
Work 2
PRINT "done"
END

Outer:
  n = Aligned(1)
  GOSUB Inner
  n = Aligned(3)
  RETURN
Inner:
  n = Aligned(2)
  RETURN
One:
  n = Aligned(4)
  RETURN
Two:
  n = Aligned(5)
  RETURN
Three:
  n = Aligned(6)
  GOSUB Inner
  RETURN
Leave:
  RETURN Back

SUB Work (n AS INTEGER)
  DIM i AS INTEGER
  FOR i = 1 TO n
    GOSUB Sub1
    ON i GOSUB Sub2, Sub3
  NEXT
  EXIT SUB
Sub1:
  i = i + Aligned(8)
  RETURN
Sub2:
  i = i + Aligned(9)
  RETURN
Sub3:
  i = i + Aligned(10)
  GOSUB Sub1
  RETURN
END SUB
