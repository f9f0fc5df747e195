// Constants and literals: named constants and their redefinition, literal
// variables shared by value, value texts and the source text of literals.
#include <cmath>

#include "core/util.hpp"
#include "sym_fixture.hpp"

using namespace symtest;

namespace {

// Adds no members of its own. The tests work on the inherited fixture and call restart() where a
// case needs another target or a fresh symbol table.
class SymConst : public SymTableTest {};

// Lets a test write an escape as plain text, such as a\\tb in C++ source, and get the marked form
// that sym_AddStringLiteral takes. The length and unicode results are dropped, because the text is
// later added with length -1.
std::string marked(const char* source) {
    int64_t length;
    bool unicode;
    return util_ProcessEscapes(source, length, unicode);
}

// Sharing is checked by pointer identity: the second call either returns the variable of the first
// or makes a new one.
TEST_F(SymConst, StringLiteralsAreSharedByText) {
    // These two sit on either side of the sharing limit. Two literals of 122 characters give one
    // variable, while two of 123 give separate variables even though their texts are equal.
    const std::string a122(122, 'a'), a123(123, 'a');
    struct Case {
        std::string first, second;
        bool shared;
    } cases[] = {
        {"hello", "hello", true}, {"Hello", "hello", false}, {"", "", true},
        {a122, a122, true},       {a123, a123, false},       {"x", "y", false},
    };
    for (const Case& c : cases) {
        SYMBOL* s1 = sym_AddStringLiteral(c.first.c_str(), -1);
        SYMBOL* s2 = sym_AddStringLiteral(c.second.c_str(), -1);
        EXPECT_EQ(s1 == s2, c.shared) << c.first << " / " << c.second;
        EXPECT_STREQ(s1->var.text, c.first.c_str());
        // The length includes the terminator, so "hello" gives 6 and the empty text gives 1.
        EXPECT_EQ(s1->length, static_cast<int64_t>(c.first.size()) + 1);
    }
}

TEST_F(SymConst, StringLiteralRecord) {
    // declared inside a namespace and a procedure body, still a global variable
    SYMBOL* ns = makeContainer("n", SYMBOL_CLASS_NAMESPACE);
    Entered saved = enter(ns);
    // A nonzero depth is needed here, or the later check that the literal has scope 0 would hold
    // for any symbol created at the outer level.
    coreEnv.scopeDepth = 2;
    SYMBOL* lit = sym_AddStringLiteral("abc", -1);
    // The text holds two bytes, the marker and the letter, but stands for one character. The
    // explicit length 1 therefore gives 2 with the terminator, where counting bytes would give 3.
    SYMBOL* sized = sym_AddStringLiteral("\x1b" "n", 1);   // marked text of one character
    coreEnv.scopeDepth = 0;
    leave(ns, saved);
    EXPECT_EQ(lit->cls, SYMBOL_CLASS_VAR);
    EXPECT_EQ(lit->attrib, SYM_ATTR_SHARED | SYM_ATTR_LITERAL | SYM_ATTR_CONST);
    EXPECT_EQ(lit->dtype, DTYPE(DTYPE_BASE_ZSTRING));
    EXPECT_EQ(lit->scope, 0);
    EXPECT_STREQ(lit->name, "{zvsc}abc");
    EXPECT_STREQ(lit->alias, "tmp$0");
    EXPECT_EQ(lit->symtb, &sym_GlobalNamespace()->ns.members);
    EXPECT_EQ(lit->hashtb, &sym_GlobalNamespace()->ns.memberhash);
    EXPECT_EQ(sized->length, 2);
    dropContainer(ns);
}

// Each text is added twice. At 15 characters both calls return one variable, at 16 each call makes
// its own, and the stored text has to be whole in either case.
TEST_F(SymConst, WideLiteralsAreSharedUpToFifteenCharacters) {
    struct Case {
        std::u32string text;
        bool shared;
    } cases[] = {
        {U"wide", true},
        {std::u32string(15, U'w'), true},
        {std::u32string(16, U'w'), false},
        {U"", true},
    };
    for (const Case& c : cases) {
        SYMBOL* s1 = sym_AddWstringLiteral(c.text.c_str(), -1);
        SYMBOL* s2 = sym_AddWstringLiteral(c.text.c_str(), -1);
        EXPECT_EQ(s1 == s2, c.shared) << c.text.size();
        EXPECT_EQ(std::u32string(s1->var.wtext), c.text);
        // Four bytes per character on this target, terminator included: "wide" takes (4 + 1) * 4 =
        // 20 bytes and the empty text takes 4.
        EXPECT_EQ(s1->length, static_cast<int64_t>(c.text.size() + 1) * 4);
    }
}

// Different wide literals never share a variable, on any wide-character
// size: names are neither cut nor reduced to the target's character width.
TEST_F(SymConst, DifferentWideLiteralsNeverShare) {
    // Fifteen is the longest length that is still shared, and U+10FFFF is the highest code point,
    // so this text needs the longest name. The second text differs in its last character alone, so
    // a name cut anywhere would merge the two.
    const std::u32string high15(15, U'\x10FFFF');
    std::u32string high15b = high15;
    high15b.back() = U'\x10FFFE';
    // The pairs would collide if names were reduced to the target's width. With 2 bytes, 0x10041
    // would become 0x0041, which is "A"; with 1 byte, 0x141 would become 0x41, again "A". The
    // backslash pair and the marked pair differ in their last character only.
    struct Case {
        Target target;
        int64_t wcharSize;
        std::u32string a, b;
    } cases[] = {
        {{TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC}, 4, high15, high15b},
        {{TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC}, 4, std::u32string(15, U'\\'),
         std::u32string(14, U'\\') + U'/'},
        {{TARGET_OS_WIN32, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC}, 2, U"A", U"\x10041"},
        {{TARGET_OS_WIN32, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC}, 2, high15, high15b},
        {{TARGET_OS_DOS, TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS}, 1, U"A", U"\x141"},
        {{TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC}, 4, U"\x1b" U"101", U"\x1b" U"102"},
    };
    for (const Case& c : cases) {
        // The wide-character size belongs to the target, so each case starts again. Symbols from
        // an earlier case must not be used after this.
        restart(c.target);
        SYMBOL* sa = sym_AddWstringLiteral(c.a.c_str(), -1);
        SYMBOL* sb = sym_AddWstringLiteral(c.b.c_str(), -1);
        EXPECT_NE(sa, sb) << c.wcharSize;
        EXPECT_EQ(std::u32string(sb->var.wtext), c.b);
        // Each element of the source text counts as one character, even where it is wider than the
        // target's. Fifteen times U+10FFFF gives 16 * 4 = 64 bytes on Linux and 16 * 2 = 32 on
        // Windows. With length -1 the marker counts too, so the marked 101 gives (4 + 1) * 4 = 20.
        EXPECT_EQ(sa->length, static_cast<int64_t>(c.a.size() + 1) * c.wcharSize);
        // each is found again under its own name
        EXPECT_EQ(sym_AddWstringLiteral(c.a.c_str(), -1), sa);
        EXPECT_EQ(sym_AddWstringLiteral(c.b.c_str(), -1), sb);
    }
}

// A numeric literal is found by its text together with its type. "1.5" as double and as single are
// therefore two variables, of 8 and 4 bytes.
TEST_F(SymConst, NumericLiteralsAreSharedByTextAndType) {
    SYMBOL* d1 = sym_AddNumLiteralVar("1.5", DTYPE_BASE_DOUBLE);
    EXPECT_EQ(sym_AddNumLiteralVar("1.5", DTYPE_BASE_DOUBLE), d1);
    EXPECT_STREQ(d1->name, "{zvnc}1.5");
    EXPECT_STREQ(d1->var.text, "1.5");
    EXPECT_EQ(d1->length, 8);
    SYMBOL* s1 = sym_AddNumLiteralVar("1.5", DTYPE_BASE_SINGLE);
    EXPECT_NE(s1, d1);
    EXPECT_EQ(s1->length, 4);

    // The initialisers create the literals while the array is built. Floats become the hex text of
    // their IEEE bits: 1.0 is 0x3FF0000000000000 as double and 0x3F800000 as single. Integers are
    // cut or padded to the size of the type, so 0x123456789ABCDEF0 as long keeps its low four
    // bytes, 0x9ABCDEF0, and 0xAB as integer gets 16 digits.
    struct Case {
        SYMBOL* sym;
        const char* text;
        DTYPE dtype;
    } cases[] = {
        {sym_AddFloatLiteralVar(1.0, DTYPE_BASE_DOUBLE), "0x3FF0000000000000", DTYPE_BASE_DOUBLE},
        {sym_AddFloatLiteralVar(1.0, DTYPE_BASE_SINGLE), "0x3F800000", DTYPE_BASE_SINGLE},
        {sym_AddHexLiteralVar(0x3FF0000000000000u, DTYPE_BASE_LONGINT), "0x3FF0000000000000", DTYPE_BASE_LONGINT},
        {sym_AddHexLiteralVar(0x123456789ABCDEF0u, DTYPE_BASE_LONG), "0x9ABCDEF0", DTYPE_BASE_LONG},
        {sym_AddHexLiteralVar(0xABu, DTYPE_BASE_INTEGER), "0x00000000000000AB", DTYPE_BASE_INTEGER},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.sym->var.text, c.text);
        EXPECT_EQ(c.sym->dtype, c.dtype);
    }
    // the same bits as double and as longint: two literals of their own type
    EXPECT_NE(cases[0].sym, cases[2].sym);
    EXPECT_EQ(sym_AddFloatLiteralVar(1.0, DTYPE_BASE_DOUBLE), cases[0].sym);
}

