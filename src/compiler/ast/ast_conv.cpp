// Conversions: the one builder that changes a tree's data type, its validity
// checks, the folding of constant values into another type, the CONV load
// handler and the helpers that look through or remove CONV nodes.
#include <cmath>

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

// Two switches must agree: the global warning flag turns constness warnings on, and the call's
// options can silence them for one conversion.
bool warnConstness(int64_t options) {
    return (core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_CONSTNESS) && !(options & AST_CONVOPT_NOCONSTWARN);
}

// A record type that extends ZSTRING (1) or WSTRING (2); 0 otherwise.
int64_t udtStringKind(const SYMBOL* udt) {
    // Anything that is not a record class, which callers need not test first, counts as no string
    // kind. If both flags were set, the ZSTRING one would win.
    if (!sym_IsUdtClass(udt)) return 0;
    if (udt->udt.udtflags & SYM_UDTFLAGS_ZSTRINGKIND) return 1;
    if (udt->udt.udtflags & SYM_UDTFLAGS_WSTRINGKIND) return 2;
    return 0;
}

// The cast operator of a record operand for the target type; null when there
// is none (err set when the search failed).
SYMBOL* findCast(DTYPE dtype, SYMBOL* subtype, AST_NODE* operand, int64_t& err, bool explicitCast) {
    // Clearing err on entry means a later search wipes the error of an earlier one, so callers
    // must read it right after the search they care about.
    err = 0;
    return sym_FindCastOverload(dtype, subtype, operand, err, explicitCast ? int64_t(SYM_FINDOPT_SAMEBASE) : 0);
}

// Steps 2 and 3: conversions through CAST operators of a record operand.
// Returns the call (its stand-in when it refused the operand), or the
// operand unchanged; null when a lookup failed.
// refused is set when a lookup error refuses the conversion.
AST_NODE* castRecordOperand(DTYPE dtype, SYMBOL* subtype, AST_NODE* n, int64_t options, bool& done, bool& refused) {
    done = false;
    refused = false;
    if (!isUdtValue(n->dtype)) return n;
    int64_t err = 0;
    // Records that extend a string type are tried in three steps: a cast to the wanted type
    // itself, then a cast to a pointer to their character type (kind 1 looks for a ZSTRING
    // pointer), then, for explicit conversions only, a cast to the string value.
    if (int64_t kind = udtStringKind(n->subtype)) {
        if (SYMBOL* op = findCast(dtype, subtype, n, err, true)) {
            done = true;
            return ast_BuildOperatorCall(op, n, nullptr, false);
        }
        DTYPE strPtr = dtype_AddrOf(kind == 1 ? DTYPE_BASE_ZSTRING : DTYPE_BASE_WSTRING);
        if (SYMBOL* op = findCast(strPtr, nullptr, n, err, true)) {
            done = true;
            return ast_BuildOperatorCall(op, n, nullptr, false);
        }
        if (options & AST_CONVOPT_EXPLICIT) {
            AST_NODE* place = n;
            ast_UdtToStringCast(&place);
            n = place;
            // The operand is now a string value, not a record. With done still false,
            // ast_NewConversion goes on and turns the text into the target type in its step 7.
            if (!isUdtValue(n->dtype)) return n;
        }
    }
    if (SYMBOL* op = findCast(dtype, subtype, n, err, (options & AST_CONVOPT_CASTOPT) != 0)) {
        done = true;
        return ast_BuildOperatorCall(op, n, nullptr, false);
    }
    // Only the general search just above decides this, since findCast resets err on entry. Without
    // an error the record comes back unchanged and the later steps accept or refuse it.
    if (err) refused = true;
    return n;
}

bool isCharString(DTYPE dt) {
    return dtype_Type(dt) == DTYPE_BASE_ZSTRING || dtype_Type(dt) == DTYPE_BASE_WSTRING;
}

bool isStringValue(DTYPE dt) {
    switch (dtype_Type(dt)) {
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING: return true;
        default: return false;
    }
}

