// Arguments: attaching one argument to a call and converting it for the
// parameter it meets, by passing mode and by the types involved.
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

// Recursion guards of the CAST application and the constructor route.
int64_t castGuard = 0;
// Above 0 only while ast_ArgUdtViaCtor builds a constructor call. That function refuses during
// this time, so an argument of the constructor cannot start another constructor conversion.
// castGuard limits the CAST route of ast_ArgConvertForParam in the same way.
int64_t ctorGuard = 0;

// Judged by call.dropResult alone; a null call counts as not being one.
bool isRtlCall(const AST_NODE* call) { return call && call->call.dropResult; }

// A pointer to a string type is not a string here, so ZSTRING PTR gives false while ZSTRING gives
// true.
bool isStringBase(DTYPE t) {
    if (dtype_IsPtr(t)) return false;
    int64_t b = dtype_Base(t);
    return b == DTYPE_BASE_ZSTRING || b == DTYPE_BASE_WSTRING || b == DTYPE_BASE_STRING || b == DTYPE_BASE_FIXSTRING;
}

// Returns false in every case, so that callers can report and fail in one expression, also after
// ||.
bool typeMismatch() {
    err_Report(58);
    return false;
}

bool isBitfieldAccess(const AST_NODE* n) {
    return n && n->cls == AST_CLASS_FIELD && n->sym && n->sym->var.bitwidth > 0;
}

const AST_NODE* skipRetype(const AST_NODE* n) { return ast_SkipPlainRetypeConv(const_cast<AST_NODE*>(n)); }

bool isCallNode(const AST_NODE* n) { return n && n->cls == AST_CLASS_CALL; }

// The argument's position for messages: 0 for the instance.
int64_t argPosition(const AST_NODE* call, const SYMBOL* param) {
    if (param && (param->attrib & SYM_ATTR_INSTANCEPARAM)) return 0;
    // argCount is raised only after an argument has been converted, so with two attached the one
    // in progress is number 3.
    return call->call.argCount + 1;
}

// A new temporary of the type, registered for destruction.
SYMBOL* newTemp(DTYPE dtype, SYMBOL* subtype) {
    // Unlike storeInTemp, which leaves its temporary unregistered, this is for types whose
    // temporaries have to be destroyed.
    SYMBOL* temp = sym_AddTempVar(dtype, subtype);
    if (temp) ast_TempRegister(temp);
    return temp;
}

AST_NODE* tempVar(SYMBOL* temp) { return ast_NewVar(temp, 0, DTYPE_INVALID, nullptr); }

// The argument stored into a new temporary of its type; the assignment
// yields the temporary.
AST_NODE* storeInTemp(AST_NODE* expr, int64_t options) {
    // If no temporary can be made or the assignment is refused, the expression itself comes back,
    // so the result is not proof of a store.
    SYMBOL* temp = sym_AddTempVar(expr->dtype, expr->subtype);
    if (!temp) return expr;
    AST_NODE* assign = ast_NewAssign(tempVar(temp), expr, options);
    return assign ? assign : expr;
}

}  // namespace

// ---- helpers of the passing routes ----------------------------------------------------------------

void ast_ArgPassAddress(SYMBOL* param, AST_NODE* arg) {
    // Expects something whose address can be taken; callers with a mere value put it into a
    // temporary first. Plain retypes are removed because the address is converted to the
    // parameter's pointer type anyway.
    AST_NODE* expr = ast_RemovePlainRetypeConv(arg->l);
    AST_NODE* addr = ast_NewAddressOf(expr);
    AST_NODE* conv = ast_NewConversion(ast_AddrOfType(param->dtype), param->subtype, addr, AST_CONVOPT_NOCONSTWARN,
                                       nullptr);
    arg->l = conv ? conv : addr;
    // The argument is now the address itself, which travels as an ordinary value. Later steps must
    // therefore not take its address a second time.
    arg->arg.mode = SYM_PARAM_MODE_BYVAL;
}

