' Literals of every kind: decimal, hexadecimal, octal and binary integers,
' type suffixes, floating-point forms, and strings plain, escaped and joined.
print 255, &HFF, &hff, &O377, &B11111111
print &H7FFFFFFF, &HFFFFFFFF
print 100%, 100&, 1.5!, 2.5#
print 1e3, 1.5e-2, 2D2
print 0.1!
print 123456789012
print 18446744073709551615ULL
print "plain"; " "; "doubled ""quotes"""
print !"tab:\tend"
print !"newline:\nnext"
print !"decimal \65\66 hex \x43 char"
print $"no\nescape"
print "one" "two" "three"
print "a" = "a", "a" < "b"
