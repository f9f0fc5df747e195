// The stack of open block statements: push, check of the top and pop, the
// test whether a statement may stand in the innermost block, the dispatcher
// of the block keywords and their closers, END, EXIT and CONTINUE, and the
// report of a block left open at the end of the main file.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_compound.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// The innermost-of-kind pointer of the kinds that chain their records.
COMPOUND_STMT** innermostOf(int64_t kind) {
    // Returns the address of the pointer, so that push and pop can both change it. TOKEN_FUNCTION
    // stands for every kind of procedure body. IF, SCOPE, NAMESPACE and EXTERN have no chain and
    // are known only by their place on the stack.
    switch (kind) {
        case TOKEN_FOR: return &parserCtx.forStmt;
        case TOKEN_DO: return &parserCtx.doStmt;
        case TOKEN_WHILE: return &parserCtx.whileStmt;
        case TOKEN_SELECT: return &parserCtx.selectStmt;
        case TOKEN_FUNCTION: return &parserCtx.procStmt;
        case TOKEN_WITH: return &parserCtx.withStmt;
        default: return nullptr;
    }
}

// The closer the innermost block of the kind expects.
int64_t missingCloserError(const COMPOUND_STMT* top) {
    switch (top->kind) {
        case TOKEN_IF: return 32;
        case TOKEN_SELECT: return 35;
        case TOKEN_SCOPE: return 95;
        case TOKEN_WITH: return 60;
        case TOKEN_NAMESPACE: return 121;
        case TOKEN_EXTERN: return 124;
        case TOKEN_DO: return 29;
        case TOKEN_WHILE: return 30;
        case TOKEN_FOR: return 13;
        case TOKEN_FUNCTION:
            // All procedure bodies share one block kind, so the keyword that opened this one
            // selects the message; PROPERTY takes the default.
            switch (top->proc.procKeyword) {
                case TOKEN_SUB: return 125;
                case TOKEN_FUNCTION: return 126;
                case TOKEN_CONSTRUCTOR: return 127;
                case TOKEN_DESTRUCTOR: return 128;
                case TOKEN_OPERATOR: return 129;
                default: return 130;
            }
        // No message is known for the kind; parser_CompoundReportUnclosed then returns false
        // without reporting.
        default: return 0;
    }
}

// A closer met with nothing open.
int64_t closerWithoutOpenerError(int64_t kind) {
    // Keyed by the block kind, not by the closing keyword: a NEXT without a loop is looked up as
    // TOKEN_FOR and gives 107.
    switch (kind) {
        case TOKEN_DO: return 106;
        case TOKEN_FOR: return 107;
        case TOKEN_WHILE: return 108;
        case TOKEN_WITH: return 109;
        case TOKEN_IF: return 110;
        case TOKEN_SELECT: return 111;
        case TOKEN_FUNCTION: return 112;
        case TOKEN_SCOPE: return 113;
        case TOKEN_NAMESPACE: return 114;
        case TOKEN_EXTERN: return 115;
        default: return 17;
    }
}

// The keywords that may follow END or EXIT to name a procedure body, whichever kind is really
// open.
bool isProcKeyword(int64_t id) {
    switch (id) {
        case TOKEN_SUB: case TOKEN_FUNCTION: case TOKEN_CONSTRUCTOR: case TOKEN_DESTRUCTOR: case TOKEN_OPERATOR:
        case TOKEN_PROPERTY:
            return true;
        default:
            return false;
    }
}

bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

// A block opener whose block may stand here runs; else its whole block is
// skipped and the statement counts as not taken.
bool openBlock(void (*parse)(), int64_t open, int64_t close) {
    if (parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
        parse();
        return true;
    }
    // The block is skipped up to its closer, so that the closer is not met later with no matching
    // record on the stack.
    parser_SkipBlock(open, close, 0);
    return false;
}

// The loop kinds EXIT and CONTINUE name: their innermost record and errors.
struct LOOP_KIND {
    int64_t keyword;
    // A pointer to member, so the constant table can refer to whichever record is innermost at the
    // time of use.
    COMPOUND_STMT* PARSER_CONTEXT::*innermost;
    int64_t outside;      // none open
    int64_t expected;     // "," not followed by the same keyword
    int64_t noOuter;      // "," with no outer record of the kind
};

