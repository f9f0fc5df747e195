// Stand-ins for the parser's name reader, error recovery and comment reader,
// the least that the preprocessor's directives need, until the parser exists.
#include "parser/parser.hpp"

#include "core/core.hpp"
#include "lexer/lex.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isNameClass(int64_t cls) {
    return cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_KEYWORD || cls == TOKEN_CLASS_QUIRKWORD;
}

}  // namespace

SYM_CHAIN* parser_Identifier(SYMBOL** qualifier, int64_t options) {
    (void)options;
    if (qualifier) *qualifier = nullptr;
    if (!isNameClass(lex_CurrentClass(0))) return nullptr;
    SYM_CHAIN* chain = lexCtx->head->chain;
    // A prefix naming a namespace and "." are consumed; the last name is
    // looked up in that namespace (names are not expanded).
    while (chain && chain->sym && chain->sym->cls == SYMBOL_CLASS_NAMESPACE &&
           lex_LookAhead(1, LEX_FLAG_NOMACRO) == '.' && isNameClass(lex_LookAheadClass(2, LEX_FLAG_NOMACRO))) {
        SYMBOL* ns = chain->sym;
        lex_SkipToken(LEX_FLAG_NOMACRO);
        lex_SkipToken(LEX_FLAG_NOMACRO);
        if (qualifier) *qualifier = ns;
        chain = sym_LookupInNamespace(ns, lexCtx->head->text, false, false);
    }
    return chain;
}

void parser_SkipUntil(int64_t stop, bool consume, int64_t flags, bool comma) {
    int64_t nesting = 0;
    for (;;) {
        int64_t id = lex_CurrentToken(flags);
        if (id == TOKEN_EOF) return;
        if (id == TOKEN_EOL) {
            if (stop == TOKEN_EOL && consume) lex_SkipToken(flags);
            return;
        }
        if (nesting == 0 && stop != -1 && id == stop) {
            if (consume) lex_SkipToken(flags);
            return;
        }
        if (stop != TOKEN_EOL && (id == TOKEN_STMTSEP || id == TOKEN_COMMENT || id == TOKEN_REM)) return;
        if (comma && nesting == 0 && id == ',') return;
        if (id == '(' || id == '{') {
            ++nesting;
        } else if ((id == ')' || id == '}') && nesting > 0) {
            --nesting;
        }
        lex_SkipToken(flags);
    }
}

bool parser_Comment(int64_t flags) {
    int64_t id = lex_CurrentToken(flags);
    if (id != TOKEN_COMMENT && id != TOKEN_REM) return false;
    // in qb a REM with a type suffix is a variable
    if (id == TOKEN_REM && core_GetOption(CORE_OPT_LANG) == DIALECT_QB && lexCtx->head->suffix != 0) return false;
    LEX_CONTEXT* ctx = lexCtx;
    ++ctx->directiveDepth;
    lex_SkipLine();
    --ctx->directiveDepth;
    return true;
}
