// What the tree layer's own modules share beyond ast/ast.hpp.
#pragma once
#include <string>

#include "ast/ast.hpp"
#include "ast/ir.hpp"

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

// ---- load dispatch ---------------------------------------------------------------
// The operand of the tree's value (null for statements and null trees).
IR_VREG* ast_Load(AST_NODE* tree);
using AST_LOADFN = IR_VREG* (*)(AST_NODE* node);
// The load handler of each node class (null: the class is never loaded).
extern const AST_LOADFN astLoadTable[AST_CLASS_COUNT];
IR_VREG* ast_LoadConst(AST_NODE* node);
IR_VREG* ast_LoadVar(AST_NODE* node);
IR_VREG* ast_LoadDecl(AST_NODE* node);
IR_VREG* ast_LoadCall(AST_NODE* node);
IR_VREG* ast_LoadCallCtor(AST_NODE* node);
IR_VREG* ast_LoadScopeBegin(AST_NODE* node);
IR_VREG* ast_LoadScopeEnd(AST_NODE* node);
IR_VREG* ast_LoadAddressOf(AST_NODE* node);
IR_VREG* ast_LoadOffset(AST_NODE* node);
IR_VREG* ast_LoadDeref(AST_NODE* node);
IR_VREG* ast_LoadIndex(AST_NODE* node);
IR_VREG* ast_LoadBinaryOp(AST_NODE* node);
IR_VREG* ast_LoadUnaryOp(AST_NODE* node);
IR_VREG* ast_LoadConv(AST_NODE* node);
IR_VREG* ast_LoadAssign(AST_NODE* node);
IR_VREG* ast_LoadMem(AST_NODE* node);
IR_VREG* ast_LoadBranch(AST_NODE* node);
IR_VREG* ast_LoadJumpTable(AST_NODE* node);
IR_VREG* ast_LoadLoop(AST_NODE* node);
IR_VREG* ast_LoadBoundCheck(AST_NODE* node);
IR_VREG* ast_LoadPtrCheck(AST_NODE* node);
IR_VREG* ast_LoadIif(AST_NODE* node);
IR_VREG* ast_LoadLabel(AST_NODE* node);
IR_VREG* ast_LoadLit(AST_NODE* node);
IR_VREG* ast_LoadAsm(AST_NODE* node);
IR_VREG* ast_LoadDebug(AST_NODE* node);
IR_VREG* ast_LoadNop(AST_NODE* node);
IR_VREG* ast_LoadNidxArray(AST_NODE* node);
IR_VREG* ast_LoadLink(AST_NODE* node);
IR_VREG* ast_LoadLoad(AST_NODE* node);
IR_VREG* ast_LoadField(AST_NODE* node);
IR_VREG* ast_LoadStack(AST_NODE* node);
IR_VREG* ast_LoadVaMacro(AST_NODE* node);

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
