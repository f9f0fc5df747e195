// Macro definition (#define, #macro) and expansion: headers, parameter lists,
// bodies, argument reading and the expansion text put in front of the input.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/pp_core.hpp"
#include "parser/parser.hpp"

namespace {

// Reads #define and #macro into the define store and replaces the names of defines by their text
// while the lexer scans. A definition goes from pp_DefineDirective to pp_StoreTextDefine, or
// through pp_ReadMacroBody to def_AddMacro when it has parameters. An expansion goes from
// pp_ExpandDefine through expandText, and loadMacroArgs if there are parameters, to pushExpansion,
// which puts the text in front of the unread input to be scanned again. The stacks in expansions
// remember whose text is still unread, so that a define met inside its own text is reported
// instead of expanded without end. pp_MacroArgsInit has to run before the first call with
// arguments, because it sets up the frame list.
constexpr size_t kFramesPerChunk = 8;

// One expansion whose text is still (partly) unread in a lexer context: the
// units of macro text that followed it when it was pushed. The text is
// unread while more units than that are left.
struct PP_EXPANSION {
    SYMBOL* define;
    // With 10 units left behind a pushed text of 4, the lexer's macroLeft starts at 14 and tail is
    // 10; the text is used up once macroLeft has fallen to 10.
    int64_t tail;
};

// One stack per lexer context, since the unread counts of one context mean nothing in another. A
// nested evaluation therefore leaves the entries of the enclosing source alone.
std::vector<PP_EXPANSION> expansions[LEX_CONTEXT_COUNT];

// The index is the position of lexCtx within lexContexts, so a current context must exist.
std::vector<PP_EXPANSION>& currentExpansions() { return expansions[lexCtx - lexContexts]; }

bool framesReady = false;

bool isNameClass(int64_t cls) {
    return cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_KEYWORD || cls == TOKEN_CLASS_QUIRKWORD;
}

std::string narrow(const char32_t* text) { return text ? tbuf_Narrow(text) : std::string(); }

std::u32string widen(const char* text) { return text ? tbuf_Widen(text) : std::u32string(); }

void reportWithName(int64_t number, const std::string& name) { err_ReportEx(number, name.c_str(), 0, ERR_FLAG_COMMA); }

// ---- argument frames ----------------------------------------------------------------------

MACRO_ARGS* takeFrame(bool wide) {
    auto* frame = static_cast<MACRO_ARGS*>(list_NewNode(&ppCtx.argFrames));
    // The buffers of both widths are set up for the full 32 places whatever the macro needs,
    // because releaseFrame goes through the same range.
    for (int64_t i = 0; i < DEF_MAXPARAMS; ++i) {
        tbuf_ZInit(&frame->texts[i]);
        tbuf_WInit(&frame->wtexts[i]);
    }
    frame->count = 0;
    frame->wide = wide;
    return frame;
}

void releaseFrame(MACRO_ARGS* frame) {
    for (int64_t i = 0; i < DEF_MAXPARAMS; ++i) {
        tbuf_ZSetLen(&frame->texts[i], 0);
        tbuf_WSetLen(&frame->wtexts[i], 0);
    }
    list_DeleteNode(&ppCtx.argFrames, frame);
}

// ---- pushing expansion text -------------------------------------------------------------------

// Stack sizes at the name checks of the expansions being made: the entries
// below a mark were pending where that expansion's name was read.
std::vector<size_t> activeMarks;

// Puts text in front of the unread input and records that define's text is
// pending. False (after error 80) when the macro text would grow too long.
template <typename Str>
bool pushExpansion(SYMBOL* define, const Str& text) {
    LEX_CONTEXT* ctx = lexCtx;
    int64_t length = static_cast<int64_t>(text.size());
    // The room left is compared instead of the sum of both lengths, so the test cannot overflow.
    // Nothing has been pushed or recorded when it fails.
    if (length > PP_MACROTEXT_MAX - ctx->macroLeft) {
        err_ReportEx(80, ("expanding: " + std::string(define->name ? define->name : "")).c_str(), 0, ERR_FLAG_COMMA);
        ctx->currChar = -1;
        return false;
    }
    auto& stack = currentExpansions();
    // Expansions made while the arguments were read stay only while some of
    // their text is unread.
    size_t mark = activeMarks.empty() ? stack.size() : std::min(activeMarks.back(), stack.size());
    // Entries below the mark stay even if reading the arguments used up their text. The macro name
    // stood in that text, so the new expansion still counts as part of theirs, and a define met
    // again inside it has to be found.
    std::vector<PP_EXPANSION> kept(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(mark));
    for (size_t i = mark; i < stack.size(); ++i)
        if (ctx->macroLeft > stack[i].tail) kept.push_back(stack[i]);
    stack.swap(kept);
    if constexpr (sizeof(typename Str::value_type) == 1) lex_PushMacroText(text.data(), text.size());
    else lex_PushMacroTextW(text.data(), text.size());
    // what follows the text: the old rest and the characters given back to it
    int64_t tail = ctx->macroLeft - length;
    // An empty text is not recorded, because no identifier can be read out of it.
    if (length > 0) stack.push_back(PP_EXPANSION{define, tail});
    return true;
}

// True when define's own expansion text is still unread where the identifier
// that names it started.
bool isBeingExpanded(SYMBOL* define, SYMBOL* beingExpanded) {
    // The caller passes the define that was being expanded when the identifier started, which
    // settles the direct case without looking at the stack.
    if (define == beingExpanded) return true;
    auto& stack = currentExpansions();
    // No define was being expanded when the identifier started: it came from
    // the file, after every pending text.
    if (!beingExpanded) {
        stack.clear();
        return false;
    }
    // Units left where the identifier started: those left now (the character
    // after it included, and one looked at after that), and its name. A text
    // holds the identifier when more than its tail was left there.
    const LEX_CONTEXT* ctx = lexCtx;
    // Characters already looked at are no longer counted in macroLeft, so they are added back; -1
    // marks an empty place.
    int64_t held = ctx->lookChar2 != -1 ? 2 : ctx->lookChar1 != -1 ? 1 : 0;
    // With macroLeft 9, one character held and a name of 3, the name started with 13 units left. A
    // text whose tail is 10 was unread there, while one with tail 13 had ended and is popped
    // below.
    int64_t start = ctx->macroLeft + held + static_cast<int64_t>(std::strlen(define->name ? define->name : ""));
    while (!stack.empty() && start <= stack.back().tail) stack.pop_back();
    // beingExpanded gives one define, while texts can be nested. If A expands to B and B to its
    // own name, the inner B is found here even though A is the define passed in.
    for (const PP_EXPANSION& e : stack)
        if (e.define == define) return true;
    return false;
}

// Drops the rest of the statement at the character level (the token being
// scanned is not finished yet): up to a line end, ":" or a comment start
// outside string literals.
void skipStatementChars() {
    // The flag keeps ":" and the comment sign inside a literal from ending the skip. A doubled
    // quote switches it twice and so leaves it as it was.
    bool inString = false;
    for (;;) {
        int64_t c = lex_CurrentChar();
        if (c == 0 || c == '\n' || c == '\r') return;
        if (!inString && (c == ':' || c == '\'')) return;
        if (c == '"') inString = !inString;
        lex_AdvanceChar();
    }
}

// ---- reading arguments ------------------------------------------------------------------------

template <typename Str>
void appendTokenText(Str& out, const LEX_TOKEN* t) {
    // A wide string token carries its text in textW and other tokens in text, so the token decides
    // which member is read and Str decides the conversion.
    if constexpr (sizeof(typename Str::value_type) == 1) {
        if (t->cls == TOKEN_CLASS_STRING && t->dtype == DTYPE_BASE_WSTRING) out += narrow(t->textW);
        else out += t->text;
    } else {
        if (t->cls == TOKEN_CLASS_STRING && t->dtype == DTYPE_BASE_WSTRING) out += t->textW;
        else out += widen(t->text);
    }
}

template <typename Str>
void trimBlanks(Str& text) {
    // Blanks alone are trimmed; tabs and line ends inside an argument stay. A text of nothing but
    // blanks becomes empty, since last stops at first.
    if (text.empty() || (text.front() != ' ' && text.back() != ' ')) return;
    size_t first = 0;
    while (first < text.size() && text[first] == ' ') ++first;
    size_t last = text.size();
    while (last > first && text[last - 1] == ' ') --last;
    text = text.substr(first, last - first);
}

// Skips the rest of a call up to and including its ")" at nesting 1; a line
// end met first is kept as the terminator.
int64_t skipRestOfCall(LEX_TOKEN* tok, int64_t nesting) {
    // Used after surplus arguments, so that they do not spill into the statement. The result is 0
    // when the ")" or the end of the input was reached, which leaves the caller's terminator as it
    // was.
    for (;;) {
        lex_NextToken(tok, PP_LEX_RAW);
        int64_t id = tok->id;
        if (id == TOKEN_EOF) return 0;
        if (id == TOKEN_EOL) return '\n';
        if (id == '(') ++nesting;
        else if (id == ')' && --nesting == 0) return 0;
    }
}

// Puts the stored body together: texts as they are, parameters replaced by the arguments in args.
// An index without an argument adds nothing.
template <typename Str>
Str buildBody(SYMBOL* define, const std::vector<Str>& args) {
    using Char = typename Str::value_type;
    Str text;
    for (const MACRO_TOKEN* t = define->def.tokens; t; t = t->next) {
        switch (t->kind) {
            case MACRO_TOKEN_PARAM:
                if (t->index >= 0 && static_cast<size_t>(t->index) < args.size()) text += args[static_cast<size_t>(t->index)];
                break;
            case MACRO_TOKEN_STRINGIZE: {
                Str arg;
                if (t->index >= 0 && static_cast<size_t>(t->index) < args.size()) arg = args[static_cast<size_t>(t->index)];
                // An empty argument becomes a plain empty literal, while other text gets the "$"
                // form: say "hi" turns into $"say ""hi""".
                if (arg.empty()) {
                    text += static_cast<Char>('"');
                    text += static_cast<Char>('"');
                } else if constexpr (sizeof(Char) == 1) {
                    text += pp_QuoteText(arg);
                } else {
                    text += pp_QuoteWideText(arg);
                }
                break;
            }
            case MACRO_TOKEN_TEXT:
                if constexpr (sizeof(Char) == 1) text += t->text ? t->text : "";
                else text += widen(t->text);
                break;
            case MACRO_TOKEN_WTEXT:
                if constexpr (sizeof(Char) == 1) text += narrow(t->wtext);
                else if (t->wtext) text += t->wtext;
                break;
            default: break;
        }
    }
    return text;
}

// Reads the arguments of a call, makes the expansion and pushes it. The result is -1 when the name
// is not expanded, in which case no argument has been read; otherwise it is the length of the
// pushed text, 0 included. Errors in the arguments are reported but still end in an expansion, so
// the call does not stay in the input.
template <typename Str>
int64_t loadMacroArgs(SYMBOL* define) {
    using Char = typename Str::value_type;
    constexpr bool wide = sizeof(Char) != 1;
    const SYM_DEFINEPART& def = define->def;
    const bool needParens = (def.flags & DEF_FLAG_PARENS) != 0;
    const bool variadic = (def.flags & DEF_FLAG_VARIADIC) != 0;

    bool blank = lex_SkipBlanks();
    bool paren = lex_CurrentChar() == '(';
    // Where parentheses are optional, a blank before "(" makes it part of the first argument: m
    // (a), b passes "(a)" and not "a". Where they are required, blanks before the "(" do not
    // matter.
    if (needParens) {
        if (!paren) return -1;
    } else if (blank) {
        paren = false;
    }
    if (!pp_CheckMacroUsable(define)) return -1;
    // Arguments can contain macro calls, which come back to this function while the outer call is
    // still reading. The limit bounds that recursion.
    if (ppCtx.argDepth >= PP_MAXARGDEPTH) {
        err_Report(27);
        return -1;
    }

    // From here to the matching decrement there is no return; a new early exit would have to lower
    // argDepth and release the frame as well.
    ++ppCtx.argDepth;
    if (paren) lex_AdvanceChar();
    MACRO_ARGS* frame = takeFrame(wide);
    std::vector<Str> args(static_cast<size_t>(def.paramcount > 0 ? def.paramcount : 0));
    int64_t count = 0;
    // Holds the character that ended a call but belongs to the text around it. It is added behind
    // the expansion at the end, because the token has already been consumed.
    int64_t terminator = -1;   // none
    // Starts at 1 with or without an opening "(", so a ")" met at level 1 ends the call in both
    // forms.
    int64_t nesting = 1;
    size_t index = 0;
    const MACRO_PARAM* param = def.params;
    auto tok = std::make_unique<LEX_TOKEN>();

    bool done = false;
    while (!done) {
        Str arg;
        // In the last place of a variadic macro a comma is text and does not end the argument.
        const bool lastVariadic = variadic && param && !param->next;
        bool argEnded = false;
        while (!argEnded && !done) {
            lex_NextToken(tok.get(), PP_LEX_ARGS);
            const int64_t id = tok->id;
            if (pp_IsBlankToken(tok.get())) {
                appendTokenText(arg, tok.get());
            } else if (id == '(') {
                ++nesting;
                appendTokenText(arg, tok.get());
            } else if (id == ')') {
                if (nesting == 1) {
                    // Without parentheses the ")" belongs to the text around the call.
                    if (!paren) terminator = ')';
                    done = true;
                } else {
                    --nesting;
                    appendTokenText(arg, tok.get());
                }
            } else if (id == ',') {
                // Commas inside nested parentheses are text, so f(g(a, b), c) has two arguments.
                if (nesting > 1) {
                    appendTokenText(arg, tok.get());
                } else if (!needParens && !variadic && !paren && count >= def.paramcount) {
                    // the call without parentheses ends; the comma stays in the text
                    terminator = ',';
                    done = true;
                } else {
                    // A comma proves an argument on both of its sides, even if they are empty: f()
                    // gives 0, f(a) gives 1, f(,) gives 2 and f(a, b) gives 2.
                    count = (count > 1 ? count : 1) + 1;
                    if (lastVariadic) appendTokenText(arg, tok.get());
                    else argEnded = true;
                }
            } else if (id == TOKEN_STMTSEP) {
                // Inside parentheses a statement separator is passed on as text; without them it
                // ends the call and goes back into the input as ":".
                if (paren) {
                    appendTokenText(arg, tok.get());
                } else {
                    terminator = ':';
                    done = true;
                }
            } else if (id == TOKEN_EOL || id == TOKEN_EOF) {
                if (paren) pp_ExpansionError(define, 7);
                // the line end is given back, so the statement still ends there
                if (id == TOKEN_EOL) terminator = '\n';
                done = true;
            } else {
                // Blanks do not reach this branch, so f( ) still counts 0 arguments.
                if (count == 0) count = 1;
                appendTokenText(arg, tok.get());
            }
        }
        trimBlanks(arg);
        if (index < args.size()) args[index] = arg;
        if (done) break;
        // a comma ended this argument
        if (param && param->next) {
            param = param->next;
            ++index;
        } else {
            // There are more arguments than parameters. What was read so far is kept and the rest
            // of the call is dropped, with its line end preserved if one came first.
            pp_ExpansionError(define, 1);
            int64_t end = skipRestOfCall(tok.get(), nesting);
            if (end) terminator = end;
            break;
        }
    }
    // parameters left without an argument
    int64_t given = static_cast<int64_t>(index) + 1;
    // With three parameters and the call f(a, b), given is 2 and missing is 1. That is accepted if
    // the last parameter is variadic, which then stays empty, and is an error otherwise.
    int64_t missing = def.paramcount - given;
    if (missing > 0 && !(missing == 1 && variadic)) pp_ExpansionError(define, 1);
    frame->count = count;

    Str text;
    // Both widths of the frame are filled, so a callback can ask for its arguments in either one,
    // whichever width the source has.
    if (def.expandCb || def.wexpandCb) {
        for (size_t i = 0; i < args.size() && i < static_cast<size_t>(DEF_MAXPARAMS); ++i) {
            if constexpr (wide) {
                tbuf_WAssign(&frame->wtexts[i], args[i].c_str());
                tbuf_ZAssign(&frame->texts[i], tbuf_Narrow(args[i]).c_str());
            } else {
                tbuf_ZAssign(&frame->texts[i], args[i].c_str());
                tbuf_WAssign(&frame->wtexts[i], tbuf_Widen(args[i]).c_str());
            }
        }
        int64_t error = 0;
        if constexpr (wide) {
            if (def.wexpandCb) {
                const char32_t* result = def.wexpandCb(frame, &error);
                // The text is copied at once, because the wide callback's buffer holds it only
                // until its next call.
                if (!error && result) text = result;
            } else if (def.expandCb) {
                std::string result = def.expandCb(frame, &error);
                if (!error) text = tbuf_Widen(result);
            }
        } else {
            std::string result = def.expandCb ? def.expandCb(frame, &error) : std::string();
            if (!error) text = result;
        }
        // The macro expands to nothing after an error, but the terminator is still added below, so
        // the surrounding statement keeps its end.
        if (error) {
            pp_ExpansionError(define, error);
            text.clear();
        }
    } else {
        text = buildBody(define, args);
    }
    releaseFrame(frame);
    if (terminator >= 0) text += static_cast<Char>(terminator);

    int64_t length = static_cast<int64_t>(text.size());
    // A text that was too long has been reported already. Length 0 tells the caller that the name
    // was dealt with, where -1 would leave it standing as a plain name.
    if (!pushExpansion(define, text)) length = 0;
    --ppCtx.argDepth;
    return length;
}

// Finds the text of a define and pushes it in the width of the source: from the arguments, from a
// value callback or from the stored text. False means that the name is not expanded, such as when
// a required "(" does not follow.
template <typename Str>
bool expandText(SYMBOL* define) {
    using Char = typename Str::value_type;
    constexpr bool wide = sizeof(Char) != 1;
    const SYM_DEFINEPART& def = define->def;
    if (def.paramcount > 0) {
        int64_t length = wide ? pp_LoadMacroArgsWide(define) : pp_LoadMacroArgs(define);
        return length >= 0;
    }
    Str text;
    // The value is asked for at each use and not stored, so the callback can give a different text
    // every time.
    if (def.valueCb) {
        std::string value = def.valueCb();
        std::string quoted = (def.flags & DEF_FLAG_QUOTED) ? pp_QuoteText(value) : value;
        if constexpr (wide) text = tbuf_Widen(quoted);
        else text = quoted;
    } else {
        // A define with an empty list consumes its "()". If the parentheses are optional, a blank
        // before "(" leaves them to the text behind the name. A missing ")" is reported, but the
        // text is still pushed.
        if (def.emptyParens) {
            bool blank = lex_SkipBlanks();
            bool open = lex_CurrentChar() == '(';
            if (def.flags & DEF_FLAG_PARENS) {
                if (!open) return false;
            } else if (blank) {
                open = false;
            }
            if (open) {
                lex_AdvanceChar();
                lex_SkipBlanks();
                if (lex_CurrentChar() == ')') lex_AdvanceChar();
                else err_Report(7);
            }
        }
        if (define->dtype == DTYPE_BASE_WSTRING) {
            std::u32string value = def.wtext ? std::u32string(def.wtext, static_cast<size_t>(def.textlen)) : std::u32string();
            if constexpr (wide) text = value;
            else text = tbuf_Narrow(value);
        } else {
            std::string value = def.text ? std::string(def.text, static_cast<size_t>(def.textlen)) : std::string();
            if constexpr (wide) text = tbuf_Widen(value);
            else text = value;
        }
    }
    // The result is not needed: when the text was too long the error is out and the name still
    // counts as handled.
    pushExpansion(define, text);
    return true;
}

}  // namespace

