// Graphics builders: coordinate types and missing colours, the defaults the
// builders supply, the blend helpers of PUT and DRAW STRING, and the
// graphics library a graphics call asks for.
#include "rtl/rtl_build_fixture.hpp"

namespace {

using namespace rtltest;

// Fixture with an image pointer and a string. The pointer shows up by value as IMG and the string
// by address as @S, which tells the two apart in the expected rows. Most calls leave arguments
// null on purpose, to pin down the default each builder puts in their place.
class RtlGfx : public RtlBuild {
protected:
    void SetUp() override {
        RtlBuild::SetUp();
        img = local("IMG", kAnyPtr);
        s = local("S", DTYPE_BASE_STRING);
    }
    SYMBOL* img;
    SYMBOL* s;
};

TEST_F(RtlGfx, PointsLinesCirclesAndPaint) {
    EXPECT_EQ(body([&] {
                  // The caller supplies the high bit of the flags; the builder only puts 0 in the
                  // colour's place. The row prints the flags as a signed 32-bit number: 0x80000004
                  // - 0x100000000 = -2147483644.
                  rtl_GfxPset(nullptr, sng(10), sng(20), nullptr, 0x80000004, 0);  // no colour
                  rtl_GfxPset(nullptr, sng(1), sng(1), intc(3), 5, -1);            // PRESET STEP
                  // A missing line style becomes 65535, a 16-bit pattern with every bit set, which
                  // draws a solid line.
                  rtl_GfxLine(nullptr, sng(0), sng(0), sng(9), sng(9), intc(2), 2, nullptr, 0);
                  // Of the four missing arguments three become 0 and the last becomes 6.28319, a
                  // full turn in radians, so the whole ellipse is drawn.
                  rtl_GfxCircle(nullptr, sng(5), sng(5), sng(3), nullptr, nullptr, nullptr, nullptr, 0, 0x80000004);
                  // A string in the colour's place moves to the pattern argument, followed by 1.
                  // The colour slot then holds 4294901760, which is 0xFFFF0000, and the missing
                  // border colour is 0.
                  rtl_GfxPaint(nullptr, sng(1), sng(1), var(s), nullptr, 0x40000004);  // a fill pattern
                  // With a numeric colour the pattern argument is still filled, by an empty
                  // descriptor followed by 0.
                  rtl_GfxPaint(nullptr, sng(1), sng(1), intc(4), intc(2), 4);
                  // A one-argument POINT uses the same row. The missing second coordinate is
                  // replaced by -8388608 (-2^23), printed in short form.
                  ast_AddStatement(rtl_GfxPoint(nullptr, sng(2), nullptr));  // POINT(2)
              }),
              (Lines{
                  "ZV_GFXPSET(0, 10, 20, 0, -2147483644, 0)",
                  "ZV_GFXPSET(0, 1, 1, 3, 5, -1)",
                  "ZV_GFXLINE(0, 0, 0, 9, 9, 2, 2, 65535, 0)",
                  "ZV_GFXELLIPSE(0, 5, 5, 3, 0, 0, 0, 6.28319, 0, -2147483644)",
                  "ZV_GFXPAINT(0, 1, 1, 4294901760, 0, @S, 1, 1073741828)",
                  "ZV_GFXPAINT(0, 1, 1, 4, 2, ZV_STRALLOCTEMPDESCZEX(@{zvsc}, 0), 0, 4)",
                  "ZV_GFXPOINT(0, 2, -8.38861e+06)",
              }));
}

TEST_F(RtlGfx, PutBlendsThroughTheModesHelper) {
    EXPECT_EQ(body([&] {
                  // The four missing source corners become -65536 each and the missing alpha
                  // becomes -1. Mode 5 is passed both as a number and as the address of its
                  // helper.
                  rtl_GfxPut(nullptr, sng(0), sng(0), var(img), nullptr, nullptr, nullptr, nullptr, 5, nullptr, nullptr,
                             nullptr, 0);
                  rtl_GfxPut(nullptr, sng(0), sng(0), var(img), nullptr, nullptr, nullptr, nullptr, 7, nullptr, nullptr,
                             nullptr, 2);  // ADD: alpha 255
                  // Mode 9 goes to the blend helper and not to zv_hPutAlpha, which belongs to mode
                  // 6. The given value 128 takes the alpha place.
                  rtl_GfxPut(nullptr, sng(0), sng(0), var(img), nullptr, nullptr, nullptr, nullptr, 9, intc(128),
                             nullptr, nullptr, 0);  // ALPHA, 128
              }),
              (Lines{
                  "ZV_GFXPUT(0, 0, 0, IMG, -65536, -65536, -65536, -65536, 0, 5, @ZV_HPUTXOR, -1, 0, 0)",
                  "ZV_GFXPUT(0, 0, 0, IMG, -65536, -65536, -65536, -65536, 2, 7, @ZV_HPUTADD, 255, 0, "
                  "0)",
                  "ZV_GFXPUT(0, 0, 0, IMG, -65536, -65536, -65536, -65536, 0, 9, @ZV_HPUTBLEND, 128, "
                  "0, 0)",
              }));
    // The index is the mode number, so the order of these names is part of the check.
    const char* helpers[] = {"zv_hPutTrans", "zv_hPutPSet",  "zv_hPutPReset", "zv_hPutAnd",    "zv_hPutOr",
                             "zv_hPutXor",   "zv_hPutAlpha", "zv_hPutAdd",    "zv_hPutCustom", "zv_hPutBlend"};
    // Runs one past the table: mode 10 must fall back to the custom helper, and the conditional
    // below keeps it from indexing the array.
    for (int64_t mode = 0; mode <= 10; ++mode) {
        AST_NODE* address = rtl_GfxPutModeProc(mode);
        ASSERT_NE(address, nullptr);
        EXPECT_STREQ(ast_NodeSymbol(address)->alias, mode <= 9 ? helpers[mode] : "zv_hPutCustom") << mode;
        // The address node is never put into a statement, so each round deletes its own.
        ast_DeleteTree(address);
    }
}

// DRAW STRING without a font draws in its colour: the alpha value travels in
// the colour argument only when a font blends the text.
TEST_F(RtlGfx, DrawStringWithoutAFontKeepsItsColour) {
    EXPECT_EQ(
        body([&] {
            // Without a font the alpha of 100 is dropped and no helper is passed: the colour slot
            // keeps 15 although mode 9 is still handed on.
            rtl_GfxDrawString(nullptr, sng(1), sng(2), str("hi"), intc(15), nullptr, 4, 9, intc(100), nullptr, nullptr);
            // With a font the same call puts 100 in the colour slot in place of 15 and adds the
            // blend helper's address.
            rtl_GfxDrawString(nullptr, sng(1), sng(2), str("hi"), intc(15), var(img), 4, 9, intc(100), nullptr,
                              nullptr);
            rtl_GfxDrawString(nullptr, sng(1), sng(2), str("hi"), intc(15), nullptr, 4, 0, nullptr, nullptr, nullptr);
        }),
        (Lines{
            "ZV_GFXDRAWSTRING(0, 1, 2, 4, ZV_STRALLOCTEMPDESCZEX(@{zvsc}hi, 2), 15, 0, 9, 0, 0, 0)",
            "ZV_GFXDRAWSTRING(0, 1, 2, 4, ZV_STRALLOCTEMPDESCZEX(@{zvsc}hi, 2), 100, IMG, 9, @ZV_HPUTBLEND, 0, 0)",
            "ZV_GFXDRAWSTRING(0, 1, 2, 4, ZV_STRALLOCTEMPDESCZEX(@{zvsc}hi, 2), 15, 0, 0, 0, 0, 0)",
        }));
}

TEST_F(RtlGfx, ViewWindowPaletteGetScreen) {
    // An 8-byte destination, which is why the palette GET below is expected in the 64 row.
    SYMBOL* c8 = local("C8", DTYPE_BASE_LONGINT);
    EXPECT_EQ(body([&] {
                  // VIEW marks its missing corners with -32768, unlike PUT with -65536, while
                  // WINDOW uses plain 0. The flags 0xC0000000 print as -1073741824.
                  rtl_GfxView(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0xC0000000);
                  rtl_GfxWindow(nullptr, nullptr, nullptr, nullptr, 0);
                  // When a palette entry is set, the two missing components are passed as -1.
                  rtl_GfxPalette(intc(3), intc(0), nullptr, nullptr, false);
                  // GET: the BYREF components receive null pointers
                  rtl_GfxPalette(intc(3), var(c8), nullptr, nullptr, true);
                  rtl_GfxGet(nullptr, sng(0), sng(0), sng(9), sng(9), var(img), 0, nullptr);
                  // Only the first missing argument has a default other than 0: it becomes 8.
                  rtl_GfxScreen(intc(13), nullptr, nullptr, nullptr, nullptr);
                  ast_AddStatement(rtl_GfxImageCreate(intc(8), intc(8), nullptr, nullptr, 0x80000000));
              }),
              (Lines{
                  "ZV_GFXVIEW(-32768, -32768, -32768, -32768, 0, 0, -1073741824)",
                  "ZV_GFXWINDOW(0, 0, 0, 0, 0)",
                  "ZV_GFXPALETTE(3, 0, -1, -1)",
                  "ZV_GFXPALETTEGET64(3, @C8, 0, 0)",
                  "ZV_GFXGET(0, 0, 0, 9, 9, IMG, 0, 0)",
                  "ZV_GFXSCREEN(13, 8, 0, 0, 0)",
                  "ZV_GFXIMAGECREATE(8, 8, 0, 0, -2147483648)",
              }));
}

TEST_F(RtlGfx, AGraphicsCallAsksForTheGraphicsLibrary) {
    // Cleared first, so that a nonzero option afterwards can only come from the call.
    coreEnv.opt[CORE_OPT_GFXLIB] = 0;
    body([&] { rtl_GfxDraw(nullptr, var(s)); });
    EXPECT_NE(core_GetOption(CORE_OPT_GFXLIB), 0);
}

TEST_F(RtlGfx, QbDialectRows) {
    target(TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_QB);
    // Declared after the switch of target and used in place of the fixture's IMG, which SetUp made
    // before it.
    SYMBOL* dst = local("DST", kAnyPtr);
    EXPECT_EQ(body([&] {
                  rtl_GfxGet(nullptr, sng(0), sng(0), sng(1), sng(1), var(dst), 0, nullptr);
                  ast_AddStatement(rtl_GfxImageCreate(intc(8), intc(8), nullptr, nullptr, 0));
              }),
              (Lines{"ZV_GFXGETQB(0, 0, 0, 1, 1, DST, 0, 0)", "__ZV_GFXIMAGECREATEQB(8, 8, 0, 0, 0)"}));
}

// ---- THREADCALL ----------------------------------------------------------------------------------------

class RtlThreadCall : public RtlBuild {
protected:
    // Declares a procedure without a result, always under the name WORKER, which is why the
    // expected rows contain @WORKER.
    SYMBOL* sub(const std::vector<symtest::ParamDecl>& params, int64_t callconv = SYM_CALLCONV_CDECL) {
        return proc(params, DTYPE_BASE_ANY, "WORKER", callconv);
    }
    // Builds an ordinary call node for rtl_ThreadCall to take apart. It is not added as a
    // statement, so the SUB itself is never called in the expected lines; only its address
    // appears.
    static AST_NODE* callOf(SYMBOL* proc, std::initializer_list<AST_NODE*> args) {
        AST_NODE* call = ast_NewCall(proc, nullptr);
        for (AST_NODE* a : args) ast_AddArgument(call, a, DTYPE_INVALID, -1);
        return call;
    }
};

// The row takes the address of each value, so constants need temporaries to live in. LONG has code
// 6, DOUBLE 11 and a BYREF argument 13; for the last one the temporary holds the variable's
// address, so the row receives the address of an address.
TEST_F(RtlThreadCall, ValuesTravelThroughTemporariesWithTheirCodes) {
    SYMBOL* x = local("X", DTYPE_BASE_LONG);
    SYMBOL* worker = sub({{DTYPE_BASE_LONG}, {DTYPE_BASE_DOUBLE}, {DTYPE_BASE_LONG, asttest::BYREF}});
    EXPECT_EQ(body([&] {
                  ast_AddStatement(rtl_ThreadCall(callOf(worker, {intc(1), dbl(2.5), var(x)})));
              }),
              (Lines{
                  "Store $t0 <- 1",
                  "Store $t1 <- 2.5",
                  "Store $t2 <- @X",  // the BYREF argument: the address the SUB receives
                  // the address of the SUB, ABI 1 (CDECL), stack size 0, 3 arguments, then code and address each
                  "ZV_THREADCALL(@WORKER, 1, 0, 3, 6, @$t0, 11, @$t1, 13, @$t2) -> r3",
              }));
    EXPECT_TRUE(hasLibrary("ffi") || core_GetOption(CORE_OPT_MULTITHREADED));
}

// The record counts as one argument but lists several codes: 12 for the record, 2 for its number
// of fields, then 6 and 6 for the two LONGs. It is already a variable, so @R is passed without a
// temporary.
TEST_F(RtlThreadCall, RecordsByValueListTheirFields) {
    SYMBOL* two = symtest::makeType("TWO", {{"a", DTYPE_BASE_LONG}, {"b", DTYPE_BASE_LONG}});
    SYMBOL* worker = sub({{DTYPE_BASE_UDT, asttest::BYVAL, two}});
    SYMBOL* r = local("R", DTYPE_BASE_UDT, 0, two);
    EXPECT_EQ(body([&] { ast_AddStatement(rtl_ThreadCall(callOf(worker, {var(r)}))); }),
              (Lines{"ZV_THREADCALL(@WORKER, 1, 0, 1, 12, 2, 6, 6, @R)"}));
}

// A STRING passed by value would reach the thread as the address of a
// statement temporary destroyed right after the call: refused.
TEST_F(RtlThreadCall, UnsupportedParametersAndConventions) {
    SYMBOL* s = local("S", DTYPE_BASE_STRING);
    const struct {
        const char* label;
        std::vector<symtest::ParamDecl> params;
        int64_t callconv;
        AST_NODE* arg;
    } cases[] = {
        {"a STRING by value", {{DTYPE_BASE_STRING, asttest::BYVAL}}, SYM_CALLCONV_CDECL, var(s)},
        {"a BOOLEAN", {{DTYPE_BASE_BOOLEAN}}, SYM_CALLCONV_CDECL, intc(0)},
        {"STDCALL on linux", {{DTYPE_BASE_LONG}}, SYM_CALLCONV_STDCALL, intc(1)},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the error found below must come from this case and not from
        // the one before.
        symtest::diagnostics.clear();
        symtest::nextStatement();
        SYMBOL* worker = proc(c.params, DTYPE_BASE_ANY, nullptr, c.callconv);
        ASSERT_NE(worker, nullptr) << c.label;
        EXPECT_EQ(rtl_ThreadCall(callOf(worker, {c.arg})), nullptr) << c.label;
        EXPECT_NE(diagnostics.find("error 288: Unsupported function"), std::string::npos) << c.label;
    }
    // by reference a STRING is the address of the variable's descriptor
    SYMBOL* byref = proc({{DTYPE_BASE_STRING, asttest::BYREF}}, DTYPE_BASE_ANY, "BYREFSUB");
    symtest::diagnostics.clear();
    AST_NODE* ok = rtl_ThreadCall(callOf(byref, {var(s)}));
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(diagnostics, "");
    // The accepted call was never added to a statement, so the test deletes it.
    ast_DeleteTree(ok);
    // but a literal reaches the parameter as a temporary string that the
    // statement destroys right after the call: refused
    symtest::nextStatement();
    EXPECT_EQ(rtl_ThreadCall(callOf(byref, {str("hello")})), nullptr);
    EXPECT_NE(diagnostics.find("error 288: Unsupported function"), std::string::npos);
}

}  // namespace
