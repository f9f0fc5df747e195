// The generator of the differential tester and the text of its programs.
//
// Every program is well defined by construction, so that any difference
// between its runs is a fault of the compiler:
// - an integer divisor is written ((d) and not 1) or 2: never 0, never -1
//   (the smallest value divided by -1 traps at run time);
// - a shift count is (n) and 63 ((n) and 7 in the qb dialect, which does
//   not promote narrow integers);
// - a floating-point value becomes an integer only where it is a leaf whose
//   value fits every integer type (C leaves a conversion out of range
//   undefined);
// - floating-point results are printed as their bits, a NaN as "nan" (the
//   sign and payload of a NaN differ between the folder and the processor);
//   a float turns into text only where it is a finite leaf;
// - transcendental functions (SIN, EXP, LOG ...) are left out: the folder's
//   library and the compiler of the generated C may round them differently;
// - both sides of an IIF are cast to one type: with a constant condition an
//   IIF is its chosen side of that side's own type, else of the larger type;
// - ABS of an integer takes (x) shr 1, never the smallest value;
// - string positions and counts are (n) and 15, CHR's code 32 + ((n) and 63);
// - loops count a bounded number of times and stop after 500 rounds in any
//   case;
// - pointers stay inside their array; a SELECT CASE AS CONST selector is
//   masked into the span of its cases, and no range of its cases runs
//   across a point where a narrower or unsigned type wraps; ERROR raises codes 1 to 64 and the
//   error checks' own (-ex), always with a handler.
#include "diff_gen.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace diff {

namespace {

struct INT_TYPE {
    const char* name;
    int bits;
    bool sign;
};

// The order is part of the rules: the types of at most 16 bits must stay in front, because
// SMALL_INT_TYPE_COUNT cuts the table there. Types are picked by index, so moving or adding an
// entry also changes the program that a given seed produces.
const INT_TYPE INT_TYPES[] = {
    {"byte", 8, true},      {"ubyte", 8, false},     {"short", 16, true},   {"ushort", 16, false},
    {"long", 32, true},     {"ulong", 32, false},    {"integer", 64, true}, {"uinteger", 64, false},
    {"longint", 64, true},  {"ulongint", 64, false},
};
constexpr int INT_TYPE_COUNT = sizeof(INT_TYPES) / sizeof(INT_TYPES[0]);
constexpr int SMALL_INT_TYPE_COUNT = 4;  // the first ones, of at most 16 bits

// Returns null for a name that is not an integer type, such as "double". The callers dereference
// the result at once, so they must ask only for names that came from INT_TYPES.
const INT_TYPE* intType(const std::string& name) {
    for (const INT_TYPE& t : INT_TYPES)
        if (name == t.name) return &t;
    return nullptr;
}

// Doubles and singles with their edges: zeros, ties, the largest, the
// smallest normal and subnormal, integers past the mantissa.
const char* const DOUBLES[] = {
    "0.0", "-0.0", "1.0", "-1.0", "0.5", "-0.5", "1.5", "2.5", "-2.5", "3.5", "0.1", "-0.3", "7.0", "100.25",
    "1e16", "9007199254740993.0", "-9007199254740992.0", "123456789.75", "1.7976931348623157e308",
    "-1.7976931348623157e308", "2.2250738585072014e-308", "4.9406564584124654e-324", "1e300", "-1e-300",
    "4294967296.5", "-2147483648.5", "0.333333333333333315", "65535.5", "255.5", "-128.5",
};
const char* const SINGLES[] = {
    "0.0", "-0.0", "1.0", "-1.0", "0.5", "1.5", "2.5", "-3.5", "0.1", "16777217.0", "3.4028234e38",
    "-3.4028234e38", "1.1754944e-38", "1.4e-45", "1e10", "-65504.0", "0.2", "255.5", "12345.678",
};
// The texts are put between quotes as they stand, so none may contain a quote character. Several
// look like numbers, or begin like one, because VAL and its integer forms read them too.
const char* const STRINGS[] = {
    "", "a", "A", "abc", "abd", "ab", "Hello, World", " x ", "  lead", "trail  ", "123", "-4.5e1", "0x1F",
    "ZZ", "mixed Case 9", "&h10", "1e400", "  42abc", "z", "aaaaaaaaaaaaaaaaaaaaaaaa",
};

// Builds the checks of one program from a single random stream. Each draw moves the stream on, so
// an added, removed or reordered draw changes everything generated after it for the same seed.
// While a check is being built, cur_ receives its leaves and pool_ lists the names that its
// expressions may use at that point; the methods that make expressions rely on both.
class GEN {
public:
    GEN(uint64_t seed, const DIFF_OPTIONS& opts) : rng_(seed), opts_(opts) {}

    // Check numbers run on without a gap from the ordinary checks to the further areas, for
    // example 1 to 10 and then 11 to 13. They must be unique in a program, since global variables,
    // constants, procedures and labels are all named after them.
    DIFF_PROGRAM program(uint64_t seed) {
        DIFF_PROGRAM p;
        p.seed = seed;
        p.dialect = opts_.dialect;
        for (int i = 0; i < opts_.checks; ++i) p.checks.push_back(check(i + 1));
        // after the others, so that their values stay what the seed gave them before
        for (int i = 0; i < opts_.areaChecks; ++i) p.checks.push_back(areaCheck(opts_.checks + i + 1));
        return p;
    }

private:
    std::mt19937_64 rng_;
    DIFF_OPTIONS opts_;
    // Points at the local check inside check() or areaCheck() and is null outside them. addLeaf
    // and leafExpr dereference it without a test, so no expression may be built before it is set.
    DIFF_CHECK* cur_ = nullptr;
    std::vector<int> pool_;   // named leaves the expressions may use
    bool moreStr_ = false;    // the string built-ins of the further checks too

    uint64_t r64() { return rng_(); }
    // A number from 0 to n - 1; n must be above zero, as the remainder by zero is undefined. The
    // standard fixes the sequence of mt19937_64, while the results of its distribution classes
    // differ between libraries, so the plain remainder keeps the draws the same everywhere.
    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    template <typename T, size_t N>
    const T& pickOf(const T (&a)[N]) { return a[pick(static_cast<int>(N))]; }

    // ---- leaves -----------------------------------------------------------------------------------

    int addLeaf(DIFF_LEAF l) {
        // Decides how the leaf will look in the mixed program: half of the leaves become constants
        // there, and 40 percent of those a named CONST. Whatever the caller put into these two
        // flags is overwritten. Leaves are referred to by the returned index because a pointer
        // into the vector would not survive its growth.
        l.mixConst = chance(50);
        l.mixName = l.mixConst && chance(40);
        cur_->leaves.push_back(std::move(l));
        return static_cast<int>(cur_->leaves.size()) - 1;
    }

    // The literal of an integer value, now and then in hexadecimal, octal or
    // binary or with a type suffix.
    std::string intLitOf(const INT_TYPE& t, int64_t sv, uint64_t uv) {
        // The longest text is a 64-bit binary literal: "cast(ulongint, &b", 64 digits and the
        // closing parenthesis are 82 characters, so 128 bytes are enough.
        char buf[128];
        const uint64_t mag = t.sign ? static_cast<uint64_t>(sv) : uv;
        const bool nonNegative = !t.sign || sv >= 0;
        // Only values that are not negative are written in another base: mag holds the 64-bit
        // pattern of the value, and for a negative BYTE that would be a huge positive number. Of
        // the two value parameters only the one that matches the type's signedness is read.
        if (nonNegative && chance(25)) {
            switch (pick(4)) {
            case 0: std::snprintf(buf, sizeof buf, "cast(%s, &h%llX)", t.name, static_cast<unsigned long long>(mag)); break;
            case 1: std::snprintf(buf, sizeof buf, "cast(%s, &o%llo)", t.name, static_cast<unsigned long long>(mag)); break;
            case 2: {
                std::string bits;
                // Puts the lowest bit in front each round, so 5 becomes 1, 01 and then 101. Zero
                // runs no round at all and needs the explicit "0" that follows.
                for (uint64_t v = mag; v; v >>= 1) bits.insert(bits.begin(), static_cast<char>('0' + (v & 1)));
                if (bits.empty()) bits = "0";
                std::snprintf(buf, sizeof buf, "cast(%s, &b%s)", t.name, bits.c_str());
                break;
            }
            default: std::snprintf(buf, sizeof buf, "cast(%s, %lluull)", t.name, static_cast<unsigned long long>(mag)); break;
            }
            return buf;
        }
        if (t.sign) {
            // The smallest 64-bit value cannot be written as a minus sign before its magnitude,
            // because 9223372036854775808 does not fit a signed 64-bit integer. It is therefore
            // computed from the largest one.
            if (sv == INT64_MIN) return std::string("cast(") + t.name + ", -9223372036854775807 - 1)";
            std::snprintf(buf, sizeof buf, "cast(%s, %lld)", t.name, static_cast<long long>(sv));
        } else {
            std::snprintf(buf, sizeof buf, "cast(%s, %llu)", t.name, static_cast<unsigned long long>(uv));
        }
        return buf;
    }

    // An edge or random value of the integer type, as a literal.
    std::string intValue(const INT_TYPE& t) {
        if (t.sign) {
            // The limits of the type: for 8 bits mx is 127 and mn is -128. The 64-bit case stands
            // apart because the shift by 63 would leave the range of int64_t.
            const int64_t mx = t.bits == 64 ? INT64_MAX : (int64_t{1} << (t.bits - 1)) - 1;
            const int64_t mn = -mx - 1;
            int64_t v = 0;
            switch (pick(12)) {
            case 0: v = mn; break;
            case 1: v = mn + 1; break;
            case 2: v = mx; break;
            case 3: v = mx - 1; break;
            case 4: v = -1; break;
            case 5: v = 0; break;
            case 6: v = 1; break;
            // Values around half the width, where a product of two of them reaches the type's
            // edge: 16 and, in the next case, -17 for a BYTE.
            case 7: v = int64_t{1} << (t.bits / 2); break;
            case 8: v = -(int64_t{1} << (t.bits / 2)) - 1; break;
            case 9: {
                const uint64_t u = r64();
                // Brings random bits into the type's range: for a BYTE the remainder by 256 is 0
                // to 255, and adding mn = -128 gives -128 to 127. The 64-bit case takes the bits
                // as they are, since a shift by 64 is undefined.
                v = t.bits == 64 ? static_cast<int64_t>(u) : static_cast<int64_t>(u % (uint64_t{1} << t.bits)) + mn;
                break;
            }
            default: v = pick(41) - 20; break;
            }
            return intLitOf(t, v, 0);
        }
        const uint64_t mx = t.bits == 64 ? UINT64_MAX : (uint64_t{1} << t.bits) - 1;
        uint64_t v = 0;
        switch (pick(10)) {
        case 0: v = mx; break;
        case 1: v = mx - 1; break;
        case 2: v = 0; break;
        case 3: v = 1; break;
        case 4: v = uint64_t{1} << (t.bits - 1); break;
        case 5: v = (uint64_t{1} << (t.bits - 1)) - 1; break;
        case 6: v = r64() & mx; break;
        default: v = static_cast<uint64_t>(pick(30)); break;
        }
        return intLitOf(t, 0, v);
    }

    // Makes a value without entering it in the check, so that a caller can still replace the type
    // or the literal; it counts only after addLeaf. wantSmall matters for floating-point leaves
    // alone and holds the magnitude to 1e9 at most.
    DIFF_LEAF newLeaf(DIFF_CLASS cls, bool wantSmall = false) {
        DIFF_LEAF l;
        l.cls = cls;
        switch (cls) {
        case DIFF_INT: {
            const INT_TYPE& t = INT_TYPES[pick(INT_TYPE_COUNT)];
            l.type = t.name;
            l.lit = intValue(t);
            break;
        }
        case DIFF_FLT: {
            const bool dbl = chance(60);
            l.type = dbl ? "double" : "single";
            std::string text;
            if (chance(25)) {
                // a random finite value
                const double m = static_cast<double>(r64() >> 11) / 9007199254740992.0;
                // The exponent bounds the magnitude, as m is below 1: small values stay under 2 to
                // the 19th, doubles under 2 to the 99th and singles under 2 to the 29th. No random
                // value can therefore overflow its type.
                const int e = wantSmall ? pick(40) - 20 : (dbl ? pick(200) - 100 : pick(60) - 30);
                double v = std::ldexp(m, e) * (chance(50) ? -1 : 1);
                char buf[64];
                // 17 significant digits identify a double and 9 a single, so reading the text back
                // gives the same value. A single is rounded to float first, so that the digits
                // describe what the variable will hold.
                std::snprintf(buf, sizeof buf, dbl ? "%.17g" : "%.9g", dbl ? v : static_cast<double>(static_cast<float>(v)));
                text = buf;
                // "%g" writes a whole number without a point, such as "5", which would read as an
                // integer literal. The letters e, n and i in the search stand for an exponent and
                // for the words nan and inf, which must not get ".0".
                if (text.find_first_of(".eni") == std::string::npos) text += ".0";
            } else {
                text = dbl ? pickOf(DOUBLES) : pickOf(SINGLES);
            }
            double v = std::strtod(text.c_str(), nullptr);
            // The size test below must see the value after rounding to SINGLE, because that is the
            // value the leaf has in the program.
            if (!dbl) v = static_cast<float>(v);
            // Written as a negated comparison so that a NaN is replaced too. A table entry such as
            // 1e16 is too large here and becomes -2.5 or 3.5, which are read back so that
            // smallFloat describes the replacement.
            if (wantSmall && !(std::fabs(v) <= 1e9)) {
                text = dbl ? "-2.5" : "3.5";
                v = std::strtod(text.c_str(), nullptr);
            }
            l.smallFloat = std::fabs(v) <= 1e9;
            l.lit = "cast(" + l.type + ", " + text + ")";
            break;
        }
        case DIFF_STR: {
            l.type = "string";
            std::string s;
            if (chance(20)) {
                static const char alphabet[] = "abcXYZ019 ,.-+eE";
                const int n = pick(12);
                // The size of the array counts its closing zero byte, so one is taken off;
                // otherwise a zero byte could land in the middle of the literal.
                for (int i = 0; i < n; ++i) s += alphabet[pick(sizeof alphabet - 1)];
            } else {
                s = pickOf(STRINGS);
            }
            l.lit = "\"" + s + "\"";
            break;
        }
        case DIFF_BOOL:
            l.type = "boolean";
            l.lit = chance(50) ? "true" : "false";
            break;
        case DIFF_WSTR:
            l.type = "wstring * 40";
            if (chance(25)) {
                // characters beyond 8 bits
                static const char* const wide[] = {"&h20AC", "&hE9", "&h3B1", "&h1F600", "&h41", "&h7A", "&h20"};
                const int n = 1 + pick(4);
                // Opens the call with the first code and adds a comma before each later one, for
                // example wchr(&h20AC, &h41). One to four characters fit the 40 of the variable's
                // type with ease, as does the longest entry of STRINGS with 24.
                for (int i = 0; i < n; ++i) l.lit += (i ? ", " : "wchr(") + std::string(pickOf(wide));
                l.lit += ")";
            } else {
                l.lit = "wstr(\"" + std::string(pickOf(STRINGS)) + "\")";
            }
            break;
        }
        return l;
    }

