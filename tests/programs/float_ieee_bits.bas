' The IEEE operations of SINGLE and DOUBLE give their correctly rounded
' results bit for bit: sums, differences, products, quotients and square
' roots, conversions between the precisions and from and to integers, and
' compares, each printed as its bit pattern or truth value.
dim dv(...) as double = {1, 3, 0.1, -2.5, 1e300, 1e-300, 4.9e-324, 123456.789, -0.0, 7}
dim sv(...) as single = {1, 3, 0.1, -2.5, 3e38, 1e-38, 1.4e-45, 123.456, -0.0, 7}
dim ties(...) as double = {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 3.5, 16777215.5, -2147483648.4, 1e9 + 0.5}

function dbits(byval x as double) as string
  return hex(*cast(ulongint ptr, @x), 16)
end function
function sbits(byval x as single) as string
  return hex(*cast(ulong ptr, @x), 8)
end function

for i as integer = lbound(dv) to ubound(dv)
  for j as integer = lbound(dv) to ubound(dv)
    dim as double a = dv(i), b = dv(j)
    dim as single p = sv(i), q = sv(j)
    print dbits(a + b); " "; dbits(a - b); " "; dbits(a * b);
    if a <> 0 or b <> 0 then print " "; dbits(a / b); else print " -";
    print " "; sbits(p + q); " "; sbits(p - q); " "; sbits(p * q);
    if p <> 0 or q <> 0 then print " "; sbits(p / q); else print " -";
    print " "; (a < b); (a <= b); (a = b); (a <> b); (a > b); (a >= b); (p < q); (p = q); (p > q)
  next
  print dbits(sqr(abs(dv(i)))); " "; sbits(sqr(abs(sv(i)))); " "; sbits(csng(dv(i))); " "; dbits(cdbl(sv(i)))
next
for i as integer = lbound(ties) to ubound(ties)
  dim as double t = ties(i)
  dim as single ts = t
  dim as long n = t
  dim as longint m = t * 4
  print n; m; clng(ts); " "; sbits(ts)
next
dim as long big = 16777217
dim as ulong ubig = 4294967295
dim as longint huge = 9007199254740993
print sbits(big); " "; sbits(ubig); " "; dbits(ubig); " "; dbits(huge); " "; sbits(huge)
