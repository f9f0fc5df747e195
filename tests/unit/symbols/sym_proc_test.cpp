// Procedures and parameters: the add protocol and its refusals, overload
// chains, constructors, destructors and operators of record types,
// overriding of virtual methods, the real result type, parameter lengths,
// register parameters and the module constructor lists.
#include <string>

#include "sym_proc_fixture.hpp"
#include "symbols/sym_namespace.hpp"
#include "symbols/sym_udt.hpp"

using namespace symtest;

namespace {


// Fixture for the tests below. The symbol context `symCtx` is shared state that the tests read and
// write directly, so whatever a test switches on there has to be off again before the next one
// runs. Tests that depend on a target call `restart` first and build their record types
// afterwards.
class SymProc : public SymTableTest {
protected:
    // Resets the extern mode here as well as in the test body, because a failing ASSERT returns
    // from the body at once and would skip the reset there. It runs before the base teardown,
    // while the context is still set up.
    void TearDown() override {
        symCtx.externMode = 0;
        SymTableTest::TearDown();
    }
};

// Shares the name "f" with kPlainSub, so both aim at the same overload set; they differ in the
// OVERLOADED flag alone. Members left out take the ProcDecl defaults: CDECL, no attributes, no
// options.
const ProcDecl kOverloadSub{"f", DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_OVERLOADED};
const ProcDecl kPlainSub{"f"};

TEST_F(SymProc, PrototypeStartsUnlinkedWithTheTargetConvention) {
    // The convention comes from the target, not from the caller: STDCALL on win32, CDECL on the
    // other target tried here. Hence the restart in front of every prototype.
    for (const Target& t : {kLinux64, kWin32}) {
        restart(t);
        SYMBOL* proto = sym_PreAddProc("Name");
        EXPECT_EQ(proto->cls, SYMBOL_CLASS_PROC);
        EXPECT_STREQ(proto->name, "Name");
        EXPECT_EQ(proto->dtype, DTYPE_INVALID);
        EXPECT_EQ(proto->proc.realtype, DTYPE_INVALID);
        EXPECT_EQ(proto->proc.callconv, t.os == TARGET_OS_WIN32 ? SYM_CALLCONV_STDCALL : SYM_CALLCONV_CDECL);
        EXPECT_EQ(proto->proc.params.owner, proto);
        EXPECT_EQ(proto->hashitem, nullptr);
        // The prototype already knows a symbol table but is not its last entry, and it has no hash
        // item either. A lookup therefore can't find it before sym_AddProc accepts it.
        EXPECT_EQ(proto->symtb->tail == proto, false);   // not linked
        // Nothing has linked the prototype, so its creator still owns it and has to free it. The
        // helpers do the same when an add call refuses one.
        sym_DeleteProc(proto);
    }
}

TEST_F(SymProc, ParametersAreCountedAndSized) {
    SYMBOL* proto = sym_PreAddProc(nullptr);
    struct Case {
        DTYPE dtype;
        int64_t mode;
        int64_t length;
    } cases[] = {
        {DTYPE_BASE_BYTE, SYM_PARAM_MODE_BYVAL, 8},     // rounded up to the pointer size
        {DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYVAL, 8},
        {DTYPE_BASE_STRING, SYM_PARAM_MODE_BYVAL, 8},   // not bitwise copyable: its address
        {DTYPE_BASE_LONG, SYM_PARAM_MODE_BYREF, 8},
        {DTYPE_BASE_LONG, SYM_PARAM_MODE_BYDESC, 8},
        {DTYPE_BASE_ANY, SYM_PARAM_MODE_VARARG, 0},
    };
    // Lengths are what a parameter takes up when passed, here on a target with 8-byte pointers.
    // BYREF and BYDESC count as one address whatever the data type, and a vararg marker has length
    // 0.
    for (const Case& c : cases) {
        SYMBOL* p = sym_AddParam(proto, "p", c.dtype, nullptr, 0, c.mode, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->length, c.length) << dtypeInfo[c.dtype].name << " mode " << c.mode;
        EXPECT_EQ(p->param.regnum, 0);
        EXPECT_STREQ(p->name, "p");   // case kept, no clash test among parameters
    }
    // All six cases count, including the vararg marker with its length of 0.
    EXPECT_EQ(proto->proc.paramcount, 6);
    EXPECT_EQ(proto->proc.optcount, 0);
    AST_NODE* def = ast_NewIntConst(1, DTYPE_BASE_INTEGER, nullptr);
    // A null default leaves the parameter mandatory. makeProto relies on this: it calls
    // sym_ParamSetOptional for every parameter and passes whatever `defval` holds, which is null
    // unless the test set one.
    sym_ParamSetOptional(proto, proto->proc.params.head, nullptr);
    EXPECT_EQ(proto->proc.optcount, 0);
    sym_ParamSetOptional(proto, proto->proc.params.head, def);
    EXPECT_EQ(proto->proc.optcount, 1);
    EXPECT_EQ(proto->proc.params.head->param.defval, def);
    // The parameter holds the very tree it was given, not a copy, and the test frees that tree
    // itself before it deletes the prototype.
    ast_DeleteTree(def);
    sym_DeleteProc(proto);
}

TEST_F(SymProc, DefaultParameterModes) {
    struct Case {
        DTYPE dtype;
        int64_t mode;
    } cases[] = {
        {DTYPE_BASE_ZSTRING, SYM_PARAM_MODE_BYREF},   {DTYPE_BASE_WSTRING, SYM_PARAM_MODE_BYREF},
        {DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF},    {DTYPE_BASE_FIXSTRING, SYM_PARAM_MODE_BYREF},
        {DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF},       {DTYPE_BASE_FWDREF, SYM_PARAM_MODE_BYREF},
        {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYVAL},   {DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYVAL},
        {dtype_Make(DTYPE_BASE_ZSTRING, 1), SYM_PARAM_MODE_BYVAL},
        {dtype_Make(DTYPE_BASE_UDT, 1), SYM_PARAM_MODE_BYVAL},
        {dtype_SetConstAt(DTYPE_BASE_STRING, 0), SYM_PARAM_MODE_BYREF},
    };
    // Strings and records go by reference, numbers by value. A pointer to either kind is a plain
    // address and so goes by value, while a const flag at level 0 changes nothing: a const STRING
    // is still BYREF.
    for (const Case& c : cases) EXPECT_EQ(sym_DefaultParamMode(c.dtype, nullptr), c.mode) << std::hex << c.dtype;
}

TEST_F(SymProc, OverloadsNeedDistinctSignatures) {
    SYMBOL* first = addProc(kOverloadSub, {{DTYPE_BASE_INTEGER}});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->proc.minargs, 1);
    // A refused overload yields null and leaves the set as it was; addProc then frees the
    // prototype, so the test has nothing to clean up.
    EXPECT_EQ(addProc(kOverloadSub, {{DTYPE_BASE_INTEGER}}), nullptr);   // same parameter types
    SYMBOL* second = addProc(kOverloadSub, {{DTYPE_BASE_DOUBLE}, {DTYPE_BASE_INTEGER}});
    ASSERT_NE(second, nullptr);
    SYMBOL* third = addProc(kOverloadSub, {});
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(addProc(kOverloadSub, {}), nullptr);   // a second parameterless overload

