' BASE in methods: the base's fields and methods read in expressions, one
' and two levels up, a BASE method called as a statement, and the BASE
' initialiser of a constructor.
type A extends object
  v as integer
  declare constructor()
  declare constructor(byval n as integer)
  declare function who() as string
  declare sub tell()
end type
constructor A()
  v = 1
end constructor
constructor A(byval n as integer)
  v = n
end constructor
function A.who() as string
  return "A" & v
end function
sub A.tell()
  print "A.tell"; v
end sub

type B extends A
  w as integer
  declare constructor()
  declare function who() as string
end type
constructor B()
  base(7)
  w = base.v + 1
end constructor
function B.who() as string
  return "B" & base.who()
end function

type C extends B
  declare function who() as string
  declare sub show()
end type
function C.who() as string
  return "C" & base.base.who() & base.who()
end function
sub C.show()
  print base.base.v; base.v; base.w; base.base.v * 2 + base.w
  base.tell
  base.base.tell()
end sub

dim obj as C
print obj.who()
obj.show
