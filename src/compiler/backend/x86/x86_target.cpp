// The x86 target interface: installation, register classes and queries,
// frame offsets of parameters and locals, and the writing of a finished
// procedure with its prologue, epilogue and frame clearing.
#include <algorithm>
#include <array>

#include "backend/x86/stab.hpp"
#include "backend/x86/x86_emit.hpp"
#include "backend/x86/x86_tables.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

// The frames and aliases in here belong to one module: x86_InitTarget and x86_EndTarget both clear
// them.
X86_CONTEXT x86Ctx{};

namespace {

// The entries are matched to the fields of EMIT_TARGET_OPS by position, so their order has to
// follow that structure.
const EMIT_TARGET_OPS kTargetOps = {
    x86_InitTarget,    x86_EndTarget,     x86_TargetOption,   x86_OpenOutput,       x86_CloseOutput,
    x86_IsCalleeSaved, x86_PickSavedReg,  x86_ArgRegister,    x86_ResultRegisters,  x86_FrameRegName,
    x86_FrameOpen,     x86_FrameClose,    x86_BodyBegin,      x86_BodyWrite,        x86_ParamSlot,
    x86_LocalSlot,     x86_ScopeStatics,  x86_DebugScopeOpen, x86_DebugScopeClose,  x86_SwitchSection,
    x86_DataDirective, x86_SectionDirective,
};

EMIT_OP_HANDLERS buildPristine() {
    EMIT_OP_HANDLERS t{};
    x86_InstallControlHandlers(t);
    x86_InstallStackHandlers(t);
    x86_InstallMoveHandlers(t);
    x86_InstallCompareHandlers(t);
    x86_InstallArithHandlers(t);
    x86_InstallUnaryHandlers(t);
    x86_InstallDebugHandlers(t);
    return t;
}

// The lookup creates an entry for a procedure not seen before; x86_FrameOpen gives it its starting
// values.
X86_FRAME& frameOf(SYMBOL* proc) { return x86Ctx.frames[proc]; }

// Rounds up to a multiple of 4: 5 gives 8, while 4 and 0 stay as they are.
int64_t round4(int64_t n) { return (n + 3) & ~int64_t{3}; }

bool isElf() { return core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_LINUX; }
bool withCfi() { return isElf() && core_GetOption(CORE_OPT_UNWINDINFO); }
bool isNaked(const SYMBOL* proc) { return proc->pattrib & SYM_PROC_FLAGS_NAKED; }
bool isEntry(const SYMBOL* proc) { return proc->state & SYM_STATE_MAINPROC; }

// The count comes from the mask of registers used so far, so a frame size computed from it is
// final only when the body uses no further registers.
int64_t savedRegCount() {
    uint64_t m = emitCtx.usedMask[0];
    return ((m & X86_MASK_EDI) ? 1 : 0) + ((m & X86_MASK_ESI) ? 1 : 0) + ((m & X86_MASK_EBX) ? 1 : 0);
}

// The frame of a procedure: whether it gets ebp, and the bytes "sub esp"
// reserves (the entry procedure's realignment not included).
struct FRAME_SHAPE {
    bool ebp;
    int64_t size;
};

// Prologue and epilogue each compute the shape anew. They agree only if the frame record and the
// used-register mask do not change between them.
FRAME_SHAPE frameShape(SYMBOL* proc) {
    X86_FRAME& f = frameOf(proc);
    int64_t raw = round4(f.deepest);
    // An offset other than 8 means that parameters lie on the stack, and these are addressed
    // through ebp. A procedure without locals gets ebp for this or one of the other reasons.
    bool forced = f.nextParam != 8 || isEntry(proc) || core_GetOption(CORE_OPT_DEBUGINFO) ||
                  core_GetOption(CORE_OPT_PROFILE);
    if (!(coreEnv.targetFlags & TARGET_FLAG_STACKALIGN16)) return {forced || raw != 0, raw};
    // esp must be 16-aligned after the prologue: the return address, ebp
    // when it is pushed and the saved registers count
    int64_t n = savedRegCount();
    // Without ebp, the return address and n saved registers lie on the stack. With n = 3 this is
    // 16 bytes, already aligned, so no frame is needed.
    if (!forced && raw == 0 && (4 + 4 * n) % 16 == 0) return {false, 0};
    int64_t saved = 8 + 4 * n;
    // Rounds locals plus saved bytes up to 16 and takes the saved bytes off again. With 4 bytes of
    // locals and two saved registers, saved is 16, the sum 20 becomes 32, and 16 bytes are
    // reserved.
    return {true, ((raw + saved + 15) & ~int64_t{15}) - saved};
}

void cfi(const std::string& line) {
    if (withCfi()) x86_WriteOutput(line + "\r\n");
}

// The callee-saved registers in the order the prologue pushes them, with
// their DWARF register numbers.
struct SAVED_REG {
    uint64_t mask;
    const char* name;
    int64_t dwarf;
};
// The epilogue walks this table backwards, so the order here fixes both pushes and pops.
// savedRegCount has to count the same registers, or the alignment computed in frameShape no longer
// holds.
constexpr std::array<SAVED_REG, 3> kSavedRegs = {{
    {X86_MASK_EBX, "ebx", 3},
    {X86_MASK_ESI, "esi", 6},
    {X86_MASK_EDI, "edi", 7},
}};

}  // namespace

