' Record values: records whose only constructors are the generated ones
' (they hold strings) take field lists in DIM, TYPE<...>(...) and NEW, nested and
' flat, and a whole record through the copy constructor; default values of
' record parameters built through a constructor, by value and by reference;
' a variable named like its own type measured by LEN and SIZEOF.
TYPE P
    x AS INTEGER
    y AS STRING
END TYPE
TYPE Q
    p AS P
    n AS STRING
    z AS DOUBLE
END TYPE
SUB show(BYREF p AS P)
    PRINT p.x; " ["; p.y; "]"
END SUB

DIM a AS P = (1, "one")
DIM b AS P = a
DIM c AS P = (a)
DIM d AS P = (4)
DIM e AS P = TYPE<P>(5, "five")
DIM arr(2) AS P = {(6, "six"), (7, "seven")}
DIM q AS Q = ((8, "eight"), "nine", 1.5)
DIM q2 AS Q = (9, "ten", "eleven", 2.5)
b.y &= "+"
show a
show b
show c
show d
show e
show arr(0)
show arr(1)
show arr(2)
show TYPE<P>(10, "twelve")
show TYPE<P>(a)
e = TYPE<P>(11, "x" & a.y)
show e
show q.p
PRINT q.n; q.z
show q2.p
PRINT q2.n; q2.z
SUB inproc()
    DIM l AS P = (12, "local")
    STATIC s AS P = (100)
    s.x += 1
    show l
    show s
END SUB
inproc
inproc

' Defaults built through a constructor: a plain record and one with a string.
TYPE T
    x AS LONG
    DECLARE CONSTRUCTOR(BYVAL v AS LONG)
END TYPE
CONSTRUCTOR T(BYVAL v AS LONG)
    x = v * 10
END CONSTRUCTOR
TYPE N
    s AS STRING
    DECLARE CONSTRUCTOR(BYREF v AS STRING)
END TYPE
CONSTRUCTOR N(BYREF v AS STRING)
    s = "<" & v & ">"
END CONSTRUCTOR
SUB t1(BYVAL a AS T = 9)
    PRINT a.x;
END SUB
SUB t2(BYREF a AS T = 8)
    PRINT a.x;
END SUB
SUB n1(BYVAL a AS N = "dflt")
    PRINT " "; a.s;
END SUB
SUB n2(BYREF a AS N = "ref")
    PRINT " "; a.s;
END SUB
DIM tc AS T = 2
t1 : t1 3 : t2 : t2 tc
n1 : n1 "given" : n2 : n2 N("x")
PRINT

' A variable named like its type: both names measure the same record.
TYPE Rec
    a AS INTEGER
    b AS DOUBLE
END TYPE
DIM rec AS Rec
rec.a = 7
PRINT LEN(rec) = LEN(Rec); SIZEOF(rec) = SIZEOF(Rec); SIZEOF(rec); rec.a

' Field lists of such records as a field initialiser and as parameter defaults.
TYPE Holder
    p AS P = (1, "field")
    n AS INTEGER
END TYPE
SUB byvalP(BYVAL p AS P = (2, "byval"))
    PRINT p.x; p.y;
END SUB
SUB byrefP(BYREF p AS P = (3, "byref"))
    PRINT p.x; p.y
END SUB
DIM hd AS Holder
PRINT hd.p.x; hd.p.y;
byvalP
byrefP
DIM emptyP AS P = TYPE<P>()
show emptyP
DIM SHARED sharedP AS P = (13, "shared")
SUB keepP()
    STATIC kept AS P = (14, "static")
    kept.x += 1
    show sharedP
    show kept
END SUB
keepP
keepP
DIM newP AS P PTR = NEW P(15, "new")
DIM copyP AS P PTR = NEW P(*newP)
newP->y = "changed"
show *newP
show *copyP
DELETE newP
DELETE copyP
DIM blankP AS P PTR = NEW P()
show *blankP
DELETE blankP

' An anonymous union and a base record in field lists.
TYPE Au
  s AS STRING
  UNION
    i AS INTEGER
    d AS DOUBLE
  END UNION
  tail AS SHORT
END TYPE
DIM vau AS Au = ("str", 7, 3)
PRINT vau.s; vau.i; vau.tail
TYPE Bu EXTENDS Au
  more AS STRING
END TYPE
DIM vbu AS Bu = (("x", 1, 2), "more")
PRINT vbu.s; vbu.i; vbu.tail; vbu.more
