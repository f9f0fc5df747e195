// The binary-operator builder: promotion and unification, booleans,
// pointers, strings, shifts, the folding of constant operands and the
// rewrites with one constant operand.
#include <cmath>
#include <limits>

#include "core/util.hpp"
#include "symbols/sym_enum.hpp"

#include "ast_ops_fixture.hpp"

namespace {

using namespace opstest;

// The one 64-bit dividend whose quotient by -1 does not fit: the result would be 2^63, one above
// the maximum.
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

// ---- folding of integer constants -----------------------------------------------------------

struct IntFold {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    int64_t op;
    // Operands are held as signed 64-bit patterns whatever the type is: -1 with
    // DTYPE_BASE_UINTEGER means all bits set, the largest unsigned value.
    int64_t a, b;
    DTYPE dtype;
    // Also a signed bit pattern. True comparisons are -1, that is, all bits set.
    int64_t expected;
    // How often each message must appear: warning 25 for the minimum divided by -1, warning 33 for
    // a shift count out of range, error 100 for a zero divisor.
    int warn25, warn33, err100;
};

// Joins the operator fixture with a table row, so that every row runs as a test of its own with
// fresh message counts.
class IntFolding : public OpsTest, public ::testing::WithParamInterface<IntFold> {};

TEST_P(IntFolding, FoldsToTheValueTheLanguageDefines) {
    const IntFold& c = GetParam();
    // Both operands get the type of the row, so signedness is decided by that type and not by a
    // mix of operands.
    AST_NODE* r = bop(c.op, k(c.a, c.dtype), k(c.b, c.dtype));
    ASSERT_NE(r, nullptr);
    // The class is checked before the value, because an operation that was not folded has no
    // constant to read. A zero divisor folds too: the row expects the value 0 along with the
    // error.
    EXPECT_EQ(r->cls, AST_CLASS_CONST) << show(r);
    EXPECT_EQ(constInt(r), c.expected);
    EXPECT_EQ(warnings(25), c.warn25) << diagnostics;
    EXPECT_EQ(warnings(33), c.warn33) << diagnostics;
    EXPECT_EQ(errors(100), c.err100) << diagnostics;
}

// Some rows worked out: a shift count of 65 is masked to 65 AND 63 = 1, so 1 becomes 2. EQV is NOT
// (12 XOR 10) = NOT 6 = -7, and IMP is (NOT 12) OR 10 = -5. Unsigned -2 is 2^64 - 2, and half of
// it is 2^63 - 1, the signed maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, IntFolding,
    ::testing::Values(
        IntFold{"add", AST_OP_ADD, 5, 3, DTYPE_BASE_INTEGER, 8, 0, 0, 0},
        IntFold{"sub", AST_OP_SUB, 5, 7, DTYPE_BASE_INTEGER, -2, 0, 0, 0},
        IntFold{"mul", AST_OP_MUL, -6, 7, DTYPE_BASE_INTEGER, -42, 0, 0, 0},
        IntFold{"intdivTruncates", AST_OP_INTDIV, -7, 2, DTYPE_BASE_INTEGER, -3, 0, 0, 0},
        IntFold{"modTakesTheDividendsSign", AST_OP_MOD, -7, 2, DTYPE_BASE_INTEGER, -1, 0, 0, 0},
        IntFold{"modPositive", AST_OP_MOD, 7, -2, DTYPE_BASE_INTEGER, 1, 0, 0, 0},
        IntFold{"intdivByZero", AST_OP_INTDIV, 7, 0, DTYPE_BASE_INTEGER, 0, 0, 0, 1},
        IntFold{"modByZero", AST_OP_MOD, 7, 0, DTYPE_BASE_INTEGER, 0, 0, 0, 1},
        IntFold{"minDivMinusOneWraps", AST_OP_INTDIV, kMin64, -1, DTYPE_BASE_INTEGER, kMin64, 1, 0, 0},
        IntFold{"minModMinusOne", AST_OP_MOD, kMin64, -1, DTYPE_BASE_INTEGER, 0, 1, 0, 0},
        IntFold{"divMinusOne", AST_OP_INTDIV, 7, -1, DTYPE_BASE_INTEGER, -7, 0, 0, 0},
        IntFold{"shlMasksTheCount", AST_OP_SHL, 1, 65, DTYPE_BASE_INTEGER, 2, 0, 1, 0},
        IntFold{"shrIsArithmetic", AST_OP_SHR, -8, 1, DTYPE_BASE_INTEGER, -4, 0, 0, 0},
        IntFold{"shrUnsignedIsLogical", AST_OP_SHR, kMin64, 63, DTYPE_BASE_UINTEGER, 1, 0, 0, 0},
        IntFold{"and", AST_OP_AND, 12, 10, DTYPE_BASE_INTEGER, 8, 0, 0, 0},
        IntFold{"or", AST_OP_OR, 12, 10, DTYPE_BASE_INTEGER, 14, 0, 0, 0},
        IntFold{"xor", AST_OP_XOR, 12, 10, DTYPE_BASE_INTEGER, 6, 0, 0, 0},
        IntFold{"eqv", AST_OP_EQV, 12, 10, DTYPE_BASE_INTEGER, -7, 0, 0, 0},
        IntFold{"imp", AST_OP_IMP, 12, 10, DTYPE_BASE_INTEGER, -5, 0, 0, 0},
        IntFold{"ltTrueIsMinusOne", AST_OP_LT, 3, 5, DTYPE_BASE_INTEGER, -1, 0, 0, 0},
        IntFold{"ltFalse", AST_OP_LT, 5, 3, DTYPE_BASE_INTEGER, 0, 0, 0, 0},
        IntFold{"geEqual", AST_OP_GE, 4, 4, DTYPE_BASE_INTEGER, -1, 0, 0, 0},
        IntFold{"geFalse", AST_OP_GE, 3, 4, DTYPE_BASE_INTEGER, 0, 0, 0, 0},
        IntFold{"eqTrue", AST_OP_EQ, 4, 4, DTYPE_BASE_INTEGER, -1, 0, 0, 0},
        IntFold{"eqFalse", AST_OP_EQ, 4, 5, DTYPE_BASE_INTEGER, 0, 0, 0, 0},
        IntFold{"eqUnsignedAllBits", AST_OP_EQ, -1, -1, DTYPE_BASE_UINTEGER, -1, 0, 0, 0},
        IntFold{"neTrue", AST_OP_NE, 4, 5, DTYPE_BASE_INTEGER, -1, 0, 0, 0},
        IntFold{"neFalse", AST_OP_NE, 4, 4, DTYPE_BASE_INTEGER, 0, 0, 0, 0},
        IntFold{"leLess", AST_OP_LE, 3, 5, DTYPE_BASE_INTEGER, -1, 0, 0, 0},
        IntFold{"leEqual", AST_OP_LE, 5, 5, DTYPE_BASE_INTEGER, -1, 0, 0, 0},
        IntFold{"leFalse", AST_OP_LE, 6, 5, DTYPE_BASE_INTEGER, 0, 0, 0, 0},
        IntFold{"leSigned", AST_OP_LE, -1, 1, DTYPE_BASE_INTEGER, -1, 0, 0, 0},
        IntFold{"leUnsigned", AST_OP_LE, -1, 1, DTYPE_BASE_UINTEGER, 0, 0, 0, 0},
        IntFold{"unsignedCompare", AST_OP_GT, -1, 1, DTYPE_BASE_UINTEGER, -1, 0, 0, 0},
        IntFold{"signedCompare", AST_OP_GT, -1, 1, DTYPE_BASE_INTEGER, 0, 0, 0, 0},
        IntFold{"unsignedDivision", AST_OP_INTDIV, -2, 2, DTYPE_BASE_UINTEGER, std::numeric_limits<int64_t>::max(),
                0, 0, 0},
        IntFold{"andalso", AST_OP_ANDALSO, 2, 3, DTYPE_BASE_INTEGER, -1, 0, 0, 0},
        IntFold{"andalsoFalse", AST_OP_ANDALSO, 0, 3, DTYPE_BASE_INTEGER, 0, 0, 0, 0},
        IntFold{"orelse", AST_OP_ORELSE, 0, 3, DTYPE_BASE_INTEGER, -1, 0, 0, 0}),
    [](const ::testing::TestParamInfo<IntFold>& p) { return std::string(p.param.name); });

