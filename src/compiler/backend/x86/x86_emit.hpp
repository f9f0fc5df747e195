// The x86 emitter: the target interface, procedure frames, module output,
// operand texts and line writers, and the op handlers that turn queued
// emitter nodes into GNU as Intel-syntax lines.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ast/ir.hpp"
#include "backend/x86/emit.hpp"

struct SYMBOL;

// ---- registers --------------------------------------------------------------------------

enum X86_REG : int64_t {
    X86_REG_EDX = 0,
    X86_REG_EDI = 1,
    X86_REG_ESI = 2,
    X86_REG_ECX = 3,
    X86_REG_EBX = 4,
    X86_REG_EAX = 5,
    X86_REG_EBP = 6,
    X86_REG_ESP = 7,
};

// Used-register mask bits of the callee-saved registers.
constexpr uint64_t X86_MASK_EDI = 0x2;
constexpr uint64_t X86_MASK_ESI = 0x4;
constexpr uint64_t X86_MASK_EBX = 0x10;

// ---- the backend's module state --------------------------------------------------------------

// Frame words of one procedure (its current local depth is the tree layer's
// SYM_PROCEXT frameSize, which scopes rewind).
struct X86_FRAME {
    int64_t nextParam = 8;   // offset of the next stack parameter from ebp
    int64_t deepest = 0;     // deepest local depth in bytes below ebp
};

// A literal constant the module's text names, kept until the module ends
// (its symbol may be gone by then).
struct X86_LITERAL {
    std::string name;
    DTYPE dtype;
    std::string value;     // the directive's operand
};

struct X86_CONTEXT {
    std::string out;                                // the module's text
    bool outOpen = false;
    std::unordered_map<SYMBOL*, X86_FRAME> frames;
    std::unordered_set<std::string> aliases;        // names written through a local alias
    std::unordered_set<std::string> emitted;        // variables written, by name
    std::unordered_set<std::string> emittedProcs;   // procedures whose bodies were written
    std::vector<X86_LITERAL> literals;              // in the order they were named
    std::unordered_set<std::string> literalNames;
    std::unordered_set<std::string> wideLiterals;             // aligned and padded to 16 bytes
};

extern X86_CONTEXT x86Ctx;

// ---- installation and target operations ------------------------------------------------------

// Copies the target table into the emitter and the pristine x87 handler
// table into the module's table (the SSE unit installs over that copy).
bool x86_InstallBackend();
const EMIT_OP_HANDLERS& x86_PristineHandlers();
int64_t x86_CpuLevel();          // CORE_OPT_CPU
bool x86_FastMath();             // CORE_OPT_FPMODE fast

bool x86_InitTarget();
void x86_EndTarget();
int64_t x86_TargetOption(int64_t option);
bool x86_IsCalleeSaved(int64_t cls, int64_t reg);
int64_t x86_PickSavedReg(int64_t cls, DTYPE dtype);
void x86_ArgRegister(int64_t cls, int64_t kind, int64_t index, int64_t* reg);
void x86_ResultRegisters(DTYPE dtype, int64_t cls, int64_t* first, int64_t* second);
std::string x86_FrameRegName();
void x86_FrameOpen(SYMBOL* proc);
void x86_FrameClose(SYMBOL* proc);
void x86_BodyBegin(SYMBOL* proc);
void x86_BodyWrite(SYMBOL* proc, int64_t popBytes, SYMBOL* initLabel, SYMBOL* exitLabel);
void x86_ParamSlot(SYMBOL* proc, SYMBOL* var);
int64_t x86_LocalSlot(SYMBOL* proc, SYMBOL* var);
void x86_ScopeStatics(SYMBOL* first);
void x86_DebugScopeOpen(SYMBOL* scope);
void x86_DebugScopeClose(SYMBOL* scope);

// ---- prologue, epilogue, frame clearing ---------------------------------------------------------
int64_t x86_AlignFrameSize(SYMBOL* proc);
bool x86_NeedsFrame(SYMBOL* proc);
void x86_EmitPrologue(SYMBOL* proc);
void x86_EmitEpilogue(SYMBOL* proc, int64_t popBytes);
void x86_EmitStackClear(int64_t count, int64_t base);

// ---- module output ----------------------------------------------------------------------------
bool x86_OpenOutput();
void x86_CloseOutput();
void x86_WriteOutput(const std::string& text);
void x86_SwitchSection(int64_t kind, int64_t priority);
bool x86_SectionDirective(int64_t kind, int64_t priority, std::string* line);
const char* x86_DataDirective(DTYPE dtype);
void x86_WriteGlobl(const std::string& name);
void x86_WriteBalign(int64_t n);
void x86_DataInt(DTYPE dtype, int64_t value);
void x86_DataFloat(DTYPE dtype, double value);
void x86_DataOffset(SYMBOL* sym, int64_t ofs);
// Raw bytes as the body of a double-quoted assembler string.
std::string x86_EscapeBytes(const std::string& bytes);
void x86_DataAscii(const std::string& escaped);
void x86_DataWideAscii(const std::string& escaped);
void x86_DataSkip(int64_t n);
int64_t x86_VarAlignment(SYMBOL* var);
void x86_DeclareGlobalVar(SYMBOL* var);
void x86_EmitUninitVar(SYMBOL* var);
// A literal's constant data is written when the module ends.
void x86_EmitConstData(SYMBOL* lit);
// The literal is read 16 bytes at a time (SSE masks and constants): it is
// aligned to 16 and padded to 16 bytes.
void x86_AlignLiteral16(SYMBOL* lit);
void x86_WriteLiterals();
void x86_EmitGlobalVar(SYMBOL* var);
void x86_CtInfoSection();
void x86_CtInfoText(const char* text);
void x86_CtInfoEnd();

