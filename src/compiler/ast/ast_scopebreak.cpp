// Jumps that may leave or enter blocks: recorded as SCOPE_BREAK nodes and
// checked at the end of the procedure, with the destructor calls they need
// and the jumps that are refused or warned about.
#include <string>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// One jump: its label, the block it is in and the statement numbers.
struct JUMP {
    // The SCOPE_BREAK node itself; its l is the BRANCH statement, and destructor calls are
    // inserted in front of that branch.
    AST_NODE* brk;
    SYMBOL* label;
    AST_NODE* block;      // B
    int64_t tb;           // the jump's statement number
    int64_t tl;           // the label's statement number
    SYMBOL* q;            // the block symbol the label was defined in
};

// A missing block gives null, which listOf turns into "no list", so callers need no check of their
// own.
SYMBOL* blockSymbolOf(const AST_NODE* block) { return block ? block->sym : nullptr; }

// Points at the table embedded in the procedure or scope symbol, not at a copy. Symbols of other
// classes go through sym_OwnSymTb.
SYM_SYMTB* listOf(SYMBOL* block) {
    if (!block) return nullptr;
    if (block->cls == SYMBOL_CLASS_PROC) return &block->proc.locals;
    if (block->cls == SYMBOL_CLASS_SCOPE) return &block->scp.locals;
    return sym_OwnSymTb(block);
}

// The SCOPEBEGIN or PROC node of a block symbol.
AST_NODE* blockNodeOf(SYMBOL* sym, AST_NODE* proc) {
    // Only scopes carry their own node here. A symbol of another class stands for the procedure
    // level and maps to proc.
    if (!sym) return nullptr;
    if (sym->cls == SYMBOL_CLASS_SCOPE) return sym->scp.node;
    return proc;
}

// The range is half open: with stmtBegin 10 and stmtEnd 20, statements 10 and 19 are inside and 20
// is not. ast_CheckScopeBranches relies on this for exit jumps.
bool rangeContains(const AST_NODE* block, int64_t t) {
    return block && t >= block->block.stmtBegin && t < block->block.stmtEnd;
}

// Both ends are excluded: from 5 to 9 matches statements 6, 7 and 8. Passing -1 as from therefore
// also takes in statement 0.
bool isDeclaredBetween(const SYMBOL* v, int64_t from, int64_t to) {
    return v->cls == SYMBOL_CLASS_VAR && v->var.stmtid > from && v->var.stmtid < to;
}

// The separator is added only when a label name precedes it, so a nameless label leaves no stray
// comma. With label L and string s the error text becomes "to label: L, local string: s".
std::string labelDetail(const SYMBOL* label, bool more) {
    std::string detail;
    if (label && label->name) {
        detail = std::string("to label: ") + label->name;
        if (more) detail += ", ";
    }
    return detail;
}

// Reports at the jump's source line, without the source line and caret.
template <typename F>
void withoutSourceLine(F report) {
    // The old value is kept and put back, so an option that was already off stays off after the
    // report.
    int64_t saved = core_GetOption(CORE_OPT_SHOWERRLINE);
    core_SetOption(CORE_OPT_SHOWERRLINE, 0);
    report();
    core_SetOption(CORE_OPT_SHOWERRLINE, saved);
}

// The statement right before the jump's BRANCH in the procedure's list.
AST_NODE* statementBefore(AST_NODE* jump) {
    // Null when the jump has no branch or the branch is the first statement of the list.
    AST_NODE* branch = jump->l;
    return branch ? branch->prev : nullptr;
}

}  // namespace

// The string test comes before the dimension test, so an array of such strings is reported as
// "string". A jump without a recorded line passes -1, and an empty detail is passed as null.
void ast_ReportBranchError(int64_t number, AST_NODE* jump, SYMBOL* var) {
    std::string detail = labelDetail(jump->sym, var != nullptr);
    if (var) {
        detail += "local ";
        if (dtype_Type(var->dtype) == DTYPE_BASE_STRING) detail += "string: ";
        else if (var->var.dims != 0) detail += "array: ";
        else detail += "object: ";
        detail += var->name ? var->name : "";
    }
    int64_t line = jump->brk.line > 0 ? jump->brk.line : -1;
    withoutSourceLine([&] { err_ReportEx(number, detail.empty() ? nullptr : detail.c_str(), line, ERR_FLAG_COMMA); });
}

void ast_ReportBranchWarning(int64_t number, AST_NODE* jump, SYMBOL* var) {
    std::string detail = labelDetail(jump->sym, var != nullptr);
    if (var) detail += std::string("variable: ") + (var->name ? var->name : "");
    int64_t line = jump->brk.line > 0 ? jump->brk.line : -1;
    withoutSourceLine(
        [&] { err_ReportWarningEx(number, detail.empty() ? nullptr : detail.c_str(), line, ERR_FLAG_COMMA); });
}

