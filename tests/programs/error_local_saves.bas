' ON LOCAL ERROR saves the handler in force when the first of its statements
' runs, whichever that is: in a branch that does not run, in a loop, or after
' a branch; the procedure's exit gives that handler back.
sub inBranch(byval flag as integer)
  if flag then
    on local error goto first
  end if
  on local error goto second
  error 21
  exit sub
first:
  print "first handler"; err
  resume next
second:
  print "second handler"; err
  resume next
end sub

sub inLoop()
  dim i as integer
  for i = 1 to 3
    on local error goto inner
  next
  error 22
  exit sub
inner:
  print "loop handler"; err
  resume next
end sub

on error goto outer
inBranch(0)
error 5
inBranch(1)
error 6
inLoop()
error 7
print "done"
end

outer:
  print "outer handler"; err
  resume next