    // A leaf expression carries the index of its leaf, while node() leaves that field at its
    // default; RENDER::expr tells the two apart by an index of zero or more. The class is copied
    // from the leaf so that a parent can be built without looking it up.
    DIFF_EXPR leafExpr(int index) {
        DIFF_EXPR e;
        e.cls = cur_->leaves[static_cast<size_t>(index)].cls;
        e.leaf = index;
        return e;
    }

    // A leaf of the class: one of the named ones in reach, or a new value.
    DIFF_EXPR leaf(DIFF_CLASS cls, bool wantSmall = false) {
        // Gathers the names of the right class that are in reach and uses one of them in 60
        // percent of the cases. With an empty list the chance is not even drawn, which matters to
        // the sequence of random numbers. For a small value only names marked smallFloat qualify.
        std::vector<int> fit;
        for (int i : pool_) {
            const DIFF_LEAF& l = cur_->leaves[static_cast<size_t>(i)];
            if (l.cls == cls && (!wantSmall || l.smallFloat)) fit.push_back(i);
        }
        if (!fit.empty() && chance(60)) return leafExpr(fit[static_cast<size_t>(pick(static_cast<int>(fit.size())))]);
        return leafExpr(addLeaf(newLeaf(cls, wantSmall)));
    }

    // ---- expressions ------------------------------------------------------------------------------

    DIFF_EXPR node(DIFF_CLASS cls, const std::string& tmpl, std::vector<DIFF_EXPR> kids) const {
        // The template holds the text with $0, $1 and so on for the kids; subst fills them in when
        // the program is written. The shift rule of the qb dialect is applied here, so expressions
        // built through node() get it without the caller's help.
        DIFF_EXPR e;
        e.cls = cls;
        e.tmpl = opts_.dialect == "qb" ? narrowShift(tmpl) : tmpl;
        e.kids = std::move(kids);
        return e;
    }

    // The qb dialect does not promote its narrow integers to INTEGER: a shift
    // count stays below the width of a BYTE.
    static std::string narrowShift(std::string t) {
        // Works on whole templates and only on those with a shift in them: "($0 shl (($1) and
        // 63))" becomes "($0 shl (($1) and 7))". The replacement contains neither of the searched
        // texts, so the inner loop ends. A mask of another shape, or in a template without the
        // operator's name, is left alone.
        if (t.find(" shl ") == std::string::npos && t.find(" shr ") == std::string::npos) return t;
        for (const char* wide : {"and 63))", "and 15))"})
            for (size_t p; (p = t.find(wide)) != std::string::npos;) t.replace(p, std::string(wide).size(), "and 7))");
        return t;
    }

    DIFF_EXPR expr(DIFF_CLASS cls, int depth) {
        // The depth falls by one at each level and stops at a leaf, so the recursion ends; a fifth
        // of the nodes become leaves earlier, which gives trees of uneven shape.
        if (depth <= 0 || chance(20)) return leaf(cls);
        const int d = depth - 1;
        switch (cls) {
        case DIFF_INT: return intExpr(d);
        case DIFF_FLT: return fltExpr(d);
        case DIFF_STR: return strExpr(d);
        case DIFF_BOOL: return boolExpr(d);
        case DIFF_WSTR: return wstrExpr(d);
        }
        return leaf(cls);
    }

    DIFF_EXPR intExpr(int d) {
        if (moreStr_ && chance(20)) return intFromStrMore(d);
        // The divisor pattern clears the lowest bit and sets the next one, so the result is even
        // and has bit 1 set: 0 and 1 become 2, 5 becomes 6, and -1 becomes -2. A template added
        // here with a division or a remainder needs the same pattern.
        static const char* const binary[] = {
            "($0 + $1)",   "($0 - $1)",   "($0 * $1)",  "($0 \\ ((($1) and not 1) or 2))",
            "($0 mod ((($1) and not 1) or 2))",         "($0 and $1)", "($0 or $1)", "($0 xor $1)",
            "($0 eqv $1)", "($0 imp $1)", "($0 shl (($1) and 63))",    "($0 shr (($1) and 63))",
            "($0 = $1)",   "($0 <> $1)",  "($0 < $1)",  "($0 > $1)",   "($0 <= $1)", "($0 >= $1)",
            "($0 andalso $1)",            "($0 orelse $1)",
        };
        static const char* const unary[] = {
            "(-$0)", "(not $0)", "abs(($0) shr 1)", "sgn($0)", "cbyte($0)", "cubyte($0)", "cshort($0)",
            "cushort($0)", "clng($0)", "culng($0)", "cint($0)", "cuint($0)", "clngint($0)", "culngint($0)",
        };
        // These templates turn a floating-point operand into an integer, some openly and some
        // through an integer operator. They must get their $0 from leaf(DIFF_FLT, true) and not
        // from expr(), whose result could be of any size.
        static const char* const fromSmallFloat[] = {
            "cint($0)", "clng($0)", "cbyte($0)", "cubyte($0)", "culngint($0)", "($0 and $1)", "($0 or $1)",
            "($0 xor $1)", "(not $0)", "($0 \\ ((($1) and not 1) or 2))", "($0 mod ((($1) and not 1) or 2))",
            "($0 shl (($1) and 15))", "($0 shr (($1) and 15))",
        };
        static const char* const cmp[] = {"($0 = $1)", "($0 <> $1)", "($0 < $1)", "($0 > $1)", "($0 <= $1)", "($0 >= $1)"};
        const int k = pick(100);
        // The limits split 0 to 99 into shares, here 45 percent for the binary operators, and a
        // new kind needs its own slice in ascending order. The kids stand in braces, where C++
        // evaluates from left to right, so the draws of the first come before those of the second.
        if (k < 45) return node(DIFF_INT, pickOf(binary), {expr(DIFF_INT, d), expr(DIFF_INT, d)});
        if (k < 57) return node(DIFF_INT, pickOf(unary), {expr(DIFF_INT, d)});
        if (k < 62) {
            const INT_TYPE& t = INT_TYPES[pick(INT_TYPE_COUNT)];
            return node(DIFF_INT, std::string("cast(") + t.name + ", $0)", {expr(DIFF_INT, d)});
        }
        if (k < 68) {
            const char* t = pickOf(fromSmallFloat);
            if (std::string(t).find("$1") != std::string::npos)
                return node(DIFF_INT, t, {leaf(DIFF_FLT, true), expr(DIFF_INT, d)});
            // Only templates with a single operand come this far. In 40 percent of them the chosen
            // template is dropped for a cast to a random integer type, which reaches types that
            // the list above leaves out.
            if (chance(40)) {
                const INT_TYPE& ty = INT_TYPES[pick(INT_TYPE_COUNT)];
                return node(DIFF_INT, std::string("cast(") + ty.name + ", $0)", {leaf(DIFF_FLT, true)});
            }
            return node(DIFF_INT, t, {leaf(DIFF_FLT, true)});
        }
        if (k < 76) return node(DIFF_INT, pickOf(cmp), {expr(DIFF_FLT, d), expr(DIFF_FLT, d)});
        // an integer converted for the comparison may be rounded to double or not
        if (k < 80 && opts_.exactFloat) return node(DIFF_INT, pickOf(cmp), {expr(DIFF_INT, d), expr(DIFF_INT, d)});
        if (k < 80) return node(DIFF_INT, pickOf(cmp), {expr(DIFF_INT, d), expr(DIFF_FLT, d)});
        if (k < 85) return node(DIFF_INT, pickOf(cmp), {expr(DIFF_STR, d), expr(DIFF_STR, d)});
        if (k < 91) {
            static const char* const fromStr[] = {"len($0)", "asc($0)", "asc($0, ($1) and 15)", "instr($0, $1)",
                                                  "instr(($2) and 15, $0, $1)"};
            // The chosen text is compared again below to find out which kids it needs, so an edit
            // of a template in the list must be repeated in its comparison. Otherwise it would get
            // a single string kid, and subst would write 0 for the others. In the last form the
            // start position comes first in the text but is the third kid.
            const std::string t = pickOf(fromStr);
            if (t == "asc($0, ($1) and 15)") return node(DIFF_INT, t, {expr(DIFF_STR, d), expr(DIFF_INT, d)});
            if (t == "instr($0, $1)") return node(DIFF_INT, t, {expr(DIFF_STR, d), expr(DIFF_STR, d)});
            if (t == "instr(($2) and 15, $0, $1)")
                return node(DIFF_INT, t, {expr(DIFF_STR, d), expr(DIFF_STR, d), expr(DIFF_INT, d)});
            return node(DIFF_INT, t, {expr(DIFF_STR, d)});
        }
        if (k < 95) return node(DIFF_INT, "cast(integer, $0)", {expr(DIFF_BOOL, d)});
        {
            // IIF with a constant condition is its chosen side as it is, of that
            // side's own type: both sides get one type
            const std::string ty = INT_TYPES[pick(INT_TYPE_COUNT)].name;
            return node(DIFF_INT, "iif($0, cast(" + ty + ", $1), cast(" + ty + ", $2))",
                        {expr(DIFF_INT, d), expr(DIFF_INT, d), expr(DIFF_INT, d)});
        }
    }

    DIFF_EXPR fltExpr(int d) {
        static const char* const binary[] = {"($0 + $1)", "($0 - $1)", "($0 * $1)", "($0 / $1)", "($0 ^ $1)"};
        static const char* const unary[] = {"(-$0)", "abs($0)", "sqr($0)", "fix($0)", "int($0)", "frac($0)",
                                            "csng($0)", "cdbl($0)", "cast(single, $0)", "cast(double, $0)"};
        // With exactFloat set, floating-point expressions shrink to plain leaves, so no
        // floating-point arithmetic is generated through this method.
        if (opts_.exactFloat) return leaf(DIFF_FLT);
        const int k = pick(100);
        // Operands are not restricted here: a division by zero gives an infinity or a NaN. The
        // results are printed through the bit-printing helpers, which write any NaN as the same
        // word.
        if (k < 40) return node(DIFF_FLT, pickOf(binary), {expr(DIFF_FLT, d), expr(DIFF_FLT, d)});
        if (k < 50) return node(DIFF_FLT, pickOf(binary), {expr(DIFF_INT, d), expr(DIFF_FLT, d)});
        if (k < 56) return node(DIFF_FLT, pickOf(binary), {expr(DIFF_FLT, d), expr(DIFF_INT, d)});
        // The division of two integers as floating point uses the divisor pattern as well, so its
        // divisor is not zero.
        if (k < 60) return node(DIFF_FLT, "($0 / ((($1) and not 1) or 2))", {expr(DIFF_INT, d), expr(DIFF_INT, d)});
        if (k < 63) return node(DIFF_FLT, "($0 ^ (($1) and 7))", {expr(DIFF_INT, d), expr(DIFF_INT, d)});
        if (k < 78) return node(DIFF_FLT, pickOf(unary), {expr(DIFF_FLT, d)});
        if (k < 86) {
            static const char* const fromInt[] = {"csng($0)", "cdbl($0)", "cast(single, $0)", "cast(double, $0)"};
            return node(DIFF_FLT, pickOf(fromInt), {expr(DIFF_INT, d)});
        }
        if (k < 90) return node(DIFF_FLT, "val($0)", {expr(DIFF_STR, d)});
        {
            const std::string ty = chance(50) ? "single" : "double";
            return node(DIFF_FLT, "iif($0, cast(" + ty + ", $1), cast(" + ty + ", $2))",
                        {expr(DIFF_INT, d), expr(DIFF_FLT, d), expr(DIFF_FLT, d)});
        }
    }

