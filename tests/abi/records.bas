' Records of 1 to 24 bytes cross the boundary to C by value, in both
' directions: as arguments (first, after five integers, after seven
' doubles, mixed with scalars), as results, and through procedures that C
' calls back; a qsort comparator and snprintf with many arguments.
type R1
  a as byte
end type
type R3
  a as byte
  b as byte
  c as byte
end type
type R7
  x(0 to 6) as ubyte
end type
type RD
  d as double
end type
type RFF
  a as single
  b as single
end type
type RLD
  a as longint
  d as double
end type
type RDL
  d as double
  a as longint
end type
type RDD
  a as double
  b as double
end type
type R12
  a as long
  b as long
  c as long
end type
type RF3
  a as single
  b as single
  c as single
end type
type RLF3
  x as long
  f(0 to 2) as single
end type
type RFB
  g as single
  b as byte
end type
type RNEST
  f as single
  n as RFB
end type
type RS8
  s as zstring * 8
end type
type RDS8
  d as double
  s as zstring * 8
end type
type R20
  a(0 to 4) as long
end type
type R24
  a as longint
  b as longint
  c as longint
end type

extern "C"
  declare function c_r1(byval r as R1) as longint
  declare function c_r3(byval r as R3) as longint
  declare function c_r7(byval r as R7) as longint
  declare function c_rd(byval r as RD) as double
  declare function c_rff(byval r as RFF) as double
  declare function c_rld(byval r as RLD) as double
  declare function c_rdl(byval r as RDL) as double
  declare function c_rdd(byval r as RDD) as double
  declare function c_r12(byval r as R12) as longint
  declare function c_rf3(byval r as RF3) as double
  declare function c_rlf3(byval r as RLF3) as double
  declare function c_rnest(byval r as RNEST) as double
  declare function c_rs8(byval r as RS8) as longint
  declare function c_rds8(byval r as RDS8) as double
  declare function c_r20(byval r as R20) as longint
  declare function c_r24(byval r as R24) as longint
  declare function c_after5(byval a as longint, byval b as longint, byval c as longint, byval d as longint, _
                            byval e as longint, byval r as R12, byval f as longint) as longint
  declare function c_after7(byval a as double, byval b as double, byval c as double, byval d as double, _
                            byval e as double, byval f as double, byval g as double, byval r as RDD, _
                            byval h as double) as double
  declare function c_mixed(byval i as long, byval x as RLD, byval s as single, byval y as RDL, byval z as R3, _
                           byval d as double, byval w as RF3) as double
  declare function c_make_r1(byval n as long) as R1
  declare function c_make_r3(byval n as long) as R3
  declare function c_make_r7(byval n as long) as R7
  declare function c_make_rd(byval d as double) as RD
  declare function c_make_rff(byval a as single) as RFF
  declare function c_make_rld(byval a as longint) as RLD
  declare function c_make_rdl(byval a as longint) as RDL
  declare function c_make_rdd(byval a as double) as RDD
  declare function c_make_r12(byval a as long) as R12
  declare function c_make_rf3(byval a as single) as RF3
  declare function c_make_rlf3(byval a as long) as RLF3
  declare function c_make_rnest(byval a as single) as RNEST
  declare function c_make_rs8() as RS8
  declare function c_make_rds8(byval d as double) as RDS8
  declare function c_make_r20(byval a as long) as R20
  declare function c_make_r24(byval a as longint) as R24
  declare function c_call_back(byval f as any ptr, byval g as any ptr, byval h as any ptr, _
                               byval out as zstring ptr, byval size as long) as longint
  declare sub c_sort(byval v as long ptr, byval n as long, byval cmp as any ptr)
  declare function c_vsum(byval n as long, ...) as double
  declare function snprintf(byval s as zstring ptr, byval n as uinteger, byval fmt as zstring ptr, ...) as long
end extern

