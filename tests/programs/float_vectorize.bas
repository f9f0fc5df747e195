' Consecutive SINGLE and DOUBLE stores that the vectoriser (-vec 1, -vec 2)
' merges into packed operations of 2, 3 and 4 lanes, with a scalar used by
' every lane, and sums of consecutive elements (horizontal adds at -vec 2)
' give what the scalar statements give. Every value is exact in binary.
dim shared as single a(15), b(15), c(15)
dim shared as double x(15), y(15), z(15)
dim shared as single k = 1.5, h = 0.5, s4, s3, s2
dim shared as double t2 = 0.25

sub four(byval i as integer)
  a(i + 0) = b(i + 0) * k + c(i + 0)
  a(i + 1) = b(i + 1) * k + c(i + 1)
  a(i + 2) = b(i + 2) * k + c(i + 2)
  a(i + 3) = b(i + 3) * k + c(i + 3)
end sub
sub three(byval i as integer)
  a(i + 0) = b(i + 0) - c(i + 0) / h
  a(i + 1) = b(i + 1) - c(i + 1) / h
  a(i + 2) = b(i + 2) - c(i + 2) / h
end sub
sub two(byval i as integer)
  a(i + 0) = b(i + 0) * c(i + 0)
  a(i + 1) = b(i + 1) * c(i + 1)
  x(i + 0) = y(i + 0) / z(i + 0) + t2
  x(i + 1) = y(i + 1) / z(i + 1) + t2
  x(i + 2) = y(i + 2) - z(i + 2)
  x(i + 3) = y(i + 3) - z(i + 3)
end sub
sub sums(byval i as integer)
  s4 = a(i + 0) + a(i + 1) + a(i + 2) + a(i + 3)
  s3 = b(i + 0) + b(i + 1) + b(i + 2)
  s2 = c(i + 0) + c(i + 1)
  t2 = x(i + 0) + x(i + 1)
end sub

for j as integer = 0 to 15
  b(j) = j * 0.75 - 3
  c(j) = j * 0.5
  y(j) = j * 4 + 0.25
  z(j) = 2
next
four 0
three 5
two 9
for j as integer = 0 to 15
  print j; a(j); x(j)
next
sums 0
print s4; s3; s2; t2
sums 9
print s4; s3; s2; t2
