// Binary operators: user-defined operators, operand checks, promotion and
// unification of the operand types, string and pointer operations, the
// lowering to runtime calls and IIF trees, self-operators and the BOP loader.
#include "ast/ast_ops.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"

namespace {

// The class sorts types into integer, float and string. ZSTRING and WSTRING are not of the string
// class here, so the builder tests for them by type as well.
int64_t classOf(DTYPE dt) { return dtype_Info(dt).cls; }
bool isUdtValue(DTYPE dt) { return dtype_Type(dt) == DTYPE_BASE_UDT; }
bool isBoolValue(DTYPE dt) { return dtype_Type(dt) == DTYPE_BASE_BOOLEAN; }
bool isType(const AST_NODE* n, int64_t base) { return dtype_Type(n->dtype) == base; }

// Goes by base type and not by class, so ZSTRING and WSTRING count as strings here even though the
// builder may read one of them beside a number as a single character.
bool isStringValue(DTYPE dt) {
    switch (dtype_Type(dt)) {
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING: return true;
        default: return false;
    }
}

// Null means the conversion was refused. Callers that overwrite an operand with the result test it
// before going on.
AST_NODE* convert(DTYPE dt, SYMBOL* st, AST_NODE* n) { return ast_NewConversion(dt, st, n, 0, nullptr); }

// Integer promotion by the rank of the remapped type; null when the
// conversion is refused.
AST_NODE* promote(AST_NODE* n) {
    // Floats and strings pass through untouched, so the builder can call this on both operands
    // without looking at them first.
    if (classOf(n->dtype) != DTYPE_CLASS_INTEGER) return n;
    int64_t rank = dtypeInfo[dtype_Info(n->dtype).remap].rank;
    int64_t intRank = dtypeInfo[DTYPE_BASE_INTEGER].rank;
    int64_t uintRank = dtypeInfo[DTYPE_BASE_UINTEGER].rank;
    if (rank < intRank) return convert(DTYPE_BASE_INTEGER, nullptr, n);
    // Ranks strictly between INTEGER and UINTEGER go to the unsigned type. INTEGER itself,
    // UINTEGER and higher ranks stay as they are.
    if (rank > intRank && rank < uintRank) return convert(DTYPE_BASE_UINTEGER, nullptr, n);
    return n;
}

// A constant of a signed type holding a negative value (checked before the
// operand is converted, since the conversion rewrites the value).
bool isNegativeConst(const AST_NODE* n) {
    if (n->cls != AST_CLASS_CONST || !dtype_Info(n->dtype).isSigned) return false;
    if (classOf(n->dtype) == DTYPE_CLASS_FLOAT) return ast_NodeConstFloat(n) < 0;
    return ast_NodeConstInt(n) < 0;
}

// Warning 35 for an operand that was signed and now is unsigned.
bool signednessWarning(DTYPE before, bool wasNegative, const AST_NODE* now) {
    if (!dtype_Info(before).isSigned || dtype_Info(now->dtype).isSigned) return false;
    // A constant is judged by its value, whatever the warning options: -1 turned unsigned is
    // reported, 5 is not. An operand whose value is unknown is reported only when the signedness
    // option is on.
    if (now->cls == AST_CLASS_CONST) {
        if (!wasNegative) return false;
    } else if (!(core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_SIGNEDNESS)) {
        return false;
    }
    err_ReportWarning(35);
    // True tells the caller that a warning went out, so that one operator does not warn for both
    // of its operands.
    return true;
}

// Builds op with one operand replaced by its conversion to the given type.
// Works on copies, so that both trees stay with the caller when it fails.
AST_NODE* retryConverted(int64_t op, AST_NODE* l, AST_NODE* r, bool convertLeft, DTYPE dt, SYMBOL* st,
                         void* extra, int64_t options) {
    // Only the operand to be converted is copied at first. The other one is cloned once the
    // conversion is known to work.
    AST_NODE* copy = ast_CloneTree(convertLeft ? l : r);
    AST_NODE* conv = ast_NewConversion(dt, st, copy, 0, nullptr);
    if (!conv) {
        ast_DeleteTree(copy);
        return nullptr;
    }
    AST_NODE* other = ast_CloneTree(convertLeft ? r : l);
    AST_NODE* res = convertLeft ? ast_NewBinaryOp(op, conv, other, extra, options)
                                : ast_NewBinaryOp(op, other, conv, extra, options);
    if (!res) {
        ast_DeleteTree(conv);
        ast_DeleteTree(other);
        return nullptr;
    }
    // The result is built from the copies alone, so on success the originals are dropped here. The
    // caller must not use l or r after a non-null return.
    ast_DeleteTree(l);
    ast_DeleteTree(r);
    return res;
}

AST_NODE* zeroOf(DTYPE dt, SYMBOL* st, bool asFloat) {
    return asFloat ? ast_NewFloatConst(0.0, DTYPE_BASE_SINGLE) : ast_NewIntConst(0, dt, st);
}

// ANDALSO and ORELSE: the right operand is evaluated only when it decides.
AST_NODE* buildShortCircuit(int64_t op, AST_NODE* l, AST_NODE* r, DTYPE dt, SYMBOL* st, AST_TEMPOWNER owner) {
    // the operands have one type: both zeros are of the left operand's class
    bool fl = classOf(l->dtype) == DTYPE_CLASS_FLOAT;
    // ANDALSO becomes iif(l <> 0, r <> 0, 0) and ORELSE becomes iif(l = 0, r <> 0, -1). With l =
    // 5, ORELSE finds its condition false and gives -1 without touching r, while ANDALSO goes on
    // to give r <> 0.
    AST_NODE* cond = ast_NewBinaryOp(op == AST_OP_ANDALSO ? AST_OP_NE : AST_OP_EQ, l, zeroOf(dt, st, fl), nullptr,
                                     AST_BOPOPT_ALLOCRES);
    if (!cond) return nullptr;
    // Comparing r with zero normalizes it: a right operand of 7 yields the truth value of a
    // comparison and not 7.
    AST_NODE* value = ast_NewBinaryOp(AST_OP_NE, r, zeroOf(dt, st, fl), nullptr, AST_BOPOPT_ALLOCRES);
    if (!value) return nullptr;
    AST_NODE* other = ast_NewIntConst(op == AST_OP_ANDALSO ? 0 : -1, dt, st);
    return ast_NewIif(cond, value, owner, other, nullptr);
}

}  // namespace

