' Pointer arithmetic counts in elements of the pointed-to type; the
' difference of two pointers counts elements too; on variables and on
' constant addresses alike.
dim pbyte as byte ptr, qbyte as byte ptr
pbyte = cast(byte ptr, 16) : qbyte = cast(byte ptr, 22)
print "byte ptr q - p"; qbyte - pbyte; cast(byte ptr, 22) - cast(byte ptr, 16)
print "byte ptr p + 1"; pbyte + 1; cast(byte ptr, 16) + 1
print "byte ptr 2 + p"; 2 + pbyte; 2 + cast(byte ptr, 16)
print "byte ptr q - 2"; qbyte - 2; cast(byte ptr, 22) - 2
print "byte ptr p < q"; pbyte < qbyte; cast(byte ptr, 16) < cast(byte ptr, 22)
print "byte ptr p = q"; pbyte = qbyte; cast(byte ptr, 16) = cast(byte ptr, 22)
dim pshort as short ptr, qshort as short ptr
pshort = cast(short ptr, 16) : qshort = cast(short ptr, 28)
print "short ptr q - p"; qshort - pshort; cast(short ptr, 28) - cast(short ptr, 16)
print "short ptr p + 1"; pshort + 1; cast(short ptr, 16) + 1
print "short ptr 2 + p"; 2 + pshort; 2 + cast(short ptr, 16)
print "short ptr q - 2"; qshort - 2; cast(short ptr, 28) - 2
print "short ptr p < q"; pshort < qshort; cast(short ptr, 16) < cast(short ptr, 28)
print "short ptr p = q"; pshort = qshort; cast(short ptr, 16) = cast(short ptr, 28)
dim plong as long ptr, qlong as long ptr
plong = cast(long ptr, 16) : qlong = cast(long ptr, 40)
print "long ptr q - p"; qlong - plong; cast(long ptr, 40) - cast(long ptr, 16)
print "long ptr p + 1"; plong + 1; cast(long ptr, 16) + 1
print "long ptr 2 + p"; 2 + plong; 2 + cast(long ptr, 16)
print "long ptr q - 2"; qlong - 2; cast(long ptr, 40) - 2
print "long ptr p < q"; plong < qlong; cast(long ptr, 16) < cast(long ptr, 40)
print "long ptr p = q"; plong = qlong; cast(long ptr, 16) = cast(long ptr, 40)
dim pdouble as double ptr, qdouble as double ptr
pdouble = cast(double ptr, 16) : qdouble = cast(double ptr, 64)
print "double ptr q - p"; qdouble - pdouble; cast(double ptr, 64) - cast(double ptr, 16)
print "double ptr p + 1"; pdouble + 1; cast(double ptr, 16) + 1
print "double ptr 2 + p"; 2 + pdouble; 2 + cast(double ptr, 16)
print "double ptr q - 2"; qdouble - 2; cast(double ptr, 64) - 2
print "double ptr p < q"; pdouble < qdouble; cast(double ptr, 16) < cast(double ptr, 64)
print "double ptr p = q"; pdouble = qdouble; cast(double ptr, 16) = cast(double ptr, 64)
dim pinteger as integer ptr, qinteger as integer ptr
pinteger = cast(integer ptr, 16) : qinteger = cast(integer ptr, 64)
print "integer ptr q - p"; qinteger - pinteger; cast(integer ptr, 64) - cast(integer ptr, 16)
print "integer ptr p + 1"; pinteger + 1; cast(integer ptr, 16) + 1
print "integer ptr 2 + p"; 2 + pinteger; 2 + cast(integer ptr, 16)
print "integer ptr q - 2"; qinteger - 2; cast(integer ptr, 64) - 2
print "integer ptr p < q"; pinteger < qinteger; cast(integer ptr, 16) < cast(integer ptr, 64)
print "integer ptr p = q"; pinteger = qinteger; cast(integer ptr, 16) = cast(integer ptr, 64)
dim x as long, px as long ptr
x = 41 : px = @x : *px = *px + 1 : print x; px[0]; *px = 42
' Written by tests/harness/gen_ops_programs.py: change the script and run it again
