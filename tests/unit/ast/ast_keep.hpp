// Keeping procedure bodies for a test to read: while a KeepBodies lives,
// procedures end as if inside another procedure's end, so they wait in the
// procedure list with their statements instead of going to the code
// generator; at its end they are walked without output.
#pragma once
#include <vector>

#include "ast/ast.hpp"
#include "symbols/symbols.hpp"

namespace asttest {

struct KeepBodies {
    KeepBodies() { ++astCtx.procEndNesting; }
    ~KeepBodies() { release(); }
    KeepBodies(const KeepBodies&) = delete;
    KeepBodies& operator=(const KeepBodies&) = delete;
    void release() {
        if (!active) return;
        active = false;
        --astCtx.procEndNesting;
        while (astCtx.procHead) ast_FlushProc(astCtx.procHead, false);
    }
    bool active = true;
};

// The PROC node of a procedure still in the list, or null.
inline AST_NODE* procNodeOf(const SYMBOL* proc) {
    for (AST_NODE* n = astCtx.procHead; n; n = n->next)
        if (n->sym == proc) return n;
    return nullptr;
}

// The trees of a statement in order: a LINK without value stands for its
// two sides.
inline void flattenLinks(AST_NODE* tree, std::vector<AST_NODE*>& out) {
    if (!tree) return;
    if (tree->cls == AST_CLASS_LINK && tree->link.side == 0) {
        flattenLinks(tree->l, out);
        flattenLinks(tree->r, out);
        return;
    }
    out.push_back(tree);
}

// The statements of a kept body without its start and exit labels, LINK
// chains taken apart.
inline std::vector<AST_NODE*> statementsOf(const SYMBOL* proc) {
    std::vector<AST_NODE*> out;
    AST_NODE* node = procNodeOf(proc);
    if (!node) return out;
    for (AST_NODE* s = node->l; s; s = s->next) {
        if (s->cls == AST_CLASS_LABEL && (s->sym == node->block.initLabel || s->sym == node->block.exitLabel)) continue;
        flattenLinks(s, out);
    }
    return out;
}

}  // namespace asttest
