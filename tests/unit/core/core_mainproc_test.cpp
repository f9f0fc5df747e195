// The implicit module-level procedure per output kind and target: which
// procedure is made (main, module constructor, library entry), its linker
// name and attributes, and the start, restore and end calls around the
// module-level statements.
#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "core/mainproc.hpp"
#include "rtl/rtl.hpp"
#include "ast/ast_keep.hpp"
#include "../symbols/sym_udt_fixture.hpp"
#include "symbols/mangle.hpp"

using namespace symtest;

namespace {

struct MainProcCase {
    const char* label;
    int64_t os;
    int64_t cpu;
    int64_t backend;
    int64_t outType;
    bool isMain;
    const char* entryName;       // "-entry"; "" when not given
    bool hasData;
    // expected
    const char* procName;        // linker name; "tmp$" = a fresh temporary name
    SYM_ATTR procAttrib;         // SYM_ATTR_PUBLIC or SYM_ATTR_PRIVATE
    const char* entryProcName;   // the library entry's linker name; "" when none
    std::vector<std::string> statements;
};

constexpr SYM_ATTR PUB = SYM_ATTR_PUBLIC;
constexpr SYM_ATTR PRIV = SYM_ATTR_PRIVATE;
constexpr int64_t EXE = CORE_OUTTYPE_EXECUTABLE;
constexpr int64_t DLL = CORE_OUTTYPE_DYNAMICLIB;
constexpr int64_t GCC = CORE_BACKEND_GCC;
constexpr int64_t GAS = CORE_BACKEND_GAS;
constexpr int64_t GAS64 = CORE_BACKEND_GAS64;
constexpr int64_t LINUX = TARGET_OS_LINUX;
constexpr int64_t WIN32 = TARGET_OS_WIN32;
constexpr int64_t X64 = TARGET_CPU_X86_64;
constexpr int64_t X86 = TARGET_CPU_386;

// "stmt" is the module-level statement the parser would have added; "decl"
// the declaration of a procedure's result variable.
const MainProcCase kCases[] = {
    {"executable", LINUX, X64, GCC, EXE, true, "", false, "main", PUB, "", {"decl", "ProgramInit", "stmt", "ProgramEnd"}},
    {"executable, -entry", LINUX, X64, GCC, EXE, true, "mystart", false, "mystart", PUB, "",
     {"decl", "ProgramInit", "stmt", "ProgramEnd"}},
    {"executable, xbox", TARGET_OS_XBOX, X86, GAS, EXE, true, "", false, "XBoxStartup", PUB, "",
     {"decl", "ProgramInit", "stmt", "ProgramEnd"}},
    {"executable, xbox, -entry", TARGET_OS_XBOX, X86, GAS, EXE, true, "mystart", false, "mystart", PUB, "",
     {"decl", "ProgramInit", "stmt", "ProgramEnd"}},
    {"executable with DATA", LINUX, X64, GCC, EXE, true, "", true, "main", PUB, "",
     {"decl", "ProgramInit", "DataRestore", "stmt", "ProgramEnd"}},
    {"static library", LINUX, X64, GCC, CORE_OUTTYPE_STATICLIB, true, "", false, "main", PUB, "",
     {"decl", "ProgramInit", "stmt", "ProgramEnd"}},
    {"object", LINUX, X64, GAS64, CORE_OUTTYPE_OBJECT, true, "", false, "main", PUB, "",
     {"decl", "ProgramInit", "stmt", "ProgramEnd"}},
    {"linux library, C backend", LINUX, X64, GCC, DLL, true, "", false, "tmp$", PRIV, "__zv_DllMain_ctor",
     {"decl", "ProgramInit", "stmt", "call main"}},
    {"linux library, assembler", LINUX, X64, GAS64, DLL, true, "", false, "main", PRIV, "__zv_DllMain_ctor",
     {"decl", "ProgramInit", "stmt", "call main"}},
    {"linux library with DATA", LINUX, X64, GCC, DLL, true, "", true, "tmp$", PRIV, "__zv_DllMain_ctor",
     {"decl", "ProgramInit", "DataRestore", "stmt", "call main"}},
    {"win32 library, C backend", WIN32, X86, GCC, DLL, true, "", false, "tmp$", PRIV, "DllMain",
     {"decl", "ProgramInit", "stmt", "decl", "assign", "branch", "call main", "label"}},
    {"win32 library, assembler", WIN32, X86, GAS, DLL, true, "", false, "main", PRIV, "DllMain@12",
     {"decl", "__main", "ProgramInit", "stmt", "decl", "assign", "branch", "call main", "label"}},
    {"other module", LINUX, X64, GCC, EXE, false, "", false, "zv_ctor__appzmod", PRIV, "", {"stmt"}},
    {"other module, DATA", LINUX, X64, GCC, EXE, false, "", true, "zv_ctor__appzmod", PRIV, "", {"stmt"}},
    {"other module, library", WIN32, X86, GCC, DLL, false, "", false, "zv_ctor__appzmod", PRIV, "", {"stmt"}},
};

std::ostream& operator<<(std::ostream& os, const MainProcCase& c) { return os << c.label; }

int64_t paramCount(const SYMBOL* proc) {
    int64_t n = 0;
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) ++n;
    return n;
}

