' GOSUB and RETURN, RETURN to a label, and ON ... GOSUB with selectors in
' and out of range; a RETURN with no GOSUB active is runtime error 16.
DIM n AS INTEGER
n = 1
GOSUB twice
GOSUB twice
PRINT "n ="; n
GOSUB nested
PRINT "after nested"
GOSUB away
PRINT "skipped by RETURN away"
landed:
PRINT "landed"
FOR n = 0 TO 3
  ON n GOSUB first, second
  PRINT "after on"; n
NEXT
RETURN
PRINT "not reached"
END

twice:
  n = n * 2
  RETURN
nested:
  PRINT "nested in";
  GOSUB twice
  PRINT " out"; n
  RETURN
away:
  RETURN landed
first:
  PRINT "first";
  RETURN
second:
  PRINT "second";
  RETURN
