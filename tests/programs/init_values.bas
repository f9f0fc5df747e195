' Initialisers of globals, statics and locals: scalars, arrays (partly
' given, the rest zero), nested records with padding between their
' fields, fixed-length strings, pointers to globals and bitfields.
type Inner
  a as byte
  b as integer
end type
type Outer
  x as short
  i as Inner
  d as double
  s as zstring * 8
end type
type Bits
  f1 : 3 as integer
  f2 : 5 as integer
  n as integer
end type

dim shared gi as integer = 42
dim shared ga(2) as integer = {1, 2, 3}
dim shared go as Outer = (1, (2, 3), 4.5, "hi")
dim shared gp as integer ptr = @gi
dim shared gz as zstring * 10 = "abc"
dim shared gpart(3) as integer = {7, 8}
dim shared gmat(1, 2) as integer = {{1, 2, 3}, {4, 5, 6}}
dim shared gor(1) as Outer = {(1, (2, 3), 4.5, "a"), (5, (6, 7), 8.5, "b")}
dim gb as Bits = (5, 17, 99)

print gi; ga(0); ga(1); ga(2)
print go.x; go.i.a; go.i.b; go.d; " "; go.s
print *gp
print gz
print gpart(0); gpart(1); gpart(2); gpart(3)
print gmat(0, 0); gmat(0, 2); gmat(1, 0); gmat(1, 2)
print gor(1).x; gor(1).i.b; gor(1).d; " "; gor(1).s
print gb.f1; gb.f2; gb.n

sub locals(byval k as integer)
  dim li as integer = 40 + k
  dim la(2) as integer = {1, 2, k}
  dim lo as Outer = (1, (2, k), 4.5, "hi")
  dim lpart(3) as double = {7.5}
  dim lb as Bits = (5, 17, k)
  dim s as string = "dynamic"
  static si as integer = 9
  static so as Outer = (9, (8, 7), 6.5, "st")
  print li; la(0); la(2); lo.x; lo.i.a; lo.i.b; lo.d; " "; lo.s
  print lpart(0); lpart(1); lpart(3)
  print lb.f1; lb.f2; lb.n
  print s; si; so.i.b; " "; so.s
  si += 1
  so.i.b += 1
end sub
locals(1)
locals(2)
