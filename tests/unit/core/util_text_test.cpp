// Numbers as text, names, paths and quotes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/token.hpp"
#include "parser/parser.hpp"

namespace {

// Values up to 0xFFFF are padded to four digits and the larger ones here to eight. Nothing wider
// comes out: 0x123456789ABC loses its upper bits and prints as 56789ABC.
TEST(UtilHexDigits, WidthFollowsValue) {
    const struct {
        uint64_t value;
        const char* text;
    } cases[] = {
        {0, "0000"},
        {10, "000A"},
        {0xFFFF, "FFFF"},
        {0x10000, "00010000"},
        {0xDEADBEEF, "DEADBEEF"},
        {0x123456789ABCull, "56789ABC"},  // low 32 bits only
    };
    for (const auto& c : cases) EXPECT_EQ(util_HexDigits(c.value), c.text) << c.value;
}

TEST(UtilFloatBitsHex, DoubleOrSingle) {
    // A pointer to double does not count as a double, so the value is written in the single
    // format, 0x3F800000 for 1.0. The const bit, by contrast, is ignored and keeps the 64-bit
    // form.
    const DTYPE doublePtr = DTYPE_BASE_DOUBLE | (1 << 5);    // one pointer level
    const DTYPE constDouble = DTYPE_BASE_DOUBLE | (1 << 9);  // const bit only
    EXPECT_EQ(util_FloatBitsHex(1.0, DTYPE_BASE_DOUBLE), "0x3FF0000000000000");
    EXPECT_EQ(util_FloatBitsHex(1.0, DTYPE_BASE_SINGLE), "0x3F800000");
    EXPECT_EQ(util_FloatBitsHex(1.0, doublePtr), "0x3F800000");
    EXPECT_EQ(util_FloatBitsHex(1.0, constDouble), "0x3FF0000000000000");
    // Negative zero compares equal to zero, so only a copy of the raw bits keeps the sign bit seen
    // here.
    EXPECT_EQ(util_FloatBitsHex(-0.0, DTYPE_BASE_DOUBLE), "0x8000000000000000");
}

// Trailing zeros of the fraction are cut but the point stays, as in "0x1.p+0"; zero itself has no
// point. For -2.5 the value is 1.25 times 2, and .25 is hex .4, hence "-0x1.4p+1". Subnormals
// start with 0 and keep the exponent -1022. Infinity is written from its bits like a normal
// number: exponent field 2047 minus bias 1023 gives 1024.
TEST(UtilFloatToHexLiteral, Examples) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "0x1.p+0"},
        {0.5, "0x1.p-1"},
        {-2.5, "-0x1.4p+1"},
        {0.0, "0x0p+0"},
        {-0.0, "-0x0p+0"},
        {std::numeric_limits<double>::denorm_min(), "0x0.0000000000001p-1022"},
        {std::numeric_limits<double>::min(), "0x1.p-1022"},
        {0.1, "0x1.999999999999Ap-4"},
        {1024.0, "0x1.p+10"},
        {std::numeric_limits<double>::infinity(), "0x1.p+1024"},
    };
    for (const auto& c : cases) EXPECT_EQ(util_FloatToHexLiteral(c.value), c.text) << c.value;
}

class UtilFileExists : public testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal. Each test gets a fresh directory that way.
        char pattern[] = "/tmp/zvc_util_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string make(const char* name, mode_t mode) {
        const std::string path = (dir / name).string();
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("x", f);
        std::fclose(f);
        // The mode is set after the file has been written and closed, so that mode 0 does not get
        // in the way of creating it, and so that the umask does not alter it.
        chmod(path.c_str(), mode);
        return path;
    }
};

TEST_F(UtilFileExists, OnlyReadableRegularFiles) {
    const std::string file = make("a.bas", 0644);
    EXPECT_TRUE(util_FileExists(file));
    EXPECT_FALSE(util_FileExists(dir.string()));  // a directory is no file
    EXPECT_FALSE(util_FileExists((dir / "missing.bas").string()));
    EXPECT_FALSE(util_FileExists(""));
    const std::string fifo = (dir / "pipe").string();
    // Opening a FIFO for reading normally waits for a writer. There is none here, so a check that
    // simply opened the path would hang the test instead of returning false.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_FALSE(util_FileExists(fifo));  // and does not block
    // Root can read a file whatever its mode bits say, so the expectation would not hold for that
    // user.
    if (geteuid() != 0) {
        const std::string locked = make("locked.bas", 0);
        EXPECT_FALSE(util_FileExists(locked));
    }
    // The name has 254 characters, just under the usual limit of 255 for one path component.
    // Together with the 200-character folder, which must exist before make() runs, the path goes
    // well past 260.
    const std::string longName = std::string(250, 'n') + ".bas";
    std::filesystem::create_directories(dir / std::string(200, 'd'));
    const std::string deep = make((std::string(200, 'd') + "/" + longName).c_str(), 0644);
    EXPECT_GT(deep.size(), 260u);
    EXPECT_TRUE(util_FileExists(deep));  // no length limit
}

TEST(UtilNames, UCaseCopy) {
    char buf[] = "abz AZ_09{}\xe9";
    // Source and destination may be the same buffer. Only a to z change; the byte 0xE9 stays, so
    // the result does not depend on a locale.
    util_UCaseCopy(buf, buf);
    EXPECT_STREQ(buf, "ABZ AZ_09{}\xe9");
    // The buffer is filled with x beforehand, so the comparison with "AB" succeeds only if the
    // terminator is copied too.
    char dest[8] = "xxxxxxx";
    util_UCaseCopy("ab", dest);
    EXPECT_STREQ(dest, "AB");
}

