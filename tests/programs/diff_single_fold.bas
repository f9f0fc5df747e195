' Folded SINGLE operations hold the single-precision result, as the same
' operations on variables do: stored in a DOUBLE both give the same bits.
sub bits(byval x as double)
  print *cast(ulongint ptr, @x)
end sub
dim a as single = 0.1, b as single = 0.00270772981, c as single = 1.5
dim d as single = 3.09867683e-05, e as single = 1e10, m as ushort = 65534
dim r as double
r = cast(single, 0.1) + cast(single, 0.00270772981) : bits r
r = a + b : bits r
r = cast(single, 3.09867683e-05) * cast(single, 1e10) : bits r
r = d * e : bits r
r = cast(single, -0.00121219037) * cast(ushort, 65534) : bits r
r = -0.00121219037f * m : bits r
r = cast(single, 1) / cast(single, 3) : bits r
r = c / 4.5f : bits r
r = sqr(cast(single, 1.5)) : bits r
r = sqr(c) : bits r
