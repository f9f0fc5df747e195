// Program tests: compile a .bas program in one configuration (a code
// generator, a target, options) at one optimisation level, run it and compare
// what it prints with the expected output; or check that it fails to compile
// with the expected diagnostics.
//
// usage: prog_runner ZVC CONFIG PROGRAM.bas OPTLEVEL [--needs WHAT]... [--expect TAG]...
//                    [--cc COMPILER [--cflag FLAG]...] [--results DIR] [--check-excluded]
//                    [-- ZVC-OPTION...]
//
// CONFIG names the configuration (prog.CONFIG.O<level>.<program>); the zvc
// options after "--" (its "-gen", "-target", ...) come before the program's
// own. Each --needs is what the configuration cannot run without:
//   tool:NAME     a program that zvc runs, found as zvc finds it (the
//                 environment variable NAME in upper case, else PATH)
//   file:PATH     a file (a library, a start file)
//   absent:WHY    a piece the build could not make, and why
// When one is missing the test is skipped (exit 77) with the reason.
// Each --expect names expectations of the configuration's own: where
// PROGRAM.TAG.EXT exists (for .out, .err, .warn, .exit, .stderr and
// .ppm.sha256) it stands for PROGRAM.EXT, the first TAG given winning.
// --cc and --cflag give the C compiler and its options for a program's C
// fixture (gcc when none is given).
// --results DIR writes what became of the test to DIR/CONFIG.O<level>.PROGRAM,
// one line of tab-separated fields: configuration, level, program, outcome
// (pass, fail, skipped, excluded, or excluded-passes: excluded, yet it passes)
// and the reason of a skip or exclusion; prog_table reads them.
// --check-excluded compiles and runs a program that its .configs file
// excludes from the configuration all the same (within a time limit), to
// tell whether the exclusion is still needed; the test stays skipped.
//
// Beside PROGRAM.bas:
//   PROGRAM.out   expected standard output of the program
//   PROGRAM.err   (instead of .out) the program must not compile: zvc exits
//                 with 1 and reports these diagnostics
//   PROGRAM.warn  the program compiles with exactly these diagnostics
//                 (without it, a program must compile without any)
//   PROGRAM.in    standard input for the program (optional)
//   PROGRAM.exit  the program's expected exit code (optional, default 0)
//   PROGRAM.stderr  the program's expected standard error (optional; without
//                 it standard error is not compared)
//   PROGRAM.opts  extra zvc options, one per line (optional)
//   PROGRAM.ppm.sha256  the program runs with the headless graphics driver
//                 and the SHA-256 of the visible page it leaves (a binary
//                 PPM) must be this digest; without a .out its standard
//                 output must be empty
//   PROGRAM.events  input events for the headless driver (optional)
//   PROGRAM.xpm   an icon linked into the program (optional)
//   PROGRAM.fixture.c  C code compiled (-c) by the configuration's C
//                 compiler and linked into the program (optional)
//   PROGRAM.configs  the configurations the program does not run in
//                 (optional), one rule a line, "#" starts a comment:
//                   skip PATTERN...: REASON   not in these configurations
//                   only PATTERN...: REASON   in these configurations only
//                 A pattern is a configuration name in which "*" stands for
//                 any text ("x86-*"); "CONFIG.O<level>" names the
//                 configuration at one optimisation level only ("llvm.O2").
//                 A configuration a skip rule names, or one that no only rule
//                 names when there are only rules, is skipped (exit 77) with
//                 the rule's reason.
//
// A diagnostics file is either the exact text zvc writes to standard error,
// or, when every line has the form "error N" or "warning N", optionally
// followed by "line L", the numbers (and lines) of the messages in order.
// Exit code 77 reports the test as skipped; the reason goes to standard output.
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "proc.hpp"
#include "sha256.hpp"

namespace fs = std::filesystem;

