// The expression parser, name resolution and TYPEOF operands as the
// preprocessor calls them (#if conditions, pragma values, the intrinsic
// macros), the reserved-word tables that #pragma reserve fills, and the tree
// queries the preprocessor makes on what the expression parser returns.
// parser_expr_stub.cpp holds stand-ins until the parser and the tree layer
// exist.
#pragma once
#include <cstdint>
#include <string>

#include "symbols/dtype.hpp"

struct AST_NODE;
struct SYMBOL;
struct SYM_CHAIN;

// ---- expressions ---------------------------------------------------------------------
// The tree of the expression at the current token, or null when none starts
// there; its tokens are consumed. With PARSER_EXPR_PPCOND set it also takes
// the #if forms (DEFINED, TYPEOF, undefined names as string literals).
AST_NODE* parser_Expression();
// The integer value of a constant tree converted to dtype (the tree is freed);
// null: error 9 "Expected expression", not constant: error 11 "Expected
// constant"; both give 0.
int64_t parser_RequireConstant(AST_NODE* tree, DTYPE dtype);

// ---- names and types -------------------------------------------------------------------
// The symbol named at the current token, a namespace prefix (and inside a type
// its members) resolved; the tokens up to the last part of the name are
// consumed and the last part stays current. chain: a lookup already made for
// the current token, or null. Null, with nothing reported, when no symbol has
// that name.
SYMBOL* parser_LookupSymbolName(SYMBOL** qualifier, SYM_CHAIN* chain);

// What a TYPEOF operand or a member chain describes.
struct PARSER_TYPEDESC {
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;          // fixed-length strings
    bool fixedLen = false;
    SYMBOL* sym = nullptr;       // a plain symbol operand, or the last member
};
// A type or an expression at the current token (parsed without emitting code).
void parser_TypeOfOperand(PARSER_TYPEDESC& out);
// With the current token on "." after a user-defined type's name: the members
// joined by dots; desc gives the type and receives the last member's.
void parser_TypeMemberChain(PARSER_TYPEDESC& desc);

// ---- reserved words ----------------------------------------------------------------------
// Adds the lower-cased word to the inline-assembler keywords / the reserved
// global names; false when it is there already (nothing added).
bool parser_ReserveAsmWord(const char* word);
bool parser_ReserveGlobalName(const char* word);

// ---- tree queries -----------------------------------------------------------------------
// The optimised tree (a constant expression folded to one CONST node).
AST_NODE* ast_OptimizeTree(AST_NODE* tree);
// A CONST node's value as text (integers decimal, booleans "true"/"false");
// the node is freed.
std::string ast_ConstToText(AST_NODE* node);
std::u32string ast_ConstToWText(AST_NODE* node);
// True for a CONST node, a tree whose symbol is CONST (string literals) or
// whose type is const at its outermost level.
bool ast_IsConstLike(AST_NODE* tree);
// True when a CONST node's value is zero; the node is not freed.
bool ast_IsZeroConst(AST_NODE* node);

// ---- stand-ins --------------------------------------------------------------------------
// Until the parser and the tree layer exist, the calls above go through this
// table: by default parser_Expression finds no expression, the reserved-word
// tables are plain sets, and the tree queries give the least answer. Tests may
// put their own table in place (null restores the default).
struct PARSER_EXPR_STANDIN {
    AST_NODE* (*Expression)();
    int64_t (*RequireConstant)(AST_NODE* tree, DTYPE dtype);
    AST_NODE* (*OptimizeTree)(AST_NODE* tree);
    std::string (*ConstToText)(AST_NODE* node);
    bool (*IsZeroConst)(AST_NODE* node);
    void (*TypeOfOperand)(PARSER_TYPEDESC& out);
};
void parser_SetExpressionStandIn(const PARSER_EXPR_STANDIN* table);
// Empties the stand-in reserved-word tables (tests).
void parser_ResetReservedWords();
