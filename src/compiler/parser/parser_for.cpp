// FOR counter = start TO end [STEP step] ... NEXT [counter [, counter ...]].
// The end value and the step are evaluated once (constants are kept as
// such), the direction is decided at compile time when the step is known and
// at run time otherwise, and records with FOR, STEP and NEXT operators drive
// the loop through them. A step that does not fit the counter's signed or
// unsigned range is kept in a type that holds it, and NEXT leaves the loop
// before an increment that would wrap the counter around past its end.
//
// An integer counter with a step other than 0 also gets a bound computed
// once before the loop: while the counter lies before the bound, the next
// step stays inside the end value, so after the body one compare leads to
// the increment (which stands before the body) and back into the body. Only
// the last pass, or a counter the body moved, takes the exact steps: the
// wrap guard, the increment and, where the counter can come back inside the
// end value, the end test.
#include "ast/ast.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_compound.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

#include <string>

namespace {

__extension__ typedef __int128 WIDE;

// Counter flags kept while the statement is parsed.
enum : int64_t {
    FOR_UDT = 0x1,        // the counter is a record
    FOR_CTOR = 0x2,       // ... whose type has a constructor
    FOR_DECLARED = 0x4,   // declared in the statement with AS
};

struct FOR_PARSE {
    COMPOUND_STMT* stmt;
    int64_t flags;
    int64_t constCount;
    DTYPE ctype;          // the counter's type (base and pointers)
    SYMBOL* csub;
};

AST_NODE* intConst(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_INTEGER, nullptr); }

bool isConst(const AST_NODE* tree) { return ast_NodeClass(tree) == AST_CLASS_CONST; }

bool isFloat(DTYPE dtype) { return dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT; }

bool isUnsigned(DTYPE dtype) { return dtype_Info(dtype).cls == DTYPE_CLASS_INTEGER && !dtype_Info(dtype).isSigned; }

// The tree of an operand: its variable, or its constant.
AST_NODE* operandNode(const FOR_OPERAND& op, SYMBOL* subtype) {
    if (op.sym) return ast_NewVar(op.sym, 0, DTYPE_INVALID, nullptr);
    return ast_NewTypedConst(&op.value, op.dtype, subtype);
}

AST_NODE* counterNode(const COMPOUND_STMT* stmt) {
    if (stmt->forLoop.counterAccess) return ast_CloneTree(stmt->forLoop.counterAccess);
    return operandNode(stmt->forLoop.counter, nullptr);
}

// The variable a counter access names: a plain variable, or a by-reference
// parameter or reference read through its address; null for anything else.
SYMBOL* counterVariable(const AST_NODE* tree) {
    if (ast_NodeClass(tree) == AST_CLASS_VAR) return ast_NodeSymbol(tree);
    if (ast_NodeClass(tree) != AST_CLASS_DEREF || tree->var.ofs != 0) return nullptr;
    const AST_NODE* addr = ast_NodeLeft(tree);
    SYMBOL* var = ast_NodeClass(addr) == AST_CLASS_VAR ? ast_NodeSymbol(addr) : nullptr;
    if (!var || !(var->attrib & (SYM_ATTR_PARAMBYREF | SYM_ATTR_REF))) return nullptr;
    return var;
}

AST_NODE* limitNode(const COMPOUND_STMT* stmt) {
    return operandNode(stmt->forLoop.limit, stmt->forLoop.counter.sym->subtype);
}

// A temporary of the statement, declared where it stands (or at the
// procedure's declaration point in the dialects without block scopes).
SYMBOL* declTemp(DTYPE dtype, SYMBOL* subtype) {
    AST_NODE* decl = nullptr;
    SYMBOL* temp = parser_BlockTemp(dtype, subtype, &decl);
    if (decl) ast_AddStatement(decl);
    return temp;
}

// A temporary holding the value of tree.
SYMBOL* tempFromExpr(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree) {
    AST_NODE* decl = nullptr;
    SYMBOL* temp = parser_BlockTemp(dtype, subtype, &decl);
    if (!temp) {
        ast_DeleteTree(tree);
        return sym_AddTempVar(dtype, subtype);
    }
    if (!parser_BlockTempInit(temp, decl, tree)) {
        if (dtype_Base(dtype) == DTYPE_BASE_UDT && !dtype_IsPtr(dtype)) err_Report(24);
        else err_Report(198, true, "let");
    }
    return temp;
}

// A temporary of the counter's record type constructed from the initialiser
// at the current token.
SYMBOL* ctorTemp(const FOR_PARSE& f) {
    SYMBOL* temp = declTemp(f.ctype, f.csub);
    AST_NODE* ini = temp ? parser_VarInitializer(temp, INIT_OPT_TOPLEVEL, DTYPE_INVALID, nullptr) : nullptr;
    AST_NODE* code = ini ? ast_TypeIniFlushToSymbol(temp, ini, false, AST_ASSIGNOPT_INIT) : nullptr;
    if (code) ast_AddStatement(code);
    else err_Report(24);
    return temp;
}

// A constant converted to dtype; error 24 and 0 when refused.
AST_NODE* convertConst(AST_NODE* tree, DTYPE dtype, SYMBOL* subtype) {
    int64_t err = 0;
    AST_NODE* conv = ast_NewConversion(dtype, subtype, tree, 0, &err);
    if (conv && isConst(conv)) return conv;
    err_Report(24);
    if (conv) ast_DeleteTree(conv);
    return ast_NewIntConst(0, dtype, subtype);
}

