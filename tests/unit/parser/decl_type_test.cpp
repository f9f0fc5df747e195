// TYPE and UNION declarations: field offsets and sizes for a table of
// layouts, the FIELD alignments a C layout can reproduce, members and the
// errors of the body.
#include <string>
#include <utility>
#include <vector>

#include "decl_fixture.hpp"

namespace {

using namespace decltest;

// One record to lay out, with the offset expected for each named field and the total size, all in
// bytes.
struct LayoutCase {
    const char* body;                                 // lines between TYPE T [FIELD = n] and END TYPE
    // A header that begins with UNION replaces "TYPE T" altogether; it must still name the record
    // T, because the test looks it up by that name.
    const char* header;                               // after "TYPE T"
    std::vector<std::pair<const char*, int64_t>> offsets;
    // Includes the padding at the end: in the first row s ends at byte 18, and the size is rounded
    // up to 24 for the 8-byte alignment of d.
    int64_t size;
    const char* errors = "";
};

class DeclLayouts : public DeclFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DeclLayouts, Offsets) {
    const LayoutCase& c = GetParam();
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    bool isUnion = std::string(c.header).rfind("UNION", 0) == 0;
    std::string head = isUnion ? std::string(c.header) : "TYPE T" + std::string(c.header);
    // The END line is appended directly to the body, so each body must end with a line break.
    parse(head + "\n" + c.body + (isUnion ? "END UNION\n" : "END TYPE\n"));
    // A mismatch here does not end the test, so the layout is checked as well. The FIELD = 5 and
    // FIELD = 7 rows rely on the record being declared with the default alignment after error 310.
    EXPECT_EQ(errors(), c.errors);
    SYMBOL* t = type("T");
    ASSERT_NE(t, nullptr) << errors();
    for (const auto& [name, ofs] : c.offsets) {
        // field() walks just the member list of T, without descending. The members of anonymous
        // nested records are therefore expected in that list, with offsets counted from the start
        // of T.
        SYMBOL* f = field(t, name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->ofs, ofs) << name;
    }
    EXPECT_EQ(t->length, c.size);
}

// FIELD caps the alignment: with 4, the DOUBLE goes to offset 4 and the size is 12, not 16.
// Bitfields of 3 and 5 bits fit one 8-byte INTEGER, so both sit at 0 and the next field at 8; 3
// and 30 bits exceed the 32 of a LONG, so the second opens a new unit at 4. The array row places
// three LONGs at bytes 4 to 15, z at 16, and rounds 17 up to 20. In the tagged record the nested
// union aligns to 8 because of its DOUBLE, and tail follows at 16.
const LayoutCase kLayouts[] = {
    {"  b AS BYTE\n  d AS DOUBLE\n  s AS SHORT\n", "", {{"b", 0}, {"d", 8}, {"s", 16}}, 24},
    {"  b AS BYTE\n  l AS LONG\n", " FIELD = 1", {{"b", 0}, {"l", 1}}, 5},
    {"  b AS BYTE\n  l AS LONG\n", " FIELD = 2", {{"b", 0}, {"l", 2}}, 6},
    {"  b AS BYTE\n  d AS DOUBLE\n", " FIELD = 4", {{"b", 0}, {"d", 4}}, 12},
    {"  b AS BYTE\n  d AS DOUBLE\n", " FIELD = 8", {{"b", 0}, {"d", 8}}, 16},
    // 3 is taken as 2; 16 is the default
    {"  b AS BYTE\n  l AS LONG\n", " FIELD = 3", {{"b", 0}, {"l", 2}}, 6},
    {"  b AS BYTE\n  d AS DOUBLE\n", " FIELD = 16", {{"b", 0}, {"d", 8}}, 16},
    // no alignment that a C layout cannot reproduce: an error and the default
    {"  b AS BYTE\n  d AS DOUBLE\n", " FIELD = 5", {{"b", 0}, {"d", 8}}, 16, "t.bas(1) error 310: Invalid size\n"},
    {"  b AS BYTE\n  d AS DOUBLE\n", " FIELD = 7", {{"b", 0}, {"d", 8}}, 16, "t.bas(1) error 310: Invalid size\n"},
    // bitfields share their storage unit
    {"  a : 3 AS INTEGER\n  b : 5 AS INTEGER\n  c AS BYTE\n", "", {{"a", 0}, {"b", 0}, {"c", 8}}, 16},
    {"  a : 3 AS LONG\n  b : 30 AS LONG\n", "", {{"a", 0}, {"b", 4}}, 8},
    // nested records and arrays
    {"  p AS SHORT\n  arr(1 TO 3) AS LONG\n  z AS BYTE\n", "", {{"p", 0}, {"arr", 4}, {"z", 16}}, 20},
    // anonymous nested union and type
    {"  tag AS BYTE\n  UNION\n    i AS LONG\n    f AS DOUBLE\n  END UNION\n  tail AS SHORT\n", "",
     {{"tag", 0}, {"i", 8}, {"f", 8}, {"tail", 16}}, 24},
    {"  a AS LONG\n  b AS DOUBLE\n", "UNION T", {{"a", 0}, {"b", 0}}, 8},
    {"  a AS LONG\n  TYPE\n    x AS SHORT\n    y AS SHORT\n  END TYPE\n", "UNION T", {{"a", 0}, {"x", 0}, {"y", 2}}, 4},
    // a field list typed once, and fields named as keywords
    {"  AS SHORT a, b, c\n  END AS BYTE\n", "", {{"a", 0}, {"b", 2}, {"c", 4}, {"end", 6}}, 8},
};

