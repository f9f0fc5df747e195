' ON ERROR GOTO with RESUME NEXT and RESUME (-ex): the handler sees ERR and
' ERL of the failing statement; RESUME runs that statement again, RESUME
' NEXT goes on after it; ON ERROR GOTO 0 turns the handler off.
on error goto handler
print "start"
error 5
print "after RESUME NEXT, ERR"; err
ms = -5
sleep ms, 0
print "after RESUME, ms ="; ms
error 200
print "after RESUME NEXT again"
on error goto 0
print "done"
end

handler:
print "handler: ERR"; err; ", ERL"; erl
if ms < 0 then
  ms = 1
  resume
end if
resume next
