// Built-in defines: their values under the default options, the defines of
// each target, the option-dependent values, and the build date with
// SOURCE_DATE_EPOCH.
#include <cstdlib>
#include <cstring>

#include "pp_fixture.hpp"

namespace {

// The text with every decimal digit as "9": the shape of a date or a time.
std::string digitsAs9(std::string text) {
    // Separators, quotes and the $ prefix stay, so $"10-13-2023" becomes $"99-99-9999". A test can
    // then check the form of a value taken from the clock without knowing the moment it was read.
    for (char& c : text)
        if (c >= '0' && c <= '9') c = '9';
    return text;
}

using namespace pptest;

// Expands a define the way the identifier reader does, in front of the rest
// of a line, and gives back what the lexer reads afterwards.
class PpBuiltin : public PpFixture {
protected:
    // An empty source is run and closed first, then the lexer gets a text that holds nothing but a
    // line end. What expansion() puts in front of that line end is thus the whole line. The name
    // "call.bas" is the one the error messages of these tests carry.
    void SetUp() override {
        PpFixture::SetUp();
        run("");
        closeSource();
        openText("\n", -1, "call.bas");
    }
    // The environment variable and the date read from it both outlive a test, so both are put back
    // here. With just the variable removed, a date already read would still show up in the next
    // test of the same process.
    void TearDown() override {
        unsetenv("SOURCE_DATE_EPOCH");
        def_ResetSourceDate();
        PpFixture::TearDown();
    }
    // Gives back the text the define expands to, read through the lexer rather than from the
    // define record, so values computed at expansion time are covered too. A name with no define
    // gives "(undefined)", which keeps it apart from a define whose expansion is empty.
    std::string expansion(const char* name) {
        SYMBOL* d = findDefine(name);
        if (!d) return "(undefined)";
        // The head token is filled by hand with what an identifier just read would leave there:
        // id, class, text and length. snprintf limits the copy to the size of the token's text
        // array and ends it with a zero.
        LEX_TOKEN* t = lexCtx->head;
        t->id = TOKEN_ID;
        t->cls = TOKEN_CLASS_IDENTIFIER;
        std::snprintf(t->text, sizeof t->text, "%s", name);
        t->length = static_cast<int64_t>(std::strlen(name));
        pp_ExpandDefine(d, nullptr);
        std::string out;
        for (int64_t c = lex_CurrentChar(); c != 0 && c != '\n'; c = lex_CurrentChar()) {
            out += static_cast<char>(c);
            lex_AdvanceChar();
        }
        // the line end of the file is left
        return out;
    }
    // The temp directory is handed to diag, and the expected messages name their file without a
    // directory, as in "call.bas(1) error 328: ...".
    std::string errors() const { return diag(tempDir().string()); }
};

// The name doubles as the test's name, so it must be unique in the table and made of letters,
// digits and underscores. The expansion is source text with its quotes: "" stands for a define
// without text, "(undefined)" for no define at all.
struct ValueCase {
    const char* name;
    const char* expansion;
};

// Adds the row parameter to the fixture. GoogleTest builds a new fixture for each row, so no row
// sees what another one changed in it.
class PpBuiltinValue : public PpBuiltin, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PpBuiltinValue, DefaultOptions) {
    // The left side is a std::string, so the comparison is by contents, not by pointer. The name
    // is added to the message because the two texts alone would not tell which define failed.
    EXPECT_EQ(expansion(GetParam().name), GetParam().expansion) << GetParam().name;
    EXPECT_EQ(errors(), "");
}

