// Constants, tree utilities, the conditional branch and the tree-building
// helpers.
#include "ast_fixture.hpp"
#include "core/core.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"

using namespace asttest;

using zvtest::diagnostics;

namespace {

class AstUtil : public AstTest {
protected:
    SYMBOL* label() { return sym_AddLabel(nullptr, 0); }
};

TEST_F(AstUtil, ConstantQueries) {
    AST_NODE* half = ast_NewFloatConst(2.5, DBL);
    AST_NODE* odd = ast_NewFloatConst(3.5, DBL);
    EXPECT_EQ(ast_ConstGetInt(half), 2) << "ties to even";
    EXPECT_EQ(ast_ConstGetInt(odd), 4);
    AST_NODE* top = ast_NewNode(AST_CLASS_CONST, DTYPE_BASE_ULONGINT, nullptr);
    top->con.val.u = 0x8000000000000000ull;
    EXPECT_TRUE(ast_ConstIsNonNegative(top)) << "unsigned";
    EXPECT_TRUE(ast_IsBoolConst(intc(-1)));
    EXPECT_FALSE(ast_IsBoolConst(intc(2)));
    EXPECT_TRUE(ast_IsZeroConst(ast_NewFloatConst(0.0, DBL)));
    for (AST_NODE* t : {half, odd, top}) ast_DeleteTree(t);
}

TEST_F(AstUtil, ConstantTexts) {
    AST_NODE* one = ast_NewNode(AST_CLASS_CONST, DTYPE_BASE_SINGLE, nullptr);
    one->con.val.f = 1.0;
    EXPECT_EQ(ast_ConstToText(one), "1");
    AST_NODE* yes = ast_NewNode(AST_CLASS_CONST, DTYPE_BASE_BOOLEAN, nullptr);
    yes->con.val.i = -1;
    EXPECT_EQ(ast_ConstToText(yes), "true");
    AST_NODE* big = ast_NewNode(AST_CLASS_CONST, DTYPE_BASE_ULONGINT, nullptr);
    big->con.val.u = 18446744073709551615ull;
    EXPECT_EQ(ast_ConstToText(big), "18446744073709551615");
    AST_NODE* third = ast_NewFloatConst(1.0 / 3.0, DBL);
    EXPECT_EQ(ast_ConstToText(third), "0.3333333333333333");
    EXPECT_EQ(ast_ConstToWText(intc(-42)), U"-42");
}

TEST_F(AstUtil, TheDefaultValueOfATypeIsItsZero) {
    AST_NODE* i = ast_NewDefaultValue(INT, nullptr);
    EXPECT_EQ(i->cls, AST_CLASS_CONST);
    EXPECT_EQ(i->dtype, INT);
    AST_NODE* s = ast_NewDefaultValue(STR, nullptr);
    EXPECT_NE(ast_LiteralSymbolOf(s), nullptr) << "the empty literal";
    AST_NODE* d = ast_NewDefaultValue(DBL, nullptr);
    EXPECT_EQ(d->dtype, DBL);
    EXPECT_TRUE(ast_IsZeroConst(d));
    for (AST_NODE* t : {i, s, d}) ast_DeleteTree(t);
}

TEST_F(AstUtil, OverflowInAConstantConversionWarnsOnce) {
    AST_NODE* big = intc(300);
    ast_ConstFitsType(DTYPE_BASE_UBYTE, big);
    EXPECT_NE(diagnostics.find("warning 25"), std::string::npos) << diagnostics;
    symtest::diagnostics.clear();
    for (int64_t v : {255, -128}) {
        AST_NODE* c = intc(v);
        ast_ConstFitsType(DTYPE_BASE_UBYTE, c);
        ast_DeleteTree(c);
    }
    ++astCtx.optDepth;
    ast_ConstFitsType(DTYPE_BASE_UBYTE, big);
    --astCtx.optDepth;
    EXPECT_EQ(diagnostics, "") << "in range, and not while folding for internal purposes";
    ast_DeleteTree(big);
}

TEST_F(AstUtil, StructuralEquality) {
    SYMBOL* a = global("A", INT);
    SYMBOL* f = proc({}, INT, "F");
    AST_NODE* x = ast_NewBinaryOp(AST_OP_ADD, var(a), intc(1), nullptr, AST_BOPOPT_ALLOCRES);
    AST_NODE* y = ast_NewBinaryOp(AST_OP_ADD, var(a), intc(1), nullptr, AST_BOPOPT_ALLOCRES);
    EXPECT_TRUE(ast_TreesEqual(x, y));
    AST_NODE* c1 = ast_NewCall(f, nullptr);
    AST_NODE* c2 = ast_NewCall(f, nullptr);
    EXPECT_FALSE(ast_TreesEqual(c1, c2)) << "calls have effects";
    EXPECT_TRUE(ast_TreesEquivalent(c1, c2));
    for (AST_NODE* t : {x, y, c1, c2}) ast_DeleteTree(t);
}

// ---- the conditional branch -----------------------------------------------------------------------

TEST_F(AstUtil, AConstantConditionIsAJumpOrNothing) {
    SYMBOL* skip = label();
    AST_NODE* never = ast_BuildCondBranch(intc(0), skip, false, false);   // IF 0 THEN
    ASSERT_EQ(never->cls, AST_CLASS_BRANCH);
    EXPECT_EQ(never->br.op, AST_OP_JMP);
    EXPECT_EQ(never->br.label, skip);
    AST_NODE* always = ast_BuildCondBranch(intc(1), skip, false, false);   // IF 1 THEN
    EXPECT_EQ(always->cls, AST_CLASS_NOP);
    ast_DeleteTree(never);
    ast_DeleteTree(always);
}

TEST_F(AstUtil, FloatComparisonsAreNegatedInPreciseModeAndInvertedInFastMode) {
    SYMBOL* a = global("A", DTYPE_BASE_SINGLE);
    SYMBOL* b = global("B", DTYPE_BASE_SINGLE);
    for (int64_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        core_SetOption(CORE_OPT_FPMODE, mode);
        AST_NODE* cmp = ast_NewBinaryOp(AST_OP_LT, var(a), var(b), nullptr, AST_BOPOPT_ALLOCRES);
        AST_NODE* br = ast_BuildCondBranch(cmp, label(), false, false);
        ASSERT_EQ(br->cls, AST_CLASS_BOP);
        EXPECT_EQ(br->bop.op, mode == 0 ? AST_OP_LT : AST_OP_GE);
        EXPECT_EQ((br->bop.options & AST_BOPOPT_NEGATE) != 0, mode == 0);
        ast_DeleteTree(br);
    }
    core_SetOption(CORE_OPT_FPMODE, 0);
}

TEST_F(AstUtil, ABranchOnAComputedValueNeedsTheGeneratorsCapability) {
    SYMBOL* x = global("X", INT);
    for (int64_t caps : {int64_t{IR_CAP_BRANCH_INT}, int64_t{0}}) {
        SCOPED_TRACE(caps);
        irCtx.caps = caps;
        AST_NODE* test = ast_NewBinaryOp(AST_OP_AND, var(x), intc(1), nullptr, AST_BOPOPT_ALLOCRES);
        AST_NODE* br = ast_BuildCondBranch(test, label(), false, false);
        if (caps) {
            ASSERT_EQ(br->cls, AST_CLASS_BRANCH);
            EXPECT_EQ(br->br.op, AST_OP_JEQ);
        } else {
            ASSERT_EQ(br->cls, AST_CLASS_BOP);
            EXPECT_EQ(br->bop.op, AST_OP_EQ) << "a comparison with zero";
            EXPECT_EQ(br->l, test);
        }
        ast_DeleteTree(br);
    }
}

TEST_F(AstUtil, AStringIsNoCondition) {
    SYMBOL* s = global("S", STR);
    AST_NODE* v = var(s);
    EXPECT_EQ(ast_BuildCondBranch(v, label(), true, false), nullptr);
    ast_DeleteTree(v);
}

// ---- helpers ------------------------------------------------------------------------------------

TEST_F(AstUtil, AddingZeroIsASubtractionOfZero) {
    SYMBOL* v = global("V", INT);
    AST_NODE* t = ast_BuildVarAddConst(v, 0);
    ASSERT_NE(t, nullptr);
    // v -= 0: whatever form the operator builders give it, v is written and
    // the constant is 0
    std::vector<AST_NODE*> stack = {t};
    bool writesV = false, zero = false;
    while (!stack.empty()) {
        AST_NODE* n = stack.back();
        stack.pop_back();
        if (!n) continue;
        if (n->cls == AST_CLASS_VAR && n->sym == v) writesV = true;
        if (n->cls == AST_CLASS_CONST && ast_IsZeroConst(n)) zero = true;
        stack.push_back(n->l);
        stack.push_back(n->r);
    }
    EXPECT_TRUE(writesV);
    EXPECT_TRUE(zero);
    ast_DeleteTree(t);
}

TEST_F(AstUtil, ConstantBoundsOfAStaticArray) {
    SYM_DIMENSION dims[2] = {{1, 5}, {-2, 3}};
    SYMBOL* a = sym_AddVariable("A", nullptr, INT, nullptr, 0, 2, dims, SYM_ATTR_SHARED, 0);
    struct Case {
        int64_t dim;
        bool lower;
        int64_t value;
    };
    for (Case c : {Case{0, false, 2}, Case{0, true, 1}, Case{3, false, -1}, Case{3, true, 0}, Case{2, true, -2},
                   Case{2, false, 3}}) {
        AST_NODE* v = var(a);
        AST_NODE* d = intc(c.dim);
        AST_NODE* bound = ast_ConstArrayBound(v, d, c.lower);
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(ast_ConstGetInt(bound), c.value) << c.dim << (c.lower ? " lower" : " upper");
        for (AST_NODE* t : {v, d, bound}) ast_DeleteTree(t);
    }
}

TEST_F(AstUtil, TheDescriptorFlagsOfStaticAndDynamicArrays) {
    SYM_DIMENSION dims[2] = {{0, 1}, {0, 2}};
    SYMBOL* s = sym_AddVariable("S", nullptr, INT, nullptr, 0, 2, dims, SYM_ATTR_SHARED, 0);
    SYMBOL* d = sym_AddVariable("D", nullptr, INT, nullptr, 0, -1, nullptr, SYM_ATTR_SHARED | SYM_ATTR_DYNAMIC, 0);
    // the flags are the sixth element of the initialiser
    auto flagsOf = [](AST_NODE* ini) -> int64_t {
        int64_t n = 0;
        for (AST_NODE* e = ini ? ini->l : nullptr; e; e = e->r)
            if (e->cls == AST_CLASS_TYPEINI_ASSIGN && ++n == 6) return ast_ConstGetInt(e->l);
        return -1;
    };
    AST_NODE* si = ast_BuildArrayDescIni(sym_AddArrayDesc(s), s, nullptr);
    AST_NODE* di = ast_BuildArrayDescIni(sym_AddArrayDesc(d), d, nullptr);
    EXPECT_EQ(flagsOf(si), 0x20 | 0x10 | 2);
    EXPECT_EQ(flagsOf(di), 0x08);
    ast_DeleteTree(si);
    ast_DeleteTree(di);
}

TEST_F(AstUtil, OnlyARecordReturnedThroughTheHiddenPointerIsReachedThroughIt) {
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, "REC", nullptr, false, 0, true, 0, 0);
    for (const char* f : {"A", "B", "C", "D"}) sym_AddField(udt, f, 0, nullptr, INT, nullptr, 0, 0, 0);
    sym_EndStruct(udt, true);
    auto make = [&](const char* name, DTYPE result) {
        ProcDecl d;
        d.name = name;
        d.result = result;
        d.resultSub = udt;
        d.options = SYM_ADDPROC_DEFINED;
        return symtest::addProc(d, {});
    };
    SYMBOL* byValue = make("RECVALUE", DTYPE_BASE_UDT);
    SYMBOL* pointer = make("RECPTR", dtype_AddrOf(DTYPE_BASE_UDT));
    ASSERT_TRUE(byValue && pointer) << diagnostics;
    // as on a target that returns records of this size in memory
    byValue->proc.realtype = dtype_AddrOf(DTYPE_BASE_UDT);
    ASSERT_EQ(dtype_Type(byValue->proc.realtype), dtype_Type(pointer->proc.realtype));
    SYMBOL* result = sym_AddVariable("RESULT", nullptr, dtype_AddrOf(DTYPE_BASE_UDT), udt, 0, 0, nullptr,
                                     SYM_ATTR_SHARED, 0);
    ASSERT_NE(result, nullptr);
    AST_NODE* viaHidden = ast_BuildProcResultRef(byValue, result);
    EXPECT_EQ(viaHidden->cls, AST_CLASS_DEREF);
    EXPECT_EQ(dtype_Type(viaHidden->dtype), DTYPE_BASE_UDT);
    AST_NODE* itself = ast_BuildProcResultRef(pointer, result);
    EXPECT_EQ(itself->cls, AST_CLASS_VAR) << "a record pointer is the result itself";
    EXPECT_EQ(itself->sym, result);
    ast_DeleteTree(viaHidden);
    ast_DeleteTree(itself);
}

}  // namespace
