' -lang qb keeps narrow integers at their own width: comparisons of
' unsigned values above the signed range, __SHR of negative signed values,
' ABS and SGN of negative LONG, SHORT and BYTE values, and unsigned values
' compared where a const-qualified type stands.
#lang "qb"
DIM ul AS __ULONG, ul2 AS __ULONG
DIM us AS __USHORT, us2 AS __USHORT
DIM ub AS __UBYTE, ub2 AS __UBYTE
DIM l AS LONG, s AS __SHORT, b AS __BYTE
ul = &HF0000000: ul2 = 5
us = &HF000: us2 = 5
ub = 200: ub2 = 5
PRINT (ul > ul2); (us > us2); (ub > ub2)
PRINT (ul < ul2); (us < us2); (ub < ub2)
l = -64: s = -64: b = -64
PRINT l __SHR 2; s __SHR 2; b __SHR 2
PRINT ABS(l); ABS(s); ABS(b)
PRINT SGN(l); SGN(s); SGN(b)
l = -5: s = -5: b = -5
PRINT ABS(l) + 1; ABS(s) + 1; ABS(b) + 1; SGN(l) * 3; SGN(s) * 3; SGN(b) * 3
DIM ui AS __ULONGINT
ui = &HFFFFFFFFFFFFFFF0
CONST lim AS __ULONGINT = 10
PRINT (ui > lim); (ui < lim)