// ---- frames ----------------------------------------------------------------------------------------

void pp_MacroArgsInit() {
    // A second start without an end in between first gives back the old frame list.
    if (framesReady) pp_MacroArgsEnd();
    list_Init(&ppCtx.argFrames, kFramesPerChunk, sizeof(MACRO_ARGS), LIST_FLAG_FREE | LIST_FLAG_LINK);
    ppCtx.argDepth = 0;
    framesReady = true;
    for (auto& stack : expansions) stack.clear();
    activeMarks.clear();
}

void pp_MacroArgsEnd() {
    // The flag makes a repeated end harmless, as the list must not be ended twice.
    if (!framesReady) return;
    list_End(&ppCtx.argFrames);
    framesReady = false;
    for (auto& stack : expansions) stack.clear();
}

void pp_ForgetExpansions() {
    if (lexCtx) currentExpansions().clear();
}

// Makes a non-escaped literal, in which doubling the quotes is the one change needed: a"b becomes
// $"a""b". The unquote helper of the intrinsic macros reverses this.
std::string pp_QuoteText(const std::string& text) {
    std::string out = "$\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::u32string pp_QuoteWideText(const std::u32string& text) {
    std::u32string out = U"$\"";
    for (char32_t c : text) {
        if (c == U'"') out += U'"';
        out += c;
    }
    out += U'"';
    return out;
}

