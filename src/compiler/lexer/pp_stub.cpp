// Stand-in for the preprocessor until it exists: no directives run, and a
// define without parameters expands to its text. The preprocessor replaces
// this file (pp_Init, pp_End, pp_Check, pp_ExpandMacro, def_AddText).
#include <string>

#include "core/error.hpp"
#include "lexer/def.hpp"
#include "lexer/lex.hpp"
#include "lexer/pp.hpp"
#include "symbols/symbols.hpp"

void pp_Init() {}
void pp_End() {}
void pp_Check() {}

bool pp_ExpandMacro(SYMBOL* define, SYMBOL* beingExpanded) {
    if (define == beingExpanded) {
        err_ReportEx(89, nullptr, 0, 0);
        return false;
    }
    const SYM_DEFINEPART& def = define->def;
    // defines with parameters or an empty parameter list wait for the expander
    if (def.paramcount > 0 || def.emptyParens) return false;
    if (lex_IsUnicode()) {
        std::u32string text;
        if (def.valueCb) {
            for (char c : def.valueCb()) text += tbuf_ByteToWide(c);
        } else if (define->dtype == DTYPE_BASE_WSTRING) {
            for (int64_t i = 0; def.wtext && i < def.textlen; ++i) text += def.wtext[i];
        } else if (def.text) {
            for (int64_t i = 0; i < def.textlen; ++i) text += tbuf_ByteToWide(def.text[i]);
        }
        lex_PushMacroTextW(text.data(), text.size());
    } else {
        std::string text;
        if (def.valueCb) {
            text = def.valueCb();
        } else if (define->dtype == DTYPE_BASE_WSTRING) {
            for (int64_t i = 0; def.wtext && i < def.textlen; ++i) text += tbuf_WideToByte(def.wtext[i]);
        } else if (def.text) {
            text.assign(def.text, static_cast<size_t>(def.textlen));
        }
        lex_PushMacroText(text.data(), text.size());
    }
    if (lexCtx->macroLeft > 0 && !lexCtx->macroExpanding) lexCtx->macroExpanding = define;
    lexCtx->currChar = -1;
    return true;
}

SYMBOL* def_AddText(const char*, const char*, int64_t, DEF_VALUE_CB, int64_t) { return nullptr; }
