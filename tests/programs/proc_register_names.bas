' Procedures and variables named like x86 registers and Intel-syntax
' operator words still build: the names of every register family.

function ax(byval a as integer) as integer : return a + 1 : end function
function dx(byval a as double) as double : return a * 2 : end function
function cx(byval a as integer) as integer : return a + 3 : end function
function si(byval a as integer) as integer : return a + 4 : end function
function di(byval a as integer) as integer : return a + 5 : end function
function st(byval a as integer) as integer : return a + 6 : end function
function cs(byval a as integer) as integer : return a + 7 : end function
function rip(byval a as integer) as integer : return a + 8 : end function
function xmm0(byval a as integer) as integer : return a + 9 : end function
function al(byval a as integer) as integer : return a + 10 : end function
function eax(byval a as integer) as integer : return a + 11 : end function
function rax(byval a as integer) as integer : return a + 12 : end function
function r8(byval a as integer) as integer : return a + 13 : end function
function r15d(byval a as integer) as integer : return a + 14 : end function
function ymm15(byval a as integer) as integer : return a + 15 : end function
function zmm31(byval a as integer) as integer : return a + 16 : end function
function mm7(byval a as integer) as integer : return a + 17 : end function
function cr0(byval a as integer) as integer : return a + 18 : end function
function k1(byval a as integer) as integer : return a + 19 : end function
function eq(byval a as integer) as integer : return a + 20 : end function
function dword(byval a as integer) as integer : return a + 21 : end function
function offset(byval a as integer) as integer : return a + 22 : end function
function flat(byval a as integer) as integer : return a + 23 : end function
private function bx(byval a as integer) as integer : return a + 24 : end function
sub sp(byref s as string) : s &= "!" : end sub

extern "C"
    declare function ss(byval a as long) as long
end extern
function ss(byval a as long) as long : return a + 25 : end function
function gs alias "gs" (byval a as long) as long : return a + 26 : end function

dim shared bp as integer = 100
common shared es as integer
es = 200

print ax(0); dx(0.5); cx(0); si(0); di(0); st(0); cs(0); rip(0); xmm0(0)
print al(0); eax(0); rax(0); r8(0); r15d(0); ymm15(0); zmm31(0); mm7(0)
print cr0(0); k1(0); eq(0); dword(0); offset(0); flat(0); bx(0); ss(0); gs(0)
dim t as string = "sp"
sp t
print t; bp; es

' through procedure pointers too
dim f as function(byval a as integer) as integer = @rax
dim g as function(byval a as integer) as integer = @bx
print f(1); g(1)