// ---- definitions -------------------------------------------------------------------------------------

bool pp_CheckVariadic() {
    // The three points are checked by looking ahead before one is consumed, so other text starting
    // with "." is left whole for the caller's error.
    if (lex_CurrentToken(PP_LEX_PARAM) != '.') return false;
    if (lex_LookAhead(1, PP_LEX_PARAM) != '.' || lex_LookAhead(2, PP_LEX_PARAM) != '.') return false;
    for (int i = 0; i < 3; ++i) lex_SkipToken(PP_LEX_PARAM);
    return true;
}

// Reads the name and an optional parameter list, then hands over to the text or the macro form.
// The parameter list belongs to this function until def_AddMacro succeeds, so each way out before
// that has to free it.
void pp_DefineDirective(bool isMacro) {
    // In a #define blanks are tokens, so #define f (x) makes a text define with the text "(x)". In
    // a #macro they are skipped, and #macro f (x) has a parameter.
    const int64_t headerFlags = isMacro ? PP_LEX_RAWNOBLANKS : PP_LEX_RAW;
    SYMBOL* qualifier = nullptr;
    SYM_CHAIN* chain = parser_Identifier(&qualifier, 0x26);
    std::string name = lex_CurrentText();
    if (!util_IsValidIdentifier(name.c_str())) {
        err_Report(14);
        return;
    }
    lex_SkipToken(headerFlags);
    if (lex_CurrentToken(headerFlags) == '.') {
        err_Report(90);
        lex_SkipToken(headerFlags);
    }

    SYMBOL* existing = chain ? chain->sym : nullptr;
    bool blocked = false;   // a symbol that is no define stays
    if (existing && existing->cls != SYMBOL_CLASS_DEFINE) {
        if (existing->state & SYM_STATE_OVERRIDABLE) {
            err_ReportWarning(39, name.c_str(), ERR_FLAG_COMMA);
            // Taking the symbol out of the hash frees the name for the define; it is then treated
            // as if nothing had existed.
            sym_Unhash(existing);
            existing = nullptr;
        } else {
            reportWithName(4, name);
            blocked = true;
        }
    }

    DEF_FLAG flags = DEF_FLAG_PARENS;
    // A "?" behind a #macro name drops the demand for parentheses, which allows calls in the style
    // of a statement.
    if (isMacro && lex_CurrentToken(headerFlags) == '?') {
        lex_SkipToken(LEX_FLAG_NOMACRO);
        flags &= ~DEF_FLAG_PARENS;
    }

    bool emptyParens = false;
    bool discard = false;   // defective list: read the body, define nothing
    bool tooMany = false;
    int64_t count = 0;
    MACRO_PARAM* first = nullptr;
    MACRO_PARAM* last = nullptr;
    if (lex_CurrentToken(headerFlags) == '(') {
        lex_SkipToken(PP_LEX_PARAM);
        if (lex_CurrentToken(PP_LEX_PARAM) == ')') {
            emptyParens = true;
            lex_SkipToken(PP_LEX_RAWNOBLANKS);
        } else {
            for (;;) {
                int64_t id = lex_CurrentToken(PP_LEX_PARAM);
                std::string pname;
                bool isName = isNameClass(lex_CurrentClass(PP_LEX_PARAM));
                if (isName) {
                    pname = lex_CurrentText();
                } else {
                    err_Report(14);
                    // A made-up name takes the place of the bad one, so the rest of the list can
                    // be read and counted.
                    pname = sym_NewLabelName();
                }
                if (count + 1 >= DEF_MAXPARAMS) {
                    err_Report(79);
                    parser_SkipUntil(')', true, PP_LEX_RAW, false);
                    discard = tooMany = true;
                    break;
                }
                // A duplicate name gives null and last stays where it was, so the list remains
                // properly linked for freeing. The body is still read, but nothing is defined.
                MACRO_PARAM* p = def_AddMacroParam(last, pname.c_str());
                if (!p) {
                    err_Report(4);
                    discard = true;
                } else {
                    if (!first) first = p;
                    last = p;
                }
                // A bad token that is itself a separator or an end stays current, because the
                // tests below have to see it.
                if (isName || (id != ')' && id != ',' && id != TOKEN_EOL && id != TOKEN_EOF))
                    lex_SkipToken(PP_LEX_PARAM);
                ++count;
                if (lex_CurrentToken(PP_LEX_PARAM) == ',') {
                    lex_SkipToken(PP_LEX_PARAM);
                    continue;
                }
                if (pp_CheckVariadic()) flags |= DEF_FLAG_VARIADIC;
                break;
            }
            if (!tooMany) {
                if (lex_CurrentToken(PP_LEX_RAW) == ')') {
                    lex_SkipToken(PP_LEX_RAWNOBLANKS);
                } else {
                    err_Report(7);
                    parser_SkipUntil(')', true, PP_LEX_RAW, false);
                }
            }
        }
    } else if (!isMacro && lex_CurrentToken(headerFlags) == TOKEN_BLANKS) {
        lex_SkipToken(PP_LEX_RAWNOBLANKS);
    }

    // Without parameters the rest is plain text, stored as one string instead of a list of body
    // items.
    if (count == 0 && !discard) {
        pp_StoreTextDefine(existing, name, emptyParens, isMacro, flags);
        return;
    }
    if (blocked) {
        def_FreeParamList(first);
        return;
    }
    // The body is read for a defective list too; otherwise its lines would be taken for ordinary
    // source.
    MACRO_TOKEN* body = pp_ReadMacroBody(count, first, isMacro);
    if (existing) {
        // a define is never redefined with parameters, identical or not
        reportWithName(4, name);
        discard = true;
    }
    // On success the define owns both lists. On failure they are still owned here and freed below.
    if (!discard && def_AddMacro(name.c_str(), body, count, first, flags)) return;
    if (!discard) reportWithName(4, name);
    def_FreeTokenList(body);
    def_FreeParamList(first);
}

