// The lexer's interface to the rest of the compiler.
#pragma once
#include <cstdint>
#include <string>

// Text of the current token (8-bit; wide texts converted).
std::string lex_CurrentText();
// Token id of the current token.
int64_t lex_CurrentToken();
// Line number of the current token; 0 when no lexer context exists.
int64_t lex_LineNum();
// Source line of the current token, and in *caret a line of blanks with a
// caret under the token; trim: leading and trailing blanks removed. Empty for
// Unicode sources and when no source line is available.
std::string lex_SourceLineWithCaret(std::string* caret, bool trim);
