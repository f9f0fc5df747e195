' Floats of 2^63 and more converted to ULONGINT, into a variable and inside
' an expression (a register pair), are converted as unsigned values.
dim d(...) as double = {9223372036854775808#, 15000000000000000000#, 18000000000000000000#, 12345678901234567168#}
dim u as ulongint
for i as integer = lbound(d) to ubound(d)
  u = d(i)
  print u; " "; cast(ulongint, d(i)) + 1; " "; cast(ulongint, d(i) * 0.5) * 2
next
