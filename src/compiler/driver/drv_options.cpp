// The option table and the effect of every option.
#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>

#include "backend/backends.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "driver/drv.hpp"

// name, takes value, in a directive, module restart, full restart
const DRV_OPTIONINFO drvOptionTable[DRV_OPT_COUNT] = {
    {"a", true, true, false, false},
    {"arch", true, true, true, true},
    {"asm", true, true, false, true},
    {"b", true, true, false, false},
    {"buildprefix", true, true, false, true},
    {"c", false, true, true, false},
    {"C", false, true, false, false},
    {"d", true, true, false, true},
    {"dll", false, true, true, true},
    {"dylib", false, true, true, true},
    {"e", false, true, true, false},
    {"earray", false, true, true, false},
    {"eassert", false, true, true, false},
    {"edebug", false, true, true, false},
    {"edebuginfo", false, true, true, false},
    {"elocation", false, true, true, false},
    {"enullptr", false, true, true, false},
    {"eunwind", false, true, true, false},
    {"entry", true, true, true, true},
    {"ex", false, true, true, false},
    {"exx", false, true, true, false},
    {"export", false, true, true, false},
    {"zvgfx", false, true, false, false},
    {"forcelang", true, true, true, false},
    {"fpmode", true, true, true, true},
    {"fpu", true, true, true, true},
    {"g", false, true, true, false},
    {"gen", true, true, true, true},
    {"help", false, false, false, false},
    {"i", true, true, true, true},
    {"include", true, true, true, true},
    {"l", true, true, false, false},
    {"lang", true, true, true, false},
    {"lib", false, true, true, true},
    {"m", true, true, true, true},
    {"map", true, true, false, false},
    {"maxerr", true, true, false, false},
    {"mt", false, true, true, false},
    {"nodeflibs", false, true, false, false},
    {"noerrline", false, true, false, false},
    {"nolib", true, true, false, false},
    {"noobjinfo", false, true, false, false},
    {"nostrip", false, true, false, false},
    {"o", true, true, true, true},
    {"O", true, true, false, false},
    {"p", true, true, false, false},
    {"pic", false, true, false, true},
    {"pp", false, true, false, true},
    {"prefix", true, true, false, true},
    {"print", true, false, false, false},
    {"profile", false, true, true, true},
    {"r", false, true, true, false},
    {"R", false, true, true, false},
    {"rr", false, true, true, false},
    {"RR", false, true, true, false},
    {"s", true, true, false, false},
    {"showincludes", false, true, false, true},
    {"static", false, true, false, false},
    {"strip", false, true, false, false},
    {"t", true, true, false, false},
    {"target", true, true, true, true},
    {"title", true, true, false, false},
    {"v", false, true, false, false},
    {"vec", true, true, true, true},
    {"version", false, true, false, false},
    {"w", true, true, false, false},
    {"Wa", true, true, false, false},
    {"Wc", true, true, false, false},
    {"Wl", true, true, false, false},
    {"x", true, true, false, false},
    {"z", true, true, true, true},
};

