// Stand-in bodies for the runtime-library interface of rtl.hpp until it
// exists: runtime calls are call nodes of the tree layer with no procedure.
#include <map>

#include "ast/ast.hpp"
#include "rtl/rtl.hpp"

namespace {

// The service that built each runtime call still recorded.
std::map<const AST_NODE*, const char*> calls;

AST_NODE* runtimeCall(const char* service) {
    AST_NODE* call = ast_NewCall(nullptr, nullptr);
    calls[call] = service;
    return call;
}

}  // namespace

void rtl_Init() {}
void rtl_End() {}

AST_NODE* rtl_ArrayRedimTo(AST_NODE* dst, AST_NODE* src, DTYPE, SYMBOL*) {
    ast_DeleteTree(src);
    ast_DeleteTree(dst);
    return ast_NewCall(nullptr, nullptr);
}

AST_NODE* rtl_ProgramInit() { return ast_AddStatement(runtimeCall("ProgramInit")); }

void rtl_ProgramEnd(AST_NODE* exitCode) {
    ast_DeleteTree(exitCode);
    ast_AddStatement(runtimeCall("ProgramEnd"));
}

bool rtl_DataRestore(SYMBOL*, AST_NODE* after) {
    AST_NODE* call = runtimeCall("DataRestore");
    if (after)
        ast_AddStatementAfter(call, after);
    else
        ast_AddStatement(call);
    return true;
}

AST_NODE* rtl_StrAssign(AST_NODE* dst, AST_NODE* src, bool) {
    ast_DeleteTree(dst);
    ast_DeleteTree(src);
    return runtimeCall("StrAssign");
}

// ---- test hooks (declared in tests/unit/stubs/rtl_stub_hooks.hpp) ------------------------------

const char* rtl_StubCallName(const AST_NODE* call) {
    auto it = calls.find(call);
    return it == calls.end() ? "" : it->second;
}

void rtl_StubReset() { calls.clear(); }
