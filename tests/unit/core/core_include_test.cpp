// The module compile sequence and include files: search order, nesting to
// the limit, missing files, include-once, path normalisation, the include
// tree, "-pp" output, library sets and restart requests.
#include <unistd.h>

#include <algorithm>

#include "../lexer/lex_fixture.hpp"
#include "symbols/sym_enum.hpp"

namespace {

using namespace lextest;

// Runs the test inside a fresh directory of its own.
class CoreModule : public CoreFixture {
protected:
    // The directory is named after the running test and emptied first, so files from another test
    // or an earlier run cannot be found by the include search. It also becomes the current
    // directory, because relative names and part of that search depend on it.
    void SetUp() override {
        CoreFixture::SetUp();
        saved = std::filesystem::current_path();
        dir = tempDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    // The current directory belongs to the whole process, so it must be restored or later tests
    // would run in this one's folder.
    void TearDown() override {
        std::filesystem::current_path(saved);
        CoreFixture::TearDown();
    }
    // Writes in binary mode so that line ends and non-ASCII bytes reach the lexer unchanged. The
    // stream is a temporary, closed at the end of its statement, so the file is complete before a
    // compile reads it. Missing parent folders are created, which lets a test name "src/inc.bi"
    // directly.
    std::string put(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // One module compiled the way the driver does, without a restart.
    void compile(const std::string& src, const std::string& pp = "") {
        // Begin, compile and end must come in this order. Tests that inspect state before the
        // module ends, or act between the calls, spell out the three steps themselves.
        core_BeginModule(true, "", 1);
        core_CompileModule(src, "out.c", pp, true);
        core_EndModule();
    }
    // The identifiers the stand-in loop saw, with their include depth.
    std::vector<std::string> words() const {
        std::vector<std::string> out;
        // An entry has the depth, a colon, the token fields and the text in brackets; for "alpha"
        // in the main file the result is "0:alpha". Entries of other token kinds are skipped. The
        // closing bracket is searched from the end, so a bracket within the text would not cut it
        // short.
        for (const std::string& t : loopState().tokens) {
            size_t colon = t.find(": ");
            if (t.compare(colon + 2, 4, "265 ") != 0) continue;
            out.push_back(t.substr(0, colon) + ":" + t.substr(t.find('[') + 1, t.rfind(']') - t.find('[') - 1));
        }
        return out;
    }
    std::filesystem::path saved, dir;
};

TEST_F(CoreModule, CompilesTheSourceThroughTheFileLoop) {
    std::string src = put("main.bas", "alpha beta\ngamma\n");
    compile(src);
    EXPECT_EQ(words(), (std::vector<std::string>{"0:alpha", "0:beta", "0:gamma"}));
    EXPECT_EQ(loopState().tokens.back(), "0: 256 6 - []");
    EXPECT_EQ(diagnostics, "");
    EXPECT_EQ(coreEnv.fileNum, 0);
}

// A loop that jumps to a label it never defines and to one it does, as
// "GOTO nowhere" and "GOTO there ... there:" would.
void labelLoop() {
    // "there" is referred to before it is declared, so an undefined label can be reported only at
    // the end of the module, when no declaration can follow. The token loop still runs afterwards
    // to consume the source.
    sym_AddLabel("nowhere", 0);
    sym_AddLabel("there", 0);
    sym_AddLabel("there", SYM_LABEL_DECLARE);
    tokenLoop();
}

TEST_F(CoreModule, LabelUsedButNeverDefinedIsError48AtTheModuleEnd) {
    std::string src = put("main.bas", "goto nowhere\n");
    // The loop must be replaced before the compile, which is what runs it.
    lextest::setFileLoop(labelLoop);
    compile(src);
    std::string text = diagnostics;
    EXPECT_NE(text.find("main.bas("), std::string::npos) << text;
    EXPECT_NE(text.find(") error 48: Undefined label, NOWHERE\n"), std::string::npos) << text;
    // Labels are reported in upper case although they were added in lower case, so this search has
    // to use upper case as well or it would pass without proving anything.
    EXPECT_EQ(text.find("THERE"), std::string::npos) << text;
}

TEST_F(CoreModule, MissingSourceIsError23WithItsName) {
    compile("nothere.bas");
    // The parentheses are empty because no line was ever reached, and the token list stays empty
    // since the loop did not run.
    EXPECT_EQ(diagnostics, "nothere.bas() error 23: File not found, nothere.bas\n");
    EXPECT_TRUE(loopState().tokens.empty());
}

TEST_F(CoreModule, IncludeNextToTheIncludingFileWins) {
    std::string src = put("src/main.bas", "#include \"inc.bi\"\nafter\n");
    put("src/inc.bi", "besides\n");
    put("inc.bi", "curdir\n");
    put("incdir/inc.bi", "incdir\n");
    // Four folders' worth of lookup reduce to three candidates: beside the including file, the
    // current directory and this added path. Each compile below removes the winner of the last one
    // to reveal the next in order.
    core_AddIncludePath((dir / "incdir").c_str());
    compile(src);
    EXPECT_EQ(words(), (std::vector<std::string>{"1:besides", "0:after"}));

    // Tokens pile up across compiles, so the record is reset to keep the earlier words out of the
    // next comparison.
    loopState() = LOOP_STATE{};
    std::filesystem::remove(dir / "src/inc.bi");
    compile(src);
    EXPECT_EQ(words(), (std::vector<std::string>{"1:curdir", "0:after"}));

    loopState() = LOOP_STATE{};
    std::filesystem::remove(dir / "inc.bi");
    compile(src);
    EXPECT_EQ(words(), (std::vector<std::string>{"1:incdir", "0:after"}));
    EXPECT_EQ(diagnostics, "");
}

TEST_F(CoreModule, SixteenLevelsNestAndTheSeventeenthIsTooDeep) {
    // File number i sits at include depth i. Its w word comes before the nested include and its v
    // word after it, which shows whether a file was resumed; the last file includes nothing.
    for (int i = 1; i <= 17; ++i)
        put("n" + std::to_string(i) + ".bi",
            "w" + std::to_string(i) + "\n" + (i < 17 ? "#include \"n" + std::to_string(i + 1) + ".bi\"\n" : "") +
                "v" + std::to_string(i) + "\n");
    std::string src = put("main.bas", "#include \"n1.bi\"\nzz\n");
    compile(src);
    std::vector<std::string> w = words();
    // The fixed indexes below need at least 17 words, so a shorter list must stop the test here.
    ASSERT_GE(w.size(), 17u);
    // Words w1 to w16 fill indexes 0 to 15. The next being v16 means that file 16 went on after
    // its include was refused.
    EXPECT_EQ(w[15], "16:w16");
    EXPECT_EQ(w[16], "16:v16");   // n17.bi was not read
    EXPECT_EQ(w.back(), "0:zz");
    EXPECT_NE(diagnostics.find((dir / "n16.bi").string() + "(2) error 27: Recursion level too deep"),
              std::string::npos)
        << diagnostics;

    // sixteen levels alone are fine
    loopState() = LOOP_STATE{};
    diagnostics.clear();
    // Rewriting file 16 without its include keeps the chain at the limit: 16 w words, 16 v words
    // and "zz" make 33.
    put("n16.bi", "w16\nv16\n");
    compile(src);
    EXPECT_EQ(diagnostics, "");
    EXPECT_EQ(words().size(), 33u);
}

TEST_F(CoreModule, MissingIncludeNamesTheIncludingFileAndLine) {
    std::string src = put("main.bas", "first\n#include \"gone.bi\"\nlast\n");
    core_BeginModule(true, "", 1);
    core_CompileModule(src, "out.c", "", true);
    // Checked before the module ends, so that the cleanup at its end cannot hide a frame or depth
    // left behind by the failed include.
    EXPECT_EQ(core_IncludeFrameCount(), 0);
    EXPECT_EQ(coreEnv.includeDepth, 0);
    core_EndModule();
    EXPECT_EQ(diagnostics, src + "(2) error 23: File not found, \"gone.bi\" in '#include \"gone.bi\"'\n");
    // the module's file name, whose stored copy lived in the module's pool, is gone
    EXPECT_EQ(coreEnv.fileName, "");
    EXPECT_EQ(coreEnv.fileNameStored, nullptr);
    // parsing goes on; later errors stay hidden
    EXPECT_EQ(words(), (std::vector<std::string>{"0:first", "0:last"}));
}

// Include-once: by normalised path, case kept apart, a pre-include counting
// as included, and a file marked once (as #pragma once in it does) skipped
// by later plain includes too.
TEST_F(CoreModule, IncludeOnce) {
    // In the first row the two plain includes both read the file, while the two "once" includes
    // reach the same path by other spellings and are skipped. In the last row the file is marked
    // before anything is read, so even plain includes give nothing. The second row needs a file
    // system that tells "inc.bi" from "INC.bi"; elsewhere the second file would overwrite the
    // first.
    const struct {
        const char* label;
        std::vector<std::pair<const char*, const char*>> files;
        const char* main;
        const char* preInclude;   // "" for none
        const char* markedOnce;   // "" for none
        std::vector<std::string> words;
    } cases[] = {
        {"by normalised path",
         {{"inc.bi", "body\n"}, {"sub/x.txt", ""}},
         "#include \"inc.bi\"\n#include \"inc.bi\"\n#include once \"sub/../inc.bi\"\n#include once \"./inc.bi\"\nzz\n",
         "",
         "",
         {"1:body", "1:body", "0:zz"}},
        {"case kept apart",
         {{"inc.bi", "lower\n"}, {"INC.bi", "upper\n"}},
         "#include \"inc.bi\"\n#include once \"INC.bi\"\nzz\n",
         "",
         "",
         {"1:lower", "1:upper", "0:zz"}},
        {"a pre-include counts", {{"pre.bi", "pre\n"}}, "#include once \"pre.bi\"\nmain\n", "pre.bi", "",
         {"1:pre", "0:main"}},
        {"a file marked once", {{"inc.bi", "body\n"}}, "#include \"inc.bi\"\n#include \"inc.bi\"\nzz\n", "",
         "inc.bi", {"0:zz"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folder = "case" + std::to_string(++n) + "/";   // files of the case's own
        loopState() = LOOP_STATE{};
        for (const auto& [name, text] : c.files) put(folder + name, text);
        std::string src = put(folder + "main.bas", c.main);
        // The pre-include list lasts beyond a module, so it is emptied for each row; otherwise
        // "pre.bi" from the third row would be read again in the fourth.
        list_EndStringList(&coreEnv.preIncludes);
        list_InitStringList(&coreEnv.preIncludes, 256);
        if (*c.preInclude) core_AddPreInclude((dir / folder / c.preInclude).c_str());
        core_BeginModule(true, "", 1);
        if (*c.markedOnce) {
            // core_MarkIncludeOnce takes no argument and marks the current file, so the name is
            // set by hand, after the module has begun and before the compile.
            coreEnv.fileName = (dir / folder / c.markedOnce).string();
            core_MarkIncludeOnce();
        }
        core_CompileModule(src, "out.c", "", true);
        core_EndModule();
        EXPECT_EQ(words(), c.words);
    }
}

TEST_F(CoreModule, IncludedFilesKeepTheirOwnEncoding) {
    std::string u16 = "\xFF\xFE";
    // Two leading bytes mark the file as little-endian UTF-16, and each character gets a zero high
    // byte. That is correct for characters up to U+00FF, which covers the one used here.
    for (char c : std::string("wide \"\xE9\"\n")) {
        u16 += c;
        u16 += '\0';
    }
    put("w.bi", u16);
    std::string src = put("main.bas", "#include \"w.bi\"\nnarrow \"\xE9\"\n");
    compile(src);
    std::vector<std::string> strings;
    for (const std::string& t : loopState().tokens)
        if (t.find(" 262 4 ") != std::string::npos) strings.push_back(t);
    // The same character is stored differently in the two files and must come out alike. The
    // second string also shows that the main file's own encoding is back in force after the
    // include.
    EXPECT_EQ(strings, (std::vector<std::string>{"1: 262 4 7 [\u00E9]", "0: 262 4 4 [\u00E9]"}));
}

// A file that includes itself three times: the include refused for depth
// ends all including in the module, and the rest of every file is still read.
TEST_F(CoreModule, AnIncludeRefusedForDepthEndsTheIncluding) {
    // Without the stop, each level would open three files for the next, about 14 million (3 to the
    // power of 15) at level 16 alone.
    put("self.bi", "#include \"self.bi\"\n#include \"self.bi\"\n#include \"self.bi\"\nx\n");
    std::string src = put("main.bas", "#include \"self.bi\"\nzz\n");
    core_SetOption(CORE_OPT_SHOWINCLUDES, -1);
    ::testing::internal::CaptureStdout();
    compile(src);
    std::string out = ::testing::internal::GetCapturedStdout();
    // One line for main.bas and one for each of the 16 nested levels; any include tried after the
    // refusal would add lines.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 16) << out;   // main.bas and one chain
    std::vector<std::string> w = words();
    EXPECT_EQ(std::count(w.begin(), w.end(), "16:x"), 1);
    EXPECT_EQ(w.back(), "0:zz");
    std::string d = diagnostics;
    // The second search starts behind the first hit, so together they demand exactly one report.
    size_t first = d.find("error 27: Recursion level too deep");
    EXPECT_NE(first, std::string::npos) << d;
    EXPECT_EQ(d.find("error 27", first + 1), std::string::npos) << d;
}

TEST_F(CoreModule, ShowIncludesPrintsTheTree) {
    put("a.bi", "#include \"b.bi\"\n#include once \"b.bi\"\n#include \"none.bi\"\n");
    put("b.bi", "x\n");
    std::string src = put("main.bas", "#include \"a.bi\"\n");
    core_SetOption(CORE_OPT_SHOWINCLUDES, -1);
    ::testing::internal::CaptureStdout();
    compile(src);
    // Each level adds one " |  " step. A file skipped by "once" appears in parentheses, and a
    // missing one is still listed with a note.
    std::string out = ::testing::internal::GetCapturedStdout();
    // names relative to the current directory
    EXPECT_EQ(out, "main.bas\n |  a.bi\n |   |  b.bi\n |   |  (b.bi)\n |   |  none.bi (not found in include dirs)\n");
}

TEST_F(CoreModule, NormalizePath) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A ".." at the root has nothing to remove and is dropped, as in "/a/../../x". A "." or ".."
    // at the very end stays, since no slash follows it, and "..c" is an ordinary name.
    for (const Case& c : std::vector<Case>{{"/a/./b/../c.bi", "/a/c.bi"},
                                           {"/../x", "/x"},
                                           {"/a/../../x", "/x"},
                                           {"//a//b", "/a/b"},
                                           {"/a/b/..", "/a/b/.."},
                                           {"/a/b/.", "/a/b/."},
                                           {"/a/.b/..c/x", "/a/.b/..c/x"},
                                           {"/", "/"}}) {
        std::string p = c.in;
        EXPECT_TRUE(core_NormalizePath(p));
        EXPECT_EQ(p, c.out) << c.in;
    }
    std::string rel = "a/b";
    EXPECT_FALSE(core_MakeAbsolutePath(rel));
    std::string abs = "/a";
    EXPECT_TRUE(core_MakeAbsolutePath(abs));
    std::string empty;
    EXPECT_FALSE(core_MakeAbsolutePath(empty));
    EXPECT_EQ(core_PathRootKind(""), 0);
    EXPECT_EQ(core_PathRootKind("/x"), 1);
}

TEST_F(CoreModule, PreprocessedOutput) {
    std::string src = put("main.bas",
                          "\nfirst   line  x\n\n  ' only a comment\n    indented = \"q\"\"uote\" + !\"e\\\\\\\"\"\nlast");
    core_SetOption(CORE_OPT_PPONLY, -1);
    compile(src, "main.pp.bas");
    // Runs of blanks, indentation included, shrink to one, while strings keep their doubled quotes
    // and escapes as written. The leading empty line leaves no trace, and the empty line and the
    // comment line together leave one. Lines end in CR LF, and the last gets an ending the source
    // lacks.
    EXPECT_EQ(readFile(dir / "main.pp.bas"),
              "first line x\r\n\r\n indented = \"q\"\"uote\" + !\"e\\\\\\\"\"\r\nlast\r\n");
}

TEST_F(CoreModule, LibrarySets) {
    core_BeginModule(true, "", 1);
    core_AddLibrary("zvgfx?");
    core_AddLibrary("zvgfx");
    core_AddLibrary("m");
    core_AddLibrary("m");
    core_AddLibPath("/opt/lib/");
    EXPECT_EQ(core_GetOption(CORE_OPT_GFXLIB), -1);
    STRING_SET libs, paths;
    hash_StrSetInit(&libs, 5);
    hash_StrSetInit(&paths, 5);
    hash_StrSetAdd(&libs, "given", -1);
    // The given lists join what the module has collected rather than replace it: "given" comes out
    // last, behind the module's own libraries.
    core_SetLibLists(&libs, &paths);
    STRING_SET outLibs, outPaths;
    hash_StrSetInit(&outLibs, 5);
    hash_StrSetInit(&outPaths, 5);
    core_GetLibLists(&outLibs, &outPaths);
    std::vector<std::string> names;
    for (STRING_SET_NODE* n = hash_StrSetFirst(&outLibs); n; n = hash_StrSetNext(n)) names.push_back(zvstr_Text(&n->s));
    // Four calls leave two names, since both spellings of the first and the repeated "m" end up as
    // one entry each.
    EXPECT_EQ(names, (std::vector<std::string>{"zvgfx", "m", "given"}));
    ASSERT_NE(hash_StrSetFirst(&outPaths), nullptr);
    // The path was added with a closing slash and is stored without it.
    EXPECT_STREQ(zvstr_Text(&hash_StrSetFirst(&outPaths)->s), "/opt/lib");
    // The second entry is "m"; a library added through core_AddLibrary carries 0, unlike the -1
    // attached to "given".
    EXPECT_EQ(hash_StrSetNext(hash_StrSetFirst(&outLibs))->data, 0);
    for (STRING_SET* s : {&libs, &paths, &outLibs, &outPaths}) hash_StrSetEnd(s);
    core_EndModule();
}

// The driver's side of a restart: compile, ask, begin the restart, compile again.
TEST_F(CoreModule, ModuleRestartRerunsTheModuleOnce) {
    std::string src = put("main.bas", "one RESTART two\nthree\n");
    int passes = 0;
    // The bound turns a restart request that never clears into a wrong pass count instead of an
    // endless loop.
    for (int guard = 0; guard < 5; ++guard) {
        ++passes;
        core_BeginModule(true, "", 1);
        core_CompileModule(src, "out.c", "", true);
        bool again = core_IsRestartRequested();
        // The request is read and taken up before the module ends, and the break comes after
        // core_EndModule, so each pass is closed, the last one included.
        if (again) core_BeginRestart(CORE_RESTART_OPTION | CORE_RESTART_MODULE | CORE_RESTART_RTL);
        core_EndModule();
        if (!again) break;
    }
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(core_GetRestartCount(), 1);
    // the first pass stopped after the request; the second ran to the end
    EXPECT_EQ(words(), (std::vector<std::string>{"0:one", "0:RESTART", "0:one", "0:RESTART", "0:two", "0:three"}));

    // a served module restart is not served again in a later module
    loopState() = LOOP_STATE{};
    core_BeginModule(true, "", 2);
    core_CompileModule(src, "out.c", "", true);
    EXPECT_FALSE(core_IsRestartRequested());
    core_EndModule();
}

TEST_F(CoreModule, FullRestartLeavesTheModuleLoop) {
    std::string src = put("main.bas", "FULLRESTART rest\n");
    core_BeginModule(true, "", 1);
    core_CompileModule(src, "out.c", "", true);
    ASSERT_TRUE(core_IsRestartRequested());
    // The mask leaves out the full restart, so that request survives both this call and the end of
    // the module. Only the call below, which names it, clears it.
    core_BeginRestart(CORE_RESTART_OPTION | CORE_RESTART_MODULE | CORE_RESTART_RTL);
    core_EndModule();
    EXPECT_TRUE(core_IsRestartRequested());   // full restart still pending
    core_BeginRestart(CORE_RESTART_FULL);
    EXPECT_FALSE(core_IsRestartRequested());
    // "rest" is absent because the loop stopped right after the word that asked for the restart.
    EXPECT_EQ(words(), (std::vector<std::string>{"0:FULLRESTART"}));
}

}  // namespace
