// The tree layer: typed trees of expressions and statements, the statement
// lists of procedure bodies, and the tree queries the other subsystems make.
// Until the tree layer exists, ast_stub.cpp gives these minimal bodies.
#pragma once
#include <cstdint>
#include <string>

#include "symbols/dtype.hpp"

struct SYMBOL;
struct AST_NODE;

enum AST_CLASS : int64_t {
    AST_CLASS_NOP = 0,
    AST_CLASS_LOAD = 1,
    AST_CLASS_ASSIGN = 2,
    AST_CLASS_BOP = 3,
    AST_CLASS_UOP = 4,
    AST_CLASS_CONV = 5,
    AST_CLASS_ADDROF = 6,
    AST_CLASS_BRANCH = 7,
    AST_CLASS_JMPTB = 8,
    AST_CLASS_CALL = 9,
    AST_CLASS_CALLCTOR = 10,
    AST_CLASS_STACK = 11,
    AST_CLASS_MEM = 12,
    AST_CLASS_LOOP = 13,
    AST_CLASS_COMP = 14,
    AST_CLASS_LINK = 15,
    AST_CLASS_CONST = 16,
    AST_CLASS_VAR = 17,
    AST_CLASS_IDX = 18,
    AST_CLASS_FIELD = 19,
    AST_CLASS_DEREF = 20,
    AST_CLASS_LABEL = 21,
    AST_CLASS_ARG = 22,
    AST_CLASS_OFFSET = 23,
    AST_CLASS_DECL = 24,
    AST_CLASS_NIDXARRAY = 25,
    AST_CLASS_IIF = 26,
    AST_CLASS_LIT = 27,
    AST_CLASS_ASM = 28,
    AST_CLASS_DATASTMT = 29,
    AST_CLASS_DBG = 30,
    AST_CLASS_BOUNDCHK = 31,
    AST_CLASS_PTRCHK = 32,
    AST_CLASS_SCOPEBEGIN = 33,
    AST_CLASS_SCOPEEND = 34,
    AST_CLASS_SCOPE_BREAK = 35,
    AST_CLASS_TYPEINI = 36,
    AST_CLASS_TYPEINI_PAD = 37,
    AST_CLASS_TYPEINI_ASSIGN = 38,
    AST_CLASS_TYPEINI_CTORCALL = 39,
    AST_CLASS_TYPEINI_CTORLIST = 40,
    AST_CLASS_TYPEINI_SCOPEINI = 41,
    AST_CLASS_TYPEINI_SCOPEEND = 42,
    AST_CLASS_PROC = 43,
    AST_CLASS_MACRO = 44,
};

