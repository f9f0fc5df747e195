// Procedure frames, parameters and labels: the prologue is written when the
// body is complete and the frame size known; parameters that arrive in
// registers are homed into the frame; labels end the register state of the
// paths that meet there; GOSUB targets get an entry that reserves their
// stack, reached only by GOSUB.
#include "backend/x86_64/g64_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// The stack a GOSUB subroutine reserves below its return address, which
// keeps rsp 16-byte aligned inside it.
constexpr int64_t kGosubReserve = 88;

// The runtime's count of the bytes the frames of the thread's active
// procedures take.
constexpr const char* kStackCounter = "zv_StackBytes";
constexpr int64_t kStackHeadroom = 262144;

// The frame is counted; at the limit the program ends with a message. r11
// holds no parameter (nor a variadic call's count in al).
void stackCheck(const std::string& name, int64_t frame) {
    const std::string m = sym_NewLabelName();
    const std::string j = sym_NewLabelName();
    g64_WriteParts({"mov r11, QWORD PTR ", kStackCounter, "@GOTTPOFF[rip]"}, G64_WRITE_RAW);
    g64_WriteParts({"add QWORD PTR fs:[r11], ", g64_Dec(frame)}, G64_WRITE_RAW);
    // the frames of the runtime's and the C library's own procedures need room as well
    g64_WriteParts({"cmp QWORD PTR fs:[r11], ", g64_Dec(g64Ctx.stackLimit - kStackHeadroom)}, G64_WRITE_RAW);
    g64_WriteParts({"jl ", j}, G64_WRITE_RAW);
    g64_WriteLine(".section .rodata", G64_WRITE_RAW);
    g64_WriteParts({m, ":"}, G64_WRITE_RAW);
    g64_WriteParts(
        {".ascii \"", util_EscapeForC("Aborting : stack overflow " + coreEnv.fileName + " " + name), "\\0\""},
        G64_WRITE_RAW);
    g64_WriteLine(".text", G64_WRITE_RAW);
    g64_WriteParts({"lea rdi, ", m, "[rip]"}, G64_WRITE_RAW);
    g64_WriteLine("call zv_StrAllocTempDescZ", G64_WRITE_RAW);
    g64_WriteLine("xor edi, edi", G64_WRITE_RAW);
    g64_WriteLine("mov rsi, rax", G64_WRITE_RAW);
    g64_WriteLine("mov edx, 1", G64_WRITE_RAW);
    g64_WriteLine("call zv_PrintString", G64_WRITE_RAW);
    g64_WriteLine("mov edi, 4", G64_WRITE_RAW);
    g64_WriteLine("call zv_End", G64_WRITE_RAW);
    g64_WriteParts({j, ":"}, G64_WRITE_RAW);
}

// Windows commits the stack one guard page at a time: a frame larger than
// a page is allocated page by page, each page touched on the way down.
constexpr int64_t kPageBytes = 4096;

void probeFrame(int64_t frame) {
    const std::string loop = sym_NewLabelName();
    const std::string done = sym_NewLabelName();
    g64_WriteParts({"mov rax, ", g64_Dec(frame)}, G64_WRITE_RAW);
    g64_WriteParts({loop, ":"}, G64_WRITE_RAW);
    g64_WriteParts({"cmp rax, ", g64_Dec(kPageBytes)}, G64_WRITE_RAW);
    g64_WriteParts({"jbe ", done}, G64_WRITE_RAW);
    g64_WriteParts({"sub rsp, ", g64_Dec(kPageBytes)}, G64_WRITE_RAW);
    g64_WriteLine("or QWORD PTR [rsp], 0", G64_WRITE_RAW);
    g64_WriteParts({"sub rax, ", g64_Dec(kPageBytes)}, G64_WRITE_RAW);
    g64_WriteParts({"jmp ", loop}, G64_WRITE_RAW);
    g64_WriteParts({done, ":"}, G64_WRITE_RAW);
    g64_WriteLine("sub rsp, rax", G64_WRITE_RAW);
}

// Unwind information for Windows: the frame's unwind codes in COFF (the
// .cfi directives make the DWARF tables, which Windows does not read).
bool seh() { return g64Ctx.unwind && !g64Ctx.elf && !g64Ctx.naked; }

bool isVariadic(SYMBOL* proc) {
    SYMBOL* last = proc->proc.params.tail;
    return last && last->param.mode == SYM_PARAM_MODE_VARARG;
}

}  // namespace

