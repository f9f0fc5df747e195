// FIELD nodes and the bitfield lowering, as the recording code generator
// sees them: reads shift and mask their container, stores merge the field's
// bits into it, and a container reached through a call is evaluated once.
#include "ast_fixture.hpp"
#include "symbols/sym_udt.hpp"

namespace {

using namespace asttest;

class AstField : public AstTest {
protected:
    void SetUp() override {
        AstTest::SetUp();
        irCtx.be.HasUnaryOp = [](int64_t, DTYPE) { return true; };
        // LOW: 5 bits at 0, MID: 3 bits at 5 (one UINTEGER unit), WHOLE: a plain
        // field; ON: a BOOLEAN bit at 1 of a byte of its own
        rec = sym_AddStruct(nullptr, nullptr, nullptr, "REC", nullptr, false, 0, true, 0, 0);
        low = sym_AddField(rec, "LOW", 0, nullptr, DTYPE_BASE_UINTEGER, nullptr, 0, 5, 0);
        mid = sym_AddField(rec, "MID", 0, nullptr, DTYPE_BASE_UINTEGER, nullptr, 0, 3, 0);
        whole = sym_AddField(rec, "WHOLE", 0, nullptr, INT, nullptr, 0, 0, 0);
        sym_AddField(rec, "FIRST", 0, nullptr, DTYPE_BASE_BOOLEAN, nullptr, 0, 1, 0);
        on = sym_AddField(rec, "ON", 0, nullptr, DTYPE_BASE_BOOLEAN, nullptr, 0, 1, 0);
        sym_EndStruct(rec, true);
        r = sym_AddVariable("R", nullptr, DTYPE_BASE_UDT, rec, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    }
    // the field of R, or of the record the base tree reaches
    AST_NODE* field(SYMBOL* f, AST_NODE* base = nullptr) {
        if (!base) return ast_NewField(ast_NewVar(r, f->ofs, f->dtype, f->subtype), f);
        return ast_NewField(ast_NewDeref(base, f->dtype, f->subtype, f->ofs), f);
    }
    static void assign(AST_NODE* dst, AST_NODE* src) { ast_AddStatement(ast_NewAssign(dst, src, 0)); }
    SYMBOL* rec = nullptr;
    SYMBOL* low = nullptr;
    SYMBOL* mid = nullptr;
    SYMBOL* on = nullptr;
    SYMBOL* whole = nullptr;
    SYMBOL* r = nullptr;
};

TEST_F(AstField, TheFieldsShareOneContainer) {
    EXPECT_EQ(low->var.bitpos, 0);
    EXPECT_EQ(mid->var.bitpos, 5);
    EXPECT_EQ(mid->var.bitwidth, 3);
    EXPECT_EQ(low->ofs, mid->ofs);
    EXPECT_EQ(on->var.bitpos, 1);
    EXPECT_EQ(on->dtype, DTYPE_BASE_BOOLEAN);
}

TEST_F(AstField, AReadShiftsAndMasksItsContainer) {
    SYMBOL* x = global("X", INT);
    begin(proc({}));
    assign(var(x), field(mid));
    assign(var(x), field(low));
    // the UINTEGER result is retyped to INTEGER, as wide
    EXPECT_EQ(end(), (Lines{"BinaryOp SHR R 5 -> r0", "BinaryOp AND r0 7 -> r1", "RetypeOperand r1", "Store X <- r1",
                            "BinaryOp AND R 31 -> r2", "RetypeOperand r2", "Store X <- r2"}))
        << "no shift at position 0";
    EXPECT_EQ(astCtx.bitfieldCount, 0);
}

TEST_F(AstField, AStoreMergesTheFieldsBitsIntoItsContainer) {
    SYMBOL* x = global("X", DTYPE_BASE_UINTEGER);
    begin(proc({}));
    assign(field(mid), var(x));
    EXPECT_EQ(end(), (Lines{"BinaryOp AND R -225 -> r0", "BinaryOp AND X 7 -> r1", "BinaryOp SHL r1 5 -> r2",
                            "BinaryOp OR r0 r2 -> r3", "Store R <- r3"}))
        << "container = (container and not (7 shl 5)) or ((value and 7) shl 5)";
}

TEST_F(AstField, ABooleanBitStoresEveryTrueAsOneAndReadsBackAsMinusOne) {
    SYMBOL* x = global("X", INT);
    begin(proc({}));
    assign(field(on), var(x));
    assign(var(x), field(on));
    irrec::showTypes(true);
    Lines body = end();
    irrec::showTypes(false);
    // the store: the value (BYTE, the field access's type) as BOOLEAN, then
    // UBYTE (true is 255), masked to bit 1 without a shift; the read: bit 1
    // as a BOOLEAN value converted to INTEGER, so that a set bit reads -1
    EXPECT_EQ(body, (Lines{"Convert r0:integer <- R+16:ubyte", "RetypeOperand r0:uinteger",
                           "BinaryOp AND r0:uinteger -3:uinteger -> r1:uinteger", "Convert r2:byte <- X:integer",
                           "Convert r3:boolean <- r2:byte", "Convert r4:ubyte <- r3:boolean",
                           "Convert r5:integer <- r4:ubyte", "RetypeOperand r5:uinteger",
                           "BinaryOp AND r5:uinteger 2:uinteger -> r6:uinteger",
                           "BinaryOp OR r1:uinteger r6:uinteger -> r7:uinteger", "Store R+16:ubyte <- r7:uinteger",
                           "Convert r8:integer <- R+16:byte", "BinaryOp SHR r8:integer 1:integer -> r9:integer",
                           "RetypeOperand r9:uinteger", "BinaryOp AND r9:uinteger 1:uinteger -> r10:boolean",
                           "Convert r11:integer <- r10:boolean", "Convert r12:integer <- r11:integer",
                           "Store X:integer <- r12:integer"}));
}

TEST_F(AstField, APlainFieldIsLeftAlone) {
    SYMBOL* x = global("X", INT);
    begin(proc({}));
    assign(field(whole), var(x));
    assign(var(x), field(whole));
    Lines body = end();
    EXPECT_EQ(body, (Lines{"Store R+8 <- X", "Store X <- R+8"}));
}

TEST_F(AstField, AContainerReachedThroughACallIsEvaluatedOnce) {
    SYMBOL* x = global("X", DTYPE_BASE_UINTEGER);
    SYMBOL* pick = proc({}, dtype_AddrOf(DTYPE_BASE_UDT), "PICK");
    pick->subtype = rec;
    begin(proc({}));
    assign(field(mid, ast_NewCall(pick, nullptr)), var(x));
    // the record's address is kept in a temporary; the old bits are read and
    // the new ones stored through it
    EXPECT_EQ(end(), (Lines{"Call PICK level 1 args 0 -> r0", "RetypeOperand r0", "Store $t0 <- r0", "AddressOp DEREF $t0 -> r1",
                            "BinaryOp AND [r1] -225 -> r2", "BinaryOp AND X 7 -> r3", "BinaryOp SHL r3 5 -> r4",
                            "BinaryOp OR r2 r4 -> r5", "AddressOp DEREF $t0 -> r6", "Store [r6] <- r5"}));
}

TEST_F(AstField, MasksOfWideFieldsAndOfThe32BitTarget) {
    AST_NODE* all = ast_BitMaskConst(64, DTYPE_BASE_ULONGINT);
    AST_NODE* three = ast_BitMaskConst(3, DTYPE_BASE_UINTEGER);
    EXPECT_EQ(all->con.val.u, ~uint64_t{0});
    EXPECT_EQ(three->con.val.i, 7);
    ast_DeleteTree(all);
    ast_DeleteTree(three);
    restart(symtest::Target{TARGET_OS_LINUX, TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GCC}, IR_CAP_FLOAT_IMM);
    AST_NODE* cut = ast_BitMaskConst(64, DTYPE_BASE_ULONGINT);
    EXPECT_EQ(cut->con.val.u, 0xFFFFFFFFu);
    ast_DeleteTree(cut);
}

}  // namespace