bool inCtorList(const SYMBOL* proc) {
    for (SYM_PROCLISTNODE* n = symCtx.ctorList.head; n; n = n->next)
        if (n->proc == proc) return true;
    return false;
}

// The arguments of a call, in order.
std::vector<AST_NODE*> argumentsOf(const AST_NODE* call) {
    std::vector<AST_NODE*> args;
    for (AST_NODE* arg = ast_NodeRight(call); arg; arg = ast_NodeRight(arg)) args.push_back(ast_NodeLeft(arg));
    return args;
}

// The runtime-library service that built a call, by the procedure called.
std::string runtimeService(const AST_NODE* n) {
    SYMBOL* proc = ast_NodeClass(n) == AST_CLASS_CALL ? ast_NodeSymbol(n) : nullptr;
    std::string link = proc && proc->alias ? proc->alias : "";
    if (link == "zv_Init") return "ProgramInit";
    if (link == "zv_End") return "ProgramEnd";
    if (link == "zv_DataRestore") return "DataRestore";
    if (link == "__main") return "__main";
    return "";
}

// A readable name of each statement of the kept bodies, body after body in
// the order the procedures were begun; a function's result load is left out.
std::vector<std::string> recordedStatements(const AST_NODE* stmt) {
    std::vector<std::string> out;
    for (AST_NODE* p = astCtx.procHead; p; p = p->next) {
        for (AST_NODE* n : asttest::statementsOf(p->sym)) {
            std::string service = runtimeService(n);
            if (n == stmt)
                out.push_back("stmt");
            else if (!service.empty())
                out.push_back(service);
            else if (ast_NodeClass(n) == AST_CLASS_CALL)
                out.push_back(ast_NodeSymbol(n) == coreEnv.mainProc ? "call main" : "call other");
            else if (ast_NodeClass(n) == AST_CLASS_DECL)
                out.push_back("decl");
            else if (ast_NodeClass(n) == AST_CLASS_ASSIGN)
                out.push_back("assign");
            else if (ast_NodeClass(n) == AST_CLASS_BOP || ast_NodeClass(n) == AST_CLASS_BRANCH)
                out.push_back("branch");
            else if (ast_NodeClass(n) == AST_CLASS_LABEL)
                out.push_back("label");
            else if (ast_NodeClass(n) != AST_CLASS_LOAD)
                out.push_back("?");
        }
    }
    return out;
}

// The procedure of the ctor list that is not the module-level one.
SYMBOL* libraryCtor() {
    for (SYM_PROCLISTNODE* n = symCtx.ctorList.head; n; n = n->next)
        if (n->proc != coreEnv.mainProc) return n->proc;
    return nullptr;
}

// The public procedure named by alias in the global list.
SYMBOL* findByAlias(const char* alias) {
    for (SYMBOL* s = sym_OwnSymTb(sym_GlobalNamespace())->head; s; s = s->next)
        if (s->cls == SYMBOL_CLASS_PROC && s->alias && std::string(s->alias) == alias) return s;
    return nullptr;
}

