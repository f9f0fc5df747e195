// Outside tools: command lines as argument vectors, tool lookup, running a
// tool and reading its first output line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/error.hpp"
#include "driver/drv.hpp"
#include "driver/drv_tools.hpp"

namespace {

using ARGS = std::vector<std::string>;

// A command line is a list of {kind, text} pieces. Kind 0 is split at blanks, kind 1 is one quoted
// name, and kind 2 is a plain value kept whole. Neighbouring pieces join unless a blank parts
// them, so {0, " -shared -h"} and {2, "lib x.so"} give the arguments -shared and "-hlib x.so".
TEST(DrvCmdLine, TextAndArguments) {
    struct {
        const char* what;
        DRV_CMDLINE cmd;
        std::string text;
        ARGS args;
        std::string response;
    } cases[] = {
        {"quoted names stay whole",
         {{{0, "-m elf_x86_64 -o "}, {1, "my prog"}, {0, " -L "}, {1, "/a b/c"}}},
         "-m elf_x86_64 -o \"my prog\" -L \"/a b/c\"",
         {"-m", "elf_x86_64", "-o", "my prog", "-L", "/a b/c"},
         "-m elf_x86_64 -o \"my prog\" -L \"/a b/c\""},
        {"a plain value glued to its option",
         {{{0, " -shared -h"}, {2, "lib x.so"}, {0, " -Map "}, {2, "a b.map"}}},
         " -shared -hlib x.so -Map a b.map",
         {"-shared", "-hlib x.so", "-Map", "a b.map"},
         " -shared -hlib\\ x.so -Map a\\ b.map"},
        {"shell characters and quotes reach the tool unchanged",
         {{{0, "-o "}, {1, "a\"b$(rm -rf x);`y`'z\\"}, {0, " "}, {1, "-("}}},
         "-o \"a\"b$(rm -rf x);`y`'z\\\" \"-(\"",
         {"-o", "a\"b$(rm -rf x);`y`'z\\", "-("},
         "-o \"a\\\"b$(rm -rf x);`y`'z\\\\\" \"-(\""},
        {"user texts split at blanks, trailing blank kept in the text",
         {{{0, "-o "}, {1, "p"}, {0, "  -a  -b "}}},
         "-o \"p\"  -a  -b ",
         {"-o", "p", "-a", "-b"},
         "-o \"p\"  -a  -b "},
        {"an empty file name is an empty argument", {{{0, "-o "}, {1, ""}}}, "-o \"\"", {"-o", ""}, "-o \"\""},
    };
    // Only the response text is escaped: in the shell-character row it puts a backslash before the
    // inner quote and the backslash, while the display text leaves both bare and so cannot be
    // split back into arguments.
    for (auto& c : cases) {
        EXPECT_EQ(drv_CmdText(c.cmd), c.text) << c.what;
        EXPECT_EQ(drv_CmdArgs(c.cmd), c.args) << c.what;
        EXPECT_EQ(drv_CmdResponseText(c.cmd), c.response) << c.what;
    }
}

TEST(DrvCmdLine, Building) {
    DRV_CMDLINE cmd;
    drv_CmdAdd(cmd, "-rsc ");
    // An empty text of kind 0 must not leave an empty argument behind, unlike an empty quoted
    // name.
    drv_CmdAdd(cmd, "");
    drv_CmdAddQuoted(cmd, "lib.a");
    // This blank ends the argument lib.a; the appended line starts with x and brings no blank of
    // its own.
    drv_CmdAdd(cmd, " ");
    DRV_CMDLINE more;
    drv_CmdAdd(more, "x ");
    drv_CmdAddPlain(more, "y z");
    drv_CmdAppend(cmd, more);
    EXPECT_EQ(drv_CmdText(cmd), "-rsc \"lib.a\" x y z");
    EXPECT_EQ(drv_CmdArgs(cmd), (ARGS{"-rsc", "lib.a", "x", "y z"}));
}

class DrvTools : public ::testing::Test {
protected:
    std::string dir;
    // err_SetOutput gets a function without an object, so this static pointer leads captureErrors
    // to the errText of the running test.
    static std::string* errors;
    static void captureErrors(const std::string& text) { *errors += text; }
    std::string errText;

