// Answers of the lexer stand-in, settable by tests until the lexer exists.
#pragma once
#include <cstdint>
#include <string>

struct LEX_TESTSTATE {
    std::string currentText;   // lex_CurrentText
    int64_t currentToken;      // lex_CurrentToken
    int64_t lineNum;           // lex_LineNum
    std::string sourceLine;    // lex_SourceLineWithCaret, untrimmed
    std::string caretLine;     // its caret line
};

extern LEX_TESTSTATE lexTestState;

// Back to the fixed answers: no text, end of line, line 0, no source line.
void lex_ResetTestState();
