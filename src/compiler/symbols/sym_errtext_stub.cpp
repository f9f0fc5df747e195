// Fixed answers to the error reporter's symbol queries until the symbol
// table provides them.
#include "core/error_symq.hpp"

const char* sym_ErrProcName(SYMBOL*) { return nullptr; }
bool sym_ErrIsMethod(SYMBOL*) { return false; }
bool sym_ErrIsRtlProc(SYMBOL*) { return false; }
bool sym_ErrIsProcPtrType(SYMBOL*) { return false; }
bool sym_ErrIsSpecialMember(SYMBOL*) { return false; }
std::string sym_ErrParamName(SYMBOL*, int64_t) { return {}; }
std::string sym_ProcTypeText(SYMBOL*) { return {}; }
std::string sym_ProcPrototypeText(SYMBOL*) { return {}; }
std::string mangle_GetName(SYMBOL*) { return {}; }
std::string sym_KeywordText(int64_t) { return {}; }
