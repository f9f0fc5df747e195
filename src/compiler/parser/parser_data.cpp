// DATA, READ and RESTORE: the DATA statement's constants handed to the tree
// layer's descriptor arrays, and the runtime calls that read the next
// constant into each READ target and move the read position.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_compound.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/symbols.hpp"

namespace {

// The raw tokens of a DATA statement in the qb dialect.
constexpr int64_t kRawFlags =
    LEX_FLAG_NOMACRO | LEX_FLAG_KEEPBLANKS | LEX_FLAG_NODOTNUMBER | LEX_FLAG_KEEPSTRPREFIX | LEX_FLAG_NOLOOKUP;

bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

// With -1 no token is the goal, so the skip ends at the separator, comment or line end and leaves
// it for the statement list.
void skipStatement() { parser_SkipUntil(-1, false, 0, false); }

bool restoreStatement() {
    parser_SkipKeyword();
    SYMBOL* label = nullptr;
    int64_t cls = lex_CurrentClass(0);
    if (cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_QUIRKWORD || cls == TOKEN_CLASS_NUMBER) {
        SYMBOL* base = nullptr;
        // A line number already carries its symbol chain in the token; a name has to be looked up.
        SYM_CHAIN* chain = cls == TOKEN_CLASS_NUMBER ? lex_CurrentTokenRecord()->chain : parser_Identifier(&base, 0);
        label = chain ? sym_ChainFindByClass(chain, SYMBOL_CLASS_LABEL) : nullptr;
        // A label that is not known yet is created here, so RESTORE can name one that is defined
        // further down.
        if (!label) label = sym_AddLabel(lex_CurrentText().c_str(), SYM_LABEL_UNIQUE | SYM_LABEL_GLOBAL);
        if (!label) {
            err_Report(4);
            skipStatement();
            // The answer is true despite the error: the statement was recognised and skipped, and
            // no other parser should try it.
            return true;
        }
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    }
    // A plain RESTORE passes a null label.
    return rtl_DataRestore(label, nullptr);
}

bool readStatement() {
    parser_SkipKeyword();
    do {
        AST_NODE* target = parser_VarOrDeref(0);
        if (!target) {
            err_Report(14);
            // The comma is left in place because "continue" goes to the loop condition, which
            // takes it and moves on to the next target.
            parser_SkipUntil(',', false, 0, false);
            continue;
        }
        // a type without a reader reads nothing: reported at its target
        if (!rtl_DataRead(target)) err_Report(24);
    } while (lex_Match(',', 0));
    return true;
}

// An item DATA can store: a constant, an address constant or a string literal.
bool isDataItem(AST_NODE* item) {
    int64_t cls = ast_NodeClass(item);
    return cls == AST_CLASS_CONST || cls == AST_CLASS_OFFSET || ast_LiteralSymbolOf(item) != nullptr;
}

bool dataStatement() {
    if (!parser_CheckStmtAllowed(PARSER_STMT_DATA)) {
        skipStatement();
        return false;
    }
    if (coreEnv.scopeDepth != 0) {
        // Inside a procedure the error is 61, inside a block of the main program it is 96.
        err_Report(coreEnv.currentProc != coreEnv.mainProc ? 61 : 96);
        skipStatement();
        return false;
    }
    AST_NODE* head = ast_NewDataStmt();
    parser_SkipKeyword();
    bool ok = head != nullptr;
    // The items are parsed even without a head, so the statement's tokens are consumed in any
    // case.
    do {
        AST_NODE* item = parser_ExpressionOrError(DTYPE_BASE_INTEGER);
        if (!isDataItem(item)) {
            // A rejected item does not clear ok, so the items after it are still checked and
            // stored.
            err_Report(11);
            ast_DeleteTree(item);
        } else if (ok && !ast_AddDataItem(head, item)) {
            ok = false;
        }
    } while (lex_Match(',', 0));
    if (!head) return false;
    ast_NewDataStatement(head);
    // Only the head node itself is deleted, not a tree, once the statement has been made from it.
    ast_DelNode(head);
    return ok;
}

// The length test keeps a lone quote from counting as both the opening and the closing one.
bool trimmedQuoted(const std::string& text) { return text.size() >= 2 && text.front() == '"' && text.back() == '"'; }

// DATA in the qb dialect: every item is the text of its raw tokens.
bool dataStatementQb() {
    if (coreEnv.currentProc != coreEnv.mainProc) {
        err_Report(61);
        skipStatement();
        return false;
    }
    AST_NODE* head = ast_NewDataStmt();
    // The keyword is skipped with the raw flags because the token after it is already part of the
    // first item.
    lex_SkipToken(kRawFlags);
    bool ok = head != nullptr;
    bool more = true;
    // Each round builds one item, and a comma always promises another. "1,,2" gives "1", "" and
    // "2", a trailing comma adds an empty item, and DATA alone gives a single empty one. The token
    // that ends the statement is not consumed.
    while (more) {
        std::string text;
        int64_t tokens = 0;
        for (;;) {
            int64_t id = lex_CurrentToken(kRawFlags);
            if (id == ',') {
                lex_SkipToken(kRawFlags);
                break;
            }
            if (id == TOKEN_EOF || id == TOKEN_EOL || id == TOKEN_STMTSEP || id == TOKEN_COMMENT || id == TOKEN_REM) {
                more = false;
                break;
            }
            if (id == TOKEN_BLANKS) {
                // Blanks join the text but are not counted, so a quoted string with spaces around
                // it still counts as one token.
                text += lex_CurrentText();
            } else {
                text += lex_CurrentText();
                ++tokens;
            }
            lex_SkipToken(kRawFlags);
        }
        size_t first = text.find_first_not_of(' ');
        size_t last = text.find_last_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        // Quotes are removed only from an item that is one string token. The item "a" x "b" also
        // begins and ends with a quote, but it has three tokens and keeps its text unchanged.
        if (tokens == 1 && trimmedQuoted(text)) text = text.substr(1, text.size() - 2);
        if (ok && !ast_AddDataItem(head, ast_NewStringLiteral(text.c_str()))) ok = false;
    }
    if (!head) return false;
    ast_NewDataStatement(head);
    ast_DelNode(head);
    return ok;
}

}  // namespace

bool parser_DataStatement(int64_t id) {
    switch (id) {
        case TOKEN_RESTORE: return restoreStatement();
        case TOKEN_READ: return readStatement();
        case TOKEN_DATA: return isQb() ? dataStatementQb() : dataStatement();
        default: return false;
    }
}