// For FOR: "EXIT FOR" with no loop open gives 239, "EXIT FOR, DO" gives 243, and "EXIT FOR, FOR"
// inside a single loop gives 247.
const LOOP_KIND kLoopKinds[] = {
    {TOKEN_FOR, &PARSER_CONTEXT::forStmt, 239, 243, 247},
    {TOKEN_DO, &PARSER_CONTEXT::doStmt, 240, 244, 248},
    {TOKEN_WHILE, &PARSER_CONTEXT::whileStmt, 241, 245, 249},
    {TOKEN_SELECT, &PARSER_CONTEXT::selectStmt, 242, 246, 250},
};

// CONTINUE passes withSelect as false, since a SELECT has nothing to repeat; the null result then
// becomes error 252.
const LOOP_KIND* loopKindOf(int64_t id, bool withSelect) {
    for (const LOOP_KIND& k : kLoopKinds)
        if (k.keyword == id && (withSelect || id != TOKEN_SELECT)) return &k;
    return nullptr;
}

// The record named by "FOR[, FOR ...]" at the current token, the keywords
// skipped; null after reporting the error.
COMPOUND_STMT* namedLoop(const LOOP_KIND& kind) {
    // The outer links join records of one kind only, so blocks of other kinds in between are
    // passed over. In three nested FOR loops "FOR, FOR" starts at the innermost and takes one
    // step, to the middle loop.
    COMPOUND_STMT* stmt = parserCtx.*kind.innermost;
    if (!stmt) {
        err_Report(kind.outside);
        return nullptr;
    }
    parser_SkipKeyword();
    while (lex_CurrentToken(0) == ',') {
        lex_SkipToken(0);
        if (lex_CurrentToken(0) != kind.keyword) {
            err_Report(kind.expected);
            return nullptr;
        }
        stmt = stmt->outer;
        if (!stmt) {
            err_Report(kind.noOuter);
            return nullptr;
        }
        parser_SkipKeyword();
    }
    return stmt;
}

// Block kinds that EXIT cannot name give null, which the caller treats as a failed statement.
SYMBOL* exitLabelOf(const COMPOUND_STMT* stmt) {
    switch (stmt->kind) {
        case TOKEN_FOR: return stmt->forLoop.exitLabel;
        case TOKEN_DO: return stmt->doLoop.exitLabel;
        case TOKEN_WHILE: return stmt->whileLoop.exitLabel;
        case TOKEN_SELECT: return stmt->select.exitLabel;
        default: return nullptr;
    }
}

// WHILE goes back to its start label, having no separate continue label here; SELECT falls to
// null.
SYMBOL* continueLabelOf(const COMPOUND_STMT* stmt) {
    switch (stmt->kind) {
        case TOKEN_FOR: return stmt->forLoop.continueLabel;
        case TOKEN_DO: return stmt->doLoop.continueLabel;
        case TOKEN_WHILE: return stmt->whileLoop.startLabel;
        default: return nullptr;
    }
}

