/*
 * Counts the points of an 800 by 1200 grid whose Mandelbrot iteration runs the full 200 steps.
 */
#include <stdio.h>
int main(void) {
    int inside = 0;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 800; ++x) {
            double cr = -2.0 + x * 3.0 / 800, ci = -1.2 + y * 2.4 / 1200, zr = 0, zi = 0;
            int n = 0;
            while (n < 200 && zr * zr + zi * zi < 4.0) {
                /* Held in t because the zi update still needs the old zr. */
                double t = zr * zr - zi * zi + cr;
                zi = 2 * zr * zi + ci;
                zr = t;
                ++n;
            }
            if (n == 200) ++inside;
        }
    printf("%d\n", inside);
    return 0;
}
