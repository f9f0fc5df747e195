// Escape sequences of string literals: the marked form, its decoders and the
// escapers that write literals into generated C or assembler text.
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"

namespace {

constexpr int64_t WARN_LITERAL_TOO_BIG = 8;  // "Literal number too big, truncated"
constexpr char32_t REPLACEMENT = U'?';       // a value no character can hold

// Digit limits of the numeric escapes of one text width.
struct ESCAPE_LIMITS {
    int decimalMore;  // digits after the first decimal digit
    int hex, octal, binary;
    uint64_t maxValue;
    char32_t maxCount;  // highest count code of a numeric sequence in the decoders
};

constexpr ESCAPE_LIMITS LIMITS_Z{2, 2, 3, 8, 255, 3};
constexpr ESCAPE_LIMITS LIMITS_W{4, 4, 6, 16, 65535, 11};

char32_t unitOf(char c) { return static_cast<unsigned char>(c); }
char32_t unitOf(char32_t c) { return c; }

int digitValue(char32_t c, int radix) {
    int d;
    if (c >= '0' && c <= '9') d = static_cast<int>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<int>(c - 'a') + 10;
    else if (c >= 'A' && c <= 'F') d = static_cast<int>(c - 'A') + 10;
    else return -1;
    return d < radix ? d : -1;
}

template <class T>
class MarkWriter {
public:
    std::basic_string<T> out;

    void put(char32_t c) { out += static_cast<T>(c); }

    // The count and octal digits of a numeric sequence (the mark is written).
    void number(uint64_t value) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + (value & 7));
            value >>= 3;
        } while (value != 0);
        put(static_cast<char32_t>(n));
        while (n > 0) put(static_cast<unsigned char>(digits[--n]));
    }
};

template <class T>
std::basic_string<T> processImpl(std::basic_string_view<T> text, const ESCAPE_LIMITS& lim, bool wide, int64_t& length,
                                 bool& unicode) {
    length = 0;
    unicode = false;
    MarkWriter<T> w;
    w.out.reserve(text.size() * 2);
    const size_t n = text.size();
    size_t i = 0;
    const auto at = [&](size_t k) { return unitOf(text[k]); };

    // reads up to maxDigits digits of the radix at i (none gives 0), clamps
    // and writes the numeric sequence
    const auto readNumber = [&](int radix, int maxDigits, uint64_t first, bool haveFirst) {
        uint64_t value = first;
        int taken = haveFirst ? 1 : 0;
        const int limit = maxDigits + (haveFirst ? 1 : 0);
        while (taken < limit && i < n) {
            const int d = digitValue(at(i), radix);
            if (d < 0) break;
            value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
            ++i;
            ++taken;
        }
        if (value > lim.maxValue) {
            err_ReportWarning(WARN_LITERAL_TOO_BIG);
            value = lim.maxValue;
        }
        w.number(value);
        ++length;
    };

    // up to four units copied unchanged; returns how many
    const auto copyFour = [&]() {
        size_t k = 0;
        for (; k < 4 && i < n; ++k, ++i) w.put(at(i));
        return k;
    };

    while (i < n) {
        const char32_t c = at(i);
        if (c == static_cast<char32_t>(ESCAPE_MARK)) {
            // a source character 27, which the lexer stores doubled: one
            // numeric escape, so that no decoder reads it as a mark
            ++i;
            if (i < n && at(i) == static_cast<char32_t>(ESCAPE_MARK)) ++i;
            w.put(static_cast<char32_t>(ESCAPE_MARK));
            w.number(27);
            ++length;
            continue;
        }
        if (c != '\\') {
            w.put(c);
            ++length;
            ++i;
            continue;
        }
        ++i;
        if (i == n) break;  // a final backslash is dropped
        w.put(static_cast<char32_t>(ESCAPE_MARK));
        const char32_t e = at(i);
        if (e >= '0' && e <= '9') {
            ++i;
            readNumber(10, lim.decimalMore, e - '0', true);
        } else if (e == '&' || e == 'x' || e == 'X') {
            ++i;
            if (i == n) break;
            char32_t radix = 'h';
            if (e == '&') radix = at(i++);
            switch (radix) {
                case 'b':
                case 'B': readNumber(2, lim.binary, 0, false); break;
                case 'h':
                case 'H': readNumber(16, lim.hex, 0, false); break;
                case 'o':
                case 'O': readNumber(8, lim.octal, 0, false); break;
                default:
                    if (radix < 32) {
                        w.number(radix);
                    } else {
                        w.put(radix);
                    }
                    ++length;
                    break;
            }
        } else if (e == 'a' && !wide) {
            ++i;
            w.number(7);
            ++length;
        } else if (e == 'u') {
            ++i;
            unicode = true;
            w.put('u');
            copyFour();
            length += 2;
        } else if (e == 'U') {
            ++i;
            unicode = true;
            w.put('U');
            copyFour();
            w.put(static_cast<char32_t>(ESCAPE_MARK));
            w.put('U');
            copyFour();
            length += 4;
        } else {
            ++i;
            // a control character after a backslash stands for itself; as a
            // number it cannot be mistaken for a count code
            if (e < 32) w.number(e);
            else w.put(e);
            ++length;
        }
    }
    return std::move(w.out);
}

