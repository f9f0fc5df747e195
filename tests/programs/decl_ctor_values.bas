' Records built from one plain value through their constructor: a local,
' a SHARED and a procedure STATIC variable, field initialisers, array
' elements, a value converted first, a constructor with a default second
' parameter, and NEW.
TYPE T
  x AS DOUBLE
  DECLARE CONSTRUCTOR(BYVAL a AS DOUBLE, BYVAL b AS INTEGER = 1)
END TYPE
CONSTRUCTOR T(BYVAL a AS DOUBLE, BYVAL b AS INTEGER = 1)
  x = a * b
END CONSTRUCTOR
TYPE H
  ft AS T = 3
  fu AS T = 0
  DECLARE CONSTRUCTOR()
END TYPE
CONSTRUCTOR H()
  fu = T(4)
END CONSTRUCTOR
TYPE K
  i AS INTEGER
  kt AS T = 0
END TYPE
DIM c AS T = 2
DIM SHARED g AS T = 5
DIM hh AS H
DIM arr(1) AS T = {6, 7}
DIM kk AS K
DIM bb AS BYTE = 9
DIM cb AS T = bb
SUB s()
  STATIC st AS T = 10
  PRINT st.x
END SUB
PRINT c.x; g.x; hh.ft.x; hh.fu.x; arr(0).x; arr(1).x; kk.kt.x; cb.x
s
c = T(11)
PRINT c.x
DIM p AS T PTR = NEW T(12)
PRINT p->x
DELETE p
