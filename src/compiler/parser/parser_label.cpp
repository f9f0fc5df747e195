// Line labels: a name followed by ":" or, in the dialects that keep line
// numbers, a number at the start of a line.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/symbols.hpp"

namespace {

// Emits the label and remembers it as the latest line label in symCtx.
void defineLabel(SYMBOL* label) {
    ast_AddStatement(ast_NewLabel(label, false));
    symCtx.lastLineLabel = label;
}

// A name can stand for several symbols, so the whole chain is searched for a procedure.
bool chainHasProc(SYM_CHAIN* chain) { return sym_ChainFindByClass(chain, SYMBOL_CLASS_PROC) != nullptr; }

}  // namespace

// True only when a label was defined. False means either that no label stands here, with nothing
// consumed, or that an error was reported and the rest of the line skipped.
bool parser_LineLabel() {
    int64_t cls = lex_CurrentClass(0);
    if (cls == TOKEN_CLASS_NUMBER) {
        if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
            parser_SkipUntil(TOKEN_EOL, false, 0, false);
            return false;
        }
        if (!(coreEnv.dialectFeatures & DIALECT_FEAT_NUMLABELS)) {
            err_ReportNotInDialect(DIALECT_FEAT_NUMLABELS, 146, nullptr);
            parser_SkipUntil(TOKEN_EOL, false, 0, false);
            ++coreEnv.stmtCount;
            return false;
        }
        // The text is read before the token is skipped, because the label's name is the number as
        // written.
        SYMBOL* label = sym_AddLabel(lex_CurrentText().c_str(), SYM_LABEL_DECLARE | SYM_LABEL_UNIQUE);
        ++coreEnv.stmtCount;
        if (!label) {
            err_Report(4);
            parser_SkipUntil(TOKEN_EOL, false, 0, false);
            return false;
        }
        lex_SkipToken(0);
        defineLabel(label);
        return true;
    }
    // Only looks ahead, so the caller can still try the same tokens as another statement.
    if (cls != TOKEN_CLASS_IDENTIFIER || lex_LookAhead(1, 0) != TOKEN_STMTSEP) return false;
    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
        parser_SkipUntil(TOKEN_EOL, false, 0, false);
        return false;
    }
    // a procedure's name before ":" is a call
    if (chainHasProc(lex_CurrentTokenRecord()->chain)) return false;
    SYMBOL* label = sym_AddLabel(lex_CurrentText().c_str(), SYM_LABEL_DECLARE | SYM_LABEL_UNIQUE);
    if (!label) {
        err_Report(4);
        parser_SkipUntil(TOKEN_EOL, false, 0, false);
        return false;
    }
    // Two tokens go: the name, then the separator after it.
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    lex_SkipToken(0);
    defineLabel(label);
    return true;
}
