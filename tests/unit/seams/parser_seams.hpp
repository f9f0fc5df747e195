// The parser's test seam (src/compiler/parser/parser_seams.cpp) and the
// reset of the inline-assembly word tables (parser_asm.cpp).
#pragma once

#include "parser/parser.hpp"

// The loop parser_ParseFile runs instead of the parser's own (null: the parser's).
void parser_SetFileLoop(void (*loop)());
// Frees the word tables; the next use builds them again from the static lists.
void parser_ResetReservedWords();
