' NAME without an error handler: a failing rename leaves its number in ERR,
' a successful one clears it; the function form returns the number.
name "missing.txt" as "other.txt"
print "missing:"; err
open "a.txt" for output as #1
print #1, "x"
close #1
name "a.txt" as "b.txt"
print "renamed:"; err
print "function:"; name("b.txt", "c.txt"); name("b.txt", "d.txt")
kill "c.txt"
