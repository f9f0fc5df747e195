// Built-in defines: the fixed table entered at every module start, the target
// and option defines, the value callbacks that follow the current file, line,
// procedure and options, and the build date with SOURCE_DATE_EPOCH.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "lexer/pp_define.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"
#include "core/util.hpp"

namespace {

// Enters the predefined names as defines and computes the values that can change while a module is
// read. def_AddBuiltinDefines walks builtinTable, where a row has either a fixed text or a
// callback, and then adds names that depend on the target and the options. The date and time
// callbacks share one path: def_SourceDateSerial gives a day count from SOURCE_DATE_EPOCH or the
// clock, and def_FormatSerial turns it into text. The environment variable is read once and its
// result kept in epochState and epochSerial until def_ResetSourceDate.
struct DEF_BUILTIN {
    const char* name;
    const char* value;        // null: the value comes from the callback
    // DEF_FLAG_QUOTED marks a value that is to be a string literal: __FILE__ and __FILE_NQ__ share
    // one callback and differ only in this flag.
    DEF_FLAG flags;
    DEF_VALUE_CB callback;
};

// True is -1, all bits set, so that a bitwise NOT turns it into 0 and back.
std::string truth(bool b) { return b ? "-1" : "0"; }
std::string decimal(int64_t v) { return std::to_string(v); }

// ---- date serials ------------------------------------------------------------------------
// Days are counted from 1899-12-30; the fraction is the time of day.

constexpr int64_t kSerialEpochDays = 25569;   // 1970-01-01
// Keeps the year within the four digits that the date formats are laid out for.
constexpr uint64_t kMaxEpoch = 253402300799;  // 9999-12-31 23:59:59

// Days from 1970-01-01 to the civil date, and back.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, which puts the leap day at the end of a year; January and
    // February belong to the year before. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy
    // 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is shifted by 399 first to round down;
    // yoe then stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil. Day 0 becomes 719468, which gives era 4, doe 135080, yoe 369, doy
// 306 and mp 10, hence day 1, month 1 and, with the March shift undone, year 1970.
void civilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

struct DATE_PARTS {
    int64_t year, month, day, hour, minute, second;
};

// Rounds to whole seconds before splitting, because a time such as 23:59:59 has no exact fraction
// and cutting it off could lose a second. 25569.5 gives 2209204800 seconds, that is day 25569 and
// 43200 seconds: 1970-01-01 12:00:00.
DATE_PARTS serialParts(double serial) {
    // whole seconds since the serial's day 0
    int64_t total = static_cast<int64_t>(std::llround(serial * 86400.0));
    int64_t days = total / 86400;
    int64_t secs = total % 86400;
    // The remainder of a negative total is negative too, so one day is borrowed: -0.25 gives
    // -21600 seconds, which becomes day -1 at 64800 seconds, 18:00 on 1899-12-29.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    DATE_PARTS p{};
    civilFromDays(days - kSerialEpochDays, p.year, p.month, p.day);
    p.hour = secs / 3600;
    p.minute = secs / 60 % 60;
    p.second = secs % 60;
    return p;
}

std::string two(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Pads but never cuts: 800 gives "0800", and a longer number keeps all its digits.
std::string four(int64_t v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

// Uses local time from a single clock reading, so date and time of one serial belong together.
// tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
double nowSerial() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    int64_t days = daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + kSerialEpochDays;
    int64_t secs = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return static_cast<double>(days) + static_cast<double>(secs) / 86400.0;
}

// Read once per run, not per module.
enum class EpochState { UNREAD, ABSENT, VALID };
EpochState epochState = EpochState::UNREAD;
// Meaningful only while epochState is VALID.
double epochSerial = 0;

std::string trimBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// ---- value callbacks ----------------------------------------------------------------------

std::string valueMT() { return decimal(core_GetOption(CORE_OPT_MULTITHREADED)); }
std::string valueFile() { return coreEnv.fileName; }

// Outside any procedure the value is empty. The main and module-level procedures get fixed marker
// names in place of a display name.
std::string valueFunction() {
    SYMBOL* proc = coreEnv.currentProc;
    if (!proc) return {};
    if (proc->state & SYM_STATE_MAINPROC) return "__ZV_MAINPROC__";
    if (proc->state & SYM_STATE_MODLEVELPROC) return "__ZV_MODLEVELPROC__";
    return sym_ProcDisplayName(proc);
}

std::string valueLine() { return decimal(lex_LineNum()); }

std::string valueDate() { return def_FormatSerial(def_SourceDateSerial(), "mm-dd-yyyy"); }
std::string valueDateIso() { return def_FormatSerial(def_SourceDateSerial(), "yyyy-mm-dd"); }
std::string valueTime() { return def_FormatSerial(def_SourceDateSerial(), "hh:nn:ss"); }
std::string valuePath() { return core_GetModuleDir(); }
std::string valueByval() { return truth(coreEnv.optParamMode == SYM_PARAM_MODE_BYVAL); }
std::string valueDynamic() { return truth(coreEnv.optDynamic); }
std::string valueEscape() { return truth(coreEnv.optEscape); }
std::string valueExplicit() { return truth(coreEnv.optExplicit); }
// Negated, because the option records whether procedures are public.
std::string valuePrivate() { return truth(!coreEnv.optProcPublic); }
std::string valueGosub() { return truth(coreEnv.optGosub); }
std::string valueOutExe() { return truth(core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_EXECUTABLE); }
std::string valueOutLib() { return truth(core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_STATICLIB); }
std::string valueOutDll() { return truth(core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_DYNAMICLIB); }
std::string valueOutObj() { return truth(core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_OBJECT); }
std::string valueDebug() { return decimal(core_GetOption(CORE_OPT_DEBUG)); }

// Each option that is not 0 adds its one bit, whatever its value: error checking and array bound
// checking together give 1 + 8, so "9".
std::string valueErr() {
    struct {
        int64_t option;
        int64_t bit;
    } const bits[] = {
        {CORE_OPT_ERRCHECK, 0x1},         {CORE_OPT_RESUMEERR, 0x2},   {CORE_OPT_EXTRAERRCHECK, 0x4},
        {CORE_OPT_ARRAYBOUNDCHECK, 0x8},  {CORE_OPT_NULLPTRCHECK, 0x10}, {CORE_OPT_ASSERT, 0x20},
        {CORE_OPT_DEBUGINFO, 0x40},       {CORE_OPT_DEBUG, 0x80},      {CORE_OPT_ERRLOCATION, 0x100},
        {CORE_OPT_UNWINDINFO, 0x200},
    };
    int64_t mask = 0;
    for (const auto& b : bits)
        if (core_GetOption(b.option) != 0) mask |= b.bit;
    return decimal(mask);
}

std::string valueLang() { return core_GetDialectName(core_GetOption(CORE_OPT_LANG)); }
std::string valueBackend() { return core_GetBackendName(); }

// A setting outside the known ones gives an empty value, as in valueFpMode and valueAsm.
std::string valueFpu() {
    switch (core_GetOption(CORE_OPT_FPU)) {
        case 0: return "x87";
        case 1: return "sse";
        default: return {};
    }
}

std::string valueFpMode() {
    switch (core_GetOption(CORE_OPT_FPMODE)) {
        case 0: return "precise";
        case 1: return "fast";
        default: return {};
    }
}

std::string valueGcc() { return truth(core_BackendIsC()); }
std::string valueGui() { return truth(core_GetOption(CORE_OPT_GUI) == 1); }
std::string valueOptimize() { return decimal(core_GetOption(CORE_OPT_OPTLEVEL)); }

std::string valueAsm() {
    switch (core_GetOption(CORE_OPT_ASMSYNTAX)) {
        case 0: return "intel";
        case 1: return "att";
        default: return {};
    }
}

// The row count has to match DEF_BUILTIN_COUNT: too many rows do not compile, and too few leave
// zeroed rows at the end whose null name def_AddBuiltinDefines would pass on. The version is
// spelled out in several rows, which have to change together.
const DEF_BUILTIN builtinTable[DEF_BUILTIN_COUNT] = {
    {"__ZV_VERSION__", "1.20.0", DEF_FLAG_QUOTED, nullptr},
    {"__ZV_BUILD_DATE__", "10-13-2023", DEF_FLAG_QUOTED, nullptr},
    {"__ZV_BUILD_DATE_ISO__", "2023-10-13", DEF_FLAG_QUOTED, nullptr},
    {"__ZV_VER_MAJOR__", "1", 0, nullptr},
    {"__ZV_VER_MINOR__", "20", 0, nullptr},
    {"__ZV_VER_PATCH__", "0", 0, nullptr},
    {"__ZV_SIGNATURE__", "Zorvex 1.20.0", DEF_FLAG_QUOTED, nullptr},
    {"__ZV_BUILD_SHA1__", "", DEF_FLAG_QUOTED, nullptr},
    {"__ZV_MT__", nullptr, 0, valueMT},
    {"__FILE__", nullptr, DEF_FLAG_QUOTED, valueFile},
    {"__FILE_NQ__", nullptr, 0, valueFile},
    {"__FUNCTION__", nullptr, DEF_FLAG_QUOTED, valueFunction},
    {"__FUNCTION_NQ__", nullptr, 0, valueFunction},
    {"__LINE__", nullptr, 0, valueLine},
    {"__DATE__", nullptr, DEF_FLAG_QUOTED, valueDate},
    {"__DATE_ISO__", nullptr, DEF_FLAG_QUOTED, valueDateIso},
    {"__TIME__", nullptr, DEF_FLAG_QUOTED, valueTime},
    {"__PATH__", nullptr, DEF_FLAG_QUOTED, valuePath},
    {"__ZV_OPTION_BYVAL__", nullptr, 0, valueByval},
    {"__ZV_OPTION_DYNAMIC__", nullptr, 0, valueDynamic},
    {"__ZV_OPTION_ESCAPE__", nullptr, 0, valueEscape},
    {"__ZV_OPTION_EXPLICIT__", nullptr, 0, valueExplicit},
    {"__ZV_OPTION_PRIVATE__", nullptr, 0, valuePrivate},
    {"__ZV_OPTION_GOSUB__", nullptr, 0, valueGosub},
    {"__ZV_OUT_EXE__", nullptr, 0, valueOutExe},
    {"__ZV_OUT_LIB__", nullptr, 0, valueOutLib},
    {"__ZV_OUT_DLL__", nullptr, 0, valueOutDll},
    {"__ZV_OUT_OBJ__", nullptr, 0, valueOutObj},
    {"__ZV_DEBUG__", nullptr, 0, valueDebug},
    {"__ZV_ERR__", nullptr, 0, valueErr},
    {"__ZV_LANG__", nullptr, DEF_FLAG_QUOTED, valueLang},
    {"__ZV_BACKEND__", nullptr, DEF_FLAG_QUOTED, valueBackend},
    {"__ZV_FPU__", nullptr, DEF_FLAG_QUOTED, valueFpu},
    {"__ZV_FPMODE__", nullptr, DEF_FLAG_QUOTED, valueFpMode},
    {"__ZV_GCC__", nullptr, 0, valueGcc},
    {"__ZV_GUI__", nullptr, 0, valueGui},
    {"__ZV_OPTIMIZE__", nullptr, 0, valueOptimize},
};

void addEmpty(const std::string& name) { def_AddText(name.c_str(), "", 0, false, nullptr, 0); }

}  // namespace

void def_AddBuiltinDefines(bool isMain) {
    for (const DEF_BUILTIN& row : builtinTable) {
        std::string text;
        // The quotes become part of the text, so 1.20.0 is entered with 8 characters. A callback
        // row enters empty text, and its value comes from the callback.
        if (row.value) text = (row.flags & DEF_FLAG_QUOTED) ? "\"" + std::string(row.value) + "\"" : row.value;
        def_AddText(row.name, text.c_str(), static_cast<int64_t>(text.size()), false, row.callback, row.flags);
    }

    const int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    std::string osName = util_UCase(core_GetTargetOSName(os));
    // The name is built from the upper-cased target name, so "linux" would give __ZV_LINUX__. The
    // JS target gets that name in addition to its own.
    addEmpty("__ZV_" + osName + "__");
    if (os == TARGET_OS_JS) addEmpty("__ZV_LINUX__");
    addEmpty((coreEnv.targetFlags & TARGET_FLAG_UNIX) ? "__ZV_UNIX__" : "__ZV_PCOS__");
    // Tells the 32-bit and 64-bit members of a processor family apart, since both share one family
    // name below.
    if (core_IsTarget64Bit()) addEmpty("__ZV_64BIT__");
    switch (core_GetCpuFamily()) {
        case CPU_FAMILY_ARM:
        case CPU_FAMILY_AARCH64: addEmpty("__ZV_ARM__"); break;
        case CPU_FAMILY_X86:
        case CPU_FAMILY_X86_64:
            addEmpty("__ZV_X86__");
            // Entered for the x86 families only, so testing whether the name is defined also tells
            // whether the syntax choice applies.
            def_AddText("__ZV_ASM__", "", 0, false, valueAsm, DEF_FLAG_QUOTED);
            break;
        case CPU_FAMILY_PPC:
        case CPU_FAMILY_PPC64:
        case CPU_FAMILY_PPC64LE: addEmpty("__ZV_PPC__"); break;
        default: break;
    }
    if (core_IsTargetBigEndian()) addEmpty("__ZV_BIGENDIAN__");
    if (isMain) addEmpty("__ZV_MAIN__");
    if (core_GetOption(CORE_OPT_FPU) > 0) addEmpty("__ZV_SSE__");
    // Taken as text once, at this call, and entered without a callback; __ZV_OPTIMIZE__ in
    // contrast asks for its option through one.
    std::string vectorize = decimal(core_GetOption(CORE_OPT_VECTORIZE));
    def_AddText("__ZV_VECTORIZE__", vectorize.c_str(), static_cast<int64_t>(vectorize.size()), false, nullptr, 0);
}

// Accepts decimal digits only, with blanks or tabs around them; a sign, an inner blank or empty
// text fails. 253402300799 is the last value accepted, and 253402300800 fails at its final digit.
bool def_IsValidEpoch(const std::string& text) {
    std::string t = trimBlanks(text);
    if (t.empty()) return false;
    uint64_t value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // checked per digit, so a long run of digits cannot wrap
        if (value > kMaxEpoch) return false;
    }
    return true;
}

