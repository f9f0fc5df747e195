// The small statement-level node classes: labels, comments, inline
// assembly, debug marks, no-ops, whole arrays, LINK and LOAD nodes, stack
// operations, with their builders and loaders.
#include <cstring>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "symbols/symbols.hpp"

namespace {

// Null text gives an allocated empty string, so the result can be handed to mem_Free like the
// others. The caller owns it.
char* copyText(const char* text) {
    size_t len = text ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(mem_Alloc(len + 1));
    if (len) std::memcpy(copy, text, len);
    copy[len] = '\0';
    return copy;
}

// Text cells own their string; symbol cells only refer to a symbol, which is left alone. A null
// chain does nothing.
void freeAsmItems(AST_ASMITEM* item) {
    while (item) {
        // Read before the cell is deleted, because the link is gone afterwards.
        AST_ASMITEM* next = item->next;
        if (item->kind == AST_ASMITEM_TEXT) mem_Free(item->text);
        list_DeleteNode(&astCtx.asmItems, item);
        item = next;
    }
}

}  // namespace

// ---- builders ----------------------------------------------------------------------------------

AST_NODE* ast_NewLabel(SYMBOL* label, bool isBlockEnd) {
    AST_NODE* n = ast_NewNode(AST_CLASS_LABEL, DTYPE_INVALID, nullptr);
    n->sym = label;
    n->lbl.blockEnd = isBlockEnd ? AST_TRUE : AST_FALSE;
    // The first LABEL node fixes the label's position; a further node for the same label leaves it
    // unchanged. ast_CheckBranch later compares stmtnum with the jump's number and uses block to
    // find the scopes entered.
    if (label && label->cls == SYMBOL_CLASS_LABEL && !label->lbl.declared) {
        label->lbl.declared = -1;
        label->lbl.stmtnum = coreEnv.stmtCount;
        label->lbl.block = symCtx.currentScope;
    }
    return n;
}

AST_NODE* ast_NewComment(const char* text) {
    AST_NODE* n = ast_NewNode(AST_CLASS_LIT, DTYPE_INVALID, nullptr);
    n->lit.text = copyText(text);
    return n;
}

AST_ASMITEM* ast_NewChainCell(AST_ASMITEM* prev, int64_t kind) {
    // A zero node size means the cell list is not set up; null is returned, and the two callers
    // below test for it before filling the cell.
    if (!astCtx.asmItems.nodeSize) return nullptr;
    auto* item = static_cast<AST_ASMITEM*>(list_NewNode(&astCtx.asmItems));
    item->kind = kind;
    item->text = nullptr;
    item->next = nullptr;
    // Passing null as prev starts a new chain, and the caller must keep that first cell as the
    // head. Later calls pass the cell returned last.
    if (prev) prev->next = item;
    return item;
}

AST_ASMITEM* ast_AsmAddText(AST_ASMITEM* prev, const char* text) {
    AST_ASMITEM* item = ast_NewChainCell(prev, AST_ASMITEM_TEXT);
    if (item) item->text = copyText(text);
    return item;
}

AST_ASMITEM* ast_AsmAddSymbol(AST_ASMITEM* prev, SYMBOL* sym) {
    AST_ASMITEM* item = ast_NewChainCell(prev, AST_ASMITEM_SYM);
    if (item) item->sym = sym;
    return item;
}

// The node takes over the chain: ast_LoadAsm or ast_FreeOwnedWords frees the cells, so one chain
// must not be given to two nodes.
AST_NODE* ast_NewAsm(AST_ASMITEM* first) {
    AST_NODE* n = ast_NewNode(AST_CLASS_ASM, DTYPE_INVALID, nullptr);
    n->asm_.items = first;
    return n;
}

AST_NODE* ast_NewDebugMark(int64_t op, int64_t value, const char* fileName) {
    // Without debug information there is no node at all, so callers must accept null.
    if (!core_GetOption(CORE_OPT_DEBUGINFO)) return nullptr;
    AST_NODE* n = ast_NewNode(AST_CLASS_DBG, DTYPE_INVALID, nullptr);
    n->dbg.op = op;
    n->dbg.value = value;
    // Only the pointer is kept, so the name must outlive the node.
    n->dbg.fileName = fileName;
    return n;
}

AST_NODE* ast_NewNop() { return ast_NewNode(AST_CLASS_NOP, DTYPE_INVALID, nullptr); }

// Wraps the array and takes over its type and symbol. The array expression belongs to the new node
// and is deleted in ast_LoadNidxArray.
AST_NODE* ast_NewNidxArray(AST_NODE* arrayExpr) {
    AST_NODE* n = ast_NewNode(AST_CLASS_NIDXARRAY, arrayExpr ? arrayExpr->dtype : DTYPE_INVALID,
                              arrayExpr ? arrayExpr->subtype : nullptr);
    n->sym = arrayExpr ? arrayExpr->sym : nullptr;
    n->l = arrayExpr;
    return n;
}

AST_NODE* ast_NewLoad(AST_NODE* expr, DTYPE dtype, bool isResult) {
    AST_NODE* n = ast_NewNode(AST_CLASS_LOAD, dtype, nullptr);
    n->load.isResult = isResult ? AST_TRUE : AST_FALSE;
    n->l = expr;
    return n;
}

AST_NODE* ast_NewStackOp(int64_t op, AST_NODE* expr) {
    if (!expr) return nullptr;
    AST_NODE* n = ast_NewNode(AST_CLASS_STACK, expr->dtype, nullptr);
    n->uop.op = op;
    n->l = expr;
    return n;
}

// ---- loaders ------------------------------------------------------------------------------------

