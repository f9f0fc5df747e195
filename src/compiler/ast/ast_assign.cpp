// Assignment: the one builder of every store (LET and CAST operators, string
// runtime calls, record block copies, plain ASSIGN nodes with a conversion of
// the source), the same rules as checks for the parser, and the ASSIGN loader.
#include "ast/ast_ops.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"

namespace {

int64_t classOf(DTYPE dt) { return dtype_Info(dt).cls; }
bool isUdtValue(DTYPE dt) { return dtype_Type(dt) == DTYPE_BASE_UDT; }
bool isType(const AST_NODE* n, int64_t base) { return dtype_Type(n->dtype) == base; }
bool isFloat(DTYPE dt) { return classOf(dt) == DTYPE_CLASS_FLOAT; }

// The construction of a record destination before an overloaded LET
// initialises it: its default constructor, or a clear of its bytes.
AST_NODE* constructDestination(AST_NODE* dst) {
    // The copy goes to the constructor or the clear because the caller hands dst itself to the LET
    // call afterwards; one tree cannot serve both.
    SYMBOL* udt = dst->subtype;
    AST_NODE* copy = ast_CloneTree(dst);
    if (sym_UdtGetDefCtor(udt)) return ast_BuildDefCtorCall(udt, copy);
    return ast_NewMemOp(AST_OP_MEMCLEAR, copy, nullptr, sym_TypeLength(dst->dtype, udt));
}

// Whether the values of a type initialiser may read the record it would be
// filled into in place (p = TYPE(p.y, p.x)): a destination reached through a
// pointer or a by-reference parameter may be anything the values read, and
// a call may read it too.
bool readsStorage(const AST_NODE* t) {
    // The walk goes down l and r and stops at the first node that reads storage. An initialiser of
    // constants alone, such as 1 + 2, gives false; one variable anywhere below gives true.
    if (!t) return false;
    switch (t->cls) {
        case AST_CLASS_VAR:
        case AST_CLASS_IDX:
        case AST_CLASS_FIELD:
        case AST_CLASS_DEREF: return true;
        default: return readsStorage(t->l) || readsStorage(t->r);
    }
}

// Answers in order of certainty: a call counts as a read at once, a destination of unknown
// identity makes every storage read count, and a destination with a known symbol counts only uses
// of that symbol. For a local p, TYPE(q.x, 1) gives false; for a by-reference parameter p it gives
// true, since q may be the same record.
bool iniMayReadDestination(AST_NODE* dst, AST_NODE* ini) {
    if (ast_TreeHasCall(ini)) return true;
    // Strips field accesses down to the object that holds them, so a.b.c is judged by a.
    AST_NODE* base = ast_SkipConvs(dst);
    while (base && base->cls == AST_CLASS_FIELD) base = ast_SkipConvs(base->l);
    if (!base || (base->cls != AST_CLASS_VAR && base->cls != AST_CLASS_IDX) || !base->sym ||
        (base->sym->attrib & (SYM_ATTR_PARAMBYREF | SYM_ATTR_PARAMBYDESC)))
        return readsStorage(ini);
    return ast_TreeUsesSymbol(base->sym, ini);
}

// The node takes the destination's type, and l and r hold destination and source in the order
// ast_LoadAssign reads them.
AST_NODE* newAssignNode(AST_NODE* dst, AST_NODE* src) {
    AST_NODE* n = ast_NewNode(AST_CLASS_ASSIGN, dst->dtype, dst->subtype);
    n->l = dst;
    n->r = src;
    return n;
}

// The record a pointer points to (pointer levels ignored), or null.
SYMBOL* pointeeUdt(const AST_NODE* n) {
    return dtype_IsPtr(n->dtype) && dtype_Base(n->dtype) == DTYPE_BASE_UDT && sym_IsUdtClass(n->subtype) ? n->subtype
                                                                                                     : nullptr;
}

// Steps 9 and 10 of the builder and the end of the checks: the pointer
// checks, then the source converted to the destination's type.
enum class Finish { Refused, Assign };

// The store of a character reached through a pointer, as its integer type.
void retypeCharSide(AST_NODE* n, DTYPE as) {
    // The subtype is cleared along with the type, because step 10 compares both when it decides
    // whether a conversion is needed.
    n->dtype = as;
    n->subtype = nullptr;
}

}  // namespace