INSTANTIATE_TEST_SUITE_P(Types, DeclLayouts, ::testing::ValuesIn(kLayouts));

struct TypeErrorCase {
    const char* source;
    const char* errors;
    int64_t dialect = -1;
};

class DeclTypeErrors : public DeclFixture, public ::testing::WithParamInterface<TypeErrorCase> {};

// Like the other error tables, this compares the exact text, so a row also proves that recovery
// adds no further messages.
TEST_P(DeclTypeErrors, Reported) {
    parse(GetParam().source, GetParam().dialect);
    EXPECT_EQ(errors(), GetParam().errors) << GetParam().source;
}

const TypeErrorCase kTypeErrors[] = {
    {"TYPE T\n  a AS INTEGER\nEND UNION\n", "t.bas(3) error 19: Expected 'END TYPE' or 'END UNION', found 'UNION'\n"},
    {"TYPE T\nEND TYPE\n", "t.bas(2) error 256: An ENUM, TYPE or UNION cannot be empty, found 'END'\n"},
    {"TYPE T\n  arr(2) : 3 AS INTEGER\nEND TYPE\n", "t.bas(2) error 17: Syntax error, found 'AS'\n"},
    {"TYPE T\n  a : 0 AS INTEGER\nEND TYPE\n", "t.bas(2) error 17: Syntax error, found 'AS'\n"},
    {"TYPE T\n  a : 40 AS LONG\nEND TYPE\n", "t.bas(2) error 78: Invalid bitfield\n"},
    {"TYPE T\n  me AS T\nEND TYPE\n", "t.bas(2) error 88: Recursive TYPE or UNION not allowed\n"},
    {"TYPE T\n  a AS INTEGER\n  a AS LONG\nEND TYPE\n", "t.bas(3) error 4: Duplicated definition, a\n"},
    {"TYPE T\n  PRIVATE\n  a AS INTEGER\nEND TYPE\n", "t.bas(2) error 203: Expected ':'\n"},
    {"UNION U\n  PUBLIC:\n  a AS INTEGER\nEND UNION\n", "t.bas(2) error 17: Syntax error, found 'PUBLIC'\n"},
    {"TYPE T\n  arr() AS INTEGER\nEND TYPE\n", "t.bas(2) error 9: Expected expression, found ')'\n"},
    {"TYPE T\n  a AS INTEGER\nEND TYPE\nTYPE T\n  b AS INTEGER\nEND TYPE\n", "t.bas(4) error 4: Duplicated definition, T\n"},
    {"TYPE T\n  a AS INTEGER\n", "t.bas(3) error 19: Expected 'END TYPE' or 'END UNION'\n"},
    {"TYPE T\n  a AS INTEGER\n  UNION\n    STATIC x AS INTEGER\n  END UNION\nEND TYPE\n",
     "t.bas(4) error 156: Static variable declared in anonymous UDT, found 'x'\n"
     "t.bas(5) error 256: An ENUM, TYPE or UNION cannot be empty, found 'END'\n"},
    {"TYPE Shape EXTENDS OBJECT\n  DECLARE ABSTRACT FUNCTION area() AS DOUBLE\nEND TYPE\n"
     "DIM s AS Shape\nDIM p AS Shape PTR\nSUB takes(BYVAL v AS Shape)\nEND SUB\n",
     "t.bas(4) error 306: UDT has unimplemented abstract methods\n"
     "t.bas(6) error 306: UDT has unimplemented abstract methods, found ')'\n"},
    {"TYPE T\n  a AS INTEGER = 1\nEND TYPE\n", "t.bas(2) error 146: Only valid in -lang zv or deprecated or zvlite, found '='\n",
     DIALECT_QB},
};

INSTANTIATE_TEST_SUITE_P(Types, DeclTypeErrors, ::testing::ValuesIn(kTypeErrors));

