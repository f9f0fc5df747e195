// SELECT CASE, the general form: the selector is evaluated once into a
// variable, and each CASE line becomes a chain of compare-and-branch
// statements over its items (single values, ranges a TO b and IS
// relations) that enter its block or go on to the next line's tests.
#include <vector>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_compound.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// The tree layer frees the wide string a WSTRING PTR temporary with this
// state bit points to.
constexpr SYM_STATE kOwnsWstring = 0x1000000;

// One item of a CASE list.
struct CASE_ITEM {
    int64_t itemKind;   // 0 single value, 1 range, 2 IS relation
    int64_t op;         // the relation of an IS item; AST_OP_EQ otherwise
    AST_NODE* expr;     // the value, or the range's start
    AST_NODE* exprTo;   // the range's end
};

bool ownsWstring(const SYMBOL* var) { return (var->state & kOwnsWstring) && dtype_IsPtr(var->dtype); }

// The value the tests compare, read anew for each comparison.
AST_NODE* selectorNode(SYMBOL* var) {
    if (ownsWstring(var)) return ast_BuildDerefOfVar(var);
    return ast_NewVar(var, 0, DTYPE_INVALID, nullptr);
}

AST_NODE* missingValue(SYMBOL* var) {
    err_Report(9);
    if (ownsWstring(var)) return ast_NewDefaultValue(DTYPE_BASE_WSTRING, nullptr);
    return ast_NewDefaultValue(dtype_Type(var->dtype), var->subtype);
}

CASE_ITEM parseItem(SYMBOL* var) {
    CASE_ITEM item{0, AST_OP_EQ, nullptr, nullptr};
    if (lex_Match(TOKEN_IS, LEX_FLAG_SUFFIXWARN)) {
        item.op = parser_RelTokenToOp(lex_CurrentToken(0));
        lex_SkipToken(0);
        item.itemKind = 2;
    }
    item.expr = parser_Expression();
    if (!item.expr) item.expr = missingValue(var);
    if (lex_Match(TOKEN_TO, LEX_FLAG_SUFFIXWARN)) {
        if (item.itemKind == 2) {
            err_Report(17);
            parser_SkipUntil(',', false, 0, false);
            item.itemKind = 0;
            item.op = AST_OP_EQ;
        } else {
            item.exprTo = parser_Expression();
            if (item.exprTo) {
                item.itemKind = 1;
            } else {
                err_Report(9);
                parser_SkipUntil(',', false, 0, false);
            }
        }
    }
    return item;
}

// One compare-and-branch of the selector against value; false when refused.
bool test(int64_t op, SYMBOL* var, AST_NODE* value, SYMBOL* label) {
    AST_NODE* branch = ast_NewBinaryOp(op, selectorNode(var), value, label, 0);
    if (!branch) return false;
    ast_AddStatement(branch);
    return true;
}

// The tests of one item: to body when it matches (or on to fallThrough when
// the last item does not).
bool itemBranch(CASE_ITEM& item, SYMBOL* var, SYMBOL* body, SYMBOL* fallThrough, bool last) {
    AST_NODE* expr = item.expr;
    AST_NODE* exprTo = item.exprTo;
    item.expr = item.exprTo = nullptr;
    bool ok;
    switch (item.itemKind) {
        case 1:
            ok = test(AST_OP_LT, var, expr, fallThrough);
            if (ok) ok = last ? test(AST_OP_GT, var, exprTo, fallThrough) : test(AST_OP_LE, var, exprTo, body);
            else ast_DeleteTree(exprTo);
            break;
        case 2:
            ok = last ? test(ast_InvertRelOp(item.op), var, expr, fallThrough) : test(item.op, var, expr, body);
            break;
        default:
            ok = last ? test(AST_OP_NE, var, expr, fallThrough) : test(AST_OP_EQ, var, expr, body);
            break;
    }
    return ok;
}

// A plain variable access can be compared directly.
bool isPlainVar(const AST_NODE* value) {
    if (ast_NodeClass(value) != AST_CLASS_VAR) return false;
    SYMBOL* sym = ast_NodeSymbol(value);
    return sym && value->var.ofs == 0 && dtype_Type(value->dtype) == dtype_Type(sym->dtype) &&
           value->subtype == sym->subtype;
}

