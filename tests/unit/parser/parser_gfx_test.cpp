// The arguments the graphics statements hand to the runtime: coordinate
// words with their default-colour flags, box kinds, blend modes, left-out
// points and pages; a table of statements and the call each appends.
#include <string>

#include "parser_fixture.hpp"

namespace {

using parsertest::ParserTest;

// Runs each graphics statement of a table through the parser and compares the runtime call it
// appends, written as text with its arguments in order.
struct GFX_CASE {
    const char* source;
    const char* call;
};

class ParserGfx : public ParserTest, public ::testing::WithParamInterface<GFX_CASE> {};

TEST_P(ParserGfx, Call) {
    // Declares img for the rows that pass an image. The declaration itself does not show up in
    // statements(), so the last entry is the call under test.
    parse(std::string("dim shared img as any ptr\n") + GetParam().source + "\n");
    EXPECT_EQ(errors(), "");
    std::vector<std::string> all = statements();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), GetParam().call);
}

// Left-out arguments are still passed, with a marker. Without a colour, PSET passes 0 and adds
// -2147483648 to its last argument: 4 becomes -2147483644. PAINT without either colour adds
// 1073741824 as well, giving -1073741820. A box is 0, 1 for B or 2 for BF, and a line style that
// is left out is 65535. PUT without a source rectangle passes -65536 four times, and its blend
// value is -1 unless the mode or the source supplies one, as ADD does with 255.
const GFX_CASE kGfxCases[] = {
    {"pset (10, 20)", "ZV_GFXPSET(0, 10, 20, 0, -2147483644, 0)"},
    {"pset step (1, 1), 15", "ZV_GFXPSET(0, 1, 1, 15, 5, 0)"},
    {"preset (1, 2), 3", "ZV_GFXPSET(0, 1, 2, 3, 4, -1)"},
    {"line -(100, 100)", "ZV_GFXLINE(0, 0, 0, 100, 100, 0, 0, 65535, -2147483646)"},
    {"line (0,0)-step(5,5), 4, bf", "ZV_GFXLINE(0, 0, 0, 5, 5, 4, 2, 65535, 1)"},
    {"line (0,0)-(9,9), , b", "ZV_GFXLINE(0, 0, 0, 9, 9, 0, 1, 65535, -2147483648)"},
    {"line (0,0)-(9,9), 1, , &hFF00", "ZV_GFXLINE(0, 0, 0, 9, 9, 1, 0, 65280, 0)"},
    {"circle (50, 50), 10, , , , , f", "ZV_GFXELLIPSE(0, 50, 50, 10, 0, 0, 0, 6.28319, -1, -2147483644)"},
    {"paint (5, 5)", "ZV_GFXPAINT(0, 5, 5, 0, 0, ZV_STRALLOCTEMPDESCZEX(OFFSET, 0), 0, -1073741820)"},
    {"paint (5, 5), 2, 3", "ZV_GFXPAINT(0, 5, 5, 2, 3, ZV_STRALLOCTEMPDESCZEX(OFFSET, 0), 0, 4)"},
    {"view screen (0,0)-(99,99), , 3", "ZV_GFXVIEW(0, 0, 99, 99, 0, 3, -2147483647)"},
    {"window", "ZV_GFXWINDOW(0, 0, 0, 0, 0)"},
    {"put (10, 10), img", "ZV_GFXPUT(0, 10, 10, IMG, -65536, -65536, -65536, -65536, 0, 5, cv(OFFSET), -1, 0, 0)"},
    {"put (10, 10), img, pset",
     "ZV_GFXPUT(0, 10, 10, IMG, -65536, -65536, -65536, -65536, 0, 1, cv(OFFSET), -1, 0, 0)"},
    {"put (10, 10), img, alpha, 128",
     "ZV_GFXPUT(0, 10, 10, IMG, -65536, -65536, -65536, -65536, 0, 9, cv(OFFSET), 128, 0, 0)"},
    {"put (10, 10), img, add",
     "ZV_GFXPUT(0, 10, 10, IMG, -65536, -65536, -65536, -65536, 0, 7, cv(OFFSET), 255, 0, 0)"},
    {"put step (1, 1), img, (0, 0)-step(7, 7)", "ZV_GFXPUT(0, 1, 1, IMG, 0, 0, 7, 7, 3, 5, cv(OFFSET), -1, 0, 0)"},
    {"get (0, 0)-(15, 15), img", "ZV_GFXGET(0, 0, 0, 15, 15, IMG, 0, 0)"},
    {"draw \"R10\"", "ZV_GFXDRAW(0, ZV_STRALLOCTEMPDESCZEX(OFFSET, 3))"},
    {"draw img, \"R10\"", "ZV_GFXDRAW(IMG, ZV_STRALLOCTEMPDESCZEX(OFFSET, 3))"},
    {"draw string (1, 2), \"hi\"",
     "ZV_GFXDRAWSTRING(0, 1, 2, -2147483644, ZV_STRALLOCTEMPDESCZEX(OFFSET, 2), 0, 0, 0, 0, 0, 0)"},
    {"screen 13", "ZV_GFXSCREEN(13, 8, 0, 0, 0)"},
    {"screen , 1, 0", "ZV_PAGESET(1, 0)"},
    {"palette", "ZV_GFXPALETTE(-1, -1, -1, -1)"},
    {"palette 1, 2", "ZV_GFXPALETTE(1, 2, -1, -1)"},
    {"img = imagecreate(32, 32)", "IMG = ZV_GFXIMAGECREATE(32, 32, 0, 0, -2147483648)"},
    {"img = imagecreate(32, 32, 4)", "IMG = ZV_GFXIMAGECREATE(32, 32, 4, 0, 0)"},
    {"print point(3)", "ZV_PRINTUINT(0, ZV_GFXPOINT(0, 3, -8.38861e+06), 1)"},
};

// Tests are numbered by row, so inserting a row in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, ParserGfx, ::testing::ValuesIn(kGfxCases));

}  // namespace
