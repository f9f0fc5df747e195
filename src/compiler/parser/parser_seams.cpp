// The parser's test seams: tests of the lexer, the preprocessor and the core
// put readers of their own in place of the file loop and the expression entry.
#include "parser/parser_stmt.hpp"

PARSER_TESTSEAMS parserSeams{};

void parser_SetFileLoop(void (*loop)()) { parserSeams.fileLoop = loop; }

void parser_SetExpressionStandIn(AST_NODE* (*expr)(), int64_t (*requireConst)(AST_NODE*, DTYPE),
                                 void (*typeOf)(PARSER_TYPEDESC&)) {
    parserSeams.expression = expr;
    parserSeams.requireConstant = requireConst;
    parserSeams.typeOfOperand = typeOf;
}
