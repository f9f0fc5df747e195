// The 32-bit generator's IR_BACKEND table: operations that buffer a
// three-address instruction, flush and queue, forward to the target, write
// static data, or do nothing.
#include <vector>

#include "ast/ast.hpp"
#include "backend/x86/emit.hpp"
#include "backend/x86/tac.hpp"
#include "backend/x86/x86.hpp"
#include "backend/x86/x86_emit.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// A register argument waits for its call: it is loaded into its register
// right before the call, so that nothing evaluated in between uses it.
struct TAC_REGARG {
    IR_VREG* v;
    IR_VREG* reg;
    int64_t level;
};
std::vector<TAC_REGARG> pendingRegArgs;
int64_t asmStatements = 0;   // inline-assembly statements of the module

void flushRegArgs(int64_t level) {
    for (auto it = pendingRegArgs.begin(); it != pendingRegArgs.end();) {
        if (it->level != level) {
            ++it;
            continue;
        }
        tac_Append(AST_OP_PUSH, it->v, it->reg, nullptr);
        it = pendingRegArgs.erase(it);
    }
}

// ---- module, frames and procedures -------------------------------------------------------------------

int64_t tacCreate() {
    pendingRegArgs.clear();
    asmStatements = 0;
    tac_Init();
    return 0;
}
void tacDestroy() {
    pendingRegArgs.clear();
    tac_End();
}
bool tacBeginModule() { return emitCtx.target.OpenOutput(); }
void tacEndModule() { emitCtx.target.CloseOutput(); }
int64_t tacQueryOption(int64_t option) { return emitCtx.target.TargetOption(option); }
void tacBeginFrame(SYMBOL* proc) { emitCtx.target.FrameOpen(proc); }
void tacEndFrame(SYMBOL* proc) { emitCtx.target.FrameClose(proc); }
void tacFrameParam(SYMBOL* proc, SYMBOL* var) { emitCtx.target.ParamSlot(proc, var); }
void tacFrameLocal(SYMBOL* proc, SYMBOL* var) { emitCtx.target.LocalSlot(proc, var); }
std::string tacFrameRegName() { return emitCtx.target.FrameRegName(); }
void tacFrameScopeBegin(SYMBOL* scope) { emitCtx.target.DebugScopeOpen(scope); }
void tacFrameScopeEnd(SYMBOL* scope) { emitCtx.target.DebugScopeClose(scope); }
void tacFrameStatics(SYMBOL* first) { emitCtx.target.ScopeStatics(first); }

void tacOpenProc(SYMBOL* proc, SYMBOL*) {
    tac_Flush();
    pendingRegArgs.clear();
    reg_ResetClass(tacCtx.banks[0]);
    reg_ResetClass(tacCtx.banks[1]);
    emitCtx.target.BodyBegin(proc);
}

void tacCloseProc(SYMBOL* proc, SYMBOL* initLabel, SYMBOL* exitLabel) {
    tac_Flush();
    emitCtx.target.BodyWrite(proc, sym_ProcCalleePopBytes(proc), initLabel, exitLabel);
}

// ---- buffered operations ------------------------------------------------------------------------------

void tacConvert(IR_VREG* dst, IR_VREG* src) {
    if (!dst) return;
    const DTYPE_INFO& info = dtype_Info(dst->dtype);
    int64_t op;
    if (info.cls == DTYPE_CLASS_INTEGER)
        op = dtype_Row(dst->dtype) == DTYPE_BASE_BOOLEAN ? AST_OP_TOBOOL : AST_OP_TOINT;
    else if (info.cls == DTYPE_CLASS_FLOAT)
        op = AST_OP_TOFLT;
    else
        return;
    tac_Append(op, dst, src, nullptr);
}

void tacLabel(SYMBOL* label) {
    tac_Flush();
    emit_QueueLabel(label);
}
void tacQueueLabel(SYMBOL* label) { tac_Append(AST_OP_LABEL, nullptr, nullptr, nullptr, label); }
void tacSubReturn(SYMBOL*) {
    tac_Flush();
    emit_QueueRet(tac_GosubReserve());
}