// The types come apart from the nodes because ast_CheckAssign passes character types it has
// replaced only in its local copies. False refuses the assignment; warnings 4 and 5 let it go on.
// Constness is tested first, for pointers and non-pointers alike.
bool ast_AssignCheckPointers(AST_NODE* dst, DTYPE ddt, AST_NODE* src, DTYPE sdt) {
    int64_t depth = 0;
    if (!sym_CheckConstAssign(ddt, sdt, dst->subtype, src->subtype, 0, depth)) {
        err_Report(181);
        return false;
    }
    if (dtype_IsPtr(ddt)) {
        // A floating-point source is refused without a report here; the caller only sees false.
        if (isFloat(sdt)) return false;
        if (!ast_IsPtrCompatible(ddt, dst->subtype, 1, src)) {
            SYMBOL* dudt = pointeeUdt(dst);
            SYMBOL* sudt = pointeeUdt(src);
            // A pointer to a base record may not go into a pointer to a record derived from it:
            // the target need not be the derived type, so this is error 181 and not a warning.
            if (dudt && sudt && sym_IsDerivedFrom(dudt, sudt) > 0) {
                err_Report(181);
                return false;
            }
            // The warning is given only if a conversion exists. Otherwise the result is still
            // true, and the refusal is left to the conversion the callers try after this check.
            if (ast_IsConvertible(ddt, dst->subtype, src)) err_ReportWarning(4);
        }
        return true;
    }
    // Only a destination that is no pointer gets here: a floating-point one is refused, any other
    // one gets warning 5.
    if (dtype_IsPtr(sdt)) {
        if (isFloat(ddt)) return false;
        err_ReportWarning(5);
    }
    return true;
}

// Never refuses. Equal types and two different types of the integer class pass silently; an
// integer-class side against one of another class, such as a float, gives warning 5.
void ast_AssignCheckEnum(AST_NODE* dst, AST_NODE* src) {
    if (dtype_Type(dst->dtype) == dtype_Type(src->dtype)) return;
    if (classOf(dst->dtype) != DTYPE_CLASS_INTEGER || classOf(src->dtype) != DTYPE_CLASS_INTEGER)
        err_ReportWarning(5);
}

// Takes over both trees and returns the tree that does the copy. A record with a virtual-table
// pointer is copied from behind it, so the destination keeps its own: with 24 bytes and an 8-byte
// pointer, 16 bytes move from offset 8 to offset 8.
AST_NODE* ast_BuildUdtBlockCopy(AST_NODE* dst, AST_NODE* src, int64_t options) {
    (void)options;
    SYMBOL* udt = dst->subtype;
    int64_t bytes = sym_TypeLength(DTYPE_BASE_UDT, udt);
    dst = ast_RemovePlainRetypeConv(dst);
    src = ast_RemovePlainRetypeConv(src);
    if (udt && (udt->state & SYM_STATE_HASVPTR)) {
        int64_t ptr = coreEnv.pointerSize;
        if (bytes == ptr) {
            // nothing to copy but the virtual-table pointer, which stays:
            // only the side effects of the two trees remain
            AST_NODE* spills = nullptr;
            // Only a side with a call is spilled, the destination before the source. The spill
            // gets the address of dst or src, so the deletions below act on whatever tree it
            // leaves there.
            for (AST_NODE** side : {&dst, &src}) {
                if (!ast_TreeHasCall(*side)) continue;
                AST_NODE* spill = ast_SpillToTemp(side);
                spills = spills ? ast_Link(spills, spill, 0) : spill;
            }
            ast_DeleteTree(dst);
            ast_DeleteTree(src);
            // With no side effects left the result is an empty node, not null, which
            // ast_NewAssign's callers would take for a refusal.
            return spills ? spills : ast_NewNode(AST_CLASS_NOP, 0, nullptr);
        }
        dst = ast_BuildOffsetAccess(dst, ptr, DTYPE_BASE_BYTE, nullptr, nullptr);
        src = ast_BuildOffsetAccess(src, ptr, DTYPE_BASE_BYTE, nullptr, nullptr);
        bytes -= ptr;
    }
    return ast_NewMemOp(AST_OP_MEMMOVE, dst, src, bytes);
}

