' LBOUND and UBOUND of fixed arrays (folded), dynamic arrays and array
' parameters (the runtime), with dimension 0 and dimensions outside the
' array; ERASE of fixed arrays (cleared) and dynamic ones (released), several
' at once; SWAP of every kind of operand, an index with a call evaluated once.
dim a(1 to 5) as integer
dim b(2, -1 to 3) as double
dim d() as integer
redim d(3 to 7)
print lbound(a); ubound(a); lbound(b, 2); ubound(b, 2); ubound(b, 0); lbound(b, 0); lbound(b, 3); ubound(b, 3)
print lbound(d); ubound(d); ubound(d, 0); lbound(d, 0); lbound(d, 2); ubound(d, 2)
dim k as integer
k = 2
print lbound(b, k); ubound(b, k); lbound(b, k - 1); ubound(b, k + 5)

sub bounds(x() as integer)
    print lbound(x); ubound(x); ubound(x, 0); lbound(x, 9)
end sub
bounds a()
bounds d()

dim i as integer
for i = 1 to 5: a(i) = i * 10: next
for i = 3 to 7: d(i) = i: next
dim s(2) as string
s(0) = "x": s(1) = "y": s(2) = "z"
erase a, s
print a(1); a(5); "["; s(0); s(2); "]"; lbound(a); ubound(a)
erase d
print lbound(d); ubound(d)
redim d(1)
d(1) = 9
print d(1)

dim as integer x, y
x = 1: y = 2
swap x, y
print x; y
dim as double p, q
p = 1.5: q = 2.5
swap p, q
print p; q
dim as string st, tt
st = "one": tt = "two"
swap st, tt
print st; tt
dim z as zstring * 8
z = "zed"
swap st, z
print st; z
dim f as string * 4
f = "four"
swap f, tt
print f; tt
type R
  a as integer
  b as string * 3
end type
dim as R r1, r2
r1.a = 1: r1.b = "ab": r2.a = 2: r2.b = "cd"
swap r1, r2
print r1.a; r1.b; r2.a; r2.b
dim arr(3) as integer
arr(0) = 5: arr(1) = 6
swap arr(0), arr(1)
print arr(0); arr(1)
dim as integer n
dim as double m
n = 7: m = 3.75
swap n, m
print n; m

dim shared calls as integer
function idx() as integer
    calls += 1
    return 2
end function
arr(2) = 22: arr(3) = 33
swap arr(idx()), arr(3)
print arr(2); arr(3); calls