void pp_StoreTextDefine(SYMBOL* existing, const std::string& name, bool emptyParens, bool isMacro, DEF_FLAG flags) {
    const bool wide = lex_IsUnicode();
    std::string text;
    std::u32string wtext;
    // The text is read before the checks, so the line or the macro body is consumed even when
    // nothing gets defined.
    if (wide) wtext = pp_RestOfLineWideText(isMacro);
    else text = pp_RestOfLineText(isMacro);

    // a symbol that is no define was reported already
    if (existing && existing->cls != SYMBOL_CLASS_DEFINE) return;
    if (!existing) {
        SYMBOL* sym = wide ? def_AddWideText(name.c_str(), wtext.c_str(), static_cast<int64_t>(wtext.size()),
                                             emptyParens, nullptr, flags)
                           : def_AddText(name.c_str(), text.c_str(), static_cast<int64_t>(text.size()), emptyParens,
                                         nullptr, flags);
        if (!sym) reportWithName(4, name);
        return;
    }
    const SYM_DEFINEPART& def = existing->def;
    bool same = false;
    // Repeating a define with the same text is accepted silently and keeps the old symbol. One
    // with parameters or a computed value does not compare equal, nor does one stored in the other
    // width.
    if (def.paramcount == 0 && !def.valueCb) {
        if (wide && existing->dtype == DTYPE_BASE_WSTRING)
            same = std::u32string(def.wtext ? def.wtext : U"", static_cast<size_t>(def.textlen)) == wtext;
        else if (!wide && existing->dtype == DTYPE_BASE_ZSTRING)
            same = std::string(def.text ? def.text : "", static_cast<size_t>(def.textlen)) == text;
    }
    if (!same) reportWithName(4, name);
}

