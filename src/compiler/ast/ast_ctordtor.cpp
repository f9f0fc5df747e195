// The code of constructors and destructors that the programmer does not
// write: base construction, field initialisation and the virtual-table
// pointer before a constructor's own statements; field destruction in
// reverse order and the base destructor after a destructor's; and the
// element loops that construct arrays of objects first to last and destroy
// them last to first.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Size of the bounds array in ast_BuildFieldArrayRedim, whose loop stops when the array is full.
constexpr int64_t kMaxDims = 8;

AST_NODE* intConst(int64_t v, DTYPE dtype = DTYPE_BASE_INTEGER) { return ast_NewIntConst(v, dtype, nullptr); }

// The record type a member procedure belongs to.
SYMBOL* ownerUdt(SYMBOL* proc) {
    // Null for a procedure that is not a member of a record class; the prologue and epilogue
    // builders then do nothing.
    SYMBOL* owner = proc && proc->symtb ? proc->symtb->owner : nullptr;
    return sym_IsUdtClass(owner) ? owner : nullptr;
}

// THIS: the body variable of the first parameter.
SYMBOL* instanceOf(SYMBOL* proc) {
    // Null when the procedure has no parameters, which the builders below treat as nothing to
    // build.
    SYMBOL* first = proc ? proc->proc.params.head : nullptr;
    return first ? first->param.var : nullptr;
}

AST_NODE* fieldAccess(SYMBOL* instance, SYMBOL* field) { return ast_BuildFieldAccess(instance, field, 0); }

// Accepts null, so the member walks can use it as their end test as well.
bool isField(const SYMBOL* s) { return s && s->cls == SYMBOL_CLASS_FIELD; }

bool isBitfield(const SYMBOL* s) { return s->var.bitwidth > 0; }

// Lets the destructor builders pass on the result of a builder that had nothing to do. They emit
// straight to the end of the current body, while the constructor builders return trees, because
// those must be placed before existing statements.
void append(AST_NODE* tree) {
    if (tree) ast_AddStatement(tree);
}

// The destruction of one element reached through a pointer.
AST_NODE* elementDtor(AST_NODE* element) {
    if (dtype_Type(element->dtype) == DTYPE_BASE_UDT) return ast_BuildDtorCall(element->subtype, element, false);
    return ast_BuildValueDtor(element);
}

}  // namespace

// Builds a loop that moves a temporary pointer over the elements. With a field, the array is that
// field inside var; without one, var is the array. Returns null when there are no elements or a
// symbol could not be made.
AST_NODE* ast_BuildArrayCtorDtorLoop(bool isCtor, SYMBOL* var, SYMBOL* field) {
    if (!var) return nullptr;
    const SYMBOL* of = field ? field : var;
    int64_t count = of->var.elements;
    DTYPE elemType = of->dtype;
    SYMBOL* udt = of->subtype;
    if (count <= 0) return nullptr;
    SYMBOL* counter = sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr);
    SYMBOL* label = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    SYMBOL* ptr = sym_AddTempVar(ast_AddrOfType(elemType), udt);
    if (!counter || !label || !ptr) return nullptr;
    // A byte offset to the element handled first. Destroying 5 elements of 12 bytes starts at 48,
    // the last one, and steps back from there.
    int64_t start = isCtor ? 0 : (count - 1) * sym_TypeLength(elemType, udt);
    AST_NODE* chain =
        ast_BuildVarAssign(ptr, ast_NewAddressOf(ast_BuildFieldAccess(var, field, start)), AST_ASSIGNOPT_INIT);
    chain = ast_BuildCounterInit(chain, counter, label, 0, false);
    AST_NODE* element = ast_BuildPtrVarDeref(ptr);
    chain = ast_Link(chain, isCtor ? ast_BuildDefCtorCall(udt, element) : elementDtor(element), 0);
    chain = ast_Link(chain, ast_BuildVarAddConst(ptr, isCtor ? 1 : -1), 0);
    // The counter runs up to the element count in both directions; only the pointer moves
    // backwards when destroying.
    return ast_BuildCounterLoopEnd(chain, counter, label, intConst(count));
}

// ---- constructors ---------------------------------------------------------------------------------

