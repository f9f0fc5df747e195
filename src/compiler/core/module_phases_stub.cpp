// Minimal bodies of the module phases of subsystems still to be written
// (declared in core/module_phases.hpp); each goes when the real one exists.
#include "core/module_phases.hpp"

void ast_Init() {}
void ast_End() {}
void ir_Init() {}
void ir_End() {}
bool ir_BeginOutput() { return true; }
void ir_FinishOutput() {}
void rtl_Init() {}
void rtl_End() {}
void sym_CheckUndefinedLabels() {}
AST_NODE* ast_NewComment(const char*) { return nullptr; }