// ---- helpers -------------------------------------------------------------------------------

void ast_ConcatOperandsToString(AST_NODE*& l, AST_NODE*& r) {
    // Read before l is replaced below. A number joined to a wide left operand is made wide as
    // well. A number on the left always becomes a narrow string, and the builder's wide branch
    // then joins the mixed pair.
    bool leftWide = isType(l, DTYPE_BASE_WSTRING);
    if (!isStringValue(l->dtype)) {
        AST_NODE* s = rtl_ToStr(l, false);
        if (!s) {
            // After the error a literal takes the operand's place, so both operands are string
            // typed on return and the caller can go on building the concatenation.
            err_Report(20);
            ast_DeleteTree(l);
            s = ast_NewStringLiteral("");
        }
        l = s;
    }
    if (!isStringValue(r->dtype)) {
        AST_NODE* s = leftWide ? rtl_ToWstr(r) : rtl_ToStr(r, false);
        if (!s) {
            err_Report(20);
            ast_DeleteTree(r);
            s = ast_NewStringLiteral("");
        }
        r = s;
    }
}

// Decides for a pointer operand that is not marked for scaled arithmetic. Comparisons, ANDALSO and
// ORELSE are accepted with an integer class operand, while operators such as multiplication or AND
// are refused.
bool ast_BopPointerOpAllowed(int64_t op, DTYPE other, int64_t otherClass) {
    if (otherClass != DTYPE_CLASS_INTEGER) return false;
    if (dtype_Type(other) == DTYPE_BASE_ZSTRING || dtype_Type(other) == DTYPE_BASE_WSTRING) return false;
    switch (op) {
        case AST_OP_ADD:
        // The addition here is unscaled and the offset counts bytes. ast_BuildPointerArith ends in
        // such an addition after it has multiplied the index itself.
        case AST_OP_SUB: return !dtype_IsPtr(other);
        case AST_OP_ANDALSO:
        case AST_OP_ORELSE: return true;
        default: return ast_IsRelationalOp(op);
    }
}

