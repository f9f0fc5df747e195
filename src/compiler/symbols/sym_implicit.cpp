// The bodies of the implicitly generated members: empty constructor and
// destructor bodies (the tree layer adds the construction and destruction of
// the base and the fields), whole-record copies for copy constructors, and
// the field-by-field LET with its array and dynamic-array copy loops.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// The variable of the first (THIS) and of the last (right-hand side) parameter.
SYMBOL* thisVarOf(SYMBOL* proc) {
    SYMBOL* p = proc->proc.params.head;
    return p ? p->param.var : nullptr;
}
// With a single parameter, head and tail are the same and this gives the THIS variable again, so
// the copy builders need a procedure that has both parameters.
SYMBOL* rhsVarOf(SYMBOL* proc) {
    SYMBOL* p = proc->proc.params.tail;
    return p ? p->param.var : nullptr;
}

// A type that already has DTYPE_MAX_PTRS levels cannot take another, so it falls back to
// DTYPE_ONE_PTR.
DTYPE pointerTo(DTYPE dtype) { return dtype_Ptrs(dtype) < DTYPE_MAX_PTRS ? dtype_AddrOf(dtype) : DTYPE_ONE_PTR; }

AST_NODE* fieldOf(SYMBOL* var, SYMBOL* field) { return ast_BuildFieldAccess(var, field, 0); }

AST_NODE* varNode(SYMBOL* var) { return ast_NewVar(var, 0, DTYPE_INVALID, nullptr); }

AST_NODE* intConst(int64_t value) { return ast_NewIntConst(value, DTYPE_BASE_INTEGER, nullptr); }

// A word of the descriptor that the field's hidden descriptor field holds.
AST_NODE* descWord(SYMBOL* var, SYMBOL* field, int64_t ofs, DTYPE dtype, SYMBOL* subtype) {
    // A field without a hidden descriptor field is itself taken as the descriptor.
    SYMBOL* desc = field->var.descvar ? field->var.descvar : field;
    return ast_BuildOffsetAccess(ast_NewAddressOf(fieldOf(var, desc)), ofs, dtype, subtype, nullptr);
}

// Builders may hand over a null tree; it is dropped here, so the callers can nest calls without
// testing each result.
void addStatement(AST_NODE* tree) {
    if (tree) ast_AddStatement(tree);
}

// The last test matters while objectType is null: without it a base whose subtype is null too
// would compare equal and be skipped.
bool isObjectBase(SYMBOL* udt, SYMBOL* field) {
    return field == udt->udt.base && field->subtype == symCtx.objectType && symCtx.objectType;
}

}  // namespace

// Enters the record's nesting before the procedure is opened; sym_EndImplicitBody undoes the two
// steps in reverse order. Each body builder must call both, on every path.
void sym_BeginImplicitBody(SYMBOL* udt, SYMBOL* proc) {
    sym_NestEnter(udt, true);
    ast_ProcBegin(proc, false);
}

void sym_EndImplicitBody() {
    ast_ProcEnd(false);
    sym_NestLeave(true);
}

// Without copy the body stays empty. With copy it holds one assignment of the whole record, made
// by giving fieldOf a null field, instead of the walk over the members that sym_BuildImplicitLet
// does.
void sym_BuildCtorDtorBody(SYMBOL* udt, SYMBOL* proc, bool copy) {
    sym_BeginImplicitBody(udt, proc);
    if (copy) {
        SYMBOL* thisVar = thisVarOf(proc);
        SYMBOL* rhsVar = rhsVarOf(proc);
        if (thisVar && rhsVar) addStatement(ast_NewAssign(fieldOf(thisVar, nullptr), fieldOf(rhsVar, nullptr), 0));
    }
    sym_EndImplicitBody();
}

// Walks the members in declaration-list order and picks one form of copy for each field: a memory
// move for a run of union fields, a loop for arrays, a plain assignment for the rest.
void sym_BuildImplicitLet(SYMBOL* udt, SYMBOL* let) {
    sym_BeginImplicitBody(udt, let);
    SYMBOL* thisVar = thisVarOf(let);
    SYMBOL* rhsVar = rhsVarOf(let);
    // If either variable is missing the loop starts at null, and the body is still opened and
    // closed properly, only empty.
    for (SYMBOL* s = thisVar && rhsVar ? udt->udt.members.head : nullptr; s;) {
        // Descriptor fields are left to sym_CopyDynArrayField: assigning them as plain fields
        // would give both records the same data pointer. Only the built-in object base is skipped;
        // another base is assigned like an ordinary field.
        if (s->cls != SYMBOL_CLASS_FIELD || (s->attrib & SYM_ATTR_DESCRIPTOR) || isObjectBase(udt, s)) {
            s = s->next;
            continue;
        }
        if (s->state & SYM_STATE_UNIONFIELD) {
            // The call has already moved past the whole run, so s must not be advanced again.
            s = sym_CopyUnionBlock(thisVar, rhsVar, s);
            continue;
        }
        // Dynamic is tested before dims, so that a dynamic array with a non-zero dims is not
        // copied as a fixed one.
        if (s->attrib & SYM_ATTR_DYNAMIC)
            sym_CopyDynArrayField(s, thisVar, rhsVar);
        else if (s->var.dims != 0)
            sym_CopyArrayField(s, thisVar, rhsVar);
        else
            addStatement(ast_NewAssign(fieldOf(thisVar, s), fieldOf(rhsVar, s), 0));
        s = s->next;
    }
    sym_EndImplicitBody();
}

