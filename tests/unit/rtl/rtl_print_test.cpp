// PRINT, LPRINT, WRITE and PRINT USING: the printer chosen by the value's
// type and the mask encoding what follows the item.
#include "core/module.hpp"
#include "rtl/rtl_build_fixture.hpp"
#include "symbols/sym_enum.hpp"

namespace {

using namespace rtltest;

// The value's type picks the row. Strings are passed by address, numbers by value, and the closing
// 1 is the mask for an item with nothing after it, which ends the line.
TEST_F(RtlBuild, PrintChoosesThePrinterByType) {
    SYMBOL* s = local("S", DTYPE_BASE_STRING);
    SYMBOL* ub = local("UB", DTYPE_BASE_UBYTE);
    SYMBOL* ip = local("IP", rtl_Ptr(DTYPE_BASE_INTEGER));
    SYMBOL* w = local("W", DTYPE_BASE_WSTRING, 40);
    SYMBOL* b = local("B", DTYPE_BASE_BOOLEAN);
    EXPECT_EQ(
        body([&] {
            rtl_PrintValue(intc(0), false, false, str("Hello"), false);
            rtl_PrintValue(intc(0), false, false, intc(5), false);
            rtl_PrintValue(intc(0), false, false, lng(5), false);
            rtl_PrintValue(intc(0), false, false, var(ub), false);
            rtl_PrintValue(intc(0), false, false, dbl(2.5), false);
            rtl_PrintValue(intc(0), false, false, sng(1.5), false);
            rtl_PrintValue(intc(0), false, false, var(s), false);
            rtl_PrintValue(intc(0), false, false, var(w), false);
            rtl_PrintValue(intc(0), false, false, var(b), false);
            rtl_PrintValue(intc(0), false, false, var(ip), false);
        }),
        (Lines{
            // a literal reaches the descriptor parameter as a temporary descriptor
            "ZV_PRINTSTRING(0, ZV_STRALLOCTEMPDESCZEX(@{zvsc}Hello, 5), 1)",
            "ZV_PRINTLONGINT(0, 5, 1)",  // INTEGER on a 64-bit target
            "ZV_PRINTINT(0, 5, 1)", "ZV_PRINTUBYTE(0, UB, 1)", "ZV_PRINTDOUBLE(0, 2.5, 1)", "ZV_PRINTSINGLE(0, 1.5, 1)",
            "ZV_PRINTSTRING(0, @S, 1)", "ZV_PRINTWSTR(0, @W, 1)", "ZV_PRINTBOOL(0, B, 1)",
            "ZV_PRINTULONGINT(0, IP, 1)",  // a pointer: unsigned of pointer size
        }));
    EXPECT_EQ(diagnostics, "");
}

TEST_F(RtlBuild, PrintMasks) {
    // The two flags after the file number stand for a comma and a semicolon. A semicolon gives
    // mask 0, a comma 2 and neither 1. A null value takes the VOID row, which carries the mask
    // alone.
    EXPECT_EQ(body([&] {
                  rtl_PrintValue(intc(0), false, true, intc(1), false);   // a;
                  rtl_PrintValue(intc(0), true, false, intc(2), false);   // b,
                  rtl_PrintValue(intc(0), false, false, nullptr, false);  // PRINT alone
                  rtl_PrintValue(intc(3), false, false, intc(4), false);  // PRINT #3, 4
              }),
              (Lines{"ZV_PRINTLONGINT(0, 1, 0)", "ZV_PRINTLONGINT(0, 2, 2)", "ZV_PRINTVOID(0, 1)",
                     "ZV_PRINTLONGINT(3, 4, 1)"}));
}

TEST_F(RtlBuild, QbPrintingAndThe32BitInteger) {
    // The qb dialect adds 16 to the PRINT masks: 16 + 1 = 17 at the end of a line and 16 + 2 = 18
    // before a comma. INTEGER has 4 bytes on this target, so it goes to the INT row and not to
    // LONGINT.
    target(TARGET_OS_LINUX, TARGET_CPU_686, DIALECT_QB);
    EXPECT_EQ(body([&] {
                  rtl_PrintValue(intc(0), false, false, nullptr, false);
                  rtl_PrintValue(intc(0), true, false, intc(7), false);
                  rtl_WriteValue(intc(0), false, intc(7));  // WRITE never prints qb-style
              }),
              (Lines{"ZV_PRINTVOID(0, 17)", "ZV_PRINTINT(0, 7, 18)", "ZV_WRITEINT(0, 7, 1)"}));
}

// WRITE takes only a comma flag, which gives mask 2 when set and 1 otherwise. SPC and TAB share
// one builder, chosen by its third argument, and their rows have no mask.
TEST_F(RtlBuild, WriteAndTheValuelessForms) {
    SYMBOL* s = local("S", DTYPE_BASE_STRING);
    EXPECT_EQ(body([&] {
                  rtl_WriteValue(intc(0), true, intc(1));
                  rtl_WriteValue(intc(0), false, var(s));
                  rtl_WriteValue(intc(0), false, nullptr);
                  rtl_PrintSpcTab(intc(0), intc(5), false, false);
                  rtl_PrintSpcTab(intc(0), intc(9), true, false);
              }),
              (Lines{"ZV_WRITELONGINT(0, 1, 2)", "ZV_WRITESTRING(0, @S, 1)", "ZV_WRITEVOID(0, 1)", "ZV_PRINTSPC(0, 5)",
                     "ZV_PRINTTAB(0, 9)"}));
}

TEST_F(RtlBuild, PrintUsing) {
    SYMBOL* s = local("S", DTYPE_BASE_STRING);
    SYMBOL* ub = local("UB", DTYPE_BASE_UBYTE);
    EXPECT_EQ(body([&] {
                  // The format is handed over once, before the values, and the end call closes the
                  // sequence. The value rows in between do not repeat it.
                  rtl_PrintUsingInit(str("##.#"), false);
                  rtl_PrintUsingValue(intc(0), dbl(1.5), true, false, false);
                  // PRINT USING has fewer rows than PRINT, so integers are widened by sign: LONG
                  // goes to LONGINT and UBYTE to ULONGINT.
                  rtl_PrintUsingValue(intc(0), lng(-2), false, true, false);
                  rtl_PrintUsingValue(intc(0), var(ub), false, true, false);
                  // With neither separator the mask is 0x80000001, printed as signed: 0x80000001 -
                  // 0x100000000 = -2147483647. Before a comma or a semicolon it is 0.
                  rtl_PrintUsingValue(intc(0), var(s), false, false, false);
                  rtl_PrintUsingEnd(intc(0), false);
              }),
              (Lines{"ZV_PRINTUSINGINIT(ZV_STRALLOCTEMPDESCZEX(@{zvsc}##.#, 4))", "ZV_PRINTUSINGDOUBLE(0, 1.5, 0)",
                     "ZV_PRINTUSINGLONGINT(0, -2, 0)", "ZV_PRINTUSINGULONGINT(0, UB, 0)",
                     // the last value: 0x80000001
                     "ZV_PRINTUSINGSTR(0, @S, -2147483647)", "ZV_PRINTUSINGEND(0)"}));
    int64_t ok = 0;
    body([&] { ok = rtl_PrintUsingValue(intc(0), nullptr, false, false, false); });
    EXPECT_FALSE(ok);
}

TEST_F(RtlBuild, PrinterFormsAddThePrinterLibrariesOnWindows) {
    target(TARGET_OS_WIN32, TARGET_CPU_686);
    // The libraries are added by an action that runs once per build pass. Without a fresh pass
    // number an earlier test could have used it up, and the checks below would find nothing.
    newBuildPass();
    EXPECT_EQ(body([&] { rtl_PrintSpcTab(intc(-1), intc(3), true, true); }), (Lines{"ZV_PRINTTAB(-1, 3)"}));
    EXPECT_TRUE(hasLibrary("winspool"));
    EXPECT_TRUE(hasLibrary("gdi32"));
}

TEST_F(RtlBuild, AnEnumPrintsAsTheIntegerOfItsSizeAndAsDoubleWithUsing) {
    SYMBOL* colour = sym_AddEnum("COLOUR", nullptr, 0, true);
    ASSERT_NE(colour, nullptr);
    SYMBOL* e = local("E", DTYPE_BASE_ENUM, 0, colour);
    EXPECT_EQ(body([&] {
                  // The enum is the size of an INTEGER, 8 bytes here, so PRINT and WRITE both use
                  // their LONGINT rows.
                  rtl_PrintValue(intc(0), false, false, var(e), false);
                  rtl_WriteValue(intc(0), false, var(e));
                  rtl_PrintUsingValue(intc(0), var(e), false, false, false);
              }),
              (Lines{"ZV_PRINTLONGINT(0, E, 1)", "ZV_WRITELONGINT(0, E, 1)",  // an INTEGER-sized enum
                     // PRINT USING takes an enum as DOUBLE, and the argument warns as for any
                     // enum passed to a float parameter
                     "ZV_PRINTUSINGDOUBLE(0, E, -2147483647)"}));
    // The whole text is compared, which shows that just one of the three calls warns: the
    // conversion to DOUBLE. The integer rows take the enum silently.
    EXPECT_EQ(diagnostics, "at parameter 2() warning 5(1): Implicit conversion\n");
}

TEST_F(RtlBuild, AValueWithoutPrinterIsRefused) {
    SYMBOL* rec = symtest::makeType("REC", {{"a", DTYPE_BASE_LONG}});
    SYMBOL* r = local("R", DTYPE_BASE_UDT, 0, rec);
    // Starts as true, so the false expected below has to come from the builder. It is captured by
    // reference because body() returns only the statement lines.
    bool printed = true;
    body([&] { printed = rtl_PrintValue(intc(0), false, false, var(r), false); });
    EXPECT_FALSE(printed);
}

}  // namespace
