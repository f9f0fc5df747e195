// Tree-building helpers around calls: method, constructor and destructor
// calls with virtual dispatch, construction of a record from a value, and
// the destruction of values and variables.
#include <iterator>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Builds calls to methods, constructors, destructors and operators, and chooses the way a value or
// variable is destroyed. A call is created first, through a procedure pointer from
// ast_BuildVirtualProcPtr if the method is virtual, and its arguments are then attached in
// parameter order with the instance in front. Argument trees belong to the call once they are
// handed over, so the failure paths delete the call and whatever was not yet attached. A
// constructor call may begin with a null instance that is replaced when the target object is
// known.
AST_NODE* varOf(SYMBOL* var) { return ast_NewVar(var, 0, DTYPE_INVALID, nullptr); }

// Attaches the argument (null: the parameter's default); false when refused.
bool attach(AST_NODE* call, AST_NODE* arg, int64_t mode = -1) {
    return ast_AddArgument(call, arg, DTYPE_INVALID, mode) != nullptr;
}

}  // namespace

AST_NODE* ast_BuildVirtualProcPtr(SYMBOL* method, AST_NODE* instance) {
    // Null means that no dispatch is needed, and ast_NewCall is then given no pointer and calls
    // the method directly.
    if (!method || !(method->pattrib & SYM_PROC_FLAGS_VIRTUAL) || !instance) return nullptr;
    int64_t slot = sym_ProcGetVtableIndex(method);
    constexpr DTYPE kAnyPtrPtrPtr = dtype_Make(DTYPE_BASE_ANY, 3);
    // Works on a clone, because the caller still passes the original instance as the first
    // argument.
    AST_NODE* addr = ast_NewAddressOf(ast_CloneTree(instance));
    // The object begins with the address of its table of methods. Reading it as a triple pointer
    // and dereferencing once yields that table.
    AST_NODE* vtable = ast_NewDeref(ast_NewConversion(kAnyPtrPtrPtr, nullptr, addr, AST_CONVOPT_NOCHECK, nullptr),
                                    DTYPE_INVALID, nullptr, 0);
    // The index is two ahead of the position counted from the address stored in the object: slot 3
    // reads entry 1. The pointer arithmetic flags make the index count entries, not bytes.
    AST_NODE* at = ast_NewBinaryOp(AST_OP_ADD, vtable, ast_NewIntConst(slot - 2, DTYPE_BASE_INTEGER, nullptr), nullptr,
                                   AST_BOPOPT_ALLOCRES | AST_BOPOPT_LPTRARITH | AST_BOPOPT_RPTRARITH);
    AST_NODE* entry = ast_NewDeref(at, DTYPE_INVALID, nullptr, 0);
    // Entries are untyped pointers, so the cast gives this one the signature of the method.
    AST_NODE* fn = ast_NewConversion(dtype_Make(DTYPE_BASE_FUNCTION, 1), sym_ProcPtrTypeOf(method), entry, 0, nullptr);
    if (fn && core_GetOption(CORE_OPT_NULLPTRCHECK) && (method->pattrib & SYM_PROC_FLAGS_ABSTRACT))
        fn = ast_NewNullPtrCheck(fn);
    return fn;
}

AST_NODE* ast_BuildCtorCall(SYMBOL* proc, AST_NODE* first, AST_NODE* second, AST_NODE* third) {
    if (!proc) return nullptr;
    AST_NODE* ptr = (proc->pattrib & SYM_PROC_FLAGS_VIRTUAL) ? ast_BuildVirtualProcPtr(proc, first) : nullptr;
    AST_NODE* call = ast_NewCall(proc, ptr);
    AST_NODE* args[] = {first, second, third};
    for (size_t i = 0; i < std::size(args); ++i) {
        // A null argument is skipped and not attached, because attaching null would ask for the
        // parameter's default value.
        if (!args[i] || attach(call, args[i])) continue;
        // the refused argument went with the call; so do those after it
        ast_DeleteTree(call);
        for (size_t j = i + 1; j < std::size(args); ++j) ast_DeleteTree(args[j]);
        return nullptr;
    }
    return ast_DerefByrefResult(call);
}

