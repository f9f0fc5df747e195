' SCREEN() reads back what PRINT wrote when the output is not a terminal:
' characters and colours, blanks past the text in the colour the row was
' cleared with, rows moved by scrolling, the whole screen and a VIEW PRINT
' viewport, and CLS.
dim as string found
sub cells(byval row as integer, byval c1 as integer, byval c2 as integer, byref found as string)
    dim as integer c
    for c = c1 to c2
        found += chr(screen(row, c)) + hex(screen(row, c, 1), 2) + " "
    next
    found += "|"
end sub
cls
print "abc"
color 4, 2
print "x";
cells 1, 1, 5, found
cells 2, 1, 3, found
print
color 7, 0
print "line three"
dim as integer i
for i = 1 to 30
    print "row"; i
next
cells 25, 1, 4, found
cells 24, 1, 7, found
cells 1, 1, 6, found
color 1, 3
for i = 1 to 2
    print
next
cells 24, 1, 3, found
cells 25, 1, 3, found
color 7, 0
view print 3 to 6
cls
locate 3, 1
print "v1"
print "v2"
print "v3"
print "v4"
print "v5";
cells 3, 1, 3, found
cells 4, 1, 3, found
cells 6, 1, 3, found
cells 7, 1, 3, found
view print
locate 10, 5
print "at";
cells 10, 3, 7, found
cls
cells 10, 5, 6, found
print
print found
