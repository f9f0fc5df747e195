// Block scopes: the destruction of a block's variables, the declaration of
// its locals, and the checks of jumps that leave or enter blocks.
#include "ast_fixture.hpp"
#include "symbols/sym_enum.hpp"

using namespace asttest;

using zvtest::diagnostics;

namespace {

// The helpers raise coreEnv.stmtCount before and after building their node, so a declaration, a
// label and a jump never share a statement number and keep their source order. Starting at 4, dim
// builds at 5 and leaves 6, and the next helper builds at 7.
class AstScope : public AstTest {
protected:
    // DIM name AS type in the current block, as its own statement.
    SYMBOL* dim(const char* name, DTYPE dtype) {
        ++coreEnv.stmtCount;
        SYMBOL* v = sym_AddVariable(name, nullptr, dtype, nullptr, 0, 0, nullptr, 0, 0);
        ast_AddStatement(ast_NewDeclaration(v, false));
        ++coreEnv.stmtCount;
        return v;
    }
    void defineLabel(SYMBOL* label) {
        ++coreEnv.stmtCount;
        ast_AddStatement(ast_NewLabel(label, false));
        ++coreEnv.stmtCount;
    }
    void jump(SYMBOL* label) {
        ++coreEnv.stmtCount;
        // The result is not handed to ast_AddStatement as in the other helpers: ast_NewScopeBreak
        // links the jump into the current body itself.
        ast_NewScopeBreak(label);
        ++coreEnv.stmtCount;
    }
    // The variables released, in order, and the jumps, as they reach the
    // code generator.
    static Lines releasesAndJumps(const Lines& body) {
        Lines out;
        std::string pending;
        for (const std::string& l : body) {
            // Remembers the variable whose address was taken last. The prefix has 17 characters,
            // so "AddressOp ADDROF A -> r0" yields "A". The delete call takes that address but
            // does not name the variable, so the two lines have to be paired here.
            if (l.rfind("AddressOp ADDROF ", 0) == 0) pending = l.substr(17, l.find(' ', 17) - 17);
            if (l.rfind("Call ZV_STRDELETE", 0) == 0) out.push_back("release " + pending);
            if (l.rfind("Branch JMP", 0) == 0) out.push_back("jump");
        }
        return out;
    }
};

TEST_F(AstScope, AScopeDestroysItsVariablesLastFirst) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    AST_NODE* scope = ast_ScopeBegin();
    ASSERT_NE(scope, nullptr);
    dim("A", STR);
    dim("B", STR);
    dim("I", INT);
    ast_ScopeEnd(scope);
    Lines body = end();
    EXPECT_EQ(releasesAndJumps(body), (Lines{"release B", "release A"}));
    EXPECT_EQ(body.front(), "OpenScope");
}

TEST_F(AstScope, ExitFromNestedBlocksDestroysInnerToOuterBeforeTheJump) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    dim("P1", STR);
    AST_NODE* outer = ast_ScopeBegin();
    dim("O1", STR);
    dim("O2", STR);
    AST_NODE* inner = ast_ScopeBegin();
    dim("I1", STR);
    // The exit label lies outside both blocks and at the end of the procedure, so the jump has to
    // release the procedure's own P1 as well.
    jump(astCtx.proc->block.exitLabel);
    ast_ScopeEnd(inner);
    ast_ScopeEnd(outer);
    // Each variable is released twice in the text but once on a given path: before the jump for
    // EXIT, and at the end of its block for code that runs through.
    Lines got = releasesAndJumps(end());
    const Lines expected = {
        "release I1", "release O2", "release O1", "release P1", "jump",   // EXIT
        "release I1", "release O2", "release O1", "release P1",           // the blocks' own ends
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(diagnostics, "");
}

TEST_F(AstScope, AJumpBackOverADeclarationDestroysIt) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    SYMBOL* again = sym_AddLabel("AGAIN", 0);
    defineLabel(again);
    dim("S", STR);
    // AGAIN stands before the declaration of S, so S has to be released first; running the
    // declaration again would otherwise lose the old string.
    jump(again);
    // The second release belongs to the end of the procedure and is written even though the jump
    // comes before it.
    EXPECT_EQ(releasesAndJumps(end()), (Lines{"release S", "jump", "release S"}));
    EXPECT_EQ(diagnostics, "");
}

