// Procedure frames of the 32-bit generator: the prologue and epilogue of
// each frame shape keep esp 16-byte aligned on linux, and the frame clearing
// sequences zero every byte of the area they are given.
#include <regex>
#include <set>

#include "symbols/sym_proc.hpp"
#include "x86_fixture.hpp"

namespace {

using x86test::X86Test;

class X86FrameTest : public X86Test {
protected:
    SYMBOL* proc(int64_t callconv = SYM_CALLCONV_CDECL, std::vector<symtest::ParamDecl> params = {}) {
        std::string name = "P" + std::to_string(procs++);
        SYMBOL* p = symtest::addProc({name.c_str(), DTYPE_BASE_ANY, nullptr, 0, callconv}, params);
        emitCtx.target.FrameOpen(p);
        return p;
    }
    // A local of the given bytes in the procedure's frame.
    void local(SYMBOL* p, int64_t bytes) {
        std::string name = "L" + std::to_string(count++);
        SYMBOL* v = var(name.c_str(), DTYPE_BASE_UBYTE, nullptr, 0, nullptr, SYM_ATTR_LOCAL);
        ASSERT_NE(v, nullptr);
        v->length = bytes;
        emitCtx.target.LocalSlot(p, v);
    }
    // The bytes esp moves by from the call to the end of the prologue.
    static int64_t prologueBytes(const std::string& text) {
        int64_t bytes = 4;  // the return address
        std::istringstream in(text);
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("push ", 0) == 0) bytes += 4;
            if (std::regex_match(line, m, std::regex(R"(sub esp, (\d+))"))) bytes += std::stoll(m[1]);
        }
        return bytes;
    }
    int count = 0;
    int procs = 0;
};

TEST_F(X86FrameTest, EveryFrameShapeKeepsTheStackAlignedOnLinux) {
    // the callee-saved registers a body may use: edi 0x2, esi 0x4, ebx 0x10
    const uint64_t masks[] = {0, 0x10, 0x4, 0x14, 0x16, 0x2, 0x12};
    for (uint64_t mask : masks) {
        for (int64_t locals = 0; locals <= 40; locals += 4) {
            for (bool stackParam : {false, true}) {
                SYMBOL* p = stackParam ? proc(SYM_CALLCONV_CDECL, {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL}})
                                       : proc();
                if (stackParam) emitCtx.target.ParamSlot(p, p->proc.params.head);
                if (locals) local(p, locals);
                emitCtx.usedMask[0] = mask;
                clear();
                x86_EmitPrologue(p);
                EXPECT_EQ(prologueBytes(text()) % 16, 0)
                    << "mask " << mask << ", locals " << locals << ", stack parameter " << stackParam << "\n"
                    << text();
            }
        }
    }
}

TEST_F(X86FrameTest, TwoSavedRegistersWithoutLocalsGetAnEbpFrame) {
    SYMBOL* p = proc();
    emitCtx.usedMask[0] = X86_MASK_EBX | X86_MASK_ESI;
    x86_EmitPrologue(p);
    x86_EmitEpilogue(p, 0);
    EXPECT_EQ(text(),
              "push ebp\nmov ebp, esp\npush ebx\npush esi\npop esi\npop ebx\nmov esp, ebp\npop ebp\nret\n"
              ".size P0, .-P0\n");
}

TEST_F(X86FrameTest, ThreeSavedRegistersWithoutLocalsNeedNoFrame) {
    SYMBOL* p = proc();
    emitCtx.usedMask[0] = X86_MASK_EBX | X86_MASK_ESI | X86_MASK_EDI;
    x86_EmitPrologue(p);
    x86_EmitEpilogue(p, 0);
    EXPECT_EQ(text(), "push ebx\npush esi\npush edi\npop edi\npop esi\npop ebx\nret\n.size P0, .-P0\n");
}

TEST_F(X86FrameTest, ALeafOnLinuxGetsAnAlignedFrameAndOnWin32None) {
    SYMBOL* p = proc();
    x86_EmitPrologue(p);
    x86_EmitEpilogue(p, 0);
    EXPECT_EQ(text(), "push ebp\nmov ebp, esp\nsub esp, 8\nmov esp, ebp\npop ebp\nret\n.size P0, .-P0\n");
    symtest::FullTarget win = x86test::linuxX86();
    win.os = TARGET_OS_WIN32;
    restart(win);
    SYMBOL* q = proc();
    x86_EmitPrologue(q);
    x86_EmitEpilogue(q, 12);
    EXPECT_EQ(text(), "ret 12\n");
}