' arguments
dim r1 as R1 : r1.a = -5
dim r3 as R3 : r3.a = 1 : r3.b = 2 : r3.c = 3
dim r7 as R7
for i as integer = 0 to 6 : r7.x(i) = i + 1 : next
dim rd as RD : rd.d = 2.5
dim rff as RFF : rff.a = 1.5 : rff.b = 0.25
dim rld as RLD : rld.a = 7 : rld.d = 0.125
dim rdl as RDL : rdl.d = 3.5 : rdl.a = 9
dim rdd as RDD : rdd.a = 4 : rdd.b = 0.5
dim r12 as R12 : r12.a = 11 : r12.b = 22 : r12.c = 33
dim rf3 as RF3 : rf3.a = 1 : rf3.b = 2 : rf3.c = 3
dim rlf3 as RLF3 : rlf3.x = 5 : rlf3.f(0) = 6 : rlf3.f(1) = 7 : rlf3.f(2) = 8
dim rnest as RNEST : rnest.f = 3 : rnest.n.g = 4 : rnest.n.b = -2
dim rs8 as RS8 : rs8.s = "abcdefg"
dim rds8 as RDS8 : rds8.d = 1.5 : rds8.s = "xyz"
dim r20 as R20
for i as integer = 0 to 4 : r20.a(i) = i + 1 : next
dim r24 as R24 : r24.a = 1 : r24.b = 2 : r24.c = 3
print "args:"; c_r1(r1); c_r3(r3); c_r7(r7); c_rd(rd); c_rff(rff); c_rld(rld); c_rdl(rdl); c_rdd(rdd)
print "args:"; c_r12(r12); c_rf3(rf3); c_rlf3(rlf3); c_rnest(rnest); c_rs8(rs8); c_rds8(rds8); c_r20(r20); c_r24(r24)
print "after five:"; c_after5(1, 2, 3, 4, 5, r12, 6)
print "after seven:"; c_after7(1, 2, 3, 4, 5, 6, 7, rdd, 8)
print "mixed:"; c_mixed(1, rld, 0.5, rdl, r3, 0.25, rf3)
' a record reached through a pointer and an array element
dim p as R12 ptr = @r12
dim arr(0 to 2) as RLD
arr(2).a = 3 : arr(2).d = 0.75
print "places:"; c_r12(*p); c_rld(arr(2))

' results
dim k1 as R1 = c_make_r1(4)
dim k3 as R3 = c_make_r3(7)
dim k7 as R7 = c_make_r7(20)
dim kd as RD = c_make_rd(1.25)
dim kff as RFF = c_make_rff(3)
dim kld as RLD = c_make_rld(10)
dim kdl as RDL = c_make_rdl(12)
dim kdd as RDD = c_make_rdd(2.5)
dim k12 as R12 = c_make_r12(5)
dim kf3 as RF3 = c_make_rf3(0.5)
dim klf3 as RLF3 = c_make_rlf3(2)
dim knest as RNEST = c_make_rnest(1.5)
dim ks8 as RS8 = c_make_rs8()
dim kds8 as RDS8 = c_make_rds8(6.5)
dim k20 as R20 = c_make_r20(30)
dim k24 as R24 = c_make_r24(100)
print "results:"; k1.a; k3.a; k3.b; k3.c; k7.x(0); k7.x(6); kd.d; kff.a; kff.b
print "results:"; kld.a; kld.d; kdl.d; kdl.a; kdd.a; kdd.b; k12.a; k12.b; k12.c
print "results:"; kf3.a; kf3.b; kf3.c; klf3.x; klf3.f(0); klf3.f(2); knest.f; knest.n.g; knest.n.b
print "results: "; ks8.s; kds8.d; " "; kds8.s; k20.a(0); k20.a(4); k24.a; k24.b; k24.c
' a result stored into a field beside others keeps them
type HOLDER
  before as long
  r as R3
  after as long
end type
dim h as HOLDER
h.before = 111 : h.after = 222
h.r = c_make_r3(40)
print "holder:"; h.before; h.r.a; h.r.c; h.after

' procedures C calls
function zf12 cdecl (byval a as R12, byval b as RDL, byval n as longint) as R12
  dim r as R12
  r.a = a.a + n : r.b = a.b + b.a : r.c = a.c * 100 + int(b.d * 10)
  return r
end function
function zfdl cdecl (byval x as double, byval c as RLD, byval d as R3) as RDL
  dim r as RDL
  r.d = x + c.d : r.a = c.a * 1000 + d.a * 100 + d.b * 10 + d.c
  return r
end function
function zf24 cdecl (byval e as R24, byval w as RF3) as R24
  dim r as R24
  r.a = e.a + int(w.a * 2) : r.b = e.b + int(w.b * 2) : r.c = e.c * 1000 + int(w.c * 2)
  return r
end function
dim buf as zstring * 200
print "back:"; c_call_back(@zf12, @zfdl, @zf24, @buf, 200)
print buf

' qsort with a comparator written here
function cmp_long cdecl (byval a as const any ptr, byval b as const any ptr) as long
  dim x as long = *cast(const long ptr, a)
  dim y as long = *cast(const long ptr, b)
  return iif(x < y, -1, iif(x > y, 1, 0))
end function
dim v(0 to 7) as long = {5, -3, 9, 0, 12, -8, 7, 1}
c_sort(@v(0), 8, @cmp_long)
for i as integer = 0 to 7 : print v(i); : next
print

' variadic C procedures with many integer and floating-point arguments
print "vsum:"; c_vsum(12, 1ll, 0.5, 2ll, 0.25, 3ll, 0.125, 4ll, 1.5, 5ll, 2.5, 6ll, 3.5)
dim n as long = snprintf(@buf, 200, "%d %d %d %d %d %d %d %d %g %g %g %g %g %g %g %g %g %g %s", _
  1, 2, 3, 4, 5, 6, 7, 8, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, "end")
print n; " "; buf
