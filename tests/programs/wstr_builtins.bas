' Wide strings through the built-ins: each result printed next to the
' same built-in on 8-bit text, which must agree; then characters above
' 255 counted and compared, wide text to 8-bit text, WSTR and VAL.
dim as wstring * 64 w, r
dim as string s
w = "  Hello, Wide World  "
s = "  Hello, Wide World  "
print "[" & mid(w, 3, 5) & "] [" & mid(s, 3, 5) & "]"
print "[" & left(w, 4) & "] [" & right(w, 4) & "]"
print instr(w, "o"); instr(s, "o"); instr(5, w, "o"); instrrev(w, "o"); instr(w, any "WH")
print "[" & trim(w) & "] [" & ltrim(w) & "] [" & rtrim(w) & "]"
print "[" & trim(w, any " Hd") & "] [" & trim(s, any " Hd") & "]"
print "[" & ucase(w) & "] [" & lcase(w) & "]"
print len(w); len(s); asc(w, 3); asc(s, 3)
print "[" & wstring(3, 120) & wstring(2, w) & "] [" & wspace(2) & "] [" & wchr(65, 66, 67) & "]"
r = w
mid(r, 3, 5) = "HOWDY"
print "[" & r & "]"
lset r = "ab"
print "[" & r & "]"

' characters above 255
dim e as wstring * 8 = wchr(&h20AC, &h1F600, 97)
print len(e); asc(e, 1); asc(e, 2); instr(e, wchr(97)); e = wchr(&h20AC) & wchr(&h1F600, 97)
print "console (UTF-8): "; e
s = e
print "as STRING: "; s; len(s)
print ucase(wchr(&hE9, &h3B1)) = wchr(&hC9, &h391); ucase(wchr(&hE9), 1) = wchr(&hE9)

' numbers and text
print wstr(12) & "|" & wstr(-2.5) & "|" & whex(255, 4) & "|" & wbin(5) & "|" & woct(8)
print val(wstr(3.75)) * 2; valint(wstr(-12)); vallng(!"123456789012\u20AC")
