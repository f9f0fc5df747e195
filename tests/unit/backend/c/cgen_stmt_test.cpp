// The C text of operations inside a procedure: expression trees bound to
// registers and written into the statement that consumes them, operand
// texts, conversions, calls, jumps, jump tables, memory blocks and comments.
#include <algorithm>

#include "backend/c/cgen_fixture.hpp"

namespace {

using cgentest::CgenTest;

// Feeds hand-made operands straight to the backend's cgen_ functions and compares the C text they
// leave in the open section. An operation given a result register only binds an expression to it,
// and a later consumer such as cgen_Assign writes the statement; without a result register the
// operation writes its own. Section, flag, register and pending-argument state is shared between
// calls, so a test that emits several groups of text clears what it has compared before the next
// group. Helper routines follow the same path in two steps: an operation sets a bit in
// cgenCtx.flags, and an emitter later turns the bits into definitions in the head section.
class CgenStmtTest : public CgenTest {};

TEST_F(CgenStmtTest, RegistersWaitForTheStatementThatUsesThem) {
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    SYMBOL* a = var("A", DTYPE_BASE_INTEGER);
    SYMBOL* b = var("B", DTYPE_BASE_INTEGER);
    IR_VREG* r1 = reg();
    cgen_BinaryOp(AST_OP_MUL, v(b), imm(2), r1, nullptr, 0);
    IR_VREG* r2 = reg();
    // r1 becomes an operand here, so its whole tree moves into r2; the product keeps its
    // parentheses when it is finally written.
    cgen_BinaryOp(AST_OP_ADD, v(a), r1, r2, nullptr, 0);
    EXPECT_EQ(text(), "") << "the operations only bind registers";
    cgen_Assign(v(x), r2);
    EXPECT_EQ(text(), "X$ = A$ + (B$ * 2ll);\n");
}

TEST_F(CgenStmtTest, CallResultsBecomeVariables) {
    SYMBOL* f = symtest::addProc({"F", DTYPE_BASE_INTEGER}, {{DTYPE_BASE_INTEGER}});
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    SYMBOL* a = var("A", DTYPE_BASE_INTEGER);
    ASSERT_NE(f, nullptr);
    ir_ResetRegNumbers();
    // Takes number 0, so that the call below gets register 1 and the expected text can name vr$1.
    reg();  // register 0 in use
    ir_PushArg(f->proc.params.head, v(a), 0, 1, nullptr);
    IR_VREG* r1 = reg();
    cgen_Call(f, 0, r1, 1);
    // Read before anything uses r1: at this point the result is a declared variable.
    EXPECT_EQ(finished(), "int64 vr$1 = " + mangle_GetName(f) + "( A$ );\n");
    IR_VREG* r2 = reg();
    cgen_BinaryOp(AST_OP_ADD, r1, imm(1), r2, nullptr, 0);
    // Consumes r2, and with it the call's result. The declaration seen above is gone from the next
    // text, and the call stands inside the expression.
    cgen_Assign(v(x), r2);
    // the next line uses the result once, with nothing else the call could change
    EXPECT_EQ(finished(), "X$ = " + mangle_GetName(f) + "( A$ ) + 1ll;\n");
    // cgen_Call must take its arguments off the pending list, or a later call at the same level
    // would pick them up.
    EXPECT_EQ(ir_PendingArgCount(), 0);
}

TEST_F(CgenStmtTest, CallResultsStayVariablesWhereTheOrderCouldChange) {
    SYMBOL* f = symtest::addProc({"F", DTYPE_BASE_INTEGER}, {{DTYPE_BASE_INTEGER}});
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    SYMBOL* a = var("A", DTYPE_BASE_INTEGER);
    const std::string fn = mangle_GetName(f);
    ir_ResetRegNumbers();
    struct Case {
        const char* what;
        int form;
        std::string expected;
    };
    // In the first three forms the declaration has to stay. In form 0, folding would give A$ +
    // F(1), and C does not say which operand is evaluated first, so a call that changes A$ could
    // alter the sum. In form 3 the other operand is the literal 3, which no call can change, so
    // the call moves into the expression.
    const Case cases[] = {
        {"a variable the call could change is read beside it", 0, "int64 vr$0 = " + fn + "( 1ll );\nX$ = A$ + vr$0;\n"},
        {"a line comes between", 1, "int64 vr$0 = " + fn + "( 1ll );\nX$ = 2ll;\nA$ = vr$0;\n"},
        {"the result is used twice", 2, "int64 vr$0 = " + fn + "( 1ll );\nA$ = vr$0;\nX$ = vr$0;\n"},
        {"a literal and a constant beside it", 3, "X$ = 3ll - " + fn + "( 1ll );\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        // Numbering starts again for each case, so the call result is vr$0 in every expected text.
        ir_ResetRegNumbers();
        // The list lives in the shared context and would otherwise carry entries from one case
        // into the next.
        cgenCtx.movedCalls.clear();
        ir_PushArg(f->proc.params.head, imm(1), 0, 1, nullptr);
        IR_VREG* r1 = reg();
        cgen_Call(f, 0, r1, 1);
        // Taken in each form but bound only in form 0 and the default one. It comes after r1, so
        // it does not disturb the number 0.
        IR_VREG* r2 = reg();
        switch (c.form) {
            case 0:
                cgen_BinaryOp(AST_OP_ADD, v(a), r1, r2, nullptr, 0);
                cgen_Assign(v(x), r2);
                break;
            case 1:
                cgen_Assign(v(x), imm(2));
                cgen_Assign(v(a), r1);
                break;
            case 2:
                // Two uses of r1: folding the call into both statements would run it twice.
                cgen_Assign(v(a), r1);
                cgen_Assign(v(x), r1);
                break;
            default:
                cgen_BinaryOp(AST_OP_SUB, imm(3), r1, r2, nullptr, 0);
                cgen_Assign(v(x), r2);
                break;
        }
        EXPECT_EQ(finished(), c.expected);
    }
    cgenCtx.movedCalls.clear();
}

TEST_F(CgenStmtTest, StringBuiltinsWithShortPathsCallTheModulesInlineRoutines) {
    // with optimisation only; every other name is kept
    core_SetOption(CORE_OPT_OPTLEVEL, 0);
    // At level 0 the name comes back unchanged and no flag is set, so no helper would be emitted
    // either.
    EXPECT_EQ(cgen_CalleeName("zv_ASC"), "zv_ASC");
    EXPECT_EQ(cgenCtx.flags, 0);
    core_SetOption(CORE_OPT_OPTLEVEL, 2);
    // From here each matched name has its zv_ turned into zv$ and also sets its flag. The lookup
    // therefore has a side effect: asking for a name is what makes its helper get defined.
    EXPECT_EQ(cgen_CalleeName("zv_ASC"), "zv$ASC");
    EXPECT_EQ(cgen_CalleeName("zv_StrMidTo"), "zv$StrMidTo");
    EXPECT_EQ(cgen_CalleeName("zv_RightTo"), "zv$RightTo");
    // A near miss: this name is the start of zv_StrMidTo, so a match on a prefix alone would be
    // wrong. The next two cover the bare prefix and a name without it.
    EXPECT_EQ(cgen_CalleeName("zv_StrMid"), "zv_StrMid");
    EXPECT_EQ(cgen_CalleeName("zv_"), "zv_");
    EXPECT_EQ(cgen_CalleeName("ASC"), "ASC");
    // Compared for equality, so the three names that were kept must not have set a bit.
    EXPECT_EQ(cgenCtx.flags, CGEN_FLAG_STRASC | CGEN_FLAG_STRMIDTO | CGEN_FLAG_STRRIGHTTO);
    // the module defines those it used, each falling back on its runtime procedure
    const int64_t was = cgen_SwitchSection(0);
    cgen_EmitStringHelpers(cgenCtx.flags);
    cgen_RestoreSection(was);
    core_SetOption(CORE_OPT_OPTLEVEL, 0);
    const std::string h = head();
    EXPECT_NE(h.find("static inline uint32 zv$ASC( ZVSTRING* s, int64 pos ) {"), std::string::npos) << h;
    EXPECT_NE(h.find("return zv_ASC( s, pos ); }"), std::string::npos) << h;
    EXPECT_NE(h.find("zv_StrMidTo( s, start, len, d ); }"), std::string::npos) << h;
    EXPECT_NE(h.find("zv_RightTo( s, n, d ); }"), std::string::npos) << h;
    // This one comes along although no flag is named for it above; the one-byte search helper
    // alone does not bring it in.
    EXPECT_NE(h.find("static inline int32 zv$StrPut("), std::string::npos) << h;
    // Helpers that were not asked for stay out of the module.
    EXPECT_EQ(h.find("zv$LeftTo"), std::string::npos) << h;
    EXPECT_EQ(h.find("zv$StrInstrLit"), std::string::npos) << h;
}

TEST_F(CgenStmtTest, OneByteInstrSearchesSixteenBytesOnlyWhereTheCCompilerHasSse2) {
    const int64_t was = cgen_SwitchSection(0);
    cgen_EmitStringHelpers(CGEN_FLAG_STRINSTRLIT);
    cgen_RestoreSection(was);
    // The added newline lets the searches below, which begin with one, match a directive even if
    // it is the first line of the head.
    const std::string h = "\n" + head();
    // each directive on a line of its own, a definition on either side
    const size_t on = h.find("\n#if defined( __SSE2__ )\n"), off = h.find("\n#else\n"), end = h.find("\n#endif\n");
    // These three stop the test, because npos is the largest size_t and a missing directive could
    // otherwise pass an order check such as off < end.
    ASSERT_NE(on, std::string::npos) << h;
    ASSERT_NE(off, std::string::npos) << h;
    ASSERT_NE(end, std::string::npos) << h;
    EXPECT_LT(on, off);
    EXPECT_LT(off, end);
    const std::string mask = "static inline uint32 zv$ByteMask16( const char* p, char c ) {";
    // Looks for the same signature twice, once for each branch. If the first is missing, sse + 1
    // wraps to 0 and the second search fails as well; the range checks below then reject npos,
    // since it is not less than off or end.
    const size_t sse = h.find(mask), plain = h.find(mask, sse + 1);
    EXPECT_TRUE(on < sse && sse < off) << h;
    EXPECT_TRUE(off < plain && plain < end) << h;
    // the search itself comes after, and falls back on the runtime
    const size_t instr = h.find("static inline int64 zv$StrInstrLit(");
    // The test for npos is needed because npos would also satisfy end < instr.
    EXPECT_TRUE(instr != std::string::npos && end < instr) << h;
    EXPECT_NE(h.find("return zv_StrInstrLit( start, s, pattern, n ); }"), std::string::npos) << h;
    EXPECT_EQ(h.find("zv$StrPut"), std::string::npos) << h;
}

TEST_F(CgenStmtTest, NestedCallsTakeOnlyTheirOwnArguments) {
    SYMBOL* g = symtest::addProc({"G", DTYPE_BASE_INTEGER}, {{DTYPE_BASE_INTEGER}, {DTYPE_BASE_INTEGER}});
    SYMBOL* h = symtest::addProc({"H", DTYPE_BASE_INTEGER}, {{DTYPE_BASE_INTEGER}});
    SYMBOL* a = var("A", DTYPE_BASE_INTEGER);
    SYMBOL* b = var("B", DTYPE_BASE_INTEGER);
    SYMBOL* second = g->proc.params.tail;
    SYMBOL* first = g->proc.params.head;
    // G(A, H(B)): the last argument first, the inner call at the next level
    ir_PushArg(h->proc.params.head, v(b), 0, 2, nullptr);
    IR_VREG* inner = reg();
    cgen_Call(h, 0, inner, 2);
    // Arguments are pushed from last to first, yet the call text lists them in parameter order: A$
    // and then the inner result.
    ir_PushArg(second, inner, 0, 1, nullptr);
    ir_PushArg(first, v(a), 0, 1, nullptr);
    // With no result register the call is written as a statement of its own.
    cgen_Call(g, 0, nullptr, 1);
    const std::string hn = mangle_GetName(h), gn = mangle_GetName(g);
    EXPECT_EQ(text(), "int64 vr$" + std::to_string(inner->reg) + " = " + hn + "( B$ );\n" + gn + "( A$, vr$" +
                          std::to_string(inner->reg) + " );\n");
}

TEST_F(CgenStmtTest, SelfOperationsAndComparisons) {
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    SYMBOL* a = var("A", DTYPE_BASE_LONG);
    SYMBOL* b = var("B", DTYPE_BASE_LONG);
    SYMBOL* flag = var("F", DTYPE_BASE_BOOLEAN);
    // Without a result register or a label, the left operand is also the target.
    cgen_BinaryOp(AST_OP_ADD, v(x), imm(1), nullptr, nullptr, 0);
    IR_VREG* r = reg();
    // A comparison is 1 in C when true but -1 in an integer here, hence the minus sign in the
    // expected text. The BOOLEAN register further down gets a cast and no negation.
    cgen_BinaryOp(AST_OP_GT, v(a), v(b), r, nullptr, 0);
    cgen_Assign(v(x), r);
    IR_VREG* rb = reg(DTYPE_BASE_BOOLEAN);
    cgen_BinaryOp(AST_OP_GT, v(a), v(b), rb, nullptr, 0);
    cgen_Assign(v(flag), rb);
    SYMBOL* label = sym_AddLabel(nullptr, 0);
    // With a label the comparison becomes a conditional jump. The last argument of 1 inverts it,
    // so the jump is taken when A$ < B$ does not hold.
    cgen_BinaryOp(AST_OP_LT, v(a), v(b), nullptr, label, 1);
    EXPECT_EQ(finished(), "X$ = X$ + 1ll;\nX$ = -(A$ > B$);\nF$ = (boolean)(A$ > B$);\nif( !(A$ < B$)) { goto " +
                          mangle_GetName(label) + "; }\n");
}

TEST_F(CgenStmtTest, ShiftsMaskTheirCountAndDivisionsWorkInDouble) {
    SYMBOL* l = var("L", DTYPE_BASE_LONG);
    SYMBOL* q = var("Q", DTYPE_BASE_LONGINT);
    SYMBOL* n = var("N", DTYPE_BASE_INTEGER);
    // C leaves a shift by the operand's width or more undefined, so the count is cut to the width
    // of the left operand: a count of 33 shifts a LONG by 33 & 31 = 1. A LONGINT uses 63 instead.
    cgen_BinaryOp(AST_OP_SHL, v(l), v(n), nullptr, nullptr, 0);
    cgen_BinaryOp(AST_OP_SHR, v(q), v(n), nullptr, nullptr, 0);
    // Both operands are integers, but this operator divides as double and converts back for the
    // target: 7 by 2 gives 3.5, stored as 3.
    cgen_BinaryOp(AST_OP_DIV, v(n), v(l), nullptr, nullptr, 0);
    EXPECT_EQ(text(), "L$ = L$ << (N$ & 31ll);\nQ$ = Q$ >> (N$ & 63ll);\nN$ = (int64)((double)N$ / (double)L$);\n");
}

TEST_F(CgenStmtTest, SignedDivisionsOfVariablesCannotTrap) {
    SYMBOL* q = var("Q", DTYPE_BASE_LONGINT);
    SYMBOL* r = var("R", DTYPE_BASE_LONGINT);
    SYMBOL* l = var("L", DTYPE_BASE_LONG);
    SYMBOL* m = var("M", DTYPE_BASE_LONG);
    SYMBOL* u = var("U", DTYPE_BASE_ULONGINT);
    SYMBOL* s = var("S", DTYPE_BASE_SHORT);
    // The most negative value divided by -1 does not fit its type, which is undefined in C and
    // traps on x86. With two signed variables neither operand can be ruled out, so both the
    // quotient and the remainder go through a routine of matching width.
    cgen_BinaryOp(AST_OP_INTDIV, v(q), v(r), nullptr, nullptr, 0);
    cgen_BinaryOp(AST_OP_MOD, v(q), v(r), nullptr, nullptr, 0);
    cgen_BinaryOp(AST_OP_INTDIV, v(l), v(m), nullptr, nullptr, 0);
    cgen_BinaryOp(AST_OP_MOD, v(l), v(m), nullptr, nullptr, 0);
    EXPECT_EQ(text(), "Q$ = zv_SDIV64( Q$, R$ );\nQ$ = zv_SMOD64( Q$, R$ );\nL$ = zv_SDIV32( L$, M$ );\n"
                      "L$ = zv_SMOD32( L$, M$ );\n");
    EXPECT_EQ(cgenCtx.flags & (CGEN_FLAG_SDIV32 | CGEN_FLAG_SDIV64 | CGEN_FLAG_SMOD32 | CGEN_FLAG_SMOD64),
              CGEN_FLAG_SDIV32 | CGEN_FLAG_SDIV64 | CGEN_FLAG_SMOD32 | CGEN_FLAG_SMOD64);
    clear();
    // Reset so that the zero check further down shows the plain forms ask for no routine.
    cgenCtx.flags = 0;
    // operands that cannot be the most negative value over -1 divide plainly
    cgen_BinaryOp(AST_OP_INTDIV, v(q), imm(7, DTYPE_BASE_LONGINT), nullptr, nullptr, 0);
    // The result register is never consumed, so this line leaves no text. It counts only through
    // the flags: a dividend of 100 cannot be the most negative value.
    cgen_BinaryOp(AST_OP_MOD, imm(100, DTYPE_BASE_LONGINT), v(q), reg(DTYPE_BASE_LONGINT), nullptr, 0);
    cgen_BinaryOp(AST_OP_INTDIV, v(u), v(u), nullptr, nullptr, 0);
    // SHORT operands are promoted to int in C, where -32768 / -1 = 32768 fits.
    cgen_BinaryOp(AST_OP_MOD, v(s), v(s), nullptr, nullptr, 0);
    // A uint32 divisor makes the whole C division unsigned, so the bit pattern of -1 is just
    // 4294967295 and cannot overflow.
    cgen_BinaryOp(AST_OP_INTDIV, v(l), imm(4294967295LL, DTYPE_BASE_ULONG), nullptr, nullptr, 0);
    EXPECT_EQ(text(), "Q$ = Q$ / 7ll;\nU$ = U$ / U$;\nS$ = S$ % S$;\nL$ = L$ / 4294967295u;\n");
    EXPECT_EQ(cgenCtx.flags, 0);
    clear();
    // a constant divisor of -1 and a constant most negative dividend go through the routine
    cgen_BinaryOp(AST_OP_INTDIV, v(q), imm(-1, DTYPE_BASE_LONGINT), nullptr, nullptr, 0);
    // The constant is written as (-2147483647-1) because 2147483648 does not fit in an int, so a
    // plain minus sign would give a wider type.
    cgen_BinaryOp(AST_OP_MOD, imm(INT32_MIN, DTYPE_BASE_LONG), v(m), v(l), nullptr, 0);
    EXPECT_EQ(text(), "Q$ = zv_SDIV64( Q$, -1ll );\nL$ = zv_SMOD32( (-2147483647-1), M$ );\n");
    // and the module defines the routines it used, before the prototypes
    const int64_t was = cgen_SwitchSection(0);
    // Only the two routines used since the flags were reset are defined, which is why SMOD64 must
    // be absent below although it was used earlier.
    cgen_EmitDivisionHelpers(cgenCtx.flags);
    cgen_RestoreSection(was);
    // Negating through uint64 wraps instead of overflowing, so the most negative value comes back
    // as itself.
    EXPECT_NE(head().find("static inline int64 zv_SDIV64( int64 a, int64 b ) { return b == -1 ? (int64)(0ull - "
                          "(uint64)a) : a / b; }\n"),
              std::string::npos)
        << head();
    EXPECT_NE(head().find("static inline int32 zv_SMOD32( int32 a, int32 b ) { return b == -1 ? 0 : a % b; }\n"),
              std::string::npos)
        << head();
    EXPECT_EQ(head().find("SMOD64"), std::string::npos);
}

TEST_F(CgenStmtTest, OperatorsCHasNoSignFor) {
    SYMBOL* d = var("D", DTYPE_BASE_DOUBLE);
    SYMBOL* l = var("L", DTYPE_BASE_LONG);
    // The builtin takes doubles, so only the LONG operand needs a cast.
    cgen_BinaryOp(AST_OP_POW, v(d), v(l), nullptr, nullptr, 0);
    // && yields 0 or 1, so the result is negated to give -1 for true, as with comparisons.
    cgen_BinaryOp(AST_OP_ANDALSO, v(l), v(l), nullptr, nullptr, 0);
    EXPECT_EQ(text(), "D$ = __builtin_pow(D$, (double)L$);\nL$ = -(L$ && L$);\n");
    EXPECT_EQ(symtest::diagnostics, "");
    // No C operator fits, so this must end in a diagnostic. The empty check just before ensures
    // the error comes from this call.
    cgen_BinaryOp(AST_OP_CONCAT, v(l), v(l), nullptr, nullptr, 0);
    EXPECT_NE(symtest::diagnostics.find("error 21"), std::string::npos) << "reported, never written as broken C";
}

// Checks both sides of one agreement: what cgen_QueryOpSupport answers yes to must have a text in
// cgen_UnaryOpText, and what it answers no to is left to the runtime. A unary operator added on
// one side has to be added on the other.
TEST_F(CgenStmtTest, TheTreeLayerIsToldWhichUnaryOperatorsCWrites) {
    const DTYPE types[] = {DTYPE_BASE_BOOLEAN, DTYPE_BASE_LONG,   DTYPE_BASE_ULONG, DTYPE_BASE_INTEGER,
                           DTYPE_BASE_SINGLE,  DTYPE_BASE_DOUBLE, dtype_Make(DTYPE_BASE_LONG, 1)};
    // the runtime does these; every other operator is answered yes, whatever the type
    const int64_t byRuntime[] = {AST_OP_SGN, AST_OP_RSQRT, AST_OP_RCP, AST_OP_FIX, AST_OP_FRAC};
    for (int64_t op = 0; op < AST_OP_COUNT; ++op) {
        const bool runtime = std::find(std::begin(byRuntime), std::end(byRuntime), op) != std::end(byRuntime);
        for (DTYPE t : types) EXPECT_EQ(cgen_QueryOpSupport(op, t), !runtime) << ast_OpName(op) << " " << t;
    }
    // and what it is told yes for, the backend writes
    const int64_t written[] = {AST_OP_NOT,  AST_OP_BOOLNOT, AST_OP_NEG,  AST_OP_ABS, AST_OP_SIN,  AST_OP_ASIN,
                               AST_OP_COS,  AST_OP_ACOS,    AST_OP_TAN,  AST_OP_ATAN, AST_OP_SQRT, AST_OP_LOG,
                               AST_OP_EXP,  AST_OP_FLOOR,   AST_OP_ADDROF, AST_OP_DEREF};
    for (int64_t op : written) {
        bool isFunction = false;
        EXPECT_NE(cgen_UnaryOpText(op, DTYPE_BASE_DOUBLE, isFunction), nullptr) << ast_OpName(op);
        EXPECT_TRUE(cgen_QueryOpSupport(op, DTYPE_BASE_DOUBLE)) << ast_OpName(op);
    }
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    SYMBOL* b = var("B", DTYPE_BASE_BOOLEAN);
    cgen_UnaryOp(AST_OP_NOT, v(x), nullptr);
    cgen_UnaryOp(AST_OP_NEG, v(x), nullptr);
    // A bitwise ~ would not work on a BOOLEAN, as ~1 is -2 and still counts as true, so it is
    // written as a comparison with 0.
    cgen_UnaryOp(AST_OP_NOT, v(b), nullptr);
    EXPECT_EQ(text(), "X$ = ~X$;\nX$ = -X$;\nB$ = (boolean)(B$ == 0ll);\n");
    EXPECT_EQ(symtest::diagnostics, "");
}

TEST_F(CgenStmtTest, ConversionsRoundAndMarkTheirRoutines) {
    SYMBOL* l = var("L", DTYPE_BASE_LONG);
    SYMBOL* u = var("U", DTYPE_BASE_ULONGINT);
    SYMBOL* d = var("D", DTYPE_BASE_DOUBLE);
    SYMBOL* s = var("S", DTYPE_BASE_SINGLE);
    SYMBOL* bo = var("BO", DTYPE_BASE_BOOLEAN);
    // The target comes first and the source second. Float to integer goes through a routine
    // because a C cast only cuts off the fraction, turning 2.7 into 2; integer to double needs
    // just the cast.
    cgen_Convert(v(l), v(d));
    cgen_Convert(v(u), v(s));
    cgen_Convert(v(d), v(l));
    // A true BOOLEAN becomes -1 in an integer; for a constant this is worked out at once.
    cgen_Convert(v(l), imm(1, DTYPE_BASE_BOOLEAN));
    IR_VREG* r = reg(DTYPE_BASE_BOOLEAN);
    cgen_Convert(r, v(l));
    cgen_Assign(v(bo), r);
    EXPECT_EQ(text(), "L$ = zv_D2I( D$ );\nU$ = zv_F2UL( S$ );\nD$ = (double)L$;\nL$ = -1;\nBO$ = (boolean)(L$ != 0ll);\n");
    EXPECT_EQ(cgenCtx.flags & (CGEN_FLAG_D2I | CGEN_FLAG_F2UL), CGEN_FLAG_D2I | CGEN_FLAG_F2UL);
    // Routines for the other type pairs must stay unmarked, or the module would define helpers it
    // does not use.
    EXPECT_EQ(cgenCtx.flags & (CGEN_FLAG_F2I | CGEN_FLAG_D2L | CGEN_FLAG_F2L | CGEN_FLAG_D2UL), 0);
}

TEST_F(CgenStmtTest, AFloatBecomesAPointerThroughTheUnsignedRoutine) {
    SYMBOL* d = var("D", DTYPE_BASE_DOUBLE);
    SYMBOL* p = var("P", dtype_Make(DTYPE_BASE_ANY, 1));
    cgen_Convert(v(p), v(d));
    EXPECT_EQ(text(), "P$ = (void*)zv_D2UL( D$ );\n");
    EXPECT_EQ(cgenCtx.flags & CGEN_FLAG_D2UL, CGEN_FLAG_D2UL);
    restart(symtest::FullTarget{TARGET_OS_LINUX, TARGET_CPU_686});
    // New variables are needed, since restart ends the symbol table that held the earlier ones.
    SYMBOL* s = var("S", DTYPE_BASE_SINGLE);
    SYMBOL* q = var("Q", dtype_Make(DTYPE_BASE_LONG, 1));
    cgen_Convert(v(q), v(s));
    EXPECT_EQ(text(), "Q$ = (int32*)zv_F2L( S$ );\n") << "a 32-bit pointer is between LONG and LONGINT";
}

TEST_F(CgenStmtTest, OperandTexts) {
    SYMBOL* rec = symtest::makeUdt("R", nullptr, 16);
    SYMBOL* r = var("R", DTYPE_BASE_UDT, rec);
    SYM_DIMENSION dim{0, 9};
    SYMBOL* arr = var("A", DTYPE_BASE_LONG, nullptr, 1, &dim);
    SYMBOL* y = var("Y", DTYPE_BASE_LONG);
    SYMBOL* c = var("C", DTYPE_BASE_ZSTRING);
    SYMBOL* i = var("I", DTYPE_BASE_INTEGER);
    // Reads a LONG at byte 8 of the record, so the address is formed through a uint8 pointer and
    // then cast to the type being read.
    cgen_Assign(v(y), v(r, DTYPE_BASE_LONG, 8));
    // The expected text adds I$ to a byte pointer with no factor, so the index counts bytes: a
    // value of 4 reaches the second LONG.
    cgen_Assign(v(y), ir_NewIdxVreg(DTYPE_BASE_LONG, nullptr, arr, 0, 4, v(i)));
    cgen_Assign(v(y), v(arr, DTYPE_BASE_LONG, 0));
    // An assignment to itself is still written, not dropped.
    cgen_Assign(v(y), v(y));
    EXPECT_EQ(text(), "Y$ = *(int32*)((uint8*)&R$ + 8ll);\nY$ = *(int32*)((uint8*)A$ + I$);\nY$ = *(int32*)A$;\n"
                      "Y$ = Y$;\n")
        << "an element is reached through a byte pointer to its array";
    EXPECT_NE(head().find("#pragma GCC diagnostic ignored \"-Warray-bounds\"\n"), std::string::npos)
        << "the head turns off gcc's array-bounds warnings";
    clear();
    IR_VREG* bo = reg(DTYPE_BASE_BOOLEAN);
    // Assigning to a register binds it just as an operation does. The -1 is brought to 1 for a
    // BOOLEAN, and the cast stays in the text when the register is read.
    cgen_Assign(bo, imm(-1, DTYPE_BASE_BOOLEAN));
    cgen_Assign(v(y), bo);
    EXPECT_EQ(text(), "Y$ = (int32)(boolean)1ll;\n");
    clear();
    (void)c;
}

TEST_F(CgenStmtTest, ARegisterIsUsedOnceThenNamed) {
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    SYMBOL* a = var("A", DTYPE_BASE_INTEGER);
    IR_VREG* r = reg();
    cgen_BinaryOp(AST_OP_ADD, v(a), imm(2), r, nullptr, 0);
    // The first use takes the bound expression away. The second finds nothing bound and gets only
    // the register's name.
    cgen_Assign(v(x), r);
    cgen_Assign(v(x), r);
    EXPECT_EQ(text(), "X$ = A$ + 2ll;\nX$ = vr$" + std::to_string(r->reg) + ";\n");
}

TEST_F(CgenStmtTest, Expressions) {
    CGEN_EXPR* sum = cgen_BinaryExpr(AST_OP_ADD, cgen_TextExpr(DTYPE_BASE_LONG, nullptr, "a"),
                                     cgen_TextExpr(DTYPE_BASE_LONG, nullptr, "b"));
    EXPECT_EQ(cgen_ExprString(cgen_BinaryExpr(AST_OP_MUL, sum, cgen_TextExpr(DTYPE_BASE_LONG, nullptr, "c")), true),
              "((a + b) * c)");
    CGEN_EXPR* neg = cgen_UnaryExpr(AST_OP_NEG, cgen_UnaryExpr(AST_OP_NOT, cgen_TextExpr(DTYPE_BASE_LONG, nullptr, "x")));
    EXPECT_EQ(cgen_ExprString(neg, true), "-(~x)");
    // Two negations cancel out, leaving the operand alone.
    CGEN_EXPR* twice = cgen_UnaryExpr(AST_OP_NEG, cgen_UnaryExpr(AST_OP_NEG, cgen_TextExpr(DTYPE_BASE_LONG, nullptr, "x")));
    EXPECT_EQ(cgen_ExprString(twice, false), "x");
    // The parentheses matter: without them the text would be --5, which C reads as a decrement.
    EXPECT_EQ(cgen_ExprString(cgen_UnaryExpr(AST_OP_NEG, cgen_IntExpr(-5, DTYPE_BASE_LONG)), false), "-(-5)");
    EXPECT_EQ(cgen_ExprString(cgen_UnaryExpr(AST_OP_ABS, cgen_TextExpr(DTYPE_BASE_DOUBLE, nullptr, "x")), false),
              "__builtin_fabs( x )");
    // The builtin follows the operand's type: fabs for a double, llabs for a 64-bit integer.
    EXPECT_EQ(cgen_ExprString(cgen_UnaryExpr(AST_OP_ABS, cgen_TextExpr(DTYPE_BASE_INTEGER, nullptr, "i")), false),
              "__builtin_llabs( i )");
    CGEN_EXPR* s2 = cgen_BinaryExpr(AST_OP_ADD, cgen_TextExpr(DTYPE_BASE_DOUBLE, nullptr, "a"),
                                    cgen_TextExpr(DTYPE_BASE_DOUBLE, nullptr, "b"));
    EXPECT_EQ(cgen_ExprString(cgen_UnaryExpr(AST_OP_SQRT, s2), false), "__builtin_sqrt( (a + b) )");
    // A char may be signed, so it passes through uint8 first: byte 200 stays 200 instead of
    // becoming -56.
    EXPECT_EQ(cgen_ExprString(cgen_CastExpr(DTYPE_BASE_LONG, nullptr, cgen_TextExpr(DTYPE_BASE_ZSTRING, nullptr, "c")),
                              false),
              "(int32)(uint8)c");
    // Expression text is built in a shared buffer, which must be empty again afterwards or it
    // would leak into the next statement.
    EXPECT_EQ(cgenCtx.work, "");
}

TEST_F(CgenStmtTest, ThirtyTwoBitResultsOfWidenedOperandsAreComputedInThirtyTwoBits) {
    auto wide = [](DTYPE from, const char* name) {
        return cgen_CastExpr(DTYPE_BASE_LONGINT, nullptr, cgen_TextExpr(from, nullptr, name));
    };
    auto cast = [](DTYPE to, CGEN_EXPR* e) { return cgen_ExprString(cgen_CastExpr(to, nullptr, e), false); };
    // +, -, *, AND, OR, XOR keep their low bits: the widening casts go, constants are cut to 32 bits
    EXPECT_EQ(cast(DTYPE_BASE_LONG, cgen_BinaryExpr(AST_OP_ADD, wide(DTYPE_BASE_LONG, "a"),
                                                    cgen_IntExpr(4294967297ll, DTYPE_BASE_LONGINT))),
              "a + 1");
    // The narrowing reaches through nested operators. Both operands are computed as int, so the
    // unsigned result still needs its cast.
    EXPECT_EQ(cast(DTYPE_BASE_ULONG,
                   cgen_BinaryExpr(AST_OP_XOR,
                                   cgen_BinaryExpr(AST_OP_MUL, wide(DTYPE_BASE_LONG, "a"), wide(DTYPE_BASE_UBYTE, "b")),
                                   cgen_IntExpr(-1, DTYPE_BASE_LONGINT))),
              "(uint32)((a * b) ^ -1)");
    // a narrow unsigned operand promotes to int, as in C: the unsigned result keeps its cast
    EXPECT_EQ(cast(DTYPE_BASE_ULONG, cgen_BinaryExpr(AST_OP_MUL, wide(DTYPE_BASE_UBYTE, "a"), wide(DTYPE_BASE_BYTE, "b"))),
              "(uint32)(a * b)");
    // The uint32 operand makes the C result uint32 already, so no cast is left; with a LONG
    // target, as in the next check, one is needed.
    EXPECT_EQ(cast(DTYPE_BASE_ULONG, cgen_BinaryExpr(AST_OP_SUB, wide(DTYPE_BASE_ULONG, "u"), wide(DTYPE_BASE_USHORT, "w"))),
              "u - w");
    EXPECT_EQ(cast(DTYPE_BASE_LONG, cgen_BinaryExpr(AST_OP_SUB, wide(DTYPE_BASE_ULONG, "u"), wide(DTYPE_BASE_SHORT, "s"))),
              "(int32)(u - s)");
    // division, shifts and 64-bit operands need the 64-bit value
    EXPECT_EQ(cast(DTYPE_BASE_LONG, cgen_BinaryExpr(AST_OP_INTDIV, wide(DTYPE_BASE_LONG, "a"), wide(DTYPE_BASE_LONG, "b"))),
              "(int32)((int64)a / (int64)b)");
    EXPECT_EQ(cast(DTYPE_BASE_LONG, cgen_BinaryExpr(AST_OP_SHR, wide(DTYPE_BASE_LONG, "a"),
                                                    cgen_IntExpr(3, DTYPE_BASE_LONGINT))),
              "(int32)((int64)a >> 3ll)");
    // x is 64 bits wide itself, so there is no widening cast to take away.
    EXPECT_EQ(cast(DTYPE_BASE_LONG, cgen_BinaryExpr(AST_OP_ADD, cgen_TextExpr(DTYPE_BASE_LONGINT, nullptr, "x"),
                                                    cgen_IntExpr(1, DTYPE_BASE_LONGINT))),
              "(int32)(x + 1ll)");
    // a 16-bit result keeps the 64-bit form
    EXPECT_EQ(cast(DTYPE_BASE_SHORT, cgen_BinaryExpr(AST_OP_ADD, wide(DTYPE_BASE_SHORT, "s"),
                                                     cgen_IntExpr(1, DTYPE_BASE_LONGINT))),
              "(int16)((int64)s + 1ll)");
    EXPECT_EQ(cgenCtx.work, "");
}

TEST_F(CgenStmtTest, TypeNames) {
    EXPECT_EQ(cgen_TypeName(dtype_Make(DTYPE_BASE_ZSTRING, 2), nullptr), "char**");
    EXPECT_EQ(cgen_TypeName(dtype_Make(DTYPE_BASE_LONG, 2), nullptr), "int32**");
    EXPECT_EQ(cgen_TypeName(DTYPE_BASE_FIXSTRING, nullptr), "uint8");
    // A record type with no subtype has no name to print, so it falls back to void.
    EXPECT_EQ(cgen_TypeName(DTYPE_BASE_UDT, nullptr), "void");
    EXPECT_EQ(cgen_TypeName(DTYPE_BASE_WSTRING, nullptr), "uint32");
    EXPECT_EQ(cgen_TypeName(DTYPE_BASE_INTEGER, nullptr), "int64");
    EXPECT_EQ(cgen_TypeName(DTYPE_BASE_STRING, nullptr), "ZVSTRING");
    EXPECT_EQ(cgen_TypeName(DTYPE_BASE_ENUM, nullptr), "int64");
    // The same types on another target: a wide character shrinks to 16 bits and INTEGER to 32.
    restart(symtest::FullTarget{TARGET_OS_WIN32, TARGET_CPU_686});
    EXPECT_EQ(cgen_TypeName(DTYPE_BASE_WSTRING, nullptr), "uint16");
    EXPECT_EQ(cgen_TypeName(DTYPE_BASE_INTEGER, nullptr), "int32");
}

TEST_F(CgenStmtTest, JumpTables) {
    SYMBOL* sel = var("SEL", DTYPE_BASE_UINTEGER);
    SYMBOL* l1 = sym_AddLabel(nullptr, 0);
    SYMBOL* l2 = sym_AddLabel(nullptr, 0);
    SYMBOL* def = sym_AddLabel(nullptr, 0);
    const std::string n1 = mangle_GetName(l1), n2 = mangle_GetName(l2), nd = mangle_GetName(def);
    // With no entries only the jump to the default is left, and the selector is still mentioned so
    // that C counts it as used.
    cgen_JumpTable(v(sel), nullptr, nullptr, nullptr, 0, def, 0, 0);
    EXPECT_EQ(text(), "goto " + nd + ";\n(void)SEL$;\n");
    // past the jump only a label leads on
    cgen_Label(l2);
    clear();
    const int64_t values[] = {0, 2};
    SYMBOL* const labels[] = {l1, l2};
    // Values 0 and 2 with a span of 2 need three slots. Value 1 has no label, so its slot holds
    // the default, which keeps each slot a valid jump address.
    cgen_JumpTable(v(sel), nullptr, values, labels, 2, def, 0, 2);
    const std::string t = text();
    EXPECT_NE(t.find("] = {\n\t&&" + n1 + ",\n\t&&" + nd + ",\n\t&&" + n2 + ",\n};\n"), std::string::npos) << t;
    EXPECT_NE(t.find("if( SEL$ > 2ull ) { goto " + nd + "; }\n"), std::string::npos) << t;
    EXPECT_NE(t.find("[SEL$ - 0ull];\n"), std::string::npos) << "a bias of 0 is still subtracted: " << t;
    cgen_Label(l2);
    clear();
    // With a bias of 5, one unsigned comparison checks both ends: a selector of 7 gives 2 and
    // stays in the table, while 4 wraps round to a huge value and goes to the default.
    cgen_JumpTable(v(sel), nullptr, values, labels, 2, def, 5, 2);
    EXPECT_NE(text().find("if( (SEL$ - 5ull) > 2ull ) { goto"), std::string::npos) << text();
}

TEST_F(CgenStmtTest, MemoryBlocksCommentsAndLabels) {
    SYMBOL* p = var("P", dtype_Make(DTYPE_BASE_ANY, 1));
    SYMBOL* q = var("Q", dtype_Make(DTYPE_BASE_ANY, 1));
    // Clearing takes its length from the second operand, while the copy below takes its from the
    // last argument.
    cgen_MemOp(AST_OP_MEMCLEAR, v(p), imm(16), 0);
    cgen_MemOp(AST_OP_MEMMOVE, v(p), v(q), 24);
    // Leaves no text: in the expected output the first remark follows directly after the copy.
    cgen_MemOp(AST_OP_MEMSWAP, v(p), v(q), 24);
    // A backslash at the end of a // comment would join the next line to it, so text is put after
    // it.
    cgen_Comment("  a remark \\");
    // A comment of blanks alone writes no line.
    cgen_Comment("   ");
    // The control character becomes a space, so that a remark cannot break out of its line.
    cgen_Comment("line\x01with control");
    SYMBOL* l = sym_AddLabel(nullptr, 0);
    cgen_Label(l);
    cgen_NoteLabelUse(l);
    // Works on the raw text of the section, so it has to run before text() is compared. The label
    // ends in ":;" because C before C23 wants a statement after a label, even at the end of a
    // block.
    cgen_FinishMarks(cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text, false);
    EXPECT_EQ(text(), "__builtin_memset( P$, 0, 16ll );\n__builtin_memcpy( P$, Q$, 24 );\n"
                      "// a remark \\not_an_escape\n// line with control\n" +
                          mangle_GetName(l) + ":;\n");
}

TEST_F(CgenStmtTest, LineMarksWithDebugInformation) {
    core_SetOption(CORE_OPT_DEBUGINFO, 1);
    cgen_SetLineFile("dir\\a.bas");
    // Only records the line number; the mark itself appears with the next statement.
    cgen_DebugOp(AST_OP_DBG_LINEINI, nullptr, 12, nullptr);
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    cgen_Assign(v(x), imm(3));
    // Comments get no #line of their own.
    cgen_Comment("no mark");
    EXPECT_EQ(text(), "#line 12 \"dir\\\\a.bas\"\nX$ = 3ll;\n// no mark\n");
    clear();
    // The name goes into a C string literal, so the quote is escaped and the newline becomes octal
    // \012. The line is still 12, as no new one was set.
    cgen_SetLineFile("odd\"na\nme.bas");
    cgen_Assign(v(x), imm(4));
    EXPECT_EQ(text(), "#line 12 \"odd\\\"na\\012me.bas\"\nX$ = 4ll;\n");
    core_SetOption(CORE_OPT_DEBUGINFO, 0);
}

}  // namespace
