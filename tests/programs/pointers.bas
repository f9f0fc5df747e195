' Address-of and dereference on addresses taken in place: @, VARPTR,
' STRPTR, SADD, "*" and "[]".
n = 41
print *(@n) + 1
print *varptr(n) * 2
print @n = varptr(n)
*(@n) = 7
print n
(@n)[0] = 8
print n
s$ = "hello"
print (*strptr(s$)) = 104, strptr(s$)[1]
print sadd(s$) = strptr(s$)
print s$[4]
s$[0] = 72
print s$