// The value of an integer constant of dtype as a mathematical number.
WIDE constValue(int64_t value, DTYPE dtype) {
    const DTYPE_INFO& info = dtype_Info(dtype);
    int64_t bits = info.size * 8;
    if (info.isSigned) return value;
    uint64_t u = static_cast<uint64_t>(value);
    if (bits < 64) u &= (uint64_t(1) << bits) - 1;
    return static_cast<WIDE>(u);
}

// The range of an integer type of the target (pointers as the unsigned
// pointer-sized integer).
void typeRange(DTYPE dtype, WIDE& lo, WIDE& hi) {
    int64_t bits = dtype_IsPtr(dtype) ? coreEnv.pointerSize * 8 : dtype_Info(dtype).size * 8;
    bool isSigned = !dtype_IsPtr(dtype) && dtype_Info(dtype).isSigned;
    if (isSigned) {
        hi = (WIDE(1) << (bits - 1)) - 1;
        lo = -hi - 1;
    } else {
        hi = (WIDE(1) << bits) - 1;
        lo = 0;
    }
}

bool fits(WIDE v, DTYPE dtype) {
    WIDE lo, hi;
    typeRange(dtype, lo, hi);
    return v >= lo && v <= hi;
}

// The type a constant integer step is kept in: the counter's (signed for a
// negative step), or the 64-bit type of its sign when it does not fit there.
DTYPE constStepType(DTYPE ctype, WIDE value) {
    DTYPE stype = value < 0 ? sym_ToSigned(ctype) : ctype;
    if (fits(value, stype)) return stype;
    return value < 0 || dtype_Info(stype).isSigned ? DTYPE(DTYPE_BASE_LONGINT) : DTYPE(DTYPE_BASE_ULONGINT);
}

// The type a step expression is kept in: the counter's type with the step's
// signedness, widened to the step's own integer type when that is larger.
DTYPE varStepType(DTYPE ctype, DTYPE stepType) {
    const DTYPE_INFO& info = dtype_Info(stepType);
    bool stepSigned = info.cls != DTYPE_CLASS_INTEGER || info.isSigned;
    DTYPE stype = stepSigned ? sym_ToSigned(ctype) : sym_ToUnsigned(ctype);
    if (info.cls == DTYPE_CLASS_INTEGER && !dtype_IsPtr(stepType) && info.size > dtype_Info(stype).size)
        stype = stepSigned ? sym_ToSigned(dtype_Type(stepType)) : sym_ToUnsigned(dtype_Type(stepType));
    return stype;
}

// ---- the counter ---------------------------------------------------------------------------

SYMBOL* integerStandIn() { return sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr); }

// The counter variable at the current token; flags get FOR_DECLARED, and
// access the tree that reads a by-reference counter.
SYMBOL* parseCounter(int64_t& flags, AST_NODE*& access) {
    access = nullptr;
    int64_t cls = lex_CurrentClass(0);
    bool isName = parser_IsNameClass(cls);
    SYMBOL* base = nullptr;
    SYM_CHAIN* chain = isName ? parser_Identifier(&base, PARSER_IDOPT_REPORT | PARSER_IDOPT_TYPEQUAL |
                                                          PARSER_IDOPT_STATICONLY)
                              : nullptr;
    int64_t next = isName ? lex_LookAhead(1, 0) : 0;
    if (isName && next == TOKEN_AS) {
        flags |= FOR_DECLARED;
        SYMBOL* var = parser_VarDecl(0, false, TOKEN_FOR, true);
        return var ? var : integerStandIn();
    }
    if (isName && next == '(') {
        err_Report(52, true);
        lex_SkipToken(0);
        parser_SkipUntil(')', true, 0, false);
        return integerStandIn();
    }
    AST_NODE* tree = parser_SimpleVariable(chain, false);
    if (!tree) {
        err_Report(14);
        return integerStandIn();
    }
    SYMBOL* var = counterVariable(tree);
    if (!var) {
        err_Report(52);
        ast_DeleteTree(tree);
        return integerStandIn();
    }
    if (ast_NodeClass(tree) == AST_CLASS_VAR) ast_DeleteTree(tree);
    else access = tree;
    return var;
}

// The counter's type decides whether it can count; a stand-in otherwise.
SYMBOL* checkCounterType(SYMBOL* var, int64_t& flags) {
    DTYPE dtype = var->dtype;
    if (dtype_IsConstAt(dtype, 0)) err_Report(119);
    if (dtype_IsPtr(dtype)) return var;
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_BOOLEAN:
            err_Report(20, true);
            return integerStandIn();
        case DTYPE_BASE_BYTE: case DTYPE_BASE_UBYTE: case DTYPE_BASE_ZSTRING: case DTYPE_BASE_SHORT:
        case DTYPE_BASE_USHORT: case DTYPE_BASE_WSTRING: case DTYPE_BASE_INTEGER: case DTYPE_BASE_UINTEGER:
        case DTYPE_BASE_ENUM: case DTYPE_BASE_LONG: case DTYPE_BASE_ULONG: case DTYPE_BASE_LONGINT:
        case DTYPE_BASE_ULONGINT: case DTYPE_BASE_SINGLE: case DTYPE_BASE_DOUBLE:
            return var;
        case DTYPE_BASE_UDT:
            flags |= FOR_UDT;
            if (sym_SymbHasCtor(var)) flags |= FOR_CTOR;
            return var;
        default:
            err_Report(52, true);
            return integerStandIn();
    }
}

// ---- start, end and step -------------------------------------------------------------------

