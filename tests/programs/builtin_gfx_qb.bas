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
