// Names in generated code: variables and procedures by backend, target and
// EXTERN mode (leading underscores, stdcall and fastcall decoration, import
// names, quoted LLVM names), C++-style names of namespaced, overloaded and
// member symbols, type names, caching and debug names.
#include <vector>

#include "mangle_fixture.hpp"
#include "symbols/sym_proc.hpp"

using namespace symtest;
using namespace mangletest;

namespace {

constexpr int64_t LNX = TARGET_OS_LINUX, W = TARGET_OS_WIN32, DAR = TARGET_OS_DARWIN, XB = TARGET_OS_XBOX,
                  CY = TARGET_OS_CYGWIN;
constexpr int64_t X64 = TARGET_CPU_X86_64, X86 = TARGET_CPU_686;
constexpr int64_t GCC = CORE_BACKEND_GCC, LLVM = CORE_BACKEND_LLVM, GAS = CORE_BACKEND_GAS,
                  GAS64 = CORE_BACKEND_GAS64;


// A target with its leading-underscore setting (the module start sets it
// from the target; the tests say it).
struct Where {
    int64_t os = LNX, cpu = X64, backend = GCC;
    bool underscore = false;
    int64_t lang = DIALECT_ZV;
};

// Runs a test on a started symbol table filled with the hand-built World. A restart drops the
// World and builds a new one, so SYMBOL pointers taken earlier must be looked up again by key. The
// table-driven tests restart for each row, which keeps cached names and declarations of one row
// out of the next.
class Mangle : public ::testing::Test {
protected:
    void SetUp() override { start(Where{}); }
    void TearDown() override { stop(); }
    // The order matters. The pointer size is derived from the target that startSymbols has just
    // set, and World uses it as the length of parameters passed by reference, which stdcall byte
    // counts depend on. The World is built last because its symbols go into the started table.
    void start(const Where& w) {
        Target t;
        t.os = w.os;
        t.cpu = w.cpu;
        t.backend = w.backend;
        t.lang = w.lang;
        startSymbols(t);
        coreEnv.symbolUnderscore = w.underscore;
        coreEnv.pointerSize = core_IsTarget64Bit() ? 8 : 4;
        world.build();
    }
    // The World's containers are dropped while the symbol table that holds them still exists.
    // Clearing the EXTERN mode keeps a test that set it from affecting the declarations of the
    // next start.
    void stop() {
        world.drop();
        symCtx.externMode = 0;
        endSymbols();
    }
    void restart(const Where& w) {
        stop();
        start(w);
    }
    SYMBOL* container(const char* key) { return key ? world.get(key) : nullptr; }

