// Memory reached through ADDROF, OFFSET, DEREF and IDX nodes: the builders
// fold the common combinations, the loaders make OFS, PTR, IDX and VAR
// operands.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isBitfield(const SYMBOL* field) { return field && field->var.bitwidth > 0; }

// A variable with a fixed address (not on the stack).
bool hasStaticStorage(const SYMBOL* sym) {
    // SHARED, STATIC or COMMON makes a symbol fixed even when it also carries the LOCAL attribute;
    // a symbol without LOCAL is fixed in any case.
    bool local = (sym->attrib & SYM_ATTR_LOCAL) != 0;
    bool fixed = (sym->attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_COMMON)) != 0;
    return !local || fixed;
}

// A REG of the integer class exactly as wide as a pointer.
bool isPointerReg(const IR_VREG* v) {
    return v && v->kind == IR_VREGTYPE_REG && dtype_Info(v->dtype).cls == DTYPE_CLASS_INTEGER &&
           dtype_Info(v->dtype).size == coreEnv.pointerSize;
}

// The check of a PTRCHK node: the checked expression is kept, the rest goes.
AST_NODE* dropPtrCheck(AST_NODE* check) {
    // The kept expression is unlinked before the node is deleted and then belongs to the caller,
    // who must hang it where the check stood.
    AST_NODE* checked = check->l;
    check->l = nullptr;
    ast_DeleteTree(check->r);
    check->r = nullptr;
    ast_DelNode(check);
    return checked;
}

AST_NODE* intConst(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_INTEGER, nullptr); }

// An OFFSET at offset 0 that still is the address of the location it was
// made from; after pointer arithmetic (@a(9) - 9) offset 0 is another place.
bool isOffsetOfItsOperand(AST_NODE* n) {
    // Both offsets must be 0. The address of a variable node at offset 8 gives an OFFSET of 8 and
    // is refused, so ast_NewDeref then builds a DEREF on top of it.
    return n->cls == AST_CLASS_OFFSET && n->var.ofs == 0 && n->l && ast_AccessOffset(n->l) == 0;
}

}  // namespace

// The operand stays below the node, which now owns it, but the address is fully described by sym
// and var.ofs; ast_LoadOffset reads those two and deletes the operand unloaded.
AST_NODE* ast_NewOffset(AST_NODE* tree) {
    AST_NODE* n = ast_NewNode(AST_CLASS_OFFSET, ast_AddrOfType(tree->dtype), tree->subtype);
    n->sym = tree->sym;
    n->var.ofs = ast_AccessOffset(tree);
    n->l = tree;
    if (n->sym) n->sym->state |= SYM_STATE_ACCESSED;
    return n;
}

// Adds up the constant part of an access. An IDX with idx.ofs 12, a variable offset of 16 in r,
// var.diff -4 and symbol offset 0 gives 24. ast_LoadIndex forms the same sum, so the two must
// change together.
int64_t ast_AccessOffset(AST_NODE* node) {
    if (node->cls == AST_CLASS_VAR) return node->var.ofs;
    if (node->cls == AST_CLASS_IDX) {
        int64_t ofs = node->idx.ofs;
        if (node->r) ofs += node->r->var.ofs;
        if (node->sym) ofs += node->sym->var.diff + node->sym->ofs;
        return ofs;
    }
    return 0;
}

void ast_StripPtrCheck(AST_NODE* deref) {
    AST_NODE* op = deref->l;
    if (!op) return;
    if (op->cls == AST_CLASS_PTRCHK) {
        deref->l = dropPtrCheck(op);
        return;
    }
    if (op->cls != AST_CLASS_BOP) return;
    // Follows left operands only and stops after the first check removed; a check inside a right
    // operand stays.
    for (AST_NODE* parent = op; parent && parent->cls == AST_CLASS_BOP; parent = parent->l) {
        if (parent->l && parent->l->cls == AST_CLASS_PTRCHK) {
            parent->l = dropPtrCheck(parent->l);
            return;
        }
    }
}

