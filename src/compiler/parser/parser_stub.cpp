// The parser state read by other subsystems and the parser's module phases,
// until the parser exists. The file loop runs what a test installs (none by
// default).
#include "parser/parser.hpp"

#include "ast/ast.hpp"
#include "core/error.hpp"

PARSER_CONTEXT parserCtx;

namespace {

void (*fileLoop)() = nullptr;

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

void parser_SetFileLoop(void (*loop)()) { fileLoop = loop; }