const EMIT_OP_HANDLERS& x86_PristineHandlers() {
    // Built on the first call and kept from then on; callers that want to change handlers work on
    // a copy.
    static const EMIT_OP_HANDLERS table = buildPristine();
    return table;
}

bool x86_InstallBackend() {
    emitCtx.target = kTargetOps;
    // every module starts from the x87 table; the SSE unit writes over the copy
    emitCtx.handlers = x86_PristineHandlers();
    // x86_InitTarget reads the same option to set up the float bank and the register names, so
    // both must run under the same setting for handlers and registers to match.
    if (core_GetOption(CORE_OPT_FPU) == 1) sse_InstallHandlers(emitCtx.handlers);
    return true;
}

int64_t x86_CpuLevel() { return core_GetOption(CORE_OPT_CPU); }
bool x86_FastMath() { return core_GetOption(CORE_OPT_FPMODE) != 0; }

// ---- target operations ------------------------------------------------------------------------------

bool x86_InitTarget() {
    static const int64_t kIntMasks[6] = {7, 6, 6, 7, 7, 7};
    static const int64_t kFloatMasks[7] = {12, 12, 12, 12, 12, 12, 12};
    bool sse = core_GetOption(CORE_OPT_FPU) == 1;
    emitCtx.banks[0] = reg_NewClass(0, 6, kIntMasks, false);
    // x87 stack positions, or xmm0 to xmm6 (xmm7 is the handlers' scratch)
    emitCtx.banks[1] = reg_NewClass(1, 7, kFloatMasks, !sse);
    // The register names depend on the float unit, so they are set again here together with the
    // banks.
    x86_ResetTextTables(sse);
    emitCtx.sectionKind = -1;
    emitCtx.sectionPriority = -1;
    // The capabilities are added to the bits already set in irCtx; none are cleared here.
    irCtx.caps |= IR_CAP_ADDR_SCALE | IR_CAP_SELFBOP_INT | IR_CAP_BRANCH_INT;
    if (sse) irCtx.caps |= IR_CAP_FPU_SSE;
    x86Ctx.frames.clear();
    x86Ctx.aliases.clear();
    stab_SetWideCharType();
    return true;
}

void x86_EndTarget() {
    emitCtx.sectionKind = -1;
    emitCtx.sectionPriority = -1;
    emitCtx.banks[0].reset();
    emitCtx.banks[1].reset();
    x86Ctx.frames.clear();
    x86Ctx.aliases.clear();
}

int64_t x86_TargetOption(int64_t option) {
    // Option 1 is the one answered here; other numbers report an error and give 0.
    if (option == 1) return 16;
    err_ReportEx(21, "_GETOPTIONVALUE", 0, ERR_FLAG_COMMA);
    return 0;
}

bool x86_IsCalleeSaved(int64_t cls, int64_t reg) {
    // No float register is kept across a call, so a float value that must survive one has to be
    // saved elsewhere.
    if (cls != 0) return false;
    return reg == X86_REG_EDI || reg == X86_REG_ESI || reg == X86_REG_EBX || reg >= 6;
}

int64_t x86_PickSavedReg(int64_t cls, DTYPE dtype) {
    if (cls != 0) return -1;
    REG_BANK* b = emitCtx.banks[0].get();
    bool byte = x86_SizeOf(dtype) == 1;
    // ebx is tried first because it suits every size. A byte value stops there, since esi and edi
    // have no byte names. The answer -1 means that no such register is free.
    if (reg_IsRegFree(b, X86_REG_EBX)) return X86_REG_EBX;
    if (byte) return -1;
    if (reg_IsRegFree(b, X86_REG_ESI)) return X86_REG_ESI;
    if (reg_IsRegFree(b, X86_REG_EDI)) return X86_REG_EDI;
    return -1;
}