TEST_F(OpsTest, MinDivMinusOneWarnsAlsoWhileTheOptimiserFolds) {
    // A depth above 0 makes the builder act as it does inside the optimiser. It is put back right
    // after the fold, so nothing later in the test runs in that state.
    ++astCtx.optDepth;
    AST_NODE* r = bop(AST_OP_INTDIV, k(kMin64), k(-1));
    --astCtx.optDepth;
    EXPECT_EQ(constInt(r), kMin64);
    EXPECT_EQ(warnings(25), 1);
}

TEST_F(OpsTest, QbLongMinDivMinusOneIsTheMinimum) {
    restart(Module{TARGET_CPU_X86_64, DIALECT_QB, CORE_BACKEND_GCC});
    // The true quotient 2^31 fits in 64 bits but not in a LONG. The fold must therefore notice the
    // overflow at the width of the operand type and wrap back to -2^31.
    AST_NODE* r = bop(AST_OP_INTDIV, k(INT32_MIN, DTYPE_BASE_LONG), k(-1, DTYPE_BASE_LONG));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(dtype_Type(r->dtype), DTYPE_BASE_LONG) << "qb does not promote LONG";
    EXPECT_EQ(constInt(r), INT32_MIN);
    EXPECT_EQ(warnings(25), 1);
}

