/*
 * Each fuzz input is written to one source file in a per-process temp folder and compiled
 * in-process, with diagnostics and print output discarded. The same process takes input after
 * input, so options and lists are reset before every compile, while the callbacks and layers are
 * connected once. Passes repeat while the core requests restarts; a request still pending after a
 * module ends leads to one full second compile.
 */
#include "fuzz_module.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/module.hpp"
#include "core/restart.hpp"
#include "driver/drv.hpp"
#include "lexer/pp_core.hpp"

namespace {

void quiet(const std::string&) {}

std::filesystem::path& workDirPath() {
    static std::filesystem::path dir;
    return dir;
}

void removeWorkDir() {
    // The error_code overload keeps a failed removal from throwing inside an exit handler.
    std::error_code ec;
    std::filesystem::remove_all(workDirPath(), ec);
}

// A directory of the run's own for the source and the code generator's
// output, removed when the process ends normally.
const std::filesystem::path& workDir() {
    std::filesystem::path& dir = workDirPath();
    if (dir.empty()) {
        dir = std::filesystem::temp_directory_path() / ("zvc-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // Registered after the static path is constructed, so at exit the handler runs before that
        // path is destroyed.
        std::atexit(removeWorkDir);
    }
    return dir;
}

void freshOptions(FUZZ_MODE mode) {
    core_SetDefaults();
    // Ended and initialised again so that entries added by one input do not reach the next.
    for (STRING_LIST* l : {&coreEnv.defines, &coreEnv.preIncludes, &coreEnv.includeDirs}) {
        list_EndStringList(l);
        list_InitStringList(l, 256);
    }
    core_ForgetFilesRead();
    if (mode == FUZZ_MODE::PP) core_SetOption(CORE_OPT_PPONLY, -1);
    core_SetOption(CORE_OPT_SHOWERRLINE, 0);
}

// One module with its restarted passes, as the driver runs it.
void compileModule(const std::string& src, const std::string& out, const std::string& pp) {
    int64_t served = 0;
    for (;;) {
        core_BeginModule(true, "", 1);
        coreEnv.restartServed |= served;
        core_CompileModule(src, out, pp, true);
        if (!core_IsRestartRequested()) {
            core_EndModule();
            return;
        }
        core_BeginRestart(CORE_RESTART_OPTION | CORE_RESTART_MODULE | CORE_RESTART_RTL);
        // Read before core_EndModule; the module bit is masked out, so only option and RTL
        // restarts carry into the next pass.
        served |= coreEnv.restartServed & (CORE_RESTART_OPTION | CORE_RESTART_RTL);
        core_EndModule();
        if (core_IsRestartRequested()) return;   // the whole build starts again
    }
}

}  // namespace

void fuzz_CompileInput(const uint8_t* data, size_t size, FUZZ_MODE mode) {
    if (size > FUZZ_MAX_INPUT) return;
    static const bool ready = [] {
        err_SetOutput(quiet);
        pp_SetPrintOutput(quiet);
        drv_ConnectLayers();
        return true;
    }();
    (void)ready;
    const std::string src = (workDir() / "fuzz.bas").string();
    const std::string out = (workDir() / "fuzz.c").string();
    // -pp writes the preprocessed text nowhere; -r keeps none
    const std::string pp = mode == FUZZ_MODE::PP ? "/dev/null" : "";
    {
        // The enclosing block closes the stream, flushing the bytes before compileModule reads the
        // file.
        std::ofstream f(src, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    freshOptions(mode);
    compileModule(src, out, pp);
    if (core_IsRestartRequested()) {
        // a full restart compiles the module once more
        core_BeginRestart(CORE_RESTART_FULL);
        err_Unhide();
        compileModule(src, out, pp);
    }
}
