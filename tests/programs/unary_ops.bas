' Every unary operator (NOT, NEG, ABS, the math functions, SGN, FIX and
' FRAC) on operands that are known only at run time, so that no compiler
' can fold them
dim as long l = val("-6")
dim as longint q = vallng("-7000000000")
dim as ulong u = val("5")
dim as double d = val("-2.75")
dim as single s = val("2.25")
dim as boolean b = (l < 0)
print not l; not q; not u; not b
print -l; -q; -d; -s
print abs(l); abs(q); abs(d); abs(s)
print sgn(l); sgn(q); sgn(d); fix(d); frac(d); int(d); int(s)
print sqr(s); sqr(abs(d)); exp(0.0 * d); log(abs(s))
print sin(0.0 * d); cos(0.0 * s); tan(0.0 * d); atn(0.0 * d)
print asin(1.0 + 0.0 * d) * 2; acos(1.0 + 0.0 * d)
print int(sin(1.0 + 0.0 * s) * 1000); int(atan2(1.0 + 0.0 * d, 1.0) * 4000)
