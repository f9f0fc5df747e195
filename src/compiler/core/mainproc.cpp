// The implicit module-level procedure: declared before the parser starts,
// ended after it finished.
#include "core/backend_id.hpp"
#include "core/mainproc.hpp"

#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

// Builds the procedure that takes a module's module-level statements and, for the main module of a
// dynamic library, a second one that calls it at load time. core_MainProcBegin declares the first,
// records it in coreEnv.mainProc and leaves its body open until core_MainProcEnd closes it. The
// load entry is begun and ended while that body is still open. When the declaration is refused,
// coreEnv.mainProc stays null, and both the call and the end do nothing.
constexpr DTYPE kAnyPtr = DTYPE_ONE_PTR;
constexpr DTYPE kZstringPtrPtr = dtype_Make(DTYPE_BASE_ZSTRING, 2);

bool makingDynamicLib() { return core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_DYNAMICLIB; }

// sym_AddProc, freeing the prototype when it is refused.
SYMBOL* addDefinedProc(SYMBOL* proto, const char* name, const std::string& alias, DTYPE dtype, SYM_ATTR attrib,
                       int64_t callconv) {
    SYMBOL* proc =
        sym_AddProc(proto, name, alias.c_str(), dtype, nullptr, attrib, 0, callconv, SYM_ADDPROC_DEFINED);
    if (!proc) sym_DeleteProc(proto);
    return proc;
}

void addStatement(AST_NODE* tree) {
    if (tree) ast_AddStatement(tree);
}

}  // namespace

SYMBOL* core_DeclareMain() {
    // Cleared first, so a refused declaration cannot leave the procedure of an earlier module in
    // place.
    coreEnv.mainProc = nullptr;
    bool dynamicLib = makingDynamicLib();
    SYMBOL* proto = sym_PreAddProc(nullptr);
    // core_CallMainProc passes its two arguments in this order, so the count and the vector must
    // stay first and second.
    sym_AddParam(proto, "__ZV_ARGC__", DTYPE_BASE_LONG, nullptr, 0, SYM_PARAM_MODE_BYVAL, 0);
    SYMBOL* argv = sym_AddParam(proto, "__ZV_ARGV__", kZstringPtrPtr, nullptr, 0, SYM_PARAM_MODE_BYVAL, 0);

    std::string alias = core_GetEntryName();
    SYM_ATTR attrib = SYM_ATTR_PUBLIC;
    if (dynamicLib) {
        // a library carries no global entry point of its own
        attrib = SYM_ATTR_PRIVATE;
        // The temporary name replaces the entry name, so the generated C defines no function under
        // that name.
        if (core_BackendIsC()) alias = sym_NewTempName();
    } else if (argv) {
        argv->state |= SYM_STATE_CALLFREE;
    }

    SYMBOL* proc = addDefinedProc(proto, nullptr, alias, DTYPE_BASE_LONG, attrib, SYM_CALLCONV_CDECL);
    if (!proc) return nullptr;
    coreEnv.mainProc = proc;
    proc->state |= SYM_STATE_MAINPROC;
    ast_ProcBegin(proc, true);
    return proc;
}

SYMBOL* core_DeclareModuleCtor() {
    coreEnv.mainProc = nullptr;
    SYMBOL* proto = sym_PreAddProc(nullptr);
    SYMBOL* proc = addDefinedProc(proto, "{modlevel}", core_GetModuleCtorName(), DTYPE_BASE_ANY, SYM_ATTR_PRIVATE,
                                  SYM_CALLCONV_CDECL);
    if (!proc) return nullptr;
    coreEnv.mainProc = proc;
    // The procedure is private and takes no parameters; it is reached through the constructor list
    // instead of a call built here.
    sym_AddModuleCtor(proc);
    proc->state |= SYM_STATE_ACCESSED | SYM_STATE_MODLEVELPROC;
    ast_ProcBegin(proc, true);
    return proc;
}

