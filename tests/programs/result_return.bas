' RETURN of a record whose type has a constructor but no constructor that
' takes the value: the value initialises the result (no LET on a result
' that was never constructed); "FUNCTION =" assigns to the result that the
' function constructed at its start, through LET.
type T
  v as integer
  declare constructor()
  declare operator let(byref o as T)
end type
constructor T()
  print "ctor"
  v = 1
end constructor
operator T.let(byref o as T)
  print "let"
  v = o.v * 10
end operator

function byReturn() as T
  dim x as T
  x.v = 5
  return x
end function

function byAssign() as T
  dim x as T
  x.v = 6
  function = x
end function

dim a as T = byReturn()
print a.v
dim b as T = byAssign()
print b.v
