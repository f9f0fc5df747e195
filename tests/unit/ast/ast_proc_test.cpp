// Procedures: what a flushed body hands to the code generator, which
// procedures wait for the end of the module and which are never emitted,
// and the order of statements added at the declaration point.
#include "ast_fixture.hpp"
#include "ast_keep.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/sym_enum.hpp"

using namespace asttest;

namespace {

// coreEnv.mainProc is global state. beginModule and some tests set it, and TearDown puts it back
// to null before the base class tears down, so no later test starts with a stale module-level
// procedure.
class AstProc : public AstTest {
protected:
    // The module-level procedure of the main module, begun.
    SYMBOL* beginModule() {
        SYMBOL* proto = sym_PreAddProc(nullptr);
        SYMBOL* main = sym_AddProc(proto, nullptr, "main", LONG, nullptr, SYM_ATTR_PUBLIC, 0, SYM_CALLCONV_CDECL,
                                   SYM_ADDPROC_DEFINED);
        // Set before ast_ProcBegin, so the procedure is already known as the module-level one when
        // its body opens.
        coreEnv.mainProc = main;
        ast_ProcBegin(main, true);
        return main;
    }
    void TearDown() override {
        coreEnv.mainProc = nullptr;
        AstTest::TearDown();
    }
    static bool emitted(SYMBOL* p) {
        for (const std::string& l : irrec::lines())
            if (l == "ProcPrologue " + std::string(p->name ? p->name : "") + " " + "$L0" ||
                l.rfind("ProcPrologue " + std::string(p->name ? p->name : "") + " ", 0) == 0)
                return true;
        return false;
    }
};

TEST_F(AstProc, AFlushedBodyIsBracketedByPrologueAndEpilogue) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    ast_AddStatement(ast_NewComment("hello"));
    // Drops whatever was recorded while the body was built, so the list below holds only what
    // ast_ProcEnd produces.
    irrec::clear();
    EXPECT_TRUE(ast_ProcEnd(false));
    // The body lies between two labels: $L0 follows the prologue and $L1 precedes the epilogue,
    // which names both.
    const Lines expected = {
        "NoteProcFinish P",         "ProcPrologue P $L0", "PlaceBlockEndLabel $L0", "Comment hello",
        "PlaceBlockEndLabel $L1",   "ProcEpilogue P $L0 $L1", "DeclareScopeStatics",
    };
    EXPECT_EQ(irrec::lines(), expected) << irrec::text();
    EXPECT_EQ(ast_CurrentProc(), nullptr) << "the procedure is gone from the list";
    EXPECT_TRUE(p->state & 0x1000000) << "marked emitted";
}

TEST_F(AstProc, NullTreesLinkNothing) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    EXPECT_EQ(ast_AddStatement(nullptr), nullptr);
    // end() returns the body's lines without the prologue and epilogue around them, so an empty
    // list means that no statement was linked.
    EXPECT_EQ(end(), Lines{});
}

TEST_F(AstProc, DeclarationsKeepTheirOrderAtTheDeclarationPoint) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    ast_AddStatement(ast_NewComment("code"));
    // A declaration goes ahead of code that is already there but behind earlier declarations, so
    // the insertion point has to move on with each one. Inserting at the head each time would give
    // second, first, code.
    ast_AddDeclStatement(ast_NewComment("first"));
    ast_AddDeclStatement(ast_NewComment("second"));
    EXPECT_EQ(end(), (Lines{"Comment first", "Comment second", "Comment code"}));
}

