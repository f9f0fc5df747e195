// The vectoriser of the 32-bit SSE code generator: consecutive scalar
// assignments of SINGLE or DOUBLE values to consecutive memory elements are
// merged into one statement whose nodes carry a vector width of 2 to 4
// lanes (a scalar used by every lane is repeated by SWZREP); at level 2 an
// addition of consecutive elements becomes a horizontal addition (HADD).
// A group ends at any label, so that a jump never lands between stores that
// were merged, and at an assignment that reads what the group writes.
#include <cstring>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr int64_t kMaxLanes = 4;

// The state of the statement being extended.
struct VEC_STATE {
    int64_t limit;   // the most lanes a node may have
    int64_t width;   // the largest node width seen, 0 before the first merge
};

VEC_STATE vec{kMaxLanes, 0};

void resetState() {
    vec.limit = kMaxLanes;
    vec.width = 0;
}

bool isFloatElem(DTYPE dtype) {
    DTYPE t = dtype_Type(dtype);
    return t == DTYPE_BASE_SINGLE || t == DTYPE_BASE_DOUBLE;
}

bool isDouble(DTYPE dtype) { return dtype_Type(dtype) == DTYPE_BASE_DOUBLE; }

int64_t elemSize(DTYPE dtype) { return dtype_Info(dtype).size; }

bool isWrapper(const AST_NODE* n) {
    return n && n->cls == AST_CLASS_UOP && (n->uop.op == AST_OP_HADD || n->uop.op == AST_OP_SWZREP);
}

// Nodes that are not code: passed over between the statements of a group.
bool isMark(const AST_NODE* n) {
    switch (n->cls) {
        case AST_CLASS_SCOPEEND:
        case AST_CLASS_DBG:
        case AST_CLASS_LIT:
        case AST_CLASS_DECL:
        case AST_CLASS_NOP:
        case AST_CLASS_SCOPEBEGIN: return true;
        default: return false;
    }
}

// The next code statement from n on (labels are passed over too).
AST_NODE* nextCode(AST_NODE* n) {
    while (n && (isMark(n) || n->cls == AST_CLASS_LABEL)) n = n->next;
    return n;
}

// The next statement that may join the group after n; null at a label.
AST_NODE* nextCandidate(AST_NODE* n) {
    for (n = n ? n->next : nullptr; n; n = n->next) {
        if (n->cls == AST_CLASS_LABEL) return nullptr;
        if (!isMark(n)) return n;
    }
    return nullptr;
}

// The node gains a lane: from scalar to 2 lanes, then one more each time.
void gainLane(AST_NODE* n) { n->vector = n->vector == 0 ? 2 : n->vector + 1; }

void widen(AST_NODE* n, int64_t step) {
    switch (n->cls) {
        case AST_CLASS_BOP:
        case AST_CLASS_UOP:
        case AST_CLASS_CONV:
        case AST_CLASS_LOAD: gainLane(n); return;
        default:
            if (step != 0) gainLane(n);
            else n->vector = 0;
            return;
    }
}

// The node becomes SWZREP of two lanes over a scalar copy of itself.
void replicate(AST_NODE* n) {
    AST_NODE* copy = ast_NewNode(n->cls, n->dtype, n->subtype);
    *copy = *n;
    copy->vector = 0;
    copy->prev = copy->next = nullptr;
    DTYPE dtype = n->dtype;
    SYMBOL* subtype = n->subtype;
    std::memset(n->words, 0, sizeof n->words);
    n->cls = AST_CLASS_UOP;
    n->dtype = dtype;
    n->subtype = subtype;
    n->sym = nullptr;
    n->uop.op = AST_OP_SWZREP;
    n->l = copy;
    n->r = nullptr;
    n->vector = 2;
}

// The constant offsets along an access: its own and those of the accesses
// below it.
int64_t sumOffsets(const AST_NODE* n) {
    int64_t sum = 0;
    while (n) {
        switch (n->cls) {
            case AST_CLASS_VAR: return sum + n->var.ofs;
            case AST_CLASS_IDX: return sum + n->idx.ofs + (n->r ? n->r->var.ofs : 0);
            case AST_CLASS_DEREF:
                sum += n->var.ofs;
                n = n->l;
                break;
            case AST_CLASS_FIELD: n = n->l; break;
            default: return sum;
        }
    }
    return sum;
}