// When the call is refused, a self operation becomes an empty node, while other operators yield a
// default value of their result type so that the enclosing expression stays typed.
AST_NODE* ast_BuildOperatorCall(SYMBOL* proc, AST_NODE* l, AST_NODE* r, bool selfOp) {
    if (AST_NODE* call = ast_BuildCtorCall(proc, l, r, nullptr)) return call;
    // the operands went with the refused call: the caller must not delete them again
    return selfOp ? ast_NewNop() : ast_NewDefaultValue(proc->dtype, proc->subtype);
}

AST_NODE* ast_BuildDefCtorCall(SYMBOL* udt, AST_NODE* instance) {
    SYMBOL* ctor = sym_UdtGetDefCtor(udt);
    if (!ctor) {
        // The instance is consumed even when there is nothing to call, and the same holds in
        // ast_BuildDtorCall.
        ast_DeleteTree(instance);
        return nullptr;
    }
    AST_NODE* call = ast_NewCall(ctor, nullptr);
    if (!attach(call, instance)) {
        ast_DeleteTree(call);
        return nullptr;
    }
    // the temporaries of default arguments die right after the call: it is
    // often the body of a loop over elements, run once per element
    ast_TempOwnerPush(nullptr);
    // Parameter 0 is the instance attached above. Attaching null fills each of the others with its
    // default.
    for (int64_t i = 1; i < ctor->proc.paramcount; ++i) {
        if (!attach(call, nullptr)) {
            // The owner pushed above has to be popped on this path too, otherwise later
            // temporaries would be registered with it.
            ast_TempsDetachOwner(ast_TempOwnerPop());
            ast_DeleteTree(call);
            return nullptr;
        }
    }
    return ast_Link(call, ast_BuildTempDtors(ast_TempOwnerPop()), 0);
}

AST_NODE* ast_BuildDtorCall(SYMBOL* udt, AST_NODE* instance, bool noVirtual) {
    SYMBOL* dtor = sym_UdtGetDtor(udt);
    if (!dtor) {
        ast_DeleteTree(instance);
        return nullptr;
    }
    // With noVirtual the destructor of exactly this type runs. Dispatch would pick the destructor
    // of the object's actual type, which may be a derived one.
    AST_NODE* ptr = !noVirtual ? ast_BuildVirtualProcPtr(dtor, instance) : nullptr;
    AST_NODE* call = ast_NewCall(dtor, ptr);
    if (!attach(call, instance)) {
        ast_DeleteTree(call);
        return nullptr;
    }
    return call;
}

AST_NODE* ast_CallSetInstance(AST_NODE* call, AST_NODE* instance) {
    if (call) ast_ReplaceInstanceArg(call, instance, -1);
    return call;
}

AST_NODE* ast_BuildCtorCallFromValue(SYMBOL* udt, AST_NODE* value, int64_t argMode, bool* isCtor) {
    int64_t err = 0;
    // There are three outcomes. A matching constructor gives a call and isCtor true, no match
    // without an error returns the value unchanged with isCtor false, and an error is reported and
    // gives null.
    SYMBOL* ctor = sym_FindCtorOverload(udt, value, argMode, err, 0);
    if (!ctor) {
        if (isCtor) *isCtor = false;
        if (err == 0) return value;
        err_ReportParamError(sym_UdtGetCtor(udt), 0, nullptr, err);
        return nullptr;
    }
    // A constructor that is not accessible is reported, but the call is still built so that
    // compilation can continue.
    if (!sym_CheckAccess(ctor)) err_Report(205);
    AST_NODE* call = ast_NewCall(ctor, nullptr);
    // The null instance takes parameter 0 and the value parameter 1, which is why the defaults
    // below start at 2.
    if (!attach(call, ast_NullInstanceOf(udt), SYM_PARAM_MODE_BYVAL) || !attach(call, value, argMode)) {
        ast_DeleteTree(call);
        if (isCtor) *isCtor = false;
        return nullptr;
    }
    for (int64_t i = 2; i < ctor->proc.paramcount; ++i) {
        if (!attach(call, nullptr)) {
            ast_DeleteTree(call);
            if (isCtor) *isCtor = false;
            return nullptr;
        }
    }
    if (isCtor) *isCtor = true;
    return call;
}

