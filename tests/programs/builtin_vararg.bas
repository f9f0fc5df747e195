' The variable arguments of cdecl procedures: CVA_START from the last named
' parameter, CVA_ARG of integers, doubles and strings, CVA_COPY to walk the
' list twice, CVA_END.
function total cdecl (byval n as integer, ...) as integer
  dim ap as cva_list
  dim t as integer
  cva_start(ap, n)
  for i as integer = 1 to n
    t += cva_arg(ap, integer)
  next
  cva_end(ap)
  return t
end function

sub show cdecl (byval fmt as zstring ptr, ...)
  dim as cva_list ap, again
  cva_start(ap, fmt)
  cva_copy(again, ap)
  for i as integer = 0 to len(*fmt) - 1
    select case (*fmt)[i]
    case asc("i"): print cva_arg(ap, integer);
    case asc("d"): print cva_arg(ap, double);
    case asc("s"): print " "; *cva_arg(ap, zstring ptr);
    end select
  next
  print
  print cva_arg(again, integer)
  cva_end(again)
  cva_end(ap)
end sub

print total(3, 1, 2, 3)
print total(0)
show("ids", 42, 2.5, "text")
