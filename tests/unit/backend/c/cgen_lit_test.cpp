// Literal texts of the C backend: integer suffixes and the limits of every
// type, floating values (exact hexadecimal, infinities, every kind of NaN),
// and string literals with their escapes, splits and trigraph guards.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "backend/c/cgen_private.hpp"
#include "symbols/sym_fixture.hpp"

namespace {

class CgenLiteralTest : public symtest::SymTableTest {};

struct IntCase {
    DTYPE dtype;
    int64_t value;
    const char* text;
};

TEST_F(CgenLiteralTest, IntegersCarryTheirWidthAndSignedness) {
    const IntCase cases[] = {
        {DTYPE_BASE_LONGINT, 5, "5ll"},
        {DTYPE_BASE_LONGINT, -5, "-5ll"},
        {DTYPE_BASE_LONGINT, INT64_MAX, "9223372036854775807ll"},
        // the most negative values keep a signed type in C
        {DTYPE_BASE_LONGINT, INT64_MIN, "(-9223372036854775807ll-1)"},
        {DTYPE_BASE_INTEGER, INT64_MIN, "(-9223372036854775807ll-1)"},
        {DTYPE_BASE_LONG, INT32_MIN, "(-2147483647-1)"},
        {DTYPE_BASE_LONG, INT32_MAX, "2147483647"},
        {DTYPE_BASE_LONG, -1, "-1"},
        {DTYPE_BASE_SHORT, -32768, "-32768"},
        {DTYPE_BASE_BYTE, -128, "-128"},
        {DTYPE_BASE_BOOLEAN, 1, "1"},
        {DTYPE_BASE_ULONG, 4294967295, "4294967295u"},
        {DTYPE_BASE_ULONG, -1, "4294967295u"},
        {DTYPE_BASE_UBYTE, 200, "200u"},
        {DTYPE_BASE_USHORT, 65535, "65535u"},
        {DTYPE_BASE_ULONGINT, -1, "18446744073709551615ull"},
        {DTYPE_BASE_UINTEGER, 0, "0ull"},
        {dtype_Make(DTYPE_BASE_ANY, 1), 0, "0ull"},
        {DTYPE_BASE_INTEGER, 8, "8ll"},
    };
    for (const IntCase& c : cases) EXPECT_EQ(cgen_IntLiteral(c.dtype, c.value), c.text) << c.value;
}

TEST_F(CgenLiteralTest, MostNegativeValuesCompareAsSignedInC) {
    // C would read -2147483648u as 2147483648, so a signed comparison with
    // it would go the wrong way: the literal text must be a negative value
    EXPECT_EQ(cgen_IntLiteral(DTYPE_BASE_LONG, INT32_MIN).find('u'), std::string::npos);
    EXPECT_EQ(cgen_IntLiteral(DTYPE_BASE_LONGINT, INT64_MIN).find('u'), std::string::npos);
}

double fromBits(uint64_t bits) { return std::bit_cast<double>(bits); }

struct FloatCase {
    DTYPE dtype;
    double value;
    const char* text;
};

TEST_F(CgenLiteralTest, FloatsAreExactOrBuiltins) {
    const double inf = std::numeric_limits<double>::infinity();
    const FloatCase cases[] = {
        {DTYPE_BASE_DOUBLE, 1.0, "0x1.p+0"},
        {DTYPE_BASE_DOUBLE, 0.5, "0x1.p-1"},
        {DTYPE_BASE_DOUBLE, -2.5, "-0x1.4p+1"},
        {DTYPE_BASE_DOUBLE, 0.0, "0x0p+0"},
        {DTYPE_BASE_DOUBLE, -0.0, "-0x0p+0"},
        {DTYPE_BASE_SINGLE, 1.5, "0x1.8p+0f"},
        {DTYPE_BASE_DOUBLE, std::numeric_limits<double>::max(), "0x1.FFFFFFFFFFFFFp+1023"},
        {DTYPE_BASE_DOUBLE, std::numeric_limits<double>::denorm_min(), "0x0.0000000000001p-1022"},
        {DTYPE_BASE_SINGLE, std::numeric_limits<float>::max(), "0x1.FFFFFEp+127f"},
        // a single is written as the float it holds, never out of range
        {DTYPE_BASE_SINGLE, 0.1, "0x1.99999Ap-4f"},
        {DTYPE_BASE_SINGLE, 1e300, "__builtin_inff()"},
        {DTYPE_BASE_DOUBLE, inf, "__builtin_inf()"},
        {DTYPE_BASE_DOUBLE, -inf, "(-__builtin_inf())"},
        {DTYPE_BASE_SINGLE, inf, "__builtin_inff()"},
        {DTYPE_BASE_SINGLE, -inf, "(-__builtin_inff())"},
        // every NaN is written as a NaN: the default one, others with any
        // fraction, with the sign set, and ones whose upper word looks like
        // an infinity's
        {DTYPE_BASE_DOUBLE, fromBits(0x7FF8000000000000), "__builtin_nan( \"\" )"},
        {DTYPE_BASE_DOUBLE, fromBits(0xFFF8000000000000), "(-__builtin_nan( \"\" ))"},
        {DTYPE_BASE_DOUBLE, fromBits(0x7FF0000000000001), "__builtin_nan( \"\" )"},
        {DTYPE_BASE_DOUBLE, fromBits(0x7FF4000000000000), "__builtin_nan( \"\" )"},
        {DTYPE_BASE_DOUBLE, fromBits(0x7FFFFFFFFFFFFFFF), "__builtin_nan( \"\" )"},
        {DTYPE_BASE_SINGLE, fromBits(0x7FF8000000000000), "__builtin_nanf( \"\" )"},
        {DTYPE_BASE_SINGLE, fromBits(0xFFF0000000000001), "(-__builtin_nanf( \"\" ))"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(cgen_FloatLiteral(c.dtype, c.value), c.text) << std::bit_cast<uint64_t>(c.value);
}

std::string zlit(const std::string& bytes) {
    std::string out;
    cgen_ZStringLiteral(out, bytes.data(), static_cast<int64_t>(bytes.size()) + 1);
    return out;
}

TEST_F(CgenLiteralTest, StringLiteralsEscapeWhatTheCLexerWouldRead) {
    EXPECT_EQ(zlit(""), "\"\"");
    EXPECT_EQ(zlit("Hello, world!"), "\"Hello, world!\"");
    EXPECT_EQ(zlit("A\nZ"), "\"A\\x0AZ\"");
    // a hexadecimal digit after an escape starts a new literal
    EXPECT_EQ(zlit("A\nC"), "\"A\\x0A\" \"C\"");
    EXPECT_EQ(zlit("\n7"), "\"\\x0A\" \"7\"");
    EXPECT_EQ(zlit("\ng"), "\"\\x0Ag\"");
    EXPECT_EQ(zlit("say \"hi\""), "\"say \\x22hi\\x22\"");
    EXPECT_EQ(zlit("a\\z"), "\"a\\x5Cz\"");
    EXPECT_EQ(zlit(std::string("a\0b", 3)), "\"a\\x00\" \"b\"");
    EXPECT_EQ(zlit("\xff\xfe"), "\"\\xFF\\xFE\"");
    // no trigraph can form
    EXPECT_EQ(zlit("?\?="), "\"?\" \"?=\"");
    EXPECT_EQ(zlit("what??"), "\"what??\"");
    EXPECT_EQ(zlit("??x"), "\"??x\"");
}

TEST_F(CgenLiteralTest, WideLiteralsUseTheTargetsCharacterWidth) {
    auto wlit = [](const std::u32string& units) {
        std::string out;
        cgen_WStringLiteral(out, units.data(), static_cast<int64_t>(units.size()) + 1);
        return out;
    };
    EXPECT_EQ(wlit(U""), "L\"\"");
    EXPECT_EQ(wlit(U"abc"), "L\"abc\"");
    EXPECT_EQ(wlit(U"\u00e9"), "L\"\\x000000E9\"");
    EXPECT_EQ(wlit(U"\U0001F600!"), "L\"\\x0001F600!\"");
    EXPECT_EQ(wlit(U"\nA"), "L\"\\x0000000A\" L\"A\"");
}

}  // namespace
