// The built-in statement and function dispatch: the keyword of a classic
// statement or function to its handler, with the graphics statements and
// functions as the fall-back of each.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }

// The block check every built-in statement makes; a refused statement is skipped.
bool allowed() {
    // The statement is already skipped when this gives false, so callers must return at once and
    // not try another handler.
    if (parser_CheckStmtAllowed(PARSER_STMT_CODE)) return true;
    parser_SkipUntil(-1, false, 0, false);
    return false;
}

// Sorts a keyword before anything is consumed: REM bypasses the block check, HANDLER needs it, and
// NONE goes straight to the graphics statements.
enum class STMT_ENTRY { NONE, REM, HANDLER };

// Must list the same keywords as runStatementHandler, apart from REM. A keyword added only there
// is never dispatched, while one added only here passes the block check and then gets false from
// the default case.
STMT_ENTRY statementEntry(int64_t id) {
    switch (id) {
        case TOKEN_REM:
            return STMT_ENTRY::REM;
        case TOKEN_PRINT: case TOKEN_LPRINT: case TOKEN_WRITE: case TOKEN_INPUT: case TOKEN_LINE:
        case TOKEN_OPEN: case TOKEN_CLOSE: case TOKEN_SEEK: case TOKEN_PUT: case TOKEN_GET: case TOKEN_LOCK:
        case TOKEN_UNLOCK: case TOKEN_NAME: case TOKEN_GOTO: case TOKEN_GOSUB: case TOKEN_RETURN: case TOKEN_RESUME:
        case TOKEN_ON: case TOKEN_DATA: case TOKEN_READ: case TOKEN_RESTORE: case TOKEN_ERASE: case TOKEN_SWAP:
        case TOKEN_POKE: case TOKEN_VIEW: case TOKEN_WIDTH: case TOKEN_COLOR: case TOKEN_ERROR: case TOKEN_ERR:
        case TOKEN_MID: case TOKEN_LSET: case TOKEN_RSET: case TOKEN_CVA_START: case TOKEN_CVA_END:
        case TOKEN_CVA_COPY:
            return STMT_ENTRY::HANDLER;
        default:
            return STMT_ENTRY::NONE;
    }
}

// A false result sends the keyword on to parser_GfxStatement. LINE, VIEW, PUT and GET depend on
// this, as both dispatchers know them, so their handlers here must leave the keyword current when
// they decline.
bool runStatementHandler(int64_t id) {
    switch (id) {
        case TOKEN_PRINT: case TOKEN_LPRINT: return parser_PrintStatement(id);
        case TOKEN_WRITE: return parser_WriteStatement();
        case TOKEN_INPUT: return parser_InputStatement();
        case TOKEN_LINE: return parser_LineInputStatement();
        case TOKEN_OPEN: case TOKEN_CLOSE: case TOKEN_SEEK: case TOKEN_PUT: case TOKEN_GET: case TOKEN_LOCK:
        case TOKEN_UNLOCK: case TOKEN_NAME:
            return parser_FileStatement(id);
        case TOKEN_GOTO: case TOKEN_GOSUB: case TOKEN_RETURN: case TOKEN_RESUME: return parser_GotoStatement(id);
        case TOKEN_ON: return parser_OnStatement();
        case TOKEN_DATA: case TOKEN_READ: case TOKEN_RESTORE: return parser_DataStatement(id);
        case TOKEN_ERASE: return parser_EraseStatement();
        case TOKEN_SWAP: return parser_SwapStatement();
        case TOKEN_POKE: return parser_PokeStatement();
        // The handler returns a call tree, of which only the presence counts here. With null, VIEW
        // is tried again as the graphics statement.
        case TOKEN_VIEW: return parser_ViewPrintStatement(false) != nullptr;
        case TOKEN_WIDTH: return parser_WidthStatement(false) != nullptr;
        case TOKEN_COLOR: return parser_ColorStatement(false) != nullptr;
        case TOKEN_ERROR: return parser_ErrorStatement();
        case TOKEN_ERR: return parser_ErrAssignStatement();
        case TOKEN_MID: return parser_MidStatement();
        case TOKEN_LSET: case TOKEN_RSET: return parser_LsetStatement(id);
        case TOKEN_CVA_START: case TOKEN_CVA_END: case TOKEN_CVA_COPY: return parser_CvaStatement(id);
        default: return false;
    }
}

}  // namespace

