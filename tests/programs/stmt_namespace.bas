' SCOPE blocks, namespaces (dotted, reopened, anonymous, USING), EXTERN
' blocks and WITH.
namespace Geo
  const sides = 4
  function area(w as integer, h as integer) as integer
    return w * h
  end function
end namespace

namespace Geo
  function perimeter(w as integer, h as integer) as integer
    return 2 * (w + h)
  end function
end namespace

namespace Outer.Inner.Deep
  function depth() as integer
    return 3
  end function
end namespace

' two anonymous namespaces are distinct, so their names do not clash
namespace
  const hidden = 1
end namespace
namespace
  const hidden = 2
end namespace

print Geo.area(2, 3); Geo.perimeter(2, 3); Geo.sides
print Outer.Inner.Deep.depth()

using Geo
print area(4, 5)

' USING takes a list of names, qualified ones too; an ALIAS names a
' namespace in the generated code only
namespace Alpha.Beta
  function f() as integer
    return 1
  end function
end namespace
namespace Gamma alias "gee"
  function g() as integer
    return 2
  end function
end namespace
using Alpha.Beta, Gamma
print f(); g()

extern "C"
  function plain_c(n as integer) as integer
    return n + 1
  end function
end extern
print plain_c(41)

' SCOPE: a variable lives to END SCOPE; the outer one is seen again after it
dim x as integer
x = 1
scope
  dim x as integer
  x = 2
  scope
    dim x as string
    x = "three"
    print x;
  end scope
  print x;
end scope
print x

type Point
  x as integer
  y as integer
end type

dim pt as Point
with pt
  .x = 10
  .y = 20
  print .x + .y
end with

' WITH on a pointer's target takes its address once
dim pp as Point ptr
pp = @pt
with *pp
  .x += 1
  with pt
    .y += 2
  end with
end with
print pt.x; pt.y

' WITH on a function's record result keeps the result until END WITH
function makePoint(n as integer) as Point
  dim r as Point
  r.x = n
  r.y = n * 2
  return r
end function
with makePoint(7)
  print .x; .y
end with