TEST_F(SymConst, ConstantsAndTheirValueTexts) {
    // Added first because the string constants below hold a pointer to this variable instead of a
    // text of their own.
    SYMBOL* lit = sym_AddStringLiteral("text", -1);
    // The type decides how the same bits are printed. The value -1 reads as 18446744073709551615
    // for ulongint and for a pointer, but as -1 for boolean. A single of 0.1 prints as "0.1",
    // without the extra digits that widening it to double would show.
    struct Case {
        const char* name;
        DTYPE dtype;
        SYM_CONSTVAL value;
        const char* text;
    } cases[] = {
        {"neg", DTYPE_BASE_INTEGER, sym_ConstValInt(-5), "-5"},
        {"big", DTYPE_BASE_ULONGINT, sym_ConstValInt(-1), "18446744073709551615"},
        {"ul", DTYPE_BASE_ULONG, sym_ConstValInt(4294967295), "4294967295"},
        {"yes", DTYPE_BASE_BOOLEAN, sym_ConstValInt(-1), "-1"},
        {"half", DTYPE_BASE_DOUBLE, sym_ConstValFloat(1.5), "1.5"},
        {"third", DTYPE_BASE_DOUBLE, sym_ConstValFloat(1.0 / 3), "0.3333333333333333"},
        {"huge", DTYPE_BASE_DOUBLE, sym_ConstValFloat(1e300), "1e+300"},
        {"tenth", DTYPE_BASE_SINGLE, sym_ConstValFloat(0.1), "0.1"},
        {"s1", DTYPE_BASE_STRING, sym_ConstValStr(lit), "text"},
        {"z1", DTYPE_BASE_ZSTRING, sym_ConstValStr(lit), "text"},
        {"p", dtype_Make(DTYPE_BASE_ANY, 1), sym_ConstValInt(-1), "18446744073709551615"},
    };
    for (const Case& c : cases) {
        SYMBOL* k = sym_AddConst(c.name, c.dtype, nullptr, c.value, 0);
        ASSERT_NE(k, nullptr) << c.name;
        EXPECT_EQ(k->cls, SYMBOL_CLASS_CONST);
        EXPECT_EQ(sym_ConstValueText(k), c.text) << c.name;
    }
    // The name is taken by the first row of the table, so a plain add returns null instead of
    // replacing the value.
    EXPECT_EQ(sym_AddConst("neg", DTYPE_BASE_INTEGER, nullptr, sym_ConstValInt(1), 0), nullptr);

    // Bit 9 is the const bit of the outermost level. The clone is expected to lose it from its
    // type, while SYM_ATTR_CONST stays in the attributes.
    SYMBOL* orig = sym_AddConst("c", DTYPE_BASE_INTEGER | (DTYPE(1) << 9), nullptr, sym_ConstValInt(7),
                                SYM_ATTR_CONST);
    SYMBOL* copy = sym_CloneConst(orig);
    // The clone has no name and no hash entry, so lookups cannot find it, and whoever made it has
    // to delete it.
    EXPECT_EQ(copy->name, nullptr);
    EXPECT_EQ(copy->hashitem, nullptr);
    EXPECT_EQ(copy->dtype, DTYPE(DTYPE_BASE_INTEGER));
    EXPECT_EQ(copy->con.val.i, 7);
    EXPECT_EQ(copy->attrib, SYM_ATTR_CONST);
    sym_DeleteConst(copy);
    sym_DeleteConst(nullptr);
    // deleting a string constant leaves its literal variable alone
    SYMBOL* strConst = sym_LookupByClass(sym_GlobalNamespace(), "S1", SYMBOL_CLASS_CONST, true, false);
    sym_DeleteConst(strConst);
    // Getting the same pointer back shows that the literal is still in the table. The constant z1
    // refers to it as well.
    EXPECT_EQ(sym_AddStringLiteral("text", -1), lit);
}

