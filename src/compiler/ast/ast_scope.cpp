// Block scopes: SCOPEBEGIN and SCOPEEND nodes around a block's statements,
// the destruction of its variables, the declaration of locals to the code
// generator, and the hidden scopes of type initialisers.
#include <vector>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr int64_t kMaxScopeDepth = 127;

// Gives null when there is no current procedure, and the load handlers then leave the frame size
// alone.
int64_t* frameSizeOf(SYMBOL* proc) { return proc ? &sym_ProcGetExt(proc)->frameSize : nullptr; }

bool isVariable(const SYMBOL* s) { return s->cls == SYMBOL_CLASS_VAR; }

}  // namespace

AST_NODE* ast_ScopeBegin() {
    // Depth 127 still opens a scope and 128 is refused. Nothing has been changed at that point,
    // and ast_ScopeEnd accepts the null.
    if (coreEnv.scopeDepth > kMaxScopeDepth) return nullptr;
    AST_NODE* n = ast_NewNode(AST_CLASS_SCOPEBEGIN, DTYPE_INVALID, nullptr);
    // The node is filled in after it was added, so ast_PrepareStatement must hand a SCOPEBEGIN
    // node back unreplaced.
    ast_AddStatement(n);
    SYMBOL* scope = sym_AddScope(n);
    n->sym = scope;
    n->block.parent = astCtx.block;
    // The begin takes the count before it is raised, the end takes it after. An empty block opened
    // at count 10 spans 10 to 12.
    n->block.stmtBegin = coreEnv.stmtCount++;
    ++coreEnv.scopeDepth;
    symCtx.currentScope = scope;
    astCtx.block = n;
    symCtx.currSymTb = &scope->scp.locals;
    irCtx.be.NoteScopeOpen(scope);
    ast_AddStatement(ast_NewDebugMark(AST_OP_DBG_SCOPEINI, reinterpret_cast<int64_t>(scope), nullptr));
    return n;
}

void ast_ScopeEnd(AST_NODE* node) {
    if (!node) return;
    SYMBOL* scope = node->sym;
    node->block.stmtEnd = ++coreEnv.stmtCount;
    // Must precede the closing nodes, so that the destructor calls run while the block's variables
    // still have their place.
    ast_AddScopeDestructors(scope->scp.locals.tail);
    // The names can no longer be found, but the records stay in the scope's list, which
    // ast_LoadScopeBegin reads when the body is flushed.
    sym_UnhashScope(scope);
    irCtx.be.NoteScopeClose(scope);
    AST_NODE* parent = node->block.parent;
    // the enclosing block's list receives the local symbols again (a scope
    // of the module-level code is itself listed in the global namespace)
    if (parent && parent->cls == AST_CLASS_SCOPEBEGIN && parent->sym) symCtx.currSymTb = &parent->sym->scp.locals;
    else if (parent && parent->cls == AST_CLASS_PROC && parent->sym) symCtx.currSymTb = &parent->sym->proc.locals;
    else symCtx.currSymTb = scope->symtb;
    astCtx.block = parent;
    symCtx.currentScope = parent ? parent->sym : nullptr;
    --coreEnv.scopeDepth;
    ast_AddStatement(ast_NewDebugMark(AST_OP_DBG_SCOPEEND, reinterpret_cast<int64_t>(scope), nullptr));
    AST_NODE* end = ast_NewNode(AST_CLASS_SCOPEEND, DTYPE_INVALID, nullptr);
    end->sym = scope;
    ast_AddStatement(end);
}

void ast_AddScopeDestructors(SYMBOL* last) {
    // the last declared is destroyed first
    for (SYMBOL* s = last; s; s = s->prev)
        if (isVariable(s) && sym_VarNeedsDtor(s)) ast_AddStatement(ast_BuildVarDtorCall(s, true));
}