TEST_F(AstProc, APrivateProcedureWaitsAndIsDroppedUnlessReferenced) {
    SYMBOL* main = beginModule();
    SYMBOL* used = proc({}, DTYPE_BASE_ANY, "USED", SYM_CALLCONV_CDECL, SYM_ATTR_PRIVATE);
    SYMBOL* unused = proc({}, DTYPE_BASE_ANY, "UNUSED", SYM_CALLCONV_CDECL, SYM_ATTR_PRIVATE);
    // Both bodies end while the module-level procedure is still open. Neither may be written yet,
    // because a later statement can still refer to it.
    for (SYMBOL* p : {used, unused}) {
        begin(p);
        irrec::clear();
        ast_ProcEnd(false);
        EXPECT_TRUE(irrec::linesStartingWith("ProcPrologue").empty()) << p->name << " waits";
    }
    // With both private procedures ended, main is the current one again and receives this call,
    // the only reference to USED.
    ast_AddStatement(ast_NewCall(used, nullptr));
    irrec::clear();
    // Ends main, which also settles the waiting procedures: two prologues are recorded, for main
    // and USED, and none for UNUSED.
    ast_ProcEnd(false);
    Lines prologues = irrec::linesStartingWith("ProcPrologue");
    ASSERT_EQ(prologues.size(), 2u) << irrec::text();
    EXPECT_EQ(prologues[0].rfind("ProcPrologue main", 0), 0u) << "the module-level procedure first";
    EXPECT_EQ(prologues[1].rfind("ProcPrologue USED", 0), 0u);
    EXPECT_EQ(astCtx.procHead, nullptr) << "the unreferenced one was walked without output";
    (void)main;
}

TEST_F(AstProc, AForwardReferencedParameterWaitsExceptOnThe32BitGenerator) {
    for (int64_t backend : {CORE_BACKEND_GCC, CORE_BACKEND_GAS}) {
        SCOPED_TRACE(backend);
        symtest::Target t;
        t.backend = backend;
        restart(t, 0);
        beginModule();
        // The parameter is a pointer to a type known only by name, so its declaration is still
        // open when the body of P ends.
        SYMBOL* fwd = sym_AddForwardRef("LATER");
        SYMBOL* p = proc({{dtype_Make(DTYPE_BASE_FWDREF, 1), BYVAL, fwd}}, DTYPE_BASE_ANY, "P");
        begin(p);
        irrec::clear();
        ast_ProcEnd(false);
        // True if P was written at its own end, before the module-level procedure is closed.
        bool now = !irrec::linesStartingWith("ProcPrologue P").empty();
        EXPECT_EQ(now, backend == CORE_BACKEND_GAS);
        irrec::clear();
        ast_ProcEnd(false);   // the module level flushes the rest
        // The record was cleared in between, so P has to show up in exactly one of the two
        // flushes: the first with CORE_BACKEND_GAS, the second with CORE_BACKEND_GCC.
        EXPECT_EQ(!irrec::linesStartingWith("ProcPrologue P").empty(), backend != CORE_BACKEND_GAS);
        // Reset inside the loop, because the next round restarts before TearDown has a chance to
        // run.
        coreEnv.mainProc = nullptr;
    }
}

TEST_F(AstProc, AfterAnErrorABodyIsWalkedWithoutOutput) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    ast_AddStatement(ast_NewComment("never"));
    // Reported after the body is complete and before it is flushed, so the earlier error alone,
    // not the body, holds the output back.
    err_Report(17);
    irrec::clear();
    EXPECT_TRUE(ast_ProcEnd(false)) << "the body itself was fine";
    EXPECT_TRUE(irrec::linesStartingWith("ProcPrologue").empty());
    EXPECT_TRUE(irrec::linesStartingWith("Comment").empty());
    EXPECT_EQ(astCtx.procHead, nullptr);
}

TEST_F(AstProc, AnUndefinedLabelRefusesTheBody) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    // This only creates the symbol. No label node is built for it, so the branch below has a
    // target without a position.
    SYMBOL* missing = sym_AddLabel("NOWHERE", 0);
    ast_AddStatement(ast_NewBranch(AST_OP_JMP, missing, nullptr));
    irrec::clear();
    // Unlike an error reported elsewhere, a fault of the body itself makes the result false.
    EXPECT_FALSE(ast_ProcEnd(false));
    // the module level may still define it: the error comes with the module's end
    sym_ReportPendingLabels();
    EXPECT_NE(symtest::diagnostics.find("error 48"), std::string::npos) << symtest::diagnostics;
    EXPECT_TRUE(irrec::linesStartingWith("ProcPrologue").empty());
}

