' STR, VAL, HEX, OCT and BIN of constants (folded by the compiler) and of
' variables (computed by the runtime) give the same text.
dim as integer i0, i5, im5, imax, imin
dim as ulongint umax
dim as single sthird, s01, s2p24, smax
dim as boolean bt, bf
dim as string t
i0 = 0: i5 = 5: im5 = -5: imax = 9223372036854775807: imin = -9223372036854775807 - 1
umax = 18446744073709551615ull
d01 = 0.1: dthird = 1 / 3: dbig = 1e16: dsmall = 1.5e-7: dneg = -2.5: dlong = 123456789012345678
sthird = 1! / 3!: s01 = 0.1!: s2p24 = 16777216!: smax = 3.4e38!
bt = true: bf = false

print "["; str(0); "]["; str(i0); "]"
print "["; str(5); "]["; str(i5); "]"
print "["; str(-5); "]["; str(im5); "]"
print "["; str(9223372036854775807); "]["; str(imax); "]"
print "["; str(-9223372036854775807 - 1); "]["; str(imin); "]"
print "["; str(18446744073709551615ull); "]["; str(umax); "]"
print "["; str(0.1); "]["; str(d01); "]"
print "["; str(1 / 3); "]["; str(dthird); "]"
print "["; str(1e16); "]["; str(dbig); "]"
print "["; str(1.5e-7); "]["; str(dsmall); "]"
print "["; str(-2.5); "]["; str(dneg); "]"
print "["; str(123456789012345678.0); "]["; str(dlong); "]"
print "["; str(1! / 3!); "]["; str(sthird); "]"
print "["; str(0.1!); "]["; str(s01); "]"
print "["; str(16777216!); "]["; str(s2p24); "]"
print "["; str(3.4e38!); "]["; str(smax); "]"
print "["; str(true); "]["; str(bt); "]["; str(false); "]["; str(bf); "]"
print val("1.5e3"); val("  -12abc"); val("&HFF"); val("&o17"); val("&b101"); val(".5"); val("")
t = "1.5e3": print val(t);: t = "  -12abc": print val(t);: t = "&HFF": print val(t);
t = "&o17": print val(t);: t = "&b101": print val(t);: t = ".5": print val(t);: t = "": print val(t)
print hex(255); " "; hex(-1); " "; oct(8); " "; bin(5); " "; hex(255, 6)
print hex(i5 + 250); " "; hex(im5 + 4); " "; oct(i5 + 3); " "; bin(i5); " "; hex(i5 + 250, 6)
print val(str(dthird)) = dthird; val(str(d01)) = d01; val(str(imax)) = imax
