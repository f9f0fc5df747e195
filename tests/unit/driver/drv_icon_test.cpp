// The program icon's generated module, byte for byte, from X pixmaps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "driver/drv_steps.hpp"

namespace {

// Writes small X pixmaps to a temporary file, lets drv_XpmToBas turn each into module source and
// compares the whole text with kHead, the listed items and kTail. The marker must be the entire
// first line, in upper or lower case, and at least one later line must hold a closed quoted
// string. Only the first string of a line is taken.
struct XpmCase {
    const char* name;
    const char* pixmap;
    bool ok;
    const char* items;  // the quoted lines as the module lists them
};

const char* const kHead = "\ndim shared as zstring ptr zv_program_icon_data(0 to ...) = _\n{ _\n";
const char* const kTail =
    " _ \n}\n\nextern as zstring ptr ptr zv_program_icon alias \"zv_program_icon\"\n"
    "dim shared as zstring ptr ptr zv_program_icon = @zv_program_icon_data(0)\n";

TEST(DrvIcon, PixmapsBecomeTheIconModule) {
    const XpmCase cases[] = {
        {"plain", "/* XPM */\nstatic char* x[] = {\n\"2 1 1 1\",\n\"a c #000000\",\n\"aa\"};\n", true,
         "\t@\"2 1 1 1\", _\n\t@\"a c #000000\", _\n\t@\"aa\""},
        {"lowercase marker", "/* xpm */\n\"1 1 1 1\"\n", true, "\t@\"1 1 1 1\""},
        {"crlf lines", "/* XPM */\r\n\"a\",\r\n\"b\"\r\n", true, "\t@\"a\", _\n\t@\"b\""},
        {"comments and two strings", "/* XPM */\n/* colors */\n\"x\" \"y\"\n/* pixels */\n\"z\"\n", true,
         "\t@\"x\", _\n\t@\"z\""},
        {"one unclosed quote", "/* XPM */\n\"open\n\"ok\"\n", true, "\t@\"ok\""},
        {"leading blank", " /* XPM */\n\"a\"\n", false, ""},
        {"trailing blank", "/* XPM */ \n\"a\"\n", false, ""},
        {"no quoted line", "/* XPM */\nnothing here\n", false, ""},
        {"empty", "", false, ""},
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zvc_drv_icon_test";
    std::filesystem::create_directories(dir);
    for (const XpmCase& c : cases) {
        const std::string path = (dir / "icon.xpm").string();
        // The temporary stream closes at the end of this statement, so the pixmap is on disk
        // before drv_XpmToBas reads it. Binary mode keeps the line ends of the crlf row as
        // written.
        std::ofstream(path, std::ios::binary) << c.pixmap;
        std::string text;
        EXPECT_EQ(drv_XpmToBas(path, text), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(text, std::string(kHead) + c.items + kTail) << c.name;
        }
    }
    std::string text;
    // A file that cannot be opened gives false, just like a bad pixmap.
    EXPECT_FALSE(drv_XpmToBas((dir / "missing.xpm").string(), text));
    std::filesystem::remove_all(dir);
}

}  // namespace
