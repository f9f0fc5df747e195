// The tree optimiser: the pass pipeline, the reassociation of + and * chains
// with the gathering of their constant terms, and the fold of constant index
// and address parts into node offsets.
#include "ast/ast_ops.hpp"
#include "core/core.hpp"
#include "symbols/sym_var.hpp"

namespace {

int64_t classOf(DTYPE dt) { return dtype_Info(dt).cls; }

bool isBop(const AST_NODE* n, int64_t op) { return n && n->cls == AST_CLASS_BOP && ast_BopOp(n) == op; }
bool isAddSub(const AST_NODE* n) { return isBop(n, AST_OP_ADD) || isBop(n, AST_OP_SUB); }
bool isConst(const AST_NODE* n) { return n && n->cls == AST_CLASS_CONST; }

bool isStringType(DTYPE dt) {
    switch (dtype_Type(dt)) {
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING: return true;
        default: return false;
    }
}

// Reassociating floating-point terms changes the rounding; it is done only
// in the fast floating-point mode.
bool mayReassociate(const AST_NODE* n) {
    if (classOf(n->dtype) == DTYPE_CLASS_FLOAT) return core_GetOption(CORE_OPT_FPMODE) == 1;
    return !isStringType(n->dtype);
}

using PASS = AST_NODE* (*)(AST_NODE*);

// ---- 1, 2: rotations -------------------------------------------------------------------------

AST_NODE* rotateAddChains(AST_NODE* n) {
    if (!n) return n;
    while (isAddSub(n) && mayReassociate(n) && isAddSub(n->r)) {
        AST_NODE* inner = n->r;
        int64_t op = ast_BopOp(n), iop = ast_BopOp(inner);
        // l + (a + b) -> (l + a) + b; l + (a - b) -> (l + a) - b;
        // l - (a + b) -> (l - a) - b; l - (a - b) -> (l - a) + b
        int64_t outerOp = op == AST_OP_ADD ? iop : (iop == AST_OP_ADD ? AST_OP_SUB : AST_OP_ADD);
        DTYPE dt = n->dtype;
        SYMBOL* st = n->subtype;
        AST_NODE *l = n->l, *a = inner->l, *b = inner->r;
        ast_DelNode(inner);
        ast_DelNode(n);
        AST_NODE* first = ast_RebuildBop(op, l, a, dt, st);
        n = ast_RebuildBop(outerOp, first, b, dt, st);
    }
    ast_OptWalkOperands(n, rotateAddChains);
    return n;
}

AST_NODE* rotateMulChains(AST_NODE* n) {
    if (!n) return n;
    while (isBop(n, AST_OP_MUL) && mayReassociate(n) && isBop(n->r, AST_OP_MUL)) {
        AST_NODE* inner = n->r;
        DTYPE dt = n->dtype;
        SYMBOL* st = n->subtype;
        AST_NODE *l = n->l, *a = inner->l, *b = inner->r;
        ast_DelNode(inner);
        ast_DelNode(n);
        n = ast_RebuildBop(AST_OP_MUL, ast_RebuildBop(AST_OP_MUL, l, a, dt, st), b, dt, st);
    }
    ast_OptWalkOperands(n, rotateMulChains);
    return n;
}

// ---- constant gathering ------------------------------------------------------------------------

AST_NODE* combine(int64_t op, AST_NODE* acc, AST_NODE* k) {
    return acc ? ast_RebuildBop(op, acc, k, acc->dtype, acc->subtype) : k;
}

// The constant terms of the + chain of tree (ADD nodes only), added into acc
// and removed from the tree.
AST_NODE* collectAddendConsts(AST_NODE* n, AST_NODE*& acc) {
    if (!isBop(n, AST_OP_ADD)) return n;
    if (isConst(n->r)) {
        AST_NODE* k = n->r;
        AST_NODE* rest = n->l;
        ast_DelNode(n);
        acc = combine(AST_OP_ADD, acc, k);
        return collectAddendConsts(rest, acc);
    }
    n->l = collectAddendConsts(n->l, acc);
    n->r = collectAddendConsts(n->r, acc);
    return n;
}

// The constant factors of the * chain of tree, multiplied into acc.
AST_NODE* collectMulConsts(AST_NODE* n, AST_NODE*& acc) {
    if (!isBop(n, AST_OP_MUL)) return n;
    if (isConst(n->r)) {
        AST_NODE* k = n->r;
        AST_NODE* rest = n->l;
        ast_DelNode(n);
        acc = combine(AST_OP_MUL, acc, k);
        return collectMulConsts(rest, acc);
    }
    n->l = collectMulConsts(n->l, acc);
    n->r = collectMulConsts(n->r, acc);
    return n;
}

}  // namespace