void ast_DeclareScopeVars(SYMBOL* first) {
    // For the C backend just the temporaries are declared here; the other backends give parameters
    // and locals a place in the frame.
    if (core_BackendIsC()) {
        for (SYMBOL* s = first; s; s = s->next)
            if (isVariable(s) && (s->attrib & SYM_ATTR_TEMPVAR)) irCtx.be.DeclareVariable(s);
        return;
    }
    constexpr SYM_ATTR kParam = SYM_ATTR_PARAMBYDESC | SYM_ATTR_PARAMBYVAL | SYM_ATTR_PARAMBYREF;
    SYMBOL* proc = ast_CurrentProc();
    for (SYMBOL* s = first; s; s = s->next) {
        // Shared and static variables do not live in the frame, so they get no place in it.
        if (!isVariable(s) || (s->attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC))) continue;
        if (s->attrib & kParam) {
            if (ir_Has(irCtx.be.PlaceParameter, "PlaceParameter")) irCtx.be.PlaceParameter(proc, s);
        } else if (ir_Has(irCtx.be.PlaceLocal, "PlaceLocal")) {
            irCtx.be.PlaceLocal(proc, s);
        }
    }
}

IR_VREG* ast_LoadScopeBegin(AST_NODE* node) {
    SYMBOL* scope = node->sym;
    // Remembered even when nothing is emitted, because ast_LoadScopeEnd restores it in both cases.
    // If the frame is 16 here and 40 at the end of the block, it returns to 16 and the next block
    // starts there.
    if (int64_t* frame = frameSizeOf(ast_CurrentProc())) scope->ofs = *frame;
    if (ast_Emitting()) {
        irCtx.be.OpenScope(scope);
        ast_DeclareScopeVars(scope->scp.locals.head);
    }
    return nullptr;
}

IR_VREG* ast_LoadScopeEnd(AST_NODE* node) {
    SYMBOL* scope = node->sym;
    if (ast_Emitting()) irCtx.be.CloseScope(scope);
    // the next block's locals reuse the space
    if (int64_t* frame = frameSizeOf(ast_CurrentProc())) *frame = scope->ofs;
    return nullptr;
}

// ---- hidden scopes of type initialisers -------------------------------------------------------------

SYMBOL* ast_OpenImplicitScope(AST_NODE* owner, SYMBOL** prevScope) {
    // Unlike ast_ScopeBegin this adds no statements and leaves astCtx.block alone. Each call needs
    // its ast_CloseImplicitScope, which takes the previous scope back.
    SYMBOL* scope = sym_AddScope(owner);
    if (prevScope) *prevScope = symCtx.currentScope;
    ++coreEnv.scopeDepth;
    symCtx.currentScope = scope;
    symCtx.currSymTb = &scope->scp.locals;
    return scope;
}

void ast_CloseImplicitScope(SYMBOL* scope, SYMBOL* prevScope) {
    if (!scope) return;
    sym_UnhashScope(scope);
    symCtx.currSymTb = scope->symtb;
    // Comes after the parent table was read from the scope. The scope then belongs to no list and
    // is reached through the initialiser that uses it.
    sym_UnlinkFromList(scope);
    symCtx.currentScope = prevScope;
    --coreEnv.scopeDepth;
    // The originals are a pattern and must not be destroyed with the current statement.
    // ast_CloneScopeVars registers the copies in their place.
    for (SYMBOL* s = scope->scp.locals.head; s; s = s->next)
        if (isVariable(s)) ast_TempForget(s);
}

void ast_CloneScopeVars(SYMBOL* scope, AST_NODE* tree) {
    // the copies may join the same list: take the originals first
    std::vector<SYMBOL*> originals;
    for (SYMBOL* s = scope->scp.locals.head; s; s = s->next) originals.push_back(s);
    for (SYMBOL* s : originals) {
        SYMBOL* copy = sym_CloneSymbol(s);
        if (!copy) continue;
        // Redirects the tree to the copy, so each expansion of an initialiser works on variables
        // of its own.
        ast_ReplaceSymbol(tree, s, copy);
        if (isVariable(copy)) ast_TempRegister(copy);
    }
}

// Does not unhash or unlink anything, so the scope has to have been closed before its records are
// released.
void ast_FreeScopeSymbols(SYMBOL* scope) {
    for (SYMBOL* s = scope->scp.locals.head; s;) {
        SYMBOL* next = s->next;
        sym_ReleaseRecord(s);
        s = next;
    }
    scope->scp.locals.head = scope->scp.locals.tail = nullptr;
    sym_ReleaseRecord(scope);
}

void ast_NodeListAppend(AST_NODE** head, AST_NODE** tail, AST_NODE* node) {
    node->prev = *tail;
    node->next = nullptr;
    if (*tail) (*tail)->next = node;
    else *head = node;
    *tail = node;
}