// EXIT SUB, EXIT FUNCTION and their relatives: the exit label, or null after
// reporting the error.
SYMBOL* procExitTarget(int64_t keyword) {
    // One error number serves both a missing body and a body of another kind. PROPERTY takes the
    // default, 193.
    int64_t error = 0;
    switch (keyword) {
        case TOKEN_SUB: error = 253; break;
        case TOKEN_FUNCTION: error = 254; break;
        case TOKEN_CONSTRUCTOR: error = 165; break;
        case TOKEN_DESTRUCTOR: error = 166; break;
        case TOKEN_OPERATOR: error = 144; break;
        default: error = 193; break;
    }
    COMPOUND_STMT* body = parserCtx.procStmt;
    SYMBOL* proc = coreEnv.currentProc;
    // Both are needed: the procedure's symbol for the checks below and the open body record for
    // its exit label.
    if (!body || !proc) {
        err_Report(error);
        return nullptr;
    }
    constexpr SYM_PROC_FLAGS kSpecial = SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_DESTRUCTOR |
                                        SYM_PROC_FLAGS_OPERATOR | SYM_PROC_FLAGS_PROPERTY |
                                        SYM_PROC_FLAGS_DELETINGDTOR;
    // SUB and FUNCTION are told apart by the result type alone, not by the keyword the body was
    // opened with. EXIT FUNCTION in a body without a result therefore gives 254.
    bool hasResult = dtype_Type(proc->dtype) != 0;
    bool ok = false;
    bool resultCheck = false;
    switch (keyword) {
        // The special kinds are excluded, so an operator that yields a value is left with EXIT
        // OPERATOR and cannot use EXIT FUNCTION.
        case TOKEN_SUB: ok = !hasResult && !(proc->pattrib & kSpecial); break;
        case TOKEN_FUNCTION: ok = hasResult && !(proc->pattrib & kSpecial); resultCheck = true; break;
        case TOKEN_PROPERTY: ok = (proc->pattrib & SYM_PROC_FLAGS_PROPERTY) != 0; resultCheck = true; break;
        case TOKEN_OPERATOR: ok = (proc->pattrib & SYM_PROC_FLAGS_OPERATOR) != 0; resultCheck = true; break;
        case TOKEN_CONSTRUCTOR: ok = (proc->pattrib & SYM_PROC_FLAGS_CONSTRUCTOR) != 0; break;
        default: ok = (proc->pattrib & SYM_PROC_FLAGS_DESTRUCTOR) != 0; break;
    }
    if (!ok) {
        err_Report(error);
        return nullptr;
    }
    // Run only once the keyword is known to fit, because the check also records a result style on
    // the procedure.
    if (int64_t resultError = resultCheck ? parser_ExitFunctionCheck() : 0) {
        err_Report(resultError);
        return nullptr;
    }
    // The keyword is skipped only on success; after an error the caller skips the rest of the
    // statement, this word included.
    parser_SkipKeyword();
    return body->proc.exitLabel;
}

}  // namespace

// ---- shared helpers --------------------------------------------------------------------------

COMPOUND_STMT* parser_CompoundTop() { return static_cast<COMPOUND_STMT*>(stack_Top(&parserCtx.compoundStack)); }

// Only creates an unnamed label symbol. Jumps may refer to it before parser_PlaceLabel gives it a
// position in the code.
SYMBOL* parser_NewBlockLabel(bool define) { return sym_AddLabel(nullptr, define ? int64_t{SYM_LABEL_DECLARE} : 0); }

void parser_PlaceLabel(SYMBOL* label, bool blockEnd) {
    // A null label is ignored here and in parser_JumpTo, so callers can pass on an absent label
    // without a test.
    if (label) ast_AddStatement(ast_NewLabel(label, blockEnd));
}

void parser_JumpTo(SYMBOL* label) {
    if (label) ast_AddStatement(ast_NewBranch(AST_OP_JMP, label, nullptr));
}

// Branches to label when cond matches whenTrue. If no branch can be built, error 24 is reported
// and, with nop set, an empty statement takes its place in the code.
void parser_CondJump(AST_NODE* cond, SYMBOL* label, bool whenTrue, bool nop) {
    AST_NODE* branch = ast_BuildCondBranch(cond, label, whenTrue, false);
    if (!branch) {
        err_Report(24);
        if (nop) ast_AddStatement(ast_NewNop());
        return;
    }
    ast_AddStatement(branch);
}

// Does not return null for a missing condition: after error 9 the constant 0 stands in, so that
// the block can still be built and its closer matched.
AST_NODE* parser_Condition() {
    AST_NODE* cond = parser_Expression();
    if (cond) return cond;
    err_Report(9);
    return ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
}

void parser_SkipKeyword() { lex_SkipToken(LEX_FLAG_SUFFIXWARN); }

// Null after error 27. parser_BlockScopeEnd accepts that null, so a block may store the result and
// close it later without a test.
AST_NODE* parser_BlockScopeBegin() {
    AST_NODE* scope = ast_ScopeBegin();
    if (!scope) err_Report(27);
    return scope;
}

void parser_BlockScopeEnd(AST_NODE* scope) {
    if (scope) ast_ScopeEnd(scope);
}

