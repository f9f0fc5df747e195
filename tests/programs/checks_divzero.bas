' Integer division by zero under error checking reaches the handler as
' error 11; RESUME NEXT goes on after the statement.
dim as integer a = 7, z = 0, r = 5
dim as long lz = 0
dim as ulongint uz = 0
dim as byte bz = 0
on error goto handler
print "start"
r = a \ z
print "after \"; r; err
r = a mod z
print "after mod"; r
r = a \ lz
r = a \ uz
r = a mod bz
a \= z
r = a \ (z + 1)
print "nonzero divisor"; r
dim d as double = 0.25
r = a \ d
print "fraction"; r
print "done"
end

handler:
print "error"; err; " in line"; erl
resume next
