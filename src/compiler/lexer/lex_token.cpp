// The tokenizer: fills one token slot from the character window.
#include <cstdio>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "lexer/pp.hpp"
#include "parser/parser.hpp"
#include "symbols/symbols.hpp"

namespace {

// Depth of the multi-line comment being skipped.
int64_t commentDepth = 0;

bool isOctalDigit(int64_t c) { return c >= '0' && c <= '7'; }

// A dot belongs to a name only under LEX_FLAG_ALLOWDOT, which extendDottedName sets for the rest
// of a dotted name.
bool isIdentChar(int64_t c, int64_t flags) {
    return util_IsNameChar(c) || (c == '.' && (flags & LEX_FLAG_ALLOWDOT));
}

// A line end at the cursor: consumes CR LF as one; counts the line unless it
// came from macro text.
void consumeLineEnd(int64_t c) {
    // Taken before the cursor moves, so the line end is judged by where its first character came
    // from.
    bool fromMacro = lexCtx->macroLeft > 0;
    lex_AdvanceChar();
    if (c == '\r' && lex_CurrentChar() == '\n') lex_AdvanceChar();
    if (!fromMacro) ++lexCtx->line;
}

// Cuts the text at LEX_TEXT_MAX; the terminating zero then goes to that index, so the array needs
// one element more.
void setText(LEX_TOKEN* t, const char* text) {
    int64_t n = 0;
    while (text[n] && n < LEX_TEXT_MAX) {
        t->text[n] = text[n];
        ++n;
    }
    t->text[n] = 0;
    t->length = n;
}

// The code of a character that cannot be a token, for the detail of error 25.
std::string invalidCharText(int64_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", c == LEX_CHAR_NUL ? 0u : static_cast<unsigned>(c));
    return buf;
}

void reportInvalidChar(int64_t c) {
    err_ReportEx(25, invalidCharText(c).c_str(), 0, ERR_FLAG_COMMA);
}

// ---- identifiers ----------------------------------------------------------------

// The "." after the name is a field access: the name is a namespace, or a
// variable of a user-defined type (not a pointer) is among its symbols.
bool isFieldAccess(SYM_CHAIN* chain) {
    // Expects a chain that is not null. A namespace counts only as the first symbol, while
    // variables are searched for in every chain record and among all symbols of the same name.
    if (chain->sym && chain->sym->cls == SYMBOL_CLASS_NAMESPACE) return true;
    for (SYM_CHAIN* rec = chain; rec; rec = rec->next) {
        for (SYMBOL* s = rec->sym; s; s = s->homnext) {
            if (s->cls == SYMBOL_CLASS_VAR && dtype_Base(s->dtype) == DTYPE_BASE_UDT && !dtype_IsPtr(s->dtype))
                return true;
        }
    }
    return false;
}

SYMBOL* chainDefine(SYM_CHAIN* chain) {
    if (chain && chain->sym && chain->sym->cls == SYMBOL_CLASS_DEFINE) return chain->sym;
    return nullptr;
}

// Characters are read straight from the file buffer, as lex_AdvanceChar
// reads them while no character was looked at ahead and none is recorded.
bool readsBuffer(const LEX_CONTEXT* ctx) {
    return ctx->lookChar1 == -1 && ctx->macroLeft <= 0 && !ctx->nested && !lex_RecordsSource();
}

// Skips the blanks after the one just passed that the buffer holds, as
// lex_AdvanceChar would.
void skipBufferedBlanks() {
    LEX_CONTEXT* ctx = lexCtx;
    if (!readsBuffer(ctx)) return;
    int64_t count = ctx->bufCount;
    size_t pos = ctx->bufPos;
    int64_t c = ctx->currChar;
    // count > 1 guarantees that buffer[pos + 1] is filled. The last buffered character thus
    // becomes the current one at most, and the refill is left to lex_AdvanceChar.
    while (count > 1 && (c == ' ' || c == '\t')) {
        --count;
        c = ctx->buffer[++pos];
    }
    // Position, count and current character describe one cursor and have to be written back
    // together.
    ctx->bufCount = count;
    ctx->bufPos = pos;
    ctx->currChar = c;
}

// Appends to the text from t->length on, so a new name needs length 0, while extendDottedName
// keeps the length to add to the name. The first character is taken unchecked. flags is a
// reference because a warning about the length is recorded in it.
void readIdentifier(LEX_TOKEN* t, int64_t& flags) {
    int64_t c = lex_CurrentChar();
    if (t->length < LEX_IDENT_MAX) t->text[t->length++] = static_cast<char>(c);
    t->suffix = 0;
    lex_AdvanceChar();
    c = lex_CurrentChar();
    if (LEX_CONTEXT* ctx = lexCtx; readsBuffer(ctx)) {
        // the name characters the buffer holds, as lex_AdvanceChar reads them
        int64_t count = ctx->bufCount;
        size_t pos = ctx->bufPos;
        int64_t length = t->length;
        const char32_t* buffer = ctx->buffer;
        // A shortcut for the common case. It stops at the end of the buffer, at the length limit
        // or after the name; the loop below goes on from there and handles the refill and names
        // that are too long.
        while (count > 1 && length < LEX_IDENT_MAX && isIdentChar(c, flags)) {
            t->text[length++] = static_cast<char>(c);
            --count;
            c = buffer[++pos];
        }
        t->length = length;
        ctx->bufCount = count;
        ctx->bufPos = pos;
        ctx->currChar = c;
    }
    for (; isIdentChar(c, flags); c = lex_CurrentChar()) {
        lex_AdvanceChar();
        // Characters beyond the limit are consumed but not stored, so they do not turn into a
        // second token. Setting the flag keeps warning 7 to one per name, the dotted part
        // included.
        if (t->length >= LEX_IDENT_MAX) {
            if (!(flags & LEX_FLAG_NOLINECONT)) {
                err_ReportWarning(7);
                flags |= LEX_FLAG_NOLINECONT;
            }
            continue;
        }
        t->text[t->length++] = static_cast<char>(c);
    }
    t->text[t->length] = 0;
    t->dtype = DTYPE_INVALID;
    // Under this flag a type suffix is not taken; its character stays in the input.
    if (flags & LEX_FLAG_NODOTNUMBER) return;
    DTYPE type = DTYPE_INVALID;
    switch (c) {
        case '%': type = coreEnv.literalTypes[0]; break;
        case '&': type = DTYPE_BASE_LONG; break;
        case '!': type = DTYPE_BASE_SINGLE; break;
        case '#':
            // "#" is a suffix only when it stands alone; before "##" the name ends without one.
            if (lex_PeekChar() != '#') type = DTYPE_BASE_DOUBLE;
            break;
        case '$': type = DTYPE_BASE_STRING; break;
        default: break;
    }
    if (type != DTYPE_INVALID) {
        // The suffix is kept beside the text, not in it: name$ gives the text "name", the suffix
        // "$" and the string type.
        t->suffix = c;
        t->dtype = type;
        lex_AdvanceChar();
    }
}

// Adds the dotted rest to a name already read and looks the whole up again. If the part before the
// dot allows field access, nothing changes and the "." becomes a token of its own.
void extendDottedName(LEX_TOKEN* t, int64_t flags, SYM_CHAIN* chain) {
    if (lex_CurrentChar() != '.') return;
    if (chain && isFieldAccess(chain)) return;
    // Remembers where the first dot stands: 3 for "foo.bar". With dots allowed, one call then
    // reads all further parts, as in "a.b.c".
    t->detail = t->length;
    int64_t f = flags | LEX_FLAG_ALLOWDOT;
    readIdentifier(t, f);
    int64_t id = TOKEN_ID, cls = TOKEN_CLASS_IDENTIFIER;
    t->chain = sym_LookupId(t->text, id, cls);
    t->id = id;
    t->cls = cls;
}

// -1: the token is an identifier or keyword; 0: a define was expanded.
int readIdentifierToken(LEX_TOKEN* t, int64_t flags) {
    // Taken before the name is read, so that pp_ExpandMacro gets the macro in effect where the
    // name began, even if reading moves the cursor beyond its text.
    SYMBOL* beingExpanded = lexCtx->macroExpanding;
    t->length = 0;
    t->detail = 0;
    readIdentifier(t, flags);
    if (flags & LEX_FLAG_LOOKUPKEYWORDNS) {
        t->chain = lexCtx->keywordNs ? sym_LookupInNamespace(lexCtx->keywordNs, t->text, false, false) : nullptr;
        SYMBOL* kw = t->chain ? t->chain->sym : nullptr;
        // In this mode only keywords of the given namespace count; any other name becomes a plain
        // identifier without a chain.
        if (kw && kw->cls == SYMBOL_CLASS_KEYWORD) {
            t->id = kw->key.id;
            t->cls = kw->key.tkclass;
        } else {
            t->id = TOKEN_ID;
            t->cls = TOKEN_CLASS_IDENTIFIER;
            t->chain = nullptr;
        }
    } else if (flags & LEX_FLAG_NOLOOKUP) {
        t->id = TOKEN_ID;
        t->cls = TOKEN_CLASS_IDENTIFIER;
        t->chain = nullptr;
    } else {
        int64_t id = TOKEN_ID, cls = TOKEN_CLASS_IDENTIFIER;
        t->chain = sym_LookupId(t->text, id, cls);
        t->id = id;
        t->cls = cls;
        if (!(flags & LEX_FLAG_NOMACRO)) {
            SYMBOL* define = chainDefine(t->chain);
            // If the macro is not expanded, the name goes on as an ordinary identifier. The dotted
            // part is tried after this, so a define followed by "." is expanded first.
            if (define && pp_ExpandMacro(define, beingExpanded)) {
                // Marks the gap for the token that the next scan finds, because lex_NextToken does
                // not reset blankBefore between scans.
                t->blankBefore = true;
                return 0;
            }
            if ((coreEnv.dialectFeatures & DIALECT_FEAT_PERIODS) && !(flags & LEX_FLAG_NODOTTEDNAME))
                extendDottedName(t, flags, t->chain);
        }
    }
    return -1;
}

// ---- string literals ---------------------------------------------------------------

template <typename Char>
bool readString(LEX_TOKEN* t, Char* text, int64_t flags) {
    const bool keep = (flags & LEX_FLAG_KEEPSTRPREFIX) != 0;
    const bool escaped = t->id == TOKEN_STRLIT_ESC;
    // units stored so far, the prefix included
    int64_t pos = (keep && t->length > 0) ? 1 : 0;
    const int64_t prefix = pos;
    bool backslash = false;
    bool full = false;
    auto store = [&](int64_t c) {
        // When the text is full the rest is still read up to the closing quote, so the tokens
        // after it are right. The flag set here also silences warning 12 for this literal.
        if (pos >= LEX_TEXT_MAX) {
            if (!full && !(flags & LEX_FLAG_NOLINECONT)) {
                err_ReportWarning(9);
                flags |= LEX_FLAG_NOLINECONT;
            }
            full = true;
            return;
        }
        text[pos++] = static_cast<Char>(c);
    };

    if (keep) store('"');
    lex_AdvanceChar();
    for (;;) {
        int64_t c = lex_CurrentChar();
        if (c == '"') {
            lex_AdvanceChar();
            if (keep) store('"');
            // A second quote right after the first stands for one quote character and the literal
            // goes on. The source "a""b" gives a"b; with keep, both quotes are stored and the text
            // equals the source.
            if (lex_CurrentChar() != '"') break;
            c = '"';
        } else if (c == 27) {
            // Stored here and again at the end of the loop, so character 27 appears twice in the
            // text; lex_LiteralText undoes that.
            if (!keep) store(27);
        } else if (c == '\\') {
            backslash = true;
            if (escaped) {
                lex_AdvanceChar();
                store('\\');
                c = lex_CurrentChar();
                if (c == 0 || c == '\r' || c == '\n') continue;
            }
        }
        // An unclosed literal ends before the line end, which is not consumed and becomes the next
        // token.
        if (c == 0 || c == '\r' || c == '\n') {
            if (!(flags & (LEX_FLAG_NOLINECONT | LEX_FLAG_NODOTNUMBER))) err_ReportWarning(12);
            break;
        }
        lex_AdvanceChar();
        // 8-bit text cannot hold a character above 255. It is reported and left out, and reading
        // goes on after it.
        if (c == LEX_CHAR_NUL || (sizeof(Char) == 1 && c > 255)) {
            reportInvalidChar(c);
            continue;
        }
        store(c);
    }
    // The zero follows everything stored, but the length does not count the prefix: with keep,
    // !"ab" stores 5 units and has length 4.
    text[pos] = 0;
    t->length = pos - prefix;
    t->detail = backslash ? -1 : 0;
    return backslash;
}

// Starts on the "'" of the opening mark. Comments nest: in /' a /' b '/ c '/ the inner mark raises
// the depth to 1, the first '/ lowers it to 0 and the second returns.
void skipMultiLineComment() {
    lex_AdvanceChar();  // the "'" after the "/"
    commentDepth = 0;
    for (;;) {
        int64_t c = lex_CurrentChar();
        // The cursor stays at the end of the input, so the scan that follows yields the
        // end-of-file token.
        if (c == 0) {
            err_ReportEx(132, nullptr, 0, 0);
            return;
        }
        if (c == '\r' || c == '\n') {
            consumeLineEnd(c);
            continue;
        }
        // Both characters are consumed at once. In /'/ the "'" therefore cannot serve again as the
        // start of a closing '/.
        if (c == '/' && lex_PeekChar() == '\'') {
            lex_AdvanceChar();
            lex_AdvanceChar();
            ++commentDepth;
            continue;
        }
        if (c == '\'' && lex_PeekChar() == '/') {
            lex_AdvanceChar();
            lex_AdvanceChar();
            if (commentDepth == 0) return;
            --commentDepth;
            continue;
        }
        lex_AdvanceChar();
    }
}

// Silently drops characters once the text is full; the caller has already consumed them.
void appendChar(LEX_TOKEN* t, int64_t c) {
    if (t->length >= LEX_TEXT_MAX) return;
    t->text[t->length++] = static_cast<char>(c);
    t->text[t->length] = 0;
}

// Single-character tokens and the operators of two characters. False when
// the character opened a multi-line comment (scan again).
bool singleCharToken(LEX_TOKEN* t, int64_t c, int64_t flags) {
    // The character code serves as the id unless a case below sets a named one. The caller keeps
    // codes above 255 away, as they could clash with other ids.
    t->id = c;
    t->dtype = c;
    t->suffix = 0;
    t->text[0] = static_cast<char>(c);
    t->text[1] = 0;
    t->length = 1;
    lex_AdvanceChar();
    switch (c) {
        case ' ':
        case '\t':
            // the text starts with the run's first character, a tab stays a tab
            t->id = TOKEN_BLANKS;
            t->cls = TOKEN_CLASS_DELIMITER;
            // A run of blanks makes one token; the blanks after the first are stored as spaces.
            for (int64_t n = lex_CurrentChar(); n == ' ' || n == '\t'; n = lex_CurrentChar()) {
                lex_AdvanceChar();
                appendChar(t, ' ');
            }
            break;
        // Takes just the mark; the text of the comment is still in the input.
        case '\'': t->id = TOKEN_COMMENT; t->cls = TOKEN_CLASS_DELIMITER; break;
        case ':': t->id = TOKEN_STMTSEP; t->cls = TOKEN_CLASS_DELIMITER; break;
        case '(': case ')': case ',': case '.': case ';': case '[': case ']': case '{': case '}':
            t->cls = TOKEN_CLASS_DELIMITER;
            break;
        case '*': case '+': case '@': case '\\': case '^':
            t->cls = TOKEN_CLASS_OPERATOR;
            break;
        case '-':
            t->cls = TOKEN_CLASS_OPERATOR;
            if (lex_CurrentChar() == '>') {
                lex_AdvanceChar();
                appendChar(t, '>');
                t->id = TOKEN_ARROW;
            }
            break;
        case '/':
            t->cls = TOKEN_CLASS_OPERATOR;
            // A multi-line comment counts as a blank between its neighbours. The token fields
            // filled in above are reset by the next scan.
            if (!(flags & LEX_FLAG_NOSLASHCOMMENT) && lex_CurrentChar() == '\'') {
                skipMultiLineComment();
                t->blankBefore = true;
                return false;
            }
            break;
        case '<':
            t->cls = TOKEN_CLASS_OPERATOR;
            t->id = TOKEN_LT;
            if (lex_CurrentChar() == '=') {
                lex_AdvanceChar();
                appendChar(t, '=');
                t->id = TOKEN_LE;
            } else if (lex_CurrentChar() == '>') {
                lex_AdvanceChar();
                appendChar(t, '>');
                t->id = TOKEN_NE;
            }
            break;
        case '>':
            t->cls = TOKEN_CLASS_OPERATOR;
            t->id = TOKEN_GT;
            // Where the parser has set this flag, ">" stands alone and a following "=" is left as
            // a separate token.
            if (!(parserCtx.exprFlags & PARSER_EXPR_GTENDS) && lex_CurrentChar() == '=') {
                lex_AdvanceChar();
                appendChar(t, '=');
                t->id = TOKEN_GE;
            }
            break;
        case '=':
            t->cls = TOKEN_CLASS_OPERATOR;
            t->id = TOKEN_EQ;
            if (lex_CurrentChar() == '>') {
                lex_AdvanceChar();
                appendChar(t, '>');
                t->id = TOKEN_FATARROW;
            }
            break;
        default: t->cls = TOKEN_CLASS_OTHER; break;
    }
    return true;
}

// Leaves the text alone: at the end of the file it stays empty, while a line end gets its text
// from the caller.
void endToken(LEX_TOKEN* t, int64_t id) {
    t->id = id;
    t->cls = TOKEN_CLASS_DELIMITER;
    t->dtype = DTYPE_INVALID;
    t->suffix = 0;
}

}  // namespace

