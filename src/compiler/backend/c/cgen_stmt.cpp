// The operations that compute values and write statements inside a
// procedure body: arithmetic and comparisons, conversions, stores, results,
// addresses, calls, jumps, labels, jump tables, block memory, the
// variable-argument builtins, comments, line marks and local declarations.
#include <bit>

#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isBoolean(DTYPE dtype) { return dtype_Type(dtype) == DTYPE_BASE_BOOLEAN; }

bool isFloatClass(DTYPE dtype) {
    return dtype != DTYPE_INVALID && !dtype_IsPtr(dtype) && dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT;
}


DTYPE bytePtr() { return dtype_Make(DTYPE_BASE_UBYTE, 1); }

// A pointer operand's tree as a byte pointer: pointer arithmetic counts bytes.
CGEN_EXPR* asBytePtrIfPointer(IR_VREG* v, CGEN_EXPR* e) {
    return dtype_IsPtr(v->dtype) ? cgen_CastExpr(bytePtr(), nullptr, e) : e;
}

bool isStaticWithDtor(const SYMBOL* v) {
    return v && (v->attrib & SYM_ATTR_STATIC) && !(v->attrib & SYM_ATTR_REF) && sym_SymbHasDtor(v);
}

std::string trim(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// An integer value as a C value of type t has it: cut to t's width and
// extended by t's sign.
int64_t valueAs(int64_t v, DTYPE t) {
    const DTYPE_INFO& info = dtype_Info(t);
    if (info.size <= 0 || info.size >= 8) return v;
    const int bits = static_cast<int>(info.size * 8);
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    uint64_t u = static_cast<uint64_t>(v) & mask;
    if (info.isSigned && ((u >> (bits - 1)) & 1)) u |= ~mask;
    return static_cast<int64_t>(u);
}

// The value of an integer constant tree (an immediate under integer casts).
bool constantValue(const CGEN_EXPR* e, int64_t& value) {
    if (!e || e->dtype == DTYPE_INVALID || dtype_IsPtr(e->dtype) || dtype_Info(e->dtype).cls != DTYPE_CLASS_INTEGER)
        return false;
    int64_t v;
    if (e->kind == CGEN_EXPR_IMM) {
        // a signed literal is written with all its bits, an unsigned one with its type's
        v = dtype_Info(e->dtype).isSigned ? e->ival : valueAs(e->ival, e->dtype);
    } else if (e->kind == CGEN_EXPR_CAST) {
        if (!constantValue(e->left, v)) return false;
        v = valueAs(v, e->dtype);
    } else {
        return false;
    }
    value = v;
    return true;
}

// Signed INTDIV and MOD: the most negative value divided by -1 traps in
// the processor, where the language wraps it (MOD gives 0), so such a
// division goes through a routine that tests the divisor, unless the
// operands show that it cannot occur.
CGEN_EXPR* signedDivision(int64_t op, CGEN_EXPR* left, CGEN_EXPR* right) {
    CGEN_EXPR* e = cgen_BinaryExpr(op, left, right);
    const DTYPE t = e->dtype;
    const bool is64 = t == DTYPE_BASE_LONGINT;
    if (!is64 && t != DTYPE_BASE_LONG) return e;
    // operands of two bytes or fewer are widened and cannot overflow
    if (dtype_Info(left->dtype).size <= 2 && dtype_Info(right->dtype).size <= 2) return e;
    // a constant operand (its value as C reads the literal) may rule it out
    int64_t c;
    if (constantValue(right, c) && c != -1) return e;
    if (constantValue(left, c) && c != (is64 ? INT64_MIN : INT32_MIN)) return e;
    e->left = e->right = nullptr;
    cgen_FreeExprNode(e);
    const bool div = op == AST_OP_INTDIV;
    cgenCtx.flags |= div ? (is64 ? CGEN_FLAG_SDIV64 : CGEN_FLAG_SDIV32) : (is64 ? CGEN_FLAG_SMOD64 : CGEN_FLAG_SMOD32);
    std::string text = div ? (is64 ? "zv_SDIV64( " : "zv_SDIV32( ") : (is64 ? "zv_SMOD64( " : "zv_SMOD32( ");
    text += cgen_ExprString(cgen_CastExpr(t, nullptr, left), false);
    text += ", ";
    text += cgen_ExprString(cgen_CastExpr(t, nullptr, right), false);
    text += " )";
    return cgen_TextExpr(t, nullptr, text);
}

// The local variable that a clear of the whole of it names, when it is a
// single number or pointer: it is set to 0 instead.
SYMBOL* clearedScalar(const IR_VREG* d, const IR_VREG* s) {
    if (s->kind != IR_VREGTYPE_IMM || !cgen_InProc()) return nullptr;
    SYMBOL* var = nullptr;
    if (d->kind == IR_VREGTYPE_OFS && d->ofs == 0) {
        var = d->sym;
    } else if (d->kind == IR_VREGTYPE_REG) {
        // an address taken into a register: the variable's address, maybe under casts
        const CGEN_EXPR* e = nullptr;
        for (const CGEN_REGBINDING& b : cgenCtx.regMap)
            if (b.reg == d->reg) {
                e = b.expr;
                break;
            }
        while (e && e->kind == CGEN_EXPR_CAST) e = e->left;
        if (e && e->kind == CGEN_EXPR_UOP && e->op == AST_OP_ADDROF && e->left && e->left->kind == CGEN_EXPR_SYM)
            var = e->left->sym;
    }
    if (!var || var->cls != SYMBOL_CLASS_VAR || cgen_SymIsArray(var)) return nullptr;
    if (var->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_REF | SYM_ATTR_PARAMBYREF | SYM_ATTR_PARAMBYDESC |
                       SYM_ATTR_IMPORT | SYM_ATTR_STATIC | SYM_ATTR_SHARED | SYM_ATTR_EXTERN))
        return nullptr;
    const DTYPE t = dtype_Type(var->dtype);
    const bool scalar = dtype_IsPtr(t) || dtype_Info(t).cls == DTYPE_CLASS_INTEGER || dtype_Info(t).cls == DTYPE_CLASS_FLOAT;
    if (!scalar || dtype_Base(t) == DTYPE_BASE_UDT || dtype_Info(t).size != s->value.i) return nullptr;
    return var;
}