void tacPushArg(SYMBOL* param, IR_VREG* arg, int64_t udtLen, int64_t level, IR_VREG* reg) {
    if (!arg) return;
    // a register operand without a parameter is a hidden result's address: the first register
    if (reg) {
        int64_t r = -1;
        int64_t cls = dtype_Info(dtype_IsPtr(arg->dtype) ? DTYPE(DTYPE_BASE_UINTEGER) : arg->dtype).cls;
        emitCtx.target.ArgRegister(cls, arg->kind, param ? param->param.regnum : 1, &r);
        if (r >= 0) {
            reg->reg = r;
            if (arg->kind == IR_VREGTYPE_REG) reg->dtype = arg->dtype;
            pendingRegArgs.push_back({arg, reg, level});
            return;
        }
    }
    if (udtLen == 0)
        tac_Append(AST_OP_PUSH, arg, nullptr, nullptr);
    else
        tac_Append(AST_OP_PUSHUDT, arg, nullptr, nullptr, nullptr, udtLen);
}

// A symbol name in inline assembly: its offset follows as +n or -n. The
// labels the text defines are unique to the statement.

void tacInlineAsm(AST_ASMITEM* items) {
    std::string raw;
    std::vector<std::string> names;
    for (AST_ASMITEM* i = items; i; i = i->next) {
        if (i->kind == AST_ASMITEM_TEXT) {
            raw += i->text ? i->text : "";
        } else if (i->kind == AST_ASMITEM_SYM && i->sym) {
            std::string name = x86_SymName(i->sym);
            if (i->sym->ofs > 0)
                name += "+" + std::to_string(i->sym->ofs);
            else if (i->sym->ofs < 0)
                name += std::to_string(i->sym->ofs);
            raw += '\0';
            names.push_back(std::move(name));
        }
    }
    raw = ast_AsmLocalLabels(raw, "a" + std::to_string(++asmStatements));
    std::string text;
    size_t next = 0;
    for (char c : raw) {
        if (c == '\0')
            text += next < names.size() ? names[next++] : std::string();
        else
            text += c;
    }
    TAC_INSTR* instr = tac_Append(AST_OP_LIT_ASM, nullptr, nullptr, nullptr);
    instr->text = util_ZStrDup(text.c_str());
}

void tacComment(const char* text) {
    TAC_INSTR* instr = tac_Append(AST_OP_LIT_COMMENT, nullptr, nullptr, nullptr);
    instr->text = util_ZStrDup(text ? text : "");
}

void tacBinaryOp(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, SYMBOL* label, int64_t flags) {
    tac_Append(op, l, r, res, label, flags);
}
void tacUnaryOp(int64_t op, IR_VREG* v, IR_VREG* res) { tac_Append(op, v, nullptr, res); }
void tacAssign(IR_VREG* dst, IR_VREG* src) { tac_Append(AST_OP_ASSIGN, dst, src, nullptr); }
void tacSpillAll() { tac_Append(AST_OP_SPILLREGS, nullptr, nullptr, nullptr); }
void tacLoad(IR_VREG* v) { tac_Append(AST_OP_LOAD, v, nullptr, nullptr); }
void tacLoadResult(IR_VREG* v, IR_VREG* reg) { tac_Append(AST_OP_LOADRES, v, nullptr, reg); }
void tacStackOp(int64_t op, IR_VREG* v, int64_t) {
    // a label's address pushed as a value is the return address of an ON ... GOSUB
    bool gosubReturn = op == AST_OP_PUSH && v && v->kind == IR_VREGTYPE_OFS && v->sym &&
                       v->sym->cls == SYMBOL_CLASS_LABEL;
    tac_Append(op, v, nullptr, nullptr, nullptr, gosubReturn ? tac_GosubReserve() : 0);
}
void tacAddrOp(int64_t op, IR_VREG* v, IR_VREG* res) { tac_Append(op, v, nullptr, res); }

void tacCall(SYMBOL* proc, int64_t bytes, IR_VREG* res, int64_t level) {
    flushRegArgs(level);
    tac_Append(AST_OP_CALLFUNCT, nullptr, nullptr, res, proc, bytes);
}

