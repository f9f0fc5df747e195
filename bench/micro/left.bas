' t = LEFT(s, n)
dim as string s = "the quick brown fox jumps over the lazy dog, again and again!", t
dim as longint total, i
for i = 1 to 20000000
    t = left(s, (i and 31) + 1)
    total += len(t)
next
print total
