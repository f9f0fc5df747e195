' The math and conversion built-ins on a table of arguments, each written
' once with constants (folded) and once with variables; both columns agree.
dim as double d25, dm25, dm27, d225, d16, d1, d0, dm1, d05, d2
dim as integer im3, i7, i0, i2, i300, im1
dim as single s15
d25 = 2.5: dm25 = -2.5: dm27 = -2.7: d225 = 2.25: d16 = 16: d1 = 1: d0 = 0: dm1 = -1: d05 = 0.5: d2 = 2
im3 = -3: i7 = 7: i0 = 0: i2 = 2: i300 = 300: im1 = -1: s15 = 1.5

print abs(-3); abs(im3); abs(-2.5); abs(dm25)
print sgn(-2.5); sgn(dm25); sgn(0); sgn(i0); sgn(7); sgn(i7)
print fix(-2.7); fix(dm27); fix(2.5); fix(d25)
print int(-2.5); int(dm25); int(2.5); int(d25); int(-3); int(im3)
print frac(2.25); frac(d225); frac(-2.25); frac(-d225)
print sqr(16); sqr(d16); sqr(2); sqr(d2)
print sin(0); sin(d0); cos(0); cos(d0); tan(1); tan(d1)
print atn(1); atn(d1); asin(0.5); asin(d05); acos(0.5); acos(d05)
print log(1); log(d1); exp(1); exp(d1); log(2); log(d2)
print atan2(1, 1); atan2(d1, d1); atan2(-1, -1); atan2(dm1, dm1)

print cint(2.6); cint(d25 + 0.1); cint(-2.5); cint(dm25); cint(2.5); cint(d25)
print cbool(-1); cbool(i0 - 1); cbool(0); cbool(i0)
print cbyte(-1); cbyte(im1); cubyte(255); cubyte(i300 - 45)
print cshort(-32768); cushort(65535); clng(2147483647); culng(4294967295)
print clngint(-9223372036854775807); culngint(18446744073709551615)
print csng(1.5); csng(s15); cdbl(1) / 3; cdbl(d1) / 3
print clng("123"); clng("12abc"); cdbl("2.5e1"); cint("  -7")
print csign(4294967295ul); csign(culng(4294967295)); cunsg(cshort(-1)); cunsg(cshort(im1))
print cint<8>(-1); cint<8>(im1); cuint<8>(255); cuint<8>(i300 - 45); cint<16>(-1); cint<32>(-1); cint<64>(-1)
print sizeof(cint<8>(1)); sizeof(cuint<16>(1)); sizeof(cint<32>(1)); sizeof(cint<64>(1)); sizeof(cint(1))
