' A check that fails inside an argument list jumps to the ON ERROR handler
' after some of the call's arguments are on the stack: the handler and
' the statement RESUME NEXT goes on after find esp where it was before the
' statement, 16-byte aligned at their calls, however often it happens.
' (ebp of a called procedure's frame is 8 modulo 16 on linux.)
dim shared a(1 to 3) as integer
dim shared i as integer
dim shared misaligned as integer
dim shared handled as integer

function aligned(byval where as integer) as integer
  dim e as long
  asm
    mov eax, ebp
    and eax, 15
    mov [e], eax
  end asm
  if e <> 8 then misaligned += 1
  return 0
end function

function espNow() as integer
  dim e as long
  asm
    mov [e], esp
  end asm
  return e
end function

function three(byval x as integer, byval y as integer, byval z as integer) as integer
  return x + y + z
end function

function five(byval p as integer, byval q as integer, byval r as integer, byval s as integer, byval t as integer) as integer
  return p + q + r + s + t
end function

sub inproc(byval n as integer)
  on local error goto h
  dim b(2) as integer
  dim k as integer
  dim first as integer = espNow()
  for k = 1 to n
    b(0) = three(1, 2, b(k + 5))
    if espNow() <> first then print "esp moved in sub at"; k: exit sub
  next
  print "sub done"
  exit sub
h:
  aligned(1)
  handled += 1
  resume next
end sub

on error goto skip
dim first as integer = espNow()
dim total as integer
for i = 1 to 500
  total = three(1, 2, a(i + 3))
  total = five(1, 2, 3, 4, three(5, a(i + 7), 6))
  if espNow() <> first then print "esp moved at"; i: exit for
next
print "handled"; handled; ", misaligned"; misaligned
inproc(300)
print "handled"; handled; ", misaligned"; misaligned
end

skip:
aligned(2)
handled += 1
resume next
