// Type initialisers: the one tree form of an initial value. Elements are
// appended one by one (assignments of values, constructor calls and lists,
// padding and the marks of nested record and array levels) at absolute byte
// offsets; a nested initialiser is spliced into its parent when the parent
// ends. The hidden scope of an initialiser holds the temporaries made while
// its elements are built.
#include <vector>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isTypeIni(const AST_NODE* n) { return n && n->cls == AST_CLASS_TYPEINI; }

bool isRecordValue(DTYPE dtype) { return dtype_Type(dtype) == DTYPE_BASE_UDT; }

// The bytes one value of the symbol takes in an initialiser: a pointer for
// a reference, else its element length.
int64_t symbolSize(const SYMBOL* sym) {
    if (!sym) return 0;
    if (sym->attrib & SYM_ATTR_REF) return coreEnv.pointerSize;
    // a parameter's length is its slot on the stack, not its value's size
    if (sym->cls == SYMBOL_CLASS_PARAM) return sym_TypeLength(sym->dtype, sym->subtype);
    return sym->length;
}

// A new element at the tail, recording the current offset; a type of "no
// type" is taken from the symbol.
AST_NODE* addElement(AST_NODE* tree, int64_t cls, SYMBOL* sym, DTYPE dtype, SYMBOL* subtype) {
    if (dtype == DTYPE_INVALID && sym && cls != AST_CLASS_TYPEINI_SCOPEINI && cls != AST_CLASS_TYPEINI_SCOPEEND) {
        dtype = sym->dtype;
        subtype = sym->subtype;
    }
    AST_NODE* e = ast_NewNode(cls, dtype, subtype);
    e->sym = sym;
    e->telem.ofs = tree->tini.ofs;
    if (tree->r) tree->r->r = e;
    else tree->l = e;
    tree->r = e;
    return e;
}

void advance(AST_NODE* tree, int64_t bytes) {
    tree->tini.ofs += bytes;
    tree->tini.bytes += bytes;
}

// A value that is not a plain constant, variable or initialiser element.
bool isPlainValue(const AST_NODE* value) {
    if (!value) return true;
    switch (value->cls) {
        case AST_CLASS_CONST:
        case AST_CLASS_VAR:
        case AST_CLASS_TYPEINI:
        case AST_CLASS_TYPEINI_ASSIGN:
        case AST_CLASS_TYPEINI_PAD:
        case AST_CLASS_TYPEINI_SCOPEINI:
        case AST_CLASS_TYPEINI_SCOPEEND: return true;
        default: return false;
    }
}

// A nested record initialiser of a type derived from the element's.
bool isUpcast(const AST_NODE* element, const AST_NODE* nested) {
    return isRecordValue(element->dtype) && isRecordValue(nested->dtype) && element->subtype &&
           nested->subtype != element->subtype && sym_IsDerivedFrom(nested->subtype, element->subtype) > 0;
}

void addUpcast(AST_NODE* tree, AST_NODE* element, AST_NODE* value, SYMBOL* field) {
    int64_t room = symbolSize(field);
    int64_t need = tree->tini.ofs + value->tini.bytes;
    if (room >= need) {
        advance(tree, value->tini.bytes);
        return;
    }
    if (!isPlainValue(value) || sym_UdtGetDtor(tree->subtype)) {
        int64_t err = 0;
        if (AST_NODE* conv = ast_NewConversion(field->dtype, field->subtype, value, 0, &err)) element->l = conv;
    }
    advance(tree, room);
}

// The nested initialiser of an up-cast element keeps only the base part.
void upcastNested(AST_NODE* element, AST_NODE* nested) {
    int64_t room = symbolSize(element->sym);
    nested->subtype = element->subtype;
    if (room > 0) nested->tini.bytes = room;
    if (AST_NODE* first = nested->l) {
        first->telem.ofs = 0;
        if (room > 0) first->telem.bytes = room;
        first->subtype = element->subtype;
    }
}

// Element size words that are byte extents (not the count of a list nor
// the marks of a level).
bool hasByteSize(const AST_NODE* e) {
    return e->cls == AST_CLASS_TYPEINI_ASSIGN || e->cls == AST_CLASS_TYPEINI_CTORCALL ||
           e->cls == AST_CLASS_TYPEINI_PAD;
}

