' Calls between compiled code and C in every calling convention: CDECL,
' STDCALL (the callee removes the arguments) and FASTCALL (the first two
' small integer arguments in registers), with integers of every size,
' floating-point values, pointers and records by value, records returned
' by value, and procedure pointers both ways. The C side (callconv.fixture.c)
' describes what it received.
type R1
  a as byte
end type
type R3
  a as ubyte
  b as ubyte
  c as ubyte
end type
type R8
  a as long
  b as long
end type
type R12
  a as long
  b as single
  c as short
end type
type RD
  d as double
  b as byte
end type

declare function c_text cdecl alias "c_text" () as zstring ptr
declare function c_cdecl cdecl alias "c_cdecl" (byval a as byte, byval b as short, byval c as long, byval d as longint, _
  byval e as single, byval f as double, byval s as zstring ptr) as long
declare function c_stdcall stdcall alias "c_stdcall" (byval a as byte, byval b as short, byval c as long, _
  byval d as longint, byval e as single, byval f as double, byval s as zstring ptr) as long
declare function c_fastcall __fastcall alias "c_fastcall" (byval a as long, byval b as short, byval c as longint, _
  byval d as byte, byval e as double) as long
declare function c_fastcall64 __fastcall alias "c_fastcall64" (byval a as longint, byval s as zstring ptr, _
  byval n as long) as longint
declare function c_doubles cdecl alias "c_doubles" (byval a as single, byval b as double) as double
declare function c_floats stdcall alias "c_floats" (byval a as single, byval b as single) as single
declare function c_records cdecl alias "c_records" (byval r1 as R1, byval r3 as R3, byval r8 as R8, _
  byval r12 as R12, byval rd as RD) as long
declare function c_records_std stdcall alias "c_records_std" (byval n as long, byval r3 as R3, byval r12 as R12) as long
declare function c_make_r8 cdecl alias "c_make_r8" (byval a as long, byval b as long) as R8
declare function c_make_r3 stdcall alias "c_make_r3" (byval a as ubyte) as R3
declare function c_make_rd cdecl alias "c_make_rd" (byval d as double) as RD
declare function c_make_r12 __fastcall alias "c_make_r12" (byval a as long, byval c as short) as R12
declare function c_call_cdecl cdecl alias "c_call_cdecl" _
  (byval f as function cdecl (byval a as byte, byval b as longint, byval c as double, byval r as R12) as long) as long
declare function c_call_stdcall cdecl alias "c_call_stdcall" _
  (byval f as function stdcall (byval a as short, byval r as R3, byval c as long) as long) as long
declare function c_call_fastcall cdecl alias "c_call_fastcall" _
  (byval f as function __fastcall (byval a as long, byval b as long, byval c as long) as long) as long
declare function c_call_fastcall64 cdecl alias "c_call_fastcall64" _
  (byval f as function __fastcall (byval a as byte, byval b as longint, byval c as short) as longint) as longint
declare function c_call_make cdecl alias "c_call_make" (byval f as function cdecl (byval n as long) as R8) as R8
declare function c_call_make_std cdecl alias "c_call_make_std" _
  (byval f as function stdcall (byval a as long, byval b as long) as R12) as R12
declare function c_call_double cdecl alias "c_call_double" _
  (byval f as function stdcall (byval a as double, byval b as single) as double) as double

' ---- compiled code calling C ----
dim r as long
r = c_cdecl(-7, -300, 70000, -5000000000, 0.5, -1.25, "one")
print r; " "; *c_text()
r = c_stdcall(7, 300, -70000, 5000000000, -0.5, 1.25, "two")
print r; " "; *c_text()
r = c_fastcall(1000, -2, 123456789012, 5, 0.75)
print r; " "; *c_text()
print c_fastcall64(-3000000000ll, "three", 7); " "; *c_text()
print c_doubles(1.5, 4); c_floats(3, 4)

dim r1 as R1, r3 as R3, r8 as R8, r12 as R12, rd as RD
r1.a = -1 : r3.a = 10 : r3.b = 20 : r3.c = 250
r8.a = 123456 : r8.b = -654321 : r12.a = -42 : r12.b = 0.125 : r12.c = 32000
rd.d = 6.5 : rd.b = -128
print c_records(r1, r3, r8, r12, rd); " "; *c_text()
print c_records_std(1000, r3, r12); " "; *c_text()
' a call after a STDCALL one: the stack is where it was
print c_records(r1, r3, r8, r12, rd) = c_records(r1, r3, r8, r12, rd)

dim m8 as R8 = c_make_r8(11, -22)
dim m3 as R3 = c_make_r3(200)
dim md as RD = c_make_rd(-0.5)
dim m12 as R12 = c_make_r12(99, -7)
print m8.a; m8.b; m3.a; m3.b; m3.c; md.d; md.b; m12.a; m12.b; m12.c

' ---- C calling compiled code through pointers ----
dim shared seen as string

function cb_cdecl cdecl (byval a as byte, byval b as longint, byval c as double, byval r as R12) as long
  seen = "cb_cdecl" & str(a) & " " & str(b) & " " & str(c) & " " & str(r.a) & " " & str(r.b) & " " & str(r.c)
  return a + r.a
end function

function cb_stdcall stdcall (byval a as short, byval r as R3, byval c as long) as long
  seen = "cb_stdcall" & str(a) & " " & str(r.a) & " " & str(r.b) & " " & str(r.c) & " " & str(c)
  return a + c
end function

function cb_fastcall __fastcall (byval a as long, byval b as long, byval c as long) as long
  seen = "cb_fastcall" & str(a) & " " & str(b) & " " & str(c)
  return a - b - c
end function

function cb_fastcall64 __fastcall (byval a as byte, byval b as longint, byval c as short) as longint
  seen = "cb_fastcall64" & str(a) & " " & str(b) & " " & str(c)
  return b * c + a
end function

function cb_make cdecl (byval n as long) as R8
  dim v as R8
  v.a = n : v.b = n * 2
  return v
end function

function cb_make_std stdcall (byval a as long, byval b as long) as R12
  dim v as R12
  v.a = a * b : v.b = a / b : v.c = a - b
  return v
end function

function cb_double stdcall (byval a as double, byval b as single) as double
  return a * b + 0.5
end function

print c_call_cdecl(@cb_cdecl); " "; seen
print c_call_stdcall(@cb_stdcall); " "; seen
print c_call_fastcall(@cb_fastcall); " "; seen
print c_call_fastcall64(@cb_fastcall64); " "; seen
dim k8 as R8 = c_call_make(@cb_make)
print k8.a; k8.b
dim k12 as R12 = c_call_make_std(@cb_make_std)
print k12.a; k12.b; k12.c
print c_call_double(@cb_double)

' ---- compiled code calling through pointers ----
dim ps as function stdcall (byval a as byte, byval b as short, byval c as long, byval d as longint, _
  byval e as single, byval f as double, byval s as zstring ptr) as long = @c_stdcall
print ps(1, 2, 3, 4, 5, 6, "ptr"); " "; *c_text()
dim pf as function __fastcall (byval a as long, byval b as long, byval c as long) as long = @cb_fastcall
print pf(9, 8, 7); " "; seen
dim pm as function stdcall (byval a as long, byval b as long) as R12 = @cb_make_std
dim k as R12 = pm(6, 3)
print k.a; k.b; k.c