TEST_F(OpsTest, FloatConstantsFoldInDoublePrecision) {
    EXPECT_EQ(constFloat(bop(AST_OP_ADD, f(1.5), f(2.25))), 3.75);
    // Two integer constants are enough for this: 7 / 2 gives 3.5, where the integer division would
    // give 3.
    EXPECT_EQ(constFloat(bop(AST_OP_DIV, k(7), k(2))), 3.5) << "/ computes in double";
    EXPECT_EQ(constFloat(bop(AST_OP_POW, k(2), k(10))), 1024.0);
    EXPECT_EQ(errors(100), 0) << "a float division by zero is not reported";
    double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN is unequal to itself, so EQ must fold to 0 and NE to -1. A fold that took identical
    // operands for equal would fail here.
    EXPECT_EQ(constInt(bop(AST_OP_EQ, f(nan), f(nan))), 0);
    EXPECT_EQ(constInt(bop(AST_OP_NE, f(nan), f(nan))), -1);
    EXPECT_EQ(constInt(bop(AST_OP_LT, f(1.0), f(2.0))), -1);
}

TEST_F(OpsTest, BooleanConstantsFoldToTruthValues) {
    AST_NODE* r = bop(AST_OP_AND, k(-1, DTYPE_BASE_BOOLEAN), k(0, DTYPE_BASE_BOOLEAN));
    EXPECT_EQ(show(r), "0");
    EXPECT_EQ(dtype_Type(r->dtype), DTYPE_BASE_BOOLEAN);
    // Two false values are equal, so the result is true although both operands are 0.
    EXPECT_EQ(constInt(bop(AST_OP_EQ, k(0, DTYPE_BASE_BOOLEAN), k(0, DTYPE_BASE_BOOLEAN))), -1);
    EXPECT_EQ(constInt(bop(AST_OP_EQ, k(-1, DTYPE_BASE_BOOLEAN), k(-1, DTYPE_BASE_BOOLEAN))), -1);
}

// ---- string literals ----------------------------------------------------------------------------

