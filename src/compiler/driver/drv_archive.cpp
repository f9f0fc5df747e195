// Static libraries: ar over the objects, with the build's compile-time
// information as the first member "__zv_ct.inf".
#include <unistd.h>

#include <cstdio>

#include "core/core.hpp"
#include "core/ctinf.hpp"
#include "core/util.hpp"
#include "driver/drv_steps.hpp"

namespace {

bool writeText(const std::string& name, const std::string& text) { return drv_WriteFile(name, text); }

}  // namespace

// The information object is assembled in a directory of its own, so that the
// member keeps its fixed name while no file of the user (or of another build
// in the same directory) is ever touched. objectName receives its path.
bool drv_WriteCtInfoObject(const std::string& dir, std::string& objectName) {
    const std::string base = dir + "/" + util_StripExtension(CTINF_MEMBER);
    const std::string asmName = base + ".asm";
    objectName = dir + "/" + CTINF_MEMBER;
    if (drvCtx.verbose) {
        std::string line = drv_ZoneLabel("creating") + asmName + "\n";
        std::fputs(line.c_str(), stdout);
    }
    const std::vector<std::string> records =
        ctinf_BuildRecords(&drvCtx.srcLibs, &drvCtx.srcLibPaths, core_GetOption(CORE_OPT_MULTITHREADED) != 0,
                           core_GetOption(CORE_OPT_GFXLIB) != 0, core_GetOption(CORE_OPT_LANG));
    if (!drvCtx.keepIntermediate) drv_AddTempFile(asmName);
    if (!writeText(asmName, ctinf_AsmSectionText(records))) return false;

    DRV_MODULE module;
    std::string entry = objectName;
    module.srcName = base + ".bas";
    module.objEntry = &entry;
    const bool ok = drv_RunAssembler(module, &asmName);
    objectName = entry;
    return ok;
}

bool drv_Archive() {
    drv_SetOutputName();
    const std::string& out = drvCtx.outName;
    if (!drv_CheckOutputFile(out)) return false;
    // members of an earlier build must not survive
    ::unlink(out.c_str());

    DRV_CMDLINE cmd;
    drv_CmdAdd(cmd, "-rsc ");
    drv_CmdAddQuoted(cmd, out);
    drv_CmdAdd(cmd, " ");

    std::string dir, member;
    if (core_GetOption(CORE_OPT_OBJINFO) && !core_IsCrossCompiling()) {
        // with -R the information's assembler text stays beside the library
        const std::string where = drvCtx.keepIntermediate ? util_DirectoryPart(out) : drv_TempDir() + "/";
        dir = drv_CreateUniqueDir(where, util_StripExtension(CTINF_MEMBER), ".tmp");
        if (!dir.empty() && drv_WriteCtInfoObject(dir, member)) {
            drv_CmdAddQuoted(cmd, member);
            drv_CmdAdd(cmd, " ");
        }
        if (!member.empty()) drv_AddTempFile(member);
    }
    for (const std::string& obj : drvCtx.objectFiles) {
        drv_CmdAddQuoted(cmd, obj);
        drv_CmdAdd(cmd, " ");
    }

    const bool ok = drv_RunTool("archiving", core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_JS ? DRV_TOOL_EMAR : DRV_TOOL_AR,
                                cmd);
    if (!dir.empty()) {
        // the directory goes once its temporaries are gone (kept files keep it)
        ::unlink(member.c_str());
        drv_RemoveTempFile(member);
        if (!drvCtx.keepIntermediate) {
            const std::string asmName = dir + "/" + util_StripExtension(CTINF_MEMBER) + ".asm";
            ::unlink(asmName.c_str());
            drv_RemoveTempFile(asmName);
        }
        ::rmdir(dir.c_str());
    }
    return ok;
}
