// The debug entries of -g: the module's source entries with POSIX paths,
// line entries whose labels stay in the code section, procedures and their
// closing entries, variables, and the type strings of arrays, pointers,
// function pointers, records and enums.
#include "backend/x86_64/g64_fixture.hpp"
#include "core/util.hpp"
#include "symbols/sym_udt.hpp"

namespace {

using g64test::G64Test;

class G64DebugTest : public G64Test {
protected:
    void TearDown() override {
        // Switched off before the base fixture shuts down, so the option a test set is no longer
        // on during that step.
        core_SetOption(CORE_OPT_DEBUGINFO, 0);
        G64Test::TearDown();
    }
    // A module with debug information begun for the source file name.
    void beginDebug(const std::string& source) {
        // The option and the file name have to be in place before beginFile(), which starts the
        // module with them.
        core_SetOption(CORE_OPT_DEBUGINFO, -1);
        coreEnv.fileName = source;
        beginFile();
    }
    // The text of the last entry.
    static std::string lastEntry() { return g64Dbg.entries.empty() ? std::string() : g64Dbg.entries.back().text; }
    // GTEST_SKIP returns from this helper only, not from the test that called it. The tests call
    // it as their last step, so a machine without the assembler has still run the text checks
    // before it.
    void expectAssembles(const std::string& text) {
        std::string err = assembles(text);
        if (err == "skip") GTEST_SKIP() << "as is not installed";
        EXPECT_EQ(err, "") << text;
    }
};

TEST_F(G64DebugTest, ARelativeSourceNameGetsItsDirectoryWithASlashAndKeepsItsCase) {
    beginDebug("src/Prog.bas");
    const std::vector<std::string> ls = lines(finishFile());
    const size_t dir = findPrefix(ls, ".stabs \"" + util_CurrentDir() + "/\",100,0,0,");
    ASSERT_NE(dir, std::string::npos);
    // The directory and the file name are two entries that must follow each other directly, the
    // directory first; the capital P shows that the name is not folded.
    EXPECT_EQ(ls[dir + 1].rfind(".stabs \"src/Prog.bas\",100,0,0,", 0), 0u) << ls[dir + 1];
    EXPECT_NE(find(ls, ".stabs \"integer:t1=-1\",128,0,0,0"), std::string::npos);
    EXPECT_NE(find(ls, ".stabs \"va_list:t17=-11\",128,0,0,0"), std::string::npos);
    // the closing entry, after the code
    EXPECT_NE(findPrefix(ls, ".stabn 100,0,0,.L_"), std::string::npos);
    EXPECT_EQ(findPrefix(ls, ".stabs \"DUMMY\""), std::string::npos);
}

TEST_F(G64DebugTest, AnAbsoluteSourceNameHasNoDirectoryEntry) {
    beginDebug("/work/src/Prog.bas");
    const std::string text = finishFile();
    const std::vector<std::string> ls = lines(text);
    EXPECT_NE(findPrefix(ls, ".stabs \"/work/src/Prog.bas\",100,0,0,"), std::string::npos) << text;
    // The quote at the start of the pattern restricts the search to entries with a name. The
    // closing .stabn 100 entry has none and is not counted, so a second match could only be a
    // directory entry.
    const size_t at = text.find("\",100,0,0,");
    EXPECT_EQ(text.find("\",100,0,0,", at + 1), std::string::npos) << text;
}

// The same calls are made as with debug information on, including a line mark, so the backend
// itself has to ignore them.
TEST_F(G64DebugTest, WithoutDebugInformationNoEntryIsWritten) {
    core_SetOption(CORE_OPT_DEBUGINFO, 0);
    coreEnv.fileName = "prog.bas";
    beginFile();
    SYMBOL* p = begin("P");
    g64_Backend.DebugMark(AST_OP_DBG_LINEINI, p, 3, "prog.bas");
    g64_Backend.Store(v(var("X", DTYPE_BASE_LONG)), imm(1, DTYPE_BASE_LONG));
    end(p);
    const std::string text = finishFile();
    EXPECT_EQ(text.find(".stab"), std::string::npos) << text;
    EXPECT_EQ(text.find(".file"), std::string::npos) << text;
}

// A mark writes no label at once; it waits for the next instruction. The end mark that follows it
// here does not cancel it, and the label still lands directly before the mov of the store.
TEST_F(G64DebugTest, ALineMarkLabelsTheNextInstructionRelativeToItsProcedure) {
    beginDebug("prog.bas");
    SYMBOL* p = begin("P");
    g64_Backend.DebugMark(AST_OP_DBG_LINEINI, p, 12, "prog.bas");
    g64_Backend.DebugMark(AST_OP_DBG_LINEEND, p, 0, nullptr);
    g64_Backend.Store(v(var("X", DTYPE_BASE_LONG)), imm(1, DTYPE_BASE_LONG));
    // above 65535 the line wraps in the 16-bit field
    g64_Backend.DebugMark(AST_OP_DBG_LINEINI, p, 65547, "prog.bas");
    g64_Backend.Store(v(var("Y", DTYPE_BASE_LONG)), imm(2, DTYPE_BASE_LONG));
    end(p);
    const std::string text = finishFile();
    const std::vector<std::string> ls = lines(text);
    const std::string pn = mangle_GetName(p);
    const size_t e12 = findPrefix(ls, ".stabn 68,0,12,");
    ASSERT_NE(e12, std::string::npos) << text;
    const std::string value = ls[e12].substr(std::string(".stabn 68,0,12,").size());
    // The value has the form label-procedure, an offset from the procedure's start. The tail "-"
    // plus the mangled name is checked and cut off, which leaves the label to look up in the code.
    ASSERT_EQ(value.substr(value.size() - pn.size() - 1), "-" + pn) << text;
    const std::string label = value.substr(0, value.size() - pn.size() - 1);
    const size_t at = find(ls, label + ":");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(ls[at + 1].rfind("mov DWORD PTR ", 0), 0u) << text;
    EXPECT_NE(findPrefix(ls, ".stabn 68,0,11,"), std::string::npos) << text;
    // the procedure's entries: its name, its head line, the block and its end
    EXPECT_NE(findPrefix(ls, ".stabs \"" + std::string(p->name) + ":f7\",36,0,"), std::string::npos) << text;
    // The block's start, its end and the procedure's closing entry must be three consecutive
    // lines, as the indexes lbrac + 1 and lbrac + 2 require.
    const size_t lbrac = findPrefix(ls, ".stabn 192,0,0,0");
    ASSERT_NE(lbrac, std::string::npos) << text;
    EXPECT_EQ(ls[lbrac + 1].rfind(".stabn 224,0,0,", 0), 0u) << text;
    EXPECT_EQ(ls[lbrac + 2].rfind(".stabn 36,0,0,", 0), 0u) << text;
    expectAssembles(text);
}

// A line entry is the difference between its label and the procedure's name, so both must lie in
// the same section. The pending mark therefore has to pass over the table and wait until .text is
// back.
TEST_F(G64DebugTest, ALineMarkBeforeDataLinesLabelsTheFirstLineBackInTheCodeSection) {
    beginDebug("prog.bas");
    SYMBOL* p = begin("P");
    g64_Backend.DebugMark(AST_OP_DBG_LINEINI, p, 7, "prog.bas");
    g64_WriteLine(".section .data.rel.ro,\"aw\"", G64_WRITE_RAW);
    g64_WriteLabelLine(".Ltable");
    g64_WriteLine(".quad 0", G64_WRITE_RAW);
    g64_WriteLine(".text", G64_WRITE_RAW);
    g64_WriteLine("nop", G64_WRITE_RAW);
    end(p);
    const std::string text = finishFile();
    const std::vector<std::string> ls = lines(text);
    const size_t table = find(ls, ".Ltable:");
    ASSERT_NE(table, std::string::npos) << text;
    // No label may come between the section switch and the table.
    EXPECT_EQ(ls[table - 1], ".section .data.rel.ro,\"aw\"") << text;
    const size_t nop = find(ls, "nop");
    ASSERT_NE(nop, std::string::npos);
    // The expected order is .text, the label, then nop: a label written before .text would still
    // belong to the data section.
    EXPECT_EQ(ls[nop - 1].rfind(".L_", 0), 0u) << text;
    EXPECT_EQ(ls[nop - 2], ".text") << text;
    expectAssembles(text);
}

TEST_F(G64DebugTest, InlineAssemblyTakesNoLineEntry) {
    beginDebug("prog.bas");
    SYMBOL* p = begin("P");
    g64_Backend.DebugMark(AST_OP_DBG_LINEINI, p, 9, "prog.bas");
    g64_Backend.InlineAsm(item("nop"));
    end(p);
    const std::string text = finishFile();
    EXPECT_EQ(text.find(".stabn 68,0,9,"), std::string::npos) << text;
}

TEST_F(G64DebugTest, AnIncludedFileGetsItsEntryOnceAndTheMainFileNoneForItsProcedures) {
    beginDebug("prog.bas");
    SYMBOL* p = begin("P");
    g64_Backend.DebugMark(AST_OP_DBG_LINEINI, p, 2, "prog.bas");
    g64_Backend.Store(v(var("X", DTYPE_BASE_LONG)), imm(1, DTYPE_BASE_LONG));
    g64_Backend.DebugMark(AST_OP_DBG_LINEINI, p, 3, "part.bi");
    g64_Backend.Store(v(var("Y", DTYPE_BASE_LONG)), imm(2, DTYPE_BASE_LONG));
    g64_Backend.DebugMark(AST_OP_DBG_LINEINI, p, 4, "part.bi");
    g64_Backend.Store(v(var("Z", DTYPE_BASE_LONG)), imm(3, DTYPE_BASE_LONG));
    end(p);
    const std::string text = finishFile();
    EXPECT_EQ(text.find(".stabs \"prog.bas\",132"), std::string::npos) << text;
    const size_t sol = text.find(".stabs \"part.bi\",132,0,0,0");
    ASSERT_NE(sol, std::string::npos) << text;
    EXPECT_EQ(text.find(".stabs \"part.bi\",132", sol + 1), std::string::npos) << text;
    EXPECT_LT(sol, text.find(".stabn 68,0,3,")) << text;
}

TEST_F(G64DebugTest, ParametersAndLocalsNameTheirFrameOffsets) {
    beginDebug("prog.bas");
    SYMBOL* p = begin("P");
    SYMBOL* byref = var("S", DTYPE_BASE_SHORT, nullptr, 0, nullptr, SYM_ATTR_PARAMBYREF);
    g64_Backend.PlaceParameter(p, byref);
    // A parameter by reference is written with v before its type number, one by value with p: 5 is
    // the short, 12 the double.
    EXPECT_EQ(lastEntry(), "S:v5");
    EXPECT_EQ(g64Dbg.entries.back().type, G64_N_PSYM);
    EXPECT_EQ(g64Dbg.entries.back().value, g64_Dec(byref->ofs));
    SYMBOL* byval = var("D", DTYPE_BASE_DOUBLE, nullptr, 0, nullptr, SYM_ATTR_PARAMBYVAL);
    g64_Backend.PlaceParameter(p, byval);
    EXPECT_EQ(lastEntry(), "D:p12");
    // 17 is already va_list, so numbering new types from 18 keeps clear of it and makes the
    // expected strings exact.
    g64Dbg.nextType = 18;
    const SYM_DIMENSION dims[1] = {{1, 10}};
    SYMBOL* arr = var("ARR", DTYPE_BASE_INTEGER, nullptr, 1, dims, 0);
    g64_Backend.PlaceLocal(p, arr);
    // The array takes number 18: index type 1, bounds 1 to 10, elements of type 9. That uses one
    // number, so the counter ends at 19.
    EXPECT_EQ(lastEntry(), "ARR:18=ar1;1;10;9");
    EXPECT_EQ(g64Dbg.entries.back().type, G64_N_LSYM);
    EXPECT_EQ(g64Dbg.entries.back().value, g64_Dec(arr->ofs));
    EXPECT_EQ(g64Dbg.nextType, 19);
    end(p);
    expectAssembles(finishFile());
}

TEST_F(G64DebugTest, AStaticLocalIsDescribedOnlyWhenItIsUsed) {
    beginDebug("prog.bas");
    SYMBOL* p = begin("P");
    end(p);
    SYMBOL* unused = var("UNUSED", DTYPE_BASE_LONG, nullptr, 0, nullptr, SYM_ATTR_STATIC);
    SYMBOL* used = var("USED", DTYPE_BASE_LONG, nullptr, 0, nullptr, SYM_ATTR_STATIC);
    used->state |= SYM_STATE_ACCESSED;
    // The flag is set on one symbol and cleared on the other explicitly, so the outcome does not
    // depend on the state var() gives a new symbol.
    unused->state &= ~SYM_STATE_ACCESSED;
    // a procedure's own
    used->scope = 1;
    // Only the first symbol is passed; USED, created after it, is expected to be reached from
    // there.
    g64_Backend.DeclareScopeStatics(unused);
    const std::string text = finishFile();
    EXPECT_EQ(text.find("UNUSED:"), std::string::npos) << text;
    const size_t at = text.find(".stabs \"USED:V1\",40,0,0," + mangle_GetName(used));
    ASSERT_NE(at, std::string::npos) << text;
    // inside the procedure's block, declared after its code as it is
    EXPECT_LT(at, text.find(".stabn 192,0,0,0")) << text;
    EXPECT_GT(at, text.find(".stabs \"" + std::string(p->name) + ":f7\"")) << text;
}

TEST_F(G64DebugTest, PointerAndFunctionTypesTakeAFreshNumberPerLevel) {
    beginDebug("prog.bas");
    g64Dbg.nextType = 18;
    SYMBOL* pp = var("PP", dtype_Make(DTYPE_BASE_DOUBLE, 2));
    // Two pointer levels take 18 and 19, and the double at the end keeps its own number 12.
    EXPECT_EQ(g64_DbgTypeString(pp, 0), "18=*19=*12");
    SYMBOL* fn = symtest::addProc({"FN", DTYPE_BASE_LONG}, {});
    // Set back because the pointer above used up 18 and 19.
    g64Dbg.nextType = 18;
    SYMBOL* fp = var("FP", dtype_Make(DTYPE_BASE_FUNCTION, 1), fn);
    // The pointer takes 18, the function 19, and f1 gives the result type, a long.
    EXPECT_EQ(g64_DbgTypeString(fp, 0), "18=*19=f1");
    // Without a symbol the answer is 7, the number that also stands in the f7 of the procedure
    // entries above.
    EXPECT_EQ(g64_DbgTypeString(nullptr, 0), "7");
    EXPECT_EQ(g64_DbgTypeString(var("W", DTYPE_BASE_ULONGINT), 0), "10");
    finishFile();
}

TEST_F(G64DebugTest, RecordsAndEnumsAreDefinedOnceAndTheirNumbersReused) {
    beginDebug("prog.bas");
    g64Dbg.nextType = 18;
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, "PT", nullptr, false, 0, true, 0, 0);
    sym_AddField(udt, "X", 0, nullptr, DTYPE_BASE_LONG, nullptr, 0, 0, 0);
    sym_AddField(udt, "Y", 0, nullptr, DTYPE_BASE_DOUBLE, nullptr, 0, 0, 0);
    // The record is closed before its type string is asked for, since that string contains the
    // final size.
    sym_EndStruct(udt, true);
    SYMBOL* a = var("A", DTYPE_BASE_UDT, udt);
    const size_t before = g64Dbg.entries.size();
    // The call returns just the number; the definition is added to the entries as a side effect,
    // which is why their count is taken first.
    EXPECT_EQ(g64_DbgTypeString(a, 0), "18");
    ASSERT_EQ(g64Dbg.entries.size(), before + 1);
    // The record is 16 bytes long. X is type 1 at bit 0, 32 bits wide; Y is type 12 and starts at
    // bit 64, not 32, because the double is aligned to eight bytes.
    EXPECT_EQ(lastEntry(), "PT:Tt18=s16X:1,0,32;Y:12,64,64;;");
    // The pointer takes the new number 19 but refers to the record by its existing 18, so no
    // second definition is added.
    EXPECT_EQ(g64_DbgTypeString(var("B", dtype_Make(DTYPE_BASE_UDT, 1), udt), 0), "19=*18");
    EXPECT_EQ(g64Dbg.entries.size(), before + 1);

    SYMBOL* enm = sym_AddEnum("HUE", nullptr, 0, true);
    {
        symtest::Entered in = symtest::enter(enm);
        sym_AddEnumConst(enm, "RED", 0, 0);
        sym_AddEnumConst(enm, "BLUE", 5, 0);
        symtest::leave(enm, in);
    }
    SYMBOL* e = var("E", DTYPE_BASE_ENUM, enm);
    // 18 and 19 went to the record and the pointer, so the enum gets 20. Asking again below must
    // return 20 as well, not a fresh number.
    EXPECT_EQ(g64_DbgTypeString(e, 0), "20");
    EXPECT_EQ(lastEntry(), "HUE:T20=eRED:0,BLUE:5,;");
    EXPECT_EQ(g64_DbgTypeString(e, 0), "20");
    expectAssembles(finishFile());
}

}  // namespace
