// File-number table over stdio streams.
#include "core/file.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Closes a stream that is dropped without core_FileClose. The result of fclose is lost here, which
// is why core_FileClose takes the stream out and closes it itself.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Either f is set or deferred is true. The slots are held by pointer, so an OPEN_FILE stays at its
// address when the table grows.
struct OPEN_FILE {
    FilePtr f;                // null for a deferred file
    bool deferred = false;
    std::string name;         // a deferred file's name
    std::string data;         // a deferred file's text
};

// slot n - 1 holds file number n
std::vector<std::unique_ptr<OPEN_FILE>> openFiles;

// Number 3 is looked up at index 2. Null covers both a number out of range and a slot whose file
// was closed.
OPEN_FILE* slotOf(int64_t num) {
    if (num < 1 || static_cast<size_t>(num) > openFiles.size()) return nullptr;
    return openFiles[static_cast<size_t>(num - 1)].get();
}

// Also null for a deferred file, so reading, seeking and telling fail on one just as they do on an
// unopened number.
std::FILE* fileOf(int64_t num) {
    OPEN_FILE* slot = slotOf(num);
    return slot ? slot->f.get() : nullptr;
}

// A file read by this run: its name and identity when it was opened.
struct READ_FILE {
    std::string name;
    dev_t dev;
    ino_t ino;
};
std::vector<READ_FILE> filesRead;

// The name is part of the comparison: one file opened under two names gets two records, so
// core_IsFileRead can still confirm it when one of the names is gone.
void noteRead(const std::string& name, std::FILE* f) {
    struct stat st {};
    if (fstat(fileno(f), &st) != 0) return;
    for (const READ_FILE& r : filesRead)
        if (r.dev == st.st_dev && r.ino == st.st_ino && r.name == name) return;
    filesRead.push_back({name, st.st_dev, st.st_ino});
}

// Takes the lowest free slot: with 1 and 3 open, the next file gets number 2. A number may
// therefore stand for another file once it has been closed.
int64_t addSlot(std::unique_ptr<OPEN_FILE> file) {
    for (size_t i = 0; i < openFiles.size(); ++i) {
        if (!openFiles[i]) {
            openFiles[i] = std::move(file);
            return static_cast<int64_t>(i + 1);
        }
    }
    openFiles.push_back(std::move(file));
    return static_cast<int64_t>(openFiles.size());
}

bool writeWhole(const std::string& name, const std::string& data) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    // In these steps the call comes before "&& ok", so flush and close still run after a failed
    // write, and the first failure is kept.
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fflush(f) == 0 && ok;
    ok = !std::ferror(f) && ok;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int64_t core_FileOpen(const std::string& name, CORE_FILEMODE mode) {
    if (name.empty()) return 0;
    auto file = std::make_unique<OPEN_FILE>();
    if (mode == CORE_FILEMODE_DEFER) {
        file->deferred = true;
        file->name = name;
        return addSlot(std::move(file));
    }
    std::FILE* f = std::fopen(name.c_str(), mode == CORE_FILEMODE_WRITE ? "wb" : "rb");
    if (!f) return 0;
    if (mode == CORE_FILEMODE_READ) noteRead(name, f);
    file->f.reset(f);
    return addSlot(std::move(file));
}

// For a deferred file this is where the disk is first touched, so a bad path shows up here and not
// in core_FileOpen.
bool core_FileClose(int64_t num) {
    OPEN_FILE* slot = slotOf(num);
    if (!slot) return false;
    bool ok = true;
    if (slot->deferred) {
        ok = writeWhole(slot->name, slot->data);
    } else {
        // The stream is released from its owner first; otherwise the reset below would close it a
        // second time.
        std::FILE* f = slot->f.release();
        ok = std::fflush(f) == 0 && !std::ferror(f);
        ok = std::fclose(f) == 0 && ok;
    }
    // The slot is emptied, not erased, so the numbers of the other open files stay valid.
    openFiles[static_cast<size_t>(num - 1)].reset();
    return ok;
}

void core_FileDiscard(int64_t num) {
    if (slotOf(num)) openFiles[static_cast<size_t>(num - 1)].reset();
}

bool core_IsFileRead(const std::string& name) {
    struct stat target {};
    if (name.empty() || ::stat(name.c_str(), &target) != 0) return false;
    for (const READ_FILE& r : filesRead) {
        if (r.dev != target.st_dev || r.ino != target.st_ino) continue;
        // the file read is still there under its name (an inode number of a
        // deleted file may have been given to another)
        struct stat now {};
        if (::stat(r.name.c_str(), &now) == 0 && now.st_dev == r.dev && now.st_ino == r.ino) return true;
    }
    return false;
}

void core_ForgetFilesRead() { filesRead.clear(); }

bool core_FileIsOpen(int64_t num) { return slotOf(num) != nullptr; }

int64_t core_FileRead(int64_t num, void* buffer, size_t size) {
    std::FILE* f = fileOf(num);
    if (!f) return -1;
    // A result of 0 can therefore also mean that nothing was asked for.
    if (size == 0) return 0;
    size_t got = std::fread(buffer, 1, size, f);
    if (got == 0 && std::ferror(f)) return -1;
    return static_cast<int64_t>(got);
}

bool core_FileWrite(int64_t num, const void* data, size_t size) {
    // Deferred text grows in memory at its end, and the write reports success; failures can appear
    // only at the close.
    if (OPEN_FILE* slot = slotOf(num); slot && slot->deferred) {
        slot->data.append(static_cast<const char*>(data), size);
        return true;
    }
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

// A number without a stream counts as being at the end, so a loop that reads until the end also
// stops for it.
bool core_FileEof(int64_t num) {
    std::FILE* f = fileOf(num);
    return !f || std::feof(f);
}

bool core_FileError(int64_t num) {
    std::FILE* f = fileOf(num);
    return !f || std::ferror(f);
}
