// Operations on whole trees: structural comparison, queries, retyping,
// the lowering of string concatenation and the range check of a constant.
#include <cmath>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isTemp(const SYMBOL* s) { return s && (s->attrib & SYM_ATTR_TEMPVAR); }

bool isFloatClass(DTYPE dtype) { return dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT; }

bool constValuesEqual(const AST_NODE* a, const AST_NODE* b) {
    switch (dtype_Info(a->dtype).cls) {
        case DTYPE_CLASS_INTEGER: return a->con.val.i == b->con.val.i;
        case DTYPE_CLASS_FLOAT: return a->con.val.f == b->con.val.f;
        default: return true;
    }
}

bool isLocalStorage(const AST_NODE* n) {
    if (!n) return false;
    if (n->cls == AST_CLASS_VAR) return ast_IsPlainLocalVar(n->sym);
    if (n->cls == AST_CLASS_IDX)
        return n->sym && !(n->sym->attrib & SYM_ATTR_PARAMBYDESC) && ast_IsPlainLocalVar(n->sym);
    return false;
}

}  // namespace

bool ast_TreesEqual(AST_NODE* a, AST_NODE* b) {
    if (!a || !b) return a == b;
    if (a->cls != b->cls || a->dtype != b->dtype || a->subtype != b->subtype) return false;
    switch (a->cls) {
        case AST_CLASS_VAR:
            if (a->sym != b->sym || a->var.ofs != b->var.ofs) return false;
            break;
        case AST_CLASS_FIELD:
            if (a->sym != b->sym) return false;
            break;
        case AST_CLASS_CONST:
            if (!constValuesEqual(a, b)) return false;
            break;
        case AST_CLASS_DEREF:
            if (a->var.ofs != b->var.ofs) return false;
            break;
        case AST_CLASS_IDX:
            if (a->idx.ofs != b->idx.ofs || a->idx.mult != b->idx.mult) return false;
            break;
        case AST_CLASS_BOP:
            if (a->bop.op != b->bop.op || a->bop.options != b->bop.options || a->bop.label != b->bop.label)
                return false;
            break;
        case AST_CLASS_UOP:
            if (a->uop.op != b->uop.op || a->uop.options != b->uop.options) return false;
            break;
        case AST_CLASS_ADDROF:
            if (a->sym != b->sym || a->uop.op != b->uop.op) return false;
            break;
        case AST_CLASS_OFFSET:
            if (a->sym != b->sym || a->var.ofs != b->var.ofs) return false;
            break;
        case AST_CLASS_LOAD:
        case AST_CLASS_ASSIGN:
        case AST_CLASS_BRANCH:
        case AST_CLASS_CALL:
        case AST_CLASS_LINK: return false;   // they have effects
        default: break;
    }
    return ast_TreesEqual(a->l, b->l) && ast_TreesEqual(a->r, b->r);
}

bool ast_TreesEquivalent(AST_NODE* a, AST_NODE* b) {
    if (!a || !b) return a == b;
    if (a->cls != b->cls || a->dtype != b->dtype) return false;
    if (a->subtype != b->subtype) {
        int64_t err = 0;
        if (dtype_Base(a->dtype) != DTYPE_BASE_FUNCTION || !a->subtype || !b->subtype ||
            sym_CompareProcSignature(a->subtype, b->subtype, err) == 0)
            return false;
    }
    auto sameSym = [](const SYMBOL* x, const SYMBOL* y) { return x == y || (isTemp(x) && isTemp(y)); };
    switch (a->cls) {
        case AST_CLASS_LINK:
            if (a->link.side != b->link.side) return false;
            break;
        case AST_CLASS_VAR:
            if (!sameSym(a->sym, b->sym) || a->var.ofs != b->var.ofs) return false;
            break;
        case AST_CLASS_FIELD:
            if (!sameSym(a->sym, b->sym)) return false;
            break;
        case AST_CLASS_CONST:
            if (isFloatClass(a->dtype) ? a->con.val.f != b->con.val.f : a->con.val.i != b->con.val.i) return false;
            break;
        case AST_CLASS_DEREF:
            if (a->var.ofs != b->var.ofs) return false;
            break;
        case AST_CLASS_IDX:
            if (a->idx.ofs != b->idx.ofs || a->idx.mult != b->idx.mult) return false;
            break;
        case AST_CLASS_BOP:
        case AST_CLASS_UOP:
            if (a->uop.op != b->uop.op || a->uop.options != b->uop.options) return false;
            break;
        case AST_CLASS_ADDROF:
        case AST_CLASS_OFFSET:
            if (!sameSym(a->sym, b->sym) || a->words[0] != b->words[0]) return false;
            break;
        case AST_CLASS_CALL:
            if (a->sym != b->sym) return false;
            break;
        default: break;
    }
    return ast_TreesEquivalent(a->l, b->l) && ast_TreesEquivalent(a->r, b->r);
}

