// The tree optimiser, pass by pass: each rewrite and what it must leave
// alone; and the assignment rewrites that follow it in the pipeline.
#include "ast_ops_fixture.hpp"
#include "symbols/sym_proc.hpp"

namespace {

using namespace opstest;

// The tests build trees from short helpers, run them through the optimiser and compare the text
// that show() makes of the result. The last tests call the assignment rewrites directly and look
// at the node that comes back. Float mode, target and backend capabilities are shared state, so
// the tests set them before building the trees that depend on them, and create new symbols after a
// restart(). Many cases come in pairs, one that is rewritten and a close neighbour that must stay.
class OptimizeTest : public OpsTest {
protected:
    // The returned tree is the one shown, since a rewrite may replace the root.
    std::string optimized(AST_NODE* tree) { return show(ast_OptimizeTree(tree)); }
    AST_NODE* add(AST_NODE* a, AST_NODE* b) { return bop(AST_OP_ADD, a, b); }
};

TEST_F(OptimizeTest, ConstantTermsOfSumsAndProducts) {
    SYMBOL* a = var(DTYPE_BASE_INTEGER, "a");
    SYMBOL* b = var(DTYPE_BASE_INTEGER, "b");
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    // The constants 3 and 4 are collected from different depths into one term at the end.
    EXPECT_EQ(optimized(add(add(add(v(a), k(3)), v(b)), k(4))), "((a + b) + 7)");
    // The factor is distributed over the sum, (x + 2) * 3 = x * 3 + 6, which leaves the constant
    // outermost where an enclosing sum can merge it.
    EXPECT_EQ(optimized(bop(AST_OP_MUL, add(v(x), k(2)), k(3))), "((x * 3) + 6)");
    EXPECT_EQ(optimized(add(v(a), add(v(b), k(5)))), "((a + b) + 5)") << "right-leaning sums rotate";
    EXPECT_EQ(optimized(bop(AST_OP_MUL, bop(AST_OP_MUL, v(a), k(2)), bop(AST_OP_MUL, v(b), k(3)))), "((a * b) * 6)");
    // Subtracting b - 5 adds the 5 back, so the constant changes its sign when it moves out.
    EXPECT_EQ(optimized(bop(AST_OP_SUB, v(a), bop(AST_OP_SUB, v(b), k(5)))), "((a - b) + 5)");
}

TEST_F(OptimizeTest, FloatTermsKeepTheirOrderInPreciseMode) {
    SYMBOL* d = var(DTYPE_BASE_DOUBLE, "d");
    SYMBOL* e = var(DTYPE_BASE_DOUBLE, "e");
    // Float addition is not associative, so regrouping could change the rounding. Only the mode
    // set below lets 0.5 and 0.25 merge.
    EXPECT_EQ(optimized(add(add(v(d), f(0.5)), add(v(e), f(0.25)))), "((d + 0.5) + (e + 0.25))");
    core_SetOption(CORE_OPT_FPMODE, 1);
    EXPECT_EQ(optimized(add(add(v(d), f(0.5)), add(v(e), f(0.25)))), "((d + e) + 0.75)");
}

TEST_F(OptimizeTest, NegatedVariablePlusConstant) {
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    // The constant stays on the left; the tree must not end up as a negation followed by an
    // addition.
    EXPECT_EQ(optimized(bop(AST_OP_SUB, k(5), v(x))), "(5 - x)");
}

TEST_F(OptimizeTest, PowersOfTwo) {
    SYMBOL* u = var(DTYPE_BASE_UINTEGER, "u");
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    SYMBOL* y = var(DTYPE_BASE_INTEGER, "y");
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, v(u), k(8, DTYPE_BASE_UINTEGER))), "(u SHR 3)");
    EXPECT_EQ(optimized(bop(AST_OP_MOD, v(u), k(8, DTYPE_BASE_UINTEGER))), "(u AND 7)");
    EXPECT_EQ(optimized(bop(AST_OP_MUL, v(x), k(16))), "(x SHL 4)");
    // A plain shift rounds down, so negative values first get 7 added. For x = -9 the sign shift
    // gives -1, AND 7 gives 7, and -2 SHR 3 is -1; without the bias it would be -2.
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, v(x), k(8))), "((x + ((x SHR 63) AND 7)) SHR 3)")
        << "a signed division rounds toward zero";
    // For 2 the bias is just the sign bit, which an unsigned shift delivers as 0 or 1: -3 + 1 =
    // -2, and shifted by 1 that is -1.
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, v(x), k(2))), "((x + integer~((uinteger~(x) SHR 63))) SHR 1)");
    // A mask would give the wrong sign: -9 MOD 8 is -1, but -9 AND 7 is 7.
    EXPECT_EQ(optimized(bop(AST_OP_MOD, v(x), k(8))), "(x MOD 8)") << "a signed remainder stays";
    // The shift form contains the dividend twice, so a compound dividend keeps its division.
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, add(v(x), v(y)), k(8))), "((x + y) \\ 8)");
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, v(x), k(6))), "(x \\ 6)");
    // Only positive powers of two qualify; -8 and the 6 above stay divisions.
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, v(x), k(-8))), "(x \\ -8)");
}

