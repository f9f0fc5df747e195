// zvdiff: the differential tester. For each seed it generates a program,
// compiles it at -O 0 and at -O 2, runs both and compares: within a run each
// check's constant, variable and mixed forms, and the two runs with each other. A
// program that fails to compile or to run, or prints differently, is a
// fault: it is reduced to a small program that still shows the same fault and
// written to the output folder as NAME.bas with NAME.out (the output the
// variable form printed at -O 0) and NAME.txt (what differed).
//
// usage: zvdiff --zvc PATH [--seeds A[-B]] [--checks N] [--depth N]
//               [--area-checks N] [--dialect zvlite|qb] [--backend NAME] [--versus NAME]
//               [--target NAME] [--option OPT]... [--exact-float] [--out DIR] [--pressure] [--no-reduce]
//               [--print] [--keep]
// --area-checks N: after the others, N checks (4 by default) of pointers,
// procedure pointers, REDIM, jump tables, string built-ins, wide strings and
// records with methods and operators.
// --dialect zvlite|qb: a program of that dialect, compiled with -ex, whose
// further checks are GOSUB and errors caught by ON ERROR with RESUME.
// --target and --option pass "-target NAME" and OPT to every zvc run.
// --exact-float generates programs whose floating-point values are never
// computed, only stored, compared, converted and printed (for the x87).
// --versus compiles each program at -O 0 with a second code generator too:
// a program that prints differently through it is a fault as well.
// --pressure: every check is a chain of more terms than the machine has
// registers, with calls, IIF, ANDALSO, ORELSE, divisions and shifts by
// values inside it.
// Exit code: 0 no fault, 1 a fault found, 2 usage.
#include <array>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "diff_gen.hpp"
#include "harness/proc.hpp"

namespace fs = std::filesystem;
using namespace diff;