// Decodes a wide marked text, calling emit for every unit; stops where the
// text ends or a sequence is cut off.
template <class Emit>
void decodeWide(std::u32string_view s, Emit emit) {
    const size_t n = s.size();
    const char32_t mark = static_cast<char32_t>(ESCAPE_MARK);
    size_t i = 0;
    const auto unicodeUnit = [](int64_t v) { return (v < 0 || v > 0x10FFFF) ? REPLACEMENT : static_cast<char32_t>(v); };
    while (i < n) {
        const char32_t c = s[i];
        if (c != mark) {
            emit(c);
            ++i;
            continue;
        }
        if (i + 1 == n) return;
        const char32_t k = s[i + 1];
        i += 2;
        if (k >= 1 && k <= LIMITS_W.maxCount) {
            if (n - i < k) return;
            uint64_t value = 0;
            for (char32_t d = 0; d < k; ++d, ++i) {
                const int digit = digitValue(s[i], 8);
                value = value * 8 + static_cast<uint64_t>(digit < 0 ? 0 : digit);
            }
            emit(value > 0xFFFFFFFFu ? char32_t{0xFFFFFFFFu} : static_cast<char32_t>(value));
        } else if (k == 'u' || k == 'U') {
            // a \U group cut short by the end of the literal is followed by
            // the mark of the second group: it ends the text as well
            const auto groupAt = [&](size_t at) {
                if (n - at < 4) return false;
                return k == 'u' || s.substr(at, 4).find(mark) == std::u32string_view::npos;
            };
            if (!groupAt(i)) return;
            int64_t value = util_Hex4Value(s.substr(i, 4));
            i += 4;
            if (k == 'U' && n - i >= 2 && s[i] == mark && s[i + 1] == 'U') {
                // a \U escape: the second group of four holds the low 16 bits
                i += 2;
                if (!groupAt(i)) return;
                value = value * 65536 + util_Hex4Value(s.substr(i, 4));
                i += 4;
            }
            emit(unicodeUnit(value));
        } else {
            emit(util_EscapeLetterValue(k));
        }
    }
}

void putOctalByte(std::string& out, unsigned value) {
    out += '\\';
    out += static_cast<char>('0' + ((value >> 6) & 7));
    out += static_cast<char>('0' + ((value >> 3) & 7));
    out += static_cast<char>('0' + (value & 7));
}

// One decoded character of an 8-bit literal in a C string body.
void putCChar(std::string& out, unsigned char c) {
    switch (c) {
        case 7: out += "\\a"; return;
        case 8: out += "\\b"; return;
        case 9: out += "\\t"; return;
        case 10: out += "\\n"; return;
        case 11: out += "\\v"; return;
        case 12: out += "\\f"; return;
        case 13: out += "\\r"; return;
        case '\\': out += "\\\\"; return;
        case '"': out += "\\\""; return;
        default: break;
    }
    if (c < 32 || c >= 128) putOctalByte(out, c);
    else out += static_cast<char>(c);
}

bool hexDigitsAt(std::string_view s, size_t from, size_t count) {
    if (s.size() - from < count) return false;
    for (size_t k = 0; k < count; ++k)
        if (!util_IsHexDigit(unitOf(s[from + k]))) return false;
    return true;
}

// Walks an 8-bit marked text, calling the visitor for each piece: plain(c)
// for an ordinary byte, number(digits, value) for a numeric escape,
// unicode(hex) for a \u escape, unicode2(high, low) for a \U escape and
// letter(k) for an escape letter (a "u" or "U" without its hex groups
// included); stops where the text ends or a numeric escape is cut off.
template <class Visitor>
void walkMarked(std::string_view s, Visitor& v) {
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c != ESCAPE_MARK) {
            v.plain(c);
            ++i;
            continue;
        }
        if (i + 1 == n) return;
        const char32_t k = unitOf(s[i + 1]);
        i += 2;
        if (k >= 1 && k <= LIMITS_Z.maxCount) {
            if (n - i < k) return;
            unsigned value = 0;
            for (char32_t d = 0; d < k; ++d) {
                const int digit = digitValue(unitOf(s[i + d]), 8);
                value = value * 8 + static_cast<unsigned>(digit < 0 ? 0 : digit);
            }
            v.number(s.substr(i, k), value);
            i += k;
        } else if (k == 'u' && hexDigitsAt(s, i, 4)) {
            v.unicode(s.substr(i, 4));
            i += 4;
        } else if (k == 'U' && hexDigitsAt(s, i, 4) && n - i >= 10 && s[i + 4] == ESCAPE_MARK && s[i + 5] == 'U' &&
                   hexDigitsAt(s, i + 6, 4)) {
            v.unicode2(s.substr(i, 4), s.substr(i + 6, 4));
            i += 10;
        } else {
            v.letter(k);
        }
    }
}

}  // namespace

std::string util_ProcessEscapes(std::string_view text, int64_t& length, bool& unicode) {
    return processImpl<char>(text, LIMITS_Z, false, length, unicode);
}