// var = 0: the declaration's initialiser when the clear follows it at once.
void clearScalar(SYMBOL* var) {
    if (cgenCtx.unreachable) return;
    if (cgenCtx.lastDecl == var && cgen_InitLastDecl("0")) return;
    cgen_WriteLine(mangle_GetName(var) + " = 0;", false);
}

}  // namespace

bool cgen_IsStaticWithDtor(const SYMBOL* var) { return isStaticWithDtor(var); }

void cgen_BinaryOp(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* d, SYMBOL* label, int64_t flags) {
    CGEN_EXPR* L = cgen_VregToExpr(l, false);
    CGEN_EXPR* R = cgen_VregToExpr(r, false);
    const bool negate = flags & 1;
    if (label) {
        const std::string cond = cgen_ExprString(cgen_BinaryExpr(op, L, R), false);
        // the jump stands in braces: gcc's check of the indentation of
        // unbraced bodies grows faster than the file does
        if (cgenCtx.unreachable) return;
        cgen_WriteLine(cgen_BranchLine(cond, negate, label), false);
        return;
    }
    IR_VREG* D = d ? d : l;
    CGEN_EXPR* E = nullptr;
    switch (op) {
        case AST_OP_EQ:
        case AST_OP_GT:
        case AST_OP_LT:
        case AST_OP_NE:
        case AST_OP_GE:
        case AST_OP_LE:
            E = cgen_BinaryExpr(op, L, R);
            if (negate) E = cgen_UnaryExpr(AST_OP_BOOLNOT, E);
            if (!isBoolean(D->dtype)) E = cgen_UnaryExpr(AST_OP_NEG, E);
            break;
        case AST_OP_ADD:
        case AST_OP_SUB: E = cgen_BinaryExpr(op, asBytePtrIfPointer(l, L), asBytePtrIfPointer(r, R)); break;
        case AST_OP_DIV:
            E = cgen_BinaryExpr(op, cgen_CastExpr(DTYPE_BASE_DOUBLE, nullptr, L),
                                cgen_CastExpr(DTYPE_BASE_DOUBLE, nullptr, R));
            break;
        case AST_OP_INTDIV:
        case AST_OP_MOD: E = signedDivision(op, L, R); break;
        case AST_OP_SHL:
        case AST_OP_SHR: {
            const int64_t bits = 8 * dtype_Info(L->dtype == DTYPE_INVALID ? DTYPE_BASE_INTEGER : L->dtype).size - 1;
            if (R->kind == CGEN_EXPR_IMM) R->ival &= bits;
            else R = cgen_BinaryExpr(AST_OP_AND, R, cgen_IntExpr(bits, DTYPE_BASE_INTEGER));
            E = cgen_BinaryExpr(op, L, R);
            break;
        }
        case AST_OP_EQV: {
            CGEN_EXPR* X = cgen_BinaryExpr(AST_OP_XOR, L, R);
            E = isBoolean(D->dtype) ? cgen_BinaryExpr(AST_OP_XOR, X, cgen_IntExpr(1, DTYPE_BASE_INTEGER))
                                    : cgen_UnaryExpr(AST_OP_NOT, X);
            break;
        }
        case AST_OP_IMP: {
            CGEN_EXPR* Y = isBoolean(D->dtype) ? cgen_BinaryExpr(AST_OP_XOR, L, cgen_IntExpr(1, DTYPE_BASE_INTEGER))
                                               : cgen_UnaryExpr(AST_OP_NOT, L);
            E = cgen_BinaryExpr(AST_OP_OR, Y, R);
            break;
        }
        case AST_OP_ANDALSO:
        case AST_OP_ORELSE:
            // short-circuit truth values, -1 and 0 like the comparisons
            E = cgen_BinaryExpr(op, L, R);
            if (!isBoolean(D->dtype)) E = cgen_UnaryExpr(AST_OP_NEG, E);
            break;
        case AST_OP_POW:
            E = cgen_BinaryExpr(op, cgen_CastExpr(DTYPE_BASE_DOUBLE, nullptr, L),
                                cgen_CastExpr(DTYPE_BASE_DOUBLE, nullptr, R));
            break;
        default:
            if (cgen_BinaryOpText(op) || op == AST_OP_ATAN2) {
                E = cgen_BinaryExpr(op, L, R);
            } else {
                // an operator C has no text for never becomes broken C
                err_ReportEx(21, ("the C code generator has no binary operator " + std::to_string(op)).c_str(), 0,
                             ERR_FLAG_COMMA);
                cgen_FreeExpr(L);
                cgen_FreeExpr(R);
                E = cgen_IntExpr(0, DTYPE_BASE_INTEGER);
            }
            break;
    }
    cgen_AssignExpr(D, E, false);
}

