' SGN of an integer has the operand's promoted signed type, on a variable
' (a runtime call) as on a constant.
dim b as byte = -128, i as integer = -5, l as long = -3, u as ulongint = 7, d as double = -2.5
print hex(sgn(b)); " "; hex(sgn(cast(byte, -128)))
print hex(sgn(i)); " "; hex(sgn(-5))
print hex(sgn(l)); " "; hex(sgn(cast(long, -3)))
print hex(sgn(u)); " "; hex(sgn(cast(ulongint, 7)))
print sgn(d); sgn(-2.5)
print sizeof(sgn(b)); sizeof(sgn(cast(byte, -128)))
