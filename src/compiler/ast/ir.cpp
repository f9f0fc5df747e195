// The active code generator: the table chosen per module, its capability
// word, the compile-time information writer it provides, and the checks
// before a slot that some generators leave empty is called.
#include "ast/ir.hpp"

#include "ast/ast.hpp"
#include "symbols/symbols.hpp"

#include <string>

#include "backend/c/cgen.hpp"
#include "backend/llvm/llvm.hpp"
#include "core/core.hpp"
#include "core/ctinf.hpp"
#include "core/error.hpp"

namespace {

// The table of a generator that is not part of the build: nothing is
// written, operands come from the shared pools so that trees still load.
int64_t inertCreate() {
    ir_VregPoolInit();
    return 0;
}
void inertDestroy() { ir_VregPoolEnd(); }
bool inertBeginOutput() { return true; }
void inertNone() {}
void inertProcPrologue(SYMBOL*, SYMBOL*) { ir_ResetRegNumbers(); }
void inertProcEpilogue(SYMBOL*, SYMBOL*, SYMBOL*) { ir_VregPoolReset(); }
void inertCall(SYMBOL*, int64_t, IR_VREG*, int64_t level) {
    IR_PENDINGARG arg;
    while (ir_PopArg(level, &arg)) {}
}
void inertCallIndirect(SYMBOL* proc, IR_VREG*, IR_VREG* res, int64_t bytes, int64_t level) {
    inertCall(proc, bytes, res, level);
}

IR_BACKEND makeInertBackend() {
    IR_BACKEND be{};
    be.Create = inertCreate;
    be.Destroy = inertDestroy;
    be.BeginOutput = inertBeginOutput;
    be.FinishOutput = inertNone;
    be.QueryOption = [](int64_t) -> int64_t { return 0; };
    be.HasUnaryOp = [](int64_t, DTYPE) { return false; };
    be.NoteProcStart = [](SYMBOL*) {};
    be.NoteProcFinish = [](SYMBOL*) {};
    be.NoteScopeOpen = [](SYMBOL*) {};
    be.NoteScopeClose = [](SYMBOL*) {};
    be.DeclareScopeStatics = [](SYMBOL*) {};
    be.Convert = [](IR_VREG*, IR_VREG*) {};
    be.PlaceBlockEndLabel = [](SYMBOL*) {};
    be.PlaceLabel = [](SYMBOL*) {};
    be.ProcPrologue = inertProcPrologue;
    be.ProcEpilogue = inertProcEpilogue;
    be.QueueArgument = ir_PushArg;
    be.InlineAsm = [](AST_ASMITEM*) {};
    be.Comment = [](const char*) {};
    be.BinaryOp = [](int64_t, IR_VREG*, IR_VREG*, IR_VREG*, SYMBOL*, int64_t) {};
    be.UnaryOp = [](int64_t, IR_VREG*, IR_VREG*) {};
    be.Store = [](IR_VREG*, IR_VREG*) {};
    be.SpillAll = inertNone;
    be.ForceIntoRegister = [](IR_VREG*) {};
    be.LoadResult = [](IR_VREG*, IR_VREG*) {};
    be.AddressOp = [](int64_t, IR_VREG*, IR_VREG*) {};
    be.Call = inertCall;
    be.CallIndirect = inertCallIndirect;
    be.JumpIndirect = [](IR_VREG*) {};
    be.Branch = [](int64_t, SYMBOL*) {};
    be.JumpTable = [](IR_VREG*, SYMBOL*, const int64_t*, SYMBOL* const*, int64_t, SYMBOL*, int64_t, int64_t) {};
    be.BlockMemory = [](int64_t, IR_VREG*, IR_VREG*, int64_t) {};
    be.VarArgOp = [](int64_t, IR_VREG*, IR_VREG*, IR_VREG*) {};
    be.OpenScope = [](SYMBOL*) {};
    be.CloseScope = [](SYMBOL*) {};
    be.DeclareVariable = [](SYMBOL*) {};
    be.DebugMark = [](int64_t, SYMBOL*, int64_t, const char*) {};
    be.StaticInitBegin = [](SYMBOL*) {};
    be.StaticInitEnd = [](SYMBOL*) {};
    be.StaticInitInteger = [](SYMBOL*, int64_t) {};
    be.StaticInitFloat = [](SYMBOL*, double) {};
    be.StaticInitAddress = [](SYMBOL*, SYMBOL*, int64_t) {};
    be.StaticInitZText = [](int64_t, const char*, int64_t) {};
    be.StaticInitWText = [](int64_t, const char32_t*, int64_t) {};
    be.StaticInitPadding = [](int64_t) {};
    be.StaticInitNestOpen = [](SYMBOL*, int64_t) {};
    be.StaticInitNestClose = inertNone;
    be.CompileInfoBegin = inertNone;
    be.CompileInfoText = [](const char*) {};
    be.CompileInfoEnd = inertNone;
    be.MakeRegisterOperand = ir_NewRegVreg;
    be.MakeIntegerOperand = ir_NewImmVreg;
    be.MakeFloatOperand = ir_NewFloatImmVreg;
    be.MakeVariableOperand = ir_NewVarVreg;
    be.MakeIndexedOperand = ir_NewIdxVreg;
    be.MakePointerOperand = ir_NewPtrVreg;
    be.MakeAddressOperand = ir_NewOfsVreg;
    be.RetypeOperand = [](IR_VREG* v, DTYPE dtype, SYMBOL* subtype) {
        if (!v) return;
        v->dtype = dtype;
        v->subtype = subtype;
    };
    return be;
}

const IR_BACKEND inertBackend = makeInertBackend();

}  // namespace

