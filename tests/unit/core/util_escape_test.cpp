// The marked form of escaped literals, its decoders and escapers.
#include <gtest/gtest.h>

#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"

namespace {

// Marked-text notation: "~" is ESCAPE_MARK, "#" followed by c the unit c - '0'
// (a count code: "#3" is 3, "#;" is 11).
std::string M(const char* s) {
    // Example: "~#3101" becomes the mark, a unit of value 3 and the digits 101. The count is a raw
    // value and not the digit '3', so it can't be confused with the digits behind it. A "#" at the
    // very end stands for itself.
    std::string out;
    for (; *s; ++s) {
        if (*s == '~') out += ESCAPE_MARK;
        else if (*s == '#' && s[1]) out += static_cast<char>(*++s - '0');
        else out += *s;
    }
    return out;
}

std::u32string W(const std::string& s) {
    std::u32string out;
    // The cast keeps bytes from 128 up at their value. Where char is signed, 0xFF would otherwise
    // widen to 0xFFFFFFFF.
    for (char c : s) out += static_cast<unsigned char>(c);
    return out;
}

std::u32string MW(const char* s) { return W(M(s)); }

struct ProcessCase {
    const char* source;
    const char* marked;
    int64_t length;
    bool unicode;
};

// Numeric escapes of any base become the mark, the number of octal digits and the digits. "\1234"
// reads at most three decimal digits, 123, which is 173 in octal. The 4 stays as plain text behind
// it, and the count tells a decoder where the number ends.
TEST(UtilProcessEscapes, EightBit) {
    const ProcessCase cases[] = {
        {"A\\tB", "A~tB", 3, false},
        {"\\65", "~#3101", 1, false},
        {"\\x41", "~#3101", 1, false},
        {"\\X41", "~#3101", 1, false},
        {"\\&h41", "~#3101", 1, false},
        {"\\&H41", "~#3101", 1, false},
        {"\\&o101", "~#3101", 1, false},
        {"\\&O101", "~#3101", 1, false},
        {"\\&b1000001", "~#3101", 1, false},
        {"\\&B1000001", "~#3101", 1, false},
        {"\\1234", "~#31734", 2, false},    // three decimal digits at most
        {"\\xFFF", "~#3377F", 2, false},    // two hex digits at most
        {"\\&o1017", "~#31017", 2, false},  // three octal digits at most
        {"\\&b111111111", "~#33771", 2, false},
        {"\\0", "~#10", 1, false},
        {"\\8", "~#210", 1, false},
        {"\\64", "~#3100", 1, false},
        {"\\xg", "~#10g", 2, false},
        {"\\&hZ", "~#10Z", 2, false},
        {"\\&z", "~z", 1, false},
        {"\\&&", "~&", 1, false},
        {"\\x", "~", 0, false},  // cut off by the end
        {"\\&", "~", 0, false},
        {"ab\\", "ab", 2, false},  // a final backslash is dropped
        {"\\l\\n", "~l~n", 2, false},
        {"\\a", "~#17", 1, false},
        {"\\\\", "~\\", 1, false},
        {"\\\"", "~\"", 1, false},
        {"\\q", "~q", 1, false},
        {"\\u00e9", "~u00e9", 2, true},
        {"\\u00e9x", "~u00e9x", 3, true},
        {"\\u00", "~u00", 2, true},
        {"\\U0001F600", "~U0001~UF600", 4, true},
        {"\\U0001F6", "~U0001~UF6", 4, true},
        {"\\U0001", "~U0001~U", 4, true},  // the second group's mark stays
        {"\\U00", "~U00~U", 4, true},
        {"\\\t", "~#211", 1, false},  // a control letter never looks like a count
        {"\\\x01", "~#11", 1, false},
        {"", "", 0, false},
        {"plain", "plain", 5, false},
    };
    for (const auto& c : cases) {
        // Both results start with values that most rows contradict, so a function that forgot to
        // set them would fail.
        int64_t length = -1;
        bool unicode = true;
        EXPECT_EQ(util_ProcessEscapes(c.source, length, unicode), M(c.marked)) << c.source;
        EXPECT_EQ(length, c.length) << c.source;
        EXPECT_EQ(unicode, c.unicode) << c.source;
    }
}

TEST(UtilProcessEscapes, TooBigIsWarning8AndClamped) {
    // The warning travels through the error reporter, which therefore has to be set up first. With
    // no output function installed it writes to standard error, where the capture picks it up.
    core_SetDefaults();
    err_Init();
    for (const char* source : {"\\300", "\\999", "\\&o777"}) {
        int64_t length = 0;
        bool unicode = false;
        testing::internal::CaptureStderr();
        const std::string marked = util_ProcessEscapes(source, length, unicode);
        const std::string err = testing::internal::GetCapturedStderr();
        // The first source asks for 300, above the 255 that fits in a byte, and is clamped to
        // octal 377 instead of wrapping around to 44.
        EXPECT_EQ(marked, M("~#3377")) << source;
        EXPECT_EQ(util_UnescapeZ(marked), "\xff") << source;
        EXPECT_NE(err.find("Literal number too big, truncated"), std::string::npos) << source << err;
    }
    testing::internal::CaptureStderr();
    int64_t length = 0;
    // Wide texts allow up to 65535, octal 177777. One more is clamped to that value with the same
    // warning.
    EXPECT_EQ(util_ProcessEscapesW(U"\\65536", length), MW("~#6177777"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Literal number too big"), std::string::npos);
    testing::internal::CaptureStderr();
    bool unicode = false;
    // 255 and FF are the largest values that fit, so the limit itself must stay silent.
    util_ProcessEscapes("\\255\\xFF", length, unicode);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    err_End();
}

// The digit limits grow with the unit: five decimal, four hex, six octal or sixteen binary digits.
// "\123456" reads 12345, octal 30071, and leaves the 6 as text. \a stays a letter here, whereas
// the 8-bit form already turns it into octal 7.
TEST(UtilProcessEscapes, Wide) {
    const struct {
        std::u32string source;
        const char* marked;
        int64_t length;
    } cases[] = {
        {U"A\\tB", "A~tB", 3},
        {U"\\65535", "~#6177777", 1},
        {U"\\123456", "~#5300716", 2},  // five decimal digits at most
        {U"\\xFFFF", "~#6177777", 1},
        {U"\\xFFFFF", "~#6177777F", 2},
        {U"\\&o177777", "~#6177777", 1},
        {U"\\&b1111111111111111", "~#6177777", 1},
        {U"\\65", "~#3101", 1},
        {U"\\a", "~a", 1},  // a letter in wide texts
        {U"\\u00e9", "~u00e9", 2},
        {U"\\U0001F600", "~U0001~UF600", 4},
        {U"\\\t", "~#211", 1},
        {U"\\\v", "~#213", 1},
        {U"x\\", "x", 1},
    };
    for (const auto& c : cases) {
        int64_t length = -1;
        EXPECT_EQ(util_ProcessEscapesW(c.source, length), MW(c.marked)) << c.marked;
        EXPECT_EQ(length, c.length) << c.marked;
    }
    int64_t length = 0;
    EXPECT_EQ(util_ProcessEscapesW(U"\u4e2d\\n", length), U"\u4e2d" + MW("~n"));
    EXPECT_EQ(length, 2);
}

// The expected text is a std::string built with an explicit length where it holds a zero byte,
// since a plain literal would end there. Number escapes whose digits are cut off by the end give
// nothing, and a mark followed by a mark gives the mark's own character once.
TEST(UtilUnescapeZ, Table) {
    const struct {
        const char* marked;
        std::string text;
    } cases[] = {
        {"A~tB", "A\tB"},
        {"~#3101", "A"},
        {"~#3101~#14", "A\x04"},
        {"~#10", std::string(1, '\0')},
        {"a~#10b", std::string("a\0b", 3)},
        {"~l~n~r~a~b~f~v", "\n\n\r\a\b\f\v"},
        {"~q~\\~\"", "q\\\""},
        {"~u00e9", "u00e9"},  // \u stays letters in 8-bit texts
        {"ab~", "ab"},
        {"~#3", ""},  // digits cut off by the end
        {"~#310", ""},
        {"~~", "\x1b"},
        {"~#3777", "\xff"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(util_UnescapeZ(M(c.marked)), c.text) << c.marked;
}

// A \U escape arrives as two marked groups of four hex digits that are joined into one unit: 0001
// and F600 give 0x1F600. An incomplete group gives nothing. In "#;" the count is 11, enough octal
// digits for a full 32-bit value.
TEST(UtilUnescapeW, Table) {
    const struct {
        const char* marked;
        std::u32string text;
    } cases[] = {
        {"A~tB", U"A\tB"},
        {"~u00e9", U"\u00e9"},
        {"~u00E9x", U"\u00e9x"},
        {"~u00", U""},                    // fewer than four units
        {"~U0001~UF600", U"\U0001F600"},  // one unit for a \U escape
        {"~U0001~UF6", U""},
        {"~U0001~U", U""},  // cut after the first group
        {"~U00~U", U""},    // cut inside it
        {"~U0041", U"A"},
        {"~#6177777", U"\uffff"},
        {"~#3101~#11", U"A\u0001"},
        {"~#;37777777777", std::u32string(1, char32_t{0xFFFFFFFFu})},
        {"~a", U"\a"},
        {"~u    ", U"?"},  // no character has that value
        {"x~", U"x"},
        {"~#6177", U""},
    };
    for (const auto& c : cases) EXPECT_EQ(util_UnescapeW(MW(c.marked)), c.text) << c.marked;
    EXPECT_EQ(util_UnescapeW(U"\u4e2d" + MW("~n")), U"\u4e2d\n");
}

// Number escapes are followed by "" in the C text, which closes and reopens the literal. Without
// it a digit after a short escape such as \0 would be read as part of the number. Raw control
// bytes need no such break, because they're written with three octal digits, the most that C
// reads.
TEST(UtilEscapeForC, Table) {
    const struct {
        const char* marked;
        const char* c;
    } cases[] = {
        {"A~tB", "A\\tB"},
        {"~#3101", "\\101\"\""},
        {"~#3101"
         "5",
         "\\101\"\"5"},
        {"~#10", "\\0\"\""},
        {"a\"b\\c", "a\\\"b\\\\c"},
        {"\n\x7f\xc8 ~", "\\012\x7f\\310 "},
        {"~n~t~r", "\\n\\t\\r"},
        {"~\"~\\", "\\\"\\\\"},
        {"~l", "\\n"},      // \l has no meaning in C
        {"~e~q~?", "eq?"},  // other letters stand for themselves
        {"~~", "\\033"},
        {"~u00e9", "\\u00e9"},
        {"~U0001~UF600", "\\U0001F600"},
        {"~u0", "u0"},
        {"~U00~U", "U00U"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(util_EscapeForC(M(c.marked)), c.c) << c.marked;
}

// A source character 27 survives every stage as itself.
TEST(UtilEscapes, Byte27RoundTrip) {
    const struct {
        std::string source;
        std::string text;
    } cases[] = {
        {"a\x1b\x1bnb", "a\x1bnb"},  // stored doubled by the lexer
        {"a\x1bnb", "a\x1bnb"},      // or single
        {"\x1b\x1b\x1b\x1b", "\x1b\x1b"},
        {"\x1b\x1b\x01", "\x1b\x01"},
        {"\\\x1bn", "\x1bn"},  // escaped: an escape letter 27
        {"x\x1b\x1b", "x\x1b"},
    };
    for (const auto& c : cases) {
        int64_t length = 0;
        bool unicode = true;
        const std::string marked = util_ProcessEscapes(c.source, length, unicode);
        EXPECT_EQ(util_UnescapeZ(marked), c.text) << c.source;
        EXPECT_EQ(length, static_cast<int64_t>(c.text.size())) << c.source;
        EXPECT_FALSE(unicode);
        // No raw 27 may be left in the C text, as that would mean a mark was copied instead of
        // decoded.
        const std::string cText = util_EscapeForC(marked);
        EXPECT_EQ(cText.find('\x1b'), std::string::npos) << c.source;

        // The same source goes through the wide functions, one unit per byte, and has to give the
        // same text and length.
        const std::u32string markedW = util_ProcessEscapesW(W(c.source), length);
        EXPECT_EQ(util_UnescapeW(markedW), W(c.text)) << c.source;
        EXPECT_EQ(length, static_cast<int64_t>(c.text.size())) << c.source;
    }
    int64_t length = 0;
    bool unicode = false;
    // 27 is 33 in octal and is written as a number escape with its break, so the n behind it stays
    // a letter and doesn't turn into a newline.
    EXPECT_EQ(util_EscapeForC(util_ProcessEscapes("a\x1b\x1bnb", length, unicode)), "a\\33\"\"nb");
    EXPECT_EQ(util_EscapeForCWSized(util_ProcessEscapesW(U"\x1b\x1bn", length), 2), "\\33\\0\\156\\0");
}

// Checks that the first stage and the decoder agree, and that the length reported by the first
// equals the size the second produces. 123 is the code of "{", hence "{4".
TEST(UtilEscapes, RoundTripThroughDecoders) {
    const struct {
        const char* source;
        std::string text;
    } cases[] = {
        {"A\\tB", "A\tB"},         {"\\65\\x41\\&h41\\&o101\\&b1000001", "AAAAA"},
        {"\\1234", "{4"},          {"\\xg", std::string("\0g", 2)},
        {"end\\", "end"},          {"\\l\\n", "\n\n"},
        {"\\a\\\\\\\"", "\a\\\""}, {"x\\0y", std::string("x\0y", 3)},
    };
    for (const auto& c : cases) {
        int64_t length = 0;
        bool unicode = false;
        EXPECT_EQ(util_UnescapeZ(util_ProcessEscapes(c.source, length, unicode)), c.text) << c.source;
        EXPECT_EQ(length, static_cast<int64_t>(c.text.size())) << c.source;
    }
    int64_t length = 0;
    bool unicode = false;
    const std::string marked = util_ProcessEscapes("\\u00e9", length, unicode);
    EXPECT_TRUE(unicode);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(util_UnescapeW(W(marked)), U"\u00e9");  // the parser widens the marked text
}

// Each unit is written as its bytes, lowest first, one octal escape per byte. 0x4e2d at size 2
// gives 2d and 4e, octal 55 and 116. As every byte is escaped, no plain digit can follow an escape
// and no "" is needed. A value too large for the size becomes "?", octal 77, and isn't split into
// two units.
TEST(UtilEscapeForCW, BytesOfEachUnit) {
    const struct {
        const char* marked;
        int64_t size;
        const char* c;
    } cases[] = {
        {"A", 2, "\\101\\0"},
        {"A", 4, "\\101\\0\\0\\0"},
        {"A", 1, "\\101"},
        {"~#6177777", 2, "\\377\\377"},
        {"~u00e9", 2, "\\351\\0"},
        {"~u4e2d", 2, "\\55\\116"},
        {"~u4e2d", 1, "\\77"},  // does not fit: "?"
        {"~U0001~UF600", 4, "\\0\\366\\1\\0"},
        {"~U0001~UF600", 2, "\\77\\0"},
        {"~#18", 1, "\\0"},       // 8 is no octal digit
        {"A~#3", 2, "\\101\\0"},  // cut-off count ends the text
        {"~u00", 2, ""},
        {"~t ", 1, "\\11\\40"},
        {"", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util_EscapeForCWSized(MW(c.marked), c.size), c.c) << c.marked << " size " << c.size;
}

TEST(UtilEscapeForCW, TargetWideCharSize) {
    // The wide character type is global, so it's saved here and put back at the end. The checks in
    // between are EXPECT ones, which don't leave the function on failure, so the restore is
    // reached.
    const DTYPE saved = coreEnv.wcharType;
    const struct {
        DTYPE type;
        int64_t size;
        const char* c;
    } cases[] = {
        {DTYPE_BASE_USHORT, 2, "\\101\\0"},
        {DTYPE_BASE_UBYTE, 1, "\\101"},
        {DTYPE_BASE_ULONG, 4, "\\101\\0\\0\\0"},
    };
    for (const auto& c : cases) {
        coreEnv.wcharType = c.type;
        EXPECT_EQ(util_TargetWcharSize(), c.size);
        EXPECT_EQ(util_EscapeForCW(U"A"), c.c);
    }
    coreEnv.wcharType = saved;
}

// Only the character after the backslash decides, so "\U" and "\&" count without any digits. \x
// doesn't count, nor do unknown letters or a final backslash.
TEST(UtilEscapes, HasEscapes) {
    const struct {
        const char* text;
        bool has;
    } cases[] = {
        {"a\\\\b", true}, {"a\\nb", true}, {"a\\xb", false}, {"abc", false}, {"a\\", false},
        {"\\\"", true},   {"\\&", true},   {"\\5", true},    {"\\U", true},  {"\\u", true},
        {"\\q", false},   {"\\e", false},  {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util_HasEscapes(c.text), c.has) << c.text;
        EXPECT_EQ(util_HasEscapesW(W(c.text)), c.has) << c.text;
    }
}

TEST(UtilEscapes, Predicates) {
    // Characters from 32 to 126 stand as they are, except the backslash and the quote in use. 39
    // needs an escape when the quote is 39 but not when it's 34, and 0 stands for no quote.
    const struct {
        int64_t c, quote;
        bool needs;
    } escapes[] = {
        {65, 34, false}, {34, 34, true}, {92, 0, true},  {10, 0, true},  {200, 0, true},
        {126, 0, false}, {127, 0, true}, {32, 0, false}, {39, 39, true}, {39, 34, false},
    };
    for (const auto& e : escapes) EXPECT_EQ(util_NeedsEscape(e.c, e.quote), e.needs) << e.c << "," << e.quote;

    // The view leaves out the terminating zero, which a loop over the bare literal would include
    // and which is no hex digit. The second set holds direct neighbours of the three ranges, such
    // as "/" and ":" around 0 to 9.
    for (char32_t c : std::u32string_view(U"09AFaf")) EXPECT_TRUE(util_IsHexDigit(c)) << static_cast<int>(c);
    for (char32_t c : std::u32string_view(U"gG/:@`x")) EXPECT_FALSE(util_IsHexDigit(c)) << static_cast<int>(c);

    const struct {
        char32_t letter, value;
    } letters[] = {
        {'a', 7}, {'b', 8},  {'f', 12},    {'l', 10},  {'n', 10},  {'r', 13},
        {'t', 9}, {'v', 11}, {'\\', '\\'}, {'"', '"'}, {'q', 'q'}, {0x4e2d, 0x4e2d},
    };
    // Characters without a special meaning come back unchanged, including those beyond one byte.
    for (const auto& l : letters) EXPECT_EQ(util_EscapeLetterValue(l.letter), l.value);

    const struct {
        const char32_t* text;
        int64_t value;
    } hex[] = {
        {U"00e9", 0xE9},   {U"FFFF", 0xFFFF},  {U"ffff", 0xFFFF},
        {U"1234", 0x1234}, {U"12345", 0x1234}, {U"000g", 16},  // unchecked: "g" counts 16
    };
    // Exactly four units are read, so "12345" gives 0x1234. Nothing is checked: "g" counts as 16,
    // one above "f". A caller that needs valid digits has to test them first, with util_IsHexDigit
    // for example.
    for (const auto& h : hex) EXPECT_EQ(util_Hex4Value(h.text), h.value);
}

}  // namespace