namespace {

// Index of text in the word list, or -1.
int64_t drv_FindWord(const std::string& text, std::initializer_list<const char*> words) {
    // The position of a word is its meaning to the callers, which store it as the option's value
    // or use it as an index. Reordering a list changes what the options do. The comparison is
    // exact, so a caller that accepts any case folds the text first.
    int64_t i = 0;
    for (const char* w : words) {
        if (text == w) return i;
        ++i;
    }
    return -1;
}

// A directory without its trailing "/"; the root stays "/".
std::string drv_StripDirSeparator(const std::string& path) {
    return path == "/" ? path : util_StripTrailingSeparator(path);
}

// Switches on each option listed by storing -1. Readers such as drv_Link test for non-zero, not
// for a particular value.
void drv_SetOptions(std::initializer_list<CORE_OPT> numbers) {
    for (CORE_OPT n : numbers) core_SetOption(n, -1);
}

// "-Wa", "-Wl", "-Wc": the commas become blanks, the whole value framed by blanks.
void drv_AppendToolOptions(std::string& options, std::string value) {
    // "-s,-x" is appended as " -s -x ". The blanks at both ends keep the values of repeated
    // options apart, and since each comma is replaced, a tool option that itself contains a comma
    // cannot be passed this way.
    std::replace(value.begin(), value.end(), ',', ' ');
    options += ' ';
    options += value;
    options += ' ';
}

// Settles which of several dialect options counts. Once -forcelang has been given, a -lang is
// ignored without a message, and a -forcelang in the source is ignored with warning 30. A second
// -forcelang on the command line does replace the first.
void drv_OptionLang(const std::string& value, bool fromSource, bool force) {
    int64_t dialect = core_FindDialect(value);
    if (dialect < 0) drv_ReportBadArg(value, fromSource);
    if (force) {
        if (fromSource && core_GetOption(CORE_OPT_FORCELANG)) {
            err_ReportWarning(30);
            return;
        }
    } else if (core_GetOption(CORE_OPT_FORCELANG)) {
        return;
    }
    core_SetOption(CORE_OPT_LANG, dialect);
    if (force) core_SetOption(CORE_OPT_FORCELANG, -1);
    drvCtx.cmdlineDialect = dialect;
    if (fromSource) core_SetOption(CORE_OPT_RESTARTLANG, dialect);
}

// Takes either a word from the table or a number. Words add their flags to those already set, so
// several -w options accumulate, and they change the level only if they name one: "constness" adds
// its flag and sets level 0, "param" adds its flag and keeps the level, "none" sets level 4 and
// touches no flag.
void drv_OptionWarn(const std::string& value) {
    struct WarnWord {
        const char* word;
        int64_t addFlags;
        int64_t level;  // -1: not chosen
    };
    static const WarnWord words[] = {
        {"all", 0, 0},
        {"none", 0, 4},
        {"param", CORE_WARN_PARAM, -1},
        {"escape", CORE_WARN_ESCAPE, -1},
        {"next", CORE_WARN_NEXT, -1},
        {"signedness", CORE_WARN_SIGNEDNESS, -1},
        {"constness", CORE_WARN_CONSTNESS, 0},
        {"funcptr", CORE_WARN_FUNCPTR, 0},
        {"suffix", CORE_WARN_SUFFIX, -1},
        {"error", CORE_WARN_ERROR, -1},
        {"upcast", CORE_WARN_UPCAST, -1},
    };
    // "pedantic": a fixed set of checks, kept as a non-negative 32-bit mask
    constexpr int64_t pedanticMask = 0xFFFFF917;
    int64_t flags = core_GetOption(CORE_OPT_WARNFLAGS);
    // Left empty when no level was chosen. A plain number could not express that, since 0 is
    // itself a level, the one "all" sets.
    std::optional<int64_t> level;
    if (value == "pedantic") {
        // Replaces the whole mask, unlike the words in the table, and leaves the level as it was.
        flags = pedanticMask;
    } else {
        const WarnWord* word = nullptr;
        for (const WarnWord& w : words)
            if (value == w.word) word = &w;
        if (word) {
            flags |= word->addFlags;
            if (word->level >= 0) level = word->level;
        } else {
            // Text that is not in the table is read as a number and held within int range:
            // "99999999999" becomes 2147483647. Text that does not start with a number reads as 0.
            level = std::clamp<int64_t>(drv_ReadInt(value), INT_MIN, INT_MAX);
        }
    }
    core_SetOption(CORE_OPT_WARNFLAGS, flags);
    if (level) core_SetOption(CORE_OPT_WARNLEVEL, *level);
}

}  // namespace