TEST_F(AstProc, GlobalsAreInitialisedInOrderAndDestroyedInReverse) {
    beginModule();
    SYMBOL* a = global("A", STR);
    SYMBOL* b = global("B", STR);
    ast_RegisterGlobalInit(a, nullptr, true);
    ast_RegisterGlobalInit(b, nullptr, true);
    irrec::clear();
    ast_ProcEnd(false);
    // the destructor procedure releases B before A
    Lines body;
    bool in = false;
    for (const std::string& l : irrec::lines()) {
        // Each prologue switches the filter: off for a procedure whose line contains main, on for
        // another one. Only arguments queued outside main are collected, which leaves those of the
        // destructor procedure.
        if (l.rfind("ProcPrologue", 0) == 0) in = l.find("main") == std::string::npos;
        if (in && l.rfind("QueueArgument", 0) == 0) body.push_back(l);
    }
    // One queued argument per string, the address of the variable: @B first, then @A, the reverse
    // of the registration order.
    ASSERT_EQ(body.size(), 2u) << irrec::text();
    EXPECT_NE(body[0].find("@B"), std::string::npos) << irrec::text();
    EXPECT_NE(body[1].find("@A"), std::string::npos);
    EXPECT_TRUE(a->state & 0x800000) << "marked registered";
}

TEST_F(AstProc, AModuleWithoutCodeDropsItsEmptyModuleConstructor) {
    SYMBOL* proto = sym_PreAddProc(nullptr);
    SYMBOL* ctor = sym_AddProc(proto, "{modlevel}", "zv_ctor", DTYPE_BASE_ANY, nullptr, SYM_ATTR_PRIVATE, 0,
                               SYM_CALLCONV_CDECL, SYM_ADDPROC_DEFINED);
    coreEnv.mainProc = ctor;
    sym_AddModuleCtor(ctor);
    // Marked as accessed, so the missing prologue cannot be put down to a lack of references; what
    // counts is that the body stays empty.
    ctor->state |= SYM_STATE_ACCESSED | SYM_STATE_MODLEVELPROC;
    ast_ProcBegin(ctor, true);
    irrec::clear();
    ast_ProcEnd(false);
    EXPECT_TRUE(irrec::linesStartingWith("ProcPrologue").empty()) << irrec::text();
}

TEST_F(AstProc, ParametersGetTheirVariablesFirstToLastExceptForPascal) {
    for (int64_t conv : {int64_t{SYM_CALLCONV_CDECL}, int64_t{SYM_CALLCONV_PASCAL}}) {
        SCOPED_TRACE(conv);
        SYMBOL* p = proc({{INT, BYVAL}, {LONG, BYVAL}}, DTYPE_BASE_ANY, conv == SYM_CALLCONV_PASCAL ? "PA" : "CD", conv);
        ASSERT_NE(p, nullptr);
        KeepBodies keep;
        begin(p);
        // The list of locals can hold symbols other than variables, so the search skips ahead to
        // the first variable.
        SYMBOL* first = p->proc.locals.head;
        while (first && first->cls != SYMBOL_CLASS_VAR) first = first->next;
        ASSERT_NE(first, nullptr);
        // For (INT, LONG) the first variable is that of the INT with cdecl and that of the LONG
        // with Pascal, where the list is walked from its tail.
        SYMBOL* expectedFirst = conv == SYM_CALLCONV_PASCAL ? p->proc.params.tail->param.var : p->proc.params.head->param.var;
        EXPECT_EQ(first, expectedFirst);
        ast_ProcEnd(false);
    }
}

}  // namespace
