' In the qb dialect a fixed-length STRING * n is padded with blanks: copied
' to a variable-length string it keeps its n characters, MID$ writes into
' the padding, and a RANDOM record holds the blanks. PRINT counts every
' byte as one column, in its zones as in POS.
TYPE Rec
    nm AS STRING * 6
    id AS INTEGER
END TYPE

DIM f AS STRING * 5
f = "ab"
v$ = f
PRINT "["; v$; "]"; LEN(v$)
MID$(f, 4, 2) = "xy"
PRINT "["; f; "]"
f = "toolongtext"
PRINT "["; f; "]"
f = "c"
f = f + "d"
PRINT "["; f; "]"
DIM g AS STRING * 3
g = "q"
SWAP f, g
PRINT "["; f; "]["; g; "]"
READ g
PRINT "["; g; "]"
DATA "z"

DIM r AS Rec
r.nm = "Ann"
r.id = 7
OPEN "qb_fixed_strings.dat" FOR RANDOM AS #1 LEN = LEN(r)
PUT #1, 1, r
CLOSE #1
OPEN "qb_fixed_strings.dat" FOR BINARY AS #1
raw$ = SPACE$(6)
GET #1, 1, raw$
CLOSE #1
KILL "qb_fixed_strings.dat"
FOR i = 1 TO 6
    PRINT ASC(MID$(raw$, i, 1));
NEXT
PRINT

PRINT CHR$(176); POS(0)
PRINT CHR$(176), "x"
PRINT "a", "x"
