' LOCK and UNLOCK: two file numbers open on one file keep out each other's
' ranges (bytes of a BINARY file, records of a RANDOM one); ERR tells a
' LOCK that could not be had; OPEN ... LOCK keeps out a second locking OPEN.
open "locked.dat" for binary as #1
open "locked.dat" for binary as #2
lock #1, 1 to 10
print "lock #1:"; err
lock #2, 5 to 20
print "overlapping lock #2:"; err
lock #2, 11 to 20
print "lock #2 after it:"; err
unlock #1, 1 to 10
lock #2, 1 to 10
print "after unlock:"; err
close

open "locked.dat" for random as #1 len = 8
open "locked.dat" for binary as #2
lock #1, 2
lock #2, 9 to 9
print "byte 9 is in record 2:"; err
lock #2, 17
print "byte 17 is not:"; err
close

open "locked.dat" for binary lock read write as #1
print "second locking open:"; open("locked.dat" for binary lock write as #2)
print "shared open:"; open("locked.dat" for binary as #3)
close