// Splits a body into items: names of parameters become references by index, the rest becomes text.
// It has to run before another parameter list is begun, since the names are looked up in the table
// of the list built last. The result is null for an empty body.
MACRO_TOKEN* pp_ReadMacroBody(int64_t paramCount, MACRO_PARAM* firstParam, bool isMacro) {
    (void)firstParam;   // the parameter-name table holds exactly this list
    const bool wide = lex_IsUnicode();
    MACRO_TOKEN* first = nullptr;
    MACRO_TOKEN* last = nullptr;
    auto add = [&](int64_t kind) {
        last = def_AddMacroToken(last, kind);
        if (!first) first = last;
        return last;
    };
    auto addText = [&](const std::string& text) { add(MACRO_TOKEN_TEXT)->text = util_ZStrDup(text.c_str()); };

    int64_t nesting = 0;
    bool stringize = false;
    for (;;) {
        int64_t id = lex_CurrentToken(PP_LEX_RAW);
        const LEX_TOKEN* t = lexCtx->head;
        if (pp_IsBlankToken(t)) {
            // Blanks and line ends in front of the first item are dropped, so a body does not
            // start with them.
            if (first) addText(" ");
        } else if (id == TOKEN_EOL) {
            if (!isMacro) break;
            if (first) addText("\n");
        } else if (id == TOKEN_EOF) {
            if (isMacro) err_Report(134);
            break;
        } else if (id == TOKEN_COMMENT || id == TOKEN_REM) {
            if (!isMacro) break;
            // Stops in front of the line end, which the next round turns into a line break of the
            // body.
            while (lex_CurrentToken(PP_LEX_RAWNOCONT) != TOKEN_EOL && lexCtx->head->id != TOKEN_EOF)
                lex_SkipToken(PP_LEX_RAWNOCONT);
            continue;
        } else if (id == '#') {
            int64_t next = lex_LookAhead(1, PP_LEX_DIRLOOKAHEAD);
            // "##" adds nothing, so its neighbours touch: with the body x##a and the argument 1
            // for a, the expansion is x1.
            if (next == '#') {
                lex_SkipToken(PP_LEX_RAW);
                lex_SkipToken(PP_LEX_RAWNOCONT);
                continue;
            }
            if (isMacro && next == PP_DIR_MACRO) {
                // An inner #macro is kept as text. Its "#" is stored here and its name in the next
                // round, and the count makes the matching #endmacro belong to the inner one.
                ++nesting;
                addText("#");
            } else if (isMacro && next == PP_DIR_ENDMACRO) {
                if (nesting == 0) {
                    lex_SkipToken(PP_LEX_RAW);
                    lex_SkipToken(PP_LEX_PLAIN);
                    return pp_TrimMacroBody(first, last);
                }
                --nesting;
                addText("#");
            } else if (next == TOKEN_ID) {
                // The "#" is held back until the next name is known. Before a parameter it asks
                // for the quoted form; before another name it is put back into the text.
                lex_SkipToken(PP_LEX_RAW);
                stringize = true;
                continue;
            } else {
                addText("#");
            }
        } else if (isNameClass(t->cls)) {
            std::string upper = t->text;
            // The table holds upper-cased names, so the lookup ignores case; the text itself is
            // stored as it was written.
            util_UCaseCopy(upper.data(), upper.data());
            MACRO_PARAM* p = paramCount > 0 ? def_FindParamName(upper.c_str()) : nullptr;
            if (p) {
                add(stringize ? MACRO_TOKEN_STRINGIZE : MACRO_TOKEN_PARAM)->index = p->index;
            } else {
                addText((stringize ? "#" : "") + std::string(t->text));
            }
            stringize = false;
        } else if (t->cls == TOKEN_CLASS_STRING) {
            if (wide) {
                // In a Unicode source literals are kept wide, so that characters without an 8-bit
                // form survive until the expansion.
                std::u32string source = t->dtype == DTYPE_BASE_WSTRING ? std::u32string(t->textW) : widen(t->text);
                add(MACRO_TOKEN_WTEXT)->wtext = util_WStrDup(source.c_str());
            } else {
                addText(t->text);
            }
        } else {
            addText(t->text);
        }
        lex_SkipToken(PP_LEX_RAW);
    }
    return first;
}

