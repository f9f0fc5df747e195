' With -exx the 64-bit assembler generator counts the stack the active
' procedures' frames take: a recursion that would run out of stack ends with
' the stack overflow message and exit code 4 instead of a crash.
function deep(byval n as long) as long
  dim pad(0 to 99) as double
  pad(n mod 100) = n
  if n = 0 then return 0
  return deep(n - 1) + 1
end function
print deep(1000)
print deep(100000000)
print "not reached"
