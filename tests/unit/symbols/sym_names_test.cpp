// Unique internal names of every code generator, and symbol renaming.
#include <vector>

#include "sym_fixture.hpp"

using namespace symtest;

namespace {

class SymNames : public ::testing::Test {
protected:
    void TearDown() override { endSymbols(); }
};

enum Maker { TEMP, TEMP_ASM, LABEL, POOL };

// Turns a table entry into a call, so that a test case can list its calls as data. Each call
// advances a counter, so the order of the entries is part of the expected result.
std::string make(Maker m) {
    switch (m) {
        case TEMP: return sym_NewTempName();
        case TEMP_ASM: return sym_NewTempName(true);
        case LABEL: return sym_NewLabelName();
        case POOL: return sym_NewLiteralPoolName();
    }
    // Reached just for a value outside the enum, and gives an empty string.
    return {};
}

// The entry names[i] is the result of calls[i]. Where temporaries and labels share a sequence, a
// number used by one is skipped by the other: on darwin, label, temporary, label give 0000, 0001,
// 0002.
TEST_F(SymNames, SequencesPerBackend) {
    struct Case {
        const char* what;
        Target target;
        std::vector<Maker> calls;
        std::vector<const char*> names;
    } cases[] = {
        {"C backend counts temporaries and labels apart",
         {TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC},
         {TEMP, TEMP, LABEL, TEMP, LABEL},
         {"tmp$0", "tmp$1", "label$0", "tmp$2", "label$1"}},
        {"forced assembler form on the C backend advances the tmp$ counter",
         {TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC},
         {TEMP, TEMP_ASM, TEMP, LABEL},
         {"tmp$0", "Lt_0001", "tmp$2", "label$0"}},
        {"LLVM backend", {TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_LLVM},
         {TEMP, LABEL, TEMP}, {"Lt_0000", ".L_0001", "Lt_0002"}},
        {"64-bit assembler for linux: one shared sequence",
         {TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GAS64},
         {TEMP, LABEL, LABEL, TEMP_ASM},
         {"Lt_0000", ".L_0001", ".L_0002", "Lt_0003"}},
        {"32-bit assembler for win32", {TARGET_OS_WIN32, TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS},
         {LABEL, TEMP}, {".L_0000", "Lt_0001"}},
        {"darwin labels", {TARGET_OS_DARWIN, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GAS64},
         {LABEL, TEMP, LABEL}, {"L_0000", "Lt_0001", "L_0002"}},
        {"literal pool counts on its own", {TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GAS64},
         {POOL, TEMP, POOL, LABEL, POOL}, {"LP_0000", "Lt_0000", "LP_0001", ".L_0001", "LP_0002"}},
        {"literal pool on the C backend", {TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC},
         {POOL, POOL}, {"LP_0000", "LP_0001"}},
    };
    for (const Case& c : cases) {
        // Starting the symbols anew sets the counters back, so each case begins at 0 whatever the
        // one before it used.
        startSymbols(c.target);
        // The sizes must match before the loop, which indexes both vectors with one counter.
        ASSERT_EQ(c.calls.size(), c.names.size()) << c.what;
        for (size_t i = 0; i < c.calls.size(); ++i) EXPECT_EQ(make(c.calls[i]), c.names[i]) << c.what << ", call " << i;
        endSymbols();
    }
}

TEST_F(SymNames, CountersRestartWithEveryModuleAndWiden) {
    startSymbols({TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GAS64});
    // These 65535 calls use up 0 to FFFE, so the next temporary is FFFF. The label after it draws
    // 10000 from the same counter and no longer fits four digits, so it is written with eight.
    for (int i = 0; i < 0xFFFF; ++i) sym_NewTempName();
    EXPECT_EQ(sym_NewTempName(), "Lt_FFFF");
    EXPECT_EQ(sym_NewLabelName(), ".L_00010000");
    // The counter is set directly because counting this far would take billions of calls. It must
    // be wider than 32 bits for the step after FFFFFFFF to work.
    symCtx.tempCounter = 0xFFFFFFFF;
    EXPECT_EQ(sym_NewTempName(), "Lt_FFFFFFFF");
    // beyond 32 bits the names widen instead of repeating earlier ones
    EXPECT_EQ(sym_NewTempName(), "Lt_0000000100000000");
    endSymbols();
    startSymbols({TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GAS64});
    EXPECT_EQ(sym_NewTempName(), "Lt_0000");
    EXPECT_EQ(sym_NewLiteralPoolName(), "LP_0000");
}

TEST_F(SymNames, SetNameReplacesTheText) {
    startSymbols(Target{});
    SYMBOL* v = addVar("old", DTYPE_BASE_INTEGER);
    ASSERT_NE(v, nullptr);
    sym_SetName(v, "new$Name");
    EXPECT_STREQ(v->name, "new$Name");   // kept exactly
    // The stored hash has to follow the new text, or it would describe a name the symbol no longer
    // has.
    EXPECT_EQ(v->hashval, hash_Hash("new$Name"));
    // the old name is no longer in the table (its text went back to the pool)
    EXPECT_EQ(lookupHead("old"), nullptr);
    // Renaming takes the symbol out of the hash table and does not enter it under the new name.
    EXPECT_EQ(v->hashitem, nullptr);
    // Both an empty text and null leave a null name, so code that reads the name of a symbol must
    // allow for null.
    sym_SetName(v, "");
    EXPECT_EQ(v->name, nullptr);
    sym_SetName(v, nullptr);
    EXPECT_EQ(v->name, nullptr);
    // A name of 300 characters must come back whole, without being cut to a fixed length.
    std::string longName(300, 'n');
    sym_SetName(v, longName.c_str());
    EXPECT_EQ(std::string(v->name), longName);
}

TEST_F(SymNames, OperatorTableAndNestingStackStartEmpty) {
    startSymbols(Target{});
    for (SYMBOL* op : symCtx.globalOps) EXPECT_EQ(op, nullptr);
    EXPECT_EQ(stack_Top(&symCtx.nestStack), nullptr);
    void* slot = stack_Push(&symCtx.nestStack);
    EXPECT_NE(slot, nullptr);
    // The pop balances the push, so the stack is empty again when TearDown() ends the symbols.
    stack_Pop(&symCtx.nestStack);
}

}  // namespace
