' FRAC of an infinity is a zero of its sign, folded as at run time; of a
' finite value it is the value minus its FIX.
sub bits(byval x as double)
  print *cast(ulongint ptr, @x)
end sub
dim big as double = 1.7976931348623157e308, u as ulongint = 18446744073709551615ull
dim p as double = 3.7818154510256303e-19, n as integer = -4294967297
bits frac(cast(ulongint, 18446744073709551615) * cast(double, -1.7976931348623157e308))
bits frac(u * -big)
bits frac(cast(double, 3.7818154510256303e-19) ^ cast(integer, -4294967297))
bits frac(p ^ n)
bits frac(-2.25) : bits frac(-big / 4e300)
