// Error and warning reporting: one line per diagnostic on the console, counted,
// with one error per statement, a hidden state, warning levels and an error limit.
#include "core/error.hpp"

#include <cstdio>
#include <cstring>

#include "core/core.hpp"
#include "core/hash.hpp"
#include "core/mem.hpp"
#include "core/util.hpp"

namespace {

// One pushed parameter location.
struct ERR_PARAM_LOCATION {
    SYMBOL* proc;       // procedure, or null for a built-in statement
    int64_t keywordId;  // TOKEN id of the statement's keyword when there is no procedure
    int64_t paramNum;   // 1 is the first parameter
    char* name;         // own copy of the parameter name, or null
};

// Single state shared by the error and warning functions. Both tables are built on demand, and
// their ready flags tell whether they exist, so a push or a once-only report also works before
// err_Init.
struct ERR_CONTEXT {
    int64_t initCount;
    int64_t count;          // errors (and warnings counted as errors) since err_Init
    // Set by err_Hide and also by err_ReportEx once the error limit is reached; while it is set,
    // errors and warnings are neither written nor counted.
    bool hidden;
    int64_t lastStmt;       // statement counter at the last error at the current position
    HASH_TABLE reported;    // names already reported by err_ReportOnce (owns its keys)
    bool reportedReady;
    NODE_LIST locations;    // stack of ERR_PARAM_LOCATION, newest at the tail
    bool locationsReady;
};

// lastStmt starts at -1 so that an error in statement 0 is not taken for a second one in the same
// statement.
ERR_CONTEXT errCtx{0, 0, false, -1, {}, false, {}, false};

constexpr uint64_t kReportedBuckets = 64;
constexpr size_t kLocationsPerChunk = 4;

void err_StderrOutput(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Never null: err_SetOutput puts the standard error writer in place of null, so the print code
// calls it without a check. The two query pointers below keep the same rule.
ERR_OUTPUT errOutput = err_StderrOutput;

// Until the layers above install theirs: no procedure is named and no token
// or source line is known.
const ERR_SYMBOL_QUERIES noSymbolQueries = {
    .procName = [](SYMBOL*) -> const char* { return nullptr; },
    .isMethod = [](SYMBOL*) { return false; },
    .isRtlProc = [](SYMBOL*) { return false; },
    .isProcPtrType = [](SYMBOL*) { return false; },
    .isSpecialMember = [](SYMBOL*) { return false; },
    .paramName = [](SYMBOL*, int64_t) { return std::string(); },
    .procTypeText = [](SYMBOL*) { return std::string(); },
    .procPrototypeText = [](SYMBOL*) { return std::string(); },
    .mangledName = [](SYMBOL*) { return std::string(); },
    .keywordText = [](int64_t) { return std::string(); },
};

const ERR_SYMBOL_QUERIES* symq = &noSymbolQueries;

const ERR_LEXER_QUERIES noLexerQueries = {
    .currentText = [] { return std::string(); },
    .currentToken = [] { return int64_t{0}; },
    .lineNum = [] { return int64_t{0}; },
    .sourceLineWithCaret = [](std::string*, bool) { return std::string(); },
};

const ERR_LEXER_QUERIES* lexq = &noLexerQueries;

// Copies n + 1 bytes, terminator included. The copy belongs to whoever stores it: a pushed
// location or the table of reported names.
char* err_CopyText(const char* text) {
    size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(mem_Alloc(mem_SizeCalc(n, 1, 1)));
    std::memcpy(copy, text, n + 1);
    return copy;
}

void err_EnsureReported() {
    if (errCtx.reportedReady) return;
    hash_Init(&errCtx.reported, kReportedBuckets, true);
    errCtx.reportedReady = true;
}

void err_FreeReported() {
    if (!errCtx.reportedReady) return;
    hash_End(&errCtx.reported);
    errCtx.reportedReady = false;
}

void err_EnsureLocations() {
    if (errCtx.locationsReady) return;
    list_Init(&errCtx.locations, kLocationsPerChunk, sizeof(ERR_PARAM_LOCATION), LIST_FLAG_ALL);
    errCtx.locationsReady = true;
}

// The nodes own their name copies, so the names are freed while the list can still be walked, and
// the list is ended after that.
void err_FreeLocations() {
    if (!errCtx.locationsReady) return;
    for (void* p = list_Head(&errCtx.locations); p; p = list_Next(p)) mem_Free(static_cast<ERR_PARAM_LOCATION*>(p)->name);
    list_End(&errCtx.locations);
    errCtx.locationsReady = false;
}

// Null both when the stack was never created and when it holds nothing, so callers need only one
// test for "no location".
ERR_PARAM_LOCATION* err_TopLocation() {
    if (!errCtx.locationsReady) return nullptr;
    return static_cast<ERR_PARAM_LOCATION*>(list_Tail(&errCtx.locations));
}

// The joiner chosen by the flags, then the detail (quoted with flag 4); empty without detail.
std::string err_JoinDetail(const std::string& detail, int flags) {
    if (detail.empty()) return {};
    // The comma wins when both joiner flags are set, and a plain space is used when neither is.
    std::string s = (flags & ERR_FLAG_COMMA) ? ", " : (flags & ERR_FLAG_COLON) ? ": " : " ";
    if (flags & ERR_FLAG_QUOTE) return s + '"' + detail + '"';
    return s + detail;
}

// Compares without regard to case. A shorter name is handled too: for "ZV" the third character is
// the terminator, which differs from '_', so the loop returns before reading past the end.
bool err_StartsWithZvPrefix(const char* name) {
    static constexpr char kPrefix[] = "ZV_";
    for (size_t i = 0; i < 3; ++i) {
        if (util_UCaseChar(name[i]) != kPrefix[i]) return false;
    }
    return true;
}

void err_PrintError(int64_t number, const std::string& detail, int64_t line, int flags, const char* extra,
                    bool withSourceLine) {
    std::string out;
    if (!coreEnv.fileName.empty()) {
        out += coreEnv.fileName;
        out += '(';
        if (line > 0) out += std::to_string(line);
        out += ") ";
    }
    out += "error";
    // A negative number means that detail is itself the message: no number or table text is
    // written, and extra, flags and the source line are ignored.
    if (number < 0) {
        out += ": ";
        out += detail;
        out += '\n';
        errOutput(out);
        return;
    }
    out += ' ';
    out += std::to_string(number);
    out += ": ";
    out += err_ErrorText(number);
    if (extra) out += extra;
    out += err_JoinDetail(detail, flags);

    if (withSourceLine && core_GetOption(CORE_OPT_SHOWERRLINE) != 0 && line > 0) {
        std::string caret;
        // The dialect chooses the layout: either the source is quoted on the same line and the
        // caret text is dropped, or source and caret follow on two lines of their own. An empty
        // source adds nothing in either case.
        if (coreEnv.dialectFeatures & DIALECT_FEAT_ERRLINEIN) {
            std::string source = lexq->sourceLineWithCaret(&caret, true);
            if (!source.empty()) out += " in '" + source + "'";
        } else {
            std::string source = lexq->sourceLineWithCaret(&caret, false);
            if (!source.empty()) out += '\n' + source + '\n' + caret;
        }
    }
    out += '\n';
    errOutput(out);
}

}  // namespace

void err_SetOutput(ERR_OUTPUT output) { errOutput = output ? output : err_StderrOutput; }

void err_SetLexerQueries(const ERR_LEXER_QUERIES* queries) { lexq = queries ? queries : &noLexerQueries; }

void err_SetSymbolQueries(const ERR_SYMBOL_QUERIES* queries) { symq = queries ? queries : &noSymbolQueries; }

// Starts the count, the hidden state and the statement memory afresh, which also lifts the silence
// left by a reached error limit.
void err_Init() {
    ++errCtx.initCount;
    errCtx.count = 0;
    errCtx.hidden = false;
    errCtx.lastStmt = -1;
    // A module that did not end leaves its tables behind: start them afresh.
    err_FreeReported();
    err_FreeLocations();
    err_EnsureReported();
    err_EnsureLocations();
}

// The error count is left alone, so err_Count still answers after the end. initCount never drops
// below zero, even with an unmatched call.
void err_End() {
    err_FreeLocations();
    err_FreeReported();
    if (errCtx.initCount > 0) --errCtx.initCount;
}

// A plain flag, not a nesting counter: one err_Unhide undoes any number of err_Hide calls.
void err_Hide() { errCtx.hidden = true; }
void err_Unhide() { errCtx.hidden = false; }
bool err_IsHidden() { return errCtx.hidden; }
int64_t err_Count() { return errCtx.count; }

void err_ReportEx(int64_t number, const char* detail, int64_t line, int flags, const char* extra) {
    if (errCtx.hidden) return;
    // The pushed parameter location is merged into the detail only between err_Init and err_End;
    // otherwise the detail is used as given.
    std::string text = errCtx.initCount > 0 ? err_ParamLocationText(detail) : std::string(detail ? detail : "");
    if (line == 0) {
        if (coreEnv.stmtCount == errCtx.lastStmt) return;
        line = lexq->lineNum();
        errCtx.lastStmt = coreEnv.stmtCount;
    }
    err_PrintError(number, text, line, flags, extra, true);
    ++errCtx.count;
    // ">=": warnings counted as errors may already have passed the limit.
    if (errCtx.count >= core_GetOption(CORE_OPT_MAXERRORS)) {
        // With a limit of 1, the first error is printed, then 133 follows and everything after it
        // is hidden. Error 133 is printed directly, so it is not counted and cannot trigger the
        // limit again.
        err_PrintError(133, std::string(), line, 0, nullptr, false);
        errCtx.hidden = true;
    }
}

void err_Report(int64_t number, bool before, const char* extra) {
    std::string detail;
    // The token context is used only without a parameter location, because err_ReportEx adds the
    // location text to the detail itself.
    if (!err_IsParamLocationSet()) detail = err_TokenContext(before, false, nullptr);
    err_ReportEx(number, detail.c_str(), 0, ERR_FLAG_COMMA, extra);
}

void err_ReportWarningEx(int64_t number, const char* detail, int64_t line, int flags, const char* extra) {
    if (number < 1 || number > WARN_COUNT) return;
    int64_t level = err_WarningLevel(number);
    // The option is a threshold: with a warning level of 2, a warning of level 1 is dropped and
    // one of level 2 is shown. Dropped warnings are not counted as errors either.
    if (level < core_GetOption(CORE_OPT_WARNLEVEL)) return;
    if (errCtx.hidden) return;
    bool asError = (core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_ERROR) != 0;
    if (asError) ++errCtx.count;
    std::string text = errCtx.initCount > 0 ? err_ParamLocationText(detail) : std::string(detail ? detail : "");

    std::string out;
    bool detailWritten = false;
    if (!coreEnv.fileName.empty()) {
        out = coreEnv.fileName;
    } else {
        out = text;
        detailWritten = true;
    }
    out += line <= 0 ? std::string("()") : '(' + std::to_string(line) + ')';
    if (asError) out += " error";
    out += " warning ";
    out += std::to_string(number);
    out += '(';
    out += std::to_string(level);
    out += "): ";
    out += err_WarningText(number);
    if (extra) out += extra;
    if (!detailWritten) out += err_JoinDetail(text, flags);
    out += '\n';
    errOutput(out);
}

void err_ReportWarning(int64_t number, const char* detail, int flags, const char* extra) {
    // The line is fetched here because err_ReportWarningEx does not look it up: there, 0 or less
    // just prints "()". Warnings have no limit per statement.
    err_ReportWarningEx(number, detail, lexq->lineNum(), flags, extra);
}

void err_ReportNotInDialect(int64_t featureMask, int64_t number, const char* text) {
    err_ReportEx(number, err_DialectListText(featureMask, text).c_str(), 0, 0);
}

void err_ReportParamError(SYMBOL* proc, int64_t paramNum, const char* paramName, int64_t number) {
    // The location is on the stack only during the report. The detail is null, so the location
    // text alone becomes the detail, and the pop also runs when the report was suppressed.
    err_PushParamLocation(proc, 0, paramNum, paramName);
    err_ReportEx(number, nullptr, 0, ERR_FLAG_COMMA);
    err_PopParamLocation();
}

void err_ReportParamWarning(SYMBOL* proc, int64_t paramNum, const char* paramName, int64_t number) {
    err_PushParamLocation(proc, 0, paramNum, paramName);
    err_ReportWarning(number, nullptr, ERR_FLAG_COMMA);
    err_PopParamLocation();
}

// The name alone is the key, compared exactly, and the number takes no part in it. A null name is
// treated as the empty one.
void err_ReportOnce(int64_t number, const char* name) {
    const char* key = name ? name : "";
    err_EnsureReported();
    if (hash_Lookup(&errCtx.reported, key)) return;
    char* copy = err_CopyText(key);
    // The table owns its keys, hence the copy. The same pointer is stored as data because
    // hash_Lookup returns the data, and a null there would look like a missing name.
    hash_Add(&errCtx.reported, copy, copy, HASH_NONE);
    err_ReportEx(number, key, 0, ERR_FLAG_COMMA);
}

// For a method, paramNum comes in with the hidden instance counted as 1, so 3 is stored as 2,
// while 1 stays 1. The name is copied, so the caller's text need not outlive the call.
void err_PushParamLocation(SYMBOL* proc, int64_t keywordId, int64_t paramNum, const char* paramName) {
    err_EnsureLocations();
    // A method's hidden instance parameter is not counted.
    if (proc && paramNum > 1 && symq->isMethod(proc)) --paramNum;
    auto* loc = static_cast<ERR_PARAM_LOCATION*>(list_NewNode(&errCtx.locations));
    *loc = ERR_PARAM_LOCATION{proc, keywordId, paramNum, paramName ? err_CopyText(paramName) : nullptr};
}

// Does nothing on an empty stack. The name is freed before the node that holds its pointer is
// deleted.
void err_PopParamLocation() {
    ERR_PARAM_LOCATION* loc = err_TopLocation();
    if (!loc) return;
    mem_Free(loc->name);
    list_DeleteNode(&errCtx.locations, loc);
}

bool err_IsParamLocationSet() { return err_TopLocation() != nullptr; }

std::string err_TokenContext(bool before, bool comma, const char* text) {
    std::string result;
    std::string token = text ? std::string(text) : lexq->currentText();
    // The id comes from the lexer even when the caller passes its own text, so the current token
    // can suppress the context of a given text as well.
    int64_t id = lexq->currentToken();
    bool blankOrControl = id >= 0 && id <= 32;
    if (token.empty() || blankOrControl || id == 256 || id == 257) return result;
    if (comma) result += ", ";
    result += before ? "before '" : "found '";
    result += token;
    result += '\'';
    return result;
}

// Lists each dialect that has at least one feature of the mask. Two matches A and B with token x
// give "A or B, found 'x'"; with no match the comma is left out too.
std::string err_DialectListText(int64_t featureMask, const char* text) {
    std::string result;
    bool listed = false;
    for (int64_t d = 0; d < DIALECT_COUNT; ++d) {
        if ((core_GetDialectFeatures(d) & featureMask) == 0) continue;
        if (listed) result += " or ";
        result += core_GetDialectName(d);
        listed = true;
    }
    result += err_TokenContext(false, listed, text);
    return result;
}

// Appends the newest location to the detail. Detail "x", parameter 2 named n and procedure f give
// "x at parameter 2 (n) of f()". A paramNum of 0 or less leaves out the parameter part and the "
// of ".
std::string err_ParamLocationText(const char* detail) {
    std::string result = detail ? detail : "";
    const ERR_PARAM_LOCATION* loc = err_TopLocation();
    if (!loc) return result;
    if (!result.empty()) result += ' ';

    bool numbered = false;
    if (loc->paramNum > 0) {
        result += "at parameter ";
        result += std::to_string(loc->paramNum);
        numbered = true;
        // The pushed name has priority; the symbol table is asked only when that is empty and a
        // procedure is known.
        std::string name = loc->name ? loc->name : "";
        if (name.empty() && loc->proc) {
            // counted from 1, or from 0 for a method whose position 0 is the instance
            int64_t index = symq->isMethod(loc->proc) ? loc->paramNum : loc->paramNum - 1;
            name = symq->paramName(loc->proc, index);
        }
        if (!name.empty()) result += " (" + name + ")";
    }

    if (loc->proc) {
        const char* name = symq->procName(loc->proc);
        // Without a name, or for a runtime procedure with the ZV_ prefix, the text ends after the
        // parameter part and the procedure stays unnamed. An empty name is different from null: it
        // falls through to the mangled name below.
        if (!name || (symq->isRtlProc(loc->proc) && err_StartsWithZvPrefix(name))) return result;
        std::string shown;
        if (symq->isProcPtrType(loc->proc)) shown = symq->procTypeText(loc->proc);
        else if (symq->isSpecialMember(loc->proc)) shown = symq->procPrototypeText(loc->proc);
        else shown = (*name ? std::string(name) : symq->mangledName(loc->proc)) + "()";
        if (numbered) result += " of ";
        result += shown;
    } else {
        if (numbered) result += " of ";
        result += symq->keywordText(loc->keywordId);
    }
    return result;
}
