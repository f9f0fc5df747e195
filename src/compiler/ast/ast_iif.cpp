// IIF nodes: a value chosen by a condition, evaluating only the chosen
// side. Both sides write one result temporary (constructed, assigned, or
// for wide strings filled with a copy of their own), each side destroys its
// own temporaries, and the node's value is a read of the temporary after
// the join. ANDALSO and ORELSE are built on it.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr DTYPE kWstrPtr = dtype_Make(DTYPE_BASE_WSTRING, 1);

bool isNarrowString(DTYPE t) {
    int64_t b = dtype_Base(t);
    return !dtype_IsPtr(t) && (b == DTYPE_BASE_ZSTRING || b == DTYPE_BASE_STRING || b == DTYPE_BASE_FIXSTRING);
}

bool isPlain(DTYPE t, int64_t base) { return dtype_Type(t) == base; }

// One side of the IIF and the owner of the temporaries made for it.
struct SIDE {
    AST_NODE* tree;
    AST_TEMPOWNER owner;
    bool isCtor;
    bool needsDefault;
};

void dropSide(SIDE& s) {
    ast_DeleteTree(s.tree);
    s.tree = nullptr;
    if (s.owner) ast_TempsDetachOwner(s.owner);
}

// Runs a step on a side with its owner innermost, so that the temporaries
// the step makes belong to the side; a side without an owner gets one.
template <typename F>
void underOwner(SIDE& s, F step) {
    ast_TempOwnerPush(s.owner);
    step();
    s.owner = ast_TempOwnerPop();
}

AST_NODE* tempVar(SYMBOL* temp) { return ast_NewVar(temp, 0, DTYPE_INVALID, nullptr); }

// A LINK without value that always exists, so the loader finds both halves.
AST_NODE* pair(AST_NODE* first, AST_NODE* second) {
    AST_NODE* n = ast_NewNode(AST_CLASS_LINK, DTYPE_BASE_ANY, nullptr);
    n->link.side = 0;
    n->l = first;
    n->r = second;
    return n;
}

// A record that extends a string kind meets that string: the record side
// becomes its cast to the string.
void castStringRecord(AST_NODE*& a, const AST_NODE* other) {
    if (a->dtype == other->dtype || !isPlain(a->dtype, DTYPE_BASE_UDT) || !a->subtype) return;
    uint32_t flags = a->subtype->udt.udtflags;
    bool zkind = (flags & SYM_UDTFLAGS_ZSTRINGKIND) && isPlain(other->dtype, DTYPE_BASE_ZSTRING);
    bool wkind = (flags & SYM_UDTFLAGS_WSTRINGKIND) && isPlain(other->dtype, DTYPE_BASE_WSTRING);
    if (!zkind && !wkind) return;
    if (ast_UdtToStringCast(&a) && a) a->dtype = dtype_Type(a->dtype);
}

}  // namespace

