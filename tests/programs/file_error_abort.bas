' A failing OPEN under -e without a handler ends the program with the
' report of its error number; what was written before still reaches its file.
open "written.txt" for output as #1
print #1, "kept"
print "before"
open "missing.txt" for input as #2
print "not reached"
