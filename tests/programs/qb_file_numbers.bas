' Numbers written with PRINT # and ";" are read back one by one by INPUT #:
' a number ends at a blank as well as at a comma or a line end, while an
' unquoted string keeps its inner blanks.
OPEN "qb_file_numbers.tmp" FOR OUTPUT AS #1
FOR i% = 1 TO 3: PRINT #1, i% * 1.5; : NEXT
PRINT #1,
PRINT #1, -7; 8&; 2.5#
WRITE #1, "two words", 9
CLOSE #1
OPEN "qb_file_numbers.tmp" FOR INPUT AS #1
s! = 0
FOR i% = 1 TO 3: INPUT #1, v!: s! = s! + v!: NEXT
PRINT s!
INPUT #1, a%, b&, c#
PRINT a%; b&; c#
INPUT #1, w$, n%
PRINT "["; w$; "]"; n%
PRINT EOF(1)
CLOSE #1
KILL "qb_file_numbers.tmp"
INPUT "numbers"; x, y, z
PRINT x + y + z
INPUT t$, k
PRINT "["; t$; "]"; k
