// Procedures and their statement lists: the per-statement pipeline, the
// begin and end of a body, the hand-over to the code generator at once or
// at the end of the module-level procedure, and walking a procedure
// without output.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr size_t kGlobInitsPerChunk = 32;

// Naked procedures get no parameter variables, result variable, vtable setup, profiling or
// error-location code; the callers below test this before they add any of it.
bool isNaked(const SYMBOL* proc) { return (proc->pattrib & AST_PROCFLAG_NAKED) != 0; }

// Inserts one statement root after another (null: at the very beginning).
void linkAfter(AST_NODE* proc, AST_NODE* stmt, AST_NODE* after) {
    // Statement roots are chained by prev and next, while l and r of the procedure node are the
    // head and tail of that chain. Both are null for an empty body, so the first statement has to
    // set both.
    if (!after) {
        stmt->prev = nullptr;
        stmt->next = proc->l;
        if (proc->l) proc->l->prev = stmt;
        else proc->r = stmt;
        proc->l = stmt;
        return;
    }
    stmt->prev = after;
    stmt->next = after->next;
    // The tail moves when the anchor was the last statement; otherwise the next append would cut
    // off what was inserted here.
    if (after->next) after->next->prev = stmt;
    else proc->r = stmt;
    after->next = stmt;
}

// Three contexts name the current procedure and have to agree. Depth starts at 0 for module-level
// code and 1 for other bodies, and each block scope adds one.
void enterBody(AST_NODE* node) {
    SYMBOL* proc = node->sym;
    astCtx.proc = node;
    astCtx.block = node;
    coreEnv.scopeDepth = node->block.isModLevel ? 0 : 1;
    coreEnv.currentProc = proc;
    symCtx.currentScope = proc;
}

// The module-level procedure becomes current again.
void backToModuleLevel() {
    // The list head stands for the module-level procedure, so that one has to be begun first. Once
    // ast_FlushDeferredProcs has emptied the list, both pointers become null and ast_CurrentProc
    // returns null.
    astCtx.proc = astCtx.procHead;
    astCtx.block = astCtx.procHead;
    coreEnv.scopeDepth = 0;
    coreEnv.currentProc = coreEnv.mainProc;
    symCtx.currentScope = coreEnv.mainProc;
}

AST_NODE* varOfParam(SYMBOL* param) {
    return param && param->param.var ? ast_NewVar(param->param.var, 0, DTYPE_INVALID, nullptr) : nullptr;
}

// The record type a member procedure belongs to.
SYMBOL* ownerUdt(SYMBOL* proc) {
    SYMBOL* owner = proc->symtb ? proc->symtb->owner : nullptr;
    return sym_IsUdtClass(owner) ? owner : nullptr;
}

// The body was accepted: the code before the exit that every kind of
// procedure gets.
void finishAcceptedBody(AST_NODE* node, bool programEnd, bool& accepted) {
    // Runs after the exit label was added, so statements appended here are reached by falling off
    // the end as well as by a jump to that label.
    SYMBOL* proc = node->sym;
    bool naked = isNaked(proc);
    if (!naked && (proc->pattrib & SYM_PROC_FLAGS_DESTRUCTOR)) ast_BuildDtorEpilogue(proc);
    if (!naked && (proc->pattrib & SYM_PROC_FLAGS_DELETINGDTOR)) ast_BuildDeletingDtorTail(proc);
    // A bad branch clears the caller's flag. The remaining code is still added, but ast_ProcEnd
    // then walks the body without output.
    if (node->block.breakHead) accepted = ast_CheckScopeBranches(node);
    ast_GosubProcExit(proc);
    // The anchor moves on with each insertion, which keeps the start code in order. With all
    // options on, a body of L, S becomes L, profile hook, module name, function name, result
    // constructor, S.
    AST_NODE* at = node->l;
    if (!naked) {
        at = ast_AddProfileHook(at);
        at = ast_AddErrorLocation(at, proc);
    }
    if (programEnd && node->block.isModLevel) rtl_ProgramEnd(nullptr);
    if (!naked && sym_ProcHasResult(proc)) {
        ast_InitUdtResult(at, proc);
        ast_AddResultLoad(proc);
    }
}

}  // namespace

// ---- the procedure list and the global-initialiser registry ------------------------------------

void ast_ProcsInit() {
    astCtx.procHead = astCtx.procTail = nullptr;
    astCtx.proc = nullptr;
    list_Init(&astCtx.globInits, kGlobInitsPerChunk, sizeof(AST_GLOBINIT), LIST_FLAG_FREE | LIST_FLAG_LINK);
    astCtx.globInitCount = 0;
    astCtx.globDtorCount = 0;
}

