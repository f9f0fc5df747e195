' PEEK and POKE of bytes and of other types, a record read through PEEK
' with a member, a floating-point address; the console built-ins with
' standard output not a terminal: WIDTH and COLOR in both forms, VIEW PRINT,
' and SCREEN() reading back what PRINT wrote.
dim as integer m
m = 65
poke @m, 66
print m; peek(@m); peek(integer, @m)
poke integer, @m, 300
print m; peek(ubyte, @m); peek(short, @m)
dim as double d
poke double, @d, 2.5
print d; peek(double, @d)
type R
  a as integer
  b as short
end type
dim rr as R
rr.a = 77: rr.b = -3
print peek(R, @rr).a; peek(R, @rr).b
dim as uinteger addr
addr = cast(uinteger, @m)
poke short, addr, -2
print peek(short, addr); peek(ushort, addr)
dim as double fa
fa = addr
print peek(short, fa)
dim zs as zstring * 4
poke ubyte, @zs, asc("h")
poke ubyte, @zs + 1, asc("i")
poke ubyte, @zs + 2, 0
print zs

width 80, 25
print width() and &hFFFF; width() shr 16
color 7, 0
color , 1
color 2
print (color() and &hFF) = 2
view print
view print 1 to 10
print "viewed"
print screen(1, 1) >= 0; screen(1, 1, 1) >= 0