void core_CallMainProc() {
    if (!coreEnv.mainProc) return;
    AST_NODE* call = ast_NewCall(coreEnv.mainProc, nullptr);
    if (!ast_AddArgument(call, ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr), DTYPE_INVALID, -1) ||
        !ast_AddArgument(call, ast_NewIntConst(0, kAnyPtr, nullptr), DTYPE_INVALID, -1)) {
        // A refused argument leaves a half-built call, which is deleted whole instead of being
        // added as a statement.
        ast_DeleteTree(call);
        return;
    }
    // The main procedure is declared with a LONG result; the call stands alone as a statement, so
    // its type is set to the one used for procedures without a result.
    ast_SetTreeType(call, DTYPE_BASE_ANY, nullptr);
    addStatement(call);
}

SYMBOL* core_DeclareDllMain() {
    SYMBOL* proto = sym_PreAddProc(nullptr);
    sym_AddParam(proto, "__ZV_DLLINSTANCE__", kAnyPtr, nullptr, 0, SYM_PARAM_MODE_BYVAL, 0);
    SYMBOL* reason = sym_AddParam(proto, "__ZV_DLLREASON__", DTYPE_BASE_UINTEGER, nullptr, 0, SYM_PARAM_MODE_BYVAL, 0);
    sym_AddParam(proto, "__ZV_DLLRESERVED__", kAnyPtr, nullptr, 0, SYM_PARAM_MODE_BYVAL, 0);
    SYMBOL* proc = addDefinedProc(proto, nullptr, "DllMain", DTYPE_BASE_INTEGER, SYM_ATTR_PUBLIC, coreEnv.stdcallConv);
    if (!proc) return nullptr;
    ast_ProcBegin(proc, false);

    // result 1 for every reason; main runs only for reason 1 (the library is loaded)
    if (SYMBOL* result = sym_ProcGetResultVar(proc))
        addStatement(ast_BuildVarAssign(result, ast_NewIntConst(1, proc->dtype, nullptr), 0));
    SYMBOL* skip = sym_AddLabel(nullptr, 0);
    // The comparison jumps to skip when the reason is not 1, so reason 0 passes over the call
    // while reason 1 falls into it. The label is added after the call for the same reason.
    if (reason && reason->param.var && skip) {
        addStatement(ast_NewBinaryOp(AST_OP_NE, ast_NewVar(reason->param.var, 0, DTYPE_INVALID, nullptr),
                                     ast_NewIntConst(1, DTYPE_BASE_UINTEGER, nullptr), skip, 0));
    }
    core_CallMainProc();
    if (skip) addStatement(ast_NewLabel(skip, false));
    ast_ProcEnd(false);
    return proc;
}

// Stands in for DllMain on targets other than Win32. It gets no reason to test, so it calls the
// main procedure unconditionally.
SYMBOL* core_DeclareDllMainCtor() {
    SYMBOL* proto = sym_PreAddProc(nullptr);
    SYMBOL* proc =
        addDefinedProc(proto, nullptr, "__zv_DllMain_ctor", DTYPE_BASE_ANY, SYM_ATTR_PRIVATE, SYM_CALLCONV_CDECL);
    if (!proc) return nullptr;
    sym_AddModuleCtor(proc);
    ast_ProcBegin(proc, false);
    core_CallMainProc();
    ast_ProcEnd(false);
    return proc;
}

void core_MainProcBegin() {
    if (coreEnv.isMainModule)
        core_DeclareMain();
    else
        core_DeclareModuleCtor();
    // Comes after core_DeclareMain because the load entry builds a call of coreEnv.mainProc. Other
    // modules of the library get only their constructor.
    if (makingDynamicLib() && coreEnv.isMainModule) {
        if (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32)
            core_DeclareDllMain();
        else
            core_DeclareDllMainCtor();
    }
}

void core_MainProcEnd() {
    if (!coreEnv.mainProc) return;   // its declaration was refused; no body was begun
    if (coreEnv.isMainModule) {
        // Whether the module holds any DATA is known only once parsing is over, so the restore is
        // placed at the saved init node and not at the end of the body.
        if (ast_GetFirstDataDesc()) rtl_DataRestore(nullptr, coreEnv.programInitNode);
        ast_ProcEnd(!makingDynamicLib());
    } else {
        ast_ProcEnd(false);
    }
}