// Steps are tried in order, and many return a finished tree; what falls through to the end becomes
// a plain ASSIGN node. Null means the assignment is refused. An empty node means that an operator
// call was refused and already reported, so the caller has nothing more to report.
AST_NODE* ast_NewAssign(AST_NODE* dst, AST_NODE* src, int64_t options) {
    if (!dst || !src) return nullptr;
    bool init = (options & AST_ASSIGNOPT_INIT) != 0;

    // 2. an overloaded LET of the destination's record type
    if (!(options & AST_ASSIGNOPT_NOOVERLOAD)) {
        // Two values of the same record type skip the search unless this is a plain assignment and
        // the type has a LET of its own; initialising from the same type goes on to the record
        // step.
        bool sameRecord = isUdtValue(dst->dtype) && isUdtValue(src->dtype) && dst->subtype == src->subtype;
        if (!sameRecord || (!init && sym_UdtHasLet(dst->subtype))) {
            int64_t err = 0;
            if (SYMBOL* let = sym_FindSelfBopOverload(AST_OP_ASSIGN, dst, src, err)) {
                // Built before the call, because building the call uses up dst, and linked in
                // front of it so that the LET operator finds a constructed record.
                AST_NODE* construct = init ? constructDestination(dst) : nullptr;
                AST_NODE* call = ast_BuildCtorCall(let, dst, src, nullptr);
                if (!call) {
                    // the refused call took both trees and reported why
                    ast_DeleteTree(construct);
                    return ast_NewNop();
                }
                return construct ? ast_Link(construct, call, 0) : call;
            }
            if (err) return nullptr;
        }

        // 3. a CAST operator of the source's record type
        if (isUdtValue(src->dtype)) {
            int64_t err = 0;
            if (SYMBOL* cast = sym_FindCastOverload(dst->dtype, dst->subtype, src, err, 0)) {
                AST_NODE* call = ast_BuildCtorCall(cast, src, nullptr, nullptr);
                if (!call) {
                    // the refused call took the source and reported why
                    ast_DeleteTree(dst);
                    return ast_NewNop();
                }
                // The call's result stands in as the source from here on, so the following steps
                // judge the type the CAST returns.
                src = call;
            } else if (err) {
                return nullptr;
            }
        }
    }

    // Read only now, since a CAST operator may have replaced src and with it the class.
    int64_t dcls = classOf(dst->dtype), scls = classOf(src->dtype);

    // 4. dynamic and fixed-length strings
    if (dcls == DTYPE_CLASS_STRING || scls == DTYPE_CLASS_STRING) {
        if (dcls == DTYPE_CLASS_STRING && scls == DTYPE_CLASS_STRING) {
            if (!init) return newAssignNode(dst, src);
            return rtl_StrAssign(dst, src, true);
        }
        // With one dynamic or fixed-length string, the other side must be a zstring or wstring; a
        // number, for instance, is refused.
        const AST_NODE* other = dcls == DTYPE_CLASS_STRING ? src : dst;
        if (!isType(other, DTYPE_BASE_ZSTRING) && !isType(other, DTYPE_BASE_WSTRING)) return nullptr;
        return rtl_StrAssign(dst, src, init);
    }

    // 5. records
    if (isUdtValue(dst->dtype) || isUdtValue(src->dtype)) {
        // A record cannot be mixed with a non-record, and the result of a call is no record
        // destination.
        if (!isUdtValue(dst->dtype) || !isUdtValue(src->dtype) || dst->cls == AST_CLASS_CALL) return nullptr;
        if (dst->subtype != src->subtype) {
            // Only a source derived from the destination's type is accepted; it is first converted
            // to that base, so the code below sees equal record types.
            if (sym_IsDerivedFrom(src->subtype, dst->subtype) <= 0) return nullptr;
            AST_NODE* up = ast_NewConversion(dst->dtype, dst->subtype, src, 0, nullptr);
            if (!up) return nullptr;
            src = up;
        }
        SYMBOL* udt = dst->subtype;
        // Filling in place needs a type without constructor and destructor, and values that do not
        // read the destination. With p = (1, 2), p = TYPE(p.y, p.x) would set p.x to 2 and then
        // read that 2 back, giving (2, 2) and not (2, 1). Otherwise the initialiser goes on to the
        // block copy.
        if (src->cls == AST_CLASS_TYPEINI && !sym_TypeHasCtor(dst->dtype, udt) && !sym_TypeHasDtor(dst->dtype, udt) &&
            !iniMayReadDestination(dst, src))
            return ast_TypeIniFlush(ast_RemovePlainRetypeConv(dst), src, true, options & AST_ASSIGNOPT_INIT);
        AST_NODE* call = ast_SkipPlainRetypeConv(src);
        if (call->cls == AST_CLASS_CALL && call->sym && !sym_ProcHasHiddenResult(call->sym)) {
            // the record comes back in registers: a scalar store of that type
            dst = ast_RemovePlainRetypeConv(dst);
            src = ast_RemovePlainRetypeConv(src);
            // Both sides get the same type and subtype, so step 10 finds no difference and the
            // store at the end moves the register value unconverted.
            ast_SetTreeType(dst, call->sym->proc.realtype, call->sym->proc.realsubtype);
            ast_SetTreeType(src, call->sym->proc.realtype, call->sym->proc.realsubtype);
        } else if (call->cls == AST_CLASS_CALL) {
            // The call leaves its record in a temporary. Linking the call with a read of that
            // temporary makes the call run first and the copy take its bytes from there.
            SYMBOL* tmp = call->call.resultTemp;
            AST_NODE* value = ast_NewVar(tmp, 0, DTYPE_INVALID, nullptr);
            return ast_BuildUdtBlockCopy(dst, ast_Link(src, value, 2), options);
        } else {
            return ast_BuildUdtBlockCopy(dst, src, options);
        }
    } else if (isType(dst, DTYPE_BASE_WSTRING) || isType(src, DTYPE_BASE_WSTRING)) {
        // 6. wide strings
        if (isType(dst, DTYPE_BASE_WSTRING) && isType(src, DTYPE_BASE_WSTRING)) {
            if (!init) return newAssignNode(dst, src);
            return rtl_WstrAssign(dst, src, true);
        }
        if (isType(dst, DTYPE_BASE_ZSTRING) || isType(src, DTYPE_BASE_ZSTRING)) return rtl_WstrAssign(dst, src, init);
        AST_NODE* wide = isType(dst, DTYPE_BASE_WSTRING) ? dst : src;
        // Against a type that is no string, only a single character reached through a pointer can
        // take part. It is retyped to its integer type and goes on through steps 9 and 10 like any
        // number.
        if (wide->cls != AST_CLASS_DEREF) return nullptr;
        retypeCharSide(wide, dtype_Type(coreEnv.wcharType));
    } else if (isType(dst, DTYPE_BASE_ZSTRING) || isType(src, DTYPE_BASE_ZSTRING)) {
        // 7. zstrings
        if (isType(dst, DTYPE_BASE_ZSTRING) && isType(src, DTYPE_BASE_ZSTRING)) return rtl_StrAssign(dst, src, false);
        AST_NODE* narrow = isType(dst, DTYPE_BASE_ZSTRING) ? dst : src;
        if (narrow->cls != AST_CLASS_DEREF) return nullptr;
        retypeCharSide(narrow, DTYPE_BASE_UBYTE);
    } else if (isType(dst, DTYPE_BASE_ENUM) || isType(src, DTYPE_BASE_ENUM)) {
        // 8. enums
        ast_AssignCheckEnum(dst, src);
    }

    // 9. pointers
    if (!(options & AST_ASSIGNOPT_NOCHECK) && !ast_AssignCheckPointers(dst, dst->dtype, src, src->dtype))
        return nullptr;

    // 10. the source converted to the destination's type
    if ((dtype_Type(dst->dtype) != dtype_Type(src->dtype) || dst->subtype != src->subtype) &&
        classOf(src->dtype) != DTYPE_CLASS_STRING) {
        int64_t convOpts = (options & AST_ASSIGNOPT_NOCHECK) ? int64_t(AST_CONVOPT_NOCHECK) : 0;
        // Constants are converted even where the x87 case below leaves the conversion out.
        if (src->cls == AST_CLASS_CONST) {
            AST_NODE* c = ast_NewConversion(dst->dtype, dst->subtype, src, convOpts, nullptr);
            if (!c) return nullptr;
            src = c;
        }
        // On the gas backend without SSE, a store with a floating-point side keeps its two
        // different types, and the backend's store gets them as they are. An unsigned 64-bit
        // destination is left out of this and gets an explicit conversion.
        bool x87Store = core_BackendIsGas() && !ast_HasCap(IR_CAP_FPU_SSE) &&
                        (isFloat(dst->dtype) || isFloat(src->dtype)) && dtype_Type(dst->dtype) != DTYPE_BASE_ULONGINT;
        if (!x87Store) {
            AST_NODE* c = ast_NewConversion(dst->dtype, dst->subtype, src, convOpts, nullptr);
            if (!c) return nullptr;
            src = c;
        }
    }

    // 11. the store
    return newAssignNode(dst, src);
}