// Takes over the tree and returns either a folded address or an ADDROF node above it. Null in
// gives null out.
AST_NODE* ast_NewAddressOf(AST_NODE* tree) {
    if (!tree) return nullptr;
    // The type is read from the outermost node now, because folding may free that node or swap in
    // another root.
    DTYPE dtype = ast_AddrOfType(tree->dtype);
    SYMBOL* subtype = tree->subtype;
    AST_NODE* n = ast_SkipPlainRetypeConv(tree);
    AST_NODE* folded = nullptr;
    bool nullCheck = core_GetOption(CORE_OPT_NULLPTRCHECK) != 0;

    if (n->cls == AST_CLASS_DEREF) {
        if (nullCheck) ast_StripPtrCheck(n);
        // Without a pointer below, var.ofs is the whole address: a DEREF with offset 4096 folds to
        // the constant 4096.
        if (!n->l) {
            folded = intConst(n->var.ofs);
        } else if (n->var.ofs == 0) {
            // At offset 0 the pointer itself is the wanted address. A pointer with a nonzero
            // offset is not folded and ends up under an ADDROF.
            folded = n->l;
            n->l = nullptr;
        }
        if (folded) ast_DelNode(n);
    } else if (n->cls == AST_CLASS_FIELD && n->l && n->l->cls == AST_CLASS_DEREF) {
        AST_NODE* deref = n->l;
        if (nullCheck) ast_StripPtrCheck(deref);
        if (!deref->l) {
            folded = intConst(deref->var.ofs);
            // The FIELD node is deleted here, so the running count of bitfields is lowered with
            // it.
            if (isBitfield(n->sym)) --astCtx.bitfieldCount;
            ast_DelNode(deref);
            n->l = nullptr;
            ast_DelNode(n);
        }
    } else if (n->cls == AST_CLASS_VAR && n->sym) {
        if (hasStaticStorage(n->sym)) folded = ast_NewOffset(n);
    } else if (n->cls == AST_CLASS_IDX) {
        // Optimised before the test below, since an IDX can become an OFFSET only when no index
        // expression is left in it.
        AST_NODE* opt = ast_OptimizeTree(n);
        // the optimiser may give another root: put it where the IDX was
        if (opt != n) {
            if (n == tree) {
                tree = opt;
            } else {
                for (AST_NODE* c = tree; c; c = c->l)
                    if (c->l == n) {
                        c->l = opt;
                        break;
                    }
            }
            n = opt;
        }
        // For dynamic arrays and arrays passed by descriptor the index operand holds the whole
        // address, so symbol plus offset would not describe the element.
        if (n->cls == AST_CLASS_IDX && !n->l && n->sym && !(n->sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) &&
            hasStaticStorage(n->sym))
            folded = ast_NewOffset(n);
    }

    if (folded) {
        // the retyping conversions on top go, the address is retyped instead
        while (tree != n) {
            // n may already be freed at this point; it serves only as the pointer that ends the
            // walk and must not be read.
            AST_NODE* below = tree->l;
            tree->l = nullptr;
            ast_DelNode(tree);
            tree = below;
        }
        AST_NODE* conv = ast_NewConversion(dtype, subtype, folded, AST_CONVOPT_NOCHECK | AST_CONVOPT_NOCONSTWARN, nullptr);
        return conv ? conv : folded;
    }
    AST_NODE* a = ast_NewNode(AST_CLASS_ADDROF, dtype, subtype);
    a->uop.op = AST_OP_ADDROF;
    a->l = tree;
    return a;
}

AST_NODE* ast_NewDeref(AST_NODE* ptr, DTYPE dtype, SYMBOL* subtype, int64_t ofs) {
    // DTYPE_INVALID asks for the type the pointer points to; without a pointer it becomes ANY.
    if (dtype == DTYPE_INVALID) {
        dtype = ptr ? dtype_Deref(ptr->dtype) : DTYPE_BASE_ANY;
        subtype = ptr ? ptr->subtype : nullptr;
    }
    if (ofs == 0 && ptr) {
        AST_NODE* c = ast_SkipPlainRetypeConv(ptr);
        AST_NODE* check = nullptr;
        if (c->cls == AST_CLASS_PTRCHK && c->l) {
            AST_NODE* inner = ast_SkipPlainRetypeConv(c->l);
            if (inner->cls == AST_CLASS_ADDROF || isOffsetOfItsOperand(inner)) {
                // A null check directly around such an address is dropped together with it.
                check = c;
                c = inner;
            }
        }
        // an initialiser keeps its own type: it becomes a temporary of that type
        bool ofInitialiser = c->cls == AST_CLASS_ADDROF && c->l && c->l->cls == AST_CLASS_TYPEINI;
        if ((c->cls == AST_CLASS_ADDROF && !ofInitialiser) || isOffsetOfItsOperand(c)) {
            // the dereference cancels the address
            AST_NODE* operand = c->l;
            c->l = nullptr;
            if (check) {
                // The right side of the check is not on the chain of left links that the loop
                // below frees, so it is deleted separately.
                ast_DeleteTree(check->r);
                check->r = nullptr;
            }
            // free everything from the top down to the address node
            AST_NODE* t = ptr;
            while (t) {
                AST_NODE* below = t->l;
                t->l = nullptr;
                if (t == c) {
                    ast_DelNode(t);
                    break;
                }
                ast_DelNode(t);
                t = below;
            }
            // The location takes the requested type: an INTEGER variable's address retyped to a
            // SINGLE pointer and dereferenced yields the same variable node as a SINGLE.
            ast_SetTreeType(operand, dtype, subtype);
            return operand;
        }
    }
    if (ptr && ptr->cls == AST_CLASS_CONST) {
        // A constant pointer merges into the offset: 4096 with offset 8 becomes a DEREF without
        // operand at 4104.
        ofs += ast_ConstToInt(ptr, DTYPE_BASE_INTEGER);
        ptr = nullptr;
    }
    AST_NODE* n = ast_NewNode(AST_CLASS_DEREF, dtype, subtype);
    n->var.ofs = ofs;
    n->l = ptr;
    return n;
}

