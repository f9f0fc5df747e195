// Heap strings, replacement, the integer reader and the splitters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/mem.hpp"
#include "core/util.hpp"

namespace {

using Words = std::vector<std::string>;

// Widens byte by byte: the cast keeps a byte such as 0xE9 at U+00E9, where a signed char would be
// extended to 0xFFFFFFE9. The text must not be null and ends at its first NUL.
std::u32string W(const char* s) {
    std::u32string out;
    for (; *s; ++s) out += static_cast<unsigned char>(*s);
    return out;
}

// An owned heap string that frees itself.
template <class T>
struct Heap {
    // The string functions take this pointer by reference and may replace or clear it, so the
    // destructor frees whichever block is current. A copy of the struct would free the same block
    // twice, hence it is used only as a local.
    T* p = nullptr;
    ~Heap() { mem_Free(p); }
};

// Empty and null sources both leave a null pointer rather than an allocated empty string, whether
// the destination was null before or held text.
TEST(UtilZStr, AssignReplacesOrClears) {
    Heap<char> s;
    util_ZStrAssign(s.p, "");
    EXPECT_EQ(s.p, nullptr);
    util_ZStrAssign(s.p, nullptr);
    EXPECT_EQ(s.p, nullptr);
    util_ZStrAssign(s.p, "abc");
    ASSERT_NE(s.p, nullptr);
    EXPECT_STREQ(s.p, "abc");
    util_ZStrAssign(s.p, "xyz");  // same length: same block reused
    EXPECT_STREQ(s.p, "xyz");
    util_ZStrAssign(s.p, "longer");
    EXPECT_STREQ(s.p, "longer");
    // The source starts at index 2 of "longer", so its text "nger" has to be read before the old
    // block is overwritten or released. The self-assignment below needs the same care.
    util_ZStrAssign(s.p, s.p + 2);  // source inside the destination
    EXPECT_STREQ(s.p, "nger");
    util_ZStrAssign(s.p, s.p);
    EXPECT_STREQ(s.p, "nger");
    util_ZStrAssign(s.p, "");
    EXPECT_EQ(s.p, nullptr);
}

// Appending nothing to null must not allocate, which is why the first two calls still expect null.
// The later steps build on one another, so their order matters.
TEST(UtilZStr, ConcatGrowsOrKeeps) {
    Heap<char> s;
    util_ZStrConcat(s.p, "");
    EXPECT_EQ(s.p, nullptr);
    util_ZStrConcat(s.p, nullptr);
    EXPECT_EQ(s.p, nullptr);
    util_ZStrConcat(s.p, "ab");
    EXPECT_STREQ(s.p, "ab");
    util_ZStrConcat(s.p, "cd");
    EXPECT_STREQ(s.p, "abcd");
    // Source and destination are the same block: the four characters to add must be measured
    // before the string grows, or the copy would chase its own end.
    util_ZStrConcat(s.p, s.p);  // appending itself
    EXPECT_STREQ(s.p, "abcdabcd");
    // Index 6 of "abcdabcd" is the last "cd". If the block moves while growing, this pointer goes
    // stale, so the function has to cope with a source in the old block.
    util_ZStrConcat(s.p, s.p + 6);
    EXPECT_STREQ(s.p, "abcdabcdcd");
}

TEST(UtilZStr, WideConversionsAreLatin1) {
    Heap<char> z;
    // One character of each kind: U+00E9 fits in a byte and becomes 0xE9, while U+4E2D does not
    // fit and becomes a single "?".
    const std::u32string wide = U"A\u00e9\u4e2dB";
    util_ZStrAssignW(z.p, wide.c_str());
    EXPECT_STREQ(z.p, "A\xe9?B");
    util_ZStrConcatW(z.p, U"z");
    EXPECT_STREQ(z.p, "A\xe9?Bz");

    Heap<char32_t> w;
    util_WStrAssignZ(w.p, "a\xe9");
    // Wrapping the pointer in a u32string compares the characters instead of the addresses. It
    // needs a non-null pointer, so the cleared string further down is compared with nullptr
    // directly.
    EXPECT_EQ(std::u32string(w.p), U"a\u00e9");
    util_WStrConcat(w.p, U"\u4e2d");
    EXPECT_EQ(std::u32string(w.p), U"a\u00e9\u4e2d");
    util_WStrConcatZ(w.p, "!");
    EXPECT_EQ(std::u32string(w.p), U"a\u00e9\u4e2d!");
    util_WStrConcat(w.p, w.p);
    EXPECT_EQ(std::u32string(w.p), U"a\u00e9\u4e2d!a\u00e9\u4e2d!");
    util_WStrAssign(w.p, U"");
    EXPECT_EQ(w.p, nullptr);
    util_WStrConcatZ(w.p, "");
    EXPECT_EQ(w.p, nullptr);
    util_WStrAssign(w.p, U"xy");
    EXPECT_EQ(std::u32string(w.p), U"xy");
}

TEST(UtilZStr, Dup) {
    Heap<char> a{util_ZStrDup("text")};
    EXPECT_STREQ(a.p, "text");
    // Unlike assignment, duplicating null gives an allocated empty string, so the result can be
    // read without a null check and still has to be freed.
    Heap<char> b{util_ZStrDup(nullptr)};
    ASSERT_NE(b.p, nullptr);
    EXPECT_STREQ(b.p, "");
    Heap<char32_t> c{util_WStrDup(U"w\u4e2d")};
    EXPECT_EQ(std::u32string(c.p), U"w\u4e2d");
}

// Matches are taken from left to right without overlap: "aaaa" with "aa" replaced by "b" gives
// "bb". An empty search text matches nothing and returns the input unchanged.
TEST(UtilReplace, ReplaceAll) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* out;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},  // inserted text is not searched again
        {"aaa", "", "x", "aaa"},      {"abcabc", "bc", "", "aa"}, {"aaaa", "aa", "b", "bb"},
        {"xyz", "q", "r", "xyz"},     {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util_ReplaceAll(c.text, c.from, c.to), c.out) << c.text;
        EXPECT_EQ(util_ReplaceAllW(W(c.text), W(c.from), W(c.to)), W(c.out)) << c.text;
    }
    // Needs its own check because W() cannot produce code points above 0xFF from the narrow table.
    EXPECT_EQ(util_ReplaceAllW(U"\u4e2d-\u4e2d", U"\u4e2d", U"ab"), U"ab-ab");
}