    // the chain starts at the first one and covers the argument counts
    EXPECT_EQ(first->proc.nextovl, third);
    // A new overload is inserted right behind the head, not at the end. After the second
    // declaration the chain is first, second; the third one makes it first, third, second. The
    // head stays put, so pointers to it, such as the one in the hash item, remain valid.
    EXPECT_EQ(third->proc.nextovl, second);
    // The head's argument counts describe the whole set, not just its own signature. The overloads
    // take 1, 2 and 0 parameters, so the minimum drops from 1 to 0 and the maximum rises to 2.
    EXPECT_EQ(first->proc.minargs, 0);
    EXPECT_EQ(first->proc.maxargs, 2);
    // The order of arguments matters: the candidate comes first, the head of the set second. A
    // null head is allowed and gives false.
    EXPECT_TRUE(sym_IsOverloadOf(second, first));
    EXPECT_FALSE(sym_IsOverloadOf(first, second));
    EXPECT_FALSE(sym_IsOverloadOf(first, nullptr));
    // one hash item for the set, found through the first
    EXPECT_EQ(lookupHead("F"), first);
    EXPECT_EQ(second->hashitem, first->hashitem);
    for (SYMBOL* p : {second, third}) EXPECT_TRUE(p->pattrib & SYM_PROC_FLAGS_OVERLOADED);
}

TEST_F(SymProc, LaterDeclarationsJoinTheSetWithoutTheKeyword) {
    ASSERT_NE(addProc(kOverloadSub, {{DTYPE_BASE_INTEGER}}), nullptr);
    // The flag on the first declaration decides whether a set exists. A later one with a different
    // signature joins it and receives the OVERLOADED flag on the way, so code that tests the flag
    // sees it on every member.
    SYMBOL* later = addProc(kPlainSub, {{DTYPE_BASE_STRING, SYM_PARAM_MODE_BYREF}});
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->pattrib & SYM_PROC_FLAGS_OVERLOADED);
    // without OVERLOAD on the first one the name simply clashes
    ASSERT_NE(addProc({"g"}, {{DTYPE_BASE_INTEGER}}), nullptr);
    // The parameter types differ here, which would be enough within a set, but the first "g" never
    // opened one.
    EXPECT_EQ(addProc({"g"}, {{DTYPE_BASE_DOUBLE}}), nullptr);
}

TEST_F(SymProc, OverloadIsRefusedForVarargAndAnyParameters) {
    struct Case {
        const char* name;
        std::vector<ParamDecl> params;
    };
    const Case cases[] = {
        {"v1", {{DTYPE_BASE_INTEGER}, {DTYPE_BASE_ANY, SYM_PARAM_MODE_VARARG}}},
        {"a1", {{DTYPE_BASE_ANY, SYM_PARAM_MODE_BYREF}}},
        {"a2", {{DTYPE_BASE_INTEGER}, {DTYPE_BASE_ANY, SYM_PARAM_MODE_BYREF}}},
    };
    // Each case has a name of its own, so a refusal can only come from the parameters and not from
    // a clash with an earlier case. The ANY parameter is tried in first and in second place, since
    // the position must not matter.
    for (const Case& c : cases) {
        ProcDecl decl{c.name, DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_OVERLOADED};
        EXPECT_EQ(addProc(decl, c.params), nullptr) << c.name;
        EXPECT_EQ(lookupHead(c.name), nullptr) << c.name << ": the refused declaration left the table";
        // the runtime tables may declare such overloads
        decl.options = SYM_ADDPROC_RTL | SYM_ADDPROC_DEFINED;
        // Same name and same parameters as the declaration just refused, so the options alone make
        // the difference. Both options also show up as state flags on the accepted symbol.
        SYMBOL* rtl = addProc(decl, c.params);
        ASSERT_NE(rtl, nullptr) << c.name;
        EXPECT_TRUE(rtl->state & SYM_STATE_RTLPROC);
        EXPECT_TRUE(rtl->state & SYM_STATE_DEFINED);
    }
    // a pointer to any is no "as any"
    EXPECT_NE(addProc({"p1", DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_OVERLOADED}, {{DTYPE_ONE_PTR}}), nullptr);
}

