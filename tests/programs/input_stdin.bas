' INPUT, LINE INPUT and INPUT$ fed from standard input (not a terminal, so
' nothing typed is echoed, but the line still ends unless ";" keeps it
' open, and POS counts from there): items split at commas, quotes keep commas and
' blanks, numbers read as VAL reads them, integers rounded, missing items 0
' or empty.
dim as string n, c, l
dim as integer a, b
dim as double d
input "Name"; n
print pos(0); " name=["; n; "]"
input "Age, city: ", a, c
print "age="; a; " city=["; c; "]"
input ; "two numbers"; a, b
print pos(0); " a="; a; " b="; b
input d
print "d="; d
input "three"; a, n, c
print "a="; a; " n=["; n; "] c=["; c; "]"
line input "Line: "; l
print "line=["; l; "]"
line input l
print "line=["; l; "]"
print "["; input(4); "]"
line input l
print "rest=["; l; "]"
input "at the end"; a, n
print "a="; a; " n=["; n; "]"
