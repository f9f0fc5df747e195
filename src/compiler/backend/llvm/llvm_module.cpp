// The start and end of a module: the backend's state and table, the line
// writer with its buffers, the intrinsic declarations, and the file with its
// head, declarations, globals, constructors, procedures and tail.
#include <cstdio>

#include "backend/llvm/llvm_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

// A module's text is gathered in strings inside the shared llvmCtx and reaches the disk in one
// piece at the end. llvm_BeginModule opens the output and resets that state, the line writers then
// append to the buffer chosen by curBuffer or to the current procedure's own text, and
// llvm_EndModule adds globals and declarations, joins the sections and writes them. Instructions
// go through llvm_Insn, llvm_Terminator and llvm_StartBlock, which keep proc.terminated in step
// with the text so that a new block is opened after a jump. llvm_Backend at the end is the table
// through which these functions are reached.
LLVM_OUTPUT llvmCtx;

namespace {

// The declaration of each intrinsic, written once when used.
constexpr const char* kIntrinsicDecls[LLVM_INTR_COUNT] = {
    "declare void @llvm.memset.p0i8.i64(i8*, i8, i64, i1) nounwind",
    "declare void @llvm.memmove.p0i8.p0i8.i64(i8*, i8*, i64, i1) nounwind",
    "declare float  @llvm.sin.f32(float ) nounwind",
    "declare double @llvm.sin.f64(double) nounwind",
    "declare float  @llvm.cos.f32(float ) nounwind",
    "declare double @llvm.cos.f64(double) nounwind",
    "declare float  @llvm.exp.f32(float ) nounwind",
    "declare double @llvm.exp.f64(double) nounwind",
    "declare float  @llvm.log.f32(float ) nounwind",
    "declare double @llvm.log.f64(double) nounwind",
    "declare float  @llvm.sqrt.f32(float ) nounwind",
    "declare double @llvm.sqrt.f64(double) nounwind",
    "declare float  @llvm.floor.f32(float ) nounwind",
    "declare double @llvm.floor.f64(double) nounwind",
    "declare float  @llvm.fabs.f32(float ) nounwind",
    "declare double @llvm.fabs.f64(double) nounwind",
    "declare float  @llvm.nearbyint.f32(float ) nounwind",
    "declare double @llvm.nearbyint.f64(double) nounwind",
    "declare void @llvm.va_start(i8*) nounwind",
    "declare void @llvm.va_end(i8*) nounwind",
    "declare void @llvm.va_copy(i8*, i8*) nounwind",
};

// Any value other than 0 and 2 yields the body, so range checking is left to llvm_WriteLine, which
// drops a line whose buffer number is outside 0 to 2.
std::string& bufferText(int64_t which) {
    switch (which) {
        case 0: return llvmCtx.head;
        case 2: return llvmCtx.tail;
        default: return llvmCtx.body;
    }
}

// Runs for each global procedure at the end of the module and turns a start or exit procedure into
// one element of the llvm.global_ctors or llvm.global_dtors array. Procedures with neither flag,
// and procedure pointer types, add nothing.
void collectCtorDtor(SYMBOL* proc) {
    if (proc->state & SYM_STATE_PROCPTRTYPE) return;
    const bool ctor = proc->state & SYM_STATE_MODULECTOR;
    const bool dtor = proc->state & SYM_STATE_MODULEDTOR;
    if (!ctor && !dtor) return;
    // priority 0 is the default one, which is the last slot
    const SYM_PROCEXT* ext = proc->proc.ext;
    // LLVM runs constructors with lower numbers first, so 65535 puts those without a priority of
    // their own behind the rest. A priority of 101 gives "i32 101"; a missing extension record or
    // a priority of 0 gives "i32 65535".
    const int64_t priority = ext && ext->priority != 0 ? ext->priority : 65535;
    // The element type spelled here must match the one in the array headers that llvm_EndModule
    // writes, since LLVM checks each element against its array's type.
    std::string entry = "{ i32, void ()*, i8* } { i32 " + std::to_string(priority) + ", void ()* " +
                        llvm_CalleeText(proc) + ", i8* null }";
    (ctor ? llvmCtx.ctorEntries : llvmCtx.dtorEntries).push_back(std::move(entry));
}

void declareProc(SYMBOL* proc) { llvm_DeclareProc(proc); }

// Two entries "a" and "b" give "a, b", and an empty list gives an empty string. The test on the
// text so far is what keeps a comma from leading the list.
std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& e : entries) {
        if (!text.empty()) text += ", ";
        text += e;
    }
    return text;
}

