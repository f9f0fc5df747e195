// What the tree layer's own modules share beyond ast/ast.hpp.
#pragma once
#include <string>

#include "ast/ast.hpp"

// The node pool is started by the first node made (the symbol table builds
// trees before the module's ast_Init) and freed by ast_End.
void ast_PoolStart();
bool ast_PoolStarted();

// Error 21 "Internal!" with the detail.
void ast_ReportInternal(const std::string& detail);

// One more pointer level of a type, the count kept at its maximum.
inline DTYPE ast_AddrOfType(DTYPE dtype) {
    return dtype_Ptrs(dtype) < DTYPE_MAX_PTRS ? dtype_AddrOf(dtype) : dtype;
}

// Backend operations run only while the emit flag is set.
inline bool ast_Emitting() { return astCtx.doEmit; }

// Symbol marks of the tree layer that the symbol table's enums do not name.
constexpr int64_t AST_PROCSTATE_BODYOK = 0x80;          // body ended without errors
constexpr int64_t AST_PROCSTATE_EMITTED = 0x1000000;    // handed to the code generator
constexpr int64_t AST_VARSTATE_OWNSWSTR = 0x1000000;    // a WSTRING PTR owning its memory
constexpr int64_t AST_VARSTATE_REGISTERED = 0x800000;   // registered for init or destruction
constexpr int64_t AST_PROCFLAG_NAKED = 0x80;            // no generated prologue code

// Loads an operand and frees its node (its handler freed what it loaded).
inline IR_VREG* ast_LoadAndFree(AST_NODE* node) {
    IR_VREG* v = ast_Load(node);
    ast_DelNode(node);
    return v;
}

// A copied LIT, ASM or JMPTB node gets its own text, items and table; a
// freed one releases them.
void ast_CloneOwnedWords(const AST_NODE* src, AST_NODE* copy);
void ast_FreeOwnedWords(AST_NODE* node);
