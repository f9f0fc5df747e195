' Narrow unsigned operands promote to a signed 32-bit value before the
' arithmetic; the conversion of the result to an unsigned 32-bit type then
' keeps it non-negative when it is widened again.
dim a as ubyte = 128
dim b as byte = -2
dim us as ushort = 65535
dim s as short = -3
dim r as ubyte = 11
dim q as longint = 5
dim l as long = -256

print cast(ulong, a * b)
print cast(ulong, a * b) + q
print cast(ulong, a * b) < r
print cast(ulong, us * s) + q
print cast(ulong, us - 65536) + q
print cast(ulong, a + b - 200) < r
print cast(ulong, l) < r
print cast(ulong, l) + q
print cast(long, a * b) + q
print cast(ulong, (a xor 255) - 200) + q
dim u as ulong = a * b
print u, u < r
