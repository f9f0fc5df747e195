// The conditional branch: any expression turned into a jump to a label when
// it is true or false, in the cheapest form the code generator allows.
#include <string>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

// Turns an expression into a jump in two stages. ast_BuildCondBranch first reduces the operand to
// something testable, calling a cast operator for a record, and then offers the value to fastForm,
// which reuses a constant, a comparison or a flag-setting operation. If that gives nothing, or
// temporaries in astCtx.temps still await destruction, the value is compared with zero instead.
bool isFloatClass(DTYPE dtype) { return dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT; }

// Operations whose instruction leaves the flags of its result (a shift by a
// count of zero leaves them as they were, so shifts are compared).
bool branchesOnValue(int64_t op) {
    switch (op) {
        case AST_OP_ADD:
        case AST_OP_SUB:
        case AST_OP_AND:
        case AST_OP_OR:
        case AST_OP_XOR:
        case AST_OP_IMP: return true;
        default: return false;
    }
}

// A 64-bit integer needs IR_CAP_BRANCH_INT64 on top of IR_CAP_BRANCH_INT; types outside the
// integer class depend on the float capability alone.
bool canBranchOn(DTYPE t) {
    int64_t caps = irCtx.caps;
    if (dtype_Info(t).cls == DTYPE_CLASS_INTEGER) {
        if (!(caps & IR_CAP_BRANCH_INT)) return false;
        DTYPE plain = dtype_Type(t);
        if (plain == DTYPE_BASE_LONGINT || plain == DTYPE_BASE_ULONGINT) return (caps & IR_CAP_BRANCH_INT64) != 0;
        return true;
    }
    return (caps & IR_CAP_BRANCH_FLOAT) != 0;
}

// The fast form on the value node, or null when there is none.
AST_NODE* fastForm(AST_NODE* value, SYMBOL* label, bool jumpIfTrue) {
    if (value->cls == AST_CLASS_CONST) {
        // A zero constant with jumpIfTrue false compares true != false and jumps unconditionally;
        // with jumpIfTrue true it becomes a no-op.
        bool zero = ast_IsZeroConst(value);
        ast_DelNode(value);
        // true jumps on a non-zero constant, false on zero
        if (zero != jumpIfTrue) return ast_NewBranch(AST_OP_JMP, label, nullptr);
        return ast_NewNop();
    }
    if (value->cls != AST_CLASS_BOP) return nullptr;
    int64_t op = value->bop.op;
    if (op >= AST_OP_EQ && op <= AST_OP_LE) {
        value->bop.label = label;
        if (!jumpIfTrue) {
            // Inverting a float comparison is wrong for NaN: with a NaN operand a < b is false,
            // but so is a >= b, and the jump on false would be missed. In precise mode the
            // operator therefore stays and its outcome is negated.
            bool precise = core_GetOption(CORE_OPT_FPMODE) == 0;
            if (value->l && isFloatClass(value->l->dtype) && precise) value->bop.options ^= AST_BOPOPT_NEGATE;
            else value->bop.op = ast_InvertRelOp(op);
        }
        return value;
    }
    if (branchesOnValue(op) && canBranchOn(value->dtype)) {
        AST_NODE* br = ast_NewBranch(jumpIfTrue ? AST_OP_JNE : AST_OP_JEQ, label, value);
        return br;
    }
    return nullptr;
}

}  // namespace

AST_NODE* ast_BuildCondBranch(AST_NODE* expr, SYMBOL* label, bool jumpIfTrue, bool keepTemps) {
    if (!expr) return nullptr;
    expr = ast_OptimizeTree(expr);
    DTYPE t = dtype_Type(expr->dtype);
    if (dtype_Info(t).cls == DTYPE_CLASS_STRING) return nullptr;
    if (t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_WSTRING) {
        // Only a dereferenced character can be tested; its type is remapped further down before
        // the compare.
        if (expr->cls != AST_CLASS_DEREF) return nullptr;
    }
    if (t == DTYPE_BASE_UDT) {
        int64_t err = 0;
        SYMBOL* cast = sym_FindCastOverload(DTYPE_BASE_ANY, nullptr, expr, err, 0);
        if (!cast) cast = sym_FindCastOverload(DTYPE_ONE_PTR, nullptr, expr, err, 0);
        if (!cast) {
            SYMBOL* udt = expr->subtype;
            if (sym_UdtGetOperator(udt, AST_OP_CAST)) {
                err_Report(99);
            } else {
                std::string detail = std::string(" \"") + (udt && udt->name ? udt->name : "") + ".cast()\"";
                err_Report(99, false, detail.c_str());
            }
            return nullptr;
        }
        expr = ast_BuildCtorCall(cast, expr);
        if (!expr) return nullptr;
        // From here on the cast's result type decides, not the record's.
        t = dtype_Type(expr->dtype);
    }
    expr = ast_ExpandTypeInis(expr);

    bool useTemp = !keepTemps && list_Head(&astCtx.temps) != nullptr;
    if (!useTemp) {
        AST_NODE* lastLink = nullptr;
        AST_NODE* value = expr;
        // Follows the links to the operand that supplies the value: side 1 is the left, side 2 the
        // right. Any other side has no value and ends in the general form.
        while (value && value->cls == AST_CLASS_LINK) {
            lastLink = value;
            value = value->link.side == 1 ? value->l : value->link.side == 2 ? value->r : nullptr;
        }
        if (value) {
            bool isConst = value->cls == AST_CLASS_CONST;
            AST_NODE* fast = fastForm(value, label, jumpIfTrue);
            if (fast) {
                if (!lastLink) return fast;
                // The branch takes the value's place inside the innermost link, so the other
                // operands of the chain still run.
                if (lastLink->link.side == 1) lastLink->l = fast;
                else lastLink->r = fast;
                return expr;
            }
            (void)isConst;
        }
    }

    // the general form: a compare of the value against zero
    AST_NODE* prefix = nullptr;
    if (t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_WSTRING) t = (t & ~DTYPE(DTYPE_MASK_TYPE)) | dtype_Info(t).remap;
    if (useTemp) {
        SYMBOL* temp = sym_AddTempVar(t, expr->subtype);
        if (temp) {
            // The value is stored before the destructors run, as it may depend on the temporaries
            // they destroy, and the jump comes after both.
            prefix = ast_Link(ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), expr, AST_ASSIGNOPT_INIT),
                              ast_BuildTempDtors(nullptr), 0);
            expr = ast_NewVar(temp, 0, DTYPE_INVALID, nullptr);
        }
    }
    if (isFloatClass(t) && core_GetOption(CORE_OPT_FPMODE) == 0) {
        if (AST_NODE* b = ast_NewConversion(DTYPE_BASE_BOOLEAN, nullptr, expr, 0, nullptr)) {
            expr = b;
            t = DTYPE_BASE_BOOLEAN;
        }
    }
    // The compare carries the label and so does the jump itself: NE against zero jumps on true, EQ
    // on false.
    AST_NODE* cmp = ast_NewBinaryOp(jumpIfTrue ? AST_OP_NE : AST_OP_EQ, expr, ast_NewDefaultValue(t, nullptr), label, 0);
    if (!cmp) return prefix;
    return ast_Link(prefix, cmp, 0);
}