// Accepts a null node, so the checks can also run when only the source type is known.
bool isZeroConstNode(AST_NODE* n) { return n && n->cls == AST_CLASS_CONST && ast_IsZeroConst(n); }

// The record a pointer type points to (pointer levels ignored), or null.
SYMBOL* pointeeUdt(DTYPE dt, SYMBOL* subtype) {
    return dtype_Base(dt) == DTYPE_BASE_UDT && sym_IsUdtClass(subtype) ? subtype : nullptr;
}

// Derivation is tested in both directions, so casts up to a base and down to a derived record both
// count as related.
bool udtsRelated(SYMBOL* a, SYMBOL* b) {
    return a == b || sym_IsDerivedFrom(a, b) > 0 || sym_IsDerivedFrom(b, a) > 0;
}

// Rounded to the nearest integer, ties to even; values outside 64 bits give
// the smallest integer (the hardware's "indefinite" value).
int64_t roundToInt64(double v) {
    double r = std::nearbyint(v);
    // The test is written negated so that NaN, which fails both comparisons, also takes this exit.
    // The upper bound is exclusive because 2^63 is exact as a double, while the largest int64_t is
    // not. Ties: 2.5 gives 2 and 3.5 gives 4.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<int64_t>(r);
}

int64_t roundToInt32(double v) {
    double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(r);
}

uint64_t roundToUInt64(double v) {
    // Values below 1e16, negative ones included, go through the signed path, so -1.0 becomes the
    // all-ones pattern. From 1e16 up doubles are at least 2 apart, so v is even and halving then
    // doubling loses nothing: 1e19 is converted as 5e18 and doubled. Values from 2^64 up, and NaN,
    // give the bit pattern of INT64_MIN.
    if (v < 1e16) return static_cast<uint64_t>(roundToInt64(v));
    double half = v / 2;
    if (!(half < 9223372036854775808.0)) return static_cast<uint64_t>(INT64_MIN);
    return static_cast<uint64_t>(roundToInt64(half)) * 2;
}

}  // namespace

// ---- checks ----------------------------------------------------------------------------------

int64_t ast_PtrIntConvError(DTYPE dtype, DTYPE srcType, AST_NODE* src, int64_t options) {
    (void)dtype;
    // An integer may become a pointer when it has the pointer's size or is a constant zero of
    // whatever size. The result is 0 for a valid conversion, otherwise an error number chosen by
    // the options.
    if (classOf(srcType) == DTYPE_CLASS_INTEGER &&
        (isZeroConstNode(src) || dtype_Info(srcType).size == coreEnv.pointerSize))
        return 0;
    return (options & AST_CONVOPT_PTRERROR) ? 28 : 20;
}

// Returns 0 when the conversion is allowed, else an error number; nothing is reported here.
// Without a pointer on either side there is nothing to check. src may be null, but then a source
// pointer's record type is unknown.
int64_t ast_CheckConversion(DTYPE dtype, SYMBOL* subtype, DTYPE srcType, AST_NODE* src, int64_t options) {
    bool tptr = dtype_IsPtr(dtype);
    bool sptr = dtype_IsPtr(srcType);
    if (!tptr && sptr) {
        // The mirror of ast_PtrIntConvError: a pointer fits an integer of its own size, and a
        // constant zero pointer fits integers of other sizes too.
        if (classOf(dtype) == DTYPE_CLASS_INTEGER &&
            (isZeroConstNode(src) || dtype_Info(dtype).size == coreEnv.pointerSize))
            return 0;
        return (options & AST_CONVOPT_PTRERROR) ? 28 : 20;
    }
    if (tptr && !sptr) return ast_PtrIntConvError(dtype, srcType, src, options);
    if (!tptr) return 0;

    SYMBOL* ssub = src ? src->subtype : nullptr;
    SYMBOL* tudt = pointeeUdt(dtype, subtype);
    SYMBOL* sudt = pointeeUdt(srcType, ssub);
    // Pointer targets are restricted only when a record with a base is involved. If the target is
    // one, an unrelated record gives 301 and a non-record pointee 300, while an ANY pointer
    // passes. Two unrelated records without bases pass both this test and the next.
    if (tudt && tudt->udt.base) {
        if (sudt) {
            if (!udtsRelated(tudt, sudt)) return 301;
        } else if (dtype_Base(srcType) != DTYPE_BASE_ANY) {
            return 300;
        }
    }
    // Reached when the target's record has no base or the first test passed. A pointer to a
    // derived record may thus go to its base's pointer, but going to an unrelated record without a
    // base gives 303.
    if (sudt && sudt->udt.base) {
        if (tudt) {
            if (!udtsRelated(tudt, sudt)) return 303;
        } else if (dtype_Base(dtype) != DTYPE_BASE_ANY) {
            return 302;
        }
    }
    return 0;
}

