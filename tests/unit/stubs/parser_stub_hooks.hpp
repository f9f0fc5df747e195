// The parser's test seam (src/compiler/parser/parser_seams.cpp) and the
// stand-in reserved-word tables' reset (parser_stub.cpp).
#pragma once

#include "parser/parser.hpp"

// The loop parser_ParseFile runs instead of the parser's own (null: the parser's).
void parser_SetFileLoop(void (*loop)());
// Empties the stand-in reserved-word tables.
void parser_ResetReservedWords();
