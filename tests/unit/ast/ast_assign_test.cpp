// The assignment builder: stores of every class pair, the pointer and enum
// warnings, record block copies that keep the virtual-table pointer, and
// the checks without building.
#include "ast_ops_fixture.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"

namespace {

using namespace opstest;

// Builds assignments from small operand trees and compares the printed result, the node class or
// the count of a numbered message. A refused assignment is a null result, so the tests for bad
// operand pairs check for nullptr.
class AssignTest : public OpsTest {
protected:
    // A record of n INTEGER fields.
    SYMBOL* record(const char* name, int fields) {
        SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, name, nullptr, false, 0, true, 0, 0);
        // With the default 64-bit target each INTEGER field takes 8 bytes, so a record of n fields
        // has 8 * n bytes. The copy sizes expected below rest on this.
        for (int i = 0; i < fields; ++i) {
            std::string f = "f" + std::to_string(i);
            sym_AddField(udt, f.c_str(), 0, nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, 0);
        }
        sym_EndStruct(udt, true);
        return udt;
    }
    AST_NODE* assign(AST_NODE* dst, AST_NODE* src, int64_t options = 0) { return ast_NewAssign(dst, src, options); }
};

TEST_F(AssignTest, NumbersAreConvertedToTheDestination) {
    SYMBOL* i = var(DTYPE_BASE_INTEGER, "i");
    SYMBOL* d = var(DTYPE_BASE_DOUBLE, "d");
    EXPECT_EQ(show(assign(v(i), v(d))), "i := integer(d)");
    EXPECT_EQ(show(assign(v(d), k(3))), "d := 3");
    AST_NODE* c = assign(v(d), k(3));
    // The printed form is 3 for an integer and for a double constant alike, so the type of the
    // right side is checked separately.
    EXPECT_EQ(dtype_Type(c->r->dtype), DTYPE_BASE_DOUBLE) << "the constant is folded into the type";
    EXPECT_EQ(show(assign(v(DTYPE_BASE_ULONGINT, "u"), v(d))), "u := ulongint(d)");
}

// With the assembler backend on a 686, a double stored into an INTEGER needs no conversion node,
// but ULONGINT still gets one. Once the SSE capability is set, the INTEGER store needs the node as
// well.
TEST_F(AssignTest, TheX87StoreConvertsByItself) {
    restart(Module{TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS});
    SYMBOL* i = var(DTYPE_BASE_INTEGER, "i");
    SYMBOL* d = var(DTYPE_BASE_DOUBLE, "d");
    EXPECT_EQ(show(assign(v(i), v(d))), "i := d");
    EXPECT_EQ(show(assign(v(DTYPE_BASE_ULONGINT, "u"), v(d))), "u := ulongint(d)");
    // The capability is added in place, without a restart, so the symbols i and d stay usable.
    irCtx.caps |= IR_CAP_FPU_SSE;
    EXPECT_EQ(show(assign(v(i), v(d))), "i := integer(d)");
}

TEST_F(AssignTest, Strings) {
    SYMBOL* s = var(DTYPE_BASE_STRING, "s");
    SYMBOL* t = var(DTYPE_BASE_STRING, "t");
    AST_NODE* plain = assign(v(s), v(t));
    EXPECT_EQ(plain->cls, AST_CLASS_ASSIGN) << "lowered later by the assignment rewrites";
    // The same operands with the INIT option become a call at once, while the plain assignment
    // above keeps its ASSIGN node.
    AST_NODE* init = assign(v(s), v(t), AST_ASSIGNOPT_INIT);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->cls, AST_CLASS_CALL);
    SYMBOL* z = var(DTYPE_BASE_ZSTRING, "z", nullptr);
    AST_NODE* zz = assign(v(z), ast_NewStringLiteral("x"));
    ASSERT_NE(zz, nullptr);
    EXPECT_EQ(zz->cls, AST_CLASS_CALL) << "zstrings always go through the runtime";
    // There is no implicit conversion between strings and numbers, in either direction.
    EXPECT_EQ(assign(v(s), k(1)), nullptr);
    EXPECT_EQ(assign(v(DTYPE_BASE_INTEGER, "i"), v(s)), nullptr);
}

// A dereferenced character pointer stands for one character when a number is stored: the node
// takes the type UBYTE for ZSTRING and the configured wide character type for WSTRING.
TEST_F(AssignTest, CharactersReachedThroughPointers) {
    SYMBOL* zp = var(dtype_AddrOf(DTYPE_BASE_ZSTRING), "zp");
    SYMBOL* wp = var(dtype_AddrOf(DTYPE_BASE_WSTRING), "wp");
    SYMBOL* i = var(DTYPE_BASE_INTEGER, "i");
    AST_NODE* z = assign(ast_NewDeref(v(zp), DTYPE_INVALID, nullptr, 0), v(i));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(dtype_Type(z->dtype), DTYPE_BASE_UBYTE);
    AST_NODE* w = assign(ast_NewDeref(v(wp), DTYPE_INVALID, nullptr, 0), v(i));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(dtype_Type(w->dtype), dtype_Type(coreEnv.wcharType));
    EXPECT_EQ(assign(v(var(DTYPE_BASE_ZSTRING, "zs")), v(i)), nullptr) << "a whole zstring takes no number";
}

