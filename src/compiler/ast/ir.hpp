// The IR interface: the table of 68 operations every code generator provides,
// the active copy of the chosen one with its capability word, the operand
// record passed to the generators, and the operand pools, operand
// constructors and argument queue shared by the C, LLVM and 64-bit
// generators.
#pragma once
#include <cstdint>
#include <string>

#include "core/mem.hpp"
#include "symbols/dtype.hpp"

struct SYMBOL;
struct AST_NODE;

// ---- operands -----------------------------------------------------------------

enum IR_VREGTYPE : int64_t {
    IR_VREGTYPE_IMM = 0,   // an immediate
    IR_VREGTYPE_VAR = 1,   // a variable: symbol plus offset
    IR_VREGTYPE_IDX = 2,   // a variable indexed by another operand
    IR_VREGTYPE_PTR = 3,   // memory through a pointer operand plus offset
    IR_VREGTYPE_REG = 4,   // a numbered virtual register
    IR_VREGTYPE_OFS = 5,   // the address of a symbol plus offset
};

// One operand. The shared constructors fill the fields of their kind and
// clear the others, except the immediate and the generator's words.
struct IR_VREG {
    int64_t kind;          // IR_VREGTYPE
    DTYPE dtype;           // as the caller passed it
    SYMBOL* subtype;
    int64_t reg;           // REG: the procedure's next register number; else -1
    int64_t sse;           // the 32-bit generator: a float value lives in an SSE register
    int64_t vector;        // lanes of a vector value; 0 for a scalar
    union {
        int64_t i;
        double f;          // float classes
    } value;               // IMM
    SYMBOL* sym;           // VAR, IDX, OFS
    int64_t ofs;           // VAR, IDX, PTR, OFS
    int64_t mult;          // IDX multiplier (0 from the shared constructors)
    IR_VREG* vidx;         // IDX: the index operand; PTR: the base operand
    IR_VREG* vaux;         // the 32-bit generator: high half of a 64-bit integer
    int64_t gen[3];        // reserved to the generator
};

// A queued call argument of the shared QueueArgument.
struct IR_PENDINGARG {
    SYMBOL* param;         // null for a hidden result pointer
    IR_VREG* vr;
    int64_t level;         // nesting depth of the call being loaded
};

// One item of an inline-assembly statement, in source order.
enum : int64_t {
    AST_ASMITEM_TEXT = 0,
    AST_ASMITEM_SYM = 1,
};
struct AST_ASMITEM {
    int64_t kind;          // AST_ASMITEM_TEXT or AST_ASMITEM_SYM
    union {
        char* text;        // the item's own zero-terminated copy
        SYMBOL* sym;
    };
    AST_ASMITEM* next;
};

// ---- the operation table ---------------------------------------------------------

