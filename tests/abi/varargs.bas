' Procedures with "..." called from C past every argument register, with
' named arguments on the stack before the variable ones, and a va_list
' started here and read by C.
type R24
  a as longint
  b as longint
  c as longint
end type

extern "C"
  declare sub c_call_sum(byval f as any ptr, byval out as zstring ptr, byval size as long)
  declare sub c_call_many(byval f as any ptr, byval out as zstring ptr, byval size as long)
  declare sub c_call_rec(byval f as any ptr, byval out as zstring ptr, byval size as long)
  declare function c_format(byval out as zstring ptr, byval size as long, byval fmt as zstring ptr, _
                            byval ap as cva_list) as long
end extern

' n arguments: integers and doubles in turn
function zsum cdecl (byval n as long, ...) as double
  dim ap as cva_list
  cva_start(ap, n)
  dim t as double = 0
  for i as integer = 1 to n
    if i mod 2 = 1 then t += cva_arg(ap, longint) * 100 else t += cva_arg(ap, double)
  next
  cva_end(ap)
  return t
end function

function zmany cdecl (byval a as longint, byval b as longint, byval c as longint, byval d as longint, _
                      byval e as longint, byval f as longint, byval g as longint, ...) as longint
  dim ap as cva_list
  cva_start(ap, g)
  dim x as longint = cva_arg(ap, longint)
  dim y as longint = cva_arg(ap, longint)
  dim z as double = cva_arg(ap, double)
  cva_end(ap)
  return (a + b + c + d + e + f + g) * 1000000 + x * 1000 + y + int(z * 4)
end function

function zrec cdecl (byval r as R24, byval n as long, ...) as longint
  dim ap as cva_list
  cva_start(ap, n)
  dim t as longint = r.a + r.b + r.c
  for i as integer = 1 to n
    t += cva_arg(ap, longint)
  next
  cva_end(ap)
  return t
end function

' the va_list goes to C as C's own, and a copy reads the same arguments again
function zformat cdecl (byval out as zstring ptr, byval fmt as zstring ptr, ...) as long
  dim as cva_list ap, again
  cva_start(ap, fmt)
  cva_copy(again, ap)
  dim n as long = c_format(out, 200, fmt, ap)
  dim first as longint = cva_arg(again, longint)
  cva_end(again)
  cva_end(ap)
  return n * 1000 + first
end function

dim buf as zstring * 200
c_call_sum(@zsum, @buf, 200) : print "sum from C: "; buf
print "sum here:"; zsum(6, 1ll, 0.5, 2ll, 0.25, 3ll, 0.125)
c_call_many(@zmany, @buf, 200) : print "many from C: "; buf
print "many here:"; zmany(1, 2, 3, 4, 5, 6, 7, 100ll, 200ll, 0.75)
c_call_rec(@zrec, @buf, 200) : print "record from C: "; buf
dim r as R24 : r.a = 10 : r.b = 20 : r.c = 30
print "record here:"; zrec(r, 3, 1000ll, 2000ll, 3000ll)
dim k as long = zformat(@buf, "%lld %g %s %lld %g %lld %lld %g %g %g %g %g %g %g", 5ll, 1.5, "str", -7ll, 2.25, _
  8ll, 9ll, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5)
print k; " "; buf