// The counts add up over the whole test. Warning 4 is therefore still 1 after the constant 0 is
// stored, which shows that this store added none.
TEST_F(AssignTest, PointerWarnings) {
    DTYPE ip = dtype_AddrOf(DTYPE_BASE_INTEGER);
    SYMBOL* p = var(ip, "p");
    SYMBOL* i = var(DTYPE_BASE_INTEGER, "i");
    ASSERT_NE(assign(v(p), v(i)), nullptr);
    EXPECT_EQ(warnings(4), 1) << "a pointer-sized integer into a pointer";
    ASSERT_NE(assign(v(i), v(p)), nullptr);
    EXPECT_EQ(warnings(5), 1);
    ASSERT_NE(assign(v(p), k(0)), nullptr);
    EXPECT_EQ(warnings(4), 1) << "0 is every pointer";
    // Floating-point values and pointers do not mix in either direction; the result is null, not a
    // warning.
    EXPECT_EQ(assign(v(p), v(DTYPE_BASE_DOUBLE, "d")), nullptr);
    EXPECT_EQ(assign(v(DTYPE_BASE_SINGLE, "s"), v(p)), nullptr);
}

TEST_F(AssignTest, ABasePointerIntoADerivedPointerIsAnError) {
    SYMBOL* base = record("BASE", 1);
    SYMBOL* derived = sym_AddStruct(nullptr, nullptr, nullptr, "DERIVED", nullptr, false, 0, true, 0, 0);
    sym_SetBaseType(derived, base);
    sym_AddField(derived, "g", 0, nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, 0);
    sym_EndStruct(derived, true);
    SYMBOL* bp = var(dtype_AddrOf(DTYPE_BASE_UDT), "bp", base);
    SYMBOL* dp = var(dtype_AddrOf(DTYPE_BASE_UDT), "dp", derived);
    EXPECT_NE(assign(v(bp), v(dp)), nullptr) << "derived into base is an up-cast";
    // Checked before the bad assignment, so that the single error 181 counted at the end must come
    // from the down-cast.
    EXPECT_EQ(errors(181), 0);
    EXPECT_EQ(assign(v(dp), v(bp)), nullptr);
    EXPECT_EQ(errors(181), 1);
}

TEST_F(AssignTest, EnumsWarnWhenAnotherClassIsStored) {
    SYMBOL* e = sym_AddEnum("COLOR", nullptr, 0, true);
    SYMBOL* c = var(DTYPE_BASE_ENUM, "c", e);
    // An integer constant goes into an enum silently; the float 2.5 is what raises warning 5.
    ASSERT_NE(assign(v(c), k(2)), nullptr);
    EXPECT_EQ(warnings(5), 0);
    ASSERT_NE(assign(v(c), f(2.5)), nullptr);
    EXPECT_EQ(warnings(5), 1);
}

TEST_F(AssignTest, RecordsAreCopiedAsBlocks) {
    SYMBOL* r = record("R", 3);
    SYMBOL* a = var(DTYPE_BASE_UDT, "a", r);
    SYMBOL* b = var(DTYPE_BASE_UDT, "b", r);
    // Three INTEGER fields of 8 bytes give the 24 bytes of the block copy.
    EXPECT_EQ(show(assign(v(a), v(b))), "MEMMOVE(@a+0, @b+0, 24)");
    EXPECT_EQ(assign(v(a), k(1)), nullptr);
}

TEST_F(AssignTest, TheVirtualTablePointerIsNotCopied) {
    SYMBOL* r = record("OBJ", 2);
    // The flag is set by hand on a finished record, so the first field takes the place of the
    // table pointer. Two fields make 16 bytes, and without the first 8 the copy has 8.
    r->state |= SYM_STATE_HASVPTR;
    SYMBOL* a = var(DTYPE_BASE_UDT, "a", r);
    SYMBOL* b = var(DTYPE_BASE_UDT, "b", r);
    AST_NODE* copy = assign(v(a), v(b));
    ASSERT_EQ(copy->cls, AST_CLASS_MEM);
    EXPECT_EQ(copy->mem.bytes, 8) << "the first pointer-sized bytes are skipped";
    // One field of 8 bytes less the 8 skipped leaves nothing to copy, and the assignment becomes a
    // NOP instead of a block copy of length 0.
    SYMBOL* onlyVptr = record("EMPTY", 1);
    onlyVptr->state |= SYM_STATE_HASVPTR;
    AST_NODE* none = assign(v(var(DTYPE_BASE_UDT, "x", onlyVptr)), v(var(DTYPE_BASE_UDT, "y", onlyVptr)));
    EXPECT_EQ(show(none), "NOP");
}

TEST_F(AssignTest, ChecksWithoutBuilding) {
    SYMBOL* s = var(DTYPE_BASE_STRING, "s");
    SYMBOL* i = var(DTYPE_BASE_INTEGER, "i");
    AST_NODE* vs = v(s);
    AST_NODE* vi = v(i);
    // The checks answer with a truth value and leave the operands alone, which is why vs and vi
    // can be used again in the next calls.
    EXPECT_TRUE(ast_CheckAssign(vs, ast_NewStringLiteral("x"), false));
    EXPECT_FALSE(ast_CheckAssign(vs, vi, false));
    EXPECT_TRUE(ast_CheckAssignToType(DTYPE_BASE_DOUBLE, nullptr, vi, false));
    // 300 does not fit in a UBYTE, and the check still accepts it. Converting the node itself
    // would leave 300 - 256 = 44 in the caller's tree, which the last expectation rules out.
    AST_NODE* big = k(300);
    EXPECT_TRUE(ast_CheckAssignToType(DTYPE_BASE_UBYTE, nullptr, big, false));
    EXPECT_EQ(constInt(big), 300) << "the caller's constant stays as it was";
}

}  // namespace