AST_NODE* ast_BuildPointerArith(int64_t op, AST_NODE* ptr, AST_NODE* other, bool swapped) {
    if (classOf(other->dtype) != DTYPE_CLASS_INTEGER) return nullptr;
    if (isType(other, DTYPE_BASE_ZSTRING) || isType(other, DTYPE_BASE_WSTRING)) return nullptr;
    int64_t len = sym_PointeeLength(ptr->dtype, ptr->subtype);
    // Without a positive element size there is nothing to scale or divide by, so the operation is
    // refused.
    if (len <= 0) return nullptr;
    if (dtype_IsPtr(other->dtype)) {
        // Two pointers can only be subtracted, and only when type and subtype agree, because a
        // single element size has to fit both.
        if (op != AST_OP_SUB || swapped || dtype_Type(ptr->dtype) != dtype_Type(other->dtype) ||
            ptr->subtype != other->subtype)
            return nullptr;
        // Both addresses become plain integers, so the subtraction and division below are built as
        // ordinary integer operations and the result is a count, not a pointer.
        AST_NODE* a = convert(DTYPE_BASE_INTEGER, nullptr, ptr);
        AST_NODE* b = convert(DTYPE_BASE_INTEGER, nullptr, other);
        if (!a || !b) return nullptr;
        AST_NODE* diff = ast_NewBinaryOp(AST_OP_SUB, a, b, nullptr, AST_BOPOPT_ALLOCRES);
        if (!diff) return nullptr;
        return ast_NewBinaryOp(AST_OP_INTDIV, diff, ast_NewIntConst(len, DTYPE_BASE_INTEGER, nullptr), nullptr,
                               AST_BOPOPT_ALLOCRES);
    }
    if (op != AST_OP_ADD && !(op == AST_OP_SUB && !swapped)) return nullptr;
    if (!isType(other, DTYPE_BASE_INTEGER)) {
        other = convert(DTYPE_BASE_INTEGER, nullptr, other);
        if (!other) return nullptr;
    }
    AST_NODE* scaled = ast_NewBinaryOp(AST_OP_MUL, other, ast_NewIntConst(len, DTYPE_BASE_INTEGER, nullptr), nullptr,
                                       AST_BOPOPT_ALLOCRES);
    if (!scaled) return nullptr;
    // The options passed on leave out the pointer arithmetic flags. With them the builder would
    // come back here and scale the offset a second time.
    return ast_NewBinaryOp(op, ptr, scaled, nullptr, AST_BOPOPT_ALLOCRES);
}

// Tries three conversions in turn: the right operand to the record's type, the record to the right
// operand's type, then the record to ANY. With the retry flag set the builder refuses operands
// that are still records once overloads have been tried, so the first try needs a user-defined
// operator, while the second can also end in a built-in one.
AST_NODE* ast_BopConvertUdtLeft(int64_t op, AST_NODE* l, AST_NODE* r, void* extra, int64_t options) {
    int64_t retry = options | AST_BOPOPT_NOUDTRETRY;
    if (AST_NODE* res = retryConverted(op, l, r, false, l->dtype, l->subtype, extra, retry)) return res;
    if (AST_NODE* res = retryConverted(op, l, r, true, r->dtype, r->subtype, extra, retry)) return res;
    // Keeps the caller's options: if the right operand is a record too, the builder may then
    // convert it through ast_BopConvertUdtRight.
    return retryConverted(op, l, r, true, DTYPE_BASE_ANY, nullptr, extra, options);
}

// Mirror of the function above, reached when only the right operand is a record. The retry flag
// therefore stays on for the last try too, as no second record is waiting to be converted.
AST_NODE* ast_BopConvertUdtRight(int64_t op, AST_NODE* l, AST_NODE* r, void* extra, int64_t options) {
    int64_t retry = options | AST_BOPOPT_NOUDTRETRY;
    if (AST_NODE* res = retryConverted(op, l, r, true, r->dtype, r->subtype, extra, retry)) return res;
    if (AST_NODE* res = retryConverted(op, l, r, false, l->dtype, l->subtype, extra, retry)) return res;
    return retryConverted(op, l, r, false, DTYPE_BASE_ANY, nullptr, extra, retry);
}

// Turns a dereferenced wide string into the number of one character, by retyping the node in place
// instead of converting it. A wide operand that is not a DEREF gives false, and the builder then
// refuses the operation.
bool ast_BopWcharOperand(AST_NODE* n) {
    if (n->cls != AST_CLASS_DEREF) return false;
    // the DEREF of a dynamic wide string denotes the whole string
    AST_NODE* base = n->l;
    if (base && base->cls == AST_CLASS_VAR && base->sym && dtype_Type(base->sym->dtype) == dtype_AddrOf(DTYPE_BASE_WSTRING) &&
        (base->sym->state & AST_VARSTATE_OWNSWSTR))
        return false;
    n->dtype = dtype_Type(coreEnv.wcharType);
    n->subtype = nullptr;
    return true;
}

AST_NODE* ast_BopConvertOperand(DTYPE dtype, AST_NODE* n) { return convert(dtype, nullptr, n); }

