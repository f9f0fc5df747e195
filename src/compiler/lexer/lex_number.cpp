// Number literals: normalised text, value of integer literals, natural type
// by size, the dialect's literal types and the type suffixes.
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "symbols/symbols.hpp"

namespace {

// Working state of one literal.
struct NUMBER {
    LEX_TOKEN* t;
    // A copy of the caller's flags, so marks set while reading do not outlive the literal.
    int64_t flags;       // bit 0x1 doubles as the warning-already-given mark
    // Value of an integer literal, compared with the suffix limits at the end; it has no meaning
    // for a floating-point literal.
    uint64_t value = 0;
    // Set when the decimal reader has warned that the value exceeds 64 bits. Further digits are
    // then read but not stored, and the suffix check stays quiet.
    bool overflow = false;
    bool capWarned = false;
};

bool silenced(const NUMBER& n) { return (n.flags & LEX_FLAG_NOLINECONT) != 0; }

void warnTooBig(NUMBER& n) {
    if (!silenced(n)) err_ReportWarning(8);
}

// Appends a character; the text never grows past the token's capacity (a
// longer literal warns once and keeps its first characters).
void store(NUMBER& n, int64_t c) {
    LEX_TOKEN* t = n.t;
    if (t->length >= LEX_TEXT_MAX) {
        if (!n.capWarned) {
            n.capWarned = true;
            warnTooBig(n);
        }
        return;
    }
    t->text[t->length++] = static_cast<char>(c);
    t->text[t->length] = 0;
}

// Size of a natural type (the types the readers give before the dialect's
// literal types apply).
int64_t naturalSize(DTYPE type) {
    switch (type) {
        case DTYPE_BASE_SHORT:
        case DTYPE_BASE_USHORT: return 2;
        case DTYPE_BASE_LONG:
        case DTYPE_BASE_ULONG: return 4;
        default: return 8;
    }
}

// Reads the digits after the point and those of the exponent. The limit applies to the whole text
// so far, not to this run; digits beyond it are consumed without being stored, and setting the
// flag keeps the warning to one per literal.
void readDigitsOfFraction(NUMBER& n) {
    for (int64_t c = lex_CurrentChar(); util_IsAsciiDigit(c); c = lex_CurrentChar()) {
        lex_AdvanceChar();
        if (n.t->length < LEX_DIGITS_MAX) {
            store(n, c);
        } else if (!(n.flags & LEX_FLAG_NOLINECONT)) {
            err_ReportWarning(8);
            n.flags |= LEX_FLAG_NOLINECONT;
        }
    }
}

// Finishes a floating-point literal whose integer part, and point if any, are already in the text.
// The type starts from the dialect's slot and is then changed by the digit count, the exponent
// letter and the suffix, in that order, so the last one wins.
void readFraction(NUMBER& n, bool pointSeen) {
    LEX_TOKEN* t = n.t;
    t->dtype = coreEnv.literalTypes[7];
    const int64_t entryLength = t->length;
    readDigitsOfFraction(n);
    // More than seven digits make a double; the point takes one place in the text. "1.234567" has
    // 8 characters and keeps the slot type, "1.2345678" has 9 and becomes a double.
    if (t->length > (pointSeen ? 8 : 7)) t->dtype = DTYPE_BASE_DOUBLE;

    int64_t c = lex_CurrentChar();
    if (c == 'D' || c == 'd' || c == 'E' || c == 'e') {
        if (c == 'D' || c == 'd') t->dtype = DTYPE_BASE_DOUBLE;
        // With no flags set the letter is normalised, so "1D5" gives the text "1e5"; the double
        // type has already been recorded above.
        store(n, n.flags == 0 ? 'e' : c);
        lex_AdvanceChar();
        c = lex_CurrentChar();
        if (c == '+' || c == '-') {
            store(n, c);
            lex_AdvanceChar();
        }
        readDigitsOfFraction(n);
    }

    c = lex_CurrentChar();
    // The suffix overrides the type found so far. Under the flags tested here the type still
    // changes, but the character stays in the input for the next token.
    if (c == 'F' || c == 'f') {
        t->dtype = DTYPE_BASE_SINGLE;
        if (!(n.flags & (LEX_FLAG_NODOTNUMBER | LEX_FLAG_NOLETTERSUFFIX))) lex_AdvanceChar();
    } else if (c == '!' || c == '#') {
        t->dtype = c == '!' ? DTYPE_BASE_SINGLE : DTYPE_BASE_DOUBLE;
        if (!(n.flags & LEX_FLAG_NODOTNUMBER)) lex_AdvanceChar();
    }

    // Nothing followed the point, so "1." becomes "1.0".
    if (n.flags == 0 && t->length == entryLength) store(n, '0');
}

// Reads an integer and widens its type as digits arrive, using the length of the text as the digit
// count. That count is right because nothing but digits is in the text until the loop has ended.
void readDecimal(NUMBER& n) {
    LEX_TOKEN* t = n.t;
    const bool keepZeros = (n.flags & (LEX_FLAG_NOLINECONT | LEX_FLAG_NODOTNUMBER)) != 0;
    const bool track = !(n.flags & LEX_FLAG_NODOTNUMBER);
    bool leading = true;
    uint64_t remembered = 0;

    for (int64_t c = lex_CurrentChar(); util_IsAsciiDigit(c); c = lex_CurrentChar()) {
        lex_AdvanceChar();
        // Leading zeros are skipped so that they do not count as digits: "007" gives "7". "0.5"
        // gives ".5", and "000" leaves the text empty until the last line of the method puts in a
        // "0".
        if (leading && c == '0' && !keepZeros) continue;
        leading = false;
        if (n.overflow) continue;
        if (track && t->length >= LEX_DIGITS_MAX) continue;  // dropped silently
        store(n, c);
        n.value = n.value * 10 + static_cast<uint64_t>(c - '0');
        if (!track) continue;
        // Each case is the first length at which a type can overflow, and the next length settles
        // it. "32767" stays short and "32768" becomes long; with ten digits 2147483648 is an
        // unsigned long and 4294967296 a longint.
        switch (t->length) {
            case 5:
                if (n.value > 32767) t->dtype = DTYPE_BASE_LONG;
                break;
            case 6: t->dtype = DTYPE_BASE_LONG; break;
            case 10:
                if (n.value >= 0x80000000ull)
                    t->dtype = n.value <= 0xFFFFFFFFull ? DTYPE_BASE_ULONG : DTYPE_BASE_LONGINT;
                break;
            case 11: t->dtype = DTYPE_BASE_LONGINT; break;
            case 19:
                if (n.value >= 0x8000000000000000ull) t->dtype = DTYPE_BASE_ULONGINT;
                // The 19-digit value is kept because the next multiplication may wrap, after which
                // n.value alone no longer tells.
                remembered = n.value;
                break;
            case 20:
                t->dtype = DTYPE_BASE_ULONGINT;
                // 0x1999999999999999 is 1844674407370955161, the largest value that can be
                // multiplied by 10 within 64 bits. Adding the last digit can still wrap:
                // 18446744073709551616 ends as 0. A true 20-digit value is at least 10^19, above
                // 0x8000000000000000, so a smaller result proves the wrap.
                if (!silenced(n) && (remembered > 0x1999999999999999ull || n.value < 0x8000000000000000ull)) {
                    err_ReportWarning(8);
                    n.overflow = true;
                }
                break;
            // Reached with a warning due only if the first 20 digits did fit; no value of 21
            // digits does.
            case 21:
                if (!silenced(n)) {
                    err_ReportWarning(8);
                    n.overflow = true;
                }
                break;
            default: break;
        }
    }

    int64_t c = lex_CurrentChar();
    // An exponent letter turns the literal into floating point even without a point; readFraction
    // then replaces the integer type.
    if (c == '.' || c == 'D' || c == 'd' || c == 'E' || c == 'e') {
        bool point = c == '.';
        if (point) {
            lex_AdvanceChar();
            if (!n.overflow) store(n, '.');
        }
        readFraction(n, point);
    }
    if (t->length == 0) store(n, '0');
}

// Starts with the cursor on "&". The type grows with the number of significant digits, and the
// value comes from low or high to match it.
uint64_t readRadix(NUMBER& n) {
    LEX_TOKEN* t = n.t;
    int base;
    char letter;
    int64_t next = lex_PeekChar();
    // An octal literal may leave out its letter: "&17" gets the text "&O17". The cursor is still
    // on "&" in this case, so the advance after the two store calls passes the "&" here and the
    // letter in the other branch.
    if (next >= '0' && next <= '7') {
        base = 8;
        letter = 'O';
    } else {
        lex_AdvanceChar();  // the "&"
        next = lex_CurrentChar();
        letter = static_cast<char>(next);
        base = (next == 'H' || next == 'h') ? 16 : (next == 'O' || next == 'o') ? 8 : 2;
    }
    store(n, '&');
    store(n, letter);
    lex_AdvanceChar();

    // Gives -1 for whatever is not a digit of this base, which ends the literal: "&B102" stops
    // before the 2.
    auto digitValue = [base](int64_t c) -> int {
        int v = -1;
        if (c >= '0' && c <= '9') v = static_cast<int>(c - '0');
        else if (c >= 'A' && c <= 'F') v = static_cast<int>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') v = static_cast<int>(c - 'a' + 10);
        return v >= 0 && v < base ? v : -1;
    };

    bool digitSeen = false;
    // Leading zeros go into the text but not into sig, so &H0000FFFF counts four digits and stays
    // short. Under the two flags they are left to the main loop and count like other digits.
    if (!(n.flags & (LEX_FLAG_NOLINECONT | LEX_FLAG_NODOTNUMBER))) {
        while (lex_CurrentChar() == '0') {
            lex_AdvanceChar();
            store(n, '0');
            digitSeen = true;
        }
    }

    // low holds the value while it fits 32 bits; high takes over from low at the digit that makes
    // the type 64 bits wide.
    uint64_t low = 0, high = 0;
    int64_t sig = 0;
    int64_t first = 0;
    bool dropping = false;
    // From here on digits are consumed but neither stored nor added, so the value and the text
    // keep the digits that did fit.
    auto startDropping = [&]() {
        warnTooBig(n);
        dropping = true;
    };
    for (int64_t c = lex_CurrentChar(); digitValue(c) >= 0; c = lex_CurrentChar()) {
        lex_AdvanceChar();
        digitSeen = true;
        if (dropping) continue;
        const uint64_t d = static_cast<uint64_t>(digitValue(c));
        const int64_t k = sig + 1;
        if (base == 16) {
            if (k == 17) { startDropping(); continue; }
            if (k <= 8) {
                low = low * 16 + d;
                // Four hex digits fill 16 bits: &HFFFF stays short, &H10000 becomes long. The
                // ninth digit does the same for 32 bits.
                if (k == 5) t->dtype = DTYPE_BASE_LONG;
            } else if (k == 9) {
                t->dtype = DTYPE_BASE_LONGINT;
                high = low * 16 + d;
            } else {
                high = high * 16 + d;
            }
        } else if (base == 8) {
            // After the first digit, 21 more take 63 bits, so a 22-digit literal fits 64 bits only
            // if it starts with 1.
            if (k == 23 || (k == 22 && first > '1')) { startDropping(); continue; }
            if (k == 1) first = c;
            if (k <= 10) {
                low = low * 8 + d;
                // Six octal digits fit 16 bits only with a leading 1: &O177777 is 65535, &O200000
                // is 65536 and needs a long.
                if ((k == 6 && first > '1') || k == 7) t->dtype = DTYPE_BASE_LONG;
            } else if (k == 11) {
                // Eleven digits fit 32 bits up to a leading 3: &O37777777777 is 0xFFFFFFFF, while
                // &O40000000000 is 2^32.
                if (first > '3') {
                    t->dtype = DTYPE_BASE_LONGINT;
                    high = low * 8 + d;
                } else {
                    low = low * 8 + d;
                }
            } else if (k == 12) {
                // If the eleventh digit still fitted, low has all the digits so far and high must
                // start from it. Otherwise high was started at the eleventh digit and must not be
                // overwritten.
                if (naturalSize(t->dtype) < 8) {
                    t->dtype = DTYPE_BASE_LONGINT;
                    high = low;
                }
                high = high * 8 + d;
            } else {
                high = high * 8 + d;
            }
        } else {
            if (k == 65) { startDropping(); continue; }
            if (k <= 32) {
                low = low * 2 + d;
                if (k == 17) t->dtype = DTYPE_BASE_LONG;
            } else if (k == 33) {
                t->dtype = DTYPE_BASE_LONGINT;
                high = low * 2 + d;
            } else {
                high = high * 2 + d;
            }
        }
        store(n, c);
        sig = k;
    }

    // The text gets a zero so that it ends in a digit: "&H" becomes "&H0". Warning 48 is kept for
    // literals without any digit, so "&H0" does not cause it.
    if (sig == 0) {
        if (!digitSeen && !(n.flags & (LEX_FLAG_NOLINECONT | LEX_FLAG_NODOTNUMBER))) err_ReportWarning(48);
        store(n, '0');
    }
    return naturalSize(t->dtype) < 8 ? low : high;
}

bool isFloat(DTYPE type) { return type == DTYPE_BASE_SINGLE || type == DTYPE_BASE_DOUBLE; }

}  // namespace