// Operator numbers shared by the tree builders, the optimiser and the code
// generators, and the flag bits of their info rows.
enum AST_OP : int64_t {
    AST_OP_ASSIGN = 0,
    AST_OP_ADD_SELF = 1,
    AST_OP_SUB_SELF = 2,
    AST_OP_MUL_SELF = 3,
    AST_OP_DIV_SELF = 4,
    AST_OP_INTDIV_SELF = 5,
    AST_OP_MOD_SELF = 6,
    AST_OP_AND_SELF = 7,
    AST_OP_OR_SELF = 8,
    AST_OP_ANDALSO_SELF = 9,
    AST_OP_ORELSE_SELF = 10,
    AST_OP_XOR_SELF = 11,
    AST_OP_EQV_SELF = 12,
    AST_OP_IMP_SELF = 13,
    AST_OP_SHL_SELF = 14,
    AST_OP_SHR_SELF = 15,
    AST_OP_POW_SELF = 16,
    AST_OP_CONCAT_SELF = 17,
    AST_OP_NEW_SELF = 18,
    AST_OP_NEW_VEC_SELF = 19,
    AST_OP_DEL_SELF = 20,
    AST_OP_DEL_VEC_SELF = 21,
    AST_OP_ADDROF = 22,
    AST_OP_PTRINDEX = 23,
    AST_OP_FOR = 24,
    AST_OP_STEP = 25,
    AST_OP_NEXT = 26,
    AST_OP_CAST = 27,
    AST_OP_ADD = 28,
    AST_OP_SUB = 29,
    AST_OP_MUL = 30,
    AST_OP_DIV = 31,
    AST_OP_INTDIV = 32,
    AST_OP_MOD = 33,
    AST_OP_AND = 34,
    AST_OP_OR = 35,
    AST_OP_ANDALSO = 36,
    AST_OP_ORELSE = 37,
    AST_OP_XOR = 38,
    AST_OP_EQV = 39,
    AST_OP_IMP = 40,
    AST_OP_SHL = 41,
    AST_OP_SHR = 42,
    AST_OP_POW = 43,
    AST_OP_CONCAT = 44,
    AST_OP_EQ = 45,
    AST_OP_GT = 46,
    AST_OP_LT = 47,
    AST_OP_NE = 48,
    AST_OP_GE = 49,
    AST_OP_LE = 50,
    AST_OP_IS = 51,
    AST_OP_NOT = 52,
    AST_OP_BOOLNOT = 53,
    AST_OP_PLUS = 54,
    AST_OP_NEG = 55,
    AST_OP_HADD = 56,
    AST_OP_ABS = 57,
    AST_OP_SGN = 58,
    AST_OP_SIN = 59,
    AST_OP_ASIN = 60,
    AST_OP_COS = 61,
    AST_OP_ACOS = 62,
    AST_OP_TAN = 63,
    AST_OP_ATAN = 64,
    AST_OP_ATAN2 = 65,
    AST_OP_SQRT = 66,
    AST_OP_RSQRT = 67,
    AST_OP_RCP = 68,
    AST_OP_LOG = 69,
    AST_OP_EXP = 70,
    AST_OP_FLOOR = 71,
    AST_OP_FIX = 72,
    AST_OP_FRAC = 73,
    AST_OP_LEN = 74,
    AST_OP_CONVFD2FS = 75,
    AST_OP_SWZREP = 76,
    AST_OP_DEREF = 77,
    AST_OP_FLDDEREF = 78,
    AST_OP_NEW = 79,
    AST_OP_NEW_VEC = 80,
    AST_OP_DEL = 81,
    AST_OP_DEL_VEC = 82,
    AST_OP_TOINT = 83,
    AST_OP_TOFLT = 84,
    AST_OP_TOBOOL = 85,
    AST_OP_LOAD = 86,
    AST_OP_LOADRES = 87,
    AST_OP_SPILLREGS = 88,
    AST_OP_PUSH = 89,
    AST_OP_POP = 90,
    AST_OP_PUSHUDT = 91,
    AST_OP_STACKALIGN = 92,
    AST_OP_JEQ = 93,
    AST_OP_JGT = 94,
    AST_OP_JLT = 95,
    AST_OP_JNE = 96,
    AST_OP_JGE = 97,
    AST_OP_JLE = 98,
    AST_OP_JMP = 99,
    AST_OP_CALL = 100,
    AST_OP_LABEL = 101,
    AST_OP_RET = 102,
    AST_OP_CALLFUNCT = 103,
    AST_OP_CALLPTR = 104,
    AST_OP_JUMPPTR = 105,
    AST_OP_MEMMOVE = 106,
    AST_OP_MEMSWAP = 107,
    AST_OP_MEMCLEAR = 108,
    AST_OP_STKCLEAR = 109,
    AST_OP_VA_START = 110,
    AST_OP_VA_END = 111,
    AST_OP_VA_COPY = 112,
    AST_OP_VA_ARG = 113,
    AST_OP_DBG_LINEINI = 114,
    AST_OP_DBG_LINEEND = 115,
    AST_OP_DBG_SCOPEINI = 116,
    AST_OP_DBG_SCOPEEND = 117,
    AST_OP_LIT_COMMENT = 118,
    AST_OP_LIT_ASM = 119,
    AST_OP_TOSIGNED = 120,
    AST_OP_TOUNSIGNED = 121,
};

// number of operators (rows of the operator info table)
constexpr int64_t AST_OP_COUNT = 122;

