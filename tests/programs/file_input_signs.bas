' Numbers written with PRINT # and ";" read back with INPUT # as the same
' values: a number ends where the next one begins with a sign, but not at
' the sign of its own exponent.
dim as integer a = 5, b = -3, c = 7, x, y, z
open "signs.txt" for output as #1
print #1, a; b; c
close #1
open "signs.txt" for input as #1
input #1, x, y, z
close #1
print x; y; z

dim d(0 to 7) as double = {-1.5, -2e-20, 3.25e+30, -4e+200, 0, -0.001, 1e-300, -7}
dim e(0 to 7) as double
open "signs.txt" for output as #1
for i as integer = 0 to 7
    print #1, d(i);
next
print #1,
close #1
open "signs.txt" for input as #1
dim s as string
line input #1, s
print s
close #1
open "signs.txt" for input as #1
for i as integer = 0 to 7
    input #1, e(i)
    print e(i); iif(e(i) = d(i), " same", " differs")
next
close #1

dim as single f = -1.25, g = 2.5e-10, h = -3e+20
dim as longint k = -9223372036854775807, m = 9223372036854775807
open "signs.txt" for output as #1
print #1, f; g; h; k; -1; m; -2
close #1
dim as single f2, g2, h2
dim as longint k2, m2, n2, n3
open "signs.txt" for input as #1
input #1, f2, g2, h2, k2, n2, m2, n3
close #1
print f2 = f; g2 = g; h2 = h; k2 = k; n2; m2 = m; n3

' a hexadecimal number has no exponent; "d" marks one as "e" does
open "signs.txt" for output as #1
print #1, "&hE-3 1d-3-2 +4+5"
close #1
dim as double p1, p2, p3, p4, p5, p6
open "signs.txt" for input as #1
input #1, p1, p2, p3, p4, p5, p6
close #1
print p1; p2; p3; p4; p5; p6
kill "signs.txt"
