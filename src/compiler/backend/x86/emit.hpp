// The emitter core of the 32-bit generator: one queued EMIT_INSN per machine
// step of a procedure, with operand copies frozen at queue time (physical
// registers, free-register snapshots), the target interface EMIT_TARGET_OPS,
// the op-handler table EMIT_OP_HANDLERS and the flush that writes a
// procedure's queue through the handlers.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ast/ir.hpp"
#include "backend/x86/reg.hpp"
#include "core/mem.hpp"

struct SYMBOL;

// ---- operations ------------------------------------------------------------------------

// Operand classes: one EMIT_OP per class in this order within a family.
enum EMIT_CLASS : int64_t {
    EMIT_CLASS_I = 0,   // integers up to 32 bits and pointers
    EMIT_CLASS_F = 1,   // floating point
    EMIT_CLASS_L = 2,   // 64-bit integers
    EMIT_CLASS_B = 3,   // boolean
};

// LOAD_x_y = 1 + 4x + y, STORE_x_y = 17 + 4x + y (x the destination's class).
enum EMIT_OP : int64_t {
    EMIT_OP_NOP = 0,
    EMIT_OP_LOAD_I_I = 1,
    EMIT_OP_LOAD_I_F,
    EMIT_OP_LOAD_I_L,
    EMIT_OP_LOAD_I_B,
    EMIT_OP_LOAD_F_I,
    EMIT_OP_LOAD_F_F,
    EMIT_OP_LOAD_F_L,
    EMIT_OP_LOAD_F_B,
    EMIT_OP_LOAD_L_I,
    EMIT_OP_LOAD_L_F,
    EMIT_OP_LOAD_L_L,
    EMIT_OP_LOAD_L_B,
    EMIT_OP_LOAD_B_I,
    EMIT_OP_LOAD_B_F,
    EMIT_OP_LOAD_B_L,
    EMIT_OP_LOAD_B_B,
    EMIT_OP_STORE_I_I = 17,
    EMIT_OP_STORE_I_F,
    EMIT_OP_STORE_I_L,
    EMIT_OP_STORE_I_B,
    EMIT_OP_STORE_F_I,
    EMIT_OP_STORE_F_F,
    EMIT_OP_STORE_F_L,
    EMIT_OP_STORE_F_B,
    EMIT_OP_STORE_L_I,
    EMIT_OP_STORE_L_F,
    EMIT_OP_STORE_L_L,
    EMIT_OP_STORE_L_B,
    EMIT_OP_STORE_B_I,
    EMIT_OP_STORE_B_F,
    EMIT_OP_STORE_B_L,
    EMIT_OP_STORE_B_B,
    EMIT_OP_MOV_I = 33,
    EMIT_OP_MOV_F,
    EMIT_OP_MOV_L,
    EMIT_OP_ADD_I,
    EMIT_OP_ADD_F,
    EMIT_OP_ADD_L,
    EMIT_OP_SUB_I,
    EMIT_OP_SUB_F,
    EMIT_OP_SUB_L,
    EMIT_OP_MUL_I,
    EMIT_OP_MUL_F,
    EMIT_OP_MUL_L,
    EMIT_OP_DIV_I,
    EMIT_OP_DIV_F,
    EMIT_OP_DIV_L,
    EMIT_OP_MOD_I,
    EMIT_OP_MOD_F,
    EMIT_OP_MOD_L,
    EMIT_OP_SHL_I = 51,
    EMIT_OP_SHL_L,
    EMIT_OP_SHR_I,
    EMIT_OP_SHR_L,
    EMIT_OP_AND_I,
    EMIT_OP_AND_L,
    EMIT_OP_OR_I,
    EMIT_OP_OR_L,
    EMIT_OP_XOR_I,
    EMIT_OP_XOR_L,
    EMIT_OP_EQV_I,
    EMIT_OP_EQV_L,
    EMIT_OP_IMP_I,
    EMIT_OP_IMP_L,
    EMIT_OP_ATN2_F = 65,
    EMIT_OP_POW_F,
    EMIT_OP_ADDROF,
    EMIT_OP_DEREF,
    EMIT_OP_CGT_I = 69,
    EMIT_OP_CGT_F,
    EMIT_OP_CGT_L,
    EMIT_OP_CLT_I,
    EMIT_OP_CLT_F,
    EMIT_OP_CLT_L,
    EMIT_OP_CEQ_I,
    EMIT_OP_CEQ_F,
    EMIT_OP_CEQ_L,
    EMIT_OP_CNE_I,
    EMIT_OP_CNE_F,
    EMIT_OP_CNE_L,
    EMIT_OP_CGE_I,
    EMIT_OP_CGE_F,
    EMIT_OP_CGE_L,
    EMIT_OP_CLE_I,
    EMIT_OP_CLE_F,
    EMIT_OP_CLE_L,
    EMIT_OP_NEG_I = 87,
    EMIT_OP_NEG_F,
    EMIT_OP_NEG_L,
    EMIT_OP_NOT_I,
    EMIT_OP_NOT_L,
    EMIT_OP_HADD_F,
    EMIT_OP_ABS_I,
    EMIT_OP_ABS_F,
    EMIT_OP_ABS_L,
    EMIT_OP_SGN_I,
    EMIT_OP_SGN_F,
    EMIT_OP_SGN_L,
    EMIT_OP_FIX_F = 99,
    EMIT_OP_FRAC_F,
    EMIT_OP_CONVD2S_F,
    EMIT_OP_SWZREP_F,
    EMIT_OP_SIN_F = 103,
    EMIT_OP_ASIN_F,
    EMIT_OP_COS_F,
    EMIT_OP_ACOS_F,
    EMIT_OP_TAN_F,
    EMIT_OP_ATAN_F,
    EMIT_OP_SQRT_F = 109,
    EMIT_OP_RSQRT_F,
    EMIT_OP_RCP_F,
    EMIT_OP_LOG_F,
    EMIT_OP_EXP_F,
    EMIT_OP_FLOOR_F,
    EMIT_OP_FXCH_F,
    EMIT_OP_STACKADJ = 116,
    EMIT_OP_PUSH_I,
    EMIT_OP_PUSH_F,
    EMIT_OP_PUSH_L,
    EMIT_OP_POP_I,
    EMIT_OP_POP_F,
    EMIT_OP_POP_L,
    EMIT_OP_PUSHUDT,
    EMIT_OP_DROP_F,
    EMIT_OP_CALL = 125,
    EMIT_OP_CALLPTR,
    EMIT_OP_BRANCH,
    EMIT_OP_JUMP,
    EMIT_OP_JUMPPTR,
    EMIT_OP_RET,
    EMIT_OP_LABEL = 131,
    EMIT_OP_PUBLABEL,
    EMIT_OP_TEXT,
    EMIT_OP_JMPTB,
    EMIT_OP_MEMMOVE = 135,
    EMIT_OP_MEMSWAP,
    EMIT_OP_MEMCLEAR,
    EMIT_OP_STKCLEAR,
    EMIT_OP_DBG_LINEINI = 139,
    EMIT_OP_DBG_LINEEND,
    EMIT_OP_DBG_SCOPEINI,
    EMIT_OP_DBG_SCOPEEND,
    EMIT_OP_COUNT = 143,
};

