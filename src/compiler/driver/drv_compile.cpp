// Per-module compilation through the compiler core, and the C compiler,
// assembler and resource compiler steps on the generated files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backend/backends.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/module.hpp"
#include "core/restart.hpp"
#include "core/util.hpp"
#include "driver/drv_steps.hpp"

namespace {

bool isX86Family(int64_t family) { return family == CPU_FAMILY_X86 || family == CPU_FAMILY_X86_64; }

void println(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
}

// The gcc arguments before the file names.
void gccOptions(DRV_CMDLINE& cmd) {
    const int64_t family = core_GetCpuFamily();
    const bool js = core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_JS;
    bool m64 = false;
    switch (family) {
        case CPU_FAMILY_X86:
        case CPU_FAMILY_PPC: drv_CmdAdd(cmd, "-m32 "); break;
        case CPU_FAMILY_X86_64:
        case CPU_FAMILY_PPC64:
        case CPU_FAMILY_PPC64LE:
            drv_CmdAdd(cmd, "-m64 ");
            m64 = true;
            break;
        default: break;
    }
    if (!js) {
        const bool ppc = family == CPU_FAMILY_PPC || family == CPU_FAMILY_PPC64 || family == CPU_FAMILY_PPC64LE;
        const char* opt = ppc ? "-mcpu=" : "-march=";
        drv_CmdAdd(cmd, opt);
        drv_CmdAdd(cmd, drvCtx.nativeCpu ? "native" : core_GetGccArchName());
        drv_CmdAdd(cmd, " ");
    }
    if (core_GetOption(CORE_OPT_PIC)) {
        drv_CmdAdd(cmd, "-fPIC ");
    } else if (family == CPU_FAMILY_X86) {
        // the host's gcc makes position-independent code unless told not to:
        // 32-bit code would address its globals through a register that
        // inline assembly (which may use all six) and the link (no -pie) do
        // not leave it
        drv_CmdAdd(cmd, "-fno-pie ");
    }
    if (js) {
        drv_CmdAdd(cmd, "-c -nostdlib -nostdinc -Wall -Wno-unused-label -Wno-unused-function -Wno-unused-variable ");
        drv_CmdAdd(cmd, "-Wno-warn-absolute-paths ");
    } else {
        drv_CmdAdd(cmd, "-S -nostdlib -nostdinc -Wall ");
        drv_CmdAdd(cmd, "-Wno-unused ");
    }
    drv_CmdAdd(cmd, "-Wno-main ");
    drv_CmdAdd(cmd, "-Werror-implicit-function-declaration ");
    drv_CmdAdd(cmd, "-O" + std::to_string(core_GetOption(CORE_OPT_OPTLEVEL)) + " ");
    // a FOR whose step's sign is known only at run time tests its bound in
    // one version of the loop per sign (parser_for.cpp)
    if (!js && core_GetOption(CORE_OPT_OPTLEVEL) == 2) drv_CmdAdd(cmd, "-funswitch-loops ");
    drv_CmdAdd(cmd, "-fno-strict-aliasing ");
    if (!js) drv_CmdAdd(cmd, "-frounding-math ");
    drv_CmdAdd(cmd, "-fno-math-errno ");
    drv_CmdAdd(cmd, "-fwrapv ");
    drv_CmdAdd(cmd, "-fno-exceptions -fno-asynchronous-unwind-tables ");
    drv_CmdAdd(cmd, core_GetOption(CORE_OPT_UNWINDINFO) || m64 ? "-funwind-tables " : "-fno-unwind-tables ");
    drv_CmdAdd(cmd, "-Wno-format ");
    if (core_GetOption(CORE_OPT_DEBUGINFO)) drv_CmdAdd(cmd, "-g ");
    if (core_GetOption(CORE_OPT_FPU) == 1) drv_CmdAdd(cmd, "-mfpmath=sse -msse2 ");
    if (isX86Family(family) && core_GetOption(CORE_OPT_ASMSYNTAX) == 0) drv_CmdAdd(cmd, "-masm=intel ");
}

void llcOptions(DRV_CMDLINE& cmd) {
    const int64_t family = core_GetCpuFamily();
    static const char* const march[CPU_FAMILY_COUNT] = {
        "-march=x86 ",        "-march=x86-64 ",     "-march=arm ",          "-march=armv8-a ",
        "-mcpu=powerpc ",     "-mcpu=powerpc64 ",   "-mcpu=powerpc64le ",   "",
    };
    if (family >= 0 && family < CPU_FAMILY_COUNT) drv_CmdAdd(cmd, march[family]);
    if (core_GetOption(CORE_OPT_PIC)) drv_CmdAdd(cmd, "-relocation-model=pic ");
    drv_CmdAdd(cmd, "-O" + std::to_string(core_GetOption(CORE_OPT_OPTLEVEL)) + " ");
    // llc writes its own code in AT&T syntax and switches to Intel syntax
    // around each inline-assembly block, which goes to the assembler as
    // written, as gcc passes it on
    (void)isX86Family;
    drv_CmdAdd(cmd, "-no-integrated-as ");
}

}  // namespace