enum AST_OPFLAG : int64_t {
    AST_OPFLAG_MEMBER = 0x1,        // overloaded only as a member of a record type
    AST_OPFLAG_COMMUTATIVE = 0x2,
    AST_OPFLAG_NORESULT = 0x4,      // the overload returns nothing
    AST_OPFLAG_RELATIONAL = 0x8,
};

// ---- module phases ---------------------------------------------------------------------
void ast_Init();
void ast_End();

// ---- node fields ---------------------------------------------------------------
int64_t ast_NodeClass(const AST_NODE* node);      // AST_CLASS
DTYPE ast_NodeDataType(const AST_NODE* node);
SYMBOL* ast_NodeSubtype(const AST_NODE* node);
SYMBOL* ast_NodeSymbol(const AST_NODE* node);     // the symbol the node accesses, or null
// The operands: a CALL's right is its first ARG, an ARG's left its argument
// and its right the next ARG; a TYPEINI's left is its first element, and
// elements are chained through their right links.
AST_NODE* ast_NodeLeft(const AST_NODE* node);
AST_NODE* ast_NodeRight(const AST_NODE* node);
// The operator of a node that carries one (BOP, UOP, BRANCH, ADDROF, STACK,
// LOOP, MEM, MACRO, DBG); AST_OP_ASSIGN for an assignment, AST_OP_LABEL for a
// label, AST_OP_CALL for a call; -1 for other nodes.
int64_t ast_NodeOp(const AST_NODE* node);
// The byte count of a block operation (class MEM); -1 for other nodes.
int64_t ast_NodeMemBytes(const AST_NODE* node);