// Where the dialect has scopes, the declaration is handed back in decl for the caller to place,
// usually through parser_BlockTempInit. Otherwise the variable belongs to the procedure, its
// declaration is added at once and decl stays null. The result may be null.
SYMBOL* parser_BlockTemp(DTYPE dtype, SYMBOL* subtype, AST_NODE** decl) {
    *decl = nullptr;
    if (coreEnv.dialectFeatures & DIALECT_FEAT_SCOPE) {
        SYMBOL* temp = sym_AddTempVarEx(dtype, subtype, SYM_NEWOPT_NONE);
        if (temp) *decl = ast_NewDeclaration(temp, false);
        return temp;
    }
    SYMBOL* temp = sym_AddTempVarEx(dtype, subtype, SYM_NEWOPT_PROCSCOPE);
    if (temp) ast_AddDeclStatement(ast_NewDeclaration(temp, true));
    return temp;
}

// Takes the pair that parser_BlockTemp produced. With a declaration the value is an
// initialization, without one it is an ordinary assignment.
bool parser_BlockTempInit(SYMBOL* temp, AST_NODE* decl, AST_NODE* value) {
    int64_t options = decl ? int64_t{AST_ASSIGNOPT_INIT} : 0;
    AST_NODE* assign = ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), value, options);
    if (!assign) {
        // The declaration is placed even though the assignment failed, so that later uses of the
        // variable still find it declared.
        if (decl) ast_AddStatement(decl);
        return false;
    }
    // Linked into one statement, which keeps the initialization directly behind its declaration.
    ast_AddStatement(decl ? ast_Link(decl, assign, 0) : assign);
    return true;
}

// Besides a real statement end, these keywords end a statement inside a single-line IF: in "IF a
// THEN END ELSE ..." the END must not read ELSE as its exit code.
bool parser_IsEndOfStatementWord() {
    if (parser_IsStatementEnd()) return true;
    int64_t id = lex_CurrentToken(0);
    return id == TOKEN_ELSE || id == TOKEN_ENDIF || id == TOKEN_END;
}

// ---- the stack -----------------------------------------------------------------------------------

void parser_CompoundInit() {
    // Must be cleared before the first push, which copies the old pointer into the outer link of
    // the new record.
    parserCtx.forStmt = parserCtx.doStmt = parserCtx.whileStmt = nullptr;
    parserCtx.selectStmt = parserCtx.procStmt = parserCtx.withStmt = nullptr;
}

void parser_CompoundModuleInit() {
    parser_SelectModuleInit();
    parser_SelectConstModuleInit();
}

// Shuts down in the reverse order of parser_CompoundModuleInit.
void parser_CompoundModuleEnd() {
    parser_SelectConstModuleEnd();
    parser_SelectModuleEnd();
}

// Opens a block. allowMask tells which statement classes may stand directly in it. Only the common
// fields are set; the part belonging to the kind is for the caller to fill in.
COMPOUND_STMT* parser_CompoundPush(int64_t kind, int64_t allowMask) {
    auto* stmt = static_cast<COMPOUND_STMT*>(stack_Push(&parserCtx.compoundStack));
    stmt->kind = kind;
    stmt->allowMask = allowMask;
    stmt->scope = nullptr;
    stmt->outer = nullptr;
    if (COMPOUND_STMT** innermost = innermostOf(kind)) {
        // The old innermost record is kept before it is replaced; parser_CompoundPop restores it
        // from here.
        stmt->outer = *innermost;
        *innermost = stmt;
    }
    // Mirrors the kind of the top record, or 0 for an empty stack, so push and pop must both keep
    // it up to date.
    parserCtx.compoundKind = kind;
    return stmt;
}

// Returns the top record only if it is of the given kind. For TOKEN_FOR with a WHILE on top the
// report is 30, the closer that WHILE still needs; with an empty stack it is 107.
COMPOUND_STMT* parser_CompoundCheckTop(int64_t kind, bool report) {
    COMPOUND_STMT* top = parser_CompoundTop();
    if (top && top->kind == kind) return top;
    if (report) {
        if (top) parser_CompoundReportUnclosed();
        else err_Report(closerWithoutOpenerError(kind));
    }
    return nullptr;
}

// stmt must be the top record: the chain is restored from stmt, while the stack simply drops its
// top. The kind and outer link are read before that, as the record is given up by the pop.
void parser_CompoundPop(COMPOUND_STMT* stmt) {
    if (COMPOUND_STMT** innermost = innermostOf(stmt->kind)) *innermost = stmt->outer;
    stack_Pop(&parserCtx.compoundStack);
    COMPOUND_STMT* top = parser_CompoundTop();
    parserCtx.compoundKind = top ? top->kind : 0;
}

