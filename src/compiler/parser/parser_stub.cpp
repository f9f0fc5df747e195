// The parser state read by other subsystems, until the parser exists.
#include "parser/parser.hpp"

PARSER_CONTEXT parserCtx;

void parser_Init() {
    parserCtx = PARSER_CONTEXT{};
    parserCtx.exprFlags = 2;
    parserCtx.expectedType = DTYPE_INVALID;
}
