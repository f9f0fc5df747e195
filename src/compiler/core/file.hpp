// File numbers: the source files, included files and "-pp" output of a module
// are opened under small positive numbers; 0 is never a valid file number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum CORE_FILEMODE : int64_t {
    CORE_FILEMODE_READ = 0,    // binary input
    CORE_FILEMODE_WRITE = 1,   // binary output, created or truncated
    CORE_FILEMODE_DEFER = 2,   // binary output kept in memory; the close writes the file
};

// Opens the file under a new number; 0 when it cannot be opened (a deferred
// file is not touched until it is closed).
int64_t core_FileOpen(const std::string& name, CORE_FILEMODE mode);
// False when a write, the flush or the close failed (for a deferred file:
// creating or writing it); the number is free afterwards either way.
bool core_FileClose(int64_t num);
// Frees the number without writing a deferred file.
void core_FileDiscard(int64_t num);
// True when name is a file that this run has opened for reading (compared by
// identity, so another path to the same file counts too).
bool core_IsFileRead(const std::string& name);
// Forgets the files read (a new run in the same process).
void core_ForgetFilesRead();
bool core_FileIsOpen(int64_t num);
// Reads up to size bytes; the count read, 0 at the end of the file, -1 on a
// read error (the error stays set for core_FileError).
int64_t core_FileRead(int64_t num, void* buffer, size_t size);
bool core_FileWrite(int64_t num, const void* data, size_t size);
bool core_FileWriteText(int64_t num, const std::string& text);
// 0-based byte position; -1 when unknown.
int64_t core_FileTell(int64_t num);
bool core_FileSeek(int64_t num, int64_t position);
// True once a read found the end of the file.
bool core_FileEof(int64_t num);
bool core_FileError(int64_t num);
