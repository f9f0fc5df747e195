// The generator's state and module output: the six text parts, the start
// and the end of a module's file (module data, constructor and destructor
// tables, the aliases of names Intel syntax would read as registers), the
// option and operator queries, and the operation table.
#include <cstdio>

#include "backend/x86_64/g64_private.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

// Builds one module of assembly text behind a table of callbacks that share a single global state.
// beginOutput opens the file, empties that state, reads the options and picks the calling
// convention, so it has to run before anything emits text. finishOutput adds module data,
// constructor and destructor entries, float constants and aliases, then writes the header,
// procedure and data parts in that order. Until then the text stays in memory, so nothing reaches
// the file early. Callbacks with no work here are empty functions.
G64_CONTEXT g64Ctx;

namespace {

// The state bit the tree layer sets on a procedure it handed to the generator.
constexpr int64_t kProcEmitted = 0x1000000;

// Register sets are bit masks by register number, and each callee-saved register has its own
// 8-byte slot below the frame base. frameStart equals the bytes those slots take: five registers
// give 40, seven give 56. Mask, slots and frameStart therefore have to change together.
void setConvention() {
    G64_CONVENTION& c = g64Ctx.conv;
    // Starting from an empty value matters because each branch fills only its own registers; slots
    // from an earlier module would otherwise remain.
    c = G64_CONVENTION{};
    c.sysv = core_CallConv64().kind == CORE_CALLCONV64_SYSV;
    if (c.sysv) {
        const int64_t args[6] = {KREG_RDI, KREG_RSI, KREG_RDX, KREG_RCX, KREG_R8, KREG_R9};
        c.intArgCount = 6;
        for (int i = 0; i < 6; ++i) c.intArgs[i] = args[i];
        c.sseArgCount = 8;
        c.calleeSaved = (1u << KREG_RBX) | (1u << KREG_R12) | (1u << KREG_R13) | (1u << KREG_R14) | (1u << KREG_R15);
        c.frameStart = 40;
        c.saveSlot[KREG_RBX] = -8;
        c.saveSlot[KREG_R12] = -16;
        c.saveSlot[KREG_R13] = -24;
        c.saveSlot[KREG_R14] = -32;
        c.saveSlot[KREG_R15] = -40;
    } else {
        // rdi and rsi carry arguments under System V but belong to the caller here, which is why
        // they appear in the saved set below.
        const int64_t args[4] = {KREG_RCX, KREG_RDX, KREG_R8, KREG_R9};
        c.intArgCount = 4;
        for (int i = 0; i < 4; ++i) c.intArgs[i] = args[i];
        c.sseArgCount = 4;
        c.calleeSaved = (1u << KREG_RBX) | (1u << KREG_RDI) | (1u << KREG_RSI) | (1u << KREG_R12) |
                        (1u << KREG_R13) | (1u << KREG_R14) | (1u << KREG_R15);
        c.frameStart = 56;
        c.saveSlot[KREG_RBX] = -8;
        c.saveSlot[KREG_RDI] = -16;
        c.saveSlot[KREG_RSI] = -24;
        c.saveSlot[KREG_R12] = -32;
        c.saveSlot[KREG_R13] = -40;
        c.saveSlot[KREG_R14] = -48;
        c.saveSlot[KREG_R15] = -56;
    }
    // With the saved rbp at [rbp] and the return address at [rbp+8], the caller's area begins at
    // offset 16 under both conventions.
    c.firstStackParam = 16;
}

int64_t create() {
    ir_VregPoolInit();
    irCtx.caps |= IR_CAP_BRANCH_INT | IR_CAP_SELFBOP_INT | IR_CAP_OPS_BY_QUERY;
    return 0;
}

void destroy() { ir_VregPoolEnd(); }

// Returns false, with g64Ctx untouched, when the file cannot be opened. In preprocess-only mode no
// file is opened and the number stays 0, which makes finishOutput skip the writing.
bool beginOutput() {
    coreEnv.outFileNum = 0;
    if (!core_GetOption(CORE_OPT_PPONLY)) {
        const std::string& name = coreEnv.outFileName;
        // The result is ignored because there may be no earlier output to remove.
        std::remove(name.c_str());
        const int64_t num = core_FileOpen(name, CORE_FILEMODE_WRITE);
        if (num == 0) return false;
        coreEnv.outFileNum = num;
    }
    for (std::string& t : g64Ctx.text) t.clear();
    for (std::string& s : g64Ctx.section) s.clear();
    g64Ctx.aliases.clear();
    g64Ctx.asmBlocks = 0;
    g64Ctx.floatConsts.clear();
    g64Ctx.floatConstIndex[0].clear();
    g64Ctx.floatConstIndex[1].clear();
    g64Ctx.aliasOf.clear();
    g64Ctx.indent = 0;
    g64Ctx.part = G64_PART_HEADER;
    g64Ctx.proc = nullptr;
    g64Ctx.targetOs = core_GetOption(CORE_OPT_TARGETOS);
    // Has to come before the stack limit, which reads conv.sysv: System V gets a fixed 8 MiB, the
    // other convention the option's value.
    setConvention();
    g64Ctx.stackLimit = g64Ctx.conv.sysv ? 8388608 : core_GetOption(CORE_OPT_STACKSIZE);
    g64Ctx.stackCheck = core_GetOption(CORE_OPT_NULLPTRCHECK) != 0;
    g64Ctx.unwind = core_GetOption(CORE_OPT_UNWINDINFO) != 0;
    g64Ctx.elf = core_IsTargetElf();
    g64Ctx.peephole = !coreEnv.noPeephole;
    g64Ctx.bodyLines.clear();
    g64_ResetRegisters();

    // These first lines belong to the header part selected above, which finishOutput writes ahead
    // of the procedures and the data.
    g64Ctx.indent = 1;
    g64_WriteLine(".intel_syntax noprefix", G64_WRITE_RAW);
    g64_SetSection(".text");
    g64_DbgModuleBegin(coreEnv.fileName);
    g64Ctx.indent = 0;
    return true;
}

// The constructor and destructor tables: a priority orders the entries as
// it does for C, in zero-padded sections that sort by name.
void ctorDtorEntry(SYMBOL* proc) {
    if (proc->state & SYM_STATE_PROCPTRTYPE) return;
    const bool ctor = proc->state & SYM_STATE_MODULECTOR;
    const bool dtor = proc->state & SYM_STATE_MODULEDTOR;
    if (!ctor && !dtor) return;
    // an entry names only a procedure whose code was written
    if (!(proc->state & kProcEmitted)) return;
    std::string section = ctor ? ".init_array" : ".fini_array";
    SYM_PROCEXT* ext = proc->proc.ext;
    if (!g64Ctx.elf) {
        // COFF: the start-up code runs the .ctors table from its end, the
        // names of the prioritised entries sorting after the plain ones
        section = ctor ? ".ctors" : ".dtors";
        if (ext && ext->priority > 0) {
            char buf[16];
            // The subtraction turns the order round for a table run from its end: priority 101
            // gives .ctors.65434 and 200 gives .ctors.65335, so 101 sorts later and runs first.
            std::snprintf(buf, sizeof buf, ".%05d", static_cast<int>(65535 - ext->priority));
            section += buf;
        }
        g64_SetSection(section + ",\"w\"");
        g64_WriteLine(".align 8", G64_WRITE_RAW);
        g64_WriteParts({".quad ", g64_SymRef(proc)}, G64_WRITE_RAW);
        return;
    }
    if (ext && ext->priority > 0) {
        char buf[16];
        // Here the number is used as it is: priority 101 gives .init_array.00101. Five digits with
        // leading zeros make the order by name equal the order by number.
        std::snprintf(buf, sizeof buf, ".%05d", static_cast<int>(ext->priority));
        section += buf;
    }
    g64_SetSection(section + ",\"aw\"");
    g64_WriteLine(".align 8", G64_WRITE_RAW);
    g64_WriteParts({".quad ", g64_SymRef(proc)}, G64_WRITE_RAW);
}

void finishOutput() {
    // Selected first so that the variables, tables and constants below are gathered in the data
    // part.
    g64Ctx.part = G64_PART_DATA;
    sym_ForEachGlobal(SYMBOL_CLASS_VAR, g64_DeclareScopedVariable);
    g64Ctx.indent = 1;
    ir_ForEachGlobal(g64_DeclareVariable);
    sym_ForEachGlobal(SYMBOL_CLASS_PROC, ctorDtorEntry);
    if (!g64Ctx.floatConsts.empty()) {
        // the floating-point constants the instructions read
        g64_SetSection(".rodata");
        g64_WriteLine(".align 8", G64_WRITE_RAW);
        // the doubles first: every constant at its own alignment
        for (int64_t size : {8, 4}) {
            for (size_t i = 0; i < g64Ctx.floatConsts.size(); ++i) {
                // The label number is the entry's position in floatConsts, not its place in the
                // output. A list holding a single and then a double prints .LF1 first and .LF0
                // second.
                const auto& [bits, bytes] = g64Ctx.floatConsts[i];
                if (bytes != size) continue;
                char buf[48];
                // Printing the bits avoids any decimal rounding: a double 1.0 becomes .quad
                // 0x3FF0000000000000.
                std::snprintf(buf, sizeof buf, bytes == 8 ? ".quad 0x%016llX" : ".long 0x%08llX",
                              static_cast<unsigned long long>(bits));
                g64_WriteParts({".LF", std::to_string(i), ": ", buf}, G64_WRITE_RAW);
            }
        }
    }
    g64_DbgModuleEnd();
    if (!g64Ctx.aliases.empty()) {
        // AT&T syntax reads a register only with its "%": the names are plain there
        g64_WriteLine(".att_syntax", G64_WRITE_RAW);
        for (const std::string& name : g64Ctx.aliases)
            g64_WriteParts({".set ", g64Ctx.aliasOf[name], ", ", name}, G64_WRITE_RAW);
        g64_WriteLine(".intel_syntax noprefix", G64_WRITE_RAW);
    }
    // Tells the linker that this object needs no executable stack.
    if (g64Ctx.elf) g64_WriteLine(".section .note.GNU-stack,\"\",@progbits", G64_WRITE_RAW);
    g64Ctx.indent = 0;
    g64Ctx.part = G64_PART_HEADER;

    if (coreEnv.outFileNum > 0) {
        bool ok = core_FileWriteText(coreEnv.outFileNum, g64Ctx.text[G64_PART_HEADER]) &&
                  core_FileWriteText(coreEnv.outFileNum, g64Ctx.text[G64_PART_PROCS]) &&
                  core_FileWriteText(coreEnv.outFileNum, g64Ctx.text[G64_PART_DATA]);
        // The close stands first in the expression so that it runs even after a failed write; a
        // failure in either is reported once.
        ok = core_FileClose(coreEnv.outFileNum) && ok;
        if (!ok) err_ReportEx(26, coreEnv.outFileName.c_str(), -1, ERR_FLAG_COMMA);
    }
    coreEnv.outFileNum = 0;
    for (std::string& t : g64Ctx.text) t.clear();
}

// Option 1 is the one answered without an error. Others also return 0, so the value alone does not
// show the failure.
int64_t queryOption(int64_t option) {
    if (option == 1) return 0;
    err_ReportEx(21, "_GETOPTIONVALUE", 0, ERR_FLAG_COMMA);
    return 0;
}

// An operator that the switch does not list counts as supported, so one the emitters cannot handle
// must be added here.
bool hasUnaryOp(int64_t op, DTYPE dtype) {
    switch (op) {
        case AST_OP_RSQRT:
        case AST_OP_RCP: return false;
        case AST_OP_SGN: return !g64_IsFloat(dtype);
        default: return true;
    }
}

void noteProcStart(SYMBOL* proc) { g64_DbgNoteProcLine(proc, false); }
void noteProcFinish(SYMBOL* proc) { g64_DbgNoteProcLine(proc, true); }
void placeParameter(SYMBOL* proc, SYMBOL* sym) {
    g64_DeclareParam(proc, sym);
    g64_DbgParam(sym);
}
// One empty function fills four slots of the table: NoteScopeOpen, NoteScopeClose, OpenScope and
// CloseScope.
void noteScope(SYMBOL*) {}
void emitComment(const char*) {}
void spillAllSlot() { g64_EmitSpillAll(); }
void forceIntoRegister(IR_VREG*) {}
void declareVariableSlot(SYMBOL*) {}
void initEnd(SYMBOL*) {}
void initNestOpen(SYMBOL*, int64_t) {}
void initNestClose() {}
void ctinfoBeginEnd() {}

void varArgOp(int64_t op, IR_VREG* a, IR_VREG* b, IR_VREG* res) { g64_EmitVarArgs(op, a, b, res); }

}  // namespace