void ast_ArgPassByrefAddress(SYMBOL*, SYMBOL* param, AST_NODE* arg, bool warn) {
    const AST_NODE* c = skipRetype(arg->l);
    // A call that yields a string is left as it is, with no address taken and its mode unchanged.
    if (isCallNode(c) && isStringBase(c->dtype)) return;
    // a variable only retyped to the parameter's type is passed itself
    if (!ast_IsAddressable(const_cast<AST_NODE*>(c))) {
        // The callee's changes would land in the temporary, so the caller may ask for a warning;
        // constants are exempt.
        if (warn && arg->l->cls != AST_CLASS_CONST) err_ReportWarning(50);
        arg->l = storeInTemp(arg->l, AST_ASSIGNOPT_INIT | AST_ASSIGNOPT_NOCHECK);
    }
    ast_ArgPassAddress(param, arg);
}

AST_NODE* ast_ArgToStrTemp(AST_NODE* call, AST_NODE* expr, bool copyBack) {
    SYMBOL* temp = newTemp(DTYPE_BASE_STRING, nullptr);
    if (!temp) return expr;
    if (copyBack) ast_CallAddCopyBack(call, temp, expr);
    // The temporary is cleared first, because a string assignment must not meet an uninitialised
    // descriptor.
    AST_NODE* fill = ast_Link(ast_BuildVarClear(temp), rtl_StrAssign(tempVar(temp), expr, false), 0);
    // Link option 2 makes the right side, the temporary, the value of the whole tree; the fill
    // runs for its effect.
    return ast_Link(fill, tempVar(temp), 2);
}

AST_NODE* ast_ArgWstrCallToTemp(AST_NODE*, AST_NODE* expr) {
    constexpr DTYPE kWstrPtr = dtype_Make(DTYPE_BASE_WSTRING, 1);
    SYMBOL* temp = sym_AddTempVar(kWstrPtr, nullptr);
    if (!temp) return expr;
    // The state flag is set before the temporary is registered for destruction.
    temp->state |= AST_VARSTATE_OWNSWSTR;
    ast_TempRegister(temp);
    // The call is retyped to a pointer so that the assignment stores the returned pointer and does
    // not copy the text.
    ast_SetTreeType(expr, kWstrPtr, nullptr);
    AST_NODE* assign = ast_NewAssign(tempVar(temp), expr, AST_ASSIGNOPT_INIT);
    return assign ? assign : expr;
}

void ast_ArgToCharPtr(AST_NODE* call, AST_NODE* arg, bool force) {
    // Calls recognised by isRtlCall keep their string arguments as they are unless the caller
    // forces the conversion.
    if (!force && isRtlCall(call)) return;
    AST_NODE* expr = arg->l;
    if (dtype_IsPtr(expr->dtype)) return;
    switch (dtype_Base(expr->dtype)) {
        case DTYPE_BASE_STRING:
            // A string returned by a call goes into a registered temporary first, and the data
            // pointer is taken from that.
            if (isCallNode(expr)) expr = ast_ArgToStrTemp(call, expr, false);
            arg->l = ast_BuildStrDataPtr(expr);
            break;
        case DTYPE_BASE_FIXSTRING: {
            // No copy is made: the address of the fixed string is only retyped to ZSTRING PTR.
            AST_NODE* addr = ast_NewAddressOf(expr);
            AST_NODE* conv = ast_NewConversion(dtype_Make(DTYPE_BASE_ZSTRING, 1), nullptr, addr,
                                               AST_CONVOPT_NOCHECK | AST_CONVOPT_NOCONSTWARN, nullptr);
            arg->l = conv ? conv : addr;
            break;
        }
        case DTYPE_BASE_ZSTRING: arg->l = ast_NewAddressOf(expr); break;
        case DTYPE_BASE_WSTRING:
            arg->l = isCallNode(expr) ? ast_ArgWstrCallToTemp(call, expr) : ast_NewAddressOf(expr);
            break;
        default: break;
    }
}

// Chooses between passing a string itself and passing a temporary STRING. By reference, a STRING
// variable goes as it is and a fixed string goes through a temporary with copy-back. A ZSTRING
// given to an ordinary call gets a temporary without copy-back, and so does every string passed by
// value.
AST_NODE* ast_ArgStringToTemp(AST_NODE* call, SYMBOL* param, AST_NODE* expr) {
    bool byref = param->param.mode == SYM_PARAM_MODE_BYREF;
    int64_t base = dtype_Base(expr->dtype);
    if (isRtlCall(call) && byref) {
        // For these calls a ZSTRING or fixed string gets a temporary descriptor from the runtime
        // helper instead of a STRING variable.
        if (base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_FIXSTRING) return rtl_StrAllocTempDesc(expr);
        if (base == DTYPE_BASE_STRING && isCallNode(expr)) return expr;
    }
    bool copyBack = false;
    if (byref) {
        if (base == DTYPE_BASE_STRING && !isCallNode(expr)) return expr;
        if (base == DTYPE_BASE_FIXSTRING) copyBack = true;
    }
    return ast_ArgToStrTemp(call, expr, copyBack);
}

