// Linking with the real tools (gcc, as, ar, ld) through the zvc built next to
// this test: programs that run, shared libraries a C program loads, static
// libraries with their information member, and compile-time information
// applied to the link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/ctinf.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using ARGS = std::vector<std::string>;
using RECORDS = std::vector<std::pair<int64_t, std::string>>;

// A status of -1 means that the program was never started.
struct RUN {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs argv in dir, capturing standard output and error.
RUN run(const std::string& dir, ARGS args) {
    RUN r;
    // Output goes to files, not pipes, so a child that writes a lot to both streams cannot block
    // while the parent waits for it.
    const std::string outFile = dir + "/.out", errFile = dir + "/.err";
    std::vector<char*> argv;
    // argv points into args, which is this function's own copy and lives until it returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Only the child changes directory. Relative names such as "m.o" or "./p" are therefore found
    // in dir while the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // Nothing was started, so there is no child to wait for; SetUp takes the -1 left in status as
    // a missing tool.
    if (rc != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal is reported as in a shell: a child killed by signal 9 gives 128 + 9 = 137.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

// Goes up two levels from the running test binary: /b/tests/t leads to /b/zvc.
std::string zvcPath() {
    char buf[PATH_MAX];
    // readlink does not terminate the text, so one byte is kept free for the zero written below.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    buf[n] = 0;
    return (fs::path(buf).parent_path().parent_path() / "zvc").string();
}

// Counts matches that do not overlap: "aa" occurs twice in "aaaa", at 0 and 2. The text searched
// for must not be empty, since the position would then never advance.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
    return n;
}

// The exit status 3 that the tests expect comes from zv_End(3); main's own return would give 0. It
// thus proves that the runtime was linked in and ran.
const char* const MAIN_C =
    "#include <stdio.h>\n"
    "void zv_Init(int, char**, int); void zv_End(int);\n"
    "int main(int argc, char** argv) { zv_Init(argc, argv, 0); puts(\"hello\"); zv_End(3); return 0; }\n";

class Link : public ::testing::Test {
protected:
    std::string dir, zvc;
    void SetUp() override {
        zvc = zvcPath();
        if (!fs::exists(zvc)) GTEST_SKIP() << "zvc is not built next to the tests";
        fs::path lib = fs::path(zvc).parent_path() / "lib" / "linux-x86_64";
        if (!fs::exists(lib / "libzv.a") || !fs::exists(lib / "crt1.o")) GTEST_SKIP() << "runtime not built";
        for (const char* tool : {"gcc", "as", "ar", "ld"})
            if (run("/", {tool, "--version"}).status != 0) GTEST_SKIP() << tool << " is not installed";
        char tmpl[] = "/tmp/link-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        core_SetDefaults();
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when dir is still empty because no directory
        // was made.
        if (!dir.empty()) fs::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    void cc(const std::string& src, const std::string& obj, const std::string& text, ARGS flags = {}) {
        write(src, text);
        ARGS args{"gcc", "-c"};
        args.insert(args.end(), flags.begin(), flags.end());
        args.insert(args.end(), {src, "-o", obj});
        ASSERT_EQ(run(dir, args).status, 0);
    }
    // an object carrying the information the code generators write
    void infoObject(const std::string& obj, const std::vector<std::string>& strings) {
        write(obj + ".asm", ctinf_AsmSectionText(strings));
        ASSERT_EQ(run(dir, {"as", "--64", obj + ".asm", "-o", obj}).status, 0);
    }
    RUN zv(ARGS args) {
        args.insert(args.begin(), zvc);
        return run(dir, args);
    }
    // Reads until ctinf_NextOption gives -1. Callers load the information with ctinf_ReadLibrary
    // first and release it with ctinf_Free afterwards.
    static RECORDS records() {
        RECORDS out;
        std::string t;
        for (int64_t k; (k = ctinf_NextOption(t)) != -1;) out.emplace_back(k, t);
        return out;
    }
};

TEST_F(Link, ProgramRuns) {
    cc("m.c", "m.o", MAIN_C);
    infoObject("info.o", {"-l", "rt"});
    RUN r = zv({"-v", "m.o", "info.o", "-x", "my prog"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The blanks on both sides keep a longer library name that begins with rt from matching.
    EXPECT_NE(r.out.find(" -lrt "), std::string::npos) << r.out;
    RUN p = run(dir, {"./my prog"});
    EXPECT_EQ(p.status, 3);
    EXPECT_EQ(p.out, "hello\n");
    // zvextra.x keeps the information out of the program
    EXPECT_EQ(slurp(dir + "/my prog").find(".zvctinf"), std::string::npos);
    // The object does hold the section name, so its absence from the program is due to the link
    // and not to the input.
    EXPECT_NE(slurp(dir + "/info.o").find(".zvctinf"), std::string::npos);
}

TEST_F(Link, ThreadSafeRuntimeFromObjects) {
    cc("m.c", "m.o", MAIN_C);
    infoObject("a.o", {"-mt"});
    infoObject("b.o", {"-mt", "-l", "util"});
    RUN r = zv({"-v", "m.o", "a.o", "b.o", "-x", "p"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // Both a.o and b.o carry -mt, yet the warning comes once and names a.o, the first of them.
    EXPECT_EQ(count(r.err, "warning 20(3): Object files or libraries with mixed multithreading (-mt) options"), 1u)
        << r.err;
    EXPECT_NE(r.err.find("a.o"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(" -lutil -lzvmt "), std::string::npos) << r.out;
    EXPECT_EQ(run(dir, {"./p"}).status, 3);
    // with -mt given there is nothing to warn about
    RUN given = zv({"-mt", "m.o", "a.o", "-x", "p2"});
    EXPECT_EQ(given.status, 0);
    EXPECT_EQ(given.err, "");
}

TEST_F(Link, DialectFromObjects) {
    infoObject("q1.o", {"-lang", "qb"});
    infoObject("q2.o", {"-lang", "qb"});
    // This object names no dialect and is listed first, so a warning that names q1.o points at the
    // first object that differs, not at the first input.
    infoObject("z.o", {"-l", "m"});
    // warning 21 once, at the first qb object; the library then carries qb
    RUN r = zv({"-lib", "z.o", "q1.o", "q2.o", "-x", "libd.a"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.err, "warning 21(3): Object files or libraries with mixed language (-lang) options"), 1u)
        << r.err;
    EXPECT_NE(r.err.find("q1.o"), std::string::npos) << r.err;
    ctinf_ReadLibrary(dir + "/libd.a");
    // The equal -lang entries of q1.o and q2.o end up as one record.
    EXPECT_EQ(records(), (RECORDS{{0, "m"}, {4, "qb"}}));
    ctinf_Free();
    // the same dialect on the command line: nothing to warn about
    RUN given = zv({"-lang", "qb", "-lib", "q1.o", "-x", "libe.a"});
    EXPECT_EQ(given.status, 0);
    EXPECT_EQ(given.err, "");
}

TEST_F(Link, SharedLibraryLoadsInAProgram) {
    // The call to zv_Init makes the library depend on the runtime, so loading it also tests that
    // the runtime was linked in. Code for a shared library has to be position independent, hence
    // -fPIC.
    cc("lib.c", "lib.o", "void zv_Init(int, char**, int);\nint twice(int x) { zv_Init(0, 0, 0); return 2 * x; }\n",
       {"-fPIC"});
    infoObject("info.o", {"-l", "rt"});
    RUN r = zv({"-dll", "lib.o", "info.o", "-x", "libtw.so"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir + "/libtw.so").find(".zvctinf"), std::string::npos);
    // RTLD_NOW resolves the functions at load time, so a missing one makes dlopen fail instead of
    // the later call. The "./" makes dlopen take the file from the current directory, which run
    // sets to dir.
    write("use.c",
          "#include <dlfcn.h>\n#include <stdio.h>\n"
          "int main(void) { void* h = dlopen(\"./libtw.so\", RTLD_NOW); if (!h) { puts(dlerror()); return 1; }\n"
          "int (*f)(int) = (int (*)(int))dlsym(h, \"twice\"); printf(\"%d\\n\", f(21)); return 0; }\n");
#ifdef __SANITIZE_ADDRESS__
    // a sanitizer build's library needs a program that carries their runtime
    ASSERT_EQ(run(dir, {"gcc", "-fsanitize=address,undefined", "use.c", "-o", "use", "-ldl"}).status, 0);
#else
    ASSERT_EQ(run(dir, {"gcc", "use.c", "-o", "use", "-ldl"}).status, 0);
#endif
    RUN u = run(dir, {"./use"});
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(u.out, "42\n");
}

TEST_F(Link, StaticLibraryCarriesTheBuildsInformation) {
    cc("a.c", "a.o", "int answer(void) { return 42; }\n");
    RUN r = zv({"-lib", "a.o", "-x", "libq.a", "-l", "rt", "-p", "/x y", "-mt"});
    ASSERT_EQ(r.status, 0) << r.err;
    RUN t = run(dir, {"ar", "t", "libq.a"});
    // The information member comes first in the archive, ahead of the objects.
    EXPECT_EQ(t.out, "__zv_ct.inf\na.o\n");
    EXPECT_FALSE(fs::exists(dir + "/__zv_ct.tmp"));
    ctinf_ReadLibrary(dir + "/libq.a");
    EXPECT_EQ(records(), (RECORDS{{0, "rt"}, {1, "/x y"}, {2, "-mt"}}));
    ctinf_Free();

    // a program linked against it gets the library's libraries, paths and runtime
    cc("m.c", "m.o", MAIN_C);
    RUN l = zv({"-v", "m.o", "-l", "q", "-x", "p"});
    ASSERT_EQ(l.status, 0) << l.out << l.err;
    EXPECT_NE(l.out.find(" -L \"/x y\" "), std::string::npos) << l.out;
    // The library comes before what it needs: ld searches static archives from left to right, so a
    // runtime listed ahead of libq.a could be passed over too early.
    EXPECT_NE(l.out.find(" -lq -lrt -lzvmt "), std::string::npos) << l.out;
    EXPECT_EQ(count(l.err, "warning 20"), 1u) << l.err;
    EXPECT_NE(l.err.find("libq.a"), std::string::npos) << l.err;
    EXPECT_EQ(run(dir, {"./p"}).status, 3);

    // the archive is made anew: no member of an earlier build survives
    cc("b.c", "b.o", "int other(void) { return 1; }\n");
    // libq.a still holds a.o and the information member from above; -noobjinfo adds no new one, so
    // b.o alone shows that the old archive was replaced.
    ASSERT_EQ(zv({"-lib", "-noobjinfo", "b.o", "-x", "libq.a"}).status, 0);
    EXPECT_EQ(run(dir, {"ar", "t", "libq.a"}).out, "b.o\n");
}

TEST_F(Link, OptionsChangeTheLink) {
    cc("m.c", "m.o", MAIN_C);
    // stripped by default; -nostrip keeps the symbol table
    ASSERT_EQ(zv({"m.o", "-x", "s"}).status, 0);
    // Section names are stored as plain text in an ELF file, so searching the bytes is enough to
    // tell whether the table is there.
    EXPECT_EQ(slurp(dir + "/s").find(".symtab"), std::string::npos);
    ASSERT_EQ(zv({"-nostrip", "m.o", "-x", "ns"}).status, 0);
    EXPECT_NE(slurp(dir + "/ns").find(".symtab"), std::string::npos);
    // map files, also through -Wl
    ASSERT_EQ(zv({"-map", "a b.map", "m.o", "-x", "mp"}).status, 0);
    EXPECT_TRUE(fs::exists(dir + "/a b.map"));
    // The comma parts the linker's arguments, so ld receives -Map and w.map.
    ASSERT_EQ(zv({"-Wl", "-Map,w.map", "m.o", "-x", "mp"}).status, 0);
    EXPECT_TRUE(fs::exists(dir + "/w.map"));
    // -nodeflibs: nothing of the runtime unless named
    RUN bare = zv({"-nodeflibs", "m.o", "-x", "nd"});
    EXPECT_EQ(bare.status, 1);
    RUN named = zv({"-v", "-nodeflibs", "m.o", "-l", "zv", "-l", "c", "-x", "nd"});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out.find("zvrt0.o"), std::string::npos);
    EXPECT_EQ(run(dir, {"./nd"}).status, 3);
    // -nolib takes a default library out: the link then misses the runtime
    EXPECT_EQ(zv({"-nolib", "zv", "m.o", "-x", "nl"}).status, 1);
}

}  // namespace
