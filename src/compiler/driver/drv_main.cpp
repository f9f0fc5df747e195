// The driver's record, the build loop and the one way out of the program.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "backend/backends.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/module.hpp"
#include "core/restart.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "driver/drv.hpp"
#include "symbols/symbols.hpp"

// Holds the state shared by the driver's steps and runs a build from the arguments to the exit
// code. drv_Main connects the layers and initialises this record before it parses options, then
// compiles the modules again and again until no restart is requested. After that it goes through
// the C compiler, assembler, resource compiler and archiver or linker, leaving at the stop point
// the options chose. It ends through drv_Exit, which removes temporary files and does not let a
// run with a reported error end as a success.
DRV_CONTEXT drvCtx;

// Hands the lower layers pointers to functions and queries of the backend, parser, lexer and
// symbol layers. This must happen before anything is compiled, since the core reaches the parser
// and the backends through these hooks.
void drv_ConnectLayers() {
    core_SetModuleHooks(
        {.backendTable = backend_ModuleTable, .fileLoop = parser_ParseFile, .backendName = backend_Name});
    err_SetLexerQueries(&lexErrorQueries);
    err_SetSymbolQueries(&symErrorQueries);
}

// The choices start at -1 for "not given", because 0 is a valid result: "-asm intel" stores 0.
void drv_Init() {
    drvCtx.backendChoice = -1;
    drvCtx.cpuChoice = -1;
    drvCtx.asmSyntaxChoice = -1;
    drvCtx.pendingOption = -1;
    hash_StrSetInit(&drvCtx.tempFiles, 16);
    hash_StrSetInit(&drvCtx.libs, 16);
    hash_StrSetInit(&drvCtx.libPaths, 16);
    hash_StrSetInit(&drvCtx.excludedLibs, 16);
    hash_StrSetInit(&drvCtx.srcLibs, 32);
    hash_StrSetInit(&drvCtx.srcLibPaths, 32);
    // The hook walks tempFiles, so that set has to be initialised before the hook is installed.
    mem_SetExitHook(drv_DeleteTempFiles);
    core_SetDefaults();
    core_ForgetFilesRead();
    core_SetCmdLineHandler([](const std::string& text) { drv_ProcessArgString(text, true); });
    drvCtx.strip = true;
    // Copies the default dialect, so it has to follow core_SetDefaults.
    drvCtx.cmdlineDialect = core_GetOption(CORE_OPT_LANG);
    drvCtx.printQuery = DRV_PRINT_NONE;
}

// The list must name the same six sets that drv_Init sets up.
void drv_End() {
    for (STRING_SET* set : {&drvCtx.tempFiles, &drvCtx.libs, &drvCtx.libPaths, &drvCtx.excludedLibs, &drvCtx.srcLibs,
                            &drvCtx.srcLibPaths})
        hash_StrSetEnd(set);
}

// Can run more than once, from drv_Exit and from the exit hook: the results of unlink are ignored,
// so a name whose file is gone or was not yet created does no harm.
void drv_DeleteTempFiles() {
    for (STRING_SET_NODE* n = hash_StrSetFirst(&drvCtx.tempFiles); n; n = hash_StrSetNext(n))
        if (n->s.length) unlink(zvstr_Text(&n->s));
    drv_RemoveTempDir();
}

void drv_Exit(int code) {
    // A run that reported an error never ends as a success.
    if (code == 0 && drvCtx.errorReported) code = 1;
    drv_DeleteTempFiles();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}

void drv_AddTempFile(const std::string& name) { hash_StrSetAdd(&drvCtx.tempFiles, name.c_str(), 0); }

void drv_RemoveTempFile(const std::string& name) { hash_StrSetDelete(&drvCtx.tempFiles, name.c_str()); }

// The pointer refers to the entry inside objectFiles, so the object can be renamed through it
// later. It is usable only as long as the container does not move its elements.
std::string* drv_AddObjectFile(const std::string& name) {
    drvCtx.objectFiles.push_back(name);
    return &drvCtx.objectFiles.back();
}

void drv_AddModule(const std::string& name) {
    drvCtx.modules.emplace_back();
    drv_InitModule(&drvCtx.modules.back(), name, false);
}

void drv_ReportError(int64_t number, const std::string& detail, int flags) {
    // Hidden output belongs to a pass that is thrown away; that pass reports again.
    if (!err_IsHidden()) drvCtx.errorReported = true;
    err_ReportEx(number, detail.c_str(), -1, flags);
}

