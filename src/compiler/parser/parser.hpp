// PARSER_CONTEXT: the parser's state that other subsystems read.
#pragma once
#include <cstdint>

#include "symbols/dtype.hpp"

struct SYMBOL;

enum PARSER_EXPR : int64_t {
    PARSER_EXPR_INEXPR = 0x1,
    PARSER_EXPR_PPCOND = 0x2,
    PARSER_EXPR_GTENDS = 0x200,
};

struct PARSER_CONTEXT {
    int64_t stmtCount;       // statement counter (one error per statement)
    bool codeSeen;           // a statement line of the module was parsed
    int64_t scopeDepth;      // 0 outside SCOPE blocks and procedure bodies
    SYMBOL* currProc;        // current procedure
    SYMBOL* currScope;       // current scope block
    int64_t mangling;        // current EXTERN mangling mode
    int64_t exprFlags;       // PARSER_EXPR bits
    DTYPE expectedType;      // type an initialiser is expected to have
};

extern PARSER_CONTEXT parserCtx;

void parser_Init();
