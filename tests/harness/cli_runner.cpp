// Table-driven command-line tests for zvc.
//
// usage: cli_runner ZVC CASES-FILE BUILD-DIR [GENERATORS]
//
// GENERATORS: the "-gen" names of the code generators that are built,
// separated by commas (default: gcc).
//
// A cases file is a list of runs. Lines:
//   # ...            comment (outside file contents)
//   === NAME         starts a case
//   args: A B "C D"  zvc's arguments, split at blanks; '...' or "..." group
//   env: NAME=VALUE  set a variable for the run ("NAME=" removes it)
//   file: PATH       create PATH in the case's directory; its lines follow as
//                    "= text" (raw) or "=~ text" (with \r \n \t \\ \xHH escapes,
//                    no line end added); "=" alone is an empty line
//   exit: N          expected exit code (default 0)
//   | text           one expected line of standard output
//   ! text           one expected line of standard error
//   stdout: ignore   do not compare standard output (also stderr: ignore)
//   stdout-lines: N  standard output has exactly N lines (content not compared)
//   stderr-has: T    a line of standard error contains T (standard error is
//                    then not compared line by line)
//   memory: BYTES    the run's address space is limited to BYTES (prlimit); the
//                    case is skipped when ZVC_CLI_NO_MEMORY_LIMIT is set (a
//                    sanitizer build reserves more address space than that)
//   exists: PATH     PATH must exist after the run (missing: PATH must not)
//   content: PATH    PATH must hold exactly the text of the "=" / "=~" lines
//                    that follow (as for file:)
//   content-has: PATH  each "=" line that follows is a fragment of PATH: the
//                    fragments occur in their order, each within one line of
//                    the file (a line's end, CR LF or LF, is not part of it;
//                    later fragments may follow on the same line)
//   gen: NAME...     the case needs these code generators built ("!NAME":
//                    this one not built); otherwise it is skipped
// In every text {BUILD} stands for the build directory, {TMP} for the case's
// directory (also the working directory of the run) and {ZVC} for the zvc path.
// zvc runs with TMPDIR set to the case's directory (unless the case sets it);
// in its output the private directory of temporaries it makes there reads
// {RUN}, and a run that leaves that directory behind fails.
// An expected output line "{BANNER}" stands for the three lines of the
// version banner.
#include "proc.hpp"

#include <sys/stat.h>

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct FileSpec {
    std::string path;
    std::string data;
};

struct Case {
    std::string name;
    int line = 0;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<FileSpec> files;
    int exitCode = 0;
    std::vector<std::string> out, err;
    bool ignoreOut = false, ignoreErr = false;
    long outLines = -1;
    std::vector<std::string> exists, missing;
    std::vector<std::string> errHas;
    std::string memory;
    std::vector<FileSpec> contents;
    std::vector<FileSpec> fragments;  // content-has: the fragments, one a line
    std::vector<std::string> gens;
};

const char* const kBanner[] = {
    "Zorvex Compiler - Version 1.20.0 (2023-10-13), built for linux-x86_64 (64bit)",
    "Free software, provided without any warranty.",
    "standalone",
};

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
        s.replace(p, from.size(), to);
    return s;
}

std::vector<std::string> splitArgs(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        std::string arg;
        while (i < text.size() && text[i] != ' ') {
            char c = text[i];
            if (c == '"' || c == '\'') {
                size_t end = text.find(c, i + 1);
                if (end == std::string::npos) end = text.size();
                arg += text.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                arg += c;
                ++i;
            }
        }
        out.push_back(arg);
    }
    return out;
}

std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        switch (c) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '0': out += '\0'; break;
            case 'x': {
                std::string hex = s.substr(i + 1, 2);
                out += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
                i += 2;
                break;
            }
            default: out += c;
        }
    }
    return out;
}