// Used only to assemble the final file: unlike llvm_WriteLine it ignores the indent and the
// selected buffer.
void appendLine(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

}  // namespace

// ---- lines -----------------------------------------------------------------------------------

void llvm_WriteLine(const std::string& text) {
    // An empty line gets no tabs, whatever the indent.
    std::string line;
    if (llvmCtx.indent > 0 && !text.empty()) line.assign(static_cast<size_t>(llvmCtx.indent), '\t');
    line += text;
    line += "\r\n";
    // Inside a procedure the body text is held in proc.body, apart from the module's body buffer,
    // so that the allocas gathered in proc.allocas can be placed separately. Lines for the head or
    // tail still go to their own buffers.
    if (llvmCtx.inProc && llvmCtx.curBuffer == 1) {
        llvmCtx.proc.body += line;
        return;
    }
    if (llvmCtx.curBuffer < 0 || llvmCtx.curBuffer > 2) return;
    bufferText(llvmCtx.curBuffer) += line;
}

void llvm_WriteComment(const std::string& text) {
    std::string t = text;
    // a comment ends at the line's end and holds no mark
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    llvm_WriteLine("; " + t);
}

void llvm_WriteSpacedComment(const std::string& text) {
    llvm_WriteLine("");
    llvm_WriteComment(text);
}

void llvm_WriteLabel(const std::string& name) {
    // Labels stand one level left of the instructions, so the indent is lowered for this line
    // alone and then restored.
    --llvmCtx.indent;
    llvm_WriteLine(name + ":");
    ++llvmCtx.indent;
}

void llvm_Insn(const std::string& text) {
    // LLVM ends a block at its terminator, so an instruction that follows one needs a new label in
    // front. The flag is cleared before that label is written, and code outside a procedure is
    // passed on unchanged.
    if (llvmCtx.inProc && llvmCtx.proc.terminated) {
        // code after a jump starts a block of its own (which nothing reaches)
        llvmCtx.proc.terminated = false;
        llvm_WriteLabel(llvm_NewLabelName());
    }
    llvm_WriteLine(text);
}

void llvm_Terminator(const std::string& text) {
    // Going through llvm_Insn means that a second jump in a row gets a block of its own. The flag
    // must be set only afterwards, or this very jump would be taken for code after a terminator.
    llvm_Insn(text);
    llvmCtx.proc.terminated = true;
}

void llvm_StartBlock(const std::string& name) {
    // LLVM has no falling through from one block to the next, so an open block is closed with an
    // explicit branch to the new label. After a "ret" or "br" no branch is added, as the block has
    // already ended.
    if (!llvmCtx.proc.terminated) llvm_WriteLine("br label %" + name);
    llvm_WriteLabel(name);
    llvmCtx.proc.terminated = false;
}

// Stack slots are gathered apart from the instructions, so one may be requested in the middle of
// any block without landing there. The tab is fixed because the current indent says nothing about
// where this text will go.
void llvm_Alloca(const std::string& text) {
    llvmCtx.proc.allocas += "\t" + text + "\r\n";
}

// The row is an index into kIntrinsicDecls. Setting a flag rather than writing at once gives one
// declaration however often the intrinsic is called; a row out of range is ignored.
void llvm_UseIntrinsic(int64_t row) {
    if (row >= 0 && row < LLVM_INTR_COUNT) llvmCtx.intrinsicUsed[row] = true;
}

