' qb: STR puts a blank in front of a value that is not negative, for
' constants (folded) and variables (the runtime's qb rows) alike.
DIM i AS INTEGER, l AS LONG, d AS DOUBLE, s AS SINGLE
i = 5: l = -70000: d = 2.5: s = 0.1
PRINT "["; STR$(5); "]["; STR$(i); "]"
PRINT "["; STR$(-70000); "]["; STR$(l); "]"
PRINT "["; STR$(2.5#); "]["; STR$(d); "]"
PRINT "["; STR$(.1!); "]["; STR$(s); "]"
PRINT "["; STR$(0); "]["; STR$(i - 5); "]"
PRINT 5; -5; 2.5; "|"