AST_NODE* ast_RebuildBop(int64_t op, AST_NODE* l, AST_NODE* r, DTYPE dt, SYMBOL* st) {
    if (AST_NODE* n = ast_NewBinaryOp(op, l, r, nullptr, AST_BOPOPT_ALLOCRES)) return n;
    // the operands were accepted once: keep the operation as it was
    AST_NODE* n = ast_NewNode(AST_CLASS_BOP, dt, st);
    ast_BopSetOp(n, op);
    ast_BopSetOptions(n, AST_BOPOPT_ALLOCRES);
    n->l = l;
    n->r = r;
    return n;
}

AST_NODE* ast_OptCollectAddConsts(AST_NODE* n, AST_NODE*& acc, int64_t sign) {
    if (!isAddSub(n)) return n;
    bool sub = ast_BopOp(n) == AST_OP_SUB;
    if (isConst(n->r)) {
        AST_NODE* k = n->r;
        AST_NODE* rest = n->l;
        ast_DelNode(n);
        bool negative = (sign < 0) != sub;
        if (!acc) {
            acc = negative ? ast_QuietNegate(k) : k;
        } else {
            acc = combine(negative ? AST_OP_SUB : AST_OP_ADD, acc, k);
        }
        return ast_OptCollectAddConsts(rest, acc, sign);
    }
    n->l = ast_OptCollectAddConsts(n->l, acc, sign);
    n->r = ast_OptCollectAddConsts(n->r, acc, sub ? -sign : sign);
    return n;
}

namespace {

// ---- 3-5: constant terms of chains ---------------------------------------------------------------

AST_NODE* distributeConstMul(AST_NODE* n) {
    if (!n) return n;
    ast_OptWalkOperands(n, distributeConstMul);
    if (!isBop(n, AST_OP_MUL) || !isConst(n->r) || !mayReassociate(n)) return n;
    AST_NODE* sum = nullptr;
    AST_NODE* rest = collectAddendConsts(n->l, sum);
    if (!sum) {
        n->l = rest;
        return n;
    }
    // (rest + sum) * k -> rest * k + sum * k
    DTYPE dt = n->dtype;
    SYMBOL* st = n->subtype;
    AST_NODE* k = n->r;
    ast_DelNode(n);
    AST_NODE* scaled = ast_RebuildBop(AST_OP_MUL, rest, ast_CloneTree(k), dt, st);
    AST_NODE* part = ast_RebuildBop(AST_OP_MUL, sum, k, dt, st);
    return ast_RebuildBop(AST_OP_ADD, scaled, part, dt, st);
}

// Gathers the constants of the chain at n and joins them to the rest.
AST_NODE* gatherAt(AST_NODE* n) {
    DTYPE dt = n->dtype;
    SYMBOL* st = n->subtype;
    if (isAddSub(n)) {
        AST_NODE* sum = nullptr;
        AST_NODE* rest = ast_OptCollectAddConsts(n, sum, 1);
        if (!sum) return rest;
        if (!rest) return sum;
        return ast_RebuildBop(AST_OP_ADD, rest, sum, dt, st);
    }
    AST_NODE* product = nullptr;
    AST_NODE* rest = collectMulConsts(n, product);
    if (!product) return rest;
    if (!rest) return product;
    return ast_RebuildBop(AST_OP_MUL, rest, product, dt, st);
}

// A chain of + and - always keeps one term that is not constant (the
// builder folds two constants), so the gathering never empties it.
AST_NODE* foldConstTerms(AST_NODE* n) {
    if (!n) return n;
    ast_OptWalkOperands(n, foldConstTerms);
    if (n->cls != AST_CLASS_BOP || !isConst(n->r) || !mayReassociate(n)) return n;
    if (!isAddSub(n) && !isBop(n, AST_OP_MUL)) return n;
    return gatherAt(n);
}

AST_NODE* accumulateConsts(AST_NODE* n) {
    if (!n) return n;
    ast_OptWalkOperands(n, accumulateConsts);
    if (!(isBop(n, AST_OP_ADD) || isBop(n, AST_OP_MUL)) || !mayReassociate(n)) return n;
    return gatherAt(n);
}

// ---- 6 -----------------------------------------------------------------------------------------------

AST_NODE* negAddToSub(AST_NODE* n) {
    if (!n) return n;
    ast_OptWalkOperands(n, negAddToSub);
    if (isBop(n, AST_OP_ADD) && n->l && n->l->cls == AST_CLASS_UOP && ast_UopOp(n->l) == AST_OP_NEG && n->l->l &&
        n->l->l->cls == AST_CLASS_VAR && isConst(n->r)) {
        // (-v) + k -> k - v
        AST_NODE* neg = n->l;
        AST_NODE* v = neg->l;
        ast_DelNode(neg);
        n->l = n->r;
        n->r = v;
        ast_BopSetOp(n, AST_OP_SUB);
    }
    return n;
}

// ---- 7: constant parts of indexes and addresses -------------------------------------------------

bool isParamOrPlainLocal(const SYMBOL* sym) {
    if (!sym) return false;
    if (sym->attrib & (SYM_ATTR_PARAMBYDESC | SYM_ATTR_PARAMBYVAL | SYM_ATTR_PARAMBYREF)) return true;
    return (sym->attrib & SYM_ATTR_LOCAL) && !(sym->attrib & SYM_ATTR_STATIC);
}

void scaleIndex(AST_NODE* idx) {
    AST_NODE* index = idx->l;
    if (ast_HasCap(IR_CAP_ADDR_SCALE) && isBop(index, AST_OP_MUL) && isConst(index->r) &&
        classOf(index->r->dtype) == DTYPE_CLASS_INTEGER) {
        int64_t k = ast_NodeConstInt(index->r);
        SYMBOL* array = idx->r ? idx->r->sym : nullptr;
        bool ok = k == 1 || k == 2 || k == 4 || k == 8 ||
                  ((k == 3 || k == 5 || k == 9) && !isParamOrPlainLocal(array));
        if (ok) {
            idx->idx.mult = k;
            idx->l = index->l;
            ast_DeleteTree(index->r);
            ast_DelNode(index);
        }
    }
    index = idx->l;
    if (index && !(classOf(index->dtype) == DTYPE_CLASS_INTEGER && dtype_Info(index->dtype).size == coreEnv.pointerSize)) {
        if (AST_NODE* c = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, index, 0, nullptr)) idx->l = c;
    }
}

