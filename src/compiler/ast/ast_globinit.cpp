// Globals that need run-time initialisation or destruction: the registry,
// the module's global constructor and destructor procedures built when the
// module-level procedure ends, and the destructor procedures of static
// variables.
#include <string>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr size_t kStaticDtorsPerChunk = 16;

// A destructor procedure and the static variable it destroys. The pair waits on the enclosing
// procedure until ast_FlushStaticDtorProcs builds the body.
struct STATIC_DTOR {
    SYMBOL* proc;
    SYMBOL* var;
};

AST_GLOBINIT* firstInit() { return static_cast<AST_GLOBINIT*>(list_Head(&astCtx.globInits)); }
AST_GLOBINIT* lastInit() { return static_cast<AST_GLOBINIT*>(list_Tail(&astCtx.globInits)); }

// A private procedure without result under a fresh internal name.
SYMBOL* newPrivateProc(const char* alias) {
    // The prototype passes to the new procedure only if sym_AddProc succeeds; on failure it is
    // deleted here and the caller gets null.
    SYMBOL* proto = sym_PreAddProc(nullptr);
    std::string name = sym_NewLabelName();
    SYMBOL* proc = sym_AddProc(proto, name.c_str(), alias, DTYPE_BASE_ANY, nullptr, SYM_ATTR_PRIVATE, 0,
                               SYM_CALLCONV_CDECL, SYM_ADDPROC_DEFINED);
    if (!proc) sym_DeleteProc(proto);
    return proc;
}

}  // namespace

// Records a global for ast_BuildGlobalInitProcs. The init tree is kept by the entry until then, so
// the caller must not delete it; null means there is nothing to initialise.
void ast_RegisterGlobalInit(SYMBOL* var, AST_NODE* init, bool needsDtor) {
    auto* e = static_cast<AST_GLOBINIT*>(list_NewNode(&astCtx.globInits));
    e->var = var;
    e->init = init;
    e->needsDtor = needsDtor;
    var->state |= AST_VARSTATE_REGISTERED;
    // The two counts are separate, because a variable may need either step or both, and each
    // decides whether its procedure is made at all.
    if (init) ++astCtx.globInitCount;
    if (needsDtor) ++astCtx.globDtorCount;
}

// Only declares the procedure and notes the variable; another body cannot be built while the
// enclosing procedure is still open. Null is returned if the procedure could not be added.
SYMBOL* ast_NewStaticDtorProc(SYMBOL* var) {
    std::string alias = sym_NewLabelName();
    SYMBOL* proc = newPrivateProc(alias.c_str());
    if (!proc || !astCtx.proc) return proc;
    SYM_PROCEXT* ext = sym_ProcGetExt(astCtx.proc->sym);
    // The list is made at the first static variable that needs it, so most of the extension's
    // users pay nothing for it.
    if (!ext->staticDtors) {
        ext->staticDtors = static_cast<NODE_LIST*>(mem_Calloc(sizeof(NODE_LIST)));
        list_Init(ext->staticDtors, kStaticDtorsPerChunk, sizeof(STATIC_DTOR), LIST_FLAG_FREE | LIST_FLAG_LINK);
    }
    auto* e = static_cast<STATIC_DTOR*>(list_NewNode(ext->staticDtors));
    e->proc = proc;
    e->var = var;
    var->state |= AST_VARSTATE_REGISTERED;
    return proc;
}

// Leaves the new procedure open: statements added from here on go into it until the caller ends it
// with ast_ProcEnd.
SYMBOL* ast_NewGlobalInitProc(bool isCtor) {
    SYMBOL* proc = newPrivateProc(isCtor ? "_GLOBAL__I" : "_GLOBAL__D");
    if (!proc) return nullptr;
    if (isCtor) sym_AddModuleCtor(proc);
    else sym_AddModuleDtor(proc);
    // Set before the body is begun; the procedure is marked as used here because no call in the
    // program's source refers to it.
    proc->state |= AST_PROCSTATE_BODYOK | SYM_STATE_ACCESSED;
    ast_ProcBegin(proc, false);
    return proc;
}

void ast_BuildGlobalInitProcs() {
    // The count is tested first, so a module without such globals gets no empty procedure, and
    // ast_ProcEnd runs only if one was begun.
    if (astCtx.globInitCount > 0 && ast_NewGlobalInitProc(true)) {
        for (AST_GLOBINIT* e = firstInit(); e; e = static_cast<AST_GLOBINIT*>(list_Next(e))) {
            if (!e->init) continue;
            AST_NODE* init = e->init;
            // Taken out of the entry first, as ast_BuildGlobalInit deletes the tree and the
            // registry must not keep a pointer to it.
            e->init = nullptr;
            ast_BuildGlobalInit(e->var, init);
        }
        ast_ProcEnd(false);
    }
    if (astCtx.globDtorCount > 0 && ast_NewGlobalInitProc(false)) {
        // destroyed in the reverse order of their registration
        for (AST_GLOBINIT* e = lastInit(); e; e = static_cast<AST_GLOBINIT*>(list_Prev(e)))
            if (e->needsDtor) ast_BuildVarDestroy(e->var);
        ast_ProcEnd(false);
    }
}

// Consumes init: a clone is flushed into the statement, and the original is deleted afterwards.
void ast_BuildGlobalInit(SYMBOL* var, AST_NODE* init) {
    ast_AddStatement(ast_TypeIniFlushToSymbol(var, ast_TypeIniClone(init), true, AST_ASSIGNOPT_INIT));
    ast_DeleteTree(init);
}

void ast_BuildVarDestroy(SYMBOL* var) {
    // Tested before the dimensions, so that a dynamic array is erased by the runtime and never
    // reaches the element loop meant for fixed arrays.
    if (var->attrib & SYM_ATTR_DYNAMIC) {
        AST_NODE* array = ast_NewNidxArray(ast_NewVar(var, 0, DTYPE_INVALID, nullptr));
        ast_AddStatement(rtl_ArrayErase(array, true, false));
    } else if (var->var.dims != 0) {
        ast_AddStatement(ast_BuildArrayCtorDtorLoop(false, var, nullptr));
    } else {
        // a record's destructor call, and a string's release
        ast_AddStatement(ast_BuildVarDtorCall(var, false));
    }
}

// Runs once the enclosing procedure is finished, building one body after another. A procedure
// without an extension or list has nothing to do.
void ast_FlushStaticDtorProcs(SYMBOL* proc) {
    SYM_PROCEXT* ext = proc->proc.ext;
    if (!ext || !ext->staticDtors) return;
    NODE_LIST* list = ext->staticDtors;
    // Detached before any body is built, so the extension never points to a list that is being
    // used up and freed.
    ext->staticDtors = nullptr;
    for (auto* e = static_cast<STATIC_DTOR*>(list_Head(list)); e; e = static_cast<STATIC_DTOR*>(list_Next(e))) {
        ast_ProcBegin(e->proc, false);
        // Fetched while the procedure is open, as its last entry in the list, because it is still
        // needed after ast_ProcEnd.
        AST_NODE* node = astCtx.procTail;
        ast_BuildVarDestroy(e->var);
        bool ok = ast_ProcEnd(false);
        // a procedure that failed was walked at its end already
        if (ok && err_Count() == 0) ast_FlushProc(node, true);
    }
    // Releases the entries first and then the list header, which was allocated separately.
    list_End(list);
    mem_Free(list);
}