// Flags expand to -1 for true and 0 for false. Texts come in two forms: the version and build rows
// have plain quotes, the option rows such as __ZV_LANG__ have the $ prefix. The version rows must
// agree with each other: "1.20.0" splits into 1, 20 and 0, and the signature repeats it. The last
// argument turns the define's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Table, PpBuiltinValue,
    ::testing::Values(
        ValueCase{"__ZV_VERSION__", "\"1.20.0\""}, ValueCase{"__ZV_BUILD_DATE__", "\"10-13-2023\""},
        ValueCase{"__ZV_BUILD_DATE_ISO__", "\"2023-10-13\""}, ValueCase{"__ZV_VER_MAJOR__", "1"},
        ValueCase{"__ZV_VER_MINOR__", "20"}, ValueCase{"__ZV_VER_PATCH__", "0"},
        ValueCase{"__ZV_SIGNATURE__", "\"Zorvex 1.20.0\""}, ValueCase{"__ZV_BUILD_SHA1__", "\"\""},
        ValueCase{"__ZV_MT__", "0"}, ValueCase{"__ZV_OPTION_BYVAL__", "0"}, ValueCase{"__ZV_OPTION_DYNAMIC__", "0"},
        ValueCase{"__ZV_OPTION_ESCAPE__", "0"}, ValueCase{"__ZV_OPTION_EXPLICIT__", "-1"},
        ValueCase{"__ZV_OPTION_PRIVATE__", "0"}, ValueCase{"__ZV_OPTION_GOSUB__", "0"},
        ValueCase{"__ZV_OUT_EXE__", "-1"}, ValueCase{"__ZV_OUT_LIB__", "0"}, ValueCase{"__ZV_OUT_DLL__", "0"},
        ValueCase{"__ZV_OUT_OBJ__", "0"}, ValueCase{"__ZV_DEBUG__", "0"}, ValueCase{"__ZV_ERR__", "0"},
        ValueCase{"__ZV_LANG__", "$\"zv\""}, ValueCase{"__ZV_BACKEND__", "$\"gcc\""},
        ValueCase{"__ZV_FPU__", "$\"x87\""}, ValueCase{"__ZV_FPMODE__", "$\"precise\""},
        ValueCase{"__ZV_GCC__", "-1"}, ValueCase{"__ZV_GUI__", "0"}, ValueCase{"__ZV_OPTIMIZE__", "0"},
        ValueCase{"__ZV_LINUX__", ""}, ValueCase{"__ZV_UNIX__", ""}, ValueCase{"__ZV_64BIT__", ""},
        ValueCase{"__ZV_X86__", ""}, ValueCase{"__ZV_ASM__", "$\"intel\""}, ValueCase{"__ZV_MAIN__", ""},
        ValueCase{"__ZV_VECTORIZE__", "0"}, ValueCase{"__LINE__", "1"},
        // no module-level procedure was begun
        ValueCase{"__FUNCTION__", "$\"\""}, ValueCase{"__FUNCTION_NQ__", ""},
        // not defined on this target
        ValueCase{"__ZV_PCOS__", "(undefined)"}, ValueCase{"__ZV_WIN32__", "(undefined)"},
        ValueCase{"__ZV_SSE__", "(undefined)"}, ValueCase{"__ZV_ARM__", "(undefined)"},
        ValueCase{"__ZV_PPC__", "(undefined)"}, ValueCase{"__ZV_BIGENDIAN__", "(undefined)"}),
    [](const ::testing::TestParamInfo<ValueCase>& p) { return std::string(p.param.name); });

// Walks the member list of the global namespace in link order and keeps the defines, so names[i]
// is the i-th define added that is still linked.
TEST_F(PpBuiltin, TableHasItsRowsFirstThenTheTargetDefines) {
    std::vector<std::string> names;
    for (SYMBOL* s = symCtx.globalNs.ns.members.head; s; s = s->next)
        if (s->cls == SYMBOL_CLASS_DEFINE) names.push_back(s->name);
    // An ASSERT, because the lines below index the vector and would read past its end if defines
    // were missing.
    ASSERT_GE(names.size(), size_t(DEF_BUILTIN_COUNT + DEF_MACROFN_COUNT));
    EXPECT_EQ(names[0], "__ZV_VERSION__");
    EXPECT_EQ(names[DEF_BUILTIN_COUNT - 1], "__ZV_OPTIMIZE__");
    // The first target define comes directly after the last table row, with no other define
    // between them. A row added at the end of the table changes the name expected just above, and
    // DEF_BUILTIN_COUNT has to follow.
    EXPECT_EQ(names[DEF_BUILTIN_COUNT], "__ZV_LINUX__");
}