void forStart(FOR_PARSE& f) {
    auto& loop = f.stmt->forLoop;
    if (!parser_MatchAssignOp()) err_Report(10);
    SYMBOL* counter = loop.counter.sym;
    if ((f.flags & FOR_DECLARED) && (f.flags & FOR_CTOR)) {
        AST_NODE* ini = parser_VarInitializer(counter, INIT_OPT_TOPLEVEL, DTYPE_INVALID, nullptr);
        AST_NODE* code = ini ? ast_TypeIniFlushToSymbol(counter, ini, false, AST_ASSIGNOPT_INIT) : nullptr;
        if (code) ast_AddStatement(code);
        else err_Report(9);
        return;
    }
    AST_NODE* start = parser_Expression();
    if (!start) {
        err_Report(9);
        start = intConst(0);
    }
    if (!(f.flags & FOR_UDT) && isConst(start)) {
        start = convertConst(start, f.ctype, f.csub);
        loop.counter.value = start->con.val.i;
        ++f.constCount;
    }
    AST_NODE* assign = ast_NewAssign(counterNode(f.stmt), start, 0);
    if (assign) ast_AddStatement(assign);
    else if (f.flags & FOR_UDT) err_Report(24);
    else err_Report(198, true, "let");
}

void forLimit(FOR_PARSE& f) {
    auto& loop = f.stmt->forLoop;
    if (!lex_Match(TOKEN_TO, LEX_FLAG_SUFFIXWARN)) err_Report(12);
    loop.limit = FOR_OPERAND{nullptr, 0, f.ctype};
    if (f.flags & FOR_CTOR) {
        loop.limit.sym = ctorTemp(f);
        return;
    }
    AST_NODE* end = parser_Expression();
    if (!end) {
        err_Report(9);
        end = intConst(0);
    }
    if (!(f.flags & FOR_UDT) && isConst(end)) {
        end = convertConst(end, f.ctype, f.csub);
        loop.limit.value = end->con.val.i;
        ast_DeleteTree(end);
        ++f.constCount;
        return;
    }
    loop.limit.sym = tempFromExpr(f.ctype, f.csub, end);
}

// stepSign = (step >= 0), evaluated once at run time.
void runtimeDirection(FOR_PARSE& f) {
    auto& loop = f.stmt->forLoop;
    AST_NODE* zero = ast_NewDefaultValue(loop.step.dtype, nullptr);
    AST_NODE* test = ast_NewBinaryOp(AST_OP_GE, operandNode(loop.step, nullptr), zero, nullptr, 0);
    if (!test) {
        err_Report(24);
        test = intConst(0);
    }
    loop.stepSign.sym = tempFromExpr(DTYPE_BASE_INTEGER, nullptr, test);
}

void forStep(FOR_PARSE& f) {
    auto& loop = f.stmt->forLoop;
    loop.hasStep = lex_Match(TOKEN_STEP, LEX_FLAG_SUFFIXWARN) ? -1 : 0;
    loop.stepSign = FOR_OPERAND{nullptr, -1, DTYPE_BASE_INTEGER};
    loop.step = FOR_OPERAND{nullptr, 1, DTYPE_BASE_INTEGER};
    if (f.flags & FOR_CTOR) {
        if (loop.hasStep) loop.step = FOR_OPERAND{ctorTemp(f), 0, f.ctype};
        return;
    }
    AST_NODE* step = nullptr;
    if (loop.hasStep) {
        step = parser_Expression();
        if (!step) {
            err_Report(9);
            step = intConst(1);
        }
    } else {
        step = intConst(1);
    }
    if (f.flags & FOR_UDT) {
        // without STEP the operators get no step, so none is kept
        if (loop.hasStep) loop.step = FOR_OPERAND{tempFromExpr(f.ctype, f.csub, step), 0, f.ctype};
        else ast_DeleteTree(step);
        return;
    }

    bool isPtr = dtype_IsPtr(f.ctype);
    if (isConst(step)) {
        // the direction is the constant's own sign, whatever the counter's type
        bool nonNegative = ast_ConstIsNonNegative(step);
        DTYPE stype;
        if (isPtr) stype = DTYPE_BASE_LONG;
        else if (isFloat(f.ctype) || isFloat(step->dtype)) stype = f.ctype;
        else stype = constStepType(f.ctype, constValue(step->con.val.i, step->dtype));
        step = convertConst(step, stype, nullptr);
        loop.step = FOR_OPERAND{nullptr, step->con.val.i, stype};
        loop.stepSign.value = nonNegative ? -1 : 0;
        ast_DeleteTree(step);
        ++f.constCount;
        return;
    }
    DTYPE stype = isPtr ? DTYPE(DTYPE_BASE_LONG) : isFloat(f.ctype) ? f.ctype : varStepType(f.ctype, step->dtype);
    loop.step = FOR_OPERAND{tempFromExpr(stype, nullptr, step), 0, stype};
    if (isUnsigned(stype)) return;
    runtimeDirection(f);
}

// ---- checks and the first jump ---------------------------------------------------------------

// Warning 45 when a constant end can never be passed by the counter's type.
void checkLimitReachable(const FOR_PARSE& f) {
    const auto& loop = f.stmt->forLoop;
    if (loop.limit.sym || loop.stepSign.sym || isFloat(f.ctype)) return;
    WIDE lo, hi;
    typeRange(f.ctype, lo, hi);
    DTYPE asType = dtype_IsPtr(f.ctype) ? DTYPE(DTYPE_BASE_UINTEGER) : f.ctype;
    WIDE end = constValue(loop.limit.value, asType);
    bool up = loop.stepSign.value != 0;
    if (up ? end >= hi : end <= lo) err_ReportWarning(45);
}

