' A procedure in an included file.
function scaled(byval n as integer, byval f as double) as double
  dim r as double
  r = n * f
  r = r + 0.5
  return r
end function
