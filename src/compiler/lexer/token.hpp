// Token ids and token classes shared by the lexer, the preprocessor and the
// parser. Ids 0 to 255 are the characters themselves (a number literal's id
// is its data type); keyword ids from the keyword table lie in 266 to 519.
#pragma once
#include <cstdint>

enum TOKEN : int64_t {
    TOKEN_BLANKS = 32,          // a run of blanks and tabs (LEX_FLAG_KEEPBLANKS only)
    TOKEN_EOF = 256,
    TOKEN_EOL = 257,
    TOKEN_STMTSEP = 258,        // ":"
    TOKEN_COMMENT = 259,        // "'"
    TOKEN_REM = 260,
    // 261 is never produced
    TOKEN_STRLIT = 262,         // "..."
    TOKEN_STRLIT_ESC = 263,     // !"...", and "..." under OPTION ESCAPE
    TOKEN_STRLIT_NOESC = 264,   // $"..."
    TOKEN_ID = 265,
    TOKEN_EQ = 299,             // "="
    TOKEN_GT = 300,             // ">"
    TOKEN_LT = 301,             // "<"
    TOKEN_NE = 302,             // "<>"
    TOKEN_LE = 303,             // "<="
    TOKEN_GE = 304,             // ">="
    TOKEN_FATARROW = 305,       // "=>"
    TOKEN_ARROW = 400,          // "->"
};

enum TOKEN_CLASS : int64_t {
    TOKEN_CLASS_IDENTIFIER = 0,
    TOKEN_CLASS_KEYWORD = 1,
    TOKEN_CLASS_QUIRKWORD = 2,
    TOKEN_CLASS_NUMBER = 3,
    TOKEN_CLASS_STRING = 4,
    TOKEN_CLASS_OPERATOR = 5,
    TOKEN_CLASS_DELIMITER = 6,
    TOKEN_CLASS_OTHER = 7,
};
