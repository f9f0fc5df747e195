// The registry of code generators and the tables it holds: every row agrees
// with the core's ids and gives the core its name, and every table that is
// built sets each slot the tree layer calls without asking first.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>

#include "ast/ir.hpp"
#include "backend/backends.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"

namespace {

// Ties a position in IR_BACKEND to the name of the field there, so that a failing check can name
// the slot it found null.
struct SLOT {
    size_t index;
    const char* name;
};
// The byte offset divided by the size of a pointer is the position: with 8-byte pointers a field
// at offset 16 gets index 2. Name and offset come from the same token, so they cannot drift apart.
#define ZV_SLOT(X) SLOT{offsetof(IR_BACKEND, X) / sizeof(void*), #X}
const SLOT kSlots[] = {
    ZV_SLOT(Create), ZV_SLOT(Destroy), ZV_SLOT(BeginOutput), ZV_SLOT(FinishOutput), ZV_SLOT(QueryOption),
    ZV_SLOT(HasUnaryOp), ZV_SLOT(NoteProcStart), ZV_SLOT(NoteProcFinish), ZV_SLOT(PlaceParameter),
    ZV_SLOT(PlaceLocal), ZV_SLOT(FramePointerName), ZV_SLOT(NoteScopeOpen), ZV_SLOT(NoteScopeClose),
    ZV_SLOT(DeclareScopeStatics), ZV_SLOT(Convert), ZV_SLOT(PlaceBlockEndLabel), ZV_SLOT(PlaceLabel),
    ZV_SLOT(GosubReturn), ZV_SLOT(ProcPrologue), ZV_SLOT(ProcEpilogue), ZV_SLOT(QueueArgument),
    ZV_SLOT(InlineAsm), ZV_SLOT(Comment), ZV_SLOT(BinaryOp), ZV_SLOT(UnaryOp), ZV_SLOT(Store), ZV_SLOT(SpillAll),
    ZV_SLOT(ForceIntoRegister), ZV_SLOT(LoadResult), ZV_SLOT(StackPushPop), ZV_SLOT(AddressOp), ZV_SLOT(Call),
    ZV_SLOT(CallIndirect), ZV_SLOT(AlignStackForCall), ZV_SLOT(JumpIndirect), ZV_SLOT(Branch),
    ZV_SLOT(JumpTable), ZV_SLOT(BlockMemory), ZV_SLOT(VarArgOp), ZV_SLOT(OpenScope), ZV_SLOT(CloseScope),
    ZV_SLOT(DeclareVariable), ZV_SLOT(DebugMark), ZV_SLOT(StaticInitBegin), ZV_SLOT(StaticInitEnd),
    ZV_SLOT(StaticInitInteger), ZV_SLOT(StaticInitFloat), ZV_SLOT(StaticInitAddress), ZV_SLOT(StaticInitZText),
    ZV_SLOT(StaticInitWText), ZV_SLOT(StaticInitPadding), ZV_SLOT(StaticInitNestOpen),
    ZV_SLOT(StaticInitNestClose), ZV_SLOT(CompileInfoBegin), ZV_SLOT(CompileInfoText), ZV_SLOT(CompileInfoEnd),
    ZV_SLOT(MakeRegisterOperand), ZV_SLOT(MakeIntegerOperand), ZV_SLOT(MakeFloatOperand),
    ZV_SLOT(MakeVariableOperand), ZV_SLOT(MakeIndexedOperand), ZV_SLOT(MakePointerOperand),
    ZV_SLOT(MakeAddressOperand), ZV_SLOT(RetypeOperand), ZV_SLOT(RegisterNextUse), ZV_SLOT(RegisterBind),
    ZV_SLOT(RegisterSpill), ZV_SLOT(RegisterSwapTop),
};
#undef ZV_SLOT
// A list one entry short or long stops the build here. The order is not seen by this check;
// SlotNamesFollowTheTable holds it.
static_assert(std::size(kSlots) == IR_BACKEND_SLOTS);

// The slots the tree layer asks for before it calls them (ir_Has, or the
// ir_ call that stands in for a missing one); a generator may leave these
// null, and only these.
const std::set<std::string> kOptional = {
    "Create",          "Destroy",        "BeginOutput",      "FinishOutput",     "QueryOption",
    "HasUnaryOp",      "PlaceParameter", "PlaceLocal",       "FramePointerName", "GosubReturn",
    "StackPushPop",    "AlignStackForCall", "CompileInfoBegin", "CompileInfoText", "CompileInfoEnd",
    "RegisterNextUse", "RegisterBind",   "RegisterSpill",    "RegisterSwapTop",
};

// The names of the slots the table leaves null that must be set.
std::string missingSlots(const IR_BACKEND& table) {
    // The copy lets the loop reach function pointers of different types by index. It needs a table
    // made of pointer-sized entries and nothing else.
    void* slots[IR_BACKEND_SLOTS];
    std::memcpy(slots, &table, sizeof slots);
    std::string missing;
    for (const SLOT& s : kSlots)
        if (!slots[s.index] && !kOptional.count(s.name)) missing += std::string(missing.empty() ? "" : " ") + s.name;
    return missing;
}

// With the count fixed above, index i at entry i means that no slot is listed twice or left out,
// which missingSlots relies on.
TEST(BackendRegistry, SlotNamesFollowTheTable) {
    for (size_t i = 0; i < std::size(kSlots); ++i) EXPECT_EQ(kSlots[i].index, i) << kSlots[i].name;
}

TEST(BackendRegistry, EveryBuiltTableSetsTheSlotsCalledUnasked) {
    for (const BACKEND_ROW& row : backend_Rows()) {
        if (row.table) {
            EXPECT_EQ(missingSlots(*row.table), "") << "-gen " << row.name;
        }
    }
    EXPECT_EQ(missingSlots(*ir_InertBackend()), "") << "the inert table";
}

TEST(BackendRegistry, RowsFollowTheCoreBackends) {
    core_SetDefaults();
    int64_t id = 0;
    for (const BACKEND_ROW& row : backend_Rows()) {
        EXPECT_EQ(row.id, id) << row.name;
        // The option must be set first: the core's name and backend_Current both answer for the
        // generator selected now.
        core_SetOption(CORE_OPT_BACKEND, row.id);
        EXPECT_EQ(core_GetBackendName(), row.name) << "the built-in define names the generator alike";
        // Addresses are compared, so backend_Current has to hand out the registry's own row and
        // not a copy.
        EXPECT_EQ(&backend_Current(), &row);
        EXPECT_EQ(backend_FindName(row.name), row.id);
        EXPECT_EQ(row.tool == BACKEND_TOOL_NONE, std::string(row.ext) == ".asm") << row.name;
        ++id;
    }
    // The ids counted up from 0 without a gap, so this also catches a row missing at the end.
    EXPECT_EQ(id, CORE_BACKEND_GAS64 + 1);
    EXPECT_EQ(backend_FindName("GCC"), -1) << "the option's value is lowered before";
    EXPECT_EQ(backend_FindName("c"), -1);
    // An unknown id still gets a row but an empty name, so a returned row does not prove that the
    // id was known.
    EXPECT_EQ(backend_Row(9).id, CORE_BACKEND_GAS) << "another value stands for the 32-bit generator";
    EXPECT_STREQ(backend_Name(9), "") << "but has no name";
    core_SetOption(CORE_OPT_BACKEND, 9);
    EXPECT_EQ(core_GetBackendName(), "");
    core_SetDefaults();
}

TEST(BackendRegistry, TheBuiltListNamesWhatIsBuilt) {
    const std::string list = backend_BuiltList();
    for (const BACKEND_ROW& row : backend_Rows()) {
        // The commas added around the list and the name make only whole entries match: a list
        // holding just "-gen gas64" does not contain ", -gen gas,".
        const bool listed = (", " + list + ",").find(std::string(", -gen ") + row.name + ",") != std::string::npos;
        EXPECT_EQ(listed, row.table != nullptr) << row.name << " in " << list;
    }
}

// At namespace scope because the output callback captures nothing.
std::string reported;

TEST(BackendRegistry, AGeneratorThatIsNotBuiltIsReportedWithWhatIsBuilt) {
    core_SetDefaults();
    err_SetLexerQueries(nullptr);
    err_SetOutput([](const std::string& text) { reported += text; });
    err_Init();
    for (const BACKEND_ROW& row : backend_Rows()) {
        core_SetOption(CORE_OPT_BACKEND, row.id);
        // Cleared after the option is set, so that only what backend_ModuleTable reports for this
        // row is judged.
        reported.clear();
        const IR_BACKEND* table = backend_ModuleTable();
        EXPECT_EQ(table, row.table) << row.name;
        if (row.table) {
            EXPECT_EQ(reported, "") << row.name;
        } else {
            const std::string text = std::string("-gen ") + row.name +
                                     " is not available in this build (available: " + backend_BuiltList() + ")";
            EXPECT_NE(reported.find(text), std::string::npos) << reported;
        }
    }
    // The error hooks and the core options are shared by the whole test program, so they are put
    // back for the tests that follow.
    err_End();
    err_SetOutput(nullptr);
    err_SetLexerQueries(&lexErrorQueries);
    core_SetDefaults();
}

}  // namespace