// Reads the literal at the cursor in three steps: a reader sets text, value and natural type, the
// dialect's table maps that type, and a suffix may replace it. The mapping has to wait until the
// reader is done, since the readers widen and test natural types.
void lex_ReadNumber(LEX_TOKEN* t, int64_t flags) {
    NUMBER n{t, flags};
    t->dtype = DTYPE_BASE_SHORT;
    t->text[0] = 0;
    t->length = 0;
    t->detail = 0;
    t->suffix = 0;
    t->chain = nullptr;

    int64_t c = lex_CurrentChar();
    if (c == '&') {
        n.value = readRadix(n);
    } else if (c == '.') {
        lex_AdvanceChar();
        store(n, '.');
        readFraction(n, true);
    } else {
        readDecimal(n);
    }
    t->text[t->length] = 0;

    switch (t->dtype) {
        case DTYPE_BASE_SHORT: t->dtype = coreEnv.literalTypes[1]; break;
        case DTYPE_BASE_USHORT: t->dtype = coreEnv.literalTypes[2]; break;
        case DTYPE_BASE_LONG: t->dtype = coreEnv.literalTypes[3]; break;
        case DTYPE_BASE_ULONG: t->dtype = coreEnv.literalTypes[4]; break;
        case DTYPE_BASE_LONGINT: t->dtype = coreEnv.literalTypes[5]; break;
        case DTYPE_BASE_ULONGINT: t->dtype = coreEnv.literalTypes[6]; break;
        default: break;
    }

    // Floating-point literals are left out because readFraction has already dealt with their
    // suffixes.
    if (!isFloat(t->dtype) && !(flags & LEX_FLAG_NODOTNUMBER)) {
        const bool letters = !(flags & LEX_FLAG_NOLETTERSUFFIX);
        bool isUnsigned = false;
        c = lex_CurrentChar();
        // "U" comes first and may be followed by "L" or "LL": "5UL" is an unsigned long, "5ULL" an
        // unsigned longint.
        if (letters && (c == 'U' || c == 'u')) {
            lex_AdvanceChar();
            t->detail = -1;
            t->dtype = sym_ToUnsigned(t->dtype);
            isUnsigned = true;
        }
        // warning 8 for a suffix narrower than the value, unless the decimal
        // reader has already warned or warnings are silenced
        auto checkFits = [&](uint64_t limit) {
            if (n.value > limit && !n.overflow && !silenced(n)) err_ReportWarning(8);
        };
        c = lex_CurrentChar();
        if (letters && (c == 'L' || c == 'l')) {
            t->detail = -1;
            lex_AdvanceChar();
            c = lex_CurrentChar();
            if (c == 'L' || c == 'l') {
                lex_AdvanceChar();
                t->dtype = isUnsigned ? DTYPE_BASE_ULONGINT : DTYPE_BASE_LONGINT;
            } else {
                // The limit is the full 32-bit range even for the signed type: 4294967295L gives
                // no warning, 4294967296L does.
                checkFits(0xFFFFFFFFull);
                t->dtype = isUnsigned ? DTYPE_BASE_ULONG : DTYPE_BASE_LONG;
            }
        } else if (letters && !isUnsigned && (c == 'F' || c == 'f')) {
            t->dtype = DTYPE_BASE_SINGLE;
            t->detail = -1;
            lex_AdvanceChar();
        } else if (letters && !isUnsigned && (c == 'D' || c == 'd')) {
            t->dtype = DTYPE_BASE_DOUBLE;
            t->detail = -1;
            lex_AdvanceChar();
        } else if (c == '%') {
            // "%" stands for the dialect's own integer type, so the limit follows the size of that
            // type; for sizes other than 2 and 4 nothing is checked.
            DTYPE slot = coreEnv.literalTypes[0];
            int64_t size = sym_TypeLength(slot, nullptr);
            if (size == 2) checkFits(0xFFFFull);
            else if (size == 4) checkFits(0xFFFFFFFFull);
            t->dtype = slot;
            lex_AdvanceChar();
        } else if (c == '&') {
            checkFits(0xFFFFFFFFull);
            t->dtype = DTYPE_BASE_LONG;
            t->detail = -1;
            lex_AdvanceChar();
        } else if (c == '!' && !isUnsigned) {
            t->dtype = DTYPE_BASE_SINGLE;
            t->detail = -1;
            lex_AdvanceChar();
        } else if (c == '#' && !isUnsigned && lex_PeekChar() != '#') {
            t->dtype = DTYPE_BASE_DOUBLE;
            t->detail = -1;
            lex_AdvanceChar();
        }
    }
    t->cls = TOKEN_CLASS_NUMBER;
    // The id of a number token is its type, so this has to follow all suffix handling.
    t->id = t->dtype;
}
