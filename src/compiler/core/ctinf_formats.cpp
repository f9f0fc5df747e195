// Finding the compile-time information in object and archive images: ELF32,
// ELF64, COFF, Mach-O and ar. Offsets and sizes come from the file and are
// untrusted: every access is checked with ctinf_InRange first.
#include <cstring>
#include <limits>

#include "core/ctinf.hpp"

namespace {

struct BYTES {
    const uint8_t* d;
    uint64_t n;
    bool bigEndian;

    bool has(uint64_t offset, uint64_t size) const { return d && ctinf_InRange(n, offset, size); }
    // callers check the range first
    uint64_t get(uint64_t offset, unsigned size) const {
        uint64_t v = 0;
        for (unsigned i = 0; i < size; ++i) {
            unsigned shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
            v |= uint64_t(d[offset + i]) << shift;
        }
        return v;
    }
    uint64_t u16(uint64_t offset) const { return get(offset, 2); }
    uint64_t u32(uint64_t offset) const { return get(offset, 4); }
    uint64_t u64(uint64_t offset) const { return get(offset, 8); }
    CTINF_IMAGE view(uint64_t offset, uint64_t size) const { return {d + offset, size}; }
};

// A fixed-width name field holding exactly name, padded with zero bytes.
bool fieldIs(const uint8_t* field, size_t width, const char* name) {
    size_t len = std::strlen(name);
    if (len > width || std::memcmp(field, name, len) != 0) return false;
    for (size_t i = len; i < width; ++i)
        if (field[i] != 0) return false;
    return true;
}

constexpr uint64_t MACHO_MAGIC32 = 0xFEEDFACE;
constexpr uint64_t MACHO_MAGIC64 = 0xFEEDFACF;
constexpr uint64_t MACHO_SEGMENT32 = 0x1;
constexpr uint64_t MACHO_SEGMENT64 = 0x19;

struct MACHO_LAYOUT {
    uint64_t commandSize;   // segment command without its sections
    uint64_t nsectsAt;
    uint64_t sectionSize;
    uint64_t sizeAt;
    unsigned sizeWidth;
    uint64_t offsetAt;
};
constexpr MACHO_LAYOUT MACHO_SEG32{56, 48, 68, 36, 4, 40};
constexpr MACHO_LAYOUT MACHO_SEG64{72, 64, 80, 40, 8, 48};

// Scans one segment command at offset; false when a check fails (the walk ends).
bool scanMachoSegment(const BYTES& b, uint64_t offset, const MACHO_LAYOUT& l, CTINF_IMAGE& found) {
    if (!b.has(offset, l.commandSize)) return false;
    uint64_t nsects = b.u32(offset + l.nsectsAt);
    uint64_t first = offset + l.commandSize;
    for (uint64_t s = 0; s < nsects; ++s) {
        uint64_t header = first + s * l.sectionSize;  // nsects < 2^32: no overflow
        if (!b.has(header, l.sectionSize)) return false;
        if (!fieldIs(b.d + header, 16, CTINF_MACHO_SECTION)) continue;
        uint64_t size = b.get(header + l.sizeAt, l.sizeWidth);
        uint64_t data = b.u32(header + l.offsetAt);
        if (!b.has(data, size)) return false;
        found = b.view(data, size);
    }
    return true;
}

// Decimal text of an ar size field: leading blanks, a sign, digits and a
// fraction that rounds; saturating, negative values give 0.
uint64_t arDecimal(const uint8_t* p, size_t width) {
    size_t i = 0;
    while (i < width && p[i] == ' ') ++i;
    bool negative = false;
    if (i < width && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
    uint64_t v = 0;
    constexpr uint64_t MAX = std::numeric_limits<uint64_t>::max();
    for (; i < width && p[i] >= '0' && p[i] <= '9'; ++i) {
        uint64_t digit = p[i] - '0';
        v = v > (MAX - digit) / 10 ? MAX : v * 10 + digit;
    }
    if (i + 1 < width && p[i] == '.' && p[i + 1] >= '5' && p[i + 1] <= '9' && v < MAX) ++v;
    return negative ? 0 : v;
}

}  // namespace

CTINF_IMAGE ctinf_ElfSection(const CTINF_IMAGE& image, const CTINF_ELF_KIND& kind) {
    const BYTES b{image.data, image.length, kind.bigEndian};
    const uint64_t ehsize = kind.is64 ? 64 : 52;
    const uint64_t shentsize = kind.is64 ? 64 : 40;
    if (!b.has(0, ehsize)) return {};

    const uint8_t ident[16] = {0x7F, 'E', 'L', 'F', uint8_t(kind.is64 ? 2 : 1), uint8_t(kind.bigEndian ? 2 : 1),
                               1, uint8_t(kind.osAbi), 0, 0, 0, 0, 0, 0, 0, 0};
    if (std::memcmp(b.d, ident, sizeof ident) != 0) return {};
    if (b.u16(16) != 1 || b.u16(18) != uint64_t(kind.machine)) return {};
    if (b.u16(kind.is64 ? 52 : 40) != ehsize || b.u16(kind.is64 ? 58 : 46) != shentsize) return {};

    const uint64_t shoff = kind.is64 ? b.u64(40) : b.u32(32);
    const uint64_t shnum = b.u16(kind.is64 ? 60 : 48);
    const uint64_t shstrndx = b.u16(kind.is64 ? 62 : 50);
    if (shstrndx >= shnum || !b.has(shoff, shnum * shentsize)) return {};

    struct SECTION {
        uint64_t name, offset, size;
        bool usable;
    };
    auto section = [&](uint64_t index) {
        uint64_t h = shoff + index * shentsize;  // inside the table checked above
        SECTION s{b.u32(h), kind.is64 ? b.u64(h + 24) : b.u32(h + 16), kind.is64 ? b.u64(h + 32) : b.u32(h + 20),
                  false};
        s.usable = b.has(s.offset, s.size);
        return s;
    };

    const SECTION names = section(shstrndx);
    if (!names.usable) return {};
    const size_t wanted = std::strlen(CTINF_SECTION);
    for (uint64_t i = 1; i < shnum; ++i) {
        const SECTION s = section(i);
        // the name: at most 32 characters, never beyond the image
        if (s.name > b.n - names.offset) continue;
        uint64_t at = names.offset + s.name;
        uint64_t len = 0;
        while (len < 32 && at + len < b.n && b.d[at + len] != 0) ++len;
        if (len == wanted && std::memcmp(b.d + at, CTINF_SECTION, wanted) == 0 && s.usable)
            return b.view(s.offset, s.size);
    }
    return {};
}

CTINF_IMAGE ctinf_CoffSection(const CTINF_IMAGE& image, int64_t machine) {
    const BYTES b{image.data, image.length, false};
    if (!b.has(0, 20) || b.u16(0) != uint64_t(machine) || b.u16(16) != 0) return {};
    const uint64_t count = b.u16(2);
    if (!b.has(20, count * 40)) return {};
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t h = 20 + i * 40;
        if (std::memcmp(b.d + h, CTINF_SECTION, 8) != 0) continue;
        uint64_t size = b.u32(h + 16);
        uint64_t data = b.u32(h + 20);
        return b.has(data, size) ? b.view(data, size) : CTINF_IMAGE{};
    }
    return {};
}

