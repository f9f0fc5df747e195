// Lexer contexts, the character window over macro text and the file buffer,
// the token ring and the token interface.
#include <cstring>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "lexer/lex.hpp"
#include "lexer/pp.hpp"
#include "core/util.hpp"

// Feeds the parser and the preprocessor with tokens, one LEX_CONTEXT per nesting level. Characters
// come from pending macro text first and then from the file buffer, pass through a window of one
// current and two looked-at characters, and are turned into tokens by lex_NextToken, which fills a
// slot of the context's four-slot ring. The token functions read that ring through lexCtx and scan
// a slot only while its id is -1. A newly pushed context has to be set up with lex_Init before it
// is read, and lex_PopContext returns to the outer one.
LEX_CONTEXT lexContexts[LEX_CONTEXT_COUNT];
// Points into lexContexts whenever it is not null. Code here relies on that: its distance from the
// array start is the nesting level, and the element before it is the outer context.
LEX_CONTEXT* lexCtx = nullptr;

namespace {

// The statement source is inside a recorded macro expansion.
bool recordingMacro = false;
// Set while a token slot is being filled: the token interface then answers
// from the ring as it stands instead of scanning again (an error reported
// from inside the scanner asks for the current token).
int scanDepth = 0;
// scanDepth of the outer context, saved when a context is pushed
int savedScanDepth[LEX_CONTEXT_COUNT] = {};

// Slots are filled through this function alone, so scanDepth is above zero during the whole scan.
// A context pushed inside lex_NextToken must be popped before it returns, or the decrement would
// hit the inner context's count.
void scanSlot(LEX_TOKEN* t, int64_t flags) {
    ++scanDepth;
    lex_NextToken(t, flags);
    --scanDepth;
}

// Marks the slot as unscanned through id -1. The next link is left alone, as it belongs to the
// ring and not to the token.
void resetToken(LEX_TOKEN* t) {
    t->id = -1;
    t->cls = TOKEN_CLASS_OTHER;
    t->dtype = DTYPE_INVALID;
    t->text[0] = 0;
    t->textW[0] = 0;
    t->length = 0;
    t->chain = nullptr;
    t->detail = 0;
    t->suffix = 0;
    t->blankBefore = false;
}

}  // namespace

// Also selects which macro buffer lex_ReadChar reads, so expansions must be pushed with
// lex_PushMacroTextW when this is true and with lex_PushMacroText otherwise.
bool lex_IsUnicode() { return coreEnv.fileEncoding != SOURCE_ENCODING_ASCII; }

// ---- contexts -------------------------------------------------------------------

void lex_Init(bool noPreprocessor, bool nested) {
    // A main file starts again at the first context, whatever level an earlier run ended on.
    // Included files and nested texts keep the context that was current at the call.
    if (!nested && coreEnv.includeDepth == 0) lexCtx = &lexContexts[0];
    if (!lexCtx) lexCtx = &lexContexts[0];
    LEX_CONTEXT* ctx = lexCtx;

    ctx->lookaheadCount = 0;
    for (int i = 0; i < 4; ++i) {
        resetToken(&ctx->tokens[i]);
        // The four slots form a circle, 0 to 1 to 2 to 3 and back to 0: the current token plus up
        // to three lookahead tokens.
        ctx->tokens[i].next = &ctx->tokens[(i + 1) % 4];
    }
    ctx->head = ctx->tail = &ctx->tokens[0];
    ctx->currChar = ctx->lookChar1 = ctx->lookChar2 = -1;

    ctx->nested = nested;
    // A nested text has no file position of its own. It takes over the line and offsets of the
    // outer context, so messages raised while lexing it point at the place in the file it came
    // from.
    if (nested && ctx > &lexContexts[0]) {
        const LEX_CONTEXT* prev = ctx - 1;
        ctx->line = prev->line;
        ctx->directiveDepth = prev->directiveDepth;
        ctx->macroExpanding = prev->macroExpanding;
        ctx->fillPos = prev->fillPos;
        ctx->tokenOffset = prev->tokenOffset;
    } else {
        ctx->line = 1;
        ctx->directiveDepth = 0;
        ctx->macroExpanding = nullptr;
        ctx->fillPos = 0;
        ctx->tokenOffset = 0;
    }
    ctx->keywordNs = nullptr;
    ctx->prevTokenId = -1;
    ctx->bufCount = 0;
    ctx->bufPos = 0;
    ctx->inputDone = false;
    ctx->rawPos = ctx->rawLen = 0;
    ctx->macroLeft = 0;
    ctx->macroPos = 0;
    tbuf_ZSetLen(&ctx->macroText, 0);
    tbuf_WSetLen(&ctx->macroTextW, 0);

    // An included file keeps the statement source collected so far; only a main file or a nested
    // text starts with an empty one.
    if (nested || coreEnv.includeDepth == 0) {
        tbuf_ZSetLen(&ctx->stmtSource, 0);
        recordingMacro = false;
    }
    ctx->blankSeen = false;
    // what an earlier use of this context left pending is gone with its text
    pp_ForgetExpansions();

    if (!nested && !noPreprocessor) pp_Init();
}

