// Parser internals of the declarations the dispatchers hand over to: CONST,
// ENUM, OPTION, DECLARE, TYPE and UNION, the DIM family, procedure
// definitions, DEFxxx, data types and initialisers. Each statement parser
// answers true when it took the statement.
#pragma once
#include <cstdint>
#include <string>

#include "parser/parser.hpp"
#include "symbols/symbols.hpp"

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
// True for a record whose constructors are all generated ones that only build
// its fields (no field initialisers, no virtual table, no descriptors): its
// initialiser may list the field values instead of passing one value to them.
bool parser_UdtInitByFields(DTYPE dtype, const SYMBOL* subtype);
// Error 306 when the type is a record with unimplemented abstract methods.
void parser_CheckAbstractUdt(DTYPE dtype, SYMBOL* subtype);

// ---- data types ---------------------------------------------------------------------------------
// The AS type of a declared symbol; never fails (errors give INTEGER).
// isRef: a reference (BYREF allowed instead of a needed size); keepPlain: a
// ZSTRING or WSTRING without size is kept. fixedLen receives whether the
// length is an explicit string length.
void parser_SymbolType(DTYPE& dtype, SYMBOL*& subtype, int64_t& length, bool isRef, bool keepPlain,
                       bool* fixedLen = nullptr);
// BYTE, SHORT, LONG or LONGINT for 8, 16, 32, 64 bits (their unsigned forms
// with isUnsigned); other widths are error 310 and INTEGER.
DTYPE parser_IntTypeFromBits(int64_t bits, bool isUnsigned);
// After SUB or FUNCTION of a type: the procedure-pointer type (one pointer
// level to FUNCTION); false when none could be made.
bool parser_ProcPtrType(bool isFunction, DTYPE& dtype, SYMBOL*& subtype);
// Adds one pointer level, reporting error 274 beyond eight (the level is then not added).
DTYPE parser_AddPointerLevel(DTYPE dtype, bool isConst);
// Reads PTR, POINTER and CONST PTR suffixes, adding a pointer level for each.
void parser_PointerSuffixes(DTYPE& dtype);
// A type that is accessible here; a private record type is error 202 and INTEGER.
void parser_CheckTypeAccess(DTYPE& dtype, SYMBOL*& subtype);

// ---- array dimensions ---------------------------------------------------------------------------
constexpr int64_t PARSER_MAX_DIMS = 8;
// One dimension as written: its bound trees (upper null: an ellipsis "...").
struct PARSER_DIMEXPR {
    AST_NODE* lower;
    AST_NODE* upper;
};
// The dimensions after "(" up to (not including) ")": count and whether
// bounds were given (false for ANY dimensions).
void parser_ArrayDims(int64_t& count, bool& hasBounds, PARSER_DIMEXPR* list);
// DYNAMIC in attrib when a bound is not constant; else (unless DYNAMIC) the
// bounds are evaluated into the table (the trees are freed).
void parser_ArrayDimsResolve(int64_t& attrib, int64_t count, PARSER_DIMEXPR* list, SYM_DIMENSION* bounds);
// Error errNum once per ellipsis dimension, whose upper bound becomes 0.
void parser_ArrayNoEllipsis(int64_t count, PARSER_DIMEXPR* list, int64_t errNum);
bool parser_ArrayDimsConst(int64_t count, const PARSER_DIMEXPR* list);
void parser_ArrayBoundsEval(int64_t count, PARSER_DIMEXPR* list, SYM_DIMENSION* bounds);
// Frees the bound trees still held by the list.
void parser_ArrayDimsFree(int64_t count, PARSER_DIMEXPR* list);

// ---- variable declarations and their code -----------------------------------------------------------
// The variable list after a DIM-family keyword; single: FOR ... AS (one name,
// no initialiser), whose symbol is returned (else null).
SYMBOL* parser_VarDecl(int64_t attrib, bool preserve, int64_t keyword, bool single);
// True at scope depth 0; else error 96 or 61 and false.
bool parser_IsModuleScope();
// Error 275 when a dynamic array's type is CONST.
void parser_CheckConstDynArray(DTYPE dtype);