// Block, scope depth, line and statement number are captured now, because the checks run at the
// end of the procedure, when these globals have moved on.
AST_NODE* ast_NewScopeBreak(SYMBOL* label) {
    AST_NODE* n = ast_NewNode(AST_CLASS_SCOPE_BREAK, DTYPE_INVALID, nullptr);
    n->sym = label;
    n->brk.block = astCtx.block;
    n->brk.scopeDepth = coreEnv.scopeDepth;
    n->brk.line = lex_LineNum();
    n->brk.stmt = coreEnv.stmtCount;
    // Two nodes are made: the BRANCH enters the statement list, while the SCOPE_BREAK goes only
    // into the procedure's break list and points at the branch through l.
    n->l = ast_AddStatement(ast_NewBranch(AST_OP_JMP, label, nullptr));
    if (astCtx.proc) ast_NodeListAppend(&astCtx.proc->block.breakHead, &astCtx.proc->block.breakTail, n);
    return n;
}

// ---- the checks ------------------------------------------------------------------------------

void ast_CheckCrossedDecls(AST_NODE* jump, SYMBOL* block, int64_t from, int64_t to) {
    // Looks at variables declared strictly between the two statements, which the jump would skip.
    // One that needs initialising is an error; a plain local without an initialiser gets a warning
    // only.
    SYM_SYMTB* list = listOf(block);
    if (!list) return;
    for (SYMBOL* v = list->head; v; v = v->next) {
        if (!isDeclaredBetween(v, from, to)) continue;
        if (sym_VarNeedsInit(v)) {
            ast_ReportBranchError(105, jump, v);
        } else if (!(v->attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_TEMPVAR)) &&
                   !(v->state & (SYM_STATE_ANYINIT | SYM_STATE_TEMP))) {
            // (a temporary declared by a DECL of its own is no user's variable either)
            ast_ReportBranchWarning(14, jump, v);
        }
    }
}

// Returns the last statement inserted (the given one when none).
AST_NODE* ast_InsertDtorsBefore(SYMBOL* block, int64_t from, int64_t to, AST_NODE* stmt) {
    // Walks the list from the tail and moves stmt on to each added call. With a declared at 3 and
    // b at 5, the result is the call for b, then the call for a, both ahead of the branch.
    SYM_SYMTB* list = listOf(block);
    if (!list) return stmt;
    // the last declared first, each one right after the one before
    for (SYMBOL* v = list->tail; v; v = v->prev) {
        if (!isDeclaredBetween(v, from, to) || !sym_VarNeedsDtor(v)) continue;
        if (AST_NODE* added = ast_AddStatementAfter(ast_BuildVarDtorCall(v, true), stmt)) stmt = added;
    }
    return stmt;
}

// Finds the innermost block holding both jump and label: the deeper side climbs until the levels
// match, then both climb together until they meet. From depths 4 and 2, the first climbs two
// parents before the paired steps begin. If the label's block is not a scope, the jump's own block
// is returned.
SYMBOL* ast_CommonBlock(AST_NODE* block, SYMBOL* scope) {
    AST_NODE* a = block;
    AST_NODE* b = scope && scope->cls == SYMBOL_CLASS_SCOPE ? scope->scp.node : nullptr;
    if (!b) return blockSymbolOf(a);
    // A node without a symbol counts as level 0, the outermost.
    auto level = [](const AST_NODE* n) { return n && n->sym ? int64_t{n->sym->scope} : 0; };
    while (a && b && level(a) > level(b)) a = a->block.parent;
    while (a && b && level(b) > level(a)) b = b->block.parent;
    while (a && b && a != b) {
        a = a->block.parent;
        b = b->block.parent;
    }
    return blockSymbolOf(a ? a : b);
}

// Climbs from the label's block out to stop. In each block entered, whatever was declared before
// the label is crossed, wherever the jump stands, hence the lower bound 0.
void ast_CheckJumpInto(AST_NODE* jump, const JUMP& j, SYMBOL* stop) {
    SYMBOL* q = j.q;
    while (q && q != stop) {
        ast_CheckCrossedDecls(jump, q, 0, j.tl);
        SYM_SYMTB* owner = q->symtb;
        if (!owner || !owner->owner) return;
        q = owner->owner;
    }
    // Jump and label share stop, so only a forward jump skips declarations there, and only those
    // between the two statements.
    if (q == stop && j.tb < j.tl) ast_CheckCrossedDecls(jump, stop, j.tb, j.tl);
}

// For a jump back inside one block: with the label at 4 and the jump at 9, variables declared at 5
// to 8 are destroyed first, since their declarations will be run again.
void ast_BranchBackDtors(const JUMP& j) {
    ast_InsertDtorsBefore(blockSymbolOf(j.block), j.tl, j.tb, statementBefore(j.brk));
}