TEST_F(OpsTest, ZstringLiteralsJoinIntoOneSharedLiteral) {
    // The joined text is registered beforehand; the fold must find this very symbol and not add a
    // second literal with the same characters.
    SYMBOL* existing = sym_AddStringLiteral("abcdef", -1);
    AST_NODE* r = bop(AST_OP_ADD, ast_NewStringLiteral("abc"), ast_NewStringLiteral("def"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->cls, AST_CLASS_VAR);
    EXPECT_EQ(r->sym, existing);
    // Six characters and the terminating zero.
    EXPECT_EQ(r->sym->length, 7);
}

TEST_F(OpsTest, ZstringLiteralsCompareByTheirCharacters) {
    auto cmp = [&](int64_t op, const char* a, const char* b) {
        return constInt(bop(op, ast_NewStringLiteral(a), ast_NewStringLiteral(b)));
    };
    EXPECT_EQ(cmp(AST_OP_LT, "abc", "abd"), -1);
    EXPECT_EQ(cmp(AST_OP_LT, "abd", "abc"), 0);
    EXPECT_EQ(cmp(AST_OP_LT, "ab", "abc"), -1) << "a prefix orders first";
    // The byte 0xE9 is 233 and z is 122. Compared as signed characters it would be -23 and order
    // first.
    EXPECT_EQ(cmp(AST_OP_GT, "\xe9", "z"), -1) << "bytes compare unsigned";
    // escape marks: "a\t" and "a\n" differ, each unescaped into its own copy
    std::string tab = std::string("a") + ESCAPE_MARK + "t";
    std::string nl = std::string("a") + ESCAPE_MARK + "n";
    // A tab is 9 and a newline 10, so the first string is less. The raw escape letters would give
    // the opposite answer, as t comes after n.
    EXPECT_EQ(cmp(AST_OP_LT, tab.c_str(), nl.c_str()), -1);
    EXPECT_EQ(cmp(AST_OP_EQ, nl.c_str(), "a\n"), -1) << "compared as the characters they stand for";
}

TEST_F(OpsTest, StringOperands) {
    SYMBOL* s = var(DTYPE_BASE_STRING, "s");
    // One operand is a variable, so nothing can be joined at compile time and the node stays a BOP
    // of type STRING.
    AST_NODE* cat = bop(AST_OP_ADD, v(s), ast_NewStringLiteral("x"));
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->cls, AST_CLASS_BOP);
    EXPECT_EQ(dtype_Type(cat->dtype), DTYPE_BASE_STRING);
    EXPECT_EQ(bop(AST_OP_MUL, v(s), v(s)), nullptr) << "strings only join and compare";
    EXPECT_EQ(bop(AST_OP_ADD, v(s), k(1)), nullptr);
}

// ---- promotion, unification, operator types --------------------------------------------------

TEST_F(OpsTest, SmallIntegersArePromoted) {
    AST_NODE* r = bop(AST_OP_LT, v(DTYPE_BASE_BYTE, "a"), v(DTYPE_BASE_BYTE, "b"));
    EXPECT_EQ(show(r), "(integer(a) < integer(b))");
    // ULONG has 32 bits and first grows to the 64-bit INTEGER. Against the unsigned ULONGINT both
    // sides then become UINTEGER.
    AST_NODE* u = bop(AST_OP_ADD, v(DTYPE_BASE_ULONG, "c"), v(DTYPE_BASE_ULONGINT, "d"));
    EXPECT_EQ(show(u), "(uinteger~(integer(c)) + uinteger~(d))");
}

TEST_F(OpsTest, LongintDivisionsOnA32BitTargetAreRuntimeCalls) {
    // On this target LONGINT is wider than a register, so division and remainder become calls, and
    // INTEGER shrinks to 32 bits: the shift count 40 is masked to 40 AND 31 = 8.
    restart(Module{TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GCC});
    SYMBOL* a = var(DTYPE_BASE_LONGINT, "a");
    SYMBOL* b = var(DTYPE_BASE_LONGINT, "b");
    AST_NODE* q = bop(AST_OP_INTDIV, v(a), v(b));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(show(q), "zv___divdi3(a, b)");
    EXPECT_EQ(show(bop(AST_OP_MOD, v(a), v(b))), "zv___moddi3(a, b)");
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    EXPECT_EQ(show(bop(AST_OP_SHL, v(x), k(40))), "(x SHL 8)") << "INTEGER has 32 bits here";
    EXPECT_EQ(warnings(33), 1);
}

TEST_F(OpsTest, QbComparesBytesAsBytes) {
    restart(Module{TARGET_CPU_X86_64, DIALECT_QB, CORE_BACKEND_GCC});
    // The default dialect widens both operands to INTEGER first; here they must stay as they are.
    AST_NODE* r = bop(AST_OP_LT, v(DTYPE_BASE_BYTE, "a"), v(DTYPE_BASE_BYTE, "b"));
    EXPECT_EQ(show(r), "(a < b)");
}

