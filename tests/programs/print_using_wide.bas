' PRINT USING fields wider than any fixed buffer keep their whole width.
dim as string ints = string(600, "#"), reals = string(600, "#") + ".##"
dim as integer i = 5
dim as double d = -1.5
print using ints; i
print using reals; d
print using "**" + ints; 42
print using "\" + space(600) + "\"; "text"
print "done"
