// Names through qualifiers: namespaces (declared here through the symbol
// table, as the NAMESPACE statement is another parser's), the global
// namespace's leading period, enums, types with a scope of their own, and
// the errors of a walk that meets something that qualifies nothing.
#include <string>

#include "parser_fixture.hpp"
#include "symbols/sym_namespace.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

using parsertest::ParserTest;

class ParserIdentTest : public ParserTest {
protected:
    void SetUp() override {
        ParserTest::SetUp();
        // NAMESPACE N: a, NAMESPACE M: c; a global v
        global = shared("v");
        n = sym_AddNamespace("N", nullptr);
        sym_NestEnter(n, false);
        na = shared("a");
        m = sym_AddNamespace("M", nullptr);
        sym_NestEnter(m, false);
        mc = shared("c");
        sym_NestLeave(false);
        sym_NestLeave(false);
    }
    static SYMBOL* shared(const char* name) {
        return sym_AddVariable(name, nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    }
    // The variable the one assignment parsed stores to, or null.
    const SYMBOL* target() const {
        const AST_NODE* s = mark ? mark->next : nullptr;
        for (; s; s = s->next)
            if (s->cls == AST_CLASS_ASSIGN) return s->l && s->l->cls == AST_CLASS_VAR ? s->l->sym : nullptr;
        return nullptr;
    }

    SYMBOL* global = nullptr;
    SYMBOL* n = nullptr;
    SYMBOL* na = nullptr;
    SYMBOL* m = nullptr;
    SYMBOL* mc = nullptr;
};

TEST_F(ParserIdentTest, QualifiedNamesReachTheirNamespacesVariables) {
    parse("N.a = 1\n");
    EXPECT_EQ(target(), na);
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserIdentTest, NestedNamespaces) {
    parse("N.M.c = 2\n");
    EXPECT_EQ(target(), mc);
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserIdentTest, ALeadingPeriodNamesTheGlobalNamespace) {
    parse(".v = 3\n");
    EXPECT_EQ(target(), global);
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserIdentTest, QualifiedNamesInExpressions) {
    parse("v = N.a + N.M.c * .v\n");
    EXPECT_EQ(statement(), "V = (A + (C * V))");
    EXPECT_EQ(errors(), "");
}

// The walk's errors, one per statement, and the next statement is parsed.
struct WALKCASE {
    const char* source;
    const char* error;
};

class ParserIdentErrors : public ParserIdentTest, public ::testing::WithParamInterface<WALKCASE> {};

TEST_P(ParserIdentErrors, OneErrorAndTheNextStatementParses) {
    parse(std::string(GetParam().source) + " : v = 9\n");
    EXPECT_EQ(errors(), std::string("src.bas(1) ") + GetParam().error + "\n");
    ASSERT_FALSE(statements().empty());
    EXPECT_EQ(statements().back(), "V = 9");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParserIdentErrors,
    ::testing::Values(WALKCASE{"v = N.b", "error 8: Undefined symbol, b"},
                      WALKCASE{"v = N.M.b", "error 8: Undefined symbol, b"},
                      WALKCASE{"v = N", "error 120: Expected period ('.'), found ':'"},
                      WALKCASE{"v = N.M", "error 120: Expected period ('.'), found ':'"},
                      WALKCASE{"v = N.", "error 14: Expected identifier, found ':'"},
                      WALKCASE{"v = N.a.z", "error 265: Symbol not a CLASS, ENUM, TYPE or UNION type, before '.'"},
                      WALKCASE{"v = v.z", "error 265: Symbol not a CLASS, ENUM, TYPE or UNION type, before '.'"},
                      WALKCASE{"v = .nothing", "error 8: Undefined symbol, nothing"},
                      WALKCASE{"N.b = 1", "error 8: Undefined symbol, b"},
                      WALKCASE{"N.M.b = 1", "error 8: Undefined symbol, b"},
                      WALKCASE{".nothing = 1", "error 8: Undefined symbol, nothing"},
                      WALKCASE{"v.z = 1", "error 265: Symbol not a CLASS, ENUM, TYPE or UNION type, before '.'"},
                      WALKCASE{"N.a.z = 1", "error 265: Symbol not a CLASS, ENUM, TYPE or UNION type, before '.'"}));

TEST_F(ParserTest, EnumValuesThroughTheirEnum) {
    parse("enum E\n  e1 = 5\n  e2\nend enum\ndim shared x as integer\nx = E.e2 * 10 + e1\n");
    EXPECT_EQ(statements().back(), "X = 65");
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserTest, AnEnumValueThatIsNotThere) {
    parse("enum E\n  e1 = 5\nend enum\ndim shared x as integer\nx = E.e9\nx = 1\n");
    EXPECT_EQ(errors(), "src.bas(5) error 8: Undefined symbol, e9\n");
    EXPECT_EQ(statements().back(), "X = 1");
}

// A closed type with methods still qualifies the names of its bodies
// (Type.method); a type of plain fields qualifies nothing.
TEST_F(ParserTest, TypeWithMethodsQualifiesTheirBodies) {
    parse(
        "type T\n  x as integer\n  declare sub bump()\nend type\n"
        "sub T.bump()\n  x += 1\nend sub\n");
    EXPECT_EQ(errors(), "");
}

TEST_F(ParserTest, TypeOfPlainFieldsIsNoQualifier) {
    parse("type P\n  x as integer\nend type\ndim shared y as integer\ny = P.x\n");
    EXPECT_EQ(errors(), "src.bas(5) error 42: Variable not declared, P\n");
}

}  // namespace