TEST_F(OpsTest, OperatorTypes) {
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    EXPECT_EQ(show(bop(AST_OP_DIV, v(x), k(2))), "(double(x) / 2)");
    // The float operand is rounded to an integer before the division, as the operator works on
    // integers.
    EXPECT_EQ(show(bop(AST_OP_INTDIV, v(x), f(2.5))), "(x \\ 2)") << "2.5 rounds to even";
    // Moving the constant to the right turns the operator round: 1.5 < x is the same as x > 1.5.
    // The operands are compared as doubles, yet the result is an INTEGER truth value.
    AST_NODE* cmp = bop(AST_OP_LT, f(1.5), v(x));
    EXPECT_EQ(show(cmp), "(double(x) > 1.5)") << "the constant moves right";
    EXPECT_EQ(dtype_Type(cmp->dtype), DTYPE_BASE_INTEGER);
}

TEST_F(OpsTest, Booleans) {
    SYMBOL* b = var(DTYPE_BASE_BOOLEAN, "b");
    SYMBOL* c = var(DTYPE_BASE_BOOLEAN, "c");
    // Booleans refuse arithmetic and ordering; equality and the bit operators remain.
    EXPECT_EQ(bop(AST_OP_ADD, v(b), k(1)), nullptr);
    EXPECT_EQ(bop(AST_OP_GE, v(b), v(c)), nullptr);
    AST_NODE* eq = bop(AST_OP_EQ, v(b), v(c));
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(dtype_Type(eq->dtype), DTYPE_BASE_BOOLEAN);
    EXPECT_EQ(warnings(38), 0);
    EXPECT_NE(bop(AST_OP_AND, v(b), k(-1)), nullptr);
    EXPECT_EQ(warnings(38), 0) << "-1 is boolean-like";
    // 1 is neither of the boolean values 0 and -1, so the operation falls back to INTEGER and
    // warning 38 tells of the mix.
    AST_NODE* mixed = bop(AST_OP_AND, v(b), k(1));
    EXPECT_EQ(show(mixed), "(integer(b) AND 1)");
    EXPECT_EQ(warnings(38), 1);
}

TEST_F(OpsTest, SignednessWarnings) {
    SYMBOL* u = var(DTYPE_BASE_UINTEGER, "u");
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    // Neither a non-negative constant nor a signed variable warns against an unsigned operand by
    // default.
    bop(AST_OP_LT, k(1), v(u));
    bop(AST_OP_LT, v(x), v(u));
    EXPECT_EQ(warnings(35), 0);
    bop(AST_OP_LT, k(-1), v(u));
    EXPECT_EQ(warnings(35), 1) << "a negative constant made unsigned";
    // With this flag set, mixing variables of different signedness is reported too, which brings
    // the count from 1 to 2.
    core_SetOption(CORE_OPT_WARNFLAGS, CORE_WARN_SIGNEDNESS);
    bop(AST_OP_INTDIV, v(x), v(u));
    EXPECT_EQ(warnings(35), 2);
}

TEST_F(OpsTest, ShiftCounts) {
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    // 70 AND 63 is 6. The count 40 below is in range for 64 bits, so the warning count stays at 1.
    EXPECT_EQ(show(bop(AST_OP_SHL, v(x), k(70))), "(x SHL 6)");
    EXPECT_EQ(warnings(33), 1);
    EXPECT_EQ(show(bop(AST_OP_SHL, v(x), k(40))), "(x SHL 40)") << "INTEGER has 64 bits here";
    EXPECT_EQ(warnings(33), 1);
}

// ---- pointers ----------------------------------------------------------------------------------

