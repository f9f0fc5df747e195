// The parser stand-ins' hooks (src/compiler/parser/parser_*_stub.cpp), for
// tests until the parser exists.
#pragma once
#include <cstdint>

#include "parser/parser.hpp"

// The loop parser_ParseFile runs (null: the stand-in's own, which reads the
// tokens to the end of the file).
void parser_SetFileLoop(void (*loop)());
// The expression reader, constant reader and TYPEOF reader behind
// parser_Expression, parser_RequireConstant and parser_TypeOfOperand (null
// restores the stand-in's own).
void parser_SetExpressionStandIn(AST_NODE* (*expr)(), int64_t (*requireConst)(AST_NODE*, DTYPE),
                                 void (*typeOf)(PARSER_TYPEDESC&));
// Empties the stand-in reserved-word tables.
void parser_ResetReservedWords();
