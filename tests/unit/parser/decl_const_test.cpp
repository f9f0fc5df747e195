// CONST and ENUM declarations: the constants made, their types and values,
// scopes and EXPLICIT, and the errors reported.
#include <string>

#include "decl_fixture.hpp"

namespace {

using namespace decltest;

// A type before the names holds for the whole list, so b is a LONG like a. A type after a name
// holds for that name only: c is a LONG, while d takes DOUBLE from its value 2.5.
TEST_F(DeclFixture, ConstTypesAndValues) {
    parse("CONST AS LONG a = 1, b = 2\n"
          "CONST c AS LONG = 1, d = 2.5\n"
          "CONST s = \"text\"\n"
          "CONST t AS STRING = \"more\"\n"
          "CONST p AS ZSTRING PTR = 0\n"
          "CONST e = 7 * 6\n");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(constant("a")->dtype, DTYPE_BASE_LONG);
    EXPECT_EQ(constant("b")->dtype, DTYPE_BASE_LONG);
    EXPECT_EQ(constant("b")->con.val.i, 2);
    EXPECT_EQ(constant("c")->dtype, DTYPE_BASE_LONG);
    EXPECT_EQ(constant("d")->dtype, DTYPE_BASE_DOUBLE);
    EXPECT_DOUBLE_EQ(constant("d")->con.val.f, 2.5);
    EXPECT_EQ(constant("s")->dtype, DTYPE_BASE_ZSTRING);
    // AS STRING does not change the type of a text constant: it is a ZSTRING, as without a type.
    EXPECT_EQ(constant("t")->dtype, DTYPE_BASE_ZSTRING);
    // The pointer depth is a count kept above the base type, here one level.
    EXPECT_EQ(constant("p")->dtype, DTYPE_BASE_ZSTRING | (1 << DTYPE_PTR_SHIFT));
    EXPECT_EQ(constant("e")->con.val.i, 42);
}

struct ConstErrorCase {
    const char* source;
    const char* errors;
    // Handed to parse as it is; the case with a type suffix on the name sets DIALECT_DEPRECATED.
    int64_t dialect = -1;
};

class DeclErrors : public DeclFixture, public ::testing::WithParamInterface<ConstErrorCase> {};

TEST_P(DeclErrors, Reported) {
    parse(GetParam().source, GetParam().dialect);
    EXPECT_EQ(errors(), GetParam().errors) << GetParam().source;
}

// Repeating a constant is an error even with the same value. A duplicate inside an ENUM does not
// end the block: B and END ENUM are still read without a further report. A missing END ENUM is
// reported on the line after the last one. The value 1.5 for an enum constant only gives a
// warning.
const ConstErrorCase kConstErrors[] = {
    {"CONST s AS INTEGER = \"x\"\n", "t.bas(1) error 24: Invalid data types\n"},
    {"CONST x AS ZSTRING = \"x\"\n", "t.bas(1) error 24: Invalid data types, found '='\n"},
    {"DIM v AS INTEGER\nCONST n = v\n", "t.bas(2) error 11: Expected constant, n\n"},
    {"CONST PRINT = 1\n", "t.bas(1) error 4: Duplicated definition, found 'PRINT'\n"},
    {"CONST a = 1\nCONST a = 1\n", "t.bas(2) error 4: Duplicated definition, a\n"},
    {"CONST a 1\n", "t.bas(1) error 10: Expected '='\n"},
    {"CONST a% AS LONG = 1\n", "t.bas(1) error 17: Syntax error, a\n", DIALECT_DEPRECATED},
    {"CONST 5 = 1\n", "t.bas(1) error 14: Expected identifier\n"},
    {"ENUM E\nEND ENUM\n", "t.bas(2) error 256: An ENUM, TYPE or UNION cannot be empty, found 'END'\n"},
    {"ENUM E\n  A\n  A\n  B\nEND ENUM\n", "t.bas(3) error 4: Duplicated definition, A\n"},
    {"ENUM E\n  A\n", "t.bas(3) error 74: Expected 'END ENUM'\n"},
    {"ENUM E\n  A = 1.5\nEND ENUM\n", "t.bas(2) warning 5(1): Implicit conversion, A\n"},
};

INSTANTIATE_TEST_SUITE_P(Const, DeclErrors, ::testing::ValuesIn(kConstErrors));

TEST_F(DeclFixture, ConstNamesAreKeptWhole) {
    // two names that share their first 127 characters stay two constants,
    // and each is found by its whole spelling
    std::string stem(127, 'k');
    parse("CONST " + stem + "a = 1\nCONST " + stem + "b = 2\n"
          "ENUM E\n  " + stem + "c = 3\n  " + stem + "d\nEND ENUM\n");
    EXPECT_EQ(errors(), "");
    SYMBOL* a = constant((stem + "a").c_str());
    SYMBOL* b = constant((stem + "b").c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->con.val.i, 1);
    EXPECT_EQ(b->con.val.i, 2);
    SYMBOL* e = find("E", SYMBOL_CLASS_ENUM);
    ASSERT_NE(e, nullptr);
    SYMBOL* d = constant((stem + "d").c_str(), e);
    ASSERT_NE(d, nullptr);
    // An ENUM constant without a value is one more than the one before it: c is 3, so d is 4.
    EXPECT_EQ(d->con.val.i, 4);
    // 127 characters of the stem and the one that tells the names apart.
    EXPECT_EQ(std::string(d->name).size(), 128u);
}

// Counting starts at 0 and goes on from the last given value: A is 0, B is set to 5 and C becomes
// 6. It works from negative values too, so Y after X = -2 is -1.
TEST_F(DeclFixture, EnumValuesAndScopes) {
    parse("ENUM E : A, B = 5, C : END ENUM\n"
          "ENUM F EXPLICIT\n  X = -2\n  Y\nEND ENUM\n"
          "ENUM\n  Anon1\n  Anon2\nEND ENUM\n");
    EXPECT_EQ(errors(), "");
    SYMBOL* e = find("E", SYMBOL_CLASS_ENUM);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(constant("A", e)->con.val.i, 0);
    EXPECT_EQ(constant("B", e)->con.val.i, 5);
    EXPECT_EQ(constant("C", e)->con.val.i, 6);
    // The constant's subtype leads back to its enum.
    EXPECT_EQ(constant("C", e)->subtype, e);
    // imported: C is found unqualified too, X only through F
    EXPECT_EQ(visible("C", SYMBOL_CLASS_CONST), constant("C", e));
    SYMBOL* f = find("F", SYMBOL_CLASS_ENUM);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(constant("Y", f)->con.val.i, -1);
    // EXPLICIT keeps the names inside F, so the unqualified lookup finds nothing.
    EXPECT_EQ(visible("Y", SYMBOL_CLASS_CONST), nullptr);
    // An ENUM without a name has nothing to qualify with, so its constants are found directly.
    EXPECT_EQ(visible("Anon2", SYMBOL_CLASS_CONST)->con.val.i, 1);
}

}  // namespace
