/* A C program linked with a library written in the language: records and
   scalars in, a string and a double out, a callback into C, and data both sides read and
   write. */
#include <stdio.h>
typedef struct { int x, y, z; } PT;
extern int lib_counter;
extern PT lib_last;
int lib_add(int, int);
int lib_pt(PT, int);
int lib_host(int);
const char* lib_str(int);
double lib_scaled(double);
int host_twice(int n) { return 2 * n; }
int main(void) {
    PT p = {1, 2, 3};
    int a = lib_add(1, 2);
    int b = lib_pt(p, 3);
    int c = lib_host(5);
    printf("%d %d %d %d %s\n", a, b, c, lib_counter, lib_str(7));
    lib_counter = 100;
    printf("%d %d\n", lib_add(0, 0), lib_counter);
    printf("%d %d %d\n", lib_last.x, lib_last.y, lib_last.z);
    printf("%.1f\n", lib_scaled(0.5));
    return 0;
}
