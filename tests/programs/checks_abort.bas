' Under -exx an index outside an array's bounds with no handler ends the
' program with runtime error 6, its line and module on standard error;
' what was printed before stays.
dim a(1 to 3) as integer
dim i as integer = 4
print "before"
a(i) = 1
print "not reached"