    // Makes the variable directly with sym_NewSymbol, in the tables of the container named by the
    // key, or with null tables when the key is null. No duplicate check is asked for. A scope
    // above 0 makes the variable a local for the mangler.
    SYMBOL* var(const char* name, DTYPE dtype, SYM_ATTR attrib, const char* in, int64_t scope = 0) {
        SYMBOL* c = container(in);
        SYMBOL* s = sym_NewSymbol(SYM_NEWOPT_HASH | SYM_NEWOPT_NOCHECK, nullptr, c ? sym_OwnSymTb(c) : nullptr,
                                  c ? sym_OwnHashTb(c) : nullptr, SYMBOL_CLASS_VAR, name, nullptr, dtype, nullptr,
                                  attrib, 0);
        s->scope = static_cast<uint16_t>(scope);
        return s;
    }
    World world;
};

// ---- variables -------------------------------------------------------------------------------

struct VarCase {
    Where at;
    const char* name;
    DTYPE dtype;
    SYM_ATTR attrib;
    // Added to the symbol's state once it exists, before its name is first asked for.
    SYM_STATE state;
    int64_t scope;
    int16_t mangling;
    const char* alias;
    const char* in;   // container of the world, null for the global namespace
    const char* expected;
};

// Checks a row by declaring one variable on the row's target, applying the remaining columns and
// comparing the name. The same X differs by backend: X$ for C and the 64-bit assembler, X for the
// 32-bit assembler, @X for LLVM. With the underscore setting on, Darwin gives _X$ and @_X.
TEST_F(Mangle, VariableNames) {
    constexpr SYM_ATTR SH = SYM_ATTR_SHARED, SUF = SYM_ATTR_SUFFIXED;
    // With a suffix, LONG has the type code i and INTEGER has l on 64-bit Linux. On 64-bit
    // Windows, where C's long has 32 bits, INTEGER is spelled as a vendor type instead: u, then
    // the length 7, then INTEGER.
    constexpr DTYPE LNG = DTYPE_BASE_LONG, INT = DTYPE_BASE_INTEGER;
    const Where lx{LNX, X64, GCC}, lx64{LNX, X64, GAS64}, dx64{DAR, X64, GAS64, true}, lll{LNX, X64, LLVM},
        dll{DAR, X64, LLVM, true}, w86{W, X86, GAS, true}, w86c{W, X86, GCC, true}, cy86{CY, X86, GAS, true},
        l86{LNX, X86, GAS}, w64{W, X64, GAS64};
    // An alias replaces the whole name of a global, but only the last part of a namespaced one: xx
    // in NS gives _ZN2NS2xxE. In a C++ name the C backend's $ counts towards the length, so X$ is
    // 2X$, while LLVM has 1X. A scope above 0 adds the scope number on the C backend, as in X$2,
    // and switches the namespace path off. The 32-bit assembler addresses a local through the
    // frame, so its name is the base register ebp.
    const VarCase cases[] = {
        // module-level SHARED
        {lx, "X", INT, SH, 0, 0, 0, nullptr, nullptr, "X$"},
        {lx64, "X", INT, SH, 0, 0, 0, nullptr, nullptr, "X$"},
        {dx64, "X", INT, SH, 0, 0, 0, nullptr, nullptr, "_X$"},
        {lll, "X", INT, SH, 0, 0, 0, nullptr, nullptr, "@X"},
        {dll, "X", INT, SH, 0, 0, 0, nullptr, nullptr, "@_X"},
        {l86, "X", INT, SH, 0, 0, 0, nullptr, nullptr, "X"},
        {lx, "X", INT, SYM_ATTR_COMMON, 0, 0, 0, nullptr, nullptr, "X$"},
        {lx, "X", INT, SYM_ATTR_PUBLIC, 0, 0, 0, nullptr, nullptr, "X$"},
        {lx, "X", INT, SYM_ATTR_EXTERN, 0, 0, 0, nullptr, nullptr, "X$"},
        // suffixed: the type code of the base type
        {lx, "A", LNG, SH | SUF, 0, 0, 0, nullptr, nullptr, "A$i$"},
        {lx, "A", INT, SH | SUF, 0, 0, 0, nullptr, nullptr, "A$l$"},
        {lx, "S", DTYPE_BASE_STRING, SH | SUF, 0, 0, 0, nullptr, nullptr, "S$8ZVSTRING$"},
        {lx64, "A", LNG, SH | SUF, 0, 0, 0, nullptr, nullptr, "A$i"},
        {lll, "A", LNG, SH | SUF, 0, 0, 0, nullptr, nullptr, "@Ai"},
        {w64, "A", INT, SH | SUF, 0, 0, 0, nullptr, nullptr, "A$u7INTEGER"},
        // imports
        {w86, "X", INT, SH | SYM_ATTR_IMPORT, 0, 0, 0, nullptr, nullptr, "__imp__X"},
        {cy86, "X", INT, SH | SYM_ATTR_IMPORT, 0, 0, 0, nullptr, nullptr, "__imp__X"},
        {w86c, "X", INT, SH | SYM_ATTR_IMPORT, 0, 0, 0, nullptr, nullptr, "_imp__X$"},
        {l86, "X", INT, SH | SYM_ATTR_IMPORT, 0, 0, 0, nullptr, nullptr, "X"},
        {w64, "X", INT, SH | SYM_ATTR_IMPORT, 0, 0, 0, nullptr, nullptr, "_imp__X$"},
        // EXTERN modes and aliases
        {lx, "X", INT, SYM_ATTR_EXTERN, 0, 0, SYM_MANGLING_C, "x", nullptr, "x"},
        {lll, "X", INT, SYM_ATTR_EXTERN, 0, 0, SYM_MANGLING_C, "x", nullptr, "@x"},
        {w86, "X", INT, SYM_ATTR_EXTERN, 0, 0, SYM_MANGLING_WINDOWS, "x", nullptr, "_x"},
        {lx, "X", INT, SYM_ATTR_EXTERN, 0, 0, SYM_MANGLING_C, nullptr, nullptr, "X"},
        {lx, "X", INT, SH, SYM_STATE_HASALIAS, 0, 0, "my_x", nullptr, "my_x"},
        {lx, "X", INT, SH, 0, 0, SYM_MANGLING_CPP, "x", nullptr, "_Z1x"},
        {lx, "X", INT, SH, 0, 0, SYM_MANGLING_RTLIB, "zv_x", "NS", "zv_x"},
        {lx, "X", INT, SH | SYM_ATTR_RTLIBMANGLE, 0, 0, SYM_MANGLING_RTLIB, "zv_x", "NS", "_ZN2NS4zv_xE"},
        {lx, "X", INT, SH, SYM_STATE_INEXTERNBLOCK, 0, SYM_MANGLING_C, "x", "NS", "x"},
        // namespaced
        {lx, "X", INT, SH, 0, 0, 0, nullptr, "NS", "_ZN2NS2X$E"},
        {lx64, "X", INT, SH, 0, 0, 0, nullptr, "NS", "_ZN2NS2X$E"},
        {dx64, "X", INT, SH, 0, 0, 0, nullptr, "W", "__ZN2NS1V1W2X$E"},
        {lll, "X", INT, SH, 0, 0, 0, nullptr, "NS", "@_ZN2NS1XE"},
        {lx, "X", INT, SH, SYM_STATE_HASALIAS, 0, 0, "xx", "NS", "_ZN2NS2xxE"},
        // RTTI and virtual tables: the owner's nested name
        {lx, "RTTI", INT, SH, SYM_STATE_RTTISYM, 0, 0, nullptr, "T", "_ZTSN1TE"},
        {lx, "VTBL", INT, SH, SYM_STATE_VTABLESYM, 0, 0, nullptr, "U", "_ZTVN2NS1UE"},
        // locals and statics
        {lx, "X", INT, 0, 0, 2, 0, nullptr, nullptr, "X$2"},
        {lx, "X", LNG, SUF, 0, 1, 0, nullptr, nullptr, "X$i$1"},
        {lx, "X", INT, SYM_ATTR_STATIC, 0, 1, 0, nullptr, nullptr, "X$1"},
        {lx, "X", INT, 0, 0, 1, SYM_MANGLING_C, "lx", nullptr, "lx"},
        {lx, "X", INT, 0, 0, 1, 0, nullptr, "NS", "X$1"},   // in a namespace but local: no C++ name
        {lll, "X", INT, 0, 0, 1, SYM_MANGLING_C, "lx", nullptr, "%lx"},
        {lx64, "X", INT, 0, 0, 1, SYM_MANGLING_C, "lx", nullptr, "lx"},
        {l86, "X", INT, 0, 0, 1, 0, nullptr, nullptr, "ebp"},
    };
    for (const VarCase& c : cases) {
        restart(c.at);
        SYMBOL* s = var(c.name, c.dtype, c.attrib, c.in, c.scope);
        // State, mode and alias go in before the name is asked for, since later changes would not
        // reach a cached name.
        s->state |= c.state;
        s->mangling = c.mangling;
        setAlias(s, c.alias);
        EXPECT_EQ(mangle_GetName(s), c.expected) << c.name << " " << c.at.os << "/" << c.at.backend;
        // The result is also stored in the symbol, which is what later calls return.
        EXPECT_STREQ(s->mangled, c.expected);
        // The substitution counter must be back at 0 after a name. Left higher, the next name
        // would number its S_ entries from the wrong start.
        EXPECT_EQ(symCtx.nextSubstId, 0);
    }
}

// Some statics cannot use their own name and get one from the temporary counter. On the C backend
// this is tried with a record type that has a destructor, on the 32-bit assembler with an ordinary
// one, and on the 64-bit assembler with an EXTERN "c" mode. Without that mode the 64-bit assembler
// numbers the name instead, as the next test shows for Z.
TEST_F(Mangle, StaticsThatNeedATemporaryName) {
    // These two live on the stack and are lent to T for a single name, so the pointer in T must be
    // cleared before the World is torn down.
    SYM_UDTEXT ext{};
    SYMBOL dtor{};
    ext.dtor = &dtor;
    struct Case {
        Where at;
        bool withDtor;
        int16_t mangling;
        // Just the start is compared, because the rest comes from a counter whose value depends on
        // what ran before.
        const char* prefix;
    };
    const Case cases[] = {
        {Where{LNX, X64, GCC}, true, 0, "tmp$"},
        {Where{LNX, X86, GAS}, false, 0, "Lt_"},
        {Where{W, X86, GAS, true}, false, 0, "_Lt_"},
        {Where{LNX, X64, GAS64}, false, SYM_MANGLING_C, "Lt_"},
    };
    for (const Case& c : cases) {
        restart(c.at);
        SYMBOL* t = world.get("T");
        SYMBOL* s = var("S", DTYPE_BASE_UDT, SYM_ATTR_STATIC, nullptr, 1);
        s->subtype = t;
        s->mangling = c.mangling;
        if (c.withDtor) t->udt.ext = &ext;
        int64_t before = symCtx.tempCounter;
        std::string name = mangle_GetName(s);
        // Takes the stack object back out of T before the next restart or the teardown drops the
        // type.
        t->udt.ext = nullptr;
        EXPECT_EQ(name.rfind(c.prefix, 0), 0u) << name;
        // One name uses up one temporary, so two such statics cannot collide.
        EXPECT_EQ(symCtx.tempCounter, before + 1);
    }
}

// Locals without an EXTERN mode get a number on LLVM, taken from a counter that runs on across
// modules. Tests run earlier may have advanced it, so the first name supplies the base n and the
// later ones are checked relative to it.
TEST_F(Mangle, NumberedLocalsCountAcrossTheRun) {
    restart(Where{LNX, X64, LLVM});
    std::string first = mangle_GetName(var("X", DTYPE_BASE_INTEGER, 0, nullptr, 1));
    ASSERT_EQ(first.rfind("%X.", 0), 0u) << first;
    // Skips the three characters of %X. and reads the number behind them.
    int64_t n = std::stoll(first.substr(3));
    EXPECT_EQ(mangle_GetName(var("LONGER_NAME", DTYPE_BASE_INTEGER, 0, nullptr, 2)),
              "%LONGER_NAME." + std::to_string(n + 1));
    // The type code i of the suffixed LONG is joined to the name without a $, and the number
    // follows it.
    EXPECT_EQ(mangle_GetName(var("A", DTYPE_BASE_LONG, SYM_ATTR_SUFFIXED, nullptr, 1)),
              "%Ai." + std::to_string(n + 2));
    // a cached name does not count again
    SYMBOL* s = var("Y", DTYPE_BASE_INTEGER, 0, nullptr, 1);
    EXPECT_EQ(mangle_GetName(s), "%Y." + std::to_string(n + 3));
    EXPECT_EQ(mangle_GetName(s), "%Y." + std::to_string(n + 3));
    // nor does a new module reset the counter; the 64-bit assembler shares it
    restart(Where{LNX, X64, GAS64});
    // The numbers n to n + 3 are used up by now, the repeated request for Y having taken none, so
    // the next is n + 4.
    EXPECT_EQ(mangle_GetName(var("Z", DTYPE_BASE_INTEGER, SYM_ATTR_STATIC, nullptr, 1)),
              "Z." + std::to_string(n + 4));
}

// ---- procedures ------------------------------------------------------------------------------

struct ProcCase {
    Where at;
    const char* name;
    int64_t callconv;
    SYM_PROC_FLAGS pattrib;
    // The list must include the instance parameter of a member, since World::proc adds none by
    // itself.
    std::vector<ParamDef> params;
    const char* expected;
    const char* in = nullptr;
    DTYPE dtype = DTYPE_BASE_ANY;
    SYM_ATTR attrib = 0;
    SYM_STATE state = 0;
    int16_t mangling = 0;
    const char* alias = nullptr;
    // -1 means no operator, and the procedure's extension record is then left alone.
    int64_t opid = -1;
    // Key of the World type that the procedure returns, needed where the result is part of the
    // name, as for a cast to U.
    const char* resultSub = nullptr;
};

// Checks calling convention decoration, C++ names and EXTERN modes against each other. The
// convention works around the finished name: F with two LONGs as stdcall is first _Z1Fii, and the
// 32-bit Windows assembler then adds the underscore and the byte count to give __Z1Fii@8. The C
// backend keeps _Z1Fii, leaving decoration to the C compiler.
TEST_F(Mangle, ProcedureNames) {
    // On 32-bit targets other than the C backend, stdcall appends @ and the parameter bytes, and
    // the MS variant leaves the count out. Fastcall puts @ in front in place of the underscore on
    // Win32, Xbox and Cygwin, while on Linux the name stays bare. The 64-bit Windows row has no
    // decoration at all.
    constexpr int64_t STD = SYM_CALLCONV_STDCALL, STDMS = SYM_CALLCONV_STDCALLMS, FAST = SYM_CALLCONV_FASTCALL,
                      CDECL = SYM_CALLCONV_CDECL, THIS = SYM_CALLCONV_THISCALL, PASCAL = SYM_CALLCONV_PASCAL;
    // Overloading makes a global name C++ style, but it does not win over everything: with the
    // runtime-library state or inside an EXTERN block, the overloaded G in NS is still plain G.
    constexpr SYM_PROC_FLAGS OVL = SYM_PROC_FLAGS_OVERLOADED, METHOD = SYM_PROC_FLAGS_METHOD;
    constexpr int64_t BYVAL = SYM_PARAM_MODE_BYVAL, BYREF = SYM_PARAM_MODE_BYREF;
    const ParamDef lng{DTYPE_BASE_LONG, nullptr, BYVAL};
    // The instance parameter is left out of the signature, so a constructor with nothing else ends
    // in Ev, as if it had no parameters.
    const ParamDef self{DTYPE_BASE_UDT, "T", BYREF, SYM_ATTR_INSTANCEPARAM};
    // Two LONGs of 4 bytes each, hence the @8 in the decorated names.
    const std::vector<ParamDef> two{lng, lng};
    // The underscore flag is set by hand to suit each target. The 32-bit Windows-like targets and
    // Darwin have it, the Linux ones and 64-bit Windows do not.
    const Where w86{W, X86, GAS, true}, w86c{W, X86, GCC, true}, w86l{W, X86, LLVM, true}, l86{LNX, X86, GAS},
        lx{LNX, X64, GCC}, lxl{LNX, X64, LLVM}, w64{W, X64, GAS64}, dx64{DAR, X64, GAS64, true}, xb{XB, X86, GAS, true},
        cy{CY, X86, GAS, true}, l86l{LNX, X86, LLVM};
    // Substitutions count from S_, S0_, S1_. In _Z1FRN2NS1UES1_ they are NS, NS::U and the
    // reference to it, so the second parameter is S1_ alone. FOR has no C++ operator code and uses
    // the vendor form v13for: v, the digit 1, then the name with its length 3. In the LLVM rows
    // the byte \x01 tells LLVM to take the name as it stands. A hex escape in a literal runs on
    // over following hex digits, so a new row needs a character such as _ or @ after it.
    const ProcCase cases[] = {
        // decoration
        {w86, "FOO", STD, 0, two, "_FOO@8"},
        {w86c, "FOO", STD, 0, two, "FOO"},
        {w86, "FOO", FAST, 0, two, "@FOO@8"},
        {xb, "FOO", FAST, 0, two, "@FOO@8"},
        {cy, "FOO", FAST, 0, two, "@FOO@8"},
        {w86, "FOO", STDMS, 0, two, "_FOO"},
        {w86, "FOO", CDECL, 0, two, "_FOO"},
        {w86, "FOO", PASCAL, 0, two, "_FOO"},
        {w86, "FOO", THIS, 0, two, "_FOO"},
        {w86, "FOO", STD, 0, {}, "_FOO@0"},
        {l86, "FOO", STD, 0, two, "FOO@8"},
        {l86, "FOO", FAST, 0, two, "FOO"},
        {w64, "FOO", STD, 0, two, "FOO"},
        {dx64, "FOO", CDECL, 0, two, "_FOO"},
        // LLVM: quoted names, \1 on windows-like targets
        {w86l, "FOO", STD, 0, two, "@\"\x01_FOO@8\""},
        {w86l, "FOO", CDECL, 0, two, "@\"\x01_FOO\""},
        {w86l, "FOO", FAST, 0, two, "@\"\x01@FOO@8\""},
        {l86l, "FOO", STD, 0, two, "@\"FOO@8\""},
        {lxl, "FOO", CDECL, 0, two, "@FOO"},
        // C++ style
        {lx, "F", CDECL, OVL, {lng}, "_Z1Fi"},
        {lxl, "F", CDECL, OVL, {lng}, "@_Z1Fi"},
        {lx, "F", CDECL, OVL, {lng, {DTYPE_BASE_ANY, nullptr, SYM_PARAM_MODE_VARARG}}, "_Z1Fiz"},
        {lx, "F", CDECL, OVL, {{DTYPE_BASE_UDT, "U", BYREF}, {DTYPE_BASE_UDT, "U", BYREF}}, "_Z1FRN2NS1UES1_"},
        {lx, "G", CDECL, 0, {}, "_ZN2NS1GEv", "NS"},
        {lx, "G", CDECL, 0, {{DTYPE_BASE_UDT, "U", BYVAL}}, "_ZN2NS1GENS_1UE", "NS"},
        {lx, "H", CDECL, 0, {}, "_ZN2NS1V1W1HEv", "W"},
        {w86, "F", STD, OVL, two, "__Z1Fii@8"},
        {w86c, "F", STD, OVL, two, "_Z1Fii"},
        {w86l, "G", STD, 0, {}, "@\"\x01__ZN2NS1GEv@0\"", "NS"},
        // special members and methods
        {lx, nullptr, CDECL, METHOD | SYM_PROC_FLAGS_CONSTRUCTOR, {self}, "_ZN1TC1Ev", "T"},
        {lx, nullptr, CDECL, METHOD | SYM_PROC_FLAGS_CONSTRUCTOR,
         {self, {dtype_SetConstAt(DTYPE_BASE_UDT, 0), "T", BYREF}}, "_ZN1TC1ERKS_", "T"},
        {lx, nullptr, CDECL, METHOD | SYM_PROC_FLAGS_DESTRUCTOR, {self}, "_ZN1TD1Ev", "T"},
        {lx, nullptr, CDECL, METHOD | SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_DELETINGDTOR, {self}, "_ZN1TD0Ev",
         "T"},
        {lx, "P", CDECL, METHOD | SYM_PROC_FLAGS_PROPERTY, {self}, "_ZN1T8P__get__Ev", "T", DTYPE_BASE_LONG},
        {lx, "P", CDECL, METHOD | SYM_PROC_FLAGS_PROPERTY, {self, lng}, "_ZN1T8P__set__Ei", "T"},
        {lx, "P", CDECL, METHOD | SYM_PROC_FLAGS_PROPERTY, {self}, "P__get__", "T", DTYPE_BASE_LONG, 0,
         SYM_STATE_INEXTERNBLOCK},
        {lx, "M", CDECL, METHOD, {self}, "_ZNK1T1MEv", "T", DTYPE_BASE_ANY, SYM_ATTR_CONST},
        {lx, "M", CDECL, METHOD, {self, {ptr(DTYPE_BASE_UDT), "T", BYVAL}}, "_ZN1T1MEPS_", "T"},
        // operators
        {lx, nullptr, CDECL, METHOD | SYM_PROC_FLAGS_OPERATOR, {self, {DTYPE_BASE_UDT, "T", BYREF}}, "_ZN1TpLERS_",
         "T", DTYPE_BASE_ANY, 0, 0, 0, nullptr, AST_OP_ADD_SELF},
        {lx, nullptr, CDECL, METHOD | SYM_PROC_FLAGS_OPERATOR, {self}, "_ZN1TcviEv", "T", DTYPE_BASE_LONG, 0, 0, 0,
         nullptr, AST_OP_CAST},
        {lx, nullptr, CDECL, METHOD | SYM_PROC_FLAGS_OPERATOR, {self}, "_ZN1TcvN2NS1UEEv", "T", DTYPE_BASE_UDT, 0,
         0, 0, nullptr, AST_OP_CAST, "U"},
        {lx, nullptr, CDECL, METHOD | SYM_PROC_FLAGS_OPERATOR, {self, lng}, "_ZN1Tv13forEi", "T", DTYPE_BASE_ANY, 0,
         0, 0, nullptr, AST_OP_FOR},
        {lx, nullptr, CDECL, SYM_PROC_FLAGS_OPERATOR | OVL,
         {{DTYPE_BASE_UDT, "T", BYREF}, {DTYPE_BASE_UDT, "T", BYREF}}, "_ZplR1TS0_", nullptr, DTYPE_BASE_UDT, 0, 0,
         0, nullptr, AST_OP_ADD},
        {lx, nullptr, CDECL, SYM_PROC_FLAGS_OPERATOR, {{DTYPE_BASE_UDT, "T", BYREF}}, "_Zng", nullptr,
         DTYPE_BASE_UDT, 0, 0, 0, nullptr, AST_OP_NEG},
        // aliases and EXTERN modes
        {lx, "G", CDECL, 0, {}, "_ZN2NS3barEv", "NS", DTYPE_BASE_ANY, 0, SYM_STATE_HASALIAS, 0, "bar"},
        {lx, "G", CDECL, 0, {}, "bar", nullptr, DTYPE_BASE_ANY, 0, SYM_STATE_HASALIAS, 0, "bar"},
        {lx, "FOO", CDECL, 0, {lng}, "_Z3fooi", nullptr, DTYPE_BASE_ANY, 0, 0, SYM_MANGLING_CPP, "foo"},
        {lx, "PUTS", CDECL, 0, {lng}, "puts", nullptr, DTYPE_BASE_ANY, 0, SYM_STATE_INEXTERNBLOCK, SYM_MANGLING_C,
         "puts"},
        {w86, "MSGBOX", STD, 0, two, "_MessageBox@8", nullptr, DTYPE_BASE_ANY, 0, SYM_STATE_INEXTERNBLOCK,
         SYM_MANGLING_WINDOWS, "MessageBox"},
        {w86, "MSGBOX", STDMS, 0, two, "_MessageBox", nullptr, DTYPE_BASE_ANY, 0, SYM_STATE_INEXTERNBLOCK,
         SYM_MANGLING_WINDOWS_MS, "MessageBox"},
        {lx, "PRINT", CDECL, OVL, {lng}, "zv_print", "NS", DTYPE_BASE_ANY, 0, 0, SYM_MANGLING_RTLIB, "zv_print"},
        {lx, "PRINT", CDECL, OVL, {lng}, "_ZN2NS8zv_printEi", "NS", DTYPE_BASE_ANY, SYM_ATTR_RTLIBMANGLE, 0,
         SYM_MANGLING_RTLIB, "zv_print"},
        {lx, "PRINT", CDECL, OVL, {lng}, "_ZN2NS5PRINTEi", "NS", DTYPE_BASE_ANY, 0, 0, SYM_MANGLING_CPP},
        {lx, "G", CDECL, OVL, {lng}, "G", "NS", DTYPE_BASE_ANY, 0, SYM_STATE_RTLPROC},
        {lx, "G", CDECL, OVL, {lng}, "G", "NS", DTYPE_BASE_ANY, 0, SYM_STATE_INEXTERNBLOCK},
    };
    for (const ProcCase& c : cases) {
        restart(c.at);
        // World::proc sets cdecl and no alias, so the row's convention, state, mode and alias are
        // written over that before the name is first asked for.
        SYMBOL* p = world.proc(container(c.in), c.params, c.name, c.dtype, c.pattrib);
        p->attrib |= c.attrib;
        p->state |= c.state;
        p->mangling = c.mangling;
        p->proc.callconv = c.callconv;
        p->subtype = container(c.resultSub);
        setAlias(p, c.alias);
        // The operator id sits in the extension record rather than in the symbol itself, and the
        // mangler picks the operator code from it, such as pL for ADD_SELF.
        if (c.opid >= 0) sym_ProcGetExt(p)->opid = c.opid;
        EXPECT_EQ(mangle_GetName(p), c.expected) << (c.name ? c.name : "-") << " " << c.at.os << "/" << c.at.backend;
        EXPECT_EQ(symCtx.nextSubstId, 0);
    }
}

// ---- types and other classes -----------------------------------------------------------------

TEST_F(Mangle, TypeAndNamespaceNames) {
    // A type or namespace at the top level is just its length and name, while a nested one is
    // wrapped in N...E. In N1T1EE the first E is the enum's own name and the second closes the
    // nesting. V2NS is merely the World's key for the namespace NS2. Ali is named by its alias,
    // and the global namespace gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"T", "1T"},          {"NS", "2NS"},       {"U", "N2NS1UE"},  {"W", "N2NS1V1WE"},
        {"V2NS", "N2NS3NS2E"}, {"E", "N1T1EE"},     {"FR", "2FR"},     {"Ali", "3ali"},
        {"GLOBAL", ""},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(mangle_GetName(world.get(key)), expected) << key;
        EXPECT_EQ(symCtx.nextSubstId, 0);
    }
}

