' In the qb dialect IF ... THEN : starts a single-line IF, and a block
' keyword with a type suffix is a name.
DIM i AS INTEGER
i = 1
IF i = 2 THEN : PRINT "never"
PRINT "after"
IF i = 1 THEN : PRINT "one" ELSE PRINT "other"
loop$ = "a loop"
PRINT loop$
