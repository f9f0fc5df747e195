// Stand-ins for the expression parser, the name and TYPEOF readers and the
// reserved-word tables until the parser exists: by default no expression
// starts anywhere and the reserved-word tables are plain sets. Tests may put
// their own expression reader in place.
#include <set>
#include <string>

#include "ast/ast.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "symbols/symbols.hpp"
#include "core/util.hpp"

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

void noType(PARSER_TYPEDESC& out) { out = PARSER_TYPEDESC{}; }

AST_NODE* (*expression)() = noExpression;
int64_t (*constantOf)(AST_NODE*, DTYPE) = requireConstant;
void (*typeOfOperand)(PARSER_TYPEDESC&) = noType;

std::set<std::string> asmWords;
std::set<std::string> globalNames;

bool reserve(std::set<std::string>& table, const char* word) {
    return table.insert(util_LCase(word ? word : "")).second;
}

}  // namespace

AST_NODE* parser_Expression() { return expression(); }

AST_NODE* parser_ExpressionOrError(DTYPE dtype) {
    AST_NODE* tree = expression();
    if (!tree) {
        err_Report(9);
        if (dtype != DTYPE_INVALID) tree = ast_NewIntConst(0, dtype, nullptr);
    }
    return tree;
}

AST_NODE* parser_ExpressionBareArrays(int64_t) { return expression(); }
AST_NODE* parser_ExpressionNoEquals() { return expression(); }
AST_NODE* parser_ExpressionNoGreater() { return expression(); }

int64_t parser_RequireConstant(AST_NODE* tree, DTYPE dtype) { return constantOf(tree, dtype); }

int64_t parser_RequireConstInt(AST_NODE* tree, DTYPE dtype) { return constantOf(tree, dtype); }

SYMBOL* parser_LookupSymbolName(SYMBOL** qualifier, SYM_CHAIN* chain) {
    if (qualifier) *qualifier = nullptr;
    if (!chain) {
        // operator words (AND, MOD, ...) are names here too
        if (lex_CurrentClass(0) == TOKEN_CLASS_OPERATOR) chain = lex_CurrentTokenRecord()->chain;
        else chain = parser_Identifier(qualifier, 0);
    }
    return chain ? chain->sym : nullptr;
}

void parser_TypeOfOperand(PARSER_TYPEDESC& out) { typeOfOperand(out); }

void parser_TypeMemberChain(PARSER_TYPEDESC&) {}

bool parser_ReserveAsmWord(const char* word) { return reserve(asmWords, word); }

bool parser_ReserveGlobalName(const char* word) { return reserve(globalNames, word); }

bool parser_IsReservedGlobalName(const char* name) {
    std::string lower = name ? name : "";
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return globalNames.count(lower) != 0;
}

// ---- test hooks (declared in tests/unit/stubs/parser_stub_hooks.hpp) ---------------------------

void parser_SetExpressionStandIn(AST_NODE* (*expr)(), int64_t (*requireConst)(AST_NODE*, DTYPE),
                                 void (*typeOf)(PARSER_TYPEDESC&)) {
    expression = expr ? expr : noExpression;
    constantOf = requireConst ? requireConst : requireConstant;
    typeOfOperand = typeOf ? typeOf : noType;
}

void parser_ResetReservedWords() {
    asmWords.clear();
    globalNames.clear();
}