TEST_F(OptimizeTest, DivisionsOfLongValuesAreDoneIn32Bits) {
    SYMBOL* ua = var(DTYPE_BASE_ULONG, "ua");
    SYMBOL* ub = var(DTYPE_BASE_ULONG, "ub");
    SYMBOL* la = var(DTYPE_BASE_LONG, "la");
    // The builder makes this an INTEGER division of widened operands. The optimiser removes the
    // two conversions and puts a single one around the 32-bit result.
    AST_NODE* u = ast_OptimizeTree(bop(AST_OP_INTDIV, v(ua), v(ub)));
    EXPECT_EQ(show(u), "integer((ua \\ ub))");
    EXPECT_EQ(dtype_Type(u->dtype), DTYPE_BASE_INTEGER) << "the operation keeps its type";
    EXPECT_EQ(dtype_Type(u->l->dtype), DTYPE_BASE_ULONG);
    // With 7 as divisor the quotient cannot leave the 32-bit range.
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, v(la), k(7))), "integer((la \\ 7))");
    EXPECT_EQ(optimized(bop(AST_OP_MOD, v(la), k(7))), "integer((la MOD 7))");
}

TEST_F(OptimizeTest, ASignedDivisionThatCouldTrapStaysWide) {
    SYMBOL* la = var(DTYPE_BASE_LONG, "la");
    SYMBOL* lb = var(DTYPE_BASE_LONG, "lb");
    // MIN \ -1 traps in 32 bits; in 64 bits it is 2147483648
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, v(la), v(lb))), "(integer(la) \\ integer(lb))");
    EXPECT_EQ(optimized(bop(AST_OP_MOD, v(la), v(lb))), "(integer(la) MOD integer(lb))");
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, v(la), k(-1))), "(integer(la) \\ -1)");
    // A constant dividend is harmless unless it is the minimum, which an unknown lb of -1 would
    // overflow. With 100 the extreme result is -100, so the next case is narrowed.
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, k(INT32_MIN), v(lb))), "(-2147483648 \\ integer(lb))");
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, k(100), v(lb))), "integer((100 \\ lb))");
}

TEST_F(OptimizeTest, NarrowingIsForX86_64Only) {
    restart(Module{TARGET_CPU_AARCH64, DIALECT_ZV, CORE_BACKEND_GCC});
    SYMBOL* ua = var(DTYPE_BASE_ULONG, "ua");
    SYMBOL* ub = var(DTYPE_BASE_ULONG, "ub");
    // The same tree as in the test above, but here both conversions stay.
    EXPECT_EQ(optimized(bop(AST_OP_INTDIV, v(ua), v(ub))), "(integer(ua) \\ integer(ub))");
}

