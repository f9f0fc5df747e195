// The C file of a module as text: the preamble, the prototypes of the
// procedures the module uses, module variables, the float-to-integer
// routines, static initialisers and the compile-time information.
#include <filesystem>

#include "backend/c/cgen_fixture.hpp"
#include "core/file.hpp"
#include "harness/proc.hpp"

namespace {

using cgentest::CgenTest;
using cgentest::lf;

// Drives the C backend the way a compilation does: a test starts a module with cgen_BeginModule,
// adds symbols, procedures, initialisers or flags, and finish() ends the module and reads the
// written file back as text. The symbol table, coreEnv and cgenCtx are shared state, so what a
// test puts into them before finish() decides what the file holds. Most checks search the text for
// exact fragments, and several then hand the file to gcc, which catches fragments that look right
// but do not compile together. The text below is the expected head for a 64-bit target, with plain
// line feeds, as finish() returns it by default.
const char* const kPreamble =
    "typedef   signed char       int8;\n"
    "typedef unsigned char      uint8;\n"
    "typedef   signed short      int16;\n"
    "typedef unsigned short     uint16;\n"
    "typedef   signed int        int32;\n"
    "typedef unsigned int       uint32;\n"
    "typedef   signed long long  int64;\n"
    "typedef unsigned long long uint64;\n"
    "typedef struct { char *data; int64 len; int64 size; } ZVSTRING;\n"
    "typedef int8 boolean;\n"
    "#pragma GCC diagnostic ignored \"-Wpragmas\"\n"
    "#pragma GCC diagnostic ignored \"-Wunknown-warning-option\"\n"
    "#pragma GCC diagnostic ignored \"-Winfinite-recursion\"\n"
    "#pragma GCC diagnostic ignored \"-Wtautological-compare\"\n"
    "#pragma GCC diagnostic ignored \"-Wbuiltin-declaration-mismatch\"\n"
    "#pragma GCC diagnostic ignored \"-Wstringop-overflow\"\n"
    "#pragma GCC diagnostic ignored \"-Walloc-size-larger-than=\"\n";

// A module written to a file: BeginOutput, what the test adds, FinishOutput.
class CgenModuleTest : public CgenTest {
protected:
    // The base fixture comes up first, because this method changes state that it sets up. The
    // section reset lets cgen_BeginModule start with no section left open, and the fresh directory
    // keeps one test from reading a file that another one wrote.
    void SetUp() override {
        CgenTest::SetUp();
        cgen_ResetSections();
        dir = harness::makeTempDir("cgenmod");
        coreEnv.outFileName = dir + "/m.c";
        coreEnv.fileName = "m.bas";
    }
    // The directory goes before the base class tears down, in the reverse of the order in SetUp.
    void TearDown() override {
        harness::removeTree(dir);
        CgenTest::TearDown();
    }
    // Nothing can be checked before cgen_EndModule, which completes the output file. Call it once
    // for each cgen_BeginModule. With crlf set the bytes come back as written, otherwise lf()
    // brings them to the line ends used in the expected strings. A failed read is reported with
    // EXPECT, since the ASSERT macros return void and cannot stand in a method that returns a
    // string.
    std::string finish(bool crlf = false) {
        cgen_EndModule();
        bool ok = false;
        std::string text = harness::readFile(coreEnv.outFileName, &ok);
        EXPECT_TRUE(ok);
        return crlf ? text : lf(text);
    }
    // gcc's own checks of a finished module (with -Wall, as the driver runs it)
    void expectGccAccepts(const std::string& file) {
        // Without a gcc on the machine the check passes silently, so a test must not rely on it
        // alone and needs its own text comparisons. It runs with the compiler's default target,
        // which is why the tests that restart for a 32-bit target do not call it.
        const std::string gcc = cgentest::findGcc();
        if (gcc.empty()) return;
        // -S stops after compiling, so nothing has to link and undefined externals do no harm.
        // -nostdinc holds the module to its own typedefs. -Wno-unused follows -Wall because the
        // modules declare static procedures and variables that nothing uses, and -Werror turns
        // each remaining warning into a failing exit code.
        harness::RunResult r = harness::run({gcc, "-S", "-nostdlib", "-nostdinc", "-Wall", "-Wno-unused", "-Werror",
                                             "-o", "/dev/null", file},
                                            dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    // Set in SetUp and removed in TearDown. A test that writes a second module gives it another
    // name in here.
    std::string dir;
};

// The whole file is compared, not a fragment, so a single extra line or blank at either end fails.
TEST_F(CgenModuleTest, AnEmptyModuleIsThePreamble) {
    ASSERT_TRUE(cgen_BeginModule());
    const std::string text = finish(true);
    std::string want;
    // Puts a carriage return before each line feed: "int8;\n" becomes "int8;\r\n". The raw text
    // from finish(true) must match this byte for byte.
    for (const char* c = kPreamble; *c; ++c) {
        if (*c == '\n') want += '\r';
        want += *c;
    }
    EXPECT_EQ(text, want) << "every line ends in CR LF";
}

// Two modules run in one test without a restart in between, so sections, flags and counters left
// by the first would show up in the second.
TEST_F(CgenModuleTest, NothingOfOneModuleReachesTheNext) {
    ASSERT_TRUE(cgen_BeginModule());
    SYMBOL* p = symtest::addProc({"FIRST"}, {});
    cgen_OpenProc(p, nullptr);
    cgen_Comment("first module");
    cgen_CloseProc(p, nullptr, nullptr);
    cgen_StaticAssert("1");
    // Proves that the comment does reach the first file. Without this the second half could pass
    // merely because nothing had been written at all.
    EXPECT_NE(finish().find("first module"), std::string::npos);
    coreEnv.outFileName = dir + "/second.c";
    ASSERT_TRUE(cgen_BeginModule());
    // Full equality also covers the static assertion: neither its macro nor its line may appear,
    // and FIRST, which is still in the symbol table, must leave no trace.
    EXPECT_EQ(finish(), kPreamble);
}

TEST_F(CgenModuleTest, Win32StdcallNamesAndExports) {
    // The target changes after SetUp has run, so the section reset and the output name are
    // repeated before the module begins.
    restart(symtest::FullTarget{TARGET_OS_WIN32, TARGET_CPU_686});
    cgen_ResetSections();
    coreEnv.outFileName = dir + "/m.c";
    ASSERT_TRUE(cgen_BeginModule());
    core_SetOption(CORE_OPT_EXPORT, -1);
    coreEnv.symbolUnderscore = true;  // as the core sets it for 32-bit win32
    // The two LONG parameters take 4 bytes each, and their sum of 8 is the number in the "@8"
    // suffix that stdcall names carry on 32-bit Windows.
    SYMBOL* p = symtest::addProc({"FOO", DTYPE_BASE_LONG, nullptr, 0, SYM_CALLCONV_STDCALL, SYM_ATTR_EXPORT},
                                 {{DTYPE_BASE_LONG}, {DTYPE_BASE_LONG}});
    ASSERT_NE(p, nullptr);
    // The accessed mark is what earns a procedure its prototype in the head of the file.
    p->state |= SYM_STATE_ACCESSED;
    const std::string n = mangle_GetName(p);
    cgen_OpenProc(p, nullptr);
    cgen_CloseProc(p, nullptr, nullptr);
    const std::string text = finish();
    const std::string proto = "int32 __stdcall " + n + "( int32, int32 ) asm(\"_" + n + "@8\");\n";
    // the prototype with the assembler name stands in the head and before the definition
    EXPECT_NE(text.find(proto), std::string::npos) << text;
    EXPECT_NE(text.find("\n\n" + proto + "int32 __stdcall " + n + "( int32, int32 )\n{\n}\n"), std::string::npos)
        << text;
    // The directive passes through two readers, hence the stacked backslashes. The file holds \\\"
    // around the name; the C compiler turns that into \", and the assembler turns \" into a plain
    // quote, so the linker reads -export:"FOO@8" for a procedure named FOO. The exported name has
    // no leading underscore, unlike the assembler name in the prototype. The closing .text line
    // leaves the .drectve section again, so that later code does not land in it.
    EXPECT_NE(text.find("\n__asm__( \n\t\".section .drectve\\n\"\n\t\"\\t.ascii \\\" -export:\\\\\\\"" + n +
                        "@8\\\\\\\"\\\"\\n\"\n);\n__asm__( \".text\" );\n"),
              std::string::npos)
        << text;
    // Both settings live in the shared core state and are put back for whatever runs next.
    core_SetOption(CORE_OPT_EXPORT, 0);
    coreEnv.symbolUnderscore = false;
}

// The length and size fields follow the pointer width: three 8-byte fields make 24 bytes on a
// 64-bit target, three 4-byte fields make 12 here.
TEST_F(CgenModuleTest, ThirtyTwoBitTargetsHaveNarrowStringLengths) {
    restart(symtest::FullTarget{TARGET_OS_LINUX, TARGET_CPU_686});
    cgen_ResetSections();
    coreEnv.outFileName = dir + "/m.c";
    ASSERT_TRUE(cgen_BeginModule());
    EXPECT_NE(finish().find("typedef struct { char *data; int32 len; int32 size; } ZVSTRING;\n"), std::string::npos);
}

TEST_F(CgenModuleTest, UsedProceduresGetPrototypes) {
    ASSERT_TRUE(cgen_BeginModule());
    // One procedure for each shape of prototype: by-reference and by-value parameters with no
    // result, an empty parameter list with private linkage, and a variable argument list.
    SYMBOL* print = symtest::addProc({"zv_PrintString"}, {{DTYPE_BASE_LONG},
                                                          {DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF},
                                                          {DTYPE_BASE_LONG}});
    SYMBOL* unused = symtest::addProc({"zv_Unused"}, {{DTYPE_BASE_LONG}});
    SYMBOL* priv = symtest::addProc({"helper", DTYPE_BASE_DOUBLE, nullptr, 0, SYM_CALLCONV_CDECL, SYM_ATTR_PRIVATE}, {});
    SYMBOL* var = symtest::addProc({"va", DTYPE_BASE_LONG}, {{DTYPE_BASE_LONG}, {DTYPE_BASE_ANY, SYM_PARAM_MODE_VARARG}});
    ASSERT_TRUE(print && unused && priv && var);
    // Only these three are marked; zv_Unused differs from them in nothing that matters except the
    // missing mark.
    print->state |= SYM_STATE_ACCESSED;
    priv->state |= SYM_STATE_ACCESSED;
    var->state |= SYM_STATE_ACCESSED;
    const std::string text = finish();
    EXPECT_NE(text.find("void " + mangle_GetName(print) + "( int32, ZVSTRING*, int32 );\n"), std::string::npos) << text;
    // An empty list is written as ( void ), because in C before C23 empty parentheses leave the
    // arguments unchecked.
    EXPECT_NE(text.find("static double " + mangle_GetName(priv) + "( void );\n"), std::string::npos) << text;
    EXPECT_NE(text.find("int32 " + mangle_GetName(var) + "( int32, ... );\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(mangle_GetName(unused)), std::string::npos) << "an unused procedure gets none";
    // The private procedure is declared static without a definition, which gcc reports under its
    // unused warnings, so this passes only with -Wno-unused.
    expectGccAccepts(coreEnv.outFileName);
}

// The unsigned 64-bit rounding routine from SINGLE: negative values wrap
// through int64, values up to 2^64 convert as they are, anything else is 2^63.
const char* const kF2UL =
    "static inline uint64 zv_F2UL( float value ) { float r = __builtin_nearbyintf( value ); "
    "return r >= -9223372036854775808.0 && r < 9223372036854775808.0 ? (uint64)(int64)r : "
    "r >= 9223372036854775808.0 && r < 18446744073709551616.0 ? (uint64)r : 9223372036854775808ull; }\n";

TEST_F(CgenModuleTest, ModuleVariablesAndFloatRoutines) {
    ASSERT_TRUE(cgen_BeginModule());
    // Bounds are inclusive, so the element count is upper - lower + 1: 1 to 3 gives [3] and 0 to 4
    // gives [5].
    SYM_DIMENSION dims[2] = {{1, 3}, {0, 4}};
    var("GRID", DTYPE_BASE_LONG, nullptr, 2, dims);
    sym_AddVariable("TITLE", nullptr, DTYPE_BASE_FIXSTRING, nullptr, 10, 0, nullptr, SYM_ATTR_SHARED, 0);
    var("PUB", DTYPE_BASE_DOUBLE, nullptr, 0, nullptr, SYM_ATTR_SHARED | SYM_ATTR_PUBLIC);
    SYMBOL* ext = var("EXT", DTYPE_BASE_LONG, nullptr, 0, nullptr, SYM_ATTR_SHARED | SYM_ATTR_EXTERN);
    var("UNUSEDEXT", DTYPE_BASE_LONG, nullptr, 0, nullptr, SYM_ATTR_SHARED | SYM_ATTR_EXTERN);
    var("COM", DTYPE_BASE_LONG, nullptr, 0, nullptr, SYM_ATTR_SHARED | SYM_ATTR_COMMON);
    // An extern variable needs the accessed mark to be declared; UNUSEDEXT stays without it.
    ext->state |= SYM_STATE_ACCESSED;
    // The flags stand in for conversions met in procedure bodies: each one asks for its routine at
    // the end of the module. F2I is left clear so that its absence can be checked below.
    cgenCtx.flags |= CGEN_FLAG_D2I | CGEN_FLAG_F2UL;
    const std::string text = finish();
    EXPECT_NE(text.find("int32 GRID$[3][5];\n"), std::string::npos) << text;
    EXPECT_NE(text.find("uint8 TITLE$[10];\n"), std::string::npos) << text;
    // public and common variables: an extern declaration, later their definition
    const size_t pubExtern = text.find("extern double PUB$;\n");
    // The leading line feed matters: without it the search would also hit the tail of "extern
    // double PUB$;" and report the declaration as the definition.
    const size_t pubDef = text.find("\ndouble PUB$;\n");
    EXPECT_NE(pubExtern, std::string::npos) << text;
    EXPECT_NE(pubDef, std::string::npos) << text;
    EXPECT_LT(pubExtern, pubDef);
    // The common attribute lets several modules define the same variable and has the linker merge
    // them into one.
    EXPECT_NE(text.find("int32 COM$ __attribute__((common));\n"), std::string::npos) << text;
    EXPECT_NE(text.find("extern int32 EXT$;\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("UNUSEDEXT"), std::string::npos) << "an EXTERN nothing uses";
    // rounded, and defined for every value: out of range gives the most
    // negative value, as constant folding does
    EXPECT_NE(text.find(kF2UL), std::string::npos) << text;
    // The upper bound is strict because 2147483648 is one more than an int32 holds. A NaN fails
    // both comparisons and so takes the fallback value too, and the cast is never reached with a
    // value it could not represent. Example: 2.5 rounds to 2 in the default ties-to-even mode,
    // while 3e9 gives -2147483648.
    EXPECT_NE(text.find("static inline int32 zv_D2I( double value ) { double r = __builtin_nearbyint( value ); "
                        "return r >= -2147483648.0 && r < 2147483648.0 ? (int32)r : (-2147483647-1); }\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("zv_F2I"), std::string::npos);
}

TEST_F(CgenModuleTest, X86WritesRoundingRoutinesInAssembler) {
    restart(symtest::FullTarget{TARGET_OS_LINUX, TARGET_CPU_686});
    cgen_ResetSections();
    coreEnv.outFileName = dir + "/m.c";
    ASSERT_TRUE(cgen_BeginModule());
    cgenCtx.flags |= CGEN_FLAG_F2I | CGEN_FLAG_F2UL;
    const std::string text = finish();
    // fistp rounds in the current x87 mode and pops the value that fld pushed, so the register
    // stack is level again. For a value out of range it stores the most negative int32, which
    // agrees with the C form used on other targets.
    EXPECT_NE(text.find("\nstatic inline int32 zv_F2I( float value )\n{\n\tvolatile int32 result;\n\t__asm__(\n"
                        "\t\t\"fld %1;\"\n\t\t\"fistp %0;\"\n\t\t:\"=m\" (result)\n\t\t:\"m\" (value)\n\t\t:\"st\"\n"
                        "\t);\n\treturn result;\n}\n"),
              std::string::npos)
        << text;
    // The unsigned 64-bit routine keeps its C form here, as fistp stores signed integers only.
    EXPECT_NE(text.find(kF2UL), std::string::npos) << text;
}

TEST_F(CgenModuleTest, StaticInitialisers) {
    ASSERT_TRUE(cgen_BeginModule());
    SYMBOL* rec = sym_AddStruct(nullptr, nullptr, nullptr, "PT", nullptr, false, 0, true, 0, 0);
    symtest::addFields(rec, {{"X", DTYPE_BASE_LONG}, {"Y", DTYPE_BASE_DOUBLE}, {"OK", DTYPE_BASE_BOOLEAN},
                             {"NAME", DTYPE_BASE_ZSTRING, 0, nullptr, 4}});
    sym_EndStruct(rec, true);
    SYMBOL* p = var("P", DTYPE_BASE_UDT, rec);
    SYMBOL* fx = sym_UdtFirstField(rec);
    SYMBOL* fy = sym_UdtNextField(fx);
    SYMBOL* fok = sym_UdtNextField(fy);
    // Makes sure that NAME follows OK, since the initialisers below go by position and the text
    // would otherwise have no member to land in.
    ASSERT_NE(sym_UdtNextField(fok), nullptr);
    // Each initialiser is bracketed by cgen_InitBegin and cgen_InitEnd, with a group for the
    // record inside. The values must come in member order, because the output is a plain C list
    // without designators.
    cgen_InitBegin(p);
    cgen_InitGroupOpen(p, 0);
    cgen_InitInt(fx, 1);
    cgen_InitFloat(fy, 2.5);
    // True arrives as -1 but is written as (boolean)1, the value a C truth test yields.
    cgen_InitInt(fok, -1);
    // The first argument limits the characters: 3 of the 6 are kept, so "abc" and its terminator
    // exactly fill the 4 bytes of NAME.
    cgen_InitZString(3, "abcdef", 6);
    cgen_InitGroupClose();
    cgen_InitEnd(p);
    SYMBOL* n = var("N", DTYPE_BASE_LONG);
    cgen_InitBegin(n);
    cgen_InitInt(n, 7);
    cgen_InitEnd(n);
    SYMBOL* e = var("E", DTYPE_BASE_UDT, rec);
    cgen_InitBegin(e);
    // A group without values still prints its braces, and C then zeroes all members.
    cgen_InitGroupOpen(e, 0);
    cgen_InitGroupClose();
    cgen_InitEnd(e);
    // The length is in bytes: 16 bytes of 4-byte characters make uint32[4].
    SYMBOL* w = sym_AddVariable("W", nullptr, DTYPE_BASE_WSTRING, nullptr, 16, 0, nullptr, SYM_ATTR_SHARED, 0);
    cgen_InitBegin(w);
    // Written as single character constants, so the apostrophe has to be escaped or it would end
    // its constant early. Three values for four elements leave the last one zero, which ends the
    // string.
    cgen_InitWString(3, U"a'b", 3);
    cgen_InitEnd(w);
    SYMBOL* ptr = var("PP", dtype_Make(DTYPE_BASE_LONG, 1));
    cgen_InitBegin(ptr);
    // N is defined earlier in the file, so &N$ refers to a name C already knows. An offset of 0
    // adds nothing to the address.
    cgen_InitAddress(ptr, n, 0);
    cgen_InitEnd(ptr);
    const std::string text = finish();
    EXPECT_NE(text.find("struct $2PT P$ = { 1, 0x1.4p+1, (boolean)1, \"abc\" };\n"), std::string::npos) << text;
    EXPECT_NE(text.find("int32 N$ = 7;\n"), std::string::npos) << text;
    EXPECT_NE(text.find("struct $2PT E$ = {  };\n"), std::string::npos) << text;
    EXPECT_NE(text.find("uint32 W$[4] = { L'a', L'\\x00000027', L'b' };\n"), std::string::npos) << text;
    EXPECT_NE(text.find("int32* PP$ = &N$;\n"), std::string::npos) << text;
    expectGccAccepts(coreEnv.outFileName);
}

// A record with a field of each kind around an anonymous union.
SYMBOL* recordWithAnonUnion(const char* name, bool textFirst) {
    // textFirst picks where S goes: as the first member of the union, or in the record behind it.
    SYMBOL* rec = sym_AddStruct(nullptr, nullptr, nullptr, name, nullptr, false, 0, true, 0, 0);
    SYMBOL* u = sym_AddStruct(&rec->udt.members, nullptr, rec, nullptr, nullptr, true, 0, false, 0, 0);
    SYM_DIMENSION three{0, 2};
    if (textFirst) sym_AddField(u, "S", 0, nullptr, DTYPE_BASE_ZSTRING, nullptr, 8, 0, 0);
    sym_AddField(u, "A", 1, &three, DTYPE_BASE_LONG, nullptr, 0, 0, 0);
    sym_AddField(u, "D", 0, nullptr, DTYPE_BASE_DOUBLE, nullptr, 0, 0, 0);
    // The union is finished before it is inserted into the record, and S is added after that,
    // which places S behind the union.
    sym_EndStruct(u, false);
    sym_InsertAnonUdt(rec, u);
    if (!textFirst) sym_AddField(rec, "S", 0, nullptr, DTYPE_BASE_ZSTRING, nullptr, 8, 0, 0);
    sym_EndStruct(rec, true);
    return rec;
}

TEST_F(CgenModuleTest, StaticInitialisersBraceAnonymousBlocks) {
    ASSERT_TRUE(cgen_BeginModule());
    // an array in the union, then a text after it: the union's braces close
    // before the text, and the array's elements open none of their own
    SYMBOL* after = recordWithAnonUnion("AFTER", false);
    // A is looked up through the record although it belongs to the union, since members of an
    // anonymous union are reached by their plain names.
    SYMBOL* a = symtest::fieldNamed(after, "A");
    SYMBOL* t1 = var("T1", DTYPE_BASE_UDT, after);
    cgen_InitBegin(t1);
    // Only two groups are opened, one for the record and one for the array, yet the expected text
    // has three levels of braces: the backend adds the union's own pair when it meets a member
    // inside it.
    cgen_InitGroupOpen(t1, 0);
    cgen_InitGroupOpen(a, 1);
    for (int64_t i = 1; i <= 3; ++i) cgen_InitInt(a, i);
    cgen_InitGroupClose();
    cgen_InitZString(7, "hi", 2);
    cgen_InitGroupClose();
    cgen_InitEnd(t1);
    // a text as the union's first member stands in the union's braces
    SYMBOL* first = recordWithAnonUnion("FIRST", true);
    SYMBOL* t2 = var("T2", DTYPE_BASE_UDT, first);
    cgen_InitBegin(t2);
    cgen_InitGroupOpen(t2, 0);
    cgen_InitZString(7, "yo", 2);
    cgen_InitGroupClose();
    cgen_InitEnd(t2);
    const std::string text = finish();
    EXPECT_NE(text.find("struct $5AFTER T1$ = { { { 1, 2, 3 } }, \"hi\" };\n"), std::string::npos) << text;
    // An undesignated C initialiser sets a union's first member, so the text can stand there
    // without naming S.
    EXPECT_NE(text.find("struct $5FIRST T2$ = { { \"yo\" } };\n"), std::string::npos) << text;
    expectGccAccepts(coreEnv.outFileName);
}

TEST_F(CgenModuleTest, CompileTimeInformationIsOneArrayInItsSection) {
    ASSERT_TRUE(cgen_BeginModule());
    cgen_CtInfoBegin();
    cgen_CtInfoText("-l");
    // The leading digit is deliberate. Texts are separated by a zero byte, and C reads up to three
    // octal digits after a backslash: a short \0 followed by 5 would become the single byte \05.
    // Written in full as \000, the escape ends before the 5.
    cgen_CtInfoText("5lib");
    cgen_CtInfoEnd();
    const std::string text = finish();
    EXPECT_NE(text.find("\n\nstatic const char __attribute__((used, section(\".zvctinf\"))) __zvctinf[] = "
                        "\"-l\\0005lib\";\n"),
              std::string::npos)
        << text;
}

TEST_F(CgenModuleTest, RecordsComeBeforeTheirUsersWithTheirChecks) {
    ASSERT_TRUE(cgen_BeginModule());
    SYMBOL* node = sym_AddStruct(nullptr, nullptr, nullptr, "NODE", nullptr, false, 0, true, 0, 0);
    symtest::addFields(node, {{"V", DTYPE_BASE_LONG}});
    // The record points to itself before it is complete, so the output needs the line that
    // declares the tag ahead of the body.
    SYMBOL* self = sym_AddField(node, "NEXT", 0, nullptr, dtype_Make(DTYPE_BASE_UDT, 1), node, 0, 0, 0);
    ASSERT_NE(self, nullptr);
    sym_EndStruct(node, true);
    var("HEAD", DTYPE_BASE_UDT, node);
    const std::string text = finish();
    const std::string tag = "$" + mangle_GetName(node);
    // V takes bytes 0 to 3, the 8-byte pointer is aligned up to 8, and the total is 16. The
    // assertions make gcc confirm that its layout equals the symbol table's. The macro stands
    // before its first use.
    const std::string want = "struct " + tag + ";\nstruct " + tag + " {\n\tint32 V;\n\tstruct " + tag + "* NEXT;\n};\n"
                             "#define __ZV_STATIC_ASSERT( expr ) _Static_assert( expr, \"record layout: \" #expr )\n"
                             "__ZV_STATIC_ASSERT( sizeof( struct " + tag + " ) == 16 );\n"
                             "__ZV_STATIC_ASSERT( __builtin_offsetof( struct " + tag + ", V ) == 0 );\n"
                             "__ZV_STATIC_ASSERT( __builtin_offsetof( struct " + tag + ", NEXT ) == 8 );\n"
                             "struct " + tag + " HEAD$;\n";
    EXPECT_NE(text.find(want), std::string::npos) << text;
    expectGccAccepts(coreEnv.outFileName);
}

TEST_F(CgenModuleTest, BitfieldRecordsCloseTheirUnitsWhereTheSymbolTableDoes) {
    ASSERT_TRUE(cgen_BeginModule());
    SYMBOL* f = sym_AddStruct(nullptr, nullptr, nullptr, "FLAGS", nullptr, false, 0, true, 0, 0);
    // A and B use 3 + 5 = 8 bits of a 32-bit unit. Left alone, gcc would place C at byte 1, in the
    // unused part of the unit; the unnamed filler of 32 - 8 = 24 bits pushes it to offset 4, and
    // alignment to 4 makes the size 8.
    symtest::addFields(f, {{"A", DTYPE_BASE_ULONG, 3}, {"B", DTYPE_BASE_ULONG, 5}, {"C", DTYPE_BASE_BYTE}});
    sym_EndStruct(f, true);
    SYMBOL* p = sym_AddStruct(nullptr, nullptr, nullptr, "PACKED", nullptr, false, 1, true, 0, 0);
    // With packing 1 nothing is aligned: X at 0, the unit of Y at bytes 1 to 4 with 20 + 12 bits,
    // Z at 5, 7 bytes in all.
    symtest::addFields(p, {{"X", DTYPE_BASE_BYTE}, {"Y", DTYPE_BASE_LONG, 20}, {"Z", DTYPE_BASE_SHORT}});
    sym_EndStruct(p, true);
    var("F", DTYPE_BASE_UDT, f);
    var("P", DTYPE_BASE_UDT, p);
    const std::string text = finish();
    const std::string tf = "struct $" + mangle_GetName(f), tp = "struct $" + mangle_GetName(p);
    // Bit-fields get no offset assertion, because C does not allow offsetof on them; the offsets
    // of the fields after them reveal a wrong unit instead. The macro is defined for the first
    // record only and reused by the second.
    const std::string want =
        tf + " {\n\tuint32 A : 3;\n\tuint32 B : 5;\n\tuint32 : 24;\n\tint8 C;\n};\n"
        "#define __ZV_STATIC_ASSERT( expr ) _Static_assert( expr, \"record layout: \" #expr )\n"
        "__ZV_STATIC_ASSERT( sizeof( " + tf + " ) == 8 );\n"
        "__ZV_STATIC_ASSERT( __builtin_offsetof( " + tf + ", C ) == 4 );\n" + tf + " F$;\n" +
        tp + " {\n\tint8 X;\n\tint32 Y : 20 __attribute__((packed));\n\tint32 : 12 __attribute__((packed));\n"
        "\tint16 Z __attribute__((packed, aligned(1)));\n};\n"
        "__ZV_STATIC_ASSERT( sizeof( " + tp + " ) == 7 );\n"
        "__ZV_STATIC_ASSERT( __builtin_offsetof( " + tp + ", X ) == 0 );\n"
        "__ZV_STATIC_ASSERT( __builtin_offsetof( " + tp + ", Z ) == 5 );\n" + tp + " P$;\n";
    EXPECT_NE(text.find(want), std::string::npos) << text;
    expectGccAccepts(coreEnv.outFileName);
}

}  // namespace