void cgen_UnaryOp(int64_t op, IR_VREG* a, IR_VREG* d) {
    IR_VREG* D = d ? d : a;
    CGEN_EXPR* E = cgen_VregToExpr(a, false);
    bool isFunction = false;
    if (isBoolean(D->dtype) && op == AST_OP_NOT) {
        E = cgen_BinaryExpr(AST_OP_EQ, E, cgen_IntExpr(0, DTYPE_BASE_INTEGER));
    } else if (cgen_UnaryOpText(op, E->dtype, isFunction)) {
        E = cgen_UnaryExpr(op, E);
    } else {
        err_ReportEx(21, ("the C code generator has no unary operator " + std::to_string(op)).c_str(), 0,
                     ERR_FLAG_COMMA);
        cgen_FreeExpr(E);
        E = cgen_IntExpr(0, DTYPE_BASE_INTEGER);
    }
    cgen_AssignExpr(D, E, false);
}

namespace {

// The immediate under the casts of an operand's tree, or null.
CGEN_EXPR* immediateOf(CGEN_EXPR* e) {
    while (e && e->kind == CGEN_EXPR_CAST) e = e->left;
    return e && e->kind == CGEN_EXPR_IMM ? e : nullptr;
}

}  // namespace

void cgen_Convert(IR_VREG* d, IR_VREG* s) {
    CGEN_EXPR* E = cgen_VregToExpr(s, false);
    if (isBoolean(s->dtype) && !isBoolean(d->dtype)) {
        // a true boolean (1) becomes -1
        if (CGEN_EXPR* imm = immediateOf(E)) {
            const bool t = imm->ival != 0;
            cgen_FreeExpr(E);
            E = cgen_IntExpr(t ? -1 : 0, DTYPE_BASE_LONG);
        } else {
            E = cgen_UnaryExpr(AST_OP_NEG, E);
        }
    } else if (isBoolean(d->dtype) && !isBoolean(s->dtype)) {
        if (CGEN_EXPR* imm = immediateOf(E)) {
            const bool t = isFloatClass(imm->dtype) ? std::bit_cast<double>(imm->ival) != 0.0 : imm->ival != 0;
            cgen_FreeExpr(E);
            E = cgen_IntExpr(t ? 1 : 0, DTYPE_BASE_LONG);
        } else {
            E = cgen_BinaryExpr(AST_OP_NE, E, cgen_IntExpr(0, DTYPE_BASE_INTEGER));
        }
    } else if (isFloatClass(E->dtype) && dtype_Info(d->dtype).cls == DTYPE_CLASS_INTEGER) {
        // floating values are rounded to the nearest integer, where a C cast
        // would truncate (and C has no cast from a float to a pointer)
        const bool single = dtype_Type(E->dtype) == DTYPE_BASE_SINGLE;
        const int64_t sized = dtype_Info(d->dtype).sized;
        const int64_t longIdx = dtypeInfo[DTYPE_BASE_LONG].sized;
        const int64_t longintIdx = dtypeInfo[DTYPE_BASE_LONGINT].sized;
        const char* name;
        DTYPE result;
        int64_t flag;
        if (sized <= longIdx) {
            name = single ? "zv_F2I" : "zv_D2I";
            result = DTYPE_BASE_LONG;
            flag = single ? CGEN_FLAG_F2I : CGEN_FLAG_D2I;
        } else if (sized > longintIdx) {
            name = single ? "zv_F2UL" : "zv_D2UL";
            result = DTYPE_BASE_ULONGINT;
            flag = single ? CGEN_FLAG_F2UL : CGEN_FLAG_D2UL;
        } else {
            name = single ? "zv_F2L" : "zv_D2L";
            result = DTYPE_BASE_LONGINT;
            flag = single ? CGEN_FLAG_F2L : CGEN_FLAG_D2L;
        }
        cgenCtx.flags |= flag;
        E = cgen_TextExpr(result, nullptr, std::string(name) + "( " + cgen_ExprString(E, false) + " )");
    }
    cgen_AssignExpr(d, E, false);
}

