' The negation of an unsigned 64-bit value is a signed value, on a
' variable as on a constant: converted, compared or divided it is -1.
dim u as uinteger = 1, ul as ulongint = 5
dim r as double, f as single
r = -u : print r
r = -cast(uinteger, 1) : print r
f = (-cast(uinteger, 1)) ^ 3 : print f
f = (-u) ^ 3 : print f
print (-u) < 0; (-cast(uinteger, 1)) < 0
print (-ul) / 2; (-cast(ulongint, 5)) / 2
print (-ul) \ 2; (-cast(ulongint, 5)) \ 2
