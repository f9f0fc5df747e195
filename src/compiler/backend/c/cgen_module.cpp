// The start and end of a module: the backend's state, the C file with its
// preamble, the end-of-module declarations and the export block.
#include <cstdio>

#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "symbols/symbols.hpp"

namespace {

// The callbacks handed to sym_ForEachGlobal receive just the symbol, so the pass number reaches
// them through cgenCtx.declPass. cgen_EndModule runs pass 1 over all globals before pass 2, then
// puts the field back to 0.
void moduleVarPass(int64_t pass) {
    cgenCtx.declPass = pass;
    sym_ForEachGlobal(SYMBOL_CLASS_VAR, cgen_ModuleVarCallback);
    ir_ForEachGlobal(cgen_EmitModuleVar);
}

void emitProcPrototype(SYMBOL* proc) { cgen_EmitPrototype(proc); }

// Run over the global procedures by cgen_EndModule, which empties cgenCtx.exports beforehand and
// afterwards takes a text that is still empty to mean that no export block is needed.
void collectExport(SYMBOL* proc) { cgen_ExportDirective(proc); }

}  // namespace

int64_t cgen_Init() {
    ir_VregPoolInit();
    cgen_InitExprPool();
    cgenCtx.regMap.clear();
    // Or-ed in, so capability bits that are already set in irCtx survive.
    irCtx.caps |= IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY;
    cgen_InitTypeNames();
    cgenCtx.created = true;
    return true;
}

// Undoes cgen_Init in reverse: the expression pool goes first and the vreg pool last. The pointers
// to the current procedure, last jump and last declaration are nulled, so none of them outlives
// the pools into a later cgen_Init.
void cgen_End() {
    cgen_EndExprPool();
    cgenCtx.udtLayouts.clear();
    cgenCtx.procInfo.clear();
    cgenCtx.procsDefined.clear();
    cgenCtx.procsNamedEarly.clear();
    cgenCtx.currentProc = nullptr;
    cgenCtx.unreachable = false;
    cgenCtx.procLabels.clear();
    cgenCtx.labelsUsed.clear();
    cgenCtx.lastJump = nullptr;
    cgenCtx.lastDecl = nullptr;
    ir_VregPoolEnd();
    cgenCtx.created = false;
}

// Returns false just when the C file cannot be opened. That return comes before the sections and
// counters are reset, so the state is then not ready for output. With "-pp" the text is still
// built, but outFileNum stays 0 and cgen_EndModule writes nothing.
bool cgen_BeginModule() {
    // "-pp" writes only the preprocessed source: a C file of the module's
    // name is left alone
    coreEnv.outFileNum = 0;
    if (!core_GetOption(CORE_OPT_PPONLY)) {
        const std::string& name = coreEnv.outFileName;
        // The result is ignored because the file need not exist yet. Removing it first keeps an
        // earlier run's C file from being taken for this one's if the open below fails.
        std::remove(name.c_str());
        const int64_t num = core_FileOpen(name, CORE_FILEMODE_WRITE);
        if (num == 0) return false;
        coreEnv.outFileNum = num;
    }
    cgen_ResetSections();
    cgenCtx.lineNum = 0;
    cgenCtx.flags = 0;
    cgenCtx.declPass = 0;
    cgenCtx.init.clear();
    cgenCtx.initDepth = 0;
    cgenCtx.exports.clear();
    cgenCtx.udtLayouts.clear();
    cgen_SetLineFile(coreEnv.fileName);
    // The preamble goes into this section, and a second one is opened after it for what follows.
    // cgen_EndModule closes both, one on each side of writing the file, so opens and closes must
    // stay balanced.
    cgen_OpenSection();
    const bool is64 = core_IsTarget64Bit();
    // These typedefs must come first: ZVSTRING below uses int32 or int64, and boolean uses int8.
    static const char* const kPreamble[] = {
        "typedef   signed char       int8;",
        "typedef unsigned char      uint8;",
        "typedef   signed short      int16;",
        "typedef unsigned short     uint16;",
        "typedef   signed int        int32;",
        "typedef unsigned int       uint32;",
        "typedef   signed long long  int64;",
        "typedef unsigned long long uint64;",
    };
    for (const char* line : kPreamble) cgen_WriteLine(line, true);
    cgen_WriteLine(is64 ? "typedef struct { char *data; int64 len; int64 size; } ZVSTRING;"
                        : "typedef struct { char *data; int32 len; int32 size; } ZVSTRING;",
                   true);
    cgen_WriteLine("typedef int8 boolean;", true);
    // gcc warns about things valid programs do (a recursion without end, a
    // comparison whose result is known, an ALIAS declared unlike the C
    // library's function, NEW[] of a count that cannot be allocated): the
    // program's author never sees them; an unknown name stays quiet too, for
    // a C compiler that lacks one
    static const char* const kQuiet[] = {
        "-Wpragmas", "-Wunknown-warning-option", "-Winfinite-recursion", "-Wtautological-compare",
        "-Wbuiltin-declaration-mismatch", "-Wstringop-overflow", "-Walloc-size-larger-than=",
    };
    for (const char* warning : kQuiet)
        cgen_WriteLine(std::string("#pragma GCC diagnostic ignored \"") + warning + "\"", true);
    cgen_OpenSection();
    return true;
}