int64_t g64_NewFrameSlot(int64_t bytes, int64_t align) {
    if (align < 1) align = 1;
    g64Ctx.frameSize = (g64Ctx.frameSize + bytes + align - 1) & ~(align - 1);
    g64Ctx.frameObjects.emplace_back(-g64Ctx.frameSize, bytes);
    return -g64Ctx.frameSize;
}

std::string g64_GosubEntry(SYMBOL* label) {
    auto found = g64Ctx.gosubEntries.find(label);
    if (found != g64Ctx.gosubEntries.end()) return found->second;
    std::string name = sym_NewLabelName();
    g64Ctx.gosubEntries.emplace(label, name);
    g64Ctx.gosubOrder.push_back(label);
    return name;
}

void g64_EmitProcBegin(SYMBOL* proc, SYMBOL*) {
    ir_ResetRegNumbers();
    g64Ctx.text[G64_PART_PROLOGUE].clear();
    g64Ctx.text[G64_PART_BODY].clear();
    g64Ctx.text[G64_PART_EPILOGUE].clear();
    g64Ctx.bodyLines.clear();
    g64Ctx.frameObjects.clear();
    g64Ctx.proc = proc;
    // every procedure starts with empty registers, whatever the last one left
    g64_ResetRegisters();
    g64Ctx.frameSize = g64Ctx.conv.frameStart;
    g64Ctx.callFrameHigh = 0;
    g64Ctx.callSlots = 0;
    g64Ctx.intParams = 0;
    g64Ctx.sseParams = 0;
    g64Ctx.paramCounters = G64_ARGCOUNTERS{};
    g64Ctx.nextStackParam = g64Ctx.conv.sysv ? g64Ctx.conv.firstStackParam : g64Ctx.conv.firstStackParam - 8;
    g64Ctx.usedRegs = 0;
    g64Ctx.variadic = isVariadic(proc);
    g64Ctx.naked = (proc->pattrib & SYM_PROC_FLAGS_NAKED) != 0;
    // the register save area of the variable arguments, laid out as C's:
    // six integer registers, then eight xmm registers 16 bytes apart
    g64Ctx.vaSaveArea = g64Ctx.variadic && g64Ctx.conv.sysv && !g64Ctx.naked ? g64_NewFrameSlot(176, 16) : 0;
    g64Ctx.reachable = true;
    g64Ctx.gosubPush = false;
    g64Ctx.gosubEntries.clear();
    g64Ctx.gosubOrder.clear();
    g64Ctx.section[1] = ".text";

    g64Ctx.part = G64_PART_PROLOGUE;
    g64Ctx.indent = 1;
    const std::string name = mangle_GetName(proc);
    if ((proc->attrib & SYM_ATTR_EXPORT) && (coreEnv.targetFlags & TARGET_FLAG_EXPORT)) {
        g64_WriteLine(".section .drectve", G64_WRITE_RAW);
        g64_WriteParts({".ascii \" -export:", name, "\""}, G64_WRITE_RAW);
    }
    g64_WriteLine(".text", G64_WRITE_RAW);
    if (!(proc->attrib & SYM_ATTR_PRIVATE)) g64_WriteParts({".globl ", g64_NameDef(name)}, G64_WRITE_RAW);
    if (g64Ctx.elf) g64_WriteParts({".type ", g64_NameDef(name), ", @function"}, G64_WRITE_RAW);
    if (seh()) g64_WriteParts({".seh_proc ", g64_NameDef(name)}, G64_WRITE_RAW);
    g64_WriteLabelLine(name);
    if (g64Ctx.unwind) g64_WriteLine(".cfi_startproc", G64_WRITE_RAW);
    g64_DbgProc(proc);
    g64Ctx.part = G64_PART_BODY;
    if (g64Ctx.variadic && !g64Ctx.conv.sysv && !g64Ctx.naked) {
        // the register arguments go to their home slots, where the variable
        // arguments that follow them on the stack are read
        for (int64_t n = 0; n < g64Ctx.conv.intArgCount; ++n)
            g64_WriteParts({"mov QWORD PTR ", g64_Dec(16 + 8 * n), "[rbp], ", g64_RegName(g64Ctx.conv.intArgs[n], 8)},
                           G64_WRITE_RAW);
    }
}

