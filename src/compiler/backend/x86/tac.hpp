// The three-address layer of the 32-bit generator: the IR operations that
// buffer TAC_INSTRs between flushes, the operands with their use chains,
// and the lowering of each flushed instruction, with register allocation,
// into emitter instructions.
#pragma once
#include <cstdint>

#include "ast/ir.hpp"
#include "backend/x86/reg.hpp"
#include "core/mem.hpp"

struct SYMBOL;
struct TAC_INSTR;

// One use of an operand inside an instruction.
struct TAC_USE {
    IR_VREG* v;
    IR_VREG* parent;       // for a sub-use: the operand whose index or high half this is
    TAC_USE* next;         // the next use in the operand's chain
};

// The generator's operand: the IR record and its use chain.
struct TAC_VREG {
    IR_VREG v;
    TAC_USE* firstUse;
    TAC_USE* lastUse;
    TAC_INSTR* lastInstr;  // the instruction that mentioned the operand last
};

enum TAC_GROUP : int64_t {
    TAC_GROUP_RESULT = 0,
    TAC_GROUP_SRC1 = 1,
    TAC_GROUP_SRC2 = 2,
};

// One buffered instruction.
struct TAC_INSTR {
    int64_t seq;
    int64_t op;            // AST_OP
    TAC_USE use[3][3];     // by group: the operand, its index or base, its high half
    SYMBOL* sym;           // label, procedure symbol, debug procedure
    char* text;            // comment or inline-assembly text (owned)
    int64_t count;         // byte count, flags word, debug value
    const char* file;      // debug: the line's source file
};

struct TAC_CONTEXT {
    bool created;
    ITEM_LIST instrs;      // TAC_INSTR
    ITEM_LIST vregs;       // TAC_VREG
    int64_t count;
    TAC_INSTR* current;    // the instruction being lowered
    TAC_INSTR* lastAppended;
    REG_BANK* banks[2];    // integer, float
};

extern TAC_CONTEXT tacCtx;

inline TAC_VREG* tac_Ext(IR_VREG* v) { return reinterpret_cast<TAC_VREG*>(v); }
inline IR_VREG* tac_Src1(TAC_INSTR* i) { return i->use[TAC_GROUP_SRC1][0].v; }
inline IR_VREG* tac_Src2(TAC_INSTR* i) { return i->use[TAC_GROUP_SRC2][0].v; }
inline IR_VREG* tac_Result(TAC_INSTR* i) { return i->use[TAC_GROUP_RESULT][0].v; }

// ---- operands ------------------------------------------------------------------------------------
IR_VREG* tac_NewVreg(DTYPE dtype, SYMBOL* subtype, int64_t kind);
IR_VREG* tac_NewRegVreg(DTYPE dtype, SYMBOL* subtype);
IR_VREG* tac_NewImmVreg(DTYPE dtype, SYMBOL* subtype, int64_t value);
IR_VREG* tac_NewFloatImmVreg(DTYPE dtype, SYMBOL* subtype, double value);
IR_VREG* tac_NewVarVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs);
IR_VREG* tac_NewIdxVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs, int64_t mult, IR_VREG* index);
IR_VREG* tac_NewPtrVreg(DTYPE dtype, SYMBOL* subtype, int64_t ofs, IR_VREG* base);
IR_VREG* tac_NewOfsVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs);
void tac_SetVregType(IR_VREG* v, DTYPE dtype, SYMBOL* subtype);
bool tac_Is64(const IR_VREG* v);
// The type the lowering reads: the base type, a pointer counted as uinteger.
DTYPE tac_TypeOf(const IR_VREG* v);
int64_t tac_ClassOf(const IR_VREG* v);        // DTYPE_CLASS of tac_TypeOf
REG_BANK* tac_BankOf(const IR_VREG* v);

// ---- the buffer ------------------------------------------------------------------------------------
void tac_Init();
void tac_End();
TAC_INSTR* tac_Append(int64_t op, IR_VREG* src1, IR_VREG* src2, IR_VREG* res, SYMBOL* sym = nullptr,
                      int64_t count = 0);
void tac_Flush();
int64_t tac_NextUseDistance(IR_VREG* v);
bool tac_DiesHere(IR_VREG* v);
void tac_ReuseOperand(TAC_INSTR* i);
void tac_ReplaceVreg(IR_VREG* from, IR_VREG* to);
void tac_LoadIndexReg(IR_VREG* v);
void tac_ReleaseVreg(IR_VREG* v, bool force);
void tac_ReleaseIndexReg(IR_VREG* v, bool force);
void tac_FreeAllRegisters();

// ---- lowering -----------------------------------------------------------------------------------------
void tac_LowerInstr(TAC_INSTR* i);
// Operand into a register, by the pair rule for 64-bit integers.
void tac_LoadIntoReg(IR_VREG* v);
void tac_SpillAllRegs();
void tac_ReloadVreg(int64_t reg, IR_VREG* v, bool noLoad);
void tac_SpillVreg(IR_VREG* v, IR_VREG* parent);
void tac_SwapToTop(int64_t reg);
void tac_LowerCall(int64_t op, SYMBOL* proc, int64_t bytes, IR_VREG* target, IR_VREG* res);
