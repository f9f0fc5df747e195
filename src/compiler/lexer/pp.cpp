// Preprocessor core: the directive namespace, detection of a "#" that starts a
// line, dispatch, the directive tail, rest-of-line texts and the directives
// that need no part of their own.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/module.hpp"
#include "core/restart.hpp"
#include "core/util.hpp"
#include "lexer/pp_core.hpp"
#include "parser/parser.hpp"

// Turns a "#" at the start of a line into the run of one directive. pp_CheckLine tests the
// position, points the lexer at the keywords in ppCtx.dirNs and hands over to pp_Directive, which
// picks a handler by keyword id and finishes in pp_DirectiveTail, where the line has to end. The
// handlers here take operands from the lexer's current token and leave what they do not use to the
// tail. Free text, as for #print and #error, is collected token by token in restOfLine.
// pp_InitModule has to run first, because it fills the namespace that dispatch depends on.
PP_CONTEXT ppCtx;

namespace {

constexpr uint64_t kDirectiveBuckets = 26;
// Keyword id of TYPEOF.
constexpr int64_t kTokenTypeof = 377;
// State bit of a symbol that #undef may not remove.
constexpr SYM_STATE kStateNoUndef = 0x800000;

// pp_InitDirectives fills the third column with the keyword's symbol and pp_EndDirectives clears
// it; both loops stop at the null name, so that row stays last. A word has to be listed here to
// get its PP_DIR id, which is also how restOfLine recognises #macro and #endmacro inside a body.
PP_DIRECTIVE ppDirectives[] = {
    {"IF", PP_DIR_IF, nullptr},
    {"IFDEF", PP_DIR_IFDEF, nullptr},
    {"IFNDEF", PP_DIR_IFNDEF, nullptr},
    {"ELSE", PP_DIR_ELSE, nullptr},
    {"ELSEIF", PP_DIR_ELSEIF, nullptr},
    {"ELSEIFDEF", PP_DIR_ELSEIFDEF, nullptr},
    {"ELSEIFNDEF", PP_DIR_ELSEIFNDEF, nullptr},
    {"ENDIF", PP_DIR_ENDIF, nullptr},
    {"DEFINE", PP_DIR_DEFINE, nullptr},
    {"UNDEF", PP_DIR_UNDEF, nullptr},
    {"MACRO", PP_DIR_MACRO, nullptr},
    {"ENDMACRO", PP_DIR_ENDMACRO, nullptr},
    {"INCLUDE", PP_DIR_INCLUDE, nullptr},
    {"LIBPATH", PP_DIR_LIBPATH, nullptr},
    {"INCLIB", PP_DIR_INCLIB, nullptr},
    {"PRAGMA", PP_DIR_PRAGMA, nullptr},
    {"PRINT", PP_DIR_PRINT, nullptr},
    {"ERROR", PP_DIR_ERROR, nullptr},
    {"LINE", PP_DIR_LINE, nullptr},
    {"LANG", PP_DIR_LANG, nullptr},
    {"ASSERT", PP_DIR_ASSERT, nullptr},
    {"CMDLINE", PP_DIR_CMDLINE, nullptr},
    {"DUMP", PP_DIR_DUMP, nullptr},
    {"ODUMP", PP_DIR_ODUMP, nullptr},
    {"LOOKUP", PP_DIR_LOOKUP, nullptr},
    {nullptr, 0, nullptr},
};

bool directivesReady = false;

// Writes by size, so a zero byte does not cut the line short; the flush makes the line appear at
// once even when stdout is buffered.
void printToStdout(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Stays non-null, because pp_SetPrintOutput puts printToStdout back when it is given null;
// printDirective therefore calls it without a test.
PP_PRINT_OUTPUT printOutput = printToStdout;

bool ppOutput() { return coreEnv.ppFileNum > 0; }

bool isStringToken() { return lex_CurrentClass(0) == TOKEN_CLASS_STRING; }

// Skips a directive's operand; a line end or the end of the file stays, so
// the line still ends there.
void skipOperand() {
    int64_t id = lex_CurrentToken(0);
    if (id != TOKEN_EOL && id != TOKEN_EOF) lex_SkipToken(0);
}

// A raw read gives REM as a plain word of the text: only a token read with
// lookup (the first one of #print and #error) can be the keyword.
bool isCommentStart(const LEX_TOKEN* t) { return t->id == TOKEN_COMMENT || t->id == TOKEN_REM; }

// A wide string literal has its characters in textW; the text of other tokens is 8-bit and gets
// widened.
std::u32string tokenWideText(const LEX_TOKEN* t) {
    if (t->cls == TOKEN_CLASS_STRING && t->dtype == DTYPE_BASE_WSTRING) return t->textW;
    return tbuf_Widen(t->text);
}

// Integer text as the language reads it: decimal, or "&H", "&O", "&B" forms;
// a value above 2^62 stays there, so that no line number counted on from it
// wraps to a negative one.
int64_t integerTextValue(const std::string& text) {
    constexpr uint64_t kMax = uint64_t{1} << 62;
    uint64_t value = 0;
    size_t i = 0;
    unsigned base = 10;
    if (text.size() >= 2 && text[0] == '&') {
        // Clearing bit 0x20 makes the letter upper case, so "&h1F" and "&H1F" both give 31. With
        // any other character after "&" the digits start right there in base 8: "&17" gives 15.
        char k = static_cast<char>(text[1] & ~0x20);
        if (k == 'H') base = 16, i = 2;
        else if (k == 'O') base = 8, i = 2;
        else if (k == 'B') base = 2, i = 2;
        else base = 8, i = 1;
    }
    // Reading stops at the first character that is no digit of the base, so "12abc" gives 12 and
    // text without digits gives 0.
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else break;
        if (d >= base) break;
        // The limit is tested before the multiplication, so the product cannot overflow; once
        // value is kMax, further digits keep it there.
        value = value > (kMax - d) / base ? kMax : value * base + d;
    }
    return static_cast<int64_t>(value);
}

// Removes blanks and tabs at the two ends only; text made of nothing else gives an empty string. "
// -END " becomes "-end".
std::string lowerTrimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return util_LCase(text.substr(first, last - first + 1));
}