bool lex_PushContext() {
    if (!lexCtx) {
        lexCtx = &lexContexts[0];
        return true;
    }
    // With 17 contexts the highest index is 16, so 16 pushes on top of the first context succeed
    // and the next one reports the error.
    if (lexCtx + 1 >= lexContexts + LEX_CONTEXT_COUNT) {
        err_ReportEx(27, nullptr, 0, 0);
        return false;
    }
    ++lexCtx;
    // a context pushed while a token of the outer one is being scanned (an
    // intrinsic macro lexing its argument) scans tokens of its own
    savedScanDepth[lexCtx - lexContexts] = scanDepth;
    // Left above zero, this would make the token functions answer from the new context's unscanned
    // slots instead of filling them.
    scanDepth = 0;
    return true;
}

// Leaving the first context only empties its texts; lexCtx stays on it, and lex_End is what sets
// it to null.
void lex_PopContext() {
    if (!lexCtx) return;
    tbuf_ZSetLen(&lexCtx->macroText, 0);
    tbuf_WSetLen(&lexCtx->macroTextW, 0);
    lexCtx->macroLeft = 0;
    if (coreEnv.includeDepth == 0) tbuf_ZSetLen(&lexCtx->stmtSource, 0);
    if (lexCtx > &lexContexts[0]) {
        // The saved depth is stored under the index of the context being left, so it has to be
        // read before lexCtx moves back.
        scanDepth = savedScanDepth[lexCtx - lexContexts];
        --lexCtx;
    }
}

void lex_End() {
    lex_PpOutReset();
    pp_End();
    for (LEX_CONTEXT& ctx : lexContexts) {
        tbuf_ZSetLen(&ctx.macroText, 0);
        tbuf_WSetLen(&ctx.macroTextW, 0);
        tbuf_ZSetLen(&ctx.stmtSource, 0);
        ctx.macroLeft = 0;
    }
    lexCtx = nullptr;
}

// ---- character input --------------------------------------------------------------

void lex_RecordSourceChar(int64_t c) {
    if (c == 0 || c == 10 || c == 13) return;
    char b;
    if (c == 9 || c == 11 || c == 12) b = static_cast<char>(c);
    else if (c < 32 || c > 255) b = '?';
    else b = static_cast<char>(c);
    tbuf_ZAppendChar(&lexCtx->stmtSource, b);
}

// Returns the unit at the read position without moving past it; lex_ConsumeChar does the moving. A
// second call without a consume between them gives the same unit and, while source is recorded,
// records it twice.
int64_t lex_ReadChar() {
    LEX_CONTEXT* ctx = lexCtx;
    int64_t c;
    if (ctx->macroLeft > 0) {
        if (lex_IsUnicode()) c = ctx->macroTextW.data[ctx->macroPos];
        else c = static_cast<unsigned char>(ctx->macroText.data[ctx->macroPos]);
        // Keeps a zero unit inside the text apart from the result 0, which means the end of the
        // input.
        if (c == 0) c = LEX_CHAR_NUL;
        if (lex_RecordsSource()) {
            if (!recordingMacro) {
                recordingMacro = true;
                tbuf_ZAppend(&ctx->stmtSource, " [Macro Expansion: ");
            }
            lex_RecordSourceChar(c);
        }
        return c;
    }
    // A nested context holds only its text: beyond it is the end of its input.
    if (ctx->nested) return 0;
    if (ctx->bufCount == 0 && !ctx->inputDone) {
        int64_t pos = core_FileTell(coreEnv.fileNum);
        // The position is taken before the fill, because filling moves it past the units just
        // read. It is stored 1-based, with 0 for a failed query.
        ctx->fillPos = pos < 0 ? 0 : pos + 1;
        if (lex_FillBuffer() < 1) ctx->inputDone = true;
    }
    if (ctx->bufCount < 1) return 0;
    c = ctx->buffer[ctx->bufPos];
    if (lex_RecordsSource()) {
        // The first file character after an expansion closes the bracket that the first macro
        // character opened.
        if (recordingMacro) {
            recordingMacro = false;
            tbuf_ZAppend(&ctx->stmtSource, " ] ");
        }
        lex_RecordSourceChar(c);
    }
    return c;
}