    DIFF_EXPR strExpr(int d) {
        if (moreStr_ && chance(40)) return strMore(d);
        const int k = pick(100);
        if (k < 25) return node(DIFF_STR, chance(50) ? "($0 + $1)" : "($0 & $1)", {expr(DIFF_STR, d), expr(DIFF_STR, d)});
        // An integer is joined with "&" only: that operator turns its operands into text, while
        // "+" between a string and a number is not generated.
        if (k < 32) return node(DIFF_STR, "($0 & $1)", {expr(DIFF_STR, d), expr(DIFF_INT, d)});
        if (k < 50) {
            static const char* const cut[] = {"left($0, ($1) and 15)", "right($0, ($1) and 15)", "mid($0, ($1) and 15)"};
            if (chance(35))
                return node(DIFF_STR, "mid($0, ($1) and 15, ($2) and 15)", {expr(DIFF_STR, d), expr(DIFF_INT, d), expr(DIFF_INT, d)});
            return node(DIFF_STR, pickOf(cut), {expr(DIFF_STR, d), expr(DIFF_INT, d)});
        }
        if (k < 62) {
            static const char* const fn[] = {"ucase($0)", "lcase($0)", "ltrim($0)", "rtrim($0)", "trim($0)"};
            return node(DIFF_STR, pickOf(fn), {expr(DIFF_STR, d)});
        }
        if (k < 80) {
            // The two CHR forms cover codes 32 to 95 and 128 to 255, so neither control characters
            // nor the quote's neighbours need special care in the printed text. SPACE is limited
            // to 15 characters by its mask.
            static const char* const fromInt[] = {"space(($0) and 15)", "chr(32 + (($0) and 63))", "chr(128 + (($0) and 127))",
                                                  "str($0)", "hex($0)", "oct($0)", "bin($0)"};
            return node(DIFF_STR, pickOf(fromInt), {expr(DIFF_INT, d)});
        }
        if (k < 85) return node(DIFF_STR, "string(($0) and 15, $1)", {expr(DIFF_INT, d), expr(DIFF_STR, d)});
        if (k < 90) {
            // a finite float leaf turned into text
            DIFF_EXPR f = leaf(DIFF_FLT);
            return node(DIFF_STR, "str($0)", {f});
        }
        return node(DIFF_STR, "iif($0, $1, $2)", {expr(DIFF_INT, d), expr(DIFF_STR, d), expr(DIFF_STR, d)});
    }

    DIFF_EXPR boolExpr(int d) {
        static const char* const binary[] = {"($0 and $1)", "($0 or $1)", "($0 xor $1)", "($0 eqv $1)", "($0 imp $1)",
                                             "($0 andalso $1)", "($0 orelse $1)", "($0 = $1)", "($0 <> $1)"};
        const int k = pick(100);
        if (k < 50) return node(DIFF_BOOL, pickOf(binary), {expr(DIFF_BOOL, d), expr(DIFF_BOOL, d)});
        if (k < 65) return node(DIFF_BOOL, "(not $0)", {expr(DIFF_BOOL, d)});
        if (k < 85) return node(DIFF_BOOL, chance(50) ? "cbool($0)" : "cast(boolean, $0)", {expr(DIFF_INT, d)});
        return node(DIFF_BOOL, "iif($0, $1, $2)", {expr(DIFF_INT, d), expr(DIFF_BOOL, d), expr(DIFF_BOOL, d)});
    }

    // The variable that receives a value is typed apart from the expression, so the assignment
    // itself converts: an integer expression may be stored in a UBYTE, or in 15 percent of the
    // cases in a floating-point or BOOLEAN variable.
    std::string resultType(DIFF_CLASS cls) {
        switch (cls) {
        case DIFF_INT:
            // an integer also converts to floating point and to BOOLEAN
            if (chance(15)) {
                static const char* const other[] = {"double", "single", "boolean"};
                return pickOf(other);
            }
            return INT_TYPES[pick(INT_TYPE_COUNT)].name;
        case DIFF_FLT: return chance(60) ? "double" : "single";
        case DIFF_STR: return "string";
        case DIFF_BOOL: return "boolean";
        case DIFF_WSTR: return "wstring * 200";
        }
        return "integer";
    }

    // Shares of 45, 25, 18 and 12 percent. Wide strings are left out; they are generated only by
    // the check made for them.
    DIFF_CLASS anyClass() {
        const int k = pick(100);
        if (k < 45) return DIFF_INT;
        if (k < 70) return DIFF_FLT;
        if (k < 88) return DIFF_STR;
        return DIFF_BOOL;
    }

    // A leaf that already exists in the generated program under the given text, be it a parameter,
    // a field or something like "len(t)". It has no literal and gets no global variable, and it is
    // written the same in all modes. The text must be valid wherever the expression will stand, so
    // pool_ has to be cleared before expressions for another scope are built.
    int named(DIFF_CLASS cls, const std::string& type, const std::string& name, bool small = false) {
        DIFF_LEAF l;
        l.cls = cls;
        l.type = type;
        l.name = name;
        l.smallFloat = small;
        const int i = addLeaf(l);
        pool_.push_back(i);
        return i;
    }

    // ---- checks -----------------------------------------------------------------------------------

    DIFF_CHECK check(int id) {
        DIFF_CHECK c;
        c.id = id;
        cur_ = &c;
        pool_.clear();
        const int k = pick(100);
        if (k < 40) c.kind = DIFF_CHECK_EXPR;
        else if (k < 48) c.kind = DIFF_CHECK_IF;
        else if (k < 56) c.kind = DIFF_CHECK_SELECT;
        else if (k < 66) c.kind = DIFF_CHECK_FOR;
        else if (k < 72) c.kind = DIFF_CHECK_LOOP;
        else if (k < 82) c.kind = DIFF_CHECK_PROC;
        else if (k < 88) c.kind = DIFF_CHECK_ARRAY;
        else if (k < 93) c.kind = DIFF_CHECK_RECORD;
        else c.kind = DIFF_CHECK_ASSIGN;
        // The kind is overruled only after the draw, so the stream of random numbers has advanced
        // by the same amount with and without this option.
        if (opts_.pressure) c.kind = DIFF_CHECK_PRESSURE;
        // One check in five goes two levels deeper than the option says: with a depth of 3 the
        // result is 5 there, else 1 to 3. The option must be at least 1, since pick needs a
        // positive number.
        const int depth = chance(20) ? opts_.depth + 2 : 1 + pick(opts_.depth);
        switch (c.kind) {
        case DIFF_CHECK_EXPR: {
            const DIFF_CLASS cls = anyClass();
            c.types.push_back(resultType(cls));
            c.exprs.push_back(expr(cls, depth));
            break;
        }
        case DIFF_CHECK_IF:
            // The first two expressions are the conditions of IF and ELSEIF, and the third is the
            // value that an IIF on the first condition selects.
            for (int i = 0; i < 2; ++i) c.exprs.push_back(expr(chance(70) ? DIFF_INT : DIFF_BOOL, depth));
            c.exprs.push_back(expr(DIFF_INT, depth));
            break;
        case DIFF_CHECK_SELECT: selectCheck(c, depth); break;
        case DIFF_CHECK_FOR: forCheck(c); break;
        case DIFF_CHECK_LOOP: loopCheck(c, depth); break;
        case DIFF_CHECK_PROC: procCheck(c, depth); break;
        case DIFF_CHECK_ARRAY: arrayCheck(c, depth); break;
        case DIFF_CHECK_RECORD: recordCheck(c, depth); break;
        case DIFF_CHECK_ASSIGN: assignCheck(c, depth); break;
        case DIFF_CHECK_PRESSURE: pressureCheck(c); break;
        default: break;  // the further areas come from areaCheck
        }
        cur_ = nullptr;
        return c;
    }

    void selectCheck(DIFF_CHECK& c, int depth) {
        // nums[0] tells renderBody the form: 0 for strings, 1 for an ordinary SELECT over
        // integers, 2 for AS CONST. Each entry of texts is the part of one CASE line after the
        // keyword, and the lines may overlap except with AS CONST.
        if (chance(25)) {
            c.nums.push_back(0);  // strings
            c.exprs.push_back(expr(DIFF_STR, depth));
            const int n = 1 + pick(4);
            for (int i = 0; i < n; ++i) {
                const std::string a = "\"" + std::string(pickOf(STRINGS)) + "\"";
                const std::string b = "\"" + std::string(pickOf(STRINGS)) + "\"";
                switch (pick(3)) {
                case 0: c.texts.push_back(a + ", " + b); break;
                case 1: c.texts.push_back(a + " to " + b); break;
                default: c.texts.push_back(std::string("is ") + (chance(50) ? "< " : ">= ") + a); break;
                }
            }
            return;
        }
        const bool asConst = chance(30);
        c.nums.push_back(asConst ? 2 : 1);
        DIFF_EXPR sel = expr(DIFF_INT, depth);
        // Masks the selector to 0 to 7 in most checks. The case values lie mostly between -3 and
        // 8, so an unmasked random integer would nearly always end in CASE ELSE.
        if (chance(60)) sel = node(DIFF_INT, "(($0) and 7)", {sel});
        c.exprs.push_back(sel);
        const int n = 1 + pick(5);
        auto val = [&]() -> std::string {
            if (chance(15)) {
                static const char* const edges[] = {"-1", "255", "-128", "65535", "2147483647", "-2147483648",
                                                    "4294967295", "9223372036854775807"};
                return pickOf(edges);
            }
            return std::to_string(pick(12) - 3);
        };
        std::set<std::string> used;  // AS CONST takes each value once
        for (int i = 0; i < n; ++i) {
            if (asConst) {
                const std::string v = std::to_string(pick(12) - 3);
                // A repeated value is dropped without a replacement, so there may be fewer lines
                // than n. The first value is new in any case, which leaves at least one line.
                if (!used.insert(v).second) continue;
                c.texts.push_back(v);
                continue;
            }
            switch (pick(4)) {
            case 0: c.texts.push_back(val() + ", " + val()); break;
            case 1: {
                const int a = pick(10) - 3;
                c.texts.push_back(std::to_string(a) + " to " + std::to_string(a + pick(4)));
                break;
            }
            case 2: {
                static const char* const rel[] = {"<", ">", "<=", ">=", "=", "<>"};
                c.texts.push_back(std::string("is ") + pickOf(rel) + " " + val());
                break;
            }
            default: c.texts.push_back(val()); break;
            }
        }
        if (c.texts.empty()) c.texts.push_back("0");
    }

    // FOR i = start TO end STEP step over a bounded count; in a few loops the
    // end is the largest or smallest value of the counter's type and the step
    // is above one, so that the loop must end without wrapping around.
    void forCheck(DIFF_CHECK& c) {
        // In the floating-point loop the start and the steps are multiples of 0.25, which binary
        // stores exactly, so the counter gathers no rounding error. With start -1, step 0.5 and a
        // count of 4 the end is 1; a count of -1 gives a loop that is not entered, and the extra
        // 0.125 puts the end between two values.
        if (chance(25)) {
            c.types.push_back("double");
            static const char* const steps[] = {"0.25", "0.5", "1.5", "-0.5", "-1.25", "1.0"};
            const std::string st = pickOf(steps);
            const double s = std::strtod(st.c_str(), nullptr);
            const double a = (pick(41) - 20) * 0.25;
            const double b = a + s * (pick(17) - 1) + (chance(30) ? 0.125 : 0.0);
            char buf[64];
            auto lit = [&](double v) {
                std::snprintf(buf, sizeof buf, "cast(double, %.17g)", v);
                return std::string(buf);
            };
            DIFF_LEAF la{DIFF_FLT, "double", lit(a), true, ""}, lb{DIFF_FLT, "double", lit(b), true, ""},
                ls{DIFF_FLT, "double", "cast(double, " + st + ")", true, ""};
            c.exprs.push_back(leafExpr(addLeaf(la)));
            c.exprs.push_back(leafExpr(addLeaf(lb)));
            c.exprs.push_back(leafExpr(addLeaf(ls)));
            // The third and the sixth value of the counter: CONTINUE FOR is tested against the
            // first and EXIT FOR against the second. Comparing for equality works because the
            // counter is exact.
            c.texts.push_back(lit(a + s * 2));
            c.texts.push_back(lit(a + s * 5));
            c.nums.push_back(0);
            return;
        }
        const INT_TYPE& t = INT_TYPES[pick(INT_TYPE_COUNT)];
        c.types.push_back(t.name);
        static const int steps[] = {1, 2, 3, 5, -1, -2, -3};
        int64_t s = steps[pick(7)];
        int64_t a = 0, b = 0;
        bool limit = false;
        // The largest value of the type: 127 for BYTE, where the sign takes one bit, and 255 for
        // UBYTE. The unsigned 64-bit types are held to the signed maximum so that the arithmetic
        // below stays in int64_t.
        const int64_t mx = t.bits == 64 ? INT64_MAX : static_cast<int64_t>((uint64_t{1} << (t.bits - (t.sign ? 1 : 0))) - 1);
        if (chance(15) && t.bits < 64) {
            // the end is the type's edge and the step cannot land past it
            limit = true;
            s = 2 + pick(3);
            const int64_t mn = t.sign ? -mx - 1 : 0;
            if (chance(50)) {
                // The counter stops up to a step short of the edge. For a BYTE with step 3 and a
                // start of 127 - 6 - 1 = 120 the values are 120, 123 and 126; the next would be
                // 129, which the type cannot hold. The other branch mirrors this at the lower edge
                // with a negative step.
                b = mx;
                a = mx - s * pick(6) - pick(static_cast<int>(s));
            } else {
                b = mn;
                a = mn + s * pick(6) + pick(static_cast<int>(s));
                s = -s;
            }
        } else {
            // Unsigned loops start between 50 and 100 so that they stay in range both ways: the
            // lowest end is 50 - 3 * 15 - 2 = 3 and the highest 100 + 5 * 15 + 4 = 179, which
            // still fits a UBYTE.
            a = t.sign ? pick(101) - 50 : 50 + pick(51);
            const int64_t count = pick(17) - 1;
            // The end lies less than one step beyond the last value, so it is often not hit
            // exactly. A count of -1 puts it before the start, and the body does not run at all.
            b = a + s * count + (s > 0 ? 1 : -1) * pick(static_cast<int>(s > 0 ? s : -s));
        }
        DIFF_LEAF la{DIFF_INT, t.name, intLitOf(t, a, static_cast<uint64_t>(a)), false, ""};
        DIFF_LEAF lb{DIFF_INT, t.name, intLitOf(t, b, static_cast<uint64_t>(b)), false, ""};
        DIFF_LEAF ls{DIFF_INT, "integer", "cast(integer, " + std::to_string(s) + ")", false, ""};
        c.exprs.push_back(leafExpr(addLeaf(la)));
        c.exprs.push_back(leafExpr(addLeaf(lb)));
        c.exprs.push_back(leafExpr(addLeaf(ls)));
        c.texts.push_back(std::to_string(a + s * pick(8)));
        c.texts.push_back(std::to_string(a + s * pick(12)));
        // A 1 tells renderBody that the loop ran against the type's edge; it then leaves the
        // counter's value after the loop out of the output.
        c.nums.push_back(limit ? 1 : 0);
    }