// The rest-of-line reader over 8-bit or wide text.
template <typename Str>
Str restOfLine(bool multiLine) {
    using Char = typename Str::value_type;
    Str buf;
    // The step through unsigned char keeps bytes above 127 from being sign-extended in the wide
    // version: 0xE9 becomes U+00E9, not U+FFFFFFE9.
    auto append8 = [&](const char* text) {
        for (const char* p = text; *p; ++p) buf += static_cast<Char>(static_cast<unsigned char>(*p));
    };
    // a literal's characters as written (its ESC bytes single again)
    auto appendToken = [&](const LEX_TOKEN* t) {
        const bool literal = t->cls == TOKEN_CLASS_STRING;
        if constexpr (sizeof(Char) == 1) {
            if (literal && t->dtype == DTYPE_BASE_WSTRING) buf += tbuf_Narrow(lex_LiteralTextW(t->textW));
            else if (literal) buf += lex_LiteralText(t->text);
            else buf += t->text;
        } else {
            buf += literal ? lex_LiteralTextW(tokenWideText(t)) : tokenWideText(t);
        }
    };
    auto trim = [&]() {
        if constexpr (sizeof(Char) == 1) pp_TrimTextEnd(buf);
        else pp_TrimWideTextEnd(buf);
    };

    // Counts the #macro bodies open inside the one being read, so that only the #endmacro met at 0
    // ends the text.
    int64_t nesting = 0;
    // True in the first pass only, the one place where TYPEOF is evaluated; later in the text it
    // is copied like any other word.
    bool first = true;
    for (;; first = false) {
        int64_t id = lex_CurrentToken(PP_LEX_RAW);
        const LEX_TOKEN* t = lexCtx->head;
        // Blanks before the first text are dropped, while a run inside keeps its width: "  a  b"
        // becomes "a  b".
        if (pp_IsBlankToken(t)) {
            // one blank for each blank or tab of the run
            if (!buf.empty()) buf.append(static_cast<size_t>(t->length), static_cast<Char>(' '));
            lex_SkipToken(PP_LEX_RAW);
        } else if (id == TOKEN_EOL) {
            // For a single line the line end stays current, where pp_DirectiveTail expects it. In
            // a body it becomes a newline, except before the first text, where it is dropped.
            if (!multiLine) break;
            if (!buf.empty()) buf += static_cast<Char>('\n');
            lex_SkipToken(PP_LEX_RAW);
        } else if (id == TOKEN_EOF) {
            // The end of the file is a normal end for a single line, but in a body it means
            // #endmacro never came; the text read so far is still returned.
            if (multiLine) err_Report(134);
            break;
        } else if (isCommentStart(t)) {
            // A single line leaves the comment current for parser_Comment in the tail. In a body
            // the comment is passed over up to its line end, which the next pass handles like any
            // other.
            if (!multiLine) break;
            while (lex_CurrentToken(PP_LEX_RAWNOCONT) != TOKEN_EOL && lexCtx->head->id != TOKEN_EOF)
                lex_SkipToken(PP_LEX_RAWNOCONT);
        } else if (id == '#') {
            // Looks one token past the "#" without consuming it, in a mode whose result can be
            // compared with the PP_DIR ids.
            int64_t next = lex_LookAhead(1, PP_LEX_DIRLOOKAHEAD);
            if (next == '#') {
                lex_SkipToken(PP_LEX_RAW);
                lex_SkipToken(PP_LEX_RAWNOCONT);
                // A "##" directly before the token "_" is left out, so only "_" reaches the text;
                // before other tokens it is kept, as in "a##b".
                if (std::strcmp(lexCtx->head->text, "_") != 0) append8("##");
                // the token now current is appended by the next pass
            } else if (multiLine && next == PP_DIR_MACRO) {
                // Only the "#" is added here; the directive word follows as an ordinary token in
                // the next pass, so an inner definition stays whole in the text.
                ++nesting;
                append8("#");
                lex_SkipToken(PP_LEX_RAW);
            } else if (multiLine && next == PP_DIR_ENDMACRO) {
                // This #endmacro closes the body being read: its two tokens are consumed but not
                // added, and the blanks and newlines before it are trimmed.
                if (nesting == 0) {
                    lex_SkipToken(PP_LEX_RAW);
                    lex_SkipToken(PP_LEX_PLAIN);
                    trim();
                    break;
                }
                --nesting;
                append8("#");
                lex_SkipToken(PP_LEX_RAW);
            } else {
                append8("#");
                lex_SkipToken(PP_LEX_RAW);
            }
        } else if (first && id == kTokenTypeof) {
            // pp_TypeOfText consumes the operand with its ")". Reading ends there, so whatever
            // follows on the line is left to the tail.
            append8(pp_TypeOfText().c_str());
            break;
        } else {
            appendToken(t);
            lex_SkipToken(PP_LEX_RAW);
        }
    }
    return buf;
}

