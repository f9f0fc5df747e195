// Argument classification, splitting, response files and the pairing of "-o" names.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "drv_fixture.hpp"

namespace {

using DrvArgs = DrvTest;

TEST_F(DrvArgs, InputsAreSortedByExtension) {
    // Extensions match in either case, as "B.BAS" and "s.RES" show. The arguments after "-a" and
    // "-b" are filed by the option instead: "other.lib" joins the object files and not the
    // libraries, and "code.txt" becomes a module despite its extension.
    Args({"a.bas", "B.BAS", "x.o", "lib.a", "r.rc", "s.RES", "i.xpm", "-a", "other.lib", "-b", "code.txt"});
    ASSERT_EQ(drvCtx.modules.size(), 3u);
    EXPECT_EQ(drvCtx.modules[0].srcName, "a.bas");
    EXPECT_EQ(drvCtx.modules[1].srcName, "B.BAS");
    EXPECT_EQ(drvCtx.modules[2].srcName, "code.txt");
    ASSERT_EQ(drvCtx.resources.size(), 2u);
    EXPECT_EQ(drvCtx.icon.srcName, "i.xpm");
    EXPECT_EQ(drvCtx.libraryFiles, (std::vector<std::string>{"lib.a"}));
    // Object names stand in command-line order across all kinds of input, with derived names mixed
    // among given ones. "lib.a" is absent because it is kept in the library list.
    EXPECT_EQ(ObjectFiles(), (std::vector<std::string>{"a.o", "B.o", "x.o", "r.obj", "s.obj", "i.obj", "other.lib",
                                                       "code.o"}));
    // The link from an input to its object name must survive later additions; two more names were
    // appended after the icon's.
    EXPECT_EQ(*drvCtx.modules[2].objEntry, "code.o");
    EXPECT_EQ(*drvCtx.icon.objEntry, "i.obj");
}

// A name after "-o" goes to the latest input whose name is still a derived one, and a further "-o"
// directly behind it replaces that name. Without such an input it waits in pendingOutName for the
// next source, resource or icon. Object files and libraries do not take it, so "-o a.o y.o" leaves
// "a.o" pending.
TEST_F(DrvArgs, OutputNamePairing) {
    struct {
        std::vector<std::string> args;
        std::vector<std::string> objects;
        std::string pending;
    } cases[] = {
        {{"x.bas", "-o", "a.o"}, {"a.o"}, ""},
        {{"-o", "a.o", "x.bas"}, {"a.o"}, ""},
        {{"x.bas", "-o", "a.o", "-o", "b.o"}, {"b.o"}, ""},
        {{"-o", "a.o", "y.o"}, {"y.o"}, "a.o"},
        {{"-o", "a.o", "lib.a"}, {}, "a.o"},
        {{"x.bas", "y.bas", "-o", "b.o"}, {"x.o", "b.o"}, ""},
        // a name taken from "-o" does not make its input the target of a later "-o"
        {{"x.bas", "-o", "a.o", "y.bas"}, {"a.o", "y.o"}, ""},
        {{"x.bas", "-o", "b.o", "-o", "c.o", "z.bas"}, {"c.o", "z.o"}, ""},
        {{"-o", "a.o", "x.bas", "-o", "b.o"}, {"a.o"}, "b.o"},
        {{"-o", "r.o", "res.rc"}, {"r.o"}, ""},
        {{"-o", "-v", "x.bas"}, {"-v"}, ""},
        {{"icon.xpm", "-o", "ico.o"}, {"ico.o"}, ""},
    };
    for (auto& c : cases) {
        Reset();
        Args(c.args);
        // The message prints the first two arguments, so each row needs at least two.
        EXPECT_EQ(ObjectFiles(), c.objects) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(drvCtx.pendingOutName, c.pending) << c.args[0] << " " << c.args[1];
    }
}

TEST_F(DrvArgs, NameFromOptionFlag) {
    // "a.o" waits and is taken by x.bas. y.bas first gets a derived name, which "b.o" then
    // replaces. z.bas keeps its derived name, so it is the one that lastDerived points to and that
    // another "-o" would rename.
    Args({"-o", "a.o", "x.bas", "y.bas", "-o", "b.o", "z.bas"});
    ASSERT_EQ(drvCtx.modules.size(), 3u);
    EXPECT_TRUE(drvCtx.modules[0].nameFromOption);
    EXPECT_TRUE(drvCtx.modules[1].nameFromOption);
    EXPECT_FALSE(drvCtx.modules[2].nameFromOption);
    EXPECT_EQ(drvCtx.lastDerived, &drvCtx.modules[2]);
}

TEST_F(DrvArgs, UnpairedOutputNameIsReportedAndDropped) {
    Args({"-o", "a.o", "y.o"});
    testing::internal::CaptureStderr();
    // The leftover name is reported on stderr, yet the call returns instead of exiting. Clearing
    // the name and setting errorReported are what later steps can see of it.
    drv_FinishOptions();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error 292: -o <file> option without corresponding input file, -o a.o"), std::string::npos)
        << err;
    EXPECT_TRUE(drvCtx.pendingOutName.empty());
    EXPECT_TRUE(drvCtx.errorReported);
}

// Only spaces separate arguments; a tab is part of the text. A quote mark groups words only at the
// start of an argument and closes with the same mark, so the other kind inside is kept. Without a
// closing mark the rest of the text, minus trailing blanks, is one argument that keeps its quote.
TEST_F(DrvArgs, SplittingArgumentTexts) {
    struct {
        const char* text;
        std::vector<std::string> objects;
    } cases[] = {
        {"a.o b.o", {"a.o", "b.o"}},
        {"   a.o    b.o   ", {"a.o", "b.o"}},
        {"\"my file.o\" 'his file.o'", {"my file.o", "his file.o"}},
        {"\"say 'x'.o\"", {"say 'x'.o"}},
        {"'say \"x\".o'", {"say \"x\".o"}},
        {"a\"b c\".o", {"a\"b c\".o"}},
        {"\"a b.o", {"\"a b.o"}},
        {"\"a.o   ", {"\"a.o"}},
        {"a.o\tb.o", {"a.o\tb.o"}},
        {"\"\" a.o", {"a.o"}},
        {"", {}},
        {"     ", {}},
    };
    for (auto& c : cases) {
        Reset();
        drv_ProcessArgString(c.text, false);
        EXPECT_EQ(ObjectFiles(), c.objects) << c.text;
    }
}

TEST_F(DrvArgs, PendingOptionTakesTheNextArgument) {
    drv_ProcessArgString("-x", false);
    // The option from the previous call is still waiting, so this text is its value and is not
    // opened as a response file. The "-o" at the end then waits in turn for a later call.
    drv_ProcessArgString("@not-a-response-file -o", false);
    EXPECT_EQ(drvCtx.outName, "@not-a-response-file");
    EXPECT_EQ(drvCtx.pendingOption, DRV_OPT_O);
}

TEST_F(DrvArgs, EmptyArgumentsAndValues) {
    Args({"", ""});
    EXPECT_TRUE(drvCtx.objectFiles.empty());
    // An empty argument is skipped on its own but refused as an option's value. EXPECT_EXIT runs
    // the statement in a child process, so the exit and any change to drvCtx do not reach this
    // test.
    EXPECT_EXIT(Args({"-x", ""}), ::testing::ExitedWithCode(1), "error 81: Invalid command-line option, \"\"");
    EXPECT_EXIT(Args({"-"}), ::testing::ExitedWithCode(1), "\"-\"");
    EXPECT_EXIT(Args({"@"}), ::testing::ExitedWithCode(1), "\"@\"");
    EXPECT_EXIT(Args({"readme"}), ::testing::ExitedWithCode(1), "\"readme\"");
    EXPECT_EXIT(Args({"a.xpm", "b.xpm"}), ::testing::ExitedWithCode(1), "\"b.xpm\"");
}

// The second argument of Args() marks options that come from source text. Some of them ask for a
// restart, recorded as bits, and "-gen" sets both. "-help" and "-print" are refused there with an
// error exit.
TEST_F(DrvArgs, ArgumentsFromSourceDirectives) {
    struct {
        std::vector<std::string> args;
        int64_t restart;
    } cases[] = {
        {{"-l", "m"}, 0},
        {{"-c"}, CORE_RESTART_MODULE},
        {{"-pic"}, CORE_RESTART_FULL},
        {{"-gen", "gcc"}, CORE_RESTART_MODULE | CORE_RESTART_FULL},
        {{"-v"}, 0},
    };
    for (auto& c : cases) {
        Reset();
        // Each row starts from zero, so a bit left by the row before cannot satisfy or spoil the
        // comparison.
        coreEnv.restartRequested = 0;
        Args(c.args, true);
        EXPECT_EQ(coreEnv.restartRequested, c.restart) << c.args[0];
    }
    coreEnv.restartRequested = 0;
    EXPECT_EXIT(Args({"-help"}, true), ::testing::ExitedWithCode(1), "\"-help\"");
    EXPECT_EXIT(Args({"-print"}, true), ::testing::ExitedWithCode(1), "\"-print\"");
}

class DrvResponseFiles : public DrvTest {
protected:
    void SetUp() override {
        DrvTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("drv_rsp_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Leaves the folder before deleting it; otherwise the process would be left in a working
        // directory that no longer exists.
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(dir_);
        DrvTest::TearDown();
    }
    // Binary mode writes "\r\n" exactly as given. The temporary stream is closed at the end of the
    // statement, so the file is complete before a test reads it.
    static void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
    // n files, each naming the next; the last one gives "-x deep"
    static void Chain(int n) {
        // Chain(3) writes "@r2" into r1, "@r3" into r2 and "-x deep" into r3, so outName becomes
        // "deep" only if the whole chain was followed.
        for (int i = 1; i < n; ++i) Write("r" + std::to_string(i), "@r" + std::to_string(i + 1) + "\n");
        Write("r" + std::to_string(n), "-x deep\n");
    }
    std::filesystem::path dir_, saved_;
};

TEST_F(DrvResponseFiles, LinesBlanksAndLineEnds) {
    // Covers several cases at once: "\r" is dropped at line ends, blank lines give no argument,
    // "-x" finds its value on the following line, and the last line counts without a line end.
    Write("a.rsp", "  a.o   b.o  \r\n\r\n    \n\"c d.o\"\r\n-x\nout\ne.o");
    Args({"@a.rsp"});
    EXPECT_EQ(ObjectFiles(), (std::vector<std::string>{"a.o", "b.o", "c d.o", "e.o"}));
    EXPECT_EQ(drvCtx.outName, "out");
}

TEST_F(DrvResponseFiles, OneHundredTwentyNineLevelsWork) {
    Chain(129);
    Args({"@r1"});
    EXPECT_EQ(drvCtx.outName, "deep");
}

// r1 is level 1, so r130 is the first file past the limit, and the message names that file rather
// than the one on the command line.
TEST_F(DrvResponseFiles, OneHundredThirtyLevelsAreTooDeep) {
    Chain(130);
    EXPECT_EXIT(Args({"@r1"}), ::testing::ExitedWithCode(1), "error 27: Recursion level too deep, @r130");
}

TEST_F(DrvResponseFiles, MissingFileOrDirectory) {
    std::filesystem::create_directory("sub");
    EXPECT_EXIT(Args({"@none"}), ::testing::ExitedWithCode(1), "error 26: File access error, none");
    // On Linux a directory can be opened for reading and fails only when read, so a successful
    // open is not enough to accept the name.
    EXPECT_EXIT(Args({"@sub"}), ::testing::ExitedWithCode(1), "error 26: File access error, sub");
}

TEST_F(DrvResponseFiles, TemporaryFilesAreDeletedOnAFailingExit) {
    Write("tmp1.c", "x");
    Write("input.bas", "x");
    drv_AddTempFile("tmp1.c");
    // Adding a name twice keeps one entry. Removing a name only takes it off the list; the file
    // stays on disk, as the last check shows for "input.bas".
    drv_AddTempFile("tmp1.c");
    drv_AddTempFile("input.bas");
    drv_RemoveTempFile("input.bas");
    EXPECT_EQ(SetItems(drvCtx.tempFiles), (std::vector<std::string>{"tmp1.c"}));
    EXPECT_EXIT(Args({"@none"}), ::testing::ExitedWithCode(1), "error 26");
    // The exit took place in the child process, but both processes see the same file system, so
    // the deletion can be checked from here.
    EXPECT_FALSE(std::filesystem::exists("tmp1.c"));
    EXPECT_TRUE(std::filesystem::exists("input.bas"));
}

TEST_F(DrvResponseFiles, TemporaryFilesAreDeletedWhenMemoryRunsOut) {
    Write("tmp2.asm", "x");
    drv_AddTempFile("tmp2.asm");
    // Calling the handler directly avoids having to exhaust memory. It exits with code 4 instead
    // of 1, and the temporary files must be removed on this path as well.
    EXPECT_EXIT(mem_OutOfMemory(), ::testing::ExitedWithCode(4), "out of memory");
    EXPECT_FALSE(std::filesystem::exists("tmp2.asm"));
}

}  // namespace
