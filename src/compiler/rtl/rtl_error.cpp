// Runtime-error checks, ERROR, ERR, ON [LOCAL] ERROR GOTO, RESUME [NEXT] and
// the module and procedure names recorded for error messages.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "lexer/lex.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"

// Declares the error procedures of the runtime and generates the code around them. A checked call
// is followed by a test and a jump to the handler address that the runtime returns, with resume
// labels placed around it when that option is on. ON LOCAL ERROR keeps the earlier handler in a
// temporary of the procedure, listed in rtlCtx.savedHandlers, and the exit code passes that same
// temporary back to rtl_ErrorSetHandler to restore it. The module and procedure name setters store
// the result of their calls in temporaries recorded with the procedure.
const RTL_PROC_ENTRY rtlErrorTable[] = {
    rtl_Row("zv_ErrorThrowAt", nullptr, kAnyPtr, kCdecl, 0,
            {rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcAnyPtr), rtl_ByVal(kcAnyPtr)}),
    rtl_Row("zv_ErrorThrowEx", nullptr, kAnyPtr, kCdecl, 0,
            {rtl_ByVal(kcLong), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcAnyPtr), rtl_ByVal(kcAnyPtr)}),
    rtl_Row("zv_ErrorSetHandler", nullptr, kAnyPtr, kDefault, 0, {rtl_ByVal(kAnyPtr)}),
    rtl_Row("zv_ErrorGetNum", nullptr, kLong, kDefault, 0),
    rtl_Row("zv_ErrorSetNum", nullptr, kLong, kDefault, 0, {rtl_ByVal(kcLong)}),
    rtl_Row("zv_ErrorResume", nullptr, kAnyPtr, kCdecl, 0),
    rtl_Row("zv_ErrorResumeNext", nullptr, kAnyPtr, kCdecl, 0),
    rtl_Row("erl", "zv_ErrorGetLineNum", kLong, kDefault, 0),
    rtl_Row("erfn", "zv_ErrorGetFuncName", kZstrPtr, kDefault, RTL_OPT_QBPREFIX),
    rtl_Row("ermn", "zv_ErrorGetModName", kZstrPtr, kDefault, RTL_OPT_QBPREFIX),
    rtl_Row("zv_ErrorSetModName", nullptr, kZstrPtr, kDefault, 0, {rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_ErrorSetFuncName", nullptr, kZstrPtr, kDefault, 0, {rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_Assert", nullptr, kAny, kDefault, RTL_OPT_OVERLOADED,
            {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcInt), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_Assert", "zv_AssertW", kAny, kDefault, RTL_OPT_OVERLOADED,
            {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcWstrPtr)}),
    rtl_Row("zv_AssertWarn", nullptr, kAny, kDefault, RTL_OPT_OVERLOADED,
            {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcZstrPtr)}),
    rtl_Row("zv_AssertWarn", "zv_AssertWarnW", kAny, kDefault, RTL_OPT_OVERLOADED,
            {rtl_ByVal(kcZstrPtr), rtl_ByVal(kcLong), rtl_ByVal(kcZstrPtr), rtl_ByVal(kcWstrPtr)}),
    rtl_EndOfTable(),
};

void rtl_ErrorModInit() { rtl_AddProcs(rtlErrorTable); }
void rtl_ErrorModEnd() {}

// ---- error checks and throws ----------------------------------------------------------------------

namespace {

// A label is wrapped in a variable node so that its address can be taken like that of any other
// symbol.
AST_NODE* labelAddress(SYMBOL* label) { return ast_NewAddressOf(ast_NewVar(label, 0, DTYPE_INVALID, nullptr)); }
AST_NODE* uintZero() { return ast_NewIntConst(0, kUInt, nullptr); }
bool resumeSupport() { return core_GetOption(CORE_OPT_RESUMEERR) != 0; }

// What a saved-handler temporary holds until the save has run: no handler
// address can be all ones.
AST_NODE* unsavedMark() { return ast_NewIntConst(-1, kAnyPtr, nullptr); }

// Appends: unless temp still holds the unsaved mark, zv_ErrorSetHandler (temp).
void appendRestore(SYMBOL* temp, AST_NODE* address) {
    SYMBOL* skip = sym_AddLabel(nullptr, 0);
    AST_NODE* call = rtl_BuildCall(RTL_PROC_ERRORSETHANDLER, {address});
    // Nothing has been appended yet, so a failure leaves the code as it was, with no jump to a
    // label that is never placed.
    if (!skip || !call) {
        ast_DeleteTree(call);
        return;
    }
    // Jumps over the restore when the mark is still there. Without the test, a procedure that left
    // before its ON LOCAL ERROR ran would install the all-ones mark as the handler.
    rtl_Append(ast_NewBinaryOp(AST_OP_EQ, ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), unsavedMark(), skip, 0));
    rtl_Append(call);
    rtl_Append(ast_NewLabel(skip, true));
}