// A constant stands for the classes that are not mangled. Its name is empty until it has an alias,
// and the alias then shows at once because the earlier empty answer was not stored.
TEST_F(Mangle, OtherClassesGiveTheirAliasUncached) {
    SYMBOL* c = sym_AddConst("K", DTYPE_BASE_LONG, nullptr, sym_ConstValInt(1), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(mangle_GetName(c), "");
    setAlias(c, "k_alias");
    EXPECT_EQ(mangle_GetName(c), "k_alias");
    EXPECT_EQ(c->mangled, nullptr);
    EXPECT_EQ(mangle_GetName(nullptr), "");
}

TEST_F(Mangle, NamesAreFixedAtFirstUse) {
    SYMBOL* p = world.proc(world.get("NS"), {}, "G");
    EXPECT_EQ(mangle_GetName(p), "_ZN2NS1GEv");
    setAlias(p, "other");
    p->state |= SYM_STATE_HASALIAS;
    // A name worked out now would end in Ei rather than Ev and use the alias, but the stored one
    // is returned unchanged.
    world.param(p, {DTYPE_BASE_LONG, nullptr, SYM_PARAM_MODE_BYVAL});
    EXPECT_EQ(mangle_GetName(p), "_ZN2NS1GEv");
    SYMBOL* v = var("X", DTYPE_BASE_INTEGER, SYM_ATTR_SHARED, nullptr);
    EXPECT_EQ(mangle_GetName(v), "X$");
    // Without the stored name, the suffix would turn this into X$l$.
    v->attrib |= SYM_ATTR_SUFFIXED;
    EXPECT_EQ(mangle_GetName(v), "X$");
    // Setting a name explicitly is the way to replace one that is already stored.
    mangle_SetName(v, "renamed");
    EXPECT_EQ(mangle_GetName(v), "renamed");
}

// The replacement needs both the C backend and the QB or deprecated dialect. A.B then becomes A$B,
// and the last $ in A$B$ is the usual ending of a module-level variable. The other rows change one
// of the two conditions and keep the period.
TEST_F(Mangle, PeriodsBecomeDollarsOnTheCBackendOnly) {
    struct Case {
        Where at;
        const char* expected;
    };
    const Case cases[] = {
        {Where{LNX, X64, GCC, false, DIALECT_QB}, "A$B$"},
        {Where{LNX, X64, GCC, false, DIALECT_DEPRECATED}, "A$B$"},
        {Where{LNX, X64, GCC, false, DIALECT_ZV}, "A.B$"},
        {Where{LNX, X64, LLVM, false, DIALECT_QB}, "@A.B"},
        {Where{LNX, X64, GAS64, false, DIALECT_QB}, "A.B$"},
    };
    for (const Case& c : cases) {
        restart(c.at);
        EXPECT_EQ(mangle_GetName(var("A.B", DTYPE_BASE_INTEGER, SYM_ATTR_SHARED, nullptr)), c.expected);
    }
    restart(Where{LNX, X64, GCC, false, DIALECT_QB});
    SYMBOL* t = world.udt("R.S");
    // The replacement works on type names too. It swaps one character for another, so the length
    // prefix stays 3.
    EXPECT_EQ(mangle_GetName(t), "3R$S");
}

// Names the Intel-syntax assembler reads as registers or operator words get
// a "$" on the C backend: gcc copies them into its assembler output.
TEST_F(Mangle, RegisterLikeNamesAreDecoratedForTheAssembler) {
    // Upper and lower case count alike. Several entries sit on the upper edge of a register range:
    // R15, XMM and YMM 31, MM7, CR15 and K7.
    const char* reserved[] = {"DX", "ax", "R8", "r15d", "R10W", "r11b", "XMM0", "ymm31", "ZMM16", "mm7", "CR15",
                              "dr0", "K7", "BND3", "TMM0", "ST", "CS", "RIP", "SIL", "EQ", "DWORD", "OFFSET", "FLAT"};
    // Near misses that must stay undecorated: numbers one past a range such as R16, XMM32, MM8, K8
    // and CR16, the suffix L in R8L, the leading zero in XMM01, and extra characters as in EAXX.
    // ST is reserved, but ST0 is not.
    const char* plain[] = {"DX1", "R8L", "R16", "R1", "XMM32", "MM8", "K8", "ST0", "PTR", "EAXX", "CR16", "R100", "XMM01"};
    for (const char* name : reserved) EXPECT_TRUE(mangle_IntelAsmReservesName(name)) << name;
    for (const char* name : plain) EXPECT_FALSE(mangle_IntelAsmReservesName(name)) << name;

    EXPECT_EQ(mangle_GetName(world.proc(nullptr, {}, "DX")), "DX$");
    SYMBOL* aliased = world.proc(nullptr, {}, "F");
    aliased->state |= SYM_STATE_HASALIAS;
    setAlias(aliased, "si");
    // An alias is checked as well, so even a name given explicitly gets the $ when it matches a
    // register.
    EXPECT_EQ(mangle_GetName(aliased), "si$");
    // One $ is enough: this is the ending X$ has as a module-level variable, and it is not doubled
    // for the register name.
    EXPECT_EQ(mangle_GetName(var("AX", DTYPE_BASE_INTEGER, SYM_ATTR_EXTERN, nullptr)), "AX$");

    // AT&T syntax marks registers itself; other CPU families have other registers
    core_SetOption(CORE_OPT_ASMSYNTAX, 1);
    EXPECT_FALSE(mangle_IntelAsmReservesName("DX"));
    // Back to Intel syntax before the next check, so that its result can come from the CPU family
    // and not from a leftover option.
    core_SetOption(CORE_OPT_ASMSYNTAX, 0);
    restart(Where{LNX, TARGET_CPU_AARCH64, GCC});
    EXPECT_FALSE(mangle_IntelAsmReservesName("DX"));
}

TEST_F(Mangle, CppStyleAndUnderscorePrefix) {
    SYMBOL* global = world.proc(nullptr, {}, "GP");
    SYMBOL* overloaded = world.proc(nullptr, {}, "OP", DTYPE_BASE_ANY, SYM_PROC_FLAGS_OVERLOADED);
    SYMBOL* member = world.proc(world.get("T"), {}, "MP");
    EXPECT_FALSE(mangle_UsesCppMangling(global));
    EXPECT_TRUE(mangle_UsesCppMangling(overloaded));
    // Being declared inside a type is enough, although MP has neither the method nor the
    // overloaded flag.
    EXPECT_TRUE(mangle_UsesCppMangling(member));
    EXPECT_FALSE(mangle_UsesCppMangling(world.get("T")));
    // U is nested in NS and counts as C++ style, while T at the top level does not.
    EXPECT_TRUE(mangle_UsesCppMangling(world.get("U")));
    global->mangling = SYM_MANGLING_CPP;
    global->state |= SYM_STATE_RTLPROC;
    EXPECT_TRUE(mangle_UsesCppMangling(global));   // "c++" comes first
    // The EXTERN block state turns C++ naming off for a member, whereas the C++ mode above wins
    // over the runtime-library state.
    member->state |= SYM_STATE_INEXTERNBLOCK;
    EXPECT_FALSE(mangle_UsesCppMangling(member));
    // overloads and variables: only procedures count as overloaded
    SYMBOL* v = var("V", DTYPE_BASE_INTEGER, SYM_ATTR_SHARED, nullptr);
    v->pattrib = SYM_PROC_FLAGS_OVERLOADED;
    EXPECT_FALSE(mangle_UsesCppMangling(v));

    // The mangler writes the underscore when the setting is on and the backend is not C. With the
    // C backend the C compiler adds it on this target, and a second one would break linking.
    const std::pair<Where, bool> prefixes[] = {
        {Where{W, X86, GCC, true}, false},  {Where{W, X86, GAS, true}, true}, {Where{W, X86, LLVM, true}, true},
        {Where{LNX, X64, GAS64, false}, false},
    };
    for (const auto& [at, expected] : prefixes) {
        restart(at);
        EXPECT_EQ(mangle_UnderscorePrefix(), expected);
    }
}

// Debug names are mostly readable ones. A procedure with a C++ name keeps its mangled form, but
// the nested type V is plain V, without path or length.
TEST_F(Mangle, DebugNames) {
    SYMBOL* member = world.proc(world.get("NS"), {}, "G");
    SYMBOL* plain = world.proc(nullptr, {}, "PLAIN");
    // A nested type shows its alias if it has one, whereas Ali at the top level shows its own
    // name, ALI.
    setAlias(world.get("U"), "u_alias");
    SYMBOL* desc = world.udt("DESC$1");
    // The descriptor attribute makes a top-level type use its alias, falling back to its name when
    // there is none, as for DESC$2.
    desc->attrib |= SYM_ATTR_DESCRIPTOR;
    setAlias(desc, "ZVARRAY$1");
    SYMBOL* descNoAlias = world.udt("DESC$2");
    descNoAlias->attrib |= SYM_ATTR_DESCRIPTOR;
    const std::pair<SYMBOL*, const char*> cases[] = {
        {member, "_ZN2NS1GEv"}, {plain, "PLAIN"},           {world.get("U"), "u_alias"},
        {world.get("V"), "V"},  {world.get("T"), "T"},      {world.get("Ali"), "ALI"},
        {desc, "ZVARRAY$1"},    {descNoAlias, "DESC$2"},    {world.get("NS"), "NS"},
    };
    for (const auto& [sym, expected] : cases) EXPECT_EQ(mangle_GetDebugName(sym), expected) << sym->name;
    EXPECT_EQ(mangle_GetDebugName(nullptr), "");
}

}  // namespace