CTINF_IMAGE ctinf_MachoSection(const CTINF_IMAGE& image, int64_t cputype) {
    const BYTES b{image.data, image.length, false};
    if (!b.has(0, 28)) return {};
    const uint64_t magic = b.u32(0);
    if (magic != MACHO_MAGIC32 && magic != MACHO_MAGIC64) return {};
    if (cputype != -1 && b.u32(4) != uint64_t(cputype)) return {};
    if (b.u32(12) != 1) return {};

    CTINF_IMAGE found{};
    const uint64_t ncmds = b.u32(16);
    uint64_t offset = magic == MACHO_MAGIC32 ? 28 : 32;
    for (uint64_t k = 0; k < ncmds && b.has(offset, 8); ++k) {
        const uint64_t cmd = b.u32(offset);
        const uint64_t cmdsize = b.u32(offset + 4);
        bool ok = true;
        if (cmd == MACHO_SEGMENT32) ok = scanMachoSegment(b, offset, MACHO_SEG32, found);
        else if (cmd == MACHO_SEGMENT64) ok = scanMachoSegment(b, offset, MACHO_SEG64, found);
        // a command size of 0 would only read the same command again
        if (!ok || cmdsize == 0) break;
        offset += cmdsize;  // offset <= length, cmdsize < 2^32: no overflow
    }
    return found;
}

std::string ctinf_TrimArField(std::string_view field) {
    size_t end = field.size();
    while (end > 0 && field[end - 1] == ' ') --end;
    return std::string(field.substr(0, end));
}

CTINF_IMAGE ctinf_ArchiveMember(const CTINF_IMAGE& archive) {
    const BYTES b{archive.data, archive.length, false};
    if (!b.has(0, 8) || std::memcmp(b.d, "!<arch>\n", 8) != 0) return {};
    const std::string member = CTINF_MEMBER;
    uint64_t offset = 8;
    while (b.has(offset, 60)) {
        const std::string name =
            ctinf_TrimArField(std::string_view(reinterpret_cast<const char*>(b.d + offset), 16));
        const uint64_t data = offset + 60;
        uint64_t size = arDecimal(b.d + offset + 48, 10);
        if (size > b.n - data) size = b.n - data;
        if (name == member || name == member + "/") return size > 0 ? b.view(data, size) : CTINF_IMAGE{};
        if (name != "/" && name != "//" && name != "__.SYMDEF") return {};
        offset = data + size;  // <= length
        offset += offset & 1;
    }
    return {};
}