void ast_ProcsEnd() {
    list_End(&astCtx.globInits);
    astCtx.globInitCount = astCtx.globDtorCount = 0;
    astCtx.procHead = astCtx.procTail = nullptr;
    astCtx.proc = nullptr;
}

// Appending keeps the order in which bodies were begun, and ast_FlushDeferredProcs works through
// the list in that order.
AST_NODE* ast_NewProcNode() {
    AST_NODE* n = ast_NewNode(AST_CLASS_PROC, DTYPE_INVALID, nullptr);
    n->prev = astCtx.procTail;
    if (astCtx.procTail) astCtx.procTail->next = n;
    else astCtx.procHead = n;
    astCtx.procTail = n;
    return n;
}

void ast_DeleteProcNode(AST_NODE* proc) {
    if (!proc) return;
    if (proc->prev) proc->prev->next = proc->next;
    else astCtx.procHead = proc->next;
    if (proc->next) proc->next->prev = proc->prev;
    else astCtx.procTail = proc->prev;
    // The current pointers must not outlive the node. ast_FlushProc sets them to the list head
    // again after the deletion.
    if (astCtx.proc == proc) astCtx.proc = nullptr;
    if (astCtx.block == proc) astCtx.block = nullptr;
    ast_DelNode(proc);
}

SYMBOL* ast_CurrentProc() { return astCtx.proc ? astCtx.proc->sym : nullptr; }

// ---- statements -------------------------------------------------------------------------------

AST_NODE* ast_PrepareStatement(AST_NODE* tree) {
    // The steps may replace the root or leave no tree at all, so callers have to go on with the
    // returned pointer and not with the one they passed.
    if (!tree) return nullptr;
    if (tree->cls == AST_CLASS_CALL && tree->call.dropResult && dtype_Type(tree->dtype) != DTYPE_BASE_ANY)
        ast_SetTreeType(tree, DTYPE_BASE_ANY, nullptr);
    tree = ast_ExpandTypeInis(tree);
    tree = ast_LowerBitfields(tree);
    tree = ast_OptimizeTree(tree);
    tree = ast_OptimizeAssign(tree);
    tree = ast_LowerStringConcat(tree);
    tree = ast_AddCheckResumePoints(tree);
    // The destructor calls are linked into the same root, so the temporaries end with the
    // statement that made them and not at some later one.
    if (tree && astCtx.flushTemps) tree = ast_Link(tree, ast_BuildTempDtors(nullptr), 0);
    return tree;
}

AST_NODE* ast_AddStatement(AST_NODE* tree) {
    if (!tree) return nullptr;
    // The tree belongs to this function from here on: with no current body it is deleted, and the
    // caller must not use it again.
    if (!astCtx.proc) {
        ast_DeleteTree(tree);
        return nullptr;
    }
    tree = ast_PrepareStatement(tree);
    if (!tree) return nullptr;
    linkAfter(astCtx.proc, tree, astCtx.proc->r);
    return tree;
}

// A null anchor puts the statement at the very beginning. Any other anchor must be a statement
// root of the current procedure, since that procedure's head and tail are the ones updated.
AST_NODE* ast_AddStatementAfter(AST_NODE* tree, AST_NODE* after) {
    if (!tree) return nullptr;
    if (!astCtx.proc) {
        ast_DeleteTree(tree);
        return nullptr;
    }
    tree = ast_PrepareStatement(tree);
    if (!tree) return nullptr;
    linkAfter(astCtx.proc, tree, after);
    return tree;
}

void ast_AddDeclStatement(AST_NODE* tree) {
    AST_NODE* proc = astCtx.proc;
    if (!tree) return;
    if (!proc) {
        ast_DeleteTree(tree);
        return;
    }
    // A declaration is inserted ahead of statements already in the body. With the flag set,
    // ast_PrepareStatement would attach the pending temporaries' destructors to it, before the
    // code that uses them.
    bool flush = astCtx.flushTemps;
    astCtx.flushTemps = false;
    // The first declaration goes behind the first statement, each later one behind its
    // predecessor. Adding A and then B to L, S gives L, A, B, S.
    AST_NODE* after = proc->block.declPoint ? proc->block.declPoint : proc->l;
    AST_NODE* stmt = after ? ast_AddStatementAfter(tree, after) : ast_AddStatement(tree);
    astCtx.flushTemps = flush;
    if (stmt) proc->block.declPoint = stmt;
}

