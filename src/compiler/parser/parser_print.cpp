// PRINT (also written "?"), LPRINT, PRINT USING and WRITE: the file number
// and the item list, one print builder call per item.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_expr.hpp"
#include "rtl/rtl.hpp"

namespace {

AST_NODE* intConst(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_INTEGER, nullptr); }

// "#" expression "," (PRINT and WRITE); the integer constant 0 without "#".
// A file number that is not a constant is evaluated once into a temporary.
AST_NODE* fileNumber() {
    AST_NODE* file;
    if (lex_Match('#', 0)) {
        file = parser_Expression();
        // With nothing usable after "#", error 327 is reported and a default integer value takes
        // the place of the number, so the statements still have a tree to clone for their items.
        if (!file) {
            err_Report(327);
            file = ast_NewDefaultValue(DTYPE_BASE_INTEGER, nullptr);
        }
        if (!lex_Match(',', 0)) err_Report(16);
    } else {
        file = intConst(0);
    }
    // The statements clone this tree once per item. In `PRINT #f(), a, b` there is a clone for a
    // and one for b, so without the temporary f would be called twice.
    if (file && ast_NodeClass(file) != AST_CLASS_CONST) ast_AddStatement(ast_SpillToTemp(&file));
    return file;
}

// SPC(n) or TAB(n) with the keyword skipped: the count.
AST_NODE* spcTabCount() {
    if (!lex_Match('(', 0)) err_Report(6);
    AST_NODE* count = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    if (!lex_Match(')', 0)) {
        err_Report(7);
        parser_SkipUntil(')', true, 0, false);
    }
    return count;
}

}  // namespace

bool parser_PrintStatement(int64_t id) {
    bool lprint = false;
    if (id == TOKEN_LPRINT) {
        // Where the dialect lacks the feature, the error is reported and the line is then parsed
        // as a plain PRINT, including the optional "#" clause.
        if (coreEnv.dialectFeatures & DIALECT_FEAT_OPTION) lprint = true;
        else err_ReportNotInDialect(DIALECT_FEAT_OPTION, 146, nullptr);
    } else if (id != '?' && id != TOKEN_PRINT) {
        return false;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // LPRINT has no "#" clause and uses the constant -1; PRINT without "#" gets 0 from fileNumber.
    AST_NODE* file = lprint ? intConst(-1) : fileNumber();

    bool usingOpen = false;
    int64_t items = 0;
    bool ok = true;
    for (;;) {
        // USING is looked for at the start of each pass, so it may follow plain items: `PRINT a;
        // USING "##"; b` prints a as a plain value and b through the format.
        if (lex_Match(TOKEN_USING, LEX_FLAG_SUFFIXWARN)) {
            if (usingOpen) {
                err_Report(3);
                // The open format is closed before the next one starts, which keeps the Init and
                // End calls paired.
                if (!rtl_PrintUsingEnd(ast_CloneTree(file), lprint)) {
                    ok = false;
                    break;
                }
            }
            AST_NODE* format = parser_ExpressionOrError(DTYPE_BASE_STRING);
            if (!lex_Match(';', 0)) err_Report(47);
            if (!rtl_PrintUsingInit(format, lprint)) {
                ok = false;
                break;
            }
            usingOpen = true;
        }
        bool isSpc = lex_Match(TOKEN_SPC, LEX_FLAG_SUFFIXDIALECT);
        bool isTab = !isSpc && lex_Match(TOKEN_TAB, LEX_FLAG_SUFFIXDIALECT);
        AST_NODE* count = nullptr;
        AST_NODE* item = nullptr;
        if (isSpc || isTab) count = spcTabCount();
        else item = parser_Expression();
        bool comma = false, semicolon = false;
        if (lex_Match(',', 0)) {
            if (usingOpen) err_Report(47);
            comma = true;
        } else if (lex_Match(';', 0)) {
            semicolon = true;
        }
        if ((isSpc || isTab) && !semicolon) err_Report(47);
        // A trailing separator ends here: `PRINT a;` takes a and the semicolon in the first pass
        // and finds nothing in the second. A separator on its own does count as an item, with a
        // null value.
        if (!(isSpc || isTab || item || comma || semicolon)) break;
        if (isSpc || isTab) {
            if (!rtl_PrintSpcTab(ast_CloneTree(file), count, isTab, lprint)) {
                ok = false;
                break;
            }
        } else {
            bool printed = usingOpen ? rtl_PrintUsingValue(ast_CloneTree(file), item, comma, semicolon, lprint)
                                     : rtl_PrintValue(ast_CloneTree(file), comma, semicolon, item, lprint);
            // A failed value is reported and the list goes on, whereas a failed USING, SPC or TAB
            // call clears ok and leaves the loop.
            if (!printed) err_Report(24);
        }
        ++items;
        if (!comma && !semicolon) break;
    }
    // A bare PRINT still needs one call, with a null item and no separator, to have any effect. An
    // open USING is finished by its End call instead.
    if (ok) {
        if (usingOpen) ok = rtl_PrintUsingEnd(ast_CloneTree(file), lprint);
        else if (items == 0) ok = rtl_PrintValue(ast_CloneTree(file), false, false, nullptr, lprint);
    }
    // The builders were given clones, so the original is still owned here, on the failure paths as
    // well.
    ast_DeleteTree(file);
    return ok;
}

bool parser_WriteStatement() {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    AST_NODE* file = fileNumber();
    for (int64_t items = 0;; ++items) {
        AST_NODE* value = parser_Expression();
        bool comma = lex_Match(',', 0);
        if (!value && !comma) {
            // Only a WRITE without any item makes this empty call; after `WRITE a,` items is 1 and
            // the loop just ends.
            if (items == 0) rtl_WriteValue(ast_CloneTree(file), false, nullptr);
            break;
        }
        if (!rtl_WriteValue(ast_CloneTree(file), comma, value)) err_Report(24);
        if (!comma) break;
    }
    ast_DeleteTree(file);
    return true;
}
