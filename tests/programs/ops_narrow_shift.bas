' A shift stored into a 32-bit or smaller variable: the operands are
' promoted, so a count of 32 or more shifts the 64-bit value and its low
' bits are 0; a count below 32 gives the same bits as a 32-bit shift.
dim l as long = 1, r as long
dim n as long = 33, m as integer = 40
r = l shl 40 : print "long shl 40"; r
r = l shl 32 : print "long shl 32"; r
r = l shl n : print "long shl long 33"; r
r = l shl m : print "long shl integer 40"; r
r = l shl 31 : print "long shl 31"; r
r = 3 shl n : print "3 shl long 33"; r
dim ul as ulong = 1, ur as ulong
ur = ul shl 36 : print "ulong shl 36"; ur
ur = ul shl 4 : print "ulong shl 4"; ur
dim s as short = 1, sr as short
sr = s shl 35 : print "short shl 35"; sr
sr = s shl 14 : print "short shl 14"; sr
print "clng(long shl 40)"; clng(l shl 40)
