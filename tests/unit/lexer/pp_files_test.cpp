// Preprocessor fixtures: each fixtures/pp/NAME.bas is read through the line
// loop and its tokens, #print lines and diagnostics are compared with
// NAME.expect.
//
// Writing the expected files anew (then read them through before use):
//   ZVC_PP_WRITE_EXPECT=1 unit_tests --gtest_filter=Fixtures/PpFixtureFile.*
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pp_fixture.hpp"

namespace {

using namespace pptest;

std::filesystem::path ppFixtureDir() { return std::filesystem::path(ZVC_UNIT_DIR) / "lexer" / "fixtures" / "pp"; }

// Every NAME.bas of the fixture folder.
std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ppFixtureDir()))
        if (entry.path().extension() == ".bas") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PpFixtureFile : public PpFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(PpFixtureFile, MatchesExpected) {
    const std::string& name = GetParam();
    std::filesystem::path dir = ppFixtureDir();
    runFile((dir / (name + ".bas")).string());
    std::string got = "tokens:\n" + tokens() + "\nprinted:\n" + printed() + "diagnostics:\n" + diag(dir.string());
    std::filesystem::path expectPath = dir / (name + ".expect");
    const char* write = std::getenv("ZVC_PP_WRITE_EXPECT");
    if (write && *write) {
        std::ofstream(expectPath, std::ios::binary) << got;
        return;
    }
    EXPECT_EQ(got, readFile(expectPath)) << name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PpFixtureFile, ::testing::ValuesIn(fixtureNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
