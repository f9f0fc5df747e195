' SELECT CASE AS CONST on unsigned selectors of 32 and of pointer width:
' negative CASE values wrap into the selector's type and still match the
' selector's own wrapped value; ranges stay on one side of the wrap.
dim shared g as uinteger
dim shared u as ulong
dim shared s as long

for i as integer = 0 to 5
  g = i
  select case as const (g and 31) + -3
  case 1
    print "one";
  case -1
    print "m1";
  case -3, -2
    print "m3m2";
  case 2 to 2
    print "two";
  case else
    print "else";
  end select
  u = i
  select case as const (u and 7) + -3
  case 0 to 1
    print " zero-one";
  case -2 to -1
    print " m2-m1";
  case else
    print " else";
  end select
  s = i
  select case as const (s and 7) + -3
  case -1 to 1
    print " around0"
  case -3
    print " m3"
  case else
    print " else"
  end select
next

' a selector near the top of the unsigned range
u = &hFFFFFFFEul
for i as integer = 0 to 3
  select case as const u
  case &hFFFFFFFDul to &hFFFFFFFEul
    print "high";
  case &hFFFFFFFFul
    print "top";
  case else
    print "wrapped";
  end select
  u += 1
next
print
