' INT (the floor), FIX (toward zero) and FRAC (the value minus its FIX) of
' DOUBLE and SINGLE values at run time, over the whole range: zeros of both
' signs, halves and other fractions, values beyond the 32- and 64-bit
' integers (already integral), infinities and a NaN.
sub d3(byval x as double)
  print x; ":"; int(x); fix(x); frac(x)
end sub
sub s3(byval x as single)
  print x; ":"; int(x); fix(x); frac(x)
end sub

dim z as double = 0
dim nz as double = -z
dim dv(...) as double = {0.5, -0.5, 2.5, -2.5, 2.75, -2.75, -2.25, 1.5, -1.5, 3e9, -3e9, _
  2147483648.0, -2147483649.0, 4503599627370495.5, -4503599627370495.5, 9007199254740992, 1e20, -1e19, 1e300}
d3 z
d3 nz
for i as integer = lbound(dv) to ubound(dv)
  d3 dv(i)
next
d3 1 / z
d3 -1 / z
print int(z / z) <> int(z / z); fix(z / z) <> fix(z / z); frac(z / z) <> frac(z / z)

dim sz as single = 0
dim snz as single = -sz
dim sv(...) as single = {0.5, -0.5, 2.5, -2.5, 2.75, -2.75, 4194304.5, -4194304.5, 3e9, -3e9, 16777216, 1e20, -1e19, 1e38}
s3 sz
s3 snz
for i as integer = lbound(sv) to ubound(sv)
  s3 sv(i)
next
s3 1 / sz
s3 -1 / sz
print int(sz / sz) <> int(sz / sz); fix(sz / sz) <> fix(sz / sz); frac(sz / sz) <> frac(sz / sz)
