// The jump statements: GOTO, GOSUB and its RETURN, RETURN from a procedure,
// RESUME [NEXT], ON [LOCAL] ERROR GOTO, and the computed ON expr GOTO and
// ON expr GOSUB through a jump table.
#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_compound.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Parses the jump statements and builds their branches, with parser_GotoStatement choosing by
// token and parser_OnStatement handling the ON forms. Labels are looked up or added on first
// mention, so a jump can name a label that comes later in the source. The dialect features and the
// GOSUB option in coreEnv decide whether GOSUB is accepted and which of its two meanings RETURN
// has. Computed jumps store the selector in a temporary, collect the label list and build a jump
// table that falls through to an exit label placed right after it.
constexpr int64_t kMaxOnLabels = 64;

bool hasFeature(int64_t feature) { return (coreEnv.dialectFeatures & feature) != 0; }

// Both the dialect and the option must allow GOSUB. Only RETURN asks for the combined answer; the
// GOSUB forms test the two separately to report different errors.
bool gosubEnabled() { return hasFeature(DIALECT_FEAT_GOSUB) && coreEnv.optGosub; }

void skipStatement() { parser_SkipUntil(-1, false, 0, false); }

// The label the current name or number names, found or added as referenced
// (a procedure's labels first); the token is left current.
SYMBOL* labelAtToken() { return sym_AddLabel(lex_CurrentText().c_str(), SYM_LABEL_UNIQUE); }

// Numbers count as labels too, so GOTO 100 refers to a label named 100.
bool isLabelToken(int64_t cls) { return parser_IsNameClass(cls) || cls == TOKEN_CLASS_NUMBER; }

// GOSUB label.
void gosubStatement() {
    parser_SkipKeyword();
    // A null label means that the error is reported and the statement skipped, so nothing is
    // built.
    if (SYMBOL* label = parser_LabelReference()) ast_BuildGosub(coreEnv.currentProc, label);
}

// RETURN [label] back to a GOSUB.
bool gosubReturn() {
    parser_SkipKeyword();
    if (parser_IsEndOfStatementWord()) {
        // A null label stands for going back to the place after the GOSUB.
        ast_BuildGosubReturn(coreEnv.currentProc, nullptr);
        return true;
    }
    if (SYMBOL* label = parser_LabelReference()) ast_BuildGosubReturn(coreEnv.currentProc, label);
    return true;
}

// RETURN [value] from a procedure.
bool returnStatement() {
    COMPOUND_STMT* body = parserCtx.procStmt;
    // RETURN needs an enclosing procedure body with an exit label to jump to; otherwise error 53.
    if (!body || !body->proc.exitLabel) {
        err_Report(53);
        skipStatement();
        return true;
    }
    parser_SkipKeyword();
    SYMBOL* proc = coreEnv.currentProc;
    bool hasResult = proc && dtype_Type(proc->dtype) != 0;
    // A procedure with a result type must supply a value. In one without, anything after RETURN
    // takes the same path and is left to parser_ResultAssignment.
    if (hasResult || !parser_IsEndOfStatementWord()) {
        if (!parser_ResultAssignment(true)) return false;
    }
    // The result is assigned before the jump to the exit label, since code after the jump would
    // not run.
    ast_NewScopeBreak(body->proc.exitLabel);
    return true;
}

// ON ERROR GOTO label (or 0).
bool onErrorGoto(bool local) {
    parser_SkipKeyword();
    AST_NODE* handler;
    // Only the exact text 0 selects the null handler; another number, such as 100, is taken as a
    // label and its address is passed.
    if (lex_CurrentClass(0) == TOKEN_CLASS_NUMBER && lex_CurrentText() == "0") {
        lex_SkipToken(0);
        handler = ast_NewIntConst(0, DTYPE_BASE_UINTEGER, nullptr);
    } else if (isLabelToken(lex_CurrentClass(0))) {
        SYMBOL* label = labelAtToken();
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        if (!label) {
            err_Report(14);
            return true;
        }
        handler = ast_NewAddressOf(ast_NewVar(label, 0, DTYPE_INVALID, nullptr));
    } else {
        err_Report(14);
        skipStatement();
        return true;
    }
    rtl_ErrorSetHandler(handler, local);
    return true;
}