// Gives up a block that will not be finished normally. The scopes it opened are closed from the
// inside out before the record is popped, since the pointers to them are held in that record.
void parser_CompoundAbandon(COMPOUND_STMT* stmt) {
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    switch (stmt->kind) {
        case TOKEN_FOR: parser_BlockScopeEnd(stmt->forLoop.outerScope); break;
        case TOKEN_SELECT: parser_BlockScopeEnd(stmt->select.outerScope); break;
        case TOKEN_SCOPE:
            // Cleared only if the flag was not set when this block began; otherwise an enclosing
            // SCOPE still relies on it.
            if (!stmt->scopeBlock.savedInScope) parserCtx.exprFlags &= ~int64_t(PARSER_EXPR_INSCOPE);
            break;
        default: break;
    }
    parser_CompoundPop(stmt);
}

bool parser_CheckStmtAllowed(int64_t mask) {
    COMPOUND_STMT* top = parser_CompoundTop();
    // With no block open everything is allowed. One common bit is enough, so a caller may pass
    // several classes, as EXIT does with code and declarations.
    if (!top || (top->allowMask & mask)) return true;
    int64_t error;
    // The message depends on the place: 61 in a procedure, 96 in the main code at global level, 62
    // instead of either directly in a SELECT, and 122 inside a namespace.
    if (coreEnv.currentProc != coreEnv.mainProc) error = top->kind == TOKEN_SELECT ? 62 : 61;
    else if (symCtx.currNs == sym_GlobalNamespace()) error = top->kind == TOKEN_SELECT ? 62 : 96;
    else error = 122;
    err_ReportEx(error, nullptr, 0, 0);
    return false;
}

// True if nothing is open. Only the innermost block is reported, and the stack is left as it is.
bool parser_CompoundReportUnclosed() {
    COMPOUND_STMT* top = parser_CompoundTop();
    if (!top) return true;
    if (int64_t error = missingCloserError(top)) err_Report(error);
    return false;
}

// ---- dispatch ----------------------------------------------------------------------------------

bool parser_CompoundStatement() {
    // In qb a word with a type suffix is a name, even if it is spelled like a block keyword.
    if (isQb() && lex_CurrentTokenRecord()->dtype != DTYPE_INVALID) return false;
    switch (lex_CurrentToken(0)) {
        case TOKEN_IF: return openBlock(parser_IfStatement, TOKEN_IF, TOKEN_IF);
        case TOKEN_FOR: return openBlock(parser_ForStatement, TOKEN_FOR, TOKEN_NEXT);
        case TOKEN_DO: return openBlock(parser_DoStatement, TOKEN_DO, TOKEN_LOOP);
        case TOKEN_WHILE: return openBlock(parser_WhileStatement, TOKEN_WHILE, TOKEN_WEND);
        case TOKEN_SELECT: return openBlock(parser_SelectStatement, TOKEN_SELECT, TOKEN_SELECT);
        case TOKEN_WITH: return openBlock(parser_WithStatement, TOKEN_WITH, TOKEN_WITH);
        case TOKEN_SCOPE: return openBlock(parser_ScopeStatement, TOKEN_SCOPE, TOKEN_SCOPE);
        // Called without the check in openBlock; the same holds for the closers and the middle
        // parts such as ELSE and CASE below.
        case TOKEN_NAMESPACE: parser_NamespaceStatement(); return true;
        case TOKEN_EXTERN:
            // EXTERN without a mode string is a declaration
            if (lex_LookAheadClass(1, 0) != TOKEN_CLASS_STRING) return false;
            parser_ExternBlock();
            return true;
        case TOKEN_ELSE: case TOKEN_ELSEIF: parser_ElseStatement(); return true;
        case TOKEN_CASE: parser_CaseStatement(); return true;
        case TOKEN_LOOP: parser_LoopStatement(); return true;
        case TOKEN_NEXT: parser_NextStatement(); return true;
        case TOKEN_WEND: parser_WendStatement(); return true;
        case TOKEN_EXIT: parser_ExitStatement(); return true;
        case TOKEN_CONTINUE: parser_ContinueStatement(); return true;
        case TOKEN_ENDIF: parser_EndIfStatement(); return true;
        case TOKEN_USING: parser_UsingStatement(); return true;
        case TOKEN_END:
            // A keyword after END makes it a closer or a neighbouring statement, as in "END IF".
            // Anything else ends the program: "END 1" does so with exit code 1.
            if (lex_LookAheadClass(1, 0) == TOKEN_CLASS_KEYWORD) {
                parser_EndStatement();
                return true;
            }
            if (parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
                parser_ProgramEnd();
                return true;
            }
            parser_SkipBlock(-1, -1, 0);
            return false;
        default:
            return false;
    }
}