// Copies a run of neighbouring union fields as raw memory and returns the first member after it,
// or null at the end of the list. The length reaches to the furthest field end, not to the last
// field's end: fields at offset 8 with lengths 16 and 4 end at 24 and 12, so 24 - 8 = 16 bytes are
// moved. Two unions with no other member between them form one run.
SYMBOL* sym_CopyUnionBlock(SYMBOL* thisVar, SYMBOL* rhsVar, SYMBOL* first) {
    int64_t end = first->ofs;
    SYMBOL* s = first;
    for (; s && s->cls == SYMBOL_CLASS_FIELD && (s->state & SYM_STATE_UNIONFIELD); s = s->next) {
        int64_t fieldEnd = s->ofs + sym_ElementsLength(s);
        if (fieldEnd > end) end = fieldEnd;
    }
    addStatement(ast_NewMemOp(AST_OP_MEMMOVE, fieldOf(thisVar, first), fieldOf(rhsVar, first), end - first->ofs));
    return s;
}

// Emits a loop that runs over var.elements as one flat sequence, whatever the number of
// dimensions. The same counter and label go to the loop's start and its end, which ties the two
// together.
void sym_CopyArrayField(SYMBOL* field, SYMBOL* thisVar, SYMBOL* rhsVar) {
    DTYPE elemPtr = pointerTo(field->dtype);
    SYMBOL* counter = sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr);
    SYMBOL* dst = sym_AddTempVar(elemPtr, field->subtype);
    SYMBOL* src = sym_AddTempVar(elemPtr, field->subtype);
    SYMBOL* label = sym_AddLabel(nullptr, 0);
    // Checked before the first statement is added, so a failed temporary leaves no half-built loop
    // behind.
    if (!counter || !dst || !src || !label) return;
    addStatement(ast_BuildVarAssign(dst, ast_NewAddressOf(fieldOf(thisVar, field)), 0));
    addStatement(ast_BuildVarAssign(src, ast_NewAddressOf(fieldOf(rhsVar, field)), 0));
    addStatement(ast_BuildCounterInit(nullptr, counter, label, 0, false));
    // through the pointers, so that string and record elements are assigned properly
    addStatement(ast_NewAssign(ast_BuildPtrVarDeref(dst), ast_BuildPtrVarDeref(src), 0));
    addStatement(ast_BuildVarAddConst(dst, 1));
    addStatement(ast_BuildVarAddConst(src, 1));
    addStatement(ast_BuildCounterLoopEnd(nullptr, counter, label, intConst(field->var.elements)));
}

// Emits the resize of the target first and reads the data pointers afterwards, since the resize
// may give the target new storage. The loop then walks both arrays by pointer until the source is
// used up.
void sym_CopyDynArrayField(SYMBOL* field, SYMBOL* thisVar, SYMBOL* rhsVar) {
    addStatement(rtl_ArrayRedimTo(fieldOf(thisVar, field), fieldOf(rhsVar, field), field->dtype, field->subtype));
    SYMBOL* loop = sym_AddLabel(nullptr, 0);
    SYMBOL* exit = sym_AddLabel(nullptr, 0);
    DTYPE elemPtr = pointerTo(field->dtype);
    SYMBOL* d = sym_AddTempVar(elemPtr, field->subtype);
    SYMBOL* s = sym_AddTempVar(elemPtr, field->subtype);
    SYMBOL* e = sym_AddTempVar(elemPtr, field->subtype);
    if (!loop || !exit || !d || !s || !e) return;
    const SYM_ARRAYDESCINFO& layout = symCtx.arrayDesc;
    addStatement(ast_BuildVarAssign(d, descWord(thisVar, field, layout.ptrOfs, elemPtr, field->subtype), 0));
    addStatement(ast_BuildVarAssign(s, descWord(rhsVar, field, layout.ptrOfs, elemPtr, field->subtype), 0));
    AST_NODE* size = descWord(rhsVar, field, layout.sizeOfs, DTYPE_BASE_INTEGER, nullptr);
    // The end comes from the source's pointer and size, so only s is compared with it; d has no
    // bound of its own and relies on the resize having matched the shapes.
    addStatement(ast_BuildVarAssign(e, ast_NewBinaryOp(AST_OP_ADD, varNode(s), size, nullptr, 1), 0));
    addStatement(ast_NewLabel(loop, false));
    // The test stands before the copy, so a source of size 0 has s equal to e and leaves at once
    // without touching an element.
    AST_NODE* done = ast_NewBinaryOp(AST_OP_GE, varNode(s), varNode(e), nullptr, 0);
    addStatement(ast_BuildCondBranch(done, exit, true, 0));
    // Assigned by element type, not as raw memory, for the same reason as in sym_CopyArrayField.
    addStatement(ast_NewAssign(ast_BuildPtrVarDeref(d), ast_BuildPtrVarDeref(s), 0));
    addStatement(ast_BuildVarAddConst(d, 1));
    addStatement(ast_BuildVarAddConst(s, 1));
    addStatement(ast_NewBranch(AST_OP_JMP, loop, nullptr));
    addStatement(ast_NewLabel(exit, false));
}
