// The values builders compute from types and symbols: the length argument of
// strings, the size argument of PUT, GET and SWAP, the case-folded literals
// of UCASE and LCASE, and the THREADCALL type codes.
#include <string>

#include "ast/ast.hpp"
#include "core/util.hpp"
#include "rtl/rtl_fixture.hpp"
#include "symbols/sym_udt_fixture.hpp"
#include "symbols/sym_var.hpp"

namespace {

using namespace rtltest;
using symtest::FieldSpec;

class RtlArgs : public ::testing::Test {
protected:
    // The sizes expected below rest on this target: INTEGER and pointers take 8 bytes here, and a
    // string descriptor takes 24.
    void SetUp() override { start(TARGET_CPU_X86_64); }
    void TearDown() override { symtest::endFull(); }
    void start(int64_t cpu) {
        symtest::FullTarget t;
        t.cpu = cpu;
        symtest::startFull(t);
    }
    // Makes a shared scalar. The length counts bytes, not characters, so ten WSTRING characters of
    // 4 bytes each are passed as 40.
    static SYMBOL* var(const char* name, DTYPE dtype, int64_t length = 0, SYMBOL* subtype = nullptr) {
        return sym_AddVariable(name, nullptr, dtype, subtype, length, 0, nullptr, SYM_ATTR_SHARED, 0);
    }
    // With the default DTYPE_INVALID the node keeps the variable's own type; another type makes
    // the same symbol look different, as when the pointer P is used as the ZSTRING it points to.
    static AST_NODE* use(SYMBOL* v, DTYPE as = DTYPE_INVALID) { return ast_NewVar(v, 0, as, nullptr); }
};

TEST_F(RtlArgs, StringLengthArgument) {
    SYMBOL* fix = var("F", DTYPE_BASE_FIXSTRING, 11);  // STRING * 10 with its terminator
    SYMBOL* z = var("Z", DTYPE_BASE_ZSTRING, 10);
    SYMBOL* w = var("W", DTYPE_BASE_WSTRING, 10 * 4);
    SYMBOL* s = var("S", DTYPE_BASE_STRING);
    SYMBOL* p = var("P", rtl_Ptr(DTYPE_BASE_ZSTRING));
    SYMBOL* b = var("B", DTYPE_BASE_UBYTE);
    // Three kinds of answer must stay apart: a positive capacity, 0 for a size that is not known,
    // and -1 for a descriptor. The WSTRING row divides its 40 bytes by 4 to reach 10.
    const struct {
        const char* label;
        AST_NODE* expr;
        DTYPE dtype;
        int64_t expected;
    } cases[] = {
        {"fixed-length string: its declared size", use(fix), DTYPE_BASE_FIXSTRING, 11},
        {"zstring buffer: its declared size", use(z), DTYPE_BASE_ZSTRING, 10},
        {"wstring buffer: in characters", use(w), DTYPE_BASE_WSTRING, 10},
        {"dynamic string: a descriptor", use(s), DTYPE_BASE_STRING, -1},
        {"a pointer: a descriptor", use(p), rtl_Ptr(DTYPE_BASE_ZSTRING), -1},
        {"zstring behind a pointer: unknown size", use(p, DTYPE_BASE_ZSTRING), DTYPE_BASE_ZSTRING, 0},
        {"bytes", use(b), DTYPE_BASE_UBYTE, 0},
        {"zstring without a symbol", ast_NewIntConst(0, DTYPE_BASE_ZSTRING, nullptr), DTYPE_BASE_ZSTRING, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl_StrLenArg(c.expr, c.dtype), c.expected) << c.label;
        // rtl_StrLenArg only reads the tree, so the test still owns it and frees it, also after a
        // mismatch, since EXPECT_EQ does not stop the loop.
        ast_DeleteTree(c.expr);
    }
}

TEST_F(RtlArgs, DataSizeArgument) {
    // LONG takes 4 bytes and DOUBLE starts at a multiple of 8, so b lies at offset 8 and the
    // record ends at 16.
    SYMBOL* rec = symtest::makeType("REC", {{"a", DTYPE_BASE_LONG}, {"b", DTYPE_BASE_DOUBLE}});
    const struct {
        const char* label;
        AST_NODE* expr;
        int64_t expected;
    } cases[] = {
        {"LONGINT", use(var("L", DTYPE_BASE_LONGINT)), 8},
        {"fixed-length string", use(var("F", DTYPE_BASE_FIXSTRING, 6)), 6},
        {"record", use(var("R", DTYPE_BASE_UDT, 0, rec)), 16},
        {"dynamic string: its descriptor", use(var("S", DTYPE_BASE_STRING)), 24},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl_GetArgSize(c.expr), c.expected) << c.label;
        ast_DeleteTree(c.expr);
    }
}

std::string textOf(const SYMBOL* lit) { return lit && lit->var.text ? lit->var.text : "<none>"; }

