' Array indexing: one and two dimensions with their own lower bounds,
' index expressions, arrays of records and arrays inside records, an
' element passed by reference, pointer and string indexes.
type Cell
  k as integer
  w(0 to 1) as short
end type
dim shared a(1 to 5) as integer
dim shared g(0 to 2, -1 to 1) as integer
dim shared cells(3) as Cell
sub incr(byref n as integer)
  n += 100
end sub

dim i as integer
i = 2
a(1) = 10
a(i) = 20
a(i + 1) = a(1) + a(2)
a(a(1) \ 2) = -1
print a(1); a(2); a(3); a(5)
g(0, -1) = 1
g(2, 1) = 9
g(i - 1, 0) = g(0, -1) + g(2, 1)
print g(0, -1); g(1, 0); g(2, 1); g(2, 0)
cells(3).k = 4
cells(3).w(1) = 7
cells(0).w(0) = cells(3).w(1) * 2
print cells(3).k; cells(3).w(1); cells(0).w(0)
incr a(2)
incr g(1, 0)
print a(2), g(1, 0)
dim p as integer ptr
p = @a(1)
print p[2], *(p + 4), @a(5) - @a(1)
dim s as string
s = "abc"
print s[i], s[0] + s[1]
