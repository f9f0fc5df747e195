/* Math: SGN, FIX, FRAC, the divisor check of integer division under error
   checking, and RND with RANDOMIZE.

   RND generators (RANDOMIZE's second argument): 0 the dialect's default
   (the QB-compatible generator in the qb dialect, the Mersenne Twister
   otherwise), 1 the C library's rand, 2 a fast 32-bit linear congruential
   generator, 3 the Mersenne Twister MT19937, 4 the QB-compatible 24-bit
   generator, 5 the system's random source. Without RANDOMIZE the sequence
   is the same on every run. */
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <time.h>

#include "zv_rt.h"

int32_t zv_SGNi(int32_t x) { return (x > 0) - (x < 0); }
int32_t zv_SGNl(int64_t x) { return (x > 0) - (x < 0); }
int32_t zv_SGNSingle(float x) { return (x > 0) - (x < 0); }
int32_t zv_SGNDouble(double x) { return (x > 0) - (x < 0); }
float zv_FIXSingle(float x) { return truncf(x); }
double zv_FIXDouble(double x) { return trunc(x); }
float zv_FRACf(float x) { return isinf(x) ? copysignf(0.0f, x) : x - truncf(x); }
double zv_FRACd(double x) { return isinf(x) ? copysign(0.0, x) : x - trunc(x); }

/* A zero divisor of \ or MOD is error 11, the number of the trap it
   stands for, reported as what it is. */
void *zv_DivZeroChk(int64_t divisor, int32_t line, char *module)
{
    if (divisor) return NULL;
    return zv__ErrorRaiseAs(ZV_ERR_SIGFPE, "division by zero", line, module, NULL, NULL);
}

enum { ZV_RND_DEFAULT, ZV_RND_CRT, ZV_RND_FAST, ZV_RND_MTWIST, ZV_RND_QB, ZV_RND_REAL };

#define ZV_MT_N 624
#define ZV_MT_M 397

typedef struct ZV_RNDSTATE {
    int started;
    int alg;
    double last;
    uint32_t fast;
    uint32_t qb;
    uint32_t mt[ZV_MT_N];
    int mti;
} ZV_RNDSTATE;

static ZV_RNDSTATE zv_rnd;
static pthread_mutex_t zv_rnd_lock = PTHREAD_MUTEX_INITIALIZER;

static void zv_MtSeed(uint32_t s)
{
    zv_rnd.mt[0] = s;
    for (int i = 1; i < ZV_MT_N; i++)
        zv_rnd.mt[i] = 1812433253u * (zv_rnd.mt[i - 1] ^ (zv_rnd.mt[i - 1] >> 30)) + (uint32_t)i;
    zv_rnd.mti = ZV_MT_N;
}

static uint32_t zv_MtNext(void)
{
    if (zv_rnd.mti >= ZV_MT_N) {
        for (int i = 0; i < ZV_MT_N; i++) {
            uint32_t y = (zv_rnd.mt[i] & 0x80000000u) | (zv_rnd.mt[(i + 1) % ZV_MT_N] & 0x7FFFFFFFu);
            zv_rnd.mt[i] = zv_rnd.mt[(i + ZV_MT_M) % ZV_MT_N] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        }
        zv_rnd.mti = 0;
    }
    uint32_t y = zv_rnd.mt[zv_rnd.mti++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

static int zv_RndAlg(int alg)
{
    if (alg == ZV_RND_DEFAULT) return zv__Lang() == ZV_LANG_QB ? ZV_RND_QB : ZV_RND_MTWIST;
    return alg;
}

/* Seeds the generator from the bits of a number. */
static void zv_RndSeed(double seed)
{
    uint64_t bits;
    memcpy(&bits, &seed, sizeof bits);
    uint32_t mix = (uint32_t)(bits >> 32) ^ (uint32_t)bits;
    switch (zv_rnd.alg) {
    case ZV_RND_CRT: srand(mix); break;
    case ZV_RND_FAST: zv_rnd.fast = mix; break;
    case ZV_RND_QB: zv_rnd.qb = ((mix ^ (mix >> 16)) & 0xFFFFu) << 8; break;
    default: zv_MtSeed(mix); break;
    }
}

static void zv_RndStart(void)
{
    if (zv_rnd.started) return;
    zv_rnd.started = 1;
    zv_rnd.alg = zv_RndAlg(ZV_RND_DEFAULT);
    zv_rnd.fast = 327680u;
    zv_rnd.qb = 0x50000u;
    zv_MtSeed(5489u);
}

static double zv_RndNext(void)
{
    switch (zv_rnd.alg) {
    case ZV_RND_CRT: return (double)rand() / ((double)RAND_MAX + 1.0);
    case ZV_RND_FAST:
        zv_rnd.fast = zv_rnd.fast * 1664525u + 1013904223u;
        return zv_rnd.fast / 4294967296.0;
    case ZV_RND_QB:
        zv_rnd.qb = (zv_rnd.qb * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
        return zv_rnd.qb / 16777216.0;
    case ZV_RND_REAL: {
        uint32_t r;
        if (getrandom(&r, sizeof r, 0) == (ssize_t)sizeof r) return r / 4294967296.0;
        return zv_MtNext() / 4294967296.0;
    }
    default: return zv_MtNext() / 4294967296.0;
    }
}

void zv_Randomize(double seed, int32_t algorithm)
{
    pthread_mutex_lock(&zv_rnd_lock);
    zv_RndStart();
    if (algorithm >= ZV_RND_DEFAULT && algorithm <= ZV_RND_REAL) zv_rnd.alg = zv_RndAlg(algorithm);
    if (seed == -1.0) {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        seed = (double)ts.tv_sec + ts.tv_nsec * 1e-9;
    }
    zv_RndSeed(seed);
    pthread_mutex_unlock(&zv_rnd_lock);
}

double zv_Rnd(float n)
{
    pthread_mutex_lock(&zv_rnd_lock);
    zv_RndStart();
    double r;
    if (n == 0.0f) {
        r = zv_rnd.last;
    } else {
        if (n < 0.0f) {
            /* the same negative argument always starts the same sequence */
            uint32_t bits;
            memcpy(&bits, &n, sizeof bits);
            if (zv_rnd.alg == ZV_RND_QB) zv_rnd.qb = ((bits & 0xFFFFFFu) + (bits >> 24)) & 0xFFFFFFu;
            else zv_RndSeed((double)n);
        }
        r = zv_RndNext();
        zv_rnd.last = r;
    }
    pthread_mutex_unlock(&zv_rnd_lock);
    return r;
}
