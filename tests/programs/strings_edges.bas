' String built-ins of the runtime on edge cases, all with variables so that
' nothing is folded: empty strings, starts of 0, negative and past the end,
' counts past the end, patterns longer than the text, an empty pattern.
dim as string s, e, o, lng, blank, x3, pat
dim as integer z, one, two, five, seven, eleven, twelve, big, neg
s = "hello world": e = "": o = "o": lng = "hello world and more": blank = "  a b  "
x3 = "xxaxx": pat = "ab"
z = 0: one = 1: two = 2: five = 5: seven = 7: eleven = 11: twelve = 12: big = 99: neg = -3

print "MID  ["; mid(s, one, five); "]["; mid(s, seven); "]["; mid(s, z, two); "]["; mid(s, neg, two); "]["; mid(s, twelve); "]["; mid(s, eleven, big); "]["; mid(e, one, one); "]["; mid(s, two, z); "]["; mid(s, two, neg); "]"
print "LEFT ["; left(s, five); "]["; left(s, z); "]["; left(s, neg); "]["; left(s, big); "]["; left(e, five); "]"
print "RIGHT["; right(s, five); "]["; right(s, z); "]["; right(s, neg); "]["; right(s, big); "]["; right(e, five); "]"
print "INSTR"; instr(s, o); instr(five + 1, s, o); instr(s, lng); instr(s, e); instr(e, o); instr(z, s, o); instr(neg, s, o); instr(twelve, s, "d"); instr(eleven, s, "d")
print "ANY  "; instr(s, any "wd"); instr(s, any e); instr(seven + 2, s, any "ol"); instr(s, any "xyz")
print "REV  "; instrrev(s, o); instrrev(s, o, seven); instrrev(s, o, z); instrrev(s, o, neg); instrrev(s, lng); instrrev(s, e); instrrev(e, o); instrrev(s, o, big)
print "TRIM ["; trim(blank); "]["; ltrim(blank); "]["; rtrim(blank); "]["; trim(e); "]["; trim(x3, "x"); "]["; trim("abcab", any pat); "]["; trim("ababxab", pat); "]"
print "CASE "; ucase(s); " "; lcase("MiXeD 123"); " ["; ucase(e); "]"
print "ASC "; asc(s); asc(s, five); asc(s, z); asc(s, neg); asc(s, twelve); asc(e)
print "CHR ["; chr(72, 105); "]["; len(chr(z)); "]"
print "FILL ["; string(3, "xyz"); "]["; string(z, "x"); "]["; string(neg, "x"); "]["; string(2, e); "]["; space(3); "]["; space(neg); "]"
dim as string d
d = "abcdef": mid(d, two, two) = "XYZ": print "MIDS "; d;
d = "abcdef": mid(d, five) = "XYZ": print " "; d;
d = "abcdef": mid(d, z) = "Q": print " "; d;
d = "abcdef": mid(d, seven) = "Q": print " "; d
d = "abcdef": lset d = "ab": print "LSET ["; d; "]";
rset d = "ab": print "["; d; "]";
lset d = "1234567890": print "["; d; "]"
print "LEN "; len(s); len(e); len(blank)
