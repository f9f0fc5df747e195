// Stand-ins for the statement parsers the dispatchers reach that are not
// built yet: the built-in statements and functions other than PRINT, WRITE,
// the jump statements, DATA and ERROR. A statement parser
// answers "not mine" (false, nothing consumed), so the statement falls
// through to the assignment parser; where the dispatcher has already
// consumed the keyword (graphics, NEW, DELETE) error 21 says what is missing.
// The reserved-word tables are plain sets until the inline-assembly parser
// owns them.
#include <set>
#include <string>

#include "ast/ast.hpp"
#include "core/error.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"

namespace {

std::set<std::string> asmWords;
std::set<std::string> globalNames;

std::string lowerCase(const char* word) {
    std::string lower = word ? word : "";
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool notBuilt(const char* what) {
    err_ReportEx(21, (std::string("not built: ") + what).c_str(), 0, ERR_FLAG_COMMA);
    parser_SkipUntil(-1, false, 0, false);
    return true;
}

AST_NODE* notBuiltExpr(const char* what) {
    notBuilt(what);
    return parser_IntZero();
}

}  // namespace

// ---- built-in statements ---------------------------------------------------------------------------

bool parser_CvaStatement(int64_t) { return false; }
bool parser_AsmStatement() { return false; }
bool parser_DeleteStatement() { return notBuilt("DELETE"); }

bool parser_GfxPsetStatement(bool) { return notBuilt("PSET"); }
bool parser_GfxLineStatement() { return notBuilt("LINE"); }
bool parser_GfxCircleStatement() { return notBuilt("CIRCLE"); }
bool parser_GfxPaintStatement() { return notBuilt("PAINT"); }
bool parser_GfxDrawStatement() { return notBuilt("DRAW"); }
bool parser_GfxViewStatement(bool) { return notBuilt("VIEW"); }
bool parser_GfxPaletteStatement() { return notBuilt("PALETTE"); }
bool parser_GfxPutStatement() { return notBuilt("PUT"); }
bool parser_GfxGetStatement() { return notBuilt("GET"); }
bool parser_GfxScreenStatement(bool) { return notBuilt("SCREEN"); }

// ---- built-in functions --------------------------------------------------------------------------

AST_NODE* parser_VaFirstFunction() { return nullptr; }
AST_NODE* parser_CvaArgFunction() { return nullptr; }
AST_NODE* parser_GfxPointFunction() { return notBuiltExpr("POINT"); }
AST_NODE* parser_GfxImageCreateFunction() { return notBuiltExpr("IMAGECREATE"); }
AST_NODE* parser_NewExpression() { return notBuiltExpr("NEW"); }

// ---- reserved words ----------------------------------------------------------------------------------

bool parser_ReserveAsmWord(const char* word) { return asmWords.insert(lowerCase(word)).second; }
bool parser_ReserveGlobalName(const char* word) { return globalNames.insert(lowerCase(word)).second; }
bool parser_IsReservedGlobalName(const char* name) { return globalNames.count(lowerCase(name)) != 0; }

// ---- test hooks (declared in tests/unit/stubs/parser_stub_hooks.hpp) ---------------------------

void parser_ResetReservedWords() {
    asmWords.clear();
    globalNames.clear();
}
