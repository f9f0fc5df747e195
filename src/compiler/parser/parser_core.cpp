// The spine of the parser: its state record, the module start and end, the
// file loop that parses one source file line by line, the statement list of
// one line, the error-recovery skips and the expression-or-error entry.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/restart.hpp"
#include "core/tbuf.hpp"
#include "lexer/lex.hpp"
#include "lexer/pp.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"

PARSER_CONTEXT parserCtx;

void parser_Init() {
    // the compound stack belongs to the compiler core
    NODE_STACK compounds = parserCtx.compoundStack;
    // These lists are copied out and back for the same reason: the fresh record assigned next
    // would wipe them. A new field that has to outlive a reset needs the same treatment.
    NODE_LIST callArgs = parserCtx.callArgs;
    NODE_LIST letTargets = parserCtx.letTargets;
    parserCtx = PARSER_CONTEXT{};
    parserCtx.compoundStack = compounds;
    parserCtx.callArgs = callArgs;
    parserCtx.letTargets = letTargets;
    parserCtx.exprFlags = PARSER_EXPR_NEEDINDEX;
    // DTYPE_INVALID means that no type is expected; parser_TypeExpression answers it with error 71
    // when no type is written in angle brackets.
    parserCtx.expectedType = DTYPE_INVALID;
    parserCtx.expectedSubtype = nullptr;
    coreEnv.stmtCount = 0;
    coreEnv.currentProc = nullptr;
    symCtx.currentScope = nullptr;
    coreEnv.scopeDepth = 0;
    symCtx.externMode = 0;
    parser_CompoundInit();
}

void parser_ModuleInit() {
    parser_AsmTablesInit();
    parser_CompoundModuleInit();
    parser_CallArgsInit();
    parser_LetTargetsInit();
}

// The tables are released in the reverse order of parser_ModuleInit, after the implicit arguments,
// which have no counterpart there.
void parser_ModuleEnd() {
    parser_QbImplicitArgsEnd();
    parser_LetTargetsEnd();
    parser_CallArgsEnd();
    parser_CompoundModuleEnd();
    parser_AsmTablesEnd();
}

namespace {

// One line that holds statements; false when the loop must return.
bool parseStatementLine() {
    if (core_IsRestartRequested() || !core_CanContinue()) return false;
    parserCtx.codeSeen = true;
    // The mark must be added before the line's statements: parser_AttachLineSource walks back to
    // it to place the source text.
    ast_AddStatement(ast_NewDebugMark(AST_OP_DBG_LINEINI, lex_LineNum(), coreEnv.fileNameStored));
    parser_LineLabel();
    parser_StatementList();
    parser_Comment(0);
    if (!core_CanContinue()) return false;
    if (core_GetOption(CORE_OPT_DEBUGINFO) && coreEnv.includeDepth == 0) parser_AttachLineSource();
    int64_t id = lex_CurrentToken(0);
    if (id == TOKEN_EOL) {
        lex_SkipToken(0);
    } else if (id != TOKEN_EOF) {
        // Whatever the statement list left over is an error. The skip takes the line end as well,
        // so the next round starts on a fresh line; at the end of the file nothing is consumed and
        // the file loop ends.
        err_Report(3);
        parser_SkipUntil(TOKEN_EOL, true, 0, false);
    }
    if (!core_CanContinue()) return false;
    ast_AddStatement(ast_NewDebugMark(AST_OP_DBG_LINEEND, 0, nullptr));
    ++coreEnv.stmtCount;
    return true;
}

}  // namespace

void parser_ParseFile() {
    // The level on entry need not be zero, so the end is compared with it. A file entered at level
    // 1 that leaves one conditional open ends at 2 and gets error 290.
    int64_t condLevel = pp_CondLevel();
    // In this loop "continue" jumps to the condition at the bottom, so blank and comment lines are
    // also tested for the end of the file.
    do {
        int64_t id = lex_CurrentToken(0);
        if (id == TOKEN_EOL) {
            // A blank line has no statement to attach its text to; without the clearing it would
            // be mixed into the next line's source.
            if (lexCtx) tbuf_ZClear(&lexCtx->stmtSource);
            lex_SkipToken(0);
            if (!core_CanContinue()) return;
            ++coreEnv.stmtCount;
            continue;
        }
        if (parser_Comment(0)) {
            if (!core_CanContinue()) return;
            continue;
        }
        if (!parseStatementLine()) return;
    } while (lex_CurrentToken(0) != TOKEN_EOF);

    if (pp_CondLevel() != condLevel) err_Report(290);
    lex_SkipToken(0);
    // Open blocks are reported only for the outermost file; an included file may end inside one.
    if (coreEnv.includeDepth == 0) parser_CompoundReportUnclosed();
}

void parser_StatementList() {
    if (lex_CurrentToken(0) == TOKEN_STMTSEP) {
        ++coreEnv.stmtCount;
        lex_SkipToken(0);
    }
    PARSER_NESTGUARD guard;
    if (guard.tooDeep()) {
        // The line end is left in place, because parseStatementLine expects to find it after the
        // list.
        parser_SkipUntil(TOKEN_EOL, false, 0, false);
        return;
    }
    for (;;) {
        parser_ChainReset();
        // The parsers are tried in this order and the first to answer true ends the search. An
        // assignment has no keyword to know it by, so it comes last, and its result is not looked
        // at.
        bool taken = parser_DeclarationStatement() || parser_CompoundStatement() || parser_IdentStatement() ||
                     parser_BuiltinStatement(-1) || parser_AsmStatement();
        if (!taken) parser_Assignment();
        if (lex_CurrentToken(0) != TOKEN_STMTSEP) return;
        ++coreEnv.stmtCount;
        lex_SkipToken(0);
        if (!core_CanContinue()) return;
    }
}

