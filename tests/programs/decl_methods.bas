' Member procedures declared in a TYPE and defined outside it: methods
' reading fields through the instance and through THIS, a GET and a SET
' property, a member operator, a static member procedure, inheritance of
' fields from a base type, and a type alias of a record.
TYPE Counter
    value AS INTEGER
    DECLARE SUB add(BYVAL n AS INTEGER)
    DECLARE FUNCTION get() AS INTEGER
    DECLARE PROPERTY doubled() AS INTEGER
    DECLARE PROPERTY doubled(BYVAL v AS INTEGER)
    DECLARE OPERATOR += (BYVAL n AS INTEGER)
    DECLARE STATIC FUNCTION make(BYVAL start AS INTEGER) AS INTEGER
END TYPE

TYPE Named EXTENDS Counter
    label AS STRING * 8
    DECLARE SUB show()
END TYPE

TYPE Tally AS Counter

SUB Counter.add(BYVAL n AS INTEGER)
    value = value + n
END SUB

FUNCTION Counter.get() AS INTEGER
    FUNCTION = this.value
END FUNCTION

PROPERTY Counter.doubled() AS INTEGER
    PROPERTY = value * 2
END PROPERTY

PROPERTY Counter.doubled(BYVAL v AS INTEGER)
    value = v \ 2
END PROPERTY

OPERATOR Counter.+= (BYVAL n AS INTEGER)
    value = value + n * 10
END OPERATOR

STATIC FUNCTION Counter.make(BYVAL start AS INTEGER) AS INTEGER
    FUNCTION = start + 1
END FUNCTION

SUB Named.show()
    PRINT label; value
END SUB

DIM c AS Counter
c.value = 1
c.add 4
PRINT c.get()
PRINT c.doubled
c.doubled = 40
PRINT c.value
c += 2
PRINT c.value
PRINT Counter.make(9)

DIM n AS Named
n.label = "tally"
n.value = 3
n.add 2
n.show

DIM t AS Tally
t.value = 7
t.add 1
PRINT t.get()