// The procedure-level temporary that saves the handler, set to the unsaved
// mark when the procedure is entered.
SYMBOL* newSavedHandler() {
    // Procedure scope is needed because ON LOCAL ERROR may stand in an inner block, while the
    // value is read at the exit of the procedure.
    SYMBOL* temp = sym_AddTempVarEx(kAnyPtr, nullptr, SYM_NEWOPT_PROCSCOPE);
    if (!temp) return nullptr;
    temp->attrib |= SYM_ATTR_TEMPVAR;
    ast_AddDeclStatement(ast_BuildVarAssign(temp, unsavedMark(), 0));
    // The list is how rtl_ErrorSetHandler later tells a restore at the exit from an ordinary
    // handler address held in a variable.
    rtlCtx.savedHandlers.push_back(temp);
    return temp;
}

AST_NODE* saveNameCall(int64_t id, SYMBOL* proc, AST_NODE* name, SYMBOL* SYM_PROCEXT::*slot) {
    AST_NODE* call = rtl_BuildCall(id, {name});
    // Without a procedure there is nowhere to record a temporary, so the bare call is returned and
    // its result is not kept.
    if (!call || !proc) return call;
    SYMBOL* temp = sym_AddTempVar(kZstrPtr, nullptr);
    if (!temp) return rtl_Drop(call);
    // The member pointer lets one helper serve both the module name and the procedure name. The
    // caller gets the assignment back unappended and decides where it goes.
    sym_ProcGetExt(proc)->*slot = temp;
    return ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), call, 0);
}

}  // namespace

// Returns the call wrapped according to two options: unchanged when both are off, behind a resume
// label when only resuming is on, and with a test and a jump to the handler when checks are on.
AST_NODE* rtl_AddErrorCheck(AST_NODE* call) {
    bool check = core_GetOption(CORE_OPT_ERRCHECK) != 0;
    bool resume = resumeSupport();
    if (!call || (!check && !resume)) return call;

    AST_NODE* tree = nullptr;
    SYMBOL* resumeLabel = nullptr;
    if (resume) {
        resumeLabel = sym_AddLabel(nullptr, 0);
        // The label stands before the call, so that RESUME carries out the failing call again.
        if (resumeLabel) tree = ast_NewLabel(resumeLabel, true);
    }
    if (!check) return ast_Link(tree, call, 0);

    // if call() = 0 then go to next; jump to the handler zv_ErrorThrowAt answers; next:
    SYMBOL* next = sym_AddLabel(nullptr, 0);
    if (!next) return ast_Link(tree, call, 0);
    // Zero means success and branches to next. Any other result falls through to the throw.
    AST_NODE* test = ast_NewBinaryOp(AST_OP_EQ, call, rtl_IntConst(0), next, 0);
    if (!test) return ast_Link(tree, call, 0);
    tree = ast_Link(tree, test, 0);
    tree = ast_Link(tree, ast_NewBranch(AST_OP_JUMPPTR, nullptr, rtl_ErrorThrowAt(resumeLabel, next)), 0);
    return ast_Link(tree, ast_NewLabel(next, true), 0);
}

// The arguments follow the row of zv_ErrorThrowAt: line, source file, address to resume at,
// address to continue at. The result is the handler's address, which the caller has to jump to.
AST_NODE* rtl_ErrorThrowAt(SYMBOL* resumeLabel, SYMBOL* resumeNextLabel) {
    AST_NODE* call = rtl_NewCall(RTL_PROC_ERRORTHROWAT);
    if (!call) return nullptr;
    rtl_ArgInt(call, lex_LineNum());
    rtl_Arg(call, ast_NewStringLiteral(coreEnv.fileName.c_str()));
    rtl_Arg(call, resumeLabel ? labelAddress(resumeLabel) : uintZero());
    // The next label exists even without resume support, because the success branch needs it, so
    // the option is tested here as well. The resume label needs no such test, as rtl_AddErrorCheck
    // creates it only with the option on.
    rtl_Arg(call, resumeNextLabel && resumeSupport() ? labelAddress(resumeNextLabel) : uintZero());
    return call;
}