TEST_F(OpsTest, PointerArithmeticScalesByTheTargetSize) {
    DTYPE lptr = dtype_AddrOf(DTYPE_BASE_LONG);
    SYMBOL* p = var(lptr, "p");
    SYMBOL* q = var(lptr, "q");
    // Both pointer options are given because the cases below place the pointer on the left as well
    // as on the right.
    constexpr int64_t arith = AST_BOPOPT_ALLOCRES | AST_BOPOPT_LPTRARITH | AST_BOPOPT_RPTRARITH;
    // A LONG has 4 bytes: adding 1 moves the pointer by 4, adding 2 by 8, and subtracting 1
    // becomes an addition of -4.
    EXPECT_EQ(show(bop(AST_OP_ADD, v(p), k(1), arith)), "(p + 4)");
    EXPECT_EQ(show(bop(AST_OP_ADD, k(2), v(p), arith)), "(p + 8)") << "the pointer stays left";
    EXPECT_EQ(show(bop(AST_OP_SUB, v(p), k(1), arith)), "(p + -4)");
    // The difference of two pointers is taken in bytes as integers and then divided by 4, which
    // gives a count of elements.
    EXPECT_EQ(show(bop(AST_OP_SUB, v(p), v(q), arith)), "((integer~(p) - integer~(q)) \\ 4)");
    EXPECT_EQ(bop(AST_OP_SUB, k(1), v(p), arith), nullptr);
    EXPECT_EQ(show(bop(AST_OP_ADD, v(p), k(1))), "(p + 1)") << "without the option bytes are added";
    EXPECT_EQ(bop(AST_OP_MUL, v(p), k(2)), nullptr);
    EXPECT_NE(bop(AST_OP_LT, v(p), v(q)), nullptr);
}

// ---- rewrites with one constant ---------------------------------------------------------------------

TEST_F(OpsTest, ConstantOperandRewrites) {
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    SYMBOL* y = var(DTYPE_BASE_INTEGER, "y");
    // Subtractions with a constant are turned into additions with the constant on the right: 5 - x
    // becomes -x + 5, and x - 5 becomes x + -5.
    EXPECT_EQ(show(bop(AST_OP_SUB, k(5), v(x))), "(NEG(x) + 5)");
    EXPECT_EQ(show(bop(AST_OP_SUB, v(x), k(5))), "(x + -5)");
    EXPECT_EQ(show(bop(AST_OP_ADD, k(5), v(x))), "(x + 5)");
    AST_NODE* lt = bop(AST_OP_LT, v(x), v(y));
    // A comparison already yields a truth value, so testing it against 0 adds nothing: NE gives
    // the comparison itself, EQ its inverse.
    EXPECT_EQ(show(bop(AST_OP_NE, lt, k(0))), "(x < y)");
    // The first comparison now belongs to the tree built from it, so a new one is made for the
    // second rewrite.
    AST_NODE* lt2 = bop(AST_OP_LT, v(x), v(y));
    EXPECT_EQ(show(bop(AST_OP_EQ, lt2, k(0))), "(x >= y)");
    // The dividend is a variable, so there is no fold to 0; the error is counted while the
    // operation is still returned.
    EXPECT_NE(bop(AST_OP_INTDIV, v(x), k(0)), nullptr);
    EXPECT_EQ(errors(100), 1) << "reported, still built";
}

TEST_F(OpsTest, ACompareAndBranchKeepsItsLabel) {
    SYMBOL* label = sym_AddLabel(nullptr, 0);
    AST_NODE* jump = ast_NewBinaryOp(AST_OP_LT, k(1), k(2), label, 0);
    // With a label, a constant comparison is decided at once: a true one becomes an unconditional
    // jump, a false one a NOP. NEGATE reverses the decision, so 2 < 1 then jumps.
    ASSERT_EQ(jump->cls, AST_CLASS_BRANCH) << "1 < 2 always jumps";
    EXPECT_EQ(jump->br.op, AST_OP_JMP);
    EXPECT_EQ(jump->br.label, label);
    EXPECT_EQ(ast_NewBinaryOp(AST_OP_LT, k(2), k(1), label, 0)->cls, AST_CLASS_NOP);
    EXPECT_EQ(ast_NewBinaryOp(AST_OP_LT, k(2), k(1), label, AST_BOPOPT_NEGATE)->cls, AST_CLASS_BRANCH);
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    SYMBOL* y = var(DTYPE_BASE_INTEGER, "y");
    // The outer test against 0 disappears and the inner comparison takes its place. The label was
    // given to the outer one and must move along, or the branch would be lost.
    AST_NODE* inner = ast_NewBinaryOp(AST_OP_NE, bop(AST_OP_LT, v(x), v(y)), k(0), label, 0);
    EXPECT_EQ(show(inner), "(x < y)");
    EXPECT_EQ(inner->bop.label, label) << "the comparison that stands for the test jumps";
}