// Chooses the integer type for a non-integer operand by looking at its partner, so a float beside
// a ULONGINT is not squeezed into a plain INTEGER. A float partner falls to the default.
DTYPE ast_BopIntTypeFor(DTYPE other) {
    switch (dtype_Type(other)) {
        case DTYPE_BASE_UINTEGER: return DTYPE_BASE_UINTEGER;
        case DTYPE_BASE_ULONGINT: return DTYPE_BASE_ULONGINT;
        case DTYPE_BASE_LONGINT: return core_IsTarget64Bit() ? DTYPE_BASE_INTEGER : DTYPE_BASE_LONGINT;
        default: return DTYPE_BASE_INTEGER;
    }
}

bool ast_IsBooleanLike(AST_NODE* n) {
    if (isBoolValue(n->dtype)) return true;
    if (n->cls == AST_CLASS_CONST && classOf(n->dtype) == DTYPE_CLASS_INTEGER) {
        int64_t v = ast_NodeConstInt(n);
        // 0 and -1 are the two values a truth test yields, so these constants count as booleans.
        return v == 0 || v == -1;
    }
    return ast_IsRelationalBop(n);
}

// Finds a boolean mixed with a value that does not look like one: a boolean variable AND 4 is
// suspicious, while AND -1 or AND (a < b) is not. Two booleans, or none, are no mix.
bool ast_IsSuspiciousLogicOp(AST_NODE* l, AST_NODE* r) {
    bool lb = isBoolValue(l->dtype), rb = isBoolValue(r->dtype);
    if (lb == rb) return false;
    AST_NODE* b = lb ? l : r;
    AST_NODE* other = lb ? r : l;
    if (b->cls == AST_CLASS_CONST) {
        int64_t v = ast_NodeConstInt(b);
        if (v == 0 || v == -1) return false;
    }
    return !ast_IsBooleanLike(other);
}

// ---- the builder -----------------------------------------------------------------------------

namespace {

// Declared ahead because the two functions call each other: the public one wraps the builder, and
// the builder goes back through the public one for the operations it nests.
AST_NODE* buildBinaryOp(int64_t op, AST_NODE* l, AST_NODE* r, void* extra, int64_t options);

}  // namespace

AST_NODE* ast_NewBinaryOp(int64_t op, AST_NODE* l, AST_NODE* r, void* extra, int64_t options) {
    AST_NODE* n = buildBinaryOp(op, l, r, extra, options);
    // For a comparison, extra is the label to jump to, or null when the value is wanted. For other
    // operators it has other uses and must not be read as a label.
    SYMBOL* label = ast_IsRelationalOp(op) ? static_cast<SYMBOL*>(extra) : nullptr;
    if (!n || !label || (n->cls == AST_CLASS_BOP && n->bop.label == label)) return n;
    // a compare-and-branch folded to a constant, rewritten to another
    // comparison or built as a call: it still jumps to its label
    return ast_BuildCondBranch(n, label, !(options & AST_BOPOPT_NEGATE), true);
}