// A yes or no answer that builds and reports nothing. Record values convert only from derived to
// base; CAST operators are not considered, so a record that ast_NewConversion could convert
// through one is still refused here.
bool ast_IsConvertible(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree) {
    if (!tree) return false;
    bool tudt = isUdtValue(dtype);
    bool sudt = isUdtValue(tree->dtype);
    if (tudt || sudt) return tudt && sudt && sym_IsDerivedFrom(tree->subtype, subtype) > 0;
    if (classOf(tree->dtype) == DTYPE_CLASS_STRING) return false;
    if (ast_CheckConversion(dtype, subtype, tree->dtype, tree, 0) != 0) return false;
    // Same rule as step 7 of ast_NewConversion without the explicit option: a ZSTRING or WSTRING
    // is accepted only as a dereference.
    if (isCharString(tree->dtype) && tree->cls != AST_CLASS_DEREF) return false;
    return true;
}

// ---- constant values -------------------------------------------------------------------------

void ast_ConvertConstValue(DTYPE dtype, AST_NODE* n) {
    // The source type is read from the node, so the caller must change n->dtype after this call,
    // not before. The old value is also fetched first, because the setters below overwrite it.
    const DTYPE_INFO& src = dtype_Info(n->dtype);
    bool isFloat = src.cls == DTYPE_CLASS_FLOAT;
    bool isSigned = src.isSigned != 0;
    double f = isFloat ? ast_NodeConstFloat(n) : 0.0;
    int64_t i = ast_NodeConstInt(n);
    uint64_t u = static_cast<uint64_t>(i);
    int64_t sized = dtype_Info(dtype).sized;
    if (dtype_Type(dtype) == DTYPE_BASE_ZSTRING) sized = 2;
    switch (sized) {
        case 0:   // BOOLEAN
            // Tested against zero without rounding, so 0.5 becomes -1 (true) instead of first
            // rounding to 0.
            ast_SetNodeConstInt(n, isFloat ? (f == 0.0 ? 0 : -1) : (i == 0 ? 0 : -1));
            return;
        case 1:   // BYTE
            // Narrowing keeps the low bits: 200 becomes -56, and 300.0 is rounded to 300 and then
            // cut to 44. A float outside 32 bits becomes INT32_MIN first, whose low byte is 0.
            ast_SetNodeConstInt(n, static_cast<int8_t>(isFloat ? roundToInt32(f) : i));
            return;
        case 2:   // UBYTE
            ast_SetNodeConstInt(n, static_cast<uint8_t>(isFloat ? roundToInt32(f) : i));
            return;
        case 3:   // SHORT
            ast_SetNodeConstInt(n, static_cast<int16_t>(isFloat ? roundToInt32(f) : i));
            return;
        case 4:   // USHORT
            ast_SetNodeConstInt(n, static_cast<uint16_t>(isFloat ? roundToInt32(f) : i));
            return;
        case 5:   // LONG
            ast_SetNodeConstInt(n, static_cast<int32_t>(isFloat ? roundToInt32(f) : i));
            return;
        case 6:   // ULONG
            // Floats go through 64 bits here, because 3000000000.0 fits a ULONG but would be out
            // of range for roundToInt32.
            ast_SetNodeConstInt(n, static_cast<uint32_t>(isFloat ? roundToInt64(f) : i));
            return;
        case 7:   // LONGINT
            // An integer source needs no work, as its 64 stored bits already are the result. The
            // same holds for ULONGINT.
            if (isFloat) ast_SetNodeConstInt(n, roundToInt64(f));
            return;
        case 8:   // ULONGINT
            if (isFloat) ast_SetNodeConstInt(n, static_cast<int64_t>(roundToUInt64(f)));
            return;
        case 9:   // SINGLE
            if (isFloat) {
                if (dtype_Type(n->dtype) != DTYPE_BASE_SINGLE)
                    ast_SetNodeConstFloat(n, static_cast<double>(static_cast<float>(f)));
            } else {
                // Going through float rounds the value to what a SINGLE can hold: 16777217 is
                // stored as 16777216. The signedness of the source matters for the top bit: all
                // ones is -1 if signed and about 1.8e19 if unsigned.
                ast_SetNodeConstFloat(n, isSigned ? static_cast<double>(static_cast<float>(i))
                                                  : static_cast<double>(static_cast<float>(u)));
            }
            return;
        case 10:  // DOUBLE
            if (!isFloat) ast_SetNodeConstFloat(n, isSigned ? static_cast<double>(i) : static_cast<double>(u));
            return;
        default: return;
    }
}