void drv_CompileModule(DRV_MODULE& module, bool isMain, bool isCtInfoModule, int64_t moduleNumber) {
    // a temporary output goes to the run's private directory, a kept one
    // beside the module
    std::string outName = drv_GeneratedFilePath(module, DRV_GENFILE_COMPILEROUT);
    std::string ppName;
    const bool pp = core_GetOption(CORE_OPT_PPONLY) != 0;
    if (pp) ppName = module.nameFromOption ? *module.objEntry : util_StripExtension(*module.objEntry) + ".pp.bas";
    if (!drv_CheckOutputFile(outName) || (pp && !drv_CheckOutputFile(ppName))) drv_Exit(1);

    if (drvCtx.verbose) {
        std::string line = drv_ZoneLabel("compiling") + module.srcName + " -o " + outName;
        if (pp) line += " -pp " + ppName;
        if (isMain) line += " (main module)";
        else if (isCtInfoModule) line += " (ZV compile-time info)";
        println(line);
    }

    if (core_GetOption(CORE_OPT_RESTARTLANG) != -1) core_SetOption(CORE_OPT_LANG, core_GetOption(CORE_OPT_RESTARTLANG));
    const int64_t lang = core_GetOption(CORE_OPT_LANG);
    const int64_t outType = core_GetOption(CORE_OPT_OUTTYPE);
    if (isCtInfoModule) core_SetOption(CORE_OPT_OUTTYPE, CORE_OUTTYPE_OBJECT);

    // option and runtime restarts that earlier passes of this module served:
    // a pass that restarts the module never undoes them, so that a module's
    // dialect changes once and the passes end
    int64_t servedByModule = 0;
    for (;;) {
        // a #cmdline option that restarts the module may have set a keep flag
        outName = drv_GeneratedFilePath(module, DRV_GENFILE_COMPILEROUT);
        if (!drv_CheckOutputFile(outName)) drv_Exit(1);
        if (drv_IsTemporaryGenerated(DRV_GENFILE_COMPILEROUT)) drv_AddTempFile(outName);
        core_BeginModule(isMain, drvCtx.entryName, moduleNumber);
        coreEnv.restartServed |= servedByModule;
        if (isCtInfoModule) core_SetLibLists(&drvCtx.srcLibs, &drvCtx.srcLibPaths);
        else core_SetLibLists(&drvCtx.libs, &drvCtx.libPaths);
        core_CompileModule(module.srcName, outName, ppName, isMain);
        if (err_Count() > 0) drv_Exit(1);

        if (!core_IsRestartRequested()) {
            if (!isCtInfoModule) core_GetLibLists(&drvCtx.srcLibs, &drvCtx.srcLibPaths);
            core_EndModule();
            if (isCtInfoModule) core_SetOption(CORE_OPT_OUTTYPE, outType);
            core_SetOption(CORE_OPT_LANG, lang);
            return;
        }
        core_BeginRestart(CORE_RESTART_OPTION | CORE_RESTART_MODULE | CORE_RESTART_RTL);
        servedByModule |= coreEnv.restartServed & (CORE_RESTART_OPTION | CORE_RESTART_RTL);
        core_EndModule();
        if (core_IsRestartRequested()) {
            // the whole build starts again
            if (core_GetOption(CORE_OPT_RESTARTLANG) == -1) core_SetOption(CORE_OPT_LANG, lang);
            return;
        }
    }
}

