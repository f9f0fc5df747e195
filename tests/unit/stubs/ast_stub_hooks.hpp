// What the tree layer's stand-in (src/compiler/ast/ast_stub.cpp) records,
// for tests until the tree layer and its recording backend exist. Nodes are
// read through the accessors of ast/ast.hpp.
#pragma once
#include <cstdint>
#include <string>

struct AST_NODE;
struct SYMBOL;

// Every statement appended (to any procedure) since the last reset, in
// order; the reset frees them.
int64_t ast_StubStatementCount();
AST_NODE* ast_StubStatement(int64_t index);
void ast_StubResetStatements();
// What ast_GetFirstDataDesc answers.
void ast_StubSetFirstDataDesc(SYMBOL* desc);
// The constant queries of ast.hpp for the trees a test's expression reader
// makes (null restores the stand-in's own).
void ast_SetConstQueriesStandIn(AST_NODE* (*optimize)(AST_NODE*), std::string (*text)(AST_NODE*),
                                bool (*zero)(AST_NODE*));
