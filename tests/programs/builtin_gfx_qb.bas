' The qb form of SCREEN (mode, colour switch, active and visible page) and
' SCREEN with the pages only, with the other graphics statements in qb.
SCREEN 7, , 1, 0
LINE (0, 0)-(50, 50), 4, BF
PCOPY 1, 0
SCREEN , , 0, 0
CIRCLE (100, 100), 20, 14
PAINT (100, 100), 2, 14
PSET (5, 150), 15
PRINT POINT(10, 10); POINT(100, 100)
' Colours the drawing decides, read back here and shown once the screen is
' closed: the box copied from page 1, the painted circle and its border,
' outside it, and the point.
DIM got(1 TO 5) AS INTEGER
RESTORE decided
FOR n = 1 TO 5
  READ px, py
  got(n) = POINT(px, py)
NEXT
SCREEN 0
RESTORE decided
FOR n = 1 TO 5
  READ px, py
  PRINT px; ","; py; ":"; got(n)
NEXT
END

decided:
DATA 10, 10, 100, 100, 120, 100, 150, 100, 5, 150
