' Labels written in inline assembly: a loop inside one ASM block (a label
' and a conditional jump back to it), the same label name in the blocks of
' two procedures and in two blocks of one procedure, procedures the
' optimiser may inline or unroll (so that a block is written more than
' once), and a jump from a block back to a label of the procedure.

function sumto(byval n as long) as long
  dim r as long
  asm
    mov ecx, [n]
    xor eax, eax
again:
    add eax, ecx
    dec ecx
    jnz again
    mov [r], eax
  end asm
  return r
end function

function factorial(byval n as long) as long
  dim r as long
  asm
    mov ecx, [n]
    mov eax, 1
again:
    imul eax, ecx
    dec ecx
    jnz again
    mov [r], eax
  end asm
  return r
end function

' two blocks of one procedure with the same labels, and a forward jump
function clamp(byval v as long, byval hi as long) as long
  dim r as long
  asm
    mov eax, [v]
    cmp eax, 0
    jge done
    xor eax, eax
done:
    mov [r], eax
  end asm
  asm
    mov eax, [r]
    cmp eax, [hi]
    jle done
    mov eax, [hi]
done:
    mov [r], eax
  end asm
  return r
end function

' a block that jumps back to a label of the procedure
function steps(byval n as long) as long
  dim r as long
top:
  r += 1
  n -= 3
  asm
    cmp dword ptr [n], 0
    jg top
  end asm
  return r
end function

dim total as long
for i as long = 1 to 6
  total += sumto(i) + factorial(i) + clamp(i * 3 - 8, 7)
next
print sumto(10); factorial(5); total
print clamp(-5, 7); clamp(3, 7); clamp(12, 7)
print steps(1); steps(10); steps(12)
