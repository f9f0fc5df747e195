// Tree-building helpers: assignments and arithmetic on a variable,
// dereferences, field and offset accesses, the data pointer of a string,
// the result reference of a procedure and counted loops.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Composes common trees for code that holds a symbol and not yet an expression: assigning,
// stepping, clearing, addressing and dereferencing a variable, or reaching a place inside it.
// Accesses at an offset all pass through ast_BuildOffsetAccessEx, which takes an address, adds to
// it, casts it and dereferences the result. The loop helpers work in pairs around a body that the
// caller links in between, and both halves need the same counter and loop label. Each of them
// returns the lengthened statement chain, which replaces the one passed in.
AST_NODE* varOf(SYMBOL* var) { return ast_NewVar(var, 0, DTYPE_INVALID, nullptr); }
AST_NODE* intConst(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_INTEGER, nullptr); }

}  // namespace

// ---- assignments on a variable -------------------------------------------------------------------

AST_NODE* ast_BuildVarAssignConst(SYMBOL* var, int64_t value, int64_t options) {
    return ast_NewAssign(varOf(var), intConst(value), options);
}

AST_NODE* ast_BuildVarAssign(SYMBOL* var, AST_NODE* tree, int64_t options) {
    return ast_NewAssign(varOf(var), tree, options);
}

AST_NODE* ast_BuildVarAddConst(SYMBOL* var, int64_t n) {
    int64_t options = dtype_IsPtr(var->dtype) ? AST_BOPOPT_ALLOCRES | AST_BOPOPT_LPTRARITH : AST_BOPOPT_ALLOCRES;
    // The constant is kept non-negative and the sign moves into the operator: n = -1 becomes a
    // subtraction of 1. A zero takes the subtraction path and changes nothing.
    int64_t op = n > 0 ? AST_OP_ADD_SELF : AST_OP_SUB_SELF;
    return ast_NewSelfOp(op, varOf(var), intConst(n > 0 ? n : -n), nullptr, options);
}

AST_NODE* ast_BuildVarClear(SYMBOL* var) {
    // A static variable keeps its value between calls, so it must not be cleared at run time.
    // Callers get null and have nothing to emit.
    if (var->attrib & SYM_ATTR_STATIC) return nullptr;
    return ast_NewMemOp(AST_OP_MEMCLEAR, varOf(var), intConst(var->length), 0);
}

AST_NODE* ast_BuildVarAddress(SYMBOL* sym) {
    if (!sym) return nullptr;
    // Code that holds the address can reach the variable without naming it, so it is marked as
    // accessed here.
    sym->state |= SYM_STATE_ACCESSED;
    return ast_NewAddressOf(varOf(sym));
}

// ---- dereferences and accesses ---------------------------------------------------------------------

AST_NODE* ast_BuildDerefOfVar(SYMBOL* var) {
    AST_NODE* v = varOf(var);
    // The type comes from the node just built, with one pointer level removed. The variable must
    // therefore be a pointer.
    return ast_NewDeref(v, dtype_Deref(v->dtype), v->subtype, 0);
}

AST_NODE* ast_BuildPtrVarDeref(SYMBOL* var) { return ast_BuildDerefOfVar(var); }

AST_NODE* ast_BuildOffsetAccess(AST_NODE* base, int64_t ofs, DTYPE dtype, SYMBOL* subtype, SYMBOL* field) {
    // A zero offset is passed as null, which spares the tree an addition of 0.
    return ast_BuildOffsetAccessEx(base, ofs != 0 ? intConst(ofs) : nullptr, dtype, subtype, field);
}

AST_NODE* ast_BuildOffsetAccessEx(AST_NODE* base, AST_NODE* ofsTree, DTYPE dtype, SYMBOL* subtype, SYMBOL* field) {
    AST_NODE* address = ast_NewAddressOf(base);
    if (ofsTree) {
        // The options carry no pointer arithmetic flag, unlike those in ast_BuildVarAddConst, so
        // the offset is added as given and is not a count of elements.
        AST_NODE* sum = ast_NewBinaryOp(AST_OP_ADD, address, ofsTree, nullptr, AST_BOPOPT_ALLOCRES);
        if (sum) address = sum;
    }
    // The address still has the type of the base, which may be unrelated to what lies at the
    // offset. The cast gives it the wanted type, with checks and const warnings turned off by the
    // options.
    AST_NODE* ptr = ast_NewConversion(ast_AddrOfType(dtype), subtype, address,
                                      AST_CONVOPT_NOCHECK | AST_CONVOPT_NOCONSTWARN, nullptr);
    AST_NODE* access = ast_NewDeref(ptr ? ptr : address, dtype, subtype, 0);
    // The field node goes around the dereference, and only for a true field symbol. Any other
    // symbol leaves a plain dereference.
    if (field && field->cls == SYMBOL_CLASS_FIELD) access = ast_NewField(access, field);
    return access;
}