// Arguments count from 1: the first goes to ecx, the second to edx, and later ones get -1. The
// prologue relies on the same numbering when it stores them.
void x86_ArgRegister(int64_t, int64_t, int64_t index, int64_t* reg) {
    *reg = index == 1 ? int64_t{X86_REG_ECX} : index == 2 ? int64_t{X86_REG_EDX} : -1;
}

// A 64-bit integer comes back with its low half in eax and its high half in edx; for the other
// types the second register is -1.
void x86_ResultRegisters(DTYPE dtype, int64_t cls, int64_t* first, int64_t* second) {
    if (cls == DTYPE_CLASS_FLOAT) {
        *first = 0;
        *second = -1;
        return;
    }
    *first = X86_REG_EAX;
    int64_t row = dtype_Row(dtype);
    *second = row == DTYPE_BASE_LONGINT || row == DTYPE_BASE_ULONGINT ? int64_t{X86_REG_EDX} : -1;
}

std::string x86_FrameRegName() { return "ebp"; }

void x86_FrameOpen(SYMBOL* proc) {
    X86_FRAME& f = frameOf(proc);
    // With ebp set up, the saved ebp is at [ebp] and the return address at [ebp+4], so the first
    // stack parameter is at offset 8. frameShape compares with this start value to see whether
    // there are any.
    f.nextParam = 8;
    f.deepest = 0;
    sym_ProcGetExt(proc)->frameSize = 0;
    stab_ProcOpenMark(proc);
}

void x86_FrameClose(SYMBOL* proc) { stab_ProcCloseMark(proc); }

int64_t x86_LocalSlot(SYMBOL* proc, SYMBOL* var) {
    if (var->attrib & SYM_ATTR_DYNAMIC) return -1;
    SYM_PROCEXT* ext = sym_ProcGetExt(proc);
    X86_FRAME& f = frameOf(proc);
    ext->frameSize += round4(sym_ElementsLength(var));
    // The deepest extent is kept apart from the current size, and frameShape reserves the deepest.
    // Locals of 4 and 10 bytes get the offsets -4 and -16, as the second is rounded up to 12.
    f.deepest = std::max(f.deepest, ext->frameSize);
    var->ofs = -ext->frameSize;
    return var->ofs;
}

void x86_ParamSlot(SYMBOL* proc, SYMBOL* var) {
    // A parameter that is not passed by value takes the size of a pointer, whatever the length of
    // its variable.
    int64_t size = (var->attrib & SYM_ATTR_PARAMBYVAL) ? var->length : coreEnv.pointerSize;
    int64_t cc = proc->proc.callconv;
    if (cc == SYM_CALLCONV_THISCALL || cc == SYM_CALLCONV_FASTCALL) {
        // A parameter that arrives in a register has no place above ebp, so it gets a local slot,
        // which the prologue fills. That slot also makes the frame size nonzero, which guarantees
        // the ebp the store needs.
        if (var == sym_ProcGetExt(proc)->resultvar && sym_ProcHiddenResultInRegister(proc)) {
            x86_LocalSlot(proc, var);
            return;
        }
        for (SYMBOL* p = proc->proc.params.head; p; p = p->next) {
            if (p->param.regnum != 0 && p->param.var == var) {
                x86_LocalSlot(proc, var);
                return;
            }
        }
    }
    X86_FRAME& f = frameOf(proc);
    var->ofs = f.nextParam;
    // Each stack parameter takes whole dwords: after a byte at offset 8 the next one is at 12.
    f.nextParam += round4(size);
}

void x86_ScopeStatics(SYMBOL* first) {
    // Nested scopes are walked recursively, so static variables declared in inner blocks are
    // written too.
    for (SYMBOL* s = first; s; s = s->next) {
        if (s->cls == SYMBOL_CLASS_SCOPE)
            x86_ScopeStatics(s->scp.locals.head);
        else if (s->cls == SYMBOL_CLASS_VAR && (s->attrib & SYM_ATTR_STATIC))
            x86_EmitGlobalVar(s);
    }
}

void x86_DebugScopeOpen(SYMBOL* scope) { stab_ScopeOpen(scope); }
void x86_DebugScopeClose(SYMBOL* scope) { stab_ScopeClose(scope); }

void x86_BodyBegin(SYMBOL* proc) {
    emit_Reset();
    stab_ResetLines(proc);
}