    void loopCheck(DIFF_CHECK& c, int depth) {
        // Selects among WHILE, DO WHILE and DO ... LOOP UNTIL. The start, the limit and the step
        // get three different integer types, so the comparison and the addition in the loop mix
        // widths and signedness. The step is at least 1, so n reaches the limit after a few
        // rounds.
        c.nums.push_back(pick(3));
        const int64_t a = pick(41) - 20, step = 1 + pick(4), lim = a + step * pick(12) + pick(3) - 1;
        DIFF_LEAF la{DIFF_INT, "integer", "cast(integer, " + std::to_string(a) + ")", false, ""};
        DIFF_LEAF lb{DIFF_INT, "long", "cast(long, " + std::to_string(lim) + ")", false, ""};
        DIFF_LEAF ls{DIFF_INT, "ubyte", "cast(ubyte, " + std::to_string(step) + ")", false, ""};
        c.exprs.push_back(leafExpr(addLeaf(la)));
        c.exprs.push_back(leafExpr(addLeaf(lb)));
        c.exprs.push_back(leafExpr(addLeaf(ls)));
        c.exprs.push_back(expr(chance(70) ? DIFF_INT : DIFF_BOOL, depth));
    }

    void procCheck(DIFF_CHECK& c, int depth) {
        const int kr = pick(100);
        const std::string tr = kr < 15 ? "string" : kr < 35 ? (chance(50) ? "double" : "single") : INT_TYPES[pick(INT_TYPE_COUNT)].name;
        // the arguments first, from outside the procedure's reach; a and b are
        // integers or floating-point values
        DIFF_LEAF la = newLeaf(chance(30) ? DIFF_FLT : DIFF_INT);
        DIFF_LEAF lb = newLeaf(chance(30) ? DIFF_FLT : DIFF_INT);
        // The order is fixed for both renderers: types are those of a, b and the result;
        // expressions 0 to 3 are the arguments a, b, s and t, number 4 the new value of b, and
        // number 5 the result.
        c.types = {la.type, lb.type, tr};
        c.exprs.push_back(leafExpr(addLeaf(la)));
        c.exprs.push_back(leafExpr(addLeaf(lb)));
        c.exprs.push_back(leafExpr(addLeaf(newLeaf(DIFF_STR))));
        c.exprs.push_back(leafExpr(addLeaf(newLeaf(DIFF_STR))));
        // Parameter a is passed by value and not assigned, so it keeps the mark for a small float
        // and may be converted to an integer in the body.
        named(la.cls, la.type, "a", la.smallFloat);
        // b changes in the procedure: as a float it is no longer known to be small
        named(lb.cls, lb.type, "b", false);
        named(DIFF_STR, "string", "s");
        named(DIFF_STR, "string", "t");
        named(DIFF_INT, "integer", "len(t)");
        c.exprs.push_back(expr(lb.cls == DIFF_FLT && chance(60) ? DIFF_FLT : DIFF_INT, depth));
        c.exprs.push_back(expr(tr == "string" ? DIFF_STR : tr == "double" || tr == "single" ? DIFF_FLT : DIFF_INT, depth));
    }

    void arrayCheck(DIFF_CHECK& c, int depth) {
        const DIFF_CLASS cls = anyClass() == DIFF_STR ? DIFF_STR : (chance(40) && !opts_.exactFloat ? DIFF_FLT : DIFF_INT);
        // the elements are summed up in a double: exactly when they are small
        const int intTypes = opts_.exactFloat ? SMALL_INT_TYPE_COUNT : INT_TYPE_COUNT;
        std::string et = cls == DIFF_INT ? INT_TYPES[pick(intTypes)].name : resultType(cls);
        c.types.push_back(et);
        // Bounds from -3 on and one to six elements; nums holds the lower and the upper bound,
        // from which renderBody works out the number of elements again.
        const int64_t lo = pick(7) - 3, n = 1 + pick(6);
        c.nums = {lo, lo + n - 1};
        // The elements must be the first leaves added: the loop after this one reads leaf i as
        // element i. For integers the literal is drawn anew, because newLeaf picked a type of its
        // own.
        for (int64_t i = 0; i < n; ++i) {
            DIFF_LEAF l = newLeaf(cls);
            if (cls == DIFF_INT) {
                l.type = et;
                l.lit = intValue(*intType(et));
            }
            if (cls == DIFF_FLT && et != l.type) {
                // the value as the element's type holds it
                l.type = et;
                l.lit = "cast(" + et + ", " + l.lit + ")";
            }
            c.exprs.push_back(leafExpr(addLeaf(l)));
        }
        // Adds a leaf for each index, with the class of the element but the type "integer", so
        // that an expression can pick it like any other value. For a lower bound of -1 and three
        // elements, leaves 0 to 2 are the elements and 3 to 5 the indices; leaf 4 is written as
        // arr(...) around the index 0. texts records which leaves are indices.
        for (int64_t i = 0; i < n; ++i) {
            const DIFF_LEAF& el = c.leaves[static_cast<size_t>(i)];
            DIFF_LEAF ix{cls, "integer", "cast(integer, " + std::to_string(lo + i) + ")", el.smallFloat, ""};
            ix.name = "";
            const int k = addLeaf(ix);
            c.leaves[static_cast<size_t>(k)].type = "integer";
            pool_.push_back(k);
            c.texts.push_back(std::to_string(k));
        }
        c.types.push_back(resultType(cls));
        c.exprs.push_back(expr(cls, depth));
    }

    // r = value, then a row of compound assignments, r printed after each.
    void assignCheck(DIFF_CHECK& c, int depth) {
        DIFF_CLASS cls = chance(55) ? DIFF_INT : (chance(60) ? DIFF_FLT : DIFF_STR);
        if (cls == DIFF_FLT && opts_.exactFloat) cls = DIFF_INT;
        c.types.push_back(cls == DIFF_INT ? INT_TYPES[pick(INT_TYPE_COUNT)].name : resultType(cls));
        c.exprs.push_back(expr(cls, depth));
        const int n = 1 + pick(5);
        for (int i = 0; i < n; ++i) {
            if (cls == DIFF_INT) {
                static const char* const ops[] = {"+=", "-=", "*=", "and=", "or=", "xor=", "eqv=", "imp=",
                                                  "shl=", "shr=", "\\=", "mod="};
                const std::string op = pickOf(ops);
                DIFF_EXPR e = expr(DIFF_INT, depth - 1);
                // The mask stands in an expression of its own, without the shift operator in its
                // text, so narrowShift does not see it and the qb limit has to be chosen here. The
                // line after it guards the divisors of the two dividing operators in the same way.
                if (op == "shl=" || op == "shr=") e = node(DIFF_INT, opts_.dialect == "qb" ? "(($0) and 7)" : "(($0) and 63)", {e});
                if (op == "\\=" || op == "mod=") e = node(DIFF_INT, "((($0) and not 1) or 2)", {e});
                c.texts.push_back(op);
                c.exprs.push_back(e);
            } else if (cls == DIFF_FLT) {
                static const char* const ops[] = {"+=", "-=", "*=", "/=", "^="};
                c.texts.push_back(pickOf(ops));
                c.exprs.push_back(expr(chance(70) ? DIFF_FLT : DIFF_INT, depth - 1));
            } else {
                c.texts.push_back(chance(50) ? "+=" : "&=");
                c.exprs.push_back(expr(DIFF_STR, depth - 1));
            }
        }
    }

    // One term of a pressure chain: a call of the check's function, a
    // division or a shift by a value, a short-circuit or IIF, or any small
    // expression.
    DIFF_EXPR pressureTerm(DIFF_CLASS cls) {
        const int k = pick(100);
        if (cls == DIFF_FLT) {
            // subst replaces only a "$" followed by a digit, so "$F" passes through it. renderBody
            // later puts the check's number and mode there, since the called function has another
            // name in each mode.
            if (k < 20) return node(DIFF_FLT, "pq$F($0, $1)", {expr(DIFF_FLT, 1), expr(DIFF_INT, 1)});
            if (k < 35)
                return node(DIFF_FLT, "iif($0, cast(double, $1), cast(double, $2))",
                            {expr(DIFF_INT, 1), expr(DIFF_FLT, 1), expr(DIFF_FLT, 0)});
            return expr(DIFF_FLT, 1 + pick(2));
        }
        if (k < 25) return node(DIFF_INT, "pp$F($0, $1, $2)", {expr(DIFF_INT, 1), expr(DIFF_INT, 0), expr(DIFF_INT, 1)});
        if (k < 35) return node(DIFF_INT, "($0 \\ ((($1) and not 1) or 2))", {expr(DIFF_INT, 1), expr(DIFF_INT, 1)});
        if (k < 42) return node(DIFF_INT, "($0 mod ((($1) and not 1) or 2))", {expr(DIFF_INT, 1), expr(DIFF_INT, 1)});
        if (k < 50) return node(DIFF_INT, "($0 shl (($1) and 63))", {expr(DIFF_INT, 1), expr(DIFF_INT, 1)});
        if (k < 57) return node(DIFF_INT, "($0 shr (($1) and 63))", {expr(DIFF_INT, 1), expr(DIFF_INT, 1)});
        if (k < 63) return node(DIFF_INT, "($0 andalso $1)", {expr(DIFF_INT, 1), expr(DIFF_INT, 1)});
        if (k < 69) return node(DIFF_INT, "($0 orelse $1)", {expr(DIFF_INT, 1), expr(DIFF_INT, 1)});
        if (k < 77)
            return node(DIFF_INT, "iif($0, cast(longint, $1), cast(longint, $2))",
                        {expr(DIFF_INT, 1), expr(DIFF_INT, 1), expr(DIFF_INT, 1)});
        return expr(DIFF_INT, 1 + pick(2));
    }

    // A chain t1 op (t2 op (t3 op ...)): each left term is computed and kept
    // while the rest of the chain is, so more values are live at once than
    // there are registers.
    void pressureCheck(DIFF_CHECK& c) {
        const DIFF_CLASS cls = chance(75) || opts_.exactFloat ? DIFF_INT : DIFF_FLT;
        c.types.push_back(cls == DIFF_INT ? "longint" : "double");
        // 14 to 24 terms. The chain grows from the inside out: the first term made is the
        // innermost, and each later one is placed to the left of everything so far, as in t3 op
        // (t2 op t1).
        const int n = 14 + pick(11);
        static const char* const intOps[] = {"($0 + $1)", "($0 - $1)", "($0 xor $1)", "($0 or $1)", "($0 and $1)",
                                             "($0 * $1)"};
        static const char* const fltOps[] = {"($0 + $1)", "($0 - $1)", "($0 * $1)"};
        DIFF_EXPR chain = pressureTerm(cls);
        for (int i = 1; i < n; ++i)
            chain = node(cls, cls == DIFF_INT ? pickOf(intOps) : pickOf(fltOps), {pressureTerm(cls), chain});
        c.exprs.push_back(chain);
    }

    void recordCheck(DIFF_CHECK& c, int depth) {
        const INT_TYPE& t0 = INT_TYPES[pick(INT_TYPE_COUNT)];
        const std::string t1 = chance(50) ? (chance(50) ? "double" : "single") : INT_TYPES[pick(INT_TYPE_COUNT)].name;
        // Types are those of the two number fields and, added last, of the result. Expressions 0
        // to 2 set the fields from fresh leaves; only the fourth may read the record, through the
        // names entered just before it is built.
        c.types = {t0.name, t1};
        c.exprs.push_back(leafExpr(addLeaf(DIFF_LEAF{DIFF_INT, t0.name, intValue(t0), false, ""})));
        DIFF_LEAF f1;
        if (t1 == "double" || t1 == "single") {
            f1 = newLeaf(DIFF_FLT);
            f1.lit = "cast(" + t1 + ", " + f1.lit + ")";
            f1.type = t1;
            if (t1 == "single" && f1.smallFloat) f1.smallFloat = true;
        } else {
            f1 = DIFF_LEAF{DIFF_INT, t1, intValue(*intType(t1)), false, ""};
        }
        c.exprs.push_back(leafExpr(addLeaf(f1)));
        c.exprs.push_back(leafExpr(addLeaf(newLeaf(DIFF_STR))));
        named(DIFF_INT, t0.name, "r.f0");
        named(f1.cls, t1, "r.f1", f1.smallFloat);
        named(DIFF_STR, "string", "r.s");
        const DIFF_CLASS cls = anyClass();
        c.types.push_back(resultType(cls));
        c.exprs.push_back(expr(cls, depth));
    }

    // ---- the further areas ------------------------------------------------------------------------