// ---- queries --------------------------------------------------------------------------------------

bool ast_TreeHasCall(AST_NODE* tree) {
    if (!tree) return false;
    if (tree->cls == AST_CLASS_CALL && !(tree->sym && (tree->sym->state & SYM_STATE_CALLFREE))) return true;
    return ast_TreeHasCall(tree->l) || ast_TreeHasCall(tree->r);
}

bool ast_TreeHasSideEffects(AST_NODE* tree) {
    if (!tree) return false;
    switch (tree->cls) {
        case AST_CLASS_CALL: return true;
        case AST_CLASS_VAR:
        case AST_CLASS_IDX: return ast_IsPlainLocalVar(tree->sym);
        case AST_CLASS_FIELD: return ast_TreeHasSideEffects(tree->l);
        default: return false;
    }
}

bool ast_TreeUsesSymbol(SYMBOL* sym, AST_NODE* tree) {
    if (!tree) return false;
    switch (tree->cls) {
        case AST_CLASS_ADDROF:
        case AST_CLASS_VAR:
        case AST_CLASS_IDX:
        case AST_CLASS_FIELD:
        case AST_CLASS_OFFSET:
            if (tree->sym == sym) return true;
            if (tree->sym && (tree->sym->attrib & (SYM_ATTR_PARAMBYREF | SYM_ATTR_PARAMBYDESC))) return true;
            break;
        case AST_CLASS_DEREF: return true;
        default: break;
    }
    return ast_TreeUsesSymbol(sym, tree->l) || ast_TreeUsesSymbol(sym, tree->r);
}

bool ast_TreeRefsLocal(AST_NODE* tree) {
    if (!tree) return false;
    if (tree->cls == AST_CLASS_CALL) return true;
    if (isLocalStorage(tree)) return true;
    if (tree->cls != AST_CLASS_FIELD) return false;
    AST_NODE* storage = tree->l;
    if (isLocalStorage(storage)) return true;
    if (storage && storage->cls == AST_CLASS_DEREF && storage->l) {
        // DEREF (ADDROF x + offset)
        AST_NODE* sum = storage->l;
        AST_NODE* addr = sum->cls == AST_CLASS_BOP ? sum->l : sum;
        addr = ast_SkipConvs(addr);
        if (addr && addr->cls == AST_CLASS_ADDROF) return isLocalStorage(addr->l);
    }
    return false;
}

bool ast_IsConstLike(AST_NODE* node) {
    if (!node) return false;
    if (node->sym && (node->sym->attrib & SYM_ATTR_CONST)) return true;
    if (node->cls == AST_CLASS_CONST) return true;
    return dtype_IsConstAt(node->dtype, 0);
}

SYMBOL* ast_LiteralSymbolOf(AST_NODE* node) {
    if (node && node->cls == AST_CLASS_VAR && node->sym && (node->sym->attrib & SYM_ATTR_LITERAL)) return node->sym;
    return nullptr;
}

bool ast_IsRelationalBop(AST_NODE* node) {
    return node && node->cls == AST_CLASS_BOP && node->bop.op >= 0 && node->bop.op < AST_OP_COUNT &&
           (astOpInfo[node->bop.op].flags & AST_OPFLAG_RELATIONAL);
}

bool ast_IsPtrCompatible(DTYPE dtype, SYMBOL* subtype, int64_t mode, AST_NODE* tree) {
    if (!tree) return false;
    DTYPE t = tree->dtype;
    if (!dtype_IsPtr(t))
        return tree->cls == AST_CLASS_CONST && dtype_Info(t).cls == DTYPE_CLASS_INTEGER && ast_IsZeroConst(tree);
    bool anyTarget = dtype_Base(dtype) == DTYPE_BASE_ANY;
    bool anyTree = dtype_Base(t) == DTYPE_BASE_ANY;
    if (anyTarget) return anyTree || dtype_Ptrs(t) >= dtype_Ptrs(dtype);
    if (!anyTree) return sym_TypeMatchScore(dtype_Type(dtype), subtype, mode, dtype_Type(t), tree->subtype) > 0;
    return dtype_Ptrs(dtype) >= dtype_Ptrs(t);
}

int64_t ast_GetStrLength(AST_NODE* tree, bool* isDeclared) {
    if (isDeclared) *isDeclared = false;
    if (!tree) return 0;
    int64_t base = dtype_IsPtr(tree->dtype) ? -1 : dtype_Base(tree->dtype);
    bool stringLike = base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_WSTRING || base == DTYPE_BASE_FIXSTRING;
    if (stringLike && tree->sym) {
        if (isDeclared) *isDeclared = true;
        return tree->sym->length;
    }
    return sym_TypeLength(tree->dtype, tree->subtype);
}