AST_NODE* ast_BuildFieldAccess(SYMBOL* var, SYMBOL* field, int64_t extraOfs) {
    AST_NODE* storage;
    // An imported variable or by-reference parameter holds the address of its data. It is read as
    // a pointer and dereferenced first, otherwise the offset would be applied to the pointer's own
    // storage.
    if (var->attrib & (SYM_ATTR_IMPORT | SYM_ATTR_PARAMBYREF)) {
        AST_NODE* ptr = ast_NewVar(var, 0, ast_AddrOfType(var->dtype), var->subtype);
        storage = ast_NewDeref(ptr, var->dtype, var->subtype, 0);
    } else {
        storage = ast_NewVar(var, 0, var->dtype, var->subtype);
    }
    // Both offsets add up: a field at 8 with an extra 16 is read at 24. Without a field the access
    // keeps the type of the variable.
    if (field)
        return ast_BuildOffsetAccess(storage, extraOfs + field->ofs, field->dtype, field->subtype, field);
    return ast_BuildOffsetAccess(storage, extraOfs, var->dtype, var->subtype, nullptr);
}

AST_NODE* ast_BuildStrDataPtr(AST_NODE* stringExpr) {
    // the descriptor's first word, the data pointer, read as ZSTRING CONST PTR
    DTYPE chars = dtype_SetConstAt(dtype_Make(DTYPE_BASE_ZSTRING, 2), 1);
    if (ast_IsConstLike(stringExpr)) chars = dtype_SetConstAt(chars, 2);
    AST_NODE* addr = ast_NewAddressOf(stringExpr);
    AST_NODE* conv = ast_NewConversion(chars, nullptr, addr, AST_CONVOPT_NOCONSTWARN, nullptr);
    // Two pointer levels less this dereference leave one, so the node is a pointer to the
    // characters.
    return ast_NewDeref(conv ? conv : addr, dtype_Deref(chars), nullptr, 0);
}

AST_NODE* ast_BuildProcResultRef(SYMBOL* proc, SYMBOL* resultVar) {
    constexpr DTYPE kUdtPtr = dtype_Make(DTYPE_BASE_UDT, 1);
    // a procedure that returns a record pointer has the same real type, but
    // returns it as its value
    bool hidden = dtype_Type(proc->dtype) == DTYPE_BASE_UDT && dtype_Type(proc->proc.realtype) == kUdtPtr &&
                  !(proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF);
    // The result variable holds the address of the record to fill, so a reference to the result
    // has to go through it. In all other cases the variable itself is the result.
    if (hidden)
        return ast_NewDeref(ast_NewVar(resultVar, 0, kUdtPtr, resultVar->subtype), DTYPE_BASE_UDT, resultVar->subtype, 0);
    return varOf(resultVar);
}

AST_NODE* ast_BuildDerefs(int64_t count, AST_NODE* expr, DTYPE dtype, SYMBOL* subtype) {
    // the messages name the token after the operand ("before")
    constexpr bool kBefore = true;
    bool nullCheck = core_GetOption(CORE_OPT_NULLPTRCHECK) != 0;
    // Each pass removes one pointer level or calls an overloaded operator, and then continues from
    // the new type. Two dereferences of a single INTEGER pointer succeed once, then meet a plain
    // INTEGER and end in error 28 unless an overload accepts it.
    for (; count > 0 && expr; --count) {
        if (dtype_IsPtr(dtype)) {
            DTYPE target = dtype_Deref(dtype);
            if (!dtype_IsPtr(target)) {
                int64_t base = dtype_Base(target);
                if (base == DTYPE_BASE_ANY || base == DTYPE_BASE_FWDREF) {
                    err_Report(71, kBefore);
                    // BYTE replaces just the base type, while the bits outside the type mask are
                    // kept. The tree then has a type with a size, so building continues after the
                    // error.
                    target = (target & ~DTYPE(DTYPE_MASK_TYPE)) | DTYPE_BASE_BYTE;
                } else if (base == DTYPE_BASE_FUNCTION) {
                    err_Report(20, kBefore);
                    target = (target & ~DTYPE(DTYPE_MASK_TYPE)) | DTYPE_BASE_BYTE;
                }
            }
            // The check wraps the pointer before it is followed, once per level, so an inner null
            // pointer is caught too.
            if (nullCheck) expr = ast_NewNullPtrCheck(expr);
            expr = ast_NewDeref(expr, target, subtype, 0);
            dtype = target;
            continue;
        }
        int64_t err = 0;
        // Overload resolution is skipped when no global dereference operator exists.
        SYMBOL* op = symCtx.globalOps[AST_OP_DEREF] ? sym_FindUopOverload(AST_OP_DEREF, expr, err) : nullptr;
        if (!op) {
            err_Report(28, kBefore);
            // The partly dereferenced tree is returned so that the caller can carry on after the
            // message.
            return expr;
        }
        AST_NODE* call = ast_BuildCtorCall(op, expr);
        if (!call) return nullptr;
        expr = call;
        // The next pass starts from what the operator returned, which may be a pointer or another
        // record with its own operator.
        dtype = call->dtype;
        subtype = call->subtype;
    }
    return expr;
}