bool sameConst(const AST_NODE* a, const AST_NODE* b) {
    if (dtype_Type(a->dtype) != dtype_Type(b->dtype)) return false;
    if (dtype_Info(a->dtype).cls == DTYPE_CLASS_FLOAT) return a->con.val.f == b->con.val.f;
    return a->con.val.i == b->con.val.i;
}

// Equal trees; along an access (spine) the constant offsets may differ.
bool treesMatch(const AST_NODE* a, const AST_NODE* b, bool spine) {
    if (!a || !b) return a == b;
    if (a->cls != b->cls || a->sym != b->sym || dtype_Type(a->dtype) != dtype_Type(b->dtype) ||
        a->subtype != b->subtype)
        return false;
    switch (a->cls) {
        case AST_CLASS_CONST: return sameConst(a, b);
        case AST_CLASS_VAR: return spine || a->var.ofs == b->var.ofs;
        case AST_CLASS_IDX:
            if (!spine && a->idx.ofs != b->idx.ofs) return false;
            return treesMatch(a->l, b->l, false) && treesMatch(a->r, b->r, spine);
        case AST_CLASS_DEREF:
            if (!spine && a->var.ofs != b->var.ofs) return false;
            return treesMatch(a->l, b->l, spine);
        case AST_CLASS_FIELD: return treesMatch(a->l, b->l, spine);
        case AST_CLASS_BOP:
        case AST_CLASS_UOP:
        case AST_CLASS_ADDROF:
            if (a->uop.op != b->uop.op) return false;
            break;
        case AST_CLASS_OFFSET:
            if (a->var.ofs != b->var.ofs) return false;
            break;
        default: break;
    }
    return treesMatch(a->l, b->l, false) && treesMatch(a->r, b->r, false);
}

// Same kind of node: the class, and what each class must share.
bool sameNode(const AST_NODE* a, const AST_NODE* b) {
    if (a->cls != b->cls) return false;
    switch (a->cls) {
        case AST_CLASS_VAR: return a->sym == b->sym;
        case AST_CLASS_CONST: return sameConst(a, b);
        // one operation for every lane
        case AST_CLASS_BOP:
        case AST_CLASS_UOP: return a->uop.op == b->uop.op;
        case AST_CLASS_CONV: return dtype_Type(a->dtype) == dtype_Type(b->dtype);
        default: return true;
    }
}

// A DOUBLE value leaves room for two lanes only.
bool floatTypeAllowed(DTYPE dtype) {
    if (dtype_Type(dtype) == DTYPE_BASE_SINGLE) return true;
    if (!isDouble(dtype)) return false;
    if (vec.limit > 2) vec.limit = 2;
    return true;
}

bool nodeAllowed(const AST_NODE* n) {
    switch (n->cls) {
        case AST_CLASS_LOAD:
        case AST_CLASS_ASSIGN:
        case AST_CLASS_ADDROF:
        case AST_CLASS_IDX:
        case AST_CLASS_DEREF: return true;
        case AST_CLASS_BOP:
            switch (n->bop.op) {
                case AST_OP_ASSIGN:
                case AST_OP_ADD:
                case AST_OP_SUB:
                case AST_OP_MUL:
                case AST_OP_DIV: return true;
                default: return false;
            }
        case AST_CLASS_UOP: return n->uop.op == AST_OP_SWZREP;
        case AST_CLASS_CONV:
        case AST_CLASS_CONST: return floatTypeAllowed(n->dtype);
        case AST_CLASS_VAR:
            if (n->sym && dtype_Type(n->sym->dtype) == DTYPE_BASE_UDT) return true;
            return n->sym && floatTypeAllowed(n->sym->dtype);
        case AST_CLASS_FIELD: return n->sym && floatTypeAllowed(n->sym->dtype);
        default: return false;
    }
}

