' A concatenation assigned to a variable that a procedure called by one of
' its pieces can see is computed whole before it is stored: the procedure
' sees the old value.
dim shared g as string
type R
  s as string
end type
dim shared rec as R
dim shared arr(2) as string
function look() as string
  return "[" + g + "|" + rec.s + "|" + arr(1) + "]"
end function
function touch() as string
  g = "poked"
  return "p"
end function
g = "old" : rec.s = "rs" : arr(1) = "a1"
g = "x" + look() + "y"
print g
g = "old"
g = "a" + touch() + "b"
print g
g = "old"
rec.s = "<" + look() + ">"
print rec.s
arr(1) = "(" + look() + ")"
print arr(1)
g = "s"
g = g + "-" + look()
print g
sub statics()
  static st as string
  st = "st"
  st = st + "1" + st
  print st
end sub
statics()
sub locals()
  dim l as string = "l"
  l = "m" + look() + l + "n"
  print l
end sub
locals()
