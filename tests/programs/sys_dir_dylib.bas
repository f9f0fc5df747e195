' DIR over a directory the program makes: matches in name order, the
' attribute mask and the attributes given back, DIR() going on with the
' search; a function of a shared library called through DYLIBSYMBOL.
mkdir "d"
mkdir "d/sub.txt"
dim names(1 to 3) as string = {"b.txt", "a.txt", "c.bas"}
dim i as integer
for i = 1 to 3
    open "d/" & names(i) for output as #1
    close #1
next

dim f as string = dir("d/*.txt")
while len(f)
    print "match "; f
    f = dir()
wend
dim attr as long
f = dir("d/*.txt", 16 or 33, attr)
while len(f)
    print "with directories "; f; attr
    f = dir(attr)
wend
print "none [" & dir("d/*.none") & "]"

dim mathlib as any ptr = dylibload("libm.so.6")
print "loaded "; mathlib <> 0
dim cosine as function cdecl (byval x as double) as double = dylibsymbol(mathlib, "cos")
print "cos(0) ="; cosine(0)
print "missing symbol "; dylibsymbol(mathlib, "no_such_symbol") = 0
dylibfree mathlib
print "missing library "; dylibload("no_such_library_xyz") = 0