// The operations in slot order, every one null unless set (a generator
// writes its table with designated initialisers). A generator leaves null
// what it does not need; the tree layer calls a null slot never (a missing
// one is reported). tests/unit/backend/backends_test.cpp lists the slots a
// generator may leave null.
struct IR_BACKEND {
    int64_t (*Create)() = nullptr;
    void (*Destroy)() = nullptr;
    bool (*BeginOutput)() = nullptr;
    void (*FinishOutput)() = nullptr;
    int64_t (*QueryOption)(int64_t option) = nullptr;
    bool (*HasUnaryOp)(int64_t op, DTYPE dtype) = nullptr;
    void (*NoteProcStart)(SYMBOL* proc) = nullptr;
    void (*NoteProcFinish)(SYMBOL* proc) = nullptr;
    void (*PlaceParameter)(SYMBOL* proc, SYMBOL* var) = nullptr;
    void (*PlaceLocal)(SYMBOL* proc, SYMBOL* var) = nullptr;
    std::string (*FramePointerName)() = nullptr;
    void (*NoteScopeOpen)(SYMBOL* scope) = nullptr;
    void (*NoteScopeClose)(SYMBOL* scope) = nullptr;
    void (*DeclareScopeStatics)(SYMBOL* first) = nullptr;
    void (*Convert)(IR_VREG* dst, IR_VREG* src) = nullptr;
    void (*PlaceBlockEndLabel)(SYMBOL* label) = nullptr;
    void (*PlaceLabel)(SYMBOL* label) = nullptr;
    void (*GosubReturn)(SYMBOL* label) = nullptr;
    void (*ProcPrologue)(SYMBOL* proc, SYMBOL* startLabel) = nullptr;
    void (*ProcEpilogue)(SYMBOL* proc, SYMBOL* startLabel, SYMBOL* exitLabel) = nullptr;
    // udtLen: bytes of a record passed by value, else 0; reg: the register
    // operand of a register parameter, else null
    void (*QueueArgument)(SYMBOL* param, IR_VREG* arg, int64_t udtLen, int64_t level, IR_VREG* reg) = nullptr;
    void (*InlineAsm)(AST_ASMITEM* items) = nullptr;
    void (*Comment)(const char* text) = nullptr;
    // res null: the left operand takes the result; label: compare-and-branch
    // to it; negate 1: branch when the comparison does not hold
    void (*BinaryOp)(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, SYMBOL* label, int64_t negate) = nullptr;
    void (*UnaryOp)(int64_t op, IR_VREG* v, IR_VREG* res) = nullptr;
    void (*Store)(IR_VREG* dst, IR_VREG* src) = nullptr;
    void (*SpillAll)() = nullptr;
    void (*ForceIntoRegister)(IR_VREG* v) = nullptr;
    void (*LoadResult)(IR_VREG* v, IR_VREG* reg) = nullptr;
    void (*StackPushPop)(int64_t op, IR_VREG* v, int64_t extra) = nullptr;
    void (*AddressOp)(int64_t op, IR_VREG* v, IR_VREG* res) = nullptr;
    void (*Call)(SYMBOL* proc, int64_t bytesToPop, IR_VREG* res, int64_t level) = nullptr;
    void (*CallIndirect)(SYMBOL* proc, IR_VREG* ptr, IR_VREG* res, int64_t bytesToPop, int64_t level) = nullptr;
    void (*AlignStackForCall)(int64_t bytes) = nullptr;
    void (*JumpIndirect)(IR_VREG* v) = nullptr;
    void (*Branch)(int64_t op, SYMBOL* label) = nullptr;
    void (*JumpTable)(IR_VREG* sel, SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count,
                      SYMBOL* defLabel, int64_t bias, int64_t span) = nullptr;
    void (*BlockMemory)(int64_t op, IR_VREG* dst, IR_VREG* src, int64_t bytes) = nullptr;
    void (*VarArgOp)(int64_t op, IR_VREG* a, IR_VREG* b, IR_VREG* res) = nullptr;
    void (*OpenScope)(SYMBOL* scope) = nullptr;
    void (*CloseScope)(SYMBOL* scope) = nullptr;
    void (*DeclareVariable)(SYMBOL* var) = nullptr;
    // value: the line number, or the scope symbol of a scope mark; fileName:
    // the line's source file for a line begin, else null
    void (*DebugMark)(int64_t op, SYMBOL* proc, int64_t value, const char* fileName) = nullptr;
    void (*StaticInitBegin)(SYMBOL* var) = nullptr;
    void (*StaticInitEnd)(SYMBOL* var) = nullptr;
    void (*StaticInitInteger)(SYMBOL* elem, int64_t value) = nullptr;
    void (*StaticInitFloat)(SYMBOL* elem, double value) = nullptr;
    void (*StaticInitAddress)(SYMBOL* elem, SYMBOL* target, int64_t ofs) = nullptr;
    void (*StaticInitZText)(int64_t roomMinus1, const char* text, int64_t lenMinus1) = nullptr;
    void (*StaticInitWText)(int64_t roomMinus1, const char32_t* text, int64_t lenMinus1) = nullptr;
    void (*StaticInitPadding)(int64_t bytes) = nullptr;
    // a nested record or array level of the initialiser opens; isArray is
    // true for an array level
    void (*StaticInitNestOpen)(SYMBOL* elem, int64_t isArray) = nullptr;
    void (*StaticInitNestClose)() = nullptr;
    void (*CompileInfoBegin)() = nullptr;
    void (*CompileInfoText)(const char* text) = nullptr;
    void (*CompileInfoEnd)() = nullptr;
    IR_VREG* (*MakeRegisterOperand)(DTYPE dtype, SYMBOL* subtype) = nullptr;
    IR_VREG* (*MakeIntegerOperand)(DTYPE dtype, SYMBOL* subtype, int64_t value) = nullptr;
    IR_VREG* (*MakeFloatOperand)(DTYPE dtype, SYMBOL* subtype, double value) = nullptr;
    IR_VREG* (*MakeVariableOperand)(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs) = nullptr;
    IR_VREG* (*MakeIndexedOperand)(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs, int64_t mult,
                                   IR_VREG* index) = nullptr;
    IR_VREG* (*MakePointerOperand)(DTYPE dtype, SYMBOL* subtype, int64_t ofs, IR_VREG* base) = nullptr;
    IR_VREG* (*MakeAddressOperand)(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs) = nullptr;
    void (*RetypeOperand)(IR_VREG* v, DTYPE dtype, SYMBOL* subtype) = nullptr;
    int64_t (*RegisterNextUse)(IR_VREG* v) = nullptr;
    void (*RegisterBind)(int64_t reg, IR_VREG* v, bool loaded) = nullptr;
    void (*RegisterSpill)(IR_VREG* v, IR_VREG* companion) = nullptr;
    void (*RegisterSwapTop)(int64_t reg) = nullptr;
};

