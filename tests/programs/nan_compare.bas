' Comparisons with NaN: only "<>" holds, and the negation of a comparison
' that does not hold does hold.
dim as double z = 0, x, one = 1
x = z / z
print x <> x; x = x; x < one; x > one; x <= one; x >= one
print not (x > one); not (x < one); not (x = x)
if x <> x then print "ne taken" else print "ne not taken"
if x < one then print "lt taken" else print "lt not taken"
if not (x >= one) then print "not ge taken" else print "not ge not taken"
dim as single sx = x
print sx <> sx; sx = sx; sx > 0
