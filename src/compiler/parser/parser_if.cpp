// IF in its two forms: the block IF with ELSEIF, ELSE and END IF on lines of
// their own, and the single-line IF whose THEN and ELSE parts follow on the
// same line. Each part gets a block scope of its own; the code is a chain of
// branches on the false conditions and jumps to the end.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_compound.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

// A line number in place of a THEN or ELSE part: the jump to its label.
void lineNumberJump() {
    SYMBOL* label = sym_AddLabel(lex_CurrentText().c_str(), SYM_LABEL_UNIQUE);
    lex_SkipToken(0);
    if (label) ast_NewScopeBreak(label);
}

// One part of a single-line IF: a line number or the statements up to ELSE
// or the end of the line.
void singleLinePart() {
    if (lex_CurrentClass(0) == TOKEN_CLASS_NUMBER) lineNumberJump();
    else parser_StatementList();
}

// A block opened in a part of a single-line IF must close on its line: the
// first one left open is reported, and all of them are given up.
void closeInnerBlocks(COMPOUND_STMT* stmt) {
    if (parser_CompoundTop() == stmt) return;
    parser_CompoundReportUnclosed();
    while (COMPOUND_STMT* top = parser_CompoundTop()) {
        if (top == stmt) break;
        parser_CompoundAbandon(top);
    }
}

}  // namespace

void parser_IfStatement() {
    parser_SkipKeyword();
    AST_NODE* cond = parser_Condition();
    SYMBOL* endLabel = parser_NewBlockLabel(false);
    SYMBOL* nextLabel = parser_NewBlockLabel(false);
    parser_CondJump(cond, nextLabel, false);

    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_IF, PARSER_STMT_CODE);
    stmt->ifBlock.nextLabel = nextLabel;
    stmt->ifBlock.endLabel = endLabel;
    stmt->ifBlock.elseCount = 0;
    stmt->ifBlock.singleLine = 0;

    // IF condition GOTO label: the GOTO is the THEN part, with no scope
    if (lex_CurrentToken(0) == TOKEN_GOTO) {
        stmt->ifBlock.singleLine = -1;
        parser_IfSingleLine(stmt);
        return;
    }
    if (!lex_Match(TOKEN_THEN, LEX_FLAG_SUFFIXWARN)) err_Report(31);

    bool block;
    switch (lex_CurrentToken(0)) {
        case TOKEN_EOF: case TOKEN_EOL: case TOKEN_COMMENT: block = true; break;
        case TOKEN_STMTSEP: case TOKEN_REM: block = !isQb(); break;
        default: block = false; break;
    }
    stmt->scope = parser_BlockScopeBegin();
    if (block) return;
    stmt->ifBlock.singleLine = -1;
    parser_IfSingleLine(stmt);
}

void parser_IfSingleLine(COMPOUND_STMT* stmt) {
    singleLinePart();
    closeInnerBlocks(stmt);
    bool hasElse = false;
    if (lex_CurrentToken(0) == TOKEN_ELSE) {
        hasElse = true;
        parser_SkipKeyword();
        parser_BlockScopeEnd(stmt->scope);
        stmt->scope = nullptr;
        parser_JumpTo(stmt->ifBlock.endLabel);
        parser_PlaceLabel(stmt->ifBlock.nextLabel);
        if (lex_CurrentClass(0) == TOKEN_CLASS_NUMBER) {
            lineNumberJump();
        } else {
            stmt->scope = parser_BlockScopeBegin();
            parser_StatementList();
            closeInnerBlocks(stmt);
        }
    }
    // a single-line IF needs no END IF, but takes one
    if (lex_CurrentToken(0) == TOKEN_END && lex_LookAhead(1, 0) == TOKEN_IF) {
        parser_SkipKeyword();
        parser_SkipKeyword();
    } else if (lex_CurrentToken(0) == TOKEN_ENDIF) {
        parser_SkipKeyword();
    }
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    parser_PlaceLabel(hasElse ? stmt->ifBlock.endLabel : stmt->ifBlock.nextLabel);
    parser_CompoundPop(stmt);
}

void parser_ElseStatement() {
    bool isElseIf = lex_CurrentToken(0) == TOKEN_ELSEIF;
    COMPOUND_STMT* stmt = parser_CompoundCheckTop(TOKEN_IF, false);
    if (!stmt) {
        err_Report(isElseIf ? 116 : 117);
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    // the single-line parser takes its own ELSE
    if (stmt->ifBlock.singleLine) return;
    if (stmt->ifBlock.elseCount != 0) err_Report(32);

    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    parser_SkipKeyword();
    parser_JumpTo(stmt->ifBlock.endLabel);
    if (stmt->ifBlock.nextLabel) parser_PlaceLabel(stmt->ifBlock.nextLabel);
    if (isElseIf) {
        stmt->ifBlock.nextLabel = parser_NewBlockLabel(false);
        AST_NODE* cond = parser_Condition();
        if (!lex_Match(TOKEN_THEN, LEX_FLAG_SUFFIXWARN)) err_Report(31);
        parser_CondJump(cond, stmt->ifBlock.nextLabel, false);
    } else {
        ++stmt->ifBlock.elseCount;
        if (lex_CurrentToken(0) == TOKEN_IF) err_ReportWarning(32);
        stmt->ifBlock.nextLabel = nullptr;
    }
    stmt->scope = parser_BlockScopeBegin();
    parser_StatementList();
}

void parser_EndIfStatement() {
    COMPOUND_STMT* stmt = parser_CompoundCheckTop(TOKEN_IF, true);
    if (!stmt) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    // the single-line parser skips END IF itself
    if (stmt->ifBlock.singleLine) return;
    if (lex_CurrentToken(0) == TOKEN_END) parser_SkipKeyword();
    parser_SkipKeyword();
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    if (stmt->ifBlock.nextLabel) parser_PlaceLabel(stmt->ifBlock.nextLabel);
    parser_PlaceLabel(stmt->ifBlock.endLabel);
    parser_CompoundPop(stmt);
}
