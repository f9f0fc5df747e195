// Token dumps of fixture sources: each fixtures/lex/NAME.bas is lexed and
// compared token by token with NAME.expect (the tool lex_dump writes the dump
// of any file).
#include "lex_fixture.hpp"

namespace {

using namespace lextest;

struct DumpCase {
    const char* name;
    int64_t dialect;
};

class LexDumpFixture : public LexFixture, public ::testing::WithParamInterface<DumpCase> {
protected:
    void SetUp() override {
        dialect = GetParam().dialect;
        LexFixture::SetUp();
    }
};

TEST_P(LexDumpFixture, MatchesExpectedDump) {
    std::string name = GetParam().name;
    openSource((fixtureDir() / (name + ".bas")).string());
    std::string got = joinLines(dumpAll());
    std::string expected = readFile(fixtureDir() / (name + ".expect"));
    EXPECT_EQ(got, expected) << "dump of " << name << ".bas";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LexDumpFixture,
                         ::testing::Values(DumpCase{"continuation", DIALECT_ZV}, DumpCase{"comments", DIALECT_ZV},
                                           DumpCase{"strings", DIALECT_ZV}, DumpCase{"suffixes", DIALECT_QB},
                                           DumpCase{"operators", DIALECT_ZV}, DumpCase{"dotted", DIALECT_QB}),
                         [](const ::testing::TestParamInfo<DumpCase>& p) { return std::string(p.param.name); });

}  // namespace
