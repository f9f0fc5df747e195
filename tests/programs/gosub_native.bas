' GOSUB subroutines entered many times from loops, a subroutine that loops
' by jumping back to its own label, ON ... GOSUB and RETURN to a label
' inside a loop, and a subroutine of a procedure that calls procedures and
' prints floating values: the machine stack stays balanced and aligned.
#lang "qb"
DECLARE FUNCTION Halve# (x AS DOUBLE)
DECLARE SUB Work (n AS INTEGER)

DIM SHARED total AS LONG
DIM k AS INTEGER, j AS INTEGER

FOR k = 1 TO 20000
  GOSUB Add
NEXT
PRINT "total"; total

' a subroutine whose own label is the target of a jump back
j = 0
GOSUB Countdown
PRINT "countdown done"; j

FOR k = 1 TO 3000
  ON (k MOD 3) + 1 GOSUB One, Two, Three
  IF k MOD 1000 = 0 THEN GOSUB Away
NEXT
PRINT "on gosub"; total

FOR k = 1 TO 5
  GOSUB Leave
  PRINT "not reached"
Back:
NEXT
PRINT "left"; k

Work 4
END

Add:
  total = total + 1
  RETURN

Countdown:
  j = j + 1
  IF j < 7 THEN GOTO Countdown
  RETURN

One:
  total = total + 1
  RETURN
Two:
  total = total + 2
  RETURN
Three:
  total = total + 3
  RETURN
Away:
  PRINT "away at"; k
  RETURN
Leave:
  RETURN Back

FUNCTION Halve# (x AS DOUBLE)
  Halve# = x / 2
END FUNCTION

SUB Work (n AS INTEGER)
  DIM i AS INTEGER
  FOR i = 1 TO n
    GOSUB Show
  NEXT
  EXIT SUB
Show:
  PRINT USING "##.###"; Halve#(i * 1.5); SQR(i * 2#)
  RETURN
END SUB
