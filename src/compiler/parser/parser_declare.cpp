// DECLARE statements: the prototype of a SUB, FUNCTION or OPERATOR at
// namespace level, and inside a TYPE body the prototype of a member
// procedure, constructor, destructor, operator or property with its STATIC,
// CONST, VIRTUAL and ABSTRACT prefixes.
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/symbols.hpp"

namespace {

void skipStatement() { parser_SkipUntil(-1, false, 0, false); }

bool isMemberKeyword(int64_t id) {
    switch (id) {
        case TOKEN_SUB:
        case TOKEN_FUNCTION:
        case TOKEN_CONSTRUCTOR:
        case TOKEN_DESTRUCTOR:
        case TOKEN_OPERATOR:
        case TOKEN_PROPERTY: return true;
        default: return false;
    }
}

}  // namespace

// Returns true on every path, since a refused statement is reported and skipped here and so counts
// as handled. The keyword is saved before it is skipped because parser_ProcHeader starts on the
// token after it and is told the kind by argument.
bool parser_DeclareStatement() {
    if (!parser_CheckStmtAllowed(PARSER_STMT_DECL)) {
        skipStatement();
        return true;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    int64_t keyword = lex_CurrentToken(0);
    if (keyword != TOKEN_SUB && keyword != TOKEN_FUNCTION && keyword != TOKEN_OPERATOR) {
        err_Report(17);
        skipStatement();
        return true;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    bool nestEntered = false;
    parser_ProcHeader(0, 0, nestEntered, PARSER_PROCHDR_DECLARE, keyword);
    return true;
}

void parser_UdtDeclare(SYMBOL* udt, int64_t access) {
    if (udt->udt.udtflags & SYM_UDTFLAGS_ANON) {
        err_Report(154);
        skipStatement();
        return;
    }
    // The dialect error does not end the parse: the member is still read in full, so the type body
    // continues after it.
    if (!(coreEnv.dialectFeatures & DIALECT_FEAT_CLASS)) err_ReportNotInDialect(DIALECT_FEAT_CLASS, 146, nullptr);
    parser_UdtOpenScope(udt);
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // The prefixes are collected on top of the member's access. The switch below then tests them
    // against the keyword they precede, so parser_ProcModifiers must run first.
    int64_t attrib = access;
    int64_t pattrib = 0;
    parser_ProcModifiers(udt, attrib, pattrib);
    int64_t keyword = lex_CurrentToken(0);
    // These checks do not return, so a wrong prefix still lets the header be parsed. A token that
    // is no member keyword matches no case and is refused just below.
    switch (keyword) {
        case TOKEN_CONSTRUCTOR:
            parser_CheckNotStatic(attrib);
            parser_CheckCtorNotVirtual(pattrib);
            parser_CheckCtorDtorNotConst(keyword, attrib);
            break;
        case TOKEN_DESTRUCTOR:
            parser_CheckNotStatic(attrib);
            parser_CheckDtorNotAbstract(pattrib);
            parser_CheckCtorDtorNotConst(keyword, attrib);
            break;
        case TOKEN_PROPERTY: parser_CheckNotStatic(attrib); break;
        default: break;
    }
    if (!isMemberKeyword(keyword)) {
        err_Report(17);
        skipStatement();
        return;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    bool nestEntered = false;
    parser_ProcHeader(attrib, pattrib, nestEntered, PARSER_PROCHDR_DECLARE | PARSER_PROCHDR_INTYPE, keyword);
}
