// Mangled names of procedures, namespaces and types declared through the
// symbol table's own constructors: overload sets, namespaces opened in an
// EXTERN "c++" block, members of a record type, parameters passed by
// descriptor, and stdcall decoration counted from the real parameter sizes.
#include "sym_proc_fixture.hpp"
#include "sym_udt_fixture.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_namespace.hpp"

using namespace symtest;

namespace {

// The full symbol table starts with the default target before a test and ends after it. A test for
// another target calls restart first and declares its symbols afterwards. restart writes the
// underscore setting last, so that starting the table cannot replace the value the test asked for.
class MangleDecl : public ::testing::Test {
protected:
    void SetUp() override { startFull(FullTarget{}); }
    void TearDown() override { endFull(); }
    void restart(const FullTarget& t, bool underscore) {
        endFull();
        startFull(t);
        coreEnv.symbolUnderscore = underscore;
    }
};

TEST_F(MangleDecl, OverloadSets) {
    constexpr SYM_PROC_FLAGS OVL = SYM_PROC_FLAGS_OVERLOADED;
    SYMBOL* a = addProc({"F", DTYPE_BASE_ANY, nullptr, OVL}, {{DTYPE_BASE_LONG}});
    // This F lacks the overloaded flag, yet its expected name is C++ style: joining a set that is
    // already overloaded is enough. DOUBLE gives d and the STRING by reference R8ZVSTRING, the 8
    // being the length of ZVSTRING.
    SYMBOL* b = addProc({"F"}, {{DTYPE_BASE_DOUBLE}, {DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF}});
    // The LONG result leaves no trace in the name. The zstring by reference gives Rc and the
    // zstring pointer Pc, so two ways of passing an address stay distinct.
    SYMBOL* c = addProc({"F", DTYPE_BASE_LONG, nullptr, OVL}, {{DTYPE_BASE_ZSTRING, SYM_PARAM_MODE_BYREF},
                                                              {dtype_Make(DTYPE_BASE_ZSTRING, 1)}});
    SYMBOL* plain = addProc({"PLAIN"}, {{DTYPE_BASE_LONG}});
    ASSERT_TRUE(a && b && c && plain);
    EXPECT_EQ(mangle_GetName(a), "_Z1Fi");
    EXPECT_EQ(mangle_GetName(b), "_Z1FdR8ZVSTRING");
    EXPECT_EQ(mangle_GetName(c), "_Z1FRcPc");
    EXPECT_EQ(mangle_GetName(plain), "PLAIN");
}

TEST_F(MangleDecl, NamespacesAndExternCppBlocks) {
    SYMBOL* ns = sym_AddNamespace("Outer", nullptr);
    ASSERT_NE(ns, nullptr);
    sym_NestEnter(ns, false);
    SYMBOL* inner = sym_AddNamespace("Inner", nullptr);
    ASSERT_NE(inner, nullptr);
    sym_NestEnter(inner, false);
    // Declared with both namespaces entered, so the name carries the whole path, and v stands for
    // the empty parameter list. Outside an EXTERN block the names come out in upper case.
    SYMBOL* g = addProc({"g"}, {});
    sym_NestLeave(false);
    SYMBOL* h = addProc({"h"}, {{DTYPE_BASE_LONG, SYM_PARAM_MODE_BYREF}});
    sym_NestLeave(false);
    ASSERT_TRUE(g && h);
    EXPECT_EQ(mangle_GetName(g), "_ZN5OUTER5INNER1GEv");
    EXPECT_EQ(mangle_GetName(h), "_ZN5OUTER1HERi");
    // A namespace by itself gives the nested form without the _Z that starts a procedure's name.
    EXPECT_EQ(mangle_GetName(inner), "N5OUTER5INNERE");

    // inside EXTERN "c++" the names are the ones written
    symCtx.externMode = SYM_MANGLING_CPP;
    SYMBOL* cns = sym_AddNamespace("Vendor", nullptr);
    ASSERT_NE(cns, nullptr);
    sym_NestEnter(cns, false);
    SYMBOL* fn = addProc({"doThing"}, {{DTYPE_BASE_INTEGER}, {DTYPE_BASE_INTEGER}});
    sym_NestLeave(false);
    // The namespace has been left but the mode is still on, so this global, non-overloaded
    // procedure gets a C++ name from the mode alone.
    SYMBOL* top = addProc({"topLevel"}, {});
    // The mode is cleared before a name is asked for. The expected names therefore rest on what
    // the declarations stored in the symbols, not on the mode at the time of mangling.
    symCtx.externMode = 0;
    ASSERT_TRUE(cns && fn && top);
    EXPECT_EQ(mangle_GetName(fn), "_ZN6Vendor7doThingEll");
    EXPECT_EQ(mangle_GetName(top), "_Z8topLevelv");
    EXPECT_EQ(mangle_GetDebugName(cns), "Vendor");

    // inside EXTERN "c" a namespaced procedure keeps its plain name
    symCtx.externMode = SYM_MANGLING_C;
    SYMBOL* cblock = sym_AddNamespace("CNS", nullptr);
    ASSERT_NE(cblock, nullptr);
    sym_NestEnter(cblock, false);
    SYMBOL* cfn = addProc({"c_fn"}, {});
    sym_NestLeave(false);
    symCtx.externMode = 0;
    ASSERT_NE(cfn, nullptr);
    // Must be set before the first mangle_GetName, because the name is fixed at first use.
    cfn->state |= SYM_STATE_INEXTERNBLOCK;   // the parser's EXTERN block
    EXPECT_EQ(mangle_GetName(cfn), "c_fn");
}

TEST_F(MangleDecl, MembersOfARecordType) {
    SYMBOL* t = sym_AddStruct(nullptr, nullptr, nullptr, "T", nullptr, false, 0, true, 0, 0);
    ASSERT_NE(t, nullptr);
    sym_AddField(t, "X", 0, nullptr, DTYPE_BASE_LONG, nullptr, 0, 0, 0);
    constexpr SYM_PROC_FLAGS METHOD = SYM_PROC_FLAGS_METHOD;
    SYMBOL* ctor = sym_AddCtorDtorProc(makeProto({}, t), nullptr, 0, METHOD | SYM_PROC_FLAGS_CONSTRUCTOR,
                                       SYM_CALLCONV_CDECL, 0);
    // A const reference to T gives RKS_: R for the reference, K for const, and S_ for T, which the
    // enclosing N1T has already recorded as the first substitution.
    SYMBOL* copy = sym_AddCtorDtorProc(
        makeProto({{dtype_SetConstAt(DTYPE_BASE_UDT, 0), SYM_PARAM_MODE_BYREF, t}}, t), nullptr, 0,
        METHOD | SYM_PROC_FLAGS_CONSTRUCTOR, SYM_CALLCONV_CDECL, 0);
    SYMBOL* dtor = sym_AddCtorDtorProc(makeProto({}, t), nullptr, 0, METHOD | SYM_PROC_FLAGS_DESTRUCTOR,
                                       SYM_CALLCONV_CDECL, 0);
    SYMBOL* method = addProc({"M", DTYPE_BASE_ANY, nullptr, METHOD}, {{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYVAL, t}}, t);
    // A property with a result is a getter: P plus __get__ is 1 + 7 = 8 characters, hence
    // 8P__get__.
    SYMBOL* getter = addProc({"P", DTYPE_BASE_LONG, nullptr, METHOD | SYM_PROC_FLAGS_PROPERTY}, {}, t);
    SYMBOL* addself = addOperator(AST_OP_ADD_SELF, DTYPE_BASE_ANY, nullptr, {{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, t}},
                                  t);
    // A cast operator has its target type in the name: cv followed by d for DOUBLE.
    SYMBOL* cast = addOperator(AST_OP_CAST, DTYPE_BASE_DOUBLE, nullptr, {}, t);
    sym_EndStruct(t, true);
    ASSERT_TRUE(ctor && copy && dtor && method && getter && addself && cast);
    EXPECT_EQ(mangle_GetName(ctor), "_ZN1TC1Ev");
    EXPECT_EQ(mangle_GetName(copy), "_ZN1TC1ERKS_");
    EXPECT_EQ(mangle_GetName(dtor), "_ZN1TD1Ev");
    EXPECT_EQ(mangle_GetName(method), "_ZN1T1MES_");
    EXPECT_EQ(mangle_GetName(getter), "_ZN1T8P__get__Ev");
    EXPECT_EQ(mangle_GetName(addself), "_ZN1TpLERS_");
    EXPECT_EQ(mangle_GetName(cast), "_ZN1TcvdEv");
    EXPECT_EQ(mangle_GetName(t), "1T");
}

TEST_F(MangleDecl, ParametersByDescriptor) {
    constexpr int64_t BYDESC = SYM_PARAM_MODE_BYDESC;
    constexpr SYM_PROC_FLAGS OVL = SYM_PROC_FLAGS_OVERLOADED;
    SYMBOL* t = sym_AddStruct(nullptr, nullptr, nullptr, "T", nullptr, false, 0, true, 0, 0);
    sym_AddField(t, "X", 0, nullptr, DTYPE_BASE_LONG, nullptr, 0, 0, 0);
    sym_EndStruct(t, true);
    // The last value is the number of dimensions and ends up in the type name: 1 gives ZVARRAY1
    // with length 8, while -1 below, for an unknown number, gives ZVARRAY with length 7.
    SYMBOL* one = addProc({"A", DTYPE_BASE_ANY, nullptr, OVL}, {{DTYPE_BASE_LONG, BYDESC, nullptr, nullptr, 1}});
    // The second parameter shrinks to S0_ with no R before it, so the repeated entry covers the
    // reference as well as the array.
    SYMBOL* two = addProc({"B", DTYPE_BASE_ANY, nullptr, OVL},
                          {{DTYPE_BASE_LONG, BYDESC, nullptr, nullptr, 1}, {DTYPE_BASE_LONG, BYDESC, nullptr, nullptr, 1}});
    SYMBOL* unknown = addProc({"C", DTYPE_BASE_ANY, nullptr, OVL}, {{DTYPE_BASE_LONG, BYDESC, nullptr, nullptr, -1}});
    // T is written inside the array's I...E and is recorded before the array around it, so the
    // later T by value is S_.
    SYMBOL* udt = addProc({"D", DTYPE_BASE_ANY, nullptr, OVL},
                          {{DTYPE_BASE_UDT, BYDESC, t, nullptr, 2}, {DTYPE_BASE_UDT, SYM_PARAM_MODE_BYVAL, t}});
    ASSERT_TRUE(one && two && unknown && udt);
    EXPECT_EQ(mangle_GetName(one), "_Z1AR8ZVARRAY1IiE");
    EXPECT_EQ(mangle_GetName(two), "_Z1BR8ZVARRAY1IiES0_");
    EXPECT_EQ(mangle_GetName(unknown), "_Z1CR7ZVARRAYIiE");
    EXPECT_EQ(mangle_GetName(udt), "_Z1DR8ZVARRAY2I1TES_");
}

TEST_F(MangleDecl, StdcallDecorationCountsTheParameterBytes) {
    FullTarget w32;
    w32.os = TARGET_OS_WIN32;
    w32.cpu = TARGET_CPU_686;
    w32.backend = CORE_BACKEND_GAS;
    restart(w32, true);
    // The count is 4 for the LONG, 8 for the DOUBLE, 4 for the pointer to the STRING and 4 for the
    // BYTE, whose single byte is rounded up to a stack slot: 20 in all.
    SYMBOL* f = addProc({"FOO", DTYPE_BASE_ANY, nullptr, 0, SYM_CALLCONV_STDCALL},
                        {{DTYPE_BASE_LONG}, {DTYPE_BASE_DOUBLE}, {DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF},
                         {DTYPE_BASE_BYTE}});
    SYMBOL* s = addProc({"BAR", DTYPE_BASE_ANY, nullptr, 0, SYM_CALLCONV_STDCALL}, {{DTYPE_BASE_STRING}});
    ASSERT_TRUE(f && s);
    EXPECT_EQ(mangle_GetName(f), "_FOO@20");
    // a string by value is not copied bitwise: its whole descriptor counts
    EXPECT_EQ(mangle_GetName(s), "_BAR@12");
}

}  // namespace
