// The unary-operator builder and its folding, and the conversion builder:
// constant values in every target type, retyping and converting CONV
// nodes, pointer checks and the CONV helpers.
#include <cmath>
#include <limits>

#include "ast_ops_fixture.hpp"
#include "symbols/sym_udt.hpp"

namespace {

using namespace opstest;

// ---- unary operators -------------------------------------------------------------------------

TEST_F(OpsTest, UnaryFolding) {
    EXPECT_EQ(constInt(ast_NewUnaryOp(AST_OP_NOT, k(5))), -6);
    EXPECT_EQ(constInt(ast_NewUnaryOp(AST_OP_NEG, k(5))), -5);
    EXPECT_EQ(constInt(ast_NewUnaryOp(AST_OP_ABS, k(-5))), 5);
    EXPECT_EQ(constInt(ast_NewUnaryOp(AST_OP_SGN, k(-5))), -1);
    EXPECT_EQ(constFloat(ast_NewUnaryOp(AST_OP_FIX, f(-2.5))), -2.0);
    EXPECT_EQ(constFloat(ast_NewUnaryOp(AST_OP_FLOOR, f(-2.5))), -3.0);
    EXPECT_EQ(constFloat(ast_NewUnaryOp(AST_OP_FRAC, f(-2.5))), -0.5);
    EXPECT_EQ(constFloat(ast_NewUnaryOp(AST_OP_SGN, f(std::nan("")))), -1.0);
    EXPECT_TRUE(std::signbit(constFloat(ast_NewUnaryOp(AST_OP_NEG, f(0.0))))) << "-0.0";
    EXPECT_EQ(constFloat(ast_NewUnaryOp(AST_OP_SQRT, k(16))), 4.0) << "integers become doubles";
}

TEST_F(OpsTest, UnaryOperandsAndResults) {
    SYMBOL* x = var(DTYPE_BASE_INTEGER, "x");
    SYMBOL* b = var(DTYPE_BASE_BOOLEAN, "b");
    EXPECT_EQ(ast_NewUnaryOp(AST_OP_PLUS, v(x))->cls, AST_CLASS_VAR) << "+x is x";
    AST_NODE* nb = ast_NewUnaryOp(AST_OP_NOT, v(b));
    EXPECT_EQ(show(nb), "NOT(b)");
    EXPECT_EQ(dtype_Type(nb->dtype), DTYPE_BASE_BOOLEAN);
    EXPECT_EQ(ast_NewUnaryOp(AST_OP_NEG, v(b)), nullptr);
    EXPECT_EQ(ast_NewUnaryOp(AST_OP_NEG, v(dtype_AddrOf(DTYPE_BASE_INTEGER), "p")), nullptr);
    EXPECT_EQ(ast_NewUnaryOp(AST_OP_NEG, v(DTYPE_BASE_STRING, "s")), nullptr);
    EXPECT_EQ(show(ast_NewUnaryOp(AST_OP_FLOOR, v(x))), "(x + 0)");
    EXPECT_EQ(show(ast_NewUnaryOp(AST_OP_FRAC, v(x))), "(x AND 0)");
    EXPECT_EQ(show(ast_NewUnaryOp(AST_OP_NOT, v(DTYPE_BASE_UBYTE, "c"))), "NOT(integer(c))");
}

TEST_F(OpsTest, NotOfAComparisonIsTheOppositeComparison) {
    SYMBOL* a = var(DTYPE_BASE_INTEGER, "a");
    SYMBOL* b = var(DTYPE_BASE_INTEGER, "b");
    EXPECT_EQ(show(ast_NewUnaryOp(AST_OP_NOT, bop(AST_OP_LT, v(a), v(b)))), "(a >= b)");
    SYMBOL* c = var(DTYPE_BASE_SINGLE, "c");
    SYMBOL* d = var(DTYPE_BASE_SINGLE, "d");
    EXPECT_EQ(show(ast_NewUnaryOp(AST_OP_NOT, bop(AST_OP_LT, v(c), v(d)))), "!(c < d)");
}

TEST_F(OpsTest, NegatingALargeUnsignedConstantWarns) {
    AST_NODE* n = ast_NewUnaryOp(AST_OP_NEG, k(std::numeric_limits<int64_t>::min() + 1, DTYPE_BASE_UINTEGER));
    EXPECT_EQ(warnings(5), 1);
    EXPECT_EQ(dtype_Type(n->dtype), DTYPE_BASE_INTEGER);
    ast_NewUnaryOp(AST_OP_NEG, k(5, DTYPE_BASE_UINTEGER));
    EXPECT_EQ(warnings(5), 1);
}

// A backend that has only some math operators: the others become runtime
// calls, and those without a runtime form are refused.
bool onlySin(int64_t op, DTYPE) { return op == AST_OP_SIN; }

TEST_F(OpsTest, OperatorsTheBackendLacks) {
    irCtx.caps |= IR_CAP_OPS_BY_QUERY;
    irCtx.be.HasUnaryOp = onlySin;
    SYMBOL* d = var(DTYPE_BASE_DOUBLE, "d");
    EXPECT_EQ(ast_NewUnaryOp(AST_OP_SIN, v(d))->cls, AST_CLASS_UOP);
    AST_NODE* tan = ast_NewUnaryOp(AST_OP_TAN, v(d));
    ASSERT_NE(tan, nullptr);
    EXPECT_EQ(tan->cls, AST_CLASS_CALL) << show(tan);
    irCtx.be.HasUnaryOp = [](int64_t, DTYPE) { return false; };
    EXPECT_EQ(ast_NewUnaryOp(AST_OP_SIN, v(d)), nullptr) << "SIN has no runtime form";
}

// ---- constant conversions ---------------------------------------------------------------------

struct ConstConv {
    const char* name;
    DTYPE from;
    double fvalue;   // float sources
    int64_t ivalue;  // integer sources
    DTYPE to;
    double expected;
    int warn25;
};

class ConstConversions : public OpsTest, public ::testing::WithParamInterface<ConstConv> {};

TEST_P(ConstConversions, ConvertTheValue) {
    const ConstConv& c = GetParam();
    bool fromFloat = dtype_Info(c.from).cls == DTYPE_CLASS_FLOAT;
    AST_NODE* src = fromFloat ? f(c.fvalue, c.from) : k(c.ivalue, c.from);
    diagnostics.clear();
    AST_NODE* r = ast_NewConversion(c.to, nullptr, src, 0, nullptr);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->cls, AST_CLASS_CONST);
    EXPECT_EQ(dtype_Type(r->dtype), c.to);
    double got = dtype_Info(c.to).cls == DTYPE_CLASS_FLOAT
                     ? r->con.val.f
                     : (dtype_Info(c.to).isSigned ? static_cast<double>(r->con.val.i) : static_cast<double>(r->con.val.u));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(warnings(25), c.warn25) << diagnostics;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConstConversions,
    ::testing::Values(
        ConstConv{"halfRoundsToEven", DTYPE_BASE_DOUBLE, 2.5, 0, DTYPE_BASE_INTEGER, 2, 0},
        ConstConv{"threeAndAHalf", DTYPE_BASE_DOUBLE, 3.5, 0, DTYPE_BASE_INTEGER, 4, 0},
        ConstConv{"minusTwoAndAHalf", DTYPE_BASE_DOUBLE, -2.5, 0, DTYPE_BASE_INTEGER, -2, 0},
        ConstConv{"toLong", DTYPE_BASE_DOUBLE, -1.5, 0, DTYPE_BASE_LONG, -2, 0},
        ConstConv{"overflowIntoUbyte", DTYPE_BASE_INTEGER, 0, 300, DTYPE_BASE_UBYTE, 44, 1},
        ConstConv{"ubyteLimit", DTYPE_BASE_INTEGER, 0, 255, DTYPE_BASE_UBYTE, 255, 0},
        ConstConv{"byteLimit", DTYPE_BASE_INTEGER, 0, -128, DTYPE_BASE_BYTE, -128, 0},
        ConstConv{"byteWraps", DTYPE_BASE_INTEGER, 0, 200, DTYPE_BASE_BYTE, -56, 0},
        ConstConv{"shortFromFloat", DTYPE_BASE_DOUBLE, 40000.0, 0, DTYPE_BASE_SHORT, -25536, 0},
        ConstConv{"ulongFromNegative", DTYPE_BASE_INTEGER, 0, -1, DTYPE_BASE_ULONG, 4294967295.0, 0},
        ConstConv{"ulongintFromBigDouble", DTYPE_BASE_DOUBLE, 1.8e19, 0, DTYPE_BASE_ULONGINT, 1.8e19, 0},
        ConstConv{"booleanFromFloat", DTYPE_BASE_DOUBLE, 0.5, 0, DTYPE_BASE_BOOLEAN, -1, 0},
        ConstConv{"booleanFromZero", DTYPE_BASE_INTEGER, 0, 0, DTYPE_BASE_BOOLEAN, 0, 0},
        ConstConv{"singleRounds", DTYPE_BASE_DOUBLE, 0.1, 0, DTYPE_BASE_SINGLE, static_cast<double>(0.1f), 0},
        ConstConv{"doubleFromUnsigned", DTYPE_BASE_UINTEGER, 0, -1, DTYPE_BASE_DOUBLE, 18446744073709551616.0, 0},
        ConstConv{"singleOverflow", DTYPE_BASE_DOUBLE, 1e40, 0, DTYPE_BASE_SINGLE, static_cast<double>(HUGE_VALF), 1}),
    [](const ::testing::TestParamInfo<ConstConv>& p) { return std::string(p.param.name); });

