' File errors under -e: each failing OPEN, PUT, GET and CLOSE reaches the
' handler with its error number; writes to a file opened for reading and
' data that cannot reach the disk are errors; the function forms of OPEN,
' CLOSE, KILL and NAME give the number instead.
on error goto handler
dim v as long = 5
dim s as string

open "missing.txt" for input as #1
open "text.txt" for output as #0
open "text.txt" for output as #256
open "text.txt" for output as #1
print #1, "content"
open "other.txt" for output as #1
close #1
close #1
open "." for input as #2
open "text.txt" for output encoding "ebcdic" as #2

open "text.txt" for input as #1
put #1, , v
print #1, "not written"
print "ERR after PRINT # to a file opened for reading:"; err
close #1
open "text.txt" for output as #1
get #1, , v
close #1

' a full disk: the error comes at the latest with CLOSE
open "/dev/full" for output as #3
print #3, "lost"
close #3

' NAME: a rename that fails reaches the handler with its error number
open "text.txt" for output as #4
print #4, "moved"
close #4
name "text.txt" as "renamed.txt"
open "renamed.txt" for input as #4
line input #4, s
print "renamed: "; s
close #4
name "missing.txt" as "other.txt"

print "function forms:"; open("missing.txt" for input as #4); close(4); kill("missing.txt"); name("missing.txt", "other.txt")
print "end"
end

handler:
print "error"; err; " in line"; erl
resume next
