// The temporaries registry: temporaries that need destruction, with the
// owner they belong to and the number of VAR nodes that still refer to
// them, and the destructor calls built when an owner ends.
#include <cstdlib>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr size_t kEntriesPerChunk = 64;
constexpr int64_t kOwnerGrowth = 8;

AST_TEMPENTRY* firstEntry() { return static_cast<AST_TEMPENTRY*>(list_Head(&astCtx.temps)); }
AST_TEMPENTRY* nextEntry(AST_TEMPENTRY* e) { return static_cast<AST_TEMPENTRY*>(list_Next(e)); }

AST_TEMPENTRY* findEntry(SYMBOL* sym) {
    if (!astCtx.temps.nodeSize) return nullptr;
    for (AST_TEMPENTRY* e = firstEntry(); e; e = nextEntry(e))
        if (e->sym == sym) return e;
    return nullptr;
}

void removeEntry(AST_TEMPENTRY* e) { list_DeleteNode(&astCtx.temps, e); }

AST_TEMPOWNER innermostOwner() { return astCtx.ownerCount > 0 ? astCtx.owners[astCtx.ownerCount - 1] : nullptr; }

}  // namespace

void ast_TempRegistryInit() {
    list_Init(&astCtx.temps, kEntriesPerChunk, sizeof(AST_TEMPENTRY), LIST_FLAG_FREE | LIST_FLAG_LINK);
    astCtx.owners = nullptr;
    astCtx.ownerCount = 0;
    astCtx.ownerRoom = 0;
    astCtx.freshOwner = 0;
    astCtx.flushTemps = true;
}

void ast_TempRegistryEnd() {
    std::free(astCtx.owners);
    astCtx.owners = nullptr;
    astCtx.ownerCount = astCtx.ownerRoom = 0;
    list_End(&astCtx.temps);
    astCtx.temps = NODE_LIST{};
}

bool ast_TempNeedsDtor(SYMBOL* sym) {
    if (!sym) return false;
    if (sym_SymbHasDtor(sym)) return true;
    DTYPE plain = dtype_Type(sym->dtype);
    if (plain == DTYPE_BASE_STRING) return true;
    return plain == dtype_Make(DTYPE_BASE_WSTRING, 1) && (sym->state & AST_VARSTATE_OWNSWSTR);
}

void ast_TempRegister(SYMBOL* sym) {
    if (!astCtx.temps.nodeSize || !ast_TempNeedsDtor(sym)) return;
    auto* e = static_cast<AST_TEMPENTRY*>(list_NewNode(&astCtx.temps));
    e->sym = sym;
    e->owner = innermostOwner();
    e->uses = 0;
}

void ast_TempAddRef(SYMBOL* sym) {
    if (AST_TEMPENTRY* e = findEntry(sym)) ++e->uses;
}

void ast_TempRelease(SYMBOL* sym) {
    AST_TEMPENTRY* e = findEntry(sym);
    if (!e) return;
    if (--e->uses <= 0) removeEntry(e);
}

void ast_TempForget(SYMBOL* sym) {
    if (AST_TEMPENTRY* e = findEntry(sym)) removeEntry(e);
}

void ast_TempOwnerPush(AST_TEMPOWNER owner) {
    if (!owner) owner = reinterpret_cast<AST_TEMPOWNER>(intptr_t(++astCtx.freshOwner));
    if (astCtx.ownerCount == astCtx.ownerRoom) {
        astCtx.ownerRoom += kOwnerGrowth;
        astCtx.owners = static_cast<AST_TEMPOWNER*>(
            mem_Realloc(astCtx.owners, static_cast<size_t>(astCtx.ownerRoom) * sizeof(AST_TEMPOWNER)));
    }
    astCtx.owners[astCtx.ownerCount++] = owner;
}

AST_TEMPOWNER ast_TempOwnerPop() {
    if (astCtx.ownerCount == 0) return nullptr;
    return astCtx.owners[--astCtx.ownerCount];
}

void ast_TempOwnerEnd(AST_TEMPOWNER owner) { ast_TempReplaceOwner(owner, nullptr); }

void ast_TempsDetachOwner(AST_TEMPOWNER owner) { ast_TempReplaceOwner(owner, AST_TEMPOWNER_DETACHED); }

void ast_TempReplaceOwner(AST_TEMPOWNER from, AST_TEMPOWNER to) {
    if (!astCtx.temps.nodeSize) return;
    for (AST_TEMPENTRY* e = firstEntry(); e; e = nextEntry(e))
        if (e->owner == from) e->owner = to;
}

AST_NODE* ast_BuildTempDtors(AST_TEMPOWNER owner) {
    AST_NODE* chain = nullptr;
    if (!astCtx.temps.nodeSize) return nullptr;
    for (AST_TEMPENTRY* e = firstEntry(); e;) {
        AST_TEMPENTRY* next = nextEntry(e);
        if (e->owner == owner) {
            SYMBOL* sym = e->sym;
            removeEntry(e);
            chain = ast_Link(chain, ast_BuildVarDtorCall(sym, false), 0);
        } else if (e->owner == AST_TEMPOWNER_DETACHED) {
            removeEntry(e);
        }
        e = next;
    }
    if (!owner) astCtx.freshOwner = 0;
    return chain;
}

bool ast_IsPlainLocalVar(SYMBOL* sym) {
    return sym && (sym->attrib & SYM_ATTR_LOCAL) && !(sym->attrib & SYM_ATTR_STATIC);
}
