// Outside tools: the tool table, how a tool's path is found, command lines
// built as argument vectors, running a tool (never through a shell), reading
// the first line a tool prints, and the lib-directory helpers of the link steps.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum DRV_TOOLID : int64_t {
    DRV_TOOL_AS = 0,
    DRV_TOOL_AR = 1,
    DRV_TOOL_LD = 2,
    DRV_TOOL_GCC = 3,
    DRV_TOOL_LLC = 4,
    DRV_TOOL_CLANG = 5,
    DRV_TOOL_DLLTOOL = 6,
    DRV_TOOL_GORC = 7,
    DRV_TOOL_WINDRES = 8,
    DRV_TOOL_CXBE = 9,
    DRV_TOOL_DXE3GEN = 10,
    DRV_TOOL_EMCC = 11,
    DRV_TOOL_EMAR = 12,
    DRV_TOOL_EMLD = 13,  // emcc as the linker
    DRV_TOOL_EMCC_CC = 14,  // emcc as the C compiler
    DRV_TOOL_OPT = 15,      // LLVM's optimiser, before llc when optimising
    DRV_TOOL_COUNT = 16,
};

enum : uint64_t {
    DRV_TOOL_FLAG_ENV = 2,       // the environment may override the path
    DRV_TOOL_FLAG_RESOLVED = 4,  // the path is resolved and kept
};

struct DRV_TOOL {
    char name[16];
    uint64_t flags;
    std::string path;
};

// ---- command lines ----------------------------------------------------------
// A command line is kept as parts so that the tool gets exactly the intended
// argument vector while "-v" shows the one-line form: option text, whose
// blanks separate arguments, and values (file names), which belong whole to
// the argument they stand in and are shown in double quotes or as they are.
enum DRV_CMDPART_KIND : int {
    DRV_CMDPART_TEXT = 0,
    DRV_CMDPART_QUOTED = 1,
    DRV_CMDPART_PLAIN = 2,
};
struct DRV_CMDPART {
    int kind;
    std::string text;
};
struct DRV_CMDLINE {
    std::vector<DRV_CMDPART> parts;
};

void drv_CmdAdd(DRV_CMDLINE& cmd, std::string_view text);
// A file name shown in double quotes, e.g. " -o " then drv_CmdAddQuoted(name).
void drv_CmdAddQuoted(DRV_CMDLINE& cmd, std::string_view value);
// A value shown as it is (glued to the option text before it when no blank separates them).
void drv_CmdAddPlain(DRV_CMDLINE& cmd, std::string_view value);
void drv_CmdAppend(DRV_CMDLINE& cmd, const DRV_CMDLINE& more);
// One-line form, as "-v" shows it.
std::string drv_CmdText(const DRV_CMDLINE& cmd);
// The argument vector the tool gets (without the program itself).
std::vector<std::string> drv_CmdArgs(const DRV_CMDLINE& cmd);
// The line for a linker response file: the one-line form with backslashes
// doubled, and quotes, and blanks of unquoted values, escaped, so that the
// linker reads back exactly drv_CmdArgs.
std::string drv_CmdResponseText(const DRV_CMDLINE& cmd);

// ---- tools -------------------------------------------------------------------
extern DRV_TOOL drvTools[DRV_TOOL_COUNT];
// Name of the environment variable that overrides a tool ("GCC", "GORC").
std::string drv_ToolEnvName(int64_t tool);
// The tool's path: its environment variable when set and not empty; else
// <bin dir><build prefix><name> when that file exists; else <build prefix><name>,
// looked up on PATH when run. Resolved once and kept for the whole process.
std::string drv_FindTool(int64_t tool);
// Forgets every resolved path.
void drv_ResetTools();
// Runs the tool with the arguments and waits; "-v" echoes label, path and the
// one-line form. True for exit status 0. A tool that cannot be started is
// error 91; other failures print a line with "-v" only.
bool drv_RunTool(const std::string& label, int64_t tool, const DRV_CMDLINE& args);

// Runs program (a path, or a name looked up on PATH) with args as an argument
// vector and waits. Returns the exit status, 128 + the signal number for a
// program killed by a signal, or -1 when it cannot be started. quietStdout
// sends its standard output to /dev/null.
int drv_RunProgram(const std::string& program, const std::vector<std::string>& args, bool quietStdout = false);
// The first line (without its line end) the program prints on standard output,
// read through a pipe; "" when it cannot be started.
std::string drv_ReadCommandOutputLine(const std::string& program, const std::vector<std::string>& args);

// ---- lib directory -------------------------------------------------------------
std::string drv_LibDirPath(const std::string& fileName);
// drv_LibDirPath(fileName) when that file exists, else "".
std::string drv_FindLibDirFile(const std::string& fileName);
// Appends a blank and the quoted lib-directory file.
void drv_QuotedLibDirFile(DRV_CMDLINE& cmd, const std::string& fileName);
// Adds a path to the source-library-path set with the default mark (-1) unless present.
void drv_AddDefaultLibPath(const std::string& path);
