// The define store: #define and #macro definitions, command-line defines,
// built-in defines and intrinsic macros, kept as SYMBOL_CLASS_DEFINE symbols
// of the global namespace; their parameter and body records come from the
// pools of DEF_STORE (symCtx.defStore).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/tbuf.hpp"
#include "lexer/def.hpp"
#include "symbols/symbols.hpp"

using DEF_FLAG = int64_t;
enum : DEF_FLAG {
    DEF_FLAG_QUOTED = 0x1,       // the value is delivered as a non-escaped string literal
    DEF_FLAG_NOCBACKEND = 0x2,   // unusable with the C backend (error 286)
    DEF_FLAG_VARIADIC = 0x4,     // the last parameter takes all remaining arguments
    DEF_FLAG_PARENS = 0x8,       // expanded only when "(" follows the name
};

// Parameters a macro may have (the parameter-name table records this many).
constexpr int64_t DEF_MAXPARAMS = 32;

struct MACRO_PARAM {
    char* name;          // heap copy, upper-cased
    int64_t index;       // 0-based position in the list
    MACRO_PARAM* next;
};

enum MACRO_TOKEN_KIND : int64_t {
    MACRO_TOKEN_PARAM = 0,       // argument n
    MACRO_TOKEN_STRINGIZE = 1,   // argument n as a quoted string
    MACRO_TOKEN_TEXT = 2,        // 8-bit text
    MACRO_TOKEN_WTEXT = 3,       // wide text
};

struct MACRO_TOKEN {
    int64_t kind;                // MACRO_TOKEN_KIND
    union {
        int64_t index;           // PARAM and STRINGIZE
        char* text;              // TEXT: heap text, null until set
        char32_t* wtext;         // WTEXT: heap text, null until set
    };
    MACRO_TOKEN* prev;
    MACRO_TOKEN* next;
};

// The argument frame of one macro call: 8-bit texts in an 8-bit source, wide
// texts in a Unicode source.
struct MACRO_ARGS {
    TEXTBUF_Z texts[DEF_MAXPARAMS];
    TEXTBUF_W wtexts[DEF_MAXPARAMS];
    int64_t count;               // arguments given: 0 for an empty list
    bool wide;
};

SYMBOL* def_AddWideText(const char* name, const char32_t* wtext, int64_t length, bool emptyParens,
                        DEF_VALUE_CB callback, DEF_FLAG flags);
SYMBOL* def_AddMacro(const char* name, MACRO_TOKEN* firstToken, int64_t paramCount, MACRO_PARAM* firstParam,
                     DEF_FLAG flags);
// Null when the list being built already has a parameter of that name.
MACRO_PARAM* def_AddMacroParam(MACRO_PARAM* previous, const char* name);
MACRO_TOKEN* def_AddMacroToken(MACRO_TOKEN* previous, int64_t kind);
// Unlinks and frees one body item; returns its predecessor.
MACRO_TOKEN* def_DeleteMacroToken(MACRO_TOKEN* token);
void def_FreeMacroParams(SYMBOL* symbol);
void def_FreeMacroTokens(SYMBOL* symbol);
// Forgets the names of the parameter list built last.
void def_ClearParamNames();
// The parameter of the list being built whose name is the upper-cased text,
// or null.
MACRO_PARAM* def_FindParamName(const char* upcasedName);
// Frees a parameter list that was never given to a define.
void def_FreeParamList(MACRO_PARAM* first);
// Frees body items from first on that were never given to a define.
void def_FreeTokenList(MACRO_TOKEN* first);

// ---- built-in defines ------------------------------------------------------------------
constexpr int64_t DEF_BUILTIN_COUNT = 37;
// Enters the table of built-in defines, then the target and option defines
// (isMain decides "__ZV_MAIN__").
void def_AddBuiltinDefines(bool isMain);
// The date serial (days since 1899-12-30, the fraction the time of day) of the
// date and time defines: SOURCE_DATE_EPOCH when it is valid (read once per
// run; a malformed value is error 328), else the current local time.
double def_SourceDateSerial();
// Blanks trimmed: only digits, at most 253402300799.
bool def_IsValidEpoch(const std::string& text);
double def_EpochToSerial(uint64_t seconds);
// "mm-dd-yyyy", "yyyy-mm-dd" or "hh:nn:ss" of a serial.
std::string def_FormatSerial(double serial, const char* format);
// Forgets the build date read from SOURCE_DATE_EPOCH (or the clock): the
// next use reads it again.
void def_ResetSourceDate();

// ---- intrinsic macros ----------------------------------------------------------------------
constexpr int64_t DEF_MACROFN_COUNT = 13;

// "WHAT" of __ZV_QUERY_SYMBOL__: bits 0-7 the kind, bits 8-15 the mode.
enum DEF_QUERY : int64_t {
    DEF_QUERY_SYMCLASS = 0,
    DEF_QUERY_DATATYPE = 1,
    DEF_QUERY_DATACLASS = 2,
    DEF_QUERY_TYPENAME = 3,
    DEF_QUERY_TYPEID = 4,
    DEF_QUERY_MANGLED = 5,
    DEF_QUERY_EXISTS = 6,
    DEF_QUERY_LOOKUP = 0x100,
    DEF_QUERY_TYPEOF = 0x200,
};

// Enters the intrinsic macros (every one needs parentheses).
void def_AddIntrinsicMacros();
// Frees the UNIQUEID stacks (def_End).
void def_EndIntrinsics();
// Argument n of a call's frame, converted to the width asked for; empty
// (absent) when the call gave no text for it.
std::optional<std::string> def_GetArgText(const MACRO_ARGS* args, int64_t n);
std::optional<std::u32string> def_GetArgWText(const MACRO_ARGS* args, int64_t n);
// The value of a constant expression as source text; errors of the
// evaluation are reported at once (the rest of the line is dropped), while
// 27 "Recursion level too deep" at include depth 16 is left in errorOut.
std::string def_EvalText(const char* text, int64_t* errorOut);
std::u32string def_EvalWideText(const char32_t* wtext, int64_t* errorOut);
// The 8-bit callback of __ZV_QUERY_SYMBOL__.
std::string def_QuerySymbol(MACRO_ARGS* args, int64_t* errorOut);
