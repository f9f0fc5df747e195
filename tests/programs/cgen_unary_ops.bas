' Every unary operator the C code generator writes itself (NOT, NEG, ABS
' and the math functions) and those it leaves to the runtime (SGN, FIX,
' FRAC), on operands gcc cannot fold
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
