// The runtime tables: their row counts, the declaration of every row under
// each dialect and CPU family, and the lookup of every procedure id.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "core/restart.hpp"
#include "rtl/rtl_fixture.hpp"

namespace {

using namespace rtltest;

// These tests hold the runtime tables against what the compiler declares from them. Table-wide
// tests walk the rows directly, and the parameterised suite repeats the registration checks for
// several dialect and CPU pairs, working out from each row's options whether it should exist.
// Later tests look up single rows by name, then follow the lookup cache and the callbacks that
// change the library set, the options and the restart flags. Much of the state is global, so tests
// clear or restart it before they measure.
TEST(RtlTables, RowCounts) {
    const std::map<std::string, int64_t> expected = {
        {"system", 53},
        {"errors", 16},
        {"print", 54},
        {"arrays", 16},
        {"console", 16},
        {"DATA", 14},
        {"GOSUB", 4},
        {"setjmp (win32, 32-bit)", 1},
        {"setjmp (win32, 64-bit)", 1},
        {"setjmp", 1},
        {"math", 31},  // with the divisor check of integer division
        {"memory", 11},
        {"profiling", 1},
        {"profiling (win32, 64-bit)", 1},
        {"profiler start", 1},
        {"strings", 193},
        {"files", 73},
        {"graphics", 70},
        {"type tests", 1},
    };
    std::map<std::string, int64_t> counted;
    // The list of tables ends at an entry without rows. Counts are keyed by area name, so each
    // table needs its own; comparing whole maps also catches a table that was added or dropped.
    for (const RTL_TABLE_INFO* t = rtlAllTables; t->rows; ++t) counted[t->area] = rtl_TableRowCount(t->rows);
    EXPECT_EQ(counted, expected);

    int64_t graphicsCallbacks = 0;
    // A row without a name ends a table. The comparison adds 1 for each row with this callback, so
    // 63 of the 70 graphics rows request the graphics library.
    for (const RTL_PROC_ENTRY* r = rtlGfxTable; r->name; ++r) graphicsCallbacks += r->callback == rtl_GfxCbNeedGfxLib;
    EXPECT_EQ(graphicsCallbacks, 63);
}

// Every slot count agrees with the slots in use, and no slot past it is set.
TEST(RtlTables, SlotCountsMatchTheSlots) {
    for (const RTL_TABLE_INFO* t = rtlAllTables; t->rows; ++t) {
        for (const RTL_PROC_ENTRY* r = t->rows; r->name; ++r) {
            // A count above the array size ends the test here, because the slot check below would
            // then have nothing to look at and would pass.
            ASSERT_LE(r->paramCount, RTL_MAXPARAMS) << r->name;
            // Mode 0 marks an unused slot. For a row with two slots in use, every slot from index
            // 2 on must still hold 0.
            for (int64_t i = r->paramCount; i < RTL_MAXPARAMS; ++i)
                EXPECT_EQ(r->params[i].mode, 0) << r->name << " slot " << i;
        }
    }
}

// ---- declaration per dialect and CPU family ------------------------------------------------------

struct Case {
    // Becomes the last part of the test name, so it must be unique and consist of letters, digits
    // and underscores only, as GoogleTest requires.
    const char* label;
    Config config;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.label; }

// The 686 entries matter for x86-only rows, which neither 64-bit family admits, and the several
// dialects exercise the language filters in both directions.
const Case kConfigs[] = {
    {"zv_x86_64", {DIALECT_ZV, TARGET_CPU_X86_64}},
    {"zv_686", {DIALECT_ZV, TARGET_CPU_686}},
    {"zv_aarch64", {DIALECT_ZV, TARGET_CPU_AARCH64}},
    {"deprecated_x86_64", {DIALECT_DEPRECATED, TARGET_CPU_X86_64}},
    {"zvlite_x86_64", {DIALECT_ZVLITE, TARGET_CPU_X86_64}},
    {"zvlite_686", {DIALECT_ZVLITE, TARGET_CPU_686}},
    {"qb_x86_64", {DIALECT_QB, TARGET_CPU_X86_64}},
    {"qb_686", {DIALECT_QB, TARGET_CPU_686}},
};

// Starts a module for one configuration and offers the expected outcome for any row. The
// expectation is computed from the row's options, separately from the registration being tested,
// so a change to the filters has to be made here as well.
class RtlRegistration : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { startModule(GetParam().config); }
    void TearDown() override { endModule(); }

