// The parser's test seams (src/compiler/parser/parser_seams.cpp) and the
// stand-in reserved-word tables' reset (parser_stub.cpp).
#pragma once
#include <cstdint>

#include "parser/parser.hpp"

// The loop parser_ParseFile runs instead of the parser's own (null: the parser's).
void parser_SetFileLoop(void (*loop)());
// The expression reader, constant reader and TYPEOF reader behind
// parser_Expression, parser_RequireConstant and parser_TypeOfOperand (null:
// the parser's own).
void parser_SetExpressionStandIn(AST_NODE* (*expr)(), int64_t (*requireConst)(AST_NODE*, DTYPE),
                                 void (*typeOf)(PARSER_TYPEDESC&));
// Empties the stand-in reserved-word tables.
void parser_ResetReservedWords();
