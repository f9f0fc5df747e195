// Literal texts of the C backend: integers with the suffixes that give them
// their width and signedness in C, floating values as exact hexadecimal
// literals or builtins, and 8-bit and wide string literals whose escapes
// survive the C lexer.
#include <bit>
#include <cinttypes>
#include <cstdio>

#include "backend/c/cgen_private.hpp"
#include "core/util.hpp"

namespace {

const char kHex[] = "0123456789ABCDEF";

void appendHex(std::string& s, uint64_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) s += kHex[(value >> (4 * i)) & 0xF];
}

bool isHexDigit(uint64_t c) { return c < 128 && util_IsHexDigit(static_cast<char32_t>(c)); }

// The second "?" of a would-be trigraph: the byte after it is one of = / ' ( ) ! < > -.
bool isTrigraphTail(uint64_t c) {
    switch (c) {
        case '=':
        case '/':
        case '\'':
        case '(':
        case ')':
        case '!':
        case '<':
        case '>':
        case '-': return true;
        default: return false;
    }
}

// The characters of a literal body; split is the text that closes the
// literal and opens the next one ("\" \"" or "\" L\"").
template <typename UNIT>
void appendBody(std::string& s, const UNIT* text, int64_t count, int digits, const char* split) {
    const uint64_t maxUnit = digits >= 8 ? 0xFFFFFFFFu : (uint64_t{1} << (4 * digits)) - 1;
    for (int64_t i = 0; i < count; ++i) {
        uint64_t c = static_cast<uint64_t>(text[i]);
        if (c > maxUnit) c = '?';  // a character the target's units cannot hold
        const uint64_t next = i + 1 < count ? static_cast<uint64_t>(text[i + 1]) : 0;
        if (c < 32 || c > 126 || c == '\\' || c == '"') {
            s += "\\x";
            appendHex(s, c, digits);
            if (i + 1 < count && isHexDigit(next)) s += split;
        } else if (c == '?') {
            s += '?';
            if (i + 2 < count && next == '?' && isTrigraphTail(static_cast<uint64_t>(text[i + 2]))) s += split;
        } else {
            s += static_cast<char>(c);
        }
    }
}

}  // namespace

std::string cgen_IntLiteral(DTYPE dtype, int64_t value) {
    const DTYPE_INFO& info = dtype_Info(dtype);
    char buf[48];
    if (info.isSigned) {
        if (info.size == 8) {
            // the most negative value keeps a signed type: C reads
            // -9223372036854775808 as the negation of an unsigned literal
            if (value == INT64_MIN) return "(-9223372036854775807ll-1)";
            std::snprintf(buf, sizeof buf, "%" PRId64 "ll", value);
        } else {
            if (value == INT32_MIN) return "(-2147483647-1)";
            std::snprintf(buf, sizeof buf, "%" PRId64, value);
        }
    } else if (info.size == 8) {
        std::snprintf(buf, sizeof buf, "%" PRIu64 "ull", static_cast<uint64_t>(value));
    } else {
        std::snprintf(buf, sizeof buf, "%" PRIu32 "u", static_cast<uint32_t>(value));
    }
    return buf;
}

std::string cgen_FloatLiteral(DTYPE dtype, double value) {
    const bool single = dtype_Type(dtype) == DTYPE_BASE_SINGLE;
    // a single is written as the float it is, so its literal is exact and in range
    if (single) value = static_cast<double>(static_cast<float>(value));
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const uint64_t exponent = (bits >> 52) & 0x7FF;
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const bool dbl = dtype_Type(dtype) == DTYPE_BASE_DOUBLE;
    if (exponent == 0x7FF) {
        // infinities have a zero fraction; every other pattern is a NaN
        const char* text = fraction == 0 ? (dbl ? "__builtin_inf()" : "__builtin_inff()")
                                         : (dbl ? "__builtin_nan( \"\" )" : "__builtin_nanf( \"\" )");
        return negative ? std::string("(-") + text + ")" : std::string(text);
    }
    std::string out = util_FloatToHexLiteral(value);
    if (single) out += 'f';
    return out;
}

void cgen_ZStringLiteral(std::string& s, const char* bytes, int64_t length) {
    s += '"';
    if (length > 1) appendBody(s, reinterpret_cast<const unsigned char*>(bytes), length - 1, 2, "\" \"");
    s += '"';
}

void cgen_WStringLiteral(std::string& s, const char32_t* units, int64_t length) {
    const int digits = static_cast<int>(2 * util_TargetWcharSize());
    s += "L\"";
    if (length > 1) appendBody(s, units, length - 1, digits, "\" L\"");
    s += '"';
}