    const Config& config() const { return GetParam().config; }
    bool isQb() const { return config().lang == DIALECT_QB; }

    // The tables rtl_Init registers for this configuration (linux).
    std::vector<const RTL_PROC_ENTRY*> tables() const {
        std::vector<const RTL_PROC_ENTRY*> t = {rtlArrayTable,  rtlConsoleTable, rtlDataTable,       rtlErrorTable,
                                                rtlFileTable,   rtlGfxTable,     rtlMathTable,       rtlMemTable,
                                                rtlPrintTable,  rtlMcountTable,  rtlMonStartupTable, rtlStringTable,
                                                rtlSystemTable, rtlOopTable};
        // The GOSUB rows and the setjmp row are registered only for dialects with that feature.
        // Without this condition the other dialects would be expected to declare them.
        if (core_GetDialectFeatures(config().lang) & DIALECT_FEAT_GOSUB) {
            t.push_back(rtlGosubTable);
            t.push_back(rtlSetJmpTable);
        }
        return t;
    }

    // The filters of the row format, read from the options.
    bool admitted(const RTL_PROC_ENTRY& r) const {
        // Each test can only reject, and a row is admitted when none of them does. An x86-only
        // row, for example, is refused under zv_x86_64 and admitted under zv_686, and a NOTDEFLANG
        // row is refused under both.
        int64_t lang = config().lang;
        if ((r.options & RTL_OPT_MT) && !(core_GetDialectFeatures(lang) & DIALECT_FEAT_THREADS)) return false;
        if ((r.options & RTL_OPT_X86ONLY) && config().cpu == TARGET_CPU_X86_64) return false;
        if ((r.options & RTL_OPT_X86ONLY) && config().cpu == TARGET_CPU_AARCH64) return false;
        if ((r.options & RTL_OPT_QBONLY) && lang != DIALECT_QB) return false;
        if ((r.options & RTL_OPT_DEFLANGONLY) && lang != DIALECT_ZV) return false;
        if ((r.options & RTL_OPT_NOTDEFLANG) && lang == DIALECT_ZV) return false;
        return true;
    }
    std::string declaredName(const RTL_PROC_ENTRY& r) const {
        // Only the visible name takes the prefix: "allocate" becomes "__allocate" in qb, while the
        // link name stays that of the row.
        return (isQb() && (r.options & RTL_OPT_QBPREFIX)) ? std::string("__") + r.name : r.name;
    }
    static std::string linkName(const RTL_PROC_ENTRY& r) { return r.alias ? r.alias : r.name; }
};

