// Source decoding: every encoding with and without a byte-order mark,
// malformed input, short files, NUL bytes, characters no token can hold,
// read errors and buffer refills.
#include "lex_fixture.hpp"

namespace {

using namespace lextest;
using namespace std::string_literals;

std::string utf8Of(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

// Characters from U+10000 up become a surrogate pair. For U+1F600, 0xF600 remains after the
// subtraction; its upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
std::string utf16Of(const std::u32string& text, bool bigEndian) {
    std::string out;
    auto unit = [&](uint32_t u) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    };
    for (char32_t c : text) {
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

// b holds the lowest byte first, and big-endian output reverses it: U+20AC becomes AC 20 00 00 or
// 00 00 20 AC.
std::string utf32Of(const std::u32string& text, bool bigEndian) {
    std::string out;
    for (char32_t c : text) {
        char b[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                     static_cast<char>((c >> 16) & 0xFF), static_cast<char>(c >> 24)};
        if (bigEndian) out += {b[3], b[2], b[1], b[0]};
        else out += {b[0], b[1], b[2], b[3]};
    }
    return out;
}

// The literal holds characters of one, two, three and four UTF-8 bytes; the last one also needs a
// surrogate pair in UTF-16.
const std::u32string kSource = U"s = \"a\u00E9\u20AC\U0001F600\"\nt\n";
// One dump serves every encoding, since the tokens must not depend on how the text was stored.
const std::vector<std::string> kWideDump = {
    "265 0 - [s]", "299 5 61 [=]", "262 4 7 [a\u00E9\u20AC\U0001F600]", "257 6 - [\\n]",
    "265 0 - [t]", "257 6 - [\\n]", "256 6 - []",
};

struct EncodingCase {
    const char* name;
    int64_t encoding;
    bool bom;
};

// For UTF-16 and UTF-32 the mark is added as the character U+FEFF before encoding, so its bytes
// follow the chosen order: FF FE in little-endian UTF-16, FE FF in big-endian. The default branch
// serves SOURCE_ENCODING_UTF32BE, the one encoding of the table not named above it.
std::string encode(const EncodingCase& c, const std::u32string& text) {
    switch (c.encoding) {
        case SOURCE_ENCODING_UTF8: return (c.bom ? std::string("\xEF\xBB\xBF") : std::string()) + utf8Of(text);
        case SOURCE_ENCODING_UTF16LE: return utf16Of((c.bom ? U"\uFEFF" : U"") + text, false);
        case SOURCE_ENCODING_UTF16BE: return utf16Of((c.bom ? U"\uFEFF" : U"") + text, true);
        case SOURCE_ENCODING_UTF32LE: return utf32Of((c.bom ? U"\uFEFF" : U"") + text, false);
        default: return utf32Of((c.bom ? U"\uFEFF" : U"") + text, true);
    }
}

class LexEncoding : public LexFixture, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(LexEncoding, DecodesToTheSameTokens) {
    const EncodingCase& c = GetParam();
    // with a mark the encoding is detected; without one the caller names it
    openText(encode(c, kSource), c.bom ? -1 : c.encoding);
    // Detected or named by the caller, the encoding must be the same once the file is open.
    EXPECT_EQ(coreEnv.fileEncoding, c.encoding);
    EXPECT_EQ(dumpAll(), kWideDump);
    EXPECT_EQ(diagnostics, "");
}

// The last argument turns each case into a test name suffix; googletest requires these to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Encodings, LexEncoding,
    ::testing::Values(EncodingCase{"Utf8Bom", SOURCE_ENCODING_UTF8, true},
                      EncodingCase{"Utf8", SOURCE_ENCODING_UTF8, false},
                      EncodingCase{"Utf16LeBom", SOURCE_ENCODING_UTF16LE, true},
                      EncodingCase{"Utf16Le", SOURCE_ENCODING_UTF16LE, false},
                      EncodingCase{"Utf16BeBom", SOURCE_ENCODING_UTF16BE, true},
                      EncodingCase{"Utf16Be", SOURCE_ENCODING_UTF16BE, false},
                      EncodingCase{"Utf32LeBom", SOURCE_ENCODING_UTF32LE, true},
                      EncodingCase{"Utf32Le", SOURCE_ENCODING_UTF32LE, false},
                      EncodingCase{"Utf32BeBom", SOURCE_ENCODING_UTF32BE, true},
                      EncodingCase{"Utf32Be", SOURCE_ENCODING_UTF32BE, false}),
    [](const ::testing::TestParamInfo<EncodingCase>& p) { return std::string(p.param.name); });

using LexDecode = LexFixture;

TEST_F(LexDecode, EightBitSourceTakesBytesAsTheyAre) {
    // Without a mark the byte E9 becomes the character with the same number, U+00E9.
    openText("s = \"a\xE9\"\n");
    EXPECT_EQ(coreEnv.fileEncoding, SOURCE_ENCODING_ASCII);
    std::vector<std::string> want = {"265 0 - [s]", "299 5 61 [=]", "262 4 4 [a\u00E9]", "257 6 - [\\n]",
                                     "256 6 - []"};
    EXPECT_EQ(dumpAll(), want);
}

TEST_F(LexDecode, Utf8WithoutMarkIsReadAsEightBit) {
    // C3 A9 would be one character in UTF-8; read as eight-bit text it gives two, U+00C3 and
    // U+00A9.
    openText("s = \"\xC3\xA9\"\n");
    EXPECT_EQ(coreEnv.fileEncoding, SOURCE_ENCODING_ASCII);
    lex_CurrentToken();
    // Two skips pass s and =, which leaves the string literal as the current token.
    lex_SkipToken();
    lex_SkipToken();
    EXPECT_EQ(dumpToken(lex_CurrentTokenRecord()), "262 4 4 [\u00C3\u00A9]");
}

TEST_F(LexDecode, Utf32LeMarkWinsOverUtf16LeAndNul) {
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one has to win;
    // otherwise the file would be taken as UTF-16 starting with a NUL. The explicit length 4 keeps
    // the zero bytes in the string.
    openText(std::string("\xFF\xFE\0\0", 4) + utf32Of(U"x\n", false));
    EXPECT_EQ(coreEnv.fileEncoding, SOURCE_ENCODING_UTF32LE);
    EXPECT_EQ(dumpAll(), (std::vector<std::string>{"265 0 - [x]", "257 6 - [\\n]", "256 6 - []"}));
}

TEST_F(LexDecode, Utf8MarkIsSkipped) {
    openText("\xEF\xBB\xBFid\n");
    EXPECT_EQ(dumpAll(), (std::vector<std::string>{"265 0 - [id]", "257 6 - [\\n]", "256 6 - []"}));
}

// Files of 1 to 3 bytes are read whole; a mark alone is an empty file.
TEST_F(LexDecode, ShortFilesAreReadWhole) {
    struct Case {
        std::string bytes;
        int64_t encoding;
        std::vector<std::string> dump;
    };
    // Where the last line has no line end, the dump goes straight to the end of file without an
    // end-of-line token.
    const std::vector<Case> cases = {
        {"a", SOURCE_ENCODING_ASCII, {"265 0 - [a]", "256 6 - []"}},
        {"ab", SOURCE_ENCODING_ASCII, {"265 0 - [ab]", "256 6 - []"}},
        {"a\nb", SOURCE_ENCODING_ASCII, {"265 0 - [a]", "257 6 - [\\n]", "265 0 - [b]", "256 6 - []"}},
        {"\xFF\xFE", SOURCE_ENCODING_UTF16LE, {"256 6 - []"}},
        {"\xFE\xFF", SOURCE_ENCODING_UTF16BE, {"256 6 - []"}},
        {"\xEF\xBB\xBF", SOURCE_ENCODING_UTF8, {"256 6 - []"}},
        {std::string("\xFF\xFE" "a\0", 4), SOURCE_ENCODING_UTF16LE, {"265 0 - [a]", "256 6 - []"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own file and is raised here, so a failure message shows
        // the case's position counted from 1.
        openText(c.bytes, -1, "short" + std::to_string(n++) + ".bas");
        EXPECT_EQ(coreEnv.fileEncoding, c.encoding) << n;
        EXPECT_EQ(dumpAll(), c.dump) << n;
    }
}

// Malformed UTF-8 inside a string literal: each bad sequence is one U+FFFD,
// and the byte that broke a sequence is read again.
TEST_F(LexDecode, MalformedUtf8DecodesAsReplacement) {
    struct Case {
        const char* bytes;
        std::u32string text;
    };
    // A lead byte that can never be valid counts alone: C0 AF gives two replacements, and F8 with
    // its four continuation bytes gives five. E0 80 80 has a proper lead and is rejected as a
    // whole, so it gives one. Literals such as "\xC3" "A" are split because the hex escape would
    // otherwise take in the A.
    const std::vector<Case> cases = {
        {"\x80", U"\uFFFD"},                         // continuation byte as lead
        {"\xC3" "A", U"\uFFFDA"},                    // missing continuation
        {"\xE2\x82" "A", U"\uFFFDA"},                // short three-byte form
        {"\xE2\x82\xAC", U"\u20AC"},                 // well-formed
        {"\xF0\x9F\x98\x80", U"\U0001F600"},         // four bytes
        {"\xF4\x90\x80\x80", U"\uFFFD"},             // above U+10FFFF
        {"\xED\xA0\x80", U"\uFFFD"},                 // a surrogate
        {"\xC0\xAF", U"\uFFFD\uFFFD"},               // overlong lead, then a stray continuation
        {"\xE0\x80\x80", U"\uFFFD"},                 // overlong three-byte form
        {"\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // five-byte form
        {"\xFF" "b", U"\uFFFDb"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The mark makes the file UTF-8; without it these bytes would be read as eight-bit
        // characters.
        openText(std::string("\xEF\xBB\xBF\"") + c.bytes + "\"\n", -1, "bad" + std::to_string(n++) + ".bas");
        LEX_TOKEN* t = lex_CurrentTokenRecord();
        EXPECT_EQ(t->id, TOKEN_STRLIT) << n;
        EXPECT_EQ(std::u32string(t->textW), c.text) << n;
        lex_SkipToken();
        // The end of line right after the literal shows that a broken sequence did not swallow the
        // closing quote.
        EXPECT_EQ(lex_CurrentToken(), TOKEN_EOL) << n;
    }
    EXPECT_EQ(diagnostics, "");
}

TEST_F(LexDecode, UnpairedSurrogatesAndOddBytesAreReplacements) {
    // The first literal holds the unit D800 followed by a. As a is no low surrogate, D800 becomes
    // U+FFFD and a is kept. The s suffix keeps the embedded zero bytes.
    openText("\xFF\xFE\"\0" "\x00\xD8" "a\0\"\0" "\x00\xDC" "\"\0" "\"\0" "x"s, -1, "u16.bas");
    LEX_TOKEN* t = lex_CurrentTokenRecord();
    ASSERT_EQ(t->id, TOKEN_STRLIT);
    EXPECT_EQ(std::u32string(t->textW), U"\uFFFDa");
    lex_SkipToken();
    // a lone low surrogate outside a string, then the odd last byte
    EXPECT_EQ(lex_CurrentToken(), TOKEN_STRLIT);
    // The empty literal that follows shows that reading goes on after the invalid character.
    EXPECT_EQ(std::u32string(lex_CurrentTokenRecord()->textW), U"");
    EXPECT_NE(diagnostics.find("error 25: Invalid character, U+FFFD"), std::string::npos) << diagnostics;
}

TEST_F(LexDecode, Utf32OutOfRangeIsReplacement) {
    // The two middle groups are 0x110000, one above the last code point U+10FFFF, and the
    // surrogate 0xD800; each gives one replacement.
    openText("\xFF\xFE\0\0"s + utf32Of(U"\"", false) + "\x00\x00\x11\x00"s + "\x00\xD8\x00\x00"s +
                 utf32Of(U"\"", false),
             -1, "u32.bas");
    LEX_TOKEN* t = lex_CurrentTokenRecord();
    EXPECT_EQ(std::u32string(t->textW), U"\uFFFD\uFFFD");
}

// A NUL byte is reported and the rest of the file is still read.
TEST_F(LexDecode, NulByteIsInvalidCharacter) {
    coreEnv.fileName = "nul.bas";
    // The length 10 is passed because the text contains zero bytes. Outside a string the NUL parts
    // a and b into two identifiers; inside one it is dropped, so the literal reads xy.
    openText(std::string("a\0b\n\"x\0y\"\n", 10), -1, "nul.bas");
    std::vector<std::string> want = {"265 0 - [a]", "265 0 - [b]", "257 6 - [\\n]", "262 4 4 [xy]",
                                     "257 6 - [\\n]", "256 6 - []"};
    EXPECT_EQ(dumpAll(), want);
    EXPECT_NE(diagnostics.find("(1) error 25: Invalid character, U+0000"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find("(2) error 25: Invalid character, U+0000"), std::string::npos) << diagnostics;
}

// Characters above 255 outside string literals never become token ids.
TEST_F(LexDecode, WideCharacterOutsideStringsIsInvalid) {
    openText("\xEF\xBB\xBFx = \xE2\x82\xAC y\n");
    std::vector<std::string> want = {"265 0 - [x]", "299 5 61 [=]", "265 0 - [y]", "257 6 - [\\n]", "256 6 - []"};
    // The euro sign leaves no token behind, and y after it is still read.
    EXPECT_EQ(dumpAll(), want);
    EXPECT_NE(diagnostics.find("error 25: Invalid character, U+20AC"), std::string::npos) << diagnostics;
}

TEST_F(LexDecode, ReadErrorIsReportedWithTheFileName) {
    std::filesystem::path dir = tempDir() / "adir";
    std::filesystem::create_directories(dir);
    coreEnv.fileName = dir.string();
    // On Linux a directory can be opened for reading but a read from it fails, so the error arises
    // while the source is read and not when it is opened.
    coreEnv.fileNum = core_FileOpen(dir.string(), CORE_FILEMODE_READ);
    if (coreEnv.fileNum == 0) GTEST_SKIP() << "a directory cannot be opened here";
    coreEnv.fileEncoding = SOURCE_ENCODING_UTF8;
    lex_Init(true, false);
    // After the failed read the lexer sees the end of the file.
    EXPECT_EQ(lex_CurrentToken(), TOKEN_EOF);
    EXPECT_NE(diagnostics.find("error 26: File access error, " + dir.string()), std::string::npos)
        << diagnostics;
    // reported once
    lex_SkipToken();
    // The second search starts one character past the first match, so finding nothing means that
    // the message came only once.
    EXPECT_EQ(diagnostics.find("error 26", diagnostics.find("error 26") + 1), std::string::npos);
}

// Tokens and multi-byte characters that straddle the refills of the buffer.
TEST_F(LexDecode, LongFilesCrossBufferFills) {
    for (bool wide : {false, true}) {
        std::string src = wide ? "\xEF\xBB\xBF" : "";
        const int lines = 3000;
        // A line has 11 bytes in the eight-bit file and 17 in the wide one, so the files reach
        // 33000 and 51003 bytes with the mark. Both lengths are odd, so line starts keep shifting
        // against a buffer whose size is a power of two.
        for (int i = 0; i < lines; ++i) src += wide ? "\"\xE2\x82\xAC" "a\xF0\x9F\x98\x80\" ident\n" : "\"xy\" ident\n";
        openText(src, -1, wide ? "longw.bas" : "long8.bas");
        int strings = 0, idents = 0;
        // The guard ends the loop if the end of file never comes; the counts below then fail
        // instead of the test hanging. 3000 lines of three tokens need only 9000 rounds.
        for (int guard = 0; guard < 100000 && lex_CurrentToken() != TOKEN_EOF; ++guard) {
            LEX_TOKEN* t = lex_CurrentTokenRecord();
            if (t->id == TOKEN_STRLIT) {
                ++strings;
                // A literal from the UTF-8 file is in textW, one from the eight-bit file in text;
                // identifiers are in text in both.
                if (wide) EXPECT_EQ(std::u32string(t->textW), U"\u20ACa\U0001F600") << strings;
                else EXPECT_STREQ(t->text, "xy") << strings;
            } else if (t->id == TOKEN_ID) {
                ++idents;
                EXPECT_STREQ(t->text, "ident");
            }
            lex_SkipToken();
        }
        EXPECT_EQ(strings, lines);
        EXPECT_EQ(idents, lines);
        EXPECT_EQ(lex_LineNum(), lines + 1);
    }
    EXPECT_EQ(diagnostics, "");
}

}  // namespace