// Stops at one character: "a \t\n" becomes "a", text of three blanks keeps its first one, and
// empty text stays empty.
template <typename Str>
void trimEnd(Str& text) {
    size_t n = text.size();
    while (n > 1) {
        auto c = text[n - 1];
        if (c != ' ' && c != '\t' && c != '\n') break;
        --n;
    }
    text.resize(n);
}

// #print and #error: the text and what to do with it.
void printDirective() { printOutput(pp_RestOfLineText(false) + "\n"); }

// The rest of the line is itself the message, so -1 is passed in place of an error number.
void errorDirective() {
    std::string text = pp_RestOfLineText(false);
    err_ReportEx(-1, text.c_str(), 0, 0);
    ++coreEnv.stmtCount;
}

}  // namespace

void pp_SetPrintOutput(PP_PRINT_OUTPUT output) { printOutput = output ? output : printToStdout; }

// ---- start and end -------------------------------------------------------------------

void pp_InitDirectives() {
    SYMBOL& ns = ppCtx.dirNs;
    // Zeroed first, so that nothing from the module before stays in the namespace.
    std::memset(&ns, 0, sizeof ns);
    ns.cls = SYMBOL_CLASS_NAMESPACE;
    ns.scope = 0;
    ns.ns.members.owner = &ns;
    ns.ns.memberhash.owner = &ns;
    hash_Init(&ns.ns.memberhash.tb, kDirectiveBuckets, false);
    ns.ns.nsext = static_cast<SYM_NSEXT*>(list_NewNode(&symCtx.nsextPool));
    std::memset(ns.ns.nsext, 0, sizeof(SYM_NSEXT));
    // Set before the first keyword is added, so that pp_EndDirectives also cleans up after a loop
    // that stopped early.
    directivesReady = true;
    for (PP_DIRECTIVE* row = ppDirectives; row->name; ++row) {
        row->sym = sym_AddKeyword(row->name, row->id, TOKEN_CLASS_KEYWORD, &ns.ns.memberhash, DTYPE_INVALID, 0);
        // The rows after a failed one keep a null symbol, which pp_EndDirectives skips.
        if (!row->sym) return;
    }
}

