// The define store's entry points used outside the preprocessor: the symbol
// table starts and ends the store with each module and deletes defines with
// the other symbols; the compiler core adds the command-line defines.
#pragma once
#include <cstdint>

#include "symbols/symbols.hpp"

// Starts the store for one module (built-in defines and intrinsic macros
// entered); isMain decides "__ZV_MAIN__".
void def_Init(bool isMain);
void def_End();
// True between def_Init and def_End.
bool def_IsStarted();
// Adds a text define (name, value of the given length, "()" written after the
// name, value callback or null, DEF_FLAG bits); null when it could not be added.
SYMBOL* def_AddText(const char* name, const char* text, int64_t length, bool emptyParens, DEF_VALUE_CB callback,
                    int64_t flags);
// Frees a define's records and the symbol; false for null or another class.
bool def_DeleteDefine(SYMBOL* symbol);