// The kind of a queued node fixes its handler's argument list.
enum EMIT_INSN_KIND : int64_t {
    EMIT_INSN_NONE = 0,
    EMIT_INSN_BINARY = 1,
    EMIT_INSN_UNARY = 2,
    EMIT_INSN_COMPARE = 3,
    EMIT_INSN_STACK = 4,
    EMIT_INSN_CONTROL = 5,
    EMIT_INSN_TEXT = 6,
    EMIT_INSN_JUMPTABLE = 7,
    EMIT_INSN_LABEL = 8,
    EMIT_INSN_MEMORY = 9,
    EMIT_INSN_DEBUG = 10,
};

// One queued node.
struct EMIT_INSN {
    EMIT_INSN_KIND kind;
    int64_t extra;          // COMPARE: the binary operation's flags word
    int64_t op;             // EMIT_OP; TEXT: counts as code
    IR_VREG* a;             // operand copies
    IR_VREG* b;
    IR_VREG* c;             // COMPARE: the result
    SYMBOL* sym;            // label, procedure or table label
    int64_t n1;             // counts, IR operation, lowest value
    int64_t n2;             // extra word, last index
    char* text;             // TEXT: a private copy
    int64_t* values;        // JUMPTABLE: private copies
    SYMBOL** labels;
    SYMBOL* defLabel;
    const void* w1;         // DEBUG words as the IR operation gave them
    const void* w2;
    uint64_t freeMask[2];   // free registers of both classes at queue time
};

