' Variadic CDECL procedures read their arguments through CVA_START,
' CVA_ARG and CVA_END (and a copy made by CVA_COPY); small integers and
' SINGLE arrive promoted and are converted back to the type asked for.
function sum cdecl(byval count as integer, ...) as integer
  dim args as cva_list
  cva_start(args, count)
  dim total as integer = 0
  for i as integer = 1 to count
    total += cva_arg(args, integer)
  next
  cva_end(args)
  return total
end function
function mixed cdecl(byval fmt as ubyte ptr, ...) as string
  dim args as cva_list
  cva_start(args, fmt)
  dim result as string
  dim i as integer = 0
  while fmt[i] <> 0
    select case fmt[i]
    case 105
      result &= str(cva_arg(args, integer)) & " "
    case 100
      result &= str(cva_arg(args, double)) & " "
    case 115
      result &= *cva_arg(args, zstring ptr) & " "
    case 98
      result &= str(cva_arg(args, byte)) & " "
    case 102
      result &= str(cva_arg(args, single)) & " "
    case 104
      result &= str(cva_arg(args, short)) & " "
    end select
    i += 1
  wend
  cva_end(args)
  return result
end function
sub copied cdecl(byval n as integer, ...)
  dim a as cva_list
  dim b as cva_list
  cva_start(a, n)
  cva_copy(b, a)
  print cva_arg(a, integer); cva_arg(b, integer)
  cva_end(b)
  cva_end(a)
end sub
print sum(3, 10, 20, 30)
print sum(0)
dim f as zstring * 8 = "idsbfh"
dim sv as single = 0.25
dim hv as short = -300
print mixed(cast(ubyte ptr, @f), 7, 2.5, "text", -3, sv, hv)
copied(1, 99)