    DIFF_CHECK areaCheck(int id) {
        DIFF_CHECK c;
        c.id = id;
        cur_ = &c;
        pool_.clear();
        const int depth = 1 + pick(opts_.depth);
        // Programs in a dialect get only the checks on error handling and GOSUB, the others only
        // the seven further areas. The two groups need different meanings of RETURN, and
        // diff_CompileOptions adds the error checks only for a dialect.
        if (!opts_.dialect.empty()) {
            c.kind = chance(50) ? DIFF_CHECK_ONERROR : DIFF_CHECK_GOSUB;
        } else {
            static const DIFF_CHECK_KIND kinds[] = {DIFF_CHECK_POINTER, DIFF_CHECK_PROCPTR, DIFF_CHECK_REDIM,
                                                    DIFF_CHECK_JUMP,    DIFF_CHECK_STRFN,   DIFF_CHECK_WSTR,
                                                    DIFF_CHECK_METHODS};
            c.kind = pickOf(kinds);
        }
        switch (c.kind) {
        case DIFF_CHECK_POINTER: pointerCheck(c, depth); break;
        case DIFF_CHECK_PROCPTR: procptrCheck(c, depth); break;
        case DIFF_CHECK_REDIM: redimCheck(c); break;
        case DIFF_CHECK_JUMP: jumpCheck(c, depth); break;
        case DIFF_CHECK_STRFN: strfnCheck(c, depth); break;
        case DIFF_CHECK_WSTR: wstrCheck(c, depth); break;
        case DIFF_CHECK_METHODS: methodsCheck(c, depth); break;
        case DIFF_CHECK_ONERROR: onErrorCheck(c, depth); break;
        case DIFF_CHECK_GOSUB: gosubCheck(c, depth); break;
        default: break;
        }
        cur_ = nullptr;
        return c;
    }

    DIFF_EXPR intLeaf(const std::string& type, int64_t v) {
        return leafExpr(addLeaf(DIFF_LEAF{DIFF_INT, type, "cast(" + type + ", " + std::to_string(v) + ")", false, ""}));
    }

    // An array of n elements seen through pointers: types[0] the element
    // type; nums n, a, b (two offsets); exprs the elements, the offsets and
    // the value stored through a pointer.
    void pointerCheck(DIFF_CHECK& c, int depth) {
        const INT_TYPE& t = INT_TYPES[pick(INT_TYPE_COUNT)];
        c.types.push_back(t.name);
        // Both offsets are below n, so p + a and p + b point at elements. Expressions 0 to n - 1
        // are the elements, followed by the two offsets and the stored value, which may read *q
        // and arr(0).
        const int n = 2 + pick(5), a = pick(n), b = pick(n);
        c.nums = {n, a, b};
        for (int i = 0; i < n; ++i)
            c.exprs.push_back(leafExpr(addLeaf(DIFF_LEAF{DIFF_INT, t.name, intValue(t), false, ""})));
        c.exprs.push_back(intLeaf("integer", a));
        c.exprs.push_back(intLeaf("integer", b));
        named(DIFF_INT, t.name, "*q");
        named(DIFF_INT, t.name, "arr(0)");
        c.exprs.push_back(expr(DIFF_INT, depth));
    }

    // Two functions of the integer type types[0] and a third that calls its
    // procedure-pointer argument: exprs the two bodies, the condition that
    // picks the pointer, the two arguments.
    void procptrCheck(DIFF_CHECK& c, int depth) {
        const INT_TYPE& t = INT_TYPES[pick(INT_TYPE_COUNT)];
        c.types.push_back(t.name);
        for (int i = 0; i < 2; ++i) {
            // Each function body may name only its own parameters. The pool is emptied once more
            // after the loop, because the condition and the arguments are evaluated in the calling
            // procedure, where a and b do not exist.
            pool_.clear();
            named(DIFF_INT, t.name, "a");
            named(DIFF_INT, t.name, "b");
            c.exprs.push_back(expr(DIFF_INT, depth));
        }
        pool_.clear();
        c.exprs.push_back(expr(chance(70) ? DIFF_INT : DIFF_BOOL, depth));
        c.exprs.push_back(expr(DIFF_INT, depth));
        c.exprs.push_back(expr(DIFF_INT, depth));
    }

    // A dynamic array: types[0] its element type; nums the first element's
    // index, the counts of the first REDIM and of the REDIM PRESERVE, the
    // last index of the REDIM without PRESERVE, the rows of a 2-dimensional
    // one; exprs the elements, then the bounds (first, last, last after
    // PRESERVE, last of the fresh one).
    void redimCheck(DIFF_CHECK& c) {
        const DIFF_CLASS cls = chance(20) ? DIFF_STR : chance(25) ? DIFF_FLT : DIFF_INT;
        std::string et = cls == DIFF_INT ? INT_TYPES[pick(INT_TYPE_COUNT)].name : cls == DIFF_STR ? "string" : "double";
        c.types.push_back(et);
        // The second count runs from 1 to n + 3, so REDIM PRESERVE both shrinks and grows arrays.
        // For lo = -1, n = 3 and n2 = 5 the bounds are first -1 to 1 and then -1 to 3.
        const int64_t lo = pick(7) - 3, n = 1 + pick(5), n2 = 1 + pick(n + 3), k = pick(4), rows = 1 + pick(3);
        c.nums = {lo, n, n2, k, rows};
        for (int64_t i = 0; i < n; ++i) {
            DIFF_LEAF l = newLeaf(cls);
            if (cls == DIFF_INT) l.lit = intValue(*intType(et));
            if (cls == DIFF_INT || cls == DIFF_FLT) {
                l.type = et;
                if (cls == DIFF_FLT) l.lit = "cast(double, " + l.lit + ")";
            }
            c.exprs.push_back(leafExpr(addLeaf(l)));
        }
        c.exprs.push_back(intLeaf("integer", lo));
        c.exprs.push_back(intLeaf("integer", lo + n - 1));
        c.exprs.push_back(intLeaf("integer", lo + n2 - 1));
        c.exprs.push_back(intLeaf("long", k));
    }

    // SELECT CASE AS CONST over ((selector) and mask) + base: nums the mask
    // and the base, texts the CASE lines; then ON ... GOTO with nums[2]
    // labels. exprs the two selectors.
    // A range of CASE values is folded to the selector's type, which may be
    // unsigned or 32 bits wide: one that runs across 0, 2^31 or 2^32 would
    // start above its end there.
    static bool wrapsBetween(int64_t a, int64_t b) {
        // True when an edge lies above a and not above b: -1 and 0 are split by 0, 2147483647 and
        // 2147483648 by 2 to the 31st. The caller asks for neighbouring values only, so a range
        // simply stops before the edge.
        for (int64_t edge : {int64_t{0}, int64_t{1} << 31, int64_t{1} << 32})
            if (a < edge && b >= edge) return true;
        return false;
    }

    void jumpCheck(DIFF_CHECK& c, int depth) {
        static const int64_t masks[] = {3, 7, 15, 31, 63};
        // Some bases put the span of the cases across or close to an edge: 2147483600 with mask 63
        // reaches 2147483663 and so passes 2 to the 31st. Zero is listed twice and is therefore
        // drawn twice as often.
        static const int64_t bases[] = {0, 0, 1, -3, 100, -1000, 2147483600, -2147483648, 4294967200};
        const int64_t mask = pickOf(masks), base = pickOf(bases);
        c.nums = {mask, base, 1 + pick(6)};
        c.exprs.push_back(expr(DIFF_INT, depth));
        c.exprs.push_back(expr(DIFF_INT, depth));
        // a run of values with gaps, some lines ranges, some lists
        std::vector<int64_t> vals;
        for (int64_t v = 0; v <= mask; ++v)
            if (chance(55)) vals.push_back(v);
        if (vals.empty()) vals.push_back(pick(static_cast<int>(mask) + 1));
        // Walks once over the ascending values, and each goes into exactly one line, as AS CONST
        // demands. Base 100 with the values 2, 3 and 4 can give "102 to 104"; a range ends at a
        // gap, before an edge or by chance.
        for (size_t i = 0; i < vals.size();) {
            std::string line;
            if (chance(25)) {
                size_t j = i;
                while (j + 1 < vals.size() && vals[j + 1] == vals[j] + 1 && !wrapsBetween(base + vals[j], base + vals[j + 1]) &&
                       chance(70))
                    ++j;
                line = std::to_string(base + vals[i]) + " to " + std::to_string(base + vals[j]);
                i = j + 1;
            } else {
                line = std::to_string(base + vals[i]);
                ++i;
                while (i < vals.size() && chance(30)) line += ", " + std::to_string(base + vals[i++]);
            }
            c.texts.push_back(line);
        }
        // the lines in any order
        for (size_t i = c.texts.size(); i > 1; --i) std::swap(c.texts[i - 1], c.texts[static_cast<size_t>(pick(static_cast<int>(i)))]);
    }

    DIFF_EXPR strMore(int d) {
        // With ANY the second string is a set of characters to strip; without it the string is
        // stripped as a whole. The same operands in both forms exercise two separate routines.
        static const char* const two[] = {"trim($0, any $1)", "ltrim($0, any $1)", "rtrim($0, any $1)", "trim($0, $1)",
                                          "ltrim($0, $1)", "rtrim($0, $1)"};
        const int k = pick(100);
        if (k < 30) return node(DIFF_STR, pickOf(two), {expr(DIFF_STR, d), expr(DIFF_STR, d)});
        if (k < 45) {
            // The digit count is at least 1, up to 16 for HEX and OCT and 32 for BIN, so wide
            // values can be cut and narrow ones filled up.
            static const char* const digits[] = {"hex($0, 1 + (($1) and 15))", "oct($0, 1 + (($1) and 15))",
                                                 "bin($0, 1 + (($1) and 31))"};
            return node(DIFF_STR, pickOf(digits), {expr(DIFF_INT, d), expr(DIFF_INT, d)});
        }
        if (k < 55) return node(DIFF_STR, "chr(65 + (($0) and 25), 97 + (($1) and 25))", {expr(DIFF_INT, d), expr(DIFF_INT, d)});
        if (k < 65) return node(DIFF_STR, "string(($0) and 15, 32 + (($1) and 63))", {expr(DIFF_INT, d), expr(DIFF_INT, d)});
        if (k < 75) return node(DIFF_STR, "str(cbool($0))", {expr(DIFF_INT, d)});
        if (k < 85) return node(DIFF_STR, "lcase(left($0, ($1) and 15)) & ucase(mid($0, 1 + (($1) and 15)))",
                                {expr(DIFF_STR, d), expr(DIFF_INT, d)});
        return node(DIFF_STR, "mid($0, 1 + (($1) and 15))", {expr(DIFF_STR, d), expr(DIFF_INT, d)});
    }

    DIFF_EXPR intFromStrMore(int d) {
        // VAL can yield a number far beyond any integer, for example from "1e400". The last
        // template therefore converts only the result of a comparison, not the number itself.
        static const char* const one[] = {"valint($0)", "vallng($0)", "valuint($0)", "valulng($0)", "cint(val($0) <> 0)"};
        const int k = pick(100);
        if (k < 30) return node(DIFF_INT, "instrrev($0, $1)", {expr(DIFF_STR, d), expr(DIFF_STR, d)});
        if (k < 45)
            return node(DIFF_INT, "instrrev($0, $1, 1 + (($2) and 15))", {expr(DIFF_STR, d), expr(DIFF_STR, d), expr(DIFF_INT, d)});
        if (k < 60) return node(DIFF_INT, "instr($0, any $1)", {expr(DIFF_STR, d), expr(DIFF_STR, d)});
        return node(DIFF_INT, pickOf(one), {expr(DIFF_STR, d)});
    }

    // String built-ins: exprs a string value, what MID, LSET and RSET write
    // into it, the MID statement's position and count, and an integer value
    // made of strings.
    void strfnCheck(DIFF_CHECK& c, int depth) {
        // Opens the extra string built-ins to strExpr and intExpr for this check alone. The flag
        // has to be cleared at the end, or the checks that follow would draw from the larger set.
        // The expressions are, in order: the text, what MID and RSET write, the position, the
        // count, what LSET writes, and the integer value.
        moreStr_ = true;
        c.exprs.push_back(expr(DIFF_STR, depth));
        c.exprs.push_back(expr(DIFF_STR, depth));
        c.exprs.push_back(expr(DIFF_INT, depth));
        c.exprs.push_back(expr(DIFF_INT, depth));
        c.exprs.push_back(expr(DIFF_STR, depth));
        c.exprs.push_back(intFromStrMore(depth));
        moreStr_ = false;
    }

    DIFF_EXPR wleaf() {
        const DIFF_EXPR e = leaf(DIFF_WSTR);
        cur_->leaves[static_cast<size_t>(e.leaf)].mixName = false;  // no wide-string CONST
        return e;
    }

    // The wide counterpart of expr(). It ends in wleaf() rather than leaf(), because only there
    // the named constant is ruled out; nested wide operands must therefore come from this method.
    DIFF_EXPR wexpr(int depth) {
        if (depth <= 0 || chance(20)) return wleaf();
        return wstrExpr(depth - 1);
    }

