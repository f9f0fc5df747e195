// The runtime contract header text: the C types of the rows and the notes
// the runtime relies on.
#include <gtest/gtest.h>

#include <string>

#include "rtl/rtl_table.hpp"

namespace {

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST(RtlContract, PrototypesInTheTypesGeneratedCodePasses) {
    std::string h = rtl_ContractHeaderText();
    // Each piece runs to the semicolon and the line end, so it fixes the whole parameter list; the
    // loop streams the piece because EXPECT_TRUE alone would not show it.
    const char* lines[] = {
        "void zv_PrintString(int32_t, ZVSTRING *, int32_t);\n",
        "ZVSTRING *zv_StrAllocTempDescZEx(char *, int64_t);\n",
        "void *zv_ThreadCreate(void (*)(void *), void *, int64_t);\n",
        "int32_t zv_ArrayRedimEx(ZVARRAY *, uint64_t, int32_t, int32_t, uint64_t, ...);\n",
        "uint32_t *zv_WstrConcat(uint32_t *, uint32_t *);\n",
        "int8_t zv_VALBOOL(ZVSTRING *);\n",
        "int32_t zv_FileGetWstrIOB(int32_t, int32_t, uint32_t *, int64_t, uint64_t *);\n",
        "void zv_hPutXor(uint8_t *, uint8_t *, int32_t, int32_t, int32_t, int32_t, int32_t, void *, void *);\n",
        "void zv_InitSignals(void);\n",
    };
    for (const char* line : lines) EXPECT_TRUE(has(h, line)) << line;
}

TEST(RtlContract, IntegerIsAsWideAsAPointerOfTheTarget) {
    // The argument is the pointer size in bytes, and 4 turns INTEGER from int64_t into int32_t and
    // UINTEGER likewise. Types of fixed width must not follow, hence the LONGINT rows.
    std::string h = rtl_ContractHeaderText(4);
    const char* lines[] = {
        "ZVSTRING *zv_StrAllocTempDescZEx(char *, int32_t);\n",
        "int32_t zv_ArrayRedimEx(ZVARRAY *, uint32_t, int32_t, int32_t, uint32_t, ...);\n",
        "int32_t zv_FileGetWstrIOB(int32_t, int32_t, uint32_t *, int32_t, uint32_t *);\n",
        // LONGINT stays 64 bits wide
        "void zv_PrintLongint(int32_t, int64_t, int32_t);\n",
        "ZVSTRING *zv_ULongintToStr(uint64_t);\n",
    };
    for (const char* line : lines) EXPECT_TRUE(has(h, line)) << line;
    EXPECT_TRUE(has(h, "in the C types generated code passes on 32-bit Linux x86."));
    // Without an argument the text is for the 64-bit target.
    EXPECT_TRUE(has(rtl_ContractHeaderText(), "in the C types generated code passes on Linux x86-64."));
}

TEST(RtlContract, CLibraryRowsAreNotDeclared) {
    std::string h = rtl_ContractHeaderText();
    EXPECT_TRUE(has(h, "/* from the C library: void *malloc(uint64_t) -- \"allocate\""));
    // The leading line break matters: the comment checked above contains "void *malloc(" too, and
    // only a declaration would start a line with it.
    EXPECT_FALSE(has(h, "\nvoid *malloc("));
    EXPECT_FALSE(has(h, "\nint64_t llabs("));
}

TEST(RtlContract, NotesOnFlagsAndSentinels) {
    std::string h = rtl_ContractHeaderText();
    EXPECT_TRUE(has(h, "A flag argument is true when it is not zero"));
    // Note and prototype are matched as one piece, which proves that the note stands directly
    // above its own procedure.
    EXPECT_TRUE(has(h,
                    "/* defaults #5 = 1; the fixed-string flag is passed as -1 or 0 */\n"
                    "ZVSTRING *zv_StrInit("));
    EXPECT_TRUE(has(h,
                    "a missing position is passed as 1; a position below 1 or past the end gives 0 */\n"
                    "uint32_t zv_ASC("));
    // As a signed 32-bit value, 0xFFFF0000 is 4294901760 - 4294967296 = -65536, so the runtime has
    // to compare with the negative number.
    EXPECT_TRUE(has(h, "/* \"cls\"; defaults #1 = 0xFFFF0000 (arrives as -65536) */\nvoid zv_Cls(int32_t);"));
}

}  // namespace
