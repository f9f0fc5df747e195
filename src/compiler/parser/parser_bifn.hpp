// Parser internals shared by the built-in statement and function parsers:
// the punctuation checks with their standard errors, small constant
// builders, and the handlers one built-in family calls in another.
#pragma once
#include <cstdint>

#include "parser/parser.hpp"
#include "symbols/dtype.hpp"

struct AST_NODE;
struct SYMBOL;

// ---- punctuation ------------------------------------------------------------------------------
// "(" or error 6 "Expected '('" (nothing skipped).
void parser_ExpectOpen();
// "," or error 16 "Expected ','" (nothing skipped); true when it was there.
bool parser_ExpectComma();
// ")" or error 7 "Expected ')'" and a skip to the next ")", which is consumed.
void parser_CloseParen();
// The same, but a present ")" stays the current token when keep is set.
void parser_CloseParenKeep(bool keep);

// ---- constants ---------------------------------------------------------------------------------
AST_NODE* parser_IntConst(int64_t value);
AST_NODE* parser_UIntConst(int64_t value);

// ---- string built-ins ----------------------------------------------------------------------------
AST_NODE* parser_ChrFunction(bool isWide);
AST_NODE* parser_AscFunction();

// ---- math built-ins --------------------------------------------------------------------------------
AST_NODE* parser_MathUnaryFunction(int64_t op);
AST_NODE* parser_Atan2Function();
AST_NODE* parser_LenSizeofFunction(int64_t id, bool keepParen);
// LEN of the operand: the length call, or null with the folded length in
// length (the tree is then freed).
AST_NODE* parser_LenOfExpression(AST_NODE* tree, int64_t& length);

// ---- memory built-ins ----------------------------------------------------------------------------
// [type ,] address: the address expression and the accessed type.
AST_NODE* parser_PeekPokeAddress(DTYPE& dtype, SYMBOL*& subtype);

// ---- SWAP ------------------------------------------------------------------------------------------
bool parser_SwapOperands();