// ---- handler table ---------------------------------------------------------------------

using EMIT_BINARY_FN = void (*)(IR_VREG* dst, IR_VREG* src);
using EMIT_UNARY_FN = void (*)(IR_VREG* v);
using EMIT_COMPARE_FN = void (*)(IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t flags);
using EMIT_STACK_FN = void (*)(IR_VREG* v, int64_t size);
using EMIT_CONTROL_FN = void (*)(IR_VREG* v, SYMBOL* target, int64_t extra);
using EMIT_TEXT_FN = void (*)(const char* text);
using EMIT_JUMPTABLE_FN = void (*)(SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count,
                                   SYMBOL* defLabel, int64_t low, int64_t last);
using EMIT_LABEL_FN = void (*)(SYMBOL* label);
using EMIT_MEMORY_FN = void (*)(IR_VREG* a, IR_VREG* b, int64_t count, int64_t extra);
using EMIT_DEBUG_FN = void (*)(const void* a, const void* b, int64_t count, int64_t value);

// One slot: the handler of the argument list its operation is queued with
// (the others stay null). A slot without the pointer its node needs is
// empty: the flush reports it instead of calling it.
struct EMIT_HANDLER {
    EMIT_BINARY_FN binary = nullptr;
    EMIT_UNARY_FN unary = nullptr;
    EMIT_COMPARE_FN compare = nullptr;
    EMIT_STACK_FN stack = nullptr;
    EMIT_CONTROL_FN control = nullptr;
    EMIT_TEXT_FN text = nullptr;
    EMIT_JUMPTABLE_FN jumptable = nullptr;
    EMIT_LABEL_FN label = nullptr;
    EMIT_MEMORY_FN memory = nullptr;
    EMIT_DEBUG_FN debug = nullptr;
};

using EMIT_OP_HANDLERS = std::array<EMIT_HANDLER, EMIT_OP_COUNT>;

// ---- target interface -----------------------------------------------------------------

struct EMIT_TARGET_OPS {
    bool (*InitTarget)();
    void (*EndTarget)();
    int64_t (*TargetOption)(int64_t option);
    bool (*OpenOutput)();
    void (*CloseOutput)();
    bool (*IsCalleeSaved)(int64_t cls, int64_t reg);
    int64_t (*PickSavedReg)(int64_t cls, DTYPE dtype);
    void (*ArgRegister)(int64_t cls, int64_t kind, int64_t index, int64_t* reg);
    void (*ResultRegisters)(DTYPE dtype, int64_t cls, int64_t* first, int64_t* second);
    std::string (*FrameRegName)();
    void (*FrameOpen)(SYMBOL* proc);
    void (*FrameClose)(SYMBOL* proc);
    void (*BodyBegin)(SYMBOL* proc);
    void (*BodyWrite)(SYMBOL* proc, int64_t popBytes, SYMBOL* initLabel, SYMBOL* exitLabel);
    void (*ParamSlot)(SYMBOL* proc, SYMBOL* var);
    int64_t (*LocalSlot)(SYMBOL* proc, SYMBOL* var);
    void (*ScopeStatics)(SYMBOL* first);
    void (*DebugScopeOpen)(SYMBOL* scope);
    void (*DebugScopeClose)(SYMBOL* scope);
    void (*SwitchSection)(int64_t kind, int64_t priority);
    const char* (*DataDirective)(DTYPE dtype);
    bool (*SectionDirective)(int64_t kind, int64_t priority, std::string* line);
};

// ---- context ------------------------------------------------------------------------------