void g64_EmitProcEnd(SYMBOL* proc, SYMBOL*, SYMBOL*) {
    g64_OpBegin();
    // before the frame is set up: the optimiser may give the body more
    // callee-saved registers to save
    g64_PeepholeBody();
    int64_t frame = std::max(g64Ctx.frameSize, g64Ctx.callFrameHigh);
    // Windows x64: the outgoing area at the frame's bottom, at least the
    // callee's 32-byte home area whenever anything is called
    if (!g64Ctx.conv.sysv && g64Ctx.callSlots > 0) frame += 8 * std::max<int64_t>(g64Ctx.callSlots, 4);
    frame = (frame + 15) & ~int64_t{15};
    const bool naked = g64Ctx.naked;
    const std::string name = mangle_GetName(proc);

    // frame setup, after the head lines
    g64Ctx.part = G64_PART_PROLOGUE;
    std::string restores;
    if (!naked) {
        g64_WriteLine("push rbp", G64_WRITE_RAW);
        if (seh()) g64_WriteLine(".seh_pushreg rbp", G64_WRITE_RAW);
        if (g64Ctx.unwind) {
            g64_WriteLine(".cfi_def_cfa_offset 16", G64_WRITE_RAW);
            g64_WriteLine(".cfi_offset 6, -16", G64_WRITE_RAW);
        }
        g64_WriteLine("mov  rbp,rsp", G64_WRITE_RAW);
        if (seh()) g64_WriteLine(".seh_setframe rbp, 0", G64_WRITE_RAW);
        if (g64Ctx.unwind) g64_WriteLine(".cfi_def_cfa_register 6", G64_WRITE_RAW);
        if (!g64Ctx.conv.sysv && frame > kPageBytes) {
            probeFrame(frame);
        } else if (frame < 2147483648ll) {
            g64_WriteParts({"sub rsp, ", g64_Dec(frame)}, G64_WRITE_RAW);
        } else {
            g64_WriteParts({"mov rax, ", g64_Dec(frame)}, G64_WRITE_RAW);
            g64_WriteLine("sub rsp, rax", G64_WRITE_RAW);
        }
        if (seh()) {
            g64_WriteParts({".seh_stackalloc ", g64_Dec(frame)}, G64_WRITE_RAW);
            g64_WriteLine(".seh_endprologue", G64_WRITE_RAW);
        }
        if (g64Ctx.stackCheck) stackCheck(name, frame);
        if (frame >= g64Ctx.stackLimit) {
            std::string extra = " proc=" + name +
                                " STACK OVERFLOW, review array size, use redim/shared or increase stack size";
            err_ReportWarningEx(24, nullptr, -1, ERR_FLAG_COMMA, extra.c_str());
        }
        for (int64_t r = 0; r < G64_GPR_COUNT; ++r) {
            int64_t slot = g64Ctx.conv.saveSlot[r];
            if (slot == 0 || !(g64Ctx.usedRegs & (1u << r)) || !(g64Ctx.conv.calleeSaved & (1u << r))) continue;
            g64_WriteParts({"mov QWORD PTR ", g64_Dec(slot), "[rbp], ", g64_RegName(r, 8)}, G64_WRITE_RAW);
            restores += "mov  " + std::string(g64_RegName(r, 8)) + ", QWORD PTR " + g64_Dec(slot) + "[rbp]\n";
        }
        if (g64Ctx.vaSaveArea != 0) {
            const int64_t a = g64Ctx.vaSaveArea;
            for (int64_t n = 0; n < g64Ctx.conv.intArgCount; ++n)
                g64_WriteParts(
                    {"mov QWORD PTR ", g64_Dec(a + 8 * n), "[rbp], ", g64_RegName(g64Ctx.conv.intArgs[n], 8)},
                    G64_WRITE_RAW);
            for (int64_t x = 0; x < 8; ++x)
                g64_WriteParts({"movaps XMMWORD PTR ", g64_Dec(a + 48 + 16 * x), "[rbp], xmm", g64_Dec(x)},
                               G64_WRITE_RAW);
        }
    }

    // frame release and return
    g64Ctx.part = G64_PART_EPILOGUE;
    g64_DbgProcBodyEnd();
    if (!naked) {
        if (g64Ctx.stackCheck) {
            // r11 holds no result
            g64_WriteParts({"mov r11, QWORD PTR ", kStackCounter, "@GOTTPOFF[rip]"}, G64_WRITE_RAW);
            g64_WriteParts({"sub QWORD PTR fs:[r11], ", g64_Dec(frame)}, G64_WRITE_RAW);
        }
        g64_WriteLines(restores, G64_WRITE_RAW);
        g64_WriteLine("mov rsp,rbp", G64_WRITE_RAW);
        g64_WriteLine("pop rbp", G64_WRITE_RAW);
        if (g64Ctx.unwind) {
            g64_WriteLine(".cfi_restore 6", G64_WRITE_RAW);
            g64_WriteLine(".cfi_def_cfa 7, 8", G64_WRITE_RAW);
        }
    }
    g64_WriteLine("ret", G64_WRITE_RAW);
    // the GOSUB entries: reached only by GOSUB, never by falling through
    for (SYMBOL* target : g64Ctx.gosubOrder) {
        g64_WriteLabelLine(g64Ctx.gosubEntries[target]);
        g64_WriteParts({"sub rsp, ", g64_Dec(kGosubReserve), " #stack for gosub"}, G64_WRITE_RAW);
        g64_WriteParts({"jmp ", g64_NameRef(mangle_GetName(target))}, G64_WRITE_RAW);
    }
    if (g64Ctx.unwind) g64_WriteLine(".cfi_endproc", G64_WRITE_RAW);
    if (seh()) g64_WriteLine(".seh_endproc", G64_WRITE_RAW);
    g64_DbgProcEnd();
    if (g64Ctx.elf) g64_WriteParts({".size ", g64_NameDef(name), ", .-", g64_NameRef(name)}, G64_WRITE_RAW);

    g64Ctx.indent = 0;
    ir_VregPoolReset();
    std::string& procs = g64Ctx.text[G64_PART_PROCS];
    procs += g64Ctx.text[G64_PART_PROLOGUE];
    procs += g64Ctx.text[G64_PART_BODY];
    procs += g64Ctx.text[G64_PART_EPILOGUE];
    g64Ctx.text[G64_PART_PROLOGUE].clear();
    g64Ctx.text[G64_PART_BODY].clear();
    g64Ctx.text[G64_PART_EPILOGUE].clear();
    g64Ctx.part = G64_PART_HEADER;
    g64Ctx.proc = nullptr;
}

