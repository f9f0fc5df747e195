' Comparisons used as values compare in their operands' type: floating
' comparisons are not rounded to integers first, and a comparison of
' booleans is a boolean.
dim as double a = 0.25, b = 0.5, c = 0.75, d = 0.875
dim as single f = 0.4, g = 0.6
dim flag as integer
flag = a < b : print flag
flag = b < a : print flag
flag = a = b : print flag
print (a < b) and (c < d); (a < b) or (d < c); f < g; g <= f
print iif(a < b, "less", "not less"); " "; iif(f > g, "greater", "not greater")
dim as long m = -1, n = 1
print m < n; m > n
dim as boolean t = true, e = false
dim bb as boolean = (t = e) : print bb
bb = (t <> e) : print bb