// These values are worked out at each expansion from the current file name. The _NQ form is the
// bare name, while __FILE__ wraps the same text in $"...".
TEST_F(PpBuiltin, FileAndPathFollowTheCurrentFile) {
    EXPECT_EQ(expansion("__FILE_NQ__"), coreEnv.fileName);
    EXPECT_EQ(expansion("__FILE__"), "$\"" + coreEnv.fileName + "\"");
    EXPECT_EQ(expansion("__PATH__"), "$\"" + tempDir().string() + "\"");
    // No file of this name is opened: changing the name is enough for the next expansion to
    // follow. __PATH__ is the part before the last slash, without that slash, so
    // "/some/where/renamed.bas" gives "/some/where".
    core_SetCurrentFileName("/some/where/renamed.bas");
    EXPECT_EQ(expansion("__FILE_NQ__"), "/some/where/renamed.bas");
    EXPECT_EQ(expansion("__PATH__"), "$\"/some/where\"");
}

TEST_F(PpBuiltin, LineFollowsTheLexer) {
    // The line is set directly in the lexer's context. 41 coming back shows that the define reads
    // the counter when expanded, where the default table got 1.
    lexCtx->line = 41;
    EXPECT_EQ(expansion("__LINE__"), "41");
}

TEST_F(PpBuiltin, FunctionNamesTheCurrentProcedure) {
    // A zeroed symbol with nothing but its state set is enough: for these two states the expansion
    // is a fixed name and not the symbol's own, which is null here.
    SYMBOL proc{};
    proc.state = SYM_STATE_MAINPROC;
    coreEnv.currentProc = &proc;
    EXPECT_EQ(expansion("__FUNCTION__"), "$\"__ZV_MAINPROC__\"");
    // coreEnv holds a pointer to proc, so the new state is seen without setting currentProc again.
    proc.state = SYM_STATE_MODLEVELPROC;
    EXPECT_EQ(expansion("__FUNCTION_NQ__"), "__ZV_MODLEVELPROC__");
    // proc lives on this test's stack. The pointer is cleared before the function ends, or
    // TearDown would run with currentProc pointing at a dead object.
    coreEnv.currentProc = nullptr;
}

// Sets the module settings directly, with no directive parsed, and each define must show the new
// value at its next expansion.
TEST_F(PpBuiltin, OptionDefinesFollowTheModuleSettings) {
    coreEnv.optParamMode = SYM_PARAM_MODE_BYVAL;
    coreEnv.optDynamic = coreEnv.optEscape = coreEnv.optGosub = true;
    coreEnv.optExplicit = false;
    // This setting has the opposite sense of its define: procedures that are not public by default
    // make __ZV_OPTION_PRIVATE__ true, so false here is expected as -1 below.
    coreEnv.optProcPublic = false;
    EXPECT_EQ(expansion("__ZV_OPTION_BYVAL__"), "-1");
    EXPECT_EQ(expansion("__ZV_OPTION_DYNAMIC__"), "-1");
    EXPECT_EQ(expansion("__ZV_OPTION_ESCAPE__"), "-1");
    EXPECT_EQ(expansion("__ZV_OPTION_GOSUB__"), "-1");
    EXPECT_EQ(expansion("__ZV_OPTION_EXPLICIT__"), "0");
    EXPECT_EQ(expansion("__ZV_OPTION_PRIVATE__"), "-1");
}

