' Calls with more arguments than argument registers: doubles past the
' eighth and integers past the sixth go on the stack, among them negative
' immediates, -0.0, and values computed into registers just before the call;
' narrow integers arrive extended to their type's value.
function sumd(byval a as double, byval b as double, byval c as double, byval d as double, _
              byval e as double, byval f as double, byval g as double, byval h as double, _
              byval i as double, byval j as double, byval k as long, byval l as long, _
              byval m as longint, byval n as long, byval o as long, byval p as long, byval q as long) as double
  print a; b; c; d; e; f; g; h; i; j
  print k; l; m; n; o; p; q
  return a + b + c + d + e + f + g + h + i + j + k + l + m + n + o + p + q
end function

function sums(byval a as single, byval b as single, byval c as single, byval d as single, _
              byval e as single, byval f as single, byval g as single, byval h as single, _
              byval i as single, byval j as single) as single
  print a; b; c; d; e; f; g; h; i; j
  return a + b + c + d + e + f + g + h + i + j
end function

' the sign of a zero that arrives as the argument
function signOf(byval x as double) as string
  if x = 0 then
    if 1 / x < 0 then return "-0" else return "+0"
  end if
  return str(x)
end function

function signOfS(byval a as single, byval b as single, byval c as single, byval d as single, _
                 byval e as single, byval f as single, byval g as single, byval h as single, _
                 byval i as single) as string
  if 1 / i < 0 then return "-0" else return "+0"
end function

function narrow(byval b as byte, byval ub as ubyte, byval s as short, byval us as ushort, _
                byval t as boolean, byval l as long, byval ul as ulong) as longint
  print b; ub; s; us; t; l; ul
  return clngint(b) + ub + s + us + l + ul
end function

dim as double x = 1.25, y = -2.5
dim as long n = 7
print sumd(1, 2, 3, 4, 5, 6, 7, 8, -1.0, -0.5, 11, -12, -5000000000, n * 2, n \ 3, n shl 2, -1)
print sumd(x, y, x * 2, y * 2, x + y, x - y, x * y, x / y, x * y + 1, y * y - x, n, n * n, n * 1000000000000, -n, n + 1, n - 1, n xor 5)
print sums(1, 2, 3, 4, 5, 6, 7, 8, -1.0, -2.5)
print sums(x, y, x, y, x, y, x, y, x * 3, y * 3)
print signOf(-0.0); " "; signOf(0.0); " "; signOf(y * 0)
print signOfS(1, 2, 3, 4, 5, 6, 7, 8, -0.0); " "; signOfS(1, 2, 3, 4, 5, 6, 7, 8, 0.0)
print narrow(-1, 255, -32768, 65535, -1, -2147483648, 4294967295)
dim as byte bb = -100
dim as short ss = -30000
print narrow(bb, bb, ss, ss, bb, bb, bb)