TEST_P(RtlRegistration, EveryAdmittedRowIsDeclaredAndNoOther) {
    // Registration has already run in SetUp, so any error it raised shows up here before the rows
    // are examined.
    EXPECT_EQ(symtest::diagnostics, "");
    for (const RTL_PROC_ENTRY* t : tables()) {
        for (const RTL_PROC_ENTRY* r = t; r->name; ++r) {
            // Both names are needed to find the right procedure, since overloads share a visible
            // name and differ in the link name.
            SYMBOL* proc = declaredAs(declaredName(*r), linkName(*r));
            if (!admitted(*r)) {
                EXPECT_EQ(proc, nullptr) << r->name << " is filtered out here";
                continue;
            }
            ASSERT_NE(proc, nullptr) << r->name << " (" << linkName(*r) << ")";
            EXPECT_EQ(proc->dtype, r->result) << r->name;
            // A row may leave its calling convention open, and the target's default then applies.
            int64_t conv = r->callconv == RTL_CALLCONV_DEFAULT ? coreEnv.defaultCallConv : r->callconv;
            EXPECT_EQ(proc->proc.callconv, conv) << r->name;
            EXPECT_EQ(proc->proc.rtlcallback, r->callback) << r->name;
            EXPECT_TRUE(proc->state & SYM_STATE_RTLPROC) << r->name;
            // The symbol flag and the row option are separate bits, so both sides are reduced to
            // true or false before they are compared.
            EXPECT_EQ((proc->state & SYM_STATE_ERRCHECK) != 0, (r->options & RTL_OPT_ERRCHECK) != 0) << r->name;
            EXPECT_EQ((proc->state & SYM_STATE_CALLFREE) != 0, (r->options & RTL_OPT_CALLFREE) != 0) << r->name;
            EXPECT_EQ((proc->attrib & SYM_ATTR_SUFFIXED) != 0, (r->options & RTL_OPT_STRSUFFIX) != 0) << r->name;
            // the slots of a nested signature are not parameters of the row's procedure
            int64_t nested = 0;
            // An optional function pointer slot uses its default value as a count: defval + 1
            // further slots belong to the nested signature. For "threadcreate" that is 1 + 1 = 2
            // of five slots, which leaves three parameters.
            for (int64_t i = 0; i < r->paramCount; ++i)
                if (dtype_Type(r->params[i].dtype) == kFuncPtr && r->params[i].optional)
                    nested += r->params[i].defval + 1;
            EXPECT_EQ(proc->proc.paramcount, r->paramCount - nested) << r->name;
        }
    }
}

TEST_P(RtlRegistration, EveryIdFindsItsProcedure) {
    // the first row of each table name, over the tables registered here
    std::map<std::string, const RTL_PROC_ENTRY*> rows;
    for (const RTL_PROC_ENTRY* t : tables())
        for (const RTL_PROC_ENTRY* r = t; r->name; ++r) rows.emplace(r->name, r);

    // Ids in the numbering without a procedure; the lookup by id must give no name for them.
    // Giving one of them a name means removing it from this set.
    const std::set<int64_t> unused = {218, 221, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365};
    for (int64_t id = 0; id < RTL_PROC_COUNT; ++id) {
        const char* name = rtl_ProcIdName(id);
        if (unused.count(id)) {
            EXPECT_EQ(name, nullptr) << id;
            continue;
        }
        ASSERT_NE(name, nullptr) << id;
        auto it = rows.find(name);
        // Names whose tables may be absent from this configuration. Any other name without a row
        // counts as an error.
        bool gosub = std::string(name).rfind("zv_Gosub", 0) == 0 || std::string(name) == "zv_SetJmp";
        if (it == rows.end()) {
            EXPECT_TRUE(gosub) << name << " (" << id << ") has no row";
            continue;
        }
        // some row of the name is admitted here
        bool any = false;
        // Every row of the name is considered, because a later overload may be admitted where the
        // first is filtered out.
        for (const RTL_PROC_ENTRY* t : tables())
            for (const RTL_PROC_ENTRY* r = t; r->name; ++r) any |= std::string(r->name) == name && admitted(*r);

        // Messages from earlier ids would otherwise satisfy the search for error 8 below.
        symtest::diagnostics.clear();
        ++coreEnv.stmtCount;  // one error is shown per statement
        SYMBOL* proc = rtl_LookupProc(name, id);
        if (!any) {
            EXPECT_EQ(proc, nullptr) << name;
            EXPECT_NE(symtest::diagnostics.find("error 8: Undefined symbol"), std::string::npos) << name;
            continue;
        }
        ASSERT_NE(proc, nullptr) << name << " (" << id << ")";
        // The second call must return the same symbol, and the next line checks that it is stored
        // under the id itself.
        EXPECT_EQ(rtl_LookupProc(name, id), proc) << "cached";
        EXPECT_EQ(rtlCtx.procCache[id], proc);
    }
}

// Runs both parameterised tests once for each of the eight configurations, 16 tests in all, with
// the label ending each name.
INSTANTIATE_TEST_SUITE_P(Configs, RtlRegistration, ::testing::ValuesIn(kConfigs), caseName);

