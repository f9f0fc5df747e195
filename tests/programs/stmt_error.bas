' ERROR, ERR, ERL, ON [LOCAL] ERROR GOTO with RESUME and RESUME NEXT, and ERR = n.
dim tries as integer
sub risky()
  on local error goto local_handler
  error 11
  print "resumed in risky"
  exit sub
local_handler:
  print "local handler"; err
  resume next
end sub

on error goto handler
print "start"
risky
error 12
error 5
print "after resume next, err ="; err
tries = 0
error 7
print "after resume, tries ="; tries
err = 3
print "err set to"; err
err = 0
print "err cleared to"; err()
on error goto 0
print "done"
end

handler:
  print "caught"; err; " at line"; erl
  if err = 5 or err = 12 then resume next
  tries += 1
  if tries < 3 then resume
  resume next
