#define f(a, b) a##b
print f(f(f(1,2),3),
#if defined(
#endif
