' The built-ins whose types follow the dialect: in qb INTEGER is SHORT, so
' CVI reads two bytes, MKI makes two, CINT gives a SHORT and STR puts the
' sign blank before a positive number.
a$ = "AB"
PRINT CVI("AB"); CVI(a$); LEN(MKI$(1))
PRINT CINT(2.6); LEN(CINT(40000.4 - 40000)); LEN(CLNG(1))
PRINT "["; STR$(5); "]["; STR$(-5); "]"
b$ = MID$("hello", 2, 3)
PRINT b$; LEN(b$); UCASE$(b$); CHR$(72) + CHR$(105)