AST_NODE* ast_UnwrapCallCtor(AST_NODE* callctor) {
    AST_NODE* call = callctor->l;
    AST_NODE* obj = callctor->r;
    SYMBOL* temp = obj ? obj->sym : nullptr;
    // The node is emptied first, so that deleting it at the end does not reach the call being
    // returned.
    callctor->l = callctor->r = nullptr;
    // The call still refers to the temporary as its instance. That reference must be replaced
    // before the temporary's symbol is deleted.
    if (call) ast_ReplaceInstanceArg(call, ast_NullInstanceOf(callctor->subtype), SYM_PARAM_MODE_BYVAL);
    ast_DeleteTree(obj);
    if (temp) {
        // The temporary is taken off the list of temporaries before its symbol goes, so no
        // destructor is later built for a deleted symbol.
        ast_TempForget(temp);
        sym_DeleteSymbol(temp, false);
    }
    ast_DelNode(callctor);
    return call;
}

AST_NODE* ast_BuildCtorFromValue(SYMBOL* tempVar, AST_NODE* value, int64_t argMode, bool* isCtor) {
    // A value that is itself a construction of the same type needs no temporary and no copy: its
    // constructor call is reused and can be aimed at the target directly.
    if (value && value->cls == AST_CLASS_CALLCTOR && value->subtype == tempVar->subtype) {
        if (isCtor) *isCtor = true;
        return ast_UnwrapCallCtor(value);
    }
    return ast_BuildCtorCallFromValue(tempVar->subtype, value, argMode, isCtor);
}

// ---- destruction ----------------------------------------------------------------------------------

AST_NODE* ast_BuildValueDtor(AST_NODE* tree) {
    // Consumes the tree in every case. A type without a destructor just has its tree deleted, and
    // null tells the caller that there is nothing to emit.
    if (!tree) return nullptr;
    if (dtype_Type(tree->dtype) == DTYPE_BASE_STRING) return rtl_StrDelete(tree);
    if (dtype_Type(tree->dtype) == DTYPE_BASE_UDT && sym_TypeHasDtor(tree->dtype, tree->subtype))
        return ast_BuildDtorCall(tree->subtype, tree, false);
    ast_DeleteTree(tree);
    return nullptr;
}

AST_NODE* ast_BuildVarDtorCall(SYMBOL* var, bool checkAccess) {
    if (!var) return nullptr;
    // Arrays are handled before the type tests, because their elements have to be destroyed as a
    // whole by the runtime.
    if (var->var.dims != 0) {
        AST_NODE* array = ast_NewNidxArray(varOf(var));
        return rtl_ArrayErase(array, (var->attrib & SYM_ATTR_DYNAMIC) != 0, checkAccess);
    }
    DTYPE plain = dtype_Type(var->dtype);
    // A pointer to WSTRING is treated as owning its characters, as the temporary in
    // ast_BuildWstrTempCopy does, so it must not be passed here if it merely borrows them.
    if (plain == DTYPE_BASE_STRING || plain == dtype_Make(DTYPE_BASE_WSTRING, 1)) return rtl_StrDelete(varOf(var));
    if (!sym_SymbHasDtor(var)) return nullptr;
    SYMBOL* dtor = sym_UdtGetDtor(var->subtype);
    if (checkAccess && dtor && !sym_CheckAccess(dtor)) err_Report(206);
    return ast_BuildDtorCall(var->subtype, varOf(var), false);
}

AST_NODE* ast_BuildTypeIniOfSymbol(SYMBOL* var) {
    AST_NODE* ini = ast_TypeIniBegin(var->dtype, var->subtype, false, 0);
    // A plain variable has no element count, so it is initialised as a single element.
    ast_TypeIniAddCtorList(ini, var, var->var.elements > 0 ? var->var.elements : 1, DTYPE_INVALID, nullptr);
    return ast_TypeIniEnd(ini, false);
}
