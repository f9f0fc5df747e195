// The SSE unit of the 32-bit generator: the handlers written over the
// module's copy of the x87 table, the registers a handler borrows, the bytes
// it reads and the registers it leaves alone.
#include "x86_fixture.hpp"

namespace {

using x86test::X86Test;

class X86SseTest : public X86Test {
protected:
    void startBackend() override {
        core_SetOption(CORE_OPT_FPU, 1);
        X86Test::startBackend();
        // literal names start again with every symbol table
        x86Ctx.literals.clear();
        x86Ctx.literalNames.clear();
        x86Ctx.wideLiterals.clear();
    }
    IR_VREG* ireg(int64_t r, DTYPE dtype = DTYPE_BASE_INTEGER) {
        IR_VREG* v = operand(IR_VREGTYPE_REG, dtype);
        v->reg = r;
        return v;
    }
    // a float register holding its value (in-xmm flag 1)
    IR_VREG* xmm(int64_t r, DTYPE dtype, int64_t vector = 0) {
        IR_VREG* v = ireg(r, dtype);
        v->sse = 1;
        v->vector = vector;
        return v;
    }
    IR_VREG* mem(SYMBOL* sym, DTYPE dtype, int64_t vector = 0) {
        IR_VREG* v = operand(IR_VREGTYPE_VAR, dtype);
        v->sym = sym;
        v->sse = 1;
        v->vector = vector;
        return v;
    }
    IR_VREG* at(IR_VREG* base, DTYPE dtype) {
        IR_VREG* v = operand(IR_VREGTYPE_PTR, dtype);
        v->vidx = base;
        v->sse = 1;
        return v;
    }
    IR_VREG* operand(int64_t kind, DTYPE dtype) {
        ops.push_back(IR_VREG{});
        IR_VREG* v = &ops.back();
        v->kind = kind;
        v->dtype = dtype;
        v->reg = -1;
        return v;
    }
    // one node written with the given free registers
    std::string write(EMIT_INSN* n, uint64_t freeInt, uint64_t freeFloat) {
        n->freeMask[0] = freeInt;
        n->freeMask[1] = freeFloat;
        emit_Flush();
        return text();
    }
    void reset() {
        emit_Reset();
        clear();
    }
    std::deque<IR_VREG> ops;
};

TEST_F(X86SseTest, EachModuleStartsFromTheX87Table) {
    const EMIT_OP_HANDLERS& x87 = x86_PristineHandlers();
    EXPECT_NE(emitCtx.handlers[EMIT_OP_ADD_F].binary, x87[EMIT_OP_ADD_F].binary);
    EXPECT_NE(emitCtx.handlers[EMIT_OP_HADD_F].unary, nullptr);
    // the power stays a call of the runtime with either unit
    EXPECT_EQ(emitCtx.handlers[EMIT_OP_POW_F].binary, nullptr);
    // the next module with the x87 unit has the x87 handlers again
    stopBackend();
    core_SetOption(CORE_OPT_FPU, 0);
    X86Test::startBackend();
    EXPECT_EQ(emitCtx.handlers[EMIT_OP_ADD_F].binary, x87[EMIT_OP_ADD_F].binary);
    EXPECT_EQ(emitCtx.handlers[EMIT_OP_HADD_F].unary, nullptr);
    EXPECT_EQ(x86_OperandText(ireg(2, DTYPE_BASE_DOUBLE)), "st(2)");
}

TEST_F(X86SseTest, AStoreIntoTheOtherPrecisionConvertsInXmm7AndLeavesTheRegister) {
    SYMBOL* s = var("S", DTYPE_BASE_SINGLE);
    SYMBOL* d = var("D", DTYPE_BASE_DOUBLE);
    const std::string S = x86_SymName(s), D = x86_SymName(d);
    reset();
    std::string got = write(emit_QueueStore(mem(s, DTYPE_BASE_SINGLE), xmm(2, DTYPE_BASE_DOUBLE)), ~0ull, ~0ull);
    EXPECT_EQ(got, "cvtsd2ss xmm7, xmm2\nmovss dword ptr [" + S + "], xmm7\n");
    reset();
    got = write(emit_QueueStore(mem(d, DTYPE_BASE_DOUBLE), xmm(3, DTYPE_BASE_SINGLE)), ~0ull, ~0ull);
    EXPECT_EQ(got, "cvtss2sd xmm7, xmm3\nmovlpd qword ptr [" + D + "], xmm7\n");
}

// With no integer register free, the one a conversion into memory borrows is
// neither the destination's address register nor the source's.
TEST_F(X86SseTest, AConversionIntoMemoryBorrowsNoRegisterOfItsOperands) {
    reset();
    std::string got =
        write(emit_QueueStore(at(ireg(X86_REG_EDX), DTYPE_BASE_INTEGER), xmm(1, DTYPE_BASE_DOUBLE)), 0, ~0ull);
    EXPECT_EQ(got, "push edi\ncvtsd2si edi, xmm1\nmov dword ptr [edx], edi\npop edi\n");
    reset();
    got = write(emit_QueueLoad(at(ireg(X86_REG_EAX), DTYPE_BASE_BYTE), xmm(0, DTYPE_BASE_SINGLE)), 0, ~0ull);
    EXPECT_EQ(got, "push edx\ncvtss2si edx, xmm0\nmov byte ptr [eax], dl\npop edx\n");
    reset();
    IR_VREG* byIndex = at(ireg(X86_REG_ECX), DTYPE_BASE_BYTE);
    got = write(emit_QueueStore(byIndex, xmm(4, DTYPE_BASE_DOUBLE)), 0, ~0ull);
    EXPECT_EQ(got.find("ecx,"), std::string::npos) << got;
    EXPECT_EQ(got.find("cl"), std::string::npos) << got;
}

// The fast sine with no float register free borrows one that is not its
// operand, and saves all of its 16 bytes.
TEST_F(X86SseTest, TheFastSineBorrowsAnotherFloatRegisterAndSavesItWhole) {
    core_SetOption(CORE_OPT_FPMODE, 1);
    reset();
    std::string got = write(emit_QueueUnaryOp(AST_OP_SIN, xmm(0, DTYPE_BASE_SINGLE)), ~0ull, 0);
    EXPECT_EQ(got.rfind("sub esp, 20\n", 0), 0u) << got;
    EXPECT_NE(got.find("movups [esp+4], xmm1\n"), std::string::npos) << got;
    EXPECT_NE(got.find("movups xmm1, [esp+4]\nadd esp, 20\n"), std::string::npos) << got;
    EXPECT_NE(got.find("mulss xmm0, xmm7\n"), std::string::npos) << got;
    // a free register is used without a save
    reset();
    got = write(emit_QueueUnaryOp(AST_OP_COS, xmm(5, DTYPE_BASE_SINGLE)), ~0ull, ~0ull);
    EXPECT_EQ(got.rfind("sub esp, 4\n", 0), 0u) << got;
    EXPECT_NE(got.find("cvtsi2ss  xmm6, ecx\n"), std::string::npos) << got;
    EXPECT_EQ(got.find("movups"), std::string::npos) << got;
}

// A vector of three singles is read and written as its twelve bytes; masks
// and constants read 16 bytes wide are padded to 16.
TEST_F(X86SseTest, NoByteIsReadBeyondAThreeElementVectorOrAShortConstant) {
    SYMBOL* a = var("A", DTYPE_BASE_SINGLE);
    SYMBOL* b = var("B", DTYPE_BASE_SINGLE);
    const std::string A = x86_SymName(a), B = x86_SymName(b);
    reset();
    std::string got = write(emit_QueueStore(mem(a, DTYPE_BASE_SINGLE, 3), mem(b, DTYPE_BASE_SINGLE, 3)), ~0ull, ~0ull);
    EXPECT_EQ(got, "movlps xmm7, [" + B + "]\nmovlps [" + A + "], xmm7\nmovss xmm7, dword ptr [" + B +
                       "+8]\nmovss dword ptr [" + A + "+8], xmm7\n");
    reset();
    got = write(emit_QueueLoad(xmm(1, DTYPE_BASE_SINGLE, 3), mem(b, DTYPE_BASE_SINGLE, 3)), ~0ull, ~0ull);
    EXPECT_EQ(got, "movss xmm1, dword ptr [" + B + "+8]\nmovlhps xmm1, xmm1\nmovlps xmm1, [" + B + "]\n");
    reset();
    got = write(emit_QueueAdd(xmm(2, DTYPE_BASE_SINGLE, 3), mem(b, DTYPE_BASE_SINGLE, 3)), ~0ull, ~0ull);
    EXPECT_EQ(got.find("movups"), std::string::npos) << got;
    reset();
    got = write(emit_QueueUnaryOp(AST_OP_NEG, xmm(2, DTYPE_BASE_DOUBLE)), ~0ull, ~0ull);
    size_t open = got.find("xmmword ptr [");
    ASSERT_NE(open, std::string::npos) << got;
    std::string name = got.substr(open + 13, got.find(']', open) - open - 13);
    clear();
    x86_WriteLiterals();
    EXPECT_NE(text().find(".balign 16\n" + name + ":\t.quad\t0x8000000000000000\n.skip 8,0\n"), std::string::npos)
        << text();
}

// A float of 2^63 or more converted into an unsigned register pair takes the
// unsigned path (the 2^63 split), not the signed conversion.
TEST_F(X86SseTest, AFloatIntoAnUnsignedPairIsConvertedAsUnsigned) {
    IR_VREG* pair = ireg(X86_REG_EAX, DTYPE_BASE_ULONGINT);
    pair->vaux = ireg(X86_REG_EDX, DTYPE_BASE_INTEGER);
    reset();
    std::string got = write(emit_QueueLoad(pair, xmm(1, DTYPE_BASE_DOUBLE)), ~0ull, ~0ull);
    EXPECT_EQ(got.rfind("sub esp, 8\nmovlpd qword ptr [esp], xmm1\nfld qword ptr [esp]\nadd esp, 8\n", 0), 0u) << got;
    EXPECT_NE(got.find("0x5F000000"), std::string::npos) << got;
    EXPECT_NE(got.find("xor edx, 0x80000000"), std::string::npos) << got;
}

}  // namespace