void cgen_EndModule() {
    cgen_SetLineFile(coreEnv.fileName);
    const int64_t was = cgen_SwitchSection(0);
    struct HELPER {
        int64_t flag;
        const char* name;
        DTYPE result;
        DTYPE source;
    };
    static const HELPER kHelpers[] = {
        {CGEN_FLAG_F2I, "F2I", DTYPE_BASE_LONG, DTYPE_BASE_SINGLE},
        {CGEN_FLAG_F2L, "F2L", DTYPE_BASE_LONGINT, DTYPE_BASE_SINGLE},
        {CGEN_FLAG_F2UL, "F2UL", DTYPE_BASE_ULONGINT, DTYPE_BASE_SINGLE},
        {CGEN_FLAG_D2I, "D2I", DTYPE_BASE_LONG, DTYPE_BASE_DOUBLE},
        {CGEN_FLAG_D2L, "D2L", DTYPE_BASE_LONGINT, DTYPE_BASE_DOUBLE},
        {CGEN_FLAG_D2UL, "D2UL", DTYPE_BASE_ULONGINT, DTYPE_BASE_DOUBLE},
    };
    // A helper is written only if its flag was raised since cgen_BeginModule zeroed the flags, so
    // unused ones leave no text in the C file.
    for (const HELPER& h : kHelpers)
        if (cgenCtx.flags & h.flag) cgen_EmitFloatToIntHelper(h.name, h.result, h.source);
    cgen_EmitDivisionHelpers(cgenCtx.flags);
    // the prototypes stand here, written once the initialisers of the
    // module's variables have named the procedures they name
    const size_t prototypesAt = cgenCtx.sections[0].text.size();
    cgen_EmitStringHelpers(cgenCtx.flags);
    moduleVarPass(1);
    moduleVarPass(2);
    cgenCtx.declPass = 0;
    // Splices the prototypes in ahead of the text written since prototypesAt. If that is 1000 and
    // the string helpers and variables added 300 characters, rest takes those 300, the section
    // shrinks to 1000, the prototypes are appended from there, and rest follows them. This relies
    // on section 0 being the current one throughout.
    std::string rest = cgenCtx.sections[0].text.substr(prototypesAt);
    cgenCtx.sections[0].text.resize(prototypesAt);
    sym_ForEachGlobal(SYMBOL_CLASS_PROC, emitProcPrototype);
    cgenCtx.sections[0].text += rest;
    // Emptied after the prototypes are out, so that this module's procedures do not carry over
    // into the next.
    cgenCtx.procsDefined.clear();
    cgenCtx.procsNamedEarly.clear();
    cgen_RestoreSection(was);

    if (core_GetOption(CORE_OPT_EXPORT) && (coreEnv.targetFlags & TARGET_FLAG_EXPORT)) {
        cgenCtx.exports.clear();
        sym_ForEachGlobal(SYMBOL_CLASS_PROC, collectExport);
        if (!cgenCtx.exports.empty()) {
            // The gathered exports are pasted between the parentheses as they are, so they must
            // already be C string literals. The ".text" line after them returns the assembler to
            // the code section; otherwise later output could land in .drectve.
            cgen_WriteLine("\n__asm__( \n\t\".section .drectve\\n\"\n" + cgenCtx.exports + ");", true);
            cgen_WriteLine("__asm__( \".text\" );", false);
        }
        cgenCtx.exports.clear();
    }

    cgen_CloseSection();
    if (coreEnv.outFileNum > 0) {
        // a file that cannot be written whole must not reach gcc as if it were
        bool ok = cgenCtx.sections.empty() || cgenCtx.sections[0].empty ||
                  core_FileWriteText(coreEnv.outFileNum, cgenCtx.sections[0].text);
        // The close stands left of the && so that it runs even after a failed write. A failure of
        // either one is reported, while an empty section 0 counts as success.
        ok = core_FileClose(coreEnv.outFileNum) && ok;
        if (!ok) err_ReportEx(26, coreEnv.outFileName.c_str(), -1, ERR_FLAG_COMMA);
    }
    cgen_CloseSection();
    coreEnv.outFileNum = 0;
}

