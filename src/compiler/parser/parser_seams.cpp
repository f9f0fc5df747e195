// The parser's test seam: tests of the lexer, the preprocessor and the core
// run a token loop of their own in place of the file loop.
#include "parser/parser_stmt.hpp"

void (*parserFileLoopSeam)() = nullptr;

void parser_SetFileLoop(void (*loop)()) { parserFileLoopSeam = loop; }
