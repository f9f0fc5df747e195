// Number literals: normalised text, type (natural type by size, the
// dialect's literal types, the suffixes), warnings 8 and 48, and what stays
// in the input after the literal.
#include <cstring>

#include "lex_fixture.hpp"

namespace {

using namespace lextest;

// One table row. The source is written to a file with a line end added, then read back as tokens.
// The pointers own nothing: rows built from a temporary std::string stay valid because that string
// lives until the whole check() call has ended.
struct NumberCase {
    const char* source;
    const char* text;
    DTYPE dtype;
    int warn8;          // times warning 8 is given
    int warn48;
    const char* next;   // text of the following token ("" for the line end)
    // Goes to both the read of the number and the skip past it; most rows leave it out.
    int64_t flags = 0;
};

constexpr DTYPE SHORT = DTYPE_BASE_SHORT, USHORT = DTYPE_BASE_USHORT, INTEGER = DTYPE_BASE_INTEGER,
                UINTEGER = DTYPE_BASE_UINTEGER, LONG = DTYPE_BASE_LONG, ULONG = DTYPE_BASE_ULONG,
                LONGINT = DTYPE_BASE_LONGINT, ULONGINT = DTYPE_BASE_ULONGINT, SINGLE = DTYPE_BASE_SINGLE,
                DOUBLE = DTYPE_BASE_DOUBLE;

// Callers end the number with "(" so that "warning 8(" cannot match a longer number that starts
// with 8. The search resumes one character after each hit, so overlapping matches count too.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

class LexNumber : public LexFixture {
protected:
    void check(const std::vector<NumberCase>& cases) {
        core_SetOption(CORE_OPT_WARNLEVEL, 0);
        int n = 0;
        for (const NumberCase& c : cases) {
            // Emptied per row, so that the warning counts belong to this row's literal alone.
            diagnostics.clear();
            // openText writes the new file before openSource closes the previous one, so the
            // numbered names keep the write off a file that is still open.
            openText(std::string(c.source) + "\n", -1, "num" + std::to_string(n++) + ".bas");
            lex_CurrentToken(c.flags);
            LEX_TOKEN* t = lexCtx->head;
            EXPECT_EQ(t->cls, TOKEN_CLASS_NUMBER) << c.source;
            // A number token carries its data type as its id as well; it is the class that tells
            // it is a number.
            EXPECT_EQ(t->id, t->dtype) << c.source;
            EXPECT_STREQ(t->text, c.text) << c.source;
            EXPECT_EQ(t->length, static_cast<int64_t>(std::strlen(c.text))) << c.source;
            EXPECT_EQ(t->dtype, c.dtype) << c.source;
            EXPECT_EQ(count(diagnostics, "warning 8("), c.warn8) << c.source << "\n" << diagnostics;
            EXPECT_EQ(count(diagnostics, "warning 48("), c.warn48) << c.source << "\n" << diagnostics;
            lex_SkipToken(c.flags);
            // A line end has the newline as its text, so it is mapped to "" here. A row with ""
            // therefore also checks that the whole literal was consumed.
            std::string next = lex_CurrentToken() == TOKEN_EOL ? std::string() : lex_CurrentText();
            EXPECT_EQ(next, c.next) << c.source;
        }
    }
};

// The "qb" dialect keeps the natural types (its literal types are the identity).
class LexNumberQb : public LexNumber {
protected:
    // The dialect is set first because LexFixture::SetUp hands it to the options before it begins
    // the module.
    void SetUp() override {
        dialect = DIALECT_QB;
        LexNumber::SetUp();
    }
};

// The last digit kept is the one that overflows 64 bits: 19 sevens still fit, the 20th does not,
// so 20 of the 80 remain. In 123456789012345678901 the first 20 digits fit, so all 21 stay.
const std::string k80Digits(80, '7');

// The rows sit on both sides of each limit. Decimals go from SHORT to LONG at 32768 without a
// USHORT step, but to ULONG at 2147483648 and ULONGINT at 9223372036854775808. Leading zeros are
// dropped down to a single one, so "000" gives "0".
TEST_F(LexNumberQb, DecimalNaturalTypes) {
    check({
        {"1", "1", SHORT, 0, 0, ""},
        {"32767", "32767", SHORT, 0, 0, ""},
        {"32768", "32768", LONG, 0, 0, ""},
        {"123456", "123456", LONG, 0, 0, ""},
        {"2147483647", "2147483647", LONG, 0, 0, ""},
        {"2147483648", "2147483648", ULONG, 0, 0, ""},
        {"4294967295", "4294967295", ULONG, 0, 0, ""},
        {"4294967296", "4294967296", LONGINT, 0, 0, ""},
        {"12345678901", "12345678901", LONGINT, 0, 0, ""},
        {"9223372036854775807", "9223372036854775807", LONGINT, 0, 0, ""},
        {"9223372036854775808", "9223372036854775808", ULONGINT, 0, 0, ""},
        {"18446744073709551615", "18446744073709551615", ULONGINT, 0, 0, ""},
        {"18446744073709551616", "18446744073709551616", ULONGINT, 1, 0, ""},
        {"99999999999999999999", "99999999999999999999", ULONGINT, 1, 0, ""},
        {"123456789012345678901", "123456789012345678901", ULONGINT, 1, 0, ""},
        {k80Digits.c_str(), std::string(20, '7').c_str(), ULONGINT, 1, 0, ""},
        {"007", "7", SHORT, 0, 0, ""},
        {"0", "0", SHORT, 0, 0, ""},
        {"000", "0", SHORT, 0, 0, ""},
    });
}

// A zero in front of the point is dropped, a point with nothing behind it gains a "0", and the
// exponent letter becomes "e". Seven digits are still SINGLE and eight make a DOUBLE, as does a
// "d" exponent. In the last row the text stops at 64 characters: "1." and 62 fives.
TEST_F(LexNumberQb, Fractions) {
    check({
        {"0.5", ".5", SINGLE, 0, 0, ""},
        {".25", ".25", SINGLE, 0, 0, ""},
        {"1.", "1.0", SINGLE, 0, 0, ""},
        {"1.5", "1.5", SINGLE, 0, 0, ""},
        {"1e5", "1e5", SINGLE, 0, 0, ""},
        {"1E5", "1e5", SINGLE, 0, 0, ""},
        {"1e-5", "1e-5", SINGLE, 0, 0, ""},
        {"2.5E+3", "2.5e+3", SINGLE, 0, 0, ""},
        {"1d5", "1e5", DOUBLE, 0, 0, ""},
        {"1.5D-2", "1.5e-2", DOUBLE, 0, 0, ""},
        {"1.5F", "1.5", SINGLE, 0, 0, ""},
        {"1.5!", "1.5", SINGLE, 0, 0, ""},
        {"1.5#", "1.5", DOUBLE, 0, 0, ""},
        {"1.234567", "1.234567", SINGLE, 0, 0, ""},
        {"1.2345678", "1.2345678", DOUBLE, 0, 0, ""},
        {"12345678e0", "12345678e0", DOUBLE, 0, 0, ""},
        {("1." + std::string(70, '5')).c_str(), ("1." + std::string(62, '5')).c_str(), DOUBLE, 1, 0, ""},
    });
}

// The type follows the bits needed, and full width stays signed: &HFFFF is SHORT, &HFFFFFFFF is
// LONG. In octal the first digit matters too: &O177777 needs 16 bits, &O277777 has as many digits
// but needs 17 and becomes LONG. Leading zeros stay in the text without widening the type. Digits
// beyond 64 bits are cut with warning 8; a prefix without a valid digit reads as 0 with warning
// 48.
TEST_F(LexNumberQb, RadixLiterals) {
    check({
        {"&hff", "&hff", SHORT, 0, 0, ""},
        {"&HFFFF", "&HFFFF", SHORT, 0, 0, ""},
        {"&H10000", "&H10000", LONG, 0, 0, ""},
        {"&HFFFFFFFF", "&HFFFFFFFF", LONG, 0, 0, ""},
        {"&H100000000", "&H100000000", LONGINT, 0, 0, ""},
        {"&HFFFFFFFFFFFFFFFF", "&HFFFFFFFFFFFFFFFF", LONGINT, 0, 0, ""},
        {"&H10000000000000000", "&H1000000000000000", LONGINT, 1, 0, ""},
        {"&H000000000000000001", "&H000000000000000001", SHORT, 0, 0, ""},
        {"&17", "&O17", SHORT, 0, 0, ""},
        {"&o777", "&o777", SHORT, 0, 0, ""},
        {"&O177777", "&O177777", SHORT, 0, 0, ""},
        {"&O277777", "&O277777", LONG, 0, 0, ""},
        {"&O1000000", "&O1000000", LONG, 0, 0, ""},
        {"&O37777777777", "&O37777777777", LONG, 0, 0, ""},
        {"&O47777777777", "&O47777777777", LONGINT, 0, 0, ""},
        {"&O1777777777777777777777", "&O1777777777777777777777", LONGINT, 0, 0, ""},
        {"&O2777777777777777777777", "&O277777777777777777777", LONGINT, 1, 0, ""},
        {"&O17777777777777777777777", "&O1777777777777777777777", LONGINT, 1, 0, ""},
        {"&B1111111111111111", "&B1111111111111111", SHORT, 0, 0, ""},
        {"&B10000000000000000", "&B10000000000000000", LONG, 0, 0, ""},
        {("&B1" + std::string(32, '0')).c_str(), ("&B1" + std::string(32, '0')).c_str(), LONGINT, 0, 0, ""},
        {("&B" + std::string(65, '1')).c_str(), ("&B" + std::string(64, '1')).c_str(), LONGINT, 1, 0, ""},
        {"&O", "&O0", SHORT, 0, 1, ""},
        {"&H", "&H0", SHORT, 0, 1, ""},
        {"&O00", "&O000", SHORT, 0, 0, ""},
        {"&B2", "&B0", SHORT, 0, 1, "2"},
        {"&HG", "&H0", SHORT, 0, 1, "G"},
    });
}

// A suffix sets the type even when the value does not fit; the digits stay and warning 8 is given
// once. A "u" takes the unsigned partner of the natural type: 1u is USHORT, 70000u is ULONG. "##"
// is not taken as a suffix, so 5## stays SHORT.
TEST_F(LexNumberQb, Suffixes) {
    check({
        {"5%", "5", SHORT, 0, 0, ""},
        {"70000%", "70000", SHORT, 1, 0, ""},
        {"5&", "5", LONG, 0, 0, ""},
        {"5000000000&", "5000000000", LONG, 1, 0, ""},
        {"5!", "5", SINGLE, 0, 0, ""},
        {"5#", "5", DOUBLE, 0, 0, ""},
        {"5##", "5", SHORT, 0, 0, "#"},
        {"5F", "5", SINGLE, 0, 0, ""},
        {"5d", "5e", DOUBLE, 0, 0, ""},
        {"5L", "5", LONG, 0, 0, ""},
        {"5000000000L", "5000000000", LONG, 1, 0, ""},
        {"5LL", "5", LONGINT, 0, 0, ""},
        {"5ll", "5", LONGINT, 0, 0, ""},
        {"1u", "1", USHORT, 0, 0, ""},
        {"70000u", "70000", ULONG, 0, 0, ""},
        {"1ul", "1", ULONG, 0, 0, ""},
        {"1ull", "1", ULONGINT, 0, 0, ""},
        {"1uLL", "1", ULONGINT, 0, 0, ""},
        {"1uf", "1", USHORT, 0, 0, "f"},
        {"1u!", "1", USHORT, 0, 0, "!"},
        {"&HFF&", "&HFF", LONG, 0, 0, ""},
        {"18446744073709551616&", "18446744073709551616", LONG, 1, 0, ""},
    });
}

// LEX_FLAG_NODOTNUMBER leaves "%", "!" and "F" in the input, and LEX_FLAG_NOLETTERSUFFIX leaves
// the letters, so 5L is read as SHORT with "L" following. Under LEX_FLAG_NOLINECONT the text stays
// as written ("007", "1.") and neither warning is given.
TEST_F(LexNumberQb, ReadingFlags) {
    check({
        {"007", "007", SHORT, 0, 0, "", LEX_FLAG_NOLINECONT},
        {"007", "007", SHORT, 0, 0, "", LEX_FLAG_NODOTNUMBER},
        {"18446744073709551616", "18446744073709551616", ULONGINT, 0, 0, "", LEX_FLAG_NOLINECONT},
        {"&O", "&O0", SHORT, 0, 0, "", LEX_FLAG_NOLINECONT},
        {"&H00FF", "&H00FF", SHORT, 0, 0, "", LEX_FLAG_NODOTNUMBER},
        {"5%", "5", SHORT, 0, 0, "%", LEX_FLAG_NODOTNUMBER},
        {"1.5F", "1.5", SINGLE, 0, 0, "F", LEX_FLAG_NODOTNUMBER},
        {"1.5!", "1.5", SINGLE, 0, 0, "!", LEX_FLAG_NODOTNUMBER},
        {"1.5F", "1.5", SINGLE, 0, 0, "F", LEX_FLAG_NOLETTERSUFFIX},
        {"5L", "5", SHORT, 0, 0, "L", LEX_FLAG_NOLETTERSUFFIX},
        {"1u", "1", SHORT, 0, 0, "u", LEX_FLAG_NOLETTERSUFFIX},
        {"1.", "1.", SINGLE, 0, 0, "", LEX_FLAG_NOLINECONT},
    });
}

// Modes that keep every digit, and the leading zeros of radix literals, still
// cap the text at the token's capacity.
TEST_F(LexNumberQb, LongDigitRunsAreCapped) {
    const std::string digits(1100, '1');
    // The capacity of 1024 characters includes the prefix: in the last row "&H" and 1022 zeros
    // fill it, and the final 1 no longer reaches the text.
    check({
        {digits.c_str(), std::string(1024, '1').c_str(), SHORT, 1, 0, "", LEX_FLAG_NODOTNUMBER},
        // kept leading zeros count as digits of the radix, so the radix limit cuts first
        {("&H" + std::string(1100, '0')).c_str(), ("&H" + std::string(16, '0')).c_str(), LONGINT, 1, 0, "",
         LEX_FLAG_NODOTNUMBER},
        {("&H" + std::string(1100, '0') + "1").c_str(), ("&H" + std::string(1022, '0')).c_str(), SHORT, 1, 0, ""},
    });
}

// Outside "qb" the natural types are replaced by the dialect's literal types
// (64-bit target: INTEGER and UINTEGER for every integer size).
TEST_F(LexNumber, DialectLiteralTypes) {
    // The INTEGER and UINTEGER rows hold for this target only, so the test stops here on another
    // one.
    ASSERT_TRUE(core_IsTarget64Bit());
    // 70000% gives no warning here, unlike in "qb", because "%" now means an INTEGER wide enough
    // for it. The "&" and "LL" suffixes still give LONG and LONGINT.
    check({
        {"32767", "32767", INTEGER, 0, 0, ""},
        {"32768", "32768", INTEGER, 0, 0, ""},
        {"2147483648", "2147483648", UINTEGER, 0, 0, ""},
        {"4294967296", "4294967296", INTEGER, 0, 0, ""},
        {"9223372036854775808", "9223372036854775808", UINTEGER, 0, 0, ""},
        {"1.5", "1.5", DOUBLE, 0, 0, ""},
        {"1u", "1", UINTEGER, 0, 0, ""},
        {"5%", "5", INTEGER, 0, 0, ""},
        {"70000%", "70000", INTEGER, 0, 0, ""},
        {"5&", "5", LONG, 0, 0, ""},
        {"5LL", "5", LONGINT, 0, 0, ""},
        {"&hff", "&hff", INTEGER, 0, 0, ""},
    });
}

// The detail is -1 after "&", "u" or "L". It stays 0 for a literal without a suffix and also for
// "%", so 5% and 5 look the same here.
TEST_F(LexNumber, DetailMarksSuffixesOtherThanPercent) {
    struct Case {
        const char* source;
        int64_t detail;
    };
    for (const Case& c : std::vector<Case>{{"5", 0}, {"5%", 0}, {"5&", -1}, {"5u", -1}, {"5L", -1}, {"1.5", 0}}) {
        openText(std::string(c.source) + "\n");
        lex_CurrentToken();
        EXPECT_EQ(lexCtx->head->detail, c.detail) << c.source;
    }
}

}  // namespace
