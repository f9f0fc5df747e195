' NEW and DELETE: a cleared object, one with an initialiser and one left
' uninitialised with ANY; NEW[] with a count (a floating-point one too) and
' { ANY }; records with constructors and destructors, one by one and as
' arrays; a string; placement NEW at an address without allocating.
type T
  declare constructor()
  declare constructor(byval v as integer)
  declare destructor()
  v as integer
end type
constructor T()
  v = 1
  print "ctor()"
end constructor
constructor T(byval v as integer)
  this.v = v
  print "ctor"; v
end constructor
destructor T()
  print "dtor"; v
end destructor
type P
  x as integer
  y as integer
end type

dim p as integer ptr = new integer
print *p
delete p
p = new integer(5)
print *p
delete p
p = new integer[10]
print p[0]; p[9]
delete[] p
dim n as double = 3.7
p = new integer[n]
p[3] = 33
print p[3]
delete[] p
dim tp as T ptr = new T
print tp->v
delete tp
tp = new T(7)
delete tp
tp = new T[3]
print tp[2].v
delete[] tp
dim pp as P ptr = new P(4, 5)
print pp->x; pp->y
delete pp
dim s as string ptr = new string
*s = "abc"
print *s; len(*s)
delete s
dim buf(8) as integer
dim place as any ptr = @buf(0)
dim pl as T ptr = new (place) T(9)
print pl->v; buf(0)
pl->destructor()
dim q as any ptr
delete q
print "end"
