// The options record: numbered options with their defaults and side effects.
#include <initializer_list>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/restart.hpp"

// Holds the coreEnv record that the compiler's phases share and keeps the fields derived from its
// options in step with them. core_SetDefaults comes first, as it also makes the command-line
// lists; later changes go through core_SetOption, which derives the dependent fields again. A
// directive in the source uses core_ChangeOptionInSource, where a new language takes effect by
// restarting the pass, since the text before it was read under the old dialect.
CORE_ENV coreEnv;

namespace {

// A negative value asks for the default and only fills a size that is still 0: 2097152 on a 64-bit
// target, else 1048576. Other values are raised to a minimum, so 1000 becomes 65536 or 32768. The
// CPU must be chosen first, because changing it later does not adjust the stored size.
void applyStackSize(int64_t value) {
    int64_t& stored = coreEnv.opt[CORE_OPT_STACKSIZE];
    bool is64 = core_IsTarget64Bit();
    if (value < 0) {
        if (stored == 0) stored = is64 ? 2097152 : 1048576;
        return;
    }
    int64_t least = is64 ? 0x10000 : 0x8000;
    stored = value < least ? least : value;
}

}  // namespace

void core_SetDefaults() {
    // the command-line lists start empty; a second call frees the old ones first
    static bool listsMade = false;
    for (STRING_LIST* l : {&coreEnv.defines, &coreEnv.preIncludes, &coreEnv.includeDirs}) {
        if (listsMade) list_EndStringList(l);
        list_InitStringList(l, 256);
    }
    listsMade = true;
    struct Default {
        CORE_OPT number;
        int64_t value;
    };
    static const Default defaults[] = {
        {CORE_OPT_OUTTYPE, CORE_OUTTYPE_EXECUTABLE}, {CORE_OPT_PPONLY, 0},
        {CORE_OPT_BACKEND, CORE_BACKEND_GCC}, {CORE_OPT_TARGETOS, TARGET_OS_LINUX},
        {CORE_OPT_CPU, TARGET_CPU_X86_64}, {CORE_OPT_FPU, 0}, {CORE_OPT_FPMODE, 0},
        {CORE_OPT_VECTORIZE, 0}, {CORE_OPT_OPTLEVEL, 0}, {CORE_OPT_ASMSYNTAX, 0},
        {CORE_OPT_LANG, DIALECT_ZV}, {CORE_OPT_FORCELANG, 0}, {CORE_OPT_RESTARTLANG, -1},
        {CORE_OPT_DEBUG, 0}, {CORE_OPT_DEBUGINFO, 0}, {CORE_OPT_ASSERT, 0},
        {CORE_OPT_ERRCHECK, 0}, {CORE_OPT_RESUMEERR, 0}, {CORE_OPT_EXTRAERRCHECK, 0},
        {CORE_OPT_ERRLOCATION, 0}, {CORE_OPT_NULLPTRCHECK, 0}, {CORE_OPT_UNWINDINFO, 0},
        {CORE_OPT_ARRAYBOUNDCHECK, 0}, {CORE_OPT_PROFILE, 0}, {CORE_OPT_WARNLEVEL, 1},
        {CORE_OPT_SHOWERRLINE, -1}, {CORE_OPT_MAXERRORS, 10}, {CORE_OPT_WARNFLAGS, 0},
        {CORE_OPT_GOSUBSETJMP, 0}, {CORE_OPT_EXPORT, 0}, {CORE_OPT_MSBITFIELDS, 0},
        {CORE_OPT_MULTITHREADED, 0}, {CORE_OPT_GFXLIB, 0}, {CORE_OPT_PIC, 0},
        {CORE_OPT_STACKSIZE, 0}, {CORE_OPT_OBJINFO, -1}, {CORE_OPT_SHOWINCLUDES, 0},
        {CORE_OPT_GUI, 0}, {CORE_OPT_NOCMDLINE, 0}, {CORE_OPT_RETINFLTS, 0},
    };
    // options 29 to 32 keep the value they have
    for (const Default& d : defaults) coreEnv.opt[d.number] = d.value;
    coreEnv.restartRequested = coreEnv.restartPending = coreEnv.restartServed = coreEnv.restartCount = 0;
    coreEnv.moduleNumber = 0;
    coreEnv.noPeephole = false;
    // The table was written straight into the record, past core_SetOption, so the derived fields
    // have to be brought up to date by hand.
    core_ApplyDialect();
    core_ApplyTarget();
}

// A number outside the record is ignored without a message.
void core_SetOption(int64_t number, int64_t value) {
    if (number < 0 || number >= CORE_OPT_COUNT) return;
    if (number == CORE_OPT_STACKSIZE) {
        applyStackSize(value);
        return;
    }
    // Stored before the switch, because the Apply functions read the option back from the record.
    coreEnv.opt[number] = value;
    // The CPU needs no case here: its properties are looked up from the option at each question.
    switch (number) {
        case CORE_OPT_TARGETOS:
        case CORE_OPT_RETINFLTS: core_ApplyTarget(); break;
        case CORE_OPT_LANG: core_ApplyDialect(); break;
        default: break;
    }
}

// The three lists are made by core_SetDefaults, and calling that again empties them, so additions
// must follow it.
ZVSTRING* core_AddDefine(const char* text) { return list_AddString(&coreEnv.defines, text); }
ZVSTRING* core_AddPreInclude(const char* name) { return list_AddString(&coreEnv.preIncludes, name); }
ZVSTRING* core_AddIncludePath(const char* dir) { return list_AddString(&coreEnv.includeDirs, dir); }

namespace {

CORE_CMDLINE_HANDLER cmdLineHandler = nullptr;

}  // namespace

void core_SetCmdLineHandler(CORE_CMDLINE_HANDLER handler) { cmdLineHandler = handler; }

void core_ProcessCmdLineOptions(const std::string& text) {
    if (cmdLineHandler) cmdLineHandler(text);
}

void core_ChangeOptionInSource(int64_t number, int64_t value) {
    if (number != CORE_OPT_LANG && number != CORE_OPT_MSBITFIELDS) {
        err_ReportEx(21, "core_ChangeOptionInSource", 0, ERR_FLAG_COMMA);
        return;
    }
    if (number == CORE_OPT_MSBITFIELDS) {
        core_SetOption(number, value);
        return;
    }
    // This ends the repetition: after a restart for qb, the same directive finds qb already set
    // and does nothing.
    if (value == core_GetOption(CORE_OPT_LANG)) return;
    // the pass is given up for a restart already: a directive the lexer still
    // meets on its way out changes nothing
    if (coreEnv.restartPending & CORE_RESTART_OPTION) return;
    if (coreEnv.scopeDepth != 0) {
        // Error 61 is for a directive inside a procedure, 96 for one in a nested block at module
        // level.
        err_Report(coreEnv.currentProc != coreEnv.mainProc ? 61 : 96);
        return;
    }
    if (core_GetOption(CORE_OPT_FORCELANG)) {
        err_ReportWarning(30);
        return;
    }
    // A second, different language in the same source gets a warning, otherwise two directives
    // could restart each other endlessly.
    if (coreEnv.restartServed & CORE_RESTART_OPTION) {
        err_ReportWarning(31);
        return;
    }
    // The language is stored now so that the next pass starts with it. The commit makes the
    // restart pending, which turns core_CanContinue false and winds up this pass.
    core_SetOption(CORE_OPT_LANG, value);
    core_RequestRestart(CORE_RESTART_OPTION);
    core_CommitRestart(CORE_RESTART_OPTION);
    err_Hide();
}
