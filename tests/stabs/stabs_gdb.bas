#include "stabs_inc.bi"

type POINT
  x as integer
  y as double
  flags : 3 as integer
  mode : 5 as integer
  nxt as POINT ptr
end type

enum HUE
  red, green = 5, blue
end enum

dim shared total as integer = 3
dim shared table(1 to 4) as short
dim shared pt as POINT

sub accumulate(byval amount as integer, byref acc as long)
  static calls as integer
  dim doubled as integer
  calls += 1
  doubled = amount * 2
  acc = acc + doubled + calls
  print doubled; acc
end sub

dim h as HUE = green
dim sum as long
dim v as double
table(3) = 77
pt.x = 4
pt.y = 2.25
pt.flags = 5
pt.mode = 17
pt.nxt = @pt
accumulate 20, sum
accumulate 1, sum
v = scaled(pt.x, pt.y)
scope
  dim inner as longint
  inner = total + 1000000000000
  print inner
end scope
print total; table(3); pt.nxt->mode; v; h
