' Powers of a constant base that is a power of two (or its reciprocal) or
' ten, with an exponent known only at run time: the C library's pow, with
' no rewriting into exp2 or exp10 of a product.
sub pbits(byval x as double)
  print *cast(ulongint ptr, @x)
end sub

dim shared e(0 to 4) as double => {0.333333333333333315, 1.1, -2.7, 17.25, 0.1}
for i as integer = 0 to 4
  pbits 9007199254740992.0 ^ e(i)
  pbits 1024.0 ^ e(i)
  pbits 0.125 ^ e(i)
  pbits 10.0 ^ e(i)
  pbits 2.0 ^ e(i)
next
