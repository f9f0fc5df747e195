' qb: a fixed array field passed by descriptor inside a procedure, where
' the descriptor made for the call belongs to the procedure's own list, on
' a line that a GOTO jumps over.
TYPE Holder
  fixed(1 TO 3) AS INTEGER
END TYPE

SUB Show (a() AS INTEGER)
  PRINT LBOUND(a); UBOUND(a); a(1)
END SUB

SUB Jumper (skip AS INTEGER)
  DIM h AS Holder
  h.fixed(1) = 4
  IF skip THEN GOTO after
  Show h.fixed()
after:
  Show h.fixed()
END SUB

Jumper 0
Jumper 1