// Whether the increment may carry an integer counter past its type's range:
// not for steps of one (the loops that end at the type's limit are endless,
// as warning 45 says) nor when a constant end and step leave room.
bool needsWrapGuard(const FOR_PARSE& f) {
    const auto& loop = f.stmt->forLoop;
    if (dtype_IsPtr(f.ctype) || dtype_Info(f.ctype).cls != DTYPE_CLASS_INTEGER) return false;
    if (loop.step.sym) return true;
    WIDE step = constValue(loop.step.value, loop.step.dtype);
    if (step >= -1 && step <= 1) return false;
    if (loop.limit.sym) return true;
    WIDE lo, hi;
    typeRange(f.ctype, lo, hi);
    WIDE next = constValue(loop.limit.value, f.ctype) + step;
    return next < lo || next > hi;
}

void endTests(const COMPOUND_STMT* stmt);
bool mayReenter(const COMPOUND_STMT* stmt);

// With start, end and step constant the first test is folded: a jump past
// the loop when it fails, nothing when it holds; else a jump to the test.
// A fast loop has the increment of its fast step before the body: it jumps
// into the body when the folded test holds; one without an end test after
// its increment tests the start value itself.
void firstJump(const FOR_PARSE& f) {
    const auto& loop = f.stmt->forLoop;
    if (f.constCount == 3) {
        bool up = loop.stepSign.value != 0;
        AST_NODE* start = ast_NewTypedConst(&loop.counter.value, f.ctype, f.csub);
        AST_NODE* test = ast_NewBinaryOp(up ? AST_OP_LE : AST_OP_GE, start, operandNode(loop.limit, f.csub),
                                         nullptr, 0);
        if (test && isConst(test)) {
            if (ast_ConstToInt(test, DTYPE_BASE_INTEGER) == 0) parser_JumpTo(loop.exitLabel);
            else if (loop.stepLabel) parser_JumpTo(loop.bodyLabel);
            return;
        }
        ast_DeleteTree(test);
    }
    if (!loop.stepLabel || mayReenter(f.stmt)) {
        parser_JumpTo(loop.testLabel);
        return;
    }
    endTests(f.stmt);
    parser_JumpTo(loop.exitLabel);
}

// ---- the bound of the fast step --------------------------------------------------------------

AST_NODE* toULongint(AST_NODE* tree) {
    int64_t err = 0;
    return tree ? ast_NewConversion(DTYPE_BASE_ULONGINT, nullptr, tree, 0, &err) : nullptr;
}

AST_NODE* ulongintConst(WIDE value) {
    return ast_NewIntConst(static_cast<int64_t>(static_cast<uint64_t>(value)), DTYPE_BASE_ULONGINT, nullptr);
}

AST_NODE* binaryOp(int64_t op, AST_NODE* left, AST_NODE* right) {
    if (!left || !right) {
        ast_DeleteTree(left);
        ast_DeleteTree(right);
        return nullptr;
    }
    return ast_NewBinaryOp(op, left, right, nullptr, 0);
}

void assignTemp(SYMBOL* temp, AST_NODE* value) {
    AST_NODE* assign = value ? ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), value, 0) : nullptr;
    if (assign) ast_AddStatement(assign);
    else err_Report(198, true, "let");
}

void compareBranch(int64_t op, AST_NODE* left, AST_NODE* right, SYMBOL* label);

// As ULONGINT: the distance from the start of the counter's range to the end
// value (up), or from the end value to the end of the range (down).
AST_NODE* roomTree(const COMPOUND_STMT* stmt, bool up) {
    WIDE lo, hi;
    typeRange(dtype_Type(stmt->forLoop.counter.dtype), lo, hi);
    AST_NODE* limit = toULongint(limitNode(stmt));
    return up ? binaryOp(AST_OP_SUB, limit, ulongintConst(lo)) : binaryOp(AST_OP_SUB, ulongintConst(hi), limit);
}

// As ULONGINT: the length of one step less one (for a negative step its
// size less one, that is NOT step).
AST_NODE* reachTree(const COMPOUND_STMT* stmt, bool up) {
    AST_NODE* step = toULongint(operandNode(stmt->forLoop.step, nullptr));
    if (!step) return nullptr;
    return up ? binaryOp(AST_OP_SUB, step, ulongintConst(1)) : ast_NewUnaryOp(AST_OP_NOT, step);
}

// With a known direction the fast step is taken while counter < bound (up)
// or counter > bound (down), bound = end - (step - 1) or end + (-step - 1);
// where that lies outside the counter's range no step is fast and the bound
// is the range's own end, which no counter passes.
void fastBound(FOR_PARSE& f, bool up) {
    COMPOUND_STMT* stmt = f.stmt;
    auto& loop = stmt->forLoop;
    WIDE lo, hi;
    typeRange(f.ctype, lo, hi);
    const WIDE never = up ? lo : hi;
    if (!loop.limit.sym && !loop.step.sym) {
        const WIDE end = constValue(loop.limit.value, f.ctype);
        const WIDE step = constValue(loop.step.value, loop.step.dtype);
        WIDE bound = never;
        if (up && step > 0 && step - 1 <= end - lo) bound = end - (step - 1);
        if (!up && step < 0 && -step - 1 <= hi - end) bound = end + (-step - 1);
        loop.fastBound = FOR_OPERAND{nullptr, static_cast<int64_t>(bound), f.ctype};
        return;
    }
    SYMBOL* bound = tempFromExpr(f.ctype, f.csub, ast_NewIntConst(static_cast<int64_t>(never), f.ctype, f.csub));
    SYMBOL* skip = parser_NewBlockLabel(false);
    compareBranch(AST_OP_GT, reachTree(stmt, up), roomTree(stmt, up), skip);
    AST_NODE* end = toULongint(limitNode(stmt));
    int64_t err = 0;
    AST_NODE* value = binaryOp(up ? AST_OP_SUB : AST_OP_ADD, end, reachTree(stmt, up));
    assignTemp(bound, value ? ast_NewConversion(f.ctype, f.csub, value, 0, &err) : nullptr);
    parser_PlaceLabel(skip, false);
    loop.fastBound = FOR_OPERAND{bound, 0, f.ctype};
}