std::u32string util_ProcessEscapesW(std::u32string_view text, int64_t& length) {
    bool unicode = false;
    return processImpl<char32_t>(text, LIMITS_W, true, length, unicode);
}

std::string util_UnescapeZ(std::string_view marked) {
    // the real characters; \u and \U stay as written in 8-bit literals
    struct Visitor {
        std::string out;
        void plain(char c) { out += c; }
        void number(std::string_view, unsigned value) { out += static_cast<char>(value > 255 ? 255 : value); }
        void unicode(std::string_view hex) {
            out += 'u';
            out += hex;
        }
        void unicode2(std::string_view high, std::string_view low) {
            out += 'U';
            out += high;
            out += 'U';
            out += low;
        }
        void letter(char32_t k) { out += static_cast<char>(util_EscapeLetterValue(k)); }
    } v;
    v.out.reserve(marked.size());
    walkMarked(marked, v);
    return std::move(v.out);
}

std::u32string util_UnescapeW(std::u32string_view marked) {
    std::u32string out;
    out.reserve(marked.size());
    decodeWide(marked, [&](char32_t c) { out += c; });
    return out;
}

std::string util_EscapeForC(std::string_view marked) {
    struct Visitor {
        std::string out;
        void plain(char c) {
            if (c == '\\' || c == '"') {
                out += '\\';
                out += c;
                return;
            }
            const auto u = static_cast<unsigned char>(c);
            if (u < 32 || u >= 128) putOctalByte(out, u);
            else out += c;
        }
        // the octal digits as written, then "" so that a following digit of
        // the literal does not extend the escape
        void number(std::string_view digits, unsigned) {
            out += '\\';
            out += digits;
            out += "\"\"";
        }
        void unicode(std::string_view hex) {
            out += "\\u";
            out += hex;
        }
        void unicode2(std::string_view high, std::string_view low) {
            out += "\\U";
            out += high;
            out += low;
        }
        // an escape letter: its value, in a form every C compiler and
        // assembler reads the same way (\l is no C escape)
        void letter(char32_t k) { putCChar(out, static_cast<unsigned char>(util_EscapeLetterValue(k))); }
    } v;
    v.out.reserve(marked.size() * 4);
    walkMarked(marked, v);
    return std::move(v.out);
}

int64_t util_TargetWcharSize() {
    switch (coreEnv.wcharType & 0x1F) {
        case DTYPE_BASE_BYTE:
        case DTYPE_BASE_UBYTE: return 1;
        case DTYPE_BASE_SHORT:
        case DTYPE_BASE_USHORT: return 2;
        default: return 4;
    }
}

std::string util_EscapeForCWSized(std::u32string_view marked, int64_t wcharSize) {
    const int bytes = wcharSize == 1 ? 1 : wcharSize == 2 ? 2 : 4;
    std::string out;
    out.reserve(marked.size() * static_cast<size_t>(bytes) * 4);
    decodeWide(marked, [&](char32_t unit) {
        // a character the target's wide character cannot hold becomes "?"
        if (bytes < 4 && unit >> (8 * bytes) != 0) unit = REPLACEMENT;
        for (int b = 0; b < bytes; ++b) {
            const unsigned value = (unit >> (8 * b)) & 0xFF;
            out += '\\';
            if (value >= 64) out += static_cast<char>('0' + (value >> 6));
            if (value >= 8) out += static_cast<char>('0' + ((value >> 3) & 7));
            out += static_cast<char>('0' + (value & 7));
        }
    });
    return out;
}

std::string util_EscapeForCW(std::u32string_view marked) {
    return util_EscapeForCWSized(marked, util_TargetWcharSize());
}

namespace {

template <class View>
bool hasEscapesImpl(View text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (unitOf(text[i]) != '\\') continue;
        switch (unitOf(text[i + 1])) {
            case '"':
            case '&':
            case 'U':
            case '\\':
            case 'a':
            case 'b':
            case 'f':
            case 'l':
            case 'n':
            case 'r':
            case 't':
            case 'u':
            case 'v':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9': return true;
            default: break;
        }
    }
    return false;
}

}  // namespace

bool util_HasEscapes(std::string_view text) { return hasEscapesImpl(text); }
bool util_HasEscapesW(std::u32string_view text) { return hasEscapesImpl(text); }

bool util_NeedsEscape(int64_t c, int64_t quote) { return c < 32 || c > 126 || c == '\\' || c == quote; }

bool util_IsHexDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

char32_t util_EscapeLetterValue(char32_t c) {
    switch (c) {
        case 'a': return 7;
        case 'b': return 8;
        case 'f': return 12;
        case 'l': return 10;
        case 'n': return 10;
        case 'r': return 13;
        case 't': return 9;
        case 'v': return 11;
        default: return c;
    }
}

int64_t util_Hex4Value(std::u32string_view text) {
    int64_t value = 0;
    for (size_t k = 0; k < 4 && k < text.size(); ++k) {
        int64_t d = static_cast<int64_t>(text[k]) - 48;
        if (d > 9) d -= 7;
        if (d > 16) d -= 32;
        value = value * 16 + d;
    }
    return value;
}