// Each pass of the outer loop tries to build one token. A pass that ends in an expanded macro, a
// skipped comment or a rejected character leaves none, and the scan starts again at the new cursor
// position.
void lex_NextToken(LEX_TOKEN* t, int64_t flags) {
    LEX_CONTEXT* ctx = lexCtx;
    // A blank noted earlier is handed to this token and cleared, so it counts once. The later
    // passes do not reset blankBefore.
    t->blankBefore = ctx->blankSeen;
    ctx->blankSeen = false;

    for (;;) {
        // Cleared on every pass, since a name replaced by its macro leaves its text and symbol
        // chain behind.
        t->text[0] = 0;
        t->textW[0] = 0;
        t->length = 0;
        t->chain = nullptr;
        t->suffix = 0;
        t->detail = 0;
        bool continuation = false;

        int64_t c;
        for (;;) {
            c = lex_CurrentChar();
            // Only the real end of the input gives 0; a zero in the file was stored as
            // LEX_CHAR_NUL. The cursor is not advanced.
            if (c == 0) {
                endToken(t, TOKEN_EOF);
                return;
            }
            if (c == '\r' || c == '\n') {
                // After a continuation mark the line end is swallowed and counted, and the scan
                // goes on in the next line as if there had been a blank.
                if (continuation) {
                    t->blankBefore = true;
                    consumeLineEnd(c);
                    continuation = false;
                    continue;
                }
                lex_AdvanceChar();
                // CR LF makes one token, with the text "\n" like a single CR or LF. Unlike the
                // branch above, this does not change the line counter.
                if (c == '\r' && lex_CurrentChar() == '\n') lex_AdvanceChar();
                endToken(t, TOKEN_EOL);
                setText(t, "\n");
                return;
            }
            if (c == ' ' || c == '\t') {
                t->blankBefore = true;
                // Leaves the loop so that singleCharToken returns the blanks as a token; after a
                // continuation mark they are skipped even so.
                if (!continuation && (flags & LEX_FLAG_KEEPBLANKS)) break;
                lex_AdvanceChar();
                skipBufferedBlanks();
                continue;
            }
            if (c == '_') {
                if (continuation) {
                    lex_AdvanceChar();
                    continue;
                }
                // "_" continues the line only if no name character follows, so "_x" is a name.
                // Before "##" it is a name as well, and under the flag it is not treated as a
                // continuation at all.
                if (flags & LEX_FLAG_NOLINECONT) break;
                int64_t n = lex_PeekChar();
                if (util_IsNameChar(n)) break;
                if (n == '#' && lex_PeekChar2() == '#') break;
                lex_AdvanceChar();
                continuation = true;
                continue;
            }
            // Whatever stands between the continuation mark and the line end is ignored.
            if (continuation) {
                lex_AdvanceChar();
                continue;
            }
            break;
        }

        // token start
        ctx->tokenOffset = (ctx->fillPos > 0 ? ctx->fillPos - 1 : 0) + static_cast<int64_t>(ctx->bufPos);

        if (c == '"') {
            t->cls = TOKEN_CLASS_STRING;
            t->dtype = DTYPE_INVALID;
            // Set before readString, which reads the id to decide whether a backslash escapes.
            // With optEscape on, a literal without prefix is an escaped one.
            t->id = coreEnv.optEscape ? TOKEN_STRLIT_ESC : TOKEN_STRLIT;
            // A wide literal goes to textW and leaves text empty; dtype tells which of the two
            // holds it.
            if (lex_IsUnicode()) {
                readString(t, t->textW, flags);
                t->dtype = DTYPE_BASE_WSTRING;
            } else {
                readString(t, t->text, flags);
                t->dtype = DTYPE_BASE_ZSTRING;
            }
            return;
        }
        // "!" and "$" are prefixes only directly before a quote; otherwise they end up in
        // singleCharToken.
        if ((c == '!' || c == '$') && lex_PeekChar() == '"') {
            lex_AdvanceChar();
            t->cls = TOKEN_CLASS_STRING;
            t->dtype = DTYPE_INVALID;
            t->id = c == '!' ? TOKEN_STRLIT_ESC : TOKEN_STRLIT_NOESC;
            bool keep = (flags & LEX_FLAG_KEEPSTRPREFIX) != 0;
            if (lex_IsUnicode()) {
                if (keep) {
                    t->textW[0] = static_cast<char32_t>(c);
                    // The length of 1 tells readString that a prefix is in place. Without keep the
                    // prefix survives only in the token id.
                    t->length = 1;
                }
                readString(t, t->textW, flags);
                t->dtype = DTYPE_BASE_WSTRING;
            } else {
                if (keep) {
                    t->text[0] = static_cast<char>(c);
                    t->length = 1;
                }
                readString(t, t->text, flags);
                t->dtype = DTYPE_BASE_ZSTRING;
            }
            return;
        }
        if (c == '.') {
            // ".5" is a number, while "." before anything else, or under either flag, becomes a
            // delimiter.
            if (!(flags & (LEX_FLAG_NOLINECONT | LEX_FLAG_NODOTNUMBER)) && util_IsAsciiDigit(lex_PeekChar())) {
                lex_ReadNumber(t, flags);
                return;
            }
        } else if (c == '&') {
            int64_t n = lex_PeekChar();
            // The one character after "&" decides: "&17" and "&H1F" are numbers, "&8" is the
            // operator followed by 8. A name that starts with H, O or B right after "&" is
            // therefore read as a number as well.
            if (n == 'H' || n == 'h' || n == 'O' || n == 'o' || n == 'B' || n == 'b' || isOctalDigit(n)) {
                lex_ReadNumber(t, flags);
                return;
            }
            t->id = '&';
            t->cls = TOKEN_CLASS_OPERATOR;
            t->dtype = '&';
            setText(t, "&");
            lex_AdvanceChar();
            return;
        } else if (util_IsAsciiDigit(c)) {
            lex_ReadNumber(t, flags);
            return;
        } else if (util_IsAsciiLetter(c) || c == '_') {
            // 0 means that a macro was expanded, so the scan starts again to fetch a token from
            // what now stands at the cursor.
            if (readIdentifierToken(t, flags) == 0) continue;
            return;
        } else if (c > 255) {
            // no token id can stand for it: ids from 256 up mean other tokens
            lex_AdvanceChar();
            reportInvalidChar(c);
            t->blankBefore = true;
            continue;
        }
        if (singleCharToken(t, c, flags)) return;
    }
}
