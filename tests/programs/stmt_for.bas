' FOR ... NEXT over every kind of counter, with constant and variable
' bounds and steps in both directions.
dim up as integer, down as integer
up = 2
down = -2

' integer counters of every width and signedness
for c as byte = -3 to 3 step 3 : print c; : next : print
for c as ubyte = 250 to 254 step 2 : print c; : next : print
for c as short = 5 to -5 step -5 : print c; : next : print
for c as ushort = 65530 to 65535 step up : print c; : next : print
for c as integer = 1 to 3 : print c; : next : print
for c as uinteger = 3 to 1 step -1 : print c; : next : print
for c as long = -2 to 2 step up : print c; : next : print
for c as ulong = 10 to 4 step down : print c; : next : print
for c as longint = 9223372036854775805 to 9223372036854775806 : print c; : next : print
for c as ulongint = 18446744073709551610 to 18446744073709551614 step 3 : print c; : next : print

' floating-point counters
for f as single = 0 to 1 step 0.25 : print f; : next : print
for d as double = 1 to 0 step -0.5 : print d; : next : print

' a variable step's sign is read once, before the loop
dim s as integer
s = -1
for i as integer = 3 to 1 step s
  s = 1
  print i;
next
print

' bounds that skip the loop, constant and variable
for i as integer = 1 to 0 : print "never"; : next
dim z as integer
for i as integer = 1 to z : print "never"; : next
print "skipped"

' unsigned counters whose step is above the signed range of their type
for b as ubyte = 0 to 250 step 200 : print b; : next : print
dim big as integer
big = 200
for b as ubyte = 0 to 250 step big : print b; : next : print
for w as ushort = 0 to 65000 step 40000 : print w; : next : print
for l as ulong = 0 to 4000000000 step 3000000000 : print l; : next : print
dim bigl as longint
bigl = 3000000000
for l as ulong = 0 to 4000000000 step bigl : print l; : next : print
' steps that would carry a counter past its type's limit end the loop
for c as byte = 100 to 126 step 20 : print c; : next : print
for c as byte = -100 to -127 step -20 : print c; : next : print

' pointer counters advance by elements, in both directions
dim text as string
text = "abcdef"
dim first as ubyte ptr, p as ubyte ptr
first = strptr(text)
for p = first to first + 5 step 2 : print *p; : next : print
for p = first + 5 to first step -2 : print *p; : next : print
dim back as integer
back = -3
for p = first + 5 to first step back : print *p; : next : print
dim ws as short ptr
ws = cptr(short ptr, first)
for q as short ptr = ws + 2 to ws step -1 : print *q; : next : print

' an existing variable as counter keeps its value after the loop
dim k as integer
for k = 1 to 10 step 4 : next
print "after"; k

' a by-reference parameter counts through its caller's variable
sub countTo(byref n as integer, last as integer)
  for n = 1 to last step 2
    print n;
  next n
  print
end sub
countTo k, 5
print "k is now"; k
' after a loop the counter is one step past the end; a step that would wrap
' the counter around ends the loop with the counter at its last value
dim sb as byte, ub as ubyte
for sb = 1 to 10 step 4 : next : print sb
for sb = 100 to 126 step 20 : next : print sb
for ub = 100 to 10 step -40 : next : print ub