// The declaration is held under the routine's name until llvm_EndModule writes it ahead of the
// procedures.
void llvm_UseLibRoutine(const std::string& name, const std::string& decl) { llvmCtx.libDecls.emplace(name, decl); }

std::string llvm_LibAttrs(const std::string& name) {
    // These routines can return a second time through longjmp. LLVM has to know that, or it may
    // optimise values kept across the call as if it returned once. The leading blank lets the
    // result be appended directly to other text.
    if (name == "setjmp" || name == "_setjmp" || name == "sigsetjmp" || name == "__sigsetjmp") return " returns_twice";
    // opt turns pow of a constant power of two into exp2 of a product, which
    // rounds differently from the C library's pow
    if (name == "pow" || name == "powf") return " nobuiltin";
    return "";
}

// Names draw on the same counter in irPools as the pool of virtual registers, so each call uses up
// a number: with nextReg at 12 the result is "%vr12" and the counter moves to 13.
std::string llvm_NewTemp() { return "%vr" + std::to_string(irPools.nextReg++); }

// The leading '%' is cut off because a label is defined as "name:" but used as "label %name";
// callers add the sign where they need it, as llvm_StartBlock does.
std::string llvm_NewLabelName() { return llvm_Ident('%', sym_NewLabelName()).substr(1); }

// ---- the table's module operations ---------------------------------------------------------------

int64_t llvm_Init() {
    ir_VregPoolInit();
    // The capabilities are added to whatever bits are already set in irCtx.caps, not put in their
    // place.
    irCtx.caps |= IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY;
    llvm_InitTypeNames();
    llvmCtx.created = true;
    return true;
}

void llvm_End() {
    // Only the pool, type names, segments and procedure state are dropped here. The text buffers
    // and the other tables stay until the next llvm_BeginModule clears them.
    ir_VregPoolEnd();
    llvmCtx.udtNames.clear();
    llvmCtx.udtNamesUsed.clear();
    llvmCtx.segments.clear();
    llvmCtx.proc = LLVM_PROCSTATE{};
    llvmCtx.inProc = false;
    llvmCtx.created = false;
}

bool llvm_BeginModule() {
    // "-pp" writes only the preprocessed source: a file of the module's name
    // is left alone
    coreEnv.outFileNum = 0;
    if (!core_GetOption(CORE_OPT_PPONLY)) {
        const std::string& name = coreEnv.outFileName;
        std::remove(name.c_str());
        const int64_t num = core_FileOpen(name, CORE_FILEMODE_WRITE);
        // A failed open returns before any module state is reset, with outFileNum still 0.
        if (num == 0) return false;
        coreEnv.outFileNum = num;
    }
    // Everything gathered for an earlier module has to go, since one process may write several: a
    // leftover name or used mark would suppress or duplicate a definition in the new file.
    LLVM_OUTPUT& o = llvmCtx;
    o.indent = 0;
    o.head.clear();
    o.decls.clear();
    o.globals.clear();
    o.body.clear();
    o.tail.clear();
    for (bool& used : o.intrinsicUsed) used = false;
    o.ctorEntries.clear();
    o.dtorEntries.clear();
    o.ctinfText.clear();
    o.ctinfLength = 0;
    o.udtNames.clear();
    o.udtNamesUsed.clear();
    o.segments.clear();
    o.funcTypes.clear();
    o.definedFuncs.clear();
    o.usedProcs.clear();
    o.usedProcSet.clear();
    o.libDecls.clear();
    o.definedVars.clear();
    o.usedVars.clear();
    o.usedVarSet.clear();
    o.pendingDefs.clear();
    o.literalNames.clear();
    o.typeMarks.clear();
    o.typeMarkOf.clear();
    o.initVar = nullptr;
    o.inProc = false;
    o.proc = LLVM_PROCSTATE{};
    o.curBuffer = 0;
    // a source line mark is a comment: llc has no directive for it
    if (core_GetOption(CORE_OPT_DEBUG) || core_GetOption(CORE_OPT_DEBUGINFO))
        llvm_DebugOp(AST_OP_DBG_LINEINI, nullptr, 0, nullptr);
    // The string descriptor's type goes into the head, ahead of any text that names it. Its two
    // integer fields are as wide as a pointer: i64 on a 64-bit target and i32 otherwise. From the
    // next line on, output goes to the body.
    llvm_WriteLine(core_IsTarget64Bit() ? "%ZVSTRING = type { i8*, i64, i64 }" : "%ZVSTRING = type { i8*, i32, i32 }");
    o.curBuffer = 1;
    return true;
}