namespace {

bool drv_HasInputs() {
    return !drvCtx.modules.empty() || !drvCtx.objectFiles.empty() || hash_StrSetFirst(&drvCtx.libs) ||
           !drvCtx.libraryFiles.empty();
}

void drv_PrintLine(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
}

[[noreturn]] void drv_AnswerPrintQuery(bool hasInputs) {
    switch (drvCtx.printQuery) {
        case DRV_PRINT_HOST: drv_PrintLine(core_GetHostName()); break;
        case DRV_PRINT_TARGET: drv_PrintLine(core_GetTargetName()); break;
        case DRV_PRINT_X:
            // The output name can depend on the main module, so that is chosen first; without
            // inputs there is none to choose.
            if (hasInputs) drv_ChooseMainModule();
            drv_SetOutputName();
            drv_PrintLine(drvCtx.outName);
            break;
        case DRV_PRINT_ZVLIBDIR: drv_PrintLine(drvCtx.libDir); break;
        default: drv_PrintLine(""); break;  // sha-1: no source revision is recorded
    }
    drv_Exit(0);
}

}  // namespace

void drv_Main(int argc, char** argv) {
    // memory that std::string and the containers cannot get ends the run the
    // way the compiler's own allocations do: message, temporaries deleted, exit 4
    std::set_new_handler([] { mem_OutOfMemory(); });
    drv_ConnectLayers();
    drv_Init();
    if (argc <= 1) {
        drv_PrintUsage(false);
        drv_Exit(1);
    }
    drv_ParseArgs(argc, argv);
    drv_FinishOptions();
    if (drvCtx.version) {
        drv_PrintVersion(drvCtx.verbose);
        drv_Exit(0);
    }
    if (drvCtx.verbose) {
        // Marks the version as shown, so that a -version option met later in a source does not
        // print it a second time.
        drvCtx.version = true;
        drv_PrintVersion(false);
    }
    if (drvCtx.help) {
        drv_PrintUsage(drvCtx.verbose);
        drv_Exit(1);
    }

    // Each round sets up prefix, paths and include directory anew, because options in the source
    // may have changed what they depend on.
    for (;;) {
        drv_SetupPrefix();
        drv_SetupPaths();
        if (drvCtx.verbose) drv_PrintTarget();
        core_AddIncludePath(drvCtx.incDir.c_str());
        bool hasInputs = drv_HasInputs();
        // Answered before the check for missing inputs, so that a query such as "-print host"
        // works without any file.
        if (drvCtx.printQuery != DRV_PRINT_NONE) drv_AnswerPrintQuery(hasInputs);
        drv_ChooseMainModule();
        if (!hasInputs) {
            drv_PrintUsage(drvCtx.verbose);
            drv_Exit(1);
        }
        drv_CompileModules();
        if (!core_IsRestartRequested()) break;
        core_BeginRestart(CORE_RESTART_FULL);
        // drv_ReportError does not record errors while output is hidden. Without this call a
        // failure in the next round could go unrecorded and drv_Exit would keep the code 0.
        err_Unhide();
        drv_FinishOptions();
        if (drvCtx.verbose) drv_PrintLine("Restarting zvc ...");
    }

    if (!drv_CompileIcon()) drv_Exit(1);
    // From here on the stop points are tested in the order of the build steps, each right after
    // the last step it still allows.
    if (drvCtx.stopAfterModules) drv_Exit(0);
    if (backend_Current().tool != BACKEND_TOOL_NONE) drv_RunCCompilerAll();
    if (drvCtx.stopAfterCCompile) drv_Exit(0);
    drv_RunAssemblerAll();
    drv_RunResourceCompilerAll();
    drv_AssembleIcon();
    if (core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_OBJECT) drv_Exit(0);
    drv_AddDefaultLibPaths();
    if (core_GetOption(CORE_OPT_OBJINFO) && !core_IsCrossCompiling()) drv_ApplyObjInfo();
    if (core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_STATICLIB) drv_Exit(drv_Archive() ? 0 : 1);
    if (!drvCtx.noDefLibs) drv_AddDefaultLibs();
    // Runs after the default libraries were added, so that -nolib can take those out as well.
    drv_RemoveExcludedLibs();
    drv_Exit(drv_Link() ? 0 : 1);
}
