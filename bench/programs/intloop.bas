' Nested loops over integer arithmetic
dim as longint sum, i, j
for i = 1 to 100000
    for j = 1 to 3000
        sum += (i * j) mod 7 + (i xor j)
    next
next
print sum
