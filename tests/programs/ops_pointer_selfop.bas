' p += n and p -= n step a typed pointer by whole elements, as p = p + n
' and p = p - n do; an ANY PTR or BYTE PTR steps by bytes.
dim arr(0 to 9) as long
for k as integer = 0 to 9 : arr(k) = k * 10 : next
dim p as long ptr = @arr(0)
p += 3
print "long ptr += 3"; *p
p -= 1
print "long ptr -= 1"; *p
dim n as integer = 4
p += n
print "long ptr += n"; *p; p - @arr(0)
p -= n \ 2
print "long ptr -= n \ 2"; *p
dim dd(0 to 3) as double = {1.5, 2.5, 3.5, 4.5}
dim dp as double ptr = @dd(0)
dp += 2
print "double ptr += 2"; *dp
dim bp as byte ptr = cptr(byte ptr, @arr(0))
bp += 4
print "byte ptr += 4"; *bp
dim vp as any ptr = @arr(0)
vp += 8
print "any ptr += 8"; *cptr(long ptr, vp)
dim pp as long ptr ptr = @p
dim q as long ptr = @arr(9)
*pp = q
*pp -= 2
print "through a pointer -= 2"; *p
