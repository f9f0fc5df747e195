' SPC and TAB far to the right write blanks only, in every chunk of them.
dim as integer n = 70, c = 140
print "["; spc(n); "]"
print "["; spc(200); "]"
print "x"; tab(c); "|"; pos(0)
print "["; spc(64); "]["; spc(63); "]["; spc(65); "]"