bool ast_ArgStringParam(AST_NODE* call, SYMBOL* param, AST_NODE* arg) {
    if (!isStringBase(arg->l->dtype)) return typeMismatch();
    AST_NODE* expr = ast_ArgStringToTemp(call, param, arg->l);
    if (!expr) return typeMismatch();
    arg->l = expr;
    if (param->param.mode == SYM_PARAM_MODE_BYREF) {
        // A call result that was let through unchanged has no address to take; everything else is
        // passed by address.
        if (!isCallNode(expr)) ast_ArgPassAddress(param, arg);
    } else {
        // By value also means an address here: that of the temporary copy, so the callee does not
        // touch the caller's string.
        ast_ArgPassAddress(param, arg);
    }
    return true;
}

void ast_ArgByrefAny(AST_NODE* call, SYMBOL* param, AST_NODE* arg) {
    AST_NODE* expr = arg->l;
    // An explicit BYVAL means the value is already the address to hand over; only strings still
    // have to become character pointers.
    if (arg->arg.mode == SYM_PARAM_MODE_BYVAL) {
        if (isStringBase(expr->dtype)) ast_ArgToCharPtr(call, arg, false);
        return;
    }
    bool qb = core_GetOption(CORE_OPT_LANG) == DIALECT_QB;
    // Outside the QB dialect a constant or an OFFSET node is passed on untouched, while any other
    // expression goes by address. In QB constants go by address too, through a temporary.
    if (qb || (expr->cls != AST_CLASS_CONST && expr->cls != AST_CLASS_OFFSET))
        ast_ArgPassByrefAddress(call->sym, param, arg, true);
}

// Applies promotions like those of C for variable arguments: small integers widen to 4 bytes and
// SINGLE becomes DOUBLE. Strings are passed as character pointers, and classes not handled here
// are an error.
bool ast_ArgVararg(AST_NODE* call, SYMBOL*, AST_NODE* arg) {
    AST_NODE* expr = arg->l;
    DTYPE t = expr->dtype;
    switch (dtype_Info(t).cls) {
        case DTYPE_CLASS_INTEGER: {
            int64_t base = dtype_Base(t);
            // ZSTRING and WSTRING can fall into the integer class, so they are sorted out before
            // the size is looked at.
            if (!dtype_IsPtr(t) && (base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_WSTRING)) {
                ast_ArgToCharPtr(call, arg, false);
            } else if (dtype_Info(t).size < 4) {
                // The sign decides the wide type: a signed 2-byte value becomes LONG, an unsigned
                // 1-byte value ULONG.
                DTYPE wide = dtype_Info(t).isSigned ? DTYPE(DTYPE_BASE_LONG) : DTYPE(DTYPE_BASE_ULONG);
                if (AST_NODE* conv = ast_NewConversion(wide, nullptr, expr, 0, nullptr)) arg->l = conv;
            }
            return true;
        }
        case DTYPE_CLASS_FLOAT:
            if (dtype_Type(t) == DTYPE_BASE_SINGLE)
                if (AST_NODE* conv = ast_NewConversion(DTYPE_BASE_DOUBLE, nullptr, expr, 0, nullptr)) arg->l = conv;
            return true;
        case DTYPE_CLASS_STRING: ast_ArgToCharPtr(call, arg, false); return true;
        default: return typeMismatch();
    }
}

// ---- records ------------------------------------------------------------------------------------------