// With a direction known only at run time the fast step is taken while
// ULONGINT(counter) - base < width: the counter lies in [lo, end - (step - 1))
// counting up, or in (end + (-step - 1), hi] counting down; width 0 when
// that range is empty.
void fastRange(FOR_PARSE& f) {
    COMPOUND_STMT* stmt = f.stmt;
    auto& loop = stmt->forLoop;
    WIDE lo, hi;
    typeRange(f.ctype, lo, hi);
    SYMBOL* base = tempFromExpr(DTYPE_BASE_ULONGINT, nullptr, ulongintConst(lo));
    SYMBOL* width = tempFromExpr(DTYPE_BASE_ULONGINT, nullptr, ulongintConst(0));
    SYMBOL* down = parser_NewBlockLabel(false);
    SYMBOL* done = parser_NewBlockLabel(false);
    compareBranch(AST_OP_EQ, operandNode(loop.stepSign, nullptr), intConst(0), down);
    compareBranch(AST_OP_GT, reachTree(stmt, true), roomTree(stmt, true), done);
    assignTemp(width, binaryOp(AST_OP_SUB, roomTree(stmt, true), reachTree(stmt, true)));
    parser_JumpTo(done);
    parser_PlaceLabel(down, false);
    assignTemp(base, binaryOp(AST_OP_SUB, toULongint(limitNode(stmt)), toULongint(operandNode(loop.step, nullptr))));
    compareBranch(AST_OP_GT, reachTree(stmt, false), roomTree(stmt, false), done);
    assignTemp(width, binaryOp(AST_OP_SUB, roomTree(stmt, false), reachTree(stmt, false)));
    parser_PlaceLabel(done, false);
    loop.fastBase = FOR_OPERAND{base, 0, DTYPE_BASE_ULONGINT};
    loop.fastBound = FOR_OPERAND{width, 0, DTYPE_BASE_ULONGINT};
}

// With a direction known only at run time, for a C compiler that unswitches
// the loop on the step's sign (gcc from -O 2): the bounds of both directions,
// the one that does not hold for the step being the end of the range, which
// no counter passes. The test after the body then takes one compare in each
// version of the loop, where the distance of fastRange takes two.
bool splitsDirection(const FOR_PARSE& f) {
    return f.stmt->forLoop.stepSign.sym && core_BackendIsC() && core_GetOption(CORE_OPT_OPTLEVEL) >= 2;
}

void fastBounds(FOR_PARSE& f) {
    auto& loop = f.stmt->forLoop;
    fastBound(f, false);
    const FOR_OPERAND down = loop.fastBound;
    fastBound(f, true);
    loop.fastBase = down;
    loop.splitBounds = -1;
}

// A floating-point counter whose direction is known only at run time is
// tested as counter * sign <= end * sign, sign being 1 or -1: one compare
// in place of a choice between two.
void floatDirection(FOR_PARSE& f) {
    COMPOUND_STMT* stmt = f.stmt;
    auto& loop = stmt->forLoop;
    SYMBOL* sign = tempFromExpr(f.ctype, nullptr, ast_NewFloatConst(-1.0, f.ctype));
    SYMBOL* done = parser_NewBlockLabel(false);
    compareBranch(AST_OP_EQ, operandNode(loop.stepSign, nullptr), intConst(0), done);
    assignTemp(sign, ast_NewFloatConst(1.0, f.ctype));
    parser_PlaceLabel(done, false);
    SYMBOL* end = tempFromExpr(f.ctype, nullptr,
                               binaryOp(AST_OP_MUL, limitNode(stmt), ast_NewVar(sign, 0, DTYPE_INVALID, nullptr)));
    loop.fastBase = FOR_OPERAND{sign, 0, f.ctype};
    loop.fastBound = FOR_OPERAND{end, 0, f.ctype};
}

// Whether an integer counter (not a pointer) takes the fast step: with the
// wrap guard, or with a constant step other than 0. Not for gcc at -O 0,
// which gains nothing from it: the slow path alone gives the same results
// with one test fewer to compile and to run.
bool takesFastStep(const FOR_PARSE& f) {
    const auto& loop = f.stmt->forLoop;
    if (dtype_IsPtr(f.ctype) || dtype_Info(f.ctype).cls != DTYPE_CLASS_INTEGER) return false;
    if (core_BackendIsC() && core_GetOption(CORE_OPT_OPTLEVEL) == 0) return false;
    if (loop.guardWrap) return true;
    return !loop.step.sym && constValue(loop.step.value, loop.step.dtype) != 0;
}

bool isUnitStep(WIDE step) { return step == 1 || step == -1; }

// Whether the bound lets any counter take the fast step.
bool boundReachable(const FOR_PARSE& f) {
    const auto& loop = f.stmt->forLoop;
    if (loop.fastBound.sym) return true;
    WIDE lo, hi;
    typeRange(f.ctype, lo, hi);
    return constValue(loop.fastBound.value, f.ctype) != (loop.stepSign.value != 0 ? lo : hi);
}

