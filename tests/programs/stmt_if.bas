' IF in its single-line and block forms, with ELSEIF and ELSE parts, nested
' and inside loops.
dim i as integer, s as string

for i = 1 to 4
  if i = 1 then print "one"; else print "not one";
  if i > 2 then print " big"
  if i <= 2 then print
next

' parts separated by ":"; a single-line IF takes an END IF on its line
i = 2
if i = 2 then print "a"; : print "b" else print "c"
if i = 3 then print "x" : print "y" else print "z"; : print "w"
if i = 2 then print "two" end if
if i = 2 then print "two again" : end if
' IF ... GOTO is a single-line IF whose THEN part is the GOTO
if i = 2 goto skipped
print "not skipped"
skipped:
if i = 3 goto elsewhere else print "else of goto"

' block IFs with ELSEIF chains
for i = 0 to 4
  if i = 0 then
    s = "zero"
  elseif i = 1 then
    s = "one"
  elseif i = 2 then s = "two"
  else
    s = "many"
  end if
  print s; " ";
next
print

' nesting, and a block IF opened by THEN ":"
for i = 1 to 3
  if i >= 2 then
    if i = 3 then
      print "three";
    else
      print "two";
    endif
  else
    if i = 1 then : print "one";
    end if
  end if
next
print

' ELSE IF (two words) nests a new IF inside the ELSE part
i = 5
if i = 1 then
  print "1"
else if i = 5 then print "five" else print "other"
end if

' a variable of a THEN or ELSE part lives in that part
for i = 1 to 2
  if i = 1 then
    dim t as string
    t = "then"
    print t;
  else
    dim t as string
    t = "else"
    print t
  end if
next
elsewhere:
' blocks that open and close within a part of a single-line IF
if 1 then select case 2 : case 2 : print "two" : end select else print "no"
if 0 then print "no" else for i = 1 to 2 : print i; : next
print