bool ast_ArgUdtByval(SYMBOL* param, AST_NODE* arg) {
    SYMBOL* udt = param->subtype;
    AST_NODE* expr = arg->l;
    // A trivial record is passed as plain bytes; any other is built in a temporary of the
    // parameter's type and passed by address.
    if (sym_UdtIsTrivial(udt)) {
        if (isCallNode(expr) && expr->sym) {
            SYMBOL* proc = expr->sym;
            if (!expr->call.resultTemp) {
                // a record that comes back in registers is passed as that value
                ast_SetTreeType(expr, proc->proc.realtype, proc->proc.realsubtype);
                return true;
            }
            // The call delivers its record through a result temporary, so the argument becomes an
            // access to that temporary.
            arg->l = ast_CallResultViaTemp(expr);
        }
        // Gives the number of bytes to pass. The register route above returns before this line and
        // leaves the 0 set when the argument was attached.
        arg->arg.udtLen = sym_TypeLength(param->dtype, udt);
        return true;
    }
    SYMBOL* temp = newTemp(param->dtype, udt);
    if (!temp) return typeMismatch();
    AST_NODE* fill = nullptr;
    if (expr->cls == AST_CLASS_TYPEINI) {
        fill = ast_TypeIniFlushToSymbol(temp, expr, false, AST_ASSIGNOPT_INIT);
    } else {
        bool isCtor = false;
        AST_NODE* ctor = ast_BuildCtorFromValue(temp, expr, arg->arg.mode, &isCtor);
        // isCtor tells whether the returned tree is a constructor call. Such a call needs the
        // temporary as its instance, while any other result is simply assigned to it.
        if (isCtor && ctor) fill = ast_NewCtorCall(ast_CallSetInstance(ctor, tempVar(temp)), tempVar(temp));
        else fill = ast_NewAssign(tempVar(temp), ctor ? ctor : expr, AST_ASSIGNOPT_INIT);
    }
    if (!fill) return typeMismatch();
    arg->l = ast_Link(fill, tempVar(temp), 2);
    ast_ArgPassAddress(param, arg);
    return true;
}

// Returns false without reporting when no constructor fits, so the caller can try a conversion or
// report the mismatch itself.
bool ast_ArgUdtViaCtor(SYMBOL* param, AST_NODE* arg) {
    SYMBOL* udt = param->subtype;
    if (!sym_TypeHasCtor(param->dtype, udt) || ctorGuard > 0) return false;
    SYMBOL* temp = sym_AddTempVar(param->dtype, udt);
    if (!temp) return false;
    ++ctorGuard;
    bool isCtor = false;
    AST_NODE* ctor = ast_BuildCtorFromValue(temp, arg->l, arg->arg.mode, &isCtor);
    --ctorGuard;
    if (!isCtor || !ctor) return false;
    // Registered only once a constructor has been found, so that a temporary left unfilled by a
    // failed attempt is not destroyed.
    ast_TempRegister(temp);
    arg->l = ast_NewCtorCall(ast_CallSetInstance(ctor, tempVar(temp)), tempVar(temp));
    // By value, the built record takes the ordinary route for records, including the choice
    // between bytes and a temporary copy.
    if (param->param.mode == SYM_PARAM_MODE_BYVAL) return ast_ArgUdtByval(param, arg);
    ast_ArgPassAddress(param, arg);
    return true;
}

bool ast_ArgUdtParam(SYMBOL* param, AST_NODE* arg) {
    AST_NODE* expr = arg->l;
    bool isRecord = dtype_Type(expr->dtype) == DTYPE_BASE_UDT;
    if (isRecord && expr->subtype != param->subtype) {
        // A derived record is converted to its base before constructors are considered. An
        // unrelated record tries a constructor first and a conversion only after that.
        if (sym_IsDerivedFrom(expr->subtype, param->subtype) > 0) {
            AST_NODE* conv = ast_NewConversion(param->dtype, param->subtype, expr, 0, nullptr);
            if (!conv) return typeMismatch();
            arg->l = conv;
        } else if (!ast_ArgUdtViaCtor(param, arg)) {
            AST_NODE* conv = ast_NewConversion(param->dtype, param->subtype, expr, 0, nullptr);
            if (!conv) return typeMismatch();
            arg->l = conv;
        } else {
            // ast_ArgUdtViaCtor has already passed the argument completely; going on would take an
            // address of the address.
            return true;
        }
    } else if (!isRecord) {
        return ast_ArgUdtViaCtor(param, arg) || typeMismatch();
    }
    if (param->param.mode != SYM_PARAM_MODE_BYREF) return ast_ArgUdtByval(param, arg);
    const AST_NODE* c = skipRetype(arg->l);
    // A plain variable or a call with a result temporary has a place in memory, so its address can
    // be passed directly.
    if (!isCallNode(c) || c->call.resultTemp) {
        ast_ArgPassAddress(param, arg);
        return true;
    }
    // a record that comes back in registers: stored, and the store's address passed
    SYMBOL* temp = sym_AddTempVar(arg->l->dtype, arg->l->subtype);
    if (!temp) return typeMismatch();
    AST_NODE* store = ast_NewAssign(ast_BuildFieldAccess(temp, nullptr, 0), arg->l,
                                    AST_ASSIGNOPT_INIT | AST_ASSIGNOPT_NOOVERLOAD);
    if (!store) return typeMismatch();
    arg->l = ast_Link(store, ast_NewAddressOf(tempVar(temp)), 2);
    arg->arg.mode = SYM_PARAM_MODE_BYVAL;
    return true;
}