// The value is needed twice, once for its length and once for the copy, so anything containing a
// call is first evaluated into a temporary. The returned chain runs in the order evaluate,
// allocate, copy.
AST_NODE* ast_BuildWstrTempCopy(SYMBOL* ptrVar, AST_NODE* value, int64_t options) {
    AST_NODE* chain = nullptr;
    if (value && value->cls == AST_CLASS_CALL && dtype_Type(value->dtype) == DTYPE_BASE_WSTRING) {
        // the wide string a function returns is freed once it is copied
        constexpr DTYPE kWstrPtr = dtype_Make(DTYPE_BASE_WSTRING, 1);
        if (SYMBOL* result = sym_AddTempVar(kWstrPtr, nullptr)) {
            result->state |= AST_VARSTATE_OWNSWSTR;
            ast_TempRegister(result);
            // The call node is retyped from the string to a pointer, because the pointer is what
            // gets stored in the temporary.
            ast_SetTreeType(value, kWstrPtr, nullptr);
            chain = ast_BuildVarAssign(result, value, AST_ASSIGNOPT_INIT);
            value = ast_BuildDerefOfVar(result);
        }
    } else if (ast_TreeHasCall(value)) {
        chain = ast_SpillToTemp(&value);
    }
    // The length is measured on a clone, since the original tree goes into the copy below.
    // Allocation must come first, as the copy writes through ptrVar.
    AST_NODE* alloc = ast_BuildVarAssign(ptrVar, rtl_WstrAlloc(rtl_WstrLen(ast_CloneTree(value))), options);
    AST_NODE* copy = ast_NewAssign(ast_BuildDerefOfVar(ptrVar), value, options);
    return ast_Link(ast_Link(chain, alloc, 0), copy, 2);
}

// A typed null pointer that stands in for the instance of a constructor call until the real object
// is known. ast_CallSetInstance can put that object in later.
AST_NODE* ast_NullInstanceOf(SYMBOL* udt) { return ast_NewIntConst(0, dtype_Make(DTYPE_BASE_UDT, 1), udt); }

// ---- counted loops --------------------------------------------------------------------------------

AST_NODE* ast_BuildCountedLoopBegin(AST_NODE* chain, SYMBOL* counter, SYMBOL* loopLabel, SYMBOL* exitLabel,
                                    AST_NODE* countExpr, bool labelFlag) {
    // The test sits at the top, so a count of 0 skips the body, and a count of 3 runs it with the
    // counter at 3, 2 and 1. The count must not be negative, because the exit test is for equality
    // with zero.
    chain = ast_Link(chain, ast_BuildVarAssign(counter, countExpr, 0), 0);
    chain = ast_Link(chain, ast_NewLabel(loopLabel, labelFlag), 0);
    AST_NODE* isZero = ast_NewBinaryOp(AST_OP_EQ, varOf(counter), intConst(0), nullptr, AST_BOPOPT_ALLOCRES);
    // the statement's temporaries outlive the loop: none is destroyed at its branches
    return ast_Link(chain, ast_BuildCondBranch(isZero, exitLabel, true, true), 0);
}

AST_NODE* ast_BuildCountedLoopEnd(AST_NODE* chain, SYMBOL* counter, SYMBOL* loopLabel, SYMBOL* exitLabel,
                                  bool labelFlag) {
    // The counter drops before the jump back to the test. The exit label comes last, so the branch
    // taken at zero lands behind the jump.
    chain = ast_Link(chain, ast_BuildVarAddConst(counter, -1), 0);
    chain = ast_Link(chain, ast_NewBranch(AST_OP_JMP, loopLabel, nullptr), 0);
    return ast_Link(chain, ast_NewLabel(exitLabel, labelFlag), 0);
}

AST_NODE* ast_BuildCounterInit(AST_NODE* chain, SYMBOL* counter, SYMBOL* loopLabel, int64_t start, bool labelFlag) {
    // Unlike the counted loop above there is no test before the body, so the body runs at least
    // once.
    chain = ast_Link(chain, ast_BuildVarAssignConst(counter, start, 0), 0);
    return ast_Link(chain, ast_NewLabel(loopLabel, labelFlag), 0);
}

AST_NODE* ast_BuildCounterLoopEnd(AST_NODE* chain, SYMBOL* counter, SYMBOL* loopLabel, AST_NODE* endExpr) {
    // Counts up and jumps back while the counter differs from the end: start 0 and end 3 run the
    // body for 0, 1 and 2. The end expression is part of the loop and is evaluated on each pass.
    chain = ast_Link(chain, ast_BuildVarAddConst(counter, 1), 0);
    AST_NODE* same = ast_NewBinaryOp(AST_OP_EQ, varOf(counter), endExpr, nullptr, AST_BOPOPT_ALLOCRES);
    return ast_Link(chain, ast_BuildCondBranch(same, loopLabel, false, true), 0);
}
