' Devices: CONS reads standard input and writes standard output, ERR
' writes standard error, SCRN writes at the console's cursor, PIPE runs a
' command and reads its output, feeds its input, or both.
open cons for input as #1
open cons for output as #2
open err for output as #3
open scrn for output as #4
dim s as string
line input #1, s
print #2, "cons read: "; s
dim as long a, b
input #1, a, b
print #3, "sum on stderr"; a + b
print "ab";
print #4, tab(6); "x"
print "eof"; eof(1)
close #1, #2, #3, #4

open pipe "printf 'one\ntwo\n'" for input as #5
do until eof(5)
    line input #5, s
    print "from the command: "; s
loop
close #5

print "sorted:"
open pipe "sort" for output as #6
print #6, "pear"
print #6, "apple"
print #6, "fig"
close #6

open pipe "head -c 6 | tr a-z A-Z" for binary as #7
put #7, , "hello" & chr(10)
line input #7, s
print "both ways: "; s
close #7
print "done"
