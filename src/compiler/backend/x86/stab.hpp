// The stabs debug-information writer of the 32-bit generator: the places
// where the module, procedure, scope and line records go. Nothing is written
// unless CORE_OPT_DEBUGINFO is set.
#pragma once
#include <cstdint>

struct SYMBOL;

void stab_ModuleBegin();
void stab_ModuleEnd();
// A switch of the current source file (null: the module's end).
void stab_SourceFile(const char* fileName);
void stab_SetWideCharType();
void stab_ProcOpenMark(SYMBOL* proc);
void stab_ProcCloseMark(SYMBOL* proc);
void stab_ResetLines(SYMBOL* proc);
void stab_ProcBegin(SYMBOL* proc);
// begin: the record after the prologue; else the one of the exit label.
void stab_ProcLineRecord(SYMBOL* proc, bool begin, SYMBOL* label);
void stab_ProcEnd(SYMBOL* proc, SYMBOL* initLabel, SYMBOL* exitLabel);
void stab_ScopeOpen(SYMBOL* scope);
void stab_ScopeClose(SYMBOL* scope);
// The debug handlers' work at flush time.
void stab_LineBegin(const void* proc, const void* file, int64_t codeCount, int64_t line);
void stab_LineEnd(const void* proc, const void* file, int64_t codeCount);
void stab_ScopeBeginMark(const void* scope);
void stab_ScopeEndMark(const void* scope);
// Global and static variables: kind 1 initialised data, 2 uninitialised.
void stab_GlobalVar(SYMBOL* var, int64_t kind);
