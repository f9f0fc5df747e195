' Records of 1 to 24 bytes cross to C code compiled by gcc and back as the
' System V convention passes them: by value among many integer and
' floating-point arguments (also when the registers run out), as results,
' through procedure pointers called from C, and with qsort calling a
' comparator of the program.
type R1 : a as byte : end type
type R2 : a as short : end type
type R3 : a as byte : b as byte : c as byte : end type
type R4 : f as single : end type
type R5 : a as long : b as byte : end type
type R6 : a as short : b as short : c as short : end type
type R7 : s as zstring * 7 : end type
type R8 : d as double : end type
type R8F : a as single : b as single : end type
type R9 : b(0 to 8) as byte : end type
type R12 : a as long : b as long : c as long : end type
type R12F : x as single : y as single : z as single : end type
type R16ID : a as longint : d as double : end type
type R16DI : d as double : a as long : end type
type R16DD : x as double : y as double : end type
type R20 : a(0 to 4) as long : end type
type R24 : a as double : b as double : c as double : end type
type P9 field = 1 : b as byte : d as double : end type

declare function sum1 cdecl alias "sum1" (byval i1 as long, byval a as R1, byval d1 as double, byval b as R2, _
    byval i2 as long, byval c as R3, byval f1 as single, byval d as R4, byval i3 as longint, byval e as R5, _
    byval f as R6, byval g as R7, byval d2 as double, byval h as R8, byval k as R8F, byval i4 as long) as double
declare function sum2 cdecl alias "sum2" (byval a as R9, byval b as R12, byval c as R12F, byval d as R16ID, _
    byval e as R16DI, byval f as R16DD, byval i1 as long, byval d1 as double) as double
declare function sum3 cdecl alias "sum3" (byval i1 as long, byval i2 as long, byval i3 as long, byval i4 as long, _
    byval i5 as long, byval a as R16ID, byval i6 as long, byval b as R16DD, byval d1 as double, byval d2 as double, _
    byval d3 as double, byval d4 as double, byval d5 as double, byval d6 as double, byval d7 as double, _
    byval c as R16DD, byval d as R12F, byval i7 as longint) as double
declare function sum4 cdecl alias "sum4" (byval a as R20, byval b as R24, byval c as P9, byval i as long) as double
declare function mk1 cdecl alias "mk1" (byval k as long) as R1
declare function mk2 cdecl alias "mk2" (byval k as long) as R2
declare function mk3 cdecl alias "mk3" (byval k as long) as R3
declare function mk4 cdecl alias "mk4" (byval k as long) as R4
declare function mk5 cdecl alias "mk5" (byval k as long) as R5
declare function mk6 cdecl alias "mk6" (byval k as long) as R6
declare function mk7 cdecl alias "mk7" (byval k as long) as R7
declare function mk8 cdecl alias "mk8" (byval k as long) as R8
declare function mk8f cdecl alias "mk8f" (byval k as long) as R8F
declare function mk9 cdecl alias "mk9" (byval k as long) as R9
declare function mk12 cdecl alias "mk12" (byval k as long) as R12
declare function mk12f cdecl alias "mk12f" (byval k as long) as R12F
declare function mk16id cdecl alias "mk16id" (byval k as long) as R16ID
declare function mk16di cdecl alias "mk16di" (byval k as long) as R16DI
declare function mk16dd cdecl alias "mk16dd" (byval k as long) as R16DD
declare function mk20 cdecl alias "mk20" (byval k as long) as R20
declare function mk24 cdecl alias "mk24" (byval k as long) as R24
declare function mkp9 cdecl alias "mkp9" (byval k as long) as P9
declare function call_back cdecl alias "call_back" ( _
    byval f1 as function cdecl (byval as R16DI, byval as R12F, byval as long, byval as double) as R16DI, _
    byval f2 as function cdecl (byval as R24, byval as R9, byval as P9) as R24, _
    byval f3 as function cdecl (byval as R3, byval as R8F, byval as single) as R8F) as double
declare sub qsort cdecl alias "qsort" (byval base as any ptr, byval count as uinteger, byval size as uinteger, _
    byval compare as function cdecl (byval as any ptr, byval as any ptr) as long)

' the results of the C routines, field by field
print "returned:"
print mk1(7).a; mk2(3).a; mk3(5).a; mk3(5).b; mk3(5).c; mk4(3).f
print mk5(2).a; mk5(2).b; mk6(4).a; mk6(4).b; mk6(4).c; " "; mk7(3).s
print mk8(3).d; mk8f(2).a; mk8f(2).b
print mk9(1).b(0); mk9(1).b(4); mk9(1).b(8); mk12(5).a; mk12(5).b; mk12(5).c
print mk12f(2).x; mk12f(2).y; mk12f(2).z; mk16id(3).a; mk16id(3).d
print mk16di(2).d; mk16di(2).a; mk16dd(2).x; mk16dd(2).y
print mk20(3).a(0); mk20(3).a(4); mk24(5).a; mk24(5).b; mk24(5).c; mkp9(4).b; mkp9(4).d

' by value, the records made here
dim a1 as R1 : a1.a = -5
dim a2 as R2 : a2.a = 1234
dim a3 as R3 : a3.a = 1 : a3.b = 2 : a3.c = 3
dim a4 as R4 : a4.f = 0.5
dim a5 as R5 : a5.a = 100 : a5.b = -2
dim a6 as R6 : a6.a = 7 : a6.b = 8 : a6.c = 9
dim a7 as R7 : a7.s = "xyz"
dim a8 as R8 : a8.d = 2.75
dim a8f as R8F : a8f.a = 1.25 : a8f.b = -4
print "by value:"
print sum1(1, a1, 1.5, a2, 2, a3, 0.25, a4, 3000000000, a5, a6, a7, -3.5, a8, a8f, 4)
print sum2(mk9(2), mk12(3), mk12f(4), mk16id(5), mk16di(6), mk16dd(7), 8, 9.5)
print sum3(1, 2, 3, 4, 5, mk16id(6), 7, mk16dd(8), 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, mk16dd(9), mk12f(10), 11)
print sum4(mk20(2), mk24(3), mkp9(4), 5)

' the program's procedures called from C
function cb1 cdecl (byval a as R16DI, byval b as R12F, byval i as long, byval d as double) as R16DI
    dim r as R16DI
    r.d = a.d + b.x + 2 * b.y + 3 * b.z + d
    r.a = a.a * 10 + i
    return r
end function
function cb2 cdecl (byval a as R24, byval b as R9, byval c as P9) as R24
    dim r as R24
    r.a = a.a + b.b(0) + c.b
    r.b = a.b * b.b(8)
    r.c = a.c + c.d
    return r
end function
function cb3 cdecl (byval a as R3, byval b as R8F, byval f as single) as R8F
    dim r as R8F
    r.a = a.a + a.b * b.a + f
    r.b = a.c * b.b
    return r
end function
print "called back:"
print call_back(@cb1, @cb2, @cb3)

' qsort with a comparator of the program
function bykey cdecl (byval x as any ptr, byval y as any ptr) as long
    dim as R12 ptr p = x, q = y
    if p->b < q->b then return -1
    if p->b > q->b then return 1
    return 0
end function
dim table(0 to 5) as R12
for i as long = 0 to 5
    table(i).a = i
    table(i).b = ((i * 7) mod 6) - 2
    table(i).c = -i
next
qsort(@table(0), 6, sizeof(R12), @bykey)
print "sorted:";
for i as long = 0 to 5
    print table(i).a; table(i).b;
next
print