// The element type of a DEREF: the type that the first conversion, variable
// or field down its address points to, else its own.
DTYPE derefElemType(const AST_NODE* n) {
    for (const AST_NODE* a = n->l; a; a = a->l)
        if (a->cls == AST_CLASS_CONV || a->cls == AST_CLASS_VAR || a->cls == AST_CLASS_FIELD)
            return dtype_IsPtr(a->dtype) ? dtype_Deref(a->dtype) : a->dtype;
    return n->dtype;
}

DTYPE idxElemType(const AST_NODE* n) {
    const SYMBOL* array = n->sym ? n->sym : n->r ? n->r->sym : nullptr;
    return array ? array->dtype : n->dtype;
}

// The expected distance between the node's first element and the one a
// new lane adds: a wide node's width in elements, a scalar one element.
bool stepFits(const AST_NODE* n, int64_t step, DTYPE dtype) {
    if (!isFloatElem(dtype)) return true;
    int64_t elems = 1;
    if (n->vector > 0) {
        if (vec.width < n->vector) vec.width = n->vector;
        elems = vec.width;
    }
    if (step != 0) return step == elemSize(dtype) * elems;
    return n->vector == 0;
}

bool refuses(const AST_NODE* n) { return n->vector >= vec.limit; }

bool merge(AST_NODE* a, AST_NODE* b, bool apply);

// FIELD, IDX and DEREF: one more element of the same access.
bool mergeAccess(AST_NODE* a, AST_NODE* b, bool apply, DTYPE elemType) {
    int64_t step = sumOffsets(b) - sumOffsets(a);
    if (!apply) {
        if (!treesMatch(a, b, true) || !isFloatElem(elemType)) return false;
        if (!stepFits(a, step, elemType)) return false;
        return step == 0 || !refuses(a);
    }
    stepFits(a, step, elemType);
    if (vec.width == 0 && step == 0)
        replicate(a);
    else
        widen(a, step);
    return true;
}

bool merge(AST_NODE* a, AST_NODE* b, bool apply) {
    if (!a || !b) return true;
    while (isWrapper(a)) {
        if (!apply && refuses(a)) return false;
        if (apply) gainLane(a);
        a = a->l;
        if (!a) return true;
    }
    if (!apply && (!sameNode(a, b) || !nodeAllowed(a))) return false;

    switch (a->cls) {
        case AST_CLASS_FIELD: return mergeAccess(a, b, apply, a->sym ? a->sym->dtype : a->dtype);
        case AST_CLASS_IDX: return mergeAccess(a, b, apply, idxElemType(a));
        case AST_CLASS_DEREF: return mergeAccess(a, b, apply, derefElemType(a));
        case AST_CLASS_VAR:
            if (!apply) return treesMatch(a, b, false);
            if (vec.width == 0) replicate(a);
            return true;
        case AST_CLASS_CONST:
            if (!apply) return isFloatElem(b->dtype);
            if (vec.width == 0) replicate(a);
            return true;
        case AST_CLASS_ASSIGN: {
            if (a->vector > 0 && vec.width < a->vector) vec.width = a->vector;
            int64_t elems = a->vector > 0 ? vec.width : 1;
            int64_t step = sumOffsets(b->l) - sumOffsets(a->l);
            if (!apply) {
                if (!a->l || !b->l || step == 0 || step != elemSize(a->l->dtype) * elems) return false;
                if (refuses(a)) return false;
            } else {
                widen(a, step);
            }
            break;
        }
        default:
            if (!apply && (a->cls == AST_CLASS_BOP || a->cls == AST_CLASS_UOP) && refuses(a)) return false;
            if (apply) widen(a, 0);
            break;
    }
    return merge(a->l, b->l, apply) && merge(a->r, b->r, apply);
}

// The symbol the stores of a destination go through (the array, the
// pointer, the variable), and whether the memory is reached by a pointer.
const SYMBOL* baseOf(const AST_NODE* dst, bool& throughPointer) {
    throughPointer = false;
    for (const AST_NODE* n = dst; n;) {
        switch (n->cls) {
            case AST_CLASS_VAR: return n->sym;
            case AST_CLASS_IDX: return n->sym ? n->sym : n->r ? n->r->sym : nullptr;
            case AST_CLASS_DEREF:
                throughPointer = true;
                n = n->l;
                break;
            default: n = n->l; break;
        }
    }
    return nullptr;
}

