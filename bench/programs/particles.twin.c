/*
 * Steps 1000 bouncing particles through 100000 rounds and prints their summed energy.
 */
#include <stdio.h>
typedef struct { double x, y, vx, vy; } particle;
static void move(particle* p, double dt) {
    /* Velocity changes first, so the position step uses the new vy. */
    p->vy -= 9.81 * dt;
    p->x += p->vx * dt;
    p->y += p->vy * dt;
    if (p->x < 0) { p->x = -p->x; p->vx = -p->vx; }
    /* Mirrors the overshoot at the wall: x = 100.5 becomes 99.5 and vx is reversed. */
    if (p->x > 100) { p->x = 200 - p->x; p->vx = -p->vx; }
    /* Unlike the walls, the floor keeps only 0.9 of the speed. */
    if (p->y < 0) { p->y = -p->y; p->vy = -p->vy * 0.9; }
}
static double energy(const particle* p) { return 0.5 * (p->vx * p->vx + p->vy * p->vy) + 9.81 * p->y; }
#define COUNT 1000
static particle ps[COUNT];
int main(void) {
    for (int i = 0; i < COUNT; ++i) {
        ps[i].x = (i * 37) % 100;
        ps[i].y = 10 + i % 50;
        ps[i].vx = (i * 13) % 21 - 10;
        ps[i].vy = 0;
    }
    double total = 0;
    for (int round = 1; round <= 100000; ++round)
        for (int i = 0; i < COUNT; ++i) move(&ps[i], 0.001);
    for (int i = 0; i < COUNT; ++i) total += energy(&ps[i]);
    printf("%.4f\n", total);
    return 0;
}