// ---- the builder ---------------------------------------------------------------------------

AST_NODE* ast_TryOverloadedCast(DTYPE dtype, SYMBOL* subtype, AST_NODE* operand) {
    // Three outcomes: the operator's call, the operand itself when it is no record or has no
    // fitting operator, and null when the search failed. A null operand also gives null.
    if (!operand || !isUdtValue(operand->dtype)) return operand;
    int64_t err = 0;
    SYMBOL* op = findCast(dtype, subtype, operand, err, false);
    if (op) return ast_BuildOperatorCall(op, operand, nullptr, false);
    return err ? nullptr : operand;
}

bool ast_UdtToStringCast(AST_NODE** place) {
    AST_NODE* n = *place;
    if (!n || !isUdtValue(n->dtype)) return false;
    int64_t kind = udtStringKind(n->subtype);
    if (!kind) return false;
    DTYPE want = kind == 1 ? DTYPE_BASE_ZSTRING : DTYPE_BASE_WSTRING;
    int64_t err = 0;
    SYMBOL* op = findCast(want, nullptr, n, err, true);
    // The search may find an operator that returns something else, so its result type must match
    // exactly. On failure *place is left alone and the caller still holds the old operand.
    if (!op || dtype_Type(op->dtype) != want) return false;
    *place = ast_BuildOperatorCall(op, n, nullptr, false);
    return true;
}

