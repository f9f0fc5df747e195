// Stand-ins for the graphics statements and functions that are not built
// yet: the graphics dispatcher has consumed the keyword, so each reports
// error 21 naming what is missing and skips the statement.
#include <string>

#include "ast/ast.hpp"
#include "core/error.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"

namespace {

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

// ---- graphics statements ---------------------------------------------------------------------------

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

// ---- graphics functions --------------------------------------------------------------------------

AST_NODE* parser_GfxPointFunction() { return notBuiltExpr("POINT"); }
AST_NODE* parser_GfxImageCreateFunction() { return notBuiltExpr("IMAGECREATE"); }
