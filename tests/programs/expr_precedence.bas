' Operator precedence and associativity: each line prints an expression's
' value next to the value it must have.
print "1 + 2 * 3", 1 + 2 * 3
print "(1 + 2) * 3", (1 + 2) * 3
print "2 ^ 3 ^ 2", 2 ^ 3 ^ 2
print "-2 ^ 2", -2 ^ 2
print "-2 * 3", -2 * 3
print "7 \ 2 * 3", 7 \ 2 * 3
print "17 mod 5 * 2", 17 mod 5 * 2
print "17 mod 7 \ 2", 17 mod 7 \ 2
print "10 - 4 - 3", 10 - 4 - 3
print "100 / 10 / 5", 100 / 10 / 5
print "1 shl 2 + 1", 1 shl 2 + 1
print "16 shr 1 * 2", 16 shr 1 * 2
print "1 + 2 = 3", 1 + 2 = 3
print "1 < 2 = -1", 1 < 2 = -1
print "not 1 = 2", not 1 = 2
print "not 0 and 0", not 0 and 0
print "1 or 2 and 4", 1 or 2 and 4
print "3 xor 5 or 8", 3 xor 5 or 8
print "5 and 3 = 3", 5 and 3 = 3
print "0 orelse 2", 0 orelse 2
print "1 andalso 0", 1 andalso 0
print "6 eqv 3", 6 eqv 3
print "6 imp 3", 6 imp 3
print "2 + 3 & 4", 2 + 3 & 4
print "3 > 2 > 1", 3 > 2 > 1
print "-(-3)", -(-3)
print "+5 - -5", +5 - -5
print "((((1))))", ((((1))))
print "2 * (3 + 4) ^ 2", 2 * (3 + 4) ^ 2
print "1 <> 1", 1 <> 1
print "2 >= 2 and 2 <= 3", 2 >= 2 and 2 <= 3
