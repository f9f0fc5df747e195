// Command-line arguments, response files and the pairing of "-o" names with inputs.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/restart.hpp"
#include "core/util.hpp"
#include "driver/drv.hpp"

namespace {

// Response files open right now; an "@" met while more than this many are
// open is refused.
constexpr int DRV_MAX_RESPONSE_DEPTH = 128;
int drvResponseDepth = 0;

std::string drv_TrimBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void drv_AddInputFile(const std::string& arg, bool fromSource) {
    std::string ext = util_Extension(arg);
    if (ext == "bas") {
        drv_AddModule(arg);
    } else if (ext == "o") {
        drv_AddObjectFile(arg);
    } else if (ext == "a") {
        drvCtx.libraryFiles.push_back(arg);
    } else if (ext == "rc" || ext == "res") {
        drvCtx.resources.emplace_back();
        drv_InitModule(&drvCtx.resources.back(), arg, true);
    } else if (ext == "xpm") {
        if (!drvCtx.icon.srcName.empty()) drv_ReportBadArg(arg, fromSource);
        drv_InitModule(&drvCtx.icon, arg, true);
    } else {
        drv_ReportBadArg(arg, fromSource);
    }
}

}  // namespace

void drv_ParseArgs(int argc, char** argv) {
    drvCtx.pendingOption = -1;
    for (int i = 1; i < argc; ++i) drv_ProcessArg(argv[i], false);
    if (drvCtx.pendingOption >= 0 && argc > 1) drv_ReportBadArg(argv[argc - 1], false);
}

void drv_ProcessArg(const std::string& arg, bool fromSource) {
    if (drvCtx.pendingOption >= 0) {
        if (arg.empty()) drv_ReportBadArg(arg, fromSource);
        int64_t id = drvCtx.pendingOption;
        drvCtx.pendingOption = -1;
        drv_HandleOption(id, arg, fromSource);
        return;
    }
    if (arg.empty()) return;

    if (arg[0] == '-') {
        std::string name = arg.substr(1);
        if (name.empty()) drv_ReportBadArg(arg, fromSource);
        int64_t id = drv_LookupOption(name);
        if (id < 0) drv_ReportBadArg(arg, fromSource);
        const DRV_OPTIONINFO& row = drvOptionTable[id];
        if (fromSource && !row.inDirective) drv_ReportBadArg(arg, fromSource);
        if (row.takesValue)
            drvCtx.pendingOption = id;
        else
            drv_HandleOption(id, arg, fromSource);
        if (fromSource) {
            if (row.moduleRestart) core_RequestRestart(CORE_RESTART_MODULE);
            if (row.fullRestart) core_RequestRestart(CORE_RESTART_FULL);
        }
        return;
    }

    if (arg[0] == '@') {
        if (drvResponseDepth > DRV_MAX_RESPONSE_DEPTH) {
            drv_ReportError(27, arg, ERR_FLAG_COMMA);
            drv_Exit(1);
        }
        std::string file = arg.substr(1);
        if (file.empty()) drv_ReportBadArg(arg, fromSource);
        ++drvResponseDepth;
        drv_ReadResponseFile(file, fromSource);
        --drvResponseDepth;
        return;
    }

    drv_AddInputFile(arg, fromSource);
}

void drv_ProcessArgString(const std::string& text, bool fromSource) {
    std::string rest = text;
    while (!rest.empty()) {
        size_t i = 0;
        char quote = 0;
        for (; i < rest.size(); ++i) {
            char c = rest[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == ' ') {
                break;
            } else if (c == '"' || c == '\'') {
                quote = c;
            }
        }
        if (i == 0) {
            rest.erase(0, 1);
            continue;
        }
        std::string arg = util_StripQuotes(drv_TrimBlanks(rest.substr(0, i)));
        rest.erase(0, i);
        drv_ProcessArg(arg, fromSource);
    }
}

void drv_ReadResponseFile(const std::string& name, bool fromSource) {
    struct stat st {};
    std::ifstream in;
    if (stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) in.open(name, std::ios::binary);
    if (!in.is_open()) {
        drv_ReportError(26, name, ERR_FLAG_COMMA);
        drv_Exit(1);
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        drv_ProcessArgString(drv_TrimBlanks(line), fromSource);
    }
}

void drv_ReportBadArg(const std::string& arg, bool fromSource) {
    if (!err_IsHidden()) drvCtx.errorReported = true;
    // quoted here, so that an empty argument still shows as ""
    std::string detail = '"' + arg + '"';
    err_ReportEx(81, detail.c_str(), fromSource ? 0 : -1, ERR_FLAG_COMMA);
    drv_Exit(1);
}

void drv_CheckPendingOutputName() {
    if (drvCtx.pendingOutName.empty()) return;
    drv_ReportError(292, "-o " + drvCtx.pendingOutName, ERR_FLAG_COMMA);
    drvCtx.pendingOutName.clear();
}

void drv_InitModule(DRV_MODULE* module, const std::string& srcName, bool isResource) {
    module->srcName = srcName;
    std::string objName;
    if (!drvCtx.pendingOutName.empty()) {
        module->nameFromOption = true;
        objName = drvCtx.pendingOutName;
    } else {
        module->nameFromOption = false;
        objName = util_StripExtension(srcName) + (isResource ? ".obj" : ".o");
        drvCtx.lastDerived = module;
    }
    module->objEntry = drv_AddObjectFile(objName);
    drvCtx.pendingOutName.clear();
}