// Labels, declarations and other marker nodes are passed over. A null procedure, or a body made of
// nothing else, gives null.
AST_NODE* ast_FirstRealStatement(AST_NODE* proc) {
    for (AST_NODE* s = proc ? proc->l : nullptr; s; s = s->next) {
        switch (s->cls) {
            case AST_CLASS_NOP:
            case AST_CLASS_LABEL:
            case AST_CLASS_DECL:
            case AST_CLASS_LIT:
            case AST_CLASS_DATASTMT:
            case AST_CLASS_DBG: continue;
            default: return s;
        }
    }
    return nullptr;
}

// ---- begin and end of a body --------------------------------------------------------------------

bool ast_DeclareParamVars(SYMBOL* proc) { return sym_ProcBodyAddParamVars(proc); }

void ast_ProcBegin(SYMBOL* proc, bool isModLevel) {
    AST_NODE* n = ast_NewProcNode();
    n->sym = proc;
    // The table is emptied before anything is declared, because parameter variables, the result
    // variable and labels come later.
    proc->proc.locals = SYM_SYMTB{proc, nullptr, nullptr};
    SYM_PROCEXT* ext = sym_ProcGetExt(proc);
    ext->srcFile = coreEnv.fileNameStored;
    n->block.isModLevel = isModLevel;
    // Has to precede the first ast_AddStatement, which appends to the current procedure and would
    // delete the tree if there were none.
    enterBody(n);
    // module-level declarations go on to the tables they belong to; the
    // body of any other procedure gets a table of its own for its locals
    if (isModLevel) sym_NestEnter(proc, false);
    else sym_ProcBodyBegin(proc);
    n->block.initLabel = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    // Created now so that jumps out of the body can name it; the label node itself is added by
    // ast_ProcEnd.
    n->block.exitLabel = sym_AddLabel(nullptr, 0);
    n->block.stmtBegin = coreEnv.stmtCount;
    irCtx.be.NoteProcStart(proc);
    bool naked = isNaked(proc);
    if (!naked) {
        // Comes before the program start code below, which reads the variables of the first and
        // last parameter.
        ast_DeclareParamVars(proc);
        if (sym_ProcHasResult(proc)) sym_AddResultVar(proc);
    }
    // Null means nothing to restore. ast_AddErrorLocation adds restoring code at the end of the
    // body just for the fields that were filled in the meantime.
    ext->savedErrHandler = nullptr;
    ext->savedModName = nullptr;
    ext->savedFuncName = nullptr;
    ext->bodystmt = coreEnv.stmtCount;
    if (proc->state & SYM_STATE_MAINPROC) {
        coreEnv.programInitNode = rtl_ProgramInit(varOfParam(proc->proc.params.head), varOfParam(proc->proc.params.tail));
    } else if (!naked && (proc->pattrib & (SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_DELETINGDTOR))) {
        if (SYMBOL* udt = ownerUdt(proc)) ast_AddStatement(ast_BuildVptrInit(udt, proc));
    }
    ast_AddStatement(ast_NewLabel(n->block.initLabel, true));
}

