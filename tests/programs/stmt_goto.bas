' GOTO to labels before and after it, ON ... GOTO with selectors in and out
' of range, and RETURN and EXIT out of procedures.
dim i as integer

i = 0
again:
i += 1
if i < 3 then goto again
print "i ="; i
goto forward
print "never"
forward:

for i = -1 to 5
  on i goto one, two, three
  print i; " none"
  goto done
one:
  print i; " one"
  goto done
two:
  print i; " two"
  goto done
three:
  print i; " three"
done:
next

' a selector of another type is converted first
dim d as double
d = 2.4
on d goto n1, n2
n1: print "n1"
n2: print "n2"

function twice(n as integer) as integer
  if n < 0 then return 0
  return n * 2
end function

function firstEven(a as integer, b as integer) as integer
  for i as integer = a to b
    if i mod 2 = 0 then
      firstEven = i
      exit function
    end if
  next
  firstEven = -1
end function

sub show(n as integer)
  if n = 0 then
    print "zero"
    return
  end if
  do
    if n > 2 then exit sub
    print n;
    n += 1
  loop
end sub

print twice(21); twice(-5)
print firstEven(3, 9); firstEven(7, 7)
show 0
show 1
print

' a procedure's labels are its own, also when module-level code has the same names
sub loops()
  dim n as integer
again:
  n += 1
  if n < 3 then goto again
  goto forward
  print "never"
forward:
  print "loops"; n
end sub
loops