// Reads an optional "-" and then decimal digits, and stops at the first other character. Values
// out of range stick at the nearest limit instead of wrapping. "12k" returns 12, and "" or "-"
// return 0; for all three *complete becomes false. A leading blank or "+" is not accepted. The
// caller may pass null for complete.
int64_t drv_ReadInt(const std::string& text, bool* complete) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    size_t digitsStart = i;
    int64_t value = 0;  // accumulated as a negative number, so INT64_MIN fits
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Tests before multiplying, because signed overflow is undefined. With value at
        // -922337203685477580, the digit 8 gives a bound of exactly that number, so the step is
        // taken and yields INT64_MIN. The digit 9 gives the bound -922337203685477579, value lies
        // below it, and the result sticks at INT64_MIN. Further digits leave it there.
        if (value < (INT64_MIN + digit) / 10)
            value = INT64_MIN;
        else
            value = value * 10 - digit;
    }
    if (complete) *complete = i > digitsStart && i == text.size();
    if (negative) return value;
    // INT64_MIN has no positive counterpart, so negating it would overflow. "9223372036854775808"
    // therefore returns INT64_MAX.
    return value == INT64_MIN ? INT64_MAX : -value;
}

// Returns the option's id or -1. The name comes without its first "-", which is why "--version"
// and "--help" are compared with one dash left. Case matters, since "c" and "C" or "o" and "O" are
// different options.
int64_t drv_LookupOption(const std::string& name) {
    if (name == "-version") return DRV_OPT_VERSION;
    if (name == "-help") return DRV_OPT_HELP;
    // The table index is the option id, so a new table row must stand at the position of its
    // DRV_OPT_ constant.
    for (int64_t id = 0; id < DRV_OPT_COUNT; ++id)
        if (name == drvOptionTable[id].name) return id;
    return -1;
}

