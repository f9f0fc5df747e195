' IIF with strings (a literal against a dynamic string gives a dynamic
' string), numbers (the larger type), records, pointers against 0 and
' records with constructors; only the chosen side is evaluated, and
' ANDALSO and ORELSE evaluate their right operand only when it decides.
type R
  a as integer
  b as integer
end type
type Obj
  v as integer
  declare constructor()
  declare constructor(byval x as integer)
  declare destructor()
end type
constructor Obj()
  v = -1
  print "Obj()"
end constructor
constructor Obj(byval x as integer)
  v = x
  print "Obj("; x; ")"
end constructor
destructor Obj()
  print "~Obj"; v
end destructor
function side(byval s as string, byval r as integer) as integer
  print "side "; s
  side = r
end function
function text(byval s as string) as string
  print "text "; s
  text = s
end function

dim i as integer = 3
dim s as string = "dyn"
print iif(i > 2, "big", "small")
print iif(i > 5, "big", s)
print iif(i > 2, text("chosen"), text("not chosen"))
print iif(i > 2, "x" & s, "y" & s)
print iif(i > 2, 1.5, 2)
print iif(i < 2, 1, 2)
print iif(1, 10, 20); iif(0, 10, 20)
dim r1 as R = (1, 2)
dim r2 as R = (3, 4)
dim rr as R = iif(i > 2, r1, r2)
print rr.a; rr.b
rr = iif(i > 5, r1, r2)
print rr.a; rr.b
dim p as integer ptr = @i
dim q as integer ptr = iif(i > 2, p, 0)
print *q
q = iif(i > 5, p, 0)
print q = 0
print side("a", 1) andalso side("b", 0)
print side("c", 0) andalso side("d", 1)
print side("e", 1) orelse side("f", 0)
print side("g", 0) orelse side("h", 1)
if side("i", 1) andalso side("j", 1) then print "both"
scope
  dim o as Obj = iif(i > 2, Obj(5), Obj(6))
  print o.v
end scope
print "end"
