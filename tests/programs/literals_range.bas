' Floating-point literals beyond the DOUBLE range: too large is infinity,
' too small is zero or the nearest denormal.
dim big as double = 1e308
print 1e400, -1e400, 1d999
print 1e400 = big * 10
print 1e-400, 4.9e-324 > 0, 2.5e-320 > 0
dim d as double = 1e400
print d, -d