bool readsMemory(const AST_NODE* tree, const SYMBOL* base, bool anyDeref) {
    if (!tree) return false;
    if (tree->sym && tree->sym == base) return true;
    if (anyDeref && tree->cls == AST_CLASS_DEREF) return true;
    return readsMemory(tree->l, base, anyDeref) || readsMemory(tree->r, base, anyDeref);
}

// The candidate may read an element the group writes: merged, its load
// would come before the store.
bool readsGroup(const AST_NODE* target, const AST_NODE* cand) {
    bool throughPointer = false;
    const SYMBOL* base = baseOf(target->l, throughPointer);
    return readsMemory(cand->r, base, throughPointer);
}

bool horizontalAdd(AST_NODE* n) {
    if (!n) return false;
    if (n->cls == AST_CLASS_BOP && n->bop.op == AST_OP_ADD && n->l && n->r) {
        resetState();
        if (merge(n->l, n->r, false)) {
            resetState();
            merge(n->l, n->r, true);
            AST_NODE* left = n->l;
            ast_DeleteTree(n->r);
            n->r = nullptr;
            if (left->cls == AST_CLASS_UOP && left->uop.op == AST_OP_HADD) {
                // the addition takes over the horizontal addition below it
                AST_NODE* operand = left->l;
                DTYPE dtype = left->dtype;
                SYMBOL* subtype = left->subtype;
                std::memcpy(n->words, left->words, sizeof n->words);
                n->cls = AST_CLASS_UOP;
                n->dtype = dtype;
                n->subtype = subtype;
                n->l = operand;
                n->vector = operand ? operand->vector : 0;
                left->l = nullptr;
                ast_DelNode(left);
            } else {
                std::memset(n->words, 0, sizeof n->words);
                n->cls = AST_CLASS_UOP;
                n->uop.op = AST_OP_HADD;
                n->vector = left->vector;
            }
            return true;
        }
    }
    bool changed = horizontalAdd(n->l);
    return horizontalAdd(n->r) || changed;
}

// The assignment a statement offers, and whether it may absorb others.
AST_NODE* targetOf(AST_NODE* stmt, bool& absorbs) {
    absorbs = false;
    if (stmt->cls == AST_CLASS_ASSIGN) {
        absorbs = true;
        return stmt;
    }
    if (stmt->cls == AST_CLASS_LINK && stmt->l && stmt->l->cls == AST_CLASS_DECL && stmt->r &&
        stmt->r->cls == AST_CLASS_ASSIGN)
        return stmt->r;
    return nullptr;
}

// The merged statement's place in the list goes to a NOP.
AST_NODE* replaceByNop(AST_NODE* stmt) {
    AST_NODE* nop = ast_NewNop();
    nop->prev = stmt->prev;
    nop->next = stmt->next;
    if (stmt->prev) stmt->prev->next = nop;
    if (stmt->next) stmt->next->prev = nop;
    if (astCtx.proc && astCtx.proc->l == stmt) astCtx.proc->l = nop;
    if (astCtx.proc && astCtx.proc->r == stmt) astCtx.proc->r = nop;
    stmt->prev = stmt->next = nullptr;
    ast_DeleteTree(stmt);
    return nop;
}

}  // namespace

void ast_Vectorize(AST_NODE* first) {
    int64_t level = core_GetOption(CORE_OPT_VECTORIZE);
    for (AST_NODE* cur = nextCode(first); cur;) {
        bool absorbs = false;
        AST_NODE* target = targetOf(cur, absorbs);
        AST_NODE* last = cur;
        resetState();
        while (target && absorbs) {
            AST_NODE* cand = nextCandidate(last);
            if (!cand || cand->cls != AST_CLASS_ASSIGN || readsGroup(target, cand)) break;
            int64_t limit = vec.limit;
            vec.width = 0;
            if (!merge(target, cand, false)) {
                vec.limit = limit;
                break;
            }
            vec.width = 0;
            merge(target, cand, true);
            last = replaceByNop(cand);
        }
        if (target && level >= 2) {
            while (horizontalAdd(target->r)) {
            }
        }
        cur = nextCode(last->next);
    }
}
