// Variable initialisers: the ellipsis bound resolved from the values, and
// the errors of values that do not fit the shape of what they initialise.
#include "decl_fixture.hpp"

namespace {

using namespace decltest;

// The upper bound is the lower bound plus the number of values, less one: three values from 0 end
// at 2, and four values from 2 end at 5.
TEST_F(DeclFixture, EllipsisBoundsComeFromTheValues) {
    parse("DIM a(...) AS INTEGER = {1, 2, 3}\n"
          "DIM m(1, ...) AS INTEGER = {{1, 2}, {3, 4}}\n"
          "DIM b(2 TO ...) AS BYTE = {5, 6, 7, 8}\n");
    SYMBOL* a = var("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->var.dimtb[0].lower, 0);
    EXPECT_EQ(a->var.dimtb[0].upper, 2);
    SYMBOL* m = var("m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->var.dimtb[0].upper, 1);
    // Only the second dimension is open here, and its bound comes from the two values in each
    // inner brace pair.
    EXPECT_EQ(m->var.dimtb[1].upper, 1);
    SYMBOL* b = var("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->var.dimtb[0].lower, 2);
    EXPECT_EQ(b->var.dimtb[0].upper, 5);
}

struct InitErrorCase {
    const char* source;
    const char* errors;
};

class DeclInitErrors : public DeclFixture, public ::testing::WithParamInterface<InitErrorCase> {};

// The whole diagnostic text is compared, so a follow-up error after the expected one fails the row
// too.
TEST_P(DeclInitErrors, Reported) {
    parse(GetParam().source);
    EXPECT_EQ(errors(), GetParam().errors) << GetParam().source;
}

// The position of the error shows when the parser gives up. With bounds 1 TO 3 the third value
// fills the array, so the comma before the 4 is refused and a '}' expected; the third row of m(1,
// 1) fails in the same way.
const InitErrorCase kInitErrors[] = {
    {"DIM a(1 TO 3) AS INTEGER = {1, 2, 3, 4}\n", "t.bas(1) error 65: Expected '}', found ','\n"},
    {"DIM x AS INTEGER = {1}\n", "t.bas(1) error 63: Expected array\n"},
    {"DIM a(2) AS INTEGER = 5\n", "t.bas(1) error 64: Expected '{'\n"},
    {"DIM m(1, 1) AS INTEGER = {{1, 2}, {3, 4}, {5, 6}}\n", "t.bas(1) error 65: Expected '}', found ','\n"},
    {"TYPE P\n  x AS INTEGER\n  y AS INTEGER\nEND TYPE\nDIM p AS P = (1, 2, 3)\n",
     "t.bas(5) error 67: Too many expressions\n"},
    {"DIM a() AS INTEGER = {1}\n", "t.bas(1) error 75: Var-len arrays cannot be initialized, found '{'\n"},
    {"DIM x AS INTEGER =\n", "t.bas(1) error 9: Expected expression\n"},
};

INSTANTIATE_TEST_SUITE_P(Inits, DeclInitErrors, ::testing::ValuesIn(kInitErrors));

}  // namespace
