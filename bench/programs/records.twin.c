/*
 * Each round sums 1000 scaled vectors into a fresh accumulator; the squared lengths of those sums
 * are added up and printed.
 */
#include <stdio.h>
typedef struct { double x, y, z; } vec;
static vec vadd(vec a, vec b) { vec r = {a.x + b.x, a.y + b.y, a.z + b.z}; return r; }
static double vdot(const vec* a, const vec* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }
static vec vscale(vec a, double k) { vec r = {a.x * k, a.y * k, a.z * k}; return r; }
int main(void) {
    static vec pts[1000];
    for (int i = 0; i < 1000; ++i) { pts[i].x = i; pts[i].y = i * 0.5; pts[i].z = 1000 - i; }
    double total = 0;
    for (int round = 0; round < 200000; ++round) {
        vec acc = {0, 0, 0};
        /* The factor cycles from 0.001 to 0.007 with the round: round 8 gives 0.002. */
        for (int i = 0; i < 1000; ++i) acc = vadd(acc, vscale(pts[i], 0.001 * (round % 7 + 1)));
        total += vdot(&acc, &acc);
    }
    printf("%.6f\n", total);
    return 0;
}
