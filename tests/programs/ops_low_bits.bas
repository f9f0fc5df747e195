' 64-bit operations whose result goes to a 32-bit or narrower place: sums,
' differences, products, logic and constant shifts of LONG, ULONG, SHORT,
' UBYTE and LONGINT operands that wrap around, constants inside and outside
' the 32-bit range, and the same operation kept at 64 bits where it is used
' whole (INTEGER has 32 bits on the 32-bit target: its own expectations).

dim as long a = &h7FFFFFFF, b = -2, c, m = -2147483648
dim as ulong u = &hFFFFFFFF, v = 3, w
dim as short s = -32768, s2
dim as ubyte ub = 255, ub2
dim as longint big = &h123456789, q

c = a + 1 : print "a+1 "; c
c = m - 1 : print "m-1 "; c
c = a * a : print "a*a "; c
c = a * b + 7 : print "a*b+7 "; c
c = (a + a) xor b : print "(a+a) xor b "; c
c = (m or 5) and -3 : print "(m or 5) and -3 "; c
c = a shl 1 : print "a shl 1 "; c
c = a shl 31 : print "a shl 31 "; c
c = v shl 30 : print "v shl 30 "; c
c = a + &h100000001 : print "a+&h100000001 "; c
c = a + big : print "a+big "; c
c = u + 1 : print "u+1 "; c
c = u * v : print "u*v "; c
c = s - 1 : print "s-1 "; c
c = ub + ub * 3 : print "ub+ub*3 "; c
c = u + b : print "u+b "; c
w = u + 1 : print "w=u+1 "; w
w = b * 3 : print "w=b*3 "; w
w = a * 4 + ub : print "w=a*4+ub "; w
w = s * s : print "w=s*s "; w
s2 = s - 1 : print "s2=s-1 "; s2
s2 = a * 3 : print "s2=a*3 "; s2
ub2 = ub + 1 : print "ub2=ub+1 "; ub2
ub2 = b * 100 : print "ub2=b*100 "; ub2
q = a + 1 : print "q=a+1 "; q
q = (a + 1) * 2 : print "q=(a+1)*2 "; q
print "inline "; a + 1; " "; u + 1; " "; a * a; " "; clng(a + 1); " "; clng(u * v)

' in loops, with the variable on both sides
dim as long i, t = 0
for i = 1 to 100000
    t += i * i
    t = t xor (i shl 3)
next
print "loop "; t; " "; i
dim as ulong ut = 1
for i = 1 to 40
    ut = ut * 3 + i
next
print "uloop "; ut

' a boolean tests every bit: 2^32 is true
dim as long big16 = 65536
dim as boolean flag
flag = big16 * big16 : print "bool product "; flag
flag = big16 shl 16 : print "bool shift "; flag
flag = big16 * big16 + a - a : print "bool sum "; flag
if cbool(big16 shl 16) then print "if shift yes" else print "if shift no"
if cbool(big16 * big16) then print "if product yes" else print "if product no"
