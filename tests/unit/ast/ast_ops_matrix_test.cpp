// Every operator, conversion and assignment on every pair of operand types,
// variables and constants: the builders either refuse or give a tree that
// the optimiser, the assignment rewrites and the loaders take.
#include <cmath>
#include <limits>
#include <vector>

#include "ast_fixture.hpp"
#include "core/error.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"

namespace {

using namespace asttest;

// The tests run operators, conversions and assignments over all pairs from one table of types, in
// two ways. Three tests push each tree that is built through the statement pipeline and check that
// no error was counted and that enough lines came out. The last test compares folded constants
// with values worked out by the helper functions further down. SetUp fills types_ and vars_ in
// step, so one index names both a type and the variable of that type. Bounds on the number of
// cases keep a test from passing because everything was refused.
class OpsMatrix : public AstTest {
protected:
    void SetUp() override {
        AstTest::SetUp();
        // Denying AST_OP_TAN, which is in kUnaryOps, also covers an operator that the backend does
        // not have.
        irCtx.be.HasUnaryOp = [](int64_t op, DTYPE) { return op != AST_OP_TAN; };
        SYMBOL* rec = sym_AddStruct(nullptr, nullptr, nullptr, "REC", nullptr, false, 0, true, 0, 0);
        sym_AddField(rec, "a", 0, nullptr, INT, nullptr, 0, 0, 0);
        // The record is closed before a variable or a pointer uses it as its type.
        sym_EndStruct(rec, true);
        SYMBOL* en = sym_AddEnum("COLORS", nullptr, 0, true);
        const DTYPE bases[] = {DTYPE_BASE_BOOLEAN, DTYPE_BASE_BYTE,    DTYPE_BASE_UBYTE,   DTYPE_BASE_SHORT,
                               DTYPE_BASE_USHORT,  DTYPE_BASE_INTEGER, DTYPE_BASE_UINTEGER, DTYPE_BASE_LONG,
                               DTYPE_BASE_ULONG,   DTYPE_BASE_LONGINT, DTYPE_BASE_ULONGINT, DTYPE_BASE_SINGLE,
                               DTYPE_BASE_DOUBLE,  DTYPE_BASE_STRING,  DTYPE_BASE_ZSTRING,  DTYPE_BASE_WSTRING};
        // The sixteen base types take the indexes 0 to 15, the record 16, the enum 17 and the
        // pointers 18 to 21. The pairing of options in the binary test depends on this order.
        for (DTYPE b : bases) types_.push_back({b, nullptr});
        types_.push_back({DTYPE_BASE_UDT, rec});
        types_.push_back({DTYPE_BASE_ENUM, en});
        types_.push_back({dtype_AddrOf(DTYPE_BASE_INTEGER), nullptr});
        types_.push_back({DTYPE_ONE_PTR, nullptr});
        types_.push_back({dtype_AddrOf(DTYPE_BASE_ZSTRING), nullptr});
        types_.push_back({dtype_AddrOf(DTYPE_BASE_UDT), rec});
        // Pushing in the order of types_ keeps vars_[i] the variable of types_[i]; V16, for
        // instance, is the record.
        for (size_t i = 0; i < types_.size(); ++i) {
            std::string name = "V" + std::to_string(i);
            vars_.push_back(sym_AddVariable(name.c_str(), nullptr, types_[i].dtype, types_[i].subtype, 0, 0, nullptr,
                                            SYM_ATTR_SHARED, 0));
        }
    }

    struct Type {
        DTYPE dtype;
        // Null except for the record, the enum and the pointer to the record.
        SYMBOL* subtype;
    };