// ---- checks without building -------------------------------------------------------------------

bool ast_CheckAssign(AST_NODE* dst, AST_NODE* src, bool exactRecords) {
    // Mirrors the builder from step 4 on without changing either tree: retyped characters live
    // only in ddt and sdt. LET and CAST overloads are not looked up here. The pointer and enum
    // checks still report their errors and warnings.
    if (!dst || !src) return false;
    int64_t dcls = classOf(dst->dtype), scls = classOf(src->dtype);
    DTYPE ddt = dst->dtype, sdt = src->dtype;

    if (dcls == DTYPE_CLASS_STRING || scls == DTYPE_CLASS_STRING) {
        if (dcls == scls) return true;
        const AST_NODE* other = dcls == DTYPE_CLASS_STRING ? src : dst;
        return isType(other, DTYPE_BASE_ZSTRING) || isType(other, DTYPE_BASE_WSTRING);
    }
    if (isUdtValue(ddt) || isUdtValue(sdt)) {
        if (!isUdtValue(ddt) || !isUdtValue(sdt) || dst->cls == AST_CLASS_CALL) return false;
        if (dst->subtype == src->subtype) return true;
        // With exactRecords a derived source is refused too, and only the same record type passes.
        return !exactRecords && sym_IsDerivedFrom(src->subtype, dst->subtype) > 0;
    }
    if (dtype_Type(ddt) == DTYPE_BASE_WSTRING || dtype_Type(sdt) == DTYPE_BASE_WSTRING) {
        if (dtype_Type(ddt) == dtype_Type(sdt)) return true;
        if (dtype_Type(ddt) == DTYPE_BASE_ZSTRING || dtype_Type(sdt) == DTYPE_BASE_ZSTRING) return true;
        const AST_NODE* wide = dtype_Type(ddt) == DTYPE_BASE_WSTRING ? dst : src;
        if (wide->cls != AST_CLASS_DEREF) return false;
        (dtype_Type(ddt) == DTYPE_BASE_WSTRING ? ddt : sdt) = dtype_Type(coreEnv.wcharType);
    } else if (dtype_Type(ddt) == DTYPE_BASE_ZSTRING || dtype_Type(sdt) == DTYPE_BASE_ZSTRING) {
        if (dtype_Type(ddt) == dtype_Type(sdt)) return true;
        const AST_NODE* narrow = dtype_Type(ddt) == DTYPE_BASE_ZSTRING ? dst : src;
        if (narrow->cls != AST_CLASS_DEREF) return false;
        (dtype_Type(ddt) == DTYPE_BASE_ZSTRING ? ddt : sdt) = DTYPE_BASE_UBYTE;
    } else if (dtype_Type(ddt) == DTYPE_BASE_ENUM || dtype_Type(sdt) == DTYPE_BASE_ENUM) {
        ast_AssignCheckEnum(dst, src);
    }

    if (!ast_AssignCheckPointers(dst, ddt, src, sdt)) return false;

    if ((dtype_Type(ddt) != dtype_Type(sdt) || dst->subtype != src->subtype) && classOf(sdt) != DTYPE_CLASS_STRING) {
        if (src->cls == AST_CLASS_CONST) {
            // the folded value is checked on a copy: the caller's tree stays,
            // and the assignment built later reports the range
            AST_QUIETCONV quiet;
            // A successful conversion takes over the copy, so deleting c frees both; after a
            // failed one the copy is still held here and is deleted by itself.
            AST_NODE* copy = ast_CloneTree(src);
            AST_NODE* c = ast_NewConversion(ddt, dst->subtype, copy, 0, nullptr);
            if (!c) {
                ast_DeleteTree(copy);
                return false;
            }
            ast_DeleteTree(c);
            return true;
        }
        if (ast_CheckConversion(ddt, dst->subtype, sdt, src, 0) != 0) return false;
    }
    return true;
}

