' In the qb dialect IF ... THEN : starts a single-line IF, and a block
' keyword with a type suffix is a name.
DIM i AS INTEGER
i = 1
IF i = 2 THEN : PRINT "never"
PRINT "after"
IF i = 1 THEN : PRINT "one" ELSE PRINT "other"
loop$ = "a loop"
PRINT loop$
' parameters are by reference: a FOR over one counts the caller's variable
SUB down (n AS INTEGER)
  FOR n = 3 TO 1 STEP -1
    PRINT n;
  NEXT n
  PRINT
END SUB
DIM k AS INTEGER
down k
PRINT k
