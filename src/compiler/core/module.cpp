// The module compile sequence: every phase started in its order, one source
// file compiled into the code generator's output, the phases ended again.
#include "core/module.hpp"

#include "ast/ast.hpp"
#include "ast/ir.hpp"
#include "core/core.hpp"
#include "core/ctinf.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/mainproc.hpp"
#include "core/restart.hpp"
#include "core/util.hpp"
#include "lexer/def.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/symbols.hpp"

namespace {

// Brings the compiler's shared state up for one module, compiles one source file and takes the
// state down again. The phases work on coreEnv and parserCtx instead of passing values along, so
// calls must run core_BeginModule, core_CompileModule, core_EndModule. core_SetLibLists and
// core_GetLibLists belong between the first and the last, since the library sets exist only then.
// The code generator's table and the parser are reached through moduleHooks, which must be
// installed before a module begins.
CORE_MODULE_HOOKS moduleHooks;

// Fills the eight literal types from the dialect and the CPU width, so both options must be final
// before it runs. Outside qb, entries 5 and 6 are INTEGER and UINTEGER on a 64-bit target but
// LONGINT and ULONGINT on a 32-bit one. The qb list is the same for every CPU.
void setLiteralTypes() {
    DTYPE* lt = coreEnv.literalTypes;
    if (core_GetOption(CORE_OPT_LANG) == DIALECT_QB) {
        const DTYPE qb[8] = {DTYPE_BASE_SHORT, DTYPE_BASE_SHORT, DTYPE_BASE_USHORT, DTYPE_BASE_LONG,
                             DTYPE_BASE_ULONG, DTYPE_BASE_LONGINT, DTYPE_BASE_ULONGINT, DTYPE_BASE_SINGLE};
        for (int i = 0; i < 8; ++i) lt[i] = qb[i];
        return;
    }
    bool is64 = core_IsTarget64Bit();
    const DTYPE other[8] = {DTYPE_BASE_INTEGER, DTYPE_BASE_INTEGER, DTYPE_BASE_UINTEGER,
                            DTYPE_BASE_INTEGER, DTYPE_BASE_UINTEGER,
                            is64 ? DTYPE_BASE_INTEGER : DTYPE_BASE_LONGINT,
                            is64 ? DTYPE_BASE_UINTEGER : DTYPE_BASE_ULONGINT, DTYPE_BASE_DOUBLE};
    for (int i = 0; i < 8; ++i) lt[i] = other[i];
}

bool symbolUnderscoreFor(int64_t os) {
    switch (os) {
        case TARGET_OS_DOS:
        case TARGET_OS_XBOX:
        case TARGET_OS_DARWIN: return true;
        // The Windows targets decide by CPU width: win32 with a 686 gives true, win32 with x86-64
        // gives false.
        case TARGET_OS_WIN32:
        case TARGET_OS_CYGWIN: return !core_IsTarget64Bit();
        default: return false;
    }
}

// Writes the "-pp" text, unless the file of that name is one the run read.
void closePpOutput(const std::string& ppName) {
    // This can be asked only after the module has been read, because an #include met late may name
    // the same file as the output.
    if (core_IsFileRead(ppName)) {
        core_FileDiscard(coreEnv.ppFileNum);
        err_ReportEx(26, ppName.c_str(), -1, ERR_FLAG_COMMA | ERR_FLAG_QUOTE, " (an input file would be overwritten)");
    } else if (!core_FileClose(coreEnv.ppFileNum)) {
        err_ReportEx(26, ppName.c_str(), -1, ERR_FLAG_COMMA);
    }
}

void closeSource() {
    if (coreEnv.fileNum > 0) core_FileClose(coreEnv.fileNum);
    // Zero marks the source as closed, so a second call does nothing.
    coreEnv.fileNum = 0;
}

}  // namespace

void core_SetModuleHooks(const CORE_MODULE_HOOKS& hooks) { moduleHooks = hooks; }

const CORE_MODULE_HOOKS& core_GetModuleHooks() { return moduleHooks; }

void core_RunFileLoop() {
    if (moduleHooks.fileLoop) moduleHooks.fileLoop();
}

