' Inline assembly of the 32-bit x86 target inside procedures, with the C
' backend as gcc inline assembly: variables, parameters, the function
' result, a global, constants, SIZEOF and CINT evaluated at compile time,
' labels, a comment after a line, and a string literal with escapes. The
' code uses eax, ebx, ecx, edx, esi and edi, which the statement declares
' as changed.
const C = 5

function addc(byval a as long) as long
  dim r as long
  asm
    mov eax, [a]
    add eax, C
    add eax, sizeof(integer)
    add eax, cint(2.6)   ' a comment after the text
    mov [r], eax
  end asm
  return r
end function

function twice(byval a as long) as long
  asm mov eax, [a]
  asm add eax, eax
  asm mov [function], eax
end function

dim shared g as long
sub setg
  asm
    mov dword ptr [g], 1234
  end asm
end sub

function allregs(byval a as long) as long
  dim r as long
  asm
    mov eax, [a]
    mov ebx, eax
    add ebx, 1
    mov ecx, ebx
    add ecx, 1
    mov edx, ecx
    add edx, 1
    mov esi, edx
    add esi, 1
    mov edi, esi
    add edi, 1
    add eax, ebx
    add eax, ecx
    add eax, edx
    add eax, esi
    add eax, edi
    add eax, dword ptr [g]
    mov [r], eax
  end asm
  return r
end function

function escaped() as zstring ptr
  dim p as zstring ptr
  asm
    lea eax, [3f]
    mov [p], eax
    jmp 4f
3:
    .ascii !"tab\there\n"
    .byte 0
4:
  end asm
  return p
end function

function countdown(byval n as long) as long
  dim r as long
  asm
    mov ecx, [n]
    xor eax, eax
7:
    add eax, ecx
    dec ecx
    jnz 7b
    mov [r], eax
  end asm
  return r
end function

print addc(10)
print twice(21)
setg
print g
print allregs(1)
print "["; *escaped(); "]"
print countdown(10)