IR_VREG* ast_LoadLabel(AST_NODE* node) {
    // Emission is tested here and in the other loaders, so that loading without output still
    // releases what the node owns.
    if (ast_Emitting()) {
        if (node->lbl.blockEnd) irCtx.be.PlaceBlockEndLabel(node->sym);
        else irCtx.be.PlaceLabel(node->sym);
    }
    return nullptr;
}

IR_VREG* ast_LoadLit(AST_NODE* node) {
    if (ast_Emitting()) irCtx.be.Comment(node->lit.text ? node->lit.text : "");
    // Freed whether or not a comment was emitted. The null stops ast_FreeOwnedWords from freeing
    // the same text again.
    mem_Free(node->lit.text);
    node->lit.text = nullptr;
    return nullptr;
}

IR_VREG* ast_LoadAsm(AST_NODE* node) {
    if (ast_Emitting()) irCtx.be.InlineAsm(node->asm_.items);
    // The back end must be done with the items here, since the cells go back to the list right
    // after InlineAsm.
    freeAsmItems(node->asm_.items);
    node->asm_.items = nullptr;
    return nullptr;
}

IR_VREG* ast_LoadDebug(AST_NODE* node) {
    if (ast_Emitting())
        irCtx.be.DebugMark(node->dbg.op, ast_CurrentProc(), node->dbg.value, node->dbg.fileName);
    return nullptr;
}

IR_VREG* ast_LoadNop(AST_NODE*) { return nullptr; }

IR_VREG* ast_LoadNidxArray(AST_NODE* node) {
    // a whole array has no value of its own
    ast_DeleteTree(node->l);
    node->l = nullptr;
    return nullptr;
}

IR_VREG* ast_LoadLink(AST_NODE* node) {
    // Both sides are loaded, left before right, even when one result is dropped, so the code of
    // both is emitted in order. Side 1 or 2 picks the result; another value gives none.
    IR_VREG* l = ast_LoadAndFree(node->l);
    node->l = nullptr;
    IR_VREG* r = ast_LoadAndFree(node->r);
    node->r = nullptr;
    if (node->link.side == 1) return l;
    if (node->link.side == 2) return r;
    return nullptr;
}

IR_VREG* ast_LoadLoad(AST_NODE* node) {
    IR_VREG* v = ast_Load(node->l);
    if (ast_Emitting() && v) {
        // A result is moved by LoadResult into a new operand of v's type; any other value is
        // forced into a register in place.
        if (node->load.isResult) {
            IR_VREG* fresh = irCtx.be.MakeRegisterOperand(v->dtype, v->subtype);
            irCtx.be.LoadResult(v, fresh);
        } else {
            irCtx.be.ForceIntoRegister(v);
        }
    }
    ast_DelNode(node->l);
    node->l = nullptr;
    return v;
}

IR_VREG* ast_LoadStack(AST_NODE* node) {
    // A node with no operand has nothing to push or pop and gives no register.
    if (!node->l) return nullptr;
    IR_VREG* v = ast_Load(node->l);
    // the 64-bit generator has no stack operations: reported, never called
    if (ast_Emitting() && ir_Has(irCtx.be.StackPushPop, "StackPushPop")) irCtx.be.StackPushPop(node->uop.op, v, 0);
    ast_DelNode(node->l);
    node->l = nullptr;
    return v;
}

// The ASM items and LIT text of a copied node are its own.
void ast_CloneOwnedWords(const AST_NODE* src, AST_NODE* copy) {
    if (src->cls == AST_CLASS_LIT && src->lit.text) copy->lit.text = copyText(src->lit.text);
    if (src->cls == AST_CLASS_ASM) {
        AST_ASMITEM* first = nullptr;
        AST_ASMITEM* last = nullptr;
        for (AST_ASMITEM* i = src->asm_.items; i; i = i->next) {
            // Cells are rebuilt one by one in the same order; text is duplicated, while symbols
            // stay shared.
            last = i->kind == AST_ASMITEM_TEXT ? ast_AsmAddText(last, i->text) : ast_AsmAddSymbol(last, i->sym);
            if (!first) first = last;
        }
        copy->asm_.items = first;
    }
    if (src->cls == AST_CLASS_JMPTB && src->jmptb.count > 0) {
        // The count is in entries, so 3 case values take 24 bytes. Values and labels are copied
        // separately, as either array may be absent; the label symbols themselves are shared.
        const size_t n = static_cast<size_t>(src->jmptb.count);
        if (src->jmptb.values) {
            copy->jmptb.values = static_cast<int64_t*>(mem_Calloc(n * sizeof(int64_t)));
            std::memcpy(copy->jmptb.values, src->jmptb.values, n * sizeof(int64_t));
        }
        if (src->jmptb.labels) {
            copy->jmptb.labels = static_cast<SYMBOL**>(mem_Calloc(n * sizeof(SYMBOL*)));
            std::memcpy(copy->jmptb.labels, src->jmptb.labels, n * sizeof(SYMBOL*));
        }
    }
}

// Pointers are cleared after freeing, so a second call, or a call after a loader has emptied the
// node, frees nothing twice.
void ast_FreeOwnedWords(AST_NODE* node) {
    if (node->cls == AST_CLASS_LIT) {
        mem_Free(node->lit.text);
        node->lit.text = nullptr;
    } else if (node->cls == AST_CLASS_ASM) {
        freeAsmItems(node->asm_.items);
        node->asm_.items = nullptr;
    } else if (node->cls == AST_CLASS_JMPTB) {
        mem_Free(node->jmptb.values);
        mem_Free(node->jmptb.labels);
        node->jmptb.values = nullptr;
        node->jmptb.labels = nullptr;
    }
}