TEST_F(OptimizeTest, Identities) {
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    EXPECT_EQ(optimized(bop(AST_OP_XOR, v(x), k(0))), "x");
    EXPECT_EQ(optimized(bop(AST_OP_MUL, v(x), k(1))), "x");
    // x can be dropped because reading a variable has no side effect.
    EXPECT_EQ(optimized(bop(AST_OP_MUL, v(x), k(0))), "0");
    EXPECT_EQ(optimized(bop(AST_OP_AND, v(x), k(-1))), "x");
    EXPECT_EQ(optimized(bop(AST_OP_OR, v(x), k(-1))), "-1");
    EXPECT_EQ(optimized(bop(AST_OP_MOD, v(x), k(1))), "0");
    // x IMP y is NOT x OR y, so a right side of -1 sets every bit whatever x is.
    EXPECT_EQ(optimized(bop(AST_OP_IMP, v(x), k(-1))), "-1");
    EXPECT_EQ(optimized(bop(AST_OP_EQV, v(x), k(0))), "(x EQV 0)") << "EQV is never changed";
    // Zero shifted by any count is zero. Shifting is not commutative, so a 1 on the left is no
    // identity and the next case stays.
    EXPECT_EQ(optimized(bop(AST_OP_SHL, k(0), v(x))), "0");
    EXPECT_EQ(optimized(bop(AST_OP_SHL, k(1), v(x))), "(1 SHL x)");
}

TEST_F(OptimizeTest, NotIsPushedInwards) {
    SYMBOL* a = var(DTYPE_BASE_INTEGER, "a");
    SYMBOL* b = var(DTYPE_BASE_INTEGER, "b");
    auto no = [](AST_NODE* x) { return ast_NewUnaryOp(AST_OP_NOT, x); };
    EXPECT_EQ(optimized(no(bop(AST_OP_AND, v(a), v(b)))), "NOT((a AND b))");
    // De Morgan's rule turns two inner NOTs into one outer NOT and swaps AND with OR.
    EXPECT_EQ(optimized(bop(AST_OP_AND, no(v(a)), no(v(b)))), "NOT((a OR b))");
    EXPECT_EQ(optimized(bop(AST_OP_OR, no(v(a)), no(v(b)))), "NOT((a AND b))");
    // Two inversions cancel out in an XOR; the single one in the next case moves outside.
    EXPECT_EQ(optimized(bop(AST_OP_XOR, no(v(a)), no(v(b)))), "(a XOR b)");
    EXPECT_EQ(optimized(bop(AST_OP_XOR, no(v(a)), v(b))), "NOT((a XOR b))");
    // The constant is inverted along with the operator: NOT 12 is -13.
    EXPECT_EQ(optimized(bop(AST_OP_AND, no(v(a)), k(12))), "NOT((a OR -13))");
    EXPECT_EQ(optimized(no(no(v(a)))), "a");
    // The outer NOT is absorbed by the constant, as NOT 5 is -6.
    EXPECT_EQ(optimized(no(bop(AST_OP_XOR, v(a), k(5)))), "(a XOR -6)");
}

TEST_F(OptimizeTest, SelfAssignmentsAndSelfComparisons) {
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    SYMBOL* d = var(DTYPE_BASE_DOUBLE, "d");
    EXPECT_EQ(optimized(ast_NewAssign(v(x), v(x), 0)), "NOP");
    // True is -1, with all bits set.
    EXPECT_EQ(optimized(bop(AST_OP_EQ, v(x), v(x))), "-1");
    EXPECT_EQ(optimized(bop(AST_OP_LT, v(x), v(x))), "0");
    EXPECT_EQ(optimized(bop(AST_OP_EQ, v(d), v(d))), "(d = d)") << "NaN is not equal to itself";
    core_SetOption(CORE_OPT_FPMODE, 1);
    EXPECT_EQ(optimized(bop(AST_OP_EQ, v(d), v(d))), "-1");
}

