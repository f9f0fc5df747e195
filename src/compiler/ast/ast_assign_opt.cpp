// Assignment rewrites of the statement pipeline: string assignments become
// runtime calls (appends, and concatenations split into an assignment and
// appends), and x = x op y becomes a self-operation where the code
// generator can write into its destination.
#include "ast/ast_ops.hpp"
#include "core/core.hpp"
#include "rtl/rtl.hpp"

namespace {

int64_t classOf(DTYPE dt) { return dtype_Info(dt).cls; }

bool isByrefParam(const SYMBOL* sym) {
    return sym && (sym->attrib & (SYM_ATTR_PARAMBYREF | SYM_ATTR_PARAMBYDESC));
}

bool isVarOrIdx(const AST_NODE* n) { return n && (n->cls == AST_CLASS_VAR || n->cls == AST_CLASS_IDX); }

// The variable a string destination is stored in, when filling it piece by
// piece can be checked against the pieces: a VAR or IDX, or a FIELD or IIF
// over one. Null for other destinations.
SYMBOL* splitSymbol(const AST_NODE* dst) {
    if (isVarOrIdx(dst)) return isByrefParam(dst->sym) ? nullptr : dst->sym;
    if ((dst->cls == AST_CLASS_FIELD || dst->cls == AST_CLASS_IIF) && isVarOrIdx(dst->l)) return dst->l->sym;
    return nullptr;
}

AST_NODE* appendPart(AST_NODE* dst, AST_NODE* part, bool wide, bool byref) {
    part = ast_LowerStringConcat(part);
    return wide ? rtl_WstrConcatAssign(dst, part) : rtl_StrConcatAssign(dst, part, byref);
}

AST_NODE* assignPart(AST_NODE* dst, AST_NODE* part, bool wide) {
    part = ast_LowerStringConcat(part);
    return wide ? rtl_WstrAssign(dst, part, false) : rtl_StrAssign(dst, part, false);
}

AST_NODE* addPart(AST_NODE* chain, AST_NODE* dst, AST_NODE* part, bool wide) {
    if (!chain) return assignPart(ast_CloneTree(dst), part, wide);
    return ast_Link(chain, appendPart(ast_CloneTree(dst), part, wide, false), 0);
}

// s = s + ...: the symbol that the appended parts must not read, and
// whether the append goes through a reference; false when the destination
// cannot be appended to in place.
bool selfConcatTarget(const AST_NODE* dst, SYMBOL*& sym, bool& byref) {
    byref = false;
    sym = nullptr;
    switch (dst->cls) {
        case AST_CLASS_VAR:
        case AST_CLASS_IDX:
            sym = isByrefParam(dst->sym) ? nullptr : dst->sym;
            return sym != nullptr;
        case AST_CLASS_FIELD:
        case AST_CLASS_IIF:
            if (!isVarOrIdx(dst->l) || !dst->l->sym) return false;
            sym = dst->l->sym;
            byref = dtype_Type(dst->dtype) == DTYPE_BASE_STRING;
            return true;
        case AST_CLASS_DEREF:
            sym = dst->l ? dst->l->sym : nullptr;
            if (!sym || dtype_Type(dst->dtype) != DTYPE_BASE_STRING) return false;
            byref = true;
            return true;
        default: return false;
    }
}

bool isConcat(const AST_NODE* n) { return n && n->cls == AST_CLASS_BOP && ast_BopOp(n) == AST_OP_ADD; }

// s = s + a + b: the concatenation chain leans left, its first operand is
// the destination. Takes that operand out and returns the rest (a + b), or
// null, leaving the source as it was, when the source is no such chain or
// the rest reads the destination.
AST_NODE* takeSelfConcatRest(AST_NODE* dst, AST_NODE* src, bool& byref) {
    SYMBOL* sym = nullptr;
    if (!isConcat(src) || !selfConcatTarget(dst, sym, byref)) return nullptr;
    AST_NODE* parent = nullptr;
    AST_NODE* bottom = src;
    while (isConcat(bottom->l)) {
        parent = bottom;
        bottom = bottom->l;
    }
    if (!ast_TreesEqual(bottom->l, dst)) return nullptr;
    AST_NODE* rest = parent ? src : bottom->r;
    if (parent) parent->l = bottom->r;
    if (ast_TreeUsesSymbol(sym, rest)) {
        if (parent) parent->l = bottom;
        return nullptr;
    }
    ast_DeleteTree(bottom->l);
    bottom->l = bottom->r = nullptr;
    ast_DelNode(bottom);
    return rest;
}

bool isStringDestination(DTYPE dt) {
    switch (dtype_Type(dt)) {
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING:
        case DTYPE_BASE_WSTRING: return true;
        default: return false;
    }
}

bool isSelfOpDestination(const AST_NODE* d) {
    switch (d->cls) {
        case AST_CLASS_VAR:
        case AST_CLASS_IDX:
        case AST_CLASS_DEREF:
        case AST_CLASS_IIF: return true;
        case AST_CLASS_FIELD: return !(d->sym && d->sym->var.bitwidth > 0);
        default: return false;
    }
}

}  // namespace

