// Numbered errors (1..328) and warnings (1..50) with the current source position.
#pragma once
#include <cstdint>
#include <string>

struct SYMBOL;

constexpr int64_t ERR_COUNT = 328;
constexpr int64_t WARN_COUNT = 50;

// flags of err_ReportEx / err_ReportWarningEx: how the detail is joined
enum : int {
    ERR_FLAG_COMMA = 1,   // ", "
    ERR_FLAG_COLON = 2,   // ": "
    ERR_FLAG_QUOTE = 4,   // detail in double quotes
};

void err_Init();
void err_End();
void err_Hide();
void err_Unhide();
bool err_IsHidden();
int64_t err_Count();

// line: 0 the current position (one error per statement), > 0 that line, < 0 none
void err_ReportEx(int64_t number, const char* detail, int64_t line, int flags, const char* extra = nullptr);
void err_Report(int64_t number, bool before = false, const char* extra = nullptr);
void err_ReportWarningEx(int64_t number, const char* detail, int64_t line, int flags, const char* extra = nullptr);
void err_ReportWarning(int64_t number, const char* detail = nullptr, int flags = 0, const char* extra = nullptr);
void err_ReportNotInDialect(int64_t featureMask, int64_t number, const char* text);
void err_ReportParamError(SYMBOL* proc, int64_t paramNum, const char* paramName, int64_t number);
void err_ReportParamWarning(SYMBOL* proc, int64_t paramNum, const char* paramName, int64_t number);
void err_ReportOnce(int64_t number, const char* name);

void err_PushParamLocation(SYMBOL* proc, int64_t keywordId, int64_t paramNum, const char* paramName);
void err_PopParamLocation();
bool err_IsParamLocationSet();

std::string err_TokenContext(bool before, bool comma, const char* text);
std::string err_DialectListText(int64_t featureMask, const char* text);
std::string err_ParamLocationText(const char* detail);

// Where diagnostics go: each call gets one or more whole lines ending in "\n".
// Standard error unless redirected; null restores standard error.
using ERR_OUTPUT = void (*)(const std::string& text);
void err_SetOutput(ERR_OUTPUT output);

// The lexer's answers the reporter reads, installed at start-up by the top
// (lexErrorQueries, lexer/lex.hpp); without them (null) no token or source
// line is known.
struct ERR_LEXER_QUERIES {
    std::string (*currentText)();
    int64_t (*currentToken)();
    int64_t (*lineNum)();
    std::string (*sourceLineWithCaret)(std::string* caret, bool trim);
};
void err_SetLexerQueries(const ERR_LEXER_QUERIES* queries);

// The symbol-table queries behind parameter-location texts, installed at
// start-up by the top (symErrorQueries, symbols/symbols.hpp); without them
// (null) no procedure is named.
struct ERR_SYMBOL_QUERIES {
    const char* (*procName)(SYMBOL* proc);
    bool (*isMethod)(SYMBOL* proc);
    bool (*isRtlProc)(SYMBOL* proc);
    bool (*isProcPtrType)(SYMBOL* proc);
    bool (*isSpecialMember)(SYMBOL* proc);
    std::string (*paramName)(SYMBOL* proc, int64_t index);
    std::string (*procTypeText)(SYMBOL* proc);
    std::string (*procPrototypeText)(SYMBOL* proc);
    std::string (*mangledName)(SYMBOL* sym);
    std::string (*keywordText)(int64_t tokenId);
};
void err_SetSymbolQueries(const ERR_SYMBOL_QUERIES* queries);

// message tables (empty text / level -1 for numbers out of range)
const char* err_ErrorText(int64_t number);
const char* err_WarningText(int64_t number);
int64_t err_WarningLevel(int64_t number);
