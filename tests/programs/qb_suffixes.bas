' The qb dialect: names carry their type in a suffix, a number at the
' start of a line is a label, and "?" is PRINT.
a% = 1 : a! = 2.5 : a$ = "three"
print a%; a!; " "; a$
b# = 1 / 3
print b# > 0.333 and b# < 0.334
10 print "line ten"
c = 7 : c = c \ 2
? c
? "sum"; a% + a!