// The body has been collected before this call and is written by emit_Flush between prologue and
// epilogue. The mask of used registers must be complete on entry, because the prologue pushes by
// it before the body goes out.
void x86_BodyWrite(SYMBOL* proc, int64_t popBytes, SYMBOL* initLabel, SYMBOL* exitLabel) {
    x86Ctx.emittedProcs.insert(x86_RawName(proc));
    x86_SwitchSection(3, 0);
    stab_ProcBegin(proc);
    x86_WriteOutput(".balign 16\r\n");
    if (proc->attrib & SYM_ATTR_PUBLIC) x86_WriteGlobl(mangle_GetName(proc));
    x86_WriteSymLabel(proc);
    if (isElf()) {
        x86_WriteOutput(".type " + mangle_GetName(proc) + ", @function\r\n");
        cfi(".cfi_startproc");
    }
    x86_EmitPrologue(proc);
    stab_ProcLineRecord(proc, true, nullptr);
    emit_Flush();
    x86_EmitEpilogue(proc, popBytes);
    cfi(".cfi_endproc");
    stab_ProcLineRecord(proc, false, exitLabel);
    stab_ProcEnd(proc, initLabel, exitLabel);
}

// ---- prologue and epilogue -------------------------------------------------------------------------

int64_t x86_AlignFrameSize(SYMBOL* proc) { return frameShape(proc).size; }
bool x86_NeedsFrame(SYMBOL* proc) { return frameShape(proc).ebp; }

void x86_EmitPrologue(SYMBOL* proc) {
    // A naked procedure gets no frame, no saved registers and no return instruction; its body has
    // to supply them.
    if (isNaked(proc)) return;
    FRAME_SHAPE shape = frameShape(proc);
    int64_t size = shape.size;
    if (shape.ebp) {
        x86_Push("ebp");
        // After the push the frame address is esp + 8, with ebp saved 8 bytes below it. Once ebp
        // is copied from esp, the address is tracked through ebp and further pushes no longer move
        // it.
        cfi(".cfi_def_cfa_offset 8");
        cfi(".cfi_offset 5, -8");
        x86_Mov("ebp", "esp");
        cfi(".cfi_def_cfa_register 5");
        if (isEntry(proc)) {
            // The entry procedure aligns esp itself. That takes the place of the 8 bytes for
            // return address and ebp which frameShape counted, so 8 are added back: a computed
            // size of 8 becomes 16, and esp stays aligned.
            x86_WriteInsn("and esp, 0xFFFFFFF0");
            size += 8;
        }
        if (size > 0) x86_WriteInsn("sub esp, " + std::to_string(size));
    }
    if (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_DOS && core_GetOption(CORE_OPT_PROFILE)) {
        std::string label = sym_NewLiteralPoolName();
        x86_WriteOutput(".section .data\r\n.balign 4\r\n." + label + ":\r\n");
        x86_WriteInsn(".long 0");
        x86_WriteOutput(".section .text\r\n");
        x86_WriteInsn("mov edx, offset ." + label);
        x86_WriteInsn("call _mcount");
    }
    uint64_t m = emitCtx.usedMask[0];
    // the saved registers' slots lie below the frame's locals, or, without
    // ebp, move the frame address with each push; the entry procedure's
    // realigned esp leaves their place unknown
    int64_t slot = shape.ebp ? 8 + size : 4;
    for (const SAVED_REG& r : kSavedRegs) {
        if (!(m & r.mask)) continue;
        x86_Push(r.name);
        slot += 4;
        if (!shape.ebp) cfi(".cfi_adjust_cfa_offset 4");
        if (!isEntry(proc)) cfi(".cfi_offset " + std::to_string(r.dwarf) + ", " + std::to_string(-slot));
    }
    // register arguments go to their frame slots
    auto store = [](SYMBOL* var, const char* reg) {
        std::string dst = "dword ptr [ebp";
        // A negative offset brings its own minus sign in the text, and an offset of 0 leaves a
        // plain [ebp].
        if (var->ofs > 0) dst += "+" + std::to_string(var->ofs);
        else if (var->ofs < 0) dst += std::to_string(var->ofs);
        dst += "]";
        x86_Mov(dst, reg);
    };
    if (sym_ProcHiddenResultInRegister(proc))
        if (SYMBOL* var = sym_ProcGetExt(proc)->resultvar) store(var, "ecx");
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) {
        if (p->param.regnum != 1 && p->param.regnum != 2) continue;
        if (SYMBOL* var = p->param.var) store(var, p->param.regnum == 1 ? "ecx" : "edx");
    }
}

