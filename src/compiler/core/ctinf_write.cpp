// Writing the compile-time information of a module: the records, in order,
// handed to the code generator one string at a time.
#include "core/core.hpp"
#include "core/ctinf.hpp"
#include "core/util.hpp"

namespace {

void noBegin() {}
void noText(const char*) {}
void noEnd() {}
const CTINF_WRITER dropWriter{noBegin, noText, noEnd};
const CTINF_WRITER* activeWriter = &dropWriter;

}  // namespace

void ctinf_SetWriter(const CTINF_WRITER* writer) { activeWriter = writer ? writer : &dropWriter; }

std::vector<std::string> ctinf_BuildRecords(const STRING_SET* libs, const STRING_SET* paths, bool multithreaded,
                                            bool gfx, int64_t dialect) {
    std::vector<std::string> out;
    // default-marked (-1) names are the compiler's own and never written
    for (STRING_SET_NODE* n = hash_StrSetFirst(libs); n; n = hash_StrSetNext(n)) {
        if (n->data != 0 || n->s.length == 0) continue;
        out.push_back(ctinf_OptionName(CTINF_KIND_LIB));
        out.push_back(zvstr_Text(&n->s));
    }
    for (STRING_SET_NODE* n = hash_StrSetFirst(paths); n; n = hash_StrSetNext(n)) {
        if (n->data != 0 || n->s.length == 0) continue;
        out.push_back(ctinf_OptionName(CTINF_KIND_LIBPATH));
        out.push_back(zvstr_Text(&n->s));
    }
    if (multithreaded) out.push_back(ctinf_OptionName(CTINF_KIND_MT));
    if (gfx) out.push_back(ctinf_OptionName(CTINF_KIND_GFX));
    if (dialect != DIALECT_ZV) {
        out.push_back(ctinf_OptionName(CTINF_KIND_LANG));
        out.push_back(core_GetDialectName(dialect));
    }
    return out;
}

void core_AddCtInfoItem(const char* text) {
    if (!coreEnv.ctInfoBegun) {
        coreEnv.ctInfoBegun = true;
        activeWriter->Begin();
    }
    activeWriter->Text(text);
}

void core_EmitCtInfo() {
    const std::vector<std::string> records =
        ctinf_BuildRecords(&coreEnv.inclibs, &coreEnv.libpaths, core_GetOption(CORE_OPT_MULTITHREADED) != 0,
                           core_GetOption(CORE_OPT_GFXLIB) != 0, core_GetOption(CORE_OPT_LANG));
    // the generator writes each text into a double-quoted string: names and
    // paths are escaped for it (a quote or backslash in a name stays itself)
    for (const std::string& r : records) core_AddCtInfoItem(util_EscapeForC(r).c_str());
    if (coreEnv.ctInfoBegun) activeWriter->End();
}

std::string ctinf_AsmSectionText(const std::vector<std::string>& strings) {
    std::string out;
    if (core_IsTargetCoff()) out = ".section .zvctinf,\"n\"\r\n";
    else if (core_IsTargetMachO()) out = ".section __DATA,zvctinf\r\n";
    else out = ".section .zvctinf,\"\",%progbits\r\n";
    static const char digits[] = "01234567";
    for (const std::string& s : strings) {
        out += ".asciz \"";
        for (unsigned char c : s) {
            if (c == '\\' || c == '"') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 32 || c >= 127) {
                out += '\\';
                out += digits[c >> 6];
                out += digits[(c >> 3) & 7];
                out += digits[c & 7];
            } else {
                out += static_cast<char>(c);
            }
        }
        out += "\"\r\n";
    }
    // the information needs no executable stack
    if (core_IsTargetElf()) out += ".section .note.GNU-stack,\"\",%progbits\r\n";
    return out;
}