// The variable the CASE tests read: the selector's own, or a temporary
// holding its value.
SYMBOL* selectorVariable(AST_NODE* selector) {
    if (isPlainVar(ast_LinkValueNode(selector))) {
        SYMBOL* var = ast_NodeSymbol(ast_LinkValueNode(selector));
        if (AST_NODE* side = ast_DropLinkValue(selector)) ast_AddStatement(side);
        return var;
    }
    DTYPE dtype = selector->dtype;
    SYMBOL* subtype = selector->subtype;
    if (dtype_Type(dtype) == DTYPE_BASE_WSTRING) {
        AST_NODE* decl = nullptr;
        SYMBOL* temp = parser_BlockTemp(dtype_Make(DTYPE_BASE_WSTRING, 1), nullptr, &decl);
        if (!temp) return sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr);
        temp->state |= kOwnsWstring;
        AST_NODE* copy = ast_BuildWstrTempCopy(temp, selector, decl ? int64_t{AST_ASSIGNOPT_INIT} : 0);
        ast_AddStatement(decl ? ast_Link(decl, copy, 0) : copy);
        return temp;
    }
    if (dtype_Type(dtype) == DTYPE_BASE_ZSTRING || dtype_Type(dtype) == DTYPE_BASE_FIXSTRING) {
        dtype = DTYPE_BASE_STRING;
        subtype = nullptr;
    }
    AST_NODE* decl = nullptr;
    SYMBOL* temp = parser_BlockTemp(dtype_Type(dtype), subtype, &decl);
    if (!temp) return sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr);
    if (dtype_Type(dtype) != DTYPE_BASE_STRING) temp->state |= SYM_STATE_ANYINIT;
    if (!parser_BlockTempInit(temp, decl, selector)) err_Report(24);
    return temp;
}

}  // namespace

void parser_SelectModuleInit() {}
void parser_SelectModuleEnd() {}

void parser_SelectStatement() {
    parser_SkipKeyword();
    if (!lex_Match(TOKEN_CASE, LEX_FLAG_SUFFIXWARN)) err_Report(34);
    if (lex_Match(TOKEN_AS, LEX_FLAG_SUFFIXWARN)) {
        if (lex_Match(TOKEN_CONST, LEX_FLAG_SUFFIXWARN)) {
            parser_SelectConst();
            return;
        }
        err_Report(17);
    }
    AST_NODE* outerScope = parser_BlockScopeBegin();
    AST_NODE* selector = parser_Expression();
    if (!selector) {
        err_Report(9);
        selector = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
    }
    ast_UdtToStringCast(&selector);
    if (dtype_Type(selector->dtype) == DTYPE_BASE_UDT) {
        err_Report(24);
        ast_DeleteTree(selector);
        selector = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
    }
    SYMBOL* exitLabel = parser_NewBlockLabel(false);
    SYMBOL* var = selectorVariable(selector);

    COMPOUND_STMT* stmt = parser_CompoundPush(TOKEN_SELECT, 0);
    auto& sel = stmt->select;
    sel.isConst = 0;
    sel.valueSym = var;
    sel.caseCount = 0;
    sel.nextLabel = parser_NewBlockLabel(false);
    sel.exitLabel = exitLabel;
    sel.outerScope = outerScope;
}

void parser_CaseStatement() {
    COMPOUND_STMT* stmt = parser_CompoundCheckTop(TOKEN_SELECT, false);
    if (!stmt) {
        err_Report(118);
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    auto& sel = stmt->select;
    if (sel.caseCount == -1) err_Report(35);
    stmt->allowMask = PARSER_STMT_CODE;
    if (sel.isConst) {
        parser_CaseConstStatement(stmt);
        return;
    }
    parser_SkipKeyword();
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    if (sel.caseCount > 0) {
        parser_JumpTo(sel.exitLabel);
        parser_PlaceLabel(sel.nextLabel);
        sel.nextLabel = parser_NewBlockLabel(true);
    }
    if (lex_Match(TOKEN_ELSE, LEX_FLAG_SUFFIXWARN)) {
        stmt->scope = parser_BlockScopeBegin();
        sel.caseCount = -1;
        return;
    }

    // the items of one line, as many as it has
    std::vector<CASE_ITEM> items;
    do {
        items.push_back(parseItem(sel.valueSym));
    } while (lex_Match(',', 0));

    SYMBOL* body = parser_NewBlockLabel(true);
    size_t n = items.size();
    for (size_t j = 0; j < n; ++j) {
        bool last = j == n - 1;
        SYMBOL* fallThrough = last ? sel.nextLabel : parser_NewBlockLabel(false);
        if (!itemBranch(items[j], sel.valueSym, body, fallThrough, last)) err_Report(24, true);
        if (!last) parser_PlaceLabel(fallThrough);
    }
    parser_PlaceLabel(body);
    stmt->scope = parser_BlockScopeBegin();
    ++sel.caseCount;
}

void parser_EndSelectStatement() {
    COMPOUND_STMT* stmt = parser_CompoundCheckTop(TOKEN_SELECT, true);
    if (!stmt) {
        parser_SkipUntil(-1, false, 0, false);
        return;
    }
    auto& sel = stmt->select;
    if (sel.caseCount == 0) err_Report(34);
    if (sel.isConst) {
        parser_EndSelectConst(stmt);
        return;
    }
    parser_SkipKeyword();
    parser_SkipKeyword();
    parser_BlockScopeEnd(stmt->scope);
    stmt->scope = nullptr;
    parser_PlaceLabel(sel.nextLabel);
    parser_PlaceLabel(sel.exitLabel);
    parser_BlockScopeEnd(sel.outerScope);
    parser_CompoundPop(stmt);
}
