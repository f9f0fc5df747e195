' A file position whose end does not fit is refused by the PUT or PRINT #
' that would pass it (error 1); SEEK and LOC stay where they were.
dim v as longint = 42
open "limit.bin" for binary as #1
print put(#1, &h7FFFFFFFFFFFFFFF, v)
seek #1, &h7FFFFFFFFFFFFFFF
print #1, "text";
print err
print seek(1); loc(1)
close #1
kill "limit.bin"