namespace {

// The steps run in a fixed order and may replace l and r, so later ones read the types afresh.
// Null means that the operation is refused.
AST_NODE* buildBinaryOp(int64_t op, AST_NODE* l, AST_NODE* r, void* extra, int64_t options) {
    // Lets a caller pass on the result of a failed build without testing it first.
    if (!l || !r) return nullptr;

    // 1. a user-defined operator
    if (op >= 0 && op < AST_OP_COUNT && symCtx.globalOps[op]) {
        int64_t err = 0;
        // No procedure and no error means that no overload applies, and the built-in operator is
        // tried. An error ends the build here.
        if (SYMBOL* proc = sym_FindBopOverload(op, l, r, err)) return ast_BuildOperatorCall(proc, l, r, false);
        if (err) return nullptr;
    }

    // 2. operators of their own
    if (op == AST_OP_CONCAT) {
        ast_ConcatOperandsToString(l, r);
        // From here on a concatenation is an addition of strings. Overloads were looked up under
        // the original operator, before this change.
        op = AST_OP_ADD;
    } else if (op == AST_OP_IS) {
        return rtl_IsTypeOf(l, r);
    }

    // 3. records are converted first
    if (isUdtValue(l->dtype) || isUdtValue(r->dtype)) {
        // Stops the recursion: the conversion helpers set this flag on their tries, so an operand
        // that is still a record fails here instead of starting another round.
        if (options & AST_BOPOPT_NOUDTRETRY) return nullptr;
        return isUdtValue(l->dtype) ? ast_BopConvertUdtLeft(op, l, r, extra, options)
                                    : ast_BopConvertUdtRight(op, l, r, extra, options);
    }

    // 4. pointers
    if (dtype_IsPtr(l->dtype)) {
        if (options & AST_BOPOPT_LPTRARITH) return ast_BuildPointerArith(op, l, r, false);
        if (!ast_BopPointerOpAllowed(op, r->dtype, classOf(r->dtype))) return nullptr;
    } else if (dtype_IsPtr(r->dtype)) {
        if (options & AST_BOPOPT_RPTRARITH) return ast_BuildPointerArith(op, r, l, true);
        if (!ast_BopPointerOpAllowed(op, l->dtype, classOf(l->dtype))) return nullptr;
    }

    // 5. enums are integers
    if (isType(l, DTYPE_BASE_ENUM) && !(l = ast_BopConvertOperand(DTYPE_BASE_INTEGER, l))) return nullptr;
    // The conversion also drops the subtype, so values of two different enums meet as plain
    // INTEGERs in the unification below.
    if (isType(r, DTYPE_BASE_ENUM) && !(r = ast_BopConvertOperand(DTYPE_BASE_INTEGER, r))) return nullptr;

    // 6. two zstrings compare and join as strings
    int64_t lcls = classOf(l->dtype), rcls = classOf(r->dtype);
    // Only the local classes change, not the nodes. This sends the pair to the narrow string
    // branch, while a lone zstring beside a number reaches the character step.
    if (isType(l, DTYPE_BASE_ZSTRING) && isType(r, DTYPE_BASE_ZSTRING)) lcls = rcls = DTYPE_CLASS_STRING;

    bool strOp = false;
    DTYPE strType = 0;
    bool relational = ast_IsRelationalOp(op);

    if (isType(l, DTYPE_BASE_WSTRING) || isType(r, DTYPE_BASE_WSTRING)) {
        // 7. wide strings
        bool leftWide = isType(l, DTYPE_BASE_WSTRING);
        const AST_NODE* other = leftWide ? r : l;
        int64_t ocls = leftWide ? rcls : lcls;
        // The operation is on strings when the other side is wide, of the string class or a
        // ZSTRING. Otherwise the wide operand stands beside a number and has to be a single
        // character.
        bool isStr = dtype_Type(l->dtype) == dtype_Type(r->dtype) || ocls == DTYPE_CLASS_STRING ||
                     isType(other, DTYPE_BASE_ZSTRING);
        if (isStr) {
            bool literals = ast_LiteralSymbolOf(l) && ast_LiteralSymbolOf(r);
            bool sameType = dtype_Type(l->dtype) == dtype_Type(r->dtype);
            if (op == AST_OP_ADD) {
                // Two wide literals are always folded. A wide and a narrow one are folded only for
                // this character class, and otherwise go to the runtime call below.
                if (literals && (sameType || coreEnv.wcharClass == 2)) return ast_FoldWstrLiteralConcat(l, r);
                if (!sameType) return rtl_WstrConcat(l, l->dtype, r, r->dtype);
                // Stays a BOP instead of becoming a call, so that the assignment rewrite can still
                // find the chain of additions and split it into appends.
                strOp = true;
                strType = DTYPE_BASE_WSTRING;
            } else if (!relational) {
                return nullptr;
            } else {
                if (literals) return ast_FoldWstrLiteralCompare(op, l, r);
                // The runtime call replaces both strings, and its result is compared with 0 by the
                // same operator: a < b becomes cmp(a, b) < 0. The numeric steps below then treat
                // it like any integer comparison.
                AST_NODE* cmp = rtl_WstrCompare(l, r);
                if (!cmp) return nullptr;
                l = cmp;
                r = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
            }
        } else if (!ast_BopWcharOperand(leftWide ? l : r)) {
            return nullptr;
        }
    } else if (lcls == DTYPE_CLASS_STRING || rcls == DTYPE_CLASS_STRING) {
        // 8. narrow strings
        if (lcls != rcls && !isType(lcls == DTYPE_CLASS_STRING ? r : l, DTYPE_BASE_ZSTRING)) return nullptr;
        SYMBOL* ls = ast_LiteralSymbolOf(l);
        SYMBOL* rs = ast_LiteralSymbolOf(r);
        // Folding needs two narrow literals. Any other pair is left to the concatenation node or
        // to the runtime comparison.
        bool literals = ls && rs && dtype_Type(ls->dtype) == DTYPE_BASE_ZSTRING &&
                        dtype_Type(rs->dtype) == DTYPE_BASE_ZSTRING;
        if (op == AST_OP_ADD) {
            if (literals) return ast_FoldZstrLiteralConcat(l, r);
            strOp = true;
            strType = DTYPE_BASE_STRING;
        } else if (!relational) {
            return nullptr;
        } else {
            if (literals) return ast_FoldZstrLiteralCompare(op, l, r);
            AST_NODE* cmp = rtl_StrCompare(l, l->dtype, r, r->dtype);
            if (!cmp) return nullptr;
            l = cmp;
            r = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
        }
    } else {
        // 9. one zstring character beside a number
        for (AST_NODE* n : {l, r}) {
            if (!isType(n, DTYPE_BASE_ZSTRING)) continue;
            if (n->cls != AST_CLASS_DEREF) return nullptr;
            // The loop variable is a copy of the pointer, but the node itself is changed, so l and
            // r see the new type. The character then takes part as a number from 0 to 255.
            n->dtype = DTYPE_BASE_UBYTE;
            n->subtype = nullptr;
        }
    }

    DTYPE dt = 0;
    SYMBOL* st = nullptr;
    if (strOp) {
        // the result is a new string: no const qualifier
        dt = strType;
    } else {
        // 10. booleans
        bool bothBool = false;
        if (isBoolValue(l->dtype) || isBoolValue(r->dtype)) {
            // One boolean operand is enough to limit the operator to logic and equality. Adding to
            // a boolean or ordering it with < is refused.
            switch (op) {
                case AST_OP_AND:
                case AST_OP_OR:
                case AST_OP_ANDALSO:
                case AST_OP_ORELSE:
                case AST_OP_XOR:
                case AST_OP_EQV:
                case AST_OP_IMP:
                case AST_OP_EQ:
                case AST_OP_NE: break;
                default: return nullptr;
            }
            bothBool = isBoolValue(l->dtype) && isBoolValue(r->dtype);
            if (ast_IsSuspiciousLogicOp(l, r)) err_ReportWarning(38);
        }

        // 11. integer promotion
        DTYPE lbefore = l->dtype, rbefore = r->dtype;
        bool lneg = isNegativeConst(l), rneg = isNegativeConst(r);
        // Two booleans are left alone so that the result stays boolean. The qb dialect computes in
        // the operands' own types.
        if (!bothBool && core_GetOption(CORE_OPT_LANG) != DIALECT_QB) {
            if (!(l = promote(l)) || !(r = promote(r))) return nullptr;
        }

        // 12. operand types the operator needs
        switch (op) {
            case AST_OP_POW:
                // ^ is computed in double: the runtime's power takes and gives
                // doubles, so a folded power must be one too
                if (dtype_Type(l->dtype) != DTYPE_BASE_DOUBLE && !(l = convert(DTYPE_BASE_DOUBLE, nullptr, l)))
                    return nullptr;
                if (dtype_Type(r->dtype) != DTYPE_BASE_DOUBLE && !(r = convert(DTYPE_BASE_DOUBLE, nullptr, r)))
                    return nullptr;
                break;
            case AST_OP_DIV:
            case AST_OP_ATAN2:
                // An operand that is already floating keeps its type here, and only the others
                // become DOUBLE: 7 / 2 is computed as 7.0 / 2.0.
                if (classOf(l->dtype) != DTYPE_CLASS_FLOAT && !(l = convert(DTYPE_BASE_DOUBLE, nullptr, l)))
                    return nullptr;
                if (classOf(r->dtype) != DTYPE_CLASS_FLOAT && !(r = convert(DTYPE_BASE_DOUBLE, nullptr, r)))
                    return nullptr;
                break;
            case AST_OP_INTDIV:
            case AST_OP_MOD:
            case AST_OP_AND:
            case AST_OP_OR:
            case AST_OP_XOR:
            case AST_OP_EQV:
            case AST_OP_IMP:
            case AST_OP_SHL:
            case AST_OP_SHR:
                // The left operand is settled first and the right one then follows its new type.
                // With two floats the left becomes INTEGER by default, and so does the right.
                if (classOf(l->dtype) != DTYPE_CLASS_INTEGER &&
                    !(l = convert(ast_BopIntTypeFor(r->dtype), nullptr, l)))
                    return nullptr;
                if (classOf(r->dtype) != DTYPE_CLASS_INTEGER &&
                    !(r = convert(ast_BopIntTypeFor(l->dtype), nullptr, r)))
                    return nullptr;
                break;
            default: break;
        }

        // 13. unification
        bool shift = op == AST_OP_SHL || op == AST_OP_SHR;
        if (l->dtype == r->dtype && l->subtype == r->subtype) {
            dt = l->dtype;
            st = l->subtype;
        } else if ((dtype_IsPtr(l->dtype) || dtype_IsPtr(r->dtype)) && (op == AST_OP_ADD || op == AST_OP_SUB)) {
            // The pointer's type is the type of the result, and the integer is not converted to
            // it. Comparisons of a pointer with an integer take the common type below instead.
            AST_NODE* p = dtype_IsPtr(l->dtype) ? l : r;
            dt = p->dtype;
            st = p->subtype;
        } else {
            sym_MaxType(l->dtype, l->subtype, r->dtype, r->subtype, dt, st);
            if ((dtype_Type(l->dtype) != dtype_Type(dt) || l->subtype != st) && !(l = convert(dt, st, l)))
                return nullptr;
            // A shift count need not have the type of the shifted value, so it is left out here
            // and gets its own treatment in the shift step.
            if (!shift && (dtype_Type(r->dtype) != dtype_Type(dt) || r->subtype != st) && !(r = convert(dt, st, r)))
                return nullptr;
        }

        // 14. signed operands made unsigned
        if (op == AST_OP_INTDIV || op == AST_OP_MOD || op == AST_OP_SHR || relational) {
            // At most one operand is reported, the left one first. For SHR only the left is looked
            // at, since its signedness decides how the bits move and the count has no part in
            // that.
            if (!signednessWarning(lbefore, lneg, l) && op != AST_OP_SHR) signednessWarning(rbefore, rneg, r);
        }

        // 15. comparisons and the short-circuit operators yield integers
        if ((relational || op == AST_OP_ANDALSO || op == AST_OP_ORELSE) && !isBoolValue(dt)) {
            // From here dt is the type of the result and no longer that of the operands. Two
            // compared DOUBLEs still yield an INTEGER.
            dt = DTYPE_BASE_INTEGER;
            st = nullptr;
        }

        // 16. shift counts
        if (shift) {
            if (r->cls == AST_CLASS_CONST) {
                int64_t bits = dtype_Info(l->dtype).size * 8;
                // The unsigned comparison catches negative counts as well. For a 4-byte value the
                // mask is 31: a count of 33 becomes 1, and -1 becomes 31.
                if (bits > 0 && static_cast<uint64_t>(ast_NodeConstInt(r)) >= static_cast<uint64_t>(bits)) {
                    err_ReportWarning(33);
                    AST_NODE* mask = ast_NewIntConst(bits - 1, r->dtype, r->subtype);
                    if (AST_NODE* masked = ast_NewBinaryOp(AST_OP_AND, r, mask, nullptr, AST_BOPOPT_ALLOCRES))
                        r = masked;
                    else
                        ast_DeleteTree(mask);
                }
            }
            if (!isType(r, DTYPE_BASE_INTEGER) && !isType(r, DTYPE_BASE_UINTEGER) &&
                !(r = convert(DTYPE_BASE_INTEGER, nullptr, r)))
                return nullptr;
        }

        // 17. constant operands
        bool done = false;
        // Comes after the conversions and the count mask, so folding sees the final operands. The
        // done flag decides, not the pointer: a null result with done set is returned as a
        // failure.
        AST_NODE* folded = ast_BopFoldConstOperands(op, l, r, dt, st, done);
        if (done) return folded;
    }

    // 18. with error checking a zero divisor is a runtime error, not a trap
    if ((op == AST_OP_INTDIV || op == AST_OP_MOD) && core_GetOption(CORE_OPT_ERRCHECK) && r->cls != AST_CLASS_CONST) {
        // Placed before the operators are turned into other trees, so the divisor handed to a
        // runtime division procedure is checked too.
        if (!(r = ast_NewDivisorCheck(r))) return nullptr;
    }

    // 19. operators built as other trees
    switch (op) {
        case AST_OP_POW: return rtl_MathPow(l, r);
        case AST_OP_ATAN2:
            // Without this capability ATAN2 stays an ordinary BOP node for the code generator.
            if (ast_HasCap(IR_CAP_OPS_BY_QUERY)) return rtl_MathBinaryOp(AST_OP_ATAN2, l, r);
            break;
        case AST_OP_INTDIV:
        case AST_OP_MOD:
            // the runtime's 64-bit division procedures are libgcc's of 32-bit
            // targets; a 64-bit target divides LONGINTs as it does INTEGERs
            // (the qb dialect's LONGINTs are not promoted to INTEGER)
            if ((dtype_Type(dt) == DTYPE_BASE_LONGINT || dtype_Type(dt) == DTYPE_BASE_ULONGINT) && !core_IsTarget64Bit()) {
                return op == AST_OP_INTDIV ? rtl_MathLongintDiv(dt, l, l->dtype, r, r->dtype)
                                           : rtl_MathLongintMod(dt, l, l->dtype, r, r->dtype);
            }
            break;
        case AST_OP_ANDALSO:
        // For these two operators extra is the owner passed on to the IIF, not a label.
        case AST_OP_ORELSE: return buildShortCircuit(op, l, r, dt, st, extra);
        default: break;
    }

    // 20. the BOP node; its value goes to a result of its own: only the
    // assignment rewrite (x = x op y) clears the bit to write into x
    options |= AST_BOPOPT_ALLOCRES;
    AST_NODE* n = ast_NewNode(AST_CLASS_BOP, dt, st);
    ast_BopSetOp(n, op);
    ast_BopSetOptions(n, options);
    // A label stored in the node makes the comparison itself the branch. ast_NewBinaryOp
    // recognizes it and adds no second jump.
    if (ast_IsRelationalOp(op))
        n->bop.label = static_cast<SYMBOL*>(extra);
    else
        n->bop.extra = extra;
    n->l = l;
    n->r = r;
    return n;
}

}  // namespace