// ---- parameters ---------------------------------------------------------------------------

namespace {

// Windows x64: parameter p has the caller's slot 16 + 8 (p - 1) above rbp;
// the first four arrive in registers and are stored into their home slots
// (a variadic procedure stored the integer registers at its start). A
// record of 1, 2, 4 or 8 bytes travels as its bytes, any other as the
// address of the caller's copy, which is copied into the frame.
void declareParamWin64(SYMBOL* sym) {
    DTYPE dt;
    SYMBOL* st;
    sym_VarRealType(sym, dt, st);
    const int64_t home = g64Ctx.nextStackParam += 8;
    const bool byref = !(sym->attrib & SYM_ATTR_PARAMBYVAL);
    const bool record = !byref && !dtype_IsPtr(dt) && dtype_Type(dt) == DTYPE_BASE_UDT;
    G64_ARGCOUNTERS c{g64Ctx.intParams, g64Ctx.intParams, g64Ctx.intParams};
    const int64_t cls = g64_ClassifyArg(record ? dt : byref ? DTYPE(DTYPE_BASE_INTEGER) : dt, st, c);
    const int64_t n = g64Ctx.intParams = c.stack;
    const bool inReg = n <= g64Ctx.conv.intArgCount;
    const std::string at = g64_Dec(home) + "[rbp]";
    sym->ofs = home;
    if (cls == G64_ARGCLASS_STRUCT_REF_REG || cls == G64_ARGCLASS_STRUCT_REF_STACK) {
        const int64_t size = st ? st->length : 0;
        sym->ofs = g64_NewFrameSlot(std::max<int64_t>(size, 1), 16);
        G64_RECMEM from;
        if (cls == G64_ARGCLASS_STRUCT_REF_REG) {
            from.base = g64_RegName(g64Ctx.conv.intArgs[n - 1], 8);
        } else {
            // r11 carries no parameter
            g64_WriteParts({"mov r11, QWORD PTR ", at}, G64_WRITE_RAW);
            from.base = "r11";
        }
        G64_RECMEM to;
        to.base = "rbp";
        to.disp = sym->ofs;
        g64_CopyRecordBytes(to, from, size);
        return;
    }
    if (!inReg) return;
    if (cls == G64_ARGCLASS_SSE) {
        const int64_t bytes = g64_TypeBytes(dt);
        g64_WriteParts({bytes == 4 ? "movss DWORD PTR " : "movsd QWORD PTR ", at, ", xmm", g64_Dec(n - 1)},
                       G64_WRITE_RAW);
        return;
    }
    // the integer registers of a variadic procedure are home already
    if (g64Ctx.variadic) return;
    int64_t bytes = record ? (st ? st->length : 0) : byref ? 8 : g64_TypeBytes(dt);
    if (bytes != 1 && bytes != 2 && bytes != 4) bytes = 8;
    g64_WriteParts({"mov ", g64_SizePrefix(bytes), at, ", ", g64_RegName(g64Ctx.conv.intArgs[n - 1], bytes)},
                   G64_WRITE_RAW);
}

}  // namespace

