// One module's compilation: the phases started and ended around it, the
// compile sequence, the library sets exchanged with the driver, and the
// include files of the module.
#pragma once
#include <cstdint>
#include <string>

#include "core/hash.hpp"

struct IR_BACKEND;

// What the module sequence takes from the layers above the core; the top
// (the driver, a test's set-up) installs it at start-up.
struct CORE_MODULE_HOOKS {
    // The code generator's table for CORE_OPT_BACKEND; null stands for the
    // inert table (the hook reports a generator that is not built). Without
    // the hook every module gets the inert table.
    const IR_BACKEND* (*backendTable)() = nullptr;
    // Parses the current lexer context's input to its end: the module's
    // source and each included file (the parser's parser_ParseFile). Without
    // it nothing is parsed.
    void (*fileLoop)() = nullptr;
    // The "-gen" name of a CORE_BACKEND value, "" when no generator has the
    // value (the registry's backend_Name). Without it no generator has a name.
    const char* (*backendName)(int64_t id) = nullptr;
};
void core_SetModuleHooks(const CORE_MODULE_HOOKS& hooks);
const CORE_MODULE_HOOKS& core_GetModuleHooks();
// Runs the installed file loop.
void core_RunFileLoop();

// ---- module compile sequence ------------------------------------------------------
void core_BeginModule(bool isMain, const std::string& entryName, int64_t moduleNumber);
void core_CompileModule(const std::string& srcName, const std::string& outName, const std::string& ppName,
                        bool isMain);
void core_EndModule();
void core_SetLibLists(const STRING_SET* libs, const STRING_SET* libPaths);
void core_GetLibLists(STRING_SET* libs, STRING_SET* libPaths);
// "zvgfx?" asks for the graphics library; any other name is added once.
void core_AddLibrary(const char* name);
void core_AddLibPath(const char* path);
void core_DefineCmdLineSymbols();
void core_ProcessPreIncludes();

// ---- include files ------------------------------------------------------------------
constexpr int64_t CORE_MAXINCLUDEDEPTH = 16;

// The current-file group of CORE_ENV as it was before an include.
struct INCLUDE_FRAME {
    int64_t fileNum;
    std::string fileName;
    const char* fileNameStored;
    int64_t fileEncoding;
};

// Include state of a module: created by core_BeginModule, freed by core_EndModule.
void core_IncludeInit();
void core_IncludeEnd();
void core_IncludeFile(const std::string& name, bool once);
void core_MarkIncludeOnce();
void core_SetCurrentFileName(const std::string& name);
// The stored name when the table holds it, else null.
const char* core_IsFileIncluded(const HASH_TABLE* table, const std::string& name);
// The pooled copy of the name (added to the pool when new), also entered into
// table when one is given. Names compare exactly (case-sensitive host).
const char* core_AddIncludedFile(HASH_TABLE* table, HASH_TABLE* pool, const std::string& name);
// True when the path is absolute (starts with "/").
bool core_MakeAbsolutePath(std::string& path);
// 0 empty, 1 any other path; also the length of the root normalising keeps.
int64_t core_PathRootKind(const std::string& path);
// Removes "." and ".." components in place; always true.
bool core_NormalizePath(std::string& path);
void core_ShowInclude(int64_t level, const std::string& text);
void core_ShowSkippedInclude(const std::string& name);
// The include levels open now (INCLUDE_FRAMEs pushed): 0 outside the
// files an #include opened.
int64_t core_IncludeFrameCount();
