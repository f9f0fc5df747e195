' The file forms of INPUT and LINE INPUT on file number 0, the console:
' one call selects the file, then one per target.
dim as integer a, b
dim s as string
input #0, a, b
line input #0, s
print a + b; "["; s; "]"
print #0, "to console"
write #0, 1, "x"