// Returns false without a current body, with undefined labels or with a rejected scope branch.
// Errors counted elsewhere also keep the body from being emitted, but do not change the returned
// value.
bool ast_ProcEnd(bool programEnd) {
    AST_NODE* n = astCtx.proc;
    if (!n) return false;
    SYMBOL* proc = n->sym;
    // Ending one body can begin and end another. The counter lets the outermost call alone start a
    // flush; at nesting 2 an accepted procedure stays listed for ast_FlushDeferredProcs.
    ++astCtx.procEndNesting;
    n->block.stmtEnd = coreEnv.stmtCount;
    bool naked = isNaked(proc);

    if (err_Count() == 0) {
        if ((proc->pattrib & SYM_PROC_FLAGS_CONSTRUCTOR) && !naked && !(proc->state & SYM_STATE_BASECTORCALLED)) {
            // Set before the prologue is built, so the prologue is not added a second time.
            proc->state |= SYM_STATE_BASECTORCALLED;
            ast_BuildCtorPrologue(n, proc);
        }
        // These calls stand before the exit label: falling off the end runs them, while a jump to
        // the label lands behind them.
        ast_AddScopeDestructors(proc->proc.locals.tail);
    }
    ast_AddStatement(ast_NewLabel(n->block.exitLabel, true));

    bool accepted = sym_CheckUndefinedProcLabels(proc->proc.locals.head) == 0;
    if (accepted) finishAcceptedBody(n, programEnd, accepted);
    irCtx.be.NoteProcFinish(proc);

    bool flushNow = false;
    // Read after finishAcceptedBody, because that step can report errors of its own, such as a
    // result type without a default constructor.
    bool failed = err_Count() > 0 || !accepted;
    if (!failed) {
        proc->state |= AST_PROCSTATE_BODYOK;
        if (astCtx.procEndNesting == 1) {
            if (n->block.isModLevel) {
                flushNow = true;
            } else {
                bool waitsForTypes =
                    sym_ProcHasFwdRefs(proc) && !core_BackendIsGas();
                // A public procedure can go out at once. A private one waits until the end of the
                // module, when it is known whether anything refers to it. Bodies with forward
                // references also wait, except with the gas backend.
                flushNow = !(proc->attrib & SYM_ATTR_PRIVATE) && !waitsForTypes;
            }
        }
    }
    // the locals leave the hash tables; they stay listed until the flush
    sym_ProcBodyEnd(proc, true);

    if (failed) {
        // walked at once without output, while its symbols still exist
        ast_FlushProc(n, false);
    } else {
        // Done before any flush, since loading consumes the trees. Procedures that stay listed get
        // it here too and are not visited again for it.
        if (core_GetOption(CORE_OPT_VECTORIZE) > 0 && core_BackendIsGas())
            ast_Vectorize(n->l);
        if (flushNow) {
            // The module-level node is itself in the list, so the deferred flush takes it along
            // with the others. Either call deletes n, which must not be used afterwards.
            if (n->block.isModLevel) ast_FlushDeferredProcs();
            else ast_FlushProc(n, true);
        }
    }
    backToModuleLevel();
    --astCtx.procEndNesting;
    return accepted;
}

// ---- hand-over to the code generator ---------------------------------------------------------------

void ast_FlushProc(AST_NODE* node, bool emit) {
    SYMBOL* proc = node->sym;
    // Called before the contexts are set: a procedure flushed in there would leave the current
    // procedure and the emit flag changed.
    if (emit) ast_FlushStaticDtorProcs(proc);
    enterBody(node);
    // With the flag off the load handlers still run and free their operands, but backend
    // operations are skipped. That is how a rejected or unneeded body is released.
    astCtx.doEmit = emit;
    // temporaries made while the body is loaded go to a table of its own
    sym_ProcBodyBegin(proc);
    if (emit) {
        proc->state |= AST_PROCSTATE_EMITTED;
        irCtx.be.ProcPrologue(proc, node->block.initLabel);
        ast_DeclareScopeVars(proc->proc.locals.head);
    }
    for (AST_NODE* s = node->l; s;) {
        // Read first, because the statement is deleted before the loop moves on.
        AST_NODE* next = s->next;
        ast_Load(s);
        ast_DelNode(s);
        s = next;
    }
    node->l = node->r = nullptr;
    if (emit) {
        irCtx.be.ProcEpilogue(proc, node->block.initLabel, node->block.exitLabel);
        irCtx.be.DeclareScopeStatics(proc->proc.locals.head);
    }
    sym_ProcBodyEnd(proc, false);
    ast_DeleteProcNode(node);
    astCtx.doEmit = true;
    astCtx.proc = astCtx.procHead;
    astCtx.block = astCtx.procHead;
}

// The two labels allowed are the init and exit labels that every finished body has. A third label
// or a node of another class makes the body non-empty.
bool ast_ProcIsEmpty(AST_NODE* proc) {
    int64_t count = 0;
    for (AST_NODE* s = proc->l; s; s = s->next) {
        if (s->cls != AST_CLASS_LABEL || ++count > 2) return false;
    }
    return true;
}

void ast_FlushDeferredProcs() {
    // Has to come before the loop, so that procedures it adds to the list are flushed as well.
    ast_BuildGlobalInitProcs();
    // ast_FlushProc deletes the node it is given, emitted or not, so the head advances and the
    // loop ends.
    while (AST_NODE* n = astCtx.procHead) {
        SYMBOL* p = n->sym;
        bool emit = false;
        if (p->state & AST_PROCSTATE_BODYOK) {
            bool referenced = (p->state & SYM_STATE_ACCESSED) != 0;
            bool emptyModCtor = (p->state & SYM_STATE_MODLEVELPROC) && ast_ProcIsEmpty(n);
            // Public procedures go out regardless. A private one must be referenced, and if it is
            // a module-level procedure holding just its two labels, it is dropped even then.
            emit = !(p->attrib & SYM_ATTR_PRIVATE) || (referenced && !emptyModCtor);
        }
        ast_FlushProc(n, emit);
    }
}