bool ast_IifResultType(DTYPE dtypeA, SYMBOL* subtypeA, DTYPE dtypeB, SYMBOL* subtypeB, DTYPE* dtype,
                       SYMBOL** subtype) {
    DTYPE outType = DTYPE_INVALID;
    SYMBOL* outSub = nullptr;
    bool pa = dtype_IsPtr(dtypeA);
    bool pb = dtype_IsPtr(dtypeB);
    if (pa != pb) {
        // an integer (such as the constant 0) may meet a pointer
        DTYPE other = pa ? dtypeB : dtypeA;
        int64_t ob = dtype_Base(other);
        if (dtype_Info(other).cls != DTYPE_CLASS_INTEGER || ob == DTYPE_BASE_ZSTRING || ob == DTYPE_BASE_WSTRING)
            return false;
        outType = pa ? dtypeA : dtypeB;
        outSub = pa ? subtypeA : subtypeB;
    } else if (pa) {
        if (dtype_Type(dtypeA) != dtype_Type(dtypeB) || subtypeA != subtypeB) return false;
        outType = dtypeA;
        outSub = subtypeA;
    } else if (isNarrowString(dtypeA) || isNarrowString(dtypeB)) {
        if (!isNarrowString(dtypeA) || !isNarrowString(dtypeB)) return false;
        outType = DTYPE_BASE_STRING;
    } else if (dtype_Base(dtypeA) == DTYPE_BASE_WSTRING || dtype_Base(dtypeB) == DTYPE_BASE_WSTRING) {
        if (dtype_Base(dtypeA) != dtype_Base(dtypeB)) return false;
        outType = DTYPE_BASE_WSTRING;
    } else if (dtype_Base(dtypeA) == DTYPE_BASE_UDT || dtype_Base(dtypeB) == DTYPE_BASE_UDT) {
        if (dtype_Base(dtypeA) != dtype_Base(dtypeB) || subtypeA != subtypeB) return false;
        outType = dtype_Type(dtypeA);
        outSub = subtypeA;
    } else {
        bool ea = dtype_Base(dtypeA) == DTYPE_BASE_ENUM;
        bool eb = dtype_Base(dtypeB) == DTYPE_BASE_ENUM;
        if (ea && eb) {
            outType = subtypeA == subtypeB ? dtype_Type(dtypeA) : DTYPE(DTYPE_BASE_INTEGER);
            outSub = subtypeA == subtypeB ? subtypeA : nullptr;
        } else {
            if (ea) {
                dtypeA = DTYPE_BASE_INTEGER;
                subtypeA = nullptr;
            }
            if (eb) {
                dtypeB = DTYPE_BASE_INTEGER;
                subtypeB = nullptr;
            }
            sym_MaxType(dtypeA, subtypeA, dtypeB, subtypeB, outType, outSub);
        }
    }
    if (dtype) *dtype = outType;
    if (subtype) *subtype = outSub;
    return true;
}

