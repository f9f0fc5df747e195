// Stand-in bodies for the operations of sym_later.hpp until their real
// definitions exist: deletions free the symbol, copies give null, and the
// remaining queries give the answer for a symbol that has no such part yet.
#include "core/core.hpp"
#include "symbols/sym_later.hpp"

void sym_AddFwdRefUser(SYMBOL*, SYMBOL*) {}
void sym_RemoveFwdRefUser(SYMBOL*, SYMBOL*) {}
void sym_ResolveFwdRefs(SYMBOL*) {}

void sym_DeleteLabel(SYMBOL* label) {
    if (label) sym_FreeSymbol(label);
}
void sym_DeleteEnum(SYMBOL* enm) { sym_FreeSymbol(enm); }
void sym_DeleteNamespaceSymbol(SYMBOL* ns) { sym_FreeSymbol(ns); }
void sym_DeleteImport(SYMBOL* imp, bool keep) {
    if (!keep) sym_FreeSymbol(imp);
}
void sym_DeleteProc(SYMBOL* proc) { sym_FreeSymbol(proc); }
void sym_DeleteStruct(SYMBOL* udt) { sym_FreeSymbol(udt); }
void sym_DeleteScope(SYMBOL* scope) { sym_FreeSymbol(scope); }

SYMBOL* sym_CloneVar(SYMBOL*) { return nullptr; }
SYMBOL* sym_CloneLabel() { return nullptr; }
SYMBOL* sym_CloneStruct(SYMBOL*) { return nullptr; }
SYMBOL* sym_ProcPtrTypeOf(SYMBOL*) { return nullptr; }
SYMBOL* sym_ArrayDescType(int64_t, DTYPE, SYMBOL*) { return nullptr; }
void sym_ArrayDescElemType(SYMBOL*, DTYPE& dtype, SYMBOL*& subtype) {
    dtype = DTYPE_INVALID;
    subtype = nullptr;
}
int64_t sym_ArrayDescDimCount(SYMBOL*) { return -1; }

void sym_ProcSetRealType(SYMBOL* proc) {
    proc->proc.realtype = proc->dtype;
    proc->proc.realsubtype = proc->subtype;
}

int64_t sym_ParamLength(DTYPE dtype, SYMBOL* subtype, int64_t mode) {
    int64_t ptr = coreEnv.pointerSize;
    if (mode == SYM_PARAM_MODE_VARARG) return 0;
    if (mode == SYM_PARAM_MODE_BYREF || mode == SYM_PARAM_MODE_BYDESC) return ptr;
    int64_t len = sym_TypeLength(dtype, subtype);
    return (len + ptr - 1) & ~(ptr - 1);
}

bool sym_ProcHasFwdRefs(SYMBOL*) { return false; }

SYMBOL* ast_GetDataDescType() { return nullptr; }