// Option 1 and an unknown option both yield 0; they differ only in the error reported, so a caller
// cannot tell them apart by the result.
int64_t cgen_QueryOption(int64_t option) {
    if (option == 1) return 0;
    err_ReportEx(21, "_GETOPTIONVALUE", 0, ERR_FLAG_COMMA);
    return 0;
}

// The operand type plays no part. An operation not listed counts as supported, so a new one that
// this backend cannot emit has to be added to the false cases.
bool cgen_QueryOpSupport(int64_t op, DTYPE) {
    switch (op) {
        case AST_OP_SGN:
        case AST_OP_RSQRT:
        case AST_OP_RCP:
        case AST_OP_FIX:
        case AST_OP_FRAC: return false;
        default: return true;
    }
}

// Designated initialisers must follow the order in which IR_BACKEND declares its members, so a new
// entry goes at its declared place. Both label slots share cgen_Label, and the operand makers go
// straight to the ir_ functions.
const IR_BACKEND cgen_Backend = {
    .Create = cgen_Init,
    .Destroy = cgen_End,
    .BeginOutput = cgen_BeginModule,
    .FinishOutput = cgen_EndModule,
    .QueryOption = cgen_QueryOption,
    .HasUnaryOp = cgen_QueryOpSupport,
    .NoteProcStart = cgen_BeginFrame,
    .NoteProcFinish = cgen_EndFrame,
    .NoteScopeOpen = cgen_FrameScopeBegin,
    .NoteScopeClose = cgen_FrameScopeEnd,
    .DeclareScopeStatics = cgen_FrameStatics,
    .Convert = cgen_Convert,
    .PlaceBlockEndLabel = cgen_Label,
    .PlaceLabel = cgen_Label,
    .ProcPrologue = cgen_OpenProc,
    .ProcEpilogue = cgen_CloseProc,
    .QueueArgument = ir_PushArg,
    .InlineAsm = cgen_InlineAsm,
    .Comment = cgen_Comment,
    .BinaryOp = cgen_BinaryOp,
    .UnaryOp = cgen_UnaryOp,
    .Store = cgen_Assign,
    .SpillAll = cgen_SpillAll,
    .ForceIntoRegister = cgen_Load,
    .LoadResult = cgen_LoadResult,
    .AddressOp = cgen_AddrOp,
    .Call = cgen_Call,
    .CallIndirect = cgen_CallPtr,
    .JumpIndirect = cgen_JumpPtr,
    .Branch = cgen_Branch,
    .JumpTable = cgen_JumpTable,
    .BlockMemory = cgen_MemOp,
    .VarArgOp = cgen_VaOp,
    .OpenScope = cgen_ScopeBegin,
    .CloseScope = cgen_ScopeEnd,
    .DeclareVariable = cgen_DeclareLocal,
    .DebugMark = cgen_DebugOp,
    .StaticInitBegin = cgen_InitBegin,
    .StaticInitEnd = cgen_InitEnd,
    .StaticInitInteger = cgen_InitInt,
    .StaticInitFloat = cgen_InitFloat,
    .StaticInitAddress = cgen_InitAddress,
    .StaticInitZText = cgen_InitZString,
    .StaticInitWText = cgen_InitWString,
    .StaticInitPadding = cgen_InitPad,
    .StaticInitNestOpen = cgen_InitGroupOpen,
    .StaticInitNestClose = cgen_InitGroupClose,
    .CompileInfoBegin = cgen_CtInfoBegin,
    .CompileInfoText = cgen_CtInfoText,
    .CompileInfoEnd = cgen_CtInfoEnd,
    .MakeRegisterOperand = ir_NewRegVreg,
    .MakeIntegerOperand = ir_NewImmVreg,
    .MakeFloatOperand = ir_NewFloatImmVreg,
    .MakeVariableOperand = ir_NewVarVreg,
    .MakeIndexedOperand = ir_NewIdxVreg,
    .MakePointerOperand = ir_NewPtrVreg,
    .MakeAddressOperand = ir_NewOfsVreg,
    .RetypeOperand = ir_RetypeVreg,
};
