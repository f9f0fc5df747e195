' NEW and DELETE: one object constructed by its default constructor or a
' chosen one, records without constructors cleared or initialised, NEW[]
' constructing first to last behind a header holding the count when the
' elements need destruction, DELETE[] destroying last to first, DELETE of
' a null pointer doing nothing, and a count below zero or too large
' failing like an allocation without memory: a null pointer, nothing
' constructed.
type Obj
  v as integer
  declare constructor()
  declare constructor(byval x as integer)
  declare destructor()
end type
dim shared n as integer
constructor Obj()
  n += 1
  v = n
  print "ctor"; v
end constructor
constructor Obj(byval x as integer)
  v = x
  print "ctor("; x; ")"
end constructor
destructor Obj()
  print "dtor"; v
end destructor
type Plain
  a as integer
  b as double
end type

dim p as Obj ptr = new Obj
print p->v
delete p
dim q as Obj ptr = new Obj(42)
delete q
dim arr as Obj ptr = new Obj[3]
print arr[0].v; arr[2].v
print "header"; *cast(uinteger ptr, cast(ubyte ptr, arr) - sizeof(uinteger))
delete[] arr
dim pl as Plain ptr = new Plain
print pl->a; pl->b
delete pl
dim pi as Plain ptr = new Plain(5, 2.5)
print pi->a; pi->b
delete pi
dim ints as integer ptr = new integer[4]
ints[3] = 9
print ints[3]
delete[] ints
dim np as Obj ptr = 0
delete np
delete[] np
print "null delete ok"
dim cnt as integer = -1
dim bad as Obj ptr = new Obj[cnt]
print "negative count"; bad = 0
dim big as integer = 1 shl (sizeof(integer) * 8 - 2)
dim bad2 as Obj ptr = new Obj[big]
print "count too large"; bad2 = 0
dim s as string ptr = new string[2]
s[0] = "hello": s[1] = "world"
print s[0]; " "; s[1]
delete[] s
print "end"; n