// Applies one option to drvCtx or to the core's options record. Single values are overwritten when
// an option is repeated, while files, paths, libraries and tool options accumulate. fromSource
// tells an option in a source directive from one on the command line; it matters for reporting bad
// values, for the dialect and for -version.
void drv_HandleOption(int64_t id, const std::string& text, bool fromSource) {
    const std::string& value = text;
    auto bad = [&]() { drv_ReportBadArg(value, fromSource); };
    switch (id) {
        // ---- input files and names
        case DRV_OPT_A: drv_AddObjectFile(value); break;
        case DRV_OPT_B: drv_AddModule(value); break;
        case DRV_OPT_O:
            // Runs while the previous pending name is still stored, since the code below may
            // overwrite it.
            drv_CheckPendingOutputName();
            // With a preceding file to refer to, the name is written straight through its object
            // entry, and the flag records that it was given by the user. Otherwise the name waits
            // in pendingOutName.
            if (drvCtx.lastDerived) {
                *drvCtx.lastDerived->objEntry = value;
                drvCtx.lastDerived->nameFromOption = true;
            } else {
                drvCtx.pendingOutName = value;
            }
            break;
        case DRV_OPT_X: drvCtx.outName = value; break;
        case DRV_OPT_M:
            drvCtx.mainName = value;
            drvCtx.mainGiven = true;
            break;
        case DRV_OPT_ENTRY: drvCtx.entryName = value; break;
        case DRV_OPT_MAP: drvCtx.mapFile = value; break;
        case DRV_OPT_TITLE: drvCtx.title = value; break;
        case DRV_OPT_BUILDPREFIX: drvCtx.buildPrefix = value; break;
        case DRV_OPT_PREFIX:
            drvCtx.prefix = drv_StripDirSeparator(value);
            break;
        case DRV_OPT_S:
            drvCtx.subsystem = value;
            // Only "gui" is noted in the options record as well. The word itself stays in
            // drvCtx.subsystem, where drv_Link translates it for the linker.
            if (value == "gui") core_SetOption(CORE_OPT_GUI, 1);
            break;

        // ---- output kind and stop points
        case DRV_OPT_C:
            // Makes objects the final product and keeps them, whereas the upper-case form below
            // just keeps them and lets the build go on to its normal end.
            core_SetOption(CORE_OPT_OUTTYPE, CORE_OUTTYPE_OBJECT);
            drvCtx.keepObjects = true;
            break;
        case DRV_OPT_CKEEP: drvCtx.keepObjects = true; break;
        case DRV_OPT_LIB: core_SetOption(CORE_OPT_OUTTYPE, CORE_OUTTYPE_STATICLIB); break;
        case DRV_OPT_DLL:
        case DRV_OPT_DYLIB: core_SetOption(CORE_OPT_OUTTYPE, CORE_OUTTYPE_DYNAMICLIB); break;
        case DRV_OPT_R:
            // The lower-case option ends the run after the modules are compiled and keeps what
            // they produced. The upper-case one only keeps those files.
            core_SetOption(CORE_OPT_OUTTYPE, CORE_OUTTYPE_OBJECT);
            drvCtx.stopAfterModules = true;
            drvCtx.keepIntermediate = true;
            break;
        case DRV_OPT_RKEEP: drvCtx.keepIntermediate = true; break;
        case DRV_OPT_RR:
            // The same pair one stage later: drv_Main tests this stop point after the C compiler
            // step, and the files kept are the final assembly.
            core_SetOption(CORE_OPT_OUTTYPE, CORE_OUTTYPE_OBJECT);
            drvCtx.stopAfterCCompile = true;
            drvCtx.keepFinalAsm = true;
            break;
        case DRV_OPT_RRKEEP: drvCtx.keepFinalAsm = true; break;
        case DRV_OPT_PP:
            core_SetOption(CORE_OPT_PPONLY, -1);
            drvCtx.stopAfterModules = true;
            break;

        // ---- search paths, defines, libraries
        case DRV_OPT_I: core_AddIncludePath(drv_StripDirSeparator(value).c_str()); break;
        case DRV_OPT_INCLUDE: core_AddPreInclude(value.c_str()); break;
        case DRV_OPT_D: core_AddDefine(value.c_str()); break;
        case DRV_OPT_L: hash_StrSetAdd(&drvCtx.libs, value.c_str(), 0); break;
        case DRV_OPT_P:
            hash_StrSetAdd(&drvCtx.libPaths, drv_StripDirSeparator(value).c_str(), 0);
            break;
        case DRV_OPT_NOLIB: {
            size_t start = 0;
            for (;;) {
                // Splits the value at its commas and skips empty pieces, so "c,,m" excludes "c"
                // and "m". The last piece has no comma after it and runs to the end of the text,
                // which also ends the loop.
                size_t comma = value.find(',', start);
                std::string piece = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!piece.empty()) hash_StrSetAdd(&drvCtx.excludedLibs, piece.c_str(), 0);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            break;
        }
        case DRV_OPT_NODEFLIBS: drvCtx.noDefLibs = true; break;
        case DRV_OPT_STATIC: drvCtx.isStatic = true; break;
        case DRV_OPT_STRIP: drvCtx.strip = true; break;
        case DRV_OPT_NOSTRIP: drvCtx.strip = false; break;
        case DRV_OPT_WA: drv_AppendToolOptions(drvCtx.asmOptions, value); break;
        case DRV_OPT_WL: drv_AppendToolOptions(drvCtx.linkOptions, value); break;
        case DRV_OPT_WC: drv_AppendToolOptions(drvCtx.ccOptions, value); break;

        // ---- target and code generation
        case DRV_OPT_TARGET: {
            DRV_TARGET t = drv_ParseTarget(value);
            if (t.os < 0 || t.cpu < 0) bad();
            core_SetOption(CORE_OPT_TARGETOS, t.os);
            core_SetOption(CORE_OPT_CPU, t.cpu);
            break;
        }
        case DRV_OPT_ARCH:
            drvCtx.nativeCpu = value == "native";
            // Stored in cpuChoice and not in CORE_OPT_CPU, which -target writes, so here neither
            // option overwrites the other, whichever comes first.
            drvCtx.cpuChoice = core_FindCpu(value);
            if (drvCtx.cpuChoice < 0) drv_ReportBadArg("-arch " + value, fromSource);
            break;
        case DRV_OPT_GEN: {
            int64_t backend = backend_FindName(util_LCase(value));
            if (backend < 0) bad();
            drvCtx.backendChoice = backend;
            break;
        }
        case DRV_OPT_ASM: {
            int64_t syntax = drv_FindWord(value, {"intel", "att"});
            if (syntax < 0) bad();
            drvCtx.asmSyntaxChoice = syntax;
            break;
        }
        case DRV_OPT_FPU: {
            int64_t fpu = drv_FindWord(util_UCase(value), {"X87", "FPU", "SSE"});
            if (fpu < 0) bad();
            // "X87" and "FPU" are two words for the same choice: positions 0 and 1 both store 0,
            // and "SSE" at position 2 stores 1.
            core_SetOption(CORE_OPT_FPU, fpu == 2 ? 1 : 0);
            break;
        }
        case DRV_OPT_FPMODE: {
            int64_t mode = drv_FindWord(util_UCase(value), {"PRECISE", "FAST"});
            if (mode < 0) bad();
            core_SetOption(CORE_OPT_FPMODE, mode);
            break;
        }
        case DRV_OPT_VEC: {
            int64_t level = drv_FindWord(util_UCase(value), {"NONE", "0", "1", "2"});
            if (level < 0) bad();
            // "NONE" and "0" mean the same level. Their positions 0 and 1 both give 0, and "1" and
            // "2" at positions 2 and 3 give 1 and 2.
            core_SetOption(CORE_OPT_VECTORIZE, level == 0 ? 0 : level - 1);
            break;
        }
        case DRV_OPT_OPTIMIZE: {
            // Out-of-range numbers are moved to the nearest level and not rejected: "9" gives 3
            // and "-1" gives 0. Text without a number gives 0.
            int64_t level = value == "max" ? 3 : std::clamp<int64_t>(drv_ReadInt(value), 0, 3);
            core_SetOption(CORE_OPT_OPTLEVEL, level);
            break;
        }
        case DRV_OPT_T: {
            // kilobytes; kept in range so that the byte count cannot overflow. A
            // negative count asks the options record for its default.
            int64_t kb = std::clamp<int64_t>(drv_ReadInt(value), INT64_MIN / 1024, INT64_MAX / 1024);
            // The options record holds bytes: "-t 2048" stores 2097152. drv_Link passes that
            // number to the Windows linker or patches it into the DOS executable.
            core_SetOption(CORE_OPT_STACKSIZE, kb * 1024);
            break;
        }
        case DRV_OPT_PIC: core_SetOption(CORE_OPT_PIC, -1); break;
        case DRV_OPT_PROFILE: core_SetOption(CORE_OPT_PROFILE, -1); break;
        case DRV_OPT_MT:
            core_SetOption(CORE_OPT_MULTITHREADED, -1);
            drvCtx.mtGiven = true;
            break;
        case DRV_OPT_ZVGFX: core_SetOption(CORE_OPT_GFXLIB, -1); break;
        case DRV_OPT_EXPORT: core_SetOption(CORE_OPT_EXPORT, -1); break;
        case DRV_OPT_Z: {
            // an internal switch for testing the 64-bit generator
            if (util_LCase(value) == "nopeep") {
                coreEnv.noPeephole = true;
                break;
            }
            // Runs parallel to the word list below, so both must be changed together:
            // "no-thiscall" is found at position 2 and selects CORE_OPT_NOTHISCALL.
            static const CORE_OPT numbers[] = {
                CORE_OPT_GOSUBSETJMP, CORE_OPT_VALISTASPTR, CORE_OPT_NOTHISCALL, CORE_OPT_NOFASTCALL,
                CORE_OPT_ALTRUNTIME,  CORE_OPT_NOCMDLINE,   CORE_OPT_RETINFLTS,
            };
            int64_t i = drv_FindWord(util_LCase(value), {"gosub-setjmp", "valist-as-ptr", "no-thiscall", "no-fastcall",
                                                         "zvrt", "nocmdline", "retinflts"});
            if (i < 0) bad();
            core_SetOption(numbers[i], -1);
            break;
        }

        // ---- run-time checks and debugging
        case DRV_OPT_E: drv_SetOptions({CORE_OPT_ERRCHECK, CORE_OPT_UNWINDINFO}); break;
        // The three levels build on each other: this one adds resuming to what -e sets, and -exx
        // adds the extra checks, error locations, array bounds and null pointer checks. Nothing is
        // switched off, so a lower level given later does not undo a higher one.
        case DRV_OPT_EX: drv_SetOptions({CORE_OPT_ERRCHECK, CORE_OPT_RESUMEERR, CORE_OPT_UNWINDINFO}); break;
        case DRV_OPT_EXX:
            drv_SetOptions({CORE_OPT_ERRCHECK, CORE_OPT_RESUMEERR, CORE_OPT_EXTRAERRCHECK, CORE_OPT_ERRLOCATION,
                            CORE_OPT_ARRAYBOUNDCHECK, CORE_OPT_NULLPTRCHECK, CORE_OPT_UNWINDINFO});
            break;
        case DRV_OPT_EARRAY: drv_SetOptions({CORE_OPT_ARRAYBOUNDCHECK}); break;
        case DRV_OPT_EASSERT: drv_SetOptions({CORE_OPT_ASSERT}); break;
        case DRV_OPT_EDEBUG: drv_SetOptions({CORE_OPT_DEBUG}); break;
        case DRV_OPT_EDEBUGINFO: drv_SetOptions({CORE_OPT_DEBUGINFO}); break;
        case DRV_OPT_ELOCATION: drv_SetOptions({CORE_OPT_ERRLOCATION}); break;
        case DRV_OPT_ENULLPTR: drv_SetOptions({CORE_OPT_NULLPTRCHECK}); break;
        case DRV_OPT_EUNWIND: drv_SetOptions({CORE_OPT_UNWINDINFO}); break;
        // Short for -edebug, -edebuginfo and -eassert together. The debug information also stops
        // drv_Link from stripping the result.
        case DRV_OPT_G: drv_SetOptions({CORE_OPT_DEBUG, CORE_OPT_DEBUGINFO, CORE_OPT_ASSERT}); break;

        // ---- dialect
        case DRV_OPT_LANG: drv_OptionLang(value, fromSource, false); break;
        case DRV_OPT_FORCELANG: drv_OptionLang(value, fromSource, true); break;

        // ---- diagnostics
        case DRV_OPT_MAXERR: {
            // "inf" stands for the largest int, and larger numbers are cut to it. Zero, negative
            // numbers and text without a number all end up below 1 and are reported as bad
            // arguments.
            int64_t n = value == "inf" ? INT_MAX : drv_ReadInt(value);
            if (n < 1) bad();
            core_SetOption(CORE_OPT_MAXERRORS, std::min<int64_t>(n, INT_MAX));
            break;
        }
        case DRV_OPT_NOERRLINE: core_SetOption(CORE_OPT_SHOWERRLINE, 0); break;
        case DRV_OPT_SHOWINCLUDES: core_SetOption(CORE_OPT_SHOWINCLUDES, -1); break;
        // With this cleared, drv_Main skips drv_ApplyObjInfo and drv_Link leaves out the zvextra.x
        // linker script.
        case DRV_OPT_NOOBJINFO: core_SetOption(CORE_OPT_OBJINFO, 0); break;
        case DRV_OPT_W: drv_OptionWarn(value); break;

        // ---- information
        case DRV_OPT_V: drvCtx.verbose = true; break;
        case DRV_OPT_HELP: drvCtx.help = true; break;
        case DRV_OPT_VERSION:
            // When a source directive is read, drv_Main has already passed its own version check,
            // so the text is printed here. Testing the flag before it is set keeps repeated
            // directives from printing it again.
            if (fromSource && !drvCtx.version) drv_PrintVersion(drvCtx.verbose);
            drvCtx.version = true;
            break;
        case DRV_OPT_PRINT: {
            // The position found is stored as the query itself, so the words must stay in the
            // order of the DRV_PRINT_ constants that drv_AnswerPrintQuery switches on.
            int64_t query = drv_FindWord(value, {"host", "target", "x", "zvlibdir", "sha-1"});
            if (query < 0) bad();
            drvCtx.printQuery = query;
            break;
        }
        default: break;
    }
}