int64_t ast_PtrIntConvWarning(DTYPE, DTYPE argType, AST_NODE* tree, bool) {
    // warning 1 "Passing scalar as pointer"
    constexpr int64_t kWarning = 1;
    if (dtype_Info(argType).cls != DTYPE_CLASS_INTEGER) return kWarning;
    if (tree && tree->cls == AST_CLASS_CONST && ast_IsZeroConst(tree)) return 0;
    if (dtype_Info(argType).size == coreEnv.pointerSize) return 0;
    return kWarning;
}

// ---- rewrites ---------------------------------------------------------------------------------------

void ast_SetTreeType(AST_NODE* tree, DTYPE dtype, SYMBOL* subtype) {
    while (tree) {
        tree->dtype = dtype;
        tree->subtype = subtype;
        switch (tree->cls) {
            case AST_CLASS_LINK:
                tree = tree->link.side == 1 ? tree->l : tree->link.side == 2 ? tree->r : nullptr;
                break;
            case AST_CLASS_FIELD:
            case AST_CLASS_IIF: tree = tree->l; break;
            case AST_CLASS_CALLCTOR: tree = tree->r; break;
            default: return;
        }
    }
}

AST_NODE* ast_LowerStringConcat(AST_NODE* tree) {
    if (!tree) return nullptr;
    DTYPE plain = dtype_Type(tree->dtype);
    if (plain != DTYPE_BASE_WSTRING && plain != DTYPE_BASE_STRING && plain != DTYPE_BASE_FIXSTRING) return tree;
    tree->l = ast_LowerStringConcat(tree->l);
    tree->r = ast_LowerStringConcat(tree->r);
    if (tree->cls != AST_CLASS_BOP || tree->bop.op != AST_OP_ADD) return tree;
    AST_NODE* l = tree->l;
    AST_NODE* r = tree->r;
    DTYPE lt = l ? dtype_Type(l->dtype) : DTYPE_INVALID;
    DTYPE rt = r ? dtype_Type(r->dtype) : DTYPE_INVALID;
    AST_NODE* call = plain == DTYPE_BASE_WSTRING ? rtl_WstrConcat(l, lt, r, rt) : rtl_StrConcat(l, lt, r, rt);
    if (!call) return tree;
    tree->l = tree->r = nullptr;
    ast_DelNode(tree);
    return call;
}

void ast_ConstFitsType(DTYPE dtype, AST_NODE* constTree) {
    if (!constTree || constTree->cls != AST_CLASS_CONST) return;
    DTYPE t = dtype_Type(dtype);
    bool fits = true;
    bool isFloat = isFloatClass(constTree->dtype);
    if (t == DTYPE_BASE_BOOLEAN) {
        int64_t v = ast_ConstGetInt(constTree);
        fits = v == -1 || v == 0 || v == 1;
    } else if (t == DTYPE_BASE_SINGLE) {
        double v = ast_ConstGetFloat(constTree);
        double mag = std::fabs(v);
        if (v != 0 && !std::isnan(v) && (mag < 2e-45 || mag > 3e38)) {
            float s = static_cast<float>(v);
            bool lost = s == 0 || s == s * 2;
            fits = !(lost && v != v * 2);
        }
    } else if (!dtype_IsPtr(t)) {
        switch (dtype_Info(t).sized) {
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6: {
                static const int64_t lo[] = {0, -128, -128, -32768, -32768, -2147483648LL, -2147483648LL};
                static const int64_t hi[] = {0, 255, 255, 65535, 65535, 4294967295LL, 4294967295LL};
                int64_t sized = dtype_Info(t).sized;
                if (isFloat) {
                    double v = constTree->con.val.f;
                    fits = v >= static_cast<double>(lo[sized]) && v <= static_cast<double>(hi[sized]);
                } else {
                    bool signedSrc = dtype_Info(constTree->dtype).isSigned != 0;
                    if (signedSrc) {
                        int64_t v = constTree->con.val.i;
                        fits = v >= lo[sized] && v <= hi[sized];
                    } else {
                        fits = constTree->con.val.u <= static_cast<uint64_t>(hi[sized]);
                    }
                }
                break;
            }
            case 7:
            case 8:
                if (isFloat) {
                    double v = constTree->con.val.f;
                    fits = v >= -9223372036854775808.0 && v <= 18446744073709551616.0;
                }
                break;
            default: break;
        }
    }
    if (!fits && astCtx.optDepth == 0) err_ReportWarning(25);
}
