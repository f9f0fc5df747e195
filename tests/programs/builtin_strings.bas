' The string built-ins on a table of arguments, each written once with
' constants (folded where the compiler folds) and once with variables; both
' columns must agree.
dim as string s, e, a, ab, p, sp, x3
dim as integer i0, i1, i2, i3, im5, i65, i66, i10, i300
s = "Hello, World": e = "": a = "A": ab = "AB": p = "o": sp = "  x  ": x3 = "xxaxx"
i0 = 0: i1 = 1: i2 = 2: i3 = 3: im5 = -5: i65 = 65: i66 = 66: i10 = 10: i300 = 300

' ASC: a position past the end, at 0 or below gives 0
print asc("A"); asc(a)
print asc("AB", 2); asc(ab, i2)
print asc("AB", 3); asc(ab, i3)
print asc(""); asc(e)
print asc("A", 0); asc(a, i0)
print asc("A", -5); asc(a, im5)
print asc(!"\n"); asc(chr(i10))
print asc(!"\255x"); asc(chr(255) & "x")

' CHR: constants fold into a literal, zero and variables call the runtime
print chr(65, 66) = chr(i65, i66); len(chr(65, 66)); len(chr(i65, i66))
print chr(10) = chr(i10); asc(chr(10)); asc(chr(i10))
print chr(300) = chr(i300); asc(chr(300)); asc(chr(i300))
print len(chr(0)); len(chr(i0)); asc(chr(0)); asc(chr(i0))
print chr(72, 105, 33); chr(72, i2 + 103, 33)

' LEN and SIZEOF
dim z as zstring * 10
dim f as string * 6
z = "abc": f = "xy"
print len("abc"); len(s); len(z); len(f); len(""); len(e)
print len(integer); len(long); len(double); sizeof(z); sizeof(f); len(zstring * 10); sizeof(string * 6)
print len(!"a\tb")

' MID, INSTR, INSTRREV
print mid("Hello, World", 8); mid(s, 8)
print mid("Hello, World", 1, 5); mid(s, i1, 5)
print "["; mid("abc", 5); "]["; mid(ab, 5); "]"
print instr("Hello, World", "o"); instr(s, p)
print instr(6, "Hello, World", "o"); instr(6, s, p)
print instr("Hello, World", any "W,"); instr(s, any "W,")
print instr("Hello, World", ""); instr(s, e)
print instrrev("Hello, World", "o"); instrrev(s, p)
print instrrev("Hello, World", "o", 5); instrrev(s, p, 5)

' the TRIM family, UCASE and LCASE
print "["; trim("  x  "); "]["; trim(sp); "]"
print "["; ltrim("  x  "); "]["; ltrim(sp); "]"
print "["; rtrim("  x  "); "]["; rtrim(sp); "]"
print "["; trim("xxaxx", "x"); "]["; trim(x3, "x"); "]"
print "["; trim("xxaxx", any "xa"); "]["; trim(x3, any "xa"); "]"
print ucase("Hello, World"); ucase(s); lcase("Hello, World"); lcase(s)
print ucase("abc", 1); lcase("ABC", 1)

' STR, STRING
print "["; str(12); "]["; str(i2 + 10); "]"
print "["; str(-1.5); "]"
print "["; string(3, "*"); "]["; string(i3, "*"); "]["; string(2, 65); "]["; string(i2, i65); "]"

' the byte images: CV of a literal folds, of a variable calls the runtime
dim as string abcd, abcdefgh
abcd = "abcd": abcdefgh = "abcdefgh"
print cvshort("AB"); cvshort(ab)
print cvl("abcd"); cvl(abcd)
print cvi<32>("abcd"); cvi<32>(abcd)
print cvi<16>("AB"); cvi<16>(ab)
print cvlongint("abcdefgh"); cvlongint(abcdefgh)
print cvi("abcdefgh"); cvi(abcdefgh)
print cvi("AB"); cvi(ab)
print cvl(!"\255\255\255\255"); cvl(string(4, 255))
print len(mkl(5)); len(mkshort(5)); len(mklongint(5)); len(mki(5)); len(mki<16>(5)); len(mkd(1)); len(mks(1))
print cvl(mkl(123456)); cvd(mkd(1.5)); cvs(mks(2.5)); cvi(mki(-7)); cvshort(mkshort(-2))
print mkl(&h64636261); mkshort(&h4241)
print cvl(1.5!) = cvl(mks(1.5)); cvd(cvlongint(mkd(2.25)))

' the MID statement, LSET and RSET
dim t as string
t = "Hello, World"
mid(t, 1, 5) = "HELLO": print t
mid(t, 8) = "w": print t
mid(t, 11, 9) = "LDxxx": print t
dim l as string * 6
lset l = "ab": print "["; l; "]"
rset l = "ab": print "["; l; "]"
t = "123456"
lset t = "ab": print "["; t; "]"
rset t = "ab": print "["; t; "]"