void lex_ConsumeChar() {
    LEX_CONTEXT* ctx = lexCtx;
    if (ctx->macroLeft > 0) {
        --ctx->macroLeft;
        ++ctx->macroPos;
        // The define counts as being expanded until its last unit is consumed, not merely read.
        if (ctx->macroLeft == 0) ctx->macroExpanding = nullptr;
        return;
    }
    if (ctx->nested) return;
    if (ctx->bufCount > 0) {
        --ctx->bufCount;
        ++ctx->bufPos;
    }
}

int64_t lex_LoadCurrentChar() {
    lexCtx->currChar = lex_ReadChar();
    return lexCtx->currChar;
}

// Consumes the current character to reach the next one, so the current character must have been
// loaded before. A repeated call answers from the window.
int64_t lex_PeekChar() {
    if (lexCtx->lookChar1 == -1) {
        lex_ConsumeChar();
        lexCtx->lookChar1 = lex_ReadChar();
    }
    return lexCtx->lookChar1;
}

// Needs lex_PeekChar first: the read position must already stand on the first looked-at character,
// which is the one consumed here.
int64_t lex_PeekChar2() {
    if (lexCtx->lookChar2 == -1) {
        lex_ConsumeChar();
        lexCtx->lookChar2 = lex_ReadChar();
    }
    return lexCtx->lookChar2;
}

void lex_AdvanceCharSlow() {
    LEX_CONTEXT* ctx = lexCtx;
    // With nothing looked at, the read position still stands on the current character, so it is
    // consumed now. Otherwise that already happened in lex_PeekChar and the window just shifts:
    // "a", "b", "c" becomes "b", "c" and an empty place.
    if (ctx->lookChar1 == -1) {
        lex_ConsumeChar();
        ctx->currChar = -1;
    } else if (ctx->lookChar2 != -1) {
        ctx->currChar = ctx->lookChar1;
        ctx->lookChar1 = ctx->lookChar2;
        ctx->lookChar2 = -1;
    } else {
        ctx->currChar = ctx->lookChar1;
        ctx->lookChar1 = -1;
    }
}

bool lex_SkipBlanks() {
    bool skipped = false;
    int64_t c = lex_CurrentChar();
    while (c == ' ' || c == '\t') {
        lexCtx->blankSeen = true;
        skipped = true;
        lex_AdvanceChar();
        c = lex_CurrentChar();
    }
    return skipped;
}

namespace {

// Replaces the pending macro text by text followed by the unread rest of it.
// Characters of the window that were already taken from the input (all but
// the last one loaded, which the read position still points at) go back
// between the two, so a look at the characters after a name ("##" after it)
// loses nothing.
template <typename Char, typename Buf, typename SetLen>
void pushText(Buf* buf, const Char* text, size_t length, SetLen setLen) {
    LEX_CONTEXT* ctx = lexCtx;
    // The new text is copied before the buffer is touched, so it may itself point into that
    // buffer.
    std::basic_string<Char> joined(text, length);
    const int64_t held[2] = {ctx->currChar, ctx->lookChar1};
    // Example: with "x", "#" and "#" in the window, two characters have been consumed, so "x" and
    // the first "#" go back. The second "#" is still at the read position and is read again from
    // there.
    const int taken = ctx->lookChar2 != -1 ? 2 : ctx->lookChar1 != -1 ? 1 : 0;
    for (int i = 0; i < taken && held[i] > 0; ++i)
        joined += static_cast<Char>(held[i] == LEX_CHAR_NUL ? 0 : held[i]);
    ctx->lookChar1 = ctx->lookChar2 = -1;
    if (ctx->macroLeft > 0)
        joined.append(buf->data + ctx->macroPos, static_cast<size_t>(ctx->macroLeft));
    // The unread rest has to be joined above before this, since emptying the buffer gives up its
    // contents.
    setLen(buf, 0);
    if (!joined.empty()) {
        setLen(buf, joined.size());
        std::memcpy(buf->data, joined.data(), joined.size() * sizeof(Char));
        buf->data[joined.size()] = 0;
    }
    ctx->macroLeft = static_cast<int64_t>(joined.size());
    ctx->macroPos = 0;
    ctx->currChar = -1;
}

}  // namespace

