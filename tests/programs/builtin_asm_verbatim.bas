' Inline assembly reaches the assembler as written, whatever the code
' around it gets: a move of a register onto itself that clears its upper
' half, a register copied and then read again, and a single moved from an
' SSE register into an integer one.
function lowhalf(byval a as longint) as longint
  dim r as longint
  asm
    mov rax, [a]
    mov eax, eax
    mov [r], rax
  end asm
  return r
end function

function twice(byval a as longint) as longint
  dim r as longint
  asm
    mov rax, [a]
    mov rcx, rax
    add rax, rcx
    mov [r], rax
  end asm
  return r
end function

function bits(byval x as single) as long
  dim r as long
  asm
    movss xmm0, [x]
    movd eax, xmm0
    mov [r], eax
  end asm
  return r
end function

print lowhalf(&h123456789ABCDEF0)
print twice(21)
print hex(bits(1.5))