void ast_BranchOutDtors(const JUMP& j, bool lastStep) {
    // each block's destructors follow those of the block inside it
    AST_NODE* before = statementBefore(j.brk);
    // A block that does not hold the label is left for good, so its variables declared before the
    // jump are destroyed. The first block that does hold it ends the walk; there, a backward jump
    // with lastStep set destroys only what was declared after the label.
    for (AST_NODE* b = j.block; b; b = b->block.parent) {
        if (rangeContains(b, j.tl)) {
            if (lastStep && j.tl <= j.tb) ast_InsertDtorsBefore(blockSymbolOf(b), j.tl, j.tb, before);
            return;
        }
        before = ast_InsertDtorsBefore(blockSymbolOf(b), -1, j.tb, before);
    }
}

// First decides whether the label may be reached, then splits the jumps into those that stay
// within the block and those that leave it. False means an unreachable label only; crossed
// declarations are reported but still give true.
bool ast_CheckBranch(AST_NODE* proc, AST_NODE* jump) {
    JUMP j{};
    j.brk = jump;
    j.label = jump->sym;
    j.block = jump->brk.block;
    j.tb = jump->brk.stmt;
    SYMBOL* owner = proc->sym;
    bool moduleLevel = (owner->state & (SYM_STATE_MAINPROC | SYM_STATE_MODLEVELPROC)) != 0;
    SYMBOL* label = j.label;
    bool here = false;
    // A label that was used but never declared has no valid stmtnum or block, so it must be
    // refused before those are read.
    if (label && label->lbl.declared) {
        SYMBOL* listOwner = label->symtb ? label->symtb->owner : nullptr;
        bool inAProc = listOwner && listOwner->cls == SYMBOL_CLASS_PROC;
        // module-level code reaches only labels of module level
        here = moduleLevel ? !inAProc || listOwner == owner : label->symtb == &owner->proc.locals;
    }
    if (!here) {
        ast_ReportBranchError(104, jump, nullptr);
        return false;
    }
    j.tl = label->lbl.stmtnum;
    j.q = label->lbl.block;
    // The code below handles only scopes and procedures, so a missing block or one of another
    // class is treated as the procedure's level.
    if (!j.q || (j.q->cls != SYMBOL_CLASS_SCOPE && j.q->cls != SYMBOL_CLASS_PROC)) j.q = owner;
    AST_NODE* b = j.block;
    if (rangeContains(b, j.tl) || (b == proc && j.q == owner)) {
        // A label deeper than the jump sits in a block nested in this one, so the jump also enters
        // that block.
        if (int64_t{label->scope} > jump->brk.scopeDepth) {
            ast_CheckJumpInto(jump, j, blockSymbolOf(b));
            if (j.tb >= j.tl) ast_BranchBackDtors(j);
        } else if (j.tb < j.tl) {
            ast_CheckCrossedDecls(jump, j.q, j.tb, j.tl);
        } else {
            ast_BranchBackDtors(j);
        }
        return true;
    }
    AST_NODE* qNode = blockNodeOf(j.q, proc);
    // When the label's block encloses the jump's block, nothing is entered on the way out.
    // Otherwise the jump goes sideways, and the blocks between the common block and the label are
    // checked as entered.
    bool bInsideQ = j.q == owner || (qNode && b && b->block.stmtBegin >= qNode->block.stmtBegin &&
                                     b->block.stmtEnd <= qNode->block.stmtEnd);
    if (j.q->cls == SYMBOL_CLASS_SCOPE && !bInsideQ) ast_CheckJumpInto(jump, j, ast_CommonBlock(b, j.q));
    else if (j.tb < j.tl) ast_CheckCrossedDecls(jump, j.q, j.tb, j.tl);
    ast_BranchOutDtors(j, true);
    return true;
}

// Stops at the first unreachable label, so later jumps then get neither checks nor destructor
// calls.
bool ast_CheckScopeBranches(AST_NODE* proc) {
    for (AST_NODE* jump = proc->block.breakHead; jump; jump = jump->next) {
        if (jump->sym == proc->block.exitLabel) {
            JUMP j{};
            j.brk = jump;
            j.label = jump->sym;
            j.block = jump->brk.block;
            j.tb = jump->brk.stmt;
            // stmtEnd lies just outside the procedure's half-open range, so the walk does not stop
            // at the procedure as the label's block, and its locals declared before the jump are
            // destroyed too. No declaration check is made for these jumps.
            j.tl = proc->block.stmtEnd;
            ast_BranchOutDtors(j, false);
            continue;
        }
        if (!ast_CheckBranch(proc, jump)) return false;
    }
    return true;
}
