' Bound and null-pointer checks under -exx: indexes inside the bounds pass
' (the checked expression is evaluated once), an index outside them raises
' error 6, a null pointer (a variable or the literal 0) error 7; each error
' goes to the next handler.
dim shared calls as integer
function idx(byval i as integer) as integer
  calls += 1
  idx = i
end function

dim a(1 to 3) as integer
dim z(2) as integer
dim d() as integer
redim d(4)
dim p as integer ptr
dim q as integer ptr = @a(2)
dim i as integer

a(idx(2)) = 5
print a(2); calls
z(idx(0)) = 1
d(4) = 9
print z(0); d(4); calls
*q = 6
print a(2)

on error goto h1
i = 4
print "above"
a(i) = 1
print "not reached"
h1:
print "error"; err
on error goto h2
i = 0
print "below"
a(i) = 1
print "not reached"
h2:
print "error"; err
on error goto h3
i = -1
print "single bound"
print z(i)
print "not reached"
h3:
print "error"; err
on error goto h4
print "dynamic"
print d(idx(5))
print "not reached"
h4:
print "error"; err; calls
on error goto h5
print "null variable"
print *p
print "not reached"
h5:
print "error"; err
on error goto h6
print "null literal"
print *cast(integer ptr, 0)
print "not reached"
h6:
print "error"; err
