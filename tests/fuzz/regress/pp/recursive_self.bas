#include "fuzz.bas"
#if 1
print 1
