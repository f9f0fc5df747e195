// Process and file helpers shared by the test runners.
#include "proc.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

// POSIX leaves this declaration to the program; run() takes it as the base that the caller's
// entries are laid over.
extern char** environ;

namespace harness {

// Spawns the child on three pipes, writes its input, drains both outputs to end of file and only
// then reaps it. argv must not be empty, and argv[0] must be a path, since posix_spawn does no
// PATH lookup. A failure before the spawn leaves exitCode at -1; a failed spawn gives 127.
RunResult run(const std::vector<std::string>& argv, const std::string& cwd,
              const std::vector<std::string>& env, const std::string& input) {
    RunResult r;
    // Build the child's environment.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        auto eq = s.find('=');
        if (eq != std::string::npos) vars[s.substr(0, eq)] = s.substr(eq + 1);
    }
    for (const auto& e : env) {
        auto eq = e.find('=');
        std::string name = e.substr(0, eq);
        // "TMPDIR=" and a bare "TMPDIR" both remove the variable, so a caller cannot set one to an
        // empty value.
        if (eq == std::string::npos || eq + 1 == e.size()) vars.erase(name);
        else vars[name] = e.substr(eq + 1);
    }
    std::vector<std::string> envStrings;
    for (auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
    // These hold pointers into envStrings and argCopy, which must stay unchanged until the spawn.
    std::vector<char*> envp, args;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& s : argCopy) args.push_back(s.data());
    args.push_back(nullptr);

    int outPipe[2], errPipe[2], inPipe[2];
    if (pipe(outPipe) || pipe(errPipe) || pipe(inPipe)) return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&fa, errPipe[1], 2);
    // Actions run in the order added, so the originals close after the copies exist. A child that
    // kept inPipe[1] would never see end of input.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], inPipe[0], inPipe[1]})
        posix_spawn_file_actions_addclose(&fa, fd);
    std::string oldCwd;
    if (!cwd.empty()) {
        oldCwd = std::filesystem::current_path().string();
        if (chdir(cwd.c_str()) != 0) return r;
    }
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data());
    if (!oldCwd.empty() && chdir(oldCwd.c_str()) != 0) { /* keep going */ }
    posix_spawn_file_actions_destroy(&fa);
    // While the parent holds a write end, read() cannot report end of file and the loop below
    // would not finish.
    close(outPipe[1]);
    close(errPipe[1]);
    close(inPipe[0]);
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        close(inPipe[1]);
        r.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
        r.exitCode = 127;
        return r;
    }
    if (!input.empty()) {
        ssize_t n = write(inPipe[1], input.data(), input.size());
        (void)n;
    }
    close(inPipe[1]);
    // Both pipes are watched together: draining one first could leave the child blocked on the
    // other once it is full.
    struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buf[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP can come without POLLIN when the writer has gone; read() then returns 0 and
            // retires the pipe. poll() skips an fd of -1.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // Death by signal 9 gives 137.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) r.exitCode = 128 + WTERMSIG(status);
    return r;
}

std::string readFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    // Taken right after opening, so it tells an empty file from one that cannot be opened.
    if (ok) *ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    return static_cast<bool>(out);
}

std::string makeTempDir(const std::string& tag) {
    std::string base = std::filesystem::temp_directory_path().string() + "/zvc-" + tag + "-XXXXXX";
    // mkdtemp fills in the X's in place, so it needs a writable, terminated buffer.
    std::vector<char> tmpl(base.begin(), base.end());
    tmpl.push_back('\0');
    const char* made = mkdtemp(tmpl.data());
    return made ? std::string(made) : std::string();
}

void removeTree(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports failure without throwing.
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\n\nb" gives "a", "", "b"; "a\n" gives just "a", the same as "a".
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

}  // namespace harness