TEST_F(SymProc, ConstParametersDifferOnlyByReference) {
    // Level 0 is the outermost type and higher levels lie behind pointers. For an integer pointer,
    // const at level 0 makes the pointer itself const, and const at level 1 makes the integer it
    // points to const.
    const DTYPE constInt = dtype_SetConstAt(DTYPE_BASE_INTEGER, 0);
    const DTYPE intPtr = dtype_Make(DTYPE_BASE_INTEGER, 1);
    struct Case {
        ParamDecl first, second;
        bool distinct;
    } cases[] = {
        {{DTYPE_BASE_INTEGER}, {constInt}, false},
        {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYREF}, {constInt, SYM_PARAM_MODE_BYREF}, true},
        {{intPtr}, {dtype_SetConstAt(intPtr, 1)}, true},   // a const pointee always counts
        {{intPtr}, {dtype_SetConstAt(intPtr, 0)}, false},
        {{DTYPE_BASE_INTEGER}, {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYREF}, false},   // modes alone do not count
        {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYDESC, nullptr, nullptr, 1},
         {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYDESC, nullptr, nullptr, 2}, true},
        {{DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYDESC, nullptr, nullptr, -1},
         {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYDESC, nullptr, nullptr, 2}, false},
        {{DTYPE_BASE_INTEGER}, {DTYPE_BASE_INTEGER, SYM_PARAM_MODE_BYDESC}, true},
    };
    int n = 0;
    // The first signature of a pair has to be accepted, and the second exactly when it is
    // distinct. With array descriptors the dimension count matters: 1 against 2 is distinct, but
    // -1 against 2 clashes. BYDESC is also distinct from BYVAL, although BYREF is not.
    for (const Case& c : cases) {
        // A new name per case (c0, c1 and so on) keeps the pairs out of each other's overload
        // sets. ProcDecl stores just the character pointer, so the string has to be a named
        // variable that outlives `decl`.
        std::string name = "c" + std::to_string(n++);
        ProcDecl decl{name.c_str(), DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_OVERLOADED};
        ASSERT_NE(addProc(decl, {c.first}), nullptr) << name;
        EXPECT_EQ(addProc(decl, {c.second}) != nullptr, c.distinct) << name;
    }
}

TEST_F(SymProc, ProcedureAttributesAndState) {
    symCtx.externMode = 1;   // inside EXTERN "c"
    SYMBOL* c = addProc({"cfunc", DTYPE_BASE_INTEGER, nullptr, 0, SYM_CALLCONV_CDECL, 0, SYM_ADDPROC_DEFINED}, {});
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->alias, "cfunc");   // the name as written
    // An alias that comes from the extern block is marked by INEXTERNBLOCK. HASALIAS stays clear,
    // as it is reserved for an alias the declaration itself gives, like "real_name" further down.
    EXPECT_TRUE(c->state & SYM_STATE_INEXTERNBLOCK);
    EXPECT_FALSE(c->state & SYM_STATE_HASALIAS);
    // The declaration asked for no attributes at all; SHARED is added by sym_AddProc.
    EXPECT_TRUE(c->attrib & SYM_ATTR_SHARED);
    symCtx.externMode = 4;   // EXTERN "c++" mangles
    SYMBOL* cpp = addProc({"cppfunc"}, {});
    EXPECT_FALSE(cpp->state & SYM_STATE_INEXTERNBLOCK);
    // Back to normal before the next declarations, which are meant to stand outside an extern
    // block.
    symCtx.externMode = 0;

    // Calls sym_AddProc directly because addProc passes a null alias and has no way to set one.
    SYMBOL* proto = makeProto({});
    SYMBOL* aliased = sym_AddProc(proto, "al", "real_name", DTYPE_BASE_ANY, nullptr, 0, 0, SYM_CALLCONV_CDECL, 0);
    EXPECT_TRUE(aliased->state & SYM_STATE_HASALIAS);
    EXPECT_STREQ(aliased->alias, "real_name");

    // no result type: the DEFtype of the first letter
    sym_SetDefType('X', 'X', DTYPE_BASE_DOUBLE);
    // DTYPE_INVALID as result type means "none given", in contrast to DTYPE_BASE_ANY, which the
    // other tests use for a SUB. The lower-case "xfn" matches the range given as 'X' to 'X', so
    // the letter's case doesn't matter.
    SYMBOL* def = addProc({"xfn", DTYPE_INVALID}, {});
    EXPECT_EQ(def->dtype, DTYPE_BASE_DOUBLE);
    EXPECT_EQ(def->proc.realtype, DTYPE_BASE_DOUBLE);
}