class CoreMainProc : public ::testing::TestWithParam<MainProcCase> {
protected:
    void start(const MainProcCase& c) {
        FullTarget t;
        t.os = c.os;
        t.cpu = c.cpu;
        t.backend = c.backend;
        startFull(t);
        core_SetOption(CORE_OPT_OUTTYPE, c.outType);
        rtl_Init();
        coreEnv.isMainModule = c.isMain;
        coreEnv.entryName = c.entryName;
        coreEnv.outFileName = "/tmp/out/app-mod.o";
        coreEnv.programInitNode = nullptr;
        astCtx.dataDescFirst = c.hasData ? &dataDesc : nullptr;
        started = true;
    }
    void finish() {
        if (!started) return;
        started = false;
        coreEnv.entryName.clear();
        coreEnv.isMainModule = true;
        coreEnv.mainProc = nullptr;
        coreEnv.programInitNode = nullptr;
        rtl_End();
        endFull();
    }
    void TearDown() override { finish(); }
    SYMBOL dataDesc{};
    bool started = false;
};

TEST_P(CoreMainProc, MakesTheImplicitProcedure) {
    const MainProcCase& c = GetParam();
    start(c);
    asttest::KeepBodies keep;
    core_MainProcBegin();
    SYMBOL* proc = coreEnv.mainProc;
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(ast_CurrentProc(), proc) << "the module-level body stays current";
    AST_NODE* stmt = ast_AddStatement(ast_NewIntConst(7, DTYPE_BASE_INTEGER, nullptr));
    core_MainProcEnd();

    std::string name = mangle_GetName(proc);
    if (std::string(c.procName) == "tmp$")
        EXPECT_EQ(name.rfind("tmp$", 0), 0u) << name;
    else
        EXPECT_EQ(name, c.procName);
    EXPECT_EQ(proc->attrib & (SYM_ATTR_PUBLIC | SYM_ATTR_PRIVATE), c.procAttrib);
    EXPECT_EQ(proc->proc.callconv, SYM_CALLCONV_CDECL);
    EXPECT_TRUE(proc->state & SYM_STATE_DEFINED);

    if (c.isMain) {
        EXPECT_EQ(proc->name, nullptr);
        EXPECT_EQ(proc->dtype, DTYPE_BASE_LONG);
        EXPECT_TRUE(proc->state & SYM_STATE_MAINPROC);
        EXPECT_FALSE(inCtorList(proc));
        ASSERT_EQ(paramCount(proc), 2);
        SYMBOL* argc = proc->proc.params.head;
        SYMBOL* argv = argc->next;
        EXPECT_STREQ(argc->name, "__ZV_ARGC__");
        EXPECT_EQ(argc->dtype, DTYPE_BASE_LONG);
        EXPECT_STREQ(argv->name, "__ZV_ARGV__");
        EXPECT_EQ(argv->dtype, dtype_Make(DTYPE_BASE_ZSTRING, 2));
        EXPECT_EQ(argv->param.mode, SYM_PARAM_MODE_BYVAL);
        EXPECT_EQ((argv->state & SYM_STATE_CALLFREE) != 0, c.outType != DLL);
        EXPECT_EQ(runtimeService(coreEnv.programInitNode), "ProgramInit");
    } else {
        EXPECT_STREQ(proc->name, "{MODLEVEL}");
        EXPECT_EQ(proc->dtype, DTYPE_BASE_ANY);
        EXPECT_EQ(paramCount(proc), 0);
        EXPECT_EQ(proc->state & (SYM_STATE_ACCESSED | SYM_STATE_MODLEVELPROC | SYM_STATE_MAINPROC),
                  SYM_STATE_ACCESSED | SYM_STATE_MODLEVELPROC);
        EXPECT_TRUE(inCtorList(proc));
        EXPECT_EQ(coreEnv.programInitNode, nullptr);
    }

    SYMBOL* entry = nullptr;
    if (std::string(c.entryProcName) == "__zv_DllMain_ctor") {
        entry = libraryCtor();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->attrib & (SYM_ATTR_PUBLIC | SYM_ATTR_PRIVATE), SYM_ATTR_PRIVATE);
        EXPECT_EQ(entry->dtype, DTYPE_BASE_ANY);
        EXPECT_EQ(paramCount(entry), 0);
        EXPECT_EQ(entry->proc.callconv, SYM_CALLCONV_CDECL);
    } else if (*c.entryProcName) {
        entry = findByAlias("DllMain");
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(inCtorList(entry));
        EXPECT_EQ(entry->attrib & (SYM_ATTR_PUBLIC | SYM_ATTR_PRIVATE), SYM_ATTR_PUBLIC);
        EXPECT_EQ(entry->dtype, DTYPE_BASE_INTEGER);
        EXPECT_EQ(entry->proc.callconv, coreEnv.stdcallConv);
        ASSERT_EQ(paramCount(entry), 3);
        SYMBOL* p = entry->proc.params.head;
        EXPECT_STREQ(p->name, "__ZV_DLLINSTANCE__");
        EXPECT_EQ(p->dtype, DTYPE_ONE_PTR);
        EXPECT_STREQ(p->next->name, "__ZV_DLLREASON__");
        EXPECT_EQ(p->next->dtype, DTYPE_BASE_UINTEGER);
        EXPECT_STREQ(p->next->next->name, "__ZV_DLLRESERVED__");
        EXPECT_EQ(p->next->next->dtype, DTYPE_ONE_PTR);
    } else {
        EXPECT_EQ(libraryCtor(), nullptr);
        EXPECT_EQ(findByAlias("DllMain"), nullptr);
    }
    if (entry) {
        EXPECT_EQ(mangle_GetName(entry), c.entryProcName);
        EXPECT_TRUE(entry->state & SYM_STATE_DEFINED);
    }

    EXPECT_EQ(recordedStatements(stmt), c.statements);
    EXPECT_EQ(diagnostics, "");
    keep.release();
    EXPECT_EQ(ast_CurrentProc(), nullptr) << "every body was handed over";
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreMainProc, ::testing::ValuesIn(kCases));