namespace {

enum FAULT_KIND { FAULT_NONE, FAULT_COMPILE, FAULT_RUN, FAULT_FOLD, FAULT_OPT, FAULT_VERSUS };

const char* const FAULT_NAMES[] = {"none", "compile", "run", "fold", "opt", "versus"};

struct FAULT {
    FAULT_KIND kind = FAULT_NONE;
    int level = 0;        // the optimisation level it shows at
    int check = 0;        // the check whose output differs
    std::string key;      // what must stay the same while reducing
    std::string detail;   // for the report
    std::string out0, out2;
};

struct TESTER {
    std::string zvc, timeout, work, backend = "gcc", versus;
    std::vector<std::string> options;   // given to zvc after the generator
    int evaluations = 0;
};

// The output of a run split into its checks: id -> the text of each form
// (0 constants, 1 variables, 2 mixed).
using SECTIONS = std::map<int, std::array<std::string, 3>>;

SECTIONS sections(const std::string& out) {
    SECTIONS s;
    std::string* cur = nullptr;
    for (const std::string& line : harness::splitLines(out)) {
        if (line.size() > 1 && line[0] == '@') {
            std::istringstream in(line.substr(1));
            int id = 0;
            std::string m;
            in >> id >> m;
            cur = &s[id][m == "c" ? 0 : m == "v" ? 1 : 2];
            continue;
        }
        if (cur) *cur += line + "\n";
    }
    return s;
}

// The first "error N" of zvc's diagnostics.
std::string firstError(const std::string& err) {
    const size_t p = err.find(" error ");
    if (p == std::string::npos) return "?";
    size_t e = p + 7;
    while (e < err.size() && isdigit(static_cast<unsigned char>(err[e]))) ++e;
    return err.substr(p + 1, e - p - 1);
}

FAULT evaluate(TESTER& t, const DIFF_PROGRAM& prog) {
    ++t.evaluations;
    FAULT f;
    const std::string src = diff_Render(prog);
    harness::writeFile(t.work + "/p.bas", src);
    std::string outs[2];
    const int levels[2] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        const std::string lv = std::to_string(levels[i]), exe = "p" + lv;
        fs::remove(t.work + "/" + exe);
        std::vector<std::string> args{t.timeout, "120", t.zvc, "-gen", t.backend};
        args.insert(args.end(), t.options.begin(), t.options.end());
        for (const std::string& o : diff_CompileOptions(prog)) args.push_back(o);
        args.insert(args.end(), {"-O", lv, "p.bas", "-x", exe});
        auto c = harness::run(args, t.work);
        if (c.exitCode != 0) {
            f.kind = FAULT_COMPILE;
            f.level = levels[i];
            f.key = "compile " + std::to_string(c.exitCode) + " " + firstError(c.err);
            f.detail = "zvc -O " + lv + " exits with " + std::to_string(c.exitCode) + ":\n" + c.err;
            return f;
        }
        auto r = harness::run({t.timeout, "20", "./" + exe}, t.work);
        outs[i] = r.out;
        if (r.exitCode != 0) {
            f.kind = FAULT_RUN;
            f.level = levels[i];
            f.key = "run " + lv + " " + std::to_string(r.exitCode);
            f.detail = "the program built at -O " + lv + " exits with " + std::to_string(r.exitCode) +
                       (r.exitCode == 124 ? " (timed out)" : "") + "\n" + r.err;
            f.out0 = outs[0];
            f.out2 = outs[1];
            return f;
        }
    }
    f.out0 = outs[0];
    f.out2 = outs[1];
    for (int i = 0; i < 2; ++i) {
        for (const auto& [id, cv] : sections(outs[i])) {
            static const char* const forms[] = {"constant", "variable", "mixed"};
            for (int other : {0, 2}) {
                if (cv[static_cast<size_t>(other)] == cv[1]) continue;
                f.kind = FAULT_FOLD;
                f.level = levels[i];
                f.check = id;
                f.key = "fold " + std::to_string(levels[i]) + " " + std::to_string(id) + " " + forms[other];
                f.detail = "check " + std::to_string(id) + " at -O " + std::to_string(levels[i]) + ": the " +
                           forms[other] + " form prints\n" + cv[static_cast<size_t>(other)] +
                           "and the variable form prints\n" + cv[1];
                return f;
            }
        }
    }
    if (outs[0] != outs[1]) {
        auto s0 = sections(outs[0]), s2 = sections(outs[1]);
        int id = 0;
        for (const auto& [k, cv] : s0)
            if (s2[k] != cv) {
                id = k;
                break;
            }
        f.kind = FAULT_OPT;
        f.check = id;
        f.key = "opt " + std::to_string(id);
        f.detail = "check " + std::to_string(id) + " prints differently at -O 0 and -O 2:\n-O 0:\n" + s0[id][1] +
                   "-O 2:\n" + s2[id][1];
        return f;
    }
    if (!t.versus.empty()) {
        std::vector<std::string> args{t.timeout, "120", t.zvc, "-gen", t.versus};
        args.insert(args.end(), t.options.begin(), t.options.end());
        for (const std::string& o : diff_CompileOptions(prog)) args.push_back(o);
        args.insert(args.end(), {"-O", "0", "p.bas", "-x", "pv"});
        fs::remove(t.work + "/pv");
        auto c = harness::run(args, t.work);
        auto r = c.exitCode == 0 ? harness::run({t.timeout, "20", "./pv"}, t.work) : c;
        if (c.exitCode != 0 || r.exitCode != 0 || r.out != outs[0]) {
            auto s0 = sections(outs[0]), sv = sections(r.out);
            int id = 0;
            for (const auto& [k, cv] : s0)
                if (sv[k] != cv) {
                    id = k;
                    break;
                }
            f.kind = FAULT_VERSUS;
            f.check = id;
            f.key = c.exitCode != 0 ? "versus compile" : r.exitCode != 0 ? "versus run" : "versus " + std::to_string(id);
            f.detail = c.exitCode != 0 ? "-gen " + t.versus + " does not compile it:\n" + c.err
                       : r.exitCode != 0
                           ? "its -gen " + t.versus + " build exits with " + std::to_string(r.exitCode) + "\n" + r.err
                           : "check " + std::to_string(id) + " prints differently through -gen " + t.versus +
                                 ":\n-gen " + t.backend + ":\n" + s0[id][1] + "-gen " + t.versus + ":\n" + sv[id][1];
        }
    }
    return f;
}

