// The stabs writer of the 32-bit generator: its module records, its line
// records (written when a line is over, pointing at the label of its start,
// none for a line without code) and the source-file switches of included
// files; nothing at all without debug information.
#include <regex>

#include "backend/x86/stab.hpp"
#include "core/core.hpp"
#include "core/util.hpp"
#include "x86_fixture.hpp"

namespace {

using x86test::X86Test;

class X86StabTest : public X86Test {
protected:
    void SetUp() override {
        X86Test::SetUp();
        core_SetOption(CORE_OPT_DEBUGINFO, 1);
        proc = symtest::addProc({"P", DTYPE_BASE_ANY}, {});
        ASSERT_NE(proc, nullptr);
        // a new module: no source file seen yet
        stab_ModuleBegin();
        clear();
        stab_ResetLines(proc);
    }
    void TearDown() override {
        core_SetOption(CORE_OPT_DEBUGINFO, 0);
        X86Test::TearDown();
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    SYMBOL* proc = nullptr;
    const char* mainFile = "a.bas";
    const char* included = "/src/inc.bi";
};

// The text after the source-file record of the first line and its label.
std::string afterFileRecord(const std::string& t) {
    std::smatch m;
    if (!std::regex_search(t, m, std::regex(R"(\t\.stabs "a\.bas",132,0,0,(\.L_[0-9A-F]+)\n\1:\n)")))
        return "none: " + t;
    return m.suffix().str();
}

TEST_F(X86StabTest, ALineWithoutCodeGetsNoRecordAndTheNextLineTakesItsLabel) {
    stab_LineBegin(proc, mainFile, 0, 5);
    stab_LineBegin(proc, mainFile, 0, 6);  // nothing was queued for line 5
    stab_LineEnd(proc, nullptr, 3);
    std::string rest = afterFileRecord(text());
    EXPECT_TRUE(std::regex_match(rest, std::regex(R"((\.L_[0-9A-F]+):\n\.stabn 68,0,6,\1-P\n)"))) << rest;
}

TEST_F(X86StabTest, ALineIsRecordedWhenTheNextOneBeginsWithANewLabel) {
    stab_LineBegin(proc, mainFile, 0, 5);
    stab_LineBegin(proc, mainFile, 2, 6);
    stab_LineEnd(proc, nullptr, 4);
    stab_LineEnd(proc, nullptr, 9);  // no line pending: nothing
    std::string rest = afterFileRecord(text());
    EXPECT_TRUE(std::regex_match(rest, std::regex(R"((\.L_[0-9A-F]+):\n\.stabn 68,0,5,\1-P\n)"
                                                  R"((\.L_[0-9A-F]+):\n\.stabn 68,0,6,\2-P\n)")))
        << rest;
}

TEST_F(X86StabTest, AnIncludedFileIsSwitchedToAndBackOnce) {
    stab_LineBegin(proc, mainFile, 0, 1);
    stab_LineBegin(proc, included, 1, 3);
    stab_LineBegin(proc, included, 2, 4);
    stab_LineBegin(proc, mainFile, 3, 2);
    stab_LineEnd(proc, nullptr, 4);
    std::string t = text();
    EXPECT_EQ(count(t, "\",132,0,0,"), 3) << t;
    size_t inc = t.find("\t.stabs \"/src/inc.bi\",132,0,0,");
    size_t back = t.find("\t.stabs \"a.bas\",132,0,0,", inc);
    ASSERT_NE(inc, std::string::npos) << t;
    EXPECT_NE(back, std::string::npos) << t;
    // the switch comes before the label of the line that starts in the file
    EXPECT_LT(inc, t.find("68,0,3,")) << t;
}

TEST_F(X86StabTest, TheModuleRecordsNameTheDirectoryWithASlashForARelativeFile) {
    std::string saved = coreEnv.fileName;
    coreEnv.fileName = "dir/prog.bas";
    stab_ModuleBegin();
    std::string t = text();
    std::string dir = util_CurrentDir();
    if (dir.back() != '/') dir += '/';
    EXPECT_EQ(t.find("\t.file \"dir/prog.bas\"\n"), 0u) << t;
    EXPECT_NE(t.find("\t.stabs \"" + dir + "\",100,0,0,"), std::string::npos) << t;
    EXPECT_NE(t.find("\t.stabs \"dir/prog.bas\",100,0,0,"), std::string::npos) << t;
    EXPECT_EQ(count(t, ",128,0,0,0\n"), 17) << t;
    EXPECT_NE(t.find("\t.stabs \"va_list:t17=-11\",128,0,0,0\n\n"), std::string::npos) << t;
    clear();
    coreEnv.fileName = "/abs/prog.bas";
    stab_ModuleBegin();
    EXPECT_EQ(count(text(), ",100,0,0,"), 1) << text();
    coreEnv.fileName = saved;
}

TEST_F(X86StabTest, NothingIsWrittenWithoutDebugInformation) {
    core_SetOption(CORE_OPT_DEBUGINFO, 0);
    stab_ModuleBegin();
    stab_ProcBegin(proc);
    stab_LineBegin(proc, mainFile, 0, 5);
    stab_LineEnd(proc, nullptr, 3);
    stab_ProcLineRecord(proc, true, nullptr);
    stab_ProcEnd(proc, nullptr, nullptr);
    stab_ModuleEnd();
    EXPECT_EQ(text(), "");
}

}  // namespace