void tacCallPtr(SYMBOL* proc, IR_VREG* ptr, IR_VREG* res, int64_t bytes, int64_t level) {
    flushRegArgs(level);
    tac_Append(AST_OP_CALLPTR, ptr, nullptr, res, proc, bytes);
}

void tacStackAdjust(int64_t bytes) { tac_Append(AST_OP_STACKALIGN, nullptr, nullptr, nullptr, nullptr, bytes); }
void tacJumpPtr(IR_VREG* v) {
    // A jump out of an argument list (a failed check's jump to the error
    // handler) first drops what the calls in progress have pushed, so that
    // the handler and the statements it resumes find esp as the statement
    // left it.
    if (astCtx.callStackDepth > 0)
        tac_Append(AST_OP_STACKALIGN, nullptr, nullptr, nullptr, nullptr, -astCtx.callStackDepth);
    tac_Append(AST_OP_JUMPPTR, v, nullptr, nullptr);
}
void tacBranch(int64_t op, SYMBOL* label) { tac_Append(op, nullptr, nullptr, nullptr, label); }

void tacJumpTable(IR_VREG*, SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count,
                  SYMBOL* defLabel, int64_t bias, int64_t span) {
    tac_Flush();
    emit_QueueJumpTable(table, values, labels, count, defLabel, bias, span);
}

void tacMemOp(int64_t op, IR_VREG* dst, IR_VREG* src, int64_t bytes) {
    tac_Append(op, dst, src, nullptr, nullptr, bytes);
}
void tacVaOp(int64_t, IR_VREG*, IR_VREG*, IR_VREG*) {}
void tacScopeBegin(SYMBOL*) { tac_Flush(); }
void tacScopeEnd(SYMBOL*) { tac_Flush(); }
void tacDeclareLocal(SYMBOL*) {}

void tacDebugOp(int64_t op, SYMBOL* proc, int64_t value, const char* fileName) {
    TAC_INSTR* instr = tac_Append(op, nullptr, nullptr, nullptr, proc, value);
    instr->file = fileName;
}

// ---- static data --------------------------------------------------------------------------------------

DTYPE storedType(SYMBOL* elem) {
    DTYPE t = elem->dtype;
    SYMBOL* sub = elem->subtype;
    if (elem->cls == SYMBOL_CLASS_VAR) sym_VarRealType(elem, t, sub);
    return t;
}

void tacInitBegin(SYMBOL* var) { x86_DeclareGlobalVar(var); }
void tacInitEnd(SYMBOL*) {}
void tacInitInt(SYMBOL* elem, int64_t value) { x86_DataInt(storedType(elem), value); }
void tacInitFloat(SYMBOL* elem, double value) { x86_DataFloat(storedType(elem), value); }
void tacInitAddress(SYMBOL*, SYMBOL* target, int64_t ofs) { x86_DataOffset(target, ofs); }

void tacInitZString(int64_t room, const char* text, int64_t length) {
    if (room <= 0) {
        x86_DataInt(DTYPE_BASE_BYTE, 0);
        return;
    }
    std::string bytes = util_UnescapeZ(text ? text : "");
    if (static_cast<int64_t>(bytes.size()) > length) bytes.resize(static_cast<size_t>(std::max<int64_t>(0, length)));
    if (static_cast<int64_t>(bytes.size()) > room) {
        err_ReportWarning(9);
        bytes.resize(static_cast<size_t>(room));
    }
    int64_t n = static_cast<int64_t>(bytes.size());
    x86_DataAscii(x86_EscapeBytes(bytes));
    if (n < room) x86_DataSkip(room - n);
}