struct EMIT_CONTEXT {
    bool initialised;
    int64_t codeCount;              // nodes that count as code, since emit_Init
    REG_BANK_PTR banks[2];          // 0 integer, 1 float
    ITEM_LIST nodes;                // EMIT_INSN
    int64_t nodeCount;              // nodes queued since the last reset
    ITEM_LIST operands;             // IR_VREG copies
    EMIT_INSN* current;             // the node being flushed
    uint64_t usedMask[2];           // physical registers the procedure names
    int64_t sectionKind;            // the section line written last
    int64_t sectionPriority;
    EMIT_TARGET_OPS target;
    EMIT_OP_HANDLERS handlers;      // this module's table: a copy of the pristine x87 one
};

extern EMIT_CONTEXT emitCtx;

// The class of an operand's data type (I, F, L or B).
int64_t emit_ClassOf(DTYPE dtype);

// ---- life cycle -----------------------------------------------------------------------------
bool emit_Init();
void emit_End();
void emit_Reset();
REG_BANK* emit_GetRegClass(int64_t index);
// Writes nodes of the procedure through the handlers.
void emit_Flush();
void emit_DropJumpsToNext();
IR_VREG* emit_CopyOperand(const IR_VREG* v);

// ---- queue operations --------------------------------------------------------------------------
EMIT_INSN* emit_QueueLoad(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueStore(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueMov(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueAdd(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueSub(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueMul(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueDivI(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueDivF(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueModI(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueShl(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueShr(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueAnd(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueOr(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueXor(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueEqv(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueImp(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueAtn2(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueuePow(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueAddrOf(IR_VREG* dst, IR_VREG* src);
EMIT_INSN* emit_QueueDeref(IR_VREG* dst, IR_VREG* src);
// relation: AST_OP_EQ ... AST_OP_LE
EMIT_INSN* emit_QueueCompare(int64_t relation, IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t flags);
// The UNARY node of a one-operand operation: EMIT_OP_NEG_I ... by class for
// NEG, ABS, SGN and NOT, the one _F slot for the float functions. Null when
// the operation has no node for the operand's class.
EMIT_INSN* emit_QueueUnaryOp(int64_t astOp, IR_VREG* v);
EMIT_INSN* emit_QueueFxch(IR_VREG* v);
EMIT_INSN* emit_QueueStackAdj(int64_t bytes);
EMIT_INSN* emit_QueuePush(IR_VREG* v);
EMIT_INSN* emit_QueuePop(IR_VREG* v);
EMIT_INSN* emit_QueuePushUdt(IR_VREG* v, int64_t size);
EMIT_INSN* emit_QueueDropF();
EMIT_INSN* emit_QueueCall(SYMBOL* proc, int64_t popBytes);
EMIT_INSN* emit_QueueCallPtr(IR_VREG* target, int64_t popBytes);
EMIT_INSN* emit_QueueBranch(int64_t irOp, SYMBOL* label);
EMIT_INSN* emit_QueueJump(SYMBOL* label);
EMIT_INSN* emit_QueueJumpPtr(IR_VREG* target);
EMIT_INSN* emit_QueueRet(int64_t bytes);
EMIT_INSN* emit_QueueLabel(SYMBOL* label);
EMIT_INSN* emit_QueuePubLabel(SYMBOL* label);
EMIT_INSN* emit_QueueComment(const char* text);
EMIT_INSN* emit_QueueAsmText(const char* text);
EMIT_INSN* emit_QueueJumpTable(SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count,
                               SYMBOL* defLabel, int64_t low, int64_t last);
EMIT_INSN* emit_QueueMemMove(IR_VREG* dst, IR_VREG* src, int64_t bytes);
EMIT_INSN* emit_QueueMemSwap(IR_VREG* dst, IR_VREG* src, int64_t bytes);
EMIT_INSN* emit_QueueMemClear(IR_VREG* dst, IR_VREG* count);
EMIT_INSN* emit_QueueStkClear(int64_t bytes, int64_t base);
EMIT_INSN* emit_QueueLineBegin(const void* a, const void* b, int64_t value);
EMIT_INSN* emit_QueueLineEnd(const void* a, const void* b);
EMIT_INSN* emit_QueueScopeBegin(const void* scope);
EMIT_INSN* emit_QueueScopeEnd(const void* scope);
