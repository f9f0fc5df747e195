' BINARY files: PUT and GET of every kind of value, fixed and variable
' strings, records and arrays, at the current position and at byte
' positions; LOF, LOC and SEEK; GET past the end with the bytes read;
' positions beyond 4 GiB; whole arrays.
type Rec
    id as long
    value as double
    nm as string * 8
end type

dim b as byte = -5, sh as short = -300, l as long = 123456, q as longint = -9876543210
dim ub as ubyte = 250, us as ushort = 65000, ul as ulong = 4000000000
dim f as single = 0.5, d as double = -1.25
dim fs as string * 6 = "fix"
dim vs as string = "variable"
dim r as Rec
r.id = 7 : r.value = 2.5 : r.nm = "rec"
dim arr(1 to 4) as long = {10, 20, 30, 40}

open "data.bin" for binary as #2
put #2, , b
put #2, , sh
put #2, , l
put #2, , q
put #2, , ub
put #2, , us
put #2, , ul
put #2, , f
put #2, , d
put #2, , fs
put #2, , vs
put #2, , r
put #2, , arr(1), 4
print "lof"; lof(2); ", loc"; loc(2); ", seek"; seek(2)

dim b2 as byte, sh2 as short, l2 as long, q2 as longint
dim ub2 as ubyte, us2 as ushort, ul2 as ulong
dim f2 as single, d2 as double
dim fs2 as string * 6
dim vs2 as string = space(8)
dim r2 as Rec
dim arr2(1 to 4) as long
seek #2, 1
get #2, , b2
get #2, , sh2
get #2, , l2
get #2, , q2
get #2, , ub2
get #2, , us2
get #2, , ul2
get #2, , f2
get #2, , d2
get #2, , fs2
get #2, , vs2
get #2, , r2
get #2, , arr2(1), 4
print b2; sh2; l2; q2; ub2; us2; ul2; f2; d2
print "[" & fs2 & "] [" & vs2 & "]"
print r2.id; r2.value; " [" & r2.nm & "]"
print arr2(1); arr2(2); arr2(3); arr2(4)

' byte positions: overwrite the long at byte 4, read it back
dim patch as long = -1
put #2, 4, patch
get #2, 4, l2
print "patched"; l2; ", loc"; loc(2); ", lof"; lof(2)

' GET past the end: what is there, then zeros; the bytes read
dim got as uinteger
dim big as longint = -1
get #2, lof(2) - 1, big, , got
print "got"; got; ", value"; big

' a string is read as long as it is
dim short4 as string = "...."
get #2, 41, short4
print "[" & short4 & "]"

' 64-bit positions
dim far as longint = 5ll * 1024 * 1024 * 1024 + 1
put #2, far, b
print "lof"; lof(2)
b2 = 0
get #2, far, b2
print "far"; b2; ", seek"; seek(2)
close #2
kill "data.bin"
print "killed"; kill("data.bin")

' whole arrays, fixed and dynamic, with the bytes read
redim dyn(0 to 2) as double
dyn(0) = 1.5 : dyn(2) = -3
open "arrays.bin" for binary as #3
put #3, , arr()
put #3, , dyn()
redim dyn2(0 to 2) as double
dim arr3(1 to 4) as long
dim n as uinteger
get #3, 1, arr3()
get #3, , dyn2(), , n
print "arrays"; lof(3); arr3(1); arr3(4); dyn2(0); dyn2(1); dyn2(2); ", bytes"; n
close #3