void pp_EndDirectives() {
    if (!directivesReady) return;
    // The symbols are freed while the hash table they were entered in still exists; hash_End comes
    // later. The pointers are cleared because the static rows are used again for the next module,
    // where a stale one could be freed twice.
    for (PP_DIRECTIVE* row = ppDirectives; row->name; ++row) {
        if (row->sym) sym_FreeSymbol(row->sym);
        row->sym = nullptr;
    }
    SYMBOL& ns = ppCtx.dirNs;
    list_DeleteNode(&symCtx.nsextPool, ns.ns.nsext);
    ns.ns.nsext = nullptr;
    hash_End(&ns.ns.memberhash.tb);
    directivesReady = false;
}

namespace {

// Between pp_InitModule and pp_EndModule.
bool moduleStarted = false;

}  // namespace

// A second call without pp_EndModule in between does nothing. Clearing skipping keeps a module
// from starting inside a skipped branch left over from the one before.
void pp_InitModule() {
    if (moduleStarted) return;
    moduleStarted = true;
    pp_InitDirectives();
    pp_CondInit();
    ppCtx.skipping = false;
    pp_MacroArgsInit();
    pp_PragmaInit();
}

// Does nothing unless a module was started, so repeated calls are harmless. The directive
// keywords, set up first, go last.
void pp_EndModule() {
    if (!moduleStarted) return;
    moduleStarted = false;
    pp_PragmaEnd();
    pp_CondEnd();
    pp_MacroArgsEnd();
    pp_EndDirectives();
}

void pp_Init() { pp_InitModule(); }
void pp_End() { pp_EndModule(); }
void pp_Check() { pp_CheckLine(); }

// ---- detection and dispatch --------------------------------------------------------------

void pp_CheckLine() {
    LEX_CONTEXT* ctx = lexCtx;
    if (!ctx || ctx->head->id != '#') return;
    // Above 0 while a directive of this context runs, so a "#" met among its operands does not
    // start another one.
    if (ctx->directiveDepth != 0) return;
    if (ctx->prevTokenId != TOKEN_EOL && ctx->prevTokenId != -1) return;
    ++ctx->directiveDepth;
    // Has to be set before the skip, because the word after the "#" is looked up in this
    // namespace.
    ctx->keywordNs = &ppCtx.dirNs;
    lex_SkipToken(PP_LEX_DIRWORD);
    pp_Directive();
    // Uses ctx and not lexCtx, so the count drops in the context where it was raised, even if
    // lexCtx has changed meanwhile.
    --ctx->directiveDepth;
}

// The handlers of the #if family get the directive word still current; the others start on the
// token after it. #define, #macro and #undef have that token read in PP_LEX_NAME mode. The error
// case also goes through the tail.
void pp_Directive() {
    int64_t id = lex_CurrentToken(PP_LEX_DIRWORD);
    switch (id) {
        case PP_DIR_IF:
        case PP_DIR_IFDEF:
        case PP_DIR_IFNDEF: pp_IfDirective(); break;
        case PP_DIR_ELSE:
        case PP_DIR_ELSEIF:
        case PP_DIR_ELSEIFDEF:
        case PP_DIR_ELSEIFNDEF: pp_ElseDirective(); break;
        case PP_DIR_ENDIF: pp_EndIf(); break;
        case PP_DIR_DEFINE:
            lex_SkipToken(PP_LEX_NAME);
            pp_DefineDirective(false);
            break;
        case PP_DIR_MACRO:
            lex_SkipToken(PP_LEX_NAME);
            pp_DefineDirective(true);
            break;
        case PP_DIR_UNDEF:
            lex_SkipToken(PP_LEX_NAME);
            pp_UndefDirective();
            break;
        case PP_DIR_INCLUDE:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            pp_Include();
            break;
        case PP_DIR_INCLIB:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            pp_IncLib();
            break;
        case PP_DIR_LIBPATH:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            pp_LibPath();
            break;
        case PP_DIR_PRAGMA:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            pp_Pragma();
            break;
        case PP_DIR_PRINT:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            printDirective();
            break;
        case PP_DIR_ERROR:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            errorDirective();
            break;
        case PP_DIR_LINE:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            pp_LineDirective();
            break;
        case PP_DIR_LANG:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            pp_Lang();
            break;
        case PP_DIR_ASSERT:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            pp_Assert();
            break;
        case PP_DIR_CMDLINE:
            lex_SkipToken(PP_LEX_SUFFIXCHECK);
            pp_CmdlineDirective();
            break;
        default:
            // not a directive word, #endmacro outside a body, DUMP, ODUMP, LOOKUP
            err_Report(17);
            break;
    }
    pp_DirectiveTail();
}

