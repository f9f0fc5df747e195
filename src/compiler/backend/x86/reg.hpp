// Register banks of the 32-bit generator: which registers are free, which
// operand each used register holds, and which operand to push out when none
// fits. A bank never writes code: loading, spilling and exchanging x87
// registers go through the generator's RegisterNextUse, RegisterBind,
// RegisterSpill and RegisterSwapTop slots of IR_CONTEXT.
//
// Two kinds share one table of operations: the general kind (a free list,
// spill choice by recorded next use; integer and xmm registers) and the stack
// kind (x87 stack depths, exchange to the top, spill of the top when full).
#pragma once
#include <cstdint>
#include <memory>

struct IR_VREG;
struct REG_BANK;

constexpr int64_t REG_BANK_MAX = 8;
// RegisterNextUse's answer for an operand that has no later use.
constexpr int64_t REG_NO_NEXT_USE = 0x7FFFFFFF;

struct REG_BANK_OPS {
    int64_t (*GetReg)(REG_BANK* bank, IR_VREG* v, IR_VREG* aux, int64_t size);
    int64_t (*AllocReg)(REG_BANK* bank, IR_VREG* v, IR_VREG* aux, int64_t size);
    int64_t (*AllocGivenReg)(REG_BANK* bank, int64_t reg, IR_VREG* v, IR_VREG* aux);
    void (*FreeReg)(REG_BANK* bank, int64_t reg);
    bool (*IsRegFree)(REG_BANK* bank, int64_t reg);
    void (*SetRegOwner)(REG_BANK* bank, int64_t reg, IR_VREG* v, IR_VREG* aux);
    int64_t (*RegCount)(REG_BANK* bank);
    int64_t (*FirstReg)(REG_BANK* bank);
    int64_t (*NextReg)(REG_BANK* bank, int64_t reg);
    IR_VREG* (*RegOwner)(REG_BANK* bank, int64_t reg, IR_VREG** aux);
    int64_t (*PhysicalReg)(REG_BANK* bank, int64_t reg);
    void (*ResetClass)(REG_BANK* bank);
    void (*SyncClass)(REG_BANK* bank);
};

struct REG_NODE {
    int64_t reg;
    REG_NODE* next;
};

struct REG_BANK {
    const REG_BANK_OPS* ops;
    int64_t classId;       // 0 integer, 1 float
    bool stackKind;
    int64_t count;
    IR_VREG* owner[REG_BANK_MAX];
    IR_VREG* aux[REG_BANK_MAX];
    // general kind
    REG_NODE* freeList;
    REG_NODE* spareList;
    uint64_t freeMask;     // bit r set: register r is free
    REG_NODE nodes[REG_BANK_MAX];
    int64_t sizeMask[REG_BANK_MAX];   // bits 1, 2, 4, 8: operand sizes the register holds
    int64_t nextUse[REG_BANK_MAX];    // recorded when the owner was set; -1 when free
    // stack kind
    int64_t position[REG_BANK_MAX];   // depth in the x87 stack, 0 the top; -1 off the stack
    int64_t freePositions;
    // operands that must keep their registers while the current instruction
    // is lowered (never chosen as a spill victim)
    IR_VREG* pinned[REG_BANK_MAX * 2];
    int64_t pinnedCount;
    // general kind: registers given to nothing until released (argument
    // registers loaded before a call)
    uint64_t reservedMask;
};

using REG_BANK_PTR = std::unique_ptr<REG_BANK>;

REG_BANK_PTR reg_NewClass(int64_t classId, int64_t count, const int64_t* sizeMasks, bool stackKind);
// A bank's free-register mask as the emitter snapshots it (stack kind: a
// register off the stack counts as free).
uint64_t reg_FreeMask(const REG_BANK* bank);

// Stack kind: brings an x87 register to the top with one exchange.
void reg_StackToTop(REG_BANK* bank, int64_t reg);
// Stack kind: makes room for n more values, spilling from the registers that
// are not pinned.
void reg_StackReserve(REG_BANK* bank, int64_t n);
// Stack kind: the number of values on the stack.
int64_t reg_StackDepth(const REG_BANK* bank);

// General kind: register reg is left out of allocation until the reserved
// registers are released.
void reg_Reserve(REG_BANK* bank, int64_t reg);
void reg_ClearReserved(REG_BANK* bank);

// Pinning: the operands of the instruction being lowered are left out of
// the spill choice of both kinds until reg_ClearPins.
void reg_Pin(REG_BANK* bank, IR_VREG* v);
void reg_ClearPins(REG_BANK* bank);
bool reg_IsPinned(const REG_BANK* bank, const IR_VREG* v);

// The operations through the bank's table.
inline int64_t reg_GetReg(REG_BANK* b, IR_VREG* v, IR_VREG* aux, int64_t size) { return b->ops->GetReg(b, v, aux, size); }
inline int64_t reg_AllocReg(REG_BANK* b, IR_VREG* v, IR_VREG* aux, int64_t size) {
    return b->ops->AllocReg(b, v, aux, size);
}
inline int64_t reg_AllocGivenReg(REG_BANK* b, int64_t r, IR_VREG* v, IR_VREG* aux) {
    return b->ops->AllocGivenReg(b, r, v, aux);
}
inline void reg_FreeReg(REG_BANK* b, int64_t r) { b->ops->FreeReg(b, r); }
inline bool reg_IsRegFree(REG_BANK* b, int64_t r) { return b->ops->IsRegFree(b, r); }
inline void reg_SetRegOwner(REG_BANK* b, int64_t r, IR_VREG* v, IR_VREG* aux) { b->ops->SetRegOwner(b, r, v, aux); }
inline int64_t reg_FirstReg(REG_BANK* b) { return b->ops->FirstReg(b); }
inline int64_t reg_NextReg(REG_BANK* b, int64_t r) { return b->ops->NextReg(b, r); }
inline IR_VREG* reg_RegOwner(REG_BANK* b, int64_t r, IR_VREG** aux) { return b->ops->RegOwner(b, r, aux); }
inline int64_t reg_PhysicalReg(REG_BANK* b, int64_t r) { return b->ops->PhysicalReg(b, r); }
inline void reg_ResetClass(REG_BANK* b) { b->ops->ResetClass(b); }
