' CONST and ENUM: typed lists, values folded at compile time, string
' constants, counting on from the previous member, EXPLICIT enums reached
' only through their name, and constants used in later constant expressions.
CONST AS LONG first = 1, second = first + 1
CONST third AS DOUBLE = 1.5, fourth = 10 \ 3
CONST greeting = "hello"
CONST shout AS STRING = "HELLO"
CONST mask = &hFF AND NOT &h0F

ENUM Colour
    Red
    Green = 5
    Blue
    Violet = Green * 10
END ENUM

ENUM Mode EXPLICIT
    Read = 1
    Write
END ENUM

ENUM : West, East, North = -3, South : END ENUM

PRINT first; second; third; fourth
PRINT greeting; " "; shout
PRINT mask
PRINT Red; Green; Blue; Violet
PRINT Colour.Blue; Mode.Read; Mode.Write
PRINT West; East; North; South

DIM c AS Colour
c = Blue
PRINT c + 1
