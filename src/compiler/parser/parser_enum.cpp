// ENUM blocks: an enumeration type and its named integer constants, counted
// on from the previous member. The enum is a scope of its own and, unless
// EXPLICIT is written, its members are imported into the enclosing
// namespace; inside an EXTERN block an enum without EXPLICIT opens no scope.
// Names are kept whole, however long the lexer made them.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/tbuf.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_namespace.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

// A current namespace other than the global one counts as inside a namespace. checkPeriods and the
// keyword test in enumBody both rest on this.
bool inNamespace() { return symCtx.currNs != sym_GlobalNamespace(); }

void reportNamed(int64_t number, const std::string& name) { err_ReportEx(number, name.c_str(), 0, ERR_FLAG_COMMA); }

// Error 90 needs three things at once: a dialect that allows periods in names, a nonzero detail on
// the current token, and a current namespace that is not the global one. It reads the current
// token, so it must run before the name is skipped.
void checkPeriods() {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    if ((coreEnv.dialectFeatures & DIALECT_FEAT_PERIODS) && tok->detail > 0 && inNamespace()) err_Report(90);
}

// The optional "= constant" of a member; the running value it starts from.
void enumValue(const std::string& name, int64_t& value) {
    // Without an assignment operator value stays as the caller left it, so the member takes the
    // running count.
    if (!parser_MatchAssignOp()) return;
    AST_NODE* tree = parser_Expression();
    if (!tree) {
        reportNamed(11, name);
        parser_SkipUntil(',', false, 0, true);
        return;
    }
    // A value that is not a constant is error 11 and leaves value alone. After A = 5, a faulty B =
    // x still gives B the value 6, and the next member gets 7.
    if (ast_NodeClass(tree) != AST_CLASS_CONST) {
        reportNamed(11, name);
        ast_DeleteTree(tree);
        return;
    }
    // A constant of another class, or a pointer, draws only a warning. It is still converted to
    // INTEGER below and used.
    if (dtype_Info(ast_NodeDataType(tree)).cls != DTYPE_CLASS_INTEGER || dtype_IsPtr(ast_NodeDataType(tree)))
        err_ReportWarning(5, name.c_str(), ERR_FLAG_COMMA);
    value = ast_ConstToInt(tree, DTYPE_BASE_INTEGER);
}

// The outer loop takes one source line per turn and the inner one the members separated by commas
// on that line. It stops on END or at the end of input without consuming either, as
// parser_EnumDecl matches END ENUM itself.
void enumBody(SYMBOL* enm, int64_t attrib) {
    int64_t value = 0;
    for (;;) {
        while (lex_CurrentToken(0) != TOKEN_EOF && (parser_Comment(0) || parser_SkipBlankLines(0))) {
        }
        int64_t id = lex_CurrentToken(0);
        if (id == TOKEN_EOF || id == TOKEN_END) break;
        // A line may end in a comma: the next turn finds no name and leaves the loop without an
        // error. A line that starts with something other than a name leaves the same way and is
        // then caught by the end-of-line check, as error 3.
        for (;;) {
            int64_t cls = lex_CurrentClass(0);
            std::string name;
            if (cls == TOKEN_CLASS_IDENTIFIER) {
                checkPeriods();
                name = lex_CurrentText();
            } else if (cls == TOKEN_CLASS_QUIRKWORD) {
                // A keyword may name a member only inside a namespace and at scope depth 0.
                // Elsewhere it is error 4, and a temporary name stands in so that the value and
                // the members after it are still parsed.
                if (inNamespace() && coreEnv.scopeDepth == 0) {
                    name = lex_CurrentText();
                } else {
                    err_Report(4);
                    name = sym_NewTempName();
                }
            } else {
                break;
            }
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            enumValue(name, value);
            // A member that cannot be added is reported, but the count moves on all the same, so
            // the members after it keep their values.
            if (!sym_AddEnumConst(enm, name.c_str(), value, attrib)) reportNamed(4, name);
            // the count goes on past the largest value from the smallest one
            value = static_cast<int64_t>(static_cast<uint64_t>(value) + 1);
            if (!lex_Match(',', 0)) break;
        }
        parser_Comment(0);
        parser_BlockLineSource();
        id = lex_CurrentToken(0);
        if (id != TOKEN_EOL && id != TOKEN_STMTSEP && id != TOKEN_EOF) {
            err_Report(3);
            parser_SkipUntil(TOKEN_EOL, false, 0, false);
        }
    }
    if (enm->enm.elements == 0) err_Report(256);
}

}  // namespace