namespace {

// The "error N" / "warning N" entries of zvc's diagnostics, with their line
// when the expected list names one.
struct DIAG {
    std::string kind;
    long number;
    long line;  // -1: any
};

bool isDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// "error N" or "warning N", optionally followed by "line L", blanks around.
bool parseExpected(const std::string& text, std::vector<DIAG>& out) {
    for (const std::string& l : harness::splitLines(text)) {
        std::istringstream words(l);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        const bool kindOk = w[0] == "error" || w[0] == "warning";
        const bool shapeOk = (w.size() == 2 || (w.size() == 4 && w[2] == "line" && isDigits(w[3])));
        if (!kindOk || !shapeOk || !isDigits(w[1])) return false;
        out.push_back(DIAG{w[0], std::stol(w[1]), w.size() == 4 ? std::stol(w[3]) : -1});
    }
    return true;
}

// The digits at pos, moved past them; empty when there are none.
std::string digitsAt(const std::string& s, size_t& pos) {
    const size_t start = pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
    return s.substr(start, pos - start);
}

std::vector<DIAG> reported(const std::string& err) {
    // "file(line) error N: ..." and "file(line) warning N(level): ..."; a
    // warning turned into an error reads "error warning N"
    std::vector<DIAG> out;
    for (const std::string& l : harness::splitLines(err)) {
        for (size_t open = l.find('('); open != std::string::npos; open = l.find('(', open + 1)) {
            size_t pos = open + 1;
            const std::string line = digitsAt(l, pos);
            if (l.compare(pos, 2, ") ") != 0) continue;
            pos += 2;
            if (l.compare(pos, 6, "error ") == 0 &&
                (l.compare(pos + 6, 6, "error ") == 0 || l.compare(pos + 6, 8, "warning ") == 0))
                pos += 6;
            std::string kind;
            if (l.compare(pos, 6, "error ") == 0) kind = "error";
            else if (l.compare(pos, 8, "warning ") == 0) kind = "warning";
            else continue;
            pos += kind.size() + 1;
            const std::string number = digitsAt(l, pos);
            if (number.empty()) continue;
            out.push_back(DIAG{kind, std::stol(number), line.empty() ? 0 : std::stol(line)});
            break;
        }
    }
    return out;
}

std::string show(const std::vector<DIAG>& list) {
    std::ostringstream s;
    for (const DIAG& d : list) {
        s << d.kind << " " << d.number;
        if (d.line >= 0) s << " line " << d.line;
        s << "\n";
    }
    return s.str();
}

// True when zvc's diagnostics are the expected ones.
bool diagnosticsMatch(const std::string& want, const std::string& got) {
    std::vector<DIAG> expected;
    if (!parseExpected(want, expected)) return got == want;
    std::vector<DIAG> actual = reported(got);
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i].kind != expected[i].kind || actual[i].number != expected[i].number) return false;
        if (expected[i].line >= 0 && actual[i].line != expected[i].line) return false;
    }
    return true;
}


// "*" in the pattern stands for any text.
bool globMatch(const char* pat, const char* text) {
    if (*pat == '\0') return *text == '\0';
    if (*pat == '*') return globMatch(pat + 1, text) || (*text && globMatch(pat, text + 1));
    return *pat == *text && globMatch(pat + 1, text + 1);
}

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Why the program does not run in the configuration; empty when it does. A
// rule that cannot be read is reported in *bad.
std::string excludedBy(const std::string& rules, const std::string& config, const std::string& level,
                       std::string* bad) {
    const std::string atLevel = config + ".O" + level;
    std::string onlyReasons;
    bool haveOnly = false;
    for (const std::string& raw : harness::splitLines(rules)) {
        const std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        std::istringstream words(line.substr(0, colon));
        std::string kind;
        words >> kind;
        std::vector<std::string> patterns;
        for (std::string w; words >> w;) patterns.push_back(w);
        const std::string reason = colon == std::string::npos ? std::string() : trim(line.substr(colon + 1));
        if ((kind != "skip" && kind != "only") || patterns.empty() || reason.empty()) {
            *bad = line;
            return {};
        }
        bool named = false;
        for (const std::string& p : patterns)
            named = named || globMatch(p.c_str(), config.c_str()) || globMatch(p.c_str(), atLevel.c_str());
        if (kind == "skip" && named) return reason;
        if (kind == "only") {
            haveOnly = true;
            if (named) return {};
            onlyReasons += (onlyReasons.empty() ? "" : "; ") + reason;
        }
    }
    return haveOnly ? onlyReasons : std::string();
}

