// The program icon: an X pixmap turned into a small generated module that
// defines the pixmap's lines and the global zv_program_icon pointing at
// them, compiled like any other module and linked into the program.
#include <cstdio>
#include <fstream>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "driver/drv_steps.hpp"

namespace {

// The generated module's first piece; it starts every file this driver writes for an icon.
constexpr const char kIconHead[] = "\ndim shared as zstring ptr zv_program_icon_data(0 to ...) = _\n{ _\n";

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// True unless a file of that name exists that is not a module generated for
// an icon (a program's own source must not be overwritten, and then deleted
// as a temporary file).
bool mayWriteIconModule(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return true;
    std::string head(sizeof kIconHead - 1, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (in.gcount() == static_cast<std::streamsize>(head.size()) && head == kIconHead) return true;
    if (!err_IsHidden()) drvCtx.errorReported = true;
    err_ReportEx(26, name.c_str(), -1, ERR_FLAG_COMMA | ERR_FLAG_QUOTE,
                 " (a file that is no generated icon module would be overwritten)");
    return false;
}

}  // namespace

bool drv_XpmToBas(const std::string& pixmap, std::string& text) {
    text = kIconHead;
    std::ifstream in(pixmap, std::ios::binary);
    if (!in) return false;
    std::string line;
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (upper(line) != "/* XPM */") return false;
    bool any = false;
    while (std::getline(in, line)) {
        const size_t open = line.find('"');
        if (open == std::string::npos) continue;
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos) continue;
        if (any) text += ", _\n";
        text += "\t@" + line.substr(open, close - open + 1);
        any = true;
    }
    if (!any) return false;
    text += " _ \n";
    text += "}\n\n";
    text += "extern as zstring ptr ptr zv_program_icon alias \"zv_program_icon\"\n";
    text += "dim shared as zstring ptr ptr zv_program_icon = @zv_program_icon_data(0)\n";
    return true;
}

bool drv_CompileIcon() {
    DRV_MODULE& icon = drvCtx.icon;
    if (icon.srcName.empty()) return true;
    std::string basName = util_StripExtension(*icon.objEntry) + ".bas";
    if (!drvCtx.keepIntermediate) basName = drv_TempPath(basName);
    if (drvCtx.verbose) {
        const std::string line = drv_ZoneLabel("parsing xpm") + icon.srcName + " -o " + basName;
        std::fputs((line + "\n").c_str(), stdout);
    }
    std::string text;
    if (!drv_XpmToBas(icon.srcName, text)) return false;
    if (!drv_CheckOutputFile(basName) || !mayWriteIconModule(basName)) return false;
    if (!drvCtx.keepIntermediate) drv_AddTempFile(basName);
    {
        std::ofstream out(basName, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    // the generated module is compiled under the icon's object name
    DRV_MODULE module = icon;
    module.srcName = basName;
    drv_CompileModule(module, false, false, -1);
    return true;
}
