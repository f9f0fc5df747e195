// The built-in functions that fold at compile time give constants, the
// others the runtime calls (a string argument reaches them as the address of
// its descriptor, OFFSET); a table of sources and the statement each parses to.
#include <string>

#include "parser_fixture.hpp"

namespace {

using parsertest::ParserTest;

struct FOLD_CASE {
    const char* source;
    const char* statement;
};

class ParserBuiltinFold : public ParserTest, public ::testing::WithParamInterface<FOLD_CASE> {};

TEST_P(ParserBuiltinFold, Statement) {
    parse(std::string("dim shared as integer i, n\ndim shared as string s\n") + GetParam().source + "\n");
    EXPECT_EQ(errors(), "");
    std::vector<std::string> all = statements();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), GetParam().statement);
}

const FOLD_CASE kFoldCases[] = {
    {"i = asc(\"A\")", "I = 65"},
    {"i = asc(\"AB\", 2)", "I = 66"},
    {"i = asc(\"AB\", 3)", "I = 0"},
    {"i = asc(\"A\", -5)", "I = 0"},
    {"i = asc(s)", "I = cv(ZV_ASC(cv(OFFSET), 1))"},
    {"i = asc(\"AB\", n)", "I = cv(ZV_ASC(ZV_STRALLOCTEMPDESCZEX(OFFSET, 2), N))"},
    // CHR of constant codes is a literal, which ASC and LEN fold in turn
    {"i = len(chr(65, 66))", "I = 2"},
    {"i = asc(chr(10))", "I = 10"},
    {"i = asc(chr(300))", "I = 255"},
    {"i = asc(chr(65, 66), 2)", "I = 66"},
    {"i = cvshort(\"AB\")", "I = 16961"},
    {"i = cvl(\"abcd\")", "I = 1684234849"},
    {"i = cvi<32>(\"abcd\")", "I = 1684234849"},
    {"i = cvlongint(\"abcdefgh\")", "I = 7523094288207667809"},
    // too short for the 8 bytes of INTEGER: the runtime reads it
    {"i = cvi(\"AB\")", "I = cv(ZV_CVLONGINT(ZV_STRALLOCTEMPDESCZEX(OFFSET, 2)))"},
    {"i = cvl(s)", "I = cv(ZV_CVL(cv(OFFSET)))"},
    {"i = len(\"abc\")", "I = 3"},
    {"i = len(integer)", "I = 8"},
    {"i = len(zstring * 10)", "I = 9"},
    {"i = sizeof(string * 6)", "I = 7"},
    {"i = len(s)", "I = S"},  // the length field of the descriptor
    {"i = abs(-3)", "I = 3"},
    {"i = sgn(-2.5)", "I = -1"},
    {"i = int(-2.5)", "I = -3"},
    {"i = cint(2.6)", "I = 3"},
    {"i = clng(\"123\")", "I = cv(VALINT(ZV_STRALLOCTEMPDESCZEX(OFFSET, 3)))"},
    {"i = cubyte(-1)", "I = 255"},
};

INSTANTIATE_TEST_SUITE_P(Table, ParserBuiltinFold, ::testing::ValuesIn(kFoldCases));

}  // namespace

namespace {

// CV of a literal reads its bytes in the target's byte order, as the
// runtime does with a variable's
TEST_F(ParserTest, CvOfALiteralFoldsInTheTargetsByteOrder) {
    core_SetOption(CORE_OPT_CPU, core_FindCpu("powerpc64"));
    parse("dim shared as long i\ni = cvl(\"abcd\")\ni = cvshort(\"AB\")\n");
    core_SetOption(CORE_OPT_CPU, core_FindCpu("x86_64"));
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(statements(), (std::vector<std::string>{"I = 1633837924", "I = 16706"}));
}

}  // namespace