void lex_PushMacroText(const char* text, size_t length) {
    pushText<char>(&lexCtx->macroText, text, length, tbuf_ZSetLen);
}

void lex_PushMacroTextW(const char32_t* text, size_t length) {
    pushText<char32_t>(&lexCtx->macroTextW, text, length, tbuf_WSetLen);
}

// ---- token ring -------------------------------------------------------------------

LEX_TOKEN* lex_CurrentTokenRecord() {
    LEX_CONTEXT* ctx = lexCtx;
    if (ctx->head->id == -1 && scanDepth == 0) {
        scanSlot(ctx->head, 0);
        pp_Check();
    }
    // Read through lexCtx again, so that a head moved by pp_Check is the one returned.
    return lexCtx->head;
}

int64_t lex_ScanCurrentToken(int64_t flags) {
    if (!lexCtx) return TOKEN_EOL;
    LEX_CONTEXT* ctx = lexCtx;
    if (ctx->head->id == -1 && scanDepth == 0) {
        scanSlot(ctx->head, flags);
        pp_Check();
    }
    return lexCtx->head->id;
}

int64_t lex_CurrentClass(int64_t flags) {
    if (!lexCtx) return TOKEN_CLASS_DELIMITER;
    LEX_CONTEXT* ctx = lexCtx;
    if (ctx->head->id == -1 && scanDepth == 0) {
        scanSlot(ctx->head, flags);
        pp_Check();
    }
    return lexCtx->head->cls;
}

// The tail moves one slot per new distance, so callers step through 1, 2 and 3 in turn.
LEX_TOKEN* lex_LookAheadRecord(int64_t k, int64_t flags) {
    LEX_CONTEXT* ctx = lexCtx;
    if (k < 1 || k > 3) return nullptr;
    if (k > ctx->lookaheadCount) {
        ctx->lookaheadCount = k;
        ctx->tail = ctx->tail->next;
    }
    if (ctx->tail->id == -1) scanSlot(ctx->tail, flags);
    return ctx->tail;
}

int64_t lex_LookAhead(int64_t k, int64_t flags) {
    LEX_TOKEN* t = lex_LookAheadRecord(k, flags);
    return t ? t->id : 0;
}

int64_t lex_LookAheadClass(int64_t k, int64_t flags) {
    LEX_TOKEN* t = lex_LookAheadRecord(k, flags);
    return t ? t->cls : 0;
}

// Gives the slot back to the ring as unscanned. To be used only while lookahead tokens exist,
// because the head then moves on to one of them.
void lex_DropToken() {
    LEX_CONTEXT* ctx = lexCtx;
    ctx->head->id = -1;
    --ctx->lookaheadCount;
    ctx->head = ctx->head->next;
}

void lex_SkipToken(int64_t flags) {
    LEX_CONTEXT* ctx = lexCtx;
    // a token is left only after it was scanned
    if (ctx->head->id == -1) lex_CurrentToken(flags);
    ctx = lexCtx;
    if (ctx->head->suffix != 0) lex_CheckSuffix(flags);
    if (coreEnv.ppFileNum > 0 && ctx->directiveDepth == 0) lex_PpOutToken();
    ctx = lexCtx;
    // A line is counted when its end-of-line token is left, not when it is scanned. Line ends met
    // while macro text is pending are not counted, as they are not lines of the file.
    if (ctx->head->id == TOKEN_EOL && ctx->macroLeft == 0) ++ctx->line;
    ctx->prevTokenId = ctx->head->id;
    if (ctx->lookaheadCount > 0) {
        lex_DropToken();
    } else {
        // Without lookahead the same slot is reused for the next token. The suffix flags were
        // meant for the token just left and are taken out for this scan.
        scanSlot(ctx->head, flags & ~LEX_FLAG_SUFFIXBITS);
    }
    // directives start with '#'
    if (lexCtx && lexCtx->head->id == '#') pp_Check();
}