bool same(TESTER& t, const DIFF_PROGRAM& p, const FAULT& want, FAULT* got) {
    FAULT f = evaluate(t, p);
    if (f.kind != want.kind || f.key != want.key) return false;
    *got = f;
    return true;
}

// The paths (operand indices from the root) of every node, in preorder.
void preorder(const DIFF_EXPR& e, std::vector<size_t>& path, std::vector<std::vector<size_t>>& out) {
    out.push_back(path);
    for (size_t k = 0; k < e.kids.size(); ++k) {
        path.push_back(k);
        preorder(e.kids[k], path, out);
        path.pop_back();
    }
}

DIFF_EXPR& at(DIFF_EXPR& root, const std::vector<size_t>& path) {
    DIFF_EXPR* e = &root;
    for (size_t k : path) e = &e->kids[k];
    return *e;
}

// Shrinks the program while it shows the same fault: first whole checks go,
// then each expression node gives way to one of its operands of its class.
DIFF_PROGRAM reduce(TESTER& t, DIFF_PROGRAM prog, FAULT& fault, int budget) {
    const int stop = t.evaluations + budget;
    // the one check that differs, alone
    if (fault.check > 0 && prog.checks.size() > 1) {
        DIFF_PROGRAM p = prog;
        p.checks.clear();
        for (const DIFF_CHECK& c : prog.checks)
            if (c.id == fault.check) p.checks.push_back(c);
        if (same(t, p, fault, &fault)) prog = p;
    }
    // chunks of checks, halving
    for (size_t chunk = prog.checks.size() / 2; chunk >= 1 && t.evaluations < stop; chunk /= 2) {
        for (size_t i = 0; i + chunk <= prog.checks.size() && prog.checks.size() > 1 && t.evaluations < stop;) {
            DIFF_PROGRAM p = prog;
            p.checks.erase(p.checks.begin() + static_cast<long>(i), p.checks.begin() + static_cast<long>(i + chunk));
            if (!p.checks.empty() && same(t, p, fault, &fault)) prog = p;
            else i += chunk;
        }
    }
    // expressions, node by node
    bool changed = true;
    while (changed && t.evaluations < stop) {
        changed = false;
        for (size_t ci = 0; ci < prog.checks.size() && t.evaluations < stop; ++ci) {
            for (size_t ei = 0; ei < prog.checks[ci].exprs.size() && t.evaluations < stop; ++ei) {
                std::vector<std::vector<size_t>> paths;
                std::vector<size_t> path;
                preorder(prog.checks[ci].exprs[ei], path, paths);
                bool accepted = false;
                for (const std::vector<size_t>& p : paths) {
                    if (accepted || t.evaluations >= stop) break;
                    const DIFF_EXPR saved = at(prog.checks[ci].exprs[ei], p);
                    for (size_t k = 0; k < saved.kids.size() && !accepted; ++k) {
                        if (saved.kids[k].cls != saved.cls) continue;
                        at(prog.checks[ci].exprs[ei], p) = saved.kids[k];
                        if (same(t, prog, fault, &fault)) accepted = true;
                        else at(prog.checks[ci].exprs[ei], p) = saved;
                    }
                }
                if (accepted) {
                    changed = true;
                    --ei;  // again on the same expression
                }
            }
        }
    }
    return prog;
}

// The expected output of a reduced case: every check prints what its
// variable form printed at -O 0.
std::string expectedOutput(const std::string& out0) {
    std::ostringstream o;
    std::string section;
    bool constant = false;
    std::map<int, std::string> vtext;
    for (const auto& [id, cv] : sections(out0)) vtext[id] = cv[1];
    for (const std::string& line : harness::splitLines(out0)) {
        if (line.size() > 1 && line[0] == '@') {
            std::istringstream in(line.substr(1));
            int id = 0;
            std::string m;
            in >> id >> m;
            constant = m != "v";
            o << line << "\n";
            if (constant) o << vtext[id];
            continue;
        }
        if (!constant) o << line << "\n";
    }
    return o.str();
}

