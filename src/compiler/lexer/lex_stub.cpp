// Fixed answers until the lexer exists.
#include "lexer/lex.hpp"

std::string lex_CurrentText() { return {}; }
int64_t lex_CurrentToken() { return 257; }
int64_t lex_LineNum() { return 0; }
std::string lex_SourceLineWithCaret(std::string* caret, bool) {
    if (caret) caret->clear();
    return {};
}
