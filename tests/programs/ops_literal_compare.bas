' Two literals compared at compile time compare as their characters are
' read at run time: a zstring ends at its first NUL.
dim a as string = !"a\0b", b as string = "a"
print "var"; a = b; a < b; a > b
print "lit"; !"a\0b" = "a"; !"a\0b" < "a"; !"a\0b" > "a"
print "lit nul nul"; !"a\0b" = !"a\0c"; !"x\0" = "x"
print "lit esc"; !"\t" < "a"; !"\65" = "A"; "abc" < "abd"