AST_NODE* ast_BuildFieldInit(SYMBOL* instance, SYMBOL* field) {
    if (!instance || !field) return nullptr;
    // Dynamic arrays and fields marked for no initialisation get no code here, so their memory is
    // left as it was.
    if ((field->attrib & SYM_ATTR_DYNAMIC) || (field->state & SYM_STATE_ANYINIT)) return nullptr;
    if (sym_SymbHasDefCtor(field)) {
        if (field->var.dims > 0) return ast_BuildArrayCtorDtorLoop(true, instance, field);
        return ast_BuildDefCtorCall(field->subtype, fieldAccess(instance, field));
    }
    // An ordinary field is cleared as a block, arrays with all their elements. A bitfield shares
    // its storage with its neighbours, so clearing bytes would wipe them too; it is assigned 0
    // instead.
    if (!isBitfield(field)) {
        AST_NODE* bytes = intConst(sym_ElementsLength(field));
        return ast_NewMemOp(AST_OP_MEMCLEAR, fieldAccess(instance, field), bytes, 0);
    }
    return ast_NewAssign(fieldAccess(instance, field), intConst(0, DTYPE_BASE_UINTEGER), AST_ASSIGNOPT_INIT);
}

// Treats a run of neighbouring union fields as one block, as they overlap and clearing them one by
// one would repeat work. Fields of 4 and 16 bytes, both at offset 8, give an end of 24 and one
// clear of 16 bytes.
AST_NODE* ast_BuildUnionFieldsClear(SYMBOL* instance, SYMBOL* first, SYMBOL** after) {
    int64_t end = first->ofs;
    SYMBOL* s = first;
    for (; isField(s) && (s->state & SYM_STATE_UNIONFIELD); s = s->next) {
        int64_t fieldEnd = s->ofs + sym_ElementsLength(s);
        if (fieldEnd > end) end = fieldEnd;
    }
    // The first member past the run, possibly null; the caller resumes there, so no field of the
    // block is visited twice.
    if (after) *after = s;
    // the whole block from the first field's offset, whatever its type
    AST_NODE* block = ast_BuildFieldAccess(instance, nullptr, first->ofs);
    return ast_NewMemOp(AST_OP_MEMCLEAR, block, intConst(end - first->ofs), 0);
}

AST_NODE* ast_BuildFieldArrayRedim(SYMBOL* instance, SYMBOL* field) {
    if (!instance || !field || !field->var.init) return nullptr;
    // Works on a copy because the loop below takes the tree apart, while the field's own
    // initialiser is needed again for other constructors of the record.
    AST_NODE* copy = ast_TypeIniClone(field->var.init);
    RTL_BOUNDEXPR bounds[kMaxDims]{};
    int64_t count = 0;
    // the bounds come in (lower, upper) pairs of assignment elements
    AST_NODE* e = copy ? copy->l : nullptr;
    while (e && count < kMaxDims) {
        while (e && e->cls != AST_CLASS_TYPEINI_ASSIGN) e = e->r;
        AST_NODE* upper = e ? e->r : nullptr;
        while (upper && upper->cls != AST_CLASS_TYPEINI_ASSIGN) upper = upper->r;
        // A lower bound without its upper one ends the loop and is dropped. For bounds 1 to 10 and
        // 0 to 4 the loop leaves count at 2, with {1, 10} and {0, 4}.
        if (!e || !upper) break;
        bounds[count].lower = e->l;
        bounds[count].upper = upper->l;
        // The bound expressions now belong to the bounds array; unlinking them keeps the deletion
        // of the copy from freeing them.
        e->l = upper->l = nullptr;
        ++count;
        e = upper->r;
    }
    --astCtx.typeIniCount;   // the copy was counted
    ast_DeleteTree(copy);
    if (count == 0) return nullptr;
    AST_NODE* array = ast_NewNidxArray(fieldAccess(instance, field));
    int64_t flag = (field->state & SYM_STATE_ANYINIT) ? 0 : -1;
    return rtl_ArrayRedim(array, count, bounds, false, flag);
}

