' Image blocks into the headless screen, compared by hash: IMAGECREATE with
' and without a colour, drawing into an image, PUT in every blend mode and
' with a source rectangle, GET of a screen block into an image and into an
' array, POINT on the screen and on an image, PALETTE, and SCREEN as a
' function.
screen 13
dim as any ptr a, b
a = imagecreate(16, 16, 4)
b = imagecreate(16, 16)
line a, (2, 2)-(13, 13), 14, bf
circle b, (8, 8), 6, 10, , , , f
line (0, 40)-(319, 70), 9, bf
put (10, 45), a, pset
put (30, 45), a
put (50, 45), a, and
put (70, 45), a, or
put (90, 45), a, xor
put (110, 45), b, trans
put (130, 45), a, alpha, 128
put (150, 45), a, add
put (170, 45), a, (4, 4)-(11, 11), pset
pset (200, 45), 9
put step (20, 0), a, (0, 0)-step(7, 7)
get (10, 45)-(25, 60), b
put (10, 80), b, pset
dim img(1 to 300) as long
get (30, 45)-(45, 60), img
put (30, 80), @img(1), pset
print point(12, 47); point(14, 10, a); point(8, 8, b); point(0, 0, a)
' colours the blend modes decide over the band of colour 9, read back here
' and shown once the screen is closed: PSET, XOR, AND and OR of the image's
' colours 4 and 14, TRANS of the circle image (0 is see-through), a source
' rectangle and the GET copies
dim as integer px, py, n
dim got(1 to 14) as ulong
restore decided
for n = 1 to 14
  read px, py
  got(n) = point(px, py)
next
palette 4, 63, 0, 63
palette 1, &h3F00
print screen(1, 1)
' a CUSTOM blender: a ulong function of the source and destination pixels
' and the parameter pointer
function blend(byval src as ulong, byval dst as ulong, byval p as any ptr) as ulong
  return src + *cast(long ptr, p)
end function
dim k as long = 2
dim c as any ptr
c = imagecreate(8, 8, 3)
put (250, 80), c, custom, @blend, @k
print point(252, 82)
imagedestroy c
imagedestroy b
imagedestroy a
screen 0
restore decided
for n = 1 to 14
  read px, py
  print px; ","; py; ":"; got(n)
next
end

decided:
data 10, 45, 12, 47, 30, 45, 35, 50, 50, 45, 55, 50, 70, 45, 75, 50
data 110, 45, 118, 53, 170, 45, 178, 53, 18, 88, 36, 86