// The declared type (`dtype`) is what the source says, the real type is what the procedure hands
// back. Strings and BYREF results become pointers; a string returned BYREF gets one pointer level,
// not two. For a record, the result class stored in the type decides.
TEST_F(SymProc, RealResultTypes) {
    SYMBOL* rec = makeUdt("rec", nullptr, 16);
    const DTYPE udtPtr = dtype_Make(DTYPE_BASE_UDT, 1);
    struct Case {
        const char* name;
        DTYPE result;
        SYMBOL* sub;
        SYM_PROC_FLAGS pattrib;
        DTYPE retclass;
        DTYPE real;
        SYMBOL* realsub;
        bool hidden;
    } cases[] = {
        {"i", DTYPE_BASE_INTEGER, nullptr, 0, 0, DTYPE_BASE_INTEGER, nullptr, false},
        {"s", DTYPE_BASE_STRING, nullptr, 0, 0, dtype_Make(DTYPE_BASE_STRING, 1), nullptr, false},
        {"w", DTYPE_BASE_WSTRING, nullptr, 0, 0, dtype_Make(DTYPE_BASE_WSTRING, 1), nullptr, false},
        {"z", DTYPE_BASE_ZSTRING, nullptr, 0, 0, DTYPE_BASE_ZSTRING, nullptr, false},
        {"r", DTYPE_BASE_INTEGER, nullptr, SYM_PROC_FLAGS_RETURNSBYREF, 0, dtype_Make(DTYPE_BASE_INTEGER, 1), nullptr,
         false},
        {"rs", DTYPE_BASE_STRING, nullptr, SYM_PROC_FLAGS_RETURNSBYREF, 0, dtype_Make(DTYPE_BASE_STRING, 1), nullptr,
         false},
        {"u1", DTYPE_BASE_UDT, rec, 0, DTYPE_BASE_LONGINT, DTYPE_BASE_LONGINT, nullptr, false},
        {"u2", DTYPE_BASE_UDT, rec, 0, DTYPE_BASE_UDT, DTYPE_BASE_UDT, rec, false},
        {"u3", DTYPE_BASE_UDT, rec, 0, udtPtr, udtPtr, rec, true},
        {"u4", DTYPE_BASE_UDT, rec, SYM_PROC_FLAGS_RETURNSBYREF, udtPtr, udtPtr, rec, false},
    };
    for (const Case& c : cases) {
        // Has to be set before addProc, since the real type is worked out while the procedure is
        // added. The u cases use the same record with different classes: LONGINT drops the record
        // subtype, while the record itself or a pointer to it keeps it.
        rec->udt.retclass = c.retclass;
        SYMBOL* p = addProc({c.name, c.result, c.sub, c.pattrib}, {});
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->proc.realtype, c.real) << c.name;
        EXPECT_EQ(p->proc.realsubtype, c.realsub) << c.name;
        // A pointer as real type does not prove a hidden result. Cases u3 and u4 both end up with
        // a record pointer, but u4 returns BYREF and passes no address in, so just u3 has one.
        EXPECT_EQ(sym_ProcHasHiddenResult(p), c.hidden) << c.name;
    }
    // a record returned in two registers has no hidden pointer
    rec->udt.retclass = udtPtr;
    // The class is again the record pointer that made u3 hidden. A set `regclass` overrides that,
    // so callers should ask sym_ProcHasHiddenResult and not compare the real type themselves.
    rec->udt.regclass = 6;
    EXPECT_FALSE(sym_ProcHasHiddenResult(addProc({"u5", DTYPE_BASE_UDT, rec}, {})));
}

TEST_F(SymProc, ResultOfTheTypeBeingDeclaredWaitsForItsEnd) {
    SYMBOL* rec = makeUdt("rec");
    // Set before the record is entered, so the test can tell "ignored because the type is still
    // open" from "not known yet".
    rec->udt.retclass = DTYPE_BASE_LONGINT;   // what it would be once finished
    Entered e = enter(rec);
    SYMBOL* m = addProc({"make", DTYPE_BASE_UDT, rec}, {{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYVAL, rec}});
    leave(rec, e);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->proc.realtype, DTYPE_BASE_UDT);
    EXPECT_EQ(m->proc.realsubtype, rec);
    // The procedure uses the open record by value twice, as result and as parameter. The record
    // keeps a note of this in its flags, while the procedure holds the unclassified record type
    // for the time being.
    EXPECT_TRUE(rec->udt.udtflags & SYM_UDTFLAGS_VALUSEOPEN);
    EXPECT_TRUE(rec->udt.udtflags & SYM_UDTFLAGS_BYVALOPEN);
    // once finished the same declaration gets the classification
    sym_ProcSetRealType(m);
    // Calling sym_ProcSetRealType again is allowed and replaces the earlier answer: the record
    // becomes a LONGINT, and the subtype is cleared because an integer has none.
    EXPECT_EQ(m->proc.realtype, DTYPE_BASE_LONGINT);
    EXPECT_EQ(m->proc.realsubtype, nullptr);
}

