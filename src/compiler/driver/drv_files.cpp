// Generated and temporary files: their names, the run's private directory
// of temporaries, unique temporaries, and the rule that no input of the run
// is ever overwritten or deleted as one.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "backend/backends.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/util.hpp"
#include "driver/drv_steps.hpp"

// Decides where each generated file lives and guards the run's inputs against being overwritten. A
// name is derived from the module's object name, then either left as it is or mapped into one
// private directory, which is made on first use and removed as a whole. The mapping and the
// directory are held in drvCtx, so a step that asks for a path again gets the same one.
// drv_CheckOutputFile is the test to make before writing. The remaining helpers create uniquely
// named files, write text and tell by stamps whether a file has changed.
std::string drv_GetGeneratedFileName(const DRV_MODULE& module, int64_t kind) {
    std::string name = util_StripExtension(module.objEntry ? *module.objEntry : std::string());
    std::string ext = kind == DRV_GENFILE_COMPILEROUT ? backend_Current().ext : ".asm";
    // the C compiler for js writes the object directly
    if (ext == ".asm" && core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_JS) ext = ".o";
    return name + ext;
}

// A file is temporary unless a keep flag covers it. With a C or LLVM backend, keepFinalAsm alone
// keeps the .asm file but leaves the compiler output temporary.
bool drv_IsTemporaryGenerated(int64_t kind) {
    const bool asmBackend = backend_Current().tool == BACKEND_TOOL_NONE;
    // with an assembler backend the compiler output is the assembler input
    if (kind == DRV_GENFILE_COMPILEROUT || asmBackend)
        return !(drvCtx.keepIntermediate || (drvCtx.keepFinalAsm && asmBackend));
    // For js this kind is the object file itself, so keepObjects must keep it as well.
    return !(drvCtx.keepFinalAsm || (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_JS && drvCtx.keepObjects));
}

std::string drv_GeneratedFilePath(const DRV_MODULE& module, int64_t kind) {
    const std::string name = drv_GetGeneratedFileName(module, kind);
    return drv_IsTemporaryGenerated(kind) ? drv_TempPath(name) : name;
}

bool drv_IsTemporaryObject(const DRV_MODULE& module) { return !drvCtx.keepObjects && !module.nameFromOption; }

const std::string& drv_TempDir() {
    if (!drvCtx.tempDir.empty()) return drvCtx.tempDir;
    const char* base = std::getenv("TMPDIR");
    const std::string wanted = std::string(base && *base ? base : "/tmp") + "/zvc-XXXXXX";
    std::string pattern = wanted;
    // mkdtemp replaces the X characters in place, so it works on a copy and the message can still
    // show the requested path.
    if (!::mkdtemp(pattern.data())) {
        if (!err_IsHidden()) drvCtx.errorReported = true;
        err_ReportEx(26, wanted.c_str(), -1, ERR_FLAG_COMMA | ERR_FLAG_QUOTE,
                     " (the directory for temporary files cannot be made)");
        drv_Exit(1);
    }
    drvCtx.tempDir = pattern;
    return drvCtx.tempDir;
}

namespace {

// Removes a directory of the run's own making and what it holds; symbolic
// links are removed, never followed.
void removeTree(const std::string& dir, int depth) {
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = dir + "/" + name;
            struct stat st {};
            // lstat reports on a link itself, so a link to a directory goes to unlink and its
            // target stays untouched. At depth 0 subdirectories are no longer entered.
            if (depth > 0 && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) removeTree(path, depth - 1);
            else ::unlink(path.c_str());
        }
        ::closedir(d);
    }
    ::rmdir(dir.c_str());
}

}  // namespace

// A path already inside the directory is returned unchanged, so an object name that
// drv_RunAssembler has replaced by its temporary path can be passed in again.
std::string drv_TempPath(const std::string& name) {
    const std::string& dir = drv_TempDir();
    if (name.compare(0, dir.size() + 1, dir + "/") == 0) return name;
    if (auto known = drvCtx.tempPaths.find(name); known != drvCtx.tempPaths.end()) return known->second;
    // files of the same file part (modules of the same name in different
    // directories) each get a directory of their own
    std::set<std::string> taken;
    for (const auto& [from, to] : drvCtx.tempPaths) taken.insert(to);
    const std::string file = util_StripPath(name);
    std::string path = dir + "/" + file;
    // With a/x.asm mapped to dir/x.asm, b/x.asm gets dir/2/x.asm and c/x.asm gets dir/3/x.asm.
    // mkdir may find dir/2 already there, made for another pair of equal names.
    for (int n = 2; taken.count(path); ++n) {
        const std::string sub = dir + "/" + std::to_string(n);
        ::mkdir(sub.c_str(), 0700);
        path = sub + "/" + file;
    }
    drvCtx.tempPaths.emplace(name, path);
    return path;
}

void drv_RemoveTempDir() {
    if (drvCtx.tempDir.empty()) return;
    // Depth 2 reaches the numbered subdirectories that drv_TempPath makes and one level below
    // them.
    removeTree(drvCtx.tempDir, 2);
    drvCtx.tempDir.clear();
    drvCtx.tempPaths.clear();
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Compares addresses, not text: an entry is the run's own only if a module points at that very
// string. The same path listed a second time is a separate string and still counts as an input.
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
    // Objects the run writes itself are left out, or an object remaining from an earlier build
    // could not be written again.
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

// Reports the error but does not end the run; the caller must act on false.
bool drv_CheckOutputFile(const std::string& name) {
    if (!drv_IsInputFile(name)) return true;
    if (!err_IsHidden()) drvCtx.errorReported = true;
    err_ReportEx(26, name.c_str(), -1, ERR_FLAG_COMMA | ERR_FLAG_QUOTE, " (an input file would be overwritten)");
    return false;
}

namespace {

// Tries stem.ext, then stem-2.ext up to stem-9999.ext, and returns the first name that create
// makes, or an empty string. dir is joined as it stands, so it must be empty or end in a slash.
// create must leave errno as its failing call set it.
template <typename CREATE>
std::string createUnique(const std::string& dir, const std::string& stem, const std::string& ext, CREATE create) {
    for (int n = 1; n < 10000; ++n) {
        std::string name = dir + stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + ext;
        if (create(name)) return name;
        // Only a name already in use is worth another try; a missing directory would fail for
        // every number.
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

// A file that is gone counts as not written, one that has newly appeared as written. Otherwise one
// difference is enough: a new inode shows a replacement by rename, and ctime shows a rewrite whose
// mtime was set back.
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
        // The calls stand left of ok so that flushing and closing happen even after a failed
        // write, while the earlier failure is kept. Closing counts too, since a write error may
        // show only then.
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
        // O_EXCL makes the existence test and the creation one step, so two processes cannot both
        // take the same name.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    });
}

std::string drv_CreateUniqueDir(const std::string& dir, const std::string& stem, const std::string& ext) {
    return createUnique(dir, stem, ext, [](const std::string& name) { return ::mkdir(name.c_str(), 0777) == 0; });
}
