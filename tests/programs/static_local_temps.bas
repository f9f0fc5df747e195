' A STATIC local object built from a constructor call whose arguments need
' temporaries: built once, the temporaries destroyed right after it.
type Tr
  s as string
  declare constructor(byref s as string = "dflt")
  declare destructor()
end type
constructor Tr(byref s as string)
  this.s = s
  print "+"; s
end constructor
destructor Tr()
  print "-"; s
end destructor

function rec(byval d as integer) as integer
  static depth as integer
  static kept as Tr = Tr("st" & "atic")
  depth += 1
  if d > 0 then rec(d - 1)
  kept.s &= "."
  return depth
end function

sub counter() static
  dim n as integer
  dim t as Tr
  n += 1
  t.s &= "!"
  print n; " "; t.s
end sub

type Klass
  dummy as integer
  declare sub m(byref tag as string)
end type
sub Klass.m(byref tag as string)
  static calls as integer
  static t as Tr = Tr(ucase("first"))
  calls += 1
  print "m"; calls; " "; t.s
end sub

print rec(3), rec(1)
counter() : counter() : counter()
dim c1 as Klass, c2 as Klass
c1.m("a") : c2.m("b")
print "end"
