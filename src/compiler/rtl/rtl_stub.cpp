// Stand-in bodies for the runtime-library services of rtl_iface.hpp: calls
// are call nodes of the tree layer's stand-in with no procedure.
#include "rtl/rtl_iface.hpp"

#include <map>

#include "ast/ast_iface.hpp"

namespace {

// The service that built each runtime call still recorded.
std::map<const AST_NODE*, const char*> stubCalls;

AST_NODE* runtimeCall(const char* service) {
    AST_NODE* call = ast_NewCall(nullptr, nullptr);
    stubCalls[call] = service;
    return call;
}

}  // namespace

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

const char* rtl_StubCallName(const AST_NODE* call) {
    auto it = stubCalls.find(call);
    return it == stubCalls.end() ? "" : it->second;
}

void rtl_StubReset() { stubCalls.clear(); }
