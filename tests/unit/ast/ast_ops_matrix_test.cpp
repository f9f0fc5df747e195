// Every operator, conversion and assignment on every pair of operand types,
// variables and constants: the builders either refuse or give a tree that
// the optimiser, the assignment rewrites and the loaders take.
#include <vector>

#include "ast_fixture.hpp"
#include "core/error.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"

namespace {

using namespace asttest;

class OpsMatrix : public AstTest {
protected:
    void SetUp() override {
        AstTest::SetUp();
        irCtx.be.HasUnaryOp = [](int64_t op, DTYPE) { return op != AST_OP_TAN; };
        SYMBOL* rec = sym_AddStruct(nullptr, nullptr, nullptr, "REC", nullptr, false, 0, true, 0, 0);
        sym_AddField(rec, "a", 0, nullptr, INT, nullptr, 0, 0, 0);
        sym_EndStruct(rec, true);
        SYMBOL* en = sym_AddEnum("COLORS", nullptr, 0, true);
        const DTYPE bases[] = {DTYPE_BASE_BOOLEAN, DTYPE_BASE_BYTE,    DTYPE_BASE_UBYTE,   DTYPE_BASE_SHORT,
                               DTYPE_BASE_USHORT,  DTYPE_BASE_INTEGER, DTYPE_BASE_UINTEGER, DTYPE_BASE_LONG,
                               DTYPE_BASE_ULONG,   DTYPE_BASE_LONGINT, DTYPE_BASE_ULONGINT, DTYPE_BASE_SINGLE,
                               DTYPE_BASE_DOUBLE,  DTYPE_BASE_STRING,  DTYPE_BASE_ZSTRING,  DTYPE_BASE_WSTRING};
        for (DTYPE b : bases) types_.push_back({b, nullptr});
        types_.push_back({DTYPE_BASE_UDT, rec});
        types_.push_back({DTYPE_BASE_ENUM, en});
        types_.push_back({dtype_AddrOf(DTYPE_BASE_INTEGER), nullptr});
        types_.push_back({DTYPE_ONE_PTR, nullptr});
        types_.push_back({dtype_AddrOf(DTYPE_BASE_ZSTRING), nullptr});
        types_.push_back({dtype_AddrOf(DTYPE_BASE_UDT), rec});
        for (size_t i = 0; i < types_.size(); ++i) {
            std::string name = "V" + std::to_string(i);
            vars_.push_back(sym_AddVariable(name.c_str(), nullptr, types_[i].dtype, types_[i].subtype, 0, 0, nullptr,
                                            SYM_ATTR_SHARED, 0));
        }
    }

    struct Type {
        DTYPE dtype;
        SYMBOL* subtype;
    };

    // Operand kind 0 a variable, 1 a constant (a literal for strings), 2 an
    // operation on a variable (a character of a string pointer for strings).
    AST_NODE* operand(size_t t, int kind, int64_t value) {
        const Type& ty = types_[t];
        if (kind == 0 || !vars_[t]) return var(vars_[t]);
        DTYPE base = dtype_Type(ty.dtype);
        if (base == DTYPE_BASE_STRING || base == DTYPE_BASE_ZSTRING) return ast_NewStringLiteral("ab");
        if (base == DTYPE_BASE_WSTRING) return ast_NewWstringLiteral(U"ab");
        if (base == DTYPE_BASE_UDT) return var(vars_[t]);
        if (kind == 1) {
            if (dtype_Info(ty.dtype).cls == DTYPE_CLASS_FLOAT) return ast_NewFloatConst(double(value) + 0.25, ty.dtype);
            return ast_NewIntConst(value, ty.dtype, ty.subtype);
        }
        return ast_NewUnaryOp(AST_OP_NEG, var(vars_[t]));
    }

    // Loads a built tree as a statement of a procedure (its value stored
    // into a variable of its type when it has one).
    void runThrough(AST_NODE* tree) {
        if (!tree) return;
        ast_AddStatement(tree);
    }

    bool noText(size_t t) const {
        return dtype_IsPtr(types_[t].dtype) || dtype_Type(types_[t].dtype) == DTYPE_BASE_UDT;
    }

    std::vector<Type> types_;
    std::vector<SYMBOL*> vars_;
};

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
                        coreEnv.stmtCount++;
                        AST_NODE* l = operand(a, ka, 3);
                        AST_NODE* r = operand(b, kb, -1);
                        int64_t options = AST_BOPOPT_ALLOCRES | AST_BOPOPT_LPTRARITH | AST_BOPOPT_RPTRARITH;
                        AST_NODE* n = ast_NewBinaryOp(op, l, r, nullptr, (a + b) % 2 ? options : 1);
                        if (!n) continue;
                        ++built;
                        if (dtype_Type(n->dtype) != DTYPE_BASE_ANY && n->dtype != DTYPE_INVALID) {
                            SYMBOL* tmp = sym_AddTempVar(n->dtype, n->subtype);
                            runThrough(ast_NewAssign(var(tmp), n, AST_ASSIGNOPT_NOCHECK));
                        } else {
                            runThrough(n);
                        }
                    }
    EXPECT_GT(built, 1000);
    EXPECT_EQ(err_Count(), 0) << "the body is emitted only without errors\n" << symtest::diagnostics;
    EXPECT_GT(end().size(), size_t(1000));
}

TEST_F(OpsMatrix, EveryUnaryOperatorAndConversion) {
    begin(proc({}));
    for (size_t a = 0; a < types_.size(); ++a)
        for (int ka = 0; ka < 3; ++ka) {
            for (int64_t op : kUnaryOps) {
                coreEnv.stmtCount++;
                runThrough(ast_OptimizeTree(ast_NewUnaryOp(op, operand(a, ka, -5))));
            }
            for (size_t t = 0; t < types_.size(); ++t)
                for (int64_t options : {int64_t(0), int64_t(AST_CONVOPT_EXPLICIT), int64_t(AST_CONVOPT_NOCHECK)}) {
                    coreEnv.stmtCount++;
                    int64_t err = 0;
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
                    ast_CheckAssign(var(vars_[d]), src, false);
                    runThrough(ast_NewAssign(var(vars_[d]), src, options));
                }
                for (int64_t selfop : {AST_OP_ADD_SELF, AST_OP_SHL_SELF, AST_OP_CONCAT_SELF, AST_OP_MOD_SELF}) {
                    if (selfop == AST_OP_CONCAT_SELF && (noText(d) || noText(s))) continue;
                    coreEnv.stmtCount++;
                    runThrough(ast_NewSelfOp(selfop, var(vars_[d]), operand(s, ks, 2), nullptr, 1));
                }
            }
    EXPECT_EQ(err_Count(), 0) << symtest::diagnostics;
    EXPECT_GT(end().size(), size_t(100));
}

}  // namespace
