// The OPTION statement of the older dialects: the array base, the default
// parameter mode, explicit declarations, private procedures, escaped string
// literals, dynamic arrays, GOSUB support, and NOKEYWORD to give reserved
// words back to the module as names.
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/symbols.hpp"

namespace {

// State bit of a symbol that may not be removed.
constexpr SYM_STATE kStateNoUndef = 0x800000;

// Leaves the ":", comment start or end of line that stops the skip as the current token, so the
// statement after an error is parsed normally.
void skipStatement() { parser_SkipUntil(-1, false, 0, false); }

// A local symbol of an inner scope is turned down even when its hashtb is the global one, so the
// table alone does not decide.
bool inGlobalTable(const SYMBOL* sym) {
    bool inner = (sym->attrib & SYM_ATTR_LOCAL) && sym->scope != 0;
    return sym->hashtb == &symCtx.globalNs.ns.memberhash && !inner;
}

// One word of OPTION NOKEYWORD, read without macro expansion.
void noKeyword() {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    switch (lex_CurrentClass(LEX_FLAG_NOMACRO)) {
        case TOKEN_CLASS_KEYWORD:
        case TOKEN_CLASS_QUIRKWORD:
        case TOKEN_CLASS_OPERATOR: {
            SYMBOL* kw = nullptr;
            // Both loops test kw, so the search ends at the first keyword symbol; homonyms of
            // other classes stay hashed.
            for (SYM_CHAIN* c = tok->chain; c && !kw; c = c->next)
                for (SYMBOL* s = c->sym; s && !kw; s = s->homnext)
                    if (s->cls == SYMBOL_CLASS_KEYWORD) kw = s;
            if (kw)
                sym_Unhash(kw);
            else
                err_Report(14);
            break;
        }
        case TOKEN_CLASS_IDENTIFIER: {
            // A procedure takes precedence over a macro of the same name: if it is not a runtime
            // library procedure, target stays null and the macro is not tried.
            SYMBOL* proc = tok->chain ? sym_ChainFindByClass(tok->chain, SYMBOL_CLASS_PROC) : nullptr;
            SYMBOL* target = nullptr;
            if (proc) {
                if (proc->state & SYM_STATE_RTLPROC) target = proc;
            } else if (tok->chain) {
                target = sym_ChainFindByClass(tok->chain, SYMBOL_CLASS_DEFINE);
            }
            // The null test has to come first because the later ones read target. A refused name
            // is still skipped below, so the list goes on.
            if (!target)
                err_Report(14);
            else if (!inGlobalTable(target))
                err_Report(123);
            else if (target->state & kStateNoUndef)
                err_Report(177);
            else
                sym_Unhash(target);
            break;
        }
        default:
            err_Report(17);
            // Stops on the comma without consuming it, so the caller's loop can match it: in
            // "NOKEYWORD 12, foo" the 12 gives error 17 and foo is still handled. Hence the return
            // past the final skip.
            parser_SkipUntil(',', false, LEX_FLAG_NOMACRO, true);
            return;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NOMACRO);
}

}  // namespace

// Returns true on every path, errors included; the outcome is found only in coreEnv.
bool parser_OptionStatement() {
    if (!(coreEnv.dialectFeatures & DIALECT_FEAT_OPTION)) {
        err_ReportNotInDialect(DIALECT_FEAT_OPTION, 146, nullptr);
        skipStatement();
        return true;
    }
    if (!parser_CheckStmtAllowed(PARSER_STMT_DECL)) {
        skipStatement();
        return true;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    bool gosubDialect = (coreEnv.dialectFeatures & DIALECT_FEAT_GOSUB) != 0;
    int64_t id = lex_CurrentToken(0);
    switch (id) {
        case TOKEN_BYVAL: coreEnv.optParamMode = SYM_PARAM_MODE_BYVAL; break;
        case TOKEN_DYNAMIC: coreEnv.optDynamic = true; break;
        case TOKEN_STATIC: coreEnv.optDynamic = false; break;
        case TOKEN_GOSUB:
            if (gosubDialect)
                coreEnv.optGosub = true;
            else
                err_ReportNotInDialect(DIALECT_FEAT_GOSUB, 146, nullptr);
            break;
        // Words without a case of their own above are told apart by their upper-case text.
        default: {
            std::string word = parser_UpperText();
            if (word == "EXPLICIT") {
                coreEnv.optExplicit = true;
            } else if (word == "PRIVATE") {
                coreEnv.optProcPublic = false;
            } else if (word == "ESCAPE") {
                coreEnv.optEscape = true;
            } else if (word == "BASE") {
                lex_SkipToken(LEX_FLAG_SUFFIXWARN);
                // Without a number optBase keeps its value and the rest of the statement is
                // dropped.
                if (lex_CurrentClass(0) != TOKEN_CLASS_NUMBER) {
                    err_Report(17);
                    skipStatement();
                    return true;
                }
                coreEnv.optBase = parser_TextToInt(lex_CurrentText().c_str(), true);
            } else if (word == "NOKEYWORD") {
                // The next word must arrive unexpanded, or a macro to be removed would be replaced
                // by its text before noKeyword sees its name.
                lex_SkipToken(LEX_FLAG_SUFFIXWARN | LEX_FLAG_NOMACRO);
                do {
                    noKeyword();
                } while (lex_Match(',', LEX_FLAG_NOMACRO));
                // noKeyword has already consumed its words; falling through to the common skip
                // would lose the token after the list.
                return true;
            } else if (word == "NOGOSUB") {
                if (gosubDialect)
                    coreEnv.optGosub = false;
                else
                    err_ReportNotInDialect(DIALECT_FEAT_GOSUB, 146, nullptr);
            } else {
                err_Report(17);
                skipStatement();
                return true;
            }
            break;
        }
    }
    // Consumes the option word itself or, after BASE, the number, whose text had to be read before
    // this.
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    return true;
}
