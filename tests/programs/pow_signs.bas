' The power operator at run time keeps the sign of a negative base under an
' odd integer exponent, gives 1 for any base to the power 0, 0 for a zero
' base under a positive exponent, and a NaN for a negative base under a
' fractional exponent.
dim b(...) as double = {-2, -2, 0, 0, 2, -3, 10, -0.5}
dim e(...) as double = {3, 2, 2, 0, -1, 3, -2, 3}
for i as integer = lbound(b) to ubound(b)
  print b(i) ^ e(i);
next
print
dim x as double = -8, y as double = 1 / 3
dim r as double = x ^ y
print r <> r
dim sb as single = -2, se as single = 5
print sb ^ se; (sb * 0) ^ se
