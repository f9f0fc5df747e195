// Procedure frames of the 32-bit generator: the prologue and epilogue of
// each frame shape keep esp 16-byte aligned on linux, and the frame clearing
// sequences zero every byte of the area they are given.
#include <map>
#include <regex>
#include <set>

#include "symbols/sym_proc.hpp"
#include "x86_fixture.hpp"

namespace {

using x86test::X86Test;

// Each test opens a procedure frame, reserves slots, sets the mask of registers the body is said
// to use, and then lets the generator write the prologue and epilogue. That order matters, since
// the frame's size follows from the slots and the mask. Some tests compare the text literally;
// others sweep many frame shapes and run the text through small interpreters that track esp, the
// call-frame directives or the bytes cleared.
class X86FrameTest : public X86Test {
protected:
    // The running number keeps names unique within a test. It starts at 0 for each test, as the
    // fixture is built anew, which is why the expected texts can say P0.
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
        // The variable is declared as one byte and then resized; this must happen before LocalSlot
        // reserves its place in the frame.
        v->length = bytes;
        emitCtx.target.LocalSlot(p, v);
    }
    // The bytes esp moves by from the call to the end of the prologue.
    static int64_t prologueBytes(const std::string& text) {
        // "push ebp" and "sub esp, 8" give 4 + 4 + 8 = 16. Instructions that leave esp alone, such
        // as "mov ebp, esp", add nothing.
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
        // Steps of 4 up to 40 pass through every remainder modulo 16 more than once, so each
        // padding amount is needed at some point.
        for (int64_t locals = 0; locals <= 40; locals += 4) {
            for (bool stackParam : {false, true}) {
                SYMBOL* p = stackParam ? proc(SYM_CALLCONV_CDECL, {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL}})
                                       : proc();
                // A stack parameter needs its slot before the prologue is written, as a local
                // does.
                if (stackParam) emitCtx.target.ParamSlot(p, p->proc.params.head);
                if (locals) local(p, locals);
                emitCtx.usedMask[0] = mask;
                // Drops the previous shape's prologue, whose pushes would otherwise be counted
                // again.
                clear();
                x86_EmitPrologue(p);
                EXPECT_EQ(prologueBytes(text()) % 16, 0)
                    << "mask " << mask << ", locals " << locals << ", stack parameter " << stackParam << "\n"
                    << text();
            }
        }
    }
}

// The return address and two saved registers make 12 bytes, 4 short of 16. Pushing ebp fills the
// gap, so no sub is needed.
TEST_F(X86FrameTest, TwoSavedRegistersWithoutLocalsGetAnEbpFrame) {
    SYMBOL* p = proc();
    emitCtx.usedMask[0] = X86_MASK_EBX | X86_MASK_ESI;
    x86_EmitPrologue(p);
    x86_EmitEpilogue(p, 0);
    EXPECT_EQ(text(),
              "push ebp\nmov ebp, esp\npush ebx\npush esi\npop esi\npop ebx\nmov esp, ebp\npop ebp\nret\n"
              ".size P0, .-P0\n");
}

// Here the return address and three registers already make 16 bytes, so an ebp frame would only
// spoil the alignment.
TEST_F(X86FrameTest, ThreeSavedRegistersWithoutLocalsNeedNoFrame) {
    SYMBOL* p = proc();
    emitCtx.usedMask[0] = X86_MASK_EBX | X86_MASK_ESI | X86_MASK_EDI;
    x86_EmitPrologue(p);
    x86_EmitEpilogue(p, 0);
    EXPECT_EQ(text(), "push ebx\npush esi\npush edi\npop edi\npop esi\npop ebx\nret\n.size P0, .-P0\n");
}

// On linux the return address, ebp and 8 bytes of padding make 16. The win32 frame gets no padding
// and no .size line; its epilogue just removes the 12 bytes of arguments it is told about.
TEST_F(X86FrameTest, ALeafOnLinuxGetsAnAlignedFrameAndOnWin32None) {
    SYMBOL* p = proc();
    x86_EmitPrologue(p);
    x86_EmitEpilogue(p, 0);
    EXPECT_EQ(text(), "push ebp\nmov ebp, esp\nsub esp, 8\nmov esp, ebp\npop ebp\nret\n.size P0, .-P0\n");
    symtest::FullTarget win = x86test::linuxX86();
    win.os = TARGET_OS_WIN32;
    // Starts over for the other target with an empty output; symbols made before this point must
    // not be used afterwards.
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
    // The return address, ebp and two saved registers already take 16 bytes, so the 20 bytes of
    // locals must grow to the next multiple of 16: 32, for a total of 48.
    EXPECT_EQ(text(), "push ebp\nmov ebp, esp\nsub esp, 32\npush ebx\npush esi\n");
}

