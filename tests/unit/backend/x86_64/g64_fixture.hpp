// Set-up of the 64-bit generator's tests: the shared fixture with the
// generator created for linux x86-64 and a module begun without a file, so
// that operations write into a procedure's parts as the tree layer would
// call them; the assembler checks that what a test wrote assembles.
#pragma once
#include "backend/backend_fixture.hpp"
#include "backend/x86_64/g64_private.hpp"
#include "core/core.hpp"
#include "harness/proc.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_enum.hpp"
#include <string>
#include <vector>

namespace g64test {

using betest::lf;

class G64Test : public betest::BackendTest {
protected:
    // The lines of a text, trimmed at the left; the first line equal to, or starting with, a text.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        size_t from = 0;
        while (from < text.size()) {
            size_t nl = text.find('\n', from);
            if (nl == std::string::npos) nl = text.size();
            std::string l = text.substr(from, nl - from);
            size_t b = l.find_first_not_of(' ');
            out.push_back(b == std::string::npos ? std::string() : l.substr(b));
            from = nl + 1;
        }
        return out;
    }
    static size_t find(const std::vector<std::string>& ls, const std::string& line, size_t from = 0) {
        for (size_t i = from; i < ls.size(); ++i)
            if (ls[i] == line) return i;
        return std::string::npos;
    }
    static size_t findPrefix(const std::vector<std::string>& ls, const std::string& start, size_t from = 0) {
        for (size_t i = from; i < ls.size(); ++i)
            if (ls[i].rfind(start, 0) == 0) return i;
        return std::string::npos;
    }
    void SetUp() override {
        symtest::FullTarget t;
        t.backend = CORE_BACKEND_GAS64;
        start(t);
    }
    void startBackend() override {
        ir_Init(&g64_Backend);
        // no file: the parts stay in memory
        core_SetOption(CORE_OPT_PPONLY, 1);
        g64_Backend.BeginOutput();
        core_SetOption(CORE_OPT_PPONLY, 0);
    }
    void stopBackend() override { ir_End(); }

    // A procedure begun: its body part takes the lines.
    SYMBOL* begin(const char* name, SYM_PROC_FLAGS pattrib = 0) {
        SYMBOL* p = symtest::addProc({name, DTYPE_BASE_ANY, nullptr, pattrib}, {});
        g64_Backend.ProcPrologue(p, nullptr);
        return p;
    }
    void end(SYMBOL* p) { g64_Backend.ProcEpilogue(p, nullptr, nullptr); }

    // A module whose file is written: finishFile answers its text.
    void beginFile() {
        fileDir = harness::makeTempDir("g64m");
        coreEnv.outFileName = fileDir + "/m.asm";
        g64_Backend.BeginOutput();
    }
    std::string finishFile() {
        g64_Backend.FinishOutput();
        bool ok = false;
        std::string text = harness::readFile(coreEnv.outFileName, &ok);
        harness::removeTree(fileDir);
        return lf(text);
    }
    std::string fileDir;

    std::string body() const { return lf(g64Ctx.text[G64_PART_BODY]); }
    std::string procs() const { return lf(g64Ctx.text[G64_PART_PROCS]); }
    std::string data() const { return lf(g64Ctx.text[G64_PART_DATA]); }
    void clearBody() { g64Ctx.text[G64_PART_BODY].clear(); }

    // A register holding a vreg, as an operation left it.
    void hold(int64_t reg, int64_t vreg) { g64Ctx.regs[reg] = vreg; }
    int64_t entry(int64_t reg) const { return g64Ctx.regs[reg]; }

    // Every allocatable register busy with the vregs 1000, 1001, ...
    void fillRegisters() {
        int64_t n = 1000;
        for (int64_t r : g64AllocOrder) hold(r, n++);
    }

    // The text assembles with as (empty when it does; the diagnostics else);
    // "skip" when as is not installed.
    std::string assembles(const std::string& text) {
        const std::string as = betest::findTool("as");
        if (as.empty()) return "skip";
        const std::string dir = harness::makeTempDir("g64");
        harness::writeFile(dir + "/t.s", ".intel_syntax noprefix\n.text\n" + text);
        auto r = harness::run({as, "--64", "t.s", "-o", "t.o"}, dir);
        harness::removeTree(dir);
        return r.exitCode == 0 ? std::string() : r.err;
    }
};

}  // namespace g64test
