' ABS of an unsigned value is the value itself and SGN of it is 1 or 0,
' also above the largest signed value; on variables and on constants.
dim u as uinteger = 9223372036854775809ull
dim m as ulongint = 18446744073709551615ull
dim z as uinteger = 0
dim s as uinteger = 5
print "abs"; abs(u); abs(9223372036854775809ull); abs(m); abs(18446744073709551615ull); abs(s); abs(5u)
print "sgn"; sgn(u); sgn(9223372036854775809ull); sgn(m); sgn(18446744073709551615ull); sgn(z); sgn(0u); sgn(s)
dim r as integer = sgn(m) + 1
print "sgn + 1"; r
dim ub as ubyte = 200
print "ubyte"; abs(ub); sgn(ub)
dim i as integer = -5
print "signed"; abs(i); sgn(i); abs(-5); sgn(-5)