void g64_DeclareParam(SYMBOL*, SYMBOL* sym) {
    if (!g64Ctx.conv.sysv) {
        declareParamWin64(sym);
        return;
    }
    DTYPE dt;
    SYMBOL* st;
    sym_VarRealType(sym, dt, st);
    if ((sym->attrib & SYM_ATTR_PARAMBYVAL) && !dtype_IsPtr(dt) && sym_GetValistKind(dt, st) == 3) {
        // C's va_list is an array: the caller passes its address
        sym->attrib = (sym->attrib & ~SYM_ATTR_PARAMBYVAL) | SYM_ATTR_PARAMBYREF;
    }
    if (!(sym->attrib & SYM_ATTR_PARAMBYVAL) || dtype_IsPtr(dt) || dtype_Type(dt) != DTYPE_BASE_UDT) {
        const bool byref = !(sym->attrib & SYM_ATTR_PARAMBYVAL);
        const bool isFloat = !byref && g64_IsFloat(dt);
        const int64_t bytes = byref ? 8 : g64_TypeBytes(dt);
        if (isFloat) {
            int64_t k = ++g64Ctx.sseParams;
            if (k > g64Ctx.conv.sseArgCount) {
                sym->ofs = g64Ctx.nextStackParam;
                g64Ctx.nextStackParam += 8;
            } else {
                sym->ofs = g64_NewFrameSlot(bytes, bytes);
                g64_WriteParts({bytes == 4 ? "movss DWORD PTR " : "movsd QWORD PTR ", g64_Dec(sym->ofs), "[rbp], xmm",
                                g64_Dec(k - 1)},
                               G64_WRITE_RAW);
            }
        } else {
            int64_t n = ++g64Ctx.intParams;
            if (n > g64Ctx.conv.intArgCount) {
                sym->ofs = g64Ctx.nextStackParam;
                g64Ctx.nextStackParam += 8;
            } else {
                int64_t b = bytes > 0 ? bytes : 8;
                sym->ofs = g64_NewFrameSlot(b, b);
                int64_t reg = g64Ctx.conv.intArgs[n - 1];
                g64_WriteParts({"mov ", g64_SizePrefix(b), g64_Dec(sym->ofs), "[rbp], ", g64_RegName(reg, b)},
                               G64_WRITE_RAW);
            }
        }
        return;
    }
    // a record by value: in registers, stored to a slot of whole eightbytes,
    // or on the caller's stack
    const int64_t size = st ? st->length : 0;
    G64_ARGCOUNTERS c{0, g64Ctx.intParams, g64Ctx.sseParams};
    const int64_t cls = g64_ClassifyArg(dt, st, c);
    if (cls > G64_ARGCLASS_SSE_SSE) {
        sym->ofs = g64Ctx.nextStackParam;
        g64Ctx.nextStackParam += (size + 7) & ~int64_t{7};
        return;
    }
    sym->ofs = g64_NewFrameSlot((size + 7) & ~int64_t{7}, 8);
    int64_t ints = g64Ctx.intParams, sses = g64Ctx.sseParams;
    for (int64_t k = 0; k < size; k += 8) {
        const bool sse = k == 0 ? cls == G64_ARGCLASS_SSE || cls == G64_ARGCLASS_SSE_INT || cls == G64_ARGCLASS_SSE_SSE
                                : cls == G64_ARGCLASS_INT_SSE || cls == G64_ARGCLASS_SSE_SSE;
        const std::string at = g64_Dec(sym->ofs + k) + "[rbp]";
        if (sse) g64_WriteParts({"movq QWORD PTR ", at, ", xmm", g64_Dec(sses++)}, G64_WRITE_RAW);
        else g64_WriteParts({"mov QWORD PTR ", at, ", ", g64_RegName(g64Ctx.conv.intArgs[ints++], 8)}, G64_WRITE_RAW);
    }
    g64Ctx.intParams = c.ints;
    g64Ctx.sseParams = c.sses;
}

// ---- labels -------------------------------------------------------------------------------

void g64_EmitLabel(SYMBOL* label) {
    g64_OpBegin();
    // the paths that meet here agree: every value is in its slot
    if (g64Ctx.reachable) g64_SpillAll();
    else if (g64_DropLastLine("jmp " + g64_SymRef(label))) {
        // a jump to the next line: the path falls through, its values in
        // their slots as the jump left them
    }
    g64_FreeAllRegisters();
    g64_WriteParts({g64_NameDef(mangle_GetName(label)), ":"}, G64_WRITE_RAW);
    g64Ctx.reachable = true;
}