TEST_F(X86FrameTest, SavedRegistersAndLocalsRoundTheFrameUp) {
    SYMBOL* p = proc();
    local(p, 20);
    emitCtx.usedMask[0] = X86_MASK_EBX | X86_MASK_ESI;
    x86_EmitPrologue(p);
    EXPECT_EQ(text(), "push ebp\nmov ebp, esp\nsub esp, 32\npush ebx\npush esi\n");
}

TEST_F(X86FrameTest, FastcallRegisterParametersGoToTheirLocalSlots) {
    SYMBOL* p = proc(SYM_CALLCONV_FASTCALL, {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL},
                                             {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL},
                                             {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL}});
    ASSERT_TRUE(sym_ProcBodyAddParamVars(p));
    for (SYMBOL* prm = p->proc.params.head; prm; prm = prm->next) emitCtx.target.ParamSlot(p, prm->param.var);
    SYMBOL* first = p->proc.params.head;
    EXPECT_LT(first->param.var->ofs, 0) << "a register parameter lives in the frame";
    EXPECT_EQ(first->next->next->param.var->ofs, 8) << "the first stack parameter";
    x86_EmitPrologue(p);
    EXPECT_NE(text().find("mov dword ptr [ebp-4], ecx\nmov dword ptr [ebp-8], edx\n"), std::string::npos) << text();
    sym_ProcBodyEnd(p, false);
}

// Which bytes below ebp a frame clearing writes, from its lines.
std::set<int64_t> clearedBytes(const std::string& text) {
    std::set<int64_t> bytes;
    std::istringstream in(text);
    std::smatch m;
    int64_t base = 0, count = 0;
    for (std::string line; std::getline(in, line);) {
        auto mark = [&](int64_t from, int64_t n) {
            for (int64_t i = 0; i < n; ++i) bytes.insert(from + i);
        };
        if (std::regex_match(line, m, std::regex(R"(mov dword ptr \[ebp-(\d+)\], 0)"))) mark(-std::stoll(m[1]), 4);
        if (std::regex_match(line, m, std::regex(R"(movq \[ebp-(\d+)\], mm0)"))) mark(-std::stoll(m[1]), 8);
        if (std::regex_match(line, m, std::regex(R"(lea edi, \[ebp-(\d+)\])"))) base = -std::stoll(m[1]);
        if (std::regex_match(line, m, std::regex(R"(mov ecx,(\d+))"))) count = std::stoll(m[1]);
        if (line == "rep stosd") mark(base, 4 * count);
        if (line == "movq [edi], mm0") mark(base, 8 * count);
    }
    return bytes;
}

TEST_F(X86FrameTest, FrameClearingZeroesExactlyTheAreaOnEveryCpu) {
    for (int64_t cpu : {TARGET_CPU_486, TARGET_CPU_686}) {
        restart(x86test::linuxX86(cpu));
        for (int64_t count = 4; count <= 100; count += 4) {
            clear();
            x86_EmitStackClear(count, 0);
            std::set<int64_t> want;
            for (int64_t i = -count; i < 0; ++i) want.insert(i);
            EXPECT_EQ(clearedBytes(text()), want) << "cpu " << cpu << ", " << count << " bytes\n" << text();
        }
    }
}

TEST_F(X86FrameTest, SixtyEightBytesOnA686AreTheMmxLoopAndOneDword) {
    x86_EmitStackClear(68, 0);
    EXPECT_TRUE(std::regex_match(text(), std::regex("push edi\nlea edi, \\[ebp-68\\]\nmov ecx,8\npxor mm0, mm0\n"
                                                    "(\\.L_[0-9A-F]+):\nmovq \\[edi\\], mm0\nadd edi, 8\ndec ecx\n"
                                                    "jnz \\1\nemms\npop edi\nmov dword ptr \\[ebp-4\\], 0\n")))
        << text();
}

}  // namespace