// The assignment element at index n, counted from the element after the
// first; null when the index passes the end or an element that is not an
// assignment.
AST_NODE* assignAt(AST_NODE* tree, int64_t n) {
    if (!isTypeIni(tree) || !tree->l || n < 0) return nullptr;
    AST_NODE* e = tree->l->r;
    for (; e && n > 0; --n) e = e->r;
    return e && e->cls == AST_CLASS_TYPEINI_ASSIGN ? e : nullptr;
}

}  // namespace

AST_NODE* ast_TypeIniBegin(DTYPE dtype, SYMBOL* subtype, bool noScope, int64_t ofs) {
    AST_NODE* n = ast_NewNode(AST_CLASS_TYPEINI, dtype, subtype);
    n->tini.ofs = ofs;
    n->tini.bytes = 0;
    if (!noScope) {
        const SYMBOL* cur = symCtx.currentScope;
        bool inInitialiser = cur && cur->cls == SYMBOL_CLASS_SCOPE && isTypeIni(cur->scp.node);
        if (!inInitialiser) {
            n->tini.savedSymTb = symCtx.currSymTb;
            n->tini.scope = ast_OpenImplicitScope(n, &n->tini.savedScope);
        }
    }
    return n;
}

AST_NODE* ast_TypeIniAddPad(AST_NODE* tree, int64_t bytes) {
    if (!tree || bytes <= 0) return nullptr;
    AST_NODE* e = addElement(tree, AST_CLASS_TYPEINI_PAD, nullptr, DTYPE_INVALID, nullptr);
    e->telem.bytes = bytes;
    tree->tini.bytes += bytes;
    return e;
}

AST_NODE* ast_TypeIniAddAssign(AST_NODE* tree, AST_NODE* value, SYMBOL* field, DTYPE dtype, SYMBOL* subtype,
                               bool upcast) {
    if (!tree) {
        ast_DeleteTree(value);
        return nullptr;
    }
    AST_NODE* e = addElement(tree, AST_CLASS_TYPEINI_ASSIGN, field, dtype, subtype);
    e->l = value;
    if (isTypeIni(value)) {
        e->telem.bytes = 0;
        if (upcast && field && isUpcast(e, value))
            addUpcast(tree, e, value, field);
        else
            advance(tree, value->tini.bytes);
        return e;
    }
    e->telem.bytes = symbolSize(field);
    advance(tree, e->telem.bytes);
    return e;
}

AST_NODE* ast_TypeIniAddCtorCall(AST_NODE* tree, SYMBOL* sym, AST_NODE* call, DTYPE dtype, SYMBOL* subtype) {
    if (!tree) {
        ast_DeleteTree(call);
        return nullptr;
    }
    AST_NODE* e = addElement(tree, AST_CLASS_TYPEINI_CTORCALL, sym, dtype, subtype);
    e->l = call;
    e->telem.bytes = symbolSize(sym);
    advance(tree, e->telem.bytes);
    return e;
}

AST_NODE* ast_TypeIniAddCtorList(AST_NODE* tree, SYMBOL* sym, int64_t count, DTYPE dtype, SYMBOL* subtype) {
    if (!tree || count <= 0) return nullptr;
    AST_NODE* e = addElement(tree, AST_CLASS_TYPEINI_CTORLIST, sym, dtype, subtype);
    e->telem.bytes = count;
    advance(tree, count * symbolSize(sym));
    return e;
}

AST_NODE* ast_TypeIniScopeBegin(AST_NODE* tree, SYMBOL* sym, bool isArray) {
    if (!tree) return nullptr;
    AST_NODE* e = addElement(tree, AST_CLASS_TYPEINI_SCOPEINI, sym, DTYPE_INVALID, nullptr);
    e->telem.ofs = 0;
    e->telem.isArray = isArray;
    return e;
}

AST_NODE* ast_TypeIniScopeEnd(AST_NODE* tree, SYMBOL* sym) {
    if (!tree) return nullptr;
    AST_NODE* e = addElement(tree, AST_CLASS_TYPEINI_SCOPEEND, sym, DTYPE_INVALID, nullptr);
    e->telem.ofs = 0;
    return e;
}

