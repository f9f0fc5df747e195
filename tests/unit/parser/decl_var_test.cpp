// Variable declarations: the DIM family's attributes, dimensions and
// re-declaration rules, DEFxxx and OPTION, and their errors.
#include <set>
#include <string>

#include "decl_fixture.hpp"

namespace {

using namespace decltest;

// Parses short declaration sources through DeclFixture, then inspects either the symbols they
// leave behind or the diagnostic text. Accepted forms are looked up with var() for their
// attributes, type, dimensions or length; rejected forms are rows of kVarErrors, which
// DeclVarErrors runs one by one. parse() has to come first in either path, because var() and
// errors() report its outcome. The last two tests declare things inside a procedure, one of them
// in a body that is discarded after an error.
TEST_F(DeclFixture, AttributesOfTheDimFamily) {
    parse("DIM a AS INTEGER\n"
          "DIM SHARED b AS DOUBLE\n"
          "DIM AS LONG c, d\n"
          "DIM e AS INTEGER, f AS STRING\n"
          "EXTERN g AS INTEGER\n"
          "DIM SHARED g AS INTEGER\n"
          "SUB s()\n"
          "  STATIC k AS INTEGER\n"
          "END SUB\n");
    EXPECT_EQ(errors(), "");
    EXPECT_TRUE(var("a")->attrib & SYM_ATTR_LOCAL);
    EXPECT_TRUE(var("b")->attrib & SYM_ATTR_SHARED);
    EXPECT_EQ(var("c")->dtype, DTYPE_BASE_LONG);
    EXPECT_EQ(var("d")->dtype, DTYPE_BASE_LONG);
    EXPECT_EQ(var("f")->dtype, DTYPE_BASE_STRING);
    SYMBOL* g = var("g");
    ASSERT_NE(g, nullptr);
    // The DIM SHARED completes the earlier EXTERN in the same symbol: the EXTERN bit goes and
    // PUBLIC takes its place, with no duplicate definition reported.
    EXPECT_FALSE(g->attrib & SYM_ATTR_EXTERN);
    EXPECT_TRUE(g->attrib & SYM_ATTR_PUBLIC);
}

TEST_F(DeclFixture, ArrayDimensions) {
    parse("DIM SHARED a(1 TO 2, 3 TO 4, 5, 6, 7, 8, 9, 10) AS BYTE\n"
          "DIM SHARED b(10) AS INTEGER\n"
          "DIM SHARED c() AS INTEGER\n"
          "DIM SHARED d(ANY, ANY) AS INTEGER\n");
    SYMBOL* a = var("a");
    ASSERT_NE(a, nullptr);
    // Eight is the most that is accepted; the row of kVarErrors with a ninth bound gets error 49.
    EXPECT_EQ(a->var.dims, 8);
    EXPECT_EQ(a->var.dimtb[0].lower, 1);
    EXPECT_EQ(a->var.dimtb[1].upper, 4);
    // A bare bound is an upper bound, so the third dimension, written 5, runs from 0 to 5.
    EXPECT_EQ(a->var.dimtb[2].lower, 0);
    EXPECT_EQ(a->var.dimtb[7].upper, 10);
    EXPECT_EQ(var("b")->var.dimtb[0].upper, 10);
    EXPECT_TRUE(var("c")->attrib & SYM_ATTR_DYNAMIC);
    // Empty parentheses leave even the number of dimensions open, stored as -1, while ANY, ANY
    // fixes the count at 2 and leaves only the bounds open. Both forms are dynamic.
    EXPECT_EQ(var("c")->var.dims, -1);
    EXPECT_TRUE(var("d")->attrib & SYM_ATTR_DYNAMIC);
    EXPECT_EQ(var("d")->var.dims, 2);
}

TEST_F(DeclFixture, ExternKeepsItsLengthOnAMismatch) {
    // This source also gives error 20 on its second line, which kVarErrors checks. Here only the
    // symbol matters: the length stays at the 10 of the EXTERN, yet the definition still clears
    // the EXTERN bit.
    parse("EXTERN s AS ZSTRING * 10\nDIM SHARED s AS ZSTRING * 20\n");
    SYMBOL* s = var("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->length, 10);
    EXPECT_FALSE(s->attrib & SYM_ATTR_EXTERN);
}

TEST_F(DeclFixture, OptionBaseSetsTheLowerBound) {
    // The dialect is needed because OPTION is refused with error 146 under the default one. The
    // base moves only the lower bound, so a(10) runs from 1 to 10 instead of 0 to 10.
    parse("OPTION BASE 1\nDIM SHARED a(10) AS INTEGER\n", DIALECT_DEPRECATED);
    EXPECT_EQ(errors(), "");
    ASSERT_NE(var("a"), nullptr);
    EXPECT_EQ(var("a")->var.dimtb[0].lower, 1);
    EXPECT_EQ(var("a")->var.dimtb[0].upper, 10);
}

TEST_F(DeclFixture, DefTypesInTheQbDialect) {
    // Order matters: DEFINT first covers every letter, then DEFSTR and DEFDBL override one letter
    // each. The first letter of a name decides, whatever its case, so sx is a string, dd a double,
    // and x keeps the 16-bit integer.
    parse("DEFINT A-Z\nDEFSTR S\nDEFDBL d\nDIM x\nDIM sx\nDIM dd\n", DIALECT_QB);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(var("x")->dtype, DTYPE_BASE_SHORT);
    EXPECT_EQ(var("sx")->dtype, DTYPE_BASE_STRING);
    EXPECT_EQ(var("dd")->dtype, DTYPE_BASE_DOUBLE);
}

struct VarErrorCase {
    const char* source;
    const char* errors;
    // Last in the struct so that a row can leave it out and pass -1 to parse(); rows that depend
    // on a dialect name it as their third value.
    int64_t dialect = -1;
};

class DeclVarErrors : public DeclFixture, public ::testing::WithParamInterface<VarErrorCase> {};

TEST_P(DeclVarErrors, Reported) {
    parse(GetParam().source, GetParam().dialect);
    // The whole text is compared, so a follow-on error fails the row just as a wrong message does.
    // The source is printed to tell which row failed.
    EXPECT_EQ(errors(), GetParam().errors) << GetParam().source;
}

// Line number, error number and the "found" token are all part of the match. The dialect can
// change the wording: OPTION EXPLICIT in the default dialect stops at 'OPTION', while OPTION GOSUB
// in the deprecated one gets as far as 'GOSUB' and names fewer dialects.
const VarErrorCase kVarErrors[] = {
    {"DIM x\n", "t.bas(1) error 147: Default types or suffixes are only valid in -lang deprecated or zvlite or qb\n"},
    {"DIM a AS INTEGER\nDIM a AS INTEGER\n", "t.bas(2) error 4: Duplicated definition, a\n"},
    {"DIM SHARED a(1 TO 2, 3 TO 4, 5, 6, 7, 8, 9, 10, 11) AS INTEGER\n",
     "t.bas(1) error 49: Too many array dimensions\n"},
    {"DIM SHARED a(5 TO 1) AS INTEGER\n", "t.bas(1) error 182: Invalid array subscript\n"},
    {"DIM SHARED a(... TO 5) AS INTEGER\n", "t.bas(1) error 282: Can't use ... as lower bound\n"},
    {"DIM SHARED a(...) AS INTEGER\n", "t.bas(1) error 281: Must have initializer with array with ellipsis bound, a\n"},
    {"DIM SHARED a(ANY, 5) AS INTEGER\n", "t.bas(1) error 94: Expected 'ANY'\n"},
    {"REDIM x\n", "t.bas(1) error 63: Expected array, x\n"},
    {"DIM BYREF r AS INTEGER\n", "t.bas(1) error 320: Reference not initialized, r\n"},
    {"DIM BYREF r(3) AS INTEGER\n", "t.bas(1) error 322: Array of references - not supported yet, found '('\n"},
    {"PRIVATE EXTERN x AS INTEGER\n",
     "t.bas(1) error 216: The PRIVATE and PUBLIC attributes are not allowed with REDIM, COMMON or EXTERN, found 'EXTERN'\n"},
    {"COMMON a(10) AS INTEGER\n", "t.bas(1) error 136: EXTERN or COMMON dynamic arrays cannot have initial bounds, found ')'\n"},
    {"EXTERN x AS INTEGER = 1\n", "t.bas(1) error 135: EXTERN or COMMON variables cannot be initialized, found '='\n"},
    {"EXTERN s AS ZSTRING * 10\nDIM SHARED s AS ZSTRING * 20\n", "t.bas(2) error 20: Type mismatch, s\n"},
    {"EXTERN x AS INTEGER\nDIM SHARED x AS LONG\n", "t.bas(2) error 4: Duplicated definition, x\n"},
    {"DIM SHARED s AS STRING = \"x\"\n", "t.bas(1) error 87: Var-len strings cannot be initialized\n"},
    {"DIM s AS STRING = ANY\n", "t.bas(1) error 24: Invalid data types, found 'ANY'\n"},
    {"DIM SHARED a(...) AS INTEGER = ANY\n", "t.bas(1) error 280: Can't use ANY as initializer in array with ellipsis bound, found 'ANY'\n"},
    {"VAR a(2) = 1\n", "t.bas(1) error 20: Type mismatch, found '('\n"},
    {"VAR w = 1\n", "t.bas(1) error 150: Auto variables are only valid in -lang zv, found 'VAR'\n", DIALECT_DEPRECATED},
    {"DEFINT A-Z\n", "t.bas(1) error 146: Only valid in -lang deprecated or zvlite or qb, found 'DEFINT'\n"},
    {"DEFLNG AB\n", "t.bas(1) error 16: Expected ',', found 'AB'\n", DIALECT_QB},
    {"OPTION EXPLICIT\n", "t.bas(1) error 146: Only valid in -lang deprecated or zvlite or qb, found 'OPTION'\n"},
    {"OPTION BASE x\n", "t.bas(1) error 17: Syntax error, found 'x'\n", DIALECT_DEPRECATED},
    {"OPTION GOSUB\n", "t.bas(1) error 146: Only valid in -lang zvlite or qb, found 'GOSUB'\n", DIALECT_DEPRECATED},
    {"OPTION NOKEYWORD s\n", "t.bas(1) error 14: Expected identifier, found 's'\n", DIALECT_DEPRECATED},
};

// The row count is taken from the array, so a new row becomes a test without further changes.
INSTANTIATE_TEST_SUITE_P(Vars, DeclVarErrors, ::testing::ValuesIn(kVarErrors));

}  // namespace

namespace {

using namespace decltest;

// The records of a discarded procedure body are given back once each: two
// symbols made afterwards are two records.
TEST_F(DeclFixture, DiscardedBodiesFreeTheirSymbolsOnce) {
    // The body holds an array, a dynamic string array and a type with a nested union, so that
    // several kinds of symbol have to be released. The unfinished PRINT supplies the error.
    parse("SUB f()\n"
          "  DIM q(5) AS INTEGER\n"
          "  DIM r() AS STRING\n"
          "  TYPE Local\n"
          "    a AS INTEGER\n"
          "    UNION\n"
          "      b AS INTEGER\n"
          "      c AS LONG\n"
          "    END UNION\n"
          "  END TYPE\n"
          "  PRINT (\n"
          "END SUB\n");
    EXPECT_NE(errors().find("error 9"), std::string::npos) << errors();
    // No record is released during the loop, so all 200 have to be distinct. One that had been
    // given back twice could be handed out twice, and the set would then hold only 199 addresses.
    std::set<SYMBOL*> made;
    for (int i = 0; i < 200; ++i) made.insert(sym_PreAddProc(nullptr));
    EXPECT_EQ(made.size(), 200u);
}

TEST_F(DeclFixture, TypeWithImplicitMembersInsideAProcedure) {
    parse("SUB s()\n  TYPE T\n    a AS STRING\n  END TYPE\nEND SUB\n");
    EXPECT_EQ(errors(),
              "t.bas(4) error 263: Objects with default [con|de]structors or methods are only allowed in the module "
              "level, S.T.constructor\n");
}

}  // namespace