void cgen_Assign(IR_VREG* d, IR_VREG* s) { cgen_AssignExpr(d, cgen_VregToExpr(s, false), false); }

void cgen_SpillAll() {}

void cgen_Load(IR_VREG*) {}

void cgen_LoadResult(IR_VREG* v, IR_VREG* d) {
    cgen_Assign(d, v);
    cgen_WriteStatement("return " + cgen_ExprString(cgen_VregToExpr(d, false), false) + ";");
    cgenCtx.unreachable = true;
}

void cgen_AddrOp(int64_t op, IR_VREG* a, IR_VREG* d) {
    CGEN_EXPR* E;
    if (op == AST_OP_ADDROF) {
        if (a->kind == IR_VREGTYPE_VAR && a->sym && a->sym->cls == SYMBOL_CLASS_LABEL)
            E = cgen_CastExpr(d->dtype, d->subtype, cgen_SymbolExpr(a->sym));
        else
            E = cgen_AddressOfExpr(cgen_VregToPlace(a));
        cgen_NoteOperand(E);
    } else {
        E = cgen_VregToExpr(a, false);
    }
    cgen_AssignExpr(d, E, false);
}

namespace {

// The queued arguments of the call at this level, newest first, as the text
// between the brackets; the entries are taken off the queue.
void appendCallArgs(std::string& text, IR_VREG* result, int64_t level, bool movable) {
    text += "( ";
    bool first = true;
    IR_PENDINGARG arg;
    while (ir_PopArg(level, &arg)) {
        CGEN_EXPR* e = cgen_VregToExpr(arg.vr, false);
        SYMBOL* param = arg.param;
        if (param && param->param.mode != SYM_PARAM_MODE_VARARG) {
            DTYPE dtype;
            SYMBOL* subtype;
            sym_ParamRealType(param, dtype, subtype);
            e = cgen_CastExpr(dtype, subtype, e);
            // an object pointer passes to a "void*" parameter by itself
            if (e->kind == CGEN_EXPR_CAST && e->flags == 0 && e->left && cgen_TypeName(dtype, subtype) == "void*" &&
                ((e->left->dtype != DTYPE_INVALID && dtype_IsPtr(e->left->dtype) &&
                  dtype_Base(e->left->dtype) != DTYPE_BASE_FUNCTION) ||
                 (e->left->kind == CGEN_EXPR_SYM && cgen_SymIsArray(e->left->sym)))) {
                const CGEN_EXPR* a = e->left;
                if (a->kind == CGEN_EXPR_UOP && a->op == AST_OP_ADDROF && a->left->kind == CGEN_EXPR_SYM &&
                    cgen_VarMayBeVolatile(a->left->sym)) {
                    e->flags = CGEN_EXPRFLAG_VOLATILECAST;  // volatile's address: the cast drops the qualifier
                } else {
                    CGEN_EXPR* inner = e->left;
                    e->left = nullptr;
                    cgen_FreeExprNode(e);
                    e = inner;
                }
            }
        }
        if (!first) text += ", ";
        first = false;
        text += cgen_ExprString(e, false);
    }
    text += " )";
    if (result) {
        cgen_AssignExpr(result, cgen_TextExpr(result->dtype, result->subtype, text), true);
        if (movable && result->kind == IR_VREGTYPE_REG) cgen_NoteCallLine(result->reg);
    } else {
        cgen_WriteStatement(text + ";");
    }
}

}  // namespace

