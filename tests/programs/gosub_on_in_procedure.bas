' ON ... GOSUB inside procedures: the subroutines run many times from a loop,
' call the runtime on temporary strings, nest a GOSUB, RETURN to a label, and
' the procedure's locals and the machine stack stay intact after each.
#lang "qb"
DECLARE SUB Dispatch (n AS INTEGER)
DECLARE FUNCTION Codes& (s AS STRING)
DECLARE SUB Leave ()

Dispatch 9
PRINT Codes&("AZ")
Leave
PRINT "end"
END

SUB Dispatch (n AS INTEGER)
  DIM i AS INTEGER, total AS LONG, last AS LONG, mark AS LONG
  DIM s AS STRING
  s = "B"
  mark = 12345
  FOR i = 1 TO n
    ON (i MOD 3) + 1 GOSUB One, Two, Three
  NEXT
  PRINT total; last; mark; i
  EXIT SUB
One:
  total = total + ASC(s + "x")
  last = 1
  RETURN
Two:
  total = total + LEN(STR$(i) + s)
  last = 2
  GOSUB Three
  RETURN
Three:
  total = total + INSTR(s + "abc", "c")
  last = 3
  RETURN
END SUB

FUNCTION Codes& (s AS STRING)
  DIM k AS INTEGER, sum AS LONG
  FOR k = 1 TO LEN(s)
    ON k GOSUB First, Second
  NEXT
  Codes& = sum
  EXIT FUNCTION
First:
  sum = sum + ASC(MID$(s, k, 1) + "")
  RETURN
Second:
  sum = sum * 1000 + ASC(RIGHT$(s, 1) + "")
  RETURN
END FUNCTION

SUB Leave ()
  DIM k AS INTEGER, hits AS INTEGER
  FOR k = 1 TO 4
    ON 1 GOSUB Away
    PRINT "not reached"
Back:
    hits = hits + 1
  NEXT
  PRINT "left"; k; hits
  EXIT SUB
Away:
  RETURN Back
END SUB
