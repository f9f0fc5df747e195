' CAST operators chosen by the value wanted: an exact result, a number
' converted from the one numeric result, a record result, a pointer result,
' and a type with both a number and a string result in PRINT, conditions,
' indexes, comparisons and FOR limits.
TYPE U
  m AS INTEGER
END TYPE
TYPE V
  n AS INTEGER
  DECLARE OPERATOR CAST() AS DOUBLE
  DECLARE OPERATOR CAST() AS U
  DECLARE OPERATOR CAST() AS ZSTRING PTR
END TYPE
DIM SHARED buf AS ZSTRING * 16 = "zbuf"
OPERATOR V.CAST() AS DOUBLE
  RETURN n / 4
END OPERATOR
OPERATOR V.CAST() AS U
  DIM r AS U
  r.m = n + 100
  RETURN r
END OPERATOR
OPERATOR V.CAST() AS ZSTRING PTR
  RETURN @buf
END OPERATOR
DIM w AS V
w.n = 6
DIM i AS INTEGER = w
DIM l AS LONG = w
DIM u AS U = w
DIM z AS ZSTRING PTR = w
PRINT i; l; u.m; " "; *z
PRINT w + 1; w * 2
IF w > 1 THEN PRINT "gt"
DIM u2 AS U
u2 = w
PRINT u2.m
PRINT CDBL(w); CAST(U, w).m
TYPE Wv
  n AS INTEGER
  DECLARE OPERATOR CAST() AS INTEGER
  DECLARE OPERATOR CAST() AS STRING
END TYPE
OPERATOR Wv.CAST() AS INTEGER
  RETURN n * 2
END OPERATOR
OPERATOR Wv.CAST() AS STRING
  RETURN "V" & n
END OPERATOR
DIM w2 AS Wv
w2.n = 3
PRINT w2
IF w2 THEN PRINT "true"
DIM arr(10) AS INTEGER
arr(6) = 66
PRINT arr(w2)
IF w2 = "V3" THEN PRINT "eqs"
IF w2 = 6 THEN PRINT "eqi"
DIM l2 AS LONGINT = w2
DIM b2 AS BYTE = w2
PRINT l2; b2; LEN(STR(w2))
FOR i AS INTEGER = 1 TO w2 : PRINT i; : NEXT
PRINT
