' Floating-point values stored into BOOLEAN array elements and fields:
' true for every value but zero (a NaN counts as true), each element
' written at its own address.
type Flags
  a as boolean
  b as boolean
  c as boolean
end type
dim z as double = 0
dim d(...) as double = {0, 1.5, -0.0, -2, 0.25, 1e300}
dim s(...) as single = {0, -1, 3.5, 0}
dim fl(7) as boolean
dim fs(3) as boolean
dim rec(2) as Flags
for i as integer = 0 to 5
  fl(i) = d(i)
next
fl(6) = z / z
fl(7) = -z
for i as integer = 0 to 3
  fs(i) = s(i)
next
for i as integer = 0 to 2
  rec(i).a = d(i)
  rec(i).b = d(i + 1) * 2
  rec(i).c = s(i)
next
for i as integer = 0 to 7 : print fl(i); " "; : next : print
for i as integer = 0 to 3 : print fs(i); " "; : next : print
for i as integer = 0 to 2 : print rec(i).a; rec(i).b; rec(i).c; " "; : next : print