void drv_CompileModules() {
    const int64_t outType = core_GetOption(CORE_OPT_OUTTYPE);
    const bool look = outType == CORE_OUTTYPE_EXECUTABLE || outType == CORE_OUTTYPE_DYNAMICLIB || drvCtx.mainGiven;
    const std::string mainName = util_StripPath(drvCtx.mainName);
    int64_t number = 1;
    for (DRV_MODULE& m : drvCtx.modules) {
        const bool isMain = look && util_StripPath(util_StripExtension(m.srcName)) == mainName;
        drv_CompileModule(m, isMain, false, number++);
        if (core_IsRestartRequested()) return;
    }
    if (drvCtx.modules.empty()) {
        // no module passes the command line's libraries on
        hash_StrSetAddAll(&drvCtx.srcLibs, &drvCtx.libs);
        hash_StrSetAddAll(&drvCtx.srcLibPaths, &drvCtx.libPaths);
    }
}

bool drv_RunCCompiler(DRV_MODULE& module) {
    const std::string input = drv_GeneratedFilePath(module, DRV_GENFILE_COMPILEROUT);
    const std::string output = drv_GeneratedFilePath(module, DRV_GENFILE_ASMINPUT);
    const bool js = core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_JS;
    if (!drv_CheckOutputFile(output)) return false;
    if (drv_IsTemporaryGenerated(DRV_GENFILE_ASMINPUT)) drv_AddTempFile(output);

    DRV_CMDLINE cmd;
    const BACKEND_TOOL tool = backend_Current().tool;
    std::string source = input;
    if (tool == BACKEND_TOOL_LLC && core_GetOption(CORE_OPT_OPTLEVEL) > 0) {
        // llc optimises only as it generates code: LLVM's optimiser first
        // runs over the module (stack slots into registers, inlining, loops)
        const std::string bitcode = drv_TempPath(util_StripExtension(input) + ".bc");
        if (!drv_CheckOutputFile(bitcode)) return false;
        drv_AddTempFile(bitcode);
        DRV_CMDLINE opt;
        drv_CmdAdd(opt, "-O" + std::to_string(std::min<int64_t>(core_GetOption(CORE_OPT_OPTLEVEL), 3)) + " ");
        drv_CmdAddQuoted(opt, input);
        drv_CmdAdd(opt, " -o ");
        drv_CmdAddQuoted(opt, bitcode);
        if (!drv_RunTool("optimising LLVM IR", DRV_TOOL_OPT, opt)) return false;
        source = bitcode;
    }
    if (tool == BACKEND_TOOL_CC) gccOptions(cmd);
    else if (tool == BACKEND_TOOL_LLC) llcOptions(cmd);
    else return false;
    drv_CmdAddQuoted(cmd, source);
    drv_CmdAdd(cmd, " -o ");
    drv_CmdAddQuoted(cmd, output);
    drv_CmdAdd(cmd, drvCtx.ccOptions);

    return tool == BACKEND_TOOL_CC ? drv_RunTool("compiling C", js ? DRV_TOOL_EMCC_CC : DRV_TOOL_GCC, cmd)
                                   : drv_RunTool("compiling LLVM IR", DRV_TOOL_LLC, cmd);
}

