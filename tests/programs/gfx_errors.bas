' A graphics statement that fails leaves its error number in ERR, and one
' that succeeds clears it.
dim as integer e(1 to 7)
screen 99
e(1) = err
bload "missing.bmp"
e(2) = err
screenres 64, 48, 32
e(3) = err
dim img as any ptr
put (0, 0), img
e(4) = err
dim arr(10) as integer
get (0, 0)-(1000, 1000), arr
e(5) = err
get (0, 0)-(1, 1), arr
e(6) = err
bsave "no_such_dir/x.bmp", 0
e(7) = err
screen 0
for i as integer = 1 to 7
  print e(i);
next
print