void cgen_Call(SYMBOL* proc, int64_t, IR_VREG* result, int64_t level) {
    cgen_NoteProcName(proc);
    std::string text = cgen_CalleeName(mangle_GetName(proc));
    // gcc knows these by name as functions that return twice
    const bool returnsTwice = text == "setjmp" || text == "_setjmp" || text == "sigsetjmp" || text == "__sigsetjmp";
    if (returnsTwice) cgenCtx.procCallsSetjmp = true;
    // the result may move into the line that uses it when the call's own
    // type is the one its result is declared with (records stay declared)
    bool movable = false;
    if (result && !returnsTwice) {
        const DTYPE t = result->dtype;
        movable = (dtype_IsPtr(t) || dtype_Base(t) != DTYPE_BASE_UDT) &&
                  cgen_TypeName(proc->proc.realtype, proc->proc.realsubtype) == cgen_TypeName(t, result->subtype);
    }
    appendCallArgs(text, result, level, movable);
}

void cgen_CallPtr(SYMBOL*, IR_VREG* ptr, IR_VREG* result, int64_t, int64_t level) {
    std::string text = "(" + cgen_ExprString(cgen_VregToExpr(ptr, false), false) + ")";
    appendCallArgs(text, result, level, false);
}

void cgen_JumpPtr(IR_VREG* a) {
    cgen_WriteStatement("goto *" + cgen_ExprString(cgen_VregToExpr(a, false), true) + ";");
    cgenCtx.unreachable = true;
}

