// Stand-in for the compound-statement layer until its own parsers exist: the
// stack of open blocks (push, check of the top, pop, the statement-kind test
// and the report of an unclosed block), and of the block statements only
// what procedure bodies need: END SUB and its relatives, EXIT SUB and its
// relatives, and the plain END that ends the program. Every other block
// keyword answers "not mine".
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

// Tracks open blocks on parserCtx.compoundStack and handles the END and EXIT forms it recognises.
// parser_CompoundStatement looks at the current and next token, asks parser_CheckStmtAllowed
// whether the innermost block admits the statement, then calls the matching handler; false means
// no token was skipped, true that the statement was dealt with, even if only by an error. Push and
// pop must stay paired, because they keep three things in step: the stack, the per-kind innermost
// pointers in parserCtx, and compoundKind.
bool isProcKeyword(int64_t id) {
    switch (id) {
        case TOKEN_SUB:
        case TOKEN_FUNCTION:
        case TOKEN_CONSTRUCTOR:
        case TOKEN_DESTRUCTOR:
        case TOKEN_OPERATOR:
        case TOKEN_PROPERTY: return true;
        default: return false;
    }
}

// Returns the address of the parserCtx field, not its value, so push and pop can both read and
// overwrite it. Kinds without such a field, for example IF and SCOPE, give null and are tracked by
// the stack alone.
COMPOUND_STMT** innermostOf(int64_t kind) {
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

// Needs a non-null top. Procedure blocks share the kind TOKEN_FUNCTION, so procKeyword picks their
// number: an open SUB gives 125, an open CONSTRUCTOR 127. A result of 0 means there is no error to
// report for that kind.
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
            switch (top->proc.procKeyword) {
                case TOKEN_SUB: return 125;
                case TOKEN_FUNCTION: return 126;
                case TOKEN_CONSTRUCTOR: return 127;
                case TOKEN_DESTRUCTOR: return 128;
                case TOKEN_OPERATOR: return 129;
                default: return 130;
            }
        default: return 0;
    }
}

// Takes the kind of the block that should have been open, not the closing word: a NEXT with
// nothing open is looked up as TOKEN_FOR and gives 107.
int64_t closerWithoutOpenerError(int64_t kind) {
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

// EXIT SUB, EXIT FUNCTION and their relatives.
void exitProcStatement(int64_t keyword) {
    static const struct {
        int64_t keyword;
        int64_t error;
    } kErrors[] = {{TOKEN_SUB, 253},         {TOKEN_FUNCTION, 254}, {TOKEN_CONSTRUCTOR, 165},
                   {TOKEN_DESTRUCTOR, 166}, {TOKEN_OPERATOR, 144}, {TOKEN_PROPERTY, 193}};
    int64_t error = 0;
    for (const auto& e : kErrors)
        if (e.keyword == keyword) error = e.error;
    COMPOUND_STMT* stmt = parserCtx.procStmt;
    SYMBOL* proc = parserCtx.currentProc;
    // These flags rule out plain EXIT SUB and EXIT FUNCTION. A constructor without a result would
    // pass the result test for EXIT SUB, but its flag still makes the statement answer 253.
    int64_t special = SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_OPERATOR |
                      SYM_PROC_FLAGS_PROPERTY | SYM_PROC_FLAGS_DELETINGDTOR;
    bool ok = stmt && proc;
    if (ok) {
        bool hasResult = (proc->dtype & DTYPE_MASK_TYPE) != 0;
        switch (keyword) {
            case TOKEN_SUB: ok = !hasResult && !(proc->pattrib & special); break;
            case TOKEN_FUNCTION: ok = hasResult && !(proc->pattrib & special); break;
            case TOKEN_PROPERTY: ok = (proc->pattrib & SYM_PROC_FLAGS_PROPERTY) != 0; break;
            case TOKEN_OPERATOR: ok = (proc->pattrib & SYM_PROC_FLAGS_OPERATOR) != 0; break;
            case TOKEN_CONSTRUCTOR: ok = (proc->pattrib & SYM_PROC_FLAGS_CONSTRUCTOR) != 0; break;
            default: ok = (proc->pattrib & SYM_PROC_FLAGS_DESTRUCTOR) != 0; break;
        }
        // The forms that can carry a result also settle how it is delivered. If RETURN was already
        // used, the result type has a constructor and it is not returned by reference, the exit is
        // refused with 180; otherwise the procedure is marked as delivering its result by
        // assignment.
        if (ok && keyword != TOKEN_SUB && keyword != TOKEN_CONSTRUCTOR && keyword != TOKEN_DESTRUCTOR) {
            SYM_PROCEXT* ext = sym_ProcGetExt(proc);
            if ((ext->resultStyle & SYM_RESULTSTYLE_RETURN) && sym_SymbHasCtor(proc) &&
                !(proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF))
                error = 180;
            else
                ext->resultStyle |= SYM_RESULTSTYLE_ASSIGN;
            if (error == 180) ok = false;
        }
    }
    if (!ok) {
        err_Report(error);
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // The procedure keyword is skipped only once the exit is accepted. The jump goes to the exit
    // label kept in the procedure's block record, and nothing is appended when there is no label.
    if (stmt->proc.exitLabel) ast_NewScopeBreak(stmt->proc.exitLabel);
}

void programEnd() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    AST_NODE* code = nullptr;
    int64_t id = lex_CurrentToken(0);
    // With nothing after END, code stays null and rtl_ProgramEnd receives that null instead of an
    // exit code.
    if (!parser_IsStatementEnd() && id != TOKEN_ELSE && id != TOKEN_ENDIF && id != TOKEN_END) code = parser_Expression();
    rtl_ProgramEnd(code);
}

}  // namespace