// ---- self-operators --------------------------------------------------------------------------

AST_NODE* ast_NewSelfOp(int64_t selfop, AST_NODE* l, AST_NODE* r, void* extra, int64_t options) {
    if (!l || !r) return nullptr;
    int64_t err = 0;
    // An overloaded self-operator takes the target itself. Without one, x op= y is built as x = x
    // op y, which ast_OptimizeAssign may later turn back into an operation in place.
    if (SYMBOL* proc = sym_FindSelfBopOverload(selfop, l, r, err)) return ast_BuildOperatorCall(proc, l, r, true);
    if (err) {
        ast_DeleteTree(r);
        return nullptr;
    }

    // a target with a call in it is evaluated once
    AST_NODE* spill = nullptr;
    // For a target like a[f()] the address goes to a temporary and l is rewritten to use it.
    // Cloning l as it stood would call f twice, once to read and once to write.
    if (ast_TreeHasCall(l)) spill = ast_SpillAddressToTemp(&l);

    // The target is needed twice, as the operand read and as the destination written, and each
    // place needs a tree of its own.
    AST_NODE* copy = ast_CloneTree(l);
    AST_NODE* value = ast_NewBinaryOp(astOpInfo[selfop].counterpart, copy, r, extra, options | AST_BOPOPT_ALLOCRES);
    if (!value) {
        ast_DeleteTree(copy);
        ast_DeleteTree(r);
        return nullptr;
    }
    AST_NODE* assign = ast_NewAssign(l, value, 0);
    if (!assign) return nullptr;  // r went into the value
    // The spill is linked in front, because the assignment reads the temporary that it fills.
    return spill ? ast_Link(spill, assign, 2) : assign;
}

