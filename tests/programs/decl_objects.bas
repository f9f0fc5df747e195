' Objects: constructors and destructors run in order for locals, a
' procedure STATIC object built once and destroyed at the end of the
' program, a module-level object, constructor overloads, inheritance with
' virtual and abstract methods called through the base type, and IS.
TYPE Res
    id AS INTEGER
    DECLARE CONSTRUCTOR()
    DECLARE CONSTRUCTOR(BYVAL n AS INTEGER)
    DECLARE DESTRUCTOR()
END TYPE
CONSTRUCTOR Res()
    id = 0
    PRINT "ctor default"
END CONSTRUCTOR
CONSTRUCTOR Res(BYVAL n AS INTEGER)
    id = n
    PRINT "ctor"; n
END CONSTRUCTOR
DESTRUCTOR Res()
    PRINT "dtor"; id
END DESTRUCTOR

TYPE Shape EXTENDS OBJECT
    DECLARE ABSTRACT FUNCTION area() AS DOUBLE
    DECLARE VIRTUAL FUNCTION label() AS STRING
END TYPE
FUNCTION Shape.label() AS STRING
    RETURN "shape"
END FUNCTION

TYPE Square EXTENDS Shape
    side AS DOUBLE
    DECLARE FUNCTION area() AS DOUBLE OVERRIDE
    DECLARE FUNCTION label() AS STRING OVERRIDE
END TYPE
FUNCTION Square.area() AS DOUBLE
    RETURN side * side
END FUNCTION
FUNCTION Square.label() AS STRING
    RETURN "square"
END FUNCTION

TYPE Circle EXTENDS Shape
    r AS DOUBLE
    DECLARE FUNCTION area() AS DOUBLE OVERRIDE
END TYPE
FUNCTION Circle.area() AS DOUBLE
    RETURN 3 * r * r
END FUNCTION

SUB describe(BYREF s AS Shape)
    PRINT s.label(); s.area();
    IF s IS Square THEN PRINT " is a square" ELSE PRINT " is no square"
END SUB

SUB scoped()
    DIM a AS Res = Res(1)
    DIM b AS Res
    PRINT "in scoped"
END SUB

SUB keeper()
    STATIC kept AS Res = Res(9)
    kept.id = kept.id + 1
    PRINT "keeper"; kept.id
END SUB

DIM SHARED global AS Res = Res(100)

PRINT "start"
scoped
keeper
keeper
DIM sq AS Square
sq.side = 2
DIM ci AS Circle
ci.r = 1
describe sq
describe ci
PRINT "end"