// Members are initialised in declaration order. The base is passed over because
// ast_BuildBaseCtorCall has already dealt with it, and clearing it here would undo its
// construction.
AST_NODE* ast_BuildCtorFieldInits(SYMBOL* udt, SYMBOL* ctor) {
    SYMBOL* instance = instanceOf(ctor);
    if (!udt || !instance) return nullptr;
    AST_NODE* chain = nullptr;
    for (SYMBOL* s = udt->udt.members.head; s;) {
        if (!isField(s) || s == udt->udt.base) {
            s = s->next;
            continue;
        }
        if (s->state & SYM_STATE_UNIONFIELD) {
            SYMBOL* after = nullptr;
            chain = ast_Link(chain, ast_BuildUnionFieldsClear(instance, s, &after), 0);
            s = after;
            continue;
        }
        // Three cases: no initialiser means default construction or clearing, a dynamic array's
        // initialiser holds its bounds, and other initialisers are flushed from a copy against the
        // whole record, not the single field.
        if (!s->var.init)
            chain = ast_Link(chain, ast_BuildFieldInit(instance, s), 0);
        else if (s->attrib & SYM_ATTR_DYNAMIC)
            chain = ast_Link(chain, ast_BuildFieldArrayRedim(instance, s), 0);
        else
            chain = ast_Link(chain, ast_TypeIniFlush(fieldAccess(instance, nullptr), ast_TypeIniClone(s->var.init), true,
                                                     AST_ASSIGNOPT_INIT),
                             0);
        s = s->next;
    }
    return chain;
}

AST_NODE* ast_BuildBaseCtorCall(SYMBOL* udt, SYMBOL* ctor) {
    SYMBOL* base = udt ? udt->udt.base : nullptr;
    SYMBOL* instance = instanceOf(ctor);
    if (!base || !instance) return nullptr;
    SYM_PROCEXT* ext = sym_ProcGetExt(ctor);
    if (AST_NODE* explicitInit = ext->baseInit) {
        // The explicit base initialiser is handed over, not copied, so it is detached first to
        // keep it from being used a second time.
        ext->baseInit = nullptr;
        return ast_TypeIniFlush(fieldAccess(instance, nullptr), explicitInit, false, AST_ASSIGNOPT_INIT);
    }
    SYMBOL* baseType = base->subtype;
    // Without an explicit initialiser the base needs a default constructor that can be reached.
    // One that is not accessible gives 207; a base that has only other constructors gives 185.
    SYMBOL* defctor = sym_UdtGetDefCtor(baseType);
    if (defctor && !sym_CheckAccess(defctor))
        err_Report(207);
    else if (!defctor && sym_UdtGetCtor(baseType))
        err_Report(185);
    // The base is handled like a field: constructed if it has a default constructor, cleared if
    // not. This also runs after an error was reported above.
    return ast_BuildFieldInit(instance, base);
}

AST_NODE* ast_BuildVptrInit(SYMBOL* udt, SYMBOL* proc) {
    if (!udt || !(udt->state & SYM_STATE_HASVPTR)) return nullptr;
    SYMBOL* instance = instanceOf(proc);
    SYMBOL* vtable = udt->udt.ext ? udt->udt.ext->vtable : nullptr;
    if (!instance || !vtable) return nullptr;
    // the slots the pointer shows start after the two header words
    AST_NODE* entry = ast_NewAddressOf(ast_NewVar(vtable, 2 * coreEnv.pointerSize, DTYPE_INVALID, nullptr));
    // The pointer check is switched off because only the type of the address is to change. If the
    // conversion is still refused, the plain address is stored.
    AST_NODE* value = ast_NewConversion(DTYPE_ONE_PTR, nullptr, entry, AST_CONVOPT_NOCHECK, nullptr);
    if (!value) value = entry;
    // the pointer is the first word of the record, inside its base parts
    AST_NODE* vptr = ast_BuildOffsetAccess(fieldAccess(instance, nullptr), 0, DTYPE_ONE_PTR, nullptr, nullptr);
    return ast_NewAssign(vptr, value, AST_ASSIGNOPT_INIT);
}