TEST_F(X86FrameTest, FastcallRegisterParametersGoToTheirLocalSlots) {
    SYMBOL* p = proc(SYM_CALLCONV_FASTCALL, {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL},
                                             {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL},
                                             {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL}});
    // Creates the variables through which the body sees its parameters; param.var is read from
    // here on.
    ASSERT_TRUE(sym_ProcBodyAddParamVars(p));
    for (SYMBOL* prm = p->proc.params.head; prm; prm = prm->next) emitCtx.target.ParamSlot(p, prm->param.var);
    SYMBOL* first = p->proc.params.head;
    EXPECT_LT(first->param.var->ofs, 0) << "a register parameter lives in the frame";
    // Above ebp lie the saved ebp and the return address, 4 bytes each, so the first argument on
    // the stack is at ebp + 8. The first two parameters travel in ecx and edx.
    EXPECT_EQ(first->next->next->param.var->ofs, 8) << "the first stack parameter";
    x86_EmitPrologue(p);
    EXPECT_NE(text().find("mov dword ptr [ebp-4], ecx\nmov dword ptr [ebp-8], edx\n"), std::string::npos) << text();
    sym_ProcBodyEnd(p, false);
}

// Follows a prologue and epilogue with call-frame information line by line:
// at every instruction the frame address that the directives give must be
// the real one (offsets count from it), each register's place must be
// where it was pushed, and every pushed register must get one.
std::string checkCallFrameInfo(const std::string& text) {
    // The DWARF register numbers of 32-bit x86, as the directives use them. at() throws if the
    // prologue pushes a register that is not listed.
    const std::map<std::string, int64_t> dwarf = {{"ebx", 3}, {"esi", 6}, {"edi", 7}, {"ebp", 5}};
    // Addresses are counted from the true frame address, which is therefore 0. Just after the call
    // esp is 4 below it.
    int64_t esp = -4, ebp = 0;  // the call pushed the return address
    bool cfaOnEbp = false;
    int64_t cfaOffset = 4;
    // pushedAt records where each register really went, placed those that a directive has
    // described. Comparing the two at the end finds a push without a directive.
    std::map<int64_t, int64_t> pushedAt;
    std::set<int64_t> placed;
    std::istringstream in(text);
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, m, std::regex(R"(\.cfi_def_cfa_offset (-?\d+))"))) {
            cfaOffset = std::stoll(m[1]);
        } else if (std::regex_match(line, m, std::regex(R"(\.cfi_adjust_cfa_offset (-?\d+))"))) {
            cfaOffset += std::stoll(m[1]);
        } else if (line == ".cfi_def_cfa_register 5") {
            // Register 5 is ebp; the offset stays as it was and now counts from there. In the next
            // branch register 4 is esp, which the epilogue returns to once ebp is popped.
            cfaOnEbp = true;
        } else if (line == ".cfi_def_cfa 4, 4") {
            cfaOnEbp = false;
            cfaOffset = 4;
        } else if (std::regex_match(line, m, std::regex(R"(\.cfi_offset (\d+), (-?\d+))"))) {
            int64_t reg = std::stoll(m[1]);
            // The directive's offset also counts from the frame address, so the numbers compare
            // directly: ebx pushed first lies at -8 and needs ".cfi_offset 3, -8". The push must
            // come before its directive.
            if (pushedAt.count(reg) == 0 || pushedAt[reg] != std::stoll(m[2]))
                return "wrong place for register " + std::to_string(reg) + ": " + line;
            placed.insert(reg);
        } else if (line.rfind(".cfi_restore", 0) == 0 || line.rfind(".size", 0) == 0) {
            continue;
        } else {
            // the directives after an instruction describe the state at the next one
            int64_t cfa = (cfaOnEbp ? ebp : esp) + cfaOffset;
            // Any result but 0 means that unwinding from this instruction would look for the
            // return address in the wrong place. The check runs before the instruction's own
            // effect is applied.
            if (cfa != 0) return "frame address off by " + std::to_string(cfa) + " at: " + line;
            if (std::regex_match(line, m, std::regex(R"(push (\w+))"))) {
                esp -= 4;
                pushedAt[dwarf.at(m[1])] = esp;
            } else if (std::regex_match(line, m, std::regex(R"(pop (\w+))"))) {
                esp += 4;
            } else if (std::regex_match(line, m, std::regex(R"(sub esp, (\d+))"))) {
                esp -= std::stoll(m[1]);
            } else if (line == "mov ebp, esp") {
                ebp = esp;
            } else if (line == "mov esp, ebp") {
                // Drops locals and padding in one step, whatever their size was.
                esp = ebp;
            }
        }
    }
    for (const auto& entry : pushedAt)
        if (placed.count(entry.first) == 0) return "no place given for register " + std::to_string(entry.first);
    return "";
}

