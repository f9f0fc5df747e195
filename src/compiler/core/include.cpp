// Include files: search, the stack of open include levels, the include-once
// tables and the "-showincludes" tree.
#include <cstdio>
#include <deque>
#include <vector>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/module.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"

namespace {

// Runs the file loop over an include file, one nested level per call of core_IncludeFile. A name
// is searched, made absolute, normalized and checked against the include-once tables before the
// file is opened; then the state of the including file is saved in frames, coreEnv is switched to
// the new file, and the state is restored after the loop. The tables are keyed by path text and
// point into pooledNames, which core_IncludeInit and core_IncludeEnd clear, so a table filled
// earlier must not be searched after either call.
std::vector<INCLUDE_FRAME> frames;
// An include was refused for depth: the module includes nothing more, so
// that files including themselves end at once instead of running every
// other include at every depth.
bool chainEnded = false;
// Texts of the file-name pool; they live until the module ends.
std::deque<std::string> pooledNames;

void pushFrame() {
    frames.push_back(INCLUDE_FRAME{coreEnv.fileNum, coreEnv.fileName, coreEnv.fileNameStored,
                                   coreEnv.fileEncoding});
    ++coreEnv.includeDepth;
}

void popFrame() {
    if (frames.empty()) return;
    INCLUDE_FRAME& f = frames.back();
    coreEnv.fileNum = f.fileNum;
    coreEnv.fileName = f.fileName;
    coreEnv.fileNameStored = f.fileNameStored;
    coreEnv.fileEncoding = f.fileEncoding;
    frames.pop_back();
    --coreEnv.includeDepth;
}

// The file the name refers to, searched next to the including file, as
// given, then in the include directories; empty when none exists.
std::string findInclude(const std::string& name) {
    if (util_IsAbsolutePath(name)) return util_FileExists(name) ? name : std::string();
    // Nothing is put between the two parts, unlike the include directories below, so the directory
    // part has to bring its own trailing slash.
    std::string candidate = util_DirectoryPart(coreEnv.fileName) + name;
    if (util_FileExists(candidate)) return candidate;
    if (util_FileExists(name)) return name;
    // The directories are tried in list order and the first hit wins.
    for (auto* s = static_cast<ZVSTRING*>(list_Head(&coreEnv.includeDirs)); s;
         s = static_cast<ZVSTRING*>(list_Next(s))) {
        candidate = std::string(zvstr_Text(s)) + "/" + name;
        if (util_FileExists(candidate)) return candidate;
    }
    return {};
}

void reportNotFound(const std::string& text) {
    std::string detail = "\"" + text + "\"";
    err_ReportEx(23, detail.c_str(), 0, ERR_FLAG_COMMA);
    err_Hide();
}

}  // namespace

void core_IncludeInit() {
    chainEnded = false;
    frames.clear();
    frames.reserve(CORE_MAXINCLUDEDEPTH);
    pooledNames.clear();
}

void core_IncludeEnd() {
    frames.clear();
    pooledNames.clear();
}

int64_t core_IncludeFrameCount() { return static_cast<int64_t>(frames.size()); }

void core_IncludeFile(const std::string& name, bool once) {
    if (chainEnded) return;
    // Tested before pushFrame counts the new level, so at most CORE_MAXINCLUDEDEPTH includes are
    // open at once.
    if (coreEnv.includeDepth >= CORE_MAXINCLUDEDEPTH) {
        err_Report(27);
        err_Hide();
        chainEnded = true;
        return;
    }

    std::string candidate = findInclude(name);
    if (candidate.empty()) {
        if (core_GetOption(CORE_OPT_SHOWINCLUDES))
            core_ShowInclude(coreEnv.includeDepth + 1, name + " (not found in include dirs)");
        reportNotFound(name);
        return;
    }
    // The call only tests for a leading slash, so a relative hit gets the current directory here:
    // "inc/a" found from "/p" becomes "/p/inc/a".
    if (!core_MakeAbsolutePath(candidate)) {
        candidate = util_CurrentDir() + "/" + candidate;
        if (!core_MakeAbsolutePath(candidate)) {
            reportNotFound(candidate);
            return;
        }
    }
    // Must come before the lookups, which compare text: "/p/x/../a" and "/p/a" have to count as
    // one file.
    core_NormalizePath(candidate);

    // The module's own includes matter only when this include asks for once; a file that marked
    // itself through core_MarkIncludeOnce is skipped however it is included.
    if ((once && core_IsFileIncluded(&coreEnv.moduleIncludes, candidate)) ||
        core_IsFileIncluded(&coreEnv.onceIncludes, candidate)) {
        core_ShowSkippedInclude(candidate);
        return;
    }

    // Opened before anything is pushed: a failure leaves the including file
    // current, so the error names it and the line of the include.
    int64_t num = core_FileOpen(candidate, CORE_FILEMODE_READ);
    if (num == 0) {
        reportNotFound(name);
        return;
    }
    // Recorded before the file runs, so a file that includes itself with once finds its own name
    // and is skipped.
    const char* stored = core_AddIncludedFile(&coreEnv.moduleIncludes, &coreEnv.fileNamePool, candidate);

    pushFrame();
    coreEnv.fileName = candidate;
    coreEnv.fileNameStored = stored;
    coreEnv.fileNum = num;
    // pushFrame has already raised the depth, so no 1 is added as it is for files that are not
    // entered.
    if (core_GetOption(CORE_OPT_SHOWINCLUDES))
        core_ShowInclude(coreEnv.includeDepth, util_RelativeToCurDir(candidate));
    coreEnv.fileEncoding = lex_DetectEncoding(num);

    // Both branches go on to the close and popFrame, so the including file becomes current again
    // even when no lexer context was pushed.
    if (lex_PushContext()) {
        lex_Init(true, false);
        core_RunFileLoop();
        lex_PopContext();
    } else {
        err_Hide();
    }
    core_FileClose(num);
    popFrame();
}

