// Generated and temporary files: their names, unique temporaries, and the
// rule that no input of the run is ever overwritten or deleted as one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "backend/backends.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/util.hpp"
#include "driver/drv_steps.hpp"

std::string drv_GetGeneratedFileName(const DRV_MODULE& module, int64_t kind) {
    std::string name = util_StripExtension(module.objEntry ? *module.objEntry : std::string());
    std::string ext = kind == DRV_GENFILE_COMPILEROUT ? backend_Current().ext : ".asm";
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
    // "-include" files, wherever the include search may find them
    for (auto* s = static_cast<ZVSTRING*>(list_Head(&coreEnv.preIncludes)); s;
         s = static_cast<ZVSTRING*>(list_Next(s))) {
        const std::string pre = zvstr_Text(s);
        if (matches(pre)) return true;
        for (const DRV_MODULE& m : drvCtx.modules)
            if (matches(util_DirectoryPart(m.srcName) + pre)) return true;
        for (auto* d = static_cast<ZVSTRING*>(list_Head(&coreEnv.includeDirs)); d;
             d = static_cast<ZVSTRING*>(list_Next(d)))
            if (matches(std::string(zvstr_Text(d)) + "/" + pre)) return true;
    }
    // every file an earlier module read: sources, includes
    return core_IsFileRead(name);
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

DRV_FILESTAMP drv_FileStamp(const std::string& name) {
    DRV_FILESTAMP stamp;
    struct stat st {};
    if (name.empty() || ::stat(name.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.dev = static_cast<uint64_t>(st.st_dev);
    stamp.ino = static_cast<uint64_t>(st.st_ino);
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.size = static_cast<int64_t>(st.st_size);
    return stamp;
}

bool drv_FileWrittenSince(const std::string& name, const DRV_FILESTAMP& before) {
    DRV_FILESTAMP now = drv_FileStamp(name);
    if (!now.exists) return false;
    if (!before.exists) return true;
    return now.dev != before.dev || now.ino != before.ino || now.mtimeNs != before.mtimeNs ||
           now.ctimeNs != before.ctimeNs || now.size != before.size;
}

bool drv_WriteFile(const std::string& name, const std::string& text) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        ok = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = std::fflush(f) == 0 && !std::ferror(f) && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok) {
        if (!err_IsHidden()) drvCtx.errorReported = true;
        err_ReportEx(26, name.c_str(), -1, ERR_FLAG_COMMA);
    }
    return ok;
}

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