bool lex_Match(int64_t id, int64_t flags) {
    if (lex_CurrentToken(0) != id) return false;
    lex_SkipToken(flags);
    return true;
}

// Folds only the token's text to upper case, so the word passed in must be upper case already.
// Both must end together: "END" does not match "ENDIF".
bool lex_MatchWord(const char* upperWord, int64_t flags) {
    int64_t cls = lex_CurrentClass(0);
    if (cls != TOKEN_CLASS_IDENTIFIER && cls != TOKEN_CLASS_KEYWORD && cls != TOKEN_CLASS_QUIRKWORD)
        return false;
    const char* text = lexCtx->head->text;
    size_t i = 0;
    for (; text[i] && upperWord[i]; ++i) {
        if (util_UCaseChar(text[i]) != upperWord[i]) return false;
    }
    if (text[i] || upperWord[i]) return false;
    lex_SkipToken(flags);
    return true;
}

std::string lex_CurrentText() {
    if (!lexCtx) return {};
    const LEX_TOKEN* t = lex_CurrentTokenRecord();
    if (t->dtype == DTYPE_BASE_WSTRING && t->cls == TOKEN_CLASS_STRING) return tbuf_Narrow(t->textW);
    return std::string(t->text);
}

void lex_EatText(std::string& dest, int64_t flags) {
    dest = lex_CurrentText();
    lex_SkipToken(flags);
}

namespace {

std::string tokenText8(const LEX_TOKEN* t) {
    if (t->dtype == DTYPE_BASE_WSTRING && t->cls == TOKEN_CLASS_STRING) return tbuf_Narrow(t->textW);
    return std::string(t->text);
}

bool endsRaw(int64_t id, int64_t endChar) {
    return id == TOKEN_EOF || id == TOKEN_EOL || id == endChar;
}

}  // namespace

// Takes the text in three stages: tokens already looked ahead, whose characters have left the
// input, then the current token, then raw characters. The head slot ends up holding the token that
// stopped the reading.
void lex_ReadRawUntil(int64_t endChar, std::string* dest, bool skipOnly) {
    LEX_CONTEXT* ctx = lexCtx;
    if (!skipOnly && dest) dest->clear();
    while (ctx->lookaheadCount > 0) {
        if (endsRaw(ctx->head->id, endChar)) return;
        if (!skipOnly && dest) *dest += tokenText8(ctx->head);
        lex_DropToken();
    }
    if (ctx->head->id == -1) {
        // Scans without pp_Check, so a "#" at this point is treated as plain text.
        scanSlot(ctx->head, 0);
    }
    if (endsRaw(ctx->head->id, endChar)) return;
    if (!skipOnly && dest) *dest += tokenText8(ctx->head);
    // the current token is left: a line of only a comment is no blank line
    ctx->prevTokenId = ctx->head->id;

    LEX_TOKEN* t = ctx->head;
    for (;;) {
        int64_t c = lex_CurrentChar();
        if (c == 0) {
            t->id = TOKEN_EOF;
            break;
        }
        if (c == '\r' || c == '\n') {
            lex_AdvanceChar();
            // CR followed by LF is a single line end. The line is counted later, when
            // lex_SkipToken leaves this token.
            if (c == '\r' && lex_CurrentChar() == '\n') lex_AdvanceChar();
            t->id = TOKEN_EOL;
            break;
        }
        if (c == endChar) {
            t->id = c;
            break;
        }
        lex_AdvanceChar();
        if (c == LEX_CHAR_NUL) {
            err_ReportEx(25, "U+0000", 0, ERR_FLAG_COMMA);
            continue;
        }
        if (!skipOnly && dest) *dest += tbuf_WideToByte(static_cast<char32_t>(c));
    }
    t->cls = TOKEN_CLASS_DELIMITER;
}

