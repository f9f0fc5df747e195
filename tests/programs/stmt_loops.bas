' DO ... LOOP in its five forms, WHILE ... WEND, and EXIT and CONTINUE out of
' nested loops of the same and of different kinds.
dim i as integer, j as integer

i = 0
do while i < 3 : print "w"; i; : i += 1 : loop : print
i = 0
do until i = 3 : print "u"; i; : i += 1 : loop : print
i = 5
do : print "lw"; i; : i += 1 : loop while i < 3 : print
i = 5
do : print "lu"; i; : i += 1 : loop until i >= 3 : print
i = 0
do
  i += 1
  if i = 4 then exit do
  print "e"; i;
loop
print

' CONTINUE DO goes to the top test, or to the bottom test
i = 0
do while i < 5
  i += 1
  if i mod 2 = 0 then continue do
  print i;
loop
print
i = 0
do
  i += 1
  if i = 2 then continue do
  print i;
loop until i >= 4
print

i = 0
while i < 6
  i += 1
  if i = 2 then continue while
  if i = 5 then exit while
  print i;
wend
print "wend"; i
while 0 : print "never" : wend

' EXIT and CONTINUE name the loop kind: the innermost one of that kind
for i = 1 to 3
  j = 0
  do
    j += 1
    if j = 2 then continue for
    if i = 3 then exit for
    print i; j;
  loop
next
print "/"; i
for i = 1 to 3
  for j = 1 to 3
    if j = 2 then exit for, for
    print i; j;
  next
next
print "/"; i; j
i = 0
do
  i += 1
  j = 0
  do while j < 10
    j += 1
    if j = 3 then continue do, do
    print i; j;
  loop
loop while i < 2
print
do
  for i = 1 to 10
    if i = 2 then exit do
  next
  print "never"
loop
print "out"; i

' a variable of a loop body is new in every pass
for i = 1 to 3
  dim s as string
  s += "x"
  print s; ",";
next
print
