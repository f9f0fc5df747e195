// libFuzzer target for the "-pp" path: each input is the source of one main
// module, compiled through the compiler core the way the driver compiles it
// (restarted passes included) with the preprocessed text going nowhere.
// Crashes, sanitizer reports, hangs and runaway memory are the findings.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/module.hpp"
#include "core/restart.hpp"
#include "lexer/pp_core.hpp"

namespace {

void quiet(const std::string&) {}

// A directory of the run's own: the source, and the code generator's output
// should one be written.
std::filesystem::path workDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / ("zvc-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void freshOptions() {
    core_SetDefaults();
    for (STRING_LIST* l : {&coreEnv.defines, &coreEnv.preIncludes, &coreEnv.includeDirs}) {
        list_EndStringList(l);
        list_InitStringList(l, 256);
    }
    core_ForgetFilesRead();
    core_SetOption(CORE_OPT_PPONLY, -1);
    core_SetOption(CORE_OPT_SHOWERRLINE, 0);
}

// One module with its restarted passes, as the driver runs it.
void compileModule(const std::string& src, const std::string& out) {
    int64_t served = 0;
    for (;;) {
        core_BeginModule(true, "", 1);
        coreEnv.restartServed |= served;
        core_CompileModule(src, out, "/dev/null", true);
        if (!core_IsRestartRequested()) {
            core_EndModule();
            return;
        }
        core_BeginRestart(CORE_RESTART_OPTION | CORE_RESTART_MODULE | CORE_RESTART_RTL);
        served |= coreEnv.restartServed & (CORE_RESTART_OPTION | CORE_RESTART_RTL);
        core_EndModule();
        if (core_IsRestartRequested()) return;   // the whole build starts again
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        err_SetOutput(quiet);
        pp_SetPrintOutput(quiet);
        return true;
    }();
    (void)ready;
    const std::string src = (workDir() / "fuzz.bas").string();
    const std::string out = (workDir() / "fuzz.c").string();
    {
        std::ofstream f(src, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    freshOptions();
    compileModule(src, out);
    if (core_IsRestartRequested()) {
        // a full restart compiles the module once more
        core_BeginRestart(CORE_RESTART_FULL);
        err_Unhide();
        compileModule(src, out);
    }
    return 0;
}
