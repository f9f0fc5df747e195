// The steps that follow the option handling: compiling the modules, the outside
// tools, compile-time information, archiving and linking. Each keeps its final
// name and place in drv_Main's order; the bodies are minimal until those steps
// are written.
#include "driver/drv.hpp"

void drv_CompileModules() {
    if (drvCtx.modules.empty()) {
        // no module passes the command line's libraries on
        hash_StrSetAddAll(&drvCtx.srcLibs, &drvCtx.libs);
        hash_StrSetAddAll(&drvCtx.srcLibPaths, &drvCtx.libPaths);
    }
}

bool drv_CompileIcon() { return true; }

void drv_RunCCompilerAll() {}

void drv_RunAssemblerAll() {}

void drv_RunResourceCompilerAll() {}

void drv_AssembleIcon() {}

void drv_AddDefaultLibPaths() {}

void drv_ApplyObjInfo() {}

bool drv_Archive() { return true; }

void drv_AddDefaultLibs() {}

void drv_RemoveExcludedLibs() {}

bool drv_Link() { return true; }