// Returns the converted tree, which may be n itself, or null when refused. Callers must go on with
// the returned node, since n may have been changed in place or wrapped.
AST_NODE* ast_NewConversion(DTYPE dtype, SYMBOL* subtype, AST_NODE* n, int64_t options, int64_t* errOut) {
    if (errOut) *errOut = 0;
    if (!n) return nullptr;
    DTYPE stype = n->dtype;

    // 1. same type: at most the const qualifiers change
    if (dtype_Type(dtype) == dtype_Type(stype) && subtype == n->subtype) {
        if ((dtype & DTYPE_MASK_CONST) == (stype & DTYPE_MASK_CONST)) return n;
        // A constant has no storage whose constness matters, so it is just retyped, without a node
        // or a warning.
        if (n->cls == AST_CLASS_CONST) {
            ast_SetTreeType(n, dtype, subtype);
            return n;
        }
        AST_NODE* conv = ast_NewNode(AST_CLASS_CONV, dtype, subtype);
        conv->l = n;
        conv->conv.doConv = 0;
        conv->conv.toSingle = 0;
        // The mark keeps ast_SkipPlainRetypeConv from looking through this node, so the change of
        // qualifiers stays visible to its callers.
        conv->conv.mismatch = -1;
        if (warnConstness(options)) err_ReportWarning(40);
        return conv;
    }

    // 2-3. records convert through their CAST operators
    bool done = false, refused = false;
    n = castRecordOperand(dtype, subtype, n, options, done, refused);
    if (done) return n;
    if (refused || !n) return nullptr;
    // Read again because the operand may have been replaced by a call that yields a string.
    stype = n->dtype;

    // 4. by the target's base type
    switch (dtype_Row(dtype)) {
        case DTYPE_BASE_ANY:
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING: return nullptr;
        case DTYPE_BASE_UDT:
            if (!isUdtValue(stype) || sym_IsDerivedFrom(n->subtype, subtype) <= 0 ||
                (options & AST_CONVOPT_NOUDTCONV))
                return nullptr;
            break;
        default:
            if (isUdtValue(stype)) return nullptr;
            break;
    }

    // 5. integer sources only
    if ((options & AST_CONVOPT_INTSOURCE) && classOf(stype) != DTYPE_CLASS_INTEGER) return nullptr;

    // 6. pointer validity
    if (!(options & AST_CONVOPT_NOCHECK)) {
        if (int64_t e = ast_CheckConversion(dtype, subtype, stype, n, options)) {
            // Only a failed pointer check sets an error number. The other refusals return null
            // with *errOut still 0, so callers must test the result and not just the number.
            if (errOut) *errOut = e;
            return nullptr;
        }
    }

    // 7. strings
    if (isStringValue(stype)) {
        // An explicit conversion parses the text. An implicit one refuses string-class values and
        // lets the remaining character types through only when dereferenced.
        if (options & AST_CONVOPT_EXPLICIT) return rtl_StrToVal(n, dtype);
        if (classOf(stype) == DTYPE_CLASS_STRING) return nullptr;
        if (n->cls != AST_CLASS_DEREF) return nullptr;
    }

    // 8. constants are folded
    if (n->cls == AST_CLASS_CONST) {
        // Must run before the folding, while the node still holds its old value and type.
        ast_ConstFitsType(dtype, n);
        ast_ConvertConstValue(dtype, n);
        n->dtype = dtype;
        n->subtype = subtype;
        return n;
    }

    // 9. does the value change, or only its type?
    bool sameClass = classOf(dtype) == classOf(stype);
    // LONG to ULONG has the same class and size, so only the type changes; LONG to SHORT needs a
    // real conversion. BOOLEAN is kept out even at equal size, because a value such as 5 has to
    // become -1.
    bool retype = sameClass && (dtype_Row(dtype) == DTYPE_BASE_UDT ||
                                (dtype_Type(dtype) != DTYPE_BASE_BOOLEAN && dtype_Type(stype) != DTYPE_BASE_BOOLEAN &&
                                 dtype_Info(dtype).size == dtype_Info(stype).size));

    // 10. a retyping conversion over a retyping conversion: retyped in place
    if (retype && n->cls == AST_CLASS_CONV && n->conv.doConv == 0) {
        n->dtype = dtype;
        n->subtype = subtype;
        return n;
    }

    // 11. a new CONV node
    AST_NODE* conv = ast_NewNode(AST_CLASS_CONV, dtype, subtype);
    conv->l = n;
    conv->conv.doConv = retype ? 0 : -1;
    conv->conv.toSingle = 0;
    conv->conv.mismatch = 0;
    if (dtype_IsPtr(dtype) && dtype_IsPtr(stype)) {
        int64_t depth = 0, warning = 0;
        // A constness mismatch does not refuse the conversion: the node is still built, but
        // marked, and at most one warning is given.
        if (!sym_CheckConstAssignEx(dtype, stype, subtype, n->subtype, 0, depth, warning)) {
            conv->conv.mismatch = -1;
            if (warning) {
                if (!(options & AST_CONVOPT_NOFUNCPTRWARN)) err_ReportWarning(warning, nullptr, 0, " in function pointer");
            } else if (warnConstness(options)) {
                err_ReportWarning(40);
            }
        }
    }

    // 12. x87 stores of a double into a single are rounded explicitly
    if (core_BackendIsGas() && !retype && dtype_Type(stype) == DTYPE_BASE_DOUBLE)
        conv->conv.toSingle = dtype_Type(dtype) == DTYPE_BASE_SINGLE ? -1 : 0;
    return conv;
}

