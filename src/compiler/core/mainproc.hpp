// The implicit procedure that holds a module's module-level code: the
// program's entry point in the main module, a private module constructor in
// every other, and a dynamic library's load-time entry.
#pragma once

struct SYMBOL;

// Declares the module's implicit procedure and begins its body; the end
// adds the DATA restore and the program end and ends it.
void core_MainProcBegin();
void core_MainProcEnd();

// Each declares its procedure and begins its body; null when the symbol
// table refused it. The first two set coreEnv.mainProc.
SYMBOL* core_DeclareMain();
SYMBOL* core_DeclareModuleCtor();
// The library entries also build and end their bodies.
SYMBOL* core_DeclareDllMain();
SYMBOL* core_DeclareDllMainCtor();
// Appends a call of coreEnv.mainProc with a zero count and a null vector.
void core_CallMainProc();