// ---- rows and filters worth checking by name -------------------------------------------------------

class RtlRows : public RtlModuleTest {};

TEST_F(RtlRows, QbPrefixAndQbOnlyRows) {
    restart(Config{DIALECT_QB});
    // The caller passes the plain name, and the lookup adds the qb prefix itself. The symbol's
    // name is stored in upper case, while the alias keeps its spelling for the linker.
    SYMBOL* alloc = rtl_LookupProc("allocate", RTL_PROC_ALLOCATE);
    ASSERT_NE(alloc, nullptr);
    EXPECT_STREQ(alloc->name, "__ALLOCATE");
    EXPECT_STREQ(alloc->alias, "malloc");
    // a prefixed row without alias links under its plain name
    EXPECT_NE(declaredAs("__zv_PrintBool", "zv_PrintBool"), nullptr);
    // two "inkey" rows: the prefixed one and the qb-only one
    EXPECT_NE(declaredAs("__inkey", "zv_Inkey"), nullptr);
    EXPECT_NE(declaredAs("inkey", "zv_InkeyQB"), nullptr);
    EXPECT_EQ(declared("getkey"), nullptr);
    EXPECT_NE(declared("__getkey"), nullptr);
    // "sleep" is the qb row with the error-checked one; zv_Sleep goes under "__sleep"
    EXPECT_NE(declaredAs("sleep", "zv_SleepQB"), nullptr);
    EXPECT_NE(declaredAs("sleep", "zv_SleepEx"), nullptr);
    EXPECT_NE(declaredAs("__sleep", "zv_Sleep"), nullptr);
    // no threads in qb
    EXPECT_EQ(declared("threadcreate"), nullptr);
    EXPECT_EQ(declared("__threadcreate"), nullptr);
    EXPECT_EQ(declared("__mutexcreate"), nullptr);
    EXPECT_EQ(diagnostics, "");
}

TEST_F(RtlRows, DefaultDialectRows) {
    EXPECT_NE(declaredAs("sleep", "zv_Sleep"), nullptr);
    EXPECT_NE(declaredAs("sleep", "zv_SleepEx"), nullptr);
    EXPECT_EQ(declaredAs("sleep", "zv_SleepQB"), nullptr);
    EXPECT_NE(declaredAs("inkey", "zv_Inkey"), nullptr);
    EXPECT_EQ(declaredAs("inkey", "zv_InkeyQB"), nullptr);
    // Two visible names may share one runtime function: "system" and "stop" are separate rows,
    // both linked to zv_End.
    EXPECT_NE(declaredAs("system", "zv_End"), nullptr);
    EXPECT_NE(declaredAs("stop", "zv_End"), nullptr);
    EXPECT_NE(declaredAs("zv_GfxGet", "zv_GfxGet"), nullptr);
    EXPECT_EQ(declared("zv_GfxGetQB"), nullptr);
    // x86-only and GOSUB rows are not declared on x86-64 in this dialect
    EXPECT_EQ(declared("zv_CpuDetect"), nullptr);
    EXPECT_EQ(declared("zv_GosubPush"), nullptr);
    EXPECT_EQ(declared("zv_SetJmp"), nullptr);
}

TEST_F(RtlRows, OptionalSlotsBecomeDefaultTrees) {
    // "cls": 0xFFFF0000 in a const LONG constant (held as a LONG value is,
    // sign-extended, so the 32 bits the call passes are 0xFFFF0000)
    SYMBOL* cls = paramAt(declared("cls"), 0);
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->param.defval, nullptr);
    // The cast keeps the low 32 bits, so the sign-extended constant -65536 compares equal to
    // 0xFFFF0000.
    EXPECT_EQ(static_cast<uint32_t>(ast_ConstGetInt(cls->param.defval)), 0xFFFF0000u);
    EXPECT_EQ(ast_NodeDataType(cls->param.defval), kcLong);
    // a LONG PTR slot with default 0 gets a LONG PTR constant
    SYMBOL* dirNext = declaredAs("dir", "zv_DirNext");
    ASSERT_NE(dirNext, nullptr);
    SYMBOL* attrOut = paramAt(dirNext, 0);
    ASSERT_NE(attrOut->param.defval, nullptr);
    EXPECT_EQ(ast_NodeDataType(attrOut->param.defval), kLongPtr);
    // a STRING slot's default is the empty literal
    SYMBOL* shell = paramAt(declared("shell"), 0);
    ASSERT_NE(shell->param.defval, nullptr);
    EXPECT_EQ(ast_NodeClass(shell->param.defval), AST_CLASS_VAR);
    ASSERT_NE(ast_NodeSymbol(shell->param.defval), nullptr);
    EXPECT_TRUE(ast_NodeSymbol(shell->param.defval)->attrib & SYM_ATTR_LITERAL);
    EXPECT_EQ(declared("shell")->proc.optcount, 1);
}