// Checks against a bare type by way of a temporary variable node without a symbol. Only that node
// is deleted; src stays with the caller.
bool ast_CheckAssignToType(DTYPE dtype, SYMBOL* subtype, AST_NODE* src, bool exactRecords) {
    AST_NODE* var = ast_NewVar(nullptr, 0, dtype, subtype);
    bool ok = ast_CheckAssign(var, src, exactRecords);
    ast_DeleteTree(var);
    return ok;
}

// A missing expression gives false before its type is read; any score above zero counts as a
// match.
bool ast_ArgMatchesType(DTYPE dtype, SYMBOL* subtype, AST_NODE* expr) {
    return expr && sym_TypeMatchScore(dtype, subtype, SYM_PARAM_MODE_BYREF, expr->dtype, expr->subtype) > 0;
}

// ---- loading ---------------------------------------------------------------------------------

IR_VREG* ast_LoadAssign(AST_NODE* n) {
    AST_NODE* dst = n->l;
    AST_NODE* src = n->r;
    if (!dst || !src) return nullptr;
    // The rounding of a conversion depends on the destination's type and has to be set before the
    // source is loaded, as loading is what emits it.
    if (src->cls == AST_CLASS_CONV) ast_UpdateConvRounding(src, dst->dtype, 0);
    IR_VREG* vs = ast_Load(src);
    IR_VREG* vd = ast_Load(dst);
    // Both sides are loaded, source first, even when nothing is emitted; only the store itself is
    // left out then.
    if (ast_Emitting()) irCtx.be.Store(vd, vs);
    ast_DelNode(src);
    ast_DelNode(dst);
    // The children are gone, so the links are cleared to keep a later walk from reaching them; n
    // itself remains for the caller.
    n->l = n->r = nullptr;
    return vd;
}