// DEREF of the address of a location: the location itself at the offset.
AST_NODE* foldDerefAddress(AST_NODE* deref) {
    AST_NODE* addr = deref->l;
    int64_t carried = 0;
    AST_NODE* target = nullptr;
    if (addr->cls == AST_CLASS_ADDROF) {
        target = addr->l;
    } else if (addr->cls == AST_CLASS_OFFSET && addr->l) {
        target = addr->l;
        carried = ast_NodeOfs(addr) - ast_AccessOffset(target);
    } else {
        return deref;
    }
    if (!target || !ast_AddOffsetToTree(target, carried + ast_NodeOfs(deref))) return deref;
    ast_SetTreeType(target, deref->dtype, deref->subtype);
    addr->l = nullptr;
    ast_DelNode(addr);
    deref->l = nullptr;
    ast_DelNode(deref);
    return target;
}

AST_NODE* foldAddressOffsets(AST_NODE* n) {
    if (!n) return n;
    ast_OptWalkOperands(n, foldAddressOffsets);
    if ((n->cls != AST_CLASS_IDX && n->cls != AST_CLASS_DEREF) || !n->l) return n;
    bool idx = n->cls == AST_CLASS_IDX;
    int64_t scale = idx ? n->idx.mult : 1;
    AST_NODE* sum = nullptr;
    n->l = ast_OptCollectAddConsts(n->l, sum, 1);
    if (sum) ast_SetNodeOfs(n, ast_NodeOfs(n) + ast_ConstToInt(sum, DTYPE_BASE_INTEGER) * scale);
    if (isConst(n->l)) {
        ast_SetNodeOfs(n, ast_NodeOfs(n) + ast_ConstToInt(n->l, DTYPE_BASE_INTEGER) * scale);
        n->l = nullptr;
        return n;
    }
    if (idx) {
        scaleIndex(n);
        return n;
    }
    return foldDerefAddress(n);
}

}  // namespace