bool parser_BuiltinStatement(int64_t id) {
    // Only with -1 are the token class and the QB type rule checked; a caller that passes an id
    // has already chosen the keyword.
    if (id == -1) {
        id = lex_CurrentToken(0);
        int64_t cls = lex_CurrentClass(0);
        if (cls != TOKEN_CLASS_KEYWORD && cls != TOKEN_CLASS_QUIRKWORD) {
            // "?" is PRINT
            if (id != '?') return false;
            if (!allowed()) return false;
            return parser_PrintStatement(id);
        }
        // In the QB dialect a keyword token that carries a data type is not taken as a built-in
        // statement. Nothing is consumed, so the caller can still parse it as something else.
        if (isQb() && lex_CurrentTokenRecord()->dtype != DTYPE_INVALID) return false;
    }
    bool result = false;
    switch (statementEntry(id)) {
        case STMT_ENTRY::REM:
            // Outside the QB dialect parser_Comment is not called. The result is then false, and
            // parser_GfxStatement refuses REM as well.
            result = isQb() && parser_Comment(0);
            break;
        case STMT_ENTRY::HANDLER:
            // Returns directly instead of falling through to the graphics statements, because
            // allowed() has already skipped the statement.
            if (!allowed()) return false;
            result = runStatementHandler(id);
            break;
        case STMT_ENTRY::NONE:
            break;
    }
    return result ? true : parser_GfxStatement(id);
}

bool parser_GfxStatement(int64_t id) {
    // A quick refusal that relies on the token order: every graphics keyword must lie between
    // TOKEN_PUT and TOKEN_DRAW. One numbered outside that range would never reach the switch.
    if (id < TOKEN_PUT || id > TOKEN_DRAW) return false;
    // This first switch only decides whether the keyword is a graphics statement, so an unknown
    // one is refused before the block check and before any token is skipped. A new statement needs
    // a case here and in the second switch.
    switch (id) {
        case TOKEN_PSET: case TOKEN_PRESET: case TOKEN_LINE: case TOKEN_CIRCLE: case TOKEN_PAINT: case TOKEN_DRAW:
        case TOKEN_VIEW: case TOKEN_WINDOW: case TOKEN_PALETTE: case TOKEN_PUT: case TOKEN_GET: case TOKEN_SCREEN:
        case TOKEN_SCREENQB:
            break;
        default:
            return false;
    }
    if (!allowed()) return false;
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    switch (id) {
        case TOKEN_PSET: return parser_GfxPsetStatement(false);
        case TOKEN_PRESET: return parser_GfxPsetStatement(true);
        case TOKEN_LINE: return parser_GfxLineStatement();
        case TOKEN_CIRCLE: return parser_GfxCircleStatement();
        case TOKEN_PAINT: return parser_GfxPaintStatement();
        case TOKEN_DRAW: return parser_GfxDrawStatement();
        case TOKEN_VIEW: return parser_GfxViewStatement(true);
        case TOKEN_WINDOW: return parser_GfxViewStatement(false);
        case TOKEN_PALETTE: return parser_GfxPaletteStatement();
        case TOKEN_PUT: return parser_GfxPutStatement();
        case TOKEN_GET: return parser_GfxGetStatement();
        case TOKEN_SCREEN: return parser_GfxScreenStatement(false);
        // Only TOKEN_SCREENQB can get here, since the first switch has turned away everything
        // without a case of its own.
        default: return parser_GfxScreenStatement(true);
    }
}