void llvm_EndModule() {
    LLVM_OUTPUT& o = llvmCtx;
    o.curBuffer = 0;
    o.writingGlobals = true;
    // the variables first: their initialisers may name procedures
    const int64_t savedBuffer = o.curBuffer;
    sym_ForEachGlobal(SYMBOL_CLASS_VAR, llvm_DefineGlobalVar);
    ir_ForEachGlobal(llvm_DefineGlobal);
    llvm_DefineUsedVars();
    o.curBuffer = savedBuffer;
    // The start and exit entries are collected while the procedures' symbols are still being
    // walked, before the declarations are finished and the sections joined.
    sym_ForEachGlobal(SYMBOL_CLASS_PROC, collectCtorDtor);
    sym_ForEachGlobal(SYMBOL_CLASS_PROC, declareProc);
    // procedures used but not reached by the walk (nested, or through
    // pointers): declared as well
    for (size_t i = 0; i < o.usedProcs.size(); ++i) llvm_DeclareProc(o.usedProcs[i]);
    o.writingGlobals = false;

    // The order is head, intrinsics, library routines, declarations, globals, the constructor and
    // destructor arrays, body and tail.
    std::string file = o.head;
    for (int64_t i = 0; i < LLVM_INTR_COUNT; ++i)
        if (o.intrinsicUsed[i]) appendLine(file, kIntrinsicDecls[i]);
    for (const auto& [name, decl] : o.libDecls) appendLine(file, decl);
    appendLine(file, "");
    file += o.decls;
    appendLine(file, "");
    file += o.globals;
    // The count in the array type must equal the number of elements: two entries give "[2 x { i32,
    // void ()*, i8* }]" followed by both. With no entries the array is left out altogether.
    if (!o.ctorEntries.empty())
        appendLine(file, "@llvm.global_ctors = appending global [" + std::to_string(o.ctorEntries.size()) +
                             " x { i32, void ()*, i8* }] [" + joined(o.ctorEntries) + "]");
    if (!o.dtorEntries.empty())
        appendLine(file, "@llvm.global_dtors = appending global [" + std::to_string(o.dtorEntries.size()) +
                             " x { i32, void ()*, i8* }] [" + joined(o.dtorEntries) + "]");
    file += o.body;
    file += o.tail;
    // Marks are resolved on the joined text, once all sections are complete, rather than buffer by
    // buffer.
    file = llvm_ResolveTypeMarks(file);
    o.curBuffer = 2;
    if (coreEnv.outFileNum > 0) {
        // a file that cannot be written whole must not reach llc as if it were
        bool ok = core_FileWriteText(coreEnv.outFileNum, file);
        // The close stands first in the expression so that it runs even when the write failed, and
        // a failure of either one is reported.
        ok = core_FileClose(coreEnv.outFileNum) && ok;
        if (!ok) err_ReportEx(26, coreEnv.outFileName.c_str(), -1, ERR_FLAG_COMMA);
    }
    coreEnv.outFileNum = 0;
}