// A register number of 0 means the stack; 1 and 2 are the registers in order. FASTCALL has both,
// THISCALL just the first. On win32 a parameter that doesn't qualify uses up nothing: in fc2 the
// reference takes 1, the 64-bit integer goes to the stack, and the pointer still gets 2.
TEST_F(SymProc, RegisterParameters) {
    restart(kWin32);
    SYMBOL* rec = makeUdt("rec");
    const ParamDecl dbl{DTYPE_BASE_DOUBLE}, i32{DTYPE_BASE_LONG}, ref{DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYREF};
    const ParamDecl big{DTYPE_BASE_LONGINT}, ptr{dtype_Make(DTYPE_BASE_DOUBLE, 1)};
    struct Case {
        const char* name;
        int64_t callconv;
        std::vector<ParamDecl> params;
        SYMBOL* udt;
        std::vector<int64_t> regs;   // after THIS for methods
        int64_t thisReg;
    };
    const Case cases[] = {
        {"fc1", SYM_CALLCONV_FASTCALL, {dbl, i32, i32, i32}, nullptr, {0, 1, 2, 0}, 0},
        {"fc2", SYM_CALLCONV_FASTCALL, {ref, big, ptr}, nullptr, {1, 0, 2}, 0},
        {"tc1", SYM_CALLCONV_THISCALL, {i32, i32}, rec, {0, 0}, 1},
        {"tc2", SYM_CALLCONV_THISCALL, {i32}, nullptr, {1}, 0},
        {"cd1", SYM_CALLCONV_CDECL, {i32, i32}, rec, {0, 0}, 0},
        {"sc1", SYM_CALLCONV_STDCALL, {i32}, nullptr, {0}, 0},
    };
    for (const Case& c : cases) {
        // A method has to be added while its record is the current namespace, because addProc puts
        // the symbol into whatever is current. The state returned by `enter` is needed to leave
        // again.
        Entered e{};
        if (c.udt) e = enter(c.udt);
        SYM_PROC_FLAGS flags = c.udt ? SYM_PROC_FLAGS{SYM_PROC_FLAGS_METHOD} : 0;
        SYMBOL* p = addProc({c.name, DTYPE_BASE_ANY, nullptr, flags, c.callconv}, c.params, c.udt);
        if (c.udt) leave(c.udt, e);
        ASSERT_NE(p, nullptr) << c.name;
        SYMBOL* param = p->proc.params.head;
        // makeProto adds THIS before the declared parameters, so it is the head of the list and
        // competes for registers first. In tc1 it takes the one THISCALL register and both
        // integers go to the stack; tc2 has no THIS, so its integer gets that register.
        if (c.udt) {
            EXPECT_EQ(param->param.regnum, c.thisReg) << c.name << " THIS";
            param = param->next;
        }
        for (int64_t r : c.regs) {
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(param->param.regnum, r) << c.name;
            param = param->next;
        }
    }
}

// Outside win32 as gcc assigns them: a 64-bit integer or a record by value
// stays on the stack and uses up a register per dword; a floating-point
// value leaves them alone; addresses take one.
TEST_F(SymProc, RegisterParametersAsGccPassesThem) {
    restart(kLinux32);
    SYMBOL* rec4 = makeUdt("rec4", nullptr, 4);
    SYMBOL* rec8 = makeUdt("rec8", nullptr, 8);
    const ParamDecl dbl{DTYPE_BASE_DOUBLE}, i32{DTYPE_BASE_LONG}, i8{DTYPE_BASE_BYTE}, i16{DTYPE_BASE_SHORT};
    const ParamDecl ref{DTYPE_BASE_DOUBLE, SYM_PARAM_MODE_BYREF}, big{DTYPE_BASE_LONGINT};
    const ParamDecl ptr{dtype_Make(DTYPE_BASE_DOUBLE, 1)}, str{DTYPE_BASE_STRING};
    const ParamDecl r4{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYVAL, rec4}, r8{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYVAL, rec8};
    struct Case {
        const char* name;
        int64_t callconv;
        std::vector<ParamDecl> params;
        std::vector<int64_t> regs;
    };
    const Case cases[] = {
        {"fc1", SYM_CALLCONV_FASTCALL, {dbl, i32, i32, i32}, {0, 1, 2, 0}},
        {"fc2", SYM_CALLCONV_FASTCALL, {ref, big, ptr}, {1, 0, 0}},
        {"fc3", SYM_CALLCONV_FASTCALL, {big, ptr, i32}, {0, 0, 0}},
        {"fc4", SYM_CALLCONV_FASTCALL, {i16, i8, i32}, {1, 2, 0}},
        {"fc5", SYM_CALLCONV_FASTCALL, {r4, i32, i32}, {0, 2, 0}},
        {"fc6", SYM_CALLCONV_FASTCALL, {r8, i32}, {0, 0}},
        {"fc7", SYM_CALLCONV_FASTCALL, {str, ptr}, {1, 2}},   // a string by value travels as an address
        {"tc1", SYM_CALLCONV_THISCALL, {i32, i32}, {1, 0}},
        {"tc2", SYM_CALLCONV_THISCALL, {dbl, ptr}, {0, 1}},
    };
    // Worked through: in fc2 the reference takes register 1, then the 64-bit integer uses up what
    // is left, so the pointer goes to the stack, where win32 would give it register 2. In fc5 the
    // 4-byte record costs one register and the next integer gets 2; in fc6 the 8-byte record costs
    // both.
    for (const Case& c : cases) {
        SYMBOL* p = addProc({c.name, DTYPE_BASE_ANY, nullptr, 0, c.callconv}, c.params);
        ASSERT_NE(p, nullptr) << c.name;
        SYMBOL* param = p->proc.params.head;
        for (int64_t r : c.regs) {
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(param->param.regnum, r) << c.name;
            param = param->next;
        }
    }
}