// ---- builders and trees -----------------------------------------------------------
AST_NODE* ast_NewIntConst(int64_t value, DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_NewFloatConst(double value, DTYPE dtype);
// A VAR of the zstring literal of text (null: the empty string).
AST_NODE* ast_NewStringLiteral(const char* text);
// dtype DTYPE_INVALID: the symbol's own type
AST_NODE* ast_NewVar(SYMBOL* sym, int64_t ofs, DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_BuildPtrVarDeref(SYMBOL* ptrVar);
void ast_DeleteTree(AST_NODE* tree);

// ---- queries ----------------------------------------------------------------------
// Retypes every node of the tree whose subtype is fwdref (and base a forward
// reference) to sym_AddPointerLevels(node type, dtype) with subtype.
void ast_ReplaceFwdRefType(AST_NODE* tree, SYMBOL* fwdref, DTYPE dtype, SYMBOL* subtype);
// 0 when an integer argument may become the pointer type without a warning
// (a constant zero, or a pointer-sized integer); else the warning number.
int64_t ast_PtrIntConvWarning(DTYPE dtype, DTYPE argType, AST_NODE* tree, bool flag);
// The operator's text ("let", "+=", "cast", ...); "" for operators without one.
const char* ast_OpText(int64_t op);

// A comment statement holding its own copy of text (a directive line kept
// for debug information).
AST_NODE* ast_NewComment(const char* text);
// The optimised tree (a constant expression folded to one CONST node).
AST_NODE* ast_OptimizeTree(AST_NODE* tree);
// A CONST node's value as text (integers decimal, booleans "true"/"false");
// the node is freed.
// A CONST node's value as an integer (floating values rounded to nearest).
int64_t ast_ConstGetInt(AST_NODE* node);
std::string ast_ConstToText(AST_NODE* node);
std::u32string ast_ConstToWText(AST_NODE* node);
// True for a CONST node, a tree whose symbol is CONST (string literals) or
// whose type is const at its outermost level.
bool ast_IsConstLike(AST_NODE* tree);
// True when a CONST node's value is zero; the node is not freed.
bool ast_IsZeroConst(AST_NODE* node);
// The runtime's DATA-descriptor record type (null until known).
SYMBOL* ast_GetDataDescType();

// ---- procedure bodies, statements and record builders ------------------------------------
// Begins the body of proc: makes it current, enters it on the nesting stack
// and adds the variables of its parameters (and a hidden result pointer).
void ast_ProcBegin(SYMBOL* proc, bool isMain);
void ast_ProcEnd(bool programEnd);
SYMBOL* ast_CurrentProc();
// Appends the statement to the current procedure; null when it was dropped.
AST_NODE* ast_AddStatement(AST_NODE* tree);
// Inserts the statement right after the statement node.
AST_NODE* ast_AddStatementAfter(AST_NODE* tree, AST_NODE* after);
AST_NODE* ast_NewDeclaration(SYMBOL* var, bool withInit);
AST_NODE* ast_NewAssign(AST_NODE* dst, AST_NODE* src, int64_t options);
AST_NODE* ast_NewBinaryOp(int64_t op, AST_NODE* left, AST_NODE* right, SYMBOL* label, int64_t options);
AST_NODE* ast_NewLabel(SYMBOL* label, bool blockEnd);
AST_NODE* ast_NewBranch(int64_t op, SYMBOL* label, AST_NODE* expr);
AST_NODE* ast_NewMemOp(int64_t op, AST_NODE* dst, AST_NODE* src, int64_t bytes);
AST_NODE* ast_NewAddressOf(AST_NODE* tree);
AST_NODE* ast_NewCall(SYMBOL* proc, AST_NODE* ptrTree);
// Adds the next argument (dtype DTYPE_INVALID: the tree's own type; mode -1:
// the parameter's own); null when it does not fit the parameter (reported).
AST_NODE* ast_AddArgument(AST_NODE* call, AST_NODE* arg, DTYPE dtype, int64_t mode);
// Sets the type through the tree; type 0 leaves a call's result unused.
void ast_SetTreeType(AST_NODE* tree, DTYPE dtype, SYMBOL* subtype);
// The descriptor of the module's first DATA statement; null when it has none.
SYMBOL* ast_GetFirstDataDesc();
AST_NODE* ast_BuildVarAssign(SYMBOL* var, AST_NODE* tree, int64_t options);
// var += n ("-=" when n <= 0); on a pointer n counts elements.
AST_NODE* ast_BuildVarAddConst(SYMBOL* var, int64_t n);
AST_NODE* ast_BuildOffsetAccess(AST_NODE* addr, int64_t ofs, DTYPE dtype, SYMBOL* subtype, SYMBOL* field);
// The field of a record variable (the whole record when field is null).
AST_NODE* ast_BuildFieldAccess(SYMBOL* recordVar, SYMBOL* field, int64_t ofs);
AST_NODE* ast_BuildVarAddress(SYMBOL* sym);
// Append to the current procedure: counter = start and the label / counter
// += 1 and a branch back to the label while counter <> end. chain null: the
// current procedure's statements.
void ast_BuildCounterInit(AST_NODE* chain, SYMBOL* counter, SYMBOL* label, AST_NODE* start, bool flag);
void ast_BuildCounterLoopEnd(AST_NODE* chain, SYMBOL* counter, SYMBOL* label, AST_NODE* end);
AST_NODE* ast_BuildCondBranch(AST_NODE* expr, SYMBOL* label, bool whenTrue, int64_t flags);
// The type initialiser of an array descriptor; null for EXTERN and COMMON arrays.
AST_NODE* ast_BuildArrayDescIni(SYMBOL* desc, SYMBOL* array, AST_NODE* access);
AST_NODE* ast_TypeIniBegin(DTYPE dtype, SYMBOL* subtype, bool flag, int64_t ofs);
void ast_TypeIniScopeBegin(AST_NODE* ini, SYMBOL* sym, bool isArray);
void ast_TypeIniScopeEnd(AST_NODE* ini, SYMBOL* sym);
// dtype DTYPE_INVALID: the field's own type.
void ast_TypeIniAddAssign(AST_NODE* ini, AST_NODE* expr, SYMBOL* field, DTYPE dtype);
AST_NODE* ast_TypeIniEnd(AST_NODE* ini, bool flag);
void ast_TypeIniAppendFrom(AST_NODE* ini, AST_NODE* other, int64_t from);
void ast_TypeIniReplaceElement(AST_NODE* ini, int64_t n, AST_NODE* expr);
bool ast_TreesEquivalent(AST_NODE* a, AST_NODE* b);
