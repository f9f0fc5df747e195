' A graphics statement that fails leaves its error number in ERR, and one
' that succeeds clears it; DRAW reports a command it cannot draw.
dim as integer e(1 to 11)
screen 99
e(1) = err
bload "missing.bmp"
e(2) = err
screenres 64, 48, 32
e(3) = err
dim img as any ptr
put (0, 0), img
e(4) = err
dim arr(10) as longint
get (0, 0)-(1000, 1000), arr
e(5) = err
get (0, 0)-(1, 1), arr
e(6) = err
bsave "no_such_dir/x.bmp", 0
e(7) = err
' DRAW stops at a command it does not know, or a bad argument, and says so
draw "BM10,10 C15 R5 Q R5"
e(8) = err
draw "BM10,20 R5"
e(9) = err
draw "BM10,30 M5"
e(10) = err
dim drawn as integer = point(15, 10) = 15 andalso point(16, 10) = 0 andalso point(15, 20) = 15
screen 0
draw "R5"
e(11) = err
for i as integer = 1 to 11
  print e(i);
next
print
print drawn