// A record result returned through a hidden address: outside win32 a
// FASTCALL or THISCALL procedure gets that address in ecx, as gcc passes
// it, so its parameters start at the second register and the callee does
// not remove the address from the stack.
TEST_F(SymProc, AHiddenResultAddressTakesTheFirstRegister) {
    const ParamDecl i32{DTYPE_BASE_LONG}, dbl{DTYPE_BASE_DOUBLE};
    struct Case {
        Target target;
        int64_t callconv;
        std::vector<ParamDecl> params;
        bool inRegister;
        std::vector<int64_t> regs;
        int64_t popBytes;
    };
    const Case cases[] = {
        {kLinux32, SYM_CALLCONV_FASTCALL, {i32, i32}, true, {2, 0}, 4},
        {kLinux32, SYM_CALLCONV_FASTCALL, {dbl, i32, i32}, true, {0, 2, 0}, 12},
        {kLinux32, SYM_CALLCONV_THISCALL, {i32, i32}, true, {0, 0}, 8},
        {kLinux32, SYM_CALLCONV_CDECL, {i32}, false, {0}, 4},
        {kWin32, SYM_CALLCONV_FASTCALL, {i32, i32}, false, {1, 2}, 4},
    };
    // The bytes removed by the callee are those that really lie on the stack. On Linux, FASTCALL
    // with two integers puts the address in register 1 and the first integer in 2, which leaves 4
    // bytes; with a double in front it is 8 + 4 = 12. On win32 both integers are in registers, and
    // the 4 bytes are the address itself.
    for (const Case& c : cases) {
        restart(c.target);
        // Built anew after each restart, since a symbol from the previous target must not be
        // carried over. The record pointer as result class is what calls for a hidden address.
        SYMBOL* rec = makeUdt("rec", nullptr, 12);
        rec->udt.retclass = dtype_Make(DTYPE_BASE_UDT, 1);
        SYMBOL* p = addProc({"p", DTYPE_BASE_UDT, rec, 0, c.callconv}, c.params);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(sym_ProcHasHiddenResult(p));
        EXPECT_EQ(sym_ProcHiddenResultInRegister(p), c.inRegister) << c.target.os << " cc " << c.callconv;
        SYMBOL* param = p->proc.params.head;
        for (int64_t r : c.regs) {
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(param->param.regnum, r) << c.target.os << " cc " << c.callconv;
            param = param->next;
        }
        EXPECT_EQ(sym_ProcCalleePopBytes(p), c.popBytes) << c.target.os << " cc " << c.callconv;
    }
}

// Two different sums: sym_ProcParamsLength adds up the declared parameters and ignores registers
// and the hidden address, whereas sym_ProcCalleePopBytes counts what the callee takes off the
// stack. A long and a double give 4 + 8 = 12 for the first under any convention, but 0 for the
// second under CDECL on win32.
TEST_F(SymProc, StackAccounting) {
    struct Case {
        Target target;
        int64_t callconv;
        DTYPE result;
        std::vector<ParamDecl> params;
        int64_t paramsLength;
        int64_t popBytes;
    };
    const ParamDecl i32{DTYPE_BASE_LONG}, dbl{DTYPE_BASE_DOUBLE}, str{DTYPE_BASE_STRING};
    const Case cases[] = {
        {kWin32, SYM_CALLCONV_STDCALL, DTYPE_BASE_ANY, {i32, dbl}, 12, 12},
        {kWin32, SYM_CALLCONV_CDECL, DTYPE_BASE_ANY, {i32, dbl}, 12, 0},
        // a string by value: its descriptor's length counts for the decoration
        {kWin32, SYM_CALLCONV_STDCALL, DTYPE_BASE_ANY, {str}, 12, 4},
        {kWin32, SYM_CALLCONV_FASTCALL, DTYPE_BASE_ANY, {i32, i32, i32}, 12, 4},   // two in registers
        // the caller does not remove FASTCALL arguments on any target, the callee does
        {kLinux32, SYM_CALLCONV_FASTCALL, DTYPE_BASE_ANY, {i32, i32, i32}, 12, 4},
        {kLinux32, SYM_CALLCONV_THISCALL, DTYPE_BASE_ANY, {i32, dbl}, 12, 8},
        {kLinux32, SYM_CALLCONV_STDCALLMS, DTYPE_BASE_ANY, {i32, dbl}, 12, 12},
        {kWin32, SYM_CALLCONV_STDCALL, DTYPE_BASE_UDT, {i32}, 4, 8},   // and the hidden result pointer
        {kLinux32, SYM_CALLCONV_CDECL, DTYPE_BASE_UDT, {i32}, 4, 4},   // the target pops it
        {kWin32, SYM_CALLCONV_PASCAL, DTYPE_BASE_ANY, {i32, i32}, 8, 8},
    };
    for (const Case& c : cases) {
        restart(c.target);
        SYMBOL* rec = makeUdt("rec", nullptr, 12);
        rec->udt.retclass = dtype_Make(DTYPE_BASE_UDT, 1);
        // The cases can't hold a record, because it doesn't exist before the restart. They name
        // the type UDT, and the record is filled in here; other results get no subtype.
        SYMBOL* p = addProc({"p", c.result, c.result == DTYPE_BASE_UDT ? rec : nullptr, 0, c.callconv}, c.params);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(sym_ProcParamsLength(p), c.paramsLength) << c.target.os << " cc " << c.callconv;
        // With a record result and one long, win32 STDCALL removes 4 + 4 = 8 bytes, the hidden
        // address included. Linux CDECL removes 4, which is the address alone; the caller takes
        // care of the parameter.
        EXPECT_EQ(sym_ProcCalleePopBytes(p), c.popBytes) << c.target.os << " cc " << c.callconv;
    }
}