TEST_F(OpsTest, ConstantConversionsAreQuietWhileTheOptimiserFolds) {
    ++astCtx.optDepth;
    ast_NewConversion(DTYPE_BASE_UBYTE, nullptr, k(300), 0, nullptr);
    --astCtx.optDepth;
    EXPECT_EQ(warnings(25), 0);
}

// ---- conversion nodes -----------------------------------------------------------------------------

TEST_F(OpsTest, RetypingAndConvertingNodes) {
    SYMBOL* l = var(DTYPE_BASE_LONG, "l");
    EXPECT_EQ(show(ast_NewConversion(DTYPE_BASE_ULONG, nullptr, v(l), 0, nullptr)), "ulong~(l)");
    EXPECT_EQ(show(ast_NewConversion(DTYPE_BASE_BOOLEAN, nullptr, v(l), 0, nullptr)), "boolean(l)");
    EXPECT_EQ(show(ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, v(l), 0, nullptr)), "integer(l)");
    AST_NODE* twice = ast_NewConversion(DTYPE_BASE_LONG, nullptr,
                                        ast_NewConversion(DTYPE_BASE_ULONG, nullptr, v(l), 0, nullptr), 0, nullptr);
    EXPECT_EQ(show(twice), "long~(l)") << "one retyping conversion, retyped in place";
    EXPECT_EQ(ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, v(DTYPE_BASE_STRING, "s"), 0, nullptr), nullptr);
    EXPECT_EQ(ast_NewConversion(DTYPE_BASE_STRING, nullptr, v(l), 0, nullptr), nullptr);
}

