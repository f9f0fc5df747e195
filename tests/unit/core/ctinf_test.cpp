// Compile-time information: the record stream, the object and archive
// readers over hand-built images (well-formed, truncated and hostile), and a
// round trip through the system's as, gcc and ar.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/ctinf.hpp"

// Checks how link options stored as records are written, found in an image and read back as pairs
// of kind number and text. Builder functions lay out ELF, COFF, Mach-O and ar images byte by byte,
// and tests patch single fields at known offsets to see whether a reader still returns the
// payload. Stream tests place bytes straight into the shared ctinfCtx and step with
// ctinf_NextOption, while file tests go through a temporary directory and the configured target.
// Because ctinfCtx and coreEnv are global, a test that fills them has to reset or free them before
// the next one starts. The last test feeds generated assembly through external tools, for which
// run needs environ.
extern char** environ;

namespace {

using namespace std::string_literals;
using BYTES = std::vector<uint8_t>;

// Grows the buffer with zero bytes when the field lies past its end, so the builders can write
// fields in any order and leave the untouched ones at 0. The value is cut to size bytes: 0x14C in
// 2 bytes is stored as 4C 01, or as 01 4C when bigEndian is set.
void put(BYTES& b, size_t at, uint64_t value, unsigned size, bool bigEndian = false) {
    if (b.size() < at + size) b.resize(at + size);
    for (unsigned i = 0; i < size; ++i)
        b[at + i] = uint8_t(value >> (bigEndian ? 8 * (size - 1 - i) : 8 * i));
}
// Copies the text without adding a terminator, so a zero byte lands in the image only if the
// string itself contains one.
void putText(BYTES& b, size_t at, const std::string& text) {
    if (b.size() < at + text.size()) b.resize(at + text.size());
    std::memcpy(b.data() + at, text.data(), text.size());
}
// The result points into b and owns nothing. It goes stale when b is resized or destroyed, so a
// temporary may be passed only if the result is used up within the same expression.
CTINF_IMAGE view(const BYTES& b) { return {b.data(), b.size()}; }
// A reader that finds nothing may return a null data pointer, which must not reach the
// pointer-and-length constructor; it is turned into an empty string here. Embedded zero bytes are
// kept because the length is passed.
std::string text(const CTINF_IMAGE& img) {
    return img.data ? std::string(reinterpret_cast<const char*>(img.data), img.length) : std::string();
}

// The s suffix keeps the embedded zeros; a plain literal would stop after "-l". The length is 15
// bytes (3 + 2 + 3 + 7), and the final zero counts because a value without its zero byte reads as
// empty.
const std::string PAYLOAD = "-l\0m\0-p\0/opt/x\0"s;

// ---- hand-built images ------------------------------------------------------
struct ELF {
    // The offset of the section header table and the size of one entry are kept beside the bytes,
    // so a test can reach header i at shoff + i * entsize without parsing the image.
    BYTES bytes;
    size_t shoff;
    size_t entsize;
};

// Sections: 0 null, 1 .shstrtab, 2 the named section with the payload.
ELF makeElf(bool is64, bool be, uint16_t machine, const std::string& payload = PAYLOAD, uint8_t osAbi = 0,
            const std::string& name = ".zvctinf") {
    // The order in the file is header, name table, payload, then section headers. With the default
    // payload and name a 64-bit image has names at 64, payload at 84 and headers at 104, 296 bytes
    // in all.
    BYTES b;
    const size_t ehsize = is64 ? 64 : 52, ent = is64 ? 64 : 40;
    b.resize(ehsize);
    const uint8_t ident[16] = {0x7F, 'E', 'L', 'F', uint8_t(is64 ? 2 : 1), uint8_t(be ? 2 : 1), 1, osAbi};
    std::memcpy(b.data(), ident, 16);
    put(b, 16, 1, 2, be);
    put(b, 18, machine, 2, be);
    put(b, 20, 1, 4, be);
    // The leading zero byte puts ".shstrtab" at offset 1, and its nine characters plus a zero put
    // the tested name at offset 11. The section calls below use these two numbers, so a change to
    // this string must change them too.
    const std::string strtab = "\0.shstrtab\0"s + name + '\0';
    const size_t strOff = b.size();
    putText(b, strOff, strtab);
    const size_t dataOff = b.size();
    putText(b, dataOff, payload);
    // Rounds the end of the payload up to a multiple of 8: 99 becomes 104, while 104 would stay as
    // it is.
    const size_t shoff = (b.size() + 7) & ~size_t(7);
    b.resize(shoff + 3 * ent);
    put(b, is64 ? 40 : 32, shoff, is64 ? 8 : 4, be);
    put(b, is64 ? 52 : 40, ehsize, 2, be);
    put(b, is64 ? 58 : 46, ent, 2, be);
    // Three headers counting the null one, with the name table at index 1. ElfHeaderChecks relies
    // on this count when it stores index 3 as the first one out of range.
    put(b, is64 ? 60 : 48, 3, 2, be);
    put(b, is64 ? 62 : 50, 1, 2, be);
    // Fills in just the name, offset and size of a header. The other fields, the section type
    // among them, stay 0 from the resize above.
    auto section = [&](size_t i, uint32_t nameOff, uint64_t off, uint64_t size) {
        size_t h = shoff + i * ent;
        put(b, h, nameOff, 4, be);
        put(b, h + (is64 ? 24 : 16), off, is64 ? 8 : 4, be);
        put(b, h + (is64 ? 32 : 20), size, is64 ? 8 : 4, be);
    };
    section(1, 1, strOff, strtab.size());
    section(2, 11, dataOff, payload.size());
    return {b, shoff, ent};
}

BYTES makeCoff(uint16_t machine, const std::string& payload = PAYLOAD) {
    BYTES b(20);
    put(b, 0, machine, 2);
    put(b, 2, 2, 2);
    put(b, 16, 0, 2);
    // Section headers take 40 bytes each after the 20-byte file header, so the two start at 20 and
    // 60 and the payload at 100. The name ".zvctinf" fills its 8-byte field exactly and so has no
    // terminating zero.
    putText(b, 20, ".text\0\0\0"s);
    putText(b, 60, ".zvctinf");
    put(b, 60 + 16, payload.size(), 4);
    put(b, 60 + 20, 100, 4);
    putText(b, 100, payload);
    return b;
}

BYTES makeMacho(bool is64, uint32_t cputype, const std::string& payload = PAYLOAD) {
    BYTES b;
    // The 64-bit form has a longer file header, segment command and section header. The section
    // header therefore starts at 32 + 72 = 104, or at 28 + 56 = 84 in the 32-bit form, and the
    // payload follows at 184 or 152.
    const size_t hdr = is64 ? 32 : 28, seg = is64 ? 72 : 56, sect = is64 ? 80 : 68;
    put(b, 0, is64 ? 0xFEEDFACF : 0xFEEDFACE, 4);
    put(b, 4, cputype, 4);
    put(b, 12, 1, 4);
    put(b, 16, 1, 4);
    put(b, 20, seg + sect, 4);
    b.resize(hdr);
    put(b, hdr, is64 ? 0x19 : 0x1, 4);
    put(b, hdr + 4, seg + sect, 4);
    put(b, hdr + (is64 ? 64 : 48), 1, 4);
    const size_t s = hdr + seg;
    b.resize(s + sect);
    putText(b, s, "zvctinf");
    putText(b, s + 16, "__DATA");
    const size_t data = b.size();
    // The address and size fields before the file offset are 8 bytes wide in the 64-bit form and 4
    // in the other, which moves the size from 36 to 40 and the offset from 40 to 48.
    if (is64) {
        put(b, s + 40, payload.size(), 8);
        put(b, s + 48, data, 4);
    } else {
        put(b, s + 36, payload.size(), 4);
        put(b, s + 40, data, 4);
    }
    putText(b, data, payload);
    return b;
}

struct MEMBER {
    // It is written as given, so callers add the trailing slash of the GNU style themselves and
    // pass "/" or "//" for the special tables. More than 16 characters would push the later header
    // fields out of place.
    std::string name;  // the raw name field
    std::string data;
};
BYTES makeAr(const std::vector<MEMBER>& members) {
    std::string out = "!<arch>\n";
    for (const MEMBER& m : members) {
        // The field widths add up to 16 + 12 + 6 + 6 + 8 + 10 + 2 = 60 characters, and the 61st
        // byte holds the terminator of snprintf, which is not copied into the archive.
        char header[61];
        std::snprintf(header, sizeof header, "%-16s%-12s%-6s%-6s%-8s%-10zu`\n", m.name.c_str(), "0", "0", "0", "644",
                      m.data.size());
        out.append(header, 60);
        out += m.data;
        // Headers start at even offsets. A 3-byte first member ends at 8 + 60 + 3 = 71, so one
        // newline is added and the next header begins at 72; the size field still says 3.
        if (out.size() & 1) out += '\n';
    }
    return BYTES(out.begin(), out.end());
}

// ---- the stream ------------------------------------------------------------
std::vector<std::pair<int64_t, std::string>> readAll(const std::string& stream) {
    // Static because ctinfCtx.section points into these bytes while the records are read. A later
    // call overwrites them, which is fine since the returned strings are separate copies.
    static BYTES keep;
    keep.assign(stream.begin(), stream.end());
    ctinf_Begin("test");
    ctinfCtx.section = {keep.data(), keep.size()};
    // The section is installed by hand, so the form must be chosen by hand as well: the mark
    // selects the tagged form and reading starts behind it, at position 1. The empty check comes
    // first because keep[0] needs at least one byte.
    if (!keep.empty() && keep[0] == CTINF_TAGGED_MARK) {
        ctinfCtx.it.tagged = true;
        ctinfCtx.it.pos = 1;
    }
    std::vector<std::pair<int64_t, std::string>> out;
    std::string t;
    // The end of the stream is reported as -1. The limit of 100 records makes a stream that never
    // ends fail the comparison instead of hanging the test.
    for (int64_t k; (k = ctinf_NextOption(t)) != -1 && out.size() < 100;) out.emplace_back(k, t);
    ctinf_Reset();
    return out;
}

using RECORDS = std::vector<std::pair<int64_t, std::string>>;

TEST(CtInfStream, OptionTable) {
    const char* names[] = {"-l", "-p", "-mt", "-gfx", "-lang"};
    for (int64_t k = 0; k < CTINF_KIND_COUNT; ++k) EXPECT_STREQ(ctinf_OptionName(k), names[k]);
    // Kind numbers just outside the table, on both sides, must give an empty string and not a null
    // pointer, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(ctinf_OptionName(5), "");
    EXPECT_STREQ(ctinf_OptionName(-1), "");
    EXPECT_EQ(ctinf_Serialize({"-l", "m", "-mt"}), "-l\0m\0-mt\0"s);
}

TEST(CtInfStream, Records) {
    // In the tagged streams a byte one above the kind number opens a group, \x01 precedes each
    // entry and a zero byte closes the group. Thus \x02 \x01 ab \0 \0 gives kind 1 with "ab".
    // Group \x03 holds option names instead: "-lang" takes the following string as its value, and
    // the unknown "-x" is passed over without ending the stream. The literal is split before "ab"
    // because those letters would otherwise be read as part of the hex escape.
    struct {
        const char* what;
        std::string stream;
        RECORDS want;
    } cases[] = {
        {"plain", "-l\0m\0-mt\0-gfx\0-p\0/a b\0-lang\0qb\0"s,
         {{0, "m"}, {2, "-mt"}, {3, "-gfx"}, {1, "/a b"}, {4, "qb"}}},
        {"empty", "", {}},
        {"option without its zero byte ends before it", "-l\0m\0-mt"s, {{0, "m"}}},
        {"value without its zero byte reads as empty", "-l\0m\0-l\0xy"s, {{0, "m"}, {0, ""}}},
        {"dialect without its zero byte", "-mt\0-lang\0qb"s, {{2, "-mt"}, {4, ""}}},
        {"value missing at the end", "-p\0"s, {{1, ""}}},
        {"unknown option ends the stream", "-l\0a\0-zz\0-l\0b\0"s, {{0, "a"}}},
        {"empty string ends the stream", "-l\0a\0\0-l\0b\0"s, {{0, "a"}}},
        {"tagged form", "\x10\x01\x01m\0\0\x02\x01" "ab\0\0\0"s, {{0, "m"}, {1, "ab"}}},
        {"tagged options", "\x10\x03\x01-lang\0qb\0\x01-x\0\x01-mt\0\0\x01\x01z\0\0"s,
         {{4, "qb"}, {2, "-mt"}, {0, "z"}}},
        {"tagged: bad tag ends", "\x10\x01\x01m\0\0\x04\x01n\0\0"s, {{0, "m"}}},
        {"tagged: truncated entry", "\x10\x01\x01m\0\x01no-zero"s, {{0, "m"}}},
        {"tagged: only the mark", "\x10"s, {}},
    };
    for (auto& c : cases) EXPECT_EQ(readAll(c.stream), c.want) << c.what;
}

TEST(CtInfStream, NextStringStopsAtEnd) {
    // The final 'b' has no zero byte. The first read takes "a" and its zero, the second yields an
    // empty string and moves to the end at 3, and reading there again stays empty.
    BYTES b = {'a', 0, 'b'};
    ctinf_Begin("x");
    ctinfCtx.section = view(b);
    EXPECT_EQ(ctinf_NextString(), "a");
    EXPECT_EQ(ctinf_NextString(), "");
    EXPECT_EQ(ctinfCtx.it.pos, 3u);
    EXPECT_EQ(ctinf_NextString(), "");
    ctinf_Reset();
}

// What the core hands the code generator for a module: Begin once, each
// string escaped for a double-quoted text, End once; nothing without records.
std::vector<std::string> writerLog;
void logBegin() { writerLog.push_back("<begin>"); }
void logText(const char* t) { writerLog.push_back(t); }
void logEnd() { writerLog.push_back("<end>"); }

TEST(CtInfStream, EmitThroughTheWriter) {
    // The writer lives on the stack and is registered by address, so it has to be unregistered
    // before the test returns. The checks use EXPECT and not ASSERT, which lets that cleanup run
    // after a failed comparison too.
    const CTINF_WRITER writer{logBegin, logText, logEnd};
    ctinf_SetWriter(&writer);
    core_SetDefaults();
    hash_StrSetInit(&coreEnv.inclibs, 4);
    hash_StrSetInit(&coreEnv.libpaths, 4);
    coreEnv.ctInfoBegun = false;
    writerLog.clear();
    // With both sets empty and the options at their defaults there are no records, so not even the
    // begin callback may run.
    core_EmitCtInfo();
    EXPECT_TRUE(writerLog.empty());
    hash_StrSetAdd(&coreEnv.inclibs, "m", 0);
    // An entry added with -1 counts as a default and is left out of the output, while entries
    // added with 0 are written. That is why "zv" is missing from the expected log.
    hash_StrSetAdd(&coreEnv.inclibs, "zv", -1);
    hash_StrSetAdd(&coreEnv.libpaths, "C:\\x", 0);
    core_SetOption(CORE_OPT_MULTITHREADED, -1);
    core_EmitCtInfo();
    // The path is C:\x, and the writer must receive it with the backslash doubled. In this source
    // the doubled form needs four backslashes.
    EXPECT_EQ(writerLog, (std::vector<std::string>{"<begin>", "-l", "m", "-p", "C:\\\\x", "-mt", "<end>"}));
    ctinf_SetWriter(nullptr);
    hash_StrSetEnd(&coreEnv.inclibs);
    hash_StrSetEnd(&coreEnv.libpaths);
    core_SetDefaults();
}

TEST(CtInfStream, BuildRecordsSkipsDefaults) {
    STRING_SET libs{}, paths{};
    hash_StrSetInit(&libs, 8);
    hash_StrSetInit(&paths, 8);
    hash_StrSetAdd(&libs, "m", 0);
    hash_StrSetAdd(&libs, "zv", -1);
    hash_StrSetAdd(&libs, "x\"y", 0);
    hash_StrSetAdd(&paths, "/lib/dir", -1);
    hash_StrSetAdd(&paths, "/my\\path", 0);
    // The quote and the backslash appear here unchanged: the records hold raw text, and escaping
    // belongs to the later step that hands them to a writer.
    const std::vector<std::string> want = {"-l", "m", "-l", "x\"y", "-p", "/my\\path", "-mt", "-lang", "qb"};
    EXPECT_EQ(ctinf_BuildRecords(&libs, &paths, true, false, DIALECT_QB), want);
    // With this dialect no "-lang" pair is added, which leaves "-gfx" as the last record.
    EXPECT_EQ(ctinf_BuildRecords(&libs, &paths, false, true, DIALECT_ZV).back(), "-gfx");
    hash_StrSetEnd(&libs);
    hash_StrSetEnd(&paths);
}

// ---- image parsers ---------------------------------------------------------------
TEST(CtInfFormats, ElfVariants) {
    for (bool is64 : {false, true})
        for (bool be : {false, true}) {
            // The same machine number serves all four layouts, since the reader is expected to
            // compare it with the wanted value and not to derive the class or byte order from it.
            ELF e = makeElf(is64, be, 21);
            EXPECT_EQ(text(ctinf_ElfSection(view(e.bytes), {is64, 21, be, 0})), PAYLOAD) << is64 << be;
            // class, byte order, machine and OS ABI must all match
            EXPECT_EQ(ctinf_ElfSection(view(e.bytes), {!is64, 21, be, 0}).length, 0u);
            EXPECT_EQ(ctinf_ElfSection(view(e.bytes), {is64, 21, !be, 0}).length, 0u);
            EXPECT_EQ(ctinf_ElfSection(view(e.bytes), {is64, 20, be, 0}).length, 0u);
            EXPECT_EQ(ctinf_ElfSection(view(e.bytes), {is64, 21, be, 9}).length, 0u);
        }
    ELF fb = makeElf(true, false, 62, PAYLOAD, 9);
    EXPECT_EQ(text(ctinf_ElfSection(view(fb.bytes), {true, 62, false, 9})), PAYLOAD);
    // The section name starts with the wanted one but is a character longer, so a comparison of
    // the first 8 characters alone would wrongly accept it.
    ELF other = makeElf(true, false, 62, PAYLOAD, 0, ".zvctinfo");
    EXPECT_EQ(ctinf_ElfSection(view(other.bytes), {true, 62, false, 0}).length, 0u);
}

TEST(CtInfFormats, ElfHeaderChecks) {
    // Each case breaks one field of a good 64-bit image, at the offsets of that class. For the
    // wrapping table offset, 2^64 - 9 plus 3 * 64 bytes of headers comes to 183 in 64 bits, which
    // looks as if it lay inside the 296-byte file; a bounds test on the sum alone would pass it.
    struct {
        const char* what;
        size_t at;
        uint64_t value;
        unsigned size;
    } cases[] = {
        {"not relocatable", 16, 2, 2},          {"ehsize", 52, 60, 2},
        {"shentsize", 58, 40, 2},                {"shstrndx beyond shnum", 62, 3, 2},
        {"table beyond the file", 40, 0x1000, 8}, {"offset wraps", 40, ~uint64_t(0) - 8, 8},
        {"abi version", 8, 1, 1},
    };
    for (auto& c : cases) {
        ELF e = makeElf(true, false, 62);
        put(e.bytes, c.at, c.value, c.size);
        EXPECT_EQ(ctinf_ElfSection(view(e.bytes), {true, 62, false, 0}).length, 0u) << c.what;
    }
}

TEST(CtInfFormats, ElfHostileSections) {
    ELF e = makeElf(true, false, 62);
    // Within a 64-bit section header the name offset is at 0, the file offset at 24 and the size
    // at 32. In the second case 2^64 - 3 plus the 15 payload bytes wraps to 12, so the reader has
    // to compare without trusting the sum.
    const size_t info = e.shoff + 2 * e.entsize, names = e.shoff + e.entsize;
    struct {
        const char* what;
        size_t at;
        uint64_t value;
    } cases[] = {
        {"data offset beyond the file", info + 24, 0x10000},
        {"data offset wraps with size", info + 24, ~uint64_t(0) - 2},
        {"data size wraps", info + 32, ~uint64_t(0)},
        {"name table beyond the file", names + 24, ~uint64_t(0)},
        {"name offset beyond the file", info + 0, 0xFFFFFFFF},
    };
    for (auto& c : cases) {
        ELF bad = e;
        // The name offset is a 4-byte field, and an 8-byte write would also overwrite the section
        // type behind it. The width is picked from the label text, so rewording a label can change
        // what gets written.
        if (std::strstr(c.what, "name offset")) put(bad.bytes, c.at, c.value, 4);
        else put(bad.bytes, c.at, c.value, 8);
        EXPECT_EQ(ctinf_ElfSection(view(bad.bytes), {true, 62, false, 0}).length, 0u) << c.what;
    }
}

TEST(CtInfFormats, Coff) {
    BYTES b = makeCoff(0x8664);
    EXPECT_EQ(text(ctinf_CoffSection(view(b), 0x8664)), PAYLOAD);
    EXPECT_EQ(ctinf_CoffSection(view(b), 0x14C).length, 0u);
    BYTES opt = b;
    put(opt, 16, 224, 2);  // an optional header: an image, not an object
    EXPECT_EQ(ctinf_CoffSection(view(opt), 0x8664).length, 0u);
    BYTES many = b;
    // 65535 headers of 40 bytes cannot fit in this 115-byte image. The result must be empty even
    // though the wanted section is still present as the second header.
    put(many, 2, 0xFFFF, 2);
    EXPECT_EQ(ctinf_CoffSection(view(many), 0x8664).length, 0u);
    BYTES wrap = b;
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which would seem to end inside the file.
    put(wrap, 60 + 20, 0xFFFFFFF0, 4);
    put(wrap, 60 + 16, 0x20, 4);
    EXPECT_EQ(ctinf_CoffSection(view(wrap), 0x8664).length, 0u);
}

TEST(CtInfFormats, Macho) {
    for (bool is64 : {false, true}) {
        BYTES b = makeMacho(is64, is64 ? 0x1000007 : 7);
        EXPECT_EQ(text(ctinf_MachoSection(view(b), is64 ? 0x1000007 : 7)), PAYLOAD) << is64;
        // A CPU type of -1 matches whatever the header says, while 12 below is a real mismatch and
        // must find nothing.
        EXPECT_EQ(text(ctinf_MachoSection(view(b), -1)), PAYLOAD) << is64;
        EXPECT_EQ(ctinf_MachoSection(view(b), 12).length, 0u) << is64;
        BYTES huge = b;
        put(huge, (is64 ? 32 : 28) + (is64 ? 64 : 48), 0xFFFFFFFF, 4);  // nsects
        // the walk ends at the first section header past the image
        EXPECT_EQ(text(ctinf_MachoSection(view(huge), -1)), PAYLOAD) << is64;
        // Changes the first letter of the section name, so the search can no longer stop at a
        // match and has to run on under the huge section count until the image ends.
        huge[(is64 ? 32 + 72 : 28 + 56)] = 'Z';
        EXPECT_EQ(ctinf_MachoSection(view(huge), -1).length, 0u) << is64;
    }
    // a command size of 0 never moves the walk on: it must end, not spin
    BYTES spin = makeMacho(true, 0x1000007);
    // Offset 16 is the command count and 36 the size field of the first command. That command is
    // still the segment, so the payload is expected despite its size of 0.
    put(spin, 16, 0xFFFFFFFF, 4);
    put(spin, 36, 0, 4);
    EXPECT_EQ(text(ctinf_MachoSection(view(spin), -1)), PAYLOAD);

    // a command size below 8 still moves the walk on by that size: the
    // commands at 32 (size 4) and 36 (its size field read as a command, size
    // 8) lead to the segment at 44
    BYTES small = makeMacho(true, 0x1000007);
    BYTES shifted(small.begin(), small.begin() + 32);
    put(shifted, 16, 3, 4);
    put(shifted, 32, 0x2, 4);
    put(shifted, 36, 4, 4);
    put(shifted, 40, 8, 4);
    shifted.insert(shifted.end(), small.begin() + 32, small.end());
    // The copied section header still holds the old file offset of 184. The image size less the 15
    // payload bytes gives that offset again, and adding the 12 inserted bytes gives 196.
    put(shifted, 44 + 72 + 48, small.size() - PAYLOAD.size() + 12, 4);  // the data moved by 12 bytes
    EXPECT_EQ(text(ctinf_MachoSection(view(shifted), -1)), PAYLOAD);
}

TEST(CtInfFormats, ArchiveMembers) {
    const std::string obj = "object";
    // The wanted member is accepted with or without the trailing slash, and symbol or long-name
    // tables before it are skipped. An ordinary member in front ends the search, so the position
    // in the archive matters and not just the name.
    struct {
        const char* what;
        std::vector<MEMBER> members;
        std::string want;
    } cases[] = {
        {"first member", {{"__zv_ct.inf", obj}, {"a.o", "x"}}, obj},
        {"GNU symbol and long-name tables", {{"/", "syms"}, {"//", "long_object_name.o/\n"}, {"__zv_ct.inf/", obj}},
         obj},
        {"BSD symbol table", {{"__.SYMDEF", "s"}, {"__zv_ct.inf", obj}}, obj},
        {"after an ordinary member", {{"a.o", "x"}, {"__zv_ct.inf", obj}}, ""},
        {"empty member", {{"__zv_ct.inf", ""}}, ""},
        {"odd sizes are padded", {{"/", "abc"}, {"__zv_ct.inf/", obj}}, obj},
    };
    for (auto& c : cases) {
        BYTES ar = makeAr(c.members);
        EXPECT_EQ(text(ctinf_ArchiveMember(view(ar))), c.want) << c.what;
    }
    // Seven bytes, one short of the archive magic, so the length has to be checked before the
    // comparison.
    EXPECT_EQ(ctinf_ArchiveMember(view(BYTES{'!', '<', 'a', 'r', 'c', 'h', '>'})).length, 0u);
    BYTES notAr = makeAr({{"__zv_ct.inf", obj}});
    notAr[1] = 'X';
    EXPECT_EQ(ctinf_ArchiveMember(view(notAr)).length, 0u);
}

TEST(CtInfFormats, ArchiveSizes) {
    // Writes the size field as free text, which makeAr cannot do. The fixed part is 48 characters
    // long, and the size is padded with spaces to its 10 columns.
    auto withSize = [](const std::string& size, const std::string& data) {
        std::string h = "__zv_ct.inf     0           0     0     644     ";
        std::string field = size;
        field.resize(10, ' ');
        std::string s = "!<arch>\n" + h + field + "`\n" + data;
        return BYTES(s.begin(), s.end());
    };
    EXPECT_EQ(text(ctinf_ArchiveMember(view(withSize("3", "abcdef")))), "abc");
    EXPECT_EQ(text(ctinf_ArchiveMember(view(withSize("99999", "abc")))), "abc");          // cut to the file
    // Ten digits fill the field with no space behind them, and the number exceeds 32 bits. It must
    // still be read as large and then cut to the 2 bytes present.
    EXPECT_EQ(text(ctinf_ArchiveMember(view(withSize("9999999999", "ab")))), "ab");
    EXPECT_EQ(ctinf_ArchiveMember(view(withSize("-5", "abc"))).length, 0u);               // negative: 0
    EXPECT_EQ(text(ctinf_ArchiveMember(view(withSize("2.5", "abcdef")))), "abc");        // rounded
    // a huge size of a skipped member must not wrap the next offset
    BYTES skip = makeAr({{"/", "s"}, {"__zv_ct.inf", "obj"}});
    // The first member header starts at 8, behind the magic, and its size field 48 bytes further
    // on. The skipped member now claims to reach far past the end, so the second member must not
    // be found.
    std::memcpy(skip.data() + 8 + 48, "9999999999", 10);
    EXPECT_EQ(ctinf_ArchiveMember(view(skip)).length, 0u);
}

// Every prefix of every image: the readers stay inside the bytes they get
// (each prefix is its own exact-size allocation, so a sanitiser build sees
// any read past it) and find the information only when it is all there.
TEST(CtInfFormats, TruncatedImages) {
    struct IMG {
        const char* what;
        BYTES bytes;
        // A plain function pointer gives the readers one shape: the lambdas capture nothing and so
        // convert to it, while ctinf_ArchiveMember already fits.
        CTINF_IMAGE (*read)(const CTINF_IMAGE&);
    };
    std::vector<IMG> images = {
        {"elf32", makeElf(false, false, 3).bytes,
         [](const CTINF_IMAGE& i) { return ctinf_ElfSection(i, {false, 3, false, 0}); }},
        {"elf64", makeElf(true, false, 62).bytes,
         [](const CTINF_IMAGE& i) { return ctinf_ElfSection(i, {true, 62, false, 0}); }},
        {"coff", makeCoff(0x14C), [](const CTINF_IMAGE& i) { return ctinf_CoffSection(i, 0x14C); }},
        {"macho32", makeMacho(false, 7), [](const CTINF_IMAGE& i) { return ctinf_MachoSection(i, 7); }},
        {"macho64", makeMacho(true, 0x1000007), [](const CTINF_IMAGE& i) { return ctinf_MachoSection(i, -1); }},
        {"ar", makeAr({{"/", "sym"}, {"__zv_ct.inf/", "member-data"}}), ctinf_ArchiveMember},
    };
    for (const IMG& img : images) {
        for (size_t n = 0; n <= img.bytes.size(); ++n) {
            // At n = 0 one byte is allocated but a length of 0 is passed, so the reader gets a
            // non-null pointer to an empty image.
            std::unique_ptr<uint8_t[]> exact(new uint8_t[n ? n : 1]);
            std::memcpy(exact.get(), img.bytes.data(), n);
            CTINF_IMAGE found = img.read({exact.get(), n});
            // A shorter prefix may still give a result, so just its bounds are checked. The
            // archive cut to 140 bytes has its member data starting at 132 and yields the first 8
            // bytes, in line with the cutting shown in ArchiveSizes.
            if (found.length) {
                ASSERT_GE(found.data, exact.get()) << img.what << " " << n;
                ASSERT_LE(found.data + found.length, exact.get() + n) << img.what << " " << n;
            }
            if (n == img.bytes.size()) {
                EXPECT_GT(found.length, 0u) << img.what;
            }
        }
    }
    EXPECT_EQ(ctinf_ElfSection({nullptr, 0}, {true, 62, false, 0}).length, 0u);
}

// ---- files, targets and the system's tools ---------------------------------------------
class CtInfFiles : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        core_SetDefaults();
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/ctinf-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        ctinf_Free();
        std::filesystem::remove_all(dir);
        // Tests change the target through global options; restoring the defaults here keeps that
        // from leaking into tests outside this fixture.
        core_SetDefaults();
    }
    std::string write(const std::string& name, const BYTES& b) {
        std::string path = dir + "/" + name;
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the path is returned, so a reader can open it at once.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return path;
    }
    static void target(int64_t os, int64_t cpu) {
        core_SetOption(CORE_OPT_TARGETOS, os);
        core_SetOption(CORE_OPT_CPU, cpu);
        // Has to come after both options are set, since it applies the operating system and CPU as
        // a pair.
        core_ApplyTarget();
    }
    // Reads on from the current position and uses the records up, so it is called once after each
    // read. There is no limit on the count as in readAll.
    static RECORDS records() {
        RECORDS out;
        std::string t;
        for (int64_t k; (k = ctinf_NextOption(t)) != -1;) out.emplace_back(k, t);
        return out;
    }
    // runs a tool as an argument vector; false when it cannot run or fails
    static bool run(std::vector<std::string> args) {
        std::vector<char*> argv;
        // The pointers refer to the strings in args, which is taken by value so that they are
        // writable. args must not change between here and the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        // Redirects descriptor 1 alone, which hides the version banners while error messages from
        // the tools still appear in the test output.
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid;
        int rc = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (rc != 0) return false;
        int status = 0;
        // A successful spawn does not prove that the program ran well, so the child is waited for,
        // and a signal or a non-zero exit status counts as failure.
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

const RECORDS PAYLOAD_RECORDS = {{0, "m"}, {1, "/opt/x"}};

TEST_F(CtInfFiles, ObjectsByTarget) {
    struct {
        const char* what;
        int64_t os, cpu;
        BYTES bytes;
        bool found;
    } cases[] = {
        {"linux x86-64", TARGET_OS_LINUX, TARGET_CPU_X86_64, makeElf(true, false, 62).bytes, true},
        {"linux x86", TARGET_OS_LINUX, TARGET_CPU_686, makeElf(false, false, 3).bytes, true},
        {"linux x86 given ELF64", TARGET_OS_LINUX, TARGET_CPU_686, makeElf(true, false, 62).bytes, false},
        {"linux arm", TARGET_OS_LINUX, TARGET_CPU_ARMV7A, makeElf(false, false, 40).bytes, true},
        {"linux aarch64", TARGET_OS_LINUX, TARGET_CPU_AARCH64, makeElf(true, false, 183).bytes, true},
        {"linux powerpc (big-endian)", TARGET_OS_LINUX, TARGET_CPU_POWERPC, makeElf(false, true, 20).bytes, true},
        {"linux powerpc64le", TARGET_OS_LINUX, TARGET_CPU_POWERPC64LE, makeElf(true, false, 21).bytes, true},
        {"freebsd wants OS ABI 9", TARGET_OS_FREEBSD, TARGET_CPU_X86_64, makeElf(true, false, 62, PAYLOAD, 9).bytes,
         true},
        {"linux refuses OS ABI 9", TARGET_OS_LINUX, TARGET_CPU_X86_64, makeElf(true, false, 62, PAYLOAD, 9).bytes,
         false},
        {"freebsd refuses OS ABI 0", TARGET_OS_FREEBSD, TARGET_CPU_X86_64, makeElf(true, false, 62).bytes, false},
        {"win64 COFF", TARGET_OS_WIN32, TARGET_CPU_X86_64, makeCoff(0x8664), true},
        {"win64 given an x86 COFF", TARGET_OS_WIN32, TARGET_CPU_X86_64, makeCoff(0x14C), false},
        {"win32 COFF", TARGET_OS_WIN32, TARGET_CPU_686, makeCoff(0x14C), true},
        {"darwin x86-64", TARGET_OS_DARWIN, TARGET_CPU_X86_64, makeMacho(true, 0x1000007), true},
        {"darwin aarch64 given x86-64", TARGET_OS_DARWIN, TARGET_CPU_AARCH64, makeMacho(true, 0x1000007), false},
        {"js has no objects to read", TARGET_OS_JS, TARGET_CPU_ASMJS, makeElf(false, false, 3).bytes, false},
    };
    for (auto& c : cases) {
        target(c.os, c.cpu);
        std::string path = write("obj.o", c.bytes);
        ctinf_ReadObject(path);
        // The file name is recorded even when the object does not suit the target, so it tells
        // which file was tried and not that records were found.
        EXPECT_EQ(ctinf_GetFileName(), path);
        EXPECT_EQ(records(), c.found ? PAYLOAD_RECORDS : RECORDS{}) << c.what;
        ctinf_Free();
    }
}

TEST_F(CtInfFiles, MissingAndEmptyFiles) {
    ctinf_ReadObject(dir + "/none.o");
    EXPECT_EQ(records(), RECORDS{});
    ctinf_ReadLibrary(write("empty.a", {}));
    EXPECT_EQ(records(), RECORDS{});
    ctinf_ReadObject(dir);  // a directory is not a file
    EXPECT_EQ(records(), RECORDS{});
}

TEST_F(CtInfFiles, LibrariesOnPaths) {
    // Two layers are read here: the archive member is itself an ELF object, whose section holds
    // the records. No target is set in this test, so the defaults from SetUp have to accept a
    // 64-bit little-endian image for machine 62.
    BYTES member = makeElf(true, false, 62, "-l\0dep\0-mt\0"s).bytes;
    std::filesystem::create_directory(dir + "/sub");
    write("sub/libfoo.a", makeAr({{"/", "s"}, {"__zv_ct.inf/", std::string(member.begin(), member.end())}}));
    STRING_SET paths{};
    hash_StrSetInit(&paths, 4);
    hash_StrSetAdd(&paths, dir.c_str(), 0);
    // The first path lacks the library, so the search must go on to the second. That one ends in a
    // slash and the other does not; the expected file name shows that no second slash is added.
    hash_StrSetAdd(&paths, (dir + "/sub/").c_str(), 0);
    EXPECT_TRUE(ctinf_FindLibrary("foo", &paths));
    EXPECT_EQ(ctinf_GetFileName(), dir + "/sub/libfoo.a");
    EXPECT_EQ(records(), (RECORDS{{0, "dep"}, {2, "-mt"}}));
    ctinf_Free();
    EXPECT_FALSE(ctinf_FindLibrary("bar", &paths));
    EXPECT_EQ(records(), RECORDS{});
    hash_StrSetEnd(&paths);
}

// The section as the code generators write it, through the real as, gcc and ar.
TEST_F(CtInfFiles, RoundTripThroughSystemTools) {
    if (!run({"as", "--version"}) || !run({"gcc", "--version"}) || !run({"ar", "--version"}))
        GTEST_SKIP() << "as, gcc or ar is not installed";
    // the section as ctinf_AsmSectionText writes it, odd characters included
    const std::string asmText = ctinf_AsmSectionText({"-l", "m", "-p", "/a b\"\\\x01", "-mt", "-lang", "qb"});
    const RECORDS want = {{0, "m"}, {1, "/a b\"\\\x01"}, {2, "-mt"}, {4, "qb"}};
    BYTES asmBytes(asmText.begin(), asmText.end());
    const std::string src = write("info.asm", asmBytes);

    struct {
        const char* flag;
        int64_t cpu;
    } widths[] = {{"--64", TARGET_CPU_X86_64}, {"--32", TARGET_CPU_686}};
    for (auto& w : widths) {
        // The flag becomes part of the file name, giving info--64.o and info--32.o; the archive
        // step below picks up the first by that name.
        const std::string obj = dir + "/info" + w.flag + ".o";
        ASSERT_TRUE(run({"as", w.flag, src, "-o", obj}));
        target(TARGET_OS_LINUX, w.cpu);
        ctinf_ReadObject(obj);
        EXPECT_EQ(records(), want) << w.flag;
        ctinf_Free();
    }
    // The loop ends with the 32-bit target selected. The object from gcc and the archives below
    // are 64-bit, so the target has to be switched back first.
    target(TARGET_OS_LINUX, TARGET_CPU_X86_64);

    // gcc's object: the section next to code, symbols and relocations
    std::string c = "int f(void) { return 1; }\n__asm__(\".section .zvctinf,\\\"\\\",@progbits\\n"
                    ".asciz \\\"-l\\\"\\n.asciz \\\"z\\\"\\n.text\\n\");\n";
    const std::string csrc = write("m.c", BYTES(c.begin(), c.end()));
    const std::string cobj = dir + "/m.o";
    ASSERT_TRUE(run({"gcc", "-c", csrc, "-o", cobj}));
    ctinf_ReadObject(cobj);
    EXPECT_EQ(records(), (RECORDS{{0, "z"}}));
    ctinf_Free();

    // an archive made by ar: symbol table "/", long names "//", the member first
    std::filesystem::copy_file(dir + "/info--64.o", dir + "/__zv_ct.inf");
    // At 28 characters the name does not fit the 16-character field, which makes ar write the
    // long-name table that the reader has to step over.
    std::filesystem::copy_file(cobj, dir + "/an_object_with_a_long_name.o");
    const std::string lib = dir + "/libx.a";
    ASSERT_TRUE(run({"ar", "-rsc", lib, dir + "/__zv_ct.inf", dir + "/an_object_with_a_long_name.o"}));
    ctinf_ReadLibrary(lib);
    EXPECT_EQ(records(), want);
    ctinf_Free();
    // the member after an ordinary one is not looked at
    const std::string late = dir + "/liblate.a";
    ASSERT_TRUE(run({"ar", "-rsc", late, dir + "/an_object_with_a_long_name.o", dir + "/__zv_ct.inf"}));
    ctinf_ReadLibrary(late);
    EXPECT_EQ(records(), RECORDS{});
}

}  // namespace