TEST_F(SymProc, ConstructorsDestructorsAndTheirOverloads) {
    SYMBOL* rec = makeUdt("rec");
    Entered e = enter(rec);
    // Constructors form an overload set, so this helper passes the OVERLOADED flag and different
    // parameters. The prototype gets THIS first, and it stays the caller's to free when the add
    // call refuses it.
    auto ctor = [&](const std::vector<ParamDecl>& params) {
        SYMBOL* proto = makeProto(params, rec);
        SYMBOL* p = sym_AddCtorDtorProc(proto, nullptr, 0,
                                        SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_OVERLOADED,
                                        SYM_CALLCONV_CDECL, 0);
        if (!p) sym_DeleteProc(proto);
        return p;
    };
    // Takes no parameters and sets no OVERLOADED flag: a record has one place for a destructor and
    // a separate one for a deleting destructor, so filling one does not block the other.
    auto dtor = [&](SYM_PROC_FLAGS kind) {
        SYMBOL* proto = makeProto({}, rec);
        SYMBOL* p = sym_AddCtorDtorProc(proto, nullptr, 0, kind | SYM_PROC_FLAGS_METHOD, SYM_CALLCONV_CDECL, 0);
        if (!p) sym_DeleteProc(proto);
        return p;
    };
    SYMBOL* def = ctor({});
    SYMBOL* copy = ctor({{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, rec}});
    SYMBOL* fromInt = ctor({{DTYPE_BASE_INTEGER}});
    ASSERT_NE(def, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(fromInt, nullptr);
    EXPECT_EQ(ctor({{DTYPE_BASE_INTEGER}}), nullptr);   // the same signature again
    EXPECT_EQ(ctor({}), nullptr);
    SYMBOL* d = dtor(SYM_PROC_FLAGS_DESTRUCTOR);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dtor(SYM_PROC_FLAGS_DESTRUCTOR), nullptr);   // a second destructor
    SYMBOL* dd = dtor(SYM_PROC_FLAGS_DELETINGDTOR);
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(dtor(SYM_PROC_FLAGS_DELETINGDTOR), nullptr);
    leave(rec, e);

    // The general getter returns the head of the constructor chain, and here that is also the
    // default constructor, because it was declared first. The other getters pick out constructors
    // by their signature.
    EXPECT_EQ(sym_UdtGetCtor(rec), def);
    EXPECT_EQ(sym_UdtGetDefCtor(rec), def);
    EXPECT_EQ(sym_UdtGetCopyCtor(rec), copy);
    EXPECT_EQ(sym_UdtGetDtor(rec), d);
    EXPECT_EQ(sym_UdtGetDeletingDtor(rec), dd);
    // Same insertion rule as for named overloads: new entries go right behind the head. Declared
    // as default, copy, integer, the chain reads default, integer, copy.
    EXPECT_EQ(def->proc.nextovl, fromInt);
    EXPECT_EQ(fromInt->proc.nextovl, copy);
    for (SYMBOL* p : {def, copy, fromInt, d, dd}) {
        EXPECT_TRUE(p->pattrib & SYM_PROC_FLAGS_NOTHISCHECK);
        // Constructors and destructors have neither a name nor a hash item, so a lookup by name
        // can't reach them. They are still linked to the record's member table and are found
        // through the record's getters.
        EXPECT_EQ(p->name, nullptr);
        EXPECT_EQ(p->hashitem, nullptr);
        EXPECT_EQ(p->dtype, DTYPE_BASE_ANY);
        EXPECT_EQ(p->symtb, &rec->udt.members);
    }
}

TEST_F(SymProc, OperatorsGoIntoTheirTables) {
    SYMBOL* rec = makeUdt("rec");
    const ParamDecl byRec{DTYPE_BASE_UDT, SYM_PARAM_MODE_BYREF, rec};
    // Added outside the record and without THIS, so this is a global operator: both operands are
    // ordinary parameters, and the set hangs off `symCtx.globalOps`, indexed by the operator.
    SYMBOL* add1 = addOperator(AST_OP_ADD, DTYPE_BASE_UDT, rec, {byRec, byRec});
    SYMBOL* add2 = addOperator(AST_OP_ADD, DTYPE_BASE_UDT, rec, {byRec, {DTYPE_BASE_INTEGER}});
    ASSERT_NE(add1, nullptr);
    ASSERT_NE(add2, nullptr);
    EXPECT_EQ(addOperator(AST_OP_ADD, DTYPE_BASE_UDT, rec, {byRec, byRec}), nullptr);
    EXPECT_EQ(symCtx.globalOps[AST_OP_ADD], add1);
    EXPECT_EQ(add1->proc.nextovl, add2);
    EXPECT_EQ(sym_UdtGetOperator(rec, AST_OP_ADD), add1);   // not a member operator: the global table

    Entered e = enter(rec);
    // A CAST has no parameters apart from THIS, so the usual comparison of parameter types would
    // make any two clash. Its result type tells the overloads apart instead: INTEGER and DOUBLE
    // can coexist.
    SYMBOL* castInt = addOperator(AST_OP_CAST, DTYPE_BASE_INTEGER, nullptr, {}, rec);
    SYMBOL* castDbl = addOperator(AST_OP_CAST, DTYPE_BASE_DOUBLE, nullptr, {}, rec);
    SYMBOL* castInt2 = addOperator(AST_OP_CAST, DTYPE_BASE_INTEGER, nullptr, {}, rec);
    SYMBOL* let = addOperator(AST_OP_ASSIGN, DTYPE_BASE_ANY, nullptr, {byRec}, rec);
    leave(rec, e);
    ASSERT_NE(castInt, nullptr);
    ASSERT_NE(castDbl, nullptr);
    EXPECT_EQ(castInt2, nullptr);   // a second CAST to the same type
    ASSERT_NE(let, nullptr);
    EXPECT_EQ(sym_UdtGetOperator(rec, AST_OP_CAST), castInt);
    EXPECT_EQ(castInt->proc.nextovl, castDbl);
    EXPECT_EQ(sym_UdtGetOperator(rec, AST_OP_ASSIGN), let);
    EXPECT_TRUE(sym_UdtHasLet(rec));
    // Member operators are kept with the record, so declaring them leaves the global table
    // untouched.
    EXPECT_EQ(symCtx.globalOps[AST_OP_CAST], nullptr);
    EXPECT_EQ(sym_ProcGetExt(castDbl)->opid, AST_OP_CAST);
}

