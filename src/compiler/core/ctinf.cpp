// Reading the compile-time information back: loading objects and archives,
// finding the section for the target, and the record iterator over the plain
// and the tagged form of the stream.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/core.hpp"
#include "core/ctinf.hpp"
#include "core/util.hpp"

CTINF_CONTEXT ctinfCtx;

namespace {

struct CTINF_OPTION {
    const char* text;
    bool takesValue;
};
const CTINF_OPTION optionTable[CTINF_KIND_COUNT] = {
    {"-l", true}, {"-p", true}, {"-mt", false}, {"-gfx", false}, {"-lang", true},
};

// The string at the read position; false (position at the end) when no zero
// byte ends it inside the section.
bool readString(std::string& text) {
    CTINF_ITERATOR& it = ctinfCtx.it;
    const CTINF_IMAGE& s = ctinfCtx.section;
    text.clear();
    if (it.pos >= s.length) {
        it.pos = s.length;
        return false;
    }
    const void* zero = std::memchr(s.data + it.pos, 0, s.length - it.pos);
    if (!zero) {
        it.pos = s.length;
        return false;
    }
    const uint64_t end = static_cast<const uint8_t*>(zero) - s.data;
    text.assign(reinterpret_cast<const char*>(s.data + it.pos), end - it.pos);
    it.pos = end + 1;
    return true;
}

int64_t nextPlain(std::string& text) {
    if (!readString(text)) return -1;
    for (int64_t k = 0; k < CTINF_KIND_COUNT; ++k) {
        if (text != optionTable[k].text) continue;
        // a value cut off at the end of the section reads as the empty text
        if (optionTable[k].takesValue) readString(text);
        return k;
    }
    return -1;  // unknown option: the rest of this stream is not understood
}

int64_t nextTagged(std::string& text) {
    CTINF_ITERATOR& it = ctinfCtx.it;
    const CTINF_IMAGE& s = ctinfCtx.section;
    for (;;) {
        if (it.pos >= s.length) return -1;
        if (it.tag == -1) {
            uint8_t tag = s.data[it.pos++];
            if (tag == 0 || tag > CTINF_TAG_OPTIONS) {
                it.pos = s.length;
                return -1;
            }
            it.tag = tag;
        }
        if (it.pos >= s.length) return -1;
        if (s.data[it.pos++] == 0) {  // lead byte 0 ends the list
            it.tag = -1;
            continue;
        }
        if (!readString(text)) return -1;
        switch (it.tag) {
            case CTINF_TAG_LIBS: return CTINF_KIND_LIB;
            case CTINF_TAG_PATHS: return CTINF_KIND_LIBPATH;
            default:
                if (text == "-lang") {
                    if (!readString(text)) return -1;
                    if (!text.empty()) return CTINF_KIND_LANG;
                } else if (text == "-mt") {
                    return CTINF_KIND_MT;
                }
                break;  // other option entries are skipped
        }
    }
}

}  // namespace

void CTINF_FREE::operator()(uint8_t* p) const { mem_Free(p); }

const char* ctinf_OptionName(int64_t kind) {
    return kind >= 0 && kind < CTINF_KIND_COUNT ? optionTable[kind].text : "";
}

bool ctinf_OptionTakesValue(int64_t kind) {
    return kind >= 0 && kind < CTINF_KIND_COUNT && optionTable[kind].takesValue;
}

std::string ctinf_Serialize(const std::vector<std::string>& strings) {
    std::string out;
    for (const std::string& s : strings) {
        out += s;
        out += '\0';
    }
    return out;
}

void ctinf_Reset() {
    ctinfCtx.object = {};
    ctinfCtx.archive = {};
    ctinfCtx.section = {};
}

void ctinf_Begin(const std::string& fileName) {
    ctinf_Reset();
    ctinfCtx.it.pos = 0;
    ctinfCtx.it.fileName = fileName;
    ctinfCtx.it.tagged = false;
    ctinfCtx.it.tag = -1;
}

void ctinf_Free() {
    ctinfCtx.archiveData.reset();
    ctinfCtx.objectData.reset();
    ctinf_Reset();
}

const std::string& ctinf_GetFileName() { return ctinfCtx.it.fileName; }

CTINF_BUFFER ctinf_LoadFile(const std::string& fileName, uint64_t* length) {
    *length = 0;
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    CTINF_BUFFER buffer;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        buffer.reset(static_cast<uint8_t*>(mem_Alloc(size)));
        uint64_t got = 0;
        while (got < size) {
            ssize_t r = ::read(fd, buffer.get() + got, size - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<uint64_t>(r);
        }
        if (got == size) *length = size;
        else buffer.reset();
    }
    ::close(fd);
    return buffer;
}

