dim shared w as wstring * 10 = "abc"
type R
  fs as const string
  fz as const zstring * 8
  n as integer
end type
function f() as const string
  return w
end function
dim s as const string = w
dim z as const zstring * 8 = w
dim r as R = (w, w, 1)
print f(); s; z; r.fs; r.fz