bool isExecutable(const fs::path& p) { return access(p.c_str(), X_OK) == 0 && !fs::is_directory(p); }

// The program NAME as the PATH lookup finds it, or empty.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path p = fs::path(dir.empty() ? "." : dir) / name;
        if (isExecutable(p)) return p.string();
    }
    return {};
}

// Empty when the need is met, else what is missing.
std::string missing(const std::string& need) {
    const size_t colon = need.find(':');
    const std::string kind = need.substr(0, colon), what = colon == std::string::npos ? "" : need.substr(colon + 1);
    if (kind == "tool" && !what.empty()) {
        std::string var = what;
        for (char& c : var) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (const char* v = std::getenv(var.c_str()); v && *v)
            return isExecutable(v) ? std::string() : what + " (" + var + "=" + v + " is not a program)";
        return onPath(what).empty() ? what + " (not found on PATH)" : std::string();
    }
    if (kind == "file" && !what.empty()) return fs::exists(what) ? std::string() : what + " (no such file)";
    if (kind == "absent" && !what.empty()) return what;
    return need + " (not a need prog_runner knows)";
}

}  // namespace

// What became of the test, for --results.
struct OUTCOME {
    std::string status;  // skipped or excluded (else from the exit code)
    std::string reason;
};

// Runs this tool again on the test with its .configs rules set aside: 0 when
// the program passes in the configuration it is excluded from.
int runExcluded(char** argv, int argc) {
    std::vector<std::string> args;
    for (const char* p : {"/usr/bin/timeout", "/bin/timeout"})
        if (fs::exists(p)) {
            args = {p, "-k", "5", "60"};
            break;
        }
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    args.push_back(ec ? std::string(argv[0]) : self.string());
    bool options = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!options && a == "--results" && i + 1 < argc) {
            ++i;
            continue;
        }
        if (!options && a == "--check-excluded") continue;
        if (!options && a == "--") {
            args.push_back("--ignore-configs");
            options = true;
        }
        args.push_back(a);
    }
    if (!options) args.push_back("--ignore-configs");
    return harness::run(args, "").exitCode;
}

