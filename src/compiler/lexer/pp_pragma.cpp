// #pragma: settings changed from the source, saved and restored on stacks,
// include-once marks and reserved names.
#include <cstring>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/module.hpp"
#include "core/util.hpp"
#include "lexer/pp_core.hpp"
#include "parser/parser.hpp"

namespace {

constexpr int64_t kFlagsStacked =
    PP_PRAGMA_FLAG_STACK | PP_PRAGMA_FLAG_ASSIGN | PP_PRAGMA_FLAG_ECHO | PP_PRAGMA_FLAG_BOOL;

// The setting number of "private": procedures are public by default unless it is on.
constexpr int64_t kSettingProcPrivate = 1;

const PP_PRAGMA pragmaTable[PP_PRAGMA_COUNT] = {
    {"msbitfields", PP_PRAGMA_KIND_OPTION, CORE_OPT_MSBITFIELDS, kFlagsStacked},
    {"once", PP_PRAGMA_KIND_NONE, 0, PP_PRAGMA_FLAG_ACTION},
    {"constness", PP_PRAGMA_KIND_WARNFLAG, CORE_WARN_CONSTNESS, kFlagsStacked},
    {"reserve", PP_PRAGMA_KIND_NONE, 0, PP_PRAGMA_FLAG_ACTION},
    {"private", PP_PRAGMA_KIND_SETTING, kSettingProcPrivate, kFlagsStacked},
};
static_assert(kFlagsStacked == 27);

constexpr int64_t kPragmaOnce = 1;
constexpr int64_t kPragmaReserve = 3;

PP_PRAGMA_STACK pragmaStacks[PP_PRAGMA_COUNT];

bool ppOutput() { return coreEnv.ppFileNum > 0; }

int64_t findPragma(const std::string& name) {
    for (int64_t i = 0; i < PP_PRAGMA_COUNT; ++i)
        if (name == pragmaTable[i].name) return i;
    return -1;
}

// What push saves: the pragma's setting as it stands.
int64_t currentValue(const PP_PRAGMA& row) {
    switch (row.kind) {
        case PP_PRAGMA_KIND_OPTION: return core_GetOption(row.value);
        case PP_PRAGMA_KIND_WARNFLAG: return (core_GetOption(CORE_OPT_WARNFLAGS) & row.value) ? -1 : 0;
        case PP_PRAGMA_KIND_SETTING:
            if (row.value == kSettingProcPrivate) return coreEnv.optProcPublic ? 0 : -1;
            return 0;
        default: return 0;
    }
}

void applyValue(const PP_PRAGMA& row, int64_t v) {
    switch (row.kind) {
        case PP_PRAGMA_KIND_OPTION: core_ChangeOptionInSource(row.value, v); break;
        case PP_PRAGMA_KIND_WARNFLAG: {
            int64_t old = core_GetOption(CORE_OPT_WARNFLAGS);
            core_SetOption(CORE_OPT_WARNFLAGS, (row.value & v) | (~row.value & old));
            break;
        }
        case PP_PRAGMA_KIND_SETTING:
            if (row.value == kSettingProcPrivate) coreEnv.optProcPublic = v == 0;
            break;
        default: break;
    }
}

// A value after "=" or ",".
int64_t readValue(const PP_PRAGMA& row) {
    AST_NODE* tree = parser_Expression();
    int64_t v = parser_RequireConstant(tree, DTYPE_BASE_INTEGER);
    if (row.flags & PP_PRAGMA_FLAG_BOOL) v = v != 0 ? -1 : 0;
    return v;
}

bool isWord(const char* upperWord) {
    int64_t cls = lex_CurrentClass(0);
    if (cls != TOKEN_CLASS_IDENTIFIER && cls != TOKEN_CLASS_KEYWORD && cls != TOKEN_CLASS_QUIRKWORD) return false;
    return util_UCase(lex_CurrentText()) == upperWord;
}

// #pragma reserve copies its tokens to the "-pp" output as they are read.
void echoToken() {
    if (ppOutput()) lex_PpOutToken();
}

void skipEchoed(int64_t flags) {
    echoToken();
    lex_SkipToken(flags);
}

void skipLine() { parser_SkipUntil(TOKEN_EOL, false, 0, false); }

// The name of #pragma reserve; false when it was refused (reported).
bool reserveName(bool asmWord, bool externWord) {
    bool blank = lexCtx->head->blankBefore;
    SYMBOL* qualifier = nullptr;
    parser_Identifier(&qualifier, 0);
    if (qualifier && ppOutput()) {
        std::string prefix = sym_QualifiedName(qualifier) + (qualifier->name ? qualifier->name : "") + ".";
        lex_PpOutText(((blank ? " " : "") + prefix).c_str());
    }
    echoToken();
    std::string name = lex_CurrentText();
    if (!util_IsValidIdentifier(name.c_str())) {
        err_Report(14);
        return false;
    }
    if (asmWord && !parser_ReserveAsmWord(name.c_str())) {
        err_ReportEx(4, name.c_str(), 0, ERR_FLAG_COMMA);
        skipLine();
        return false;
    }
    if (externWord && !parser_ReserveGlobalName(name.c_str())) {
        err_ReportEx(4, name.c_str(), 0, ERR_FLAG_COMMA);
        skipLine();
        return false;
    }
    if (!asmWord && !externWord) {
        SYMBOL* ns = symCtx.currNs ? symCtx.currNs : &symCtx.globalNs;
        SYMBOL* sym = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, sym_OwnSymTb(ns), sym_OwnHashTb(ns),
                                    SYMBOL_CLASS_RESERVED, name.c_str(), nullptr, DTYPE_INVALID, nullptr,
                                    SYM_ATTR_LOCAL, 0);
        if (!sym) {
            err_ReportEx(4, name.c_str(), 0, ERR_FLAG_COMMA);
            skipLine();
            return false;
        }
    }
    lex_SkipToken(PP_LEX_SUFFIXCHECK);
    return true;
}

}  // namespace

