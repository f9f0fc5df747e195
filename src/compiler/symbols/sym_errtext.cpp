// The error reporter's queries about procedures and keywords.
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

// Answers the error reporter's questions about procedures and keywords through one table of
// function pointers, symErrorQueries. The procedure queries defined here take a null procedure and
// answer it with null, false or an empty string, so a caller can ask before it knows whether there
// is a procedure.
const char* sym_ErrProcName(SYMBOL* proc) { return proc ? proc->name : nullptr; }
bool sym_ErrIsMethod(SYMBOL* proc) { return proc && (proc->pattrib & SYM_PROC_FLAGS_METHOD); }
bool sym_ErrIsRtlProc(SYMBOL* proc) { return proc && (proc->state & SYM_STATE_RTLPROC); }
bool sym_ErrIsProcPtrType(SYMBOL* proc) { return proc && (proc->state & SYM_STATE_PROCPTRTYPE); }

bool sym_ErrIsSpecialMember(SYMBOL* proc) {
    return proc && (proc->pattrib & (SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_DESTRUCTOR |
                                     SYM_PROC_FLAGS_OPERATOR | SYM_PROC_FLAGS_DELETINGDTOR));
}

// Follows index links from the first parameter, so 0 names the first one. For a two-parameter
// procedure index 2 runs off the list and gives an empty string, as do a negative index and a
// parameter without a name.
std::string sym_ErrParamName(SYMBOL* proc, int64_t index) {
    if (!proc || index < 0) return {};
    SYMBOL* p = proc->proc.params.head;
    for (; p && index > 0; --index) p = p->next;
    return p && p->name ? p->name : std::string();
}

std::string sym_KeywordText(int64_t tokenId) {
    const char* name = sym_KeywordName(tokenId);
    return name ? name : std::string();
}

const ERR_SYMBOL_QUERIES symErrorQueries = {
    .procName = sym_ErrProcName,
    .isMethod = sym_ErrIsMethod,
    .isRtlProc = sym_ErrIsRtlProc,
    .isProcPtrType = sym_ErrIsProcPtrType,
    .isSpecialMember = sym_ErrIsSpecialMember,
    .paramName = sym_ErrParamName,
    .procTypeText = sym_ProcTypeText,
    .procPrototypeText = sym_ProcPrototypeText,
    .mangledName = mangle_GetName,
    .keywordText = sym_KeywordText,
};