    DIFF_EXPR wstrExpr(int d) {
        const int k = pick(100);
        if (k < 25) return node(DIFF_WSTR, chance(50) ? "($0 & $1)" : "($0 + $1)", {wexpr(d), wexpr(d)});
        if (k < 45) {
            static const char* const cut[] = {"left($0, ($1) and 15)", "right($0, ($1) and 15)", "mid($0, ($1) and 15)",
                                              "mid($0, 1 + (($1) and 7), ($1) and 7)"};
            return node(DIFF_WSTR, pickOf(cut), {wexpr(d), expr(DIFF_INT, d)});
        }
        if (k < 60) {
            static const char* const fn[] = {"ucase($0)", "lcase($0)", "ltrim($0)", "rtrim($0)", "trim($0)"};
            return node(DIFF_WSTR, pickOf(fn), {wexpr(d)});
        }
        if (k < 70) return node(DIFF_WSTR, "wstr($0)", {expr(DIFF_STR, d)});
        if (k < 78) return node(DIFF_WSTR, "wstr($0)", {expr(DIFF_INT, d)});
        if (k < 86) {
            // The codes reach from 32 to 95 and from 256 to 511, so characters that do not fit 8
            // bits also pass through the wide string functions.
            static const char* const fromInt[] = {"wchr(32 + (($0) and 63))", "wchr(&h100 + (($0) and 255))",
                                                  "wspace(($0) and 15)", "wstring(($0) and 15, 65 + (($0) and 15))"};
            return node(DIFF_WSTR, pickOf(fromInt), {expr(DIFF_INT, d)});
        }
        if (k < 93) return node(DIFF_WSTR, "trim($0, any $1)", {wexpr(d), wexpr(d)});
        return node(DIFF_WSTR, "wstring(($0) and 15, $1)", {expr(DIFF_INT, d), wexpr(d)});
    }

    // Wide strings: exprs a wide value, a second one to search for, a
    // position.
    void wstrCheck(DIFF_CHECK& c, int depth) {
        c.exprs.push_back(wexpr(depth));
        c.exprs.push_back(wexpr(depth - 1));
        c.exprs.push_back(expr(DIFF_INT, depth));
    }

    // A record of two integer fields (types) with two constructors, a
    // method, member and global operators and a CAST to STRING: exprs the
    // method's body, the += operator's, the + operator's, then the fields of
    // two values and the method's argument.
    void methodsCheck(DIFF_CHECK& c, int depth) {
        const INT_TYPE& t0 = INT_TYPES[pick(INT_TYPE_COUNT)];
        const INT_TYPE& t1 = INT_TYPES[pick(INT_TYPE_COUNT)];
        c.types = {t0.name, t1.name};
        // Three bodies with three scopes: the method sees a, this.b and k, the += operator a and
        // the fields of r, and the + operator the fields of l and r. The pool is emptied before
        // each, since a name of one body would not compile in another.
        pool_.clear();
        named(DIFF_INT, t0.name, "a");
        named(DIFF_INT, t1.name, "this.b");
        named(DIFF_INT, "longint", "k");
        c.exprs.push_back(expr(DIFF_INT, depth));
        pool_.clear();
        named(DIFF_INT, t0.name, "a");
        named(DIFF_INT, t0.name, "r.a");
        named(DIFF_INT, t1.name, "r.b");
        c.exprs.push_back(expr(DIFF_INT, depth));
        pool_.clear();
        named(DIFF_INT, t0.name, "l.a");
        named(DIFF_INT, t0.name, "r.a");
        named(DIFF_INT, t1.name, "l.b");
        c.exprs.push_back(expr(DIFF_INT, depth));
        pool_.clear();
        // Fresh values for x.a, x.b, y.a and y.b in this order, which renderBody hands to the
        // constructors as expressions 3 to 6. The argument of the method follows as expression 7.
        for (const INT_TYPE* t : {&t0, &t1, &t0, &t1})
            c.exprs.push_back(leafExpr(addLeaf(DIFF_LEAF{DIFF_INT, t->name, intValue(*t), false, ""})));
        c.exprs.push_back(expr(DIFF_INT, depth));
    }

    // Errors caught by ON LOCAL ERROR: exprs the first error's number, a
    // value whose lowest bit raises the second, and a value the handler
    // works with.
    void onErrorCheck(DIFF_CHECK& c, int depth) {
        // The first expression selects the number of the first error and the second, by its lowest
        // bit, whether error 70 is raised. nums[0] adds an attempt to open a file when it is 1, a
        // division by zero when it is 2, and nothing when it is 0.
        c.exprs.push_back(expr(DIFF_INT, depth));
        c.exprs.push_back(expr(DIFF_INT, depth));
        c.nums.push_back(pick(3));
    }

    // GOSUB: exprs the start value, what the first subroutine makes of n,
    // the count of the loop of calls, the ON ... GOSUB selector.
    void gosubCheck(DIFF_CHECK& c, int depth) {
        c.exprs.push_back(expr(DIFF_INT, depth));
        // Only the body of the first subroutine may read n. The pool is emptied again before the
        // loop count and the selector, which keeps them independent of what the subroutines do to
        // n.
        pool_.clear();
        named(DIFF_INT, "longint", "n");
        c.exprs.push_back(expr(DIFF_INT, depth));
        pool_.clear();
        c.exprs.push_back(expr(DIFF_INT, depth));
        c.exprs.push_back(expr(DIFF_INT, depth));
    }
};

// ---- text -------------------------------------------------------------------------------------------

std::string subst(const std::string& tmpl, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < tmpl.size(); ++i) {
        // A placeholder is "$" and one digit, so a template can have at most ten. Inserted text is
        // not searched again, so a "$" inside an argument stays as it is. A number without an
        // argument becomes "0": "($0 + $1)" with the single argument x gives "(x + 0)".
        if (tmpl[i] == '$' && i + 1 < tmpl.size() && tmpl[i + 1] >= '0' && tmpl[i + 1] <= '9') {
            const size_t k = static_cast<size_t>(tmpl[i + 1] - '0');
            out += k < args.size() ? args[k] : "0";
            ++i;
        } else {
            out += tmpl[i];
        }
    }
    return out;
}

// Writes the same expression tree in one of three forms that differ only in how a leaf is spelled.
// The check is held by reference and must outlive the object.
struct RENDER {
    const DIFF_CHECK& c;
    char mode;  // 'c' literals, 'v' variables, 'm' mixed

    std::string global(int i) const { return "g" + std::to_string(c.id) + "_" + std::to_string(i); }
    std::string constName(int i) const { return "k" + std::to_string(c.id) + "_" + std::to_string(i); }

    std::string leaf(int i) const {
        const DIFF_LEAF& l = c.leaves[static_cast<size_t>(i)];
        // A named leaf comes first, because it has neither a literal nor a global variable. For
        // the rest, mode 'c' writes the literal and 'v' the variable, while 'm' follows the leaf's
        // two flags; the constant's name is used in 'm' alone.
        if (!l.name.empty()) return l.name;
        const bool literal = mode == 'c' || (mode == 'm' && l.mixConst);
        std::string base = !literal ? global(i) : mode == 'm' && l.mixName ? constName(i) : l.lit;
        if (c.kind == DIFF_CHECK_ARRAY && l.type == "integer" && isIndex(i)) return "arr(" + base + ")";
        return base;
    }

    bool isIndex(int i) const {
        // The type cannot tell an index from a value, since an element or another leaf may be an
        // INTEGER as well. The leaf numbers that arrayCheck stored in texts decide.
        for (const std::string& t : c.texts)
            if (t == std::to_string(i)) return true;
        return false;
    }

    std::string expr(const DIFF_EXPR& e) const {
        if (e.leaf >= 0) return leaf(e.leaf);
        std::vector<std::string> args;
        for (const DIFF_EXPR& k : e.kids) args.push_back(expr(k));
        return subst(e.tmpl, args);
    }
};

bool isFloatType(const std::string& t) { return t == "double" || t == "single"; }

// Statements that print a value of the type exactly.
std::string printValue(const std::string& type, const std::string& text) {
    // The text ends with a line break but has no indentation, which the caller writes in front.
    // The helper procedures print the bits of a floating-point value, and the brackets make
    // leading and trailing spaces of a string visible.
    if (type == "double") return "zvd_pd " + text + "\n";
    if (type == "single") return "zvd_ps " + text + "\n";
    if (type == "string") return "print \"[\" + " + text + " + \"]\"\n";
    return "print " + text + "\n";
}

// Prints the expression itself, so that it is seen in its own type and not only after the
// conversion to the result variable. For floating point the text is empty, and callers must test
// for that before they write the indentation.
std::string printDirect(DIFF_CLASS cls, const std::string& text) {
    switch (cls) {
    case DIFF_INT:
    case DIFF_BOOL: return "print " + text + "\n";
    case DIFF_STR: return "print \"[\" + " + text + " + \"]\"\n";
    case DIFF_FLT: return "";
    case DIFF_WSTR: return "print \"[\" & " + text + " & \"]\"\n";
    }
    return "";
}

// "return x" at the end of a function; in a dialect program, where RETURN
// is GOSUB's, the assignment to the function's name.
std::string resultStatement(const std::string& name, const std::string& value, bool dialect) {
    return (dialect ? "  " + name + " = " : std::string("  return ")) + value + "\n";
}

void collectLeaves(const DIFF_EXPR& e, std::set<int>& used) {
    if (e.leaf >= 0) used.insert(e.leaf);
    for (const DIFF_EXPR& k : e.kids) collectLeaves(k, used);
}

// Leaves a check reads, whether through its expressions or its index leaves.
std::set<int> usedLeaves(const DIFF_CHECK& c) {
    // The ordered set names each leaf once and in ascending order, however often the expressions
    // use it. A leaf that no expression reads gets no declaration.
    std::set<int> used;
    for (const DIFF_EXPR& e : c.exprs) collectLeaves(e, used);
    return used;
}

// The declarations a check needs at module level (records, procedures).
std::string renderModule(const DIFF_CHECK& c, char mode, const std::string& lang) {
    // Called once for each mode, since bodies contain leaves in that mode's spelling; the names
    // end in the mode's letter to keep the three apart.
    const bool dialect = !lang.empty();
    const std::string id = std::to_string(c.id), m(1, mode);
    RENDER r{c, mode};
    std::ostringstream o;
    if (c.kind == DIFF_CHECK_PROC) {
        o << "function pf" << id << "_" << m << "(byval a as " << c.types[0] << ", byref b as " << c.types[1]
          << ", byval s as string, byref t as string) as " << c.types[2] << "\n";
        // b changes before the result is computed, so the result expression sees the new b and the
        // extended t. The caller prints both afterwards to check the passing by reference.
        o << "  b = " << r.expr(c.exprs[4]) << "\n";
        o << "  t = t + s + \"|\"\n";
        o << resultStatement("pf" + id + "_" + m, r.expr(c.exprs[5]), dialect);
        o << "end function\n\n";
    }
    if (c.kind == DIFF_CHECK_ARRAY) {
        // the array passed whole: its elements folded into one value, and its
        // first element set from its last through the parameter
        const bool str = c.types[0] == "string";
        o << "function af" << id << "_" << m << "(x() as " << c.types[0] << ") as " << (str ? "string" : "double") << "\n";
        o << "  dim acc as " << (str ? "string" : "double") << "\n";
        o << "  for i as integer = lbound(x) to ubound(x)\n";
        // Each step multiplies by 3 before it adds, so the order of the elements matters: 1, 2
        // gives 5 but 2, 1 gives 7.
        o << (str ? "    acc = acc + \"<\" + x(i)\n" : "    acc = acc * 3 + x(i)\n");
        o << "  next\n  x(lbound(x)) = x(ubound(x))\n" << resultStatement("af" + id + "_" + m, "acc", dialect) << "end function\n\n";
    }
    if (c.kind == DIFF_CHECK_PRESSURE) {
        o << "function pp" << id << "_" << m << "(byval a as longint, byval b as longint, byval c as longint) as longint\n"
          << "  return (a * 3) xor (b - c)\nend function\n\n";
        o << "function pq" << id << "_" << m << "(byval a as double, byval b as longint) as double\n"
          << "  return a * 0.5 + b\nend function\n\n";
    }
    // The record type does not depend on the mode and is written only with 'c'. That mode must
    // therefore be rendered first, as the procedures of the other two use the type as well.
    if (c.kind == DIFF_CHECK_RECORD && mode == 'c') {
        // the qb dialect packs records, and the runtime library reads a string
        // descriptor as an aligned record: there the string field comes first
        if (lang == "qb")
            o << "type rec" << id << "\n  s as string\n  f0 as " << c.types[0] << "\n  f1 as " << c.types[1] << "\nend type\n\n";
        else
            o << "type rec" << id << "\n  f0 as " << c.types[0] << "\n  f1 as " << c.types[1] << "\n  s as string\nend type\n\n";
        o << "sub rp" << id << "(byref x as rec" << id << ")\n";
        o << "  x.f0 = x.f0 + 1\n  x.s = x.s + \"!\"\nend sub\n\n";
    }
    const std::string sfx = id + "_" + m;
    if (c.kind == DIFF_CHECK_PROCPTR) {
        const std::string& t = c.types[0];
        const std::string sig = "(byval a as " + t + ", byval b as " + t + ") as " + t;
        for (int i = 0; i < 2; ++i)
            o << "function pp" << sfx << "_" << i << sig << "\n  return " << r.expr(c.exprs[static_cast<size_t>(i)])
              << "\nend function\n\n";
        // Calls through its parameter twice, first with the arguments swapped and then with x for
        // both, so a wrong order of arguments or a lost pointer shows in the result.
        o << "function pc" << sfx << "(byval f as function" << sig << ", byval x as " << t << ", byval y as " << t
          << ") as " << t << "\n  dim u as " << t << " = f(y, x)\n  return u xor f(x, x)\nend function\n\n";
    }
    if (c.kind == DIFF_CHECK_METHODS) {
        const std::string v = "vt" + sfx, &t0 = c.types[0], &t1 = c.types[1];
        o << "type " << v << "\n  a as " << t0 << "\n  b as " << t1 << "\n  declare constructor ()\n"
          << "  declare constructor (byval x as " << t0 << ", byval y as " << t1 << ")\n"
          << "  declare function calc(byval k as longint) as longint\n"
          << "  declare operator += (byref r as " << v << ")\n  declare operator cast () as string\nend type\n\n";
        o << "constructor " << v << "()\n  a = 1\nend constructor\n\n";
        o << "constructor " << v << "(byval x as " << t0 << ", byval y as " << t1 << ")\n  a = x\n  b = y\nend constructor\n\n";
        o << "function " << v << ".calc(byval k as longint) as longint\n  return " << r.expr(c.exprs[0])
          << "\nend function\n\n";
        // The first field is assigned before the second; its expression reads the old value of a
        // and the fields of r, and b depends on r.b alone.
        o << "operator " << v << ".+= (byref r as " << v << ")\n  a = " << r.expr(c.exprs[1])
          << "\n  b = b xor r.b\nend operator\n\n";
        o << "operator " << v << ".cast () as string\n  return str(a) & \":\" & str(b)\nend operator\n\n";
        o << "operator + (byref l as " << v << ", byref r as " << v << ") as " << v << "\n  return " << v << "("
          << r.expr(c.exprs[2]) << ", l.b - r.b)\nend operator\n\n";
        o << "operator = (byref l as " << v << ", byref r as " << v << ") as integer\n"
          << "  return l.a = r.a andalso l.b = r.b\nend operator\n\n";
        o << "operator - (byref l as " << v << ") as " << v << "\n  return " << v << "(-l.a, not l.b)\nend operator\n\n";
    }
    return o.str();
}