TEST_F(OpsTest, PointerConversions) {
    DTYPE ip = dtype_AddrOf(DTYPE_BASE_INTEGER);
    int64_t err = -1;
    EXPECT_NE(ast_NewConversion(ip, nullptr, k(0), 0, &err), nullptr);
    EXPECT_EQ(err, 0);
    EXPECT_NE(ast_NewConversion(ip, nullptr, v(DTYPE_BASE_INTEGER, "i"), 0, &err), nullptr);
    EXPECT_EQ(ast_NewConversion(ip, nullptr, v(DTYPE_BASE_LONG, "l"), 0, &err), nullptr);
    EXPECT_EQ(err, 20);
    EXPECT_EQ(ast_NewConversion(ip, nullptr, v(DTYPE_BASE_LONG, "m"), AST_CONVOPT_PTRERROR, &err), nullptr);
    EXPECT_EQ(err, 28);
    EXPECT_EQ(ast_NewConversion(DTYPE_BASE_LONG, nullptr, v(ip, "p"), 0, &err), nullptr);
    EXPECT_EQ(err, 20);
    AST_NODE* toInt = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, v(ip, "q"), 0, &err);
    EXPECT_EQ(show(toInt), "integer~(q)");
}

TEST_F(OpsTest, DerivedRecordPointers) {
    SYMBOL* base = sym_AddStruct(nullptr, nullptr, nullptr, "BASE", nullptr, false, 0, true, 0, 0);
    sym_AddField(base, "a", 0, nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, 0);
    sym_EndStruct(base, true);
    SYMBOL* derived = sym_AddStruct(nullptr, nullptr, nullptr, "DERIVED", nullptr, false, 0, true, 0, 0);
    sym_SetBaseType(derived, base);
    sym_AddField(derived, "b", 0, nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, 0);
    sym_EndStruct(derived, true);
    SYMBOL* other = sym_AddStruct(nullptr, nullptr, nullptr, "OTHER", nullptr, false, 0, true, 0, 0);
    sym_AddField(other, "c", 0, nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, 0);
    sym_EndStruct(other, true);
    DTYPE up = dtype_AddrOf(DTYPE_BASE_UDT);
    int64_t err = 0;
    EXPECT_EQ(ast_NewConversion(up, derived, v(dtype_AddrOf(DTYPE_BASE_INTEGER), "ip"), 0, &err), nullptr);
    EXPECT_EQ(err, 300);
    EXPECT_EQ(ast_NewConversion(up, derived, ast_NewVar(var(up, "op", other), 0, DTYPE_INVALID, nullptr), 0, &err),
              nullptr);
    EXPECT_EQ(err, 301);
    EXPECT_NE(ast_NewConversion(up, derived, v(DTYPE_ONE_PTR, "anyp"), 0, &err), nullptr);
    EXPECT_EQ(err, 0) << "ANY PTR casts freely";
    EXPECT_NE(ast_NewConversion(up, derived, ast_NewVar(var(up, "bp", base), 0, DTYPE_INVALID, nullptr), 0, &err),
              nullptr);
    EXPECT_EQ(ast_NewConversion(dtype_AddrOf(DTYPE_BASE_INTEGER), nullptr,
                                ast_NewVar(var(up, "dp", derived), 0, DTYPE_INVALID, nullptr), 0, &err),
              nullptr);
    EXPECT_EQ(err, 302);
}