// ---- code added at the start and the end of a body -------------------------------------------------

AST_NODE* ast_AddProfileHook(AST_NODE* stmt) {
    // Returning the anchor unchanged lets the caller chain its next insertion whether or not a
    // hook was added.
    if (!core_GetOption(CORE_OPT_PROFILE) || core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_DOS) return stmt;
    AST_NODE* added = ast_AddStatementAfter(rtl_ProfileMcount(), stmt);
    return added ? added : stmt;
}

AST_NODE* ast_AddErrorLocation(AST_NODE* stmt, SYMBOL* proc) {
    if (core_GetOption(CORE_OPT_ERRLOCATION)) {
        AST_NODE* mod = rtl_ErrorSetModName(proc, ast_NewStringLiteral(coreEnv.fileName.c_str()));
        if (AST_NODE* added = ast_AddStatementAfter(mod, stmt)) stmt = added;
        AST_NODE* fn = rtl_ErrorSetFuncName(proc, ast_NewStringLiteral(sym_ProcDisplayName(proc)));
        if (AST_NODE* added = ast_AddStatementAfter(fn, stmt)) stmt = added;
    }
    // From here on statements are appended at the end of the body. Each field is cleared after
    // use, so its value is restored once.
    SYM_PROCEXT* ext = sym_ProcGetExt(proc);
    if (SYMBOL* saved = ext->savedFuncName) {
        ast_AddStatement(rtl_ErrorSetFuncName(nullptr, ast_NewVar(saved, 0, DTYPE_INVALID, nullptr)));
        ext->savedFuncName = nullptr;
    }
    if (SYMBOL* saved = ext->savedModName) {
        ast_AddStatement(rtl_ErrorSetModName(nullptr, ast_NewVar(saved, 0, DTYPE_INVALID, nullptr)));
        ext->savedModName = nullptr;
    }
    if (SYMBOL* saved = ext->savedErrHandler) {
        rtl_ErrorSetHandler(ast_NewVar(saved, 0, DTYPE_INVALID, nullptr), false);
        ext->savedErrHandler = nullptr;
    }
    return stmt;
}

void ast_InitUdtResult(AST_NODE* stmt, SYMBOL* proc) {
    if (dtype_Type(proc->dtype) != DTYPE_BASE_UDT || (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF)) return;
    int64_t style = sym_ProcGetExt(proc)->resultStyle;
    // A function that sets its result through RETURN alone needs no constructed result beforehand.
    // If it also assigns to the result, or does neither, the object has to exist first.
    if ((style & SYM_RESULTSTYLE_RETURN) && !(style & SYM_RESULTSTYLE_ASSIGN)) return;
    SYMBOL* udt = proc->subtype;
    SYMBOL* result = sym_ProcGetResultVar(proc);
    if (sym_UdtGetDefCtor(udt)) {
        // Inserted behind the start code, so the object is constructed before the body's own
        // statements touch it.
        if (result) ast_AddStatementAfter(ast_BuildDefCtorCall(udt, ast_BuildProcResultRef(proc, result)), stmt);
    } else if (sym_UdtGetCtor(udt)) {
        err_Report(184);
    }
}

void ast_AddResultLoad(SYMBOL* proc) {
    SYMBOL* result = sym_ProcGetResultVar(proc);
    if (!result) return;
    // The real type, where one is set, replaces the declared one, because the value has to be
    // loaded in the form in which it is actually returned.
    DTYPE real = proc->proc.realtype != DTYPE_INVALID ? proc->proc.realtype : proc->dtype;
    SYMBOL* realSub = proc->proc.realtype != DTYPE_INVALID ? proc->proc.realsubtype : proc->subtype;
    bool byref = (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) != 0;
    if (byref || dtype_Type(proc->dtype) != DTYPE_BASE_STRING) {
        ast_AddStatement(ast_NewLoad(ast_NewVar(result, 0, real, realSub), real, true));
        return;
    }
    // A string result held in a local variable is turned into a temporary that outlives the body.
    // Backends other than gas get an explicit load of it; for gas the call tree is added as it is.
    AST_NODE* tree = rtl_StrAllocTempResult(ast_NewVar(result, 0, DTYPE_INVALID, nullptr));
    if (tree && !core_BackendIsGas()) tree = ast_NewLoad(tree, proc->dtype, true);
    ast_AddStatement(tree);
}
