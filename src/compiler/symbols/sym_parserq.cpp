// The parser state that procedure and label declarations read. The parser
// keeps no compound-statement records yet: an EXTERN block is recognised by
// its mangling mode, which is 0 outside every EXTERN block.
#include "symbols/sym_parserq.hpp"

#include "parser/parser.hpp"

bool sym_ParserInExternBlock() { return parserCtx.mangling != 0; }
void* sym_ParserInnermostBlock() { return nullptr; }
int64_t sym_ParserStmtPosition() { return parserCtx.stmtCount; }
