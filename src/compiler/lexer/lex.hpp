// The lexer: contexts with their token ring and character window, the token
// interface pulled by the parser and the preprocessor, the tokenizer, number
// literals, source decoding and the "-pp" echo.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/core.hpp"
#include "core/tbuf.hpp"
#include "lexer/token.hpp"
#include "symbols/dtype.hpp"

struct SYMBOL;
struct SYM_CHAIN;

// Contexts: the main file and up to 16 nested levels.
constexpr int LEX_CONTEXT_COUNT = 17;
// Characters a token's text holds (without the terminator).
constexpr int64_t LEX_TEXT_MAX = 1024;
// Units decoded per fill of the file buffer.
constexpr int64_t LEX_BUFFER_UNITS = 8192;
// Characters of an identifier, of a number's significant digits.
constexpr int64_t LEX_IDENT_MAX = 128;
constexpr int64_t LEX_DIGITS_MAX = 64;
// A NUL unit of the file: distinct from 0, the end of the input, so that it
// is reported instead of silently ending the file.
constexpr int64_t LEX_CHAR_NUL = 0x110000;
// U+FFFD, what malformed Unicode input decodes to.
constexpr char32_t LEX_CHAR_REPLACEMENT = 0xFFFD;

enum LEX_FLAG : int64_t {
    LEX_FLAG_NONE = 0,
    LEX_FLAG_NOLINECONT = 0x1,
    LEX_FLAG_NOMACRO = 0x2,
    LEX_FLAG_KEEPBLANKS = 0x4,
    LEX_FLAG_NODOTNUMBER = 0x8,
    LEX_FLAG_KEEPSTRPREFIX = 0x10,
    LEX_FLAG_NOLOOKUP = 0x20,
    LEX_FLAG_NODOTTEDNAME = 0x40,
    LEX_FLAG_ALLOWDOT = 0x80,
    LEX_FLAG_LOOKUPKEYWORDNS = 0x100,
    LEX_FLAG_NOSLASHCOMMENT = 0x200,
    LEX_FLAG_NOLETTERSUFFIX = 0x400,
    LEX_FLAG_SUFFIXWARN = 0x800,
    LEX_FLAG_SUFFIXDIALECT = 0x1000,
    LEX_FLAG_SUFFIXSTRING = 0x2000,
    LEX_FLAG_SUFFIXBITS = 0x800 | 0x1000 | 0x2000,
};

struct LEX_TOKEN {
    int64_t id;                     // TOKEN; -1: slot not scanned
    int64_t cls;                    // TOKEN_CLASS
    DTYPE dtype;
    char text[LEX_TEXT_MAX + 1];    // 8-bit text, zero-terminated
    char32_t textW[LEX_TEXT_MAX + 1];  // string literals of Unicode sources (dtype WSTRING)
    int64_t length;
    SYM_CHAIN* chain;               // lookup result of an identifier or keyword
    int64_t detail;                 // dotted-name prefix length / backslash seen / suffix taken
    int64_t suffix;                 // type-suffix character or 0
    bool blankBefore;
    LEX_TOKEN* next;
};

struct LEX_CONTEXT {
    LEX_TOKEN tokens[4];
    int64_t lookaheadCount;
    LEX_TOKEN* head;
    LEX_TOKEN* tail;
    int64_t currChar;               // -1: not read yet
    int64_t lookChar1;
    int64_t lookChar2;
    int64_t line;
    int64_t prevTokenId;            // -1 before the first token left
    int64_t directiveDepth;
    SYMBOL* macroExpanding;         // define whose expansion text is being read
    SYMBOL* keywordNs;              // namespace of LEX_FLAG_LOOKUPKEYWORDNS
    bool nested;                    // lexes a text handed over, not a file
    int64_t macroLeft;              // units of macro text still to read
    size_t macroPos;                // index of the next unit of macro text
    TEXTBUF_Z macroText;            // 8-bit sources
    TEXTBUF_W macroTextW;           // Unicode sources
    int64_t bufCount;               // units of the file buffer not yet consumed
    size_t bufPos;                  // index of the unit under the read position
    char32_t buffer[LEX_BUFFER_UNITS + 4];
    int64_t fillPos;                // 1-based file position before the last fill
    int64_t tokenOffset;            // 0-based offset of the current token's start
    TEXTBUF_Z stmtSource;           // source characters of the current statement
    bool blankSeen;
    bool inputDone;                 // the file is used up (or could not be read)
    // Unicode decoders read the file through this byte window.
    unsigned char raw[16384 + 8];
    size_t rawPos;
    size_t rawLen;
};

// ---- contexts -------------------------------------------------------------------
extern LEX_CONTEXT lexContexts[LEX_CONTEXT_COUNT];
// The current context; null before the first lex_Init and after lex_End.
extern LEX_CONTEXT* lexCtx;

