' 32-bit results of arithmetic that passes the 32-bit range: each
' operation's value is the low 32 bits of the exact result, for LONG and
' ULONG destinations, with narrower operands and with constants beyond
' 32 bits; FOR counters that end at the edges of their range.
dim as long a = 2147483647, b = -2147483648, c, i
dim as ulong u = 4294967295, v
dim as short s = -32768
dim as ubyte y = 255
dim as longint big = 4294967296

c = a + 1 : print c
c = b - 1 : print c
c = a * 3 : print c
c = a * a : print c
c = b * -1 : print c
c = (a + a) + 5 : print c
c = a + 4294967297 : print c
c = (a xor 4294967295) : print c
c = (b or 1) and &h7FFFFFFF : print c
c = u + 1 : print c
c = u * u : print c
c = s * y : print c
c = s - a : print c
c = a + big : print c
c = (a + 1) \ 2 : print c
c = (a + a) shr 1 : print c
v = u + 2 : print v
v = b - 1 : print v
v = a * 4 : print v
v = s + y : print v
v = (u xor 1) + 1 : print v

' counters near the top of the range, with constant and variable steps
dim as long n = 0, st = 3, hi = 2147483647
for i = 2147483640 to hi step st
    n += 1
next
print n; i
n = 0
for i = 2147483645 to hi - 1
    n += 1
next
print n; i
n = 0
st = -5
for i = -2147483640 to -2147483648 step st
    n += 1
next
print n; i
dim as ulong k, m = 0
for k = 4294967290 to 4294967294
    m += k
next
print m; k