void ast_UpdateConvRounding(AST_NODE* conv, DTYPE consumer, int64_t singleValue) {
    // Acts only on nodes already marked for rounding, so a mark that has been cleared is not set
    // again by a later call.
    if (!conv || conv->cls != AST_CLASS_CONV || !conv->conv.toSingle) return;
    // Consumers of 1 to 3 bytes drop the rounding and larger ones keep it. A SINGLE consumer
    // passes the size test too, but the caller's singleValue then decides.
    conv->conv.toSingle = dtype_Info(consumer).size > 3 ? -1 : 0;
    if (dtype_Type(consumer) == DTYPE_BASE_SINGLE) conv->conv.toSingle = singleValue;
}

// ---- looking through conversions --------------------------------------------------------------

AST_NODE* ast_SkipRetypeConv(AST_NODE* tree) {
    // Looks through one level and frees nothing: the CONV node still owns the operand returned.
    if (tree && tree->cls == AST_CLASS_CONV && tree->conv.doConv == 0) return tree->l;
    return tree;
}

AST_NODE* ast_SkipPlainRetypeConv(AST_NODE* tree) {
    // A node marked as a constness mismatch is not skipped, unlike in ast_SkipRetypeConv.
    if (tree && tree->cls == AST_CLASS_CONV && tree->conv.doConv == 0 && tree->conv.mismatch == 0)
        return tree->l;
    return tree;
}

AST_NODE* ast_RemovePlainRetypeConv(AST_NODE* tree) {
    AST_NODE* inner = ast_SkipPlainRetypeConv(tree);
    if (inner != tree) {
        // The operand is unlinked before its wrapper is freed, since it lives on as the result and
        // now belongs to the caller.
        tree->l = nullptr;
        ast_DelNode(tree);
    }
    return inner;
}

// Value-changing conversions are skipped as well, so the node found may differ from the tree in
// value and size, not just in type.
AST_NODE* ast_SkipConvs(AST_NODE* tree) {
    while (tree && tree->cls == AST_CLASS_CONV) tree = tree->l;
    return tree;
}

AST_NODE* ast_RemoveConvs(AST_NODE* tree) {
    while (tree && tree->cls == AST_CLASS_CONV) {
        AST_NODE* inner = tree->l;
        tree->l = nullptr;
        ast_DelNode(tree);
        tree = inner;
    }
    return tree;
}

// ---- loading ---------------------------------------------------------------------------------

IR_VREG* ast_LoadConv(AST_NODE* n) {
    AST_NODE* operand = n->l;
    if (!operand) return nullptr;
    // The operand is loaded even when nothing is being emitted; the result is then null.
    IR_VREG* v = ast_Load(operand);
    IR_VREG* result = nullptr;
    if (ast_Emitting()) {
        if (v) v->vector = n->vector;
        if (n->conv.doConv) {
            result = irCtx.be.MakeRegisterOperand(n->dtype, n->subtype);
            result->vector = n->vector;
            irCtx.be.Convert(result, v);
            // The operand's type is tested again at load time, which is why the operand must not
            // be deleted before this point. Results in SSE registers skip the extra rounding.
            if (n->conv.toSingle && dtype_Type(operand->dtype) == DTYPE_BASE_DOUBLE &&
                dtype_Type(n->dtype) == DTYPE_BASE_SINGLE && !result->sse)
                irCtx.be.UnaryOp(AST_OP_CONVFD2FS, result, nullptr);
        } else {
            // No code is needed to change only the type: the operand's own register is relabelled
            // and handed on as the result.
            irCtx.be.RetypeOperand(v, n->dtype, n->subtype);
            result = v;
        }
    }
    // The operand is used up here and unlinked; freeing n itself is left to the caller.
    ast_DeleteTree(operand);
    n->l = nullptr;
    return result;
}
