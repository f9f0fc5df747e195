/*
 * Builds a call of F with an integer and a string literal inside P, flushes it, and prints the
 * recorded generator lines and the diagnostics for reading.
 */
#include "ast_fixture.hpp"
using namespace asttest;
TEST_F(AstTest, Smoke) {
    SYMBOL* f = proc({{INT, BYVAL}, {STR, BYREF}}, DTYPE_BASE_ANY, "F");
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    SYMBOL* x = global("X", INT);
    begin(p);
    AST_NODE* call = ast_NewCall(f, nullptr);
    ast_AddArgument(call, var(x), DTYPE_INVALID, -1);
    ast_AddArgument(call, ast_NewStringLiteral("hi"), DTYPE_INVALID, -1);
    ast_AddStatement(call);
    irrec::clear();
    ast_ProcEnd(false);
    std::cout << irrec::text() << symtest::diagnostics;
}
