// The parser state that procedure and label declarations read, until the
// parser exposes it itself.
#pragma once
#include <cstdint>

// True inside an EXTERN block (its mode is the parser's current mangling mode).
bool sym_ParserInExternBlock();
// The parser's innermost open compound statement, or null.
void* sym_ParserInnermostBlock();
// The parser's current statement position.
int64_t sym_ParserStmtPosition();
