' PRINT of a million numbers (standard output goes to a file)
dim as long i
for i = 1 to 1000000
    print i
next