void tacInitWString(int64_t room, const char32_t* text, int64_t length) {
    int64_t w = x86_SizeOf(coreEnv.wcharType);
    if (room <= 0) {
        x86_DataInt(coreEnv.wcharType, 0);
        return;
    }
    std::u32string units = util_UnescapeW(text ? std::u32string_view(text) : std::u32string_view());
    if (static_cast<int64_t>(units.size()) > length) units.resize(static_cast<size_t>(std::max<int64_t>(0, length)));
    if (static_cast<int64_t>(units.size()) > room) {
        err_ReportWarning(9);
        units.resize(static_cast<size_t>(room));
    }
    std::string bytes;
    uint64_t maxUnit = w >= 4 ? 0xFFFFFFFFu : (uint64_t{1} << (8 * w)) - 1;
    for (char32_t c : units) {
        uint64_t u = c > maxUnit ? '?' : c;
        for (int64_t i = 0; i < w; ++i) bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    int64_t n = static_cast<int64_t>(units.size());
    x86_DataWideAscii(x86_EscapeBytes(bytes));
    if (n < room) x86_DataSkip((room - n) * w);
}

void tacInitPad(int64_t bytes) { x86_DataSkip(bytes); }
void tacInitGroupOpen(SYMBOL*, int64_t) {}
void tacInitGroupClose() {}
void tacCtInfoBegin() { x86_CtInfoSection(); }
void tacCtInfoText(const char* text) { x86_CtInfoText(text); }
void tacCtInfoEnd() { x86_CtInfoEnd(); }

}  // namespace

const IR_BACKEND x86_Backend = {
    .Create = tacCreate,
    .Destroy = tacDestroy,
    .BeginOutput = tacBeginModule,
    .FinishOutput = tacEndModule,
    .QueryOption = tacQueryOption,
    .NoteProcStart = tacBeginFrame,
    .NoteProcFinish = tacEndFrame,
    .PlaceParameter = tacFrameParam,
    .PlaceLocal = tacFrameLocal,
    .FramePointerName = tacFrameRegName,
    .NoteScopeOpen = tacFrameScopeBegin,
    .NoteScopeClose = tacFrameScopeEnd,
    .DeclareScopeStatics = tacFrameStatics,
    .Convert = tacConvert,
    .PlaceBlockEndLabel = tacLabel,
    .PlaceLabel = tacQueueLabel,
    .GosubReturn = tacSubReturn,
    .ProcPrologue = tacOpenProc,
    .ProcEpilogue = tacCloseProc,
    .QueueArgument = tacPushArg,
    .InlineAsm = tacInlineAsm,
    .Comment = tacComment,
    .BinaryOp = tacBinaryOp,
    .UnaryOp = tacUnaryOp,
    .Store = tacAssign,
    .SpillAll = tacSpillAll,
    .ForceIntoRegister = tacLoad,
    .LoadResult = tacLoadResult,
    .StackPushPop = tacStackOp,
    .AddressOp = tacAddrOp,
    .Call = tacCall,
    .CallIndirect = tacCallPtr,
    .AlignStackForCall = tacStackAdjust,
    .JumpIndirect = tacJumpPtr,
    .Branch = tacBranch,
    .JumpTable = tacJumpTable,
    .BlockMemory = tacMemOp,
    .VarArgOp = tacVaOp,
    .OpenScope = tacScopeBegin,
    .CloseScope = tacScopeEnd,
    .DeclareVariable = tacDeclareLocal,
    .DebugMark = tacDebugOp,
    .StaticInitBegin = tacInitBegin,
    .StaticInitEnd = tacInitEnd,
    .StaticInitInteger = tacInitInt,
    .StaticInitFloat = tacInitFloat,
    .StaticInitAddress = tacInitAddress,
    .StaticInitZText = tacInitZString,
    .StaticInitWText = tacInitWString,
    .StaticInitPadding = tacInitPad,
    .StaticInitNestOpen = tacInitGroupOpen,
    .StaticInitNestClose = tacInitGroupClose,
    .CompileInfoBegin = tacCtInfoBegin,
    .CompileInfoText = tacCtInfoText,
    .CompileInfoEnd = tacCtInfoEnd,
    .MakeRegisterOperand = tac_NewRegVreg,
    .MakeIntegerOperand = tac_NewImmVreg,
    .MakeFloatOperand = tac_NewFloatImmVreg,
    .MakeVariableOperand = tac_NewVarVreg,
    .MakeIndexedOperand = tac_NewIdxVreg,
    .MakePointerOperand = tac_NewPtrVreg,
    .MakeAddressOperand = tac_NewOfsVreg,
    .RetypeOperand = tac_SetVregType,
    .RegisterNextUse = tac_NextUseDistance,
    .RegisterBind = tac_ReloadVreg,
    .RegisterSpill = tac_SpillVreg,
    .RegisterSwapTop = tac_SwapToTop,
};