// ---- arrays by descriptor -------------------------------------------------------------------------------

bool ast_ArgDimsMatch(const SYMBOL* param, const SYMBOL* array) {
    int64_t want = param->param.dims;
    int64_t have = array->var.dims;
    // -1 on either side matches any count: 2 against -1 passes, 2 against 3 fails.
    return want == have || want == -1 || have == -1;
}

// A fixed-size array inside a record gets a descriptor built at the call, filled from the field
// access that names the particular object.
AST_NODE* ast_ArgArrayDescTemp(AST_NODE* field) {
    SYMBOL* array = field->sym;
    SYMBOL* desctype = sym_ArrayDescType(array->var.dims, array->dtype, array->subtype);
    // declared by its DECL alone: not one of the temporaries every block
    // declares for itself
    int64_t options = (coreEnv.dialectFeatures & DIALECT_FEAT_SCOPE) ? SYM_NEWOPT_NONE : SYM_NEWOPT_PROCSCOPE;
    SYMBOL* desc = sym_AddTempVarEx(DTYPE_BASE_UDT, desctype, options);
    if (!desc) return nullptr;
    AST_NODE* decl = ast_NewDeclaration(desc, false);
    AST_NODE* ini = ast_BuildArrayDescIni(desc, array, field);
    AST_NODE* fill = ast_TypeIniFlushToSymbol(desc, ini, false, AST_ASSIGNOPT_INIT);
    AST_NODE* addr = ast_NewAddressOf(tempVar(desc));
    // Option 1 makes the left side, the address, the value of the tree; declaration and fill are
    // linked to it for their effect, the declaration first.
    return ast_Link(addr, ast_Link(decl, fill, 0), 1);
}

bool ast_ArgByDesc(AST_NODE* call, SYMBOL* param, AST_NODE* arg) {
    // An explicit BYVAL is accepted without any check and the expression is passed unchanged.
    if (arg->arg.mode == SYM_PARAM_MODE_BYVAL) return true;
    AST_NODE* expr = arg->l;
    bool nidx = expr->cls == AST_CLASS_NIDXARRAY;
    AST_NODE* array = nidx ? expr->l : expr;
    if (!array || !array->sym) return false;
    SYMBOL* sym = array->sym;
    if (dtype_Type(param->dtype) != DTYPE_BASE_ANY && !isRtlCall(call)) {
        const DTYPE_INFO& a = dtype_Info(array->dtype);
        const DTYPE_INFO& p = dtype_Info(param->dtype);
        // Element class and length must both agree, so a LONG array does not fit a SINGLE
        // parameter although both are 4 bytes wide. ANY parameters and calls recognised by
        // isRtlCall skip this test.
        if (a.cls != p.cls || sym_TypeLength(array->dtype, array->subtype) != sym_TypeLength(param->dtype, param->subtype))
            return false;
        if (dtype_Type(array->dtype) == DTYPE_BASE_UDT && dtype_Type(param->dtype) == DTYPE_BASE_UDT &&
            array->subtype != param->subtype)
            return typeMismatch();
    }
    if (!ast_ArgDimsMatch(param, sym)) return false;
    if (array->cls == AST_CLASS_VAR) {
        if (sym->attrib & SYM_ATTR_PARAMBYDESC) {
            // The parameter variable already holds the descriptor's address, so it is only retyped
            // to a descriptor pointer and its own address is not taken.
            ast_SetTreeType(array, dtype_Make(DTYPE_BASE_UDT, 1), sym->var.desctype);
        } else {
            SYMBOL* desc = sym->var.descvar;
            if (!desc) return false;
            array = ast_NewAddressOf(ast_NewVar(desc, 0, DTYPE_INVALID, nullptr));
            // The descriptor's address replaces the whole expression; the null then keeps the
            // unwrapping below from touching freed nodes.
            ast_DeleteTree(expr);
            expr = nullptr;
        }
        if (expr && nidx) {
            // The array is unlinked before its wrapper node is deleted, because it lives on as the
            // argument.
            expr->l = nullptr;
            ast_DelNode(expr);
        }
        arg->l = array;
        return true;
    }
    if (array->cls == AST_CLASS_FIELD) {
        if (sym->attrib & SYM_ATTR_DYNAMIC) {
            // The field of a dynamic array is itself the descriptor, so retyping it and taking its
            // address is enough.
            ast_SetTreeType(array, DTYPE_BASE_UDT, sym->var.desctype);
            if (nidx) {
                expr->l = nullptr;
                ast_DelNode(expr);
            }
            arg->l = ast_NewAddressOf(array);
            return true;
        }
        if (nidx) {
            expr->l = nullptr;
            ast_DelNode(expr);
            AST_NODE* tree = ast_ArgArrayDescTemp(array);
            if (!tree) return false;
            arg->l = tree;
            return true;
        }
    }
    return false;
}

