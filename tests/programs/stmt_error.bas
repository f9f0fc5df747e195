' ERROR, ERR, ON ERROR GOTO with RESUME and RESUME NEXT, and ERR = n.
dim tries as integer
on error goto handler
print "start"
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
  print "caught"; err
  if err = 5 then resume next
  tries += 1
  if tries < 3 then resume
  resume next