// Each row sets one option, expands one define and puts the option back. Some options are seen
// through more than one define: object output makes __ZV_OUT_OBJ__ -1 and __ZV_OUT_EXE__ 0.
// Numbers past the known choices, such as 7 for the FPU or 2 for the assembler syntax, give an
// empty quoted text and not a neighbour's name.
TEST_F(PpBuiltin, OptionValues) {
    struct {
        int64_t option, value;
        const char* name;
        const char* expansion;
    } const cases[] = {
        {CORE_OPT_MULTITHREADED, -1, "__ZV_MT__", "-1"},
        {CORE_OPT_OUTTYPE, CORE_OUTTYPE_STATICLIB, "__ZV_OUT_LIB__", "-1"},
        {CORE_OPT_OUTTYPE, CORE_OUTTYPE_DYNAMICLIB, "__ZV_OUT_DLL__", "-1"},
        {CORE_OPT_OUTTYPE, CORE_OUTTYPE_OBJECT, "__ZV_OUT_OBJ__", "-1"},
        {CORE_OPT_OUTTYPE, CORE_OUTTYPE_OBJECT, "__ZV_OUT_EXE__", "0"},
        {CORE_OPT_DEBUG, -1, "__ZV_DEBUG__", "-1"},
        {CORE_OPT_LANG, DIALECT_QB, "__ZV_LANG__", "$\"qb\""},
        {CORE_OPT_BACKEND, CORE_BACKEND_GAS64, "__ZV_BACKEND__", "$\"gas64\""},
        {CORE_OPT_BACKEND, CORE_BACKEND_GAS64, "__ZV_GCC__", "0"},
        {CORE_OPT_FPU, 1, "__ZV_FPU__", "$\"sse\""},
        {CORE_OPT_FPU, 7, "__ZV_FPU__", "$\"\""},
        {CORE_OPT_FPMODE, 1, "__ZV_FPMODE__", "$\"fast\""},
        {CORE_OPT_FPMODE, 2, "__ZV_FPMODE__", "$\"\""},
        {CORE_OPT_GUI, 1, "__ZV_GUI__", "-1"},
        {CORE_OPT_OPTLEVEL, 3, "__ZV_OPTIMIZE__", "3"},
        {CORE_OPT_ASMSYNTAX, 1, "__ZV_ASM__", "$\"att\""},
        {CORE_OPT_ASMSYNTAX, 2, "__ZV_ASM__", "$\"\""},
    };
    for (const auto& c : cases) {
        // The old value is restored after the check, so a row starts from the defaults and not
        // from the row before it. EXPECT does not leave the loop on a mismatch, so the restore
        // below still runs.
        int64_t old = core_GetOption(c.option);
        core_SetOption(c.option, c.value);
        EXPECT_EQ(expansion(c.name), c.expansion) << c.name << " with " << c.value;
        core_SetOption(c.option, old);
    }
}

// The define is a bit mask with one bit for each option set. The first row's two options give 512
// + 1 = 513, the second's seven give 512 + 256 + 16 + 8 + 4 + 2 + 1 = 799, and the third's three
// give 128 + 64 + 32 = 224.
TEST_F(PpBuiltin, ErrorMaskOfTheErrorCheckingOptions) {
    struct {
        std::vector<CORE_OPT> options;   // as "-e", "-exx" and "-g" set them
        const char* mask;
    } const cases[] = {
        {{CORE_OPT_ERRCHECK, CORE_OPT_UNWINDINFO}, "513"},
        {{CORE_OPT_ERRCHECK, CORE_OPT_RESUMEERR, CORE_OPT_EXTRAERRCHECK, CORE_OPT_ERRLOCATION,
          CORE_OPT_ARRAYBOUNDCHECK, CORE_OPT_NULLPTRCHECK, CORE_OPT_UNWINDINFO},
         "799"},
        {{CORE_OPT_DEBUG, CORE_OPT_DEBUGINFO, CORE_OPT_ASSERT}, "224"},
    };
    for (const auto& c : cases) {
        for (CORE_OPT o : c.options) core_SetOption(o, -1);
        EXPECT_EQ(expansion("__ZV_ERR__"), c.mask);
        // Back to 0, the state in which the mask is 0 by default. Left set, the bits of the second
        // row would be added to the third, giving 799 + 224 = 1023 in place of 224.
        for (CORE_OPT o : c.options) core_SetOption(o, 0);
    }
}

// ---- build date -------------------------------------------------------------------------------------