// ---- attaching and converting -------------------------------------------------------------------------------

AST_NODE* ast_ArgDefault(SYMBOL* param) {
    AST_NODE* d = param ? param->param.defval : nullptr;
    if (!d) return nullptr;
    // The default is cloned because the parameter keeps its tree for further calls.
    if (d->cls == AST_CLASS_TYPEINI) return ast_TypeIniSimplify(ast_TypeIniClone(d));
    return ast_CloneTree(d);
}

bool ast_ArgConvertForParam(AST_NODE* call, SYMBOL* param, AST_NODE* arg) {
    // Concatenations are lowered before anything else, so that the checks below see the type of
    // the final tree.
    arg->l = ast_LowerStringConcat(arg->l);
    if (!arg->l) return typeMismatch();
    int64_t mode = param->param.mode;
    DTYPE pt = dtype_Type(param->dtype);

    switch (mode) {
        case SYM_PARAM_MODE_BYDESC: return ast_ArgByDesc(call, param, arg) || typeMismatch();
        case SYM_PARAM_MODE_VARARG: return ast_ArgVararg(call, param, arg);
        case SYM_PARAM_MODE_BYREF:
            if (pt == DTYPE_BASE_ANY) {
                ast_ArgByrefAny(call, param, arg);
                return true;
            }
            if (arg->arg.mode == SYM_PARAM_MODE_BYVAL) {
                const DTYPE_INFO& info = dtype_Info(arg->l->dtype);
                // With an explicit BYVAL the value stands for the address, so it must be an
                // integer class value of pointer width.
                if (info.cls != DTYPE_CLASS_INTEGER || info.size != coreEnv.pointerSize) return typeMismatch();
                return true;
            }
            // A bitfield has no address of its own and cannot be passed by reference.
            if (isBitfieldAccess(arg->l)) return typeMismatch();
            break;
        default: break;
    }

    DTYPE at = dtype_Type(arg->l->dtype);
    if (at == DTYPE_BASE_UDT) {
        int64_t err = 0;
        // For a record parameter by value, a matching constructor of the parameter's type is
        // preferred to a CAST of the argument.
        if (mode == SYM_PARAM_MODE_BYVAL && pt == DTYPE_BASE_UDT &&
            sym_FindCtorOverload(param->subtype, arg->l, SYM_PARAM_MODE_BYVAL, err, 0))
            return ast_ArgUdtParam(param, arg);
        if (castGuard == 0) {
            err = 0;
            if (SYMBOL* cast = sym_FindCastOverload(param->dtype, param->subtype, arg->l, err, 0)) {
                ++castGuard;
                AST_NODE* c = ast_BuildCtorCall(cast, arg->l);
                --castGuard;
                // a refused call took the operand
                arg->l = c;
                if (!c) return typeMismatch();
                // The type is read again because the remaining checks must judge the result of the
                // CAST and no longer the record.
                at = dtype_Type(c->dtype);
            }
        }
    }

    if (pt == DTYPE_BASE_STRING) return ast_ArgStringParam(call, param, arg);
    if ((pt == DTYPE_BASE_ZSTRING || pt == DTYPE_BASE_WSTRING) && !isStringBase(arg->l->dtype)) return typeMismatch();
    if (pt == DTYPE_BASE_UDT) return ast_ArgUdtParam(param, arg);

    if (isStringBase(arg->l->dtype)) {
        int64_t pbase = dtype_Base(pt);
        // Accepts ZSTRING, WSTRING and one pointer level to them; ZSTRING PTR PTR has two levels
        // and is refused.
        bool charParam = dtype_Ptrs(pt) <= 1 && (pbase == DTYPE_BASE_ZSTRING || pbase == DTYPE_BASE_WSTRING);
        if (!charParam) return typeMismatch();
        if (pbase == DTYPE_BASE_ZSTRING && dtype_Base(at) == DTYPE_BASE_WSTRING) {
            AST_NODE* narrow = rtl_ToStr(arg->l, false);
            if (!narrow) return typeMismatch();
            arg->l = narrow;
        } else if (pbase == DTYPE_BASE_WSTRING && dtype_Base(at) != DTYPE_BASE_WSTRING) {
            // The text is converted to the parameter's character width before its address is
            // taken: a STRING for a WSTRING PTR parameter goes through rtl_ToWstr, a WSTRING for a
            // ZSTRING PTR through rtl_ToStr.
            AST_NODE* wide = rtl_ToWstr(arg->l);
            if (!wide) return typeMismatch();
            arg->l = wide;
        }
        ast_ArgToCharPtr(call, arg, true);
        // A parameter that is not a pointer needs the characters, so the pointer is wrapped in a
        // DEREF. When an address is needed later, ast_NewAddressOf folds that DEREF at offset 0
        // back to the pointer.
        if (!dtype_IsPtr(pt)) arg->l = ast_NewDeref(arg->l, DTYPE_INVALID, nullptr, 0);
        at = dtype_Type(arg->l->dtype);
    } else if (at == DTYPE_BASE_UDT) {
        return typeMismatch();
    }

    // warnings about the kind of the value
    DTYPE ptFull = param->dtype;
    DTYPE atFull = arg->l->dtype;
    bool penum = dtype_Base(pt) == DTYPE_BASE_ENUM && !dtype_IsPtr(pt);
    bool aenum = dtype_Base(at) == DTYPE_BASE_ENUM && !dtype_IsPtr(at);
    if ((penum || aenum) && dtype_Info(ptFull).cls != dtype_Info(atFull).cls) err_ReportWarning(5);
    if (dtype_IsPtr(at) && !dtype_IsPtr(pt)) {
        err_ReportWarning(2);
    } else if (dtype_IsPtr(pt) && !ast_IsPtrCompatible(param->dtype, param->subtype, mode, arg->l)) {
        if (!dtype_IsPtr(at)) {
            err_ReportWarning(1);
        } else if (dtype_Base(pt) == DTYPE_BASE_UDT && dtype_Base(at) == DTYPE_BASE_UDT &&
                   sym_IsDerivedFrom(param->subtype, arg->l->subtype) > 0) {
            err_Report(24);
            return false;
        } else {
            err_ReportWarning(3);
        }
    }

    if (pt != at || param->subtype != arg->l->subtype) {
        if (mode == SYM_PARAM_MODE_BYREF) {
            const DTYPE_INFO& p = dtype_Info(pt);
            const DTYPE_INFO& a = dtype_Info(at);
            bool differs = p.cls != a.cls || sym_TypeLength(pt, param->subtype) != sym_TypeLength(at, arg->l->subtype);
            // By reference the callee works on the variable's own memory, so class and length must
            // agree. A SINGLE variable for a DOUBLE parameter is refused, while a computed SINGLE
            // value is converted and passed through a temporary.
            if (differs && ast_IsAddressable(ast_SkipPlainRetypeConv(arg->l))) return typeMismatch();
        }
        AST_NODE* conv = ast_NewConversion(param->dtype, param->subtype, arg->l, 0, nullptr);
        if (!conv) {
            err_Report(24);
            return false;
        }
        arg->l = conv;
    }
    // Comes last, because the conversion above works on the value and not on its address.
    if (mode == SYM_PARAM_MODE_BYREF) ast_ArgPassByrefAddress(call->sym, param, arg, false);
    return true;
}

