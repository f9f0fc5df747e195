' GOSUB, GOSUB in a FOR loop, nested GOSUB and ON ... GOSUB inside procedures
' whose subroutines call the runtime (ASC): each check runs with its values as
' constants (chkN_c), from variables (chkN_v) and mixed (chkN_m); all print
' the same.

option gosub

sub zvd_pd(byval x as double)
  if x <> x then
    print "nan"
  else
    print *__cast(__ulongint __ptr, @x)
  end if
end sub

sub zvd_ps(byval x as single)
  if x <> x then
    print "nan"
  else
    print *__cast(__ulong __ptr, @x)
  end if
end sub

dim shared g15_0 as __uinteger
dim shared g15_3 as string
dim shared g15_4 as single
const k15_4 as single = __cast(single, -0.00102734531)
dim shared g15_5 as string
dim shared g15_7 as __boolean
const k15_7 as __boolean = __true

sub chk15_c()
  dim n as __longint, i as integer
  n = __cast(__uinteger, &b0)
  gosub gs15c_a
  print n
  for i = 1 to ((instr(str$(__cast(single, -0.00102734531)), "123")) and 3) + 1
    gosub gs15c_b
  next
  print n; i
  on ((abs((__cast(integer, __true)) __shr 1)) and 3) gosub gs15c_a, gs15c_b, gs15c_c
  print n
  exit sub
gs15c_a:
  n = asc("")
  return
gs15c_b:
  n = n xor 5
  gosub gs15c_c
  return
gs15c_c:
  n = n + 3
  return
end sub

sub chk15_v()
  dim n as __longint, i as integer
  n = g15_0
  gosub gs15v_a
  print n
  for i = 1 to ((instr(str$(g15_4), g15_5)) and 3) + 1
    gosub gs15v_b
  next
  print n; i
  on ((abs((__cast(integer, g15_7)) __shr 1)) and 3) gosub gs15v_a, gs15v_b, gs15v_c
  print n
  exit sub
gs15v_a:
  n = asc(g15_3)
  return
gs15v_b:
  n = n xor 5
  gosub gs15v_c
  return
gs15v_c:
  n = n + 3
  return
end sub

sub chk15_m()
  dim n as __longint, i as integer
  n = g15_0
  gosub gs15m_a
  print n
  for i = 1 to ((instr(str$(k15_4), "123")) and 3) + 1
    gosub gs15m_b
  next
  print n; i
  on ((abs((__cast(integer, k15_7)) __shr 1)) and 3) gosub gs15m_a, gs15m_b, gs15m_c
  print n
  exit sub
gs15m_a:
  n = asc(g15_3)
  return
gs15m_b:
  n = n xor 5
  gosub gs15m_c
  return
gs15m_c:
  n = n + 3
  return
end sub

g15_0 = __cast(__uinteger, &b0)
g15_3 = ""
g15_4 = __cast(single, -0.00102734531)
g15_5 = "123"
g15_7 = __true
print "@15 c"
chk15_c
print "@15 v"
chk15_v
print "@15 m"
chk15_m