TEST_F(RtlArgs, CaseFoldingOfLiterals) {
    EXPECT_EQ(textOf(rtl_StrCaseConst(sym_AddStringLiteral("abc", -1), false)), "ABC");
    EXPECT_EQ(textOf(rtl_StrCaseConst(sym_AddStringLiteral("Mixed Case 1", -1), true)), "mixed case 1");
    // only the ASCII letters change
    EXPECT_EQ(textOf(rtl_StrCaseConst(sym_AddStringLiteral("\xE0x\xC0X", -1), false)), "\xE0X\xC0X");
    // a literal whose stored text holds an escape is left to the runtime
    std::string marked = std::string(1, ESCAPE_MARK) + "3101";
    // The length 1 counts the one character the escape stands for, while the stored text has five:
    // the mark and four digits.
    EXPECT_EQ(rtl_StrCaseConst(sym_AddStringLiteral(marked.c_str(), 1), false), nullptr);

    SYMBOL* wide = rtl_StrCaseConst(sym_AddWstringLiteral(U"wide \u00e9", -1), false);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u32string(wide->var.wtext), U"WIDE \u00e9");
}

// The parameter lives in a throwaway prototype, so the code is taken before the prototype is
// deleted. The false says that the symbol is a parameter; fields inside a record are asked with
// true.
int64_t paramCode(DTYPE dtype, SYMBOL* subtype = nullptr, int64_t mode = SYM_PARAM_MODE_BYVAL) {
    SYMBOL* proto = sym_PreAddProc(nullptr);
    SYMBOL* p = sym_AddParam(proto, "A", dtype, subtype, 0, mode, 0);
    int64_t code = rtl_ThreadCallTypeCode(p, false);
    sym_DeleteProc(proto);
    return code;
}

TEST_F(RtlArgs, ThreadCallTypeCodes) {
    SYMBOL* twoLongs = symtest::makeType("TWO", {{"a", DTYPE_BASE_LONG}, {"b", DTYPE_BASE_LONG}});
    SYMBOL* oneDouble = symtest::makeType("ONE", {{"d", DTYPE_BASE_DOUBLE}});
    SYMBOL* uni = symtest::makeType("UNI", {{"a", DTYPE_BASE_LONG}, {"b", DTYPE_BASE_SINGLE}}, true);
    // The alignment of 1 puts b right after the one-byte a, at offset 1 instead of 4.
    SYMBOL* packed = symtest::makeType("PACKED", {{"a", DTYPE_BASE_BYTE}, {"b", DTYPE_BASE_LONG}}, false, 1);
    SYMBOL* withBits = symtest::makeType("BITS", {{"f", DTYPE_BASE_LONG, 3}, {"g", DTYPE_BASE_LONG}});
    SYMBOL* withStr = symtest::makeType("WSTR", {{"s", DTYPE_BASE_STRING}, {"n", DTYPE_BASE_LONG}});
    SYMBOL* withArray = symtest::makeType("WARR", {{"a", DTYPE_BASE_LONG, 0, nullptr, 0, 0, {{0, 3}}}});

    // The rows hold plain numbers computed while the 64-bit target is active, so the loop needs no
    // symbol. A record of one field takes that field's code, 11 for DOUBLE, whereas two fields
    // give the record code 12.
    const struct {
        const char* label;
        int64_t got;
        int64_t expected;
    } cases[] = {
        {"BYTE", paramCode(DTYPE_BASE_BYTE), 2},
        {"UBYTE", paramCode(DTYPE_BASE_UBYTE), 3},
        {"SHORT", paramCode(DTYPE_BASE_SHORT), 4},
        {"LONG", paramCode(DTYPE_BASE_LONG), 6},
        {"ULONG", paramCode(DTYPE_BASE_ULONG), 7},
        {"INTEGER on 64-bit", paramCode(DTYPE_BASE_INTEGER), 8},
        {"UINTEGER on 64-bit", paramCode(DTYPE_BASE_UINTEGER), 9},
        {"SINGLE", paramCode(DTYPE_BASE_SINGLE), 10},
        {"DOUBLE", paramCode(DTYPE_BASE_DOUBLE), 11},
        {"a pointer", paramCode(rtl_Ptr(DTYPE_BASE_LONG)), 13},
        {"STRING", paramCode(DTYPE_BASE_STRING), 13},
        {"BOOLEAN has no code", paramCode(DTYPE_BASE_BOOLEAN), -1},
        {"FIXSTRING has no code", paramCode(DTYPE_BASE_FIXSTRING), -1},
        {"a record of two fields", paramCode(DTYPE_BASE_UDT, twoLongs), 12},
        {"a record of one field: the field's code", paramCode(DTYPE_BASE_UDT, oneDouble), 11},
        {"a union", paramCode(DTYPE_BASE_UDT, uni), -1},
        {"a packed record", paramCode(DTYPE_BASE_UDT, packed), -1},
        {"a bitfield", rtl_ThreadCallTypeCode(symtest::fieldNamed(withBits, "f"), true), -1},
        {"a string inside a record", rtl_ThreadCallTypeCode(symtest::fieldNamed(withStr, "s"), true), -1},
        {"an array inside a record", rtl_ThreadCallTypeCode(symtest::fieldNamed(withArray, "a"), true), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.label;

    // The first target is closed before another is started; TearDown closes the second. INTEGER is
    // now 4 bytes wide and gets the code of LONG, 6 instead of 8.
    symtest::endFull();
    start(TARGET_CPU_686);
    EXPECT_EQ(paramCode(DTYPE_BASE_INTEGER), 6) << "INTEGER on 32-bit";
}

}  // namespace
