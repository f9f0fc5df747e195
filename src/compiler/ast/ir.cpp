// The active code generator: the table chosen per module, its capability
// word, the compile-time information writer it provides, and the checks
// before a slot that some generators leave empty is called.
#include "ast/ir.hpp"

#include "ast/ast.hpp"
#include "symbols/symbols.hpp"

#include <string>

#include "core/core.hpp"
#include "core/ctinf.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"

namespace {

// The table of a generator that is not part of the build: nothing is
// written, operands come from the shared pools so that trees still load.
int64_t inertCreate() {
    // The table's Make slots are the shared ir_New constructors, so the pools must exist before
    // the first operand is made; inertDestroy ends them again.
    ir_VregPoolInit();
    return 0;
}
void inertDestroy() { ir_VregPoolEnd(); }
bool inertBeginOutput() { return true; }
void inertNone() {}
void inertProcPrologue(SYMBOL*, SYMBOL*) { ir_ResetRegNumbers(); }
// Releases every operand at once, so no IR_VREG pointer may be kept past the end of its procedure.
void inertProcEpilogue(SYMBOL*, SYMBOL*, SYMBOL*) { ir_VregPoolReset(); }
void inertCall(SYMBOL*, int64_t, IR_VREG*, int64_t level) {
    // QueueArgument is ir_PushArg here, so arguments stay queued until a call takes them, even
    // though nothing is written. With one argument queued at level 1 and two at level 2, the inner
    // call (level 2) pops its two and stops at the level 1 entry, which is left for the outer
    // call.
    IR_PENDINGARG arg;
    while (ir_PopArg(level, &arg)) {}
}
// The pointer operand is not needed. Mind the order: this slot takes res before bytes, the direct
// call takes bytes before res.
void inertCallIndirect(SYMBOL* proc, IR_VREG*, IR_VREG* res, int64_t bytes, int64_t level) {
    inertCall(proc, bytes, res, level);
}

// The initialisers must follow the declaration order of IR_BACKEND. Slots not named here, such as
// PlaceLocal and FramePointerName, keep their null default, so their callers test them first.
constexpr IR_BACKEND inertBackend = {
    .Create = inertCreate,
    .Destroy = inertDestroy,
    .BeginOutput = inertBeginOutput,
    .FinishOutput = inertNone,
    .QueryOption = [](int64_t) -> int64_t { return 0; },
    .HasUnaryOp = [](int64_t, DTYPE) { return false; },
    .NoteProcStart = [](SYMBOL*) {},
    .NoteProcFinish = [](SYMBOL*) {},
    .NoteScopeOpen = [](SYMBOL*) {},
    .NoteScopeClose = [](SYMBOL*) {},
    .DeclareScopeStatics = [](SYMBOL*) {},
    .Convert = [](IR_VREG*, IR_VREG*) {},
    .PlaceBlockEndLabel = [](SYMBOL*) {},
    .PlaceLabel = [](SYMBOL*) {},
    .ProcPrologue = inertProcPrologue,
    .ProcEpilogue = inertProcEpilogue,
    .QueueArgument = ir_PushArg,
    .InlineAsm = [](AST_ASMITEM*) {},
    .Comment = [](const char*) {},
    .BinaryOp = [](int64_t, IR_VREG*, IR_VREG*, IR_VREG*, SYMBOL*, int64_t) {},
    .UnaryOp = [](int64_t, IR_VREG*, IR_VREG*) {},
    .Store = [](IR_VREG*, IR_VREG*) {},
    .SpillAll = inertNone,
    .ForceIntoRegister = [](IR_VREG*) {},
    .LoadResult = [](IR_VREG*, IR_VREG*) {},
    .AddressOp = [](int64_t, IR_VREG*, IR_VREG*) {},
    .Call = inertCall,
    .CallIndirect = inertCallIndirect,
    .JumpIndirect = [](IR_VREG*) {},
    .Branch = [](int64_t, SYMBOL*) {},
    .JumpTable = [](IR_VREG*, SYMBOL*, const int64_t*, SYMBOL* const*, int64_t, SYMBOL*, int64_t, int64_t) {},
    .BlockMemory = [](int64_t, IR_VREG*, IR_VREG*, int64_t) {},
    .VarArgOp = [](int64_t, IR_VREG*, IR_VREG*, IR_VREG*) {},
    .OpenScope = [](SYMBOL*) {},
    .CloseScope = [](SYMBOL*) {},
    .DeclareVariable = [](SYMBOL*) {},
    .DebugMark = [](int64_t, SYMBOL*, int64_t, const char*) {},
    .StaticInitBegin = [](SYMBOL*) {},
    .StaticInitEnd = [](SYMBOL*) {},
    .StaticInitInteger = [](SYMBOL*, int64_t) {},
    .StaticInitFloat = [](SYMBOL*, double) {},
    .StaticInitAddress = [](SYMBOL*, SYMBOL*, int64_t) {},
    .StaticInitZText = [](int64_t, const char*, int64_t) {},
    .StaticInitWText = [](int64_t, const char32_t*, int64_t) {},
    .StaticInitPadding = [](int64_t) {},
    .StaticInitNestOpen = [](SYMBOL*, int64_t) {},
    .StaticInitNestClose = inertNone,
    .CompileInfoBegin = inertNone,
    .CompileInfoText = [](const char*) {},
    .CompileInfoEnd = inertNone,
    .MakeRegisterOperand = ir_NewRegVreg,
    .MakeIntegerOperand = ir_NewImmVreg,
    .MakeFloatOperand = ir_NewFloatImmVreg,
    .MakeVariableOperand = ir_NewVarVreg,
    .MakeIndexedOperand = ir_NewIdxVreg,
    .MakePointerOperand = ir_NewPtrVreg,
    .MakeAddressOperand = ir_NewOfsVreg,
    .RetypeOperand = ir_RetypeVreg,
};

}  // namespace