AST_NODE* parser_BuiltinFunction(SYMBOL* keyword) {
    // A null keyword means the current token is used.
    int64_t id = keyword ? keyword->key.id : lex_CurrentToken(0);
    // In a preprocessor condition a keyword without "(" after it is plain text, not a call, and
    // becomes a string literal of its upper-case spelling. TYPE followed by "<" is the exception
    // and goes on to its handler.
    if (parserCtx.exprFlags & PARSER_EXPR_PPCOND) {
        int64_t next = lex_LookAhead(1, 0);
        if (next != '(' && !(id == TOKEN_TYPE && next == TOKEN_LT)) {
            AST_NODE* text = ast_NewStringLiteral(parser_UpperText().c_str());
            lex_SkipToken(0);
            return text;
        }
    }
    AST_NODE* tree = nullptr;
    switch (id) {
        case TOKEN_MKD: case TOKEN_MKS: case TOKEN_MKI: case TOKEN_MKL: case TOKEN_MKSHORT: case TOKEN_MKLONGINT:
            tree = parser_MkFunction(id);
            break;
        case TOKEN_CVD: case TOKEN_CVS: case TOKEN_CVI: case TOKEN_CVL: case TOKEN_CVSHORT: case TOKEN_CVLONGINT:
            tree = parser_CvFunction(id);
            break;
        case TOKEN_STRING: case TOKEN_WSTRING: case TOKEN_ASC: case TOKEN_CHR: case TOKEN_WCHR: case TOKEN_STR:
        case TOKEN_WSTR: case TOKEN_MID: case TOKEN_INSTR: case TOKEN_INSTRREV: case TOKEN_TRIM: case TOKEN_RTRIM:
        case TOKEN_LTRIM: case TOKEN_LCASE: case TOKEN_UCASE:
            tree = parser_StringFunction(id);
            break;
        case TOKEN_ABS: case TOKEN_SGN: case TOKEN_FIX: case TOKEN_FRAC: case TOKEN_SIN: case TOKEN_ASIN:
        case TOKEN_COS: case TOKEN_ACOS: case TOKEN_TAN: case TOKEN_ATN: case TOKEN_SQR: case TOKEN_LOG:
        case TOKEN_EXP: case TOKEN_INT: case TOKEN_ATAN2: case TOKEN_LEN: case TOKEN_SIZEOF:
            tree = parser_MathFunction(id, 0);
            break;
        case TOKEN_IIF:
            // IIF and TYPE results may be followed by postfix operators, so they pass through
            // parser_PostfixChain. Like the conversions below, they return directly and never
            // reach the graphics fall-back.
            return parser_PostfixChain(parser_IifFunction());
        case TOKEN_PEEK:
            tree = parser_PeekFunction();
            break;
        case TOKEN_LBOUND: case TOKEN_UBOUND:
            tree = parser_BoundFunction(id);
            break;
        case TOKEN_OPEN: case TOKEN_CLOSE: case TOKEN_SEEK: case TOKEN_PUT: case TOKEN_GET: case TOKEN_INPUT:
        case TOKEN_WINPUT: case TOKEN_NAME:
            tree = parser_FileFunction(id);
            break;
        case TOKEN_ERR:
            tree = parser_ErrFunction();
            break;
        case TOKEN_VA_FIRST:
            tree = parser_VaFirstFunction();
            break;
        case TOKEN_CVA_ARG:
            tree = parser_CvaArgFunction();
            break;
        case TOKEN_CBOOL: case TOKEN_CBYTE: case TOKEN_CUBYTE: case TOKEN_CSHORT: case TOKEN_CUSHORT: case TOKEN_CINT:
        case TOKEN_CUINT: case TOKEN_CLNG: case TOKEN_CULNG: case TOKEN_CLNGINT: case TOKEN_CULNGINT: case TOKEN_CSNG:
        case TOKEN_CDBL: case TOKEN_CSIGN: case TOKEN_CUNSG:
            return parser_ConvFunction(id, 0);
        case TOKEN_TYPE:
            return parser_PostfixChain(parser_TypeExpression());
        case TOKEN_VIEW:
            // VIEW, WIDTH and COLOR share their handlers with the statement forms; true selects
            // the function form, whose tree is returned as the expression.
            tree = parser_ViewPrintStatement(true);
            break;
        case TOKEN_WIDTH:
            tree = parser_WidthStatement(true);
            break;
        case TOKEN_COLOR:
            tree = parser_ColorStatement(true);
            break;
        case TOKEN_SCREEN: case TOKEN_SCREENQB:
            tree = parser_ScreenFunction();
            break;
        case TOKEN_THREADCALL:
            tree = rtl_ParseThreadCall();
            break;
        default:
            break;
    }
    // A null tree means either no case matched or the handler gave nothing. parser_GfxFunction
    // knows only POINT and IMAGECREATE, neither of which has a case above, so for a keyword
    // handled here the result stays null.
    return tree ? tree : parser_GfxFunction(id);
}

AST_NODE* parser_GfxFunction(int64_t id) {
    // The keyword is skipped only after it has matched, so a null for any other id leaves the
    // lexer where it was.
    if (id == TOKEN_POINT) {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        return parser_GfxPointFunction();
    }
    if (id == TOKEN_IMAGECREATE) {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        return parser_GfxImageCreateFunction();
    }
    return nullptr;
}