void cgen_Branch(int64_t, SYMBOL* label) {
    if (cgenCtx.unreachable || cgenCtx.current < 0) return;
    cgen_NoteLabelUse(label);
    const std::string& text = cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text;
    cgenCtx.lastJumpStart = cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].empty ? 0 : text.size();
    cgen_WriteLine("goto " + mangle_GetName(label) + ";", false);
    cgenCtx.lastJump = label;
    cgenCtx.lastJumpSection = cgenCtx.current;
    cgenCtx.lastJumpEnd = text.size();
    cgenCtx.unreachable = true;
}

void cgen_JumpTable(IR_VREG* v, SYMBOL*, const int64_t* values, SYMBOL* const* labels, int64_t count,
                    SYMBOL* deflabel, int64_t bias, int64_t span) {
    const std::string T = cgen_ExprString(cgen_VregToExpr(v, false), false);
    const std::string def = mangle_GetName(deflabel);
    if (cgenCtx.unreachable) return;
    cgen_NoteLabelUse(deflabel);
    for (int64_t i = 0; i < count; ++i) cgen_NoteLabelUse(labels[i]);
    cgenCtx.unreachable = true;
    if (count <= 0) {
        cgen_WriteLine("goto " + def + ";", true);
        cgen_WriteLine("(void)" + T + ";", true);
        return;
    }
    const std::string N = sym_NewTempName(false);
    cgen_NoteDeclaration();
    cgen_WriteLine("static const void* " + N + "[" + cgen_ExprString(cgen_IntExpr(span + 1, DTYPE_BASE_INTEGER), false) +
                       "] = {",
                   true);
    cgen_Indent();
    int64_t next = 0;
    for (int64_t j = 0; j <= span; ++j) {
        SYMBOL* target = deflabel;
        if (next < count && values[next] == j) target = labels[next++];
        cgen_WriteLine("&&" + mangle_GetName(target) + ",", true);
    }
    cgen_Outdent();
    cgen_WriteLine("};", true);
    CGEN_EXPR* x = cgen_TextExpr(v->dtype, v->subtype, T);
    if (bias != 0) x = cgen_BinaryExpr(AST_OP_SUB, x, cgen_IntExpr(bias, v->dtype));
    cgen_WriteLine("if( " + cgen_ExprString(cgen_BinaryExpr(AST_OP_GT, x, cgen_IntExpr(span, v->dtype)), false) +
                       " ) { goto " + def + "; }",
                   true);
    CGEN_EXPR* idx = cgen_BinaryExpr(AST_OP_SUB, cgen_TextExpr(v->dtype, v->subtype, T), cgen_IntExpr(bias, v->dtype));
    cgen_WriteLine("goto *" + N + "[" + cgen_ExprString(idx, false) + "];", true);
}

void cgen_MemOp(int64_t op, IR_VREG* d, IR_VREG* s, int64_t bytes) {
    if (op == AST_OP_MEMCLEAR) {
        if (SYMBOL* var = clearedScalar(d, s)) {
            if (d->kind == IR_VREGTYPE_REG) cgen_FreeExpr(cgen_TakeRegister(d->reg));
            clearScalar(var);
            return;
        }
        const std::string dt = cgen_ExprString(cgen_VregToExpr(d, false), false);
        cgen_WriteStatement("__builtin_memset( " + dt + ", 0, " + cgen_ExprString(cgen_VregToExpr(s, false), false) +
                            " );");
    } else if (op == AST_OP_MEMMOVE) {
        const std::string dt = cgen_ExprString(cgen_VregToExpr(d, false), false);
        const std::string st = cgen_ExprString(cgen_VregToExpr(s, false), false);
        cgen_WriteStatement("__builtin_memcpy( " + dt + ", " + st + ", " + std::to_string(static_cast<uint64_t>(bytes)) +
                            " );");
    }
}