void ast_BuildCtorPrologue(AST_NODE* proc, SYMBOL* ctor) {
    SYMBOL* udt = ownerUdt(ctor);
    if (!udt || !proc) return;
    // The order matters. The virtual-table pointer lies inside the base part, so constructing or
    // clearing the base afterwards would overwrite it; writing it last leaves this record's own
    // table in place for the constructor's statements.
    AST_NODE* tree = ast_BuildBaseCtorCall(udt, ctor);
    tree = ast_Link(tree, ast_BuildCtorFieldInits(udt, ctor), 0);
    tree = ast_Link(tree, ast_BuildVptrInit(udt, ctor), 0);
    if (!tree) return;
    // The body may already hold statements, so the tree goes in just before the first real one.
    // With an empty body it is simply appended.
    AST_NODE* first = ast_FirstRealStatement(proc);
    if (first)
        ast_AddStatementAfter(tree, first->prev);
    else
        ast_AddStatement(tree);
}

// ---- destructors ----------------------------------------------------------------------------------

void ast_BuildFieldDtor(SYMBOL* instance, SYMBOL* field) {
    if (!instance || !field) return;
    bool isString = dtype_Type(field->dtype) == DTYPE_BASE_STRING;
    // Tested before the dimensions, since a dynamic array is released through its descriptor by
    // the runtime and not by a loop over elements inside the record.
    if (field->attrib & SYM_ATTR_DYNAMIC) {
        append(rtl_ArrayErase(ast_NewNidxArray(fieldAccess(instance, field)), true, false));
    } else if (field->var.dims > 0) {
        // string elements are released one by one, objects destroyed last to first
        if (isString || sym_SymbHasDtor(field)) append(ast_BuildArrayCtorDtorLoop(false, instance, field));
    } else if (isString) {
        append(rtl_StrDelete(fieldAccess(instance, field)));
    } else if (sym_SymbHasDtor(field)) {
        append(ast_BuildDtorCall(field->subtype, fieldAccess(instance, field), false));
    }
}

void ast_BuildDtorFieldDtors(SYMBOL* udt, SYMBOL* dtor) {
    SYMBOL* instance = instanceOf(dtor);
    if (!udt || !instance) return;
    // Walks from the tail so that fields are destroyed in the reverse of the order in which they
    // were initialised. The base is left for ast_BuildBaseDtorCall, which must come later.
    for (SYMBOL* s = udt->udt.members.tail; s; s = s->prev) {
        if (!isField(s) || s == udt->udt.base) continue;
        // A reference does not own what it refers to, so ending that object's life here would
        // destroy something still in use elsewhere.
        if (s->attrib & (SYM_ATTR_REF | SYM_ATTR_DESCRIPTOR)) continue;
        ast_BuildFieldDtor(instance, s);
    }
}

void ast_BuildBaseDtorCall(SYMBOL* udt, SYMBOL* dtor) {
    SYMBOL* base = udt ? udt->udt.base : nullptr;
    SYMBOL* instance = instanceOf(dtor);
    if (!base || !instance) return;
    SYMBOL* baseDtor = sym_UdtGetDtor(base->subtype);
    if (!baseDtor) return;
    // The error does not stop the build; the call is still added after it.
    if (!sym_CheckAccess(baseDtor)) err_Report(208);
    // An abstract destructor is not called from here, so the base part then gets no code.
    if (baseDtor->pattrib & SYM_PROC_FLAGS_ABSTRACT) return;
    // the base part is destroyed as itself, not through the virtual table
    append(ast_BuildDtorCall(base->subtype, fieldAccess(instance, base), true));
}

void ast_BuildDtorEpilogue(SYMBOL* dtor) {
    SYMBOL* udt = ownerUdt(dtor);
    if (!udt) return;
    // Fields go first and the base last, the mirror of construction. Both steps append at the
    // current end, so the destructor's own statements must already be in place and can still use
    // the fields.
    ast_BuildDtorFieldDtors(udt, dtor);
    ast_BuildBaseDtorCall(udt, dtor);
}

void ast_BuildDeletingDtorTail(SYMBOL* dtor) {
    SYMBOL* udt = ownerUdt(dtor);
    SYMBOL* instance = instanceOf(dtor);
    // Nothing is added for a record without a destructor.
    if (!udt || !instance || !sym_UdtGetDtor(udt)) return;
    // Deletes the object through the address of THIS. It has to be the last step, as the instance
    // must not be touched once its memory is released.
    append(ast_BuildDelete(AST_OP_DEL, ast_NewAddressOf(fieldAccess(instance, nullptr))));
}
