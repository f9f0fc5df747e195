// The "-pp" output: the tokens the parser leaves, one output line per source
// line that produced tokens, string literals in their source form.
#include "core/core.hpp"
#include "core/file.hpp"
#include "lexer/lex.hpp"

namespace {

// The output line being collected. Tokens and lex_PpOutText add to it, and the next line end or
// end of file writes and clears it.
std::string ppLine;

// Turns each pair of character 27 into one, undoing the doubling done by readString in the
// tokenizer. Str must be named by the caller, as it cannot be deduced from the view.
template <class Str>
Str undoEscDoubling(std::basic_string_view<typename Str::value_type> text) {
    Str out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == 27 && i + 1 < text.size() && text[i + 1] == 27) ++i;
    }
    return out;
}

}  // namespace

void lex_PpOutReset() { ppLine.clear(); }

std::string lex_LiteralText(std::string_view text) { return undoEscDoubling<std::string>(text); }

std::u32string lex_LiteralTextW(std::u32string_view text) { return undoEscDoubling<std::u32string>(text); }

void lex_PpOutText(const char* text) {
    if (text) ppLine += text;
}

// Rebuilds the literal from the current token, prefix included. A quote is doubled again, so a"b
// is written as "a""b".
std::string lex_StringLiteralSource(int64_t id) {
    std::string out;
    bool escaped = false;
    if (id == TOKEN_STRLIT_ESC) {
        out += '!';
        escaped = true;
    } else if (id == TOKEN_STRLIT_NOESC) {
        out += '$';
    }
    out += '"';
    std::string text = lex_LiteralText(lex_CurrentText());
    bool afterBackslash = false;
    for (char c : text) {
        if (c == '"') {
            out += (escaped && afterBackslash) ? "\"" : "\"\"";
            afterBackslash = false;
        } else if (c == '\\') {
            out += c;
            afterBackslash = escaped && !afterBackslash;
        } else {
            out += c;
            afterBackslash = false;
        }
    }
    out += '"';
    return out;
}

void lex_PpOutToken() {
    int64_t id = lex_CurrentToken(0);
    switch (id) {
        case TOKEN_COMMENT:
        case TOKEN_REM: return;
        case TOKEN_EOF:
        case TOKEN_EOL:
            if (!ppLine.empty()) {
                core_FileWriteText(coreEnv.ppFileNum, ppLine + "\r\n");
                ppLine.clear();
            } else if (id == TOKEN_EOL && lexCtx->prevTokenId == TOKEN_EOL) {
                core_FileWriteText(coreEnv.ppFileNum, "\r\n");
            }
            return;
        default: break;
    }
    // Blanks before a token shrink to one space, whatever their number.
    if (lexCtx->head->blankBefore) ppLine += ' ';
    if (id == TOKEN_STRLIT || id == TOKEN_STRLIT_ESC || id == TOKEN_STRLIT_NOESC)
        ppLine += lex_StringLiteralSource(id);
    else
        ppLine += lex_CurrentText();
}
