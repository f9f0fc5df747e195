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