TEST(UtilReplace, ReplaceChar) {
    std::string s = "a.b.c";
    // Comparing addresses shows that the edit happens in place and that the returned reference is
    // the argument itself, not a copy.
    EXPECT_EQ(&util_ReplaceChar(s, '.', '/'), &s);
    EXPECT_EQ(s, "a/b/c");
}

TEST(UtilParseInt, Table) {
    // Tells "left alone" from "set to 0": "-" keeps 777, whereas "+1" also fails but stores 0.
    // "12x" fails too, yet stores the 12 read so far. Overflow leaves the value alone even with
    // junk behind the digits, and 4294967297 would show up as 1 if it wrapped at 32 bits.
    constexpr int32_t KEEP = 777;  // out before the call
    const struct {
        const char* text;
        bool ok;
        int32_t out;
    } cases[] = {
        {"-12", true, -12},
        {"0", true, 0},
        {"007", true, 7},
        {"12x", false, 12},
        {"", false, KEEP},
        {"-", false, KEEP},
        {"+1", false, 0},
        {"-x", false, 0},
        {" 1", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        // a value that does not fit is not a number, never a wrapped one
        {"2147483648", false, KEEP},
        {"-2147483649", false, KEEP},
        {"4294967297", false, KEEP},
        {"99999999999999999999999", false, KEEP},
        {"4294967297x", false, KEEP},
    };
    for (const auto& c : cases) {
        int32_t out = KEEP;
        EXPECT_EQ(util_ParseInt(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
    }
}

TEST(UtilSplit, AtDelimiter) {
    const struct {
        const char* text;
        const char* delim;
        Words parts;
    } cases[] = {
        {"a;;b", ";", {"a", "", "b"}}, {";", ";", {"", ""}}, {"abc", ";", {"abc"}},
        {"abc", "", {"abc"}},          {"", ";", {""}},      {"a::b::", "::", {"a", "b", ""}},
        {"aaa", "aa", {"", "a"}},
    };
    for (const auto& c : cases) {
        // Five stale entries are more than the parts in any row, so leftovers would show.
        // Delimiters at either end yield empty parts, an empty text yields one empty part, and
        // "aaa" cut at "aa" gives "" and "a" because the search goes on behind the match.
        Words out = {"old", "old", "old", "old", "old"};
        util_Split(c.text, c.delim, out);
        EXPECT_EQ(out, c.parts) << c.text;
    }
}

TEST(UtilCountWords, BlanksAreSpaceAndBell) {
    const struct {
        const char* text;
        Words words;
    } cases[] = {
        {" a  b ", {"a", "b"}},
        {"a\7b", {"a", "b"}},
        {"a\tb c", {"a\tb", "c"}},  // a tab belongs to the word
        {"one", {"one"}},
    };
    for (const auto& c : cases) {
        Words out = {"x", "y", "z", "w"};
        EXPECT_EQ(util_CountWords(c.text, out), c.words.size()) << c.text;
        EXPECT_EQ(out, c.words) << c.text;
    }
    // With no word in the text the function returns 0 and leaves the vector untouched, so callers
    // must go by the count and not by the vector's contents.
    for (const char* blank : {"", "   ", " \7 "}) {
        Words out = {"kept"};
        EXPECT_EQ(util_CountWords(blank, out), 0u);
        EXPECT_EQ(out, Words{"kept"});
    }
}

struct ArgCase {
    const char* text;
    bool optEscape;
    Words elements;
};

// A comma splits only outside parentheses, literals and comments. Blanks are dropped before the
// first element but kept in later ones, so "a, b" gives "a" and " b". A surplus ")" does not stop
// later splitting.
TEST(UtilSplitArgList, Table) {
    const ArgCase cases[] = {
        {"f(a, b), \"x,y\", c", false, {"f(a, b)", " \"x,y\"", " c"}},
        {"a, ' b, c", false, {"a", " ' b, c"}},
        {"a, b", false, {"a", " b"}},
        {"  \ta,b", false, {"a", "b"}},
        {"(a,(b,c)),d)", false, {"(a,(b,c))", "d)"}},
        {"a,,b", false, {"a", "", "b"}},
        {"a,", false, {"a", ""}},
        {"\"a\"\",b\",c", false, {"\"a\"\",b\"", "c"}},  // doubled quote inside
        {"/' x, y '/,z", false, {"/' x, y '/", "z"}},
        {"/' open, comment", false, {"/' open, comment"}},
        {"!\"a\\\",b\",c", false, {"!\"a\\\",b\"", "c"}},  // escaped literal
        {"$\"a\\\",b\",c", false, {"$\"a\\\"", "b\",c"}},  // never escaped
        {"\"a\\\",b\",c", false, {"\"a\\\"", "b\",c"}},    // plain, ends at the quote
        {"\"a\\\",b\",c", true, {"\"a\\\",b\"", "c"}},     // plain under OPTION ESCAPE
        {"!x,y", false, {"!x", "y"}},
        {"\"open, literal", false, {"\"open, literal"}},
    };
    const bool saved = coreEnv.optEscape;
    for (const auto& c : cases) {
        // The splitter reads this setting from the shared environment, not from a parameter. The
        // same text, "a\",b",c, splits after the second quote when it is off and after the third
        // when it is on.
        coreEnv.optEscape = c.optEscape;
        Words out;
        const size_t n = util_SplitArgList(c.text, out);
        ASSERT_EQ(n, c.elements.size()) << c.text;
        ASSERT_EQ(out.size(), 10u) << c.text;
        // Slots from the count up to the tenth must exist and be empty, so an empty slot alone
        // does not tell a missing element from an empty one such as the middle of "a,,b".
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], i < n ? c.elements[i] : "") << c.text << " element " << i;
    }
    coreEnv.optEscape = saved;
}

TEST(UtilSplitArgList, EmptyNullAndGrowth) {
    Words out = {"x"};
    EXPECT_EQ(util_SplitArgList(nullptr, out), 0u);
    EXPECT_EQ(util_SplitArgList("", out), 0u);
    EXPECT_EQ(util_SplitArgList("  \t ", out), 0u);

    std::string many = "0";
    for (int i = 1; i < 25; ++i) many += "," + std::to_string(i);
    EXPECT_EQ(util_SplitArgList(many.c_str(), out), 25u);
    // The vector's size is the count rounded up to a multiple of ten: 25 elements give 30 slots,
    // 10 give 10 and 11 give 20. The later calls also show that it shrinks again.
    EXPECT_EQ(out.size(), 30u);
    EXPECT_EQ(out[24], "24");
    EXPECT_EQ(out[25], "");

    EXPECT_EQ(util_SplitArgList("0,1,2,3,4,5,6,7,8,9", out), 10u);
    EXPECT_EQ(out.size(), 10u);
    EXPECT_EQ(util_SplitArgList("0,1,2,3,4,5,6,7,8,9,10", out), 11u);
    EXPECT_EQ(out.size(), 20u);
}

}  // namespace
