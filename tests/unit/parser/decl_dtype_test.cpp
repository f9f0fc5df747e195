// Data types as DIM declares them: the type word, its length
// and the errors of the forms that are refused.
#include "decl_fixture.hpp"

namespace {

using namespace decltest;

// One row is one DIM statement with the symbol it must leave behind. Rows with an expected error
// still name a type and length, because the variable is declared even then: INTEGER<24> reports
// error 310 and x stays a plain 8-byte INTEGER.
struct TypeCase {
    const char* typeText;     // what follows AS
    DTYPE dtype;
    int64_t length;       // -1: the pointer size
    const char* errors;   // expected diagnostics ("" none)
    // A negative value leaves the dialect alone, since parse() sets the language option only for
    // values of 0 and up.
    int64_t dialect = -1;
};

// Puts the level count in the pointer bits of the type, so ptrTo(DTYPE_BASE_INTEGER, 2) is INTEGER
// PTR PTR. The parts are joined with OR and do not add up, so base must not carry pointer levels
// of its own.
constexpr DTYPE ptrTo(DTYPE base, int64_t levels = 1) { return base | (levels << DTYPE_PTR_SHIFT); }

class DeclTypes : public DeclFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(DeclTypes, DeclareTheVariable) {
    const TypeCase& c = GetParam();
    parse(std::string("DIM x AS ") + c.typeText + "\n", c.dialect);
    SYMBOL* x = var("x");
    // Ends this test when x was not declared, before the lines below read through the pointer, and
    // prints the diagnostics that explain it.
    ASSERT_NE(x, nullptr) << errors();
    EXPECT_EQ(x->dtype, c.dtype) << c.typeText;
    // The pointer size is read from coreEnv after the parse, so the pointer rows hold no fixed
    // number.
    EXPECT_EQ(x->length, c.length < 0 ? coreEnv.pointerSize : c.length) << c.typeText;
    EXPECT_EQ(errors(), c.errors);
}

// Lengths are in bytes: STRING * 10 takes 11, ZSTRING * 10 takes 10 and WSTRING * 10 takes 40.
// Nine PTR words report error 274 and stop at 8 levels. The position of CONST decides which level
// it marks: CONST INTEGER PTR marks level 1, the value pointed to, while INTEGER CONST PTR marks
// level 0, the variable itself.
const TypeCase kTypes[] = {
    {"INTEGER", DTYPE_BASE_INTEGER, 8, ""},
    {"INTEGER<32>", DTYPE_BASE_LONG, 4, ""},
    {"UINTEGER<8>", DTYPE_BASE_UBYTE, 1, ""},
    {"INTEGER<64>", DTYPE_BASE_LONGINT, 8, ""},
    {"INTEGER<24>", DTYPE_BASE_INTEGER, 8, "t.bas(1) error 310: Invalid size\n"},
    {"UNSIGNED LONG", DTYPE_BASE_ULONG, 4, ""},
    {"UNSIGNED BYTE", DTYPE_BASE_UBYTE, 1, ""},
    {"UNSIGNED SINGLE", DTYPE_BASE_SINGLE, 4, "t.bas(1) error 17: Syntax error\n"},
    {"ZSTRING * 10", DTYPE_BASE_ZSTRING, 10, ""},
    {"STRING * 10", DTYPE_BASE_FIXSTRING, 11, ""},
    {"WSTRING * 10", DTYPE_BASE_WSTRING, 40, ""},
    {"ZSTRING * 0", DTYPE_BASE_ZSTRING, 1, "t.bas(1) error 17: Syntax error\n"},
    {"ZSTRING", ptrTo(DTYPE_BASE_ZSTRING), -1, "t.bas(1) error 28: Expected pointer\n"},
    {"ZSTRING PTR", ptrTo(DTYPE_BASE_ZSTRING), -1, ""},
    {"INTEGER PTR PTR", ptrTo(DTYPE_BASE_INTEGER, 2), -1, ""},
    {"CONST INTEGER PTR", ptrTo(DTYPE_BASE_INTEGER) | dtype_SetConstAt(0, 1), -1, ""},
    // a CONST variable needs an initialiser
    {"INTEGER CONST PTR", ptrTo(DTYPE_BASE_INTEGER) | dtype_SetConstAt(0, 0), -1,
     "t.bas(1) error 237: Expected initializer\n"},
    {"INTEGER PTR PTR PTR PTR PTR PTR PTR PTR PTR", ptrTo(DTYPE_BASE_INTEGER, 8), -1,
     "t.bas(1) error 274: Too many levels of pointer indirection\n"},
    {"INTEGER CONST", DTYPE_BASE_INTEGER, 8, "t.bas(1) error 273: Expected 'PTR' or 'POINTER', found 'CONST'\n"},
    {"ANY", ptrTo(DTYPE_BASE_ANY), -1, "t.bas(1) error 24: Invalid data types\n"},
    {"ANY PTR", ptrTo(DTYPE_BASE_ANY), -1, ""},
    {"SUB (BYVAL a AS INTEGER)", ptrTo(DTYPE_BASE_FUNCTION), -1, ""},
    {"FUNCTION () AS DOUBLE", ptrTo(DTYPE_BASE_FUNCTION), -1, ""},
    {"FUNCTION ()", ptrTo(DTYPE_BASE_FUNCTION), -1, "t.bas(1) error 68: Expected explicit result type\n"},
    // qb: INTEGER is SHORT
    {"INTEGER", DTYPE_BASE_SHORT, 2, "", DIALECT_QB},
    {"__UNSIGNED INTEGER", DTYPE_BASE_USHORT, 2, "", DIALECT_QB},
};

INSTANTIATE_TEST_SUITE_P(Types, DeclTypes, ::testing::ValuesIn(kTypes));

TEST_F(DeclFixture, TypeAliasesAndForwardReferences) {
    parse("TYPE AS INTEGER a1, a2\n"
          "TYPE b1 AS LONG, b2 AS SHORT\n"
          "TYPE n AS node PTR\n"
          "TYPE node\n"
          "  v AS INTEGER\n"
          "END TYPE\n"
          "TYPE self AS self PTR\n"
          "TYPE a1 AS INTEGER\n"
          "DIM p AS n\n"
          "DIM q AS self\n");
    // Also covers the second TYPE a1 AS INTEGER: repeating an alias with the same type is
    // accepted, while AliasErrors shows that a different type is not.
    EXPECT_EQ(errors(), "");
    SYMBOL* a2 = find("a2", SYMBOL_CLASS_TYPEDEF);
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->dtype, DTYPE_BASE_INTEGER);
    EXPECT_EQ(find("b2", SYMBOL_CLASS_TYPEDEF)->dtype, DTYPE_BASE_SHORT);
    SYMBOL* p = var("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->dtype, ptrTo(DTYPE_BASE_UDT));
    // The alias n was declared before node existed, so this checks that the forward reference was
    // resolved to the real record.
    EXPECT_EQ(p->subtype, type("node"));
    // An alias that points to itself has no record to resolve to and ends up as ANY PTR.
    EXPECT_EQ(var("q")->dtype, ptrTo(DTYPE_BASE_ANY));
}

TEST_F(DeclFixture, AliasErrors) {
    parse("TYPE a AS INTEGER\n"
          "TYPE a AS LONG\n"
          "UNION AS INTEGER x\n"
          "UNION u AS INTEGER\n"
          "TYPE m AS fwd\n"
          "DIM v AS m\n");
    EXPECT_EQ(errors(),
              "t.bas(2) error 4: Duplicated definition, a\n"
              "t.bas(3) error 14: Expected identifier, found 'AS'\n"
              "t.bas(4) error 17: Syntax error, found 'AS'\n"
              "t.bas(6) error 71: Incomplete type\n");
    EXPECT_NE(find("u", SYMBOL_CLASS_TYPEDEF), nullptr);
}

}  // namespace
