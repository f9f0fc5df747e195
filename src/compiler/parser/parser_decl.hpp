// Parser internals of the declarations the dispatchers hand over to: CONST,
// ENUM, OPTION, DECLARE, TYPE and UNION, the DIM family, procedure
// definitions, DEFxxx, data types and initialisers. Each statement parser
// answers true when it took the statement.
#pragma once
#include <cstdint>

#include "parser/parser.hpp"

struct AST_NODE;
struct SYMBOL;

// Options of parser_DataType.
enum TYPE_OPT : int64_t {
    TYPE_OPT_NEEDSIZE = 0x1,
    TYPE_OPT_ALLOWFWD = 0x2,
    TYPE_OPT_BYREF = 0x4,
    TYPE_OPT_OPERAND = 0x8,
};

// ---- statements -----------------------------------------------------------------------------
bool parser_DeclareStatement();
bool parser_DefTypeStatement();
bool parser_OptionStatement();
bool parser_ConstDecl(int64_t attrib);
bool parser_EnumDecl(int64_t attrib);
bool parser_TypeDecl(int64_t attrib);
bool parser_VarDeclStatement(int64_t attrib);
// SUB, FUNCTION, CONSTRUCTOR, DESTRUCTOR, OPERATOR or PROPERTY (with STATIC,
// CONST, VIRTUAL or ABSTRACT before it): the header, and the body opened.
bool parser_ProcStatement(int64_t attrib, int64_t pattrib);

// ---- types and initialisers -------------------------------------------------------------------
// A data type at the current token; false when none starts here (the type
// word may then hold only the const flag 0x200 when CONST was read).
bool parser_DataType(DTYPE& dtype, SYMBOL*& subtype, int64_t& length, bool& fixedLen, int64_t options);
// The operand of TYPEOF, SIZEOF or LEN: an expression tree, or null with the
// type in the out arguments.
AST_NODE* parser_TypeOrExpression(int64_t keyword, DTYPE& dtype, SYMBOL*& subtype, int64_t& length,
                                  bool& fixedLen);
// An initialiser of sym (dtype DTYPE_INVALID: sym's type) as a type-initialiser tree.
AST_NODE* parser_VarInitializer(SYMBOL* sym, int64_t options, DTYPE dtype, SYMBOL* subtype);
// Error 306 when the type is a record with unimplemented abstract methods.
void parser_CheckAbstractUdt(DTYPE dtype, SYMBOL* subtype);