AST_NODE* ast_TypeIniEnd(AST_NODE* tree, bool noCount) {
    if (!isTypeIni(tree)) return tree;
    tree->r = nullptr;
    if (!noCount) ++astCtx.typeIniCount;
    AST_NODE* prev = nullptr;
    for (AST_NODE* e = tree->l; e;) {
        AST_NODE* next = e->r;
        AST_NODE* nested = e->cls == AST_CLASS_TYPEINI_ASSIGN ? e->l : nullptr;
        if (!isTypeIni(nested)) {
            prev = e;
            e = next;
            continue;
        }
        --astCtx.typeIniCount;
        if (isUpcast(e, nested)) upcastNested(e, nested);
        // the nested elements take the element's place, at its offset
        AST_NODE* first = nested->l;
        AST_NODE* last = nullptr;
        for (AST_NODE* x = first; x; x = x->r) {
            if (x->cls != AST_CLASS_TYPEINI_SCOPEINI && x->cls != AST_CLASS_TYPEINI_SCOPEEND)
                x->telem.ofs += e->telem.ofs;
            if (hasByteSize(x)) x->telem.bytes += e->telem.bytes;
            last = x;
        }
        if (first) {
            if (prev) prev->r = first;
            else tree->l = first;
            last->r = next;
            prev = last;
        } else if (prev) {
            prev->r = next;
        } else {
            tree->l = next;
        }
        nested->l = nested->r = nullptr;
        ast_DelNode(nested);
        e->l = e->r = nullptr;
        ast_DelNode(e);
        e = next;
    }
    if (tree->tini.scope) {
        ast_CloseImplicitScope(tree->tini.scope, tree->tini.savedScope);
        // the scope symbol may have gone to another list than the current one
        if (tree->tini.savedSymTb) symCtx.currSymTb = tree->tini.savedSymTb;
        tree->tini.savedSymTb = nullptr;
    }
    return tree;
}

void ast_TypeIniDropLast(AST_NODE* tree) {
    if (!isTypeIni(tree) || !tree->l) return;
    AST_NODE* prev = nullptr;
    AST_NODE* last = tree->l;
    while (last->r) {
        prev = last;
        last = last->r;
    }
    if (prev) prev->r = nullptr;
    else tree->l = nullptr;
    if (tree->r) tree->r = prev;
    ast_DeleteTree(last);
}

void ast_TypeIniAppendFrom(AST_NODE* tree, AST_NODE* other, int64_t n) {
    // the source may be the initialiser being extended: take its elements first
    std::vector<AST_NODE*> from;
    for (int64_t i = n < 0 ? 0 : n; AST_NODE* e = assignAt(other, i); ++i) from.push_back(e);
    for (AST_NODE* e : from) ast_TypeIniAddAssign(tree, ast_CloneTree(e->l), e->sym, e->dtype, e->subtype, false);
}

void ast_TypeIniReplaceElement(AST_NODE* tree, int64_t n, AST_NODE* value) {
    AST_NODE* e = assignAt(tree, n);
    if (!e) {
        ast_DeleteTree(value);
        return;
    }
    ast_DeleteTree(e->l);
    e->l = value;
}

AST_NODE* ast_TypeIniClone(AST_NODE* tree) {
    AST_NODE* copy = ast_CloneTree(tree);
    if (isTypeIni(tree) && tree->tini.scope) ast_CloneScopeVars(tree->tini.scope, copy);
    return copy;
}

void ast_TypeIniDelete(AST_NODE* tree) {
    if (!tree) return;
    SYMBOL* scope = isTypeIni(tree) ? tree->tini.scope : nullptr;
    ast_DeleteTree(tree);
    // the symbols go after the nodes that name them
    if (scope) ast_FreeScopeSymbols(scope);
}

AST_NODE* ast_TypeIniSimplify(AST_NODE* tree) {
    if (!isTypeIni(tree)) return tree;
    AST_NODE* e = tree->l;
    if (!e || e->r || e->cls != AST_CLASS_TYPEINI_ASSIGN || !e->l) return tree;
    if (dtype_Type(e->dtype) != dtype_Type(tree->dtype) || e->subtype != tree->subtype) return tree;
    AST_NODE* value = e->l;
    e->l = nullptr;
    ast_DelNode(e);
    tree->l = nullptr;
    ast_DelNode(tree);
    --astCtx.typeIniCount;
    return value;
}

bool ast_TreeUsesLocal(AST_NODE* tree, SYM_ATTR mask) {
    // elements and argument lists run along the right links
    for (; tree; tree = tree->r) {
        if (tree->cls == AST_CLASS_VAR && tree->sym) {
            SYM_ATTR a = tree->sym->attrib;
            if ((a & SYM_ATTR_LOCAL) && !(a & mask)) return true;
        }
        if (ast_TreeUsesLocal(tree->l, mask)) return true;
    }
    return false;
}