bool parseCases(const std::string& path, std::vector<Case>& cases) {
    bool ok = false;
    std::string text = harness::readFile(path, &ok);
    if (!ok) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    auto lines = harness::splitLines(text);
    Case* cur = nullptr;
    FileSpec* file = nullptr;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        auto value = [&](size_t skip) { return l.size() > skip ? l.substr(skip) : std::string(); };
        if (file && (l == "=" || l.rfind("= ", 0) == 0)) {
            file->data += value(2) + "\n";
            continue;
        }
        if (file && l.rfind("=~ ", 0) == 0) {
            file->data += unescape(value(3));
            continue;
        }
        file = nullptr;
        if (l.empty() || l[0] == '#') continue;
        if (l.rfind("=== ", 0) == 0) {
            cases.emplace_back();
            cur = &cases.back();
            cur->name = value(4);
            cur->line = static_cast<int>(n + 1);
            continue;
        }
        if (!cur) {
            std::cerr << path << ":" << n + 1 << ": line outside a case\n";
            return false;
        }
        if (l.rfind("args:", 0) == 0) {
            for (auto& a : splitArgs(value(5))) cur->args.push_back(a);
        } else if (l.rfind("env: ", 0) == 0) {
            cur->env.push_back(value(5));
        } else if (l.rfind("file: ", 0) == 0) {
            cur->files.push_back({value(6), {}});
            file = &cur->files.back();
        } else if (l.rfind("exit: ", 0) == 0) {
            cur->exitCode = std::atoi(value(6).c_str());
        } else if (l == "| {BANNER}") {
            for (const char* b : kBanner) cur->out.push_back(b);
        } else if (l == "|" || l.rfind("| ", 0) == 0) {
            cur->out.push_back(value(2));
        } else if (l == "!" || l.rfind("! ", 0) == 0) {
            cur->err.push_back(value(2));
        } else if (l == "stdout: ignore") {
            cur->ignoreOut = true;
        } else if (l == "stderr: ignore") {
            cur->ignoreErr = true;
        } else if (l.rfind("stdout-lines: ", 0) == 0) {
            cur->outLines = std::atol(value(14).c_str());
        } else if (l.rfind("memory: ", 0) == 0) {
            cur->memory = value(8);
        } else if (l.rfind("stderr-has: ", 0) == 0) {
            cur->errHas.push_back(value(12));
        } else if (l.rfind("content: ", 0) == 0) {
            cur->contents.push_back({value(9), {}});
            file = &cur->contents.back();
        } else if (l.rfind("content-has: ", 0) == 0) {
            cur->fragments.push_back({value(13), {}});
            file = &cur->fragments.back();
        } else if (l.rfind("gen: ", 0) == 0) {
            for (auto& g : splitArgs(value(5))) cur->gens.push_back(g);
        } else if (l.rfind("exists: ", 0) == 0) {
            cur->exists.push_back(value(8));
        } else if (l.rfind("missing: ", 0) == 0) {
            cur->missing.push_back(value(9));
        } else {
            std::cerr << path << ":" << n + 1 << ": unknown line: " << l << "\n";
            return false;
        }
    }
    return true;
}

