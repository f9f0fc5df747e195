' IF on the value of an operation: an operation that folds away (to a
' constant or to one of its operands) and a shift by a count of zero still
' branch on the value, whatever flags an earlier statement left.
dim as ulong v = 7, z = 0
dim as integer n = 0, d = 5
if int(frac(v)) then print "a1" else print "a0"
d = d - d
if (v shl n) then print "b1" else print "b0"
d = d - d
if (v shr n) then print "c1" else print "c0"
d = d + 1
if (z shl n) then print "d1" else print "d0"
d = d - d
if int(v) + 0 then print "e1" else print "e0"
d = d + 1
if (z or 0) then print "f1" else print "f0"
d = d - d
if not (v xor v) then print "g1" else print "g0"
