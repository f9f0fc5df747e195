' Sieve of Eratosthenes: fills, strided clears with a variable STEP, counts;
' the size is read at run time, as a program's input would be
const SIZE = 20000000
dim shared flags(0 to SIZE) as ubyte
dim as long i, j, n, count, round
n = valint("20000000")
for round = 1 to 5
    for i = 2 to n
        flags(i) = 1
    next
    for i = 2 to n
        if i * i > n then exit for
        if flags(i) then
            for j = i * i to n step i
                flags(j) = 0
            next
        end if
    next
    count = 0
    for i = 2 to n
        count += flags(i)
    next
next
print count