// No character has the value -1, so only the end of the line or of the file stops the reading.
void lex_SkipLine() { lex_ReadRawUntil(-1, nullptr, true); }

void lex_CheckSuffix(int64_t flags) {
    LEX_TOKEN* t = lexCtx->head;
    if (t->suffix == 0 || (flags & LEX_FLAG_SUFFIXBITS) == 0) return;
    bool suffixDialect = (coreEnv.dialectFeatures & DIALECT_FEAT_SUFFIX) != 0;
    bool warn;
    if (flags & LEX_FLAG_SUFFIXWARN) {
        warn = true;
    } else if (flags & LEX_FLAG_SUFFIXDIALECT) {
        if (suffixDialect) return;
        warn = true;
    } else if (suffixDialect) {
        // In a suffix dialect "$" keeps its type here, while for instance "%" is warned about and
        // loses it. Outside such a dialect "$" is dropped silently unless suffix warnings are
        // enabled.
        if (t->suffix == '$') return;
        warn = true;
    } else {
        warn = t->suffix != '$' || (core_GetOption(CORE_OPT_WARNFLAGS) & CORE_WARN_SUFFIX) != 0;
    }
    if (warn) {
        std::string detail = "in '" + lex_CurrentText() + static_cast<char>(t->suffix) + "'";
        err_ReportWarning(44, detail.c_str());
    }
    t->dtype = DTYPE_INVALID;
    // Clearing the suffix makes a second check of the same token return at once, so it is warned
    // about only once.
    t->suffix = 0;
}

int64_t lex_LineNum() {
    if (!lexCtx) return 0;
    return lexCtx->line;
}

std::string lex_SourceLineWithCaret(std::string* caret, bool trim) {
    if (caret) caret->clear();
    if (!lexCtx || lex_IsUnicode()) return {};
    const LEX_CONTEXT* ctx = lexCtx;
    if (ctx->nested && ctx > &lexContexts[0]) ctx = ctx - 1;
    int64_t offset = ctx->tokenOffset;
    // Reads up to 1024 bytes around the token: offset 2000 gives start 1488 with the token at
    // index 512, and offset 100 gives start 0 with the token at index 100.
    int64_t start = offset - 512;
    int64_t back = 512;
    if (start < 0) {
        start = 0;
        back = offset;
    }
    int64_t num = coreEnv.fileNum;
    if (!core_FileIsOpen(num)) return {};
    int64_t saved = core_FileTell(num);
    char buf[1025];
    int64_t got = 0;
    if (core_FileSeek(num, start)) got = core_FileRead(num, buf, 1024);
    if (got < 0) got = 0;
    buf[got] = 0;
    // The lexer fills its buffer from this same file, so the position has to be put back or the
    // next fill would continue at the wrong place.
    if (saved >= 0) core_FileSeek(num, saved);
    if (back > got) back = got;

    int64_t col = 0;
    int64_t pos = back;
    while (pos > 0 && buf[pos - 1] != '\r' && buf[pos - 1] != '\n') {
        --pos;
        ++col;
    }
    std::string line;
    // a NUL byte of the line is shown as "?", so the text after it is not lost
    for (int64_t i = pos; i < got && buf[i] != '\r' && buf[i] != '\n'; ++i) line += buf[i] ? buf[i] : '?';
    // Tabs of the line are repeated in the caret line, so the caret stays under the token whatever
    // the tab width.
    if (caret) {
        for (int64_t i = 0; i < col; ++i)
            *caret += (i < static_cast<int64_t>(line.size()) && line[static_cast<size_t>(i)] == '\t') ? '\t' : ' ';
        *caret += '^';
    }
    if (trim) {
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) return {};
        line.erase(0, first);
        size_t last = line.find_last_not_of(" \t");
        if (last != 0) line.erase(last + 1);
    }
    return line;
}

// The default argument of lex_CurrentToken is not part of its function type, so a lambda makes the
// call without arguments.
const ERR_LEXER_QUERIES lexErrorQueries = {
    .currentText = [] { return lex_CurrentText(); },
    .currentToken = [] { return lex_CurrentToken(); },
    .lineNum = lex_LineNum,
    .sourceLineWithCaret = lex_SourceLineWithCaret,
};
