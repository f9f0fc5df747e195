// Array, console, DATA, GOSUB, math and memory builders.
#include "rtl/rtl_build_fixture.hpp"

namespace {

using namespace rtltest;

class RtlArrays : public RtlBuild {
protected:
    // A dimension count of -1 with no bounds leaves the shape open, so REDIM can give such an
    // array one dimension or two.
    SYMBOL* dynamicArray(const char* name, DTYPE dtype, SYMBOL* subtype = nullptr) {
        return sym_AddVariable(name, nullptr, dtype, subtype, 0, -1, nullptr, SYM_ATTR_SHARED | SYM_ATTR_DYNAMIC, 0);
    }
    SYMBOL* fixedArray(const char* name, DTYPE dtype, SYMBOL* subtype = nullptr) {
        SYM_DIMENSION d{0, 9};
        return sym_AddVariable(name, nullptr, dtype, subtype, 0, 1, &d, SYM_ATTR_SHARED, 0);
    }
    static AST_NODE* whole(SYMBOL* array) { return ast_NewNidxArray(ast_NewVar(array, 0, DTYPE_INVALID, nullptr)); }
    // A record with a parameterless constructor and a destructor of the
    // given conventions (no constructor when ctorConv is 0).
    static SYMBOL* record(const char* name, int64_t ctorConv, int64_t dtorConv, bool ctorWithParam = false) {
        // The order matters: the fields come first, the procedures are declared between enter and
        // leave, and sym_EndStruct closes the type last.
        SYMBOL* t = sym_AddStruct(nullptr, nullptr, nullptr, name, nullptr, false, 0, true, 0, 0);
        symtest::addFields(t, {{"a", DTYPE_BASE_LONG}});
        symtest::Entered inside = symtest::enter(t);
        if (ctorConv) {
            std::vector<symtest::ParamDecl> params;
            if (ctorWithParam) params.push_back({DTYPE_BASE_LONG});
            sym_AddCtorDtorProc(symtest::makeProto(params, t), nullptr, 0,
                                SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_METHOD, ctorConv, 0);
        }
        if (dtorConv)
            sym_AddCtorDtorProc(symtest::makeProto({}, t), nullptr, 0,
                                SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_METHOD, dtorConv, 0);
        symtest::leave(t, inside);
        sym_EndStruct(t, true);
        return t;
    }
    // Consumes the call: the name is copied into a string before the tree goes, so the caller must
    // not use the call, or the expressions built into it, afterwards.
    static std::string linkNameOf(AST_NODE* call) {
        SYMBOL* proc = ast_NodeSymbol(call);
        std::string name = proc && proc->alias ? proc->alias : "<none>";
        ast_DeleteTree(call);
        return name;
    }
};

TEST_F(RtlArrays, Redim) {
    SYMBOL* strings = dynamicArray("SA", DTYPE_BASE_STRING);
    SYMBOL* ints = dynamicArray("IA", DTYPE_BASE_INTEGER);
    EXPECT_EQ(body([&] {
                  // The bounds follow their count as lower and upper pairs, first dimension first:
                  // {0, 9} and {1, 5} become 2, 0, 9, 1, 5. The fourth argument picks the
                  // preserving procedure, and the element type gives the length, 24 for a string
                  // descriptor and 8 for INTEGER.
                  RTL_BOUNDEXPR two[] = {{intc(0), intc(9)}, {intc(1), lng(5)}};
                  ast_AddStatement(rtl_ArrayRedim(whole(strings), 2, two, false, -1));
                  RTL_BOUNDEXPR one[] = {{intc(0), intc(9)}};
                  ast_AddStatement(rtl_ArrayRedim(whole(ints), 1, one, true, 0));
              }),
              (Lines{
                  // element length, the caller's flag, the is-string flag, the dimension count, the bounds
                  "ZV_ARRAYREDIMEX(@SA, 24, -1, -1, 2, 0, 9, 1, 5)",
                  "ZV_ARRAYREDIMPRESVEX(@IA, 8, 0, 0, 1, 0, 9)",
              }));
}

TEST_F(RtlArrays, RedimOfRecordsWithConstructorAndDestructor) {
    SYMBOL* both = record("BOTH", SYM_CALLCONV_CDECL, SYM_CALLCONV_CDECL);
    SYMBOL* onlyDtor = record("ONLYDTOR", 0, SYM_CALLCONV_CDECL);
    SYMBOL* a = dynamicArray("RA", DTYPE_BASE_UDT, both);
    SYMBOL* b = dynamicArray("RB", DTYPE_BASE_UDT, onlyDtor);
    RTL_BOUNDEXPR one[] = {{intc(0), intc(9)}};
    EXPECT_EQ(linkNameOf(rtl_ArrayRedim(whole(a), 1, one, false, -1)), "zv_ArrayRedimObj");
    // The first bounds were built into a call that linkNameOf has deleted, so the second call
    // needs expressions of its own.
    RTL_BOUNDEXPR again[] = {{intc(0), intc(9)}};
    // A destructor alone is enough to choose the object variant. The call is kept in a variable
    // because it is inspected here and then appended to a body.
    AST_NODE* call = rtl_ArrayRedim(whole(b), 1, again, true, -1);
    ASSERT_NE(call, nullptr);
    EXPECT_STREQ(ast_NodeSymbol(call)->alias, "zv_ArrayRedimPresvObj");
    EXPECT_EQ(diagnostics, "");
    EXPECT_EQ(body([&] { ast_AddStatement(call); }).size(), 1u);
}

TEST_F(RtlArrays, ElementProceduresMustBeCdecl) {
    SYMBOL* stdDtor = record("STDDTOR", SYM_CALLCONV_CDECL, SYM_CALLCONV_STDCALL);
    SYMBOL* a = dynamicArray("RA", DTYPE_BASE_UDT, stdDtor);
    RTL_BOUNDEXPR one[] = {{intc(0), intc(9)}};
    ast_DeleteTree(rtl_ArrayRedim(whole(a), 1, one, false, -1));
    EXPECT_NE(diagnostics.find("error 172: REDIM on UDT with non-CDECL destructor"), std::string::npos)
        << diagnostics;
    symtest::nextStatement();
    // The wrong convention is reported but does not stop the builder: the object variant of ERASE
    // is still returned.
    EXPECT_EQ(linkNameOf(rtl_ArrayErase(whole(a), true, true)), "zv_ArrayEraseObj");
    EXPECT_NE(diagnostics.find("error 175: ERASE on UDT with non-CDECL destructor"), std::string::npos)
        << diagnostics;
}

TEST_F(RtlArrays, EraseOfARecordWithoutDefaultConstructor) {
    // The constructor needs an argument and there is no destructor, so the error comes from the
    // missing default constructor alone, and the procedure is the same as for plain INTEGER
    // elements.
    SYMBOL* withParam = record("WITHPARAM", SYM_CALLCONV_CDECL, 0, true);
    SYMBOL* a = fixedArray("RF", DTYPE_BASE_UDT, withParam);
    // reported, and the call is still built
    EXPECT_EQ(linkNameOf(rtl_ArrayClear(whole(a))), "zv_ArrayClear");
    EXPECT_NE(diagnostics.find("error 183: TYPE or CLASS has no default constructor"), std::string::npos)
        << diagnostics;
}

TEST_F(RtlArrays, EraseAndDestruction) {
    SYMBOL* fixedStrings = fixedArray("FS", DTYPE_BASE_STRING);
    SYMBOL* strings = dynamicArray("SA", DTYPE_BASE_STRING);
    SYMBOL* ints = dynamicArray("IA", DTYPE_BASE_INTEGER);
    SYMBOL* fixedInts = fixedArray("FI", DTYPE_BASE_INTEGER);
    EXPECT_EQ(linkNameOf(rtl_ArrayClear(whole(fixedStrings))), "zv_ArrayDestructStr");
    EXPECT_EQ(linkNameOf(rtl_ArrayClear(whole(fixedInts))), "zv_ArrayClear");
    // For strings, true as the second argument erases the array, while false only destroys the
    // elements, through the procedure that also clears a fixed string array.
    EXPECT_EQ(linkNameOf(rtl_ArrayErase(whole(strings), true, true)), "zv_ArrayStrErase");
    EXPECT_EQ(linkNameOf(rtl_ArrayErase(whole(strings), false, true)), "zv_ArrayDestructStr");
    EXPECT_EQ(linkNameOf(rtl_ArrayErase(whole(ints), true, true)), "zv_ArrayErase");
    // leaving the scope of a dynamic INTEGER array has nothing to do
    EXPECT_EQ(rtl_ArrayErase(whole(ints), false, true), nullptr);
    // The null result above is a valid answer and not an error, so callers must test for it before
    // appending a statement.
    EXPECT_EQ(diagnostics, "");
}

TEST_F(RtlArrays, BoundsAndIndexChecks) {
    SYMBOL* ints = dynamicArray("IA", DTYPE_BASE_INTEGER);
    SYMBOL* index = local("IX", DTYPE_BASE_LONG);
    EXPECT_EQ(body([&] {
                  ast_AddStatement(rtl_ArrayBound(whole(ints), intc(1), true));
                  ast_AddStatement(rtl_ArrayBound(whole(ints), intc(2), false));
                  // a constant lower bound 0 leaves only the upper check
                  ast_AddStatement(rtl_ArrayBoundCheck(var(index), nullptr, intc(9), 7, "m.bas"));
                  // With a lower bound of 1 the index can be wrong at both ends, so both limits go
                  // to the runtime; the call before it passes 9 alone and uses the shorter
                  // procedure.
                  ast_AddStatement(rtl_ArrayBoundCheck(var(index), intc(1), intc(9), 7, "m.bas"));
              }),
              (Lines{"ZV_ARRAYLBOUND(@IA, 1)", "ZV_ARRAYUBOUND(@IA, 2)", "ZV_ARRAYSNGBOUNDCHK(IX, 9, 7, @{zvsc}m.bas)",
                     "ZV_ARRAYBOUNDCHK(IX, 1, 9, 7, @{zvsc}m.bas)"}));
}

// ---- console ---------------------------------------------------------------------------------------------

TEST_F(RtlBuild, Console) {
    // The last argument of ZV_COLOR is a mask of omitted colours, 1 for the first and 2 for the
    // second, so COLOR with neither gives 3. ZV_PAGESET and ZV_WIDTH mark an omitted value with -1
    // instead. The builders called bare append their own statement; the others return a tree,
    // which would not be recorded unless appended.
    EXPECT_EQ(body([&] {
                  rtl_Color(nullptr, intc(4), false);  // COLOR , 4
                  rtl_Color(intc(2), nullptr, false);  // COLOR 2
                  rtl_Color(nullptr, nullptr, false);
                  rtl_PageSet(nullptr, intc(1), false);
                  rtl_Width(intc(80), nullptr, false);
                  // The source order is turned round: 3 and 10 reach the runtime as 10, 3, and the
                  // missing third argument becomes 0.
                  ast_AddStatement(rtl_ReadXY(intc(3), intc(10), nullptr));  // SCREEN(3, 10)
                  ast_AddStatement(rtl_ConsoleView(intc(1), intc(20)));
              }),
              (Lines{"ZV_COLOR(0, 4, 1)", "ZV_COLOR(2, 0, 2)", "ZV_COLOR(0, 0, 3)", "ZV_PAGESET(-1, 1)",
                     "ZV_WIDTH(80, -1)", "ZV_READXY(10, 3, 0)", "ZV_CONSOLEVIEW(1, 20)"}));
    // From here a statement that returns an error code is wrapped: a result of 0 jumps past the
    // throw to $L1, anything else goes on to the handler address ZV_ERRORTHROWAT returns. The last
    // two zeros take the place of resume labels, which CORE_OPT_RESUMEERR would add.
    core_SetOption(CORE_OPT_ERRCHECK, -1);
    EXPECT_EQ(body([&] { rtl_Width(intc(80), nullptr, false); }),
              (Lines{"BinaryOp == ZV_WIDTH(80, -1) 0 goto $L1", "JumpIndirect ZV_ERRORTHROWAT(0, @{zvsc}, 0, 0)",
                     "PlaceBlockEndLabel $L1"}));
}

// ---- DATA ---------------------------------------------------------------------------------------------

TEST_F(RtlBuild, ReadChoosesTheReaderByType) {
    SYMBOL* s = local("S", DTYPE_BASE_STRING);
    SYMBOL* f = local("F", DTYPE_BASE_FIXSTRING, 11);
    SYMBOL* z = local("Z", DTYPE_BASE_ZSTRING, 10);
    SYMBOL* i = local("I", DTYPE_BASE_INTEGER);
    SYMBOL* p = local("PV", rtl_Ptr(DTYPE_BASE_LONG));
    SYMBOL* w = local("W", DTYPE_BASE_WSTRING, 40);
    SYMBOL* d = local("D", DTYPE_BASE_DOUBLE);
    // The length argument follows the rules of rtl_StrLenArg: -1 for a descriptor, 11 bytes for F,
    // 10 for Z, and 40 / 4 = 10 characters for W. In the string reader the last argument is -1 for
    // the fixed-length string alone.
    EXPECT_EQ(body([&] {
                  rtl_DataRead(var(s));
                  rtl_DataRead(var(f));
                  rtl_DataRead(var(z));
                  rtl_DataRead(var(i));
                  rtl_DataRead(var(p));
                  rtl_DataRead(var(w));
                  rtl_DataRead(var(d));
              }),
              (Lines{"ZV_DATAREADSTR(@S, -1, 0)", "ZV_DATAREADSTR(@F, 11, -1)", "ZV_DATAREADSTR(@Z, 10, 0)",
                     "ZV_DATAREADLONGINT(@I)",    // INTEGER on a 64-bit target
                     "ZV_DATAREADULONGINT(@PV)",  // a pointer: the variable itself
                     "ZV_DATAREADWSTR(@W, 10)", "ZV_DATAREADDOUBLE(@D)"}));
    SYMBOL* rec = symtest::makeType("REC", {{"a", DTYPE_BASE_LONG}});
    EXPECT_FALSE(rtl_DataRead(var(local("R", DTYPE_BASE_UDT, 0, rec))));
}

// ---- GOSUB ---------------------------------------------------------------------------------------------

TEST_F(RtlBuild, GosubProceduresOnlyWithGosub) {
    EXPECT_EQ(rtl_LookupProc("zv_GosubPush", RTL_PROC_GOSUBPUSH), nullptr);  // not in the default dialect
    target(TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_QB);
    core_SetOption(CORE_OPT_ERRCHECK, -1);
    SYMBOL* ctx = local("CTX", kAnyPtr);
    auto address = [&] { return ast_NewAddressOf(var(ctx)); };
    EXPECT_EQ(body([&] {
                  ast_AddStatement(rtl_GosubPush(address()));
                  ast_AddStatement(rtl_SetJmp(var(ctx)));
                  // The return gets the error check wrapped round it, whereas push and setjmp
                  // stand alone although the option is on.
                  rtl_GosubReturn(address());
              }),
              (Lines{"ZV_GOSUBPUSH(@CTX)", "ZV_SETJMP(CTX)", "BinaryOp == ZV_GOSUBRETURN(@CTX) 0 goto $L1",
                     "JumpIndirect ZV_ERRORTHROWAT(0, @{zvsc}, 0, 0)", "PlaceBlockEndLabel $L1"}));
    // Recorded lines show the name of the table row, so ZV_SETJMP reads the same on both systems;
    // the linked symbol has to be checked through the alias.
    EXPECT_STREQ(rtl_LookupProc("zv_SetJmp", RTL_PROC_SETJMP)->alias, "setjmp");
    // 64-bit Windows: "_setjmp" with a second argument 0
    target(TARGET_OS_WIN32, TARGET_CPU_X86_64, DIALECT_QB);
    SYMBOL* buf = local("BUF", kAnyPtr);
    EXPECT_EQ(value([&] { return rtl_SetJmp(var(buf)); }), (Lines{"ZV_SETJMP(BUF, 0)"}));
    EXPECT_STREQ(rtl_LookupProc("zv_SetJmp", RTL_PROC_SETJMP)->alias, "_setjmp");
}

// ---- math and memory -------------------------------------------------------------------------------------

std::string overloadOf(AST_NODE* call) {
    std::string alias = call && ast_NodeSymbol(call) ? ast_NodeSymbol(call)->alias : "<none>";
    ast_DeleteTree(call);
    return alias;
}

TEST_F(RtlBuild, MathIntrinsicsPickTheOverload) {
    EXPECT_EQ(overloadOf(rtl_MathUnaryOp(AST_OP_ABS, lng(-3))), "abs");
    EXPECT_EQ(overloadOf(rtl_MathUnaryOp(AST_OP_ABS, dbl(-3))), "fabs");
    EXPECT_EQ(overloadOf(rtl_MathUnaryOp(AST_OP_SGN, sng(1))), "zv_SGNSingle");
    EXPECT_EQ(overloadOf(rtl_MathUnaryOp(AST_OP_FIX, dbl(1))), "zv_FIXDouble");
    EXPECT_EQ(overloadOf(rtl_MathBinaryOp(AST_OP_ATAN2, sng(1), sng(2))), "atan2f");
    EXPECT_EQ(rtl_MathUnaryOp(AST_OP_SIN, dbl(1)), nullptr);  // the backends have it
    SYMBOL* rec = symtest::makeType("REC", {{"a", DTYPE_BASE_LONG}});
    // Null also answers a type without an overload. Nothing is reported, so the caller cannot tell
    // this from an operation left to the backend and has to judge the type itself.
    EXPECT_EQ(rtl_MathUnaryOp(AST_OP_ABS, var(local("R", DTYPE_BASE_UDT, 0, rec))), nullptr);
    EXPECT_EQ(diagnostics, "");

    SYMBOL* a = local("A", DTYPE_BASE_LONGINT);
    SYMBOL* b = local("B", DTYPE_BASE_ULONGINT);
    // The operand type selects the 64-bit helper: signed LONGINT divides through __divdi3,
    // unsigned ULONGINT takes its remainder through __umoddi3.
    EXPECT_EQ(body([&] {
                  ast_AddStatement(rtl_MathPow(dbl(2), dbl(3)));
                  ast_AddStatement(
                      rtl_MathLongintDiv(DTYPE_BASE_LONGINT, var(a), DTYPE_BASE_LONGINT, var(a), DTYPE_BASE_LONGINT));
                  ast_AddStatement(rtl_MathLongintMod(DTYPE_BASE_ULONGINT, var(b), DTYPE_BASE_ULONGINT, var(b),
                                                      DTYPE_BASE_ULONGINT));
              }),
              (Lines{"ZV_POW(2, 3)", "ZV___DIVDI3(A, A)", "ZV___UMODDI3(B, B)"}));
}

TEST_F(RtlBuild, Memory) {
    SYMBOL* a = local("A", DTYPE_BASE_LONGINT);
    SYMBOL* b = local("B", DTYPE_BASE_LONGINT);
    SYMBOL* p = local("PV", rtl_Ptr(DTYPE_BASE_LONG));
    EXPECT_EQ(body([&] {
                  rtl_MemSwap(var(a), var(b));  // the size of LONGINT
                  // The sizes are the caller's: 4 is passed for B although a LONGINT has 8 bytes,
                  // whereas the swap works out its 8 itself.
                  rtl_MemCopyClear(var(a), 8, var(b), 4);
                  // The 16 is a byte count and is not multiplied by the size of INTEGER.
                  ast_AddStatement(rtl_MemAllocate(AST_OP_NEW, intc(16), DTYPE_BASE_INTEGER, nullptr));
                  ast_AddStatement(rtl_MemDeallocate(AST_OP_DEL, var(p), DTYPE_BASE_INTEGER, nullptr));
                  ast_AddStatement(rtl_NullPtrCheck(var(p), 12, "m.bas"));
              }),
              (Lines{"ZV_MEMSWAP(@A, @B, 8)", "ZV_MEMCOPYCLEAR(@A, 8, @B, 4)", "ALLOCATE(16)", "DEALLOCATE(PV)",
                     "ZV_NULLPTRCHK(PV, 12, @{zvsc}m.bas)"}));
    EXPECT_STREQ(rtl_LookupProc("allocate", RTL_PROC_ALLOCATE)->alias, "malloc");
}

}  // namespace
