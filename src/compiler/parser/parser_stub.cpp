// The parser state read by other subsystems and the parser's module phases,
// until the parser exists. The file loop only reads the tokens (or runs what
// a test installs).
#include "parser/parser.hpp"

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/restart.hpp"
#include "lexer/lex.hpp"

PARSER_CONTEXT parserCtx;

namespace {

// Reads and leaves every token to the end of the file, the end included, so
// that directives run and "-pp" writes the source; a comment is taken whole.
void readTokens() {
    for (;;) {
        if (core_IsRestartRequested() || !core_CanContinue()) return;
        int64_t id = lex_CurrentToken(0);
        if (id == TOKEN_EOF) {
            lex_SkipToken(0);
            return;
        }
        if (parser_Comment(0)) continue;
        if (id == TOKEN_EOL) ++parserCtx.stmtCount;
        lex_SkipToken(0);
    }
}

void (*fileLoop)() = readTokens;

}  // namespace

void parser_Init() {
    NODE_STACK compounds = parserCtx.compoundStack;
    parserCtx = PARSER_CONTEXT{};
    parserCtx.compoundStack = compounds;
    parserCtx.exprFlags = PARSER_EXPR_NEEDINDEX;
    parserCtx.expectedType = DTYPE_INVALID;
}

void parser_ModuleInit() {}
void parser_ModuleEnd() {}

void parser_ParseFile() {
    if (fileLoop) fileLoop();
}

AST_NODE* parser_CallArgs(SYMBOL*, SYMBOL* proc, AST_NODE* ptrExpr, CALL_ARGLIST*, int64_t) {
    err_ReportEx(21, "not built: parser_CallArgs", 0, ERR_FLAG_COMMA);
    return ast_NewCall(proc, ptrExpr);
}

void parser_SkipBlock(int64_t, int64_t, int64_t) { err_ReportEx(21, "not built: parser_SkipBlock", 0, ERR_FLAG_COMMA); }

bool parser_SkipBlankLines(int64_t) { return false; }

bool parser_CheckStmtAllowed(int64_t) { return true; }

COMPOUND_STMT* parser_CompoundPush(int64_t, int64_t) {
    err_ReportEx(21, "not built: parser_CompoundPush", 0, ERR_FLAG_COMMA);
    return nullptr;
}

COMPOUND_STMT* parser_CompoundCheckTop(int64_t, bool) { return nullptr; }

void parser_CompoundPop(COMPOUND_STMT*) {}

// ---- test hooks (declared in tests/unit/stubs/parser_stub_hooks.hpp) ---------------------------

void parser_SetFileLoop(void (*loop)()) { fileLoop = loop ? loop : readTokens; }
