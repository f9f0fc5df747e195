' GET with a signed INTEGER bytes-read variable sets the variable itself, for
' a value, a string, a wide string and a whole array.
dim f as string = "bytes.bin"
open f for binary as #1
dim as long v = 7
put #1, , v
put #1, , "abcdef"
close #1

open f for binary as #1
dim as integer n = -1
dim as long l
get #1, 1, l, , n
print "long"; l; n
dim as string s = space(4)
n = -1
get #1, , s, , n
print "string "; s; n
dim a(1 to 2) as ubyte
n = -1
get #1, , a(), , n
print "array"; a(1); a(2); n
dim w as wstring * 4
n = -1
get #1, 1, w, , n
print "wide"; n
n = -1
get #1, lof(1) + 1, l, , n
print "past the end"; n
close #1
kill f
