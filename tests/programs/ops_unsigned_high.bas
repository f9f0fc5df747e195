' Unsigned operations on values with the top bit set: division,
' remainder, right shift and comparisons take the unsigned forms.
dim a as ulongint = &hFFFFFFFFFFFFFFF0ull
dim b as ulongint = 3
dim c as ulongint = &h8000000000000000ull
print a \ b; a mod b; a shr 4; c shr 63
dim a2 as ulongint = a
print a > b; b < a; c >= b; a <= c; a = a2; c <> a
dim x as uinteger = a
dim y as uinteger = 16
print x \ y; x mod y; x shr 60; x > y
dim p as ulong = &hF0000000u
dim q as ulong = 7
print p \ q; p mod q; p shr 28; p > q; q < p
