' EQV and IMP, bit by bit on numbers and on booleans.
dim as integer a = 12, b = 10
print a eqv b; a imp b; (not a) imp b
dim as long c = -1, d = 0
print c eqv d; c imp d; d imp c; c eqv c
dim as boolean t = true, f = false
print t eqv f; t imp f; f imp t; t eqv t; f eqv f
dim as boolean r = t imp f : print r
r = f eqv f : print r