TEST_F(RtlRows, NestedSignatureAndVariableParts) {
    SYMBOL* create = declared("threadcreate");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->proc.paramcount, 3);  // of five slots
    SYMBOL* fn = paramAt(create, 0);
    EXPECT_EQ(fn->dtype, kFuncPtr);
    // The number in this slot's default field counts nested parameters, so it must not turn into a
    // default value. This leaves the other two parameters as the optional ones, matching the
    // optcount of 2 below.
    EXPECT_EQ(fn->param.defval, nullptr);
    ASSERT_NE(fn->subtype, nullptr);
    EXPECT_TRUE(fn->subtype->state & SYM_STATE_PROCPTRTYPE);
    EXPECT_EQ(fn->subtype->proc.paramcount, 1);
    EXPECT_EQ(fn->subtype->proc.params.head->dtype, kAnyPtr);
    EXPECT_EQ(dtype_Type(fn->subtype->dtype), DTYPE_BASE_ANY);
    EXPECT_EQ(create->proc.optcount, 2);

    // a VARARG slot without a type is an ANY PTR parameter; the REDIM one keeps its const word
    SYMBOL* call = declared("zv_ThreadCall");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->proc.params.tail->param.mode, SYM_PARAM_MODE_VARARG);
    EXPECT_EQ(call->proc.params.tail->dtype, kAnyPtr);
    SYMBOL* redim = declared("zv_ArrayRedimEx");
    ASSERT_NE(redim, nullptr);
    EXPECT_EQ(redim->proc.params.tail->dtype, kcNoType);
    EXPECT_EQ(paramAt(redim, 0)->param.mode, SYM_PARAM_MODE_BYDESC);
    EXPECT_EQ(paramAt(redim, 0)->param.dims, -1);
}

TEST_F(RtlRows, ARowThatCannotBeAddedIsReported) {
    // Starting the module has already registered this table, so adding it again collides with the
    // existing procedure.
    rtl_AddProcs(rtlOopTable);
    EXPECT_NE(diagnostics.find("error 4: Duplicated definition, zv_IsTypeOf"), std::string::npos) << diagnostics;
}

TEST_F(RtlRows, AFailedLookupIsNotCached) {
    EXPECT_EQ(rtl_LookupProc("zv_GosubPush", RTL_PROC_GOSUBPUSH), nullptr);
    EXPECT_NE(diagnostics.find("error 8: Undefined symbol, zv_GosubPush"), std::string::npos) << diagnostics;
    // The dialect leaves this table out, so the first lookup fails. Adding it now and repeating
    // the lookup with the same id shows that the earlier failure left nothing behind.
    rtl_AddProcs(rtlGosubTable);
    EXPECT_NE(rtl_LookupProc("zv_GosubPush", RTL_PROC_GOSUBPUSH), nullptr);
}

TEST_F(RtlRows, QbLookupReportsThePrefixedName) {
    restart(Config{DIALECT_QB});
    // Thread procedures are absent in qb, so the lookup fails, and the message must show the name
    // as it would be declared there.
    EXPECT_EQ(rtl_LookupProc("zv_ThreadCall", RTL_PROC_THREADCALL), nullptr);
    EXPECT_NE(diagnostics.find("error 8: Undefined symbol, __zv_ThreadCall"), std::string::npos) << diagnostics;
}