bool parseRange(const std::string& s, uint64_t& a, uint64_t& b) {
    try {
        const size_t dash = s.find('-');
        a = std::stoull(s.substr(0, dash));
        b = dash == std::string::npos ? a : std::stoull(s.substr(dash + 1));
        return a <= b;
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    TESTER t;
    uint64_t first = 1, last = 1;
    DIFF_OPTIONS opts;
    std::string outDir = ".";
    bool doReduce = true, print = false, keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--zvc") t.zvc = fs::absolute(next()).string();
        else if (a == "--seeds") {
            if (!parseRange(next(), first, last)) {
                std::cerr << "zvdiff: --seeds takes A or A-B\n";
                return 2;
            }
        } else if (a == "--checks") opts.checks = std::max(1, std::atoi(next().c_str()));
        else if (a == "--depth") opts.depth = std::max(1, std::atoi(next().c_str()));
        else if (a == "--area-checks") opts.areaChecks = std::max(0, std::atoi(next().c_str()));
        else if (a == "--dialect") opts.dialect = next();
        else if (a == "--out") outDir = next();
        else if (a == "--backend") t.backend = next();
        else if (a == "--versus") t.versus = next();
        else if (a == "--target") t.options.insert(t.options.end(), {"-target", next()});
        else if (a == "--option") t.options.push_back(next());
        else if (a == "--exact-float") opts.exactFloat = true;
        else if (a == "--pressure") opts.pressure = true;
        else if (a == "--no-reduce") doReduce = false;
        else if (a == "--print") print = true;
        else if (a == "--keep") keep = true;
        else {
            std::cerr << "usage: zvdiff --zvc PATH [--seeds A[-B]] [--checks N] [--depth N] [--area-checks N] "
                         "[--dialect zvlite|qb] [--backend NAME] [--versus NAME] [--target NAME] [--option OPT]... "
                         "[--exact-float] [--out DIR] [--pressure] [--no-reduce] [--print] [--keep]\n";
            return 2;
        }
    }
    if (print) {
        for (uint64_t s = first; s <= last; ++s) std::cout << diff_Render(diff_Generate(s, opts));
        return 0;
    }
    if (t.zvc.empty()) {
        std::cerr << "zvdiff: --zvc PATH is needed\n";
        return 2;
    }
    for (const char* p : {"/usr/bin/timeout", "/bin/timeout"})
        if (fs::exists(p)) t.timeout = p;
    if (t.timeout.empty()) {
        std::cerr << "zvdiff: the timeout tool is missing\n";
        return 77;
    }
    t.work = harness::makeTempDir("diff");
    int faults = 0;
    for (uint64_t seed = first; seed <= last; ++seed) {
        const DIFF_PROGRAM prog = diff_Generate(seed, opts);
        FAULT f = evaluate(t, prog);
        if (f.kind == FAULT_NONE) continue;
        ++faults;
        std::cout << "seed " << seed << ": " << FAULT_NAMES[f.kind] << " fault: " << f.detail << "\n";
        DIFF_PROGRAM small = doReduce ? reduce(t, prog, f, 300) : prog;
        fs::create_directories(outDir);
        const std::string base = (fs::path(outDir) / ("diff_" + std::to_string(seed))).string();
        harness::writeFile(base + ".bas", diff_Render(small));
        if (f.kind == FAULT_FOLD || f.kind == FAULT_OPT || f.kind == FAULT_VERSUS)
            harness::writeFile(base + ".out", expectedOutput(f.out0));
        std::string how = "-gen " + t.backend + (t.versus.empty() ? "" : " versus -gen " + t.versus);
        for (const std::string& o : t.options) how += " " + o;
        harness::writeFile(base + ".txt", std::string(FAULT_NAMES[f.kind]) + " fault of seed " + std::to_string(seed) +
                                              " (zvc " + how + ")\n" + f.detail + "\n--- output at -O 0\n" + f.out0 +
                                              "--- output at -O 2\n" + f.out2);
        std::cout << "  reduced to " << base << ".bas (" << small.checks.size() << " check(s))\n";
    }
    if (!keep) harness::removeTree(t.work);
    else std::cout << "work folder " << t.work << "\n";
    std::cout << "zvdiff: seeds " << first << "-" << last << ": " << (last - first + 1) << " programs, " << faults
              << " with faults, " << t.evaluations << " runs of the compiler pair\n";
    return faults ? 1 : 0;
}
