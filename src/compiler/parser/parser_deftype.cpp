// DEFBYTE to DEFSTR: the default data type of names without a declared type
// or suffix, by the range of first letters given.
#include <cctype>
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/symbols.hpp"

namespace {

// DEFINT takes its type from coreEnv.literalTypes[0], while the other keywords map to fixed types.
// DEFSTR is the one keyword of the dispatcher's list without a case, so it arrives at the default.
DTYPE typeOfKeyword(int64_t id) {
    switch (id) {
        case TOKEN_DEFBYTE: return DTYPE_BASE_BYTE;
        case TOKEN_DEFUBYTE: return DTYPE_BASE_UBYTE;
        case TOKEN_DEFSHORT: return DTYPE_BASE_SHORT;
        case TOKEN_DEFUSHORT: return DTYPE_BASE_USHORT;
        case TOKEN_DEFINT: return coreEnv.literalTypes[0];
        case TOKEN_DEFUINT: return DTYPE_BASE_UINTEGER;
        case TOKEN_DEFLNG: return DTYPE_BASE_LONG;
        case TOKEN_DEFULNG: return DTYPE_BASE_ULONG;
        case TOKEN_DEFLONGINT: return DTYPE_BASE_LONGINT;
        case TOKEN_DEFULONGINT: return DTYPE_BASE_ULONGINT;
        case TOKEN_DEFSNG: return DTYPE_BASE_SINGLE;
        case TOKEN_DEFDBL: return DTYPE_BASE_DOUBLE;
        default: return DTYPE_BASE_STRING;
    }
}

// One letter of a range: its upper-cased character code.
int64_t letter() {
    // Text that is not one character long is reported but still yields a code: "abc" counts as A,
    // as does empty text. The cast to unsigned char keeps std::toupper defined for bytes above
    // 127.
    std::string text = lex_CurrentText();
    if (text.size() != 1) err_Report(16);
    int64_t c = text.empty() ? 'A' : std::toupper(static_cast<unsigned char>(text[0]));
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    return c;
}

}  // namespace

bool parser_DefTypeStatement() {
    if (!(coreEnv.dialectFeatures & DIALECT_FEAT_DEFTYPE)) {
        err_ReportNotInDialect(DIALECT_FEAT_DEFTYPE, 146, nullptr);
        parser_SkipUntil(-1, false, 0, false);
        return true;
    }
    int64_t mask = PARSER_STMT_DECL;
    // In qb the statement is also accepted where only code is allowed.
    if (core_GetOption(CORE_OPT_LANG) == DIALECT_QB) mask |= PARSER_STMT_CODE;
    if (!parser_CheckStmtAllowed(mask)) {
        parser_SkipUntil(-1, false, 0, false);
        return true;
    }
    // The type must be taken before the skip, while the DEFxxx keyword is still the current token.
    DTYPE dtype = typeOfKeyword(lex_CurrentToken(0));
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    do {
        int64_t first = letter();
        int64_t last = first;
        // A letter alone is a range of one. DEFINT A-C, X sets 65 to 67 in the first round and 88
        // to 88 in the second.
        if (lex_Match('-', 0)) last = letter();
        sym_SetDefType(first, last, dtype);
    } while (lex_Match(',', 0));
    return true;
}