// The bound of the fast step (or the signed end of a floating-point
// counter), computed before the first jump; true when NEXT takes the fast
// step.
bool prepareTests(FOR_PARSE& f) {
    auto& loop = f.stmt->forLoop;
    if (takesFastStep(f)) {
        if (splitsDirection(f)) {
            fastBounds(f);
        } else if (loop.stepSign.sym) {
            fastRange(f);
        } else if (!loop.step.sym && loop.limit.sym && isUnitStep(constValue(loop.step.value, loop.step.dtype))) {
            // a step of one: the bound is the end value itself
            loop.fastBound = loop.limit;
        } else {
            fastBound(f, loop.stepSign.value != 0);
        }
        return boundReachable(f);
    }
    if (loop.stepSign.sym && isFloat(f.ctype)) floatDirection(f);
    return false;
}

// ---- overloaded FOR, STEP and NEXT -----------------------------------------------------------

// The member operator call of a record counter; null (reported) when none fits.
AST_NODE* udtOpCall(SYMBOL* udt, int64_t op, AST_NODE* counter, AST_NODE* arg1, AST_NODE* arg2) {
    const char* opText = op == AST_OP_FOR ? "for" : op == AST_OP_STEP ? "step" : "next";
    SYMBOL* first = sym_UdtGetOperator(udt, op);
    if (!first) {
        err_Report(198, true, opText);
        ast_DeleteTree(counter);
        ast_DeleteTree(arg1);
        ast_DeleteTree(arg2);
        return nullptr;
    }
    SYM_OVLARG args[2] = {{arg1, -1, nullptr}, {arg2, -1, nullptr}};
    int64_t count = arg1 ? (arg2 ? 2 : 1) : 0;
    if (count == 2) args[0].next = &args[1];
    int64_t err = 0;
    SYMBOL* proc = sym_FindOverload(first, count, count ? args : nullptr, err, 0);
    if (proc && !sym_CheckAccess(proc)) {
        err_ReportEx(202, sym_ProcDisplayName(proc), 0, ERR_FLAG_COMMA);
        proc = nullptr;
        err = -1;
    }
    if (!proc) {
        if (err > 0) {
            err_Report(err, true);
        } else if (err == 0) {
            bool withStep = op == AST_OP_NEXT ? arg2 != nullptr : arg1 != nullptr;
            std::string detail = std::string(opText) + " (with" + (withStep ? "" : "out") + " step)";
            err_Report(198, true, detail.c_str());
        }
        ast_DeleteTree(counter);
        ast_DeleteTree(arg1);
        ast_DeleteTree(arg2);
        return nullptr;
    }
    return ast_BuildCtorCall(proc, counter, arg1, arg2);
}

// ---- closing one FOR ---------------------------------------------------------------------------

// Leaves the loop when the next step would carry the counter past its
// type's range (the distance to the limit taken in the counter's unsigned
// type), where it would wrap around; any other increment is made, so the
// counter ends one step past the end value as usual.
void wrapGuard(const COMPOUND_STMT* stmt, bool up) {
    const auto& loop = stmt->forLoop;
    DTYPE ctype = dtype_Type(loop.counter.dtype);
    DTYPE utype = sym_ToUnsigned(ctype);
    WIDE lo, hi;
    typeRange(ctype, lo, hi);
    // the limit's bits in the unsigned type of the counter's width
    uint64_t bits = static_cast<uint64_t>(up ? hi : lo);
    int64_t width = dtype_Info(utype).size * 8;
    if (width < 64) bits &= (uint64_t(1) << width) - 1;
    int64_t limitBits = static_cast<int64_t>(bits);
    int64_t err = 0;
    auto toType = [&err](DTYPE dtype, AST_NODE* tree) { return ast_NewConversion(dtype, nullptr, tree, 0, &err); };
    AST_NODE* counter = toType(utype, counterNode(stmt));
    AST_NODE* limit = ast_NewIntConst(limitBits, utype, nullptr);
    AST_NODE* room = ast_NewBinaryOp(AST_OP_SUB, up ? limit : counter, up ? counter : limit, nullptr, 0);
    room = toType(DTYPE_BASE_ULONGINT, toType(utype, room));
    AST_NODE* step = toType(DTYPE_BASE_ULONGINT, operandNode(loop.step, nullptr));
    if (!up) step = ast_NewBinaryOp(AST_OP_SUB, ast_NewIntConst(0, DTYPE_BASE_ULONGINT, nullptr), step, nullptr, 0);
    AST_NODE* branch = room && step ? ast_NewBinaryOp(AST_OP_LT, room, step, loop.exitLabel, 0) : nullptr;
    if (branch) ast_AddStatement(branch);
}

void compareBranch(int64_t op, AST_NODE* left, AST_NODE* right, SYMBOL* label) {
    AST_NODE* branch = ast_NewBinaryOp(op, left, right, label, 0);
    if (branch) ast_AddStatement(branch);
    else err_Report(198, true, op == AST_OP_LE ? "<=" : op == AST_OP_GE ? ">=" : "<>");
}

