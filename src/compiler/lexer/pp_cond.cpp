// Conditional compilation: #if, #ifdef, #ifndef, #else, #elseif,
// #elseifdef, #elseifndef, #endif and #assert. A false branch is dropped line
// by line inside the directive that decided it, so the parser never sees it.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/pp_core.hpp"
#include "parser/parser.hpp"

namespace {

// Row n describes level n; row 0 is unused.
PP_COND_LEVEL condRows[PP_MAXCONDLEVELS + 1];

PP_COND_LEVEL* currentRow() {
    int64_t level = ppCtx.condLevel;
    return level >= 1 && level <= PP_MAXCONDLEVELS ? &condRows[level] : nullptr;
}

bool isNameClass(int64_t cls) {
    return cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_KEYWORD || cls == TOKEN_CLASS_QUIRKWORD ||
           cls == TOKEN_CLASS_OPERATOR;
}

bool isStringLiteral(AST_NODE* tree) {
    const SYMBOL* sym = ast_NodeSymbol(tree);
    if (!sym || sym->cls != SYMBOL_CLASS_VAR || !(sym->attrib & SYM_ATTR_LITERAL)) return false;
    DTYPE base = dtype_Base(sym->dtype);
    return !dtype_IsPtr(sym->dtype) && (base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_WSTRING);
}

// #ifdef and its relatives: the directive word is current; true when the
// name after it names a symbol (of any class).
bool nameIsDefined() {
    lex_SkipToken(PP_LEX_NAME);
    if (!isNameClass(lex_CurrentClass(LEX_FLAG_NOMACRO))) return false;
    SYMBOL* qualifier = nullptr;
    // the name's tokens are consumed
    return parser_LookupSymbolName(&qualifier, nullptr) != nullptr;
}

// The condition of the directive whose word is current.
bool readCondition(int64_t id) {
    switch (id) {
        case PP_DIR_IFDEF:
        case PP_DIR_ELSEIFDEF: return nameIsDefined();
        case PP_DIR_IFNDEF:
        case PP_DIR_ELSEIFNDEF: return !nameIsDefined();
        default:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            return pp_CondExpression();
    }
}

// The deciding directive line ends before its branch is dropped.
void finishDecidingLine() {
    parser_Comment(0);
    pp_DirectiveDebugComment();
    int64_t id = lex_CurrentToken(PP_LEX_PLAIN);
    if (id == TOKEN_EOL) {
        lex_SkipToken(PP_LEX_PLAIN);
    } else if (id != TOKEN_EOF) {
        // at the end of the file the skip below reports the missing #endif
        err_Report(3);
        parser_SkipUntil(TOKEN_EOL, true, PP_LEX_PLAIN, false);
    }
}

// #else and the #elseif family with the word current: reports, updates the
// row and tells whether the branch that follows is dropped.
bool decideElse() {
    int64_t id = lex_CurrentToken(PP_LEX_DIRWORD);
    if (ppCtx.condLevel == 0) {
        err_Report(44);
        parser_SkipUntil(-1, false, PP_LEX_PLAIN, false);
        return false;
    }
    // Beyond the rows kept (error output is hidden already) a block counts as
    // taken, so its other branches are dropped.
    PP_COND_LEVEL* row = currentRow();
    if (row && row->elseCount > 0) {
        err_Report(17);
        parser_SkipUntil(-1, false, PP_LEX_PLAIN, false);
        return false;
    }
    if (id == PP_DIR_ELSE) {
        lex_SkipToken(PP_LEX_SUFFIXCHECK);
        if (!row) return true;
        ++row->elseCount;
        row->taken = !row->taken;
        return !row->taken;
    }
    // the condition is read and checked even when a branch was taken already
    bool cond = readCondition(id);
    if (!row || row->taken) return true;
    row->taken = cond;
    return !cond;
}

// #endif with the word current.
void endIf() {
    lex_SkipToken(PP_LEX_SUFFIXCHECK);
    if (ppCtx.condLevel > 0) --ppCtx.condLevel;
    else err_Report(44);
}

}  // namespace

void pp_CondInit() {
    ppCtx.condLevel = 0;
    for (PP_COND_LEVEL& row : condRows) row = PP_COND_LEVEL{};
}

void pp_CondEnd() {}

int64_t pp_CondLevel() { return ppCtx.condLevel; }

const PP_COND_LEVEL* pp_CondRow(int64_t level) {
    return level >= 1 && level <= PP_MAXCONDLEVELS ? &condRows[level] : nullptr;
}

bool pp_CondExpression() {
    parserCtx.exprFlags |= PARSER_EXPR_PPCOND;
    AST_NODE* tree = parser_Expression();
    parserCtx.exprFlags &= ~int64_t(PARSER_EXPR_PPCOND);
    if (!tree) {
        err_Report(9);
        return false;
    }
    // a name nothing defines comes as a string literal: false, silently
    if (isStringLiteral(tree)) {
        ast_DeleteTree(tree);
        return false;
    }
    if (ast_NodeClass(tree) != AST_CLASS_CONST) {
        err_Report(11);
        ast_DeleteTree(tree);
        return false;
    }
    bool zero = ast_IsZeroConst(tree);
    ast_DeleteTree(tree);
    return !zero;
}

void pp_IfDirective() {
    int64_t id = lex_CurrentToken(PP_LEX_DIRWORD);
    bool cond = readCondition(id);
    ++ppCtx.condLevel;
    if (ppCtx.condLevel > PP_MAXCONDLEVELS) {
        err_Report(27);
        err_Hide();
        return;
    }
    condRows[ppCtx.condLevel] = PP_COND_LEVEL{cond, 0};
    if (!cond) pp_SkipFalseBranch();
}

void pp_ElseDirective() {
    if (decideElse()) pp_SkipFalseBranch();
}

void pp_EndIf() { endIf(); }

void pp_Assert() {
    if (!pp_CondExpression()) err_Report(308);
}

// A chain of false #elseif branches is followed in this one loop rather than
// by one nested call per branch, so a long chain cannot exhaust the stack;
// what happens is the same.
void pp_SkipFalseBranch() {
    ppCtx.skipping = true;
    finishDecidingLine();
    int64_t depth = ppCtx.condLevel;
    for (;;) {
        // the first token of the line only: a define there is expanded
        int64_t id = lex_CurrentToken(PP_LEX_PLAIN);
        if (id == TOKEN_EOF) {
            err_Report(290);
            ppCtx.skipping = false;
            return;
        }
        if (id == '#') {
            lex_SkipToken(PP_LEX_DIRWORD);
            int64_t word = lex_CurrentToken(PP_LEX_DIRWORD);
            switch (word) {
                case PP_DIR_IF:
                case PP_DIR_IFDEF:
                case PP_DIR_IFNDEF: ++depth; break;
                case PP_DIR_ELSE:
                case PP_DIR_ELSEIF:
                case PP_DIR_ELSEIFDEF:
                case PP_DIR_ELSEIFNDEF:
                    if (depth == ppCtx.condLevel) {
                        ppCtx.skipping = false;
                        if (!decideElse()) return;
                        ppCtx.skipping = true;
                        finishDecidingLine();
                        continue;
                    }
                    break;
                case PP_DIR_ENDIF:
                    if (depth == ppCtx.condLevel) {
                        ppCtx.skipping = false;
                        endIf();
                        return;
                    }
                    --depth;
                    break;
                default: break;   // no other directive is run or looked at
            }
        }
        lex_SkipLine();
        if (lex_CurrentToken(PP_LEX_PLAIN) == TOKEN_EOL) lex_SkipToken(PP_LEX_PLAIN);
    }
}