// Takes over expr and returns the attached node, or null on failure. A null expr asks for the
// parameter's default value.
AST_NODE* ast_AddArgument(AST_NODE* call, AST_NODE* expr, DTYPE dtype, int64_t mode) {
    if (!call || !call->sym) {
        ast_DeleteTree(expr);
        return nullptr;
    }
    SYMBOL* proc = call->sym;
    // Once paramcount arguments are attached, each further one meets the last parameter: with two
    // parameters, arguments 3 and 4 both use the second.
    SYMBOL* param = call->call.argCount < proc->proc.paramcount ? call->call.nextParam : proc->proc.params.tail;
    if (!param) {
        ast_DeleteTree(expr);
        return nullptr;
    }
    if (!expr) {
        expr = ast_ArgDefault(param);
        if (!expr) return nullptr;
    }
    if (dtype == DTYPE_INVALID) dtype = expr->dtype;

    int64_t position = argPosition(call, param);
    bool instance = (param->attrib & SYM_ATTR_INSTANCEPARAM) != 0;
    // Const rules are checked before the node is attached, so a refused argument leaves the call
    // unchanged. Procedures flagged NOTHISCHECK skip this for the instance only.
    if (!((proc->pattrib & SYM_PROC_FLAGS_NOTHISCHECK) && instance)) {
        int64_t depth = 0;
        if (!sym_CheckConstAssign(param->dtype, dtype, param->subtype, expr->subtype, param->param.mode, depth)) {
            err_ReportParamError(proc, instance ? 0 : position, nullptr, instance ? 276 : 181);
            ast_DeleteTree(expr);
            return nullptr;
        }
    }

    AST_NODE* arg = ast_NewNode(AST_CLASS_ARG, DTYPE_INVALID, nullptr);
    arg->sym = param;
    arg->l = expr;
    arg->arg.mode = mode;
    arg->arg.udtLen = 0;
    // The chain is built in passing order. Arguments 1, 2, 3 end up as 1, 2, 3 for PASCAL and as
    // 3, 2, 1 for the other conventions, where lastArg keeps pointing at the first one attached.
    if (proc->proc.callconv == SYM_CALLCONV_PASCAL) {
        if (call->call.lastArg) call->call.lastArg->r = arg;
        else call->r = arg;
        call->call.lastArg = arg;
    } else {
        arg->r = call->r;
        call->r = arg;
        if (!call->call.lastArg) call->call.lastArg = arg;
    }

    // Messages raised during the conversion refer to this procedure and position; the pop must
    // follow on success and failure alike.
    err_PushParamLocation(proc, -1, position, nullptr);
    bool ok = ast_ArgConvertForParam(call, param, arg);
    err_PopParamLocation();
    if (!ok) return nullptr;
    ++call->call.argCount;
    // Moves on only while parameters remain, so after the last one nextParam stays where it is.
    if (call->call.argCount < proc->proc.paramcount && call->call.nextParam)
        call->call.nextParam = call->call.nextParam->next;
    return arg;
}

bool ast_ReplaceInstanceArg(AST_NODE* call, AST_NODE* expr, int64_t mode) {
    if (!call || !call->sym) return false;
    SYMBOL* proc = call->sym;
    // Finds the argument attached first, which is the head of the chain for PASCAL and lastArg
    // otherwise.
    AST_NODE* first = proc->proc.callconv == SYM_CALLCONV_PASCAL ? call->r : call->call.lastArg;
    SYMBOL* param = proc->proc.params.head;
    if (!first || !param) {
        ast_DeleteTree(expr);
        return false;
    }
    ast_DeleteTree(first->l);
    first->l = expr;
    // Mode and length are reset because the earlier conversion may have changed them, for example
    // to BYVAL after taking an address; the new expression goes through the whole conversion
    // again.
    first->arg.mode = mode;
    first->arg.udtLen = 0;
    err_PushParamLocation(proc, -1, 0, nullptr);
    bool ok = ast_ArgConvertForParam(call, param, first);
    err_PopParamLocation();
    return ok;
}
