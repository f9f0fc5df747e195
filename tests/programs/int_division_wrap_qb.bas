' In the qb dialect LONG is 32 bits: the most negative LONG divided by -1
' wraps and MOD gives 0, without a trap (the operands come from the
' runtime, so that no compiler can fold them)
dim e as long, f as long, g as long
e = val("-2147483648")
f = val("-1")
g = val("7")
print e \ f; e mod f
print e \ g; e mod g
e = e \ f
print e
dim i as integer, j as integer
i = val("-32768")
j = val("-1")
print i \ j; i mod j
