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