void lex_Init(bool noPreprocessor, bool nested);
// Makes the next context current. With all contexts in use: error 27
// "Recursion level too deep", nothing changes and the result is false.
bool lex_PushContext();
void lex_PopContext();
void lex_End();
// True while the current source file is Unicode (wide string literals).
bool lex_IsUnicode();

// ---- tokens -----------------------------------------------------------------------
// lex_CurrentToken when the current slot is still to be scanned
int64_t lex_ScanCurrentToken(int64_t flags);
inline int64_t lex_CurrentToken(int64_t flags = 0) {
    if (lexCtx && lexCtx->head->id != -1) return lexCtx->head->id;
    return lex_ScanCurrentToken(flags);
}
int64_t lex_CurrentClass(int64_t flags = 0);
int64_t lex_LookAhead(int64_t k, int64_t flags = 0);
int64_t lex_LookAheadClass(int64_t k, int64_t flags = 0);
void lex_SkipToken(int64_t flags = 0);
void lex_DropToken();
bool lex_Match(int64_t id, int64_t flags = 0);
bool lex_MatchWord(const char* upperWord, int64_t flags = 0);
// The current token's record (scanned with flags 0 when needed).
LEX_TOKEN* lex_CurrentTokenRecord();
// The k-th lookahead token's record, k from 1 to 3 (null for others).
LEX_TOKEN* lex_LookAheadRecord(int64_t k, int64_t flags = 0);
// Text of the current token (8-bit; wide texts converted).
std::string lex_CurrentText();
void lex_EatText(std::string& dest, int64_t flags = 0);
void lex_ReadRawUntil(int64_t endChar, std::string* dest, bool skipOnly);
void lex_SkipLine();
void lex_CheckSuffix(int64_t flags);
// Line number of the current context; 0 when no lexer context exists.
int64_t lex_LineNum();
// Source line of the current token, and in *caret a line of blanks and tabs
// with a caret under the token; trim: leading and trailing blanks removed.
// Empty for Unicode sources and when no source line is available.
std::string lex_SourceLineWithCaret(std::string* caret, bool trim);
// The four answers above, as the error reporter takes them (err_SetLexerQueries).
struct ERR_LEXER_QUERIES;
extern const ERR_LEXER_QUERIES lexErrorQueries;

// ---- character window -------------------------------------------------------------
// lex_CurrentChar when the character is still to be read
int64_t lex_LoadCurrentChar();
inline int64_t lex_CurrentChar() {
    const int64_t c = lexCtx->currChar;
    return c != -1 ? c : lex_LoadCurrentChar();
}
int64_t lex_PeekChar();
int64_t lex_PeekChar2();
// The characters read are copied into the statement's source text (debug
// information of the main file).
inline bool lex_RecordsSource() { return core_GetOption(CORE_OPT_DEBUGINFO) != 0 && coreEnv.includeDepth == 0; }
// lex_AdvanceChar with characters looked at ahead or read from macro text
void lex_AdvanceCharSlow();
inline void lex_AdvanceChar() {
    LEX_CONTEXT* ctx = lexCtx;
    if (ctx->lookChar1 == -1 && ctx->macroLeft <= 0 && !ctx->nested && ctx->bufCount > 0) {
        --ctx->bufCount;
        ++ctx->bufPos;
        // the next character of the buffer is read at once, unless it is to be
        // recorded when it is read
        ctx->currChar = -1;
        if (ctx->bufCount > 0 && !lex_RecordsSource()) ctx->currChar = ctx->buffer[ctx->bufPos];
        return;
    }
    lex_AdvanceCharSlow();
}
bool lex_SkipBlanks();
int64_t lex_ReadChar();
void lex_ConsumeChar();
void lex_RecordSourceChar(int64_t c);
// Puts text in front of the unread input of the current context (a define's
// expansion); the current character is read again from it.
void lex_PushMacroText(const char* text, size_t length);
void lex_PushMacroTextW(const char32_t* text, size_t length);

// ---- tokenizer (scans one slot) -----------------------------------------------------
void lex_NextToken(LEX_TOKEN* t, int64_t flags);
void lex_ReadNumber(LEX_TOKEN* t, int64_t flags);

// ---- source decoding -------------------------------------------------------------------
// Reads the byte-order mark of an open file, leaves the file after it and
// returns the SOURCE_ENCODING.
int64_t lex_DetectEncoding(int64_t fileNum);
// Refills the current context's buffer from coreEnv.fileNum in the file's
// encoding; the result is the number of units decoded (0 at the end).
int64_t lex_FillBuffer();

// ---- "-pp" output ------------------------------------------------------------------------
void lex_PpOutToken();
void lex_PpOutText(const char* text);
// Empties the "-pp" output line (module end).
void lex_PpOutReset();
// A string literal token's text with the lexer's doubling of a source ESC
// byte (27) undone: the characters as the source wrote them.
std::string lex_LiteralText(std::string_view text);
std::u32string lex_LiteralTextW(std::u32string_view text);
std::string lex_StringLiteralSource(int64_t id);