TEST_F(PpBuiltin, SourceDateEpochFixesDateAndTime) {
    // The epoch counts seconds from 1970-01-01 in UTC. 1697198709 is 19643 full days and 43509
    // seconds, and 43509 is 12 hours, 5 minutes and 9 seconds. The other rows are edges: the
    // origin, blanks around the number, the leap day of a century year, and the last second with a
    // four-digit year.
    struct {
        const char* epoch;
        const char* date;
        const char* iso;
        const char* time;
    } const cases[] = {
        {"0", "$\"01-01-1970\"", "$\"1970-01-01\"", "$\"00:00:00\""},
        {"  86400 ", "$\"01-02-1970\"", "$\"1970-01-02\"", "$\"00:00:00\""},
        {"1697198709", "$\"10-13-2023\"", "$\"2023-10-13\"", "$\"12:05:09\""},
        {"951782400", "$\"02-29-2000\"", "$\"2000-02-29\"", "$\"00:00:00\""},
        {"253402300799", "$\"12-31-9999\"", "$\"9999-12-31\"", "$\"23:59:59\""},
    };
    for (const auto& c : cases) {
        // The last argument makes setenv replace an existing value. With 0 there, every round
        // after the first would keep the epoch "0".
        setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
        // The variable is read once and then remembered, so without this reset the second row
        // would still expand to the date of the first.
        def_ResetSourceDate();
        EXPECT_EQ(expansion("__DATE__"), c.date) << c.epoch;
        EXPECT_EQ(expansion("__DATE_ISO__"), c.iso) << c.epoch;
        EXPECT_EQ(expansion("__TIME__"), c.time) << c.epoch;
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(PpBuiltin, MalformedSourceDateEpochIsReportedOnceAndTheClockUsed) {
    setenv("SOURCE_DATE_EPOCH", "12a", 1);
    def_ResetSourceDate();
    // The first expansion reads the variable, finds it malformed and reports it. The text is kept
    // so that a failure can print the real date next to its shape.
    std::string date = expansion("__DATE__");
    EXPECT_EQ(digitsAs9(date), "$\"99-99-9999\"") << date;
    EXPECT_EQ(digitsAs9(expansion("__TIME__")), "$\"99:99:99\"");
    // One message, although __DATE__ and __TIME__ were both expanded by now. The line is 1 because
    // expansion() does not consume the line end.
    EXPECT_EQ(errors(), "call.bas(1) error 328: Malformed SOURCE_DATE_EPOCH environment variable\n");
    // read once per run: a later module does not read it again
    setenv("SOURCE_DATE_EPOCH", "0", 1);
    // There is deliberately no def_ResetSourceDate before this. If the variable were read again,
    // its new value 0 would give 1970-01-01.
    EXPECT_NE(expansion("__DATE_ISO__"), "$\"1970-01-01\"");
}

// An empty variable counts as unset and not as malformed: no error is expected, although
// def_IsValidEpoch refuses "". The empty text therefore has to be sorted out before the validity
// check.
TEST_F(PpBuiltin, UnsetOrEmptySourceDateEpochUsesTheClock) {
    for (bool empty : {false, true}) {
        if (empty) setenv("SOURCE_DATE_EPOCH", "", 1);
        else unsetenv("SOURCE_DATE_EPOCH");
        // Needed in both rounds: what the first one found out would otherwise be kept, and the
        // empty value of the second would not be looked at.
        def_ResetSourceDate();
        std::string iso = expansion("__DATE_ISO__");
        EXPECT_EQ(digitsAs9(iso), "$\"9999-99-99\"") << iso;
    }
    EXPECT_EQ(errors(), "");
}

// Valid is a run of digits, with blanks or tabs allowed around it but not inside, and a value up
// to 253402300799. Signs and points are refused. Leading zeros do not count against the size, so a
// long text can still be 12. 18446744073709551617 is 2^64 + 1 and would pass as 1 if the sum
// wrapped around in 64 bits.
TEST(DefEpoch, Validity) {
    struct {
        const char* text;
        bool valid;
    } const cases[] = {
        {"0", true},
        {"253402300799", true},
        {" \t86400\t ", true},
        {"00000000000000000000000000012", true},
        {"253402300800", false},
        {"99999999999999999999999999999", false},   // far beyond 64 bits: no wrap into range
        {"18446744073709551617", false},
        {"12a", false},
        {"-5", false},
        {"+5", false},
        {"1.5", false},
        {"1 2", false},
        {"", false},
        {"   ", false},
    };
    // The text is printed between quotes, so that blanks and the empty text can be seen in a
    // failure.
    for (const auto& c : cases) EXPECT_EQ(def_IsValidEpoch(c.text), c.valid) << "'" << c.text << "'";
}

TEST(DefEpoch, SerialsAndFormats) {
    // A serial counts days, with the time of day as the fraction. 1970-01-01 is day 25569, and two
    // days later is 25571. Whole days are exact in a double, so comparing with == is sound here.
    EXPECT_EQ(def_EpochToSerial(0), 25569.0);
    EXPECT_EQ(def_EpochToSerial(86400 * 2), 25571.0);
    // 7:05:09 is 25509 seconds, about 0.2952 of a day. In the formats "nn" is the minutes and "mm"
    // the month, so the two cannot be swapped.
    double t = def_EpochToSerial(7 * 3600 + 5 * 60 + 9);
    EXPECT_EQ(def_FormatSerial(t, "hh:nn:ss"), "07:05:09");
    EXPECT_EQ(def_FormatSerial(t, "mm-dd-yyyy"), "01-01-1970");
    EXPECT_EQ(def_FormatSerial(t, "yyyy-mm-dd"), "1970-01-01");
    // the day of the serial's origin, and just before midnight
    EXPECT_EQ(def_FormatSerial(0, "yyyy-mm-dd"), "1899-12-30");
    // 86399 seconds is about 0.99999 of a day. Rounding while the fraction is split must not carry
    // it into 00:00:00 of the next day.
    EXPECT_EQ(def_FormatSerial(def_EpochToSerial(86399), "hh:nn:ss"), "23:59:59");
}

// ---- targets ------------------------------------------------------------------------------------------

struct TargetCase {
    // Used as the test's name, so it must be unique in the table and free of blanks and
    // punctuation.
    const char* name;
    int64_t os;
    int64_t cpu;
    // Names that must exist for this target. Neither this list nor the next one is complete:
    // defines in neither are not checked.
    std::vector<const char*> defined;
    std::vector<const char*> undefined;
};

// Built on CoreFixture and not on PpFixture, because the test has to choose the target before it
// starts the module itself.
class PpBuiltinTarget : public CoreFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PpBuiltinTarget, Defines) {
    const TargetCase& c = GetParam();
    // Target and CPU must be set before core_BeginModule, which creates the defines for them. Set
    // afterwards, they would leave the defines of the earlier target in place.
    core_SetOption(CORE_OPT_TARGETOS, c.os);
    core_SetOption(CORE_OPT_CPU, c.cpu);
    core_BeginModule(true, "", 1);
    // The lookup asks for the define class, so a symbol of another kind with the same name would
    // not count. EXPECT lets the loop go on, and one run lists all the wrong names of a target.
    for (const char* name : c.defined)
        EXPECT_NE(sym_LookupByClass(&symCtx.globalNs, name, SYMBOL_CLASS_DEFINE, false, false), nullptr) << name;
    for (const char* name : c.undefined)
        EXPECT_EQ(sym_LookupByClass(&symCtx.globalNs, name, SYMBOL_CLASS_DEFINE, false, false), nullptr) << name;
    core_EndModule();
}

// The rows cover where the families part: Windows, DOS and Xbox have __ZV_PCOS__ and not
// __ZV_UNIX__, while Cygwin is the other way round. Js also counts as Linux but has no CPU define
// from its list. 64-bit and byte order go with the CPU: powerpc is big-endian and 32-bit,
// powerpc64le is neither.
INSTANTIATE_TEST_SUITE_P(
    Table, PpBuiltinTarget,
    ::testing::Values(
        TargetCase{"Win32", TARGET_OS_WIN32, TARGET_CPU_686, {"__ZV_WIN32__", "__ZV_PCOS__", "__ZV_X86__", "__ZV_ASM__"},
                   {"__ZV_UNIX__", "__ZV_64BIT__", "__ZV_LINUX__"}},
        TargetCase{"Win64", TARGET_OS_WIN32, TARGET_CPU_X86_64, {"__ZV_WIN32__", "__ZV_PCOS__", "__ZV_64BIT__"},
                   {"__ZV_UNIX__"}},
        TargetCase{"Dos", TARGET_OS_DOS, TARGET_CPU_386, {"__ZV_DOS__", "__ZV_PCOS__"}, {"__ZV_UNIX__"}},
        TargetCase{"Xbox", TARGET_OS_XBOX, TARGET_CPU_686, {"__ZV_XBOX__", "__ZV_PCOS__"}, {"__ZV_UNIX__"}},
        TargetCase{"Cygwin", TARGET_OS_CYGWIN, TARGET_CPU_686, {"__ZV_CYGWIN__", "__ZV_UNIX__"}, {"__ZV_PCOS__"}},
        TargetCase{"Js", TARGET_OS_JS, TARGET_CPU_ASMJS, {"__ZV_JS__", "__ZV_LINUX__", "__ZV_UNIX__"},
                   {"__ZV_X86__", "__ZV_ARM__", "__ZV_PPC__", "__ZV_ASM__", "__ZV_64BIT__"}},
        TargetCase{"LinuxAarch64", TARGET_OS_LINUX, TARGET_CPU_AARCH64, {"__ZV_ARM__", "__ZV_64BIT__"},
                   {"__ZV_X86__", "__ZV_ASM__", "__ZV_BIGENDIAN__"}},
        TargetCase{"LinuxArm", TARGET_OS_LINUX, TARGET_CPU_ARMV7A, {"__ZV_ARM__"}, {"__ZV_64BIT__"}},
        TargetCase{"LinuxPowerpc", TARGET_OS_LINUX, TARGET_CPU_POWERPC, {"__ZV_PPC__", "__ZV_BIGENDIAN__"},
                   {"__ZV_64BIT__", "__ZV_X86__"}},
        TargetCase{"LinuxPowerpc64le", TARGET_OS_LINUX, TARGET_CPU_POWERPC64LE, {"__ZV_PPC__", "__ZV_64BIT__"},
                   {"__ZV_BIGENDIAN__"}},
        TargetCase{"Darwin", TARGET_OS_DARWIN, TARGET_CPU_X86_64, {"__ZV_DARWIN__", "__ZV_UNIX__"}, {"__ZV_LINUX__"}},
        TargetCase{"Freebsd", TARGET_OS_FREEBSD, TARGET_CPU_X86_64, {"__ZV_FREEBSD__"}, {}},
        TargetCase{"Dragonfly", TARGET_OS_DRAGONFLY, TARGET_CPU_X86_64, {"__ZV_DRAGONFLY__"}, {}},
        TargetCase{"Solaris", TARGET_OS_SOLARIS, TARGET_CPU_X86_64, {"__ZV_SOLARIS__"}, {}},
        TargetCase{"Openbsd", TARGET_OS_OPENBSD, TARGET_CPU_X86_64, {"__ZV_OPENBSD__"}, {}},
        TargetCase{"Netbsd", TARGET_OS_NETBSD, TARGET_CPU_X86_64, {"__ZV_NETBSD__"}, {}}),
    [](const ::testing::TestParamInfo<TargetCase>& p) { return std::string(p.param.name); });

class PpBuiltinModule : public CoreFixture {};

TEST_F(PpBuiltinModule, MainDefineOnlyInTheMainModule) {
    // The module that is not the main one runs first, so __ZV_MAIN__ cannot be a leftover of the
    // main one when it is looked up.
    core_BeginModule(false, "", 2);
    EXPECT_EQ(sym_LookupByClass(&symCtx.globalNs, "__ZV_MAIN__", SYMBOL_CLASS_DEFINE, false, false), nullptr);
    core_EndModule();
    core_BeginModule(true, "", 1);
    EXPECT_NE(sym_LookupByClass(&symCtx.globalNs, "__ZV_MAIN__", SYMBOL_CLASS_DEFINE, false, false), nullptr);
    core_EndModule();
}

TEST_F(PpBuiltinModule, SseAndVectorizeAreDecidedAtTheModuleStart) {
    // Both options are set before the module starts, since the defines are made from them at that
    // point.
    core_SetOption(CORE_OPT_FPU, 1);
    core_SetOption(CORE_OPT_VECTORIZE, 2);
    core_BeginModule(true, "", 1);
    EXPECT_NE(sym_LookupByClass(&symCtx.globalNs, "__ZV_SSE__", SYMBOL_CLASS_DEFINE, false, false), nullptr);
    SYMBOL* v = sym_LookupByClass(&symCtx.globalNs, "__ZV_VECTORIZE__", SYMBOL_CLASS_DEFINE, false, false);
    // An ASSERT, since v is dereferenced below.
    ASSERT_NE(v, nullptr);
    // The level is stored as the define's text, and no value callback is set that could compute it
    // at expansion. This sets it apart from defines such as __LINE__, which follow a later change.
    EXPECT_STREQ(v->def.text, "2");
    EXPECT_EQ(v->def.valueCb, nullptr);
    core_EndModule();
}

}  // namespace
