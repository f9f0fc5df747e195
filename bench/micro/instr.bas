' INSTR(start, s, "dog"): a 3-byte pattern
dim as string s = "the quick brown fox jumps over the lazy dog, again and again!"
dim as longint total, i
for i = 1 to 20000000
    total += instr((i and 15) + 1, s, "dog")
next
print total