// Every character other than a letter, digit or underscore turns into "z" and the length stays the
// same: "my-mod.1" becomes "myzmodz1". Different names can therefore end up equal.
TEST(UtilNames, SanitizeName) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"my-mod.1", "myzmodz1"},
        {"_Ok9", "_Ok9"},
        {"a b\\c", "azbzc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        util_SanitizeName(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(UtilNames, IsValidIdentifier) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"_a1", true},  {"a", true}, {"Z_9", true},    {"_", true},    {"1a", false},
        {"a.b", false}, {"", false}, {nullptr, false}, {"a-b", false},
    };
    // Null is a legal argument and counts as invalid, but it must not be streamed as a C string,
    // hence the substitute text for the message.
    for (const auto& c : cases) EXPECT_EQ(util_IsValidIdentifier(c.text), c.valid) << (c.text ? c.text : "(null)");
}

// "/" is the only separator; "\" is an ordinary file-name character.
TEST(UtilPaths, Pieces) {
    // dotPos is the index of the last dot behind the last "/", or the length of the path if there
    // is none: "a.b/c" gives 5, since its dot belongs to the folder. The text before dotPos is
    // noExt, and dir, which keeps its "/", followed by name gives the path again. Only the
    // extension is lowercased.
    const struct {
        const char* path;
        size_t dotPos;
        const char* noExt;
        const char* name;
        const char* dir;
        const char* ext;
    } cases[] = {
        {"dir/a.b.c", 7, "dir/a.b", "a.b.c", "dir/", "c"},
        {"a.b/c", 5, "a.b/c", "c", "a.b/", ""},
        {".rc", 0, "", ".rc", "", "rc"},
        {"X.BAS", 1, "X", "X.BAS", "", "bas"},
        {"name.", 4, "name", "name.", "", ""},
        {"noext", 5, "noext", "noext", "", ""},
        {"c:\\dir/file.bas", 11, "c:\\dir/file", "file.bas", "c:\\dir/", "bas"},
        {"a/b\\c.bas", 5, "a/b\\c", "b\\c.bas", "a/", "bas"},
        {"a.x\\b", 1, "a", "a.x\\b", "", "x\\b"},
        {"/usr/lib/", 9, "/usr/lib/", "", "/usr/lib/", ""},
        {"", 0, "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(util_ExtensionDotPos(c.path), c.dotPos);
        EXPECT_EQ(util_StripExtension(c.path), c.noExt);
        EXPECT_EQ(util_StripPath(c.path), c.name);
        EXPECT_EQ(util_DirectoryPart(c.path), c.dir);
        EXPECT_EQ(util_Extension(c.path), c.ext);
    }
}

TEST(UtilPaths, SeparatorsAndAbsolute) {
    std::string p = "a/b\\c/d";
    util_ReplacePathSeparators(p, '_');
    EXPECT_EQ(p, "a_b\\c_d");

    // At most one separator is removed per call, so "dir//" keeps one and "/" becomes empty.
    const struct {
        const char* in;
        const char* out;
    } trailing[] = {
        {"dir//", "dir/"}, {"dir/", "dir"}, {"dir", "dir"}, {"dir\\", "dir\\"}, {"/", ""}, {"", ""},
    };
    for (const auto& c : trailing) EXPECT_EQ(util_StripTrailingSeparator(c.in), c.out) << c.in;

    const struct {
        const char* path;
        bool absolute;
    } abs[] = {
        {"/usr/lib", true},           {"/", true},    {"usr/lib", false}, {"", false}, {"c:x", false},
        {"\\\\server\\share", false}, {"./a", false},
    };
    for (const auto& c : abs) EXPECT_EQ(util_IsAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(UtilPaths, CurrentDirAndRelative) {
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const std::filesystem::path saved = std::filesystem::current_path();
    const std::string cur = util_CurrentDir();
    EXPECT_EQ(cur, saved.string());
    EXPECT_TRUE(util_IsAbsolutePath(cur));
    EXPECT_NE(cur.back(), '/');
    EXPECT_EQ(util_RelativeToCurDir(cur + "/inc/x.bi"), "inc/x.bi");
    // The path begins with the same characters but lies in a sibling folder. A plain prefix test
    // would wrongly cut it to "x/y.bi".
    EXPECT_EQ(util_RelativeToCurDir(cur + "x/y.bi"), cur + "x/y.bi");  // not followed by "/"
    EXPECT_EQ(util_RelativeToCurDir("rel/y.bi"), "rel/y.bi");

    // The root is the special case: its name already ends in "/", so asking for another one behind
    // the prefix would leave "/etc/x" unshortened.
    std::filesystem::current_path("/");
    EXPECT_EQ(util_CurrentDir(), "/");
    EXPECT_EQ(util_RelativeToCurDir("/etc/x"), "etc/x");
    std::filesystem::current_path(saved);
}

// Quoted means at least two characters with the same quote mark at both ends, so a lone quote does
// not count as its own partner. Text that is not quoted comes back unchanged.
TEST(UtilQuotes, IsQuotedAndStrip) {
    const struct {
        const char* text;
        bool quoted;
        const char* stripped;
    } cases[] = {
        {"\"", false, "\""}, {"\"\"", true, ""},    {"'a b'", true, "a b"}, {"\"a'", false, "\"a'"},
        {"'", false, "'"},   {"abc", false, "abc"}, {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util_IsQuoted(c.text), c.quoted) << c.text;
        EXPECT_EQ(util_StripQuotes(c.text), c.stripped) << c.text;
    }
}

}  // namespace