TEST_F(OptimizeTest, TheX87RewritesNeedTheirBackend) {
    SYMBOL* s = var(DTYPE_BASE_SINGLE, "s");
    SYMBOL* i = var(DTYPE_BASE_INTEGER, "i");
    // The mode is set for both halves of the test, so that the backend alone makes the difference
    // between them.
    core_SetOption(CORE_OPT_FPMODE, 1);
    EXPECT_EQ(optimized(bop(AST_OP_DIV, f(1.0, DTYPE_BASE_SINGLE), ast_NewUnaryOp(AST_OP_SQRT, v(s)))),
              "(1 / SQR(s))") << "not on the C backend";
    EXPECT_EQ(optimized(bop(AST_OP_ADD, v(s), v(i))), "(s + single(i))");
    restart(Module{TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS});
    // The option is set again after the restart, and new variables are made for the new module.
    core_SetOption(CORE_OPT_FPMODE, 1);
    SYMBOL* t = var(DTYPE_BASE_SINGLE, "t");
    SYMBOL* j = var(DTYPE_BASE_INTEGER, "j");
    EXPECT_EQ(optimized(bop(AST_OP_DIV, f(1.0, DTYPE_BASE_SINGLE), ast_NewUnaryOp(AST_OP_SQRT, v(t)))), "RSQRT(t)");
    EXPECT_EQ(optimized(bop(AST_OP_DIV, f(1.0, DTYPE_BASE_SINGLE), v(t))), "RCP(t)");
    EXPECT_EQ(optimized(bop(AST_OP_ADD, v(t), v(j))), "(t + j)") << "the integer memory operand is used directly";
    core_SetOption(CORE_OPT_FPMODE, 0);
    // The reciprocal instruction is only an approximation, so with mode 0 the exact division stays
    // even on this backend.
    EXPECT_EQ(optimized(bop(AST_OP_DIV, f(1.0, DTYPE_BASE_SINGLE), v(t))), "(1 / t)");
}

TEST_F(OptimizeTest, ConstantPartsOfIndexesAndAddresses) {
    SYM_DIMENSION dim{0, 9};
    SYMBOL* arr = sym_AddVariable("ARR", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 1, &dim, SYM_ATTR_SHARED, 0);
    SYMBOL* i = var(DTYPE_BASE_INTEGER, "i");
    // Indexes are byte offsets, so the constant 16 can move unchanged into the fixed offset of the
    // access.
    EXPECT_EQ(optimized(ast_NewIndex(v(arr), add(v(i), k(16)))), "arr[i]+16");
    EXPECT_EQ(optimized(ast_NewIndex(v(arr), k(24))), "arr[]+24") << "a constant index has no index tree";
    DTYPE ip = dtype_AddrOf(DTYPE_BASE_INTEGER);
    SYMBOL* p = var(ip, "p");
    EXPECT_EQ(optimized(ast_NewDeref(add(v(p), k(8)), DTYPE_INVALID, nullptr, 0)), "*(p)+8");
    // A constant address leaves no pointer tree at all; the whole address becomes the offset.
    EXPECT_EQ(optimized(ast_NewDeref(k(4096, ip), DTYPE_INVALID, nullptr, 0)), "*(null)+4096");
    SYMBOL* x = var(DTYPE_BASE_LONGINT, "x");
    // Taking an address and dereferencing it cancel out. What remains is x with the offset 4 and
    // the type of the access, not that of x.
    AST_NODE* d = ast_NewDeref(ast_NewAddressOf(v(x)), DTYPE_BASE_LONG, nullptr, 4);
    AST_NODE* o = ast_OptimizeTree(d);
    EXPECT_EQ(show(o), "x+4") << "the upper half of x";
    EXPECT_EQ(dtype_Type(o->dtype), DTYPE_BASE_LONG);
}

TEST_F(OptimizeTest, ScaledIndexesOnThe32BitGenerator) {
    restart(Module{TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS});
    SYM_DIMENSION dim{0, 9};
    SYMBOL* g = sym_AddVariable("G", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 1, &dim, SYM_ATTR_SHARED, 0);
    SYMBOL* loc = sym_AddVariable("LCL", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 1, &dim, SYM_ATTR_LOCAL, 0);
    SYMBOL* i = var(DTYPE_BASE_INTEGER, "i");
    EXPECT_EQ(optimized(ast_NewIndex(v(g), bop(AST_OP_MUL, v(i), k(4)))), "g[i]*4");
    // An x86 address has the scales 1, 2, 4 and 8. A factor of 3 is i + i * 2, which also takes up
    // the base register; that is free for a global with a fixed address.
    EXPECT_EQ(optimized(ast_NewIndex(v(g), bop(AST_OP_MUL, v(i), k(3)))), "g[i]*3");
    // A local is addressed through the frame register, which already fills the base, so the
    // multiplication stays in the index.
    EXPECT_EQ(optimized(ast_NewIndex(v(loc), bop(AST_OP_MUL, v(i), k(3)))), "lcl[(i * 3)]");
    // 6 is neither a scale nor a scale plus one.
    EXPECT_EQ(optimized(ast_NewIndex(v(g), bop(AST_OP_MUL, v(i), k(6)))), "g[(i * 6)]");
}

