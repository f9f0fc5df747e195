' A module compiled for win64 and linked with a C program of the MinGW C
' compiler (and, for the same results, for linux-x86_64 with the host's C
' compiler): scalars, records of 1 to 24 bytes as arguments and results in
' both directions, variadic procedures in both directions, callbacks, a call
' without arguments, a call with twelve arguments and a frame of many pages.
' The module calls nothing of the runtime library.
type R1
  a as byte
end type
type R3
  a as byte
  b as byte
  c as byte
end type
type RD
  d as double
end type
type RF
  f as single
end type
type RFF
  a as single
  b as single
end type
type R12
  a as long
  b as long
  c as long
end type
type R24
  a as longint
  b as longint
  c as longint
end type

extern "C"
  declare function c_rd(byval n as long, byval r as RD) as double
  declare function c_rf(byval r as RF, byval x as double) as double
  declare function c_mix(byval a as R1, byval b as RF, byval c as R12, byval d as RFF, byval e as R3, _
                         byval f as R24, byval g as RD, byval h as double) as double
  declare function c_make_rd(byval d as double) as RD
  declare function c_make_rff(byval a as single) as RFF
  declare function c_make_r3(byval n as long) as R3
  declare function c_make_r12(byval n as long) as R12
  declare function c_make_r24(byval n as longint) as R24
  declare function c_vsum cdecl(byval n as long, ...) as double
  declare function c_zero() as longint
  declare function c_many(byval a as longint, byval b as longint, byval c as longint, byval d as longint, _
                          byval e as longint, byval f as longint, byval g as longint, byval h as longint, _
                          byval i as longint, byval j as longint, byval k as longint, byval l as longint) as longint
  declare sub c_sort(byval v as long ptr, byval n as long, byval cmp as any ptr)
  declare function c_apply(byval f as any ptr, byval r as R12, byval y as double) as double
  declare function c_vlist(byval n as long, byval ap as cva_list) as double

  ' called from C: scalars in every register and on the stack
  function z_scalars(byval a as long, byval b as double, byval c as longint, byval d as single, _
                     byval e as long, byval f as double, byval g as ubyte) as double
    return a + b * 10 + c * 100 + d * 1000 + e * 10000 + f * 100000 + g * 1000000
  end function

  ' called from C: records in registers, by address and on the stack
  function z_records(byval a as R1, byval b as RD, byval c as R12, byval d as RFF, byval e as R3, _
                     byval f as R24, byval g as RF) as double
    return a.a + b.d * 10 + c.a * 100 + c.b * 1000 + c.c * 10000 + d.a * 100000 + d.b * 1000000 _
           + e.a * 1e7 + e.c * 1e8 + f.a * 1e9 + f.c * 1e10 + g.f * 1e11
  end function

  ' record results
  function z_make_rd(byval x as double) as RD
    dim r as RD
    r.d = x * 2
    return r
  end function
  function z_make_rf(byval x as single) as RF
    dim r as RF
    r.f = x + 1
    return r
  end function
  function z_make_r3(byval n as long) as R3
    dim r as R3
    r.a = n : r.b = n + 1 : r.c = n + 2
    return r
  end function
  function z_make_r12(byval n as long) as R12
    dim r as R12
    r.a = n : r.b = n * 2 : r.c = n * 3
    return r
  end function

  ' called from C with n pairs of a LONGINT and a DOUBLE
  function z_vsum cdecl(byval n as long, ...) as double
    dim ap as cva_list
    cva_start(ap, n)
    dim t as double = 0
    for i as integer = 1 to n
      t += cva_arg(ap, longint) * 100
      t += cva_arg(ap, double)
    next
    cva_end(ap)
    return t
  end function

  ' a variadic procedure whose named arguments take three registers
  function z_vnamed cdecl(byval a as long, byval x as double, byval b as long, ...) as double
    dim ap as cva_list
    cva_start(ap, b)
    dim t as double = a * 1000 + x * 100 + b * 10
    t += cva_arg(ap, double)
    t += cva_arg(ap, longint) * 10000
    t += cva_arg(ap, double) * 100000
    cva_end(ap)
    return t
  end function

  ' a va_list started here and read by C
  function z_vpass cdecl(byval n as long, ...) as double
    dim ap as cva_list
    cva_start(ap, n)
    dim t as double = c_vlist(n, ap)
    cva_end(ap)
    return t
  end function

  ' zvc calls C
  function z_calls_c() as double
    dim v1 as R1 : v1.a = 3
    dim vf as RF : vf.f = 0.5
    dim v12 as R12 : v12.a = 1 : v12.b = 2 : v12.c = 3
    dim vff as RFF : vff.a = 4 : vff.b = 5
    dim v3 as R3 : v3.a = 6 : v3.b = 7 : v3.c = 8
    dim v24 as R24 : v24.a = 9 : v24.b = 10 : v24.c = 11
    dim vd as RD : vd.d = 0.25
    dim t as double = c_rd(7, vd) + c_rf(vf, 2)
    t += c_mix(v1, vf, v12, vff, v3, v24, vd, 0.125)
    dim kd as RD = c_make_rd(1.5)
    dim kff as RFF = c_make_rff(2)
    dim k3 as R3 = c_make_r3(4)
    dim k12 as R12 = c_make_r12(5)
    dim k24 as R24 = c_make_r24(6)
    t += kd.d + kff.a * 10 + kff.b * 100 + k3.a * 1000 + k3.c * 10000 + k12.b * 100000 + k12.c * 1000000
    t += k24.a * 1e7 + k24.c * 1e8
    t += c_vsum(5, 1ll, 0.5, 2ll, 0.25, 3ll, 0.125, 4ll, 1.5, 5ll, 2.5) * 1e9
    return t
  end function

  ' the callee may use its home area although the call passes nothing
  function z_shadow() as longint
    dim a as longint = 1, b as longint = 2, c as longint = 3, d as longint = 4
    dim z as longint = c_zero()
    return a * 10000 + b * 1000 + c * 100 + d * 10 + z
  end function

  ' twelve arguments
  function z_many() as longint
    return c_many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)
  end function

  ' a frame of many pages, cleared from its lowest address
  function z_big(byval n as long) as longint
    dim big(0 to 19999) as longint
    for i as integer = 0 to 19999 step 1000
      big(i) = i + n
    next
    dim t as longint = 0
    for i as integer = 0 to 19999
      t += big(i)
    next
    return t
  end function

  ' callbacks: qsort with a comparator written here, and C calling through a pointer
  function z_cmp(byval a as const any ptr, byval b as const any ptr) as long
    dim x as long = *cast(const long ptr, a)
    dim y as long = *cast(const long ptr, b)
    return iif(x < y, -1, iif(x > y, 1, 0))
  end function
  function z_sorted() as longint
    dim v(0 to 7) as long = {5, -3, 9, 0, 12, -8, 7, 1}
    c_sort(@v(0), 8, @z_cmp)
    dim t as longint = 0
    for i as integer = 0 to 7
      t = t * 10 + (v(i) + 8) mod 10
    next
    return t
  end function
  function z_cb(byval r as R12, byval y as double) as double
    return r.a + r.b * 10 + r.c * 100 + y
  end function
  function z_callback() as double
    dim r as R12 : r.a = 7 : r.b = 8 : r.c = 9
    return c_apply(@z_cb, r, 0.5)
  end function
  ' ASC and one-byte INSTR on descriptors the C program made
  function z_asc(byref s as string, byval p as longint) as longint
    return asc(s, p)
  end function
  function z_instr(byval start as longint, byref s as string) as longint
    return instr(start, s, ";")
  end function
  sub z_mid(byref s as string, byval start as longint, byval n as longint, byref d as string)
    d = mid(s, start, n)
  end sub
  sub z_left(byref s as string, byval n as longint, byref d as string)
    d = left(s, n)
  end sub
  sub z_right(byref s as string, byval n as longint, byref d as string)
    d = right(s, n)
  end sub
end extern
