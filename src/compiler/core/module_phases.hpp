// Phases of a module that belong to subsystems still to be written: the tree
// layer, the IR interface with the code generator's output, the runtime
// library interface, the implicit module-level procedure and the undefined
// label check. module_phases_stub.cpp gives each a minimal body until its
// subsystem defines it; each declaration moves to its subsystem's header then.
#pragma once

struct AST_NODE;

void ast_Init();
void ast_End();
// Copies the selected backend's table and runs its Create operation.
void ir_Init();
void ir_End();
// The backend's BeginOutput (creates coreEnv.outFileName; false on failure)
// and FinishOutput (writes and closes it).
bool ir_BeginOutput();
void ir_FinishOutput();
void rtl_Init();
void rtl_End();
void core_MainProcBegin();
void core_MainProcEnd();
void sym_CheckUndefinedLabels();
// A comment statement holding text (a directive line kept for debug
// information); null while the tree layer has none.
AST_NODE* ast_NewComment(const char* text);
