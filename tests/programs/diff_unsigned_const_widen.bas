' An OR with all bits set is all bits set whatever the other operand: the
' constant that is left is then narrowed to an unsigned type and widened
' again, into integers and floating-point values.
dim shared g as ulongint
dim shared h as longint
g = 12345
h = -5
print cast(longint, culng(g or -1))
print cast(longint, cushort(h or -1)), cast(longint, cubyte(g or -1))
print cast(double, culng(g or -1)), cast(single, cushort(h or -1))
dim x as longint = culng(h or -1)
dim d as double = cubyte(g or -1)
print x; d
print cast(longint, clng(g or -1)), cast(longint, cshort(h or -1))
print cast(ulongint, cbyte(g or -1))
