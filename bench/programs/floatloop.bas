' Floating-point arithmetic: points of a Mandelbrot set
dim as long inside, x, y, n
dim as double cr, ci, zr, zi, t
for y = 0 to 1199
    for x = 0 to 799
        cr = -2.0 + x * 3.0 / 800
        ci = -1.2 + y * 2.4 / 1200
        zr = 0
        zi = 0
        n = 0
        while n < 200
            if zr * zr + zi * zi >= 4.0 then exit while
            t = zr * zr - zi * zi + cr
            zi = 2 * zr * zi + ci
            zr = t
            n += 1
        wend
        if n = 200 then inside += 1
    next
next
print inside