void x86_EmitEpilogue(SYMBOL* proc, int64_t popBytes) {
    if (!isNaked(proc)) {
        FRAME_SHAPE shape = frameShape(proc);
        uint64_t m = emitCtx.usedMask[0];
        for (auto r = kSavedRegs.rbegin(); r != kSavedRegs.rend(); ++r) {
            if (!(m & r->mask)) continue;
            // The pops come before esp is reset from ebp, because the saved registers lie below
            // the locals. The body must therefore leave esp where the prologue put it.
            x86_Pop(r->name);
            if (!shape.ebp) cfi(".cfi_adjust_cfa_offset -4");
            cfi(".cfi_restore " + std::to_string(r->dwarf));
        }
        if (shape.ebp) {
            // Taking esp back from ebp drops the locals and also undoes the realignment of the
            // entry procedure, whose size is not known at compile time.
            x86_Mov("esp", "ebp");
            x86_Pop("ebp");
            cfi(".cfi_restore 5");
            cfi(".cfi_def_cfa 4, 4");
        }
        // A positive popBytes makes the callee remove its arguments: 12 gives "ret 12".
        x86_WriteInsn(popBytes <= 0 ? std::string("ret") : "ret " + std::to_string(popBytes));
    }
    if (isElf()) x86_WriteSize(proc);
}

// ---- frame clearing ----------------------------------------------------------------------------------

void x86_EmitStackClear(int64_t count, int64_t base) {
    if (count <= 0) return;
    // The area to clear runs from [ebp-(base+count)] up to just below [ebp-base]. The offset
    // printed here is the lowest address of the piece being written.
    auto at = [](int64_t ofs) { return "[ebp-" + std::to_string(ofs) + "]"; };
    bool ediUsed = emitCtx.usedMask[0] & X86_MASK_EDI;
    if (x86_CpuLevel() <= TARGET_CPU_586) {
        if (count < 28) {
            // Short areas take one store per dword, from the lowest address up: count 8 and base 4
            // clear [ebp-12] and [ebp-8].
            for (int64_t n = count / 4; n >= 1; --n) x86_WriteInsn("mov dword ptr " + at(base + 4 * n) + ", 0");
            return;
        }
        // edi is pushed only if the procedure does not use it, as otherwise the prologue has saved
        // it. eax and ecx are overwritten without being saved, so they must hold nothing of value.
        if (!ediUsed) x86_Push("edi");
        x86_WriteInsn("lea edi, " + at(base + count));
        x86_WriteInsn("mov ecx," + std::to_string(count / 4));
        x86_WriteInsn("xor eax, eax");
        x86_WriteInsn("rep stosd");
        if (!ediUsed) x86_Pop("edi");
        return;
    }
    // a dword left over when the size is not a multiple of 8
    bool oddDword = count % 8 == 4;
    if (count >= 64) {
        if (!ediUsed) x86_Push("edi");
        x86_WriteInsn("lea edi, " + at(base + count));
        x86_WriteInsn("mov ecx," + std::to_string(count / 8));
        x86_WriteInsn("pxor mm0, mm0");
        std::string label = x86_NewLabel();
        x86_WriteLabel(label);
        x86_WriteInsn("movq [edi], mm0");
        x86_WriteInsn("add edi, 8");
        x86_WriteInsn("dec ecx");
        x86_WriteInsn("jnz " + label);
        // The MMX registers share their storage with the x87 stack, so emms has to mark it empty
        // before later x87 code can load values.
        x86_WriteInsn("emms");
        if (!ediUsed) x86_Pop("edi");
        // The loop climbs from the lowest address and leaves the topmost dword: for count 68 and
        // base 0 it clears from [ebp-68] up to [ebp-4], which is written here.
        if (oddDword) x86_WriteInsn("mov dword ptr " + at(base + 4) + ", 0");
    } else if (count >= 8) {
        x86_WriteInsn("pxor mm0, mm0");
        for (int64_t n = count / 8; n >= 1; --n) x86_WriteInsn("movq " + at(base + 8 * n) + ", mm0");
        x86_WriteInsn("emms");
        // These stores are counted from base, so the dword left over is the lowest: for count 12
        // and base 0 the qword is at [ebp-8] and the dword at [ebp-12].
        if (oddDword) x86_WriteInsn("mov dword ptr " + at(base + count) + ", 0");
    } else {
        x86_WriteInsn("mov dword ptr " + at(base + 4) + ", 0");
    }
}
