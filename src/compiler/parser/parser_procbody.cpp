// Procedure bodies: the SUB, FUNCTION, CONSTRUCTOR, DESTRUCTOR, OPERATOR or
// PROPERTY statement that opens a body (with its prefix modifiers) and the
// END line that closes it. The body is one compound statement on the
// parser's stack while its lines are parsed into the procedure that the
// tree layer has begun.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

bool hasFeature(int64_t bit) { return (coreEnv.dialectFeatures & bit) != 0; }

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

// Skips a body that will not be compiled, up to and including the END line
// that closes it: procedures do not nest, so the first END followed by a
// procedure keyword at the start of a statement closes it (keywords inside
// the body, such as EXIT SUB, do not count).
void skipBody() {
    bool stmtStart = false;
    for (;;) {
        int64_t id = lex_CurrentToken(0);
        if (id == TOKEN_EOF) return;
        if (id == TOKEN_EOL || id == TOKEN_STMTSEP) {
            lex_SkipToken(0);
            stmtStart = true;
            continue;
        }
        if (id == TOKEN_COMMENT || id == TOKEN_REM) {
            parser_SkipUntil(TOKEN_EOL, false, 0, false);
            continue;
        }
        if (stmtStart && id == TOKEN_END && isProcKeyword(lex_LookAhead(1, 0))) {
            lex_SkipToken(0);
            lex_SkipToken(0);
            return;
        }
        stmtStart = false;
        lex_SkipToken(0);
    }
}

int64_t endError(int64_t keyword) {
    switch (keyword) {
        case TOKEN_SUB: return 125;
        case TOKEN_FUNCTION: return 126;
        case TOKEN_CONSTRUCTOR: return 127;
        case TOKEN_DESTRUCTOR: return 128;
        case TOKEN_OPERATOR: return 129;
        default: return 130;
    }
}

}  // namespace

bool parser_ProcStatement(int64_t attrib, int64_t pattrib) {
    if (!(attrib & (SYM_ATTR_PUBLIC | SYM_ATTR_PRIVATE)))
        attrib |= coreEnv.optProcPublic ? SYM_ATTR_PUBLIC : SYM_ATTR_PRIVATE;
    parser_ProcModifiers(nullptr, attrib, pattrib);
    int64_t keyword = lex_CurrentToken(0);
    if (!isProcKeyword(keyword)) {
        err_Report(17);
        parser_SkipUntil(-1, false, 0, false);
        return true;
    }
    switch (keyword) {
        case TOKEN_CONSTRUCTOR:
            if (!hasFeature(DIALECT_FEAT_CLASS)) err_ReportNotInDialect(DIALECT_FEAT_CLASS, 146, nullptr);
            pattrib |= SYM_PROC_FLAGS_CONSTRUCTOR;
            parser_CheckNotStatic(attrib);
            parser_CheckCtorNotVirtual(pattrib);
            parser_CheckCtorDtorNotConst(keyword, attrib);
            break;
        case TOKEN_DESTRUCTOR:
            if (!hasFeature(DIALECT_FEAT_CLASS)) err_ReportNotInDialect(DIALECT_FEAT_CLASS, 146, nullptr);
            pattrib |= SYM_PROC_FLAGS_DESTRUCTOR;
            parser_CheckNotStatic(attrib);
            parser_CheckDtorNotAbstract(pattrib);
            parser_CheckCtorDtorNotConst(keyword, attrib);
            break;
        case TOKEN_OPERATOR:
            if (!hasFeature(DIALECT_FEAT_OPERATOR)) err_ReportNotInDialect(DIALECT_FEAT_OPERATOR, 146, nullptr);
            break;
        case TOKEN_PROPERTY:
            if (!hasFeature(DIALECT_FEAT_CLASS)) err_ReportNotInDialect(DIALECT_FEAT_CLASS, 146, nullptr);
            parser_CheckNotStatic(attrib);
            break;
        default: break;
    }
    if (!parser_CheckStmtAllowed(PARSER_STMT_PROC)) {
        skipBody();
        return true;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    bool nestEntered = false;
    SYMBOL* proc = parser_ProcHeader(attrib, pattrib, nestEntered, 0, keyword);
    if (!proc) {
        if (nestEntered) sym_NestLeave(false);
        skipBody();
        return true;
    }
    if (proc->pattrib & SYM_PROC_FLAGS_ABSTRACT) err_Report(224);
    ast_ProcBegin(proc, false);
    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_FUNCTION, PARSER_STMT_CODE | PARSER_STMT_DATA);
    if (stmt) {
        stmt->proc.procKeyword = keyword;
        stmt->proc.nestEntered = nestEntered ? -1 : 0;
        stmt->proc.exitLabel = astCtx.proc ? astCtx.proc->block.exitLabel : nullptr;
    }
    return true;
}

void parser_ProcEnd() {
    COMPOUND_STMT* stmt = parser_CompoundCheckTop(TOKEN_FUNCTION, true);
    if (!stmt) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    int64_t keyword = stmt->proc.procKeyword;
    if (lex_CurrentToken(0) == keyword)
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    else
        err_Report(endError(keyword));

    SYMBOL* proc = coreEnv.currentProc;
    SYMBOL* result = proc ? sym_ProcGetResultVar(proc) : nullptr;
    if (result && !(result->state & SYM_STATE_ACCESSED) && !(proc->pattrib & SYM_PROC_FLAGS_NAKED)) {
        if (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF)
            err_Report(316);
        else
            err_ReportWarning(13);
    }
    bool nestEntered = stmt->proc.nestEntered != 0;
    ast_ProcEnd(false);
    if (nestEntered) sym_NestLeave(false);
    parser_CompoundPop(stmt);
}