// Writes the procedure that runs one check in one mode. The statements are the same for all modes
// apart from the spelling of leaves and the names with the mode's letter, so the printed lines can
// be compared one by one.
std::string renderBody(const DIFF_CHECK& c, char mode) {
    const std::string id = std::to_string(c.id), m(1, mode);
    RENDER r{c, mode};
    std::ostringstream o;
    o << "sub chk" << id << "_" << m << "()\n";
    switch (c.kind) {
    case DIFF_CHECK_EXPR: {
        const std::string e = r.expr(c.exprs[0]);
        o << "  dim r as " << c.types[0] << "\n";
        o << "  r = " << e << "\n";
        o << "  " << printValue(c.types[0], "r");
        const std::string d = printDirect(c.exprs[0].cls, e);
        if (!d.empty()) o << "  " << d;
        break;
    }
    case DIFF_CHECK_IF: {
        // Each condition is used twice: the first in the block IF and in the IIF, the second in
        // the ELSEIF and in the one-line IF. A branch and a selected value on the same condition
        // are thus tested together.
        const std::string c0 = r.expr(c.exprs[0]), c1 = r.expr(c.exprs[1]), v = r.expr(c.exprs[2]);
        o << "  if " << c0 << " then\n    print \"then\"\n  elseif " << c1 << " then\n    print \"elseif\"\n"
          << "  else\n    print \"else\"\n  end if\n";
        o << "  if " << c1 << " then print \"one\" else print \"two\"\n";
        o << "  print iif(" << c0 << ", cast(longint, " << v << "), cast(longint, 0))\n";
        break;
    }
    case DIFF_CHECK_SELECT: {
        o << "  select case " << (c.nums[0] == 2 ? "as const " : "") << r.expr(c.exprs[0]) << "\n";
        for (size_t i = 0; i < c.texts.size(); ++i) o << "  case " << c.texts[i] << "\n    print \"case " << i << "\"\n";
        o << "  case else\n    print \"else\"\n  end select\n";
        break;
    }
    case DIFF_CHECK_FOR: {
        const std::string& t = c.types[0];
        const bool flt = isFloatType(t);
        o << "  dim i as " << t << ", n as integer, acc as " << (flt ? "double" : "longint") << "\n";
        o << "  for i = " << r.expr(c.exprs[0]) << " to " << r.expr(c.exprs[1]) << " step " << r.expr(c.exprs[2]) << "\n";
        // The round is counted before anything can skip it, so rounds left by CONTINUE FOR count
        // towards the limit of 500 and show in the printed n. CONTINUE is tested first and wins
        // when both values are equal.
        o << "    n += 1\n    if n > 500 then exit for\n";
        o << "    if i = " << c.texts[0] << " then continue for\n";
        o << "    if i = " << c.texts[1] << " then exit for\n";
        o << "    acc = acc + i\n  next\n";
        o << "  print n\n  " << printValue(flt ? "double" : "longint", "acc");
        if (c.nums[0] == 0) o << "  " << printValue(t, "i");
        break;
    }
    case DIFF_CHECK_LOOP: {
        const std::string a = r.expr(c.exprs[0]), lim = r.expr(c.exprs[1]), st = r.expr(c.exprs[2]),
                          cond = r.expr(c.exprs[3]);
        o << "  dim n as integer, cnt as integer\n  n = " << a << "\n";
        switch (c.nums[0]) {
        case 0:
            o << "  while n < " << lim << "\n    n = n + " << st << "\n    cnt += 1\n    if cnt > 500 then exit while\n  wend\n";
            break;
        case 1:
            o << "  do while n < " << lim << " andalso " << cond << "\n    n = n + " << st
              << "\n    cnt += 1\n    if cnt > 500 then exit do\n  loop\n";
            break;
        default:
            o << "  do\n    n = n + " << st << "\n    cnt += 1\n    if cnt > 500 then exit do\n  loop until n >= " << lim
              << " orelse " << cond << "\n";
            break;
        }
        o << "  print n; cnt\n";
        break;
    }
    case DIFF_CHECK_PROC: {
        // b and t have to be variables in each mode, because the function takes them by reference;
        // a and s are passed as they are written.
        o << "  dim b as " << c.types[1] << ", t as string, r as " << c.types[2] << "\n";
        o << "  b = " << r.expr(c.exprs[1]) << "\n  t = " << r.expr(c.exprs[3]) << "\n";
        o << "  r = pf" << id << "_" << m << "(" << r.expr(c.exprs[0]) << ", b, " << r.expr(c.exprs[2]) << ", t)\n";
        o << "  " << printValue(c.types[2], "r");
        o << "  " << printValue(c.types[1], "b") << "  print \"[\" + t + \"]\"\n";
        break;
    }
    case DIFF_CHECK_ARRAY: {
        const size_t n = static_cast<size_t>(c.nums[1] - c.nums[0] + 1);
        o << "  dim arr(" << c.nums[0] << " to " << c.nums[1] << ") as " << c.types[0] << "\n";
        for (size_t i = 0; i < n; ++i)
            o << "  arr(" << c.nums[0] + static_cast<int64_t>(i) << ") = " << r.expr(c.exprs[i]) << "\n";
        // The expressions up to n - 1 fill the array, and the one at n is the value under test.
        // The call that follows changes the first element, so that element must be printed after
        // it.
        const DIFF_EXPR& e = c.exprs[n];
        o << "  dim r as " << c.types[1] << "\n  r = " << r.expr(e) << "\n  " << printValue(c.types[1], "r");
        const std::string d = printDirect(e.cls, r.expr(e));
        if (!d.empty()) o << "  " << d;
        const bool str = c.types[0] == "string";
        o << "  print lbound(arr); ubound(arr)\n  " << printValue(str ? "string" : "double", "af" + id + "_" + m + "(arr())");
        o << "  " << printValue(c.types[0], "arr(" + std::to_string(c.nums[0]) + ")");
        break;
    }
    case DIFF_CHECK_RECORD: {
        o << "  dim r as rec" << id << ", v as " << c.types[2] << "\n";
        o << "  r.f0 = " << r.expr(c.exprs[0]) << "\n  r.f1 = " << r.expr(c.exprs[1]) << "\n  r.s = " << r.expr(c.exprs[2]) << "\n";
        o << "  v = " << r.expr(c.exprs[3]) << "\n  " << printValue(c.types[2], "v");
        // The procedure adds 1 to the first field and "!" to the string through its reference
        // parameter; the prints after the call show that this reached the caller's record and left
        // the second field alone.
        o << "  rp" << id << " r\n  print r.f0\n  " << printValue(c.types[1], "r.f1") << "  print \"[\" + r.s + \"]\"\n";
        break;
    }
    case DIFF_CHECK_ASSIGN: {
        o << "  dim r as " << c.types[0] << "\n  r = " << r.expr(c.exprs[0]) << "\n  " << printValue(c.types[0], "r");
        // Prints after each operator, so a difference points at the assignment that caused it and
        // not only at the end of the row.
        for (size_t i = 0; i < c.texts.size() && i + 1 < c.exprs.size(); ++i)
            o << "  r " << c.texts[i] << " " << r.expr(c.exprs[i + 1]) << "\n  " << printValue(c.types[0], "r");
        break;
    }
    case DIFF_CHECK_PRESSURE: {
        std::string e = r.expr(c.exprs[0]);
        // the check's own functions
        const std::string f = id + "_" + m;
        // The inserted text, such as "7_c", contains no "$F" itself, so the search comes to an
        // end.
        for (size_t p; (p = e.find("$F")) != std::string::npos;) e.replace(p, 2, f);
        o << "  dim r as " << c.types[0] << "\n  r = " << e << "\n  " << printValue(c.types[0], "r");
        break;
    }
    case DIFF_CHECK_POINTER: {
        const std::string& t = c.types[0];
        const size_t n = static_cast<size_t>(c.nums[0]);
        const std::string a = r.expr(c.exprs[n]), b = r.expr(c.exprs[n + 1]);
        o << "  dim arr(0 to " << n - 1 << ") as " << t << "\n";
        for (size_t i = 0; i < n; ++i) o << "  arr(" << i << ") = " << r.expr(c.exprs[i]) << "\n";
        o << "  dim p as " << t << " ptr = @arr(0)\n  dim q as " << t << " ptr = p + " << a << "\n";
        o << "  print *q; p[" << b << "]; *(@arr(0) + " << b << ")\n";
        o << "  print q - p; @arr(" << b << ") - q; cint(q > p); cint(q = @arr(" << a << ")); cint(q <= @arr(" << b
          << "))\n";
        o << "  *q = " << r.expr(c.exprs[n + 2]) << "\n  print arr(" << a << "); *q\n";
        // Moves q from element a to element b and then back to the start, so the last comparison
        // is true. With a = 1 and b = 3 it goes from arr(1) to arr(3) and then to arr(0), and does
        // not leave the array.
        o << "  q += " << b << " - " << a << "\n  print *q; q - p\n  q -= " << b << "\n  print cint(q = p)\n";
        // Views the array as bytes: the offset b times the element size leads to the first byte of
        // element b, and the cast back to the element type must read the whole element there.
        o << "  dim bp as ubyte ptr = cast(ubyte ptr, p)\n  print bp[" << b << " * sizeof(" << t << ")]; *cast(" << t
          << " ptr, bp + " << b << " * sizeof(" << t << "))\n";
        break;
    }
    case DIFF_CHECK_PROCPTR: {
        const std::string& t = c.types[0];
        const std::string f = "pp" + id + "_" + m;
        o << "  dim f as function(byval a as " << t << ", byval b as " << t << ") as " << t << "\n";
        // Takes the two addresses in two ways, one with "@" and one with PROCPTR. The comparisons
        // at the end of the check show which function was chosen.
        o << "  if " << r.expr(c.exprs[2]) << " then\n    f = @" << f << "_0\n  else\n    f = procptr(" << f
          << "_1)\n  end if\n";
        const std::string x = r.expr(c.exprs[3]), y = r.expr(c.exprs[4]);
        o << "  print f(" << x << ", " << y << ")\n";
        o << "  print pc" << id << "_" << m << "(f, " << x << ", " << y << ")\n";
        o << "  print pc" << id << "_" << m << "(@" << f << "_0, " << y << ", " << x << ")\n";
        o << "  print cint(f = @" << f << "_0); cint(f <> procptr(" << f << "_1))\n";
        break;
    }
    case DIFF_CHECK_REDIM: {
        const std::string& t = c.types[0];
        const size_t n = static_cast<size_t>(c.nums[1]);
        const int64_t lo = c.nums[0];
        const std::string first = r.expr(c.exprs[n]), last = r.expr(c.exprs[n + 1]), last2 = r.expr(c.exprs[n + 2]),
                          k = r.expr(c.exprs[n + 3]);
        auto show = [&](const std::string& e) { return printValue(t, e); };
        o << "  dim d() as " << t << "\n  print lbound(d); ubound(d)\n";
        o << "  redim d(" << first << " to " << last << ")\n";
        for (size_t i = 0; i < n; ++i) o << "  d(" << lo + static_cast<int64_t>(i) << ") = " << r.expr(c.exprs[i]) << "\n";
        o << "  print lbound(d); ubound(d)\n";
        // Only the upper bound changes with PRESERVE. The loop after it prints the kept elements
        // together with those that a larger bound has added.
        o << "  redim preserve d(" << first << " to " << last2 << ")\n  print lbound(d); ubound(d)\n";
        o << "  for i as integer = lbound(d) to ubound(d)\n    " << show("d(i)") << "  next\n";
        // Without PRESERVE the old elements are gone, and a single bound k counts from 0; the
        // printed element belongs to the fresh array.
        o << "  redim d(" << k << ")\n  print ubound(d)\n  " << show("d(" + k + ")");
        o << "  erase d\n  print lbound(d); ubound(d)\n";
        o << "  dim m() as longint\n  redim m(1 to " << c.nums[4] << ", " << first << " to " << last << ")\n";
        o << "  for i as integer = 1 to " << c.nums[4] << "\n    for j as integer = " << first << " to " << last
          << "\n      m(i, j) = i * 100 + j\n    next\n  next\n";
        // The last cell holds rows * 100 + last, for example 201 for two rows and a last index of
        // 1, so swapped dimensions show.
        o << "  print ubound(m, 1); lbound(m, 2); ubound(m, 2); m(" << c.nums[4] << ", " << last << ")\n";
        break;
    }
    case DIFF_CHECK_JUMP: {
        o << "  select case as const ((" << r.expr(c.exprs[0]) << ") and " << c.nums[0] << ") + " << c.nums[1] << "\n";
        for (size_t i = 0; i < c.texts.size(); ++i) o << "  case " << c.texts[i] << "\n    print \"case " << i << "\"\n";
        // With a mask of 7 the CASE ELSE is left out, so a SELECT AS CONST without one is tested
        // too; a selector in a gap then prints nothing.
        if (c.nums[0] != 7) o << "  case else\n    print \"else\"\n";
        o << "  end select\n";
        const std::string l = "lj" + id + m;
        // The selector is 0 to 7 and there are at most six labels. Zero and numbers above the
        // label count fall through to the line that prints "none".
        o << "  on ((" << r.expr(c.exprs[1]) << ") and 7) goto ";
        for (int64_t i = 1; i <= c.nums[2]; ++i) o << (i > 1 ? ", " : "") << l << "_" << i;
        o << "\n  print \"none\"\n  goto " << l << "_e\n";
        for (int64_t i = 1; i <= c.nums[2]; ++i) o << l << "_" << i << ":\n  print \"label " << i << "\"\n  goto " << l << "_e\n";
        o << l << "_e:\n";
        break;
    }
    case DIFF_CHECK_STRFN: {
        o << "  dim r as string = " << r.expr(c.exprs[0]) << "\n  print \"[\" + r + \"]\"\n";
        // MID, LSET and RSET write into r in place, so each starts from what the one before it
        // left behind. The position is 1 to 8 and the count 0 to 7.
        o << "  mid(r, 1 + ((" << r.expr(c.exprs[2]) << ") and 7), (" << r.expr(c.exprs[3]) << ") and 7) = "
          << r.expr(c.exprs[1]) << "\n  print \"[\" + r + \"]\"\n";
        o << "  lset r = " << r.expr(c.exprs[4]) << "\n  print \"[\" + r + \"]\"\n";
        o << "  rset r = " << r.expr(c.exprs[1]) << "\n  print \"[\" + r + \"]\"\n";
        // Room for 11 characters and the closing zero byte; a longer text is cut off, which the
        // printed length shows.
        o << "  dim z as zstring * 12 = " << r.expr(c.exprs[0]) << "\n  print \"[\" + z + \"]\"; len(z)\n";
        o << "  print " << r.expr(c.exprs[5]) << "\n";
        break;
    }
    case DIFF_CHECK_WSTR: {
        const std::string w = r.expr(c.exprs[0]), u = r.expr(c.exprs[1]), k = r.expr(c.exprs[2]);
        o << "  dim r as wstring * 200\n  r = " << w << "\n  print \"[\" & r & \"]\"\n";
        o << "  print len(r); instr(r, " << u << "); instrrev(r, " << u << "); asc(r, 1 + ((" << k << ") and 7))\n";
        o << "  print cint(r = " << u << "); cint(r < " << u << ")\n";
        o << "  dim s as string = r\n  print \"[\" + s + \"]\"\n";
        o << "  mid(r, 1 + ((" << k << ") and 3)) = " << u << "\n  print \"[\" & r & \"]\"\n";
        break;
    }
    case DIFF_CHECK_METHODS: {
        const std::string v = "vt" + id + "_" + m;
        o << "  dim x as " << v << " = " << v << "(" << r.expr(c.exprs[3]) << ", " << r.expr(c.exprs[4]) << ")\n";
        o << "  dim y as " << v << " = " << v << "(" << r.expr(c.exprs[5]) << ", " << r.expr(c.exprs[6]) << ")\n";
        o << "  dim z as " << v << "\n  print z.a; z.b\n  print x.calc(" << r.expr(c.exprs[7]) << ")\n";
        o << "  z = x + y\n  print z.a; z.b\n  z += y\n  print \"[\" & cast(string, z) & \"]\"\n";
        o << "  print cint(x = y); cint(x = x)\n  dim w as " << v << " = -x\n  print w.a; w.b\n";
        break;
    }
    case DIFF_CHECK_ONERROR: {
        const std::string h = "eh" + id + m;
        // The procedure leaves by EXIT SUB before the label, so the handler runs only for an
        // error.
        o << "  dim n as integer\n  on local error goto " << h << "\n  print \"a\"\n";
        o << "  error 1 + ((" << r.expr(c.exprs[0]) << ") and 63)\n  print \"b\"; err\n";
        o << "  if (" << r.expr(c.exprs[1]) << ") and 1 then error 70\n  print \"c\"\n";
        o << "  n = 1\n  if n = 1 then error 71\n  print \"d\"; n\n";
        if (c.nums[0] == 1) o << "  open \"/nonexistent/zvdiff.txt\" for input as #1\n  print \"e\"; err\n";
        if (c.nums[0] == 2) o << "  dim zero as integer\n  print 5 \\ zero\n  print \"e\"\n";
        o << "  exit sub\n" << h << ":\n  print \"handler\"; err; n\n";
        // While n is 1 the handler answers with RESUME, else with RESUME NEXT. For error 71 it
        // sets n to 2 first, so the condition that raised the error no longer holds when the
        // statement is run again; without that the check would not end.
        o << "  if n = 1 then\n    n = 2\n    resume\n  end if\n  resume next\n";
        break;
    }
    case DIFF_CHECK_GOSUB: {
        const std::string g = "gs" + id + m;
        o << "  dim n as longint, i as integer\n  n = " << r.expr(c.exprs[0]) << "\n  gosub " << g << "_a\n  print n\n";
        o << "  for i = 1 to ((" << r.expr(c.exprs[2]) << ") and 3) + 1\n    gosub " << g << "_b\n  next\n  print n; i\n";
        o << "  on ((" << r.expr(c.exprs[3]) << ") and 3) gosub " << g << "_a, " << g << "_b, " << g << "_c\n  print n\n";
        o << "  exit sub\n" << g << "_a:\n  n = " << r.expr(c.exprs[1]) << "\n  return\n";
        // A subroutine that calls another one: from n = 10 the first turns 10 xor 5 into 15, and
        // the second adds 3, which gives 18. The EXIT SUB before the first label keeps the main
        // path from running into them.
        o << g << "_b:\n  n = n xor 5\n  gosub " << g << "_c\n  return\n" << g << "_c:\n  n = n + 3\n  return\n";
        break;
    }
    // Listed so that the switch covers each value of the enumeration without a default; a compiler
    // can then warn about a new kind that has no text here.
    case DIFF_CHECK_KIND_COUNT: break;
    }
    o << "end sub\n\n";
    return o.str();
}

}  // namespace

