// Calls and arguments: what the call loader hands to the code generator
// (argument order per convention, call levels, stack bookkeeping) and how
// each argument is converted for the parameter it meets.
#include "ast_fixture.hpp"
#include "core/core.hpp"
#include "symbols/sym_proc_fixture.hpp"
#include "symbols/sym_udt.hpp"

using namespace asttest;

namespace {

// Builds calls, appends them to an open procedure body and compares the operations recorded for
// it. In those lines, level 1 is the call of the statement itself and a higher level a call made
// while preparing an argument of another; pop is the number of bytes the caller removes
// afterwards.
class AstCall : public AstTest {
protected:
    // Appends a call of f with the arguments as a statement.
    void callStmt(SYMBOL* f, std::initializer_list<AST_NODE*> args) {
        AST_NODE* call = ast_NewCall(f, nullptr);
        // An ASSERT leaves only this helper, not the test, so after a refused argument the test
        // goes on without the call in its body.
        for (AST_NODE* a : args) ASSERT_NE(ast_AddArgument(call, a, DTYPE_INVALID, -1), nullptr);
        ast_AddStatement(call);
    }
    // The operand lines of the queued arguments.
    static Lines queued(const Lines& body) {
        // Keeps the lines that start with one of three words, in their order. Loads, stores and
        // address operations drop out, so tests on argument order do not depend on them.
        Lines out;
        for (const std::string& l : body)
            if (l.rfind("QueueArgument", 0) == 0 || l.rfind("Call", 0) == 0 || l.rfind("Align", 0) == 0) out.push_back(l);
        return out;
    }
    // Returns the whole text of the diagnostics, errors included, so an empty string means that
    // nothing at all was reported.
    std::string warnings() const { return symtest::diagnostics; }
};

TEST_F(AstCall, ArgumentsAreQueuedInTheOrderOfTheChain) {
    struct Case {
        int64_t callconv;
        Lines expected;
    };
    // CDECL and STDCALL queue the last argument first, PASCAL the first one first. With CDECL the
    // caller removes 3 * 8 = 24 bytes; the other two have no pop, as the callee cleans up.
    const Case cases[] = {
        {SYM_CALLCONV_CDECL, {"QueueArgument 3 level 1", "QueueArgument 2 level 1", "QueueArgument 1 level 1",
                              "Call F level 1 args 3 pop 24"}},
        {SYM_CALLCONV_STDCALL, {"QueueArgument 3 level 1", "QueueArgument 2 level 1", "QueueArgument 1 level 1",
                                "Call F level 1 args 3"}},
        {SYM_CALLCONV_PASCAL, {"QueueArgument 1 level 1", "QueueArgument 2 level 1", "QueueArgument 3 level 1",
                               "Call F level 1 args 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callconv);
        // Each round defines F and P again and so needs a new module.
        restart(symtest::Target{}, IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY);
        SYMBOL* f = proc({{INT, BYVAL}, {INT, BYVAL}, {INT, BYVAL}}, DTYPE_BASE_ANY, "F", c.callconv);
        SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
        begin(p);
        callStmt(f, {intc(1), intc(2), intc(3)});
        EXPECT_EQ(queued(end()), c.expected);
    }
}

TEST_F(AstCall, ACallInsideAnArgumentIsLoadedAtTheNextLevel) {
    SYMBOL* f = proc({{INT, BYVAL}, {INT, BYVAL}}, DTYPE_BASE_ANY, "F");
    SYMBOL* g = proc({{INT, BYVAL}}, INT, "G");
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    AST_NODE* inner = ast_NewCall(g, nullptr);
    ASSERT_NE(ast_AddArgument(inner, intc(7), DTYPE_INVALID, -1), nullptr);
    // The call is the second argument and is therefore handled first. Its own argument and the
    // call at level 2 are complete before level 1 queues anything, so the two argument lists never
    // mix.
    callStmt(f, {intc(1), inner});
    const Lines expected = {
        "QueueArgument 7 level 2", "Call G level 2 args 1 pop 8 -> r0",
        "QueueArgument r0 level 1", "QueueArgument 1 level 1", "Call F level 1 args 2 pop 16",
    };
    EXPECT_EQ(queued(end()), expected);
}

TEST_F(AstCall, The32BitGeneratorAlignsTheStackForACall) {
    symtest::Target t;
    t.cpu = TARGET_CPU_386;
    t.backend = CORE_BACKEND_GAS;
    restart(t, 0);
    coreEnv.targetFlags |= TARGET_FLAG_STACKALIGN16;
    SYMBOL* f = proc({{LONG, BYVAL}, {LONG, BYVAL}, {LONG, BYVAL}}, DTYPE_BASE_ANY, "F");
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    callStmt(f, {intc(1, LONG), intc(2, LONG), intc(3, LONG)});
    Lines q = queued(end());
    ASSERT_FALSE(q.empty());
    // Three arguments of 4 bytes make 12, so 4 bytes of padding bring the stack to a multiple of
    // 16. The caller later removes 12 + 4 = 16.
    EXPECT_EQ(q.front(), "AlignStackForCall 4") << "three 4-byte arguments at depth 0";
    EXPECT_EQ(q.back(), "Call F level 1 args 3 pop 16") << "the padding is removed with the arguments";
}

TEST_F(AstCall, AMissingAlignmentOperationIsReportedNotCalled) {
    symtest::Target t;
    t.cpu = TARGET_CPU_386;
    t.backend = CORE_BACKEND_GAS;
    restart(t, 0);
    coreEnv.targetFlags |= TARGET_FLAG_STACKALIGN16;
    // Takes the operation away from the recording generator. One argument of 4 bytes still needs
    // padding, so the loader must run into the empty slot and report it.
    irrec::clearSlot("AlignStackForCall");
    SYMBOL* f = proc({{LONG, BYVAL}}, DTYPE_BASE_ANY, "F");
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    callStmt(f, {intc(1, LONG)});
    end();
    EXPECT_NE(warnings().find("error 21: Internal!, the code generator has no AlignStackForCall operation"),
              std::string::npos)
        << warnings();
}

TEST_F(AstCall, AStringResultDroppedAsAStatementIsReleased) {
    SYMBOL* f = proc({}, STR, "F");
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    // The returned string is a temporary nobody stores. The conversion to a statement wraps the
    // call in a release, which is why F itself runs at level 2.
    ast_AddStatement(ast_CallAsStatement(ast_NewCall(f, nullptr)));
    Lines body = end();
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ(body[0], "Call F level 2 args 0 -> r0") << "the call is the argument of the release";
    EXPECT_EQ(body[1], "QueueArgument r0 level 1");
    EXPECT_EQ(body[2].rfind("Call ZV_HSTRDELTEMP level 1", 0), 0u) << body[2];
}

TEST_F(AstCall, AnIntegerResultOfARuntimeProcedureIsDropped) {
    SYMBOL* f = rtlProc("ZV_SOMETHING", {}, INT);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    // Here the call is added directly, without a wrapping release, as an integer leaves nothing to
    // free.
    ast_AddStatement(ast_NewCall(f, nullptr));
    EXPECT_EQ(end(), (Lines{"Call ZV_SOMETHING level 1 args 0"})) << "no result register";
}

// ---- argument routes --------------------------------------------------------------------------

TEST_F(AstCall, AConstantToAByrefParameterGoesThroughATemporary) {
    SYMBOL* f = proc({{INT, BYREF}}, DTYPE_BASE_ANY, "F");
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    callStmt(f, {intc(5)});
    // A constant has no address, so it is stored in a temporary first and the address of that is
    // passed: one pointer of 8 bytes.
    const Lines expected = {"Store $t0 <- 5", "AddressOp ADDROF $t0 -> r0", "QueueArgument r0 level 1",
                            "Call F level 1 args 1 pop 8"};
    EXPECT_EQ(end(), expected);
    EXPECT_EQ(warnings(), "") << "no warning 50 for a constant";
}

TEST_F(AstCall, AGlobalToAByrefParameterPassesItsAddress) {
    SYMBOL* f = proc({{INT, BYREF}}, DTYPE_BASE_ANY, "F");
    SYMBOL* x = global("X", INT);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    callStmt(f, {var(x)});
    EXPECT_EQ(end(), (Lines{"QueueArgument @X level 1", "Call F level 1 args 1 pop 8"}));
}

TEST_F(AstCall, ByrefAnyTakesConstantsAsTheyAreOutsideQb) {
    for (int64_t lang : {int64_t{DIALECT_ZV}, int64_t{DIALECT_QB}}) {
        SCOPED_TRACE(lang);
        symtest::Target t;
        t.lang = lang;
        restart(t, IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY);
        SYMBOL* f = proc({{DTYPE_BASE_ANY, BYREF}}, DTYPE_BASE_ANY, "F");
        SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
        begin(p);
        // Outside QB the constant itself is queued in place of an address, so the callee receives
        // 5 as the pointer value. QB stores it in a temporary and passes that address.
        callStmt(f, {intc(5)});
        Lines body = end();
        if (lang == DIALECT_QB)
            EXPECT_EQ(body.front(), "Store $t0 <- 5");
        else
            EXPECT_EQ(body.front(), "QueueArgument 5 level 1");
        EXPECT_EQ(warnings(), "");
    }
}

TEST_F(AstCall, AVariableOfAnotherSizeIsRefusedByReference) {
    SYMBOL* f = proc({{DBL, BYREF}}, DTYPE_BASE_ANY, "F");
    SYMBOL* x = global("X", LONG);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    AST_NODE* call = ast_NewCall(f, nullptr);
    // X has 4 bytes and the callee would access 8 through the reference, so the argument is
    // refused with a null result.
    EXPECT_EQ(ast_AddArgument(call, var(x), DTYPE_INVALID, -1), nullptr);
    EXPECT_NE(warnings().find("error 58: Type mismatch"), std::string::npos) << warnings();
    // The call was never added to the body, so it is deleted here; end() still has to close the
    // procedure.
    ast_DeleteTree(call);
    end();
}

TEST_F(AstCall, VariableArgumentsAreWidened) {
    SYMBOL* f = proc({{INT, BYVAL}, {DTYPE_INVALID, SYM_PARAM_MODE_VARARG}}, DTYPE_BASE_ANY, "F");
    ASSERT_NE(f, nullptr);
    SYMBOL* s = global("S", DTYPE_BASE_SHORT);
    SYMBOL* u = global("U", DTYPE_BASE_UBYTE);
    SYMBOL* g = global("G", DTYPE_BASE_SINGLE);
    SYMBOL* d = global("D", DBL);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    AST_NODE* call = ast_NewCall(f, nullptr);
    // Fills the fixed parameter, so that the arguments that follow meet the variable part.
    ASSERT_NE(ast_AddArgument(call, intc(1), DTYPE_INVALID, -1), nullptr);
    struct Case {
        SYMBOL* var;
        DTYPE passed;
    };
    // Small integers grow to 32 bits and keep their signedness, SINGLE becomes DOUBLE, and a
    // DOUBLE passes unchanged.
    for (Case c : {Case{s, LONG}, Case{u, DTYPE_BASE_ULONG}, Case{g, DBL}, Case{d, DBL}}) {
        AST_NODE* arg = ast_AddArgument(call, var(c.var), DTYPE_INVALID, -1);
        ASSERT_NE(arg, nullptr);
        EXPECT_EQ(arg->sym, f->proc.params.tail) << "every further argument meets the last parameter";
        EXPECT_EQ(dtype_Type(arg->l->dtype), c.passed) << c.var->name;
    }
    ast_DeleteTree(call);
    end();
}

TEST_F(AstCall, AZstringToAByrefStringOfTheRuntimeGetsATemporaryDescriptor) {
    SYMBOL* f = rtlProc("ZV_TAKESSTRING", {{STR, BYREF}});
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    callStmt(f, {ast_NewStringLiteral("hi")});
    // The last argument comes first: the length 2, then the address of the literal. The descriptor
    // call is at level 2, and its result in r0 is the one argument of the outer call.
    const Lines expected = {
        "QueueArgument 2 level 2", "QueueArgument @{zvsc}hi level 2",
        "Call ZV_STRALLOCTEMPDESCZEX level 2 args 2 pop 16 -> r0", "QueueArgument r0 level 1",
        "Call ZV_TAKESSTRING level 1 args 1 pop 8",
    };
    EXPECT_EQ(end(), expected) << "the literal's address and length, no copy-back";
}

TEST_F(AstCall, AFixedStringToAByrefStringIsCopiedBackAfterTheCall) {
    SYMBOL* f = proc({{STR, BYREF}}, DTYPE_BASE_ANY, "F");
    SYMBOL* fix = sym_AddVariable("FS", nullptr, DTYPE_BASE_FIXSTRING, nullptr, 10, 0, nullptr, SYM_ATTR_SHARED, 0);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    callStmt(f, {var(fix)});
    Lines calls;
    // Each line is cut before its level, so just the names and their order are compared. The order
    // matters: the copy back must run after F, and the release after the copy back.
    for (const std::string& l : end())
        if (l.rfind("Call", 0) == 0) calls.push_back(l.substr(0, l.find(" level")));
    EXPECT_EQ(calls, (Lines{"Call ZV_STRASSIGN", "Call F", "Call ZV_STRASSIGN", "Call ZV_STRDELETE"}))
        << "into the temporary, the call, back into the fixed string, the temporary released";
}

TEST_F(AstCall, ABasePointerToADerivedPointerParameterIsRefused) {
    SYMBOL* base = symtest::makeUdt("BASEREC");
    SYMBOL* derived = symtest::makeUdt("DERIVED", base);
    // The parameter is a pointer to the derived record, while the variable points to its base.
    // Such an object may lack the derived fields, so the argument is refused.
    SYMBOL* f = proc({{dtype_Make(DTYPE_BASE_UDT, 1), BYVAL, derived}}, DTYPE_BASE_ANY, "F");
    SYMBOL* b = sym_AddVariable("B", nullptr, dtype_Make(DTYPE_BASE_UDT, 1), base, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    AST_NODE* call = ast_NewCall(f, nullptr);
    EXPECT_EQ(ast_AddArgument(call, var(b), DTYPE_INVALID, -1), nullptr);
    EXPECT_NE(warnings().find("error 24: Invalid data types"), std::string::npos) << warnings();
    ast_DeleteTree(call);
    end();
}

TEST_F(AstCall, AStringByValueIsACopyTheCallerReleases) {
    SYMBOL* f = proc({{STR, BYVAL}}, DTYPE_BASE_ANY, "F");
    SYMBOL* g = global("G", STR);
    begin(proc({}));
    callStmt(f, {var(g)});
    // a cleared temporary descriptor gets a copy of G (ZV_StrAssign: destination,
    // its size -1, source, its size -1, no fill), the callee gets its address,
    // and after the call the copy is released
    const Lines expected = {
        "AddressOp ADDROF $t0 -> r0", "BlockMemory MEMCLEAR r0 24 0", "QueueArgument 0 level 2",
        "QueueArgument -1 level 2", "RetypeOperand @G", "QueueArgument @G level 2", "QueueArgument -1 level 2",
        "AddressOp ADDROF $t0 -> r1", "RetypeOperand r1", "QueueArgument r1 level 2",
        "Call ZV_STRASSIGN level 2 args 5 pop 40", "AddressOp ADDROF $t0 -> r2", "QueueArgument r2 level 1",
        "Call F level 1 args 1 pop 8", "AddressOp ADDROF $t0 -> r3", "RetypeOperand r3", "QueueArgument r3 level 1",
        "Call ZV_STRDELETE level 1 args 1 pop 8",
    };
    EXPECT_EQ(end(), expected);
}

TEST_F(AstCall, ATrivialRecordByValueIsPushedWhole) {
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, "PAIR", nullptr, false, 0, true, 0, 0);
    sym_AddField(udt, "A", 0, nullptr, INT, nullptr, 0, 0, 0);
    sym_AddField(udt, "B", 0, nullptr, INT, nullptr, 0, 0, 0);
    sym_EndStruct(udt, true);
    SYMBOL* f = proc({{DTYPE_BASE_UDT, BYVAL, udt}}, DTYPE_BASE_ANY, "F");
    SYMBOL* r = sym_AddVariable("R", nullptr, DTYPE_BASE_UDT, udt, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    begin(proc({}));
    callStmt(f, {var(r)});
    // Two INTEGER fields of 8 bytes are 16. The record counts as one argument, but the caller
    // removes its full size.
    EXPECT_EQ(end(), (Lines{"QueueArgument R level 1 bytes 16", "Call F level 1 args 1 pop 16"}))
        << "the whole record is pushed";
}

TEST_F(AstCall, ARecordResultComesBackThroughAClearedTemporary) {
    symtest::Target t;
    t.cpu = TARGET_CPU_386;
    t.backend = CORE_BACKEND_GAS;
    // Comes before the record is made, as the field sizes depend on the target: INTEGER has 4
    // bytes here, so the four fields make 16.
    restart(t, 0);
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, "QUAD", nullptr, false, 0, true, 0, 0);
    for (const char* n : {"A", "B", "C", "D"}) sym_AddField(udt, n, 0, nullptr, INT, nullptr, 0, 0, 0);
    sym_EndStruct(udt, true);
    ProcDecl d;
    d.name = "F";
    d.result = DTYPE_BASE_UDT;
    d.resultSub = udt;
    d.options = SYM_ADDPROC_DEFINED;
    SYMBOL* f = symtest::addProc(d, {});
    // The rest of the test relies on this: F must return its record through memory and not in
    // registers.
    ASSERT_TRUE(sym_ProcHasHiddenResult(f));
    SYMBOL* r = sym_AddVariable("R", nullptr, DTYPE_BASE_UDT, udt, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    begin(proc({}));
    ast_AddStatement(ast_NewAssign(var(r), ast_NewCall(f, nullptr), 0));
    // the temporary's address is the hidden argument the callee pops (the
    // caller removes only the alignment padding); the record is then copied
    const Lines expected = {
        "AlignStackForCall 12",      "QueryOption 1",
        "AddressOp ADDROF $t0 -> r0", "BlockMemory MEMCLEAR r0 16 0",
        "AddressOp ADDROF $t0 -> r1", "QueueArgument r1 level 1 hidden",
        "Call F level 1 args 1 pop 12", "AddressOp ADDROF $t0 -> r2",
        "BlockMemory MEMMOVE @R r2 16",
    };
    EXPECT_EQ(end(), expected);
}

TEST_F(AstCall, AnArrayByDescriptorPassesItsDescriptor) {
    SYM_DIMENSION dim{0, 9};
    SYMBOL* a = sym_AddVariable("ARR", nullptr, INT, nullptr, 0, 1, &dim, SYM_ATTR_SHARED, 0);
    ASSERT_NE(a, nullptr);
    // The trailing 1 is the number of dimensions, the same as that of the array passed.
    SYMBOL* f = proc({{INT, SYM_PARAM_MODE_BYDESC, nullptr, nullptr, 1}}, DTYPE_BASE_ANY, "F");
    ASSERT_NE(f, nullptr);
    begin(proc({}));
    callStmt(f, {ast_NewNidxArray(var(a))});
    // The name of the descriptor is read from the array's symbol, so the test does not depend on
    // how it is formed.
    EXPECT_EQ(end(), (Lines{"QueueArgument @" + std::string(a->var.descvar->name) + " level 1",
                            "Call F level 1 args 1 pop 8"}))
        << "the address of the array's descriptor";
    EXPECT_EQ(warnings(), "");
}

}  // namespace