void core_BeginModule(bool isMain, const std::string& entryName, int64_t moduleNumber) {
    hash_StrSetInit(&coreEnv.inclibs, 5);
    hash_StrSetInit(&coreEnv.libpaths, 5);

    // A pending bit left from an earlier pass would make core_CanContinue false and stop this
    // module before its first statement.
    coreEnv.restartRequested = 0;
    coreEnv.restartPending = 0;
    // Only these two bits are dropped. A served module or full restart stays on record, because
    // core_IsRestartRequested refuses another while either is set, and that is what ends the
    // repetition.
    coreEnv.restartServed &= ~(CORE_RESTART_OPTION | CORE_RESTART_RTL);

    core_IncludeInit();
    coreEnv.includeDepth = 0;
    coreEnv.mainProc = nullptr;

    coreEnv.entryName = entryName;
    coreEnv.moduleNumber = moduleNumber;

    coreEnv.optExplicit = core_GetOption(CORE_OPT_LANG) == DIALECT_ZV;
    // The dialect may have changed since the last module, so everything derived from it is worked
    // out again here.
    setLiteralTypes();
    coreEnv.optParamMode = SYM_PARAM_MODE_BYREF;
    coreEnv.optProcPublic = true;
    coreEnv.optEscape = false;
    coreEnv.optDynamic = false;
    coreEnv.optBase = 0;
    coreEnv.optGosub = core_GetOption(CORE_OPT_LANG) == DIALECT_QB;
    coreEnv.ctInfoBegun = false;

    coreEnv.symbolUnderscore = symbolUnderscoreFor(core_GetOption(CORE_OPT_TARGETOS));
    coreEnv.pointerSize = 0;

    parser_Init();
    sym_Init(isMain);
    err_Init();
    ast_Init();
    ir_Init(moduleHooks.backendTable ? moduleHooks.backendTable() : nullptr);

    // wcharType was set by core_ApplyTarget. A pointer type is measured as a plain pointer, any
    // other by its base type. Win32 has USHORT, two bytes long, which gives class 2; linux has
    // ULONG, which gives 0.
    DTYPE wchar = coreEnv.wcharType;
    DTYPE row = dtype_IsPtr(wchar) ? DTYPE_BASE_POINTER : dtype_Base(wchar);
    coreEnv.wcharClass = sym_TypeLength(row, nullptr) == 2 ? 2 : 0;

    // These tables must exist before core_CompileModule, whose first steps put the source name
    // into the pool.
    hash_Init(&coreEnv.fileNamePool, 256, false);
    hash_Init(&coreEnv.moduleIncludes, 256, false);
    hash_Init(&coreEnv.onceIncludes, 256, false);
    stack_Init(&parserCtx.compoundStack, PARSER_COMPOUND_CHUNK, sizeof(COMPOUND_STMT), false);

    lex_Init(false, false);

    parser_ModuleInit();
    rtl_Init();
}

void core_EndModule() {
    rtl_End();
    parser_ModuleEnd();
    lex_End();
    stack_End(&parserCtx.compoundStack);
    hash_End(&coreEnv.fileNamePool);
    // the stored name lived in the pool; messages after the module name no file
    coreEnv.fileNameStored = nullptr;
    coreEnv.fileName.clear();
    hash_End(&coreEnv.onceIncludes);
    hash_End(&coreEnv.moduleIncludes);
    ir_End();
    ast_End();
    err_End();
    sym_End();
    core_IncludeEnd();
    // Whatever the module collected is lost here, so a caller that wants the libraries takes them
    // with core_GetLibLists first.
    hash_StrSetEnd(&coreEnv.inclibs);
    hash_StrSetEnd(&coreEnv.libpaths);
}

