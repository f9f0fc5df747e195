// Outside tools: lookup, command lines, running them as argument vectors.
#include "driver/drv_tools.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/error.hpp"
#include "core/util.hpp"
#include "driver/drv.hpp"

// Builds tool command lines as typed parts, finds each tool's path and runs it without a shell.
// The same parts yield the text shown to the user, the argument vector for the process and the
// text of a response file. drv_RunTool joins these steps: it resolves the path, echoes the line if
// verbose, then starts the process and waits. Resolved paths are kept in drvTools, so the
// directories and build prefix in drvCtx must be set before the first lookup.
extern char** environ;

// Rows are indexed by DRV_TOOLID and must stay in its order. The flags value 3 contains
// DRV_TOOL_FLAG_ENV and leaves DRV_TOOL_FLAG_RESOLVED clear. The three "emcc" rows are resolved
// separately but share the variable EMCC.
DRV_TOOL drvTools[DRV_TOOL_COUNT] = {
    {"as", 3, {}},      {"ar", 3, {}},   {"ld", 3, {}},      {"gcc", 3, {}},  {"llc", 3, {}},
    {"clang", 3, {}},   {"dlltool", 3, {}}, {"GoRC", 3, {}}, {"windres", 3, {}}, {"cxbe", 3, {}},
    {"dxe3gen", 3, {}}, {"emcc", 3, {}}, {"emar", 3, {}},    {"emcc", 3, {}}, {"emcc", 3, {}},
    {"opt", 3, {}},
};

// ---- command lines ------------------------------------------------------------
void drv_CmdAdd(DRV_CMDLINE& cmd, std::string_view text) {
    if (text.empty()) return;
    if (!cmd.parts.empty() && cmd.parts.back().kind == DRV_CMDPART_TEXT) cmd.parts.back().text += text;
    else cmd.parts.push_back({DRV_CMDPART_TEXT, std::string(text)});
}

void drv_CmdAddQuoted(DRV_CMDLINE& cmd, std::string_view value) {
    // An empty value is kept as a part, unlike empty text, because it still stands for an
    // argument.
    cmd.parts.push_back({DRV_CMDPART_QUOTED, std::string(value)});
}

void drv_CmdAddPlain(DRV_CMDLINE& cmd, std::string_view value) {
    cmd.parts.push_back({DRV_CMDPART_PLAIN, std::string(value)});
}

// Text goes through drv_CmdAdd so that it merges with text at the end of cmd. The two objects must
// differ, as cmd.parts grows while more.parts is being read.
void drv_CmdAppend(DRV_CMDLINE& cmd, const DRV_CMDLINE& more) {
    for (const DRV_CMDPART& p : more.parts) {
        if (p.kind == DRV_CMDPART_TEXT) drv_CmdAdd(cmd, p.text);
        else cmd.parts.push_back(p);
    }
}

std::string drv_CmdText(const DRV_CMDLINE& cmd) {
    std::string out;
    for (const DRV_CMDPART& p : cmd.parts) {
        if (p.kind == DRV_CMDPART_QUOTED) out += '"' + p.text + '"';
        else out += p.text;
    }
    return out;
}

// Text " -o ", quoted "my prog", text " -L" and plain "/a b" give three arguments: "-o", "my prog"
// and "-L/a b". Quotes are not added to the arguments.
std::vector<std::string> drv_CmdArgs(const DRV_CMDLINE& cmd) {
    std::vector<std::string> args;
    std::string word;
    bool inWord = false;
    for (const DRV_CMDPART& p : cmd.parts) {
        if (p.kind != DRV_CMDPART_TEXT) {
            word += p.text;
            // Set even for an empty value, which thus becomes an empty argument instead of
            // vanishing.
            inWord = true;
            continue;
        }
        for (char c : p.text) {
            if (c == ' ') {
                if (inWord) args.push_back(std::move(word));
                // The word was moved from, so it is cleared to a known state before it is reused.
                word.clear();
                inWord = false;
            } else {
                word += c;
                inWord = true;
            }
        }
    }
    if (inWord) args.push_back(std::move(word));
    return args;
}

std::string drv_CmdResponseText(const DRV_CMDLINE& cmd) {
    std::string out;
    for (const DRV_CMDPART& p : cmd.parts) {
        if (p.kind == DRV_CMDPART_QUOTED) out += '"';
        for (char c : p.text) {
            bool escape = c == '\\' || c == '"';
            if (p.kind != DRV_CMDPART_QUOTED) escape = escape || c == '\'';
            if (p.kind == DRV_CMDPART_PLAIN) escape = escape || c == ' ' || c == '\t' || c == '\n' || c == '\r';
            if (escape) out += '\\';
            out += c;
        }
        if (p.kind == DRV_CMDPART_QUOTED) out += '"';
    }
    return out;
}

// ---- tools ----------------------------------------------------------------------
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    // The regular-file test is needed because directories can carry execute permission as well.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<char*> makeArgv(const std::string& program, const std::vector<std::string>& args,
                            std::vector<std::string>& storage) {
    storage.clear();
    storage.push_back(program);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once storage is complete, since a later insertion could move the
    // strings. The caller must keep storage alive and unchanged while it uses argv.
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    return argv;
}