// The library entries call main with a zero count and a null vector and
// discard its result; the win32 entry returns 1 and skips main unless the
// reason is 1.
TEST_F(CoreMainProc, LibraryEntryBodies) {
    for (int64_t os : {WIN32, LINUX}) {
        SCOPED_TRACE(os);
        start({"", os, X86, GCC, DLL, true, "", false, "", 0, "", {}});
        asttest::KeepBodies keep;
        core_MainProcBegin();
        SYMBOL* main = coreEnv.mainProc;
        core_MainProcEnd();
        SYMBOL* entry = os == WIN32 ? findByAlias("DllMain") : libraryCtor();
        ASSERT_NE(entry, nullptr);
        std::vector<AST_NODE*> stmts = asttest::statementsOf(entry);
        AST_NODE* call = nullptr;
        for (AST_NODE* n : stmts)
            if (ast_NodeClass(n) == AST_CLASS_CALL && ast_NodeSymbol(n) == main) call = n;
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(ast_NodeDataType(call), DTYPE_BASE_ANY);
        std::vector<AST_NODE*> args = argumentsOf(call);
        ASSERT_EQ(args.size(), 2u);
        for (AST_NODE* arg : args) EXPECT_EQ(ast_NodeClass(arg), AST_CLASS_CONST);
        if (os == WIN32) {
            // the result's declaration, result = 1, the branch, the call, the label
            ASSERT_EQ(stmts.size(), 6u);
            EXPECT_EQ(ast_NodeClass(stmts[1]), AST_CLASS_ASSIGN);
            EXPECT_EQ(ast_NodeSymbol(ast_NodeLeft(stmts[1])), sym_ProcGetResultVar(entry));
            EXPECT_EQ(ast_NodeOp(stmts[2]), AST_OP_NE);
            SYMBOL* skip = stmts[2]->bop.label;
            ASSERT_NE(skip, nullptr);
            EXPECT_EQ(stmts[3], call);
            EXPECT_EQ(ast_NodeSymbol(stmts[4]), skip);
            EXPECT_EQ(ast_NodeOp(stmts[4]), AST_OP_LABEL);
        }
        keep.release();
        finish();
    }
}

// The module constructor is named after the output file, sanitised.
TEST_F(CoreMainProc, ModuleCtorNamedAfterTheOutputFile) {
    start({"", LINUX, X64, GAS64, EXE, false, "", false, "", 0, "", {}});
    coreEnv.outFileName = "sub/my.lib-2.o";
    SYMBOL* ctor = core_DeclareModuleCtor();
    ASSERT_NE(ctor, nullptr);
    EXPECT_EQ(mangle_GetName(ctor), "zv_ctor__myzlibz2");
    core_MainProcEnd();
}

}  // namespace