DIFF_PROGRAM diff_Generate(uint64_t seed, const DIFF_OPTIONS& opts) {
    // Multiplying by an odd number and adding 1, both modulo 2 to the 64th, maps different seeds
    // to different ones, so no two seeds share a start of the generator. Seed 0 becomes 1. The
    // program itself records the seed as it was given.
    GEN g(seed * 0x9E3779B97F4A7C15ull + 1, opts);
    return g.program(seed);
}

// The number of nodes in the tree, leaves included: the sum of two leaves has size 3.
int diff_ExprSize(const DIFF_EXPR& e) {
    int n = 1;
    for (const DIFF_EXPR& k : e.kids) n += diff_ExprSize(k);
    return n;
}

// The program's text in the qb dialect: the words that dialect reserves only
// with the prefix "__" get it, outside string literals and comments.
std::string qbWords(const std::string& text) {
    static const std::set<std::string> words = {
        "shl", "shr", "new", "delete", "frac", "boolean", "byte", "ubyte", "short", "ushort", "uinteger", "ulong",
        "longint", "ulongint", "zstring", "wstring", "unsigned", "ptr", "pointer", "typeof", "continue", "cbool",
        "cbyte", "cshort", "clngint", "cubyte", "cushort", "cuint", "culng", "culngint", "csign", "cunsg", "cptr",
        "cast", "union", "asm", "extern", "with", "scope", "public", "private", "protected", "procptr", "namespace",
        "export", "import", "overload", "constructor", "destructor", "operator", "property", "class", "extends",
        "implements", "base", "virtual", "abstract", "var", "iif", "va_first", "sizeof", "defbyte", "defubyte",
        "defshort", "defushort", "defuint", "defulng", "deflongint", "defulongint", "explicit", "asin", "acos",
        "atan2", "cvshort", "cvlongint", "mkshort", "mklongint", "wstr", "instrrev", "trim", "winput", "encoding",
        "wchr", "screen", "imagecreate", "threadcall", "cva_start", "cva_end", "cva_arg", "true", "false",
        // runtime-library procedures of the same kind
        "bin", "valint", "vallng", "valuint", "valulng", "wspace", "wbin", "whex", "woct"};
    static const std::set<std::string> stringFns = {"ltrim", "rtrim", "mid", "left", "right", "chr", "str",
                                                    "hex", "oct", "bin", "ucase", "lcase", "space", "string"};
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char ch = text[i];
        if (ch == '"') {
            // Copies from the opening to the closing quote unchanged; a text without a closing
            // quote is copied to the end. A word inside a string must not change, since it would
            // alter the printed result.
            const size_t end = text.find('"', i + 1);
            const size_t stop = end == std::string::npos ? text.size() : end + 1;
            out.append(text, i, stop - i);
            i = stop;
        } else if (ch == '\'') {
            const size_t stop = std::min(text.find('\n', i), text.size());
            out.append(text, i, stop - i);
            i = stop;
        } else if (std::isalpha(static_cast<unsigned char>(ch)) || ch == '_') {
            size_t e = i;
            while (e < text.size() && (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_')) ++e;
            std::string w = text.substr(i, e - i);
            std::string lower = w;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // A name after a point is a field, such as r.s, and keeps its spelling even if it is a
            // reserved word.
            const bool member = i > 0 && text[i - 1] == '.';
            if (!member && words.count(lower)) out += "__";
            out += w;
            // the string built-ins are the names with "$"
            size_t after = e;
            while (after < text.size() && text[after] == ' ') ++after;
            // A parenthesis after the word, with or without spaces between, marks a call: "space("
            // becomes "space$(", and BIN, which is in both lists, becomes "__bin$(". Without it
            // the word stays as it is, so STRING as a type is not touched.
            if (!member && stringFns.count(lower) && after < text.size() && text[after] == '(') out += "$";
            i = e;
        } else {
            out += ch;
            ++i;
        }
    }
    return out;
}

std::vector<std::string> diff_CompileOptions(const DIFF_PROGRAM& prog) {
    // The default dialect needs no options. The checks that raise and catch errors exist only in
    // programs with a dialect, which are compiled with the error checks on.
    if (prog.dialect.empty()) return {};
    return {"-lang", prog.dialect, "-ex"};
}

// Writes the program in the order its names need: the printing helpers, the global variables and
// constants, the procedures of all checks, and last the main code that sets the variables and
// makes the calls.
std::string diff_Render(const DIFF_PROGRAM& prog) {
    std::ostringstream o;
    o << "' Generated by zvdiff from seed " << prog.seed << ": each check runs with its values\n"
      << "' as constants (chkN_c), from variables (chkN_v) and mixed (chkN_m); all print the same.\n\n";
    if (!prog.dialect.empty()) o << "option gosub\n\n";
    o << "sub zvd_pd(byval x as double)\n  if x <> x then\n    print \"nan\"\n  else\n"
         "    print *cast(ulongint ptr, @x)\n  end if\nend sub\n\n";
    o << "sub zvd_ps(byval x as single)\n  if x <> x then\n    print \"nan\"\n  else\n"
         "    print *cast(ulong ptr, @x)\n  end if\nend sub\n\n";
    for (const DIFF_CHECK& c : prog.checks) {
        RENDER r{c, 'v'};
        for (int i : usedLeaves(c)) {
            const DIFF_LEAF& l = c.leaves[static_cast<size_t>(i)];
            // Named leaves are skipped here and in the main code, since the generated procedures
            // declare them. A constant is declared only for a leaf that the mixed mode writes by
            // name.
            if (l.name.empty()) o << "dim shared " << r.global(i) << " as " << l.type << "\n";
            if (l.name.empty() && l.mixConst && l.mixName)
                o << "const " << r.constName(i) << " as " << l.type << " = " << l.lit << "\n";
        }
    }
    o << "\n";
    for (const DIFF_CHECK& c : prog.checks) {
        // All three modes of a check's declarations come before its bodies, with 'c' in front
        // because that mode carries the record type that the others share.
        for (char mode : {'c', 'v', 'm'}) o << renderModule(c, mode, prog.dialect);
        for (char mode : {'c', 'v', 'm'}) o << renderBody(c, mode);
    }
    for (const DIFF_CHECK& c : prog.checks) {
        RENDER r{c, 'v'};
        for (int i : usedLeaves(c)) {
            const DIFF_LEAF& l = c.leaves[static_cast<size_t>(i)];
            // Values are assigned in the main code and not in the declaration, right before the
            // check that uses them, so the 'v' procedures read them from variables at run time.
            if (l.name.empty()) o << r.global(i) << " = " << l.lit << "\n";
        }
        // The line with the check's number and mode divides the output into sections, so the
        // results of the three modes can be told apart and compared.
        o << "print \"@" << c.id << " c\"\nchk" << c.id << "_c\n";
        o << "print \"@" << c.id << " v\"\nchk" << c.id << "_v\n";
        o << "print \"@" << c.id << " m\"\nchk" << c.id << "_m\n";
    }
    return prog.dialect == "qb" ? qbWords(o.str()) : o.str();
}

}  // namespace diff
