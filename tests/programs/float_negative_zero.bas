' The negation of a floating-point zero is a negative zero.
dim as double z = 0
dim as single s = 0
dim as double n = -z
dim as single m = -s
print 1 / n; 1 / m
print 1 / (-z); -z = z
