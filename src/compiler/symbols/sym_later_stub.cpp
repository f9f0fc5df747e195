// Stand-in bodies for the operations of sym_later.hpp until their real
// definitions exist: deletions free the symbol, copies give null, and the
// remaining queries give the answer for a symbol that has no such part yet.
#include "core/core.hpp"
#include "symbols/sym_later.hpp"

void sym_DeleteStruct(SYMBOL* udt) { sym_FreeSymbol(udt); }
void sym_DeleteScope(SYMBOL* scope) { sym_FreeSymbol(scope); }

SYMBOL* sym_CloneVar(SYMBOL*) { return nullptr; }
SYMBOL* sym_CloneStruct(SYMBOL*) { return nullptr; }
SYMBOL* sym_ProcPtrTypeOf(SYMBOL*) { return nullptr; }
SYMBOL* sym_ArrayDescType(int64_t, DTYPE, SYMBOL*) { return nullptr; }
void sym_ArrayDescElemType(SYMBOL*, DTYPE& dtype, SYMBOL*& subtype) {
    dtype = DTYPE_INVALID;
    subtype = nullptr;
}
int64_t sym_ArrayDescDimCount(SYMBOL*) { return -1; }

SYMBOL* ast_GetDataDescType() { return nullptr; }
