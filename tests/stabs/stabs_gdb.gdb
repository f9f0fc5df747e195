set language c
set pagination off
set confirm off
set width 0
break stabs_gdb.bas:24
break stabs_inc.bi:5
break stabs_gdb.bas:43
run
print AMOUNT
print DOUBLED
print CALLS
whatis CALLS
print TOTAL
print TABLE[3]
whatis TABLE[3]
print PT.Y
whatis PT.Y
print PT.FLAGS
print PT.MODE
print PT.NXT->X
whatis PT.NXT
next
print ACC
whatis ACC
continue
continue
print N
whatis N
print F
print R
next
print R
up
print H
print SUM
continue
print INNER
whatis INNER
continue