void ctinf_ReadObject(const std::string& fileName) {
    ctinf_Begin(fileName);
    ctinfCtx.archiveData.reset();
    ctinfCtx.objectData = ctinf_LoadFile(fileName, &ctinfCtx.object.length);
    ctinfCtx.object.data = ctinfCtx.objectData.get();
    if (ctinfCtx.object.length > 0) ctinf_FindSection();
}

void ctinf_ReadLibrary(const std::string& fileName) {
    ctinf_Begin(fileName);
    ctinfCtx.objectData.reset();
    ctinfCtx.archiveData = ctinf_LoadFile(fileName, &ctinfCtx.archive.length);
    ctinfCtx.archive.data = ctinfCtx.archiveData.get();
    if (ctinfCtx.archive.length > 0 && ctinf_ScanArchive()) ctinf_FindSection();
}

bool ctinf_FindLibrary(const std::string& name, const STRING_SET* paths) {
    const std::string file = "lib" + name + ".a";
    for (STRING_SET_NODE* n = hash_StrSetFirst(paths); n; n = hash_StrSetNext(n)) {
        std::string candidate = zvstr_Text(&n->s);
        if (candidate.empty()) continue;
        if (candidate.back() != '/') candidate += '/';
        candidate += file;
        if (util_FileExists(candidate)) {
            ctinf_ReadLibrary(candidate);
            return true;
        }
    }
    return false;
}

bool ctinf_ScanArchive() {
    ctinfCtx.object = ctinf_ArchiveMember(ctinfCtx.archive);
    return ctinfCtx.object.length > 0;
}

void ctinf_FindElf32Section(int64_t machine) {
    const bool freebsd = core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_FREEBSD;
    ctinfCtx.section = ctinf_ElfSection(ctinfCtx.object, {false, machine, core_IsTargetBigEndian(), freebsd ? 9 : 0});
}

void ctinf_FindElf64Section(int64_t machine) {
    const bool freebsd = core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_FREEBSD;
    ctinfCtx.section = ctinf_ElfSection(ctinfCtx.object, {true, machine, core_IsTargetBigEndian(), freebsd ? 9 : 0});
}

void ctinf_FindCoffSection(int64_t machine) { ctinfCtx.section = ctinf_CoffSection(ctinfCtx.object, machine); }

void ctinf_FindMachoSection() {
    int64_t cputype = -1;
    switch (core_GetCpuFamily()) {
        case CPU_FAMILY_X86: cputype = 7; break;
        case CPU_FAMILY_X86_64: cputype = 0x1000007; break;
        case CPU_FAMILY_ARM: cputype = 12; break;
        case CPU_FAMILY_AARCH64: cputype = 0x100000C; break;
        default: break;
    }
    ctinfCtx.section = ctinf_MachoSection(ctinfCtx.object, cputype);
}

void ctinf_FindSection() {
    ctinfCtx.section = {};
    const int64_t family = core_GetCpuFamily();
    if (core_IsTargetCoff()) {
        if (family == CPU_FAMILY_X86_64) ctinf_FindCoffSection(0x8664);
        else if (family == CPU_FAMILY_X86) ctinf_FindCoffSection(0x14C);
    } else if (core_IsTargetElf()) {
        switch (family) {
            case CPU_FAMILY_X86: ctinf_FindElf32Section(3); break;
            case CPU_FAMILY_X86_64: ctinf_FindElf64Section(62); break;
            case CPU_FAMILY_ARM: ctinf_FindElf32Section(40); break;
            case CPU_FAMILY_AARCH64: ctinf_FindElf64Section(183); break;
            case CPU_FAMILY_PPC: ctinf_FindElf32Section(20); break;
            case CPU_FAMILY_PPC64:
            case CPU_FAMILY_PPC64LE: ctinf_FindElf64Section(21); break;
            default: break;
        }
    } else if (core_IsTargetMachO()) {
        ctinf_FindMachoSection();
    }
    if (ctinfCtx.section.length > 0) {
        ctinfCtx.it.tagged = ctinfCtx.section.data[0] == CTINF_TAGGED_MARK;
        ctinfCtx.it.pos = ctinfCtx.it.tagged ? 1 : 0;
        ctinfCtx.it.tag = -1;
    } else {
        ctinfCtx.section = {};
    }
}

std::string ctinf_NextString() {
    std::string text;
    readString(text);
    return text;
}

int64_t ctinf_NextOption(std::string& text) {
    text.clear();
    if (ctinfCtx.section.length == 0) return -1;
    return ctinfCtx.it.tagged ? nextTagged(text) : nextPlain(text);
}