bool isRunDirName(const std::string& name) {
    if (name.size() != 10 || name.compare(0, 4, "zvc-") != 0) return false;
    for (size_t i = 4; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// zvc's directory of temporaries in the case's directory becomes {RUN}.
std::string markRunDir(const std::string& line, const std::string& tmp) {
    const std::string head = tmp + "/";
    std::string out;
    size_t from = 0;
    for (size_t p; (p = line.find(head, from)) != std::string::npos;) {
        const size_t name = p + head.size();
        if (isRunDirName(line.substr(name, 10))) {
            out += line.substr(from, p - from) + "{RUN}";
            from = name + 10;
        } else {
            out += line.substr(from, name - from);
            from = name;
        }
    }
    return out + line.substr(from);
}

void showDiff(const char* what, const std::vector<std::string>& want, const std::vector<std::string>& got) {
    std::cerr << "  " << what << " expected:\n";
    for (auto& s : want) std::cerr << "    |" << s << "|\n";
    std::cerr << "  " << what << " got:\n";
    for (auto& s : got) std::cerr << "    |" << s << "|\n";
}

bool runCase(const Case& c, const std::string& zvc, const std::string& build) {
    std::string tmp = harness::makeTempDir("cli");
    auto subst = [&](const std::string& s) {
        return replaceAll(replaceAll(replaceAll(s, "{BUILD}", build), "{TMP}", tmp), "{ZVC}", zvc);
    };
    for (auto& f : c.files) {
        std::filesystem::path p = std::filesystem::path(tmp) / subst(f.path);
        std::filesystem::create_directories(p.parent_path());
        harness::writeFile(p.string(), subst(f.data));
        if (p.extension() == ".sh") chmod(p.c_str(), 0755);
    }
    std::vector<std::string> argv;
    if (!c.memory.empty()) argv = {"/usr/bin/prlimit", "--as=" + c.memory, "--"};
    argv.push_back(zvc);
    for (auto& a : c.args) argv.push_back(subst(a));
    std::vector<std::string> env{"TMPDIR=" + tmp};
    for (auto& e : c.env) env.push_back(subst(e));
    auto r = harness::run(argv, tmp, env);
    auto runDir = [&](std::vector<std::string> lines) {
        for (auto& l : lines) l = markRunDir(l, tmp);
        return lines;
    };
    bool pass = true;
    auto fail = [&](const std::string& why) {
        if (pass) std::cerr << "FAIL: " << c.name << " (line " << c.line << ")\n";
        std::cerr << "  " << why << "\n";
        pass = false;
    };
    if (r.exitCode != c.exitCode)
        fail("exit code " + std::to_string(r.exitCode) + ", expected " + std::to_string(c.exitCode));
    auto gotOut = runDir(harness::splitLines(r.out));
    auto gotErr = runDir(harness::splitLines(r.err));
    std::vector<std::string> wantOut, wantErr;
    for (auto& s : c.out) wantOut.push_back(subst(s));
    for (auto& s : c.err) wantErr.push_back(subst(s));
    if (c.outLines >= 0) {
        if (static_cast<long>(gotOut.size()) != c.outLines)
            fail("stdout has " + std::to_string(gotOut.size()) + " lines, expected " + std::to_string(c.outLines));
    } else if (!c.ignoreOut && gotOut != wantOut) {
        fail("stdout differs");
        showDiff("stdout", wantOut, gotOut);
    }
    for (auto& text : c.errHas) {
        bool found = false;
        for (auto& line : gotErr) found = found || line.find(subst(text)) != std::string::npos;
        if (!found) fail("no line of stderr contains: " + subst(text));
    }
    if (!c.ignoreErr && c.errHas.empty() && gotErr != wantErr) {
        fail("stderr differs");
        showDiff("stderr", wantErr, gotErr);
    }
    for (auto& p : c.exists)
        if (!std::filesystem::exists(std::filesystem::path(tmp) / subst(p))) fail("missing file " + p);
    for (auto& f : c.contents) {
        bool ok = false;
        std::string got = harness::readFile((std::filesystem::path(tmp) / subst(f.path)).string(), &ok);
        if (!ok) {
            fail("cannot read " + f.path);
        } else if (got != subst(f.data)) {
            fail(f.path + " differs");
            showDiff(f.path.c_str(), harness::splitLines(subst(f.data)), harness::splitLines(got));
        }
    }
    for (auto& f : c.fragments) {
        bool ok = false;
        std::string got = harness::readFile((std::filesystem::path(tmp) / subst(f.path)).string(), &ok);
        if (!ok) {
            fail("cannot read " + f.path);
            continue;
        }
        std::vector<std::string> lines = harness::splitLines(got);
        for (auto& line : lines)
            if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t at = 0, from = 0;
        for (const std::string& fragment : harness::splitLines(subst(f.data))) {
            while (at < lines.size() && lines[at].find(fragment, from) == std::string::npos) {
                ++at;
                from = 0;
            }
            if (at == lines.size()) {
                fail(f.path + " has no line with \"" + fragment + "\" after the fragments before it");
                break;
            }
            from = lines[at].find(fragment, from) + fragment.size();
        }
    }
    for (auto& p : c.missing)
        if (std::filesystem::exists(std::filesystem::path(tmp) / subst(p))) fail("unexpected file " + p);
    for (const auto& entry : std::filesystem::directory_iterator(tmp))
        if (entry.is_directory() && isRunDirName(entry.path().filename().string()))
            fail("directory of temporaries left behind: " + entry.path().filename().string());
    if (pass) harness::removeTree(tmp);
    else std::cerr << "  (files kept in " << tmp << ")\n";
    return pass;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: cli_runner ZVC CASES-FILE BUILD-DIR [GENERATORS]\n";
        return 2;
    }
    std::vector<std::string> built;
    {
        std::string list = argc == 5 ? argv[4] : "gcc";
        for (size_t p = 0; p <= list.size();) {
            size_t comma = list.find(',', p);
            if (comma == std::string::npos) comma = list.size();
            if (comma > p) built.push_back(list.substr(p, comma - p));
            p = comma + 1;
        }
    }
    std::vector<Case> cases;
    if (!parseCases(argv[2], cases)) return 2;
    if (cases.empty()) {
        std::cerr << "no cases in " << argv[2] << "\n";
        return 2;
    }
    const char* noLimit = std::getenv("ZVC_CLI_NO_MEMORY_LIMIT");
    const bool skipLimited = noLimit && *noLimit;
    int failed = 0, skipped = 0;
    for (auto& c : cases) {
        std::string missingGen;
        for (auto& g : c.gens) {
            const bool negated = !g.empty() && g[0] == '!';
            const std::string name = negated ? g.substr(1) : g;
            if ((std::find(built.begin(), built.end(), name) != built.end()) == negated)
                missingGen = negated ? "-gen " + name + " is built" : "-gen " + name + " is not built";
        }
        if (skipLimited && !c.memory.empty()) {
            std::cout << "skipped: " << c.name << " (ZVC_CLI_NO_MEMORY_LIMIT is set)\n";
            ++skipped;
        } else if (!missingGen.empty()) {
            std::cout << "skipped: " << c.name << " (" << missingGen << ")\n";
            ++skipped;
        } else if (!runCase(c, argv[1], argv[3])) {
            ++failed;
        }
    }
    const size_t ran = cases.size() - static_cast<size_t>(skipped);
    std::cout << ran - static_cast<size_t>(failed) << " passed, " << failed << " failed, " << skipped << " skipped\n";
    if (failed) return 1;
    return ran == 0 ? 77 : 0;
}