bool drv_RunAssembler(DRV_MODULE& module, const std::string* input) {
    const int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    const bool darwin = os == TARGET_OS_DARWIN;
    DRV_CMDLINE cmd;
    switch (core_GetCpuFamily()) {
        case CPU_FAMILY_X86: drv_CmdAdd(cmd, darwin ? "-arch i386 " : "--32 "); break;
        case CPU_FAMILY_X86_64: drv_CmdAdd(cmd, darwin ? "-arch x86_64 " : "--64 "); break;
        default: break;
    }
    if (!core_GetOption(CORE_OPT_DEBUGINFO) && !darwin && os != TARGET_OS_JS)
        drv_CmdAdd(cmd, "--strip-local-absolute ");
    if (os == TARGET_OS_JS) return true;  // emcc wrote the object already

    const bool temporary = drv_IsTemporaryObject(module);
    const std::string object = temporary ? drv_TempPath(*module.objEntry) : *module.objEntry;
    if (!drv_CheckOutputFile(object)) return false;
    if (temporary) drv_AddTempFile(object);
    drv_CmdAddQuoted(cmd, input ? *input : drv_GeneratedFilePath(module, DRV_GENFILE_ASMINPUT));
    drv_CmdAdd(cmd, " -o ");
    drv_CmdAddQuoted(cmd, object);
    drv_CmdAdd(cmd, drvCtx.asmOptions);
    if (!drv_RunTool("assembling", DRV_TOOL_AS, cmd)) return false;
    // the later steps (compile-time information, archive, link) take the
    // object from where it is
    *module.objEntry = object;
    return true;
}

bool drv_RunResourceCompiler(DRV_MODULE& resource) {
    std::string object = *resource.objEntry;
    // GoRC writes ".obj" files: another extension (exact comparison) is renamed after
    const bool renamed = object.substr(util_ExtensionDotPos(object)) != ".obj";
    const std::string produced = renamed ? object + ".obj" : object;
    if (!drv_CheckOutputFile(produced) || !drv_CheckOutputFile(object)) return false;

    std::string saved;
    if (const char* v = std::getenv("INCLUDE")) {
        saved = v;
        size_t b = saved.find_first_not_of(' ');
        size_t e = saved.find_last_not_of(' ');
        saved = b == std::string::npos ? std::string() : saved.substr(b, e - b + 1);
    }
    setenv("INCLUDE", (drvCtx.incDir + "/win/rc").c_str(), 1);

    DRV_CMDLINE cmd;
    drv_CmdAdd(cmd, "/ni /nw /o ");
    if (core_GetCpuFamily() == CPU_FAMILY_X86_64) drv_CmdAdd(cmd, "/machine X64 ");
    drv_CmdAdd(cmd, "/fo ");
    drv_CmdAddQuoted(cmd, produced);
    drv_CmdAdd(cmd, " ");
    drv_CmdAddQuoted(cmd, resource.srcName);
    if (!drv_RunTool("compiling rc", DRV_TOOL_GORC, cmd)) return false;
    if (!saved.empty()) setenv("INCLUDE", saved.c_str(), 1);

    bool ok = true;
    if (renamed) ok = std::rename(produced.c_str(), object.c_str()) == 0;
    if (!drvCtx.keepObjects) drv_AddTempFile(object);
    return ok;
}

void drv_RunCCompilerAll() {
    for (DRV_MODULE& m : drvCtx.modules)
        if (!drv_RunCCompiler(m)) drv_Exit(1);
}

void drv_RunAssemblerAll() {
    for (DRV_MODULE& m : drvCtx.modules)
        if (!drv_RunAssembler(m)) drv_Exit(1);
}

void drv_RunResourceCompilerAll() {
    for (DRV_MODULE& r : drvCtx.resources)
        if (!drv_RunResourceCompiler(r)) drv_Exit(1);
}

void drv_AssembleIcon() {
    if (drvCtx.icon.srcName.empty()) return;
    if (backend_Current().tool != BACKEND_TOOL_NONE) drv_RunCCompiler(drvCtx.icon);
    if (!drv_RunAssembler(drvCtx.icon)) drv_Exit(1);
}
