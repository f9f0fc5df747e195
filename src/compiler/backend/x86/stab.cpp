// The stabs writer's entry points. Debug records are not written yet: every
// entry point keeps its place in the output sequence and writes nothing.
#include "backend/x86/stab.hpp"

void stab_ModuleBegin() {}
void stab_ModuleEnd() {}
void stab_SourceFile(const char*) {}
void stab_SetWideCharType() {}
void stab_ProcOpenMark(SYMBOL*) {}
void stab_ProcCloseMark(SYMBOL*) {}
void stab_ResetLines(SYMBOL*) {}
void stab_ProcBegin(SYMBOL*) {}
void stab_ProcLineRecord(SYMBOL*, bool, SYMBOL*) {}
void stab_ProcEnd(SYMBOL*, SYMBOL*, SYMBOL*) {}
void stab_ScopeOpen(SYMBOL*) {}
void stab_ScopeClose(SYMBOL*) {}
void stab_LineBegin(const void*, const void*, int64_t, int64_t) {}
void stab_LineEnd(const void*, const void*, int64_t) {}
void stab_ScopeBeginMark(const void*) {}
void stab_ScopeEndMark(const void*) {}
void stab_GlobalVar(SYMBOL*, int64_t) {}