// Outside a module the inert table is in place, so no slot is ever null.
IR_CONTEXT irCtx{inertBackend, 0};

namespace {

// The compile-time information goes to the active generator.
void ctinfBegin() {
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

const IR_BACKEND* ir_BackendTable(int64_t backend) {
    switch (backend) {
        case CORE_BACKEND_GCC: return &cgen_Backend;
        case CORE_BACKEND_LLVM: return &llvm_Backend;
        default: return nullptr;
    }
}

void ir_Init() {
    int64_t backend = core_GetOption(CORE_OPT_BACKEND);
    // every value other than C, LLVM and the 64-bit assembler is the 32-bit one
    if (backend != CORE_BACKEND_GCC && backend != CORE_BACKEND_LLVM && backend != CORE_BACKEND_GAS64)
        backend = CORE_BACKEND_GAS;
    const IR_BACKEND* table = ir_BackendTable(backend);
    if (!table) {
        std::string name = backend == CORE_BACKEND_LLVM    ? "llvm"
                           : backend == CORE_BACKEND_GAS64 ? "gas64"
                                                            : "gas";
        std::string detail =
            "the code generator -gen " + name + " is not available in this build (available: -gen gcc)";
        err_ReportEx(21, detail.c_str(), -1, ERR_FLAG_COMMA);
        table = &inertBackend;
    }
    ir_InitWith(table);
}

void ir_InitWith(const IR_BACKEND* table) {
    irCtx.be = *table;
    irCtx.caps = 0;
    ctinf_SetWriter(&ctinfWriter);
    if (irCtx.be.Create) irCtx.be.Create();
}

void ir_End() {
    if (irCtx.be.Destroy) irCtx.be.Destroy();
    irCtx.caps = 0;
    ctinf_SetWriter(nullptr);
    irCtx.be = inertBackend;
}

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

bool ir_SlotPresent(bool present, const char* name) {
    if (present) return true;
    std::string detail = std::string("the code generator has no ") + name + " operation";
    err_ReportEx(21, detail.c_str(), 0, ERR_FLAG_COMMA);
    return false;
}

void ir_ForEachGlobal(void (*fn)(SYMBOL* var)) {
    for (SYMBOL* s = astCtx.dataDescHead; s; s = s->var.datanext) fn(s);
}

void ir_EmitVarInitialiser(SYMBOL* var) {
    if (!var || !var->var.init) return;
    AST_NODE* init = var->var.init;
    var->var.init = nullptr;
    ast_TypeIniEmitStatic(init, var);
}
