// Program tests: compile a .bas program with one code generator, run it and
// compare what it prints with the expected output.
//
// usage: prog_runner ZVC BACKEND PROGRAM.bas
//
// Beside PROGRAM.bas:
//   PROGRAM.out   expected standard output of the program
//   PROGRAM.err   (instead of .out) the program must not compile: expected
//                 diagnostics of zvc, which must exit with 1
//   PROGRAM.in    standard input for the program (optional)
//   PROGRAM.opts  extra zvc options, one per line (optional)
// Exit code 77 reports the test as skipped (a tool it needs is missing).
#include "proc.hpp"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: prog_runner ZVC BACKEND PROGRAM.bas\n";
        return 2;
    }
    const std::string zvc = argv[1], backend = argv[2];
    const fs::path prog = fs::absolute(argv[3]);
    auto sidecar = [&](const char* ext) {
        fs::path p = prog;
        p.replace_extension(ext);
        return p;
    };
    bool haveOut = false, haveErr = false;
    std::string wantOut = harness::readFile(sidecar(".out").string(), &haveOut);
    std::string wantErr = harness::readFile(sidecar(".err").string(), &haveErr);
    if (!haveOut && !haveErr) {
        std::cerr << "no .out or .err file for " << prog << "\n";
        return 2;
    }
    std::string tmp = harness::makeTempDir("prog");
    fs::copy_file(prog, fs::path(tmp) / prog.filename());
    std::vector<std::string> args{zvc, "-gen", backend};
    bool haveOpts = false;
    for (auto& o : harness::splitLines(harness::readFile(sidecar(".opts").string(), &haveOpts)))
        if (!o.empty()) args.push_back(o);
    args.push_back(prog.filename().string());
    args.push_back("-x");
    args.push_back("prog");
    auto c = harness::run(args, tmp);
    if (haveErr) {
        bool ok = c.exitCode == 1 && c.err == wantErr;
        if (!ok)
            std::cerr << "compile: exit " << c.exitCode << ", expected 1\n--- expected\n"
                      << wantErr << "--- got\n" << c.err;
        harness::removeTree(tmp);
        return ok ? 0 : 1;
    }
    if (c.exitCode != 0) {
        std::cerr << "compile failed (exit " << c.exitCode << ")\n" << c.out << c.err;
        harness::removeTree(tmp);
        return 1;
    }
    bool haveIn = false;
    std::string input = harness::readFile(sidecar(".in").string(), &haveIn);
    auto r = harness::run({tmp + "/prog"}, tmp, {}, input);
    bool ok = r.exitCode == 0 && r.out == wantOut;
    if (!ok)
        std::cerr << "run: exit " << r.exitCode << "\n--- expected\n" << wantOut << "--- got\n"
                  << r.out << "--- stderr\n" << r.err;
    harness::removeTree(tmp);
    return ok ? 0 : 1;
}