TEST_F(AstScope, JumpingForwardOverDeclarations) {
    struct Case {
        DTYPE dtype;
        const char* expected;
        bool emitted;
    };
    // Skipping an integer's declaration only costs a warning. A string would still be released at
    // the end of its scope without having been set up, so that case is an error.
    const Case cases[] = {
        {INT, "to label: AHEAD, variable: V() warning 14(2): Branch crossing local variable definition", true},
        {STR, "error 105: Branch crossing local array, var-len string or object definition, to label: AHEAD, local "
              "string: V",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case declares P, V and AHEAD anew and reads the diagnostics, so it needs a fresh
        // state.
        restart(symtest::Target{}, IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY);
        SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
        begin(p);
        SYMBOL* ahead = sym_AddLabel("AHEAD", 0);
        // At this point neither V nor the position of AHEAD is known, so the crossing can only be
        // detected later.
        jump(ahead);
        dim("V", c.dtype);
        defineLabel(ahead);
        irrec::clear();
        ast_ProcEnd(false);
        EXPECT_NE(diagnostics.find(c.expected), std::string::npos) << diagnostics;
        EXPECT_EQ(!irrec::linesStartingWith("ProcPrologue").empty(), c.emitted) << "an error keeps it from the output";
    }
}

TEST_F(AstScope, AJumpOutOfTheProcedureIsRefused) {
    // a label of module level, reached from inside a procedure
    SYMBOL* proto = sym_PreAddProc(nullptr);
    SYMBOL* main = sym_AddProc(proto, nullptr, "main", LONG, nullptr, SYM_ATTR_PUBLIC, 0, SYM_CALLCONV_CDECL,
                               SYM_ADDPROC_DEFINED);
    coreEnv.mainProc = main;
    ast_ProcBegin(main, true);
    SYMBOL* there = sym_AddLabel("THERE", 0);
    defineLabel(there);
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    // Opens P while main is still open, so THERE belongs to a different procedure than the jump.
    begin(p);
    jump(there);
    irrec::clear();
    EXPECT_FALSE(ast_ProcEnd(false));
    EXPECT_NE(diagnostics.find("error 104: Branching to other functions or to module-level, to label: THERE"),
              std::string::npos)
        << diagnostics;
    EXPECT_TRUE(irrec::linesStartingWith("ProcPrologue").empty());
    // The first call ended P; this one ends main.
    ast_ProcEnd(false);
    // This fixture has no TearDown of its own, so the global pointer is cleared by hand.
    coreEnv.mainProc = nullptr;
}

TEST_F(AstScope, NoScopeBeyondTheNestingLimit) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    // Sets the depth directly instead of opening 128 blocks. At 128 no further block opens and the
    // result is null; 127 is the last depth that still accepts one.
    coreEnv.scopeDepth = 128;
    EXPECT_EQ(ast_ScopeBegin(), nullptr);
    coreEnv.scopeDepth = 127;
    AST_NODE* last = ast_ScopeBegin();
    EXPECT_NE(last, nullptr);
    ast_ScopeEnd(last);
    // Replaces the forced depth before the procedure is closed, since it does not reflect blocks
    // that are really open.
    coreEnv.scopeDepth = 1;
    end();
}

TEST_F(AstScope, ConsecutiveBlocksReuseTheFrameSpace) {
    SYMBOL* p = proc({}, DTYPE_BASE_ANY, "P");
    begin(p);
    AST_NODE* open = ast_ScopeBegin();
    ast_ScopeEnd(open);
    SYM_PROCEXT* ext = sym_ProcGetExt(p);
    // Follows the frame size by hand: 8 on entry, 24 with the block's locals, 8 again after it.
    // The next block therefore starts at 8 and uses the same 16 bytes.
    ext->frameSize = 8;
    ast_LoadScopeBegin(open);
    ext->frameSize = 24;   // the block's locals
    AST_NODE* close = ast_NewNode(AST_CLASS_SCOPEEND, DTYPE_INVALID, nullptr);
    // Both ends share the block's symbol, which is how the closing node finds the block it belongs
    // to.
    close->sym = open->sym;
    ast_LoadScopeEnd(close);
    EXPECT_EQ(ext->frameSize, 8);
    // The node was never linked into a body, so the test has to free it.
    ast_DelNode(close);
    end();
}

TEST_F(AstScope, LocalsArePlacedByEveryGeneratorButTheCOne) {
    for (int64_t backend : {CORE_BACKEND_GCC, CORE_BACKEND_GAS64}) {
        SCOPED_TRACE(backend);
        symtest::Target t;
        t.backend = backend;
        restart(t, 0);
        SYMBOL* p = proc({{INT, BYVAL}}, DTYPE_BASE_ANY, "P");
        begin(p);
        dim("L", INT);
        irrec::clear();
        ast_ProcEnd(false);
        bool placed = !irrec::linesStartingWith("PlaceLocal P L").empty();
        // P has one parameter, so exactly one line is expected where parameters are placed.
        bool param = irrec::linesStartingWith("PlaceParameter P").size() == 1;
        // Generated C declares its variables by name and leaves their position to the C compiler,
        // so this generator gets no placement at all.
        EXPECT_EQ(placed, backend != CORE_BACKEND_GCC) << irrec::text();
        EXPECT_EQ(param, backend != CORE_BACKEND_GCC);
    }
}

}  // namespace
