' An unhandled runtime error (SLEEP with a negative time and the flag
' argument is error 1 under -e) ends the program with its number, text,
' line and module on standard error and the exit status 1; output before
' it is not lost.
print "before";
sleep -5, 0
print "not reached"