void parser_BlockLineSource() {
    if (!lexCtx) return;
    // The text of the line becomes a comment node only with debug information on and outside
    // include files.
    if (core_GetOption(CORE_OPT_DEBUGINFO) && coreEnv.includeDepth == 0 && lexCtx->stmtSource.data &&
        lexCtx->stmtSource.length > 0)
        ast_AddStatement(ast_NewComment(lexCtx->stmtSource.data));
    // The buffer is emptied even when nothing was emitted; otherwise the text of this line would
    // run into that of the next.
    tbuf_ZClear(&lexCtx->stmtSource);
}

// The result is true on every path, errors included, since the ENUM has been dealt with by then
// and the caller need not try it as another statement.
bool parser_EnumDecl(int64_t attrib) {
    if (!parser_CheckStmtAllowed(PARSER_STMT_DECL | PARSER_STMT_CODE)) {
        parser_SkipBlock(TOKEN_ENUM, -1, 0);
        return true;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    std::string name;
    int64_t cls = lex_CurrentClass(0);
    if (cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_QUIRKWORD) {
        checkPeriods();
        name = lex_CurrentText();
        lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
    }
    std::string alias = parser_AliasClause();
    bool isExplicit = lex_Match(TOKEN_EXPLICIT, LEX_FLAG_SUFFIXWARN);
    // In an EXTERN block a plain ENUM gets false here, which turns off the nesting and the import
    // below; EXPLICIT gives it a scope even there.
    bool ownScope = symCtx.externMode == 0 || isExplicit;
    const char* aliasText = alias.empty() ? nullptr : alias.c_str();
    // An ENUM without a name passes null, not an empty string.
    SYMBOL* enm = sym_AddEnum(name.empty() ? nullptr : name.c_str(), aliasText, attrib, ownScope);
    if (!enm) {
        reportNamed(4, name);
        // The second try uses a temporary name and drops the alias, so that the body can still be
        // parsed and checked after a name clash.
        enm = sym_AddEnum(sym_NewTempName().c_str(), nullptr, attrib, ownScope);
    }
    parser_Comment(0);
    parser_BlockLineSource();
    int64_t id = lex_CurrentToken(0);
    if (id != TOKEN_EOL && id != TOKEN_STMTSEP) {
        err_Report(17);
        parser_SkipUntil(TOKEN_EOL, false, 0, false);
    }
    if (!enm) {
        parser_SkipBlock(TOKEN_ENUM, -1, 0);
        return true;
    }
    if (ownScope) sym_NestEnter(enm, false);
    enumBody(enm, attrib);
    if (ownScope) sym_NestLeave(false);
    // The matches run in order: ENUM is tried only once END has been consumed. A body cut off by
    // the end of input also ends here, as error 74.
    if (!lex_Match(TOKEN_END, LEX_FLAG_SUFFIXWARN) || !lex_Match(TOKEN_ENUM, LEX_FLAG_SUFFIXWARN)) {
        err_Report(74);
        parser_SkipUntil(-1, false, 0, false);
    }
    // The import must follow sym_NestLeave, because only then is the enclosing namespace current
    // again.
    if (!isExplicit && ownScope) sym_ImportIntoCurrent(enm);
    return true;
}
