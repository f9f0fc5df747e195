// Procedure headers, prototypes and bodies: parameters with their modes,
// types and defaults, the matching of a definition against its DECLARE, and
// the errors of both.
#include <string>

#include "decl_fixture.hpp"

namespace {

using namespace decltest;

// The first prototype has one parameter for each way of choosing a mode: by default, by keyword,
// by array parentheses and with a default value.
TEST_F(DeclFixture, ParameterModesAndTypes) {
    parse("DECLARE SUB s(a AS INTEGER, b AS STRING, BYREF c AS INTEGER, BYVAL d AS DOUBLE, e() AS LONG, "
          "f AS INTEGER = 3)\n"
          "DECLARE FUNCTION v CDECL(BYVAL n AS INTEGER, ...) AS INTEGER\n"
          "DECLARE SUB noParens\n");
    EXPECT_EQ(errors(), "");
    SYMBOL* s = proc("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->proc.paramcount, 6);
    EXPECT_EQ(param(s, 0)->param.mode, SYM_PARAM_MODE_BYVAL);   // zv: by value for numbers
    EXPECT_EQ(param(s, 1)->param.mode, SYM_PARAM_MODE_BYREF);   // ... by reference for strings
    EXPECT_EQ(param(s, 2)->param.mode, SYM_PARAM_MODE_BYREF);
    EXPECT_EQ(param(s, 3)->param.mode, SYM_PARAM_MODE_BYVAL);
    EXPECT_EQ(param(s, 3)->dtype, DTYPE_BASE_DOUBLE);
    EXPECT_EQ(param(s, 4)->param.mode, SYM_PARAM_MODE_BYDESC);
    // Empty parentheses leave the number of dimensions open, which is stored as -1.
    EXPECT_EQ(param(s, 4)->param.dims, -1);
    EXPECT_NE(param(s, 5)->param.defval, nullptr);
    // Counts just the parameters with a default value, here f alone out of six.
    EXPECT_EQ(s->proc.optcount, 1);
    SYMBOL* v = proc("v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->proc.callconv, SYM_CALLCONV_CDECL);
    // The ellipsis is a parameter symbol of its own, at index 1 after n.
    EXPECT_EQ(param(v, 1)->param.mode, SYM_PARAM_MODE_VARARG);
    EXPECT_EQ(v->dtype, DTYPE_BASE_INTEGER);
    EXPECT_EQ(proc("noParens")->proc.paramcount, 0);
}

// The option stands between the two prototypes, so a is declared before it takes effect and b
// after it.
TEST_F(DeclFixture, OptionByvalInTheOlderDialects) {
    parse("DECLARE SUB a(x AS STRING)\nOPTION BYVAL\nDECLARE SUB b(x AS INTEGER)\n", DIALECT_DEPRECATED);
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(param(proc("a"), 0)->param.mode, SYM_PARAM_MODE_BYREF);
    EXPECT_EQ(param(proc("b"), 0)->param.mode, SYM_PARAM_MODE_BYVAL);
}

// A definition joins the symbol its DECLARE made, even when the parameter names differ; types,
// modes and count must agree, as the mismatch rows of kProcErrors show.
TEST_F(DeclFixture, DefinitionTakesThePrototypesNames) {
    parse("DECLARE SUB s(a AS INTEGER)\n"
          "SUB s(b AS INTEGER)\n"
          "END SUB\n"
          "DECLARE FUNCTION f(x AS ANY PTR) AS INTEGER\n"
          "FUNCTION f(y AS ANY PTR) AS INTEGER\n"
          "  FUNCTION = 1\n"
          "END FUNCTION\n");
    EXPECT_EQ(errors(), "");
    SYMBOL* s = proc("s");
    ASSERT_NE(s, nullptr);
    // The prototype wrote a and the definition b. The shared symbol must end up with b, the name
    // the body uses.
    EXPECT_STREQ(param(s, 0)->name, "b");
    // Set by the definition; it tells a procedure with a body from one that was only declared.
    EXPECT_TRUE(s->state & SYM_STATE_DEFINED);
}

// Row type of both kProcErrors and kMemberErrors. An empty errors string means the source must be
// accepted without any diagnostic, warnings included.
struct ProcErrorCase {
    const char* source;
    const char* errors;
    int64_t dialect = -1;
};

class DeclProcErrors : public DeclFixture, public ::testing::WithParamInterface<ProcErrorCase> {};

// Compares the complete text, so the order of the messages, the line numbers, the "found" token
// and the letter case of names (S() or s()) all count.
TEST_P(DeclProcErrors, Reported) {
    parse(GetParam().source, GetParam().dialect);
    EXPECT_EQ(errors(), GetParam().errors) << GetParam().source;
}

const ProcErrorCase kProcErrors[] = {
    // prototype mismatches
    {"DECLARE SUB s(a AS INTEGER)\nSUB s(b AS LONG)\nEND SUB\n",
     "t.bas(2) error 58: Type mismatch, at parameter 1 (b) of S()\n"},
    {"DECLARE FUNCTION f() AS INTEGER\nFUNCTION f() AS LONG\n  FUNCTION = 1\nEND FUNCTION\n",
     "t.bas(2) error 40: Return type here does not match DECLARE prototype\n"},
    {"DECLARE SUB s(a AS INTEGER)\nSUB s(a AS INTEGER, b AS INTEGER)\nEND SUB\n",
     "t.bas(2) error 1: Argument count mismatch\n"},
    {"DECLARE SUB s(BYVAL a AS INTEGER)\nSUB s(BYREF a AS INTEGER)\nEND SUB\n",
     "t.bas(2) error 58: Type mismatch, at parameter 1 (a) of S()\n"},
    // duplicates
    {"SUB s()\nEND SUB\nSUB s()\nEND SUB\n", "t.bas(3) error 4: Duplicated definition\n"},
    {"DECLARE SUB s()\nDECLARE SUB s()\n", "t.bas(2) error 4: Duplicated definition\n"},
    // bodies
    {"SUB s()\n", "t.bas(2) error 125: Expected 'END SUB'\n"},
    {"FUNCTION f() AS INTEGER\n  FUNCTION = 1\nEND SUB\n", "t.bas(3) error 126: Expected 'END FUNCTION', found 'SUB'\n"},
    {"FUNCTION f() AS INTEGER\nEND FUNCTION\n", "t.bas(2) warning 13(1): Function result was not explicitly set\n"},
    {"END SUB\n", "t.bas(1) error 112: END SUB or FUNCTION without SUB or FUNCTION, found 'END'\n"},
    {"SUB outer()\n  SUB inner()\n  END SUB\nEND SUB\n", "t.bas(2) error 61: Illegal inside functions\n"},
    {"SUB s()\n  DECLARE SUB t()\nEND SUB\n", "t.bas(2) error 61: Illegal inside functions\n"},
    // parameters
    {"DECLARE SUB s(...)\n", "t.bas(1) error 313: the first parameter in a procedure may not be vararg, found ')'\n"},
    {"DECLARE SUB s STDCALL (a AS INTEGER, ...)\n",
     "t.bas(1) error 312: vararg parameters are only allowed in CDECL procedures, found ')'\n"},
    {"DECLARE SUB s(BYVAL a() AS INTEGER)\n", "t.bas(1) error 59: Illegal specification, at parameter 1 (a) of s()\n"},
    {"SUB s(BYVAL z AS ZSTRING * 4)\nEND SUB\n", "t.bas(1) error 59: Illegal specification, at parameter 1 (z) of s()\n"},
    {"SUB s(x AS ANY)\nEND SUB\n", "t.bas(1) error 59: Illegal specification, at parameter 1 (x) of s()\n"},
    // a record whose name has a dot in it: refused in definitions, not in prototypes or behind a pointer
    {"TYPE my.rec\n  x AS INTEGER\nEND TYPE\nDECLARE SUB p(r AS my.rec)\nSUB p(r AS my.rec)\nEND SUB\n"
     "SUB q(r AS my.rec __PTR)\nEND SUB\n",
     "t.bas(5) error 59: Illegal specification, at parameter 1 (r) of p()\n", DIALECT_QB},
    {"NAMESPACE ns\n  TYPE T\n    x AS INTEGER\n  END TYPE\nEND NAMESPACE\nSUB p(r AS ns.T)\nEND SUB\n", ""},
    {"SUB s(x)\nEND SUB\n", "t.bas(1) error 147: Default types or suffixes are only valid in -lang deprecated or "
                           "zvlite or qb, found ')'\n"},
    {"DIM SHARED g AS INTEGER\nSUB s()\n  DIM l AS INTEGER\nEND SUB\n", ""},
    {"FUNCTION f() AS ZSTRING * 4\n  FUNCTION = \"\"\nEND FUNCTION\n",
     "t.bas(1) error 55: Fixed-len strings cannot be returned from functions\n"},
    {"FUNCTION f() AS STRING * 4\n  FUNCTION = \"\"\nEND FUNCTION\n",
     "t.bas(1) error 55: Fixed-len strings cannot be returned from functions\n"},
    {"FUNCTION f()\n  FUNCTION = 1\nEND FUNCTION\n",
     "t.bas(1) error 147: Default types or suffixes are only valid in -lang deprecated or zvlite or qb\n"},
    // members outside types
    {"DECLARE CONSTRUCTOR()\n", "t.bas(1) error 17: Syntax error, found 'CONSTRUCTOR'\n"},
    {"CONSTRUCTOR foo()\nEND CONSTRUCTOR\n", "t.bas(1) error 160: Expected class or UDT identifier, found 'foo'\n"},
    {"DECLARE OPERATOR + (a AS INTEGER, b AS INTEGER) AS INTEGER\n",
     "t.bas(1) error 137: At least one parameter must be a user-defined type, at parameter 2\n"},
    // module constructors
    {"SUB init CONSTRUCTOR 100\nEND SUB\n", "t.bas(1) error 189: Invalid priority attribute\n"},
    {"SUB init(x AS INTEGER) CONSTRUCTOR\nEND SUB\n", "t.bas(1) error 1: Argument count mismatch, before 'CONSTRUCTOR'\n"},
};

INSTANTIATE_TEST_SUITE_P(Procs, DeclProcErrors, ::testing::ValuesIn(kProcErrors));

// Together with the row in kProcErrors that refuses 100, this fixes the lower edge of the
// priorities: 101 is the first one accepted.
TEST_F(DeclFixture, ModuleConstructorPriority) {
    parse("SUB init CONSTRUCTOR 101\nEND SUB\n");
    EXPECT_EQ(errors(), "");
    SYMBOL* init = proc("init");
    ASSERT_NE(init, nullptr);
    EXPECT_TRUE(init->state & SYM_STATE_MODULECTOR);
    // The priority is kept in the procedure's extension record, not in the symbol itself.
    EXPECT_EQ(sym_ProcGetExt(init)->priority, 101);
}

}  // namespace

namespace {

using namespace decltest;

const ProcErrorCase kMemberErrors[] = {
    // operator declarations
    // CAST operators are told apart by their result: each definition joins its own declaration
    {"TYPE V\n  x AS DOUBLE\n  DECLARE OPERATOR CAST() AS INTEGER\n  DECLARE OPERATOR CAST() AS STRING\n"
     "  DECLARE OPERATOR CAST() AS STRING\nEND TYPE\n"
     "OPERATOR V.CAST() AS INTEGER\n  RETURN 4\nEND OPERATOR\nOPERATOR V.CAST() AS STRING\n  RETURN \"s\"\nEND OPERATOR\n"
     "OPERATOR V.CAST() AS DOUBLE\n  RETURN 1\nEND OPERATOR\nOPERATOR V.CAST() AS STRING\n  RETURN \"t\"\nEND OPERATOR\n",
     "t.bas(5) error 4: Duplicated definition\n"
     "t.bas(13) error 158: Declaration outside the original namespace or class\n"
     "t.bas(16) error 4: Duplicated definition\n"},
    {"TYPE T\n  a AS INTEGER\n  DECLARE OPERATOR CAST() AS T\nEND TYPE\n",
     "t.bas(3) error 140: Parameter and result can't be of the same type\n"},
    {"TYPE T\n  a AS INTEGER\n  DECLARE OPERATOR NEXT(BYREF c AS T) AS LONG\nEND TYPE\n",
     "t.bas(3) error 141: Invalid result type for this operator\n"},
    {"TYPE T\n  a AS INTEGER\n  DECLARE OPERATOR NEXT(BYREF c AS T) AS INTEGER\nEND TYPE\n", ""},
    // an operator-assignment has no result: AS is left over
    {"TYPE T\n  a AS INTEGER\n  DECLARE OPERATOR += (BYVAL v AS INTEGER) AS INTEGER\nEND TYPE\n",
     "t.bas(3) error 3: Expected End-of-Line, found 'AS'\n"},
    {"TYPE T\n  a AS INTEGER\n  DECLARE OPERATOR LET(BYVAL v AS T)\nEND TYPE\n",
     "t.bas(3) error 271: Cloning operators (LET, Copy constructors) can't take a byval arg of the parent's type\n"},
    {"TYPE T\n  a AS INTEGER\nEND TYPE\nDECLARE OPERATOR + (a AS T, b AS T)\n",
     "t.bas(4) error 68: Expected explicit result type\n"},
    {"DECLARE OPERATOR ANDALSO (a AS INTEGER, b AS INTEGER) AS INTEGER\n",
     "t.bas(1) error 157: Expected operator, found '('\n"},
    // properties
    {"TYPE T\n  a AS INTEGER\n  DECLARE PROPERTY p(BYVAL i AS INTEGER, BYVAL j AS INTEGER) AS INTEGER\nEND TYPE\n",
     "t.bas(3) error 190: PROPERTY GET should have no parameter, or just one if indexed\n"},
    {"TYPE T\n  a AS INTEGER\n  DECLARE PROPERTY p()\nEND TYPE\n",
     "t.bas(3) error 191: PROPERTY SET should have one parameter, or just two if indexed\n"},
    // a definition against its declaration
    {"TYPE T\n  a AS INTEGER\n  DECLARE SUB m()\nEND TYPE\nSTATIC SUB T.m()\nEND SUB\n",
     "t.bas(5) error 217: STATIC used here, but not the in the DECLARE statement\n"},
    {"DECLARE SUB s CDECL()\nSUB s STDCALL()\nEND SUB\n",
     "t.bas(2) error 41: Calling convention does not match DECLARE prototype\n"},
    {"DECLARE SUB s ALIAS \"one\"()\nSUB s ALIAS \"two\"()\nEND SUB\n",
     "t.bas(2) error 311: ALIAS name here does not match ALIAS given in DECLARE prototype \"two\"\n"},
    {"TYPE S EXTENDS OBJECT\n  DECLARE ABSTRACT SUB a()\nEND TYPE\nSUB S.a()\nEND SUB\n",
     "t.bas(4) error 224: Implemented body for an ABSTRACT method\n"},
    {"TYPE T\n  a AS INTEGER\n  DECLARE SUB m()\nEND TYPE\nSUB T.other()\nEND SUB\n",
     "t.bas(5) error 158: Declaration outside the original namespace or class\n"},
    // headers
    {"SUB s ALIAS \"\"()\nEND SUB\n", "t.bas(1) error 304: ALIAS name string is empty, found '('\n"},
    {"DECLARE SUB s LIB \"\"()\n", "t.bas(1) error 305: LIB name string is empty\n"},
    {"DECLARE SUB s(BYVAL f AS SUB(BYVAL g AS SUB(BYVAL h AS SUB(BYVAL i AS SUB(BYVAL j AS SUB(BYVAL k AS "
     "SUB(BYVAL l AS SUB(BYVAL m AS SUB(BYVAL n AS SUB())))))))))\n",
     "t.bas(1) error 27: Recursion level too deep, found 'n'\n"},
    {"DECLARE SUB s(BYREF x AS INTEGER)\nSUB s(BYREF x AS INTEGER)\nEND SUB\nSUB t EXPORT\nEND SUB\n", ""},
};

// A second table for the same test body. The prefix has to differ from Procs, because GoogleTest
// builds the test names from the prefix and the suite name.
INSTANTIATE_TEST_SUITE_P(Members, DeclProcErrors, ::testing::ValuesIn(kMemberErrors));

// 65 LONGINT parameters of 8 bytes each, passed by value, make 520 bytes of arguments. The
// prototype is still accepted, with a warning as its only diagnostic.
TEST_F(DeclFixture, ManyLargeParametersWarn) {
    std::string list;
    // Builds "BYVAL p0 AS LONGINT, BYVAL p1 AS LONGINT" and so on. The separator is left out for i
    // = 0, and the index keeps the names distinct.
    for (int i = 0; i < 65; ++i) list += (i ? ", BYVAL p" : "BYVAL p") + std::to_string(i) + " AS LONGINT";
    parse("DECLARE SUB s(" + list + ")\n");
    // Warnings arrive in the same captured text as errors, so errors() returns them as well.
    EXPECT_EQ(errors(),
              "t.bas(1) warning 18(2): The length of the parameters list is too large, consider passing UDT's BYREF, "
              "s\n");
}

// The header N.T.get has to be resolved through a namespace and then a type, and the body reads
// the field v without naming its instance.
TEST_F(DeclFixture, QualifiedMembersOfANamespacedType) {
    parse("NAMESPACE N\n"
          "  TYPE T\n"
          "    v AS INTEGER\n"
          "    DECLARE FUNCTION get() AS INTEGER\n"
          "  END TYPE\n"
          "END NAMESPACE\n"
          "FUNCTION N.T.get() AS INTEGER\n"
          "  FUNCTION = v\n"
          "END FUNCTION\n");
    EXPECT_EQ(errors(), "");
    SYMBOL* n = find("N", SYMBOL_CLASS_NAMESPACE);
    ASSERT_NE(n, nullptr);
    // type() looks only in the global namespace, so T has to be searched for in n.
    SYMBOL* t = find("T", SYMBOL_CLASS_STRUCT, n);
    ASSERT_NE(t, nullptr);
    // A record also serves as the scope of its members, so it can be passed where find() takes a
    // namespace.
    SYMBOL* get = find("get", SYMBOL_CLASS_PROC, t);
    ASSERT_NE(get, nullptr);
    // The flag is on the symbol declared inside TYPE T, which shows that the outside body was
    // attached to that declaration.
    EXPECT_TRUE(get->state & SYM_STATE_DEFINED);
}

}  // namespace