TEST_F(SymProc, OverridingVirtualMethods) {
    SYMBOL* base = makeUdt("base");
    const SYM_PROC_FLAGS virt = SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_VIRTUAL;
    Entered e = enter(base);
    SYMBOL* a = addProc({"a", DTYPE_BASE_ANY, nullptr, virt | SYM_PROC_FLAGS_ABSTRACT}, {}, base);
    SYMBOL* b = addProc({"b", DTYPE_BASE_ANY, nullptr, virt}, {{DTYPE_BASE_INTEGER}}, base);
    SYMBOL* plain = addProc({"c", DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_METHOD}, {}, base);
    leave(base, e);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Slots are given out in declaration order, starting at 2. Index 0 stands for a method without
    // a slot, as the plain method shows.
    EXPECT_EQ(sym_ProcGetVtableIndex(a), 2);
    EXPECT_EQ(sym_ProcGetVtableIndex(b), 3);
    EXPECT_EQ(sym_ProcGetVtableIndex(plain), 0);
    EXPECT_EQ(sym_UdtGetAbstractCount(base), 1);

    SYMBOL* derived = makeUdt("derived", base);
    // The base's members have to be visible in the derived type before its methods are added, as
    // an override is recognised by comparing with them.
    sym_ImportNamespace(base, derived);
    SYM_UDTEXT* dext = sym_UdtGetExt(derived);
    // The test copies both counts by hand so that the derived type starts from the base's table.
    // The new virtual method below continues from them at slot 4, after the inherited slots 2 and
    // 3, and the abstract count starts at 1.
    dext->vtcount = sym_UdtGetExt(base)->vtcount;
    dext->abstractcount = sym_UdtGetAbstractCount(base);
    e = enter(derived);
    // Overriding needs no VIRTUAL flag on the derived method; a matching name and signature are
    // enough. It takes over slot 2 instead of a new one, and as it replaces an abstract method the
    // count falls from 1 to 0.
    SYMBOL* da = addProc({"a", DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_METHOD}, {}, derived);
    SYMBOL* db = addProc({"b", DTYPE_BASE_ANY, nullptr, SYM_PROC_FLAGS_METHOD}, {{DTYPE_BASE_DOUBLE}}, derived);
    SYMBOL* dc = addProc({"c", DTYPE_BASE_ANY, nullptr, virt}, {}, derived);
    leave(derived, e);
    ASSERT_NE(da, nullptr);
    EXPECT_EQ(sym_ProcGetOverridden(da), a);
    EXPECT_EQ(sym_ProcGetVtableIndex(da), 2);
    EXPECT_EQ(sym_UdtGetAbstractCount(derived), 0);
    EXPECT_EQ(sym_ProcGetOverridden(db), nullptr);   // other parameters
    EXPECT_EQ(sym_ProcGetVtableIndex(db), 0);
    EXPECT_EQ(sym_ProcGetOverridden(dc), nullptr);   // the base method is not virtual
    EXPECT_EQ(sym_ProcGetVtableIndex(dc), 4);        // a new slot
}

TEST_F(SymProc, ModuleConstructorsKeepDeclarationOrder) {
    SYMBOL* c1 = addProc({"c1"}, {});
    SYMBOL* c2 = addProc({"c2"}, {});
    SYMBOL* d1 = addProc({"d1"}, {});
    // Entries are appended at the tail, so the list runs in the order of these calls. Constructors
    // and destructors have separate lists.
    sym_AddModuleCtor(c1);
    sym_AddModuleCtor(c2);
    sym_AddModuleDtor(d1);
    ASSERT_NE(symCtx.ctorList.head, nullptr);
    EXPECT_EQ(symCtx.ctorList.head->proc, c1);
    EXPECT_EQ(symCtx.ctorList.head->next->proc, c2);
    EXPECT_EQ(symCtx.ctorList.tail->proc, c2);
    EXPECT_EQ(symCtx.dtorList.head->proc, d1);
    EXPECT_TRUE(c1->state & SYM_STATE_MODULECTOR);
    // Registration also marks the procedure as accessed, though no code refers to it by name.
    EXPECT_TRUE(c1->state & SYM_STATE_ACCESSED);
    EXPECT_TRUE(d1->state & SYM_STATE_MODULEDTOR);
}

TEST_F(SymProc, ProcedureTypesWithForwardReferences) {
    // Enters a forward reference under its upper-case name. The parameter of `p` is a pointer to
    // it, so the check has to look through the pointer level to find the unresolved type.
    SYMBOL* fwd = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_FWDREF, "LATER", nullptr,
                                DTYPE_INVALID, nullptr, 0, 0);
    SYMBOL* p = addProc({"p"}, {{dtype_Make(DTYPE_BASE_FWDREF, 1), SYM_PARAM_MODE_BYVAL, fwd}});
    SYMBOL* q = addProc({"q"}, {{DTYPE_BASE_INTEGER}});
    EXPECT_TRUE(sym_ProcHasFwdRefs(p));
    EXPECT_FALSE(sym_ProcHasFwdRefs(q));
    EXPECT_EQ(sym_ProcGetResultVar(q), nullptr);
    EXPECT_EQ(sym_ProcGetOverridden(q), nullptr);
    EXPECT_EQ(sym_ProcGetVtableIndex(q), 0);
    // Checked after the getters on purpose: asking for the result variable, the overridden method
    // or the slot gives null or 0 and does not create the extension record. The setter below works
    // although there is none yet.
    EXPECT_EQ(q->proc.ext, nullptr);
    sym_ProcSetVtableIndex(q, 5);
    EXPECT_EQ(sym_ProcGetVtableIndex(q), 5);
}

}  // namespace