// Emits the resume label, the throwing call, the jump to the address it returns, and the next
// label. RESUME thus evaluates the error code again, and RESUME NEXT continues behind the
// statement.
void rtl_ErrorThrow(AST_NODE* code, int64_t line, const char* module) {
    SYMBOL* resume = sym_AddLabel(nullptr, 0);
    SYMBOL* next = sym_AddLabel(nullptr, 0);
    if (!resume || !next) {
        ast_DeleteTree(code);
        return;
    }
    bool withAddresses = resumeSupport();
    AST_NODE* call = rtl_BuildCall(RTL_PROC_ERRORTHROWEX, {code, rtl_IntConst(line), ast_NewStringLiteral(module),
                                                           withAddresses ? labelAddress(resume) : uintZero(),
                                                           withAddresses ? labelAddress(next) : uintZero()});
    if (!call) {
        rtl_Append(ast_NewLabel(resume, true));
        return;
    }
    // The code's temporaries are destroyed after the call, before the jump
    // to the handler; a statement of the label alone would destroy them
    // before they are made.
    AST_NODE* dtors = ast_BuildTempDtors(nullptr);
    // A temporary for the handler address is made only if there is something to destroy between
    // the call and the jump; otherwise the jump can use the call's result directly.
    SYMBOL* target = dtors ? sym_AddTempVar(kAnyPtr, nullptr) : nullptr;
    if (!target) {
        rtl_Append(ast_NewLabel(resume, true));
        rtl_Append(ast_Link(ast_NewBranch(AST_OP_JUMPPTR, nullptr, call), dtors, 0));
    } else {
        AST_NODE* store = ast_NewAssign(ast_NewVar(target, 0, DTYPE_INVALID, nullptr), call, 0);
        // Label, store and destructors are linked into one tree and appended as one statement, so
        // that the cleanup comes after the store.
        rtl_Append(ast_Link(ast_Link(ast_NewLabel(resume, true), store, 0), dtors, 0));
        rtl_Append(ast_NewBranch(AST_OP_JUMPPTR, nullptr, ast_NewVar(target, 0, DTYPE_INVALID, nullptr)));
    }
    rtl_Append(ast_NewLabel(next, true));
}

void rtl_ErrorSetHandler(AST_NODE* address, bool local) {
    // the exit of a procedure gives back the handler its ON LOCAL ERROR saved,
    // but only when that statement ran
    SYMBOL* var = ast_NodeClass(address) == AST_CLASS_VAR ? ast_NodeSymbol(address) : nullptr;
    auto& saved = rtlCtx.savedHandlers;
    if (!local && var) {
        for (auto it = saved.begin(); it != saved.end(); ++it) {
            if (*it != var) continue;
            // The entry is removed once matched, so the list holds only temporaries whose restore
            // has not been generated yet.
            saved.erase(it);
            appendRestore(var, address);
            return;
        }
    }

    AST_NODE* call = rtl_BuildCall(RTL_PROC_ERRORSETHANDLER, {address});
    if (!call) return;
    SYMBOL* proc = coreEnv.currentProc;
    // A plain ON ERROR, and a local one in the main procedure or outside a procedure, just sets
    // the handler; there is no procedure exit that would have to give the old one back.
    if (!local || !proc || proc == coreEnv.mainProc) {
        rtl_Append(call);
        return;
    }
    // A reference into the procedure's own record, so all its ON LOCAL ERROR statements share one
    // temporary, created by the first of them.
    SYMBOL*& temp = sym_ProcGetExt(proc)->savedErrHandler;
    if (!temp) temp = newSavedHandler();
    SYMBOL* previous = temp ? sym_AddTempVar(kAnyPtr, nullptr) : nullptr;
    SYMBOL* done = sym_AddLabel(nullptr, 0);
    if (!previous || !done) {
        rtl_Append(call);
        return;
    }
    // whichever ON LOCAL ERROR of the procedure runs first saves the handler
    // in force before it, once: a later one, or the same one run again in a
    // loop, would save the procedure's own handler
    rtl_Append(ast_NewAssign(ast_NewVar(previous, 0, DTYPE_INVALID, nullptr), call, 0));
    // On the first run the temporary still holds -1, so the code falls through and stores the
    // previous handler. On a second run it holds an address, the jump to done is taken and the
    // stored handler stays.
    rtl_Append(ast_NewBinaryOp(AST_OP_NE, ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), unsavedMark(), done, 0));
    rtl_Append(ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr),
                             ast_NewVar(previous, 0, DTYPE_INVALID, nullptr), 0));
    rtl_Append(ast_NewLabel(done, true));
}

AST_NODE* rtl_ErrorGetNum() { return rtl_BuildCall(RTL_PROC_ERRORGETNUM, {}); }

void rtl_ErrorSetNum(AST_NODE* code) { rtl_Append(rtl_BuildCall(RTL_PROC_ERRORSETNUM, {code})); }

void rtl_ErrorResume(bool next) {
    AST_NODE* call = rtl_BuildCall(next ? RTL_PROC_ERRORRESUMENEXT : RTL_PROC_ERRORRESUME, {});
    // The runtime only answers where to continue, so its result has to be jumped to for RESUME to
    // take effect.
    if (call) rtl_Append(ast_NewBranch(AST_OP_JUMPPTR, nullptr, call));
}

AST_NODE* rtl_ErrorSetModName(SYMBOL* proc, AST_NODE* name) {
    return saveNameCall(RTL_PROC_ERRORSETMODNAME, proc, name, &SYM_PROCEXT::savedModName);
}

AST_NODE* rtl_ErrorSetFuncName(SYMBOL* proc, AST_NODE* name) {
    return saveNameCall(RTL_PROC_ERRORSETFUNCNAME, proc, name, &SYM_PROCEXT::savedFuncName);
}