void closeUdtLoop(COMPOUND_STMT* stmt) {
    auto& loop = stmt->forLoop;
    SYMBOL* udt = loop.counter.sym->subtype;
    auto stepTree = [&]() { return loop.hasStep ? operandNode(loop.step, nullptr) : nullptr; };
    if (AST_NODE* call = udtOpCall(udt, AST_OP_STEP, counterNode(stmt), stepTree(), nullptr))
        ast_AddStatement(call);
    parser_PlaceLabel(loop.testLabel);
    AST_NODE* call = udtOpCall(udt, AST_OP_NEXT, counterNode(stmt), limitNode(stmt), stepTree());
    if (call) compareBranch(AST_OP_NE, call, intConst(0), loop.bodyLabel);
}

// counter += step (the step times the element size for a pointer).
void increment(COMPOUND_STMT* stmt) {
    auto& loop = stmt->forLoop;
    AST_NODE* inc;
    DTYPE ctype = loop.counter.dtype;
    if (dtype_IsPtr(ctype)) {
        int64_t size = sym_PointeeLength(ctype, loop.counter.sym->subtype);
        if (size <= 0) {
            err_Report(71);
            size = 1;
        }
        if (!loop.step.sym) {
            inc = intConst(size * constValue(loop.step.value, loop.step.dtype));
        } else {
            int64_t err = 0;
            AST_NODE* step =
                ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, operandNode(loop.step, nullptr), 0, &err);
            inc = ast_NewBinaryOp(AST_OP_MUL, step, intConst(size), nullptr, 0);
        }
    } else {
        inc = operandNode(loop.step, nullptr);
    }
    AST_NODE* self = inc ? ast_NewSelfOp(AST_OP_ADD_SELF, counterNode(stmt), inc, nullptr, 0) : nullptr;
    if (self) ast_AddStatement(self);
    else err_Report(198, true, "+=");
}

// counter < bound (up), counter > bound (down), or with a direction known
// only at run time ULONGINT(counter) - base < width: the next step stays
// inside the end value.
void fastStep(const COMPOUND_STMT* stmt) {
    const auto& loop = stmt->forLoop;
    if (loop.splitBounds) {
        SYMBOL* up = parser_NewBlockLabel(false);
        SYMBOL* slow = parser_NewBlockLabel(false);
        SYMBOL* subtype = loop.counter.sym->subtype;
        compareBranch(AST_OP_NE, operandNode(loop.stepSign, nullptr), intConst(0), up);
        compareBranch(AST_OP_GT, counterNode(stmt), operandNode(loop.fastBase, subtype), loop.stepLabel);
        parser_JumpTo(slow);
        parser_PlaceLabel(up, false);
        compareBranch(AST_OP_LT, counterNode(stmt), operandNode(loop.fastBound, subtype), loop.stepLabel);
        parser_PlaceLabel(slow, false);
        return;
    }
    if (loop.fastBase.sym) {
        AST_NODE* distance = binaryOp(AST_OP_SUB, toULongint(counterNode(stmt)), operandNode(loop.fastBase, nullptr));
        compareBranch(AST_OP_LT, distance, operandNode(loop.fastBound, nullptr), loop.stepLabel);
        return;
    }
    const bool up = loop.stepSign.value != 0;
    compareBranch(up ? AST_OP_LT : AST_OP_GT, counterNode(stmt),
                  operandNode(loop.fastBound, loop.counter.sym->subtype), loop.stepLabel);
}

void wrapGuards(const COMPOUND_STMT* stmt);

// Whether the step past the fast step can still lead back into the body:
// when the increment can wrap the counter around to the other end of its
// range (a step of one with the end at the type's end: the loop is endless),
// or with a variable step, which may be 0. Any other constant step leaves
// the loop there: after the wrap guard the counter passes the end.
bool mayReenter(const COMPOUND_STMT* stmt) {
    const auto& loop = stmt->forLoop;
    if (loop.step.sym) return true;
    if (loop.guardWrap) return false;
    if (loop.limit.sym) return true;
    DTYPE ctype = dtype_Type(loop.counter.dtype);
    return !fits(constValue(loop.limit.value, ctype) + constValue(loop.step.value, loop.step.dtype), ctype);
}

// NEXT of a fast loop: the fast step; else the wrap guard, the increment
// and, where the counter can come back inside the end value, the end test.
void closeFastLoop(COMPOUND_STMT* stmt) {
    auto& loop = stmt->forLoop;
    fastStep(stmt);
    if (loop.guardWrap) wrapGuards(stmt);
    increment(stmt);
    if (!mayReenter(stmt)) return;
    parser_PlaceLabel(loop.testLabel);
    endTests(stmt);
}

// The wrap guards of the loop's direction, or of both directions.
void wrapGuards(const COMPOUND_STMT* stmt) {
    const auto& loop = stmt->forLoop;
    if (loop.stepSign.sym) {
        SYMBOL* upGuard = parser_NewBlockLabel(false);
        SYMBOL* inc = parser_NewBlockLabel(false);
        compareBranch(AST_OP_NE, operandNode(loop.stepSign, nullptr), intConst(0), upGuard);
        wrapGuard(stmt, false);
        parser_JumpTo(inc);
        parser_PlaceLabel(upGuard, false);
        wrapGuard(stmt, true);
        parser_PlaceLabel(inc, false);
    } else {
        wrapGuard(stmt, loop.stepSign.value != 0);
    }
}

void closeLoop(COMPOUND_STMT* stmt) {
    auto& loop = stmt->forLoop;
    if (loop.stepLabel) {
        closeFastLoop(stmt);
        return;
    }
    if (loop.guardWrap) wrapGuards(stmt);
    increment(stmt);
    parser_PlaceLabel(loop.testLabel);
    endTests(stmt);
}