// ON selector GOTO / GOSUB label, label ...: value v goes to the v-th label;
// 0 and values above the count go on after the statement.
bool onJumpTable(AST_NODE* selector, bool isGoto) {
    // The selector is made unsigned, so a negative value turns into a very large one and lands
    // above the label count.
    if (dtype_Type(selector->dtype) != DTYPE_BASE_UINTEGER) {
        int64_t err = 0;
        AST_NODE* conv = ast_NewConversion(DTYPE_BASE_UINTEGER, nullptr, selector, 0, &err);
        if (!conv) {
            err_Report(20, true);
            skipStatement();
            return false;
        }
        selector = conv;
    }
    parser_SkipKeyword();
    // The temporary holds the selector because the jump table works on a variable; the expression
    // is evaluated once, ahead of the table.
    SYMBOL* temp = sym_AddTempVar(DTYPE_BASE_UINTEGER, nullptr);
    if (AST_NODE* assign = ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), selector, 0))
        ast_AddStatement(assign);

    std::vector<SYMBOL*> labels;
    bool tooMany = false;
    do {
        SYMBOL* label = nullptr;
        if (isLabelToken(lex_CurrentClass(0))) {
            label = labelAtToken();
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            if (!label) err_Report(14);
        } else {
            err_Report(14);
        }
        // A bad entry still takes up a slot, filled with a fresh label, so the labels after it
        // keep their positions.
        if (!label) label = parser_NewBlockLabel(false);
        // Labels beyond the 64th are still read, so the list is used up to its end, but they are
        // not stored, and error 287 is reported just once.
        if (static_cast<int64_t>(labels.size()) < kMaxOnLabels) {
            labels.push_back(label);
        } else if (!tooMany) {
            err_Report(287);
            tooMany = true;
        }
    } while (lex_Match(',', 0));

    int64_t count = static_cast<int64_t>(labels.size());
    SYMBOL* exitLabel = parser_NewBlockLabel(true);
    std::vector<int64_t> values(labels.size());
    // The table values are zero-based and the 1 passed below shifts the selector. With three
    // labels the values are 0, 1, 2 and the last argument is 2: selector 2 becomes 1 and picks the
    // second label, while selector 0 wraps to a huge unsigned value and goes to exitLabel.
    for (int64_t i = 0; i < count; ++i) values[i] = i;
    AST_NODE* table = ast_NewJumpTable(temp, values.data(), labels.data(), count, exitLabel, 1, count - 1);
    if (isGoto) {
        if (table) ast_AddStatement(table);
    } else if (table) {
        // For GOSUB the table goes through ast_BuildOnGosub along with the exit label, where a
        // GOTO table is simply added as a statement.
        ast_BuildOnGosub(coreEnv.currentProc, table, exitLabel);
    }
    // Placed after the table in both forms, and even when no table was built, so out-of-range
    // selectors continue here.
    parser_PlaceLabel(exitLabel);
    return true;
}

}  // namespace

// Returns the label with its token skipped. On null the error has been reported and the rest of
// the statement skipped, so callers need no cleanup of their own.
SYMBOL* parser_LabelReference() {
    if (!isLabelToken(lex_CurrentClass(0))) {
        err_Report(14);
        skipStatement();
        return nullptr;
    }
    SYMBOL* label = labelAtToken();
    if (!label) {
        err_Report(14);
        skipStatement();
        return nullptr;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    return label;
}

bool parser_GotoStatement(int64_t id) {
    switch (id) {
        case TOKEN_GOTO:
            parser_SkipKeyword();
            if (SYMBOL* label = parser_LabelReference()) ast_NewScopeBreak(label);
            return true;
        case TOKEN_GOSUB:
            if (!hasFeature(DIALECT_FEAT_GOSUB)) {
                err_ReportNotInDialect(DIALECT_FEAT_GOSUB, 146, nullptr);
                skipStatement();
            } else if (!coreEnv.optGosub) {
                err_Report(278);
                skipStatement();
            } else {
                gosubStatement();
            }
            return true;
        case TOKEN_RETURN:
            // Where GOSUB is enabled, RETURN goes back to a GOSUB even inside a procedure; leaving
            // a procedure with RETURN works only where it is not.
            return gosubEnabled() ? gosubReturn() : returnStatement();
        case TOKEN_RESUME:
            if (!hasFeature(DIALECT_FEAT_RESUME)) {
                err_ReportNotInDialect(DIALECT_FEAT_RESUME, 146, nullptr);
                skipStatement();
                return true;
            }
            parser_SkipKeyword();
            rtl_ErrorResume(lex_Match(TOKEN_NEXT, LEX_FLAG_SUFFIXWARN));
            return true;
        default:
            return false;
    }
}

bool parser_OnStatement() {
    parser_SkipKeyword();
    bool local = false;
    if (lex_Match(TOKEN_LOCAL, LEX_FLAG_SUFFIXWARN)) {
        // LOCAL is refused at module level, where the current procedure is the main one.
        if (coreEnv.currentProc == coreEnv.mainProc) {
            err_Report(17, true);
            skipStatement();
            return false;
        }
        local = true;
    }
    bool onError = lex_Match(TOKEN_ERROR, LEX_FLAG_SUFFIXWARN);
    // ON ERROR has no selector; the other forms need an expression before GOTO or GOSUB.
    AST_NODE* selector = onError ? nullptr : parser_ExpressionOrError(DTYPE_BASE_INTEGER);
    int64_t id = lex_CurrentToken(0);
    if (id == TOKEN_GOTO) {
        if (onError) return onErrorGoto(local);
        return onJumpTable(selector, true);
    }
    if (id == TOKEN_GOSUB) {
        if (onError) {
            err_Report(17);
            // ON ERROR GOSUB is an error, but a zero selector takes its place so that the label
            // list can still be parsed.
            selector = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
        }
        if (!hasFeature(DIALECT_FEAT_GOSUB)) {
            err_ReportNotInDialect(DIALECT_FEAT_GOSUB, 146, nullptr);
            // The selector is freed on the paths that do not reach onJumpTable, which otherwise
            // takes it over.
            ast_DeleteTree(selector);
            skipStatement();
            return true;
        }
        if (!coreEnv.optGosub) {
            err_Report(17);
            ast_DeleteTree(selector);
            skipStatement();
            return true;
        }
        return onJumpTable(selector, false);
    }
    err_Report(17);
    ast_DeleteTree(selector);
    skipStatement();
    return true;
}