// ---- loading ---------------------------------------------------------------------------------

IR_VREG* ast_LoadBinaryOp(AST_NODE* n) {
    AST_NODE* l = n->l;
    AST_NODE* r = n->r;
    if (!l || !r) return nullptr;
    // Done before loading, since the conversion's rounding depends on the type of the operation
    // that uses it.
    if (l->cls == AST_CLASS_CONV) ast_UpdateConvRounding(l, n->dtype, -1);
    if (r->cls == AST_CLASS_CONV) ast_UpdateConvRounding(r, n->dtype, -1);
    IR_VREG* vl = ast_Load(l);
    IR_VREG* vr = ast_Load(r);
    IR_VREG* result = nullptr;
    // The operands are loaded and their nodes deleted in either case. Only the instruction itself
    // depends on whether code is being emitted.
    if (ast_Emitting()) {
        int64_t op = ast_BopOp(n);
        int64_t opts = ast_BopOptions(n);
        int64_t negate = (opts & AST_BOPOPT_NEGATE) ? 1 : 0;
        SYMBOL* label = ast_BopLabel(n);
        if (label) {
            // A comparison with a label is a jump and has no value, so the function returns null
            // for it even while emitting.
            irCtx.be.BinaryOp(op, vl, vr, nullptr, label, negate);
        } else if (opts & AST_BOPOPT_ALLOCRES) {
            result = irCtx.be.MakeRegisterOperand(dtype_Type(n->dtype), n->subtype);
            result->vector = n->vector;
            irCtx.be.BinaryOp(op, vl, vr, result, nullptr, negate);
        } else {
            // Without a result of its own the operation writes into the left operand. After the
            // assignment rewrite that is the variable itself, so this instruction is also the
            // store.
            if (vl) vl->vector = n->vector;
            irCtx.be.BinaryOp(op, vl, vr, nullptr, nullptr, negate);
            result = vl;
        }
    }
    ast_DelNode(l);
    ast_DelNode(r);
    // The links are cleared because the operand nodes are gone. The node itself is not deleted
    // here.
    n->l = n->r = nullptr;
    return result;
}
