// The recording code generator: every slot appends one line to the log.
#include "ir_recorder.hpp"

#include <cstdio>
#include <cstring>
#include <map>

#include "ast/ast.hpp"
#include "symbols/symbols.hpp"

namespace irrec {
namespace {

// Acts as a code generator that emits no code: its functions turn their arguments into text with
// op and name and append the line to one shared log. install hands the function table to ir_Init,
// the tree layer then calls through it, and a test reads the log back. Some functions also do work
// the layer above depends on, such as setting up the operand pools, queueing and draining call
// arguments and restarting register numbers. All state is global to this code, so there is one
// recording at a time, and clear must run between recordings to restart the numbering of
// temporaries and labels.
std::vector<std::string> log;
// Neither install nor clear touches these two switches. They keep their value until
// recordConstructors or showTypes is called again.
bool logConstructors = false;
bool withTypes = false;
// Carries the argument of install into create, which takes no parameters of its own.
int64_t createCaps = 0;
// Keyed by address, so it has to be emptied before the symbols of another test may reuse the same
// addresses.
std::map<const SYMBOL*, std::string> placeholders;
int64_t tempCount = 0;
int64_t labelCount = 0;

// The order must be that of the members of IR_BACKEND, because clearSlot turns a position in this
// list into a byte offset in the table. A new slot needs its name at the same position. A name
// left out at the end would leave a null entry, which strcmp in clearSlot must not get.
const char* const kSlotNames[IR_BACKEND_SLOTS] = {
    "Create", "Destroy", "BeginOutput", "FinishOutput", "QueryOption", "HasUnaryOp", "NoteProcStart",
    "NoteProcFinish", "PlaceParameter", "PlaceLocal", "FramePointerName", "NoteScopeOpen", "NoteScopeClose",
    "DeclareScopeStatics", "Convert", "PlaceBlockEndLabel", "PlaceLabel", "GosubReturn", "ProcPrologue",
    "ProcEpilogue", "QueueArgument", "InlineAsm", "Comment", "BinaryOp", "UnaryOp", "Store", "SpillAll",
    "ForceIntoRegister", "LoadResult", "StackPushPop", "AddressOp", "Call", "CallIndirect", "AlignStackForCall",
    "JumpIndirect", "Branch", "JumpTable", "BlockMemory", "VarArgOp", "OpenScope", "CloseScope", "DeclareVariable",
    "DebugMark", "StaticInitBegin", "StaticInitEnd", "StaticInitInteger", "StaticInitFloat", "StaticInitAddress",
    "StaticInitZText", "StaticInitWText", "StaticInitPadding", "StaticInitNestOpen", "StaticInitNestClose",
    "CompileInfoBegin", "CompileInfoText", "CompileInfoEnd", "MakeRegisterOperand", "MakeIntegerOperand",
    "MakeFloatOperand", "MakeVariableOperand", "MakeIndexedOperand", "MakePointerOperand", "MakeAddressOperand",
    "RetypeOperand", "RegisterNextUse", "RegisterBind", "RegisterSpill", "RegisterSwapTop",
};

// Gives the text for a symbol, "-" for null. A temporary or unnamed label gets its number when
// first printed and is then found in the map, so the same symbol reads the same on every line.
std::string name(const SYMBOL* s) {
    if (!s) return "-";
    auto it = placeholders.find(s);
    if (it != placeholders.end()) return it->second;
    // Tested before the plain name, since a temporary may carry a generated name that would make
    // the expected lines unstable.
    bool temp = s->cls == SYMBOL_CLASS_VAR && (s->attrib & SYM_ATTR_TEMPVAR);
    bool anonLabel = s->cls == SYMBOL_CLASS_LABEL && !s->name;
    if (temp) return placeholders[s] = "$t" + std::to_string(tempCount++);
    if (anonLabel) return placeholders[s] = "$L" + std::to_string(labelCount++);
    if (s->name) return s->name;
    if (s->alias) return s->alias;
    return "?";
}

// to_string brings the minus sign itself, so only a positive offset needs one added: 8 gives "+8",
// -4 gives "-4" and 0 gives nothing.
std::string plusOfs(int64_t ofs) {
    if (ofs == 0) return "";
    return (ofs > 0 ? "+" : "") + std::to_string(ofs);
}

// Calls itself for the index or base operand, so nested addresses print from the inside out.
std::string op(const IR_VREG* v) {
    if (!v) return "-";
    std::string text;
    switch (v->kind) {
        case IR_VREGTYPE_IMM:
            // The type class decides which member of value is read. %g drops trailing zeros, so
            // 2.0 prints as "2" just like the integer, and only the type text tells them apart.
            if (dtype_Info(v->dtype).cls == DTYPE_CLASS_FLOAT) {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%g", v->value.f);
                text = buf;
            } else {
                text = std::to_string(v->value.i);
            }
            break;
        case IR_VREGTYPE_VAR: text = name(v->sym) + plusOfs(v->ofs); break;
        case IR_VREGTYPE_OFS: text = "@" + name(v->sym) + plusOfs(v->ofs); break;
        case IR_VREGTYPE_REG: text = "r" + std::to_string(v->reg); break;
        case IR_VREGTYPE_PTR:
            // Without a base the bare number is printed, including 0 as "[0]", where plusOfs would
            // leave the brackets empty.
            text = "[" + (v->vidx ? op(v->vidx) + plusOfs(v->ofs) : std::to_string(v->ofs)) + "]";
            break;
        case IR_VREGTYPE_IDX:
            // Without a symbol the offset keeps its sign: 8 gives "+8[r1]". The multiplier is not
            // part of the text.
            text = (v->sym ? name(v->sym) + plusOfs(v->ofs) : plusOfs(v->ofs)) + "[" + op(v->vidx) + "]";
            break;
        default: text = "?"; break;
    }
    // Inner operands come through here too, so with types on a base register carries its own type
    // inside the brackets.
    if (withTypes) text += ":" + sym_TypeToText(v->dtype, v->subtype, 0, false);
    return text;
}

std::string num(int64_t v) { return std::to_string(v); }

void add(std::string line) { log.push_back(std::move(line)); }
// Filters the log line only. The operand itself is built whether or not constructors are recorded.
void addMaker(std::string line) {
    if (logConstructors) log.push_back(std::move(line));
}

// ---- the slots -------------------------------------------------------------------------------

int64_t create() {
    // The pools have to exist before the first operand is made; destroy ends them again. The
    // capabilities are added to those already set.
    ir_VregPoolInit();
    irCtx.caps |= createCaps;
    add("Create");
    return 0;
}
void destroy() {
    add("Destroy");
    ir_VregPoolEnd();
}
bool beginOutput() {
    add("BeginOutput");
    return true;
}
void finishOutput() { add("FinishOutput"); }
int64_t queryOption(int64_t option) {
    add("QueryOption " + num(option));
    return 0;
}
bool hasUnaryOp(int64_t o, DTYPE) {
    add("HasUnaryOp " + ast_OpName(o));
    return false;
}
void noteProcStart(SYMBOL* p) { add("NoteProcStart " + name(p)); }
void noteProcFinish(SYMBOL* p) { add("NoteProcFinish " + name(p)); }
void placeParameter(SYMBOL* p, SYMBOL* v) { add("PlaceParameter " + name(p) + " " + name(v)); }
void placeLocal(SYMBOL* p, SYMBOL* v) { add("PlaceLocal " + name(p) + " " + name(v)); }
std::string framePointerName() { return "ebp"; }
void noteScopeOpen(SYMBOL* s) { add("NoteScopeOpen"); (void)s; }
void noteScopeClose(SYMBOL* s) { add("NoteScopeClose"); (void)s; }
void declareScopeStatics(SYMBOL*) { add("DeclareScopeStatics"); }
void convert(IR_VREG* d, IR_VREG* s) { add("Convert " + op(d) + " <- " + op(s)); }
void placeBlockEndLabel(SYMBOL* l) { add("PlaceBlockEndLabel " + name(l)); }
void placeLabel(SYMBOL* l) { add("PlaceLabel " + name(l)); }
void gosubReturn(SYMBOL* l) { add("GosubReturn " + name(l)); }
void procPrologue(SYMBOL* p, SYMBOL* l) {
    // Restarting here makes the first register of each procedure print as r0, whatever was
    // generated before it.
    ir_ResetRegNumbers();
    add("ProcPrologue " + name(p) + " " + name(l));
}
void procEpilogue(SYMBOL* p, SYMBOL* a, SYMBOL* b) {
    add("ProcEpilogue " + name(p) + " " + name(a) + " " + name(b));
    // Operands live until the end of their procedure. Pointers to them must not be kept beyond
    // this call.
    ir_VregPoolReset();
}
// Logs the argument and also puts it on the shared queue, where call or callIndirect collects it.
// An argument without a parameter symbol is marked as hidden.
void queueArgument(SYMBOL* param, IR_VREG* v, int64_t udtLen, int64_t level, IR_VREG* reg) {
    std::string line = "QueueArgument " + op(v) + " level " + num(level);
    if (!param) line += " hidden";
    if (udtLen) line += " bytes " + num(udtLen);
    if (reg) line += " in " + op(reg);
    add(line);
    ir_PushArg(param, v, udtLen, level, reg);
}
void inlineAsm(AST_ASMITEM* items) {
    std::string line = "InlineAsm";
    // The items share one line. Text is quoted and a symbol is not, so a piece of text X and a
    // symbol X can be told apart.
    for (AST_ASMITEM* i = items; i; i = i->next)
        line += i->kind == AST_ASMITEM_TEXT ? " \"" + std::string(i->text) + "\"" : " " + name(i->sym);
    add(line);
}
void comment(const char* t) { add(std::string("Comment ") + (t ? t : "")); }
void binaryOp(int64_t o, IR_VREG* l, IR_VREG* r, IR_VREG* res, SYMBOL* label, int64_t negate) {
    std::string line = "BinaryOp " + ast_OpName(o) + " " + op(l) + " " + op(r);
    if (res) line += " -> " + op(res);
    if (label) line += " goto " + name(label);
    if (negate) line += " negated";
    add(line);
}
void unaryOp(int64_t o, IR_VREG* v, IR_VREG* res) {
    add("UnaryOp " + ast_OpName(o) + " " + op(v) + (res ? " -> " + op(res) : ""));
}
void store(IR_VREG* d, IR_VREG* s) { add("Store " + op(d) + " <- " + op(s)); }
void spillAll() { add("SpillAll"); }
void forceIntoRegister(IR_VREG* v) { add("ForceIntoRegister " + op(v)); }
void loadResult(IR_VREG* v, IR_VREG* r) { add("LoadResult " + op(v) + " -> " + op(r)); }
void stackPushPop(int64_t o, IR_VREG* v, int64_t) { add("StackPushPop " + ast_OpName(o) + " " + op(v)); }
void addressOp(int64_t o, IR_VREG* v, IR_VREG* r) { add("AddressOp " + ast_OpName(o) + " " + op(v) + " -> " + op(r)); }
void call(SYMBOL* p, int64_t bytes, IR_VREG* res, int64_t level) {
    IR_PENDINGARG a;
    int64_t n = 0;
    while (ir_PopArg(level, &a)) ++n;
    std::string line = "Call " + name(p) + " level " + num(level) + " args " + num(n);
    if (bytes) line += " pop " + num(bytes);
    if (res) line += " -> " + op(res);
    add(line);
}
void callIndirect(SYMBOL* p, IR_VREG* ptr, IR_VREG* res, int64_t bytes, int64_t level) {
    // Drains the queue in the same way as call, but the line names the pointer operand, not the
    // procedure.
    IR_PENDINGARG a;
    int64_t n = 0;
    while (ir_PopArg(level, &a)) ++n;
    std::string line = "CallIndirect " + op(ptr) + " level " + num(level) + " args " + num(n);
    if (bytes) line += " pop " + num(bytes);
    if (res) line += " -> " + op(res);
    add(line);
    (void)p;
}
void alignStackForCall(int64_t bytes) { add("AlignStackForCall " + num(bytes)); }
void jumpIndirect(IR_VREG* v) { add("JumpIndirect " + op(v)); }
void branch(int64_t o, SYMBOL* l) { add("Branch " + ast_OpName(o) + " " + name(l)); }
void jumpTable(IR_VREG* sel, SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count, SYMBOL* def,
               int64_t bias, int64_t span) {
    // The default label is named before those of the cases, so if all are unnamed and new it
    // becomes $L0 and the first case $L1. A count of 0 leaves only this first part.
    std::string line = "JumpTable " + op(sel) + " count " + num(count) + " default " + name(def) + " bias " +
                       num(bias) + " span " + num(span);
    if (table) line += " table";
    for (int64_t i = 0; i < count; ++i) line += " " + num(values[i]) + ":" + name(labels[i]);
    add(line);
}
void blockMemory(int64_t o, IR_VREG* d, IR_VREG* s, int64_t bytes) {
    add("BlockMemory " + ast_OpName(o) + " " + op(d) + " " + op(s) + " " + num(bytes));
}
void varArgOp(int64_t o, IR_VREG* a, IR_VREG* b, IR_VREG* res) {
    add("VarArgOp " + ast_OpName(o) + " " + op(a) + " " + op(b) + (res ? " -> " + op(res) : ""));
}
void openScope(SYMBOL*) { add("OpenScope"); }
void closeScope(SYMBOL*) { add("CloseScope"); }
void declareVariable(SYMBOL* v) { add("DeclareVariable " + name(v)); }
void debugMark(int64_t o, SYMBOL*, int64_t value, const char*) {
    // The two scope marks are logged without their value; other marks show it.
    bool scope = o == AST_OP_DBG_SCOPEINI || o == AST_OP_DBG_SCOPEEND;
    add("DebugMark " + ast_OpName(o) + (scope ? std::string() : " " + num(value)));
}
void staticInitBegin(SYMBOL* v) { add("StaticInitBegin " + name(v)); }
void staticInitEnd(SYMBOL* v) { add("StaticInitEnd " + name(v)); }
void staticInitInteger(SYMBOL* e, int64_t v) { add("StaticInitInteger " + name(e) + " " + num(v)); }
// to_string writes six decimals, so 2.5 appears as 2.500000 here, unlike a float operand printed
// by op.
void staticInitFloat(SYMBOL* e, double v) { add("StaticInitFloat " + name(e) + " " + std::to_string(v)); }
void staticInitAddress(SYMBOL* e, SYMBOL* t, int64_t ofs) {
    add("StaticInitAddress " + name(e) + " " + name(t) + plusOfs(ofs));
}
void staticInitZText(int64_t room, const char* t, int64_t len) {
    // The text ends at its first zero byte, while the length is printed as passed.
    add("StaticInitZText " + num(room) + " \"" + std::string(t ? t : "") + "\" " + num(len));
}
// The wide text itself is not logged, only its room and length.
void staticInitWText(int64_t room, const char32_t*, int64_t len) { add("StaticInitWText " + num(room) + " " + num(len)); }
void staticInitPadding(int64_t b) { add("StaticInitPadding " + num(b)); }
void staticInitNestOpen(SYMBOL* e, int64_t isArray) {
    add("StaticInitNestOpen " + name(e) + (isArray ? " array" : ""));
}
void staticInitNestClose() { add("StaticInitNestClose"); }
void compileInfoBegin() { add("CompileInfoBegin"); }
void compileInfoText(const char* t) { add(std::string("CompileInfoText ") + (t ? t : "")); }
void compileInfoEnd() { add("CompileInfoEnd"); }
IR_VREG* makeRegister(DTYPE d, SYMBOL* s) {
    // This and the makers below build real operands with the shared constructors, because the tree
    // layer goes on working with the result. The line is written afterwards, as op needs the
    // finished operand.
    IR_VREG* v = ir_NewRegVreg(d, s);
    addMaker("MakeRegisterOperand " + op(v));
    return v;
}
IR_VREG* makeInteger(DTYPE d, SYMBOL* s, int64_t value) {
    IR_VREG* v = ir_NewImmVreg(d, s, value);
    addMaker("MakeIntegerOperand " + op(v));
    return v;
}
IR_VREG* makeFloat(DTYPE d, SYMBOL* s, double value) {
    IR_VREG* v = ir_NewFloatImmVreg(d, s, value);
    addMaker("MakeFloatOperand " + op(v));
    return v;
}
IR_VREG* makeVariable(DTYPE d, SYMBOL* s, SYMBOL* sym, int64_t ofs) {
    IR_VREG* v = ir_NewVarVreg(d, s, sym, ofs);
    addMaker("MakeVariableOperand " + op(v));
    return v;
}
IR_VREG* makeIndexed(DTYPE d, SYMBOL* s, SYMBOL* sym, int64_t ofs, int64_t mult, IR_VREG* idx) {
    IR_VREG* v = ir_NewIdxVreg(d, s, sym, ofs, mult, idx);
    addMaker("MakeIndexedOperand " + op(v));
    return v;
}
IR_VREG* makePointer(DTYPE d, SYMBOL* s, int64_t ofs, IR_VREG* base) {
    IR_VREG* v = ir_NewPtrVreg(d, s, ofs, base);
    addMaker("MakePointerOperand " + op(v));
    return v;
}
IR_VREG* makeAddress(DTYPE d, SYMBOL* s, SYMBOL* sym, int64_t ofs) {
    IR_VREG* v = ir_NewOfsVreg(d, s, sym, ofs);
    addMaker("MakeAddressOperand " + op(v));
    return v;
}
void retype(IR_VREG* v, DTYPE d, SYMBOL* s) {
    // Changes the operand in place, so everyone holding the pointer sees the new type. The line is
    // written after the change and shows that type; a null operand is logged as "-".
    if (v) {
        v->dtype = d;
        v->subtype = s;
    }
    add("RetypeOperand " + op(v));
}
int64_t registerNextUse(IR_VREG*) {
    add("RegisterNextUse");
    return 0;
}
void registerBind(int64_t, IR_VREG*, bool) { add("RegisterBind"); }
void registerSpill(IR_VREG*, IR_VREG*) { add("RegisterSpill"); }
void registerSwapTop(int64_t) { add("RegisterSwapTop"); }

// Designated initialisers must follow the order in which the members are declared, and a member
// left out becomes null.
const IR_BACKEND kTable = {
    .Create = create,
    .Destroy = destroy,
    .BeginOutput = beginOutput,
    .FinishOutput = finishOutput,
    .QueryOption = queryOption,
    .HasUnaryOp = hasUnaryOp,
    .NoteProcStart = noteProcStart,
    .NoteProcFinish = noteProcFinish,
    .PlaceParameter = placeParameter,
    .PlaceLocal = placeLocal,
    .FramePointerName = framePointerName,
    .NoteScopeOpen = noteScopeOpen,
    .NoteScopeClose = noteScopeClose,
    .DeclareScopeStatics = declareScopeStatics,
    .Convert = convert,
    .PlaceBlockEndLabel = placeBlockEndLabel,
    .PlaceLabel = placeLabel,
    .GosubReturn = gosubReturn,
    .ProcPrologue = procPrologue,
    .ProcEpilogue = procEpilogue,
    .QueueArgument = queueArgument,
    .InlineAsm = inlineAsm,
    .Comment = comment,
    .BinaryOp = binaryOp,
    .UnaryOp = unaryOp,
    .Store = store,
    .SpillAll = spillAll,
    .ForceIntoRegister = forceIntoRegister,
    .LoadResult = loadResult,
    .StackPushPop = stackPushPop,
    .AddressOp = addressOp,
    .Call = call,
    .CallIndirect = callIndirect,
    .AlignStackForCall = alignStackForCall,
    .JumpIndirect = jumpIndirect,
    .Branch = branch,
    .JumpTable = jumpTable,
    .BlockMemory = blockMemory,
    .VarArgOp = varArgOp,
    .OpenScope = openScope,
    .CloseScope = closeScope,
    .DeclareVariable = declareVariable,
    .DebugMark = debugMark,
    .StaticInitBegin = staticInitBegin,
    .StaticInitEnd = staticInitEnd,
    .StaticInitInteger = staticInitInteger,
    .StaticInitFloat = staticInitFloat,
    .StaticInitAddress = staticInitAddress,
    .StaticInitZText = staticInitZText,
    .StaticInitWText = staticInitWText,
    .StaticInitPadding = staticInitPadding,
    .StaticInitNestOpen = staticInitNestOpen,
    .StaticInitNestClose = staticInitNestClose,
    .CompileInfoBegin = compileInfoBegin,
    .CompileInfoText = compileInfoText,
    .CompileInfoEnd = compileInfoEnd,
    .MakeRegisterOperand = makeRegister,
    .MakeIntegerOperand = makeInteger,
    .MakeFloatOperand = makeFloat,
    .MakeVariableOperand = makeVariable,
    .MakeIndexedOperand = makeIndexed,
    .MakePointerOperand = makePointer,
    .MakeAddressOperand = makeAddress,
    .RetypeOperand = retype,
    .RegisterNextUse = registerNextUse,
    .RegisterBind = registerBind,
    .RegisterSpill = registerSpill,
    .RegisterSwapTop = registerSwapTop,
};

}  // namespace

void install(int64_t caps) {
    clear();
    // Set before ir_Init, which runs create.
    createCaps = caps;
    ir_Init(&kTable);
    // Drops what ir_Init itself logged, such as the Create line, so a test starts from an empty
    // log.
    log.clear();
}

void uninstall() {
    // Ends the module first, so that whatever destroy logs is cleared as well.
    ir_End();
    clear();
}

void recordConstructors(bool on) { logConstructors = on; }
void showTypes(bool on) { withTypes = on; }

void clearSlot(const char* slot) {
    for (int64_t i = 0; i < IR_BACKEND_SLOTS; ++i) {
        if (std::strcmp(kSlotNames[i], slot) != 0) continue;
        // Patches the copy held in irCtx and leaves kTable as it is, which is why installing again
        // restores the slot. The table is treated as a row of pointers: FinishOutput has position
        // 3 and so starts at byte 24 with 8-byte pointers. An unknown name changes nothing.
        auto* bytes = reinterpret_cast<unsigned char*>(&irCtx.be);
        std::memset(bytes + i * sizeof(void*), 0, sizeof(void*));
        return;
    }
}

// Refers to the live log, so a caller that wants to compare two moments has to copy it.
const std::vector<std::string>& lines() { return log; }

void clear() {
    log.clear();
    placeholders.clear();
    // Reset together with the map, so the next recording counts from $t0 and $L0 again.
    tempCount = labelCount = 0;
}

std::string text() {
    std::string out;
    for (const std::string& l : log) out += l + "\n";
    return out;
}

std::vector<std::string> linesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : log)
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

}  // namespace irrec
