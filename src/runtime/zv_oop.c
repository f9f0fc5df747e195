/* OBJECT, the base of every type with a virtual table: its RTTI record, its
   virtual table, its two constructors, and the IS test. An object's first
   word points at slot 2 of its type's virtual table; slot 1 holds the
   type's RTTI record, which links to its base type's record. */
#include <string.h>

#include "zv_rt.h"

extern const ZV_RTTI zv_object_rtti __asm__("__zv_ZTS6Object") __attribute__((visibility("default")));
const ZV_RTTI zv_object_rtti = {NULL, "10zv_Object$", NULL};

static const void *const zv_object_vtable[2] = {NULL, &zv_object_rtti};

void zv_ObjectCtor(void *self) __asm__("_ZN10zv_Object$C1Ev") __attribute__((visibility("default")));
void zv_ObjectCopyCtor(void *self, const void *src) __asm__("_ZN10zv_Object$C1ERKS_")
    __attribute__((visibility("default")));

void zv_ObjectCtor(void *self)
{
    if (self) *(const void *const **)self = zv_object_vtable + 2;
}

void zv_ObjectCopyCtor(void *self, const void *src)
{
    /* the virtual-table pointer is the new object's own, never copied */
    ZV_UNUSED(src);
    zv_ObjectCtor(self);
}

int32_t zv_IsTypeOf(void *obj, void *rtti)
{
    const ZV_RTTI *want = (const ZV_RTTI *)rtti;
    if (!obj || !want) return 0;
    const void *const *vptr = *(const void *const *const *)obj;
    if (!vptr) return 0;
    /* types compiled into another module have records of their own: the
       mangled names then tell */
    for (const ZV_RTTI *r = (const ZV_RTTI *)vptr[-1]; r; r = r->rttibase)
        if (r == want || (r->id && want->id && strcmp(r->id, want->id) == 0)) return -1;
    return 0;
}
