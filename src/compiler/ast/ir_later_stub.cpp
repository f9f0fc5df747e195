// Stand-ins for the IR services the code generators call back that the tree
// layer does not provide yet: the DATA-descriptor walk and the static data
// of a variable's initialiser.
#include "ast/ir.hpp"
#include "core/error.hpp"

void ir_ForEachGlobal(void (*)(SYMBOL*)) {}

void ir_EmitVarInitialiser(SYMBOL*) { err_ReportEx(21, "not built: ir_EmitVarInitialiser", -1, ERR_FLAG_COMMA); }