// Option bits of parser_VarInitializer.
enum INIT_OPT : int64_t {
    INIT_OPT_TOPLEVEL = 0x1,
    INIT_OPT_HASCTOR = 0x2,
    INIT_OPT_EXACT = 0x4,
};
// With "=" or "=>" current: the initialiser of sym, or null.
AST_NODE* parser_VarInitClause(SYMBOL* sym, bool declared);
// The default initialisation of a variable without initialiser, or null.
AST_NODE* parser_VarDefaultInit(SYMBOL* sym, bool declared, bool hasDefCtor);
// The statement of a declaration with its initialisation and destruction arranged.
AST_NODE* parser_VarDeclCode(SYMBOL* sym, AST_NODE* decl, AST_NODE* init, bool hasDtor);
// The initialiser of a reference bound to the l-value (which it consumes).
AST_NODE* parser_RefInitializer(SYMBOL* sym, AST_NODE* lvalue);
AST_NODE* parser_AutoVarIniChecked(SYMBOL* sym, AST_NODE* value);
// Wraps stmt so that it runs once (a hidden STATIC flag).
AST_NODE* parser_RunOnce(AST_NODE* stmt);
// Without block scopes the statement goes to the procedure's declaration
// point (null returned); else it is returned.
AST_NODE* parser_DeclToProcStart(AST_NODE* stmt);
// The rules for initialisers of SHARED and STATIC variables (may drop init).
void parser_CheckStaticInit(SYMBOL* sym, AST_NODE*& init);
// A dereference of a null pointer to the type (the stand-in of a failed reference).
AST_NODE* parser_NullDeref(DTYPE dtype, SYMBOL* subtype);

// ---- procedures ------------------------------------------------------------------------------------
// Options of parser_ProcHeader.
enum PARSER_PROCHDR : int64_t {
    PARSER_PROCHDR_DECLARE = 0x1,   // a prototype (DECLARE, or a member of a TYPE body)
    PARSER_PROCHDR_INTYPE = 0x2,    // a method declared inside a TYPE body
};
// The header after its keyword (consumed); the procedure, or null when it was
// rejected. nestEntered: a qualified definition entered its owner.
SYMBOL* parser_ProcHeader(int64_t attrib, int64_t pattrib, bool& nestEntered, int64_t options, int64_t keyword);
// STATIC, or CONST then VIRTUAL / ABSTRACT, before a procedure keyword.
void parser_ProcModifiers(SYMBOL* udt, int64_t& attrib, int64_t& pattrib);
// The text of an ALIAS "name" clause; empty when there is none (or it was rejected).
std::string parser_AliasClause();
void parser_LibClause();
// def -1: the target's default. explicitOut: a convention was written.
int64_t parser_CallingConvention(int64_t def, bool* explicitOut);
void parser_ByrefResult(int64_t& pattrib, bool allowed);
// After AS (AS is consumed here): the result type; returns the result register choice.
int64_t parser_ProcResultType(int64_t attrib, int64_t pattrib, SYMBOL* proc, bool proto, DTYPE& dtype,
                              SYMBOL*& subtype);
// The bracketed parameter list (a METHOD first gets its instance parameter).
void parser_ParamList(SYMBOL* owner, SYMBOL* proc, int64_t callconv, bool proto);
// END SUB, END FUNCTION ... (END current).
void parser_ProcEnd();
void parser_CheckNotStatic(int64_t& attrib);
void parser_CheckCtorNotVirtual(int64_t& pattrib);
void parser_CheckDtorNotAbstract(int64_t& pattrib);
void parser_CheckCtorDtorNotConst(int64_t keyword, int64_t& attrib);
// Inside a TYPE body: DECLARE current.
void parser_UdtDeclare(SYMBOL* udt, int64_t access);

// ---- block declarations -------------------------------------------------------------------------
// Under debug information, in the main file: the source text of the line just
// read becomes a comment statement; the collected text is emptied either way.
void parser_BlockLineSource();
// Opens a type's own scope once (for member procedures, static members,
// constants, enums and nested types).
void parser_UdtOpenScope(SYMBOL* udt);
// TYPE AS type name, ... and TYPE name AS type, ... (AS current).
void parser_TypeAlias(int64_t attrib);
void parser_TypeAliasList(int64_t attrib, const std::string& firstName);
