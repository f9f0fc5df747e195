// Stand-ins for the expression parser, the name and TYPEOF readers, the
// reserved-word tables and the tree queries of parser_expr.hpp, until the
// parser and the tree layer exist. Each goes when its real one is written.
#include "parser/parser_expr.hpp"

#include <set>

#include "ast/ast_iface.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser_pp.hpp"
#include "symbols/symbols.hpp"

namespace {

AST_NODE* noExpression() { return nullptr; }

int64_t requireConstant(AST_NODE* tree, DTYPE) {
    if (!tree) {
        err_Report(9);
        return 0;
    }
    // no tree layer to read a value from
    ast_DeleteTree(tree);
    err_Report(11);
    return 0;
}

AST_NODE* sameTree(AST_NODE* tree) { return tree; }

std::string noText(AST_NODE* node) {
    ast_DeleteTree(node);
    return {};
}

bool isZero(AST_NODE*) { return true; }

void noType(PARSER_TYPEDESC& out) { out = PARSER_TYPEDESC{}; }

const PARSER_EXPR_STANDIN defaultStandIn = {noExpression, requireConstant, sameTree, noText, isZero, noType};
const PARSER_EXPR_STANDIN* standIn = &defaultStandIn;

std::set<std::string> asmWords;
std::set<std::string> globalNames;

bool reserve(std::set<std::string>& table, const char* word) {
    std::string lower = word ? word : "";
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return table.insert(lower).second;
}

}  // namespace

void parser_SetExpressionStandIn(const PARSER_EXPR_STANDIN* table) { standIn = table ? table : &defaultStandIn; }

AST_NODE* parser_Expression() { return standIn->Expression(); }

int64_t parser_RequireConstant(AST_NODE* tree, DTYPE dtype) { return standIn->RequireConstant(tree, dtype); }

SYMBOL* parser_LookupSymbolName(SYMBOL** qualifier, SYM_CHAIN* chain) {
    if (qualifier) *qualifier = nullptr;
    if (!chain) {
        // operator words (AND, MOD, ...) are names here too
        if (lex_CurrentClass(0) == TOKEN_CLASS_OPERATOR) chain = lex_CurrentTokenRecord()->chain;
        else chain = parser_Identifier(qualifier, 0);
    }
    return chain ? chain->sym : nullptr;
}

void parser_TypeOfOperand(PARSER_TYPEDESC& out) { standIn->TypeOfOperand(out); }

void parser_TypeMemberChain(PARSER_TYPEDESC&) {}

bool parser_ReserveAsmWord(const char* word) { return reserve(asmWords, word); }

bool parser_ReserveGlobalName(const char* word) { return reserve(globalNames, word); }

void parser_ResetReservedWords() {
    asmWords.clear();
    globalNames.clear();
}

AST_NODE* ast_OptimizeTree(AST_NODE* tree) { return standIn->OptimizeTree(tree); }

std::string ast_ConstToText(AST_NODE* node) { return standIn->ConstToText(node); }

std::u32string ast_ConstToWText(AST_NODE* node) {
    std::string text = standIn->ConstToText(node);
    std::u32string out;
    for (char c : text) out += tbuf_ByteToWide(c);
    return out;
}

bool ast_IsConstLike(AST_NODE* tree) {
    if (!tree) return false;
    if (ast_NodeClass(tree) == AST_CLASS_CONST) return true;
    const SYMBOL* sym = ast_NodeSymbol(tree);
    if (sym && (sym->attrib & SYM_ATTR_CONST)) return true;
    return dtype_IsConstAt(ast_NodeDataType(tree), 0);
}

bool ast_IsZeroConst(AST_NODE* node) { return standIn->IsZeroConst(node); }