TEST_F(X86FrameTest, CallFrameInformationFollowsEveryFrameShape) {
    // With this option on, the prologue and epilogue carry call-frame directives; the loops then
    // cover the same register masks as the alignment test.
    core_SetOption(CORE_OPT_UNWINDINFO, 1);
    const uint64_t masks[] = {0, 0x10, 0x4, 0x14, 0x16, 0x2, 0x12};
    for (uint64_t mask : masks) {
        for (int64_t locals = 0; locals <= 24; locals += 4) {
            SYMBOL* p = proc();
            if (locals) local(p, locals);
            emitCtx.usedMask[0] = mask;
            clear();
            x86_EmitPrologue(p);
            x86_EmitEpilogue(p, 0);
            EXPECT_EQ(checkCallFrameInfo(text()), "") << "mask " << mask << ", locals " << locals << "\n" << text();
        }
    }
    core_SetOption(CORE_OPT_UNWINDINFO, 0);
}

// Without ebp the frame address is given relative to esp, so every push must raise the offset by 4
// and every pop lower it. After three pushes it is 16 and edi lies at -16.
TEST_F(X86FrameTest, AFramelessProcedureMovesItsFrameAddressWithEachSavedRegister) {
    core_SetOption(CORE_OPT_UNWINDINFO, 1);
    SYMBOL* p = proc();
    emitCtx.usedMask[0] = X86_MASK_EBX | X86_MASK_ESI | X86_MASK_EDI;
    x86_EmitPrologue(p);
    x86_EmitEpilogue(p, 0);
    core_SetOption(CORE_OPT_UNWINDINFO, 0);
    EXPECT_EQ(text(),
              "push ebx\n.cfi_adjust_cfa_offset 4\n.cfi_offset 3, -8\n"
              "push esi\n.cfi_adjust_cfa_offset 4\n.cfi_offset 6, -12\n"
              "push edi\n.cfi_adjust_cfa_offset 4\n.cfi_offset 7, -16\n"
              "pop edi\n.cfi_adjust_cfa_offset -4\n.cfi_restore 7\n"
              "pop esi\n.cfi_adjust_cfa_offset -4\n.cfi_restore 6\n"
              "pop ebx\n.cfi_adjust_cfa_offset -4\n.cfi_restore 3\n"
              "ret\n.size P0, .-P0\n");
}

// Which bytes below ebp a frame clearing writes, from its lines.
std::set<int64_t> clearedBytes(const std::string& text) {
    std::set<int64_t> bytes;
    std::istringstream in(text);
    std::smatch m;
    // base is the address last loaded into edi and count the last value put into ecx; a repeated
    // store found later takes its extent from both.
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
        // The store is in the text once but runs count times, with edi advancing by 8 each time.
        // The loop is thus credited as a whole.
        if (line == "movq [edi], mm0") mark(base, 8 * count);
    }
    return bytes;
}

TEST_F(X86FrameTest, FrameClearingZeroesExactlyTheAreaOnEveryCpu) {
    for (int64_t cpu : {TARGET_CPU_486, TARGET_CPU_686}) {
        restart(x86test::linuxX86(cpu));
        // The sizes reach from a single dword to well past the point where loops are used, with
        // every remainder that a multiple of 4 can leave against 8 bytes.
        for (int64_t count = 4; count <= 100; count += 4) {
            clear();
            x86_EmitStackClear(count, 0);
            std::set<int64_t> want;
            for (int64_t i = -count; i < 0; ++i) want.insert(i);
            // The sets must be equal, so a byte cleared below the area or at ebp and above fails
            // just as a missed one does.
            EXPECT_EQ(clearedBytes(text()), want) << "cpu " << cpu << ", " << count << " bytes\n" << text();
        }
    }
}

// The loop clears 8 * 8 = 64 bytes, from -68 to -5, and the final mov the remaining 4. The regular
// expression is needed for the generated label's name; its backreference demands that jnz goes to
// that same label. emms has to follow the loop, since the MMX registers share the x87 ones.
TEST_F(X86FrameTest, SixtyEightBytesOnA686AreTheMmxLoopAndOneDword) {
    x86_EmitStackClear(68, 0);
    EXPECT_TRUE(std::regex_match(text(), std::regex("push edi\nlea edi, \\[ebp-68\\]\nmov ecx,8\npxor mm0, mm0\n"
                                                    "(\\.L_[0-9A-F]+):\nmovq \\[edi\\], mm0\nadd edi, 8\ndec ecx\n"
                                                    "jnz \\1\nemms\npop edi\nmov dword ptr \\[ebp-4\\], 0\n")))
        << text();
}

}  // namespace
