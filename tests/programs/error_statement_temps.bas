' ERROR with a code computed from string temporaries (an IIF of strings, a
' function result, a concatenation): the temporaries are made and destroyed
' around the call that raises the error, also when RESUME runs the
' statement again and when RESUME NEXT goes on after it.
dim shared pick as long
dim shared a as string
dim shared b as string
dim shared tries as integer

function twice(byref s as string) as string
  function = s + s
end function

sub raise()
  on local error goto handler
  error 1 + instr(iif(pick, a, b), "x")
  print "after the IIF"; err
  error 10 + len(twice(a) + b)
  print "after the concatenation"; err
  tries = 0
  error 20 + len(iif(pick, twice(a), b)) + tries
  print "after RESUME"; tries
  exit sub
handler:
  print "handler"; err
  if err >= 20 and tries = 0 then
    tries = 1
    resume
  end if
  resume next
end sub

pick = 1 : a = "abc" : b = "xyz"
raise
pick = 0
raise
print "end"
