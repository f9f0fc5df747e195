// The tree-layer services that the symbol table uses: node classes, the
// node fields it reads, the builders and queries it calls, and the operator
// texts used in display names. ast_stub.cpp holds stand-in bodies until the
// tree layer exists.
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

// ---- node fields ---------------------------------------------------------------
int64_t ast_NodeClass(const AST_NODE* node);      // AST_CLASS
DTYPE ast_NodeDataType(const AST_NODE* node);
SYMBOL* ast_NodeSubtype(const AST_NODE* node);
SYMBOL* ast_NodeSymbol(const AST_NODE* node);     // the symbol the node accesses, or null

// ---- builders and trees -----------------------------------------------------------
AST_NODE* ast_NewIntConst(int64_t value, DTYPE dtype, SYMBOL* subtype);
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

// ---- code generator ------------------------------------------------------------------
// The active code generator's FramePointerName: the text that stands for a
// stack-frame variable of the 32-bit assembler generator.
std::string ir_FramePointerName();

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
// The code generator's PlaceLocal for a temporary made while proc is generated.
void ir_PlaceLocal(SYMBOL* proc, SYMBOL* var);

// ---- stand-in record of built statements (tests of the symbol table) ----------------------
// The operator of a statement node: the AST_OP the stand-in builders store
// (assignments AST_OP_ASSIGN or the self-operator, branches their jump,
// block moves AST_OP_MEMMOVE, labels AST_OP_LABEL, calls AST_OP_CALL).
// Assignments and block moves carry their destination's symbol (a field, or
// null for a whole record) as the node's symbol.
int64_t ast_StubNodeOp(const AST_NODE* node);
// The byte count of a block operation (-1 for other nodes).
int64_t ast_StubMemOpBytes(const AST_NODE* node);
// Statements appended since the last reset, in order; the reset frees them.
int64_t ast_StubStatementCount();
AST_NODE* ast_StubStatement(int64_t index);
void ast_StubResetStatements();
// The arguments of a call, in order (null past the end).
int64_t ast_StubArgCount(const AST_NODE* call);
AST_NODE* ast_StubArgument(const AST_NODE* call, int64_t index);
// What ast_GetFirstDataDesc answers.
void ast_StubSetFirstDataDesc(SYMBOL* desc);
// Elements of a finished type initialiser (null past the end).
int64_t ast_StubTypeIniCount(const AST_NODE* ini);
AST_NODE* ast_StubTypeIniElement(const AST_NODE* ini, int64_t index);
