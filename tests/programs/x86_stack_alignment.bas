' Every call the 32-bit generator writes finds esp 16-byte aligned on linux
' (ebp of the called procedure's frame is 8 modulo 16), whatever the frame
' of the calling procedure: values kept in one to three callee-saved
' registers, with and without locals and stack parameters, calls nested in
' argument lists, and the entry procedure.
function aligned(byval where as integer) as integer
  dim e as long
  asm
    mov eax, ebp
    and eax, 15
    mov [e], eax
  end asm
  if e <> 8 then print where; ": esp not 16-byte aligned at the call"
  return 0
end function

dim shared as integer ga = 2, gb = 3, gc = 5, gd = 7, gx

sub oneSaved()
  gx = (ga * 3) mod (aligned(1) + 1000)
end sub
sub twoSaved()
  gx = (ga * 3) mod ((gb * 5) mod (aligned(2) + 1000))
end sub
sub threeSaved()
  gx = (ga * 3) mod ((gb * 5) mod ((gc * 7) mod (aligned(3) + 1000)))
end sub
sub fourLive()
  gx = (ga * 3) mod ((gb * 5) mod ((gc * 7) mod ((gd * 11) mod (aligned(4) + 1000))))
end sub
sub withParam(byval p as integer)
  gx = (p * 3) mod ((gb * 5) mod (aligned(5) + 1000))
end sub
sub withLocal()
  dim l as integer = ga
  gx = (l * 3) mod ((gb * 5) mod (aligned(6) + 1000)) + l
end sub
function nested(byval a as integer, byval b as integer, byval c as integer) as integer
  return a + b + c + aligned(7)
end function

aligned 0
oneSaved
twoSaved
threeSaved
fourLive
withParam 9
withLocal
gx = nested(1, nested(2, 3, aligned(8)), 4)
print gx