int runTest(int argc, char** argv, OUTCOME& outcome) {
    const char* usage =
        "usage: prog_runner ZVC CONFIG PROGRAM.bas OPTLEVEL [--needs WHAT]... [--expect TAG]...\n"
        "                   [--cc COMPILER [--cflag FLAG]...] [--results DIR] [--check-excluded]\n"
        "                   [-- ZVC-OPTION...]\n";
    if (argc < 5) {
        std::cerr << usage;
        return 2;
    }
    const std::string zvc = argv[1], config = argv[2];
    const fs::path prog = fs::absolute(argv[3]);
    const std::string optLevel = argv[4];
    std::vector<std::string> needs, configOptions, expectTags, cc;
    bool checkExcluded = false, ignoreConfigs = false;
    for (int i = 5; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--needs" && i + 1 < argc) {
            needs.push_back(argv[++i]);
        } else if (a == "--expect" && i + 1 < argc) {
            expectTags.push_back(argv[++i]);
        } else if (a == "--cc" && i + 1 < argc && cc.empty()) {
            cc.push_back(argv[++i]);
        } else if (a == "--cflag" && i + 1 < argc && !cc.empty()) {
            cc.push_back(argv[++i]);
        } else if (a == "--results" && i + 1 < argc) {
            ++i;  // read by main
        } else if (a == "--check-excluded") {
            checkExcluded = true;
        } else if (a == "--ignore-configs") {
            ignoreConfigs = true;
        } else if (a == "--") {
            configOptions.assign(argv + i + 1, argv + argc);
            break;
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    auto sidecar = [&](const char* ext) {
        fs::path p = prog;
        p.replace_extension(ext);
        return p;
    };
    // an expectation: the configuration's own when it has one
    auto expectation = [&](const char* ext) {
        for (const std::string& tag : expectTags) {
            const fs::path p = sidecar(("." + tag + ext).c_str());
            if (fs::exists(p)) return p;
        }
        return sidecar(ext);
    };
    bool haveRules = false;
    const std::string rules = harness::readFile(sidecar(".configs").string(), &haveRules);
    if (haveRules && !ignoreConfigs) {
        std::string bad;
        const std::string reason = excludedBy(rules, config, optLevel, &bad);
        if (!bad.empty()) {
            std::cerr << sidecar(".configs").string() << ": cannot read the rule \"" << bad << "\"\n";
            return 2;
        }
        if (!reason.empty()) {
            std::cout << "skipped: not in the configuration " << config << ": " << reason << "\n";
            outcome = OUTCOME{"excluded", reason};
            if (checkExcluded) {
                const bool passes = runExcluded(argv, argc) == 0;
                if (passes) outcome.status = "excluded-passes";
                std::cout << (passes ? "it passes in this configuration all the same\n"
                                     : "it still does not pass in this configuration\n");
            }
            return 77;
        }
    }
    for (const std::string& need : needs) {
        const std::string what = missing(need);
        if (!what.empty()) {
            std::cout << "skipped: the configuration " << config << " needs " << what << "\n";
            outcome = OUTCOME{"skipped", "needs " + what};
            return 77;
        }
    }
    bool haveOut = false, haveErr = false, haveWarn = false, haveExit = false, haveDump = false;
    const std::string wantOut = harness::readFile(expectation(".out").string(), &haveOut);
    std::string wantDump = harness::readFile(expectation(".ppm.sha256").string(), &haveDump);
    wantDump = wantDump.substr(0, wantDump.find_first_of(" \t\r\n"));
    const std::string wantErr = harness::readFile(expectation(".err").string(), &haveErr);
    const std::string wantWarn = harness::readFile(expectation(".warn").string(), &haveWarn);
    const std::string exitText = harness::readFile(expectation(".exit").string(), &haveExit);
    if (!haveOut && !haveErr && !haveDump) {
        std::cerr << "no .out or .err file for " << prog << "\n";
        return 2;
    }
    const int wantExit = haveExit ? std::stoi(exitText) : 0;

    std::string tmp = harness::makeTempDir("prog");
    fs::copy_file(prog, fs::path(tmp) / prog.filename());
    std::vector<std::string> args{zvc};
    args.insert(args.end(), configOptions.begin(), configOptions.end());
    args.push_back("-O");
    args.push_back(optLevel);
    bool haveOpts = false;
    for (auto& o : harness::splitLines(harness::readFile(sidecar(".opts").string(), &haveOpts)))
        if (!o.empty()) args.push_back(o);
    args.push_back(prog.filename().string());
    const fs::path fixture = sidecar(".fixture.c");
    if (fs::exists(fixture)) {
        // its object under a name of its own, apart from the program's files
        if (cc.empty()) cc.push_back("gcc");
        if (cc[0].find('/') == std::string::npos) {
            const std::string found = onPath(cc[0]);
            if (found.empty()) {
                std::cout << "skipped: the C fixture needs " << cc[0] << " (not found on PATH)\n";
                harness::removeTree(tmp);
                return 77;
            }
            cc[0] = found;
        }
        const std::string object = prog.stem().string() + "_fixture.o";
        std::vector<std::string> ccArgs = cc;
        ccArgs.insert(ccArgs.end(), {"-O2", "-Wall", "-c", fixture.string(), "-o", object});
        auto f = harness::run(ccArgs, tmp);
        if (f.exitCode != 0) {
            std::cerr << "the C fixture does not compile (exit " << f.exitCode << ")\n" << f.out << f.err;
            harness::removeTree(tmp);
            return 1;
        }
        args.push_back(object);
    }
    if (fs::exists(sidecar(".xpm"))) {
        // under a name of its own: the icon's generated module is named after it
        const std::string icon = prog.stem().string() + "_icon.xpm";
        fs::copy_file(sidecar(".xpm"), fs::path(tmp) / icon);
        args.push_back(icon);
    }
    args.push_back("-x");
    args.push_back("prog");
    auto c = harness::run(args, tmp);
    if (haveErr) {
        const bool ok = c.exitCode == 1 && diagnosticsMatch(wantErr, c.err);
        if (!ok)
            std::cerr << "compile: exit " << c.exitCode << ", expected 1\n--- expected\n"
                      << wantErr << "--- got\n"
                      << c.err;
        harness::removeTree(tmp);
        return ok ? 0 : 1;
    }
    if (c.exitCode != 0) {
        std::cerr << "compile failed (exit " << c.exitCode << ")\n" << c.out << c.err;
        harness::removeTree(tmp);
        return 1;
    }
    if (!diagnosticsMatch(haveWarn ? wantWarn : std::string(), c.err)) {
        std::cerr << "compile diagnostics\n--- expected\n" << (haveWarn ? wantWarn : "") << "--- got\n" << c.err;
        if (haveWarn) {
            std::vector<DIAG> expected;
            if (parseExpected(wantWarn, expected)) std::cerr << "--- as numbers\n" << show(reported(c.err));
        }
        harness::removeTree(tmp);
        return 1;
    }
    bool haveIn = false;
    const std::string input = harness::readFile(sidecar(".in").string(), &haveIn);
    bool haveStderr = false;
    const std::string wantStderr = harness::readFile(expectation(".stderr").string(), &haveStderr);
    std::vector<std::string> env;
    const std::string dumpPath = tmp + "/screen.ppm";
    if (haveDump) {
        env = {"ZVGFX_DRIVER=null", "ZVGFX_DUMP=" + dumpPath};
        const fs::path events = sidecar(".events");
        if (fs::exists(events)) env.push_back("ZVGFX_EVENTS=" + events.string());
    }
    auto r = harness::run({tmp + "/prog"}, tmp, env, input);
    bool ok = r.exitCode == wantExit && r.out == wantOut && (!haveStderr || r.err == wantStderr);
    if (!ok)
        std::cerr << "run: exit " << r.exitCode << ", expected " << wantExit << "\n--- expected\n"
                  << wantOut << "--- got\n"
                  << r.out << "--- stderr\n"
                  << r.err << (haveStderr ? "--- expected stderr\n" + wantStderr : std::string());
    if (ok && haveDump) {
        bool haveScreen = false;
        const std::string screen = harness::readFile(dumpPath, &haveScreen);
        const std::string got = haveScreen ? harness::sha256Hex(screen) : std::string("(no screen dump)");
        if (got != wantDump) {
            std::cerr << "screen: sha256 " << got << ", expected " << wantDump << "\n";
            // keep the picture for a look
            const fs::path keep = fs::temp_directory_path() / (prog.stem().string() + ".screen.ppm");
            if (haveScreen && harness::writeFile(keep.string(), screen)) std::cerr << "screen kept in " << keep << "\n";
            ok = false;
        }
    }
    harness::removeTree(tmp);
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    OUTCOME outcome;
    const int code = runTest(argc, argv, outcome);
    std::string results;
    for (int i = 5; i + 1 < argc && std::string(argv[i]) != "--"; ++i)
        if (std::string(argv[i]) == "--results") results = argv[i + 1];
    if (argc >= 5 && !results.empty()) {
        if (outcome.status.empty()) outcome.status = code == 0 ? "pass" : code == 77 ? "skipped" : "fail";
        const std::string program = fs::path(argv[3]).stem().string();
        const std::string test = std::string(argv[2]) + ".O" + argv[4] + "." + program;
        std::string reason = outcome.reason;
        for (char& c : reason)
            if (c == '\t' || c == '\n') c = ' ';
        const std::string line = std::string(argv[2]) + "\t" + argv[4] + "\t" + program + "\t" + outcome.status +
                                 "\t" + reason + "\n";
        std::error_code ec;
        fs::create_directories(results, ec);
        if (!harness::writeFile((fs::path(results) / test).string(), line))
            std::cerr << "cannot write the result to " << results << "\n";
    }
    return code;
}