// Outside a module the inert table is in place, so no slot is ever null.
IR_CONTEXT irCtx{inertBackend, 0};

namespace {

// The compile-time information goes to the active generator.
void ctinfBegin() {
    // The slot is looked up in irCtx on each call, so this one writer serves whichever table is
    // active.
    if (irCtx.be.CompileInfoBegin) irCtx.be.CompileInfoBegin();
}
void ctinfText(const char* text) {
    if (irCtx.be.CompileInfoText) irCtx.be.CompileInfoText(text);
}
void ctinfEnd() {
    if (irCtx.be.CompileInfoEnd) irCtx.be.CompileInfoEnd();
}
const CTINF_WRITER ctinfWriter{ctinfBegin, ctinfText, ctinfEnd};

}  // namespace

const IR_BACKEND* ir_InertBackend() { return &inertBackend; }

void ir_Init(const IR_BACKEND* table) {
    // The table is copied, so later changes to the caller's table have no effect on the module.
    irCtx.be = table ? *table : inertBackend;
    // Cleared before Create runs, because Create sets the capability bits; the other way round
    // they would be lost.
    irCtx.caps = 0;
    ctinf_SetWriter(&ctinfWriter);
    if (irCtx.be.Create) irCtx.be.Create();
}

void ir_End() {
    // Destroy has to run while the generator's own table is still in place; after the reset below,
    // the inert one would be called instead.
    if (irCtx.be.Destroy) irCtx.be.Destroy();
    irCtx.caps = 0;
    ctinf_SetWriter(nullptr);
    irCtx.be = inertBackend;
}

// A generator without this slot counts as having opened its output successfully.
bool ir_BeginOutput() { return irCtx.be.BeginOutput ? irCtx.be.BeginOutput() : true; }

void ir_FinishOutput() {
    if (irCtx.be.FinishOutput) irCtx.be.FinishOutput();
}

// Only the 32-bit assembler generator is asked, and its frame register is ebp.
std::string ir_FramePointerName() { return irCtx.be.FramePointerName ? irCtx.be.FramePointerName() : "ebp"; }

void ir_PlaceLocal(SYMBOL* proc, SYMBOL* var) {
    if (irCtx.be.PlaceLocal && var) irCtx.be.PlaceLocal(proc, var);
}

bool ir_HasUnaryOp(int64_t op, DTYPE dtype) { return irCtx.be.HasUnaryOp && irCtx.be.HasUnaryOp(op, dtype); }

int64_t ir_CurrentLine() { return lex_LineNum(); }

// On false the caller must skip the operation, as the error has already been reported. A name of
// "VarArgOp" gives the detail "the code generator has no VarArgOp operation".
bool ir_SlotPresent(bool present, const char* name) {
    if (present) return true;
    std::string detail = std::string("the code generator has no ") + name + " operation";
    err_ReportEx(21, detail.c_str(), 0, ERR_FLAG_COMMA);
    return false;
}

void ir_ForEachGlobal(void (*fn)(SYMBOL* var)) {
    // The link is read after fn returns, so fn must leave the symbol and its datanext intact.
    for (SYMBOL* s = astCtx.dataDescHead; s; s = s->var.datanext) fn(s);
}

void ir_EmitVarInitialiser(SYMBOL* var) {
    if (!var || !var->var.init) return;
    AST_NODE* init = var->var.init;
    // Detached before the emitter runs, so a repeated call for the same variable returns at the
    // test above and the data is written only once.
    var->var.init = nullptr;
    ast_TypeIniEmitStatic(init, var);
}
