// The condition loops: DO ... LOOP with an optional WHILE or UNTIL condition
// at the top or the bottom, and WHILE ... WEND. The body has a block scope
// of its own; the conditions stand outside it.
#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_compound.hpp"

void parser_DoStatement() {
    parser_SkipKeyword();
    SYMBOL* startLabel = parser_NewBlockLabel(true);
    SYMBOL* exitLabel = parser_NewBlockLabel(false);
    parser_PlaceLabel(startLabel);

    bool condAtTop = false;
    SYMBOL* continueLabel;
    int64_t id = lex_CurrentToken(0);
    if (id == TOKEN_WHILE || id == TOKEN_UNTIL) {
        condAtTop = true;
        parser_SkipKeyword();
        // WHILE leaves when the condition is false, UNTIL when it is true
        parser_CondJump(parser_Condition(), exitLabel, id == TOKEN_UNTIL, true);
        continueLabel = startLabel;
    } else {
        continueLabel = parser_NewBlockLabel(false);
    }

    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_DO, PARSER_STMT_CODE);
    stmt->scope = parser_BlockScopeBegin();
    stmt->doLoop.condAtTop = condAtTop ? -1 : 0;
    stmt->doLoop.startLabel = startLabel;
    stmt->doLoop.continueLabel = continueLabel;
    stmt->doLoop.exitLabel = exitLabel;
}

void parser_LoopStatement() {
    COMPOUND_STMT* stmt = parser_CompoundCheckTop(TOKEN_DO, true);
    if (!stmt) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    parser_SkipKeyword();
    int64_t id = lex_CurrentToken(0);
    bool hasCond = id == TOKEN_WHILE || id == TOKEN_UNTIL;
    // a condition at both ends: reported, and both are compiled
    if (hasCond && stmt->doLoop.condAtTop) err_Report(17);

    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    if (stmt->doLoop.continueLabel != stmt->doLoop.startLabel) parser_PlaceLabel(stmt->doLoop.continueLabel);
    if (hasCond) {
        parser_SkipKeyword();
        // LOOP WHILE goes back when the condition is true, LOOP UNTIL when false
        parser_CondJump(parser_Condition(), stmt->doLoop.startLabel, id == TOKEN_WHILE, true);
    } else {
        parser_JumpTo(stmt->doLoop.startLabel);
    }
    parser_PlaceLabel(stmt->doLoop.exitLabel);
    parser_CompoundPop(stmt);
}

void parser_WhileStatement() {
    parser_SkipKeyword();
    SYMBOL* startLabel = parser_NewBlockLabel(true);
    SYMBOL* exitLabel = parser_NewBlockLabel(false);
    parser_PlaceLabel(startLabel);
    parser_CondJump(parser_Condition(), exitLabel, false);

    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_WHILE, PARSER_STMT_CODE);
    stmt->scope = parser_BlockScopeBegin();
    stmt->whileLoop.startLabel = startLabel;
    stmt->whileLoop.exitLabel = exitLabel;
}

void parser_WendStatement() {
    COMPOUND_STMT* stmt = parser_CompoundCheckTop(TOKEN_WHILE, true);
    if (!stmt) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    parser_SkipKeyword();
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    parser_JumpTo(stmt->whileLoop.startLabel);
    parser_PlaceLabel(stmt->whileLoop.exitLabel);
    parser_CompoundPop(stmt);
}
