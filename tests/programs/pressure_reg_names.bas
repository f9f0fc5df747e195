' Procedures, variables and labels named like registers, register files
' and operator words of the assembler's Intel syntax; the values stay right
' with every register busy around the calls.
dim shared as long rax, r11, eax, dil, bl, sil
dim shared as double xmm0, st
function dx(byval v as long) as long
  return v + 1
end function
function rip(byval v as long) as long
  return v * 2
end function
function si(byval v as long) as long
  return v - 3
end function
sub flat(byref v as long)
  v += 100
end sub
function cs(byval v as double) as double
  return v / 4
end function
function r8d(byval a as long, byval b as long) as long
  return a - b
end function
rax = 5: r11 = 7: eax = 9: dil = 11: bl = 13: sil = 15
xmm0 = 1.5: st = 2.5
print dx(rax); rip(r11); si(eax); r8d(dil, bl)
flat sil
print sil
print cs(xmm0 + st)
dim total as long
total = rax * dx(r11) + (eax * rip(dil) + (bl * si(sil) + (rax xor r8d(r11, eax) + (dil * 3 + (bl - 1 _
        + (dx(dx(rax)) + (rip(si(r11)) + (eax shl 2 + (dil shr 1 + (bl mod 5 + (sil \ 4 + (rax + r11))))))))))))
print total
goto ebx
print "not reached"
ebx:
print "at ebx"
