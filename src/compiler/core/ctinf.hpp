// Compile-time information: the stream of records ("-l" lib, "-p" path, "-mt",
// "-gfx", "-lang" dialect) that objects made with "-c" and static libraries
// carry for the links that use them later; its writer, and the readers that
// find it in ELF32, ELF64, COFF and Mach-O objects and in ar archives.
//
// Every reader works on a loaded image and checks each untrusted offset and
// size against it with overflow-safe arithmetic: nothing is ever read outside
// the image, whatever the file says.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/hash.hpp"

// Row index of CTINF_OPTION: the kind of one record.
enum CTINF_KIND : int64_t {
    CTINF_KIND_LIB = 0,      // "-l" name
    CTINF_KIND_LIBPATH = 1,  // "-p" path
    CTINF_KIND_MT = 2,       // "-mt"
    CTINF_KIND_GFX = 3,      // "-gfx"
    CTINF_KIND_LANG = 4,     // "-lang" dialect
    CTINF_KIND_COUNT = 5,
};

// List tags of the older tagged form (first byte CTINF_TAGGED_MARK).
enum CTINF_TAG : int64_t {
    CTINF_TAG_LIBS = 1,
    CTINF_TAG_PATHS = 2,
    CTINF_TAG_OPTIONS = 3,
};
constexpr uint8_t CTINF_TAGGED_MARK = 0x10;

constexpr const char* CTINF_SECTION = ".zvctinf";        // ELF and COFF
constexpr const char* CTINF_MACHO_SECTION = "zvctinf";   // Mach-O, segment "__DATA"
constexpr const char* CTINF_MACHO_SEGMENT = "__DATA";
constexpr const char* CTINF_MEMBER = "__zv_ct.inf";      // first member of a static library

// A view of loaded bytes.
struct CTINF_IMAGE {
    const uint8_t* data = nullptr;
    uint64_t length = 0;
};

struct CTINF_ITERATOR {
    uint64_t pos = 0;        // read position in the section
    std::string fileName;    // file being read
    bool tagged = false;     // the stream is in the tagged form
    int64_t tag = -1;        // current list of the tagged form; -1: a tag byte is due
};

struct CTINF_FREE {
    void operator()(uint8_t* p) const;
};
using CTINF_BUFFER = std::unique_ptr<uint8_t[], CTINF_FREE>;

// One file is read at a time.
struct CTINF_CONTEXT {
    CTINF_BUFFER objectData;   // a loaded object file
    CTINF_BUFFER archiveData;  // a loaded archive
    CTINF_IMAGE object;        // the loaded object, or the member object inside the archive
    CTINF_IMAGE archive;
    CTINF_IMAGE section;       // the information, inside the object image
    CTINF_ITERATOR it;
};
extern CTINF_CONTEXT ctinfCtx;

// ---- the records ----------------------------------------------------------
// Option text of a CTINF_OPTION row ("" out of range); whether it takes a value.
const char* ctinf_OptionName(int64_t kind);
bool ctinf_OptionTakesValue(int64_t kind);
// The plain stream: every string followed by one zero byte.
std::string ctinf_Serialize(const std::vector<std::string>& strings);

// ---- writer ------------------------------------------------------------------
// Where the strings of a module go: the code generator's CompileInfoBegin,
// CompileInfoText and CompileInfoEnd. Until a generator installs itself the
// strings are dropped. Null restores that.
struct CTINF_WRITER {
    void (*Begin)();
    void (*Text)(const char* text);
    void (*End)();
};
void ctinf_SetWriter(const CTINF_WRITER* writer);

// The strings of one module in writing order: user-marked (0) libraries and
// paths, "-mt", "-gfx", "-lang" with the dialect name when not the default.
std::vector<std::string> ctinf_BuildRecords(const STRING_SET* libs, const STRING_SET* paths, bool multithreaded,
                                            bool gfx, int64_t dialect);
// GNU as text that puts the strings, each with its zero byte, into the
// information section of the target's object format.
std::string ctinf_AsmSectionText(const std::vector<std::string>& strings);
// Writes the current module's records (coreEnv.inclibs, coreEnv.libpaths, the options).
void core_EmitCtInfo();
void core_AddCtInfoItem(const char* text);

// ---- iterator state -----------------------------------------------------------
void ctinf_Reset();
void ctinf_Begin(const std::string& fileName);
void ctinf_Free();
const std::string& ctinf_GetFileName();
// Loads a whole regular file; an empty buffer (length 0) on any failure.
CTINF_BUFFER ctinf_LoadFile(const std::string& fileName, uint64_t* length);

// ---- reading objects and archives --------------------------------------------------
void ctinf_ReadObject(const std::string& fileName);
void ctinf_ReadLibrary(const std::string& fileName);
// "lib" + name + ".a" in the first path of the set where it exists; false when none.
bool ctinf_FindLibrary(const std::string& name, const STRING_SET* paths);
// Next record: its CTINF_KIND and text (the value, or the option text for
// "-mt" and "-gfx"); -1 at the end.
int64_t ctinf_NextOption(std::string& text);
// Text from the read position to the next zero byte, moving past it; at the
// end, or with no zero byte left, the empty text and the position at the end.
std::string ctinf_NextString();

// Finds the section in the object image for the target (format, CPU family,
// byte order, OS ABI) and starts the iterator on it.
void ctinf_FindSection();
void ctinf_FindElf32Section(int64_t machine);
void ctinf_FindElf64Section(int64_t machine);
void ctinf_FindCoffSection(int64_t machine);
void ctinf_FindMachoSection();
// Finds the information member in the archive image; true when found.
bool ctinf_ScanArchive();
// An ar header field without its trailing blanks.
std::string ctinf_TrimArField(std::string_view field);

// ---- image parsers (pure; used by the functions above) -------------------------------
struct CTINF_ELF_KIND {
    bool is64;
    int64_t machine;
    bool bigEndian;
    int64_t osAbi;  // 9 for freebsd, else 0
};
// The section's data inside the image; empty (length 0) when there is none.
CTINF_IMAGE ctinf_ElfSection(const CTINF_IMAGE& image, const CTINF_ELF_KIND& kind);
CTINF_IMAGE ctinf_CoffSection(const CTINF_IMAGE& image, int64_t machine);
// cputype -1 accepts any CPU.
CTINF_IMAGE ctinf_MachoSection(const CTINF_IMAGE& image, int64_t cputype);
// The data of the information member when it comes before every ordinary member.
CTINF_IMAGE ctinf_ArchiveMember(const CTINF_IMAGE& archive);
// True when [offset, offset + size) lies inside an image of the given length.
inline bool ctinf_InRange(uint64_t length, uint64_t offset, uint64_t size) {
    return offset <= length && size <= length - offset;
}