constexpr int64_t IR_BACKEND_SLOTS = 68;
static_assert(sizeof(IR_BACKEND) == IR_BACKEND_SLOTS * sizeof(void*), "one pointer per slot");

// Capability bits the generator's Create sets.
enum IR_CAP : int64_t {
    IR_CAP_FPU_SSE = 0x1,
    IR_CAP_FLOAT_IMM = 0x2,
    IR_CAP_BRANCH_FLOAT = 0x4,
    IR_CAP_SELFBOP_FLOAT = 0x8,
    IR_CAP_BRANCH_INT = 0x100,
    IR_CAP_SELFBOP_INT = 0x200,
    IR_CAP_BRANCH_INT64 = 0x400,
    IR_CAP_ADDR_SCALE = 0x10000,
    IR_CAP_OPS_BY_QUERY = 0x20000,
};

// The chosen generator's table and its capability word (0 outside a module).
struct IR_CONTEXT {
    IR_BACKEND be;
    int64_t caps;
};
extern IR_CONTEXT irCtx;

// The shared operand state of the C, LLVM and 64-bit generators.
struct IR_POOLS {
    int64_t nextReg;
    ITEM_LIST vregs;       // IR_VREG, 6144 per chunk
    NODE_LIST args;        // IR_PENDINGARG, 32 per chunk
    bool started;
};
extern IR_POOLS irPools;

// ---- module phases ----------------------------------------------------------------
// Copies the table (the inert one when null) and runs its Create. The
// module sequence passes the registry's choice (backend/backends.hpp), a
// test its own table.
void ir_Init(const IR_BACKEND* table);
void ir_End();
// The generator's BeginOutput (creates coreEnv.outFileName; false on
// failure) and FinishOutput (writes and closes it).
bool ir_BeginOutput();
void ir_FinishOutput();
// A table that writes nothing and takes its operands from the shared pools.
const IR_BACKEND* ir_InertBackend();

// ---- calls the other subsystems make ------------------------------------------------
// FramePointerName of the active generator ("" when it has none).
std::string ir_FramePointerName();
// PlaceLocal of a temporary made while proc is generated (nothing when the
// generator has no such operation).
void ir_PlaceLocal(SYMBOL* proc, SYMBOL* var);
// HasUnaryOp of the active generator; false when it has none.
bool ir_HasUnaryOp(int64_t op, DTYPE dtype);
// True when the slot is present; else error 21 "Internal!" naming the slot.
bool ir_SlotPresent(bool present, const char* name);
template <typename F>
bool ir_Has(F slot, const char* name) {
    return ir_SlotPresent(slot != nullptr, name);
}

// ---- shared operand pools, constructors and argument queue -----------------------------
void ir_VregPoolInit();
void ir_VregPoolEnd();
// Register numbers restart at 0 (ProcPrologue of the sharing generators).
void ir_ResetRegNumbers();
// Every operand is released (ProcEpilogue of the sharing generators).
void ir_VregPoolReset();
IR_VREG* ir_NewVreg(DTYPE dtype, SYMBOL* subtype, int64_t kind);
// The operand takes another type (the shared RetypeOperand); null is ignored.
void ir_RetypeVreg(IR_VREG* v, DTYPE dtype, SYMBOL* subtype);
IR_VREG* ir_NewRegVreg(DTYPE dtype, SYMBOL* subtype);
IR_VREG* ir_NewImmVreg(DTYPE dtype, SYMBOL* subtype, int64_t value);
IR_VREG* ir_NewFloatImmVreg(DTYPE dtype, SYMBOL* subtype, double value);
IR_VREG* ir_NewVarVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs);
// The multiplier is not stored: the index operand holds a byte count.
IR_VREG* ir_NewIdxVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs, int64_t mult, IR_VREG* index);
IR_VREG* ir_NewPtrVreg(DTYPE dtype, SYMBOL* subtype, int64_t ofs, IR_VREG* base);
IR_VREG* ir_NewOfsVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs);
// The shared QueueArgument: keeps parameter, operand and level.
void ir_PushArg(SYMBOL* param, IR_VREG* arg, int64_t udtLen, int64_t level, IR_VREG* reg);
// The newest pending argument of the level, taken off the list; null at the
// first entry of another level (or when none is left). The sharing
// generators' Call and CallIndirect take their arguments so, newest first.
bool ir_PopArg(int64_t level, IR_PENDINGARG* out);
// Pending arguments of every level (empty between statements).
int64_t ir_PendingArgCount();

// ---- what the generators call back -----------------------------------------------------
// The source line the parser is at: the line of a procedure's start or end
// when asked from NoteProcStart or NoteProcFinish.
int64_t ir_CurrentLine();
// Calls fn with each DATA-descriptor variable of the module, newest first.
void ir_ForEachGlobal(void (*fn)(SYMBOL* var));
// Writes the variable's pending initialiser as static data and clears it.
void ir_EmitVarInitialiser(SYMBOL* var);