// ---- END --------------------------------------------------------------------------------------

void parser_EndStatement() {
    // Only looks ahead. END is still the current token when a handler is called, so each handler
    // has to skip both words itself.
    int64_t next = lex_LookAhead(1, 0);
    if (isProcKeyword(next)) {
        parser_ProcEnd();
        return;
    }
    switch (next) {
        case TOKEN_IF: parser_EndIfStatement(); return;
        case TOKEN_SELECT: parser_EndSelectStatement(); return;
        case TOKEN_SCOPE: parser_EndScopeStatement(); return;
        case TOKEN_WITH: parser_EndWithStatement(); return;
        case TOKEN_NAMESPACE: parser_EndNamespaceStatement(); return;
        case TOKEN_EXTERN: parser_EndExternStatement(); return;
        case TOKEN_ELSE: case TOKEN_ENDIF: case TOKEN_END:
            // a plain END in front of them, as in a single-line IF
            if (parser_CheckStmtAllowed(PARSER_STMT_CODE)) parser_ProgramEnd();
            else parser_SkipUntil(-1, false, 0, false);
            return;
        default:
            // For example "END FOR", as a FOR block is closed by NEXT.
            err_Report(33);
            parser_SkipUntil(-1, false, 0, false);
            return;
    }
}

void parser_ProgramEnd() {
    parser_SkipKeyword();
    // The exit code is optional; null tells the runtime call that none was written.
    AST_NODE* code = parser_IsEndOfStatementWord() ? nullptr : parser_Expression();
    rtl_ProgramEnd(code);
}

// ---- EXIT and CONTINUE -------------------------------------------------------------------------

void parser_ExitStatement() {
    parser_SkipKeyword();
    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE | PARSER_STMT_DECL)) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    int64_t id = lex_CurrentToken(0);
    SYMBOL* target = nullptr;
    // Each branch reports its own errors and leaves target null, so the common exit below only
    // skips the rest of the statement and adds no second message.
    if (const LOOP_KIND* kind = loopKindOf(id, true)) {
        if (COMPOUND_STMT* stmt = namedLoop(*kind)) target = exitLabelOf(stmt);
    } else if (isProcKeyword(id)) {
        target = procExitTarget(id);
    } else {
        err_Report(251);
    }
    if (!target) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    // A scope break instead of the plain branch of parser_JumpTo, since the jump may leave scopes
    // opened inside the target block.
    ast_NewScopeBreak(target);
}

void parser_ContinueStatement() {
    parser_SkipKeyword();
    const LOOP_KIND* kind = loopKindOf(lex_CurrentToken(0), false);
    SYMBOL* target = nullptr;
    // Covers every word other than FOR, DO and WHILE, a procedure keyword or SELECT included.
    if (!kind) err_Report(252);
    else if (COMPOUND_STMT* stmt = namedLoop(*kind)) target = continueLabelOf(stmt);
    if (!target) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    ast_NewScopeBreak(target);
}

// Needs a current procedure. Leaving without a value counts as the assignment style of giving a
// result. That cannot be mixed with an earlier RETURN when the result has a constructor and is not
// returned by reference: 180 is returned. Otherwise the style is recorded and 0 returned.
int64_t parser_ExitFunctionCheck() {
    SYMBOL* proc = coreEnv.currentProc;
    SYM_PROCEXT* ext = sym_ProcGetExt(proc);
    if ((ext->resultStyle & SYM_RESULTSTYLE_RETURN) && sym_SymbHasCtor(proc) &&
        !(proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF))
        return 180;
    ext->resultStyle |= SYM_RESULTSTYLE_ASSIGN;
    return 0;
}
