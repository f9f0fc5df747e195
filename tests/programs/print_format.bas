' PRINT zones, separators, SPC and TAB, WRITE and PRINT USING.
print "a", "b", "c"
print "12345678901234", "x"
print "1234567890123", "x"
print , "second zone"
print 1; -2; 3.5; "s"
print 1, -2, 3.5
print "no line end";
print " continues"
print "spc"; spc(3); "|"; spc(0); "|"; spc(-1); "|"
print "tab"; tab(10); "|"; tab(3); "|"; tab(-5); "|"
print
write "text", 1, -2.5, "with ""quote"""
write
print using "###.##"; 3.14159; -3.14159; 1234.5
print using "+##.#  ##.#-  $$#.##  **##.##"; 1.25; -1.5; 2.5; 12.5
print using "#,###,###  ##.##^^^^"; 1234567; 234.56
print using "! \  \ &"; "alpha"; "bravo"; "charlie"
print using "(##)"; 1; 2; 3
print using "## apples"; 7;
print " and more"
