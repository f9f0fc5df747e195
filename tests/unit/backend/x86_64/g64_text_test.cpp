// Text the generator writes where its operations must take care: GOSUB
// entries and their stack, the stack operations of ON ... GOSUB and RETURN
// to a label, naked procedures, the run-time stack check, floating-point
// immediates with their sign bits, constructor priorities, jump tables,
// result loads, operands that other operands' registers or the
// instruction's own registers would overwrite, and conversions.
#include "backend/x86_64/g64_fixture.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"

namespace {

using g64test::G64Test;

// Drives the code generator's operations one by one through g64_Backend and compares the text they
// write. A test opens a procedure with begin, puts values into chosen registers with hold, and
// runs the operations on hand-built vregs. It then reads body() while the procedure is open, or
// procs() after end, when the prologue and epilogue stand around the body. Most checks compare the
// positions of lines, since the order of moves, stores and jumps decides whether a value survives.
// Many tests finally pass the text to the assembler, which catches malformed lines that a text
// search would miss.
class G64TextTest : public G64Test {
protected:
    SYMBOL* labelSym() { return sym_AddLabel(nullptr, SYM_LABEL_DECLARE); }
    std::string name(SYMBOL* s) { return mangle_GetName(s); }
    // A record of the given field types.
    static SYMBOL* record(const std::vector<DTYPE>& fields) {
        // The counter outlives the call, so records made by one or several tests get distinct
        // names: REC0, REC1 and so on.
        static int counter = 0;
        const std::string n = "REC" + std::to_string(counter++);
        SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, n.c_str(), nullptr, false, 0, true, 0, 0);
        int k = 0;
        for (DTYPE f : fields) {
            const std::string fn = "F" + std::to_string(k++);
            sym_AddField(udt, fn.c_str(), 0, nullptr, f, nullptr, 0, 0, 0);
        }
        sym_EndStruct(udt, true);
        return udt;
    }
    // An empty result from assembles means success, "skip" means there is no assembler to ask, and
    // anything else is the error to show. GTEST_SKIP returns from this helper alone: the test is
    // marked skipped, but the statements after the call in the test still run.
    void expectAssembles(const std::string& text) {
        std::string err = assembles(text);
        if (err == "skip") GTEST_SKIP() << "as is not installed";
        EXPECT_EQ(err, "") << text;
    }
};

// A subroutine gets two ways in: its own label, for plain jumps, and an entry that reserves stack
// and then jumps to that label. If the reservation stood at the label itself, a loop back to it
// would take another 88 bytes on each round, and the return would give back only one of them.
TEST_F(G64TextTest, GosubEntersItsSubroutineThroughAnEntryThatAloneReservesItsStack) {
    SYMBOL* p = begin("P");
    SYMBOL* sub = labelSym();
    sub->lbl.gosub = true;
    g64_Backend.Branch(AST_OP_CALL, sub);
    g64_Backend.PlaceLabel(sub);
    // a jump back to the subroutine's own label, as a loop in it would make
    g64_Backend.Branch(AST_OP_JMP, sub);
    // Null stands for a RETURN without a label: the reservation is given back and ret takes the
    // address that call pushed.
    g64_Backend.GosubReturn(nullptr);
    end(p);
    const std::vector<std::string> ls = lines(procs());
    const size_t call = findPrefix(ls, "call ");
    ASSERT_NE(call, std::string::npos) << procs();
    // Five characters are dropped, the length of "call ", which leaves the name of the entry.
    const std::string entryName = ls[call].substr(5);
    EXPECT_NE(entryName, name(sub));
    const size_t at = find(ls, name(sub) + ":");
    ASSERT_NE(at, std::string::npos) << procs();
    EXPECT_EQ(ls[at + 1].find("sub rsp"), std::string::npos) << procs();
    EXPECT_NE(find(ls, "jmp " + name(sub)), std::string::npos) << procs();
    // The inner find gives the line that undoes the reservation and the outer one starts there, so
    // this is the subroutine's ret. The next ret after it belongs to the procedure's epilogue.
    const size_t ret = find(ls, "ret", find(ls, "add rsp, 88 # restore stack for gosub"));
    const size_t epilogueRet = find(ls, "ret", ret + 1);
    const size_t entryAt = find(ls, entryName + ":");
    ASSERT_NE(entryAt, std::string::npos) << procs();
    // The entry stands behind the epilogue's ret, so no code above can fall into it and reserve
    // stack by accident.
    EXPECT_GT(entryAt, epilogueRet) << procs();
    // The call pushes 8 bytes and the entry takes 88, together 96, a multiple of 16, so the stack
    // keeps the alignment it had before the GOSUB.
    EXPECT_EQ(ls[entryAt + 1], "sub rsp, 88 #stack for gosub") << procs();
    EXPECT_EQ(ls[entryAt + 2], "jmp " + name(sub)) << procs();
    expectAssembles(g64Ctx.text[G64_PART_PROCS]);
}

// ON ... GOSUB has no call instruction: it pushes the return address itself and jumps. That jump
// must go to the entry, not to the label, because the subroutine's return adds 88 to rsp whichever
// way it was entered.
TEST_F(G64TextTest, OnGosubPushesItsReturnAddressAndReturnToALabelDropsItWithTheReservation) {
    SYMBOL* p = begin("P");
    SYMBOL* target = labelSym();
    target->lbl.gosub = true;
    SYMBOL* after = labelSym();
    IR_VREG* addr = reg();
    hold(KREG_R11, addr->reg);
    g64_Backend.StackPushPop(AST_OP_PUSH, addr, 0);
    g64_Backend.Branch(AST_OP_JMP, target);
    g64_Backend.PlaceLabel(after);
    // Popping 8 bytes stands for dropping the return address when RETURN names a label. The 88
    // bytes reserved by the entry lie on top of it, so the line written is add rsp with 8 + 88 =
    // 96.
    g64_Backend.StackPushPop(AST_OP_POP, imm(8), 0);
    g64_Backend.Branch(AST_OP_JMP, after);
    g64_Backend.PlaceLabel(target);
    end(p);
    const std::vector<std::string> ls = lines(procs());
    const size_t push = find(ls, "push r11");
    ASSERT_NE(push, std::string::npos) << procs();
    // rfind with position 0 tests for a prefix: the jump has to follow the push directly.
    EXPECT_EQ(ls[push + 1].rfind("jmp ", 0), 0u) << procs();
    EXPECT_NE(ls[push + 1], "jmp " + name(target)) << "the jump enters the subroutine's entry\n" << procs();
    EXPECT_NE(find(ls, "add rsp, 96"), std::string::npos) << procs();
    // The push read r11, and a register that a line has read is free again.
    EXPECT_EQ(entry(KREG_R11), G64_REG_FREE);
}

