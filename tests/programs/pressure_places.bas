' Places reached through pointers, fields at offsets other than 0 and
' array elements, read and written while more values are live than there
' are registers: element-to-element stores, self-operations (\=, mod=,
' shl=, shr=) through pointers, and indexes that are themselves elements.
type node
  tag as long
  vals as long ptr
  link as node ptr
  pad as double
  nums(0 to 7) as longint
end type

dim shared pool(0 to 15) as long
dim shared a(0 to 31) as longint, b(0 to 31) as longint
dim as node n1, n2
dim as long i, k
for i = 0 to 15: pool(i) = i * 11 - 40: next
for i = 0 to 31: a(i) = i * 3 + 1: b(i) = 100 - i * 7: next
n1.tag = 1: n1.vals = @pool(2): n1.link = @n2
n2.tag = 2: n2.vals = @pool(9): n2.link = @n1
for i = 0 to 7: n1.nums(i) = i * i - 5: n2.nums(i) = 1000 - i: next

dim p as node ptr = @n1
dim q as long ptr = @pool(5)
k = 3
' a value computed from many live terms, through pointers and fields
dim r as longint
r = a(1) * b(2) + (a(3) - b(4) + (a(5) xor b(6) + (p->vals[k] + (p->link->vals[k - 1] + (p->link->nums(k) _
    + (p->nums(k + 1) * 3 + (a(b(31) + 130) + (b(a(2) + 1) + ((*q) \ 3 + ((p->link->link->vals[1] shl k) _
    + ((p->link->nums(2) shr 1) + (a(9) mod 7 + (b(10) \ k + (a(11) * b(12) - 7))))))))))))))
print r
' self-operations through pointers with values live around them
*q \= 3
print *q
p->vals[k] mod= 7
print p->vals[k]
p->link->vals[k] shl= k
print p->link->vals[k]
p->link->nums(k) shr= 2
print p->link->nums(k)
p->nums(k) \= -3
print p->nums(k)
' element to element, the indexes elements too
for i = 0 to 6
  a(b(i) mod 31 + 1) = b(a(i) mod 31) + a(b(i + 1) mod 31) * (i + 1)
next
for i = 0 to 31: r = r xor (a(i) * (i + 1)): next
print r
' indexed through a pointer field at an offset, written and read back
for i = 0 to 3
  p->link->vals[i] = p->vals[i] + p->link->vals[i + 1] * 2
next
for i = 0 to 15: print pool(i);: next
print