// Nothing is returned: a failure shows only as a reported error. Each early return after the
// source was opened closes it again.
void core_CompileModule(const std::string& srcName, const std::string& outName, const std::string& ppName,
                        bool isMain) {
    coreEnv.fileName = srcName;
    // The stored pointer refers to the pool's copy and stays valid until core_EndModule frees the
    // pool. With no table given, the main source is not entered as an include.
    coreEnv.fileNameStored = core_AddIncludedFile(nullptr, &coreEnv.fileNamePool, srcName);
    coreEnv.isMainModule = isMain;
    coreEnv.outFileName = outName;
    coreEnv.ppFileNum = 0;

    // Checked apart from opening, so that a missing file gets error 23 and one that exists but
    // cannot be opened gets error 26.
    if (!util_FileExists(srcName)) {
        err_ReportEx(23, srcName.c_str(), -1, ERR_FLAG_COMMA);
        return;
    }
    coreEnv.fileNum = core_FileOpen(srcName, CORE_FILEMODE_READ);
    if (coreEnv.fileNum == 0) {
        err_ReportEx(26, srcName.c_str(), -1, ERR_FLAG_COMMA);
        return;
    }
    if (core_GetOption(CORE_OPT_SHOWINCLUDES)) core_ShowInclude(0, util_RelativeToCurDir(srcName));
    coreEnv.fileEncoding = lex_DetectEncoding(coreEnv.fileNum);

    if (!ir_BeginOutput()) {
        err_ReportEx(26, outName.c_str(), -1, ERR_FLAG_COMMA);
        closeSource();
        return;
    }
    if (core_GetOption(CORE_OPT_PPONLY)) {
        // written when the module is done: a file the module reads may have
        // the same name, and no failure may leave half a file
        coreEnv.ppFileNum = core_FileOpen(ppName, CORE_FILEMODE_DEFER);
        if (coreEnv.ppFileNum == 0) {
            err_ReportEx(26, ppName.c_str(), -1, ERR_FLAG_COMMA);
            closeSource();
            return;
        }
    }

    core_MainProcBegin();
    // Symbols come before the pre-includes, so that those files can already test them, and both
    // come before the source itself.
    core_DefineCmdLineSymbols();
    core_ProcessPreIncludes();
    // A pre-include may use up the error limit or ask for a restart. The source is then not
    // parsed, but the main procedure and the output are still finished.
    if (core_CanContinue()) core_RunFileLoop();
    core_MainProcEnd();

    // This has to come before ir_FinishOutput, after which nothing more can be added to the
    // output.
    if (core_GetOption(CORE_OPT_OBJINFO) && !core_IsCrossCompiling() &&
        core_GetOption(CORE_OPT_OUTTYPE) == CORE_OUTTYPE_OBJECT)
        core_EmitCtInfo();
    ir_FinishOutput();

    if (coreEnv.ppFileNum > 0) closePpOutput(ppName);
    coreEnv.ppFileNum = 0;
    closeSource();

    // a procedure's labels first: the module level may have defined them since
    sym_ReportPendingLabels();
    // Skipped when the module stopped early, because a label that seems undefined may stand in the
    // part that was not parsed.
    if (core_CanContinue()) sym_CheckUndefinedLabels(sym_OwnSymTb(sym_GlobalNamespace())->head);
}

// Adds to the module's sets and removes nothing. core_GetLibLists likewise merges into the
// caller's sets, so they need not be empty but must be initialised.
void core_SetLibLists(const STRING_SET* libs, const STRING_SET* libPaths) {
    hash_StrSetAddAll(&coreEnv.inclibs, libs);
    hash_StrSetAddAll(&coreEnv.libpaths, libPaths);
}

void core_GetLibLists(STRING_SET* libs, STRING_SET* libPaths) {
    hash_StrSetAddAll(libs, &coreEnv.inclibs);
    hash_StrSetAddAll(libPaths, &coreEnv.libpaths);
}

void core_AddLibrary(const char* name) {
    if (!name) return;
    if (std::string(name) == "zvgfx?") {
        core_SetOption(CORE_OPT_GFXLIB, -1);
        return;
    }
    hash_StrSetAdd(&coreEnv.inclibs, name, 0);
}

void core_AddLibPath(const char* path) {
    if (!path) return;
    // With the trailing separator gone, "lib/" and "lib" become one entry in the set.
    hash_StrSetAdd(&coreEnv.libpaths, util_StripTrailingSeparator(path).c_str(), 0);
}

void core_DefineCmdLineSymbols() {
    for (auto* s = static_cast<ZVSTRING*>(list_Head(&coreEnv.defines)); s;
         s = static_cast<ZVSTRING*>(list_Next(s))) {
        std::string text = zvstr_Text(s);
        // Only the first "=" divides name and value: "A=B=3" defines A as "B=3". Both "A" and "A="
        // define A as "1".
        size_t eq = text.find('=');
        std::string name = text.substr(0, eq);
        bool noValue = eq == std::string::npos || eq + 1 == text.size();
        std::string value = noValue ? std::string(1, '1') : text.substr(eq + 1);
        def_AddText(name.c_str(), value.c_str(), static_cast<int64_t>(value.size()), false, nullptr, 0);
    }
}

void core_ProcessPreIncludes() {
    // The test is repeated before each file, so an error limit or restart reached in one keeps the
    // next from being opened.
    for (auto* s = static_cast<ZVSTRING*>(list_Head(&coreEnv.preIncludes)); s && core_CanContinue();
         s = static_cast<ZVSTRING*>(list_Next(s)))
        core_IncludeFile(zvstr_Text(s), true);
}
