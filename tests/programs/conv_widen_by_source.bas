' Widening conversions extend by the source's sign: an unsigned value grows
' with zeros and a signed one with copies of its sign, whatever the
' destination's sign; the values come from variables, so nothing is folded.
dim ub as ubyte = 200
dim b as byte = -1
dim us as ushort = 65535
dim s as short = -2
dim ul as ulong = 4000000000
dim l as long = -3
dim as integer i
dim as uinteger u
dim as longint li
dim as ulongint uli
dim as long ll
dim as ulong ull
i = ub : print i
i = us : print i
i = ul : print i
u = b : print u
u = s : print u
u = l : print u
li = ub : print li
uli = ul : print uli
uli = b : print uli
ll = ub : print ll
ll = us : print ll
ull = b : print ull
ull = s : print ull
dim d as double = ul : print d
dim f as single = us : print f
d = b : print d