    // Operand kind 0 a variable, 1 a constant (a literal for strings), 2 an
    // operation on a variable (a character of a string pointer for strings).
    AST_NODE* operand(size_t t, int kind, int64_t value) {
        const Type& ty = types_[t];
        if (kind == 0 || !vars_[t]) return var(vars_[t]);
        DTYPE base = dtype_Type(ty.dtype);
        // Kinds 1 and 2 both give the literal for strings, and value is not used.
        if (base == DTYPE_BASE_STRING || base == DTYPE_BASE_ZSTRING) return ast_NewStringLiteral("ab");
        if (base == DTYPE_BASE_WSTRING) return ast_NewWstringLiteral(U"ab");
        // A record has no constant form, so its variable stands in for all three kinds.
        if (base == DTYPE_BASE_UDT) return var(vars_[t]);
        if (kind == 1) {
            // The added 0.25 gives the constant a fraction that is exact in binary: 3 becomes 3.25
            // in single and double alike.
            if (dtype_Info(ty.dtype).cls == DTYPE_CLASS_FLOAT) return ast_NewFloatConst(double(value) + 0.25, ty.dtype);
            return ast_NewIntConst(value, ty.dtype, ty.subtype);
        }
        return ast_NewUnaryOp(AST_OP_NEG, var(vars_[t]));
    }

    // Loads a built tree as a statement of a procedure (its value stored
    // into a variable of its type when it has one).
    void runThrough(AST_NODE* tree) {
        // A builder that refuses its operands returns null, so the loops can pass results on
        // without a check of their own. Storing a value is left to the caller.
        if (!tree) return;
        ast_AddStatement(tree);
    }

    bool noText(size_t t) const {
        // Pointers count whatever they point to, so even a pointer to a ZSTRING is kept out of the
        // concatenations.
        return dtype_IsPtr(types_[t].dtype) || dtype_Type(types_[t].dtype) == DTYPE_BASE_UDT;
    }

