// Symbol-table queries the error reporter needs to name a procedure and its
// parameters in a parameter location. The symbol table defines them; every
// file that defines them includes this header, so that a signature that
// drifts from these declarations is a compile error rather than a bad link.
#pragma once
#include <cstdint>
#include <string>

struct SYMBOL;

// The procedure's name, or null when it has none.
const char* sym_ErrProcName(SYMBOL* proc);
// SYM_PROC_FLAGS_METHOD: the first parameter is the hidden instance.
bool sym_ErrIsMethod(SYMBOL* proc);
// SYM_STATE_RTLPROC: declared from the runtime-library tables.
bool sym_ErrIsRtlProc(SYMBOL* proc);
// SYM_STATE_PROCPTRTYPE: a procedure-pointer type.
bool sym_ErrIsProcPtrType(SYMBOL* proc);
// Any of SYM_PROC_FLAGS_CONSTRUCTOR, _DESTRUCTOR, _OPERATOR, _DELETINGDTOR.
bool sym_ErrIsSpecialMember(SYMBOL* proc);
// Name of the parameter at 0-based position index of the procedure's
// parameter list (a method's hidden instance is position 0); empty when the
// list is shorter or the parameter has no name.
std::string sym_ErrParamName(SYMBOL* proc, int64_t index);

// Kind, calling convention, parameter list and result of a procedure type.
std::string sym_ProcTypeText(SYMBOL* proc);
// Display name, calling convention, parameter list and result.
std::string sym_ProcPrototypeText(SYMBOL* proc);
// The symbol's name in generated code.
std::string mangle_GetName(SYMBOL* sym);
// Name of the keyword with this token id; empty when there is none.
std::string sym_KeywordText(int64_t tokenId);
