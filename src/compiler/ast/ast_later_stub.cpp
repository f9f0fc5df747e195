// Stand-in for the vectoriser until it exists: statements stay scalar.
#include "ast/ast.hpp"

void ast_Vectorize(AST_NODE*) {}