void parser_CompoundInit() {
    // Push copies these pointers into outer, so they must be null before the first block opens.
    // The stack and compoundKind are not touched here.
    parserCtx.forStmt = parserCtx.doStmt = parserCtx.whileStmt = nullptr;
    parserCtx.selectStmt = parserCtx.procStmt = parserCtx.withStmt = nullptr;
}

void parser_CompoundModuleInit() {}
void parser_CompoundModuleEnd() {}

// Sets only the common fields; whatever else the record holds for its kind is for the caller to
// fill in. The record lives in the stack, so the pointer must not be used after its pop.
COMPOUND_STMT* parser_CompoundPush(int64_t kind, int64_t allowMask) {
    auto* stmt = static_cast<COMPOUND_STMT*>(stack_Push(&parserCtx.compoundStack));
    stmt->kind = kind;
    stmt->allowMask = allowMask;
    stmt->scope = nullptr;
    stmt->outer = nullptr;
    // Links blocks of one kind through outer. For a FOR inside a FOR, the inner record's outer is
    // the first FOR and forStmt becomes the inner one; pop reverses this.
    if (COMPOUND_STMT** innermost = innermostOf(kind)) {
        stmt->outer = *innermost;
        *innermost = stmt;
    }
    parserCtx.compoundKind = kind;
    return stmt;
}

// True means the stack is empty. An open block gives false even when its kind has no error number.
bool parser_CompoundReportUnclosed() {
    auto* top = static_cast<COMPOUND_STMT*>(stack_Top(&parserCtx.compoundStack));
    if (!top) return true;
    int64_t error = missingCloserError(top);
    if (error) err_Report(error);
    return false;
}

// Only the top is examined, so a closer cannot reach past an inner block. With a WHILE open inside
// a FOR, a check for TOKEN_FOR reports the unclosed WHILE (30), not a missing FOR.
COMPOUND_STMT* parser_CompoundCheckTop(int64_t kind, bool report) {
    auto* top = static_cast<COMPOUND_STMT*>(stack_Top(&parserCtx.compoundStack));
    if (top && top->kind == kind) return top;
    if (report) {
        if (top)
            parser_CompoundReportUnclosed();
        else
            err_Report(closerWithoutOpenerError(kind));
    }
    return nullptr;
}

void parser_CompoundPop(COMPOUND_STMT* stmt) {
    // stmt must be the top block, since stack_Pop removes the top whatever was passed. Its kind
    // and outer are read first because the record belongs to the stack.
    if (COMPOUND_STMT** innermost = innermostOf(stmt->kind)) *innermost = stmt->outer;
    stack_Pop(&parserCtx.compoundStack);
    auto* top = static_cast<COMPOUND_STMT*>(stack_Top(&parserCtx.compoundStack));
    parserCtx.compoundKind = top ? top->kind : 0;
}

bool parser_CheckStmtAllowed(int64_t mask) {
    auto* top = static_cast<COMPOUND_STMT*>(stack_Top(&parserCtx.compoundStack));
    // One shared bit is enough, and only the innermost block counts. With no open block everything
    // is allowed.
    if (!top || (top->allowMask & mask)) return true;
    int64_t error;
    // The number depends on where the statement stands: inside a procedure 62 under SELECT, else
    // 61; at module level in the global namespace 62 or 96; in any other namespace 122.
    if (parserCtx.currentProc != coreEnv.mainProc)
        error = top->kind == TOKEN_SELECT ? 62 : 61;
    else if (symCtx.currNs == sym_GlobalNamespace())
        error = top->kind == TOKEN_SELECT ? 62 : 96;
    else
        error = 122;
    err_ReportEx(error, nullptr, 0, 0);
    return false;
}

bool parser_CompoundStatement() {
    // In the QB dialect a word that carries a type is not taken as a block keyword.
    if (core_GetOption(CORE_OPT_LANG) == DIALECT_QB && lex_CurrentTokenRecord()->dtype != DTYPE_INVALID) return false;
    switch (lex_CurrentToken(0)) {
        case TOKEN_END: {
            int64_t next = lex_LookAhead(1, 0);
            // Tested before the keyword class below, which could otherwise turn END SUB away. END
            // is still the current token when parser_ProcEnd is called.
            if (isProcKeyword(next)) {
                parser_ProcEnd();
                return true;
            }
            if (lex_LookAheadClass(1, 0) == TOKEN_CLASS_KEYWORD) return false;
            if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
                parser_SkipUntil(-1, false, 0, false);
                return true;
            }
            programEnd();
            return true;
        }
        case TOKEN_EXIT: {
            int64_t next = lex_LookAhead(1, 0);
            if (!isProcKeyword(next)) return false;
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            // Either bit will do, so EXIT SUB also passes in a block that admits declarations but
            // no code. The procedure keyword is now the current token, as exitProcStatement
            // expects.
            if (!parser_CheckStmtAllowed(PARSER_STMT_CODE | PARSER_STMT_DECL)) {
                parser_SkipUntil(-1, false, 0, false);
                return true;
            }
            exitProcStatement(next);
            return true;
        }
        default: return false;
    }
}