// Only the self-operation rewrite of an assignment computes in the left
// operand: every other operation, built with any options, has a result of
// its own, also for the assembler generators (an operation on a variable
// must not change the variable).
TEST_F(OpsTest, AnOperationHasAResultOfItsOwnOnEveryBackend) {
    for (int64_t backend : {CORE_BACKEND_GAS, CORE_BACKEND_GCC, CORE_BACKEND_GAS64}) {
        // The restart begins a new module for the next backend, so the variables are declared
        // again in every round.
        restart(Module{TARGET_CPU_686, DIALECT_ZV, backend});
        SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
        SYMBOL* y = var(DTYPE_BASE_INTEGER, "y");
        for (int64_t op : {AST_OP_ADD, AST_OP_SUB, AST_OP_GE}) {
            // The options are 0: the result flag is not asked for, and the builder must set it by
            // itself.
            AST_NODE* n = ast_NewBinaryOp(op, v(x), v(y), nullptr, 0);
            ASSERT_EQ(n->cls, AST_CLASS_BOP);
            EXPECT_TRUE(n->bop.options & AST_BOPOPT_ALLOCRES) << "backend " << backend << ", " << show(n);
        }
    }
}

TEST_F(OpsTest, FloatComparisonWithZeroNegatesInPreciseMode) {
    SYMBOL* a = var(DTYPE_BASE_DOUBLE, "a");
    SYMBOL* b = var(DTYPE_BASE_DOUBLE, "b");
    // If a or b is a NaN, a < b is false and its negation true, while a >= b would be false. The
    // inverse comparison is thus not equivalent, and precise mode keeps the negation.
    EXPECT_EQ(show(bop(AST_OP_EQ, bop(AST_OP_LT, v(a), v(b)), k(0))), "!(a < b)");
    // With this mode the difference for NaN is accepted, and the inverse comparison is used.
    core_SetOption(CORE_OPT_FPMODE, 1);
    EXPECT_EQ(show(bop(AST_OP_EQ, bop(AST_OP_LT, v(a), v(b)), k(0))), "(a >= b)");
}

TEST_F(OpsTest, PowerIsComputedInDouble) {
    AST_NODE* c = bop(AST_OP_POW, f(1.5, DTYPE_BASE_SINGLE), f(2.25, DTYPE_BASE_SINGLE));
    ASSERT_EQ(c->cls, AST_CLASS_CONST);
    EXPECT_EQ(dtype_Type(c->dtype), DTYPE_BASE_DOUBLE) << "as the runtime's power gives it";
    // Compared exactly: both operands are exact in SINGLE, but a result rounded to SINGLE would
    // not equal the double power.
    EXPECT_EQ(c->con.val.f, std::pow(1.5, 2.25));
    SYMBOL* s = var(DTYPE_BASE_SINGLE, "s");
    SYMBOL* t = var(DTYPE_BASE_SINGLE, "t");
    AST_NODE* call = bop(AST_OP_POW, v(s), v(t));
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(dtype_Type(call->dtype), DTYPE_BASE_DOUBLE);
}

TEST_F(OpsTest, SquareBecomesAProduct) {
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    SYMBOL* d = var(DTYPE_BASE_DOUBLE, "d");
    SYMBOL* s = var(DTYPE_BASE_SINGLE, "s");
    // Each factor is converted before the multiplication, so the product is computed in double and
    // an integer square cannot overflow.
    EXPECT_EQ(show(bop(AST_OP_POW, v(x), k(2))), "(double(x) * double(x))");
    EXPECT_EQ(show(bop(AST_OP_POW, v(d), k(2))), "(d * d)");
    EXPECT_EQ(show(bop(AST_OP_POW, v(s), k(2))), "(double(s) * double(s))") << "the product is a double one";
}

}  // namespace