void pp_DirectiveDebugComment() {
    // Applies only to the file at include depth 0. The collected source is emptied once used, so
    // that the next comment does not repeat this line.
    if (core_GetOption(CORE_OPT_DEBUGINFO) && coreEnv.includeDepth == 0) {
        TEXTBUF_Z& source = lexCtx->stmtSource;
        if (AST_NODE* comment = ast_NewComment(source.data ? source.data : "")) ast_AddStatement(comment);
        tbuf_ZSetLen(&source, 0);
    }
}

void pp_DirectiveTail() {
    parser_Comment(0);
    pp_DirectiveDebugComment();
    int64_t id = lex_CurrentToken(0);
    if (id == TOKEN_EOL || id == TOKEN_EOF) return;
    // Reached when a handler left something over, such as the "B" in "#undef A B"; it is skipped
    // so that reading resumes at the line end.
    err_Report(3);
    parser_SkipUntil(TOKEN_EOL, false, 0, false);
}

// ---- rest-of-line texts ------------------------------------------------------------------------

std::string pp_RestOfLineText(bool multiLine) { return restOfLine<std::string>(multiLine); }

std::u32string pp_RestOfLineWideText(bool multiLine) { return restOfLine<std::u32string>(multiLine); }

void pp_TrimTextEnd(std::string& text) { trimEnd(text); }

void pp_TrimWideTextEnd(std::u32string& text) { trimEnd(text); }

// Expects TYPEOF itself to be current. A missing parenthesis is reported but does not stop the
// work: without "(" the operand is read from where the input stands, and without ")" the input is
// skipped to the next one.
std::string pp_TypeOfText() {
    lex_SkipToken(PP_LEX_SUFFIXCHECK);
    if (lex_CurrentToken(0) == '(') lex_SkipToken(0);
    else err_Report(6);
    PARSER_TYPEDESC desc;
    parser_TypeOfOperand(desc);
    std::string text = sym_TypeToText(desc.dtype, desc.subtype, desc.length, desc.fixedLen);
    if (lex_CurrentToken(0) == ')') {
        lex_SkipToken(0);
    } else {
        err_Report(7);
        parser_SkipUntil(')', false, 0, false);
    }
    return util_UCase(std::move(text));
}

// ---- directives --------------------------------------------------------------------------------

void pp_UndefDirective() {
    SYMBOL* qualifier = nullptr;
    SYM_CHAIN* chain = parser_Identifier(&qualifier, 0);
    SYMBOL* sym = chain ? chain->sym : nullptr;
    // A name without a symbol is no error here; its token is just skipped at the end.
    if (sym) {
        // A procedure's or a scope block's locals sit in the global table too,
        // with a scope level above 0.
        bool inner = (sym->attrib & SYM_ATTR_LOCAL) && sym->scope != 0;
        // Only a symbol of the global table at scope level 0 may go; one that carries the
        // kStateNoUndef bit is refused with an error of its own.
        if (sym->hashtb != &symCtx.globalNs.ns.memberhash || inner) {
            err_Report(123);
        } else if (sym->state & kStateNoUndef) {
            err_Report(177);
        } else {
            if (ppOutput() && sym->cls != SYMBOL_CLASS_DEFINE)
                lex_PpOutText(("#undef " + lex_CurrentText()).c_str());
            sym_Unhash(sym);
        }
    }
    skipOperand();
}