// Both run-time checks are switched on first, so that a naked procedure is tested where an
// ordinary one would get extra code. What remains is the inline assembly followed directly by ret.
TEST_F(G64TextTest, ANakedProcedureGetsNoFrameCodeNorStackCount) {
    core_SetOption(CORE_OPT_NULLPTRCHECK, 1);
    g64Ctx.stackCheck = true;
    SYMBOL* p = begin("BARE", SYM_PROC_FLAGS_NAKED);
    item("mov eax, 1");
    g64_Backend.InlineAsm(chain());
    end(p);
    const std::string t = procs();
    EXPECT_EQ(t.find("push rbp"), std::string::npos) << t;
    // Looking for the bare register name covers the frame setup, a stack reservation and the
    // restore in one search.
    EXPECT_EQ(t.find("rsp"), std::string::npos) << t;
    EXPECT_EQ(t.find("zv_StackBytes"), std::string::npos) << t;
    EXPECT_NE(t.find("mov eax, 1\n   ret\n"), std::string::npos) << t;
}

// The prologue adds the frame's size to a counter and the epilogue subtracts it. Both amounts have
// to agree, or the count would drift with each call and the comparison with the limit would go
// wrong.
TEST_F(G64TextTest, TheStackCheckCountsFramesInTheRuntimesPerThreadCount) {
    g64Ctx.stackCheck = true;
    SYMBOL* p = begin("DEEP");
    // A local variable gives the procedure something to keep in its frame.
    SYMBOL* local = sym_AddVariable("BIG", nullptr, DTYPE_BASE_DOUBLE, nullptr, 0, 0, nullptr, 0, 0);
    g64_Backend.PlaceLocal(p, local);
    end(p);
    const std::vector<std::string> ls = lines(procs());
    const size_t add = findPrefix(ls, "add QWORD PTR fs:[r11], ");
    const size_t sub = findPrefix(ls, "sub QWORD PTR fs:[r11], ");
    ASSERT_NE(add, std::string::npos) << procs();
    ASSERT_NE(sub, std::string::npos) << procs();
    // The counter is thread-local. Its offset from the thread pointer is loaded from the global
    // offset table into r11, and fs:[r11] then addresses the running thread's copy, so the load
    // has to come right before the use.
    EXPECT_EQ(ls[add - 1], "mov r11, QWORD PTR zv_StackBytes@GOTTPOFF[rip]") << procs();
    // Both prefixes are 24 characters long, so what is compared is the number of bytes added and
    // subtracted.
    EXPECT_EQ(ls[add].substr(24), ls[sub].substr(24)) << procs();
    EXPECT_NE(findPrefix(ls, "cmp QWORD PTR fs:[r11], "), std::string::npos) << procs();
    expectAssembles(g64Ctx.text[G64_PART_PROCS]);
}

// Eight floating-point arguments travel in xmm0 to xmm7, so the ninth single goes on the stack. It
// is the negative one, which tests the path through push, while the double -0.0 tests the path
// through a register.
TEST_F(G64TextTest, FloatImmediatesKeepTheirSignBitsInRegistersAndOnTheStack) {
    std::vector<symtest::ParamDecl> singles(9, symtest::ParamDecl{DTYPE_BASE_SINGLE});
    SYMBOL* f = symtest::addProc({"NINE"}, singles);
    SYMBOL* g = symtest::addProc({"ONE"}, {{DTYPE_BASE_DOUBLE}});
    ASSERT_NE(f, nullptr);
    SYMBOL* p = begin("P");
    // arguments are queued last first
    for (int i = 8; i >= 0; --i) ir_PushArg(nullptr, fimm(i == 8 ? -1.0 : i, DTYPE_BASE_SINGLE), 0, 1, nullptr);
    g64_Backend.Call(f, 0, nullptr, 1);
    ir_PushArg(nullptr, fimm(-0.0), 0, 1, nullptr);
    g64_Backend.Call(g, 0, nullptr, 1);
    end(p);
    const std::vector<std::string> ls = lines(procs());
    const size_t push = find(ls, "push rax");
    ASSERT_NE(push, std::string::npos) << procs();
    // 1.0 as a single is 0x3F800000. Setting bit 31 for the minus sign gives 0xBF800000.
    EXPECT_EQ(ls[push - 1], "mov eax, 0xBF800000") << procs();
    // -0.0 compares equal to 0.0, so a shortcut that tests the value against zero would lose the
    // sign. Its bit pattern has bit 63 set and all others clear.
    EXPECT_NE(find(ls, "mov rax, 0x8000000000000000"), std::string::npos) << "-0.0 keeps its sign\n" << procs();
    expectAssembles(g64Ctx.text[G64_PART_PROCS]);
}

