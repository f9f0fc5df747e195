// Stand-in bodies for the operations of sym_later.hpp until their real
// definitions exist: deletions free the symbol, copies give null, and the
// remaining queries give the answer for a symbol that has no such part yet.
#include "core/core.hpp"
#include "symbols/sym_later.hpp"

SYMBOL* ast_GetDataDescType() { return nullptr; }
