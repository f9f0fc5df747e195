' Records of the qb dialect are packed: string descriptors and numbers at
' odd offsets, read and written by the runtime library (READ, INPUT).
type rec
  b as __byte
  s as string
  w as integer
  t as string
  l as long
  d as double
  a(1 to 2) as string
end type

sub addbang(s as string)
  s = s + "!"
end sub

sub bump(n as long)
  n = n + 1
end sub

dim r as rec, q as rec
dim i as integer
r.b = 1
r.s = "alpha"
r.w = 2
r.t = r.s + "-beta"
r.l = 70000
r.d = 1.5
r.a(1) = "one"
r.a(2) = r.a(1) + "two"
addbang r.s
addbang r.a(2)
bump r.l
mid$(r.t, 1, 2) = "XY"
print r.b; r.w; r.l; r.d
print r.s; " "; r.t; " "; r.a(1); " "; r.a(2); len(r.t); instr(r.t, "beta")
swap r.s, r.t
print r.s; " "; r.t
q = r
r.s = ""
print q.s; " "; q.t; " "; q.a(2); q.l
read q.s, q.l, q.w, q.d
input "", r.w, r.l, r.d, r.b
print q.s; q.l; q.w; q.d
print r.w; r.l; r.d; r.b
lset q.t = "lset"
print "["; q.t; "]"
q.s = string$(3, 65) + ltrim$(str$(q.w))
print q.s; ucase$(q.a(2)); left$(q.t, 2)
data "read", 12345, -7, 2.25
