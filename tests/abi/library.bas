' A library that C links: procedures taking records and scalars, data that
' C reads and writes, a table indexed at run time, a call back into C, and
' shared data converted to floating point where it is read.
type PT
  x as long
  y as long
  z as long
end type
extern "C"
  common shared lib_counter as long
  common shared lib_last as PT
  dim shared lib_table(0 to 3) as long = {10, 20, 30, 40}
  declare function host_twice(byval n as long) as long
end extern
dim shared hits as long
function bump() as long
  hits += 1
  lib_counter += 1
  return hits
end function
extern "C"
function lib_add(byval a as long, byval b as long) as long export
  bump()
  return a + b + lib_table(2)
end function
function lib_pt(byval p as PT, byval i as long) as long export
  bump()
  lib_last = p
  lib_last.z += i
  return p.x * 100 + p.y * 10 + p.z + lib_table(i)
end function
function lib_host(byval n as long) as long export
  dim f as function cdecl (byval as long) as long = @host_twice
  return host_twice(n) + f(n + 1) + bump()
end function
function lib_str(byval n as long) as zstring ptr export
  static s as zstring * 32
  s = "n=" & str(n)
  return @s
end function
function lib_scaled(byval f as double) as double export
  return lib_counter * f + hits + lib_table(1)
end function
end extern
