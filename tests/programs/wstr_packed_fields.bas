' Fixed-length WSTRING fields at odd offsets of packed records, read and
' written by the wide-string runtime: assignment, "&=", comparison, the
' built-ins, LSET/RSET, MID statement, SWAP, conversion to STRING, PRINT,
' WRITE, and PUT/GET through a file; an array of such records puts the
' fields at offsets of every remainder.
type Rec field = 1
  tag as ubyte
  w as wstring * 8
  k as ubyte
  v as wstring * 5
end type

sub Show(byref r as Rec)
  dim s as string
  s = r.w
  print "[" & r.w & "] [" & r.v & "] "; s; r.w = "hello"; r.w < r.v; r.tag; r.k
end sub

dim p as Rec
p.tag = 7: p.k = 9
p.w = "hello"
p.v = "abcdefgh"
Show p
p.w &= "!?"
print p.w; " "; mid(p.w, 2, 3); " "; left(p.w, 2); " "; right(p.v, 2)
print asc(p.w, 1); asc(p.v, 4); instr(p.w, "lo"); instr(p.w, any "o!"); instrrev(p.w, "l"); instrrev(p.v, any "ab")
print "[" & trim(p.w, any "h!?") & "] [" & ucase(p.v) & "] [" & wstring(3, p.v) & "]"
p.v = " 42 "
print val(p.v) + 1; "|"; ltrim(p.v); "|"; rtrim(p.v); "|"
lset p.v = "L"
print "[" & p.v & "]"
rset p.v = "R"
print "[" & p.v & "]"
mid(p.w, 2, 3) = "ELL"
print p.w
swap p.w, p.v
print "[" & p.w & "] [" & p.v & "]"; p.tag; p.k
write p.w, p.v

' offsets 1, 2, 3 and 4 modulo 4
dim a(1 to 4) as Rec
dim i as integer
for i = 1 to 4
  a(i).w = wstr(i * 111)
  a(i).v = wchr(64 + i, 97)
  a(i).tag = i
next
for i = 1 to 4
  print a(i).w; " "; a(i).v; " "; a(i).w & a(i).v; a(i).w > a(1).w
next

' PUT and GET of the fields
dim f as integer = freefile
dim q as Rec
open "wstr_packed_fields.tmp" for binary as #f
put #f, 1, p.w
put #f, , a(3).v
get #f, 1, q.w
get #f, , q.v
close #f
kill "wstr_packed_fields.tmp"
print "[" & q.w & "] [" & q.v & "]"