void cgen_VaOp(int64_t op, IR_VREG* a, IR_VREG* b, IR_VREG* d) {
    switch (op) {
        case AST_OP_VA_START:
        case AST_OP_VA_COPY: {
            CGEN_EXPR* A = cgen_VregToExpr(a, false);
            CGEN_EXPR* B = cgen_VregToExpr(b, false);
            cgen_WriteStatement(cgen_ExprString(cgen_BuiltinExpr(op, DTYPE_INVALID, nullptr, A, B), false) + ";");
            break;
        }
        case AST_OP_VA_END:
            cgen_WriteStatement(
                cgen_ExprString(cgen_BuiltinExpr(op, DTYPE_INVALID, nullptr, cgen_VregToExpr(a, false), nullptr), false) +
                ";");
            break;
        case AST_OP_VA_ARG:
            cgen_AssignExpr(d, cgen_BuiltinExpr(op, d->dtype, d->subtype, cgen_VregToExpr(a, false), nullptr), false);
            break;
        default: break;
    }
}

void cgen_Label(SYMBOL* label) {
    if (cgen_InProc()) {
        // written with a mark: at the procedure's end a label that nothing
        // jumps to is left out
        // a jump to it right before it is no jump
        if (cgenCtx.lastJump == label && cgenCtx.lastJumpSection == cgenCtx.current) {
            std::string& section = cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text;
            if (section.size() == cgenCtx.lastJumpEnd && cgenCtx.lastJumpStart <= section.size()) {
                section.resize(cgenCtx.lastJumpStart);
                --cgenCtx.labelsUsed[label];
            }
        }
        cgenCtx.lastJump = nullptr;
        cgen_CloseBranchBlocks(label);
        std::string text(1, CGEN_MARK_LABEL);
        text += std::to_string(cgenCtx.procLabels.size());
        text += CGEN_MARK_LABELEND;
        cgenCtx.procLabels.push_back(label);
        cgen_WriteLine(text + mangle_GetName(label) + ":;", false);
        cgen_NoteLoopHead(label);
        cgenCtx.unreachable = false;
    } else if (cgenCtx.currentProc && (cgenCtx.currentProc->pattrib & 0x80)) {
        // a NAKED procedure is assembler text: its labels are assembler
        // labels, under the name its ASM blocks use for them
        cgen_WriteLine("__asm__( \"" + cgen_AsmName(label, true) + ":\" );", false);
    }
}

void cgen_Comment(const char* text) {
    std::string t = text ? text : "";
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    t = trim(t);
    if (t.empty()) return;
    // a final backslash would continue the comment onto the next line
    if (t.back() == '\\') t += "not_an_escape";
    cgen_WriteLine("// " + t, true);
}

void cgen_DebugOp(int64_t op, SYMBOL*, int64_t value, const char* file) {
    if (op != AST_OP_DBG_LINEINI) return;
    cgenCtx.lineNum = value;
    if (file) cgen_SetLineFile(file);
}

void cgen_DeclareLocal(SYMBOL* sym) {
    if (isStaticWithDtor(sym) || isStaticWithDtor(sym->var.descof)) return;
    cgen_EmitVarDecl(sym);
    const SYM_ATTR once = SYM_ATTR_STATIC | SYM_ATTR_SHARED | SYM_ATTR_EXTERN | SYM_ATTR_COMMON | SYM_ATTR_PUBLIC;
    if (cgenCtx.current >= 0 && !(sym->attrib & once)) {
        cgenCtx.lastDecl = sym;
        cgenCtx.lastDeclSection = cgenCtx.current;
        cgenCtx.lastDeclEnd = cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text.size();
    }
}

void cgen_WriteStatement(const std::string& text) {
    if (!cgenCtx.unreachable) cgen_WriteLine(text, false);
}