// Declares a two-level hierarchy with one member of nearly every kind, then checks where each is
// recorded: in the type's own scope, in its flags, or in the special lists for constructors and
// operators.
TEST_F(DeclFixture, TypeMembersAndInheritance) {
    parse("TYPE Shape EXTENDS OBJECT\n"
          "  DECLARE VIRTUAL FUNCTION area() AS DOUBLE\n"
          "  DECLARE ABSTRACT SUB draw()\n"
          "  k AS INTEGER\n"
          "END TYPE\n"
          "TYPE Child EXTENDS Shape\n"
          "  DECLARE CONSTRUCTOR()\n"
          "  DECLARE CONSTRUCTOR(BYVAL n AS INTEGER)\n"
          "  DECLARE SUB draw() OVERRIDE\n"
          "  DECLARE DESTRUCTOR()\n"
          "  DECLARE PROPERTY size() AS INTEGER\n"
          "  DECLARE PROPERTY size(BYVAL v AS INTEGER)\n"
          "  DECLARE OPERATOR += (BYVAL v AS INTEGER)\n"
          "  DECLARE STATIC SUB make()\n"
          "  STATIC count AS INTEGER\n"
          "  CONST LIMIT = 10\n"
          "  v AS INTEGER\n"
          "END TYPE\n"
          "DECLARE OPERATOR + (a AS Child, b AS Child) AS Child\n");
    EXPECT_EQ(errors(), "");
    SYMBOL* base = type("Shape");
    SYMBOL* child = type("Child");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(child, nullptr);
    // Child declares no virtual method with the VIRTUAL keyword; it has the vtable pointer through
    // Shape, which extends OBJECT.
    EXPECT_TRUE(child->state & SYM_STATE_HASVPTR);
    EXPECT_EQ(sym_IsDerivedFrom(child, base), 1);
    EXPECT_EQ(sym_UdtGetAbstractCount(base), 1);
    // Shape has one abstract method, draw. The override in Child brings the count to 0, without
    // which a variable of type Child would be refused with error 306.
    EXPECT_EQ(sym_UdtGetAbstractCount(child), 0);
    SYMBOL* area = find("area", SYMBOL_CLASS_PROC, base);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->pattrib & SYM_PROC_FLAGS_VIRTUAL);
    EXPECT_TRUE(area->pattrib & SYM_PROC_FLAGS_METHOD);
    SYMBOL* ctor = sym_UdtGetCtor(child);
    ASSERT_NE(ctor, nullptr);
    // The constructor without parameters is the default one, and is found separately from the
    // overload that takes n.
    EXPECT_NE(sym_UdtGetDefCtor(child), nullptr);
    EXPECT_NE(sym_UdtGetDtor(child), nullptr);
    // The two size declarations set different flags: the one with a result marks a getter, the one
    // with only a value parameter a setter.
    EXPECT_TRUE(child->udt.udtflags & SYM_UDTFLAGS_PROPGET);
    EXPECT_TRUE(child->udt.udtflags & SYM_UDTFLAGS_PROPSET);
    SYMBOL* make = find("make", SYMBOL_CLASS_PROC, child);
    ASSERT_NE(make, nullptr);
    EXPECT_TRUE(make->attrib & SYM_ATTR_STATIC);
    // A static procedure gets no instance, so it must not carry the method flag that area has.
    EXPECT_FALSE(make->pattrib & SYM_PROC_FLAGS_METHOD);
    SYMBOL* count = find("count", SYMBOL_CLASS_VAR, child);
    ASSERT_NE(count, nullptr);
    // A STATIC member is a variable in the type's scope, not a field. The line in the type only
    // declares it, hence the extern attribute.
    EXPECT_TRUE(count->attrib & SYM_ATTR_EXTERN);
    EXPECT_EQ(constant("LIMIT", child)->con.val.i, 10);
    // += belongs to the type and is looked up through child, while the + declared outside is
    // looked up with a null type.
    EXPECT_NE(sym_UdtGetOperator(child, AST_OP_ADD_SELF), nullptr);
    EXPECT_NE(sym_UdtGetOperator(nullptr, AST_OP_ADD), nullptr);
}

// All the refused prefixes share one source, so the test also checks that the parser recovers
// after each and goes on to the next line.
TEST_F(DeclFixture, MemberPrefixErrors) {
    parse("TYPE P\n"
          "  x AS INTEGER\n"
          "  DECLARE VIRTUAL SUB v()\n"
          "END TYPE\n"
          "TYPE Q EXTENDS OBJECT\n"
          "  DECLARE STATIC CONSTRUCTOR()\n"
          "  DECLARE CONST DESTRUCTOR()\n"
          "  DECLARE ABSTRACT CONSTRUCTOR(BYVAL a AS INTEGER)\n"
          "  DECLARE VIRTUAL DESTRUCTOR()\n"
          "  DECLARE SUB s() OVERRIDE\n"
          "END TYPE\n"
          "DECLARE CONSTRUCTOR foo()\n");
    EXPECT_EQ(errors(),
              "t.bas(3) error 221: Method declared VIRTUAL, but UDT does not extend OBJECT, found 'SUB'\n"
              "t.bas(6) error 213: Member cannot be static, found 'CONSTRUCTOR'\n"
              "t.bas(7) error 315: CONST used on destructor (not needed), found 'DESTRUCTOR'\n"
              "t.bas(8) error 210: Constructor declared ABSTRACT, found 'CONSTRUCTOR'\n"
              "t.bas(9) error 4: Duplicated definition\n"
              "t.bas(10) error 223: Not overriding any virtual method\n"
              "t.bas(12) error 17: Syntax error, found 'CONSTRUCTOR'\n");
}

}  // namespace