void pp_PragmaInit() {
    for (PP_PRAGMA_STACK& s : pragmaStacks) s.count = 0;
}

void pp_PragmaEnd() {}

int64_t pp_PragmaStackCount(int64_t index) {
    return index >= 0 && index < PP_PRAGMA_COUNT ? pragmaStacks[index].count : 0;
}

void pp_PragmaPush(int64_t index, int64_t value) {
    PP_PRAGMA_STACK& s = pragmaStacks[index];
    if (s.count >= PP_PRAGMA_STACKSIZE) {
        err_Report(27);
        return;
    }
    s.values[s.count++] = value;
}

int64_t pp_PragmaPop(int64_t index) {
    PP_PRAGMA_STACK& s = pragmaStacks[index];
    if (s.count == 0) {
        err_Report(101);
        return 0;
    }
    return s.values[--s.count];
}

void pp_Pragma() {
    enum { PLAIN, PUSH, POP } form = PLAIN;
    std::string word = util_LCase(lex_CurrentText());
    if (word == "push" || word == "pop") {
        form = word == "push" ? PUSH : POP;
        lex_SkipToken(PP_LEX_SUFFIXCHECK);
        if (lex_CurrentToken(0) == '(') lex_SkipToken(0);
        else err_Report(6);
        word = util_LCase(lex_CurrentText());
    }

    int64_t index = findPragma(word);
    if (index < 0 || (form != PLAIN && !(pragmaTable[index].flags & PP_PRAGMA_FLAG_STACK))) {
        err_Report(17);
        if (form != PLAIN) parser_SkipUntil(')', true, 0, false);
        else skipLine();
        return;
    }
    const PP_PRAGMA& row = pragmaTable[index];
    lex_SkipToken(PP_LEX_SUFFIXCHECK);
    const bool echo = (row.flags & PP_PRAGMA_FLAG_ECHO) && ppOutput();

    int64_t v = -1;
    if (form == POP) {
        v = pp_PragmaPop(index);
        if (echo) lex_PpOutText(("#pragma pop(" + std::string(row.name) + ")").c_str());
    } else {
        if (form == PUSH) {
            pp_PragmaPush(index, currentValue(row));
            if (lex_CurrentToken(0) == ',') {
                lex_SkipToken(0);
                v = readValue(row);
            }
        } else if (lex_CurrentToken(0) == TOKEN_EQ) {
            if (!(row.flags & PP_PRAGMA_FLAG_ASSIGN)) {
                err_Report(17);
                skipLine();
                return;
            }
            lex_SkipToken(0);
            v = readValue(row);
        }
        if (echo) {
            std::string text = form == PUSH ? "#pragma push(" + std::string(row.name) + ", " + std::to_string(v) + ")"
                                            : "#pragma " + std::string(row.name) + " = " + std::to_string(v);
            lex_PpOutText(text.c_str());
        }
    }

    if (row.flags & PP_PRAGMA_FLAG_ACTION) {
        if (index == kPragmaOnce) core_MarkIncludeOnce();
        else if (index == kPragmaReserve) pp_PragmaReserve();
    } else if (row.flags & (PP_PRAGMA_FLAG_STACK | PP_PRAGMA_FLAG_ASSIGN)) {
        applyValue(row, v);
    }

    if (form != PLAIN) {
        if (lex_CurrentToken(0) == ')') {
            lex_SkipToken(0);
        } else {
            err_Report(7);
            parser_SkipUntil(')', true, 0, false);
        }
    }
}

void pp_PragmaReserve() {
    if (ppOutput()) lex_PpOutText("#pragma reserve");
    bool asmWord = false;
    bool externWord = false;
    if (lex_CurrentToken(0) == '(') {
        skipEchoed(0);
        for (;;) {
            bool isAsm = isWord("ASM");
            if (isAsm || isWord("EXTERN")) {
                std::string text = lex_CurrentText();
                if (coreEnv.scopeDepth > 0) {
                    err_ReportEx(coreEnv.currentProc != coreEnv.mainProc ? 61 : 96, text.c_str(), 0, ERR_FLAG_COMMA);
                    skipLine();
                    return;
                }
                bool& seen = isAsm ? asmWord : externWord;
                if (seen) {
                    err_ReportEx(17, text.c_str(), 0, ERR_FLAG_COMMA);
                    skipLine();
                    return;
                }
                seen = true;
                skipEchoed(PP_LEX_SUFFIXCHECK);
            } else if (lex_CurrentToken(0) == ',') {
                skipEchoed(0);
            } else if (lex_CurrentToken(0) == ')') {
                skipEchoed(0);
                break;
            } else {
                err_Report(7);
                parser_SkipUntil(')', true, 0, false);
                break;
            }
        }
    }
    reserveName(asmWord, externWord);
}