// ---- operand text and writers ------------------------------------------------------------------
// The name of a symbol in instruction operands and data: names that Intel
// syntax reads as registers or operators are written through a local alias.
std::string x86_SymName(SYMBOL* sym);
// The symbol's own assembler name (for definitions and directives).
std::string x86_RawName(SYMBOL* sym);
// The label line of a symbol definition (public procedures and variables).
void x86_WriteSymLabel(SYMBOL* sym);
// ".size NAME, .-NAME" for a procedure.
void x86_WriteSize(SYMBOL* sym);
std::string x86_RegName(DTYPE dtype, int64_t reg);
std::string x86_SizeKeyword(DTYPE dtype);
// dtype DTYPE_INVALID: the operand's own type
std::string x86_OperandText(const IR_VREG* v, DTYPE dtype = DTYPE_INVALID, int64_t extraOfs = 0, bool high = false,
                            bool keyword = true);
inline std::string x86_Text(const IR_VREG* v) { return x86_OperandText(v); }
void x86_LongOperandTexts(const IR_VREG* v, std::string* lo, std::string* hi);
std::string x86_IndexedAddrText(const IR_VREG* v);
bool x86_MarkRegAndTestFree(int64_t cls, int64_t reg);
int64_t x86_FindScratchReg(const IR_VREG* v, bool byteAccess, const IR_VREG* avoid = nullptr);
int64_t x86_FindFreeReg(int64_t cls);
bool x86_OperandUsesReg(const IR_VREG* v, int64_t reg);
// A scratch register that neither v nor avoid names or addresses through,
// pushed when it is busy at this instruction; restore() pops it.
struct X86_SCRATCH {
    int64_t reg;
    bool pushed;
    std::string r32() const;
    std::string r8() const;
    std::string r16() const;
    void restore() const;
};
X86_SCRATCH x86_TakeScratch(const IR_VREG* v, bool byteAccess, const IR_VREG* avoid = nullptr);
void x86_WriteInsn(const std::string& text);
void x86_WriteOpInsn(const std::string& mnemonic, const std::string& operands);
void x86_Push(const std::string& operand);
void x86_Pop(const std::string& operand);
void x86_Mov(const std::string& dst, const std::string& src);
void x86_Xchg(const std::string& a, const std::string& b);
void x86_WriteLabel(const std::string& label);
// A new local label name.
std::string x86_NewLabel();
inline bool x86_IsReg(const IR_VREG* v) { return v && v->kind == IR_VREGTYPE_REG; }
inline bool x86_IsImm(const IR_VREG* v) { return v && v->kind == IR_VREGTYPE_IMM; }
inline bool x86_IsMem(const IR_VREG* v) {
    return v && (v->kind == IR_VREGTYPE_VAR || v->kind == IR_VREGTYPE_IDX || v->kind == IR_VREGTYPE_PTR);
}
int64_t x86_SizeOf(DTYPE dtype);
bool x86_IsSigned(DTYPE dtype);
// The operand re-typed (a copy in the emitter's operand list).
IR_VREG* x86_Retyped(const IR_VREG* v, DTYPE dtype);
// The dword name of an integer register.
std::string x86_Reg32(int64_t reg);

// One row of a floating-point condition table.
struct X86_FCMP_ROW {
    int64_t relation;          // 0 EQ, 1 NE, 2 GT, 3 LT, 4 GE, 5 LE
    const char* cond;
    const char* negCond;
    bool unorderedTrue;
    bool unorderedFalse;
    bool swap;
    bool negatedValue;
};

// ---- handlers, by family ---------------------------------------------------------------------------
void x86_InstallControlHandlers(EMIT_OP_HANDLERS& t);   // calls, jumps, labels, text, tables
void x86_InstallStackHandlers(EMIT_OP_HANDLERS& t);     // stack, address and memory blocks
void x86_InstallMoveHandlers(EMIT_OP_HANDLERS& t);      // loads, stores, moves, booleans
void x86_InstallCompareHandlers(EMIT_OP_HANDLERS& t);
void x86_InstallArithHandlers(EMIT_OP_HANDLERS& t);     // binary operations and 64-bit shifts
void x86_InstallUnaryHandlers(EMIT_OP_HANDLERS& t);     // unary operations and x87 math
void x86_InstallDebugHandlers(EMIT_OP_HANDLERS& t);

// Shared by the handler families (and kept for the SSE handlers).
void x86_OpLoadFltFromBool(IR_VREG* dst, IR_VREG* src);
void x86_OpLoadBoolFromFlt(IR_VREG* dst, IR_VREG* src);
void x86_FixUnsignedToX87(IR_VREG* src);

// The SSE unit: its handlers written over the module's copy of the x87 table.
void sse_InstallHandlers(EMIT_OP_HANDLERS& t);
void x86_FloatCondJump(const X86_FCMP_ROW& row, const std::string& target);
void x86_CompareToValue(IR_VREG* res, const X86_FCMP_ROW& row, const std::string& endLabel);
