// The parser state read by other subsystems and the parser's module phases,
// until the parser exists. The file loop runs what a test installs (none by
// default).
#include "parser/parser.hpp"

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

// ---- test hooks (declared in tests/unit/stubs/parser_stub_hooks.hpp) ---------------------------

void parser_SetFileLoop(void (*loop)()) { fileLoop = loop; }
