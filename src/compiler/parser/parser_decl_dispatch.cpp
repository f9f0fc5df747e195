// The declaration dispatcher: the first parser offered every statement. It
// reads the PUBLIC or PRIVATE prefix and hands the declaration to its parser,
// looking one token ahead where a declaration keyword can also start an
// ordinary statement.
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isProcKeyword(int64_t id) {
    switch (id) {
        case TOKEN_SUB:
        case TOKEN_FUNCTION:
        case TOKEN_CONSTRUCTOR:
        case TOKEN_DESTRUCTOR:
        case TOKEN_OPERATOR:
        case TOKEN_PROPERTY:
            return true;
        default:
            return false;
    }
}

bool atModuleLevel() { return coreEnv.currentProc == coreEnv.mainProc; }

// The second stage, on the token after the prefix (or the first token).
bool secondStage(int64_t attrib, bool hasPrefix) {
    int64_t id = lex_CurrentToken(0);
    switch (id) {
        case TOKEN_STATIC:
        case TOKEN_CONST:
        case TOKEN_VIRTUAL:
        case TOKEN_ABSTRACT: {
            int64_t next = lex_LookAhead(1, 0);
            if (isProcKeyword(next) || next == TOKEN_VIRTUAL || next == TOKEN_ABSTRACT)
                return parser_ProcStatement(attrib, 0);
            if (id == TOKEN_CONST) return parser_ConstDecl(attrib);
            if (id == TOKEN_STATIC) return parser_VarDeclStatement(attrib);
            err_Report(17);
            return false;
        }
        case TOKEN_SUB:
        case TOKEN_FUNCTION:
        case TOKEN_DESTRUCTOR:
        case TOKEN_PROPERTY:
            if (!hasPrefix && parser_IsAssignToken(lex_LookAhead(1, 0))) return false;
            return parser_ProcStatement(attrib, 0);
        case TOKEN_CONSTRUCTOR:
            if (hasPrefix || atModuleLevel()) return parser_ProcStatement(attrib, 0);
            return false;
        case TOKEN_OPERATOR:
            if (hasPrefix || atModuleLevel()) return parser_ProcStatement(attrib, 0);
            if (parser_IsAssignToken(lex_LookAhead(1, 0))) return false;
            return parser_ProcStatement(attrib, 0);
        case TOKEN_TYPE:
            if (!hasPrefix) {
                int64_t next = lex_LookAhead(1, 0);
                if (next == TOKEN_LT || next == '(') return false;
            }
            return parser_TypeDecl(attrib);
        case TOKEN_UNION:
            return parser_TypeDecl(attrib);
        case TOKEN_ENUM:
            return parser_EnumDecl(attrib);
        case TOKEN_EXTERN:
            // EXTERN "mode" opens an EXTERN block
            if (lex_LookAheadClass(1, 0) == TOKEN_CLASS_STRING) return false;
            return parser_VarDeclStatement(attrib);
        case TOKEN_DIM:
        case TOKEN_VAR:
        case TOKEN_REDIM:
        case TOKEN_COMMON:
            return parser_VarDeclStatement(attrib);
        default:
            if (hasPrefix) {
                err_Report(17);
                parser_SkipUntil(-1, false, 0, false);
                return true;
            }
            return false;
    }
}

// PUBLIC or PRIVATE: allowed only at scope depth 0, else reported and
// ignored; the keyword is consumed either way.
bool visibilityPrefix(int64_t attrib) {
    bool allowed = coreEnv.scopeDepth == 0;
    if (!allowed) err_Report(atModuleLevel() ? 96 : 61);
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    return allowed ? secondStage(attrib, true) : secondStage(0, false);
}

}  // namespace

bool parser_DeclarationStatement() {
    int64_t cls = lex_CurrentClass(0);
    if (cls != TOKEN_CLASS_KEYWORD && cls != TOKEN_CLASS_QUIRKWORD) return false;
    // in qb a keyword written with a type suffix is a name
    if (core_GetOption(CORE_OPT_LANG) == DIALECT_QB && lex_CurrentTokenRecord()->dtype != DTYPE_INVALID) return false;
    switch (lex_CurrentToken(0)) {
        case TOKEN_PUBLIC:
            return visibilityPrefix(SYM_ATTR_PUBLIC);
        case TOKEN_PRIVATE:
            return visibilityPrefix(SYM_ATTR_PRIVATE);
        case TOKEN_DECLARE:
            return parser_DeclareStatement();
        case TOKEN_DEFBYTE:
        case TOKEN_DEFUBYTE:
        case TOKEN_DEFSHORT:
        case TOKEN_DEFUSHORT:
        case TOKEN_DEFINT:
        case TOKEN_DEFUINT:
        case TOKEN_DEFLNG:
        case TOKEN_DEFULNG:
        case TOKEN_DEFLONGINT:
        case TOKEN_DEFULONGINT:
        case TOKEN_DEFSNG:
        case TOKEN_DEFDBL:
        case TOKEN_DEFSTR:
            return parser_DefTypeStatement();
        case TOKEN_OPTION:
            return parser_OptionStatement();
        default:
            return secondStage(0, false);
    }
}
