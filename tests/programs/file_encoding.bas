' Text files in UTF-8, UTF-16 and UTF-32: wide strings written with
' PRINT # and WRITE # read back by LINE INPUT #, INPUT # and WINPUT$ as
' the same wide strings; the size each encoding takes; 8-bit text of the
' same file with "?" for the characters above 255.
dim shared w as wstring * 40
w = "A" & wchr(&hE9, &h20AC, &h1F600) & !" \u263A end"

sub writeIt(byval f as integer)
    print #f, w
    write #f, w, 12
    close #f
end sub

sub readLines(byref enc as string, byval f as integer)
    dim as wstring * 40 back, item
    dim n as integer
    print enc; ": lof"; lof(f);
    line input #f, back
    print ", same "; back = w; ", len"; len(back);
    input #f, item, n
    print ", item "; item = w; n
    close #f
end sub

sub readChars(byval f as integer)
    dim back as wstring * 40
    back = winput(4, f)
    print "  first four "; back = left(w, 4); ", asc"; asc(back, 4)
    dim s as string
    line input #f, s
    print "  8-bit rest: "; s
    close #f
end sub

open "w8.txt" for output encoding "utf-8" as #1 : writeIt(1)
open "w8.txt" for input encoding "utf-8" as #1 : readLines("utf-8", 1)
open "w8.txt" for input encoding "utf-8" as #1 : readChars(1)
open "w16.txt" for output encoding "utf-16" as #1 : writeIt(1)
open "w16.txt" for input encoding "utf-16" as #1 : readLines("utf-16", 1)
open "w16.txt" for input encoding "utf-16" as #1 : readChars(1)
open "w32.txt" for output encoding "utf-32" as #1 : writeIt(1)
open "w32.txt" for input encoding "utf-32" as #1 : readLines("utf-32", 1)
open "w32.txt" for input encoding "utf-32" as #1 : readChars(1)

' the UTF-8 file read as plain bytes
open "w8.txt" for input as #2
dim raw as string
line input #2, raw
print "utf-8 bytes"; len(raw)
close #2