// No time zone is applied, so the result is in UTC, unlike nowSerial. 86400 seconds give 25570,
// which is 1970-01-02 at midnight.
double def_EpochToSerial(uint64_t seconds) {
    return static_cast<double>(kSerialEpochDays) + static_cast<double>(seconds) / 86400.0;
}

double def_SourceDateSerial() {
    if (epochState == EpochState::UNREAD) {
        // Set before the variable is examined, so an unset, empty or invalid value counts as
        // absent from then on, and error 328 is reported once and not at every use.
        epochState = EpochState::ABSENT;
        const char* env = std::getenv("SOURCE_DATE_EPOCH");
        if (env && *env) {
            if (def_IsValidEpoch(env)) {
                // The check above has limited the digits and the range, so the conversion cannot
                // overflow or stop early.
                epochSerial = def_EpochToSerial(std::strtoull(trimBlanks(env).c_str(), nullptr, 10));
                epochState = EpochState::VALID;
            } else {
                err_ReportEx(328, nullptr, 0, 0);
            }
        }
    }
    // Without a valid epoch the clock is read again at each call, so __TIME__ moves on during a
    // run; with one, each call gives the same serial.
    return epochState == EpochState::VALID ? epochSerial : nowSerial();
}

// Makes the next def_SourceDateSerial read the environment again; epochSerial can keep its old
// value, as it is not used until the state is VALID.
void def_ResetSourceDate() { epochState = EpochState::UNREAD; }

// Knows exactly these three layouts and does not interpret format letters; another format, or
// null, gives an empty string.
std::string def_FormatSerial(double serial, const char* format) {
    DATE_PARTS p = serialParts(serial);
    std::string f = format ? format : "";
    if (f == "mm-dd-yyyy") return two(p.month) + "-" + two(p.day) + "-" + four(p.year);
    if (f == "yyyy-mm-dd") return four(p.year) + "-" + two(p.month) + "-" + two(p.day);
    if (f == "hh:nn:ss") return two(p.hour) + ":" + two(p.minute) + ":" + two(p.second);
    return {};
}
