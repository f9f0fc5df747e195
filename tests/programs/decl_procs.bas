' Procedures: prototypes declared before use, BYVAL and BYREF parameters,
' strings passed by reference, overloads, a procedure pointer, the result
' set through the function's name and through FUNCTION =, STATIC locals and
' a procedure whose locals are all static, and a SHARED variable.
DECLARE FUNCTION twice(BYVAL x AS INTEGER) AS INTEGER
DECLARE SUB greet(who AS STRING, BYVAL times AS INTEGER)

FUNCTION pick OVERLOAD (BYVAL x AS INTEGER) AS STRING
    FUNCTION = "int"
END FUNCTION
FUNCTION pick OVERLOAD (BYVAL x AS DOUBLE) AS STRING
    FUNCTION = "double"
END FUNCTION
FUNCTION pick OVERLOAD (s AS STRING) AS STRING
    FUNCTION = "string " + s
END FUNCTION

SUB swapInts(BYREF a AS INTEGER, BYREF b AS INTEGER)
    DIM t AS INTEGER
    t = a: a = b: b = t
END SUB

SUB byValue(BYVAL n AS INTEGER)
    n = n * 100
END SUB

SUB appendBang(s AS STRING)
    s = s + "!"
END SUB

SUB counter()
    STATIC calls AS INTEGER
    calls = calls + 1
    PRINT "counter"; calls
END SUB

SUB keeper() STATIC
    DIM kept AS INTEGER
    kept = kept + 5
    PRINT "keeper"; kept
END SUB

DIM SHARED total AS LONGINT
SUB addTo(BYVAL n AS LONGINT)
    total = total + n
END SUB

PRINT twice(21)
greet "world", 1
greet "again", 2
PRINT pick(1); " "; pick(1.5); " "; pick("x")

DIM a AS INTEGER, b AS INTEGER
a = 1: b = 2
swapInts a, b
PRINT a; b
byValue a
PRINT a

DIM s AS STRING
s = "hey"
appendBang s
appendBang s
PRINT s

DIM fp AS FUNCTION(BYVAL x AS INTEGER) AS INTEGER
fp = @twice
PRINT fp(5)

counter
counter
keeper
keeper
addTo 40
addTo 2
PRINT total

FUNCTION twice(BYVAL x AS INTEGER) AS INTEGER
    twice = x * 2
END FUNCTION

SUB greet(who AS STRING, BYVAL times AS INTEGER)
    PRINT "hello "; who; times
END SUB
