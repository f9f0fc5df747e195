// File-number table over stdio streams.
#include "core/file.hpp"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// slot n - 1 holds file number n
std::vector<FilePtr> openFiles;

std::FILE* fileOf(int64_t num) {
    if (num < 1 || static_cast<size_t>(num) > openFiles.size()) return nullptr;
    return openFiles[static_cast<size_t>(num - 1)].get();
}

}  // namespace

int64_t core_FileOpen(const std::string& name, CORE_FILEMODE mode) {
    if (name.empty()) return 0;
    std::FILE* f = std::fopen(name.c_str(), mode == CORE_FILEMODE_WRITE ? "wb" : "rb");
    if (!f) return 0;
    for (size_t i = 0; i < openFiles.size(); ++i) {
        if (!openFiles[i]) {
            openFiles[i].reset(f);
            return static_cast<int64_t>(i + 1);
        }
    }
    openFiles.emplace_back(f);
    return static_cast<int64_t>(openFiles.size());
}

void core_FileClose(int64_t num) {
    if (fileOf(num)) openFiles[static_cast<size_t>(num - 1)].reset();
}

bool core_FileIsOpen(int64_t num) { return fileOf(num) != nullptr; }

int64_t core_FileRead(int64_t num, void* buffer, size_t size) {
    std::FILE* f = fileOf(num);
    if (!f) return -1;
    if (size == 0) return 0;
    size_t got = std::fread(buffer, 1, size, f);
    if (got == 0 && std::ferror(f)) return -1;
    return static_cast<int64_t>(got);
}

bool core_FileWrite(int64_t num, const void* data, size_t size) {
    std::FILE* f = fileOf(num);
    if (!f) return false;
    return size == 0 || std::fwrite(data, 1, size, f) == size;
}

bool core_FileWriteText(int64_t num, const std::string& text) {
    return core_FileWrite(num, text.data(), text.size());
}

int64_t core_FileTell(int64_t num) {
    std::FILE* f = fileOf(num);
    return f ? static_cast<int64_t>(std::ftell(f)) : -1;
}

bool core_FileSeek(int64_t num, int64_t position) {
    std::FILE* f = fileOf(num);
    return f && position >= 0 && std::fseek(f, static_cast<long>(position), SEEK_SET) == 0;
}

bool core_FileEof(int64_t num) {
    std::FILE* f = fileOf(num);
    return !f || std::feof(f);
}

bool core_FileError(int64_t num) {
    std::FILE* f = fileOf(num);
    return !f || std::ferror(f);
}