bool ast_ConcatCanSplit(AST_NODE* dst, AST_NODE* src) {
    if (!src || src->cls != AST_CLASS_BOP) return false;
    SYMBOL* sym = splitSymbol(dst);
    if (!sym || ast_TreeUsesSymbol(sym, src)) return false;
    // a procedure called by a piece may read any variable it can see
    return ast_IsPlainLocalVar(sym) || !ast_TreeHasCall(src);
}

AST_NODE* ast_SplitConcatAssign(AST_NODE* chain, AST_NODE* dst, AST_NODE* node, bool wide) {
    if (!node || node->cls != AST_CLASS_BOP) return addPart(chain, dst, node, wide);
    if (node->l && node->l->cls == AST_CLASS_BOP) {
        chain = ast_SplitConcatAssign(chain, dst, node->l, wide);
        node->l = nullptr;
    }
    if (node->l) chain = addPart(chain, dst, node->l, wide);
    chain = ast_Link(chain, appendPart(ast_CloneTree(dst), node->r, wide, false), 0);
    node->l = node->r = nullptr;
    ast_DelNode(node);
    return chain;
}

AST_NODE* ast_OptimizeStrAssign(AST_NODE* n, AST_NODE* dst, AST_NODE* src) {
    bool wide = dtype_Type(dst->dtype) == DTYPE_BASE_WSTRING;
    bool byref = false;
    n->l = n->r = nullptr;
    ast_DelNode(n);

    if (AST_NODE* part = takeSelfConcatRest(dst, src, byref)) {
        // s = s + part: the part is appended to s
        if (ast_ConcatCanSplit(dst, part)) {
            AST_NODE* start = ast_NewNode(AST_CLASS_NOP, 0, nullptr);
            AST_NODE* res = ast_SplitConcatAssign(start, dst, part, wide);
            ast_DeleteTree(dst);
            return res;
        }
        return appendPart(dst, part, wide, byref);
    }

    if (ast_ConcatCanSplit(dst, src)) {
        // every part gets its own copy of the destination: an address with a
        // call in it is computed once, before the parts
        AST_NODE* spill = ast_TreeHasCall(dst) ? ast_SpillAddressToTemp(&dst) : nullptr;
        AST_NODE* res = ast_SplitConcatAssign(nullptr, dst, src, wide);
        ast_DeleteTree(dst);
        return spill ? ast_Link(spill, res, 0) : res;
    }
    if (!wide && rtl_StrSubstrAssignable(dst, src)) return rtl_StrSubstrAssign(dst, src);
    return assignPart(dst, src, wide);
}

AST_NODE* ast_OptimizeAssign(AST_NODE* n) {
    if (!n) return n;
    if (n->cls == AST_CLASS_LINK || n->cls == AST_CLASS_LOOP) {
        n->l = ast_OptimizeAssign(n->l);
        n->r = ast_OptimizeAssign(n->r);
        return n;
    }
    if (n->cls != AST_CLASS_ASSIGN || !n->l || !n->r) return n;

    AST_NODE* dst = n->l;
    AST_NODE* src = n->r;
    if (!dtype_IsPtr(dst->dtype) && isStringDestination(dst->dtype)) return ast_OptimizeStrAssign(n, dst, src);

    int64_t cls = classOf(dst->dtype);
    if (cls == DTYPE_CLASS_INTEGER) {
        if (!ast_HasCap(IR_CAP_SELFBOP_INT)) return n;
    } else if (!ast_HasCap(IR_CAP_SELFBOP_FLOAT)) {
        if (cls == DTYPE_CLASS_FLOAT && src->cls == AST_CLASS_CONST && classOf(src->dtype) != DTYPE_CLASS_FLOAT) {
            if (AST_NODE* c = ast_NewConversion(dst->dtype, dst->subtype, src, 0, nullptr)) n->r = c;
        }
        return n;
    }

    // x = x op y -> x op= y
    if (dtype_Info(dst->dtype).size == 1) return n;
    AST_NODE* d = ast_SkipPlainRetypeConv(dst);
    AST_NODE* s = ast_SkipPlainRetypeConv(src);
    if (!isSelfOpDestination(d)) return n;
    bool opNode = s->cls == AST_CLASS_UOP || (s->cls == AST_CLASS_BOP && !ast_IsRelationalOp(ast_BopOp(s)));
    if (!opNode || classOf(s->dtype) != DTYPE_CLASS_INTEGER || !s->l) return n;
    if (!ast_TreesEqual(ast_SkipPlainRetypeConv(s->l), d)) return n;

    if (s->cls == AST_CLASS_BOP)
        ast_BopSetOptions(s, ast_BopOptions(s) & ~AST_BOPOPT_ALLOCRES);
    else
        ast_UopSetOptions(s, ast_UopOptions(s) & ~AST_BOPOPT_ALLOCRES);
    n->l = n->r = nullptr;
    ast_DelNode(n);
    ast_DeleteTree(dst);
    if (src != s) {
        src->l = nullptr;
        ast_DelNode(src);
    }
    return s;
}