bool parser_SkipBlankLines(int64_t flags) {
    bool skipped = false;
    for (;;) {
        int64_t id = lex_CurrentToken(flags);
        // The end of the file answers true even when nothing was skipped.
        if (id == TOKEN_EOF) return true;
        if (id != TOKEN_EOL && id != TOKEN_STMTSEP) return skipped;
        ++coreEnv.stmtCount;
        lex_SkipToken(flags);
        skipped = true;
    }
}

// Stops at the wanted token or at the line end, whichever comes first, and consumes only the
// wanted one. A stop of -1 matches no token, so the skip runs to the end of the statement. Nesting
// guards commas and closing brackets: with stop ",", the text "a(1, 2), b" passes the inner comma
// at depth 1 and stops at the outer one. Other stop tokens count at any depth.
void parser_SkipUntil(int64_t stop, bool consume, int64_t flags, bool comma) {
    int64_t nesting = 0;
    for (;;) {
        int64_t id = lex_CurrentToken(flags);
        bool stopHere = false;
        if (id == TOKEN_EOF) return;
        if (id == TOKEN_EOL) {
            stopHere = true;
        } else if (id == TOKEN_STMTSEP || id == TOKEN_COMMENT || id == TOKEN_REM) {
            stopHere = stop != TOKEN_EOL;
            // the rest of the line is skipped: a comment's text is no code
            if (!stopHere && parser_SkipCommentText(flags)) continue;
        } else if (id == '(') {
            if (stop == '(') stopHere = true;
            else ++nesting;
        } else if (id == '{') {
            ++nesting;
        } else if (id == ')' || id == '}') {
            if (nesting > 0) --nesting;
            else stopHere = stop == id;
        } else if (id == ',') {
            stopHere = nesting == 0 && (stop == ',' || comma);
        } else {
            stopHere = stop != -1 && id == stop;
        }
        if (stopHere) {
            if (consume && id == stop) lex_SkipToken(flags);
            return;
        }
        lex_SkipToken(flags);
    }
}

// Blocks close either with END plus a keyword or with a closing token of their own. Started on the
// opening keyword, level goes to 1, an inner block takes it to 2, and the skip returns when it is
// back at 0. Started inside the block, level stays 0 and the first close returns.
void parser_SkipBlock(int64_t open, int64_t close, int64_t flags) {
    if (close == -1) close = open;
    int64_t level = 0;
    for (;;) {
        int64_t id = lex_CurrentToken(flags);
        if (id == TOKEN_EOF) return;
        // a comment's text is not lexed: its keywords do not count, and a
        // "_" at its end joins no line
        if ((id == TOKEN_COMMENT || id == TOKEN_REM) && parser_SkipCommentText(flags)) continue;
        if (id == TOKEN_END) {
            if (lex_LookAhead(1, flags) == close && close != -1) {
                // Both tokens are skipped here. When open and close are the same keyword, the one
                // after END would otherwise be counted as a new block.
                lex_SkipToken(flags);
                if (level > 0) --level;
                lex_SkipToken(flags);
                if (level == 0) return;
                continue;
            }
        } else if (id == close && close != open) {
            if (level > 0) --level;
            lex_SkipToken(flags);
            if (level == 0) return;
            continue;
        } else if (id == open && open != -1) {
            ++level;
        }
        lex_SkipToken(flags);
    }
}

AST_NODE* parser_ExpressionOrError(DTYPE dtype) {
    AST_NODE* tree = parser_Expression();
    if (tree) return tree;
    err_Report(9);
    // Callers that need a tree pass a real type and get its default value; with DTYPE_INVALID they
    // must cope with null.
    if (dtype == DTYPE_INVALID) return nullptr;
    return ast_NewDefaultValue(dtype, nullptr);
}

void parser_AttachLineSource() {
    AST_NODE* proc = astCtx.proc;
    // The list is walked from its last statement backwards, so the nearest mark is the one of the
    // current line. The text goes right behind it, ahead of the line's own statements.
    for (AST_NODE* stmt = proc ? proc->r : nullptr; stmt; stmt = stmt->prev) {
        if (stmt->cls == AST_CLASS_DBG && stmt->dbg.op == AST_OP_DBG_LINEINI) {
            if (lexCtx && lexCtx->stmtSource.data)
                ast_AddStatementAfter(ast_NewComment(lexCtx->stmtSource.data), stmt);
            break;
        }
    }
    if (lexCtx) tbuf_ZClear(&lexCtx->stmtSource);
}

bool parser_IsStatementEnd() {
    int64_t id = lex_CurrentToken(0);
    return id == TOKEN_EOF || id == TOKEN_EOL || id == TOKEN_STMTSEP || id == TOKEN_COMMENT || id == TOKEN_REM;
}

bool parser_IsNameClass(int64_t cls) {
    return cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_KEYWORD || cls == TOKEN_CLASS_QUIRKWORD;
}
