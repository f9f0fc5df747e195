' Arrays passed by descriptor: a variable, a dynamic array field (itself a
' descriptor) and a fixed array field, which gets a descriptor made for the
' call; in a procedure, at module level, twice in one statement, and on a
' line a GOTO jumps over (the descriptor is no variable of the program's
' own: the jump gives no warning about it).
type Holder
  fixed(1 to 3) as integer
  grid(0 to 1, 2 to 4) as double
  dyn(any) as integer
end type

sub show(a() as integer)
  print "lbound"; lbound(a); " ubound"; ubound(a); " first"; a(lbound(a))
  a(lbound(a)) += 1
end sub

sub showGrid(g() as double)
  print "dims"; ubound(g, 0); " rows"; lbound(g, 1); " to"; ubound(g, 1); " cols"; lbound(g, 2); " to"; ubound(g, 2)
  print g(1, 3)
end sub

function total(a() as integer) as integer
  dim s as integer
  for i as integer = lbound(a) to ubound(a)
    s += a(i)
  next
  return s
end function

sub inProc()
  dim h as Holder
  h.fixed(1) = 10 : h.fixed(2) = 20 : h.fixed(3) = 30
  show(h.fixed())
  print "sum"; total(h.fixed()) + total(h.fixed())
end sub

dim plain(5 to 6) as integer = {5, 6}
show(plain())
dim h as Holder
h.fixed(1) = 7
h.grid(1, 3) = 2.5
redim h.dyn(4 to 8)
h.dyn(4) = 40
show(h.fixed())
show(h.fixed())
showGrid(h.grid())
show(h.dyn())
if total(h.fixed()) = 9 then print "nine"
inProc()

sub jumper(skip as integer)
  dim h as Holder
  h.fixed(1) = 4
  if skip then goto after
  show(h.fixed())
after:
  show(h.fixed())
end sub

jumper(0)
jumper(1)