    std::vector<Type> types_;
    std::vector<SYMBOL*> vars_;
};

// With 22 types, 22 operators and 3 kinds on either side there are up to 95832 combinations, less
// the concatenations that are skipped.
const int64_t kBinaryOps[] = {AST_OP_ADD, AST_OP_SUB, AST_OP_MUL, AST_OP_DIV,  AST_OP_INTDIV, AST_OP_MOD,
                              AST_OP_AND, AST_OP_OR,  AST_OP_XOR, AST_OP_EQV,  AST_OP_IMP,    AST_OP_SHL,
                              AST_OP_SHR, AST_OP_POW, AST_OP_EQ,  AST_OP_NE,   AST_OP_LT,     AST_OP_GT,
                              AST_OP_LE,  AST_OP_GE,  AST_OP_CONCAT, AST_OP_ATAN2};
const int64_t kUnaryOps[] = {AST_OP_NOT,  AST_OP_NEG, AST_OP_PLUS, AST_OP_ABS, AST_OP_SGN,  AST_OP_SIN,
                             AST_OP_SQRT, AST_OP_TAN, AST_OP_FLOOR, AST_OP_FIX, AST_OP_FRAC, AST_OP_EXP};

TEST_F(OpsMatrix, EveryPairOfOperandsBuildsOrIsRefused) {
    begin(proc({}));
    int built = 0;
    for (size_t a = 0; a < types_.size(); ++a)
        for (size_t b = 0; b < types_.size(); ++b)
            for (int64_t op : kBinaryOps)
                for (int ka = 0; ka < 3; ++ka)
                    for (int kb = 0; kb < 3; ++kb) {
                        // & of a record or a pointer is error 20 (no text form)
                        if (op == AST_OP_CONCAT && (noText(a) || noText(b))) continue;
                        // Each round counts as a statement of its own.
                        coreEnv.stmtCount++;
                        AST_NODE* l = operand(a, ka, 3);
                        AST_NODE* r = operand(b, kb, -1);
                        int64_t options = AST_BOPOPT_ALLOCRES | AST_BOPOPT_LPTRARITH | AST_BOPOPT_RPTRARITH;
                        // The options alternate with the sum of the indexes. A type paired with
                        // itself has an even sum and gets 1; the integer pointer (18) with INTEGER
                        // (5) gives 23 and is built with pointer arithmetic.
                        AST_NODE* n = ast_NewBinaryOp(op, l, r, nullptr, (a + b) % 2 ? options : 1);
                        if (!n) continue;
                        ++built;
                        // A tree with a value is stored into a temporary of its own result type,
                        // so the store adds no type mismatch. One without a value is a statement
                        // already.
                        if (dtype_Type(n->dtype) != DTYPE_BASE_ANY && n->dtype != DTYPE_INVALID) {
                            SYMBOL* tmp = sym_AddTempVar(n->dtype, n->subtype);
                            runThrough(ast_NewAssign(var(tmp), n, AST_ASSIGNOPT_NOCHECK));
                        } else {
                            runThrough(n);
                        }
                    }
    // Refusals are skipped silently, so without this bound a builder that refused everything would
    // pass.
    EXPECT_GT(built, 1000);
    // Checked before end(), so that a missing body is explained by the diagnostics and not just by
    // its size.
    EXPECT_EQ(err_Count(), 0) << "the body is emitted only without errors\n" << symtest::diagnostics;
    EXPECT_GT(end().size(), size_t(1000));
}

TEST_F(OpsMatrix, EveryUnaryOperatorAndConversion) {
    begin(proc({}));
    for (size_t a = 0; a < types_.size(); ++a)
        for (int ka = 0; ka < 3; ++ka) {
            for (int64_t op : kUnaryOps) {
                coreEnv.stmtCount++;
                // These trees are optimised explicitly and added without a destination, so an
                // operator whose value is not used is covered too.
                runThrough(ast_OptimizeTree(ast_NewUnaryOp(op, operand(a, ka, -5))));
            }
            for (size_t t = 0; t < types_.size(); ++t)
                for (int64_t options : {int64_t(0), int64_t(AST_CONVOPT_EXPLICIT), int64_t(AST_CONVOPT_NOCHECK)}) {
                    coreEnv.stmtCount++;
                    int64_t err = 0;
                    // 300 does not fit the byte types, so constants of those types and conversions
                    // to them must cope with an out-of-range value. As a BYTE it is 300 - 256 =
                    // 44. A refusal is recognised by the null result.
                    AST_NODE* c = ast_NewConversion(types_[t].dtype, types_[t].subtype, operand(a, ka, 300), options,
                                                    &err);
                    if (c) runThrough(ast_NewAssign(var(vars_[t]), c, AST_ASSIGNOPT_NOCHECK));
                }
        }
    EXPECT_EQ(err_Count(), 0) << symtest::diagnostics;
    EXPECT_GT(end().size(), size_t(100));
}

TEST_F(OpsMatrix, EveryAssignmentAndSelfOperator) {
    begin(proc({}));
    for (size_t d = 0; d < types_.size(); ++d)
        for (size_t s = 0; s < types_.size(); ++s)
            for (int ks = 0; ks < 3; ++ks) {
                for (int64_t options : {int64_t(0), int64_t(AST_ASSIGNOPT_INIT)}) {
                    coreEnv.stmtCount++;
                    AST_NODE* src = operand(s, ks, 7);
                    // The check must leave src usable, because the next line builds the assignment
                    // from the same tree. Its answer does not matter here, as refused and accepted
                    // pairs both go on.
                    ast_CheckAssign(var(vars_[d]), src, false);
                    runThrough(ast_NewAssign(var(vars_[d]), src, options));
                }
                for (int64_t selfop : {AST_OP_ADD_SELF, AST_OP_SHL_SELF, AST_OP_CONCAT_SELF, AST_OP_MOD_SELF}) {
                    if (selfop == AST_OP_CONCAT_SELF && (noText(d) || noText(s))) continue;
                    coreEnv.stmtCount++;
                    // The operand value 2 serves as a shift count and as a divisor that is not
                    // zero. The destination tree is built afresh for each operator.
                    runThrough(ast_NewSelfOp(selfop, var(vars_[d]), operand(s, ks, 2), nullptr, 1));
                }
            }
    EXPECT_EQ(err_Count(), 0) << symtest::diagnostics;
    EXPECT_GT(end().size(), size_t(100));
}

}  // namespace
namespace {

// ---- values ------------------------------------------------------------------------------------
// The numeric types of the matrix (BYTE to DOUBLE): two constants fold to the
// value that the language's arithmetic gives in the type the same operation
// on two variables is done in (read from that tree), converted to its result
// type.

bool isNumeric(DTYPE t) {
    // BOOLEAN, enums and strings fall to the default, so the value test leaves them out.
    switch (dtype_Type(t)) {
        case DTYPE_BASE_BYTE: case DTYPE_BASE_UBYTE: case DTYPE_BASE_SHORT: case DTYPE_BASE_USHORT:
        case DTYPE_BASE_INTEGER: case DTYPE_BASE_UINTEGER: case DTYPE_BASE_LONG: case DTYPE_BASE_ULONG:
        case DTYPE_BASE_LONGINT: case DTYPE_BASE_ULONGINT: case DTYPE_BASE_SINGLE: case DTYPE_BASE_DOUBLE:
            return true;
        default:
            return false;
    }
}

bool isFloat(DTYPE t) { return dtype_Info(t).cls == DTYPE_CLASS_FLOAT; }

// v as a variable of integer type t holds it.
int64_t wrapTo(int64_t v, DTYPE t) {
    const DTYPE_INFO& info = dtype_Info(t);
    const int bits = int(info.size * 8);
    // A shift by 64 would be undefined in C++, and a 64-bit value needs no wrapping.
    if (bits >= 64) return v;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    uint64_t u = uint64_t(v) & mask;
    // Copies the sign bit into the upper bits. 200 as a BYTE is 0xC8 with bit 7 set and becomes
    // -56; as a UBYTE it stays 200.
    if (info.isSigned && (u >> (bits - 1)) & 1) u |= ~mask;
    return int64_t(u);
}

// isFloat says which of i and f counts; the other is left at 0. Integers are kept as 64-bit
// patterns already wrapped to their type.
struct VALUE {
    bool isFloat;
    int64_t i;
    double f;
    bool isUnsigned = false;  // i holds an unsigned value
};

// A constant operand as its own type holds it, then converted to type t.
VALUE convert(const VALUE& v, DTYPE t) {
    if (isFloat(t)) {
        // The sign must be known before widening: -3 in a ULONGINT is 2^64 - 3, and reading i as
        // signed would give -3.0.
        double f = v.isFloat ? v.f : v.isUnsigned ? double(uint64_t(v.i)) : double(v.i);
        // Passing through float rounds as a SINGLE does: the ULONG 4294967293 becomes 4294967296.
        return {true, 0, dtype_Type(t) == DTYPE_BASE_SINGLE ? double(float(f)) : f};
    }
    const bool u = !dtype_Info(t).isSigned;
    // Rounds to the nearest integer, with ties to even in the default mode, where a cast alone
    // would truncate. The DOUBLE made for -100 is -99.75 and gives -100, not -99.
    if (v.isFloat) return {false, wrapTo(int64_t(std::nearbyint(v.f)), t), 0, u};
    return {false, wrapTo(v.i, t), 0, u};
}

VALUE constantOf(int64_t value, DTYPE t) {
    // For the value 200 a DOUBLE gives 200.25 and a BYTE gives -56.
    if (isFloat(t)) return convert({true, 0, double(value) + 0.25}, t);
    return {false, wrapTo(value, t), 0, !dtype_Info(t).isSigned};
}

bool unsignedType(DTYPE t) { return !isFloat(t) && !dtype_Info(t).isSigned; }

// a op b in type t; false when the language leaves it undefined here.
bool arithmetic(int64_t op, const VALUE& a, const VALUE& b, DTYPE t, VALUE& out) {
    // Both operands must already be converted to t, since only f is read here and only i below.
    // The work is done in double even for SINGLE; the caller's convert() does the rounding.
    if (isFloat(t)) {
        double x = a.f, y = b.f, r;
        switch (op) {
            case AST_OP_ADD: r = x + y; break;
            case AST_OP_SUB: r = x - y; break;
            case AST_OP_MUL: r = x * y; break;
            case AST_OP_DIV: r = x / y; break;
            // Comparisons give an integer even for float operands: -1 for true, 0 for false.
            case AST_OP_EQ: out = {false, x == y ? -1 : 0, 0}; return true;
            case AST_OP_NE: out = {false, x != y ? -1 : 0, 0}; return true;
            case AST_OP_LT: out = {false, x < y ? -1 : 0, 0}; return true;
            case AST_OP_GT: out = {false, x > y ? -1 : 0, 0}; return true;
            case AST_OP_LE: out = {false, x <= y ? -1 : 0, 0}; return true;
            case AST_OP_GE: out = {false, x >= y ? -1 : 0, 0}; return true;
            default: return false;
        }
        out = {true, 0, r};
        return true;
    }
    // Signed overflow is undefined in C++, so sums and products are formed unsigned, modulo 2^64.
    // The low bits are the same for both signs, and wrapTo then restores the sign.
    const uint64_t x = uint64_t(a.i), y = uint64_t(b.i);
    const bool u = unsignedType(t);
    auto truth = [](bool c) { return VALUE{false, c ? -1 : 0, 0}; };
    switch (op) {
        case AST_OP_ADD: out = {false, wrapTo(int64_t(x + y), t), 0}; return true;
        case AST_OP_SUB: out = {false, wrapTo(int64_t(x - y), t), 0}; return true;
        case AST_OP_MUL: out = {false, wrapTo(int64_t(x * y), t), 0}; return true;
        case AST_OP_AND: out = {false, wrapTo(int64_t(x & y), t), 0}; return true;
        case AST_OP_OR: out = {false, wrapTo(int64_t(x | y), t), 0}; return true;
        case AST_OP_XOR: out = {false, wrapTo(int64_t(x ^ y), t), 0}; return true;
        case AST_OP_EQV: out = {false, wrapTo(int64_t(~(x ^ y)), t), 0}; return true;
        case AST_OP_IMP: out = {false, wrapTo(int64_t(~x | y), t), 0}; return true;
        case AST_OP_INTDIV:
        case AST_OP_MOD: {
            if (y == 0) return false;
            // This quotient would be 2^63, which int64_t cannot hold.
            if (!u && a.i == std::numeric_limits<int64_t>::min() && b.i == -1) return false;
            // C++ truncates toward zero: -100 by 9 gives -11 with remainder -1. Unsigned types
            // must divide the patterns x and y instead.
            int64_t r = u ? int64_t(op == AST_OP_INTDIV ? x / y : x % y) : (op == AST_OP_INTDIV ? a.i / b.i : a.i % b.i);
            out = {false, wrapTo(r, t), 0};
            return true;
        }
        case AST_OP_EQ: out = truth(x == y); return true;
        case AST_OP_NE: out = truth(x != y); return true;
        // The sign decides the order: 7 < -3 is false in a signed type, but true in an unsigned
        // one, where -3 is a very large number.
        case AST_OP_LT: out = truth(u ? x < y : a.i < b.i); return true;
        case AST_OP_GT: out = truth(u ? x > y : a.i > b.i); return true;
        case AST_OP_LE: out = truth(u ? x <= y : a.i <= b.i); return true;
        case AST_OP_GE: out = truth(u ? x >= y : a.i >= b.i); return true;
        default: return false;
    }
}

TEST_F(OpsMatrix, ConstantOperandsFoldToTheValuesOfTheirOperation) {
    begin(proc({}));
    const int64_t ops[] = {AST_OP_ADD, AST_OP_SUB,    AST_OP_MUL, AST_OP_DIV, AST_OP_INTDIV, AST_OP_MOD,
                           AST_OP_AND, AST_OP_OR,     AST_OP_XOR, AST_OP_EQV, AST_OP_IMP,    AST_OP_EQ,
                           AST_OP_NE,  AST_OP_LT,     AST_OP_GT,  AST_OP_LE,  AST_OP_GE};
    // The values are negative for unsigned types or too large for the small ones, so operands
    // wrap. None of the second values becomes zero in a numeric type here, so every division has a
    // divisor.
    const std::pair<int64_t, int64_t> pairs[] = {{7, -3}, {-100, 9}, {200, 3}, {-2, -2}, {40000, -70000}};
    int checked = 0;
    for (size_t a = 0; a < types_.size(); ++a)
        for (size_t b = 0; b < types_.size(); ++b) {
            const DTYPE ta = types_[a].dtype, tb = types_[b].dtype;
            if (!isNumeric(ta) || !isNumeric(tb)) continue;
            for (int64_t op : ops) {
                // the type the operation on variables is done in, and its result type
                AST_NODE* shape = ast_NewBinaryOp(op, var(vars_[a]), var(vars_[b]), nullptr, 1);
                if (!shape) {
                    // refused for variables, refused for constants
                    AST_NODE* folded = ast_NewBinaryOp(op, ast_NewIntConst(1, ta, nullptr),
                                                       ast_NewIntConst(1, tb, nullptr), nullptr, 1);
                    EXPECT_EQ(folded, nullptr) << dtype_Info(ta).name << " op " << op << " " << dtype_Info(tb).name;
                    ast_DeleteTree(folded);
                    continue;
                }
                ASSERT_TRUE(shape->l && shape->r) << op;
                // Both types are copied out before the tree is deleted.
                const DTYPE work = shape->l->dtype, result = shape->dtype;
                ASSERT_EQ(dtype_Type(shape->r->dtype), dtype_Type(work)) << a << " " << b << " op " << op;
                ast_DeleteTree(shape);
                for (auto [x, y] : pairs) {
                    const VALUE va = constantOf(x, ta), vb = constantOf(y, tb);
                    // The constant is made from the value as its own type holds it, so the builder
                    // and arithmetic() start from the same number.
                    AST_NODE* l = isFloat(ta) ? ast_NewFloatConst(va.f, ta) : ast_NewIntConst(va.i, ta, nullptr);
                    AST_NODE* r = isFloat(tb) ? ast_NewFloatConst(vb.f, tb) : ast_NewIntConst(vb.i, tb, nullptr);
                    VALUE want;
                    if (!arithmetic(op, convert(va, work), convert(vb, work), work, want)) {
                        // Nothing has taken the operands yet on this path, so they are deleted
                        // here. After the builder has had them, only the folded tree is deleted.
                        ast_DeleteTree(l);
                        ast_DeleteTree(r);
                        continue;
                    }
                    // The result type may differ from the type the work was done in, as with a
                    // comparison of floats.
                    want = convert(want, result);
                    AST_NODE* folded = ast_NewBinaryOp(op, l, r, nullptr, 1);
                    ASSERT_NE(folded, nullptr);
                    const std::string what = std::string(dtype_Info(ta).name) + " " + std::to_string(x) + " op " +
                                             std::to_string(op) + " " + dtype_Info(tb).name + " " + std::to_string(y);
                    // Stops the test here, because the value is read from the node as a constant
                    // below.
                    ASSERT_EQ(folded->cls, AST_CLASS_CONST) << what;
                    EXPECT_EQ(dtype_Type(folded->dtype), dtype_Type(result)) << what;
                    if (isFloat(result)) {
                        const double got = ast_ConstGetFloat(folded);
                        const double tolerance = dtype_Type(result) == DTYPE_BASE_SINGLE ? 1e-6 : 1e-12;
                        // The tolerance is relative: a wanted DOUBLE of 600 allows 6e-10, and a
                        // wanted 0 must be met exactly.
                        EXPECT_NEAR(got, want.f, std::fabs(want.f) * tolerance) << what;
                    } else {
                        EXPECT_EQ(ast_ConstGetInt(folded), want.i) << what;
                    }
                    ast_DeleteTree(folded);
                    ++checked;
                }
            }
        }
    // Twelve numeric types squared, 17 operators and 5 pairs make at most 12240 cases; the refused
    // and undefined ones are missing from the count.
    EXPECT_GT(checked, 8000);
    EXPECT_EQ(err_Count(), 0) << symtest::diagnostics;
}

}  // namespace