MACRO_TOKEN* pp_TrimMacroBody(MACRO_TOKEN* first, MACRO_TOKEN* last) {
    // Blanks and line breaks are stored as items of their own, so the first character is enough to
    // recognise them. The items "x", a line break and a blank are cut down to "x".
    while (last && last->kind == MACRO_TOKEN_TEXT && last->text &&
           (last->text[0] == '\t' || last->text[0] == '\n' || last->text[0] == ' ')) {
        // The head itself is about to go, so the list is empty and first must not be returned any
        // more.
        if (last == first) {
            def_DeleteMacroToken(last);
            return nullptr;
        }
        last = def_DeleteMacroToken(last);
    }
    return last ? first : nullptr;
}

// ---- expansion ---------------------------------------------------------------------------------------

bool pp_ExpandDefine(SYMBOL* define, SYMBOL* beingExpanded) {
    if (isBeingExpanded(define, beingExpanded)) {
        err_Report(89);
        skipStatementChars();
        lexCtx->currChar = -1;
        return true;
    }
    // The mark is taken before the arguments are read, so pushExpansion can tell the texts that
    // held the name from those made while reading. Nested expansions add their own marks and
    // remove them in reverse order.
    activeMarks.push_back(currentExpansions().size());
    bool result = lex_IsUnicode() ? pp_ExpandMacroWideText(define) : pp_ExpandMacroText(define);
    activeMarks.pop_back();
    // A define already entered is kept, so macroExpanding stays with the outer expansion; the ones
    // inside it are tracked by the stack.
    if (lexCtx->macroLeft > 0 && !lexCtx->macroExpanding) lexCtx->macroExpanding = define;
    // No character is kept as current, so scanning goes on with the pushed text.
    lexCtx->currChar = -1;
    return result;
}

bool pp_ExpandMacroText(SYMBOL* define) { return expandText<std::string>(define); }

bool pp_ExpandMacroWideText(SYMBOL* define) { return expandText<std::u32string>(define); }

int64_t pp_LoadMacroArgs(SYMBOL* define) { return loadMacroArgs<std::string>(define); }

int64_t pp_LoadMacroArgsWide(SYMBOL* define) { return loadMacroArgs<std::u32string>(define); }

void pp_ExpansionError(SYMBOL* define, int64_t number) {
    std::string detail = "expanding: ";
    if (define && define->name) detail += define->name;
    err_ReportEx(number, detail.c_str(), 0, ERR_FLAG_COMMA);
}

bool pp_CheckMacroUsable(SYMBOL* define) {
    // In a skipped block the macro passes, so code meant for another backend can be left out by
    // conditions without causing the error.
    if ((define->def.flags & DEF_FLAG_NOCBACKEND) && core_BackendIsC() &&
        !ppCtx.skipping) {
        err_Report(286);
        return false;
    }
    return true;
}

bool pp_ExpandMacro(SYMBOL* define, SYMBOL* beingExpanded) { return pp_ExpandDefine(define, beingExpanded); }
