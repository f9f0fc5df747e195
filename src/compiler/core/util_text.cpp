// Numbers as text, file and name checks, path pieces and quotes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <system_error>

#include "core/error.hpp"
#include "core/util.hpp"

namespace {

constexpr char HEX_UPPER[] = "0123456789ABCDEF";

// The low `digits` hex digits of value, upper case, leading zeros kept.
std::string hexFixed(uint64_t value, int digits) {
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i) {
        out[static_cast<size_t>(i)] = HEX_UPPER[value & 0xF];
        value >>= 4;
    }
    return out;
}

constexpr char PATH_SEP = '/';

}  // namespace

// ---- characters and case ----------------------------------------------------------

std::string util_UCase(std::string text) {
    for (char& c : text) c = util_UCaseChar(c);
    return text;
}

std::string util_LCase(std::string text) {
    for (char& c : text) c = util_LCaseChar(c);
    return text;
}

// ---- numbers as text ---------------------------------------------------------

std::string util_HexDigits(uint64_t value) {
    if (value <= 0xFFFF) return hexFixed(value, 4);
    return hexFixed(value & 0xFFFFFFFFu, 8);
}

std::string util_FloatBitsHex(double value, DTYPE dtype) {
    // bits 0-8: base type and pointer count
    if ((dtype & 0x1FF) == DTYPE_BASE_DOUBLE) return "0x" + hexFixed(std::bit_cast<uint64_t>(value), 16);
    const float single = static_cast<float>(value);
    return "0x" + hexFixed(std::bit_cast<uint32_t>(single), 8);
}

std::string util_FloatToHexLiteral(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int64_t biased = static_cast<int64_t>((bits >> 52) & 0x7FF);
    const uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);

    std::string out = negative ? "-0x" : "0x";
    int64_t exponent = biased - 1023;
    if (exponent < -1022) {
        if (mantissa == 0) {
            out += '0';
            exponent = 0;
        } else {
            out += "0.";
            exponent = -1022;
        }
    } else {
        out += "1.";
    }
    if (!(biased == 0 && mantissa == 0)) {
        out += hexFixed(mantissa, 13);
        while (out.back() == '0') out.pop_back();
    }
    out += 'p';
    out += exponent < 0 ? '-' : '+';
    out += std::to_string(exponent < 0 ? -exponent : exponent);
    return out;
}

// ---- files and names -----------------------------------------------------------

bool util_FileExists(const std::string& name) {
    if (name.empty()) return false;
    struct stat info {};
    if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // O_NONBLOCK: the file may have been replaced by a FIFO since the stat
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

void util_UCaseCopy(const char* source, char* destination) {
    for (;; ++source, ++destination) {
        const char c = *source;
        *destination = util_UCaseChar(c);
        if (c == '\0') break;
    }
}

void util_SanitizeName(std::string& text) {
    for (char& c : text)
        if (!util_IsNameChar(c)) c = 'z';
}

bool util_IsValidIdentifier(const char* text) {
    if (text == nullptr || *text == '\0') return false;
    if (!util_IsAsciiLetter(*text) && *text != '_') return false;
    for (const char* p = text + 1; *p != '\0'; ++p)
        if (!util_IsNameChar(*p)) return false;
    return true;
}

// ---- paths ----------------------------------------------------------------------

size_t util_ExtensionDotPos(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return path.size();
    const size_t sep = path.rfind(PATH_SEP);
    if (sep != std::string_view::npos && sep > dot) return path.size();
    return dot;
}

std::string util_StripExtension(std::string_view path) {
    return std::string(path.substr(0, util_ExtensionDotPos(path)));
}

std::string util_StripPath(std::string_view path) {
    const size_t sep = path.rfind(PATH_SEP);
    if (sep == std::string_view::npos) return std::string(path);
    return std::string(path.substr(sep + 1));
}

std::string util_DirectoryPart(std::string_view path) {
    const size_t sep = path.rfind(PATH_SEP);
    if (sep == std::string_view::npos) return std::string();
    return std::string(path.substr(0, sep + 1));
}

std::string util_Extension(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::string();
    std::string ext(path.substr(dot + 1));
    if (ext.find(PATH_SEP) != std::string::npos) return std::string();
    return util_LCase(std::move(ext));
}

void util_ReplacePathSeparators(std::string& path, char c) {
    for (char& ch : path)
        if (ch == PATH_SEP) ch = c;
}

std::string util_StripTrailingSeparator(std::string_view path) {
    if (!path.empty() && path.back() == PATH_SEP) path.remove_suffix(1);
    return std::string(path);
}

bool util_IsAbsolutePath(std::string_view path) { return !path.empty() && path.front() == PATH_SEP; }

std::string util_CurrentDir() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    if (ec) return std::string();
    while (dir.size() > 1 && dir.back() == PATH_SEP) dir.pop_back();
    return dir;
}

std::string util_RelativeToCurDir(std::string_view path) {
    std::string prefix = util_CurrentDir();
    if (prefix.empty()) return std::string(path);
    if (prefix.back() != PATH_SEP) prefix += PATH_SEP;
    if (path.starts_with(prefix)) return std::string(path.substr(prefix.size()));
    return std::string(path);
}

// ---- quotes ---------------------------------------------------------------------

bool util_IsQuoted(std::string_view text) {
    if (text.size() < 2) return false;
    const char first = text.front();
    return (first == '\'' || first == '"') && text.back() == first;
}

std::string util_StripQuotes(std::string_view text) {
    if (util_IsQuoted(text)) return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}