    void SetUp() override {
        char tmpl[] = "/tmp/drv-tools-XXXXXX";
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        core_SetDefaults();
        err_Init();
        // Lookup results are kept in the process, so an answer found by an earlier test would
        // otherwise be returned here.
        drv_ResetTools();
        drvCtx.binDir.clear();
        drvCtx.buildPrefix.clear();
        drvCtx.verbose = false;
        // Set before the callback is installed, because captureErrors writes through it.
        errors = &errText;
        err_SetOutput(captureErrors);
    }
    void TearDown() override {
        err_SetOutput(nullptr);
        err_End();
        // setenv acts on the whole process; a variable left behind would steer the lookup in later
        // tests.
        unsetenv("AS");
        unsetenv("GCC");
        unsetenv("GORC");
        drv_ResetTools();
        drvCtx.binDir.clear();
        drvCtx.buildPrefix.clear();
        drvCtx.verbose = false;
        drvCtx.errorReported = false;
        std::filesystem::remove_all(dir);
    }
    // The name may contain directories, which are made first. An existing script of that name is
    // overwritten, which Failures relies on to change the exit code.
    std::string script(const std::string& name, const std::string& body) {
        std::string path = dir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream is closed at the end of this statement. Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
        return path;
    }
    // a tool that writes each argument on its own line into args.txt
    std::string recorder(const std::string& name, int exitCode = 0) {
        // The quoted "$@" keeps each argument whole, and printf '%s\n' prints backslashes as they
        // are, so args.txt shows exactly what the tool was given.
        return script(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + dir + "/args.txt\"\nexit " +
                                std::to_string(exitCode) + "\n");
    }
    std::string recorded() {
        std::ifstream in(dir + "/args.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};
std::string* DrvTools::errors = nullptr;

TEST_F(DrvTools, EnvironmentNames) {
    EXPECT_EQ(drv_ToolEnvName(DRV_TOOL_GCC), "GCC");
    EXPECT_EQ(drv_ToolEnvName(DRV_TOOL_GORC), "GORC");
    EXPECT_EQ(drv_ToolEnvName(DRV_TOOL_EMLD), "EMCC");
    EXPECT_EQ(drv_ToolEnvName(DRV_TOOL_COUNT), "");
}

TEST_F(DrvTools, Lookup) {
    // nothing set: the bare name, looked up on PATH when run
    EXPECT_EQ(drv_FindTool(DRV_TOOL_AS), "as");
    drv_ResetTools();
    // the bin directory's copy, with the tool name prefix
    drvCtx.binDir = dir + "/bin/linux-x86_64/";
    drvCtx.buildPrefix = "x86_64-pc-";
    // No such file exists in binDir yet, so the result falls back to the prefixed bare name.
    EXPECT_EQ(drv_FindTool(DRV_TOOL_AS), "x86_64-pc-as");
    drv_ResetTools();
    // The path is binDir, then buildPrefix, then "as"; once that file exists, the lookup returns
    // its full path.
    std::string local = script("bin/linux-x86_64/x86_64-pc-as", "exit 0\n");
    EXPECT_EQ(drv_FindTool(DRV_TOOL_AS), local);
    // the environment wins, exactly as given; empty counts as unset
    drv_ResetTools();
    setenv("AS", "/opt/my as", 1);
    EXPECT_EQ(drv_FindTool(DRV_TOOL_AS), "/opt/my as");
    drv_ResetTools();
    setenv("AS", "", 1);
    EXPECT_EQ(drv_FindTool(DRV_TOOL_AS), local);
    // resolved once: later changes do not matter
    setenv("AS", "/other", 1);
    EXPECT_EQ(drv_FindTool(DRV_TOOL_AS), local);
    // rows sharing a name resolve on their own
    setenv("GORC", "gorc-here", 1);
    // GORC has not been looked up before in this test, so its variable is read without a reset.
    EXPECT_EQ(drv_FindTool(DRV_TOOL_GORC), "gorc-here");
}

TEST_F(DrvTools, RunPassesArgumentsUnchanged) {
    std::string tool = recorder("tool with blank");
    setenv("GCC", tool.c_str(), 1);
    DRV_CMDLINE cmd;
    drv_CmdAdd(cmd, "-S ");
    drv_CmdAddQuoted(cmd, "a b;$(x)`y`.c");
    drv_CmdAdd(cmd, " -o ");
    drv_CmdAddQuoted(cmd, "it's \"q\".asm");
    drvCtx.verbose = true;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(drv_RunTool("compiling C", DRV_TOOL_GCC, cmd));
    std::string out = testing::internal::GetCapturedStdout();
    // One line per argument: four lines mean that blanks, quotes, $( ) and backticks neither split
    // nor changed a name.
    EXPECT_EQ(recorded(), "-S\na b;$(x)`y`.c\n-o\nit's \"q\".asm\n");
    EXPECT_EQ(out, "compiling C:  " + tool + " -S \"a b;$(x)`y`.c\" -o \"it's \"q\".asm\"\n");
    EXPECT_EQ(errText, "");
}

TEST_F(DrvTools, Failures) {
    struct {
        const char* what;
        bool verbose;
        int exitCode;
        std::string wantOut;
    } cases[] = {
        {"fails silently", false, 1, ""},
        {"fails with -v", true, 3, "assembling failed: '{T}' terminated with exit code 3\n"},
    };
    for (auto& c : cases) {
        drv_ResetTools();
        std::string tool = recorder("as-fail", c.exitCode);
        setenv("AS", tool.c_str(), 1);
        drvCtx.verbose = c.verbose;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(drv_RunTool("assembling", DRV_TOOL_AS, DRV_CMDLINE{}));
        std::string out = testing::internal::GetCapturedStdout();
        std::string want = c.wantOut;
        // {T} stands for the tool's path, which is known only at run time because the directory
        // name is random.
        if (auto p = want.find("{T}"); p != std::string::npos) want.replace(p, 3, tool);
        // The label is padded to 14 columns: "assembling:" has 11 characters and gets three
        // blanks, "compiling C:" has 12 and gets two. The blank after the tool stays even without
        // arguments.
        if (c.verbose) want = "assembling:   " + tool + " \n" + want;
        EXPECT_EQ(out, want) << c.what;
    }
    // printing errors but exiting with 0 is success
    drv_ResetTools();
    setenv("AS", script("noisy", "echo oops >&2\nexit 0\n").c_str(), 1);
    drvCtx.verbose = false;
    EXPECT_TRUE(drv_RunTool("assembling", DRV_TOOL_AS, DRV_CMDLINE{}));
    // killed by a signal: failed
    drv_ResetTools();
    // $$ is the script's own process id, so the shell kills itself and leaves no exit code.
    setenv("AS", script("killed", "kill -9 $$\n").c_str(), 1);
    EXPECT_FALSE(drv_RunTool("assembling", DRV_TOOL_AS, DRV_CMDLINE{}));
    // A tool that started and then failed writes nothing to the error output; that is kept for
    // tools that cannot be started.
    EXPECT_EQ(errText, "");
}

TEST_F(DrvTools, MissingToolIsError91) {
    const std::string missing = dir + "/no such tool";
    setenv("AS", missing.c_str(), 1);
    EXPECT_FALSE(drv_RunTool("assembling", DRV_TOOL_AS, DRV_CMDLINE{}));
    EXPECT_NE(errText.find("Executable not found: \"" + missing + "\""), std::string::npos) << errText;
    EXPECT_TRUE(drvCtx.errorReported);
    // a file that is not executable cannot be started either
    errText.clear();
    drv_ResetTools();
    std::string plain = dir + "/plain";
    std::ofstream(plain) << "x";
    setenv("AS", plain.c_str(), 1);
    EXPECT_FALSE(drv_RunTool("assembling", DRV_TOOL_AS, DRV_CMDLINE{}));
    EXPECT_NE(errText.find("Executable not found"), std::string::npos);
}

TEST_F(DrvTools, FirstOutputLine) {
    // The doubled backslashes reach printf as \n, and printf itself turns them into line ends.
    EXPECT_EQ(drv_ReadCommandOutputLine("printf", {"GNU gold (x) 1.16\\nsecond\\n"}), "GNU gold (x) 1.16");
    EXPECT_EQ(drv_ReadCommandOutputLine("printf", {"no line end"}), "no line end");
    EXPECT_EQ(drv_ReadCommandOutputLine("printf", {"crlf\\r\\nx"}), "crlf");
    EXPECT_EQ(drv_ReadCommandOutputLine(dir + "/missing", {"--version"}), "");
    // much more output than a pipe holds: the tool is drained and waited for
    std::string big = script("big", "i=0\nwhile [ $i -lt 3000 ]; do echo 'line of text that fills the pipe'; "
                                     "i=$((i+1)); done\n");
    EXPECT_EQ(drv_ReadCommandOutputLine(big, {}), "line of text that fills the pipe");
}

TEST_F(DrvTools, LibDir) {
    drvCtx.libDir = dir + "/lib dir";
    std::filesystem::create_directories(drvCtx.libDir);
    std::ofstream(drvCtx.libDir + "/crt1.o") << "x";
    EXPECT_EQ(drv_LibDirPath("crt1.o"), dir + "/lib dir/crt1.o");
    EXPECT_EQ(drv_FindLibDirFile("crt1.o"), dir + "/lib dir/crt1.o");
    // A file that does not exist gives an empty string instead of a path.
    EXPECT_EQ(drv_FindLibDirFile("libtinfo.a"), "");
    DRV_CMDLINE cmd;
    drv_QuotedLibDirFile(cmd, "crt1.o");
    // The piece starts with its own blank, so it can follow another argument directly.
    EXPECT_EQ(drv_CmdText(cmd), " \"" + dir + "/lib dir/crt1.o\"");
    EXPECT_EQ(drv_CmdArgs(cmd), ARGS{dir + "/lib dir/crt1.o"});
    // SetUp and TearDown do not reset libDir, so the test clears it itself.
    drvCtx.libDir.clear();
}

}  // namespace
