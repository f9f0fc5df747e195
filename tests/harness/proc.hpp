// Test harness: run a program as an argument vector and capture what it prints.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace harness {

struct RunResult {
    int exitCode = -1;     // exit status, or 128 + signal number
    std::string out;       // standard output
    std::string err;       // standard error
};

// Runs argv[0] with argv in directory cwd (empty: current). env entries are
// "NAME=VALUE" to set or "NAME=" to remove, applied over the current environment.
RunResult run(const std::vector<std::string>& argv, const std::string& cwd,
              const std::vector<std::string>& env = {}, const std::string& input = {});

std::string readFile(const std::string& path, bool* ok = nullptr);
bool writeFile(const std::string& path, const std::string& data);
std::string makeTempDir(const std::string& tag);
void removeTree(const std::string& path);
std::vector<std::string> splitLines(const std::string& text);

}  // namespace harness
