' String building: appends of numbers turned into text
dim as string s
dim as longint check
dim as long round, i
for round = 0 to 19
    s = ""
    for i = 0 to 199999
        s += str(i mod 1000) + ","
    next
    check += len(s)
next
print check
