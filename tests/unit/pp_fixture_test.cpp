// Preprocessor fixtures: each fixtures/pp/NAME.bas is read through the line
// loop and its tokens, #print lines and diagnostics are compared with
// NAME.expect.
//
// Writing the expected files anew (then read them through before use):
//   ZVC_PP_WRITE_EXPECT=1 unit_tests --gtest_filter=Fixtures/PpFixtureFile.*
#include <cstdlib>

#include "pp_support.hpp"

namespace {

using namespace pptest;

struct FixtureCase {
    const char* name;
    bool expands;   // needs the lexer to call the preprocessor's expansion
    bool unicode = false;
};

std::filesystem::path ppFixtureDir() { return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "pp"; }

class PpFixtureFile : public PpFixture, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(PpFixtureFile, MatchesExpected) {
    const FixtureCase& c = GetParam();
    if (c.expands && !PP_ENTRY_POINTS) GTEST_SKIP() << "the lexer does not call the preprocessor yet";
    std::filesystem::path dir = ppFixtureDir();
    runFile((dir / (std::string(c.name) + ".bas")).string());
    std::string got = "tokens:\n" + tokens() + "\nprinted:\n" + printed() + "diagnostics:\n" + diag(dir.string());
    std::filesystem::path expectPath = dir / (std::string(c.name) + ".expect");
    const char* write = std::getenv("ZVC_PP_WRITE_EXPECT");
    if (write && *write) {
        std::ofstream(expectPath, std::ios::binary) << got;
        return;
    }
    EXPECT_EQ(got, readFile(expectPath)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PpFixtureFile,
                         ::testing::Values(FixtureCase{"text_define", false}, FixtureCase{"print_error", false},
                                           FixtureCase{"line", false}, FixtureCase{"include", false},
                                           FixtureCase{"directive_errors", false}, FixtureCase{"macro_calls", true},
                                           FixtureCase{"macro_multiline", true}, FixtureCase{"macro_nested", true},
                                           FixtureCase{"macro_recursion", true}, FixtureCase{"macro_errors", true},
                                           FixtureCase{"conditional", true},
                                           FixtureCase{"intrinsics", true}),
                         [](const ::testing::TestParamInfo<FixtureCase>& p) { return std::string(p.param.name); });

}  // namespace