TEST_F(OpsTest, ConstQualifierChangesOnly) {
    DTYPE cint = dtype_SetConstAt(DTYPE_BASE_INTEGER, 0);
    AST_NODE* c = ast_NewConversion(cint, nullptr, k(3), 0, nullptr);
    EXPECT_EQ(c->cls, AST_CLASS_CONST) << "a constant is retyped in place";
    EXPECT_EQ(c->dtype, cint);
    core_SetOption(CORE_OPT_WARNFLAGS, CORE_WARN_CONSTNESS);
    core_SetOption(CORE_OPT_WARNLEVEL, 0);
    AST_NODE* n = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, ast_NewVar(var(cint, "x"), 0, DTYPE_INVALID, nullptr),
                                    0, nullptr);
    EXPECT_EQ(n->cls, AST_CLASS_CONV);
    EXPECT_EQ(n->conv.mismatch, -1);
    EXPECT_EQ(warnings(40), 1);
    EXPECT_EQ(ast_SkipPlainRetypeConv(n), n) << "a marked conversion is never skipped";
    EXPECT_NE(ast_SkipRetypeConv(n), n);
}

TEST_F(OpsTest, DoubleToSingleIsRoundedOnlyOnTheX87Backend) {
    SYMBOL* d = var(DTYPE_BASE_DOUBLE, "d");
    EXPECT_EQ(ast_NewConversion(DTYPE_BASE_SINGLE, nullptr, v(d), 0, nullptr)->conv.toSingle, 0);
    restart(Module{TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS});
    SYMBOL* e = var(DTYPE_BASE_DOUBLE, "e");
    AST_NODE* c = ast_NewConversion(DTYPE_BASE_SINGLE, nullptr, v(e), 0, nullptr);
    EXPECT_EQ(c->conv.toSingle, -1);
    ast_UpdateConvRounding(c, DTYPE_BASE_SINGLE, 0);
    EXPECT_EQ(c->conv.toSingle, 0) << "a single store rounds by itself";
}

}  // namespace
