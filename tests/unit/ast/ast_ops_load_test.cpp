// Operator, conversion and assignment trees through the statement pipeline
// and the load handlers, as the recording code generator sees them: the
// optimiser's and the assignment rewrites' results in the emitted calls.
#include "ast_fixture.hpp"
#include "symbols/sym_enum.hpp"

namespace {

using namespace asttest;

// Each test builds small syntax trees, hands them as statements to the pipeline between begin()
// and end(), and compares the lines that end() returns with the expected calls of the code
// generator. The order of the statements matters, because result registers are numbered through
// the whole body. String tests filter the body down to its runtime calls. Some tests first call
// restart() to choose another target, and create their symbols after it.
class OpsLoad : public AstTest {
protected:
    // The base set-up runs first, so that the hook is written into a code generator that is
    // already in place.
    void SetUp() override {
        AstTest::SetUp();
        allUnaryOps();
    }
    // a generator with every unary operator
    static void allUnaryOps() { irCtx.be.HasUnaryOp = [](int64_t, DTYPE) { return true; }; }
    static AST_NODE* bop(int64_t op, AST_NODE* l, AST_NODE* r) {
        // There is no branch target, and AST_BOPOPT_ALLOCRES asks for a separate result, which
        // shows as "-> r0" in the expected lines.
        return ast_NewBinaryOp(op, l, r, nullptr, AST_BOPOPT_ALLOCRES);
    }
    static void assign(AST_NODE* dst, AST_NODE* src) { ast_AddStatement(ast_NewAssign(dst, src, 0)); }
    // The calls of the body, in order.
    static Lines calls(const Lines& body) {
        Lines out;
        for (const std::string& l : body)
            if (l.rfind("Call ", 0) == 0) out.push_back(l.substr(0, l.find(" level")));
        return out;
    }
    static std::string joined(const Lines& l) {
        std::string s;
        for (const std::string& x : l) s += x + "\n";
        return s;
    }
};

TEST_F(OpsLoad, OperationsAndStores) {
    SYMBOL* x = global("X", INT);
    SYMBOL* y = global("Y", INT);
    SYMBOL* d = global("D", DBL);
    SYMBOL* l = global("L", LONG);
    // The label has no name and appears as $L1. A comparison that is given a target becomes a
    // branch and yields no result register.
    SYMBOL* target = sym_AddLabel(nullptr, 0);
    begin(proc({}));
    ast_AddStatement(ast_NewBinaryOp(AST_OP_LT, var(x), var(y), target, 0));
    ast_AddStatement(ast_NewBinaryOp(AST_OP_LT, var(d), ast_NewFloatConst(1.5, DBL), target, AST_BOPOPT_NEGATE));
    assign(var(x), ast_NewUnaryOp(AST_OP_NEG, var(y)));
    // D is a double, so X is converted into r1 before the addition. The store into L converts in
    // the same way.
    assign(var(d), bop(AST_OP_ADD, var(d), var(x)));
    assign(var(l), var(x));
    EXPECT_EQ(end(), (Lines{"BinaryOp < X Y goto $L1", "BinaryOp < D 1.5 goto $L1 negated", "UnaryOp NEG Y -> r0",
                            "Store X <- r0", "Convert r1 <- X", "BinaryOp + D r1 -> r2", "Store D <- r2",
                            "Convert r3 <- X", "Store L <- r3"}));
}

TEST_F(OpsLoad, SelfOperationsOnTheAssemblerGenerators) {
    restart(symtest::Target{TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GAS64}, 0x20300);
    // The hook is set again because restart() has set up the generator anew since SetUp.
    allUnaryOps();
    SYMBOL* x = global("X", INT);
    SYMBOL* y = global("Y", INT);
    begin(proc({}));
    // The destination is also the left operand, so the operation works on X in place: no result
    // register and no store. In the third statement X is on the right, and the result has to pass
    // through r0.
    assign(var(x), bop(AST_OP_ADD, var(x), var(y)));
    assign(var(x), ast_NewUnaryOp(AST_OP_NOT, var(x)));
    assign(var(x), bop(AST_OP_ADD, var(y), var(x)));
    EXPECT_EQ(end(), (Lines{"BinaryOp + X Y", "UnaryOp NOT X", "BinaryOp + Y X -> r0", "Store X <- r0"}));
}

TEST_F(OpsLoad, ADoubleNarrowedToSingleIsRoundedForAnOperationOnTheX87) {
    restart(symtest::Target{TARGET_OS_LINUX, TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS}, 0x10300);
    SYMBOL* d = global("D", DBL);
    SYMBOL* s = global("S", DTYPE_BASE_SINGLE);
    begin(proc({}));
    // The x87 registers hold more precision than a single, so a conversion alone would leave extra
    // digits in r0 for the addition. CONVFD2FS rounds them away first.
    assign(var(s), bop(AST_OP_ADD, ast_NewConversion(DTYPE_BASE_SINGLE, nullptr, var(d), 0, nullptr), var(s)));
    assign(var(s), var(d));
    // the store converts by itself, and rounds as it stores
    EXPECT_EQ(end(), (Lines{"Convert r0 <- D", "UnaryOp CONVFD2FS r0", "BinaryOp + r0 S -> r1", "Store S <- r1",
                            "Store S <- D"}));
}

TEST_F(OpsLoad, DivisionsByPowersOfTwoAreShifts) {
    SYMBOL* x = global("X", INT);
    SYMBOL* u = global("U", DTYPE_BASE_UINTEGER);
    begin(proc({}));
    // 8 is 2^3, so the unsigned quotient is a shift by 3 and the remainder a mask with 8 - 1 = 7.
    // The multiplication by 4 is a shift by 2.
    assign(var(u), bop(AST_OP_INTDIV, var(u), intc(8, DTYPE_BASE_UINTEGER)));
    assign(var(u), bop(AST_OP_MOD, var(u), intc(8, DTYPE_BASE_UINTEGER)));
    assign(var(x), bop(AST_OP_MUL, var(x), intc(4)));
    EXPECT_EQ(end(), (Lines{"BinaryOp SHR U 3 -> r0", "Store U <- r0", "BinaryOp AND U 7 -> r1", "Store U <- r1",
                            "BinaryOp SHL X 2 -> r2", "Store X <- r2"}));
}

TEST_F(OpsLoad, LongDivisionsAreNarrowedOnlyWhenTheyCannotTrap) {
    SYMBOL* la = global("LA", LONG);
    SYMBOL* lb = global("LB", LONG);
    SYMBOL* ua = global("UA", DTYPE_BASE_ULONG);
    SYMBOL* ub = global("UB", DTYPE_BASE_ULONG);
    SYMBOL* x = global("X", INT);
    begin(proc({}));
    // -2147483648 \ -1 is 2147483648 in 64 bits and traps in 32
    assign(var(x), bop(AST_OP_INTDIV, var(la), var(lb)));
    // The remainder has the same trap, since the x86 division instruction computes quotient and
    // remainder together.
    assign(var(x), bop(AST_OP_MOD, var(la), var(lb)));
    // The divisor 7 cannot be -1, so the quotient fits 32 bits. LA is divided as it is and only r6
    // is widened for the store; unsigned operands have no overflowing case at all.
    assign(var(x), bop(AST_OP_INTDIV, var(la), intc(7)));
    assign(var(x), bop(AST_OP_INTDIV, var(ua), var(ub)));
    EXPECT_EQ(end(), (Lines{"Convert r0 <- LA", "Convert r1 <- LB", "BinaryOp \\ r0 r1 -> r2", "Store X <- r2",
                            "Convert r3 <- LA", "Convert r4 <- LB", "BinaryOp MOD r3 r4 -> r5", "Store X <- r5",
                            "BinaryOp \\ LA 7 -> r6", "Convert r7 <- r6", "Store X <- r7", "BinaryOp \\ UA UB -> r8",
                            "Convert r9 <- r8", "Store X <- r9"}));
}

TEST_F(OpsLoad, StringAssignmentsBecomeRuntimeCalls) {
    SYMBOL* s = global("S", STR);
    SYMBOL* t = global("T", STR);
    begin(proc({}));
    // s = t + "a" + t: s = t, s &= "a", s &= t
    assign(var(s), bop(AST_OP_ADD, bop(AST_OP_ADD, var(t), ast_NewStringLiteral("a")), var(t)));
    EXPECT_EQ(calls(end()), (Lines{"Call ZV_STRASSIGN", "Call ZV_STRCONCATASSIGN", "Call ZV_STRCONCATASSIGN"}));
    // Each body needs a procedure of its own, so the later ones are given names of their own.
    begin(proc({}, DTYPE_BASE_ANY, "P2"));
    // s = s + t + "a": appended in place
    assign(var(s), bop(AST_OP_ADD, bop(AST_OP_ADD, var(s), var(t)), ast_NewStringLiteral("a")));
    // S is the leftmost operand and already holds the first piece, so there is no ZV_STRASSIGN,
    // only the two appends.
    EXPECT_EQ(calls(end()), (Lines{"Call ZV_STRCONCATASSIGN", "Call ZV_STRCONCATASSIGN"}));
    begin(proc({}, DTYPE_BASE_ANY, "P3"));
    // s = s + s reads s: one concatenation into a temporary, then the assignment
    assign(var(s), bop(AST_OP_ADD, var(s), var(s)));
    assign(var(s), var(t));
    EXPECT_EQ(calls(end()), (Lines{"Call ZV_STRCONCAT", "Call ZV_STRASSIGN", "Call ZV_STRASSIGN"}));
}

TEST_F(OpsLoad, AStringParameterByReferenceIsNeverFilledPieceByPiece) {
    SYMBOL* t = global("T", STR);
    SYMBOL* p = proc({{STR, BYREF}});
    begin(p);
    // The variable of the parameter is looked up once the procedure has begun. It holds the
    // address of the string, hence the dereference in the assignment below.
    SYMBOL* a = p->proc.params.head->param.var;
    ASSERT_NE(a, nullptr);
    // The reference may point at T itself. With T = "b" the result must be "bab", but filling in
    // pieces would turn T into "ba" before its second reading and give "baba". The whole value is
    // therefore built in temporaries and assigned last.
    assign(ast_NewDeref(var(a), DTYPE_INVALID, nullptr, 0),
           bop(AST_OP_ADD, bop(AST_OP_ADD, var(t), ast_NewStringLiteral("a")), var(t)));
    EXPECT_EQ(calls(end()), (Lines{"Call ZV_STRCONCAT", "Call ZV_STRCONCAT", "Call ZV_STRASSIGN"}));
}

TEST_F(OpsLoad, ASplitDestinationWithACallIsEvaluatedOnce) {
    SYMBOL* f = proc({}, INT, "F");
    SYMBOL* w = global("W", STR);
    SYM_DIMENSION dim{0, 9};
    SYMBOL* arr = sym_AddVariable("A", nullptr, STR, nullptr, 0, 1, &dim, SYM_ATTR_SHARED, 0);
    begin(proc({}));
    // a(f()) = "x" + w + "y"
    AST_NODE* index = bop(AST_OP_MUL, ast_NewCall(f, nullptr), intc(sym_TypeLength(STR, nullptr)));
    AST_NODE* src = bop(AST_OP_ADD, bop(AST_OP_ADD, ast_NewStringLiteral("x"), var(w)), ast_NewStringLiteral("y"));
    assign(ast_NewIndex(var(arr), index), src);
    Lines body = end();
    // Splitting the assignment uses the destination three times. A copied index tree would call F
    // three times too, so a single "Call F" must come before the pieces.
    EXPECT_EQ(calls(body), (Lines{"Call F", "Call ZV_STRASSIGN", "Call ZV_STRCONCATASSIGN", "Call ZV_STRCONCATASSIGN"}))
        << joined(body);
    // Counts how often the saved address is passed on: once for the assignment and once for each
    // of the two appends.
    int viaTemp = 0;
    for (const std::string& l : body)
        if (l == "QueueArgument $t0 level 1") ++viaTemp;
    EXPECT_EQ(viaTemp, 3) << "every piece goes to the address computed once\n" << joined(body);
}

}  // namespace