// Option 1 is answered with 0. Any other option is reported as an error, and the 0 returned then
// is only a filler.
int64_t llvm_QueryOption(int64_t option) {
    if (option == 1) return 0;
    err_ReportEx(21, "_GETOPTIONVALUE", 0, ERR_FLAG_COMMA);
    return 0;
}

namespace {

// These three fill table slots for which this backend has no work, so callers can call the slot
// without testing it. Values are held in LLVM temporaries, and LLVM assigns the machine registers,
// which leaves nothing to spill or force.
void scopeNothing(SYMBOL*) {}
void spillNothing() {}
void forceNothing(IR_VREG*) {}

}  // namespace

// C++ requires designated initialisers to follow the order in which the struct declares its
// fields, so a new entry must go in at its field's place. A field left out would be null.
const IR_BACKEND llvm_Backend = {
    .Create = llvm_Init,
    .Destroy = llvm_End,
    .BeginOutput = llvm_BeginModule,
    .FinishOutput = llvm_EndModule,
    .QueryOption = llvm_QueryOption,
    .HasUnaryOp = llvm_QueryOpSupport,
    .NoteProcStart = llvm_BeginFrame,
    .NoteProcFinish = llvm_EndFrame,
    .PlaceParameter = llvm_FrameParam,
    .PlaceLocal = llvm_FrameLocal,
    .NoteScopeOpen = scopeNothing,
    .NoteScopeClose = scopeNothing,
    .DeclareScopeStatics = scopeNothing,
    .Convert = llvm_Convert,
    .PlaceBlockEndLabel = llvm_Label,
    .PlaceLabel = llvm_Label,
    .ProcPrologue = llvm_OpenProc,
    .ProcEpilogue = llvm_CloseProc,
    .QueueArgument = ir_PushArg,
    .InlineAsm = llvm_InlineAsm,
    .Comment = llvm_Comment,
    .BinaryOp = llvm_BinaryOp,
    .UnaryOp = llvm_UnaryOp,
    .Store = llvm_Assign,
    .SpillAll = spillNothing,
    .ForceIntoRegister = forceNothing,
    .LoadResult = llvm_LoadResult,
    .AddressOp = llvm_AddrOp,
    .Call = llvm_Call,
    .CallIndirect = llvm_CallPtr,
    .JumpIndirect = llvm_JumpPtr,
    .Branch = llvm_Branch,
    .JumpTable = llvm_JumpTable,
    .BlockMemory = llvm_MemOp,
    .VarArgOp = llvm_VaOp,
    .OpenScope = scopeNothing,
    .CloseScope = scopeNothing,
    .DeclareVariable = llvm_DeclareLocal,
    .DebugMark = llvm_DebugOp,
    .StaticInitBegin = llvm_InitBegin,
    .StaticInitEnd = llvm_InitEnd,
    .StaticInitInteger = llvm_InitInt,
    .StaticInitFloat = llvm_InitFloat,
    .StaticInitAddress = llvm_InitAddress,
    .StaticInitZText = llvm_InitZString,
    .StaticInitWText = llvm_InitWString,
    .StaticInitPadding = llvm_InitPad,
    .StaticInitNestOpen = llvm_InitGroupOpen,
    .StaticInitNestClose = llvm_InitGroupClose,
    .CompileInfoBegin = llvm_CtInfoBegin,
    .CompileInfoText = llvm_CtInfoText,
    .CompileInfoEnd = llvm_CtInfoEnd,
    .MakeRegisterOperand = ir_NewRegVreg,
    .MakeIntegerOperand = ir_NewImmVreg,
    .MakeFloatOperand = ir_NewFloatImmVreg,
    .MakeVariableOperand = ir_NewVarVreg,
    .MakeIndexedOperand = ir_NewIdxVreg,
    .MakePointerOperand = ir_NewPtrVreg,
    .MakeAddressOperand = ir_NewOfsVreg,
    .RetypeOperand = ir_RetypeVreg,
};
