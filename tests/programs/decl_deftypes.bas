' DEFxxx default types of the qb dialect: undeclared names and FUNCTION
' results without AS take the type of their first letter.
DEFINT A-C
DEFLNG L
DEFSTR S
DEFDBL D, R
DIM big
big = 2.75
PRINT big
DIM large
large = 70000.25
PRINT large
DIM surname
surname = "Smith"
PRINT surname
DIM ratio
ratio = 1 / 4
PRINT ratio
FUNCTION shortName ()
    shortName = "Joe"
END FUNCTION
FUNCTION answer ()
    answer = 41.5
END FUNCTION
FUNCTION deep ()
    deep = 41.5
END FUNCTION
PRINT shortName; answer; deep