TEST_F(OptimizeTest, AProductWithACallKeepsTheCall) {
    SYMBOL* fn = sym_PreAddProc(nullptr);
    fn = sym_AddProc(fn, "F", nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, SYM_CALLCONV_CDECL, 0);
    ASSERT_NE(fn, nullptr);
    // Folding to 0 would lose the call and its side effects. AND 0 still evaluates f() and gives
    // zero.
    EXPECT_EQ(optimized(bop(AST_OP_MUL, ast_NewCall(fn, nullptr), k(0))), "(f() AND 0)");
}

// ---- assignment rewrites -----------------------------------------------------------------------------

class AssignRewriteTest : public OptimizeTest {
protected:
    std::string rewritten(AST_NODE* tree) { return show(ast_OptimizeAssign(ast_OptimizeTree(tree))); }
};

TEST_F(AssignRewriteTest, SelfOperationsWhereTheBackendHasThem) {
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    SYMBOL* y = var(DTYPE_BASE_INTEGER, "y");
    AST_NODE* keep = ast_OptimizeAssign(ast_NewAssign(v(x), bop(AST_OP_ADD, v(x), v(y)), 0));
    EXPECT_EQ(keep->cls, AST_CLASS_ASSIGN) << "the C backend has no self-operations";
    // The capability is added only after the first check, which needs it to be off.
    irCtx.caps |= IR_CAP_SELFBOP_INT;
    AST_NODE* self = ast_OptimizeAssign(ast_NewAssign(v(x), bop(AST_OP_ADD, v(x), v(y)), 0));
    ASSERT_EQ(self->cls, AST_CLASS_BOP);
    // Without its own result the operation writes into its left operand, so this option must be
    // cleared.
    EXPECT_EQ(self->bop.options & AST_BOPOPT_ALLOCRES, 0) << "the result goes to x";
    EXPECT_EQ(show(self), "(x + y)");
    AST_NODE* neg = ast_OptimizeAssign(ast_NewAssign(v(x), ast_NewUnaryOp(AST_OP_NEG, v(x)), 0));
    EXPECT_EQ(neg->cls, AST_CLASS_UOP);
    // The value of a comparison is not an update of x, so the assignment stays although x is the
    // left operand.
    EXPECT_EQ(ast_OptimizeAssign(ast_NewAssign(v(x), bop(AST_OP_LT, v(x), v(y)), 0))->cls, AST_CLASS_ASSIGN);
    SYMBOL* b = var(DTYPE_BASE_BYTE, "b");
    EXPECT_EQ(ast_OptimizeAssign(ast_NewAssign(v(b), bop(AST_OP_ADD, v(b), k(1)), 0))->cls, AST_CLASS_ASSIGN);
    // The result would land in the left operand, here y, so x on the right does not qualify.
    EXPECT_EQ(ast_OptimizeAssign(ast_NewAssign(v(x), bop(AST_OP_ADD, v(y), v(x)), 0))->cls, AST_CLASS_ASSIGN);
}

TEST_F(AssignRewriteTest, IntegerConstantsStoredIntoFloats) {
    SYMBOL* d = var(DTYPE_BASE_DOUBLE, "d");
    // The node is put together by hand so that the integer constant reaches the rewrite
    // unconverted, without passing through ast_NewAssign.
    AST_NODE* raw = ast_NewNode(AST_CLASS_ASSIGN, DTYPE_BASE_DOUBLE, nullptr);
    raw->l = v(d);
    raw->r = k(3);
    AST_NODE* done = ast_OptimizeAssign(raw);
    EXPECT_EQ(dtype_Type(done->r->dtype), DTYPE_BASE_DOUBLE);
    // The value must have moved to the float field along with the change of type.
    EXPECT_EQ(done->r->con.val.f, 3.0);
}

}  // namespace