// Absolute value clears the sign bit and negation flips it, both in the general register that
// holds the value. The bit is 31 for a single and 63 for a double, so the register name must match
// the width: r11d for the one, r10 for the other.
TEST_F(G64TextTest, SingleAbsAndNegationWorkOnTheSignBit) {
    SYMBOL* p = begin("P");
    IR_VREG* x = reg(DTYPE_BASE_SINGLE);
    IR_VREG* y = reg(DTYPE_BASE_DOUBLE);
    hold(KREG_R11, x->reg);
    hold(KREG_R10, y->reg);
    g64_Backend.UnaryOp(AST_OP_ABS, x, reg(DTYPE_BASE_SINGLE));
    g64_Backend.UnaryOp(AST_OP_NEG, y, reg(DTYPE_BASE_DOUBLE));
    const std::vector<std::string> ls = lines(body());
    EXPECT_NE(find(ls, "btr r11d, 31"), std::string::npos) << body();
    EXPECT_NE(find(ls, "btc r10, 63"), std::string::npos) << body();
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// A constructor's priority becomes part of the name of its section, and one without a priority
// goes to plain .init_array. Padding to five digits matters because names compare as text:
// unpadded, 1000 would sort before 101, while 00101 sorts before 01000.
TEST_F(G64TextTest, ConstructorPrioritiesNameSectionsThatSortInTheirOrder) {
    beginFile();
    SYMBOL* early = symtest::addProc({"EARLY"}, {});
    SYMBOL* late = symtest::addProc({"LATE"}, {});
    SYMBOL* plain = symtest::addProc({"PLAIN"}, {});
    // This one gets the constructor state but not the mark set below, so its name must not turn up
    // in the file.
    SYMBOL* unwritten = symtest::addProc({"UNWRITTEN"}, {});
    for (SYMBOL* s : {early, late, plain, unwritten}) s->state |= SYM_STATE_MODULECTOR;
    // the tree layer marks what it handed over
    for (SYMBOL* s : {early, late, plain}) s->state |= 0x1000000;
    sym_ProcGetExt(early)->priority = 101;
    sym_ProcGetExt(late)->priority = 65000;
    const std::string text = finishFile();
    // zero-padded: a name sorts as its number
    EXPECT_NE(text.find(".section .init_array.00101,\"aw\"\n   .align 8\n   .quad " + name(early)), std::string::npos)
        << text;
    EXPECT_NE(text.find(".section .init_array.65000,\"aw\"\n   .align 8\n   .quad " + name(late)), std::string::npos)
        << text;
    EXPECT_NE(text.find(".section .init_array,\"aw\"\n   .align 8\n   .quad " + name(plain)), std::string::npos)
        << text;
    EXPECT_EQ(text.find(name(unwritten)), std::string::npos) << text;
}

// The table has one entry for each value from 0 to 2. Value 1 has no label of its own, so its
// entry holds the default label. The selector is a 32-bit static variable, read by name and
// sign-extended to 64 bits.
TEST_F(G64TextTest, AJumpTableReadsAStaticSelectorByNameAndSitsInASectionOfItsOwn) {
    SYMBOL* sel = var("SEL", DTYPE_BASE_LONG);
    SYMBOL* p = begin("P");
    SYMBOL* labels[2] = {labelSym(), labelSym()};
    SYMBOL* def = labelSym();
    int64_t values[2] = {0, 2};
    g64_Backend.JumpTable(v(sel), nullptr, values, labels, 2, def, 5, 2);
    // The labels are placed so that the addresses in the table refer to something defined when the
    // text is assembled.
    for (SYMBOL* l : labels) g64_Backend.PlaceLabel(l);
    g64_Backend.PlaceLabel(def);
    end(p);
    const std::vector<std::string> ls = lines(procs());
    EXPECT_NE(find(ls, "movsxd rax, DWORD PTR " + name(sel) + "[rip]"), std::string::npos) << procs();
    const size_t table = find(ls, ".section .data.rel.ro,\"aw\"");
    ASSERT_NE(table, std::string::npos) << procs();
    EXPECT_EQ(ls[table + 3], ".quad " + name(labels[0])) << procs();
    EXPECT_EQ(ls[table + 4], ".quad " + name(def)) << procs();
    EXPECT_EQ(ls[table + 5], ".quad " + name(labels[1])) << procs();
    // The table's section has to be left again, or the code after the table would be assembled
    // into data.
    EXPECT_EQ(ls[table + 6], ".text") << procs();
    // the next procedure starts in .text whatever section the data part left current
    g64Ctx.part = G64_PART_DATA;
    g64_SetSection(".bss");
    SYMBOL* q = begin("Q");
    end(q);
    const std::vector<std::string> after = lines(procs());
    const size_t head = find(after, name(q) + ":");
    ASSERT_NE(head, std::string::npos);
    // The search starts past the .text that closes the table at table + 6, so it finds one written
    // afterwards, and the next check puts that one before Q's label.
    EXPECT_NE(find(after, ".text", table + 7), std::string::npos);
    EXPECT_LT(find(after, ".text", table + 7), head) << procs();
    expectAssembles(g64Ctx.text[G64_PART_PROCS]);
}

// A result narrower than 32 bits is extended into eax by its own signedness: the signed short with
// movsx, the unsigned byte with movzx. The 32-bit long needs only a plain move.
TEST_F(G64TextTest, AResultInARegisterLoadsAtItsWidth) {
    SYMBOL* p = begin("P");
    IR_VREG* l = reg(DTYPE_BASE_LONG);
    IR_VREG* s = reg(DTYPE_BASE_SHORT);
    IR_VREG* u = reg(DTYPE_BASE_UBYTE);
    hold(KREG_R11, l->reg);
    hold(KREG_R10, s->reg);
    hold(KREG_R9, u->reg);
    g64_Backend.LoadResult(l, nullptr);
    g64_Backend.LoadResult(s, nullptr);
    g64_Backend.LoadResult(u, nullptr);
    const std::vector<std::string> ls = lines(body());
    EXPECT_NE(find(ls, "mov eax, r11d"), std::string::npos) << body();
    EXPECT_NE(find(ls, "movsx eax, r10w"), std::string::npos) << body();
    EXPECT_NE(find(ls, "movzx eax, r9b"), std::string::npos) << body();
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// An x86-64 store can't take both operands from memory, so the value read from SRC passes through
// rax. The address 4096 has no base register and needs one too. If that were also rax, loading the
// value would overwrite the address before the store.
TEST_F(G64TextTest, AStoreThroughAnAbsoluteAddressKeepsTheAddressApartFromTheValue) {
    SYMBOL* src = var("SRC", DTYPE_BASE_LONGINT);
    SYMBOL* p = begin("P");
    g64_Backend.Store(ir_NewPtrVreg(DTYPE_BASE_LONGINT, nullptr, 4096, nullptr), v(src));
    const std::vector<std::string> ls = lines(body());
    const size_t store = findPrefix(ls, "mov QWORD PTR [");
    ASSERT_NE(store, std::string::npos) << body();
    EXPECT_EQ(ls[store].find("[rax]"), std::string::npos) << body();
    EXPECT_EQ(ls[store].substr(ls[store].size() - 5), ", rax") << body();
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// Two steps lead to the element: the pointer is read from 8 bytes past the address in r11, and the
// store then goes 4 bytes past that pointer. Dropping the 8 would read the wrong pointer without
// any error from the assembler.
TEST_F(G64TextTest, AnAddressHeldAtAnOffsetBehindAPointerIsReadWithItsOffset) {
    SYMBOL* p = begin("P");
    IR_VREG* base = reg(dtype_Make(DTYPE_BASE_ANY, 1));
    hold(KREG_R11, base->reg);
    IR_VREG* inner = ir_NewPtrVreg(dtype_Make(DTYPE_BASE_LONG, 1), nullptr, 8, base);
    IR_VREG* element = ir_NewIdxVreg(DTYPE_BASE_LONG, nullptr, nullptr, 4, 0, inner);
    g64_Backend.Store(element, imm(7, DTYPE_BASE_LONG));
    const std::vector<std::string> ls = lines(body());
    const size_t load = findPrefix(ls, "mov ");
    ASSERT_NE(load, std::string::npos) << body();
    EXPECT_NE(ls[load].find(", QWORD PTR 8[r11]"), std::string::npos) << body();
    // Cuts the destination register out of the load, from behind "mov " up to the comma, so the
    // test doesn't depend on which register the allocator chose.
    const std::string t = ls[load].substr(4, ls[load].find(',') - 4);
    EXPECT_NE(find(ls, "mov DWORD PTR 4[" + t + "], 7"), std::string::npos) << body();
    end(p);
}

// Taking an address writes no code at once. The generator remembers that the vreg stands for X,
// and an operand that goes through it names X with the offset added. A lea is written when the
// address itself is needed as a value.
TEST_F(G64TextTest, TheAddressOfAVariableIsFoldedIntoTheOperandsThatUseIt) {
    SYMBOL* x = var("X", DTYPE_BASE_LONGINT);
    SYMBOL* q = var("Q", dtype_Make(DTYPE_BASE_LONG, 1));
    SYMBOL* p = begin("P");
    // @X + 4 written through: the store names X itself
    IR_VREG* a = reg(dtype_Make(DTYPE_BASE_LONG, 1));
    g64_Backend.AddressOp(AST_OP_ADDROF, v(x), a);
    g64_Backend.Store(ir_NewPtrVreg(DTYPE_BASE_LONG, nullptr, 4, a), imm(7, DTYPE_BASE_LONG));
    // @X kept in a pointer: now the address goes to a register
    IR_VREG* b = reg(dtype_Make(DTYPE_BASE_LONG, 1));
    g64_Backend.AddressOp(AST_OP_ADDROF, v(x), b);
    g64_Backend.Store(v(q), b);
    const std::vector<std::string> ls = lines(body());
    const size_t store = findPrefix(ls, "mov DWORD PTR ");
    ASSERT_NE(store, std::string::npos) << body();
    EXPECT_NE(ls[store].find(name(x) + "[rip+4], 7"), std::string::npos) << body();
    const size_t lea = findPrefix(ls, "lea ");
    ASSERT_NE(lea, std::string::npos) << body();
    // The single lea comes after the first store, which shows that it belongs to the second
    // address and that the first never needed a register.
    EXPECT_GT(lea, store) << body();
    EXPECT_EQ(findPrefix(ls, "lea ", lea + 1), std::string::npos) << body();
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// Twelve bytes are handled as a quadword at offset 0 and a doubleword at offset 8. With the
// addresses folded, neither the clear nor the copy needs a lea; the copy passes its data through
// rax, or eax for the last four bytes.
TEST_F(G64TextTest, SmallBlocksAtKnownAddressesAreClearedAndCopiedByName) {
    SYMBOL* x = var("X", DTYPE_BASE_LONGINT);
    SYMBOL* y = var("Y", DTYPE_BASE_LONGINT);
    SYMBOL* p = begin("P");
    IR_VREG* a = reg(dtype_Make(DTYPE_BASE_ANY, 1));
    g64_Backend.AddressOp(AST_OP_ADDROF, v(x), a);
    // The clear takes its length as an operand, which lets it be known only at run time. The copy
    // further down takes its length as a plain number in the last argument.
    g64_Backend.BlockMemory(AST_OP_MEMCLEAR, a, imm(12), 0);
    IR_VREG* d = reg(dtype_Make(DTYPE_BASE_ANY, 1));
    IR_VREG* s = reg(dtype_Make(DTYPE_BASE_ANY, 1));
    g64_Backend.AddressOp(AST_OP_ADDROF, v(y), d);
    g64_Backend.AddressOp(AST_OP_ADDROF, v(x), s);
    g64_Backend.BlockMemory(AST_OP_MEMMOVE, d, s, 12);
    const std::vector<std::string> ls = lines(body());
    EXPECT_EQ(findPrefix(ls, "lea "), std::string::npos) << body();
    EXPECT_NE(find(ls, "mov QWORD PTR " + name(x) + "[rip], 0"), std::string::npos) << body();
    EXPECT_NE(find(ls, "mov DWORD PTR " + name(x) + "[rip+8], 0"), std::string::npos) << body();
    EXPECT_NE(find(ls, "mov eax, DWORD PTR " + name(x) + "[rip+8]"), std::string::npos) << body();
    EXPECT_NE(find(ls, "mov DWORD PTR " + name(y) + "[rip+8], eax"), std::string::npos) << body();
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// A jump is dropped when the very next thing placed is its target, for control gets there anyway.
// The label itself must stay, since other jumps may refer to it.
TEST_F(G64TextTest, AJumpToTheLabelThatFollowsItIsLeftOut) {
    SYMBOL* p = begin("P");
    SYMBOL* next = labelSym();
    SYMBOL* other = labelSym();
    g64_Backend.Branch(AST_OP_JMP, next);
    g64_Backend.PlaceLabel(next);
    g64_Backend.Branch(AST_OP_JMP, other);
    // Another label comes between the jump and its target, so the jump to other is kept, although
    // no instruction lies between them.
    g64_Backend.PlaceLabel(labelSym());
    g64_Backend.PlaceLabel(other);
    const std::vector<std::string> ls = lines(body());
    EXPECT_EQ(find(ls, "jmp " + name(next)), std::string::npos) << body();
    EXPECT_NE(find(ls, name(next) + ":"), std::string::npos) << body();
    EXPECT_NE(find(ls, "jmp " + name(other)), std::string::npos) << body();
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// The const mark is part of the data type's value, so a test for unsigned types has to look past
// it. Otherwise the compare would end in a signed jump, and a value with its top bit set would
// count as less than 5.
TEST_F(G64TextTest, ConstQualifiedUnsignedValuesCompareUnsigned) {
    SYMBOL* p = begin("P");
    IR_VREG* x = reg(dtype_SetConstAt(DTYPE_BASE_UINTEGER, 0));
    hold(KREG_R11, x->reg);
    g64_Backend.BinaryOp(AST_OP_LT, x, imm(5, DTYPE_BASE_UINTEGER), nullptr, labelSym(), 0);
    EXPECT_NE(findPrefix(lines(body()), "jb "), std::string::npos) << body();
    end(p);
}

// The upper bits of a register say nothing about a narrower value in it. Take -5 as a 32-bit long
// with zeros above: read as 64 bits it is 4294967291, whose absolute value is itself and not 5.
// The operand is therefore sign-extended from its own width first.
TEST_F(G64TextTest, NarrowAbsAndSgnReadTheOperandAtItsWidth) {
    SYMBOL* p = begin("P");
    IR_VREG* l = reg(DTYPE_BASE_LONG);
    IR_VREG* s = reg(DTYPE_BASE_SHORT);
    hold(KREG_R11, l->reg);
    hold(KREG_R10, s->reg);
    g64_Backend.UnaryOp(AST_OP_ABS, l, reg(DTYPE_BASE_LONG));
    g64_Backend.UnaryOp(AST_OP_SGN, s, reg(DTYPE_BASE_SHORT));
    const std::vector<std::string> ls = lines(body());
    EXPECT_NE(find(ls, "movsxd rax, r11d"), std::string::npos) << body();
    EXPECT_NE(find(ls, "movsx rax, r10w"), std::string::npos) << body();
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// A shift by a variable takes its count in cl, and here the value to be shifted sits in rcx. The
// value has to move out before the count is loaded; in the other order the count would replace it
// and then be shifted by itself.
TEST_F(G64TextTest, AShiftCountTakesRcxOnlyAfterTheValueInItMoved) {
    SYMBOL* p = begin("P");
    IR_VREG* value = reg();
    IR_VREG* count = reg();
    hold(KREG_RCX, value->reg);
    hold(KREG_R11, count->reg);
    IR_VREG* res = reg();
    g64_Backend.BinaryOp(AST_OP_SHL, value, count, res, nullptr, 0);
    const std::vector<std::string> ls = lines(body());
    const size_t moved = findPrefix(ls, "mov ");
    ASSERT_NE(moved, std::string::npos) << body();
    EXPECT_EQ(ls[moved].substr(ls[moved].size() - 5), ", rcx") << body();
    // The register the value moved to, which the shl line must then name.
    const std::string to = ls[moved].substr(4, ls[moved].find(',') - 4);
    const size_t countLoad = find(ls, "mov ecx, r11d");
    ASSERT_NE(countLoad, std::string::npos) << body();
    EXPECT_GT(countLoad, moved);
    EXPECT_NE(find(ls, "shl " + to + ", cl"), std::string::npos) << body();
    end(p);
}

// idiv takes its dividend in rdx:rax and leaves the remainder in rdx, so a pointer held there is
// lost. The pointer is needed again after the division to store the quotient, and must therefore
// move to another register beforehand.
TEST_F(G64TextTest, ADivisionTakesRdxOnlyAfterTheValueInItMoved) {
    SYMBOL* p = begin("P");
    IR_VREG* ptr = reg(dtype_Make(DTYPE_BASE_INTEGER, 1));
    hold(KREG_RDX, ptr->reg);
    // *p \= 3 as a self-operation: the place is addressed through rdx
    g64_Backend.BinaryOp(AST_OP_INTDIV, ir_NewPtrVreg(DTYPE_BASE_INTEGER, nullptr, 0, ptr), imm(3), nullptr, nullptr, 0);
    const std::vector<std::string> ls = lines(body());
    // With rdx the one register in use, the allocator is expected to hand out the first in its
    // order, so the test can name the target of the move.
    const size_t moved = find(ls, "mov " + std::string(g64_RegName(g64AllocOrder[0], 8)) + ", rdx");
    ASSERT_NE(moved, std::string::npos) << body();
    EXPECT_NE(find(ls, "mov QWORD PTR 0[" + std::string(g64_RegName(g64AllocOrder[0], 8)) + "], rax"),
              std::string::npos) << body();
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// A repeated string store would count in rcx and force the value there out. The clear has to
// manage without that register: its name must not appear in the text at all, not even in a spill,
// and the table must still show the value in it.
TEST_F(G64TextTest, AClearOfACountKnownAtRunTimeLeavesRcxAndItsValueAlone) {
    SYMBOL* n = var("N", DTYPE_BASE_INTEGER);
    SYMBOL* p = begin("P");
    IR_VREG* held = reg();
    IR_VREG* dst = reg(dtype_Make(DTYPE_BASE_ANY, 1));
    hold(KREG_RCX, held->reg);
    hold(KREG_R11, dst->reg);
    g64_Backend.BlockMemory(AST_OP_MEMCLEAR, dst, v(n), 0);
    EXPECT_EQ(body().find("rcx"), std::string::npos) << body();
    EXPECT_EQ(entry(KREG_RCX), held->reg);
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// With every register taken, the conversion has to spill to get its scratch registers. A spill
// after the jump would run on one path only, while the register table would take it as done on
// both; a later reload could then read a slot that was never written.
TEST_F(G64TextTest, AConversionTakesEveryRegisterBeforeItsFirstJump) {
    SYMBOL* p = begin("P");
    fillRegisters();
    IR_VREG* src = reg(DTYPE_BASE_ULONGINT);
    hold(KREG_R11, src->reg);
    g64_Backend.Convert(reg(DTYPE_BASE_DOUBLE), src);
    const std::vector<std::string> ls = lines(body());
    const size_t jump = findPrefix(ls, "js ");
    ASSERT_NE(jump, std::string::npos) << body();
    // Spill slots are addressed from rbp, so a line with [rbp] from the jump on would be such a
    // store.
    for (size_t i = jump; i < ls.size(); ++i)
        EXPECT_EQ(ls[i].find("[rbp]"), std::string::npos) << "a spill after the jump: " << ls[i] << "\n" << body();
    end(p);
}

// The conversions go to an unsigned and a signed 64-bit type, a 32-bit type and a byte, since the
// target's range and sign decide which code is written. Each source is put into r11 while the
// other registers stay full.
TEST_F(G64TextTest, FloatToIntegerConversionsRoundWithoutCallingAnything) {
    SYMBOL* p = begin("P");
    fillRegisters();
    for (DTYPE to : {DTYPE_BASE_ULONGINT, DTYPE_BASE_LONGINT, DTYPE_BASE_LONG, DTYPE_BASE_BYTE}) {
        IR_VREG* src = reg(DTYPE_BASE_DOUBLE);
        hold(KREG_R11, src->reg);
        g64_Backend.Convert(reg(to), src);
    }
    // the caller-saved registers that hold values stay as they are: no call clobbers them
    EXPECT_EQ(body().find("call"), std::string::npos) << body();
    // A vreg number is not negative, so an entry of at least 0 means that the register still holds
    // a value.
    for (int64_t r : {KREG_R10, KREG_R8, KREG_R9, KREG_RDX, KREG_RCX}) EXPECT_GE(entry(r), 0) << g64_RegName(r, 8);
    expectAssembles(g64Ctx.text[G64_PART_BODY]);
    end(p);
}

// Unsigned division needs only rax and rdx for itself. The text shows that rsi and rbx are neither
// moved nor spilled, and the table shows that their values are still recorded there; each check
// alone would miss the other fault.
TEST_F(G64TextTest, AnUnsignedDivisionLeavesRsiAndRbxAndTheirValuesAlone) {
    SYMBOL* d = var("D", DTYPE_BASE_ULONGINT);
    SYMBOL* p = begin("P");
    IR_VREG* a = reg(DTYPE_BASE_ULONGINT);
    IR_VREG* inRsi = reg();
    IR_VREG* inRbx = reg();
    hold(KREG_R11, a->reg);
    hold(KREG_RSI, inRsi->reg);
    hold(KREG_RBX, inRbx->reg);
    g64_Backend.BinaryOp(AST_OP_INTDIV, a, v(d), reg(DTYPE_BASE_ULONGINT), nullptr, 0);
    EXPECT_EQ(body().find("rsi"), std::string::npos) << body();
    EXPECT_EQ(body().find("rbx"), std::string::npos) << body();
    EXPECT_EQ(entry(KREG_RSI), inRsi->reg);
    EXPECT_EQ(entry(KREG_RBX), inRbx->reg);
    end(p);
}

// Eight doubles and six integers fit into registers, which leaves the ninth double and the seventh
// integer for the stack. Both already sit in registers that loading the others would disturb: the
// first integer goes to edi, for instance, where the seventh waits. Pushing first reads them while
// they are still intact.
TEST_F(G64TextTest, StackArgumentsArePushedBeforeAnyArgumentRegisterIsLoaded) {
    std::vector<symtest::ParamDecl> params(9, symtest::ParamDecl{DTYPE_BASE_DOUBLE});
    for (int i = 0; i < 7; ++i) params.push_back({DTYPE_BASE_INTEGER});
    SYMBOL* f = symtest::addProc({"MANY"}, params);
    ASSERT_NE(f, nullptr);
    SYMBOL* p = begin("P");
    // the ninth double in r11 and the seventh integer in rdi: registers a
    // register argument would take or empty
    std::vector<IR_VREG*> args;
    for (int i = 0; i < 16; ++i) args.push_back(i < 9 ? fimm(i + 0.5) : imm(i));
    args[8] = reg(DTYPE_BASE_DOUBLE);
    args[15] = reg();
    hold(KREG_R11, args[8]->reg);
    hold(KREG_RDI, args[15]->reg);
    for (int i = 15; i >= 0; --i) ir_PushArg(nullptr, args[static_cast<size_t>(i)], 0, 1, nullptr);
    g64_Backend.Call(f, 0, nullptr, 1);
    end(p);
    const std::vector<std::string> ls = lines(procs());
    // The search starts behind the frame setup, so that the prologue's own push rbp isn't taken
    // for an argument.
    const size_t firstPush = findPrefix(ls, "push ", find(ls, "mov  rbp,rsp"));
    ASSERT_NE(firstPush, std::string::npos) << procs();
    // The first pattern is a double constant on its way to an xmm register through rax; the other
    // two are the first two integer arguments.
    for (const char* load : {"mov rax, 0x", "mov edi, ", "mov esi, "}) {
        const size_t at = findPrefix(ls, load);
        ASSERT_NE(at, std::string::npos) << load << "\n" << procs();
        EXPECT_GT(at, firstPush) << load << "\n" << procs();
    }
    // last argument first: the seventh integer (rdi's value), then the ninth double (r11's)
    EXPECT_EQ(ls[firstPush], "push rdi") << procs();
    EXPECT_NE(find(ls, "push r11", firstPush), std::string::npos) << procs();
    expectAssembles(g64Ctx.text[G64_PART_PROCS]);
}

// In Intel syntax a bare DX or RIP is read as a register. A label can be defined under such a name
// in quotes, but operands need an alias, which is set under AT&T syntax, where registers carry a
// percent sign and the bare word is a symbol.
TEST_F(G64TextTest, NamesSpelledLikeRegistersAreDefinedQuotedAndReachedThroughAliases) {
    beginFile();
    SYMBOL* dx = symtest::addProc({"DX"}, {});
    // Sets the written name outright, so that it is spelled exactly like the register.
    mangle_SetName(dx, "DX");
    SYMBOL* q = var("RIP", DTYPE_BASE_LONG);
    mangle_SetName(q, "RIP");
    g64_Backend.ProcPrologue(dx, nullptr);
    g64_Backend.Store(v(q), imm(1, DTYPE_BASE_LONG));
    ir_PushArg(nullptr, v(q), 0, 1, nullptr);
    SYMBOL* callee = symtest::addProc({"XMM0"}, {{DTYPE_BASE_LONG}});
    mangle_SetName(callee, "xmm0");
    g64_Backend.Call(callee, 0, nullptr, 1);
    g64_Backend.ProcEpilogue(dx, nullptr, nullptr);
    const std::string text = finishFile();
    EXPECT_NE(text.find("\n\"DX\":"), std::string::npos) << text;
    EXPECT_NE(text.find(".att_syntax"), std::string::npos) << text;
    EXPECT_NE(text.find(", RIP\n"), std::string::npos) << text;
    EXPECT_NE(text.find(", xmm0\n"), std::string::npos) << text;
    expectAssembles(text.substr(text.find(".section .text")));
}

// The record's 16 bytes go to rdi and rsi. Loading rdi first through rdi would replace the address
// by the first field, and the second load would then read through that field's value. The address
// therefore has to be in another register by the time rdi is loaded.
TEST_F(G64TextTest, ARecordReachedThroughAnArgumentRegisterIsReadBeforeThatRegisterIsLoaded) {
    SYMBOL* pair = record({DTYPE_BASE_LONGINT, DTYPE_BASE_LONGINT});
    SYMBOL* f = symtest::addProc({"TAKEPAIR"}, {{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYVAL, pair}});
    ASSERT_NE(f, nullptr);
    SYMBOL* p = begin("P");
    // the record's address is in rdi, the register its first eightbyte goes to
    IR_VREG* base = reg(dtype_Make(DTYPE_BASE_UDT, 1), pair);
    hold(KREG_RDI, base->reg);
    ir_PushArg(nullptr, ir_NewPtrVreg(DTYPE_BASE_UDT, pair, 0, base), 0, 1, nullptr);
    g64_Backend.Call(f, 0, nullptr, 1);
    const std::vector<std::string> ls = lines(body());
    const size_t first = findPrefix(ls, "mov rdi, ");
    const size_t second = findPrefix(ls, "mov rsi, ");
    ASSERT_NE(first, std::string::npos) << body();
    ASSERT_NE(second, std::string::npos) << body();
    // The scan includes the load of rdi itself, so that line may not use the old address in rdi
    // either.
    for (size_t i = first; i < ls.size(); ++i) EXPECT_EQ(ls[i].find("[rdi"), std::string::npos) << body();
    EXPECT_EQ(ls[first].find("rdi]"), std::string::npos) << body();
    end(p);
    expectAssembles(g64Ctx.text[G64_PART_PROCS]);
}

// A record whose size is no multiple of 8 must not be read with a full quadword at its end: the
// bytes behind it belong to something else and may not even be mapped. Its tail is read in pieces
// that fit, such as 2 + 1 for three bytes or 8 + 4 for twelve.
TEST_F(G64TextTest, RecordArgumentsAreReadWithoutAByteBeyondThem) {
    // The strings are looked up independently anywhere in the text, so their order is not tested.
    // "WORD PTR" is also part of "DWORD PTR" and "QWORD PTR"; in the first case the never list
    // rules those out and makes the match mean a real 16-bit read.
    struct Case {
        std::vector<DTYPE> fields;
        std::vector<const char*> want;   // in the call's lines
        std::vector<const char*> never;
    };
    const Case cases[] = {
        // three bytes into rdi: a word and a byte
        {{DTYPE_BASE_BYTE, DTYPE_BASE_BYTE, DTYPE_BASE_BYTE}, {"BYTE PTR", "WORD PTR"}, {"QWORD PTR", "DWORD PTR"}},
        // twelve bytes: eight into rdi, four into esi
        {{DTYPE_BASE_LONG, DTYPE_BASE_LONG, DTYPE_BASE_LONG}, {"mov rdi, QWORD PTR", "mov esi, DWORD PTR"}, {}},
        // three singles: two into xmm0, the third's four bytes into xmm1
        {{DTYPE_BASE_SINGLE, DTYPE_BASE_SINGLE, DTYPE_BASE_SINGLE}, {"movq xmm0, QWORD PTR", "movd xmm1, DWORD PTR"}, {}},
        // twenty bytes on the stack: two eightbytes pushed, the last four bytes copied
        {{DTYPE_BASE_LONG, DTYPE_BASE_LONG, DTYPE_BASE_LONG, DTYPE_BASE_LONG, DTYPE_BASE_LONG},
         {"push QWORD PTR", "mov eax, DWORD PTR", "mov DWORD PTR 0[rsp], eax"},
         {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SYMBOL* rec = record(c.fields);
        const std::string suffix = std::to_string(n++);
        SYMBOL* f = symtest::addProc({("TAKE" + suffix).c_str()}, {{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYVAL, rec}});
        ASSERT_NE(f, nullptr);
        SYMBOL* p = begin(("P" + suffix).c_str());
        SYMBOL* x = var(("X" + suffix).c_str(), DTYPE_BASE_UDT, rec);
        g64_Backend.PlaceLocal(p, x);
        // Drops what placing the local may have written, so the searches see the lines of the call
        // alone.
        clearBody();
        ir_PushArg(nullptr, v(x), 0, 1, nullptr);
        g64_Backend.Call(f, 0, nullptr, 1);
        const std::string text = body();
        for (const char* w : c.want) EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
        for (const char* w : c.never) EXPECT_EQ(text.find(w), std::string::npos) << w << "\n" << text;
        end(p);
        expectAssembles(g64Ctx.text[G64_PART_PROCS]);
        // Empties the part after each case, so the next one assembles its own procedure and not
        // the earlier ones again.
        g64Ctx.text[G64_PART_PROCS].clear();
    }
}

// Six integer registers of 8 bytes fill the first 48 bytes of the save area, so gp_offset starts
// at 48. The one double uses a 16-byte slot behind them, which puts fp_offset at 48 + 16 = 64. On
// the stack, the saved rbp and the return address take 16 bytes and the seventh integer 8 more, so
// the first variable argument there is at rbp + 24.
TEST_F(G64TextTest, VariableArgumentsStartAfterEveryNamedArgumentInCsLayout) {
    SYMBOL* f = symtest::addProc({"VA"}, {{DTYPE_BASE_ANY, SYM_PARAM_MODE_VARARG}});
    ASSERT_NE(f, nullptr);
    g64_Backend.ProcPrologue(f, nullptr);
    // seven integers (the seventh on the stack) and a double
    for (int i = 0; i < 8; ++i) {
        const std::string n = "A" + std::to_string(i);
        SYMBOL* a = var(n.c_str(), i == 7 ? DTYPE_BASE_DOUBLE : DTYPE_BASE_LONGINT);
        a->attrib |= SYM_ATTR_PARAMBYVAL;
        g64_Backend.PlaceParameter(f, a);
    }
    // Three 64-bit fields make 24 bytes, the size of a va_list in this calling convention.
    SYMBOL* list = var("AP", DTYPE_BASE_UDT, record({DTYPE_BASE_LONGINT, DTYPE_BASE_LONGINT, DTYPE_BASE_LONGINT}));
    g64_Backend.PlaceLocal(f, list);
    g64_Backend.VarArgOp(AST_OP_VA_START, v(list), nullptr, nullptr);
    const std::string text = body();
    // gp_offset past the six integer registers, fp_offset past the first xmm register
    EXPECT_NE(text.find("], 48\n"), std::string::npos) << text;
    EXPECT_NE(text.find("+4], 64\n"), std::string::npos) << text;
    const std::vector<std::string> ls = lines(text);
    // the caller's stack past the seventh integer
    EXPECT_NE(find(ls, "lea rax, 24[rbp]"), std::string::npos) << body();
    end(f);
    // the prologue saves the registers the variable arguments may be in: xmm slots 16 bytes apart
    const std::vector<std::string> pl = lines(procs());
    const size_t x0 = findPrefix(pl, "movaps XMMWORD PTR ");
    ASSERT_NE(x0, std::string::npos) << procs();
    // The prefix is 19 characters long, and stoll stops at the bracket, which leaves the offset
    // from rbp.
    const int64_t at0 = std::stoll(pl[x0].substr(19));
    EXPECT_EQ(pl[x0 + 1], "movaps XMMWORD PTR " + std::to_string(at0 + 16) + "[rbp], xmm1") << procs();
    // movaps faults on an address that is not a multiple of 16. rbp itself is aligned to 16 after
    // the frame setup, so the offset has to be a multiple of 16 as well.
    EXPECT_EQ(at0 % 16, 0) << procs();
    expectAssembles(g64Ctx.text[G64_PART_PROCS]);
}

// Signed bytes are sign-extended and unsigned shorts zero-extended into the full 32-bit register.
// A write to dil or si would leave the old upper bits in place, and a callee that reads edi or esi
// would see them.
TEST_F(G64TextTest, NarrowIntegerArgumentsAreExtendedToThirtyTwoBits) {
    SYMBOL* f = symtest::addProc({"NARROW"}, {{DTYPE_BASE_BYTE}, {DTYPE_BASE_USHORT}, {DTYPE_BASE_BOOLEAN}});
    ASSERT_NE(f, nullptr);
    SYMBOL* p = begin("P");
    SYMBOL* b = var("B8", DTYPE_BASE_BYTE);
    IR_VREG* w = reg(DTYPE_BASE_USHORT);
    hold(KREG_R10, w->reg);
    // True is -1 here, but a Boolean argument is passed as 1, hence the mov edx, 1 expected below.
    // The arguments are queued last first, so this is the third one.
    ir_PushArg(nullptr, imm(-1, DTYPE_BASE_BOOLEAN), 0, 1, nullptr);
    ir_PushArg(nullptr, w, 0, 1, nullptr);
    ir_PushArg(nullptr, v(b), 0, 1, nullptr);
    g64_Backend.Call(f, 0, nullptr, 1);
    const std::vector<std::string> ls = lines(body());
    EXPECT_NE(findPrefix(ls, "movsx edi, BYTE PTR "), std::string::npos) << body();
    EXPECT_NE(find(ls, "movzx esi, r10w"), std::string::npos) << body();
    EXPECT_NE(find(ls, "mov edx, 1"), std::string::npos) << body();
    for (const char* partial : {"mov dil, ", "mov si, ", "mov dl, "})
        EXPECT_EQ(findPrefix(ls, partial), std::string::npos) << partial << "\n" << body();
    end(p);
    expectAssembles(g64Ctx.text[G64_PART_PROCS]);
}

}  // namespace
