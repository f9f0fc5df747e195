' Text files: PRINT #, WRITE #, INPUT #, LINE INPUT # and INPUT$ through
' OUTPUT, APPEND and INPUT, read back in a loop on EOF; FREEFILE, LOF, LOC
' and SEEK of a text file; CLOSE of several numbers at once.
dim as string s, t
dim as long n
dim as double d
dim as integer f = freefile
print "freefile"; f

open "text.txt" for output as #f
print #f, "line one"
print #f, "a"; "b", 12
write #f, "quoted, text", 42, 1.5, -7
close #f
open "text.txt" for append as #f
print #f, "appended"
close #f

open "text.txt" for input as #f
print "lof"; lof(f); ", loc"; loc(f); ", seek"; seek(f)
line input #f, s
print "[" & s & "]"
print "loc"; loc(f); ", seek"; seek(f)
line input #f, s
print "[" & s & "]"
input #f, t, n, d, s
print "[" & t & "]"; n; d; " [" & s & "]"
do while not eof(f)
    line input #f, s
    print "rest [" & s & "]"
loop
print "eof"; eof(f)
close #f

' INPUT$ reads characters, line ends included
open "text.txt" for input as #1
s = input$(12, #1)
print len(s); asc(s, 9)
print "[" & input$(3, 1) & "]"
close #1

' two files at once, closed together
open "one.txt" for output as #1
open "two.txt" for output as #2
print "freefile"; freefile
print #1, "to one"
print #2, "to two"
close #1, #2
open "two.txt" for input as #3
line input #3, s
print s
close
print "freefile"; freefile