bool ast_AddOffsetToTree(AST_NODE* n, int64_t bytes) {
    if (!n) return false;
    switch (n->cls) {
        case AST_CLASS_VAR:
        case AST_CLASS_IDX:
        case AST_CLASS_DEREF: ast_SetNodeOfs(n, ast_NodeOfs(n) + bytes); return true;
        case AST_CLASS_FIELD:
        case AST_CLASS_IIF: return ast_AddOffsetToTree(n->l, bytes);
        case AST_CLASS_CONV:
            if (ast_SkipPlainRetypeConv(n) == n) return false;
            return ast_AddOffsetToTree(n->l, bytes);
        case AST_CLASS_LINK:
            switch (n->link.side) {
                case 1: return ast_AddOffsetToTree(n->l, bytes);
                case 2: return ast_AddOffsetToTree(n->r, bytes);
                default: return false;
            }
        default: return false;
    }
}

namespace {

// The kinds of node the passes rewrite, as found in a tree.
enum : uint32_t {
    KIND_ADDSUB = 0x1,   // BOP + or -
    KIND_MUL = 0x2,      // BOP *
    KIND_BOP = 0x4,
    KIND_UOP = 0x8,
    KIND_CONV = 0x10,
    KIND_ADDRESS = 0x20, // IDX, DEREF
    KIND_DIVMOD = 0x40,  // BOP \ or MOD
    KIND_ANY = 0x7f,
};

// Operands without operands of their own start no pass and are not looked at.
uint32_t rewritableKinds(const AST_NODE* n) {
    uint32_t kinds = 0;
    for (; n; n = n->r) {
        switch (n->cls) {
            case AST_CLASS_BOP:
                kinds |= KIND_BOP;
                switch (ast_BopOp(n)) {
                    case AST_OP_ADD:
                    case AST_OP_SUB: kinds |= KIND_ADDSUB; break;
                    case AST_OP_MUL: kinds |= KIND_MUL; break;
                    case AST_OP_INTDIV:
                    case AST_OP_MOD: kinds |= KIND_DIVMOD; break;
                    default: break;
                }
                break;
            case AST_CLASS_UOP: kinds |= KIND_UOP; break;
            case AST_CLASS_CONV: kinds |= KIND_CONV; break;
            case AST_CLASS_IDX:
            case AST_CLASS_DEREF: kinds |= KIND_ADDRESS; break;
            default: break;
        }
        if (n->l && !ast_OptIsLeaf(n->l)) kinds |= rewritableKinds(n->l);
    }
    return kinds;
}

// A pass and the kinds it starts from: without any of them in the tree, or
// without all of those it needs together, the pass leaves it as it is.
struct GATEDPASS {
    PASS pass;
    uint32_t kinds;
    uint32_t together = 0;
};

}  // namespace

AST_NODE* ast_OptimizeTree(AST_NODE* tree) {
    if (!tree) return tree;
    uint32_t kinds = rewritableKinds(tree);
    if (!kinds) return ast_RemoveSelfAssign(tree);
    ast_RaiseOptDepth();
    static const GATEDPASS passes[] = {
        {rotateAddChains, KIND_ADDSUB},
        {rotateMulChains, KIND_MUL},
        {distributeConstMul, KIND_MUL},
        {foldConstTerms, KIND_ADDSUB | KIND_MUL},
        {accumulateConsts, KIND_ADDSUB | KIND_MUL},
        {negAddToSub, KIND_ADDSUB, KIND_ADDSUB | KIND_UOP},
        {foldAddressOffsets, KIND_ADDRESS},
        {ast_OptStrengthReduce, KIND_MUL | KIND_DIVMOD},
        {ast_OptNarrowDivision, KIND_DIVMOD | KIND_CONV},
        {ast_OptIdentities, KIND_BOP | KIND_CONV},
        // a NOT is pushed only through a unary node
        {ast_OptPushNot, KIND_UOP},
        {ast_RemoveSelfAssign, KIND_ANY},
        {ast_FoldSameOperandCompare, KIND_BOP},
        {ast_OptX87IntOperand, KIND_BOP},
        {ast_OptReciprocal, KIND_BOP},
    };
    for (const GATEDPASS& p : passes) {
        if (p.kinds != KIND_ANY && (!(kinds & p.kinds) || (kinds & p.together) != p.together)) continue;
        uint64_t made = astCtx.nodesMade;
        tree = p.pass(tree);
        // a kind not yet present comes with new nodes: operators changed in
        // place become shifts or AND, or + and - each other (the last pass
        // may turn a division into a unary node)
        if (astCtx.nodesMade != made) kinds = rewritableKinds(tree);
    }
    ast_LowerOptDepth();
    return tree;
}
