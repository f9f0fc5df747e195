// Variable-argument reads: which types arrive promoted (and are converted
// back), and what the load hands to the code generator.
#include "ast_fixture.hpp"

using namespace asttest;

namespace {

class AstVarArg : public AstTest {
protected:
    // The type the argument is read as (the MACRO node's), and whether a
    // conversion to the asked type stands on top.
    static std::pair<DTYPE, bool> readAs(DTYPE asked) {
        SYMBOL* list = sym_AddVariable("L", nullptr, DTYPE_ONE_PTR, nullptr, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
        AST_NODE* n = ast_NewVaMacro(AST_OP_VA_ARG, ast_NewVar(list, 0, DTYPE_INVALID, nullptr), nullptr, asked, nullptr);
        bool converted = ast_NodeClass(n) == AST_CLASS_CONV;
        AST_NODE* macro = converted ? ast_NodeLeft(n) : n;
        std::pair<DTYPE, bool> out{dtype_Type(ast_NodeDataType(macro)), converted};
        EXPECT_EQ(dtype_Type(ast_NodeDataType(n)), dtype_Type(asked));
        ast_DeleteTree(n);
        return out;
    }
};

TEST_F(AstVarArg, SmallIntegersAndSingleArrivePromoted) {
    struct CASE {
        DTYPE asked;
        DTYPE read;
    };
    for (CASE c : {CASE{DTYPE_BASE_BYTE, INT}, CASE{DTYPE_BASE_SHORT, INT}, CASE{DTYPE_BASE_BOOLEAN, INT},
                   CASE{LONG, INT}, CASE{DTYPE_BASE_SINGLE, DBL}, CASE{DBL, DBL}, CASE{INT, INT},
                   CASE{dtype_Make(DTYPE_BASE_ZSTRING, 1), dtype_Make(DTYPE_BASE_ZSTRING, 1)}}) {
        std::pair<DTYPE, bool> r = readAs(c.asked);
        EXPECT_EQ(r.first, c.read) << c.asked;
        EXPECT_EQ(r.second, c.read != c.asked) << c.asked;
    }
}

TEST_F(AstVarArg, OnA32BitTargetALongIsReadAsItIs) {
    symtest::Target t;
    t.cpu = TARGET_CPU_686;
    restart(t, IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY);
    EXPECT_EQ(readAs(LONG), (std::pair<DTYPE, bool>{LONG, false}));
    EXPECT_EQ(readAs(DTYPE_BASE_SHORT).first, INT);
}

TEST_F(AstVarArg, EndHasNoSecondOperandAndNoValue) {
    SYMBOL* p = proc({});
    begin(p);
    SYMBOL* list = sym_AddVariable("L", nullptr, DTYPE_ONE_PTR, nullptr, 0, 0, nullptr, 0, 0);
    SYMBOL* x = sym_AddVariable("X", nullptr, INT, nullptr, 0, 0, nullptr, 0, 0);
    ast_AddStatement(ast_NewVaMacro(AST_OP_VA_END, var(list), nullptr, DTYPE_INVALID, nullptr));
    ast_AddStatement(ast_NewAssign(var(x), ast_NewVaMacro(AST_OP_VA_ARG, var(list), nullptr, INT, nullptr), 0));
    const Lines expected = {"VarArgOp VA_END L -", "VarArgOp VA_ARG L - -> r0", "Store X <- r0"};
    EXPECT_EQ(end(), expected) << irrec::text();
}

}  // namespace