void pp_Include() {
    bool once = lex_MatchWord("ONCE", 0);
    if (!isStringToken()) {
        err_Report(17);
        skipOperand();
        return;
    }
    std::string name = lex_CurrentText();
    // The name is copied and its token passed before the file is included, so this line continues
    // behind the operand afterwards.
    lex_SkipToken(0);
    core_IncludeFile(name, once);
}

namespace {

// Shared by #inclib and #libpath, with word as the spelling for the output. The echo needs the
// literal's source form from lexCtx->head, so it has to come before the skip.
void libDirective(const char* word, void (*add)(const char*)) {
    if (!isStringToken()) {
        err_Report(17);
        skipOperand();
        return;
    }
    std::string text = lex_CurrentText();
    if (ppOutput()) lex_PpOutText((std::string(word) + " " + lex_StringLiteralSource(lexCtx->head->id)).c_str());
    add(text.c_str());
    lex_SkipToken(0);
}

}  // namespace

void pp_IncLib() { libDirective("#inclib", core_AddLibrary); }

void pp_LibPath() { libDirective("#libpath", core_AddLibPath); }

void pp_LineDirective() {
    if (lex_CurrentClass(0) != TOKEN_CLASS_NUMBER) {
        err_Report(17);
        parser_SkipUntil(TOKEN_EOL, false, 0, false);
        return;
    }
    int64_t line = integerTextValue(lex_CurrentText());
    LEX_CONTEXT* ctx = lexCtx;
    lex_SkipToken(0);
    // Set after the number is passed and before a file name is looked for; without a name only the
    // line number changes.
    ctx->line = line;
    if (isStringToken()) {
        core_SetCurrentFileName(lex_CurrentText());
        lex_SkipToken(0);
    }
}

void pp_Lang() {
    if (!isStringToken()) {
        err_Report(17);
        skipOperand();
        return;
    }
    int64_t dialect = core_FindDialect(lex_CurrentText());
    if (dialect < 0) {
        err_Report(279);
        skipOperand();
        return;
    }
    // The output gets the name of the dialect that was found, not the word as typed.
    if (ppOutput()) lex_PpOutText(("#lang \"" + core_GetDialectName(dialect) + "\"").c_str());
    core_ChangeOptionInSource(CORE_OPT_LANG, dialect);
    lex_SkipToken(0);
}

void pp_CmdlineDirective() {
    constexpr int64_t both = CORE_RESTART_MODULE | CORE_RESTART_FULL;
    // Once code has been seen the line is dropped with a warning, before its operand is even
    // checked.
    if (parserCtx.codeSeen) {
        err_ReportWarning(46);
        skipOperand();
        return;
    }
    if (!isStringToken()) {
        err_Report(17);
        skipOperand();
        return;
    }
    std::string text = lex_CurrentText();
    // Echoed before the checks below, so a line they refuse still reaches the output.
    if (ppOutput()) lex_PpOutText(("#cmdline \"" + text + "\"").c_str());
    if (coreEnv.scopeDepth > 0) {
        err_Report(coreEnv.currentProc != coreEnv.mainProc ? 61 : 96);
    } else if (coreEnv.moduleNumber != 1 || core_GetOption(CORE_OPT_NOCMDLINE)) {
        err_ReportWarning(46);
    } else if (coreEnv.restartServed & both) {
        // this compilation is the restart earlier #cmdline lines asked for
    } else {
        std::string word = lowerTrimmed(text);
        if (word == "-end") {
            // "-end" acts on what earlier #cmdline lines requested and does nothing when no
            // request is pending; "-restart" makes a full request itself and so commits in any
            // case.
            if (coreEnv.restartRequested & both) {
                core_CommitRestart(both);
                err_Hide();
            }
        } else if (word == "-restart") {
            core_RequestRestart(CORE_RESTART_FULL);
            core_CommitRestart(both);
            err_Hide();
        } else {
            // The trimmed lower-case copy serves only the two comparisons; the options are
            // processed from the text as written, so upper and lower case survive.
            core_ProcessCmdLineOptions(text);
        }
    }
    lex_SkipToken(0);
}
