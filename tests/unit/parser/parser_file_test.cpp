// The calls the file statements append: OPEN's mode, access, lock, length
// and device, the short form, CLOSE of every file or of each number, NAME's
// new name first, PUT and GET with a left-out position.
#include <string>

#include "parser_fixture.hpp"

namespace {

using parsertest::ParserTest;

struct FILE_CASE {
    const char* source;
    std::vector<std::string> calls;
};

class ParserFile : public ParserTest, public ::testing::WithParamInterface<FILE_CASE> {};

TEST_P(ParserFile, Calls) {
    parse(std::string("dim shared as integer n, r\n") + GetParam().source + "\n");
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(statements(), GetParam().calls);
}

const FILE_CASE kFileCases[] = {
    {"open \"a\" for input as #1", {"ZV_FILEOPEN(ZV_STRALLOCTEMPDESCZEX(OFFSET, 1), 2, 0, 0, 1, 0)"}},
    {"open \"a\" for binary access read write lock read as #2 len = 64",
     {"ZV_FILEOPEN(ZV_STRALLOCTEMPDESCZEX(OFFSET, 1), 0, 3, 1, 2, 64)"}},
    {"open \"a\" as #1", {"ZV_FILEOPEN(ZV_STRALLOCTEMPDESCZEX(OFFSET, 1), 1, 0, 0, 1, 0)"}},
    {"open \"O\", #1, \"a\"",
     {"ZV_FILEOPENSHORT(ZV_STRALLOCTEMPDESCZEX(OFFSET, 1), 1, ZV_STRALLOCTEMPDESCZEX(OFFSET, 1), 0, "
      "ZV_STRALLOCTEMPDESCZEX(OFFSET, 0), ZV_STRALLOCTEMPDESCZEX(OFFSET, 0))"}},
    {"r = open(\"a\", for input, as #1)", {"R = cv(ZV_FILEOPEN(ZV_STRALLOCTEMPDESCZEX(OFFSET, 1), 2, 0, 0, 1, 0))"}},
    {"open cons for output as #1", {"ZV_FILEOPENCONS(ZV_STRALLOCTEMPDESCZEX(OFFSET, 0), 3, 0, 0, 1, 0, 0)"}},
    {"close", {"ZV_FILECLOSEALL()"}},
    {"close #1, #2", {"ZV_FILECLOSE(1)", "ZV_FILECLOSE(2)"}},
    {"name \"a\" as \"b\"", {"ZV_RENAME(OFFSET, OFFSET)"}},
    {"put #1, , n", {"ZV_FILEPUTLARGE(1, 0, cv(OFFSET), 8)"}},
    {"seek #1, 10", {"ZV_FILESEEKLARGE(1, 10)"}},
    {"lock #1, 1 to 5", {"ZV_FILELOCKLARGE(1, 1, 5)"}},
};

INSTANTIATE_TEST_SUITE_P(Table, ParserFile, ::testing::ValuesIn(kFileCases));

}  // namespace