TEST_F(RtlRows, EndClearsTheCache) {
    // Fills at least one cache slot, without which the check for empty slots would prove nothing.
    ASSERT_NE(rtl_LookupProc("zv_PrintString", RTL_PROC_PRINTSTRING), nullptr);
    rtl_End();
    for (SYMBOL* slot : rtlCtx.procCache) EXPECT_EQ(slot, nullptr);
    // Brings the runtime back to its started state before the fixture's TearDown runs.
    rtl_Init();
}

// ---- callbacks -----------------------------------------------------------------------------------

// The module's library set, which a started module has.
class RtlCallbacks : public RtlModuleTest {
protected:
    void SetUp() override {
        RtlModuleTest::SetUp();
        // The set is created after the base has started the module and released before the base
        // ends it, so it exists for the whole test.
        hash_StrSetInit(&coreEnv.inclibs, 5);
    }
    void TearDown() override {
        hash_StrSetEnd(&coreEnv.inclibs);
        RtlModuleTest::TearDown();
    }
};

// Walks the whole set and compares names exactly, including case.
bool hasLibrary(const char* name) {
    for (STRING_SET_NODE* n = hash_StrSetFirst(&coreEnv.inclibs); n; n = hash_StrSetNext(n))
        if (std::string(zvstr_Text(&n->s)) == name) return true;
    return false;
}

TEST_F(RtlCallbacks, PrinterLibrariesOncePerBuildPass) {
    restart(Config{DIALECT_ZV, TARGET_CPU_X86_64, TARGET_OS_WIN32});
    newBuildPass();
    EXPECT_FALSE(hasLibrary("winspool"));
    rtl_PrintCbPrinter(nullptr);
    EXPECT_TRUE(hasLibrary("winspool"));
    EXPECT_TRUE(hasLibrary("gdi32"));
    // Both libraries are taken out so that a second addition would be visible; left in place, they
    // would hide whether the callback had acted again.
    hash_StrSetDelete(&coreEnv.inclibs, "winspool");
    hash_StrSetDelete(&coreEnv.inclibs, "gdi32");
    rtl_PrintCbPrinter(nullptr);
    EXPECT_FALSE(hasLibrary("winspool")) << "a second use in the same pass adds nothing";
    newBuildPass();
    rtl_PrintCbPrinter(nullptr);
    EXPECT_TRUE(hasLibrary("winspool")) << "a new pass adds them again";
}

TEST_F(RtlCallbacks, LinuxAddsNoWindowsLibraries) {
    newBuildPass();
    rtl_MathCbRandom(nullptr);
    rtl_GfxCbPortIO(nullptr);
    // Checked after both callbacks, so neither the random number one nor the port one may add this
    // library on Linux.
    EXPECT_FALSE(hasLibrary("advapi32"));
    rtl_GfxCbNeedGfxLib(nullptr);
    EXPECT_NE(core_GetOption(CORE_OPT_GFXLIB), 0);
}

TEST_F(RtlCallbacks, ThreadsRequestTheThreadSafeRuntimeOnce) {
    newBuildPass();
    coreEnv.restartRequested = 0;
    // The restart is requested only while this option is off, so the test needs it off at the
    // start.
    ASSERT_EQ(core_GetOption(CORE_OPT_MULTITHREADED), 0);
    rtl_SystemCbThreadCall(nullptr);
    EXPECT_TRUE(hasLibrary("ffi"));
    EXPECT_TRUE(coreEnv.restartRequested & CORE_RESTART_RTL);
    EXPECT_NE(core_GetOption(CORE_OPT_MULTITHREADED), 0);
    // Cleared so that the next check sees only what the second callback does. The option is on by
    // now, and another thread procedure must not ask for a restart again.
    coreEnv.restartRequested = 0;
    rtl_SystemCbThreads(nullptr);
    EXPECT_FALSE(coreEnv.restartRequested & CORE_RESTART_RTL);
}

}  // namespace
