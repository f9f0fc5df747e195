' The drawing statements into the headless screen, whose visible page is
' compared by hash: PSET and PRESET (absolute and STEP), LINE with boxes,
' styles and a left-out first point, CIRCLE with arcs, aspect and fill,
' PAINT up to a border, DRAW, DRAW STRING, VIEW and WINDOW.
screen 13
pset (10, 10), 15
pset step (5, 5), 4
preset (12, 10)
line (0, 0)-(319, 199), 2
line -(100, 100), 3
line (20, 20)-step(30, 30), 5, bf
line (60, 20)-(90, 50), 6, b
line (0, 199)-(319, 0), 7, , &hF0F0
circle (160, 100), 40, 9
circle (160, 100), 20, 10, , , , f
circle (50, 150), 30, 11, 0, 3.14, 0.5
paint (160, 70), 12, 9
draw "BM200,150 C14 R20 D20 L20 U20"
draw string (10, 180), "Hi", 15
' a viewport clips and moves the origin; WINDOW scales
view (240, 120)-(310, 190), 1, 15
line (0, 0)-(100, 100), 14
view
window (0, 0)-(100, 100)
circle (90, 90), 5, 13
window
print point(10, 10); point(15, 15); point(12, 10); point(160, 70); point(160, 100)

' colours the drawing decides, read back here and shown once the screen is
' closed: the points, the box outline and its inside, the filled box, the
' painted ring, the DRAW square and its inside, the line in the viewport
' and the viewport's fill
dim as integer px, py, n
dim got(1 to 11) as ulong
restore decided
for n = 1 to 11
  read px, py
  got(n) = point(px, py)
next
screen 0
restore decided
for n = 1 to 11
  read px, py
  print px; ","; py; ":"; got(n)
next
end

decided:
data 10, 10, 15, 15, 12, 10, 35, 35, 60, 35, 75, 35, 160, 70, 220, 160, 205, 165, 250, 130, 250, 168
