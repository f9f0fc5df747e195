// The build steps after the option handling: per-module compilation and the
// generated-file tools, compile-time information, default libraries, static
// libraries, import libraries and linking. The entry points drv_Main calls
// are declared in driver/drv.hpp; these are the steps' own parts.
#pragma once
#include <cstdint>
#include <string>

#include "driver/drv.hpp"
#include "driver/drv_tools.hpp"

// ---- generated files -------------------------------------------------------------
enum DRV_GENFILE : int64_t {
    DRV_GENFILE_COMPILEROUT = 1,  // the code generator's output (.c, .ll, .asm)
    DRV_GENFILE_ASMINPUT = 2,     // the assembler's input
};
std::string drv_GetGeneratedFileName(const DRV_MODULE& module, int64_t kind);
// Whether the run deletes a generated file of the kind at its end; such a
// file is written in the run's private directory (drv_TempPath).
bool drv_IsTemporaryGenerated(int64_t kind);
// Where the run writes a generated file: beside its module when it is kept,
// else in the private directory.
std::string drv_GeneratedFilePath(const DRV_MODULE& module, int64_t kind);
// A module's object is temporary unless objects are kept or "-o" named it.
bool drv_IsTemporaryObject(const DRV_MODULE& module);

// True when name is an existing file that is also an input of the run (a
// source, resource, icon, object or library given on the command line).
bool drv_IsInputFile(const std::string& name);
// Before a generated or temporary file is written or deleted: an input of the
// run is never overwritten; reports error 26 and returns false when it would be.
bool drv_CheckOutputFile(const std::string& name);
// What a file was before a step ran, to tell whether the step wrote it.
struct DRV_FILESTAMP {
    bool exists = false;
    uint64_t dev = 0, ino = 0;
    int64_t mtimeNs = 0, ctimeNs = 0, size = 0;
};
DRV_FILESTAMP drv_FileStamp(const std::string& name);
// True when the file exists now and did not before, or was replaced or changed.
bool drv_FileWrittenSince(const std::string& name, const DRV_FILESTAMP& before);
// Writes the whole file; a failure to create, write, flush or close it is
// error 26 with the name (and false).
bool drv_WriteFile(const std::string& name, const std::string& text);
// Creates a new file, or directory, dir + stem + ext, or dir + stem + "-N" + ext
// when that exists (never reusing an existing name); "" on failure.
std::string drv_CreateUniqueFile(const std::string& dir, const std::string& stem, const std::string& ext);
std::string drv_CreateUniqueDir(const std::string& dir, const std::string& stem, const std::string& ext);

// ---- per-module compilation ------------------------------------------------------
void drv_CompileModule(DRV_MODULE& module, bool isMain, bool isCtInfoModule, int64_t moduleNumber);
// The generated module of an X pixmap icon; false when the pixmap cannot be
// read, lacks the "/* XPM */" first line or has no quoted line.
bool drv_XpmToBas(const std::string& pixmap, std::string& text);
bool drv_RunCCompiler(DRV_MODULE& module);
// The assembler input is the module's generated one unless input names it.
bool drv_RunAssembler(DRV_MODULE& module, const std::string* input = nullptr);
bool drv_RunResourceCompiler(DRV_MODULE& resource);

// ---- compile-time information -------------------------------------------------------
void drv_ApplyCtInfoRecord();
bool drv_WriteCtInfoObject(const std::string& dir, std::string& objectName);

// ---- default libraries --------------------------------------------------------------
std::string drv_GetRuntimeLibSuffix();
void drv_AddDefaultLib(const std::string& name);
// linux, the BSDs, solaris and darwin: the systems that link like Unix
bool drv_IsUnixLikeTarget(int64_t os);

// ---- linking ------------------------------------------------------------------------
bool drv_LinkWithResponseFile(DRV_CMDLINE& args);
bool drv_LinkerIsGold();
bool drv_ElfLinkerIsGold();
bool drv_MakeImportLibrary(const std::string& baseName, const std::string& defFile);
bool drv_CleanDefFile(const std::string& fileName);
bool drv_WriteEmptyDefFile(const std::string& fileName);
