// The installation prefix, the directories below it, and the names of the outputs.
#include <unistd.h>

#include <climits>
#include <vector>

#include "core/core.hpp"
#include "core/util.hpp"
#include "driver/drv.hpp"

// Works out where the compiler is installed and what it will write, storing each result in drvCtx.
// The prefix must be set first, since the directories are built from it, and the main module name
// before the output name. Names already present in drvCtx win over derived ones.
std::string drv_ExecutableDir() {
    std::vector<char> buf(PATH_MAX + 1);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return util_CurrentDir();
        if (static_cast<size_t>(n) < buf.size()) {
            std::string path(buf.data(), static_cast<size_t>(n));
            size_t slash = path.rfind('/');
            return slash == std::string::npos ? util_CurrentDir() : path.substr(0, slash);
        }
        buf.resize(buf.size() * 2);
    }
}

void drv_SetupPrefix() {
    std::string dir = drvCtx.prefix.empty() ? drv_ExecutableDir() : drvCtx.prefix;
    // One trailing slash is dropped and put back, so "/usr" and "/usr/" both give "/usr/", and an
    // empty directory gives "/".
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    drvCtx.prefix = dir + "/";
}

void drv_SetupPaths() {
    std::string target = core_GetTargetName();
    // binDir ends in a slash because drv_FindTool appends the tool name directly; libDir has none
    // because drv_LibDirPath adds it.
    drvCtx.binDir = drvCtx.prefix + "bin/" + target + "/";
    drvCtx.incDir = drvCtx.prefix + "inc";
    drvCtx.libDir = drvCtx.prefix + "lib/" + target;
}

void drv_ChooseMainModule() {
    if (!drvCtx.mainName.empty()) return;
    std::string name;
    if (!drvCtx.modules.empty())
        name = drvCtx.modules.front().srcName;
    else if (!drvCtx.objectFiles.empty())
        name = drvCtx.objectFiles.front();
    else
        name = "unnamed";
    drvCtx.mainName = util_StripExtension(name);
}

void drv_SetOutputName() {
    if (!drvCtx.outName.empty()) return;
    const std::string& m = drvCtx.mainName;
    std::string dir = util_DirectoryPart(m);
    std::string file = util_StripPath(m);
    // The joining relies on dir being empty or ending in a slash: "out/" and "foo" give
    // "out/libfoo".
    std::string libStyle = dir + "lib" + file;
    int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    // Cases that set nothing below, such as a Linux executable, keep the bare main name.
    std::string out = m;
    switch (core_GetOption(CORE_OPT_OUTTYPE)) {
        case CORE_OUTTYPE_STATICLIB: out = libStyle + ".a"; break;
        case CORE_OUTTYPE_EXECUTABLE:
            if (os == TARGET_OS_WIN32 || os == TARGET_OS_CYGWIN || os == TARGET_OS_DOS || os == TARGET_OS_XBOX)
                out = m + ".exe";
            else if (os == TARGET_OS_JS)
                out = m + ".html";
            break;
        case CORE_OUTTYPE_DYNAMICLIB:
            if (os == TARGET_OS_WIN32 || os == TARGET_OS_CYGWIN)
                out = m + ".dll";
            else if (os == TARGET_OS_DOS)
                out = m + ".dxe";
            else if (os != TARGET_OS_XBOX && os != TARGET_OS_JS)
                out = libStyle + ".so";
            break;
        default: break;
    }
    drvCtx.outName = out;
}