TEST_F(SymConst, RedefiningBuiltInAndUserConstants) {
    enum Outcome { KEEPS_BUILTIN, REPLACES, FAILS };
    // A built-in gives way when type or value differs: FALSE as boolean 0 is the same definition,
    // false as integer 0 has another type, and TRUE as boolean 1 has another value. A user
    // constant cannot be redefined, not even with the type and value it already has.
    struct Case {
        const char* name;
        DTYPE dtype;
        int64_t value;
        Outcome outcome;
    } cases[] = {
        {"FALSE", DTYPE_BASE_BOOLEAN, 0, KEEPS_BUILTIN},
        {"false", DTYPE_BASE_INTEGER, 0, REPLACES},
        {"TRUE", DTYPE_BASE_BOOLEAN, 1, REPLACES},
        {"USER", DTYPE_BASE_INTEGER, 3, FAILS},
    };
    for (const Case& c : cases) {
        // Starts from untouched built-ins, since an earlier case may have replaced one or cleared
        // its overridable state.
        restart(Target{});
        SYMBOL* user = sym_AddOrRedefineConst("user", DTYPE_BASE_INTEGER, nullptr, sym_ConstValInt(3), 0);
        ASSERT_NE(user, nullptr);
        SYMBOL* before = sym_LookupByClass(sym_GlobalNamespace(), c.name, SYMBOL_CLASS_CONST, false, false);
        ASSERT_NE(before, nullptr);
        // Emptying the text before the call ties any warning found below to this one definition.
        diagnostics.clear();
        ++coreEnv.stmtCount;
        SYMBOL* got = sym_AddOrRedefineConst(c.name, c.dtype, nullptr, sym_ConstValInt(c.value), 0);
        // Looked up before the switch, because the first branch defines the constant once more.
        SYMBOL* after = sym_LookupByClass(sym_GlobalNamespace(), c.name, SYMBOL_CLASS_CONST, false, false);
        bool warned = diagnostics.find("Redefinition of intrinsic") != std::string::npos;
        SCOPED_TRACE(c.name);
        switch (c.outcome) {
            case KEEPS_BUILTIN:
                EXPECT_EQ(got, before);
                EXPECT_FALSE(before->state & SYM_STATE_OVERRIDABLE);
                EXPECT_FALSE(warned);
                // no longer overridable: a further definition fails
                EXPECT_EQ(sym_AddOrRedefineConst(c.name, c.dtype, nullptr, sym_ConstValInt(c.value), 0), nullptr);
                break;
            case REPLACES:
                ASSERT_NE(got, nullptr);
                EXPECT_NE(got, before);
                EXPECT_EQ(after, got);
                EXPECT_EQ(got->dtype, c.dtype);
                EXPECT_TRUE(warned) << diagnostics;
                EXPECT_EQ(before->hashitem, nullptr);   // unhashed, still listed
                EXPECT_NE(before->symtb, nullptr);
                break;
            case FAILS:
                EXPECT_EQ(got, nullptr);
                EXPECT_EQ(after, before);
                EXPECT_FALSE(warned);
                break;
        }
    }
}

