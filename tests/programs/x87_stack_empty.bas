' After calls into compiled code the x87 register stack is empty (every tag
' in the FPU environment reads "empty"): float results used and dropped,
' compares, conversions, rounding, math functions and deep expressions.
sub fpucheck(byref where as string)
  dim env(6) as long
  asm
    fnstenv [env]
    fldenv [env]
  end asm
  if (env(2) and &hFFFF) <> &hFFFF then print where; ": x87 stack not empty"
end sub

function twice(byval x as double) as double
  return x * 2
end function
function sfloor(byval x as single) as single
  return int(x) + fix(x) + frac(x)
end function
function cmpmix(byval a as double, byval b as double) as integer
  dim n as integer
  if a < b then n += 1
  if a = b then n += 2
  if not (a > b) then n += 4
  dim f as boolean = a
  if f then n += 8
  return n + sgn(a - b)
end function
function deep(byval x as double) as double
  return (x * 1) + ((x * 2) + ((x * 3) + ((x * 4) + ((x * 5) + ((x * 6) + ((x * 7) + ((x * 8) + twice(x))))))))
end function

dim z as double = 0
dim r as double
dim i as integer
dim l as longint
dim u as ulongint
twice 1.5
fpucheck "dropped result"
r = twice(2.5)
fpucheck "used result"
print r; sfloor(-2.75); cmpmix(1, 2); cmpmix(z / z, 1)
fpucheck "print"
r = deep(1)
fpucheck "deep"
i = r : l = r * 1e10 : u = r * 1e17
fpucheck "conversions"
print r; i; l; u
r = sin(r) + cos(r) + atn(r) + log(r) + exp(1) + sqr(r) + abs(-r) + tan(0)
fpucheck "math"
print csng(r) > 0
print "done"
