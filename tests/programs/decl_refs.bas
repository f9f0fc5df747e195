' References and VAR: a BYREF variable bound to a variable, to an array
' element and to a field, changes through the reference seen in the
' original, a reference bound through another reference, and VAR taking
' the type of its value.
TYPE Pt
    x AS INTEGER
    y AS INTEGER
END TYPE
DIM v AS INTEGER = 5
DIM BYREF r AS INTEGER = v
r = r + 1
PRINT v; r
DIM arr(3) AS INTEGER
DIM BYREF e AS INTEGER = arr(2)
e = 22
PRINT arr(2)
DIM p AS Pt
DIM BYREF py AS INTEGER = p.y
py = 7
PRINT p.y
DIM BYREF r2 AS INTEGER = r
r2 = 40
PRINT v
SUB bump()
    DIM own AS INTEGER = 1
    DIM BYREF lr AS INTEGER = own
    lr = lr + 1
    PRINT own
END SUB
bump
VAR count = 3
VAR ratio = 0.5
VAR msg = "hi"
VAR lit = msg + "!"
PRINT count * 2; ratio * 3; " "; lit
VAR BYREF other = count
other = 9
PRINT count