// The end test after the increment: a branch back into the body while the
// counter is not past the end.
void endTests(const COMPOUND_STMT* stmt) {
    const auto& loop = stmt->forLoop;
    bool runtime = loop.stepSign.sym != nullptr;
    bool up = loop.stepSign.value != 0;
    if (runtime && isFloat(dtype_Type(loop.counter.dtype))) {
        AST_NODE* signedCounter =
            binaryOp(AST_OP_MUL, counterNode(stmt), operandNode(loop.fastBase, nullptr));
        compareBranch(AST_OP_LE, signedCounter, operandNode(loop.fastBound, nullptr), loop.bodyLabel);
    } else if (runtime) {
        SYMBOL* upTest = parser_NewBlockLabel(true);
        compareBranch(AST_OP_NE, operandNode(loop.stepSign, nullptr), intConst(0), upTest);
        compareBranch(AST_OP_GE, counterNode(stmt), limitNode(stmt), loop.bodyLabel);
        parser_JumpTo(loop.exitLabel);
        parser_PlaceLabel(upTest, false);
        compareBranch(AST_OP_LE, counterNode(stmt), limitNode(stmt), loop.bodyLabel);
    } else {
        compareBranch(up ? AST_OP_LE : AST_OP_GE, counterNode(stmt), limitNode(stmt),
                      loop.bodyLabel);
    }
}

void forClose(COMPOUND_STMT* stmt) {
    auto& loop = stmt->forLoop;
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    parser_PlaceLabel(loop.continueLabel);
    bool udt = dtype_Base(loop.counter.dtype) == DTYPE_BASE_UDT && !dtype_IsPtr(loop.counter.dtype);
    if (udt) closeUdtLoop(stmt);
    else closeLoop(stmt);
    parser_PlaceLabel(loop.exitLabel);
    parser_BlockScopeEnd(loop.outerScope);
    ast_DeleteTree(loop.counterAccess);
    loop.counterAccess = nullptr;
}

}  // namespace

void parser_ForStatement() {
    parser_SkipKeyword();
    AST_NODE* outerScope = parser_BlockScopeBegin();
    int64_t flags = 0;
    AST_NODE* access = nullptr;
    SYMBOL* parsed = parseCounter(flags, access);
    SYMBOL* counter = checkCounterType(parsed, flags);
    if (counter != parsed) {
        ast_DeleteTree(access);
        access = nullptr;
    }

    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_FOR, PARSER_STMT_CODE);
    auto& loop = stmt->forLoop;
    loop.outerScope = outerScope;
    loop.counter = FOR_OPERAND{counter, 0, dtype_Type(counter->dtype)};
    loop.limit = FOR_OPERAND{nullptr, 0, loop.counter.dtype};
    loop.step = FOR_OPERAND{nullptr, 1, DTYPE_BASE_INTEGER};
    loop.stepSign = FOR_OPERAND{nullptr, -1, DTYPE_BASE_INTEGER};
    loop.hasStep = 0;
    loop.guardWrap = 0;
    loop.fastBase = FOR_OPERAND{nullptr, 0, DTYPE_BASE_ULONGINT};
    loop.fastBound = FOR_OPERAND{nullptr, 0, DTYPE_BASE_ULONGINT};
    loop.splitBounds = 0;
    loop.stepLabel = nullptr;
    loop.counterAccess = access;
    loop.testLabel = loop.bodyLabel = loop.continueLabel = loop.exitLabel = nullptr;
    FOR_PARSE f{stmt, flags, 0, loop.counter.dtype, counter->subtype};

    forStart(f);
    forLimit(f);
    forStep(f);

    loop.testLabel = parser_NewBlockLabel(false);
    loop.continueLabel = parser_NewBlockLabel(false);
    loop.exitLabel = parser_NewBlockLabel(false);

    bool fast = false;
    if (flags & FOR_UDT) {
        AST_NODE* step = loop.hasStep ? operandNode(loop.step, nullptr) : nullptr;
        if (AST_NODE* call = udtOpCall(counter->subtype, AST_OP_FOR, counterNode(stmt), step, nullptr))
            ast_AddStatement(call);
    } else {
        checkLimitReachable(f);
        loop.guardWrap = needsWrapGuard(f) ? -1 : 0;
        fast = prepareTests(f);
    }
    loop.bodyLabel = parser_NewBlockLabel(true);
    if (fast) loop.stepLabel = parser_NewBlockLabel(true);
    firstJump(f);
    if (loop.stepLabel) {
        // the increment of a step that stays inside the end value, on the
        // way back into the body
        parser_PlaceLabel(loop.stepLabel);
        increment(stmt);
    }
    parser_PlaceLabel(loop.bodyLabel);
    stmt->scope = parser_BlockScopeBegin();
}

void parser_NextStatement() {
    parser_SkipKeyword();
    for (;;) {
        COMPOUND_STMT* stmt = parser_CompoundCheckTop(TOKEN_FOR, true);
        if (!stmt) {
            parser_SkipUntil(-1, false, 0, false);
            return;
        }
        forClose(stmt);
        if (lex_CurrentClass(0) != TOKEN_CLASS_IDENTIFIER) {
            parser_CompoundPop(stmt);
            return;
        }
        AST_NODE* tree = parser_SimpleVariable(nullptr, false);
        if (!tree) {
            err_Report(14);
        } else {
            if (counterVariable(tree) != stmt->forLoop.counter.sym) err_Report(283);
            else if (core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_NEXT)
                err_ReportWarning(26, stmt->forLoop.counter.sym->name);
            ast_DeleteTree(tree);
        }
        parser_CompoundPop(stmt);
        if (!lex_Match(',', 0)) return;
    }
}