void g64_OpBegin() { g64Ctx.flagVreg = -1; }

// Resets flagVreg before the spill, as g64_OpBegin does for an operation; the table reaches this
// through spillAllSlot.
void g64_EmitSpillAll() {
    g64_OpBegin();
    g64_SpillAll();
}

// Designated initialisers must follow the order in which IR_BACKEND declares its members, so a new
// entry goes at its declared place. A slot left out would take its default value instead of a
// function from here.
const IR_BACKEND g64_Backend = {
    .Create = create,
    .Destroy = destroy,
    .BeginOutput = beginOutput,
    .FinishOutput = finishOutput,
    .QueryOption = queryOption,
    .HasUnaryOp = hasUnaryOp,
    .NoteProcStart = noteProcStart,
    .NoteProcFinish = noteProcFinish,
    .PlaceParameter = placeParameter,
    .PlaceLocal = g64_DeclareLocal,
    .NoteScopeOpen = noteScope,
    .NoteScopeClose = noteScope,
    .DeclareScopeStatics = g64_DeclareScopeStatics,
    .Convert = g64_EmitConvert,
    .PlaceBlockEndLabel = g64_EmitLabel,
    .PlaceLabel = g64_EmitLabel,
    .GosubReturn = g64_EmitGosubReturn,
    .ProcPrologue = g64_EmitProcBegin,
    .ProcEpilogue = g64_EmitProcEnd,
    .QueueArgument = ir_PushArg,
    .InlineAsm = g64_EmitAsm,
    .Comment = emitComment,
    .BinaryOp = g64_EmitBop,
    .UnaryOp = g64_EmitUop,
    .Store = g64_EmitStore,
    .SpillAll = spillAllSlot,
    .ForceIntoRegister = forceIntoRegister,
    .LoadResult = g64_EmitLoadResult,
    .StackPushPop = g64_EmitStackPushPop,
    .AddressOp = g64_EmitAddressOp,
    .Call = g64_EmitCall,
    .CallIndirect = g64_EmitCallPtr,
    .JumpIndirect = g64_EmitJumpPtr,
    .Branch = g64_EmitBranch,
    .JumpTable = g64_EmitJumpTable,
    .BlockMemory = g64_EmitMem,
    .VarArgOp = varArgOp,
    .OpenScope = noteScope,
    .CloseScope = noteScope,
    .DeclareVariable = declareVariableSlot,
    .DebugMark = g64_DbgMark,
    .StaticInitBegin = g64_EmitVarIniBegin,
    .StaticInitEnd = initEnd,
    .StaticInitInteger = g64_EmitInitInt,
    .StaticInitFloat = g64_EmitInitFloat,
    .StaticInitAddress = g64_EmitInitAddress,
    .StaticInitZText = g64_EmitInitZString,
    .StaticInitWText = g64_EmitInitWString,
    .StaticInitPadding = g64_EmitInitPad,
    .StaticInitNestOpen = initNestOpen,
    .StaticInitNestClose = initNestClose,
    .CompileInfoBegin = ctinfoBeginEnd,
    .CompileInfoText = g64_EmitCtInfo,
    .CompileInfoEnd = ctinfoBeginEnd,
    .MakeRegisterOperand = ir_NewRegVreg,
    .MakeIntegerOperand = ir_NewImmVreg,
    .MakeFloatOperand = ir_NewFloatImmVreg,
    .MakeVariableOperand = ir_NewVarVreg,
    .MakeIndexedOperand = ir_NewIdxVreg,
    .MakePointerOperand = ir_NewPtrVreg,
    .MakeAddressOperand = ir_NewOfsVreg,
    .RetypeOperand = g64_SetVregType,
};
