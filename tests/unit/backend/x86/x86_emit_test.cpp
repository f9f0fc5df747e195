// The emitter core and the operand texts of the 32-bit generator: jumps to
// the label that follows are dropped, a node whose handler slot is empty is
// reported instead of called, and operands are written in Intel syntax.
#include "symbols/sym_enum.hpp"
#include "x86_fixture.hpp"

namespace {

using symtest::diagnostics;
using x86test::X86Test;

// The tests hand-build operands, queue emitter nodes between emit_Reset() and emit_Flush(), and
// compare the assembly that the handlers append to x86Ctx.out. Nothing is assembled, so register
// numbers and labels need only make sense to the emitter. Operand and name tests skip the queue
// and call the text functions directly. Since the output accumulates, a test that looks at it more
// than once calls clear() in between.
class X86EmitTest : public X86Test {
protected:
    SYMBOL* label() { return sym_AddLabel(nullptr, 0); }
    // The register number is used as given. For a floating-point type it is a place on the x87
    // stack: 3 with DOUBLE prints as st(3).
    IR_VREG* ireg(int64_t r, DTYPE dtype = DTYPE_BASE_INTEGER) {
        ops.push_back(IR_VREG{});
        IR_VREG* v = &ops.back();
        v->kind = IR_VREGTYPE_REG;
        v->dtype = dtype;
        v->reg = r;
        return v;
    }
    // Builds an operand that is not itself a register, hence reg = -1. A base or index register
    // goes into vidx and its scale into mult; sym may be null for a bare address.
    IR_VREG* mem(int64_t kind, SYMBOL* sym, int64_t ofs, DTYPE dtype, IR_VREG* index = nullptr, int64_t mult = 1) {
        ops.push_back(IR_VREG{});
        IR_VREG* v = &ops.back();
        v->kind = kind;
        v->dtype = dtype;
        v->reg = -1;
        v->sym = sym;
        v->ofs = ofs;
        v->vidx = index;
        v->mult = mult;
        return v;
    }
    // A deque, because adding at its end leaves pointers to earlier elements valid. A vector could
    // move them while operands and queued nodes still point there.
    std::deque<IR_VREG> ops;
};

TEST_F(X86EmitTest, AJumpToTheLabelThatFollowsIsDroppedAcrossCommentsAndDebugMarks) {
    SYMBOL* l = label();
    emit_Reset();
    emit_QueueJump(l);
    // Neither a comment nor a line mark produces an instruction, so the jump still leads to the
    // next one and can go. The comment itself has to survive.
    emit_QueueComment("between");
    emit_QueueLineBegin(nullptr, nullptr, 7);
    emit_QueueLabel(l);
    emit_Flush();
    EXPECT_EQ(text(), "##between\n" + x86_SymName(l) + ":\n");
}

TEST_F(X86EmitTest, AJumpOverAnInstructionOrAPublicLabelStays) {
    SYMBOL* l = label();
    SYMBOL* pub = label();
    emit_Reset();
    emit_QueueJump(l);
    // The public label between the jump and its target is enough to keep the jump. For the branch
    // below it is the ret that stands in between.
    emit_QueuePubLabel(pub);
    emit_QueueLabel(l);
    emit_QueueBranch(AST_OP_JEQ, l);
    emit_QueueRet(0);
    emit_QueueLabel(l);
    emit_Flush();
    const std::string n = x86_SymName(l);
    EXPECT_EQ(text(), "jmp " + n + "\n\n.globl " + x86_RawName(pub) + "\n" + n + ":\nje " + n + "\nret 0\n" + n + ":\n");
}

TEST_F(X86EmitTest, ANodeWhoseHandlerSlotIsEmptyIsReportedNotCalled) {
    emit_Reset();
    // the horizontal add exists only with the SSE unit
    emit_QueueUnaryOp(AST_OP_HADD, ireg(0, DTYPE_BASE_SINGLE));
    emit_Flush();
    // The report names the operation by number, and the output stays empty instead of holding a
    // half-written instruction.
    EXPECT_NE(diagnostics.find("no handler for emitter operation 92"), std::string::npos) << diagnostics;
    EXPECT_EQ(text(), "");
}

TEST_F(X86EmitTest, TheX87TableHasTheReciprocalsOfTheFastMode) {
    EXPECT_NE(x86_PristineHandlers()[EMIT_OP_RSQRT_F].unary, nullptr);
    EXPECT_NE(x86_PristineHandlers()[EMIT_OP_RCP_F].unary, nullptr);
    // the power stays a call of the runtime: no slot may be reached
    EXPECT_EQ(x86_PristineHandlers()[EMIT_OP_POW_F].binary, nullptr);
    emit_Reset();
    emit_QueueUnaryOp(AST_OP_RSQRT, ireg(0, DTYPE_BASE_SINGLE));
    emit_QueueUnaryOp(AST_OP_RCP, ireg(0, DTYPE_BASE_SINGLE));
    emit_Flush();
    // The first three lines are the reciprocal square root: take the root, load 1, divide. The
    // last two are the plain reciprocal, the same without the root.
    EXPECT_EQ(text(), "fsqrt\nfld1\nfdivrp\nfld1\nfdivrp\n");
}

TEST_F(X86EmitTest, OperandTexts) {
    SYMBOL* x = var("X", DTYPE_BASE_INTEGER);
    SYMBOL* a = var("A", DTYPE_BASE_INTEGER);
    const std::string X = x86_SymName(x), A = x86_SymName(a);
    EXPECT_EQ(x86_OperandText(mem(IR_VREGTYPE_VAR, x, 0, DTYPE_BASE_INTEGER)), "dword ptr [" + X + "]");
    // A 64-bit INTEGER takes two dwords in 32-bit code; the last argument asks for the upper one,
    // 4 bytes further on.
    EXPECT_EQ(x86_OperandText(mem(IR_VREGTYPE_VAR, x, 0, DTYPE_BASE_INTEGER), DTYPE_INVALID, 0, true),
              "dword ptr [" + X + "+4]");
    // With neither symbol nor register the offset is the whole address, so even 0 has to be
    // written out, as the next check shows.
    EXPECT_EQ(x86_OperandText(mem(IR_VREGTYPE_PTR, nullptr, 16, DTYPE_BASE_INTEGER)), "dword ptr [16]");
    EXPECT_EQ(x86_OperandText(mem(IR_VREGTYPE_PTR, nullptr, 0, DTYPE_BASE_INTEGER)), "dword ptr [0]");
    // The processor scales an index by 1, 2, 4 or 8 only, so a factor of 3 is written as
    // eax*2+eax.
    EXPECT_EQ(x86_OperandText(mem(IR_VREGTYPE_IDX, a, 8, DTYPE_BASE_INTEGER, ireg(X86_REG_EAX), 3)),
              "dword ptr [" + A + "+eax*2+eax+8]");
    EXPECT_EQ(x86_OperandText(mem(IR_VREGTYPE_PTR, nullptr, -4, DTYPE_BASE_BYTE, ireg(X86_REG_EBX))),
              "byte ptr [ebx-4]");
    EXPECT_EQ(x86_OperandText(mem(IR_VREGTYPE_OFS, x, -4, DTYPE_BASE_INTEGER)), "offset " + X + " + -4");
    EXPECT_EQ(x86_OperandText(ireg(X86_REG_EDX, DTYPE_BASE_BYTE)), "dl");
    EXPECT_EQ(x86_OperandText(ireg(X86_REG_EDX, DTYPE_BASE_SHORT)), "dx");
    EXPECT_EQ(x86_OperandText(ireg(3, DTYPE_BASE_DOUBLE)), "st(3)");
    IR_VREG* t = mem(IR_VREGTYPE_IMM, nullptr, 0, DTYPE_BASE_BOOLEAN);
    t->value.i = 5;
    // A BOOLEAN immediate is normalized: the 5 stored above is written as 1.
    EXPECT_EQ(x86_OperandText(t), "1");
}

// A product into memory goes through a scratch register; with none free the
// one borrowed is neither the source nor the register the destination's
// address is read from.
TEST_F(X86EmitTest, AProductIntoMemoryBorrowsNoRegisterOfItsOperands) {
    struct CASE {
        int64_t base, source;
        const char* want;
    };
    // With edx and eax in use, edi is borrowed. When edi holds the destination's address the
    // choice moves on to esi; taking edi there would destroy the address before the result is
    // stored through it.
    const CASE cases[] = {
        {X86_REG_EDX, X86_REG_EAX,
         "push edi\nmov edi, dword ptr [edx]\nimul edi, eax\nmov dword ptr [edx], edi\npop edi\n"},
        {X86_REG_EDI, X86_REG_EDX,
         "push esi\nmov esi, dword ptr [edi]\nimul esi, edx\nmov dword ptr [edi], esi\npop esi\n"},
    };
    for (const CASE& c : cases) {
        emit_Reset();
        clear();
        EMIT_INSN* n = emit_QueueMul(mem(IR_VREGTYPE_PTR, nullptr, 0, DTYPE_BASE_INTEGER, ireg(c.base)), ireg(c.source));
        ASSERT_NE(n, nullptr);
        // Claims that no integer register is free at this node, which forces the push and pop
        // around the product.
        n->freeMask[0] = 0;
        emit_Flush();
        EXPECT_EQ(text(), c.want) << "base " << c.base << ", source " << c.source;
    }
}

TEST_F(X86EmitTest, NamesIntelSyntaxReadsAsRegistersGoThroughAnAlias) {
    SYMBOL* dx = var("DX", DTYPE_BASE_INTEGER);
    // Leaves only what x86_SymName writes by itself in the output.
    clear();
    std::string name = x86_SymName(dx);
    EXPECT_NE(name, "DX");
    // In AT&T syntax registers carry a percent sign, so a bare DX is a symbol there. The switch
    // lasts just long enough to bind the alias, and later code uses the alias in Intel syntax.
    EXPECT_EQ(text(), ".att_syntax\n.set " + name + ", DX\n.intel_syntax noprefix\n") << "declared once, at first use";
    clear();
    // A second request returns the same alias and writes no further declaration.
    EXPECT_EQ(x86_SymName(dx), name);
    EXPECT_EQ(text(), "");
}

}  // namespace
