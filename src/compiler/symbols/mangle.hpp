// Names of symbols in generated code: the per-backend and per-target rules
// for variables and procedures (EXTERN modes, leading underscores, stdcall
// decoration, import names), and the C++-style ("_Z") encoding of nested
// names, types and parameter lists with substitutions, so that namespaced,
// overloaded and member symbols link with C++ code.
#pragma once
#include <cstdint>
#include <string>

#include "symbols/symbols.hpp"

// EXTERN block mode of a symbol (SYMBOL::mangling), set from the parser's
// current mode when the symbol is created.
enum SYM_MANGLING : int16_t {
    SYM_MANGLING_NONE = 0,
    SYM_MANGLING_C = 1,
    SYM_MANGLING_WINDOWS = 2,
    SYM_MANGLING_WINDOWS_MS = 3,
    SYM_MANGLING_CPP = 4,
    SYM_MANGLING_RTLIB = 6,
};

// Flag bits of mangle_AppendType.
enum MANGLE_FLAG : int64_t {
    MANGLE_FLAG_CONST = 0x1,    // "K" may be written for const levels
    MANGLE_FLAG_PTR = 0x2,      // inside a pointer
    MANGLE_FLAG_REF = 0x4,      // inside a reference
    MANGLE_FLAG_NESTED = 0x8,   // inside a nested name whose "N" ... "E" the caller writes
};

// ---- names -------------------------------------------------------------------------------

// The symbol's name in generated code, computed on first use and cached in
// its mangled field; classes without a computed name give their alias.
std::string mangle_GetName(SYMBOL* sym);
// Whether the GNU assembler, in the Intel syntax that x86 targets use unless
// "-asm att" is given, reads a symbol of this name as a register or an
// operator word; the C backend appends "$" to such names.
bool mangle_IntelAsmReservesName(const char* name);
// The name for debug information.
std::string mangle_GetDebugName(SYMBOL* sym);
bool mangle_UsesCppMangling(const SYMBOL* sym);
// Whether global names get a leading "_".
bool mangle_UnderscorePrefix();
// Compute and store the name of a variable / a procedure.
void mangle_VariableName(SYMBOL* sym);
void mangle_ProcName(SYMBOL* sym);
// Store a copy of text as the symbol's mangled name.
void mangle_SetName(SYMBOL* sym, const std::string& text);

// ---- C++-style encoding ------------------------------------------------------------------

void mangle_AppendType(std::string& text, DTYPE dtype, SYMBOL* subtype, int64_t flags);
// The code of a built-in type ("" when it has none); custom is set for the
// multi-letter codes, which become substitution candidates.
const char* mangle_BuiltinTypeCode(DTYPE dtype, bool* custom = nullptr);
void mangle_AppendParam(std::string& text, SYMBOL* param);
void mangle_AppendParams(std::string& text, SYMBOL* proc, bool skipInstance);
void mangle_AppendSourceName(std::string& text, SYMBOL* sym);
void mangle_AppendNamespace(std::string& text, SYMBOL* owner, bool registerSubst, bool isConst);
// The code of an operator procedure, "" when it has none.
const char* mangle_OperatorCode(SYMBOL* proc);
// The same by operator number and the procedure's parameter count (the
// instance parameter included), which the loop operators depend on.
const char* mangle_OperatorIdCode(int64_t opid, int64_t paramcount);

int64_t mangle_FindSubstitution(DTYPE dtype, const SYMBOL* subtype);
void mangle_AddSubstitution(DTYPE dtype, SYMBOL* subtype);
void mangle_AppendSubstitution(std::string& text, int64_t id);
void mangle_ResetSubstitutions();

// The namespace, type or enum a symbol was declared in; the global
// namespace for module-level symbols and for symbols without a table.
SYMBOL* mangle_OwnerOf(const SYMBOL* sym);