AST_NODE* ast_NewIif(AST_NODE* cond, AST_NODE* trueValue, AST_TEMPOWNER trueOwner, AST_NODE* falseValue,
                     AST_TEMPOWNER falseOwner) {
    SIDE t{trueValue, trueOwner, false, false};
    SIDE f{falseValue, falseOwner, false, false};
    auto fail = [&]() -> AST_NODE* {
        ast_DeleteTree(cond);
        dropSide(t);
        dropSide(f);
        return nullptr;
    };
    if (!cond || !t.tree || !f.tree) return fail();

    // a constant condition keeps one side as it is
    if (cond->cls == AST_CLASS_CONST) {
        bool chooseTrue = !ast_IsZeroConst(cond);
        SIDE& kept = chooseTrue ? t : f;
        SIDE& gone = chooseTrue ? f : t;
        dropSide(gone);
        // its temporaries go to the owner around this IIF (the side of an
        // enclosing IIF, which destroys them only on its own path), or to the
        // statement when there is none
        if (kept.owner)
            ast_TempReplaceOwner(kept.owner, astCtx.ownerCount > 0 ? astCtx.owners[astCtx.ownerCount - 1] : nullptr);
        ast_DeleteTree(cond);
        return kept.tree;
    }

    castStringRecord(t.tree, f.tree);
    castStringRecord(f.tree, t.tree);
    if (!t.tree || !f.tree) return fail();
    DTYPE rtype;
    SYMBOL* rsub;
    if (!ast_IifResultType(t.tree->dtype, t.tree->subtype, f.tree->dtype, f.tree->subtype, &rtype, &rsub))
        return fail();
    rtype |= (t.tree->dtype | f.tree->dtype) & DTYPE_MASK_CONST;

    SYMBOL* falseLabel = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    AST_NODE* branch = falseLabel ? ast_BuildCondBranch(cond, falseLabel, false, true) : nullptr;
    cond = nullptr;
    if (!branch) return fail();

    // the result of narrow strings lives in a dynamic string
    if (!dtype_IsPtr(rtype) && (dtype_Base(rtype) == DTYPE_BASE_FIXSTRING || dtype_Base(rtype) == DTYPE_BASE_ZSTRING))
        rtype = DTYPE_BASE_STRING;

    SYMBOL* temp;
    AST_NODE* value;
    if (!dtype_IsPtr(rtype) && dtype_Base(rtype) == DTYPE_BASE_WSTRING) {
        temp = sym_AddTempVar(kWstrPtr, nullptr);
        if (!temp) {
            ast_DeleteTree(branch);
            return fail();
        }
        // the pointer owns the copy it is given, freed with the statement's temporaries
        temp->state |= AST_VARSTATE_OWNSWSTR;
        ast_TempRegister(temp);
        value = ast_BuildDerefOfVar(temp);
        for (SIDE* s : {&t, &f})
            underOwner(*s, [&] { s->tree = ast_BuildWstrTempCopy(temp, s->tree, AST_ASSIGNOPT_INIT); });
    } else {
        temp = sym_AddTempVar(rtype, rsub);
        if (!temp) {
            ast_DeleteTree(branch);
            return fail();
        }
        ast_TempRegister(temp);
        value = tempVar(temp);
        if (sym_SymbHasCtor(temp)) {
            bool ok = true;
            for (SIDE* s : {&t, &f})
                underOwner(*s, [&] {
                    s->tree = ast_BuildCtorFromValue(temp, s->tree, -1, &s->isCtor);
                    if (!s->tree) ok = false;
                });
            if (!ok) {
                ast_DeleteTree(branch);
                ast_DeleteTree(value);
                return fail();
            }
            if (t.isCtor || f.isCtor) {
                for (SIDE* s : {&t, &f}) {
                    if (s->isCtor)
                        underOwner(*s, [&] { s->tree = ast_CallSetInstance(s->tree, tempVar(temp)); });
                    else
                        s->needsDefault = true;
                }
            } else {
                branch = ast_Link(ast_BuildDefCtorCall(temp->subtype, tempVar(temp)), branch, 0);
            }
            if (!sym_SymbHasDefCtor(temp) && !(t.isCtor && f.isCtor)) {
                ast_DeleteTree(branch);
                ast_DeleteTree(value);
                return fail();
            }
        }
        for (SIDE* s : {&t, &f}) {
            if (s->isCtor) continue;
            underOwner(*s, [&] {
                AST_NODE* assign = ast_NewAssign(tempVar(temp), s->tree, AST_ASSIGNOPT_INIT);
                if (!assign) {
                    s->tree = nullptr;
                    return;
                }
                if (s->needsDefault) assign = ast_Link(ast_BuildDefCtorCall(temp->subtype, tempVar(temp)), assign, 0);
                s->tree = assign;
            });
        }
        if (!t.tree || !f.tree) {
            ast_DeleteTree(branch);
            ast_DeleteTree(value);
            return fail();
        }
    }

    for (SIDE* s : {&t, &f}) {
        underOwner(*s, [&] { s->tree = ast_ExpandTypeInis(s->tree); });
        // each path destroys what it made
        if (s->owner) s->tree = ast_Link(s->tree, ast_BuildTempDtors(s->owner), 0);
    }

    AST_NODE* n = ast_NewNode(AST_CLASS_IIF, rtype, rsub);
    n->sym = temp;
    n->l = value;
    n->r = pair(branch, pair(t.tree, f.tree));
    n->iif.falseLabel = falseLabel;
    return n;
}

IR_VREG* ast_LoadIif(AST_NODE* node) {
    bool emit = ast_Emitting();
    // no register value lives across the two paths
    if (emit) irCtx.be.SpillAll();
    AST_NODE* outer = node->r;
    AST_NODE* sides = outer ? outer->r : nullptr;
    if (outer) {
        ast_LoadAndFree(outer->l);
        outer->l = nullptr;
    }
    SYMBOL* exitLabel = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    if (sides) {
        ast_LoadAndFree(sides->l);
        sides->l = nullptr;
    }
    if (emit) {
        irCtx.be.Branch(AST_OP_JMP, exitLabel);
        irCtx.be.PlaceLabel(node->iif.falseLabel);
        irCtx.be.SpillAll();
    }
    if (sides) {
        ast_LoadAndFree(sides->r);
        sides->r = nullptr;
    }
    if (emit) irCtx.be.PlaceLabel(exitLabel);
    IR_VREG* v = ast_LoadAndFree(node->l);
    node->l = nullptr;
    ast_DelNode(sides);
    if (outer) outer->r = nullptr;
    ast_DelNode(outer);
    node->r = nullptr;
    return v;
}
