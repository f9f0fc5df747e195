// Literal atoms: named constants, string literals (narrow and wide, escaped
// or not, adjacent ones joined) and number literals typed by the lexer.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_expr.hpp"
#include "symbols/symbols.hpp"

namespace {

bool escapeWarnings() { return (core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_ESCAPE) != 0; }

// The literal symbol of the current string token.
SYMBOL* literalSymbol() {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    bool escaped = tok->id == TOKEN_STRLIT_ESC;
    // Only a literal that is marked neither as escaped nor as unescaped can draw the warning about
    // escape sequences.
    bool maybeWarn = !escaped && tok->detail == -1 && escapeWarnings() && tok->id != TOKEN_STRLIT_NOESC;
    if (tok->dtype == DTYPE_BASE_WSTRING) {
        std::u32string text(tok->textW, static_cast<size_t>(tok->length));
        int64_t length = tok->length;
        if (escaped) text = util_ProcessEscapesW(text, length);
        else if (maybeWarn && util_HasEscapesW(text)) err_ReportWarning(16);
        return sym_AddWstringLiteral(text.c_str(), length);
    }
    // Built from pointer and length, so a zero character inside the literal does not cut it short.
    std::string text(tok->text, static_cast<size_t>(tok->length));
    int64_t length = tok->length;
    if (escaped) {
        bool unicode = false;
        std::string marked = util_ProcessEscapes(text, length, unicode);
        // A Unicode escape makes the whole literal wide, so each byte of the processed text is
        // widened and a wide symbol is added instead.
        if (unicode) {
            std::u32string wide;
            for (char c : marked) wide += tbuf_ByteToWide(c);
            return sym_AddWstringLiteral(wide.c_str(), length);
        }
        return sym_AddStringLiteral(marked.c_str(), length);
    }
    if (maybeWarn && util_HasEscapes(text)) err_ReportWarning(16, text.c_str(), ERR_FLAG_COLON | ERR_FLAG_QUOTE);
    return sym_AddStringLiteral(text.c_str(), length);
}

// Letters go on from 10 in either case, so "f" is 15. Any other character gives 99, which is above
// every base used here and ends the number.
int64_t digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// The "&" forms: &B binary, &H hexadecimal, &O octal, &digits octal.
uint64_t prefixedValue(const char* p) {
    uint64_t base = 8;
    switch (*p) {
        case 'B': case 'b': base = 2; ++p; break;
        case 'H': case 'h': base = 16; ++p; break;
        case 'O': case 'o': base = 8; ++p; break;
        default: break;
    }
    uint64_t value = 0;
    // Stops at the first character that is no digit of the base, such as a type suffix. For H1F
    // the value goes 1, then 1 * 16 + 15 = 31. Bits beyond 64 are lost at the top.
    for (; *p; ++p) {
        int64_t d = digitValue(*p);
        if (d >= static_cast<int64_t>(base)) break;
        value = value * base + static_cast<uint64_t>(d);
    }
    return value;
}

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

}  // namespace

// Null, empty or blank text gives 0.
int64_t parser_TextToInt(const char* text, bool isSigned) {
    (void)isSigned;   // the 64 bits are the same; the type says how to read them
    const char* p = skipBlanks(text ? text : "");
    if (!*p) return 0;
    if (p[0] == '&' && p[1]) return static_cast<int64_t>(prefixedValue(p + 1));
    // Unsigned, so that large values wrap in a defined way: 18446744073709551615 keeps all its
    // bits and is returned as -1.
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<uint64_t>(*p - '0');
    return static_cast<int64_t>(value);
}

double parser_TextToDouble(const char* text) {
    const char* p = skipBlanks(text ? text : "");
    if (!*p) return 0.0;
    if (p[0] == '&' && p[1]) return static_cast<double>(prefixedValue(p + 1));
    // strtod, used as the fallback below, would accept this form as hexadecimal; here it counts as
    // zero.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return 0.0;
    // A copy, since the exponent letter D must become the "e" that the conversion knows: 1D3 turns
    // into 1e3, which is 1000.
    std::string s(p);
    for (char& c : s)
        if (c == 'D' || c == 'd') c = 'e';
    // Stays 0.0 if the text does not begin with a number, because from_chars then leaves it
    // untouched.
    double value = 0.0;
    // out of range: infinity for too large a value, zero (or the nearest
    // denormal) for too small a one, as strtod rounds them
    if (std::from_chars(s.data(), s.data() + s.size(), value).ec == std::errc::result_out_of_range)
        value = std::strtod(s.c_str(), nullptr);
    return value;
}

AST_NODE* parser_ConstantAtom(SYMBOL* sym) {
    // An inaccessible constant is reported but still used, so the expression around it can be
    // parsed.
    if (!sym_CheckAccess(sym)) err_Report(202);
    lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
    AST_NODE* node = ast_NewConstOfSymbol(sym);
    return node ? node : parser_IntZero();
}

// With join false, only the current token is read and it is left for the caller to skip, as INPUT
// does with its prompt. With join true, each token is skipped and the strings that follow are
// added on.
AST_NODE* parser_StringLiteral(bool join) {
    AST_NODE* tree = nullptr;
    for (;;) {
        SYMBOL* sym = literalSymbol();
        AST_NODE* node = sym ? ast_NewVar(sym, 0, DTYPE_INVALID, nullptr) : nullptr;
        if (node) {
            if (!tree) {
                tree = node;
            } else {
                AST_NODE* sum = ast_NewBinaryOp(AST_OP_ADD, tree, node, nullptr, AST_BOPOPT_ALLOCRES);
                if (sum) {
                    tree = sum;
                } else {
                    // The part joined so far is kept and only the new piece is dropped.
                    err_Report(20);
                    ast_DeleteTree(node);
                }
            }
        }
        if (!join) break;
        lex_SkipToken(0);
        // parser_ChainStep is asked only when another string really follows.
        if (lex_CurrentClass(0) != TOKEN_CLASS_STRING || !parser_ChainStep()) break;
    }
    return tree ? tree : ast_NewStringLiteral("");
}

AST_NODE* parser_NumberLiteral(bool skip) {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    DTYPE dtype = tok->dtype;
    AST_NODE* node;
    if (dtype_Type(dtype) == DTYPE_BASE_DOUBLE) {
        node = ast_NewFloatConst(parser_TextToDouble(tok->text), DTYPE_BASE_DOUBLE);
    } else if (dtype_Type(dtype) == DTYPE_BASE_SINGLE) {
        // Rounded through float, so the constant has the value a SINGLE can hold: 0.1 becomes
        // about 0.1000000015.
        node = ast_NewFloatConst(static_cast<double>(static_cast<float>(parser_TextToDouble(tok->text))),
                                 DTYPE_BASE_SINGLE);
    } else {
        node = ast_NewIntConst(parser_TextToInt(tok->text, dtype_Info(dtype).isSigned != 0), dtype, nullptr);
    }
    if (node && node->cls == AST_CLASS_CONST) node->con.hasSuffix = tok->detail == -1 ? AST_TRUE : AST_FALSE;
    // Skipped last, because tok is the current token's record and its text and detail are read
    // above.
    if (skip) lex_SkipToken(0);
    return node ? node : parser_IntZero();
}
