// Generated and temporary files: their names, unique temporaries, and the
// rule that no input of the run is ever overwritten or deleted as one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "driver/drv_steps.hpp"

std::string drv_GetGeneratedFileName(const DRV_MODULE& module, int64_t kind) {
    std::string name = util_StripExtension(module.objEntry ? *module.objEntry : std::string());
    std::string ext = ".asm";
    if (kind == DRV_GENFILE_COMPILEROUT) {
        switch (core_GetOption(CORE_OPT_BACKEND)) {
            case CORE_BACKEND_GCC: ext = ".c"; break;
            case CORE_BACKEND_LLVM: ext = ".ll"; break;
            default: break;
        }
    }
    // the C compiler for js writes the object directly
    if (ext == ".asm" && core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_JS) ext = ".o";
    return name + ext;
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool isOwnObject(const std::string* entry) {
    for (const DRV_MODULE& m : drvCtx.modules)
        if (m.objEntry == entry) return true;
    for (const DRV_MODULE& m : drvCtx.resources)
        if (m.objEntry == entry) return true;
    return drvCtx.icon.objEntry == entry;
}

}  // namespace

bool drv_IsInputFile(const std::string& name) {
    struct stat target {};
    if (name.empty() || ::stat(name.c_str(), &target) != 0) return false;
    auto matches = [&](const std::string& input) {
        struct stat st {};
        return !input.empty() && ::stat(input.c_str(), &st) == 0 && sameFile(st, target);
    };
    for (const DRV_MODULE& m : drvCtx.modules)
        if (matches(m.srcName)) return true;
    for (const DRV_MODULE& m : drvCtx.resources)
        if (matches(m.srcName)) return true;
    if (matches(drvCtx.icon.srcName)) return true;
    for (const std::string& f : drvCtx.libraryFiles)
        if (matches(f)) return true;
    for (const std::string& f : drvCtx.objectFiles)
        if (!isOwnObject(&f) && matches(f)) return true;
    return false;
}

bool drv_CheckOutputFile(const std::string& name) {
    if (!drv_IsInputFile(name)) return true;
    if (!err_IsHidden()) drvCtx.errorReported = true;
    err_ReportEx(26, name.c_str(), -1, ERR_FLAG_COMMA | ERR_FLAG_QUOTE, " (an input file would be overwritten)");
    return false;
}

namespace {

template <typename CREATE>
std::string createUnique(const std::string& dir, const std::string& stem, const std::string& ext, CREATE create) {
    for (int n = 1; n < 10000; ++n) {
        std::string name = dir + stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + ext;
        if (create(name)) return name;
        if (errno != EEXIST) return {};
    }
    return {};
}

}  // namespace

std::string drv_CreateUniqueFile(const std::string& dir, const std::string& stem, const std::string& ext) {
    return createUnique(dir, stem, ext, [](const std::string& name) {
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    });
}

std::string drv_CreateUniqueDir(const std::string& dir, const std::string& stem, const std::string& ext) {
    return createUnique(dir, stem, ext, [](const std::string& name) { return ::mkdir(name.c_str(), 0777) == 0; });
}
