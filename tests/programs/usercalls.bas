' Calls of user procedures: overloads chosen by the argument types, BYREF
' and BYVAL parameters, BYVAL at the call site, a function called as a
' statement, nested calls, and procedure pointers from PROCPTR.
declare sub show overload (a as integer, b as integer)
declare sub show overload (s as string)
declare sub show overload (d as double)
sub show (a as integer, b as integer)
  print "int"; a; b
end sub
sub show (s as string)
  print "str "; s
end sub
sub show (d as double)
  print "dbl"; d
end sub
function twice(byval n as integer) as integer
  function = n * 2
end function
function noisy(byval n as integer) as integer
  print "noisy"; n
  noisy = n + 1
end function
sub setp(byref p as integer ptr)
  print *p
end sub
sub byr(byref n as integer)
  n += 1
end sub
sub byv(byval n as integer)
  n += 1
end sub

show 1, 2
show(3, 4)
show "x"
show 2.5
show 1.0 * 2
print twice(21)
print twice(twice(3)) + twice(1)
noisy 4
noisy(5)
dim v as integer
v = 5
byr v
print v
byr(v)
print v
byv v
print v
dim ip as integer ptr
ip = @v
setp ip
setp byval @ip
dim f as function(byval n as integer) as integer
f = procptr(twice)
print f(4), f(f(1))
dim g as sub(s as string)
g = procptr(show, sub(s as string))
g("via ptr")