void core_MarkIncludeOnce() {
    if (coreEnv.fileName.empty()) return;
    if (core_IsFileIncluded(&coreEnv.onceIncludes, coreEnv.fileName)) return;
    core_AddIncludedFile(&coreEnv.onceIncludes, &coreEnv.fileNamePool, coreEnv.fileName);
}

void core_SetCurrentFileName(const std::string& name) {
    coreEnv.fileName = name;
    // The null table means the name is only pooled, not recorded as included.
    coreEnv.fileNameStored = core_AddIncludedFile(nullptr, &coreEnv.fileNamePool, name);
}

const char* core_IsFileIncluded(const HASH_TABLE* table, const std::string& name) {
    if (!table->buckets) return nullptr;
    return static_cast<const char*>(hash_Lookup(table, name.c_str()));
}

const char* core_AddIncludedFile(HASH_TABLE* table, HASH_TABLE* pool, const std::string& name) {
    const char* stored = core_IsFileIncluded(pool, name);
    if (!stored) {
        // A deque keeps its elements in place when it grows at the end, so the text pointers held
        // by the tables stay valid; a vector would move short strings and leave them dangling.
        pooledNames.push_back(name);
        char* text = pooledNames.back().data();
        hash_Add(pool, text, text, HASH_NONE);
        stored = text;
    }
    if (table && !core_IsFileIncluded(table, stored)) hash_Add(table, stored, const_cast<char*>(stored), HASH_NONE);
    return stored;
}

bool core_MakeAbsolutePath(std::string& path) { return !path.empty() && path[0] == '/'; }

int64_t core_PathRootKind(const std::string& path) { return path.empty() ? 0 : 1; }

// Works in place with w never ahead of r. starts holds the write position of each kept directory:
// "/a/b/../c" has starts 1, 3, 5 when ".." ends, drops the 5, sets w back to 3 and yields "/a/c".
bool core_NormalizePath(std::string& path) {
    const size_t root = static_cast<size_t>(core_PathRootKind(path));
    std::vector<size_t> starts{root};
    size_t w = root;
    size_t length = 0, dots = 0;
    for (size_t r = root; r < path.size(); ++r) {
        char c = path[r];
        if (c != '/') {
            path[w++] = c;
            ++length;
            if (c == '.') ++dots;
            continue;
        }
        if (length == 0) {
            // two separators in a row: nothing written
        } else if (length == 1 && dots == 1) {
            w -= 1;
        } else if (length == 2 && dots == 2) {
            // The root entry is never popped, so ".." at the top stays there: "/../a" becomes
            // "/a".
            if (starts.size() > 1) starts.pop_back();
            w = starts.back();
        } else {
            path[w++] = '/';
            starts.push_back(w);
        }
        length = dots = 0;
    }
    path.resize(w);
    return true;
}

void core_ShowInclude(int64_t level, const std::string& text) {
    std::string line;
    for (int64_t i = 0; i < level; ++i) line += " |  ";
    line += text;
    line += '\n';
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

void core_ShowSkippedInclude(const std::string& name) {
    if (!core_GetOption(CORE_OPT_SHOWINCLUDES)) return;
    core_ShowInclude(coreEnv.includeDepth + 1, "(" + util_RelativeToCurDir(name) + ")");
}