TEST_F(SymConst, SourceTextOfLiterals) {
    struct Case {
        std::string text;   // marked zstring text
        const char* source;
        const char32_t* wsource;
    } zcases[] = {
        {"abc", "$\"abc\"", U"!\"\\u0061\\u0062\\u0063\""},
        {marked("a\\tb"), "$\"a\tb\"", U"!\"\\u0061\\u0009\\u0062\""},
        {marked("a\\0b"), "!\"\\x61\\x00\\x62\"", U"!\"\\u0061\\u0000\\u0062\""},
        {"", "$\"\"", U"!\"\""},
    };
    for (const Case& c : zcases) {
        SYMBOL* lit = sym_AddStringLiteral(c.text.c_str(), -1);
        EXPECT_EQ(sym_EscapeLiteral(lit), c.source) << c.source;
        EXPECT_EQ(sym_EscapeLiteralW(lit), c.wsource) << c.source;
    }
    // The reverse of the table above: here the narrow form escapes each character, and one above
    // 16 bits, such as U+1F600, becomes "?". The wide form keeps characters raw and escapes just
    // the marked one. The string pieces are split so that the hex escape does not swallow the
    // digit 0 after it.
    struct WCase {
        std::u32string text;
        const char* source;
        std::u32string wsource;
    } wcases[] = {
        {U"AB", "!\"\\u0041\\u0042\"", U"$\"AB\""},
        {U"\x1b\x01" U"0", "!\"\\u0000\"", U"!\"\\u0000\""},
        {U"\x1F600", "!\"?\"", U"$\"\x1F600\""},
        {U"\x1F600\x1b\x01" U"0", "!\"?\\u0000\"", U"!\"\x1F600\\u0000\""},
    };
    for (const WCase& c : wcases) {
        SYMBOL* lit = sym_AddWstringLiteral(c.text.c_str(), -1);
        EXPECT_EQ(sym_EscapeLiteral(lit), c.source) << c.source;
        EXPECT_EQ(sym_EscapeLiteralW(lit), c.wsource) << c.source;
    }
}

}  // namespace