// The array variable is kept in r because its var.ofs still counts towards the address; offset 0
// and multiplier 1 are the neutral start.
AST_NODE* ast_NewIndex(AST_NODE* arrayVar, AST_NODE* index) {
    AST_NODE* n = ast_NewNode(AST_CLASS_IDX, arrayVar->dtype, arrayVar->subtype);
    n->sym = arrayVar->sym;
    n->l = index;
    n->r = arrayVar;
    n->idx.ofs = 0;
    n->idx.mult = 1;
    return n;
}

// ---- loaders -------------------------------------------------------------------------------------

IR_VREG* ast_LoadAddressOf(AST_NODE* node) {
    // The operand is loaded even when nothing is emitted, so the tree is consumed in both cases.
    IR_VREG* v = ast_LoadAndFree(node->l);
    node->l = nullptr;
    if (!ast_Emitting()) return nullptr;
    if (isPointerReg(v)) return v;
    IR_VREG* reg = irCtx.be.MakeRegisterOperand(node->dtype, node->subtype);
    irCtx.be.AddressOp(AST_OP_ADDROF, v, reg);
    return reg;
}

IR_VREG* ast_LoadOffset(AST_NODE* node) {
    if (node->sym) node->sym->state |= SYM_STATE_ACCESSED;
    IR_VREG* v = nullptr;
    if (ast_Emitting()) v = irCtx.be.MakeAddressOperand(node->dtype, node->subtype, node->sym, node->var.ofs);
    ast_DeleteTree(node->l);
    node->l = nullptr;
    return v;
}

IR_VREG* ast_LoadDeref(AST_NODE* node) {
    if (!node->l) {
        if (!ast_Emitting()) return nullptr;
        IR_VREG* v = irCtx.be.MakePointerOperand(node->dtype, node->subtype, node->var.ofs, nullptr);
        if (v) v->vector = node->vector;
        return v;
    }
    IR_VREG* base = ast_LoadAndFree(node->l);
    node->l = nullptr;
    if (!ast_Emitting()) return nullptr;
    // The pointer still sits in memory or in an unsuitable operand, so its value is first fetched
    // into a new register that serves as the base.
    if (!isPointerReg(base)) {
        IR_VREG* reg = irCtx.be.MakeRegisterOperand(ast_AddrOfType(node->dtype), node->subtype);
        irCtx.be.AddressOp(AST_OP_DEREF, base, reg);
        base = reg;
    }
    IR_VREG* v = irCtx.be.MakePointerOperand(node->dtype, node->subtype, node->var.ofs, base);
    if (v) v->vector = node->vector;
    return v;
}

IR_VREG* ast_LoadIndex(AST_NODE* node) {
    IR_VREG* index = node->l ? ast_LoadAndFree(node->l) : nullptr;
    node->l = nullptr;
    IR_VREG* v = nullptr;
    if (ast_Emitting()) {
        SYMBOL* sym = node->sym;
        int64_t ofs = node->idx.ofs;
        if (sym) {
            sym->state |= SYM_STATE_ACCESSED;
            if (sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) {
                // the index operand holds the whole address
                sym = nullptr;
            } else {
                ofs += sym->var.diff + sym->ofs + (node->r ? node->r->var.ofs : 0);
            }
        }
        if (index) {
            if (index->kind != IR_VREGTYPE_REG) irCtx.be.ForceIntoRegister(index);
            v = irCtx.be.MakeIndexedOperand(node->dtype, node->subtype, sym, ofs, node->idx.mult, index);
        } else {
            v = irCtx.be.MakeVariableOperand(node->dtype, node->subtype, sym, ofs);
        }
        if (v) v->vector = node->vector;
    }
    // The array variable is never loaded; it could not go earlier because its offset is read
    // above.
    ast_DeleteTree(node->r);
    node->r = nullptr;
    return v;
}
