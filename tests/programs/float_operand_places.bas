' Floating-point sums and products whose first operand is in memory (a
' local, a shared variable, an array element, memory behind a pointer, a
' record field by reference, a constant) and whose second is computed just
' before, in SINGLE and DOUBLE, into a value and into the place itself;
' signed zeros and infinities keep their signs.

type vec
    as double x, y
    as single s
end type

dim shared as double g = 1.5
dim shared as single gsng = -2.25

sub fields(byref v as vec, byval k as double)
    v.x += v.y * k
    v.y = v.x * (k + 1)
    v.s += v.s * csng(k)
    v.s = v.s * (csng(k) - 1)
    print "fields "; v.x; " "; v.y; " "; v.s
end sub

dim as double a = 3, b = -0.5, c, arr(0 to 2) = {0.25, -4, 8}
dim as single s = 0.75, t
dim as double ptr p = @arr(1)
dim as double nz = -0.0, inf = 1e308 * 10

c = a + b * 2 : print "local "; c
c = g + a * b : print "shared "; c
c = arr(2) * (a - b) : print "element "; c
c = *p + a * a : print "pointer "; c
c = 2.5 + a * b : print "constant "; c
c = 2.5 * (a + b) : print "constant product "; c
t = s + s * 3 : print "single "; t
t = gsng * (s + 1) : print "single shared "; t
c = s + a * b : print "mixed "; c
a += b * 4 : print "self "; a
g *= a - b : print "self shared "; g
arr(0) += arr(1) * arr(2) : print "self element "; arr(0)
*p *= a + 1 : print "self pointer "; *p
gsng += s * s : print "self single "; gsng
c = nz + b * 0 : print "zeros "; c; " "; 1 / c
c = nz * (b - b) : print "zero product "; 1 / c
c = inf + a * b : print "infinity "; c
c = -inf * (a + 1) : print "minus infinity "; c
dim as vec v = (1, 2, 3)
fields(v, 0.5)