// Starts program; -1 when it cannot be started. stdoutFd >= 0 becomes its
// standard output, closeFd (>= 0) is closed in the child.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, int stdoutFd, int closeFd) {
    std::vector<std::string> storage;
    std::vector<char*> argv = makeArgv(program, args, storage);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not inherit close-on-exec, so it stays open in the tool while the
    // original descriptor is closed.
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
    // output already written by the driver must come before the tool's
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = -1;
    // a name without "/" is looked up on PATH, a path is run as it is
    int rc = program.find('/') == std::string::npos
                 ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                 : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so rc is tested rather than errno.
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait before the child ends, so EINTR only repeats it.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::string drv_ToolEnvName(int64_t tool) {
    if (tool < 0 || tool >= DRV_TOOL_COUNT) return {};
    return util_UCase(drvTools[tool].name);
}

std::string drv_FindTool(int64_t tool) {
    if (tool < 0 || tool >= DRV_TOOL_COUNT) return {};
    DRV_TOOL& t = drvTools[tool];
    // Later changes to the environment or to drvCtx have no effect until drv_ResetTools clears the
    // flag.
    if (t.flags & DRV_TOOL_FLAG_RESOLVED) return t.path;
    std::string path;
    if (t.flags & DRV_TOOL_FLAG_ENV) {
        const char* value = std::getenv(drv_ToolEnvName(tool).c_str());
        if (value) path = value;
    }
    if (path.empty()) {
        const std::string name = drvCtx.buildPrefix + t.name;
        const std::string local = drvCtx.binDir + name;
        // A bare name without a slash is what makes spawn search PATH. With build prefix "arm-",
        // "gcc" is sought as "arm-gcc" in both places.
        path = !drvCtx.binDir.empty() && isExecutableFile(local) ? local : name;
    }
    t.path = path;
    t.flags |= DRV_TOOL_FLAG_RESOLVED;
    return t.path;
}

void drv_ResetTools() {
    for (DRV_TOOL& t : drvTools) {
        // Only this bit is cleared; the permission to use the environment must survive for the
        // next lookup.
        t.flags &= ~DRV_TOOL_FLAG_RESOLVED;
        t.path.clear();
    }
}

int drv_RunProgram(const std::string& program, const std::vector<std::string>& args, bool quietStdout) {
    int nullFd = -1;
    // If the open fails, nullFd stays -1 and the program runs with the driver's own standard
    // output.
    if (quietStdout) nullFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_t pid = spawn(program, args, nullFd, -1);
    if (nullFd >= 0) ::close(nullFd);
    if (pid < 0) return -1;
    return waitFor(pid);
}

bool drv_RunTool(const std::string& label, int64_t tool, const DRV_CMDLINE& args) {
    const std::string path = drv_FindTool(tool);
    if (drvCtx.verbose) {
        std::string line = drv_ZoneLabel(label) + path + " " + drv_CmdText(args) + "\n";
        // spawn flushes stdout before starting the tool, so this line comes out ahead of the
        // tool's output.
        std::fputs(line.c_str(), stdout);
    }
    const int status = drv_RunProgram(path, drv_CmdArgs(args));
    if (status == 0) return true;
    if (status < 0) {
        drv_ReportError(91, path, ERR_FLAG_COLON | ERR_FLAG_QUOTE);
        return false;
    }
    if (drvCtx.verbose) {
        std::string line = label + " failed: '" + path + "' terminated with exit code " + std::to_string(status) + "\n";
        std::fputs(line.c_str(), stdout);
    }
    return false;
}

std::string drv_ReadCommandOutputLine(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    // The child writes to the pipe as its standard output. The driver must then close its own
    // write end, or the loop below would never see end of file.
    pid_t pid = spawn(program, args, fds[1], fds[0]);
    ::close(fds[1]);
    std::string out;
    if (pid >= 0) {
        // read everything, so that the tool never blocks on a full pipe
        char buffer[4096];
        bool lineDone = false;
        for (;;) {
            ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // After the first newline the data is still read but dropped.
            for (ssize_t i = 0; i < n && !lineDone; ++i) {
                if (buffer[i] == '\n') lineDone = true;
                else out += buffer[i];
            }
        }
        // Collects the child so that it doesn't remain a zombie. Its status is ignored, so a
        // failing tool's first line is still returned.
        waitFor(pid);
    }
    ::close(fds[0]);
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return out;
}

// ---- lib directory ----------------------------------------------------------------
std::string drv_LibDirPath(const std::string& fileName) { return drvCtx.libDir + "/" + fileName; }

std::string drv_FindLibDirFile(const std::string& fileName) {
    std::string path = drv_LibDirPath(fileName);
    return util_FileExists(path) ? path : std::string();
}

void drv_QuotedLibDirFile(DRV_CMDLINE& cmd, const std::string& fileName) {
    // The blank ends the preceding argument, so the file name becomes one of its own, even with
    // blanks in it.
    drv_CmdAdd(cmd, " ");
    drv_CmdAddQuoted(cmd, drv_LibDirPath(fileName));
}

void drv_AddDefaultLibPath(const std::string& path) { hash_StrSetAdd(&drvCtx.srcLibPaths, path.c_str(), -1); }
