' A NAKED procedure is assembler text: a label of the procedure named in its
' ASM blocks is an assembler label, jumped to by its assembler name
function countto5 naked cdecl() as long
    asm
        mov eax, 0
    end asm
again:
    asm
        add eax, 1
        cmp eax, 5
        jl again
        ret
    end asm
end function
print countto5()
