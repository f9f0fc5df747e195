// Comments ("'" and REM) and the meta-commands that a comment starting with
// "$" carries: $DYNAMIC, $STATIC, $INCLUDE and $LANG.
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/module.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"

namespace {

// The comment's text is read as raw text: no line continuation, no macro
// expansion, no number after ".", no block comment.
constexpr int64_t RAW_FLAGS = LEX_FLAG_NOLINECONT | LEX_FLAG_NOMACRO | LEX_FLAG_NODOTNUMBER | LEX_FLAG_NOSLASHCOMMENT;

bool ppOutput() { return coreEnv.ppFileNum > 0; }

bool haveMetaCommands() { return (coreEnv.dialectFeatures & DIALECT_FEAT_METACMD) != 0; }

// $INCLUDE [ONCE]: 'file' or "file".
void includeMeta() {
    lex_SkipToken(RAW_FLAGS);
    bool once = lex_MatchWord("ONCE", RAW_FLAGS);
    if (!lex_Match(TOKEN_STMTSEP, RAW_FLAGS)) {
        err_Report(17);
        return;
    }
    std::string name;
    int64_t cls = lex_CurrentClass(RAW_FLAGS);
    if (cls == TOKEN_CLASS_STRING) {
        name = lex_CurrentText();
        lex_SkipToken(RAW_FLAGS);
    } else if (lex_CurrentToken(RAW_FLAGS) == TOKEN_COMMENT) {
        lex_SkipToken(RAW_FLAGS);
        lex_ReadRawUntil('\'', &name, false);
        if (lex_CurrentToken(RAW_FLAGS) != '\'') {
            err_Report(17);
            return;
        }
    } else {
        err_Report(17);
        return;
    }
    core_IncludeFile(name, once);
}

// $LANG: "dialect".
void langMeta() {
    lex_SkipToken(RAW_FLAGS);
    if (!lex_Match(TOKEN_STMTSEP, RAW_FLAGS)) {
        err_Report(203);
        return;
    }
    if (lex_CurrentClass(RAW_FLAGS) != TOKEN_CLASS_STRING) {
        err_Report(17);
        return;
    }
    std::string text = lex_CurrentText();
    int64_t dialect = core_FindDialect(text);
    if (dialect < 0) {
        err_Report(279);
        return;
    }
    lex_SkipToken(RAW_FLAGS);
    if (ppOutput()) lex_PpOutText(("'$lang: \"" + core_GetDialectName(dialect) + "\"").c_str());
    core_ChangeOptionInSource(CORE_OPT_LANG, dialect);
}

}  // namespace

namespace {

bool atComment(int64_t flags) {
    int64_t id = lex_CurrentToken(flags);
    if (id != TOKEN_COMMENT && id != TOKEN_REM) return false;
    // in qb a REM with a type suffix is a name
    return !(id == TOKEN_REM && core_GetOption(CORE_OPT_LANG) == DIALECT_QB && lex_CurrentTokenRecord()->suffix != 0);
}

// With the current token on a comment start: the comment up to the end of
// the line, as raw text; meta: a "$" after the start runs a meta-command.
void skipComment(bool meta) {
    LEX_CONTEXT* ctx = lexCtx;
    ++ctx->directiveDepth;
    lex_SkipToken(RAW_FLAGS);
    if (meta && lex_CurrentToken(RAW_FLAGS) == '$') {
        lex_SkipToken(RAW_FLAGS);
        parser_MetaCommand();
    }
    if (lex_CurrentToken(RAW_FLAGS) != TOKEN_EOL && lex_CurrentToken(RAW_FLAGS) != TOKEN_EOF) lex_SkipLine();
    --ctx->directiveDepth;
}

}  // namespace

bool parser_Comment(int64_t flags) {
    if (!atComment(flags)) return false;
    skipComment(true);
    return true;
}

bool parser_SkipCommentText(int64_t flags) {
    if (!atComment(flags)) return false;
    skipComment(false);
    return true;
}

void parser_MetaCommand() {
    int64_t cls = lex_CurrentClass(RAW_FLAGS);
    if (!parser_IsNameClass(cls)) return;
    std::string word = parser_UpperText();
    bool classic = word == "DYNAMIC" || word == "STATIC" || word == "INCLUDE";
    if (classic && !haveMetaCommands()) {
        err_ReportNotInDialect(DIALECT_FEAT_METACMD, 146, nullptr);
        return;
    }
    if (word == "DYNAMIC" || word == "STATIC") {
        coreEnv.optDynamic = word == "DYNAMIC";
        lex_SkipToken(RAW_FLAGS);
        if (ppOutput()) lex_PpOutText(coreEnv.optDynamic ? "'$dynamic" : "'$static");
    } else if (word == "INCLUDE") {
        includeMeta();
    } else if (word == "LANG") {
        langMeta();
    } else if (cls != TOKEN_CLASS_IDENTIFIER && haveMetaCommands()) {
        err_Report(17);
    }
}
