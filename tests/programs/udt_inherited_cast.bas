' A record finds the CAST operators it inherits: converted to a number or a
' string, in an assignment, CINT, PRINT and a condition. A CAST a derived
' record declares itself takes part with the inherited ones; one to the same
' type hides the base record's.
type Parent extends object
    v as integer
    declare operator cast() as integer
    declare operator cast() as string
end type
operator Parent.cast() as integer
    return v * 10
end operator
operator Parent.cast() as string
    return "parent " & v
end operator

type Derived extends Parent
    w as integer
end type

type Grandchild extends Derived
end type

type Own extends Parent
    declare operator cast() as double
    declare operator cast() as string
end type
operator Own.cast() as double
    return v + 0.5
end operator
operator Own.cast() as string
    return "own " & v
end operator

dim d as Derived
d.v = 4
dim n as integer = d
print n; cint(d)
dim s as string = d
print s
print d
if d then print "true"

dim g as Grandchild
g.v = 2
n = g
print n; " "; g

dim o as Own
o.v = 7
dim k as integer = o
dim x as double = o
print k; x; " "; o
