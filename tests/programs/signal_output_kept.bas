' A program that crashes still leaves what it printed before in the file or
' pipe its output goes to, and ends by the signal as before.
dim addr as integer = val("0")
dim p as integer ptr = cast(integer ptr, addr)
print "line 1" : print "line 2" : print *p
print "not reached"
