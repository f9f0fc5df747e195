' END with an exit code ends the program there, also inside a single-line IF.
print "before"
if 1 then end 3
print "never"
