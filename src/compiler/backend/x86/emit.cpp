// The emitter core: start and end, per-procedure reset, operand copies, the
// queue operations and the flush through the handler table.
#include "backend/x86/emit.hpp"

#include <cstring>

#include "ast/ast.hpp"
#include "backend/x86/x86_emit.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "symbols/dtype.hpp"

EMIT_CONTEXT emitCtx{};

namespace {

constexpr size_t kNodesPerChunk = 2048;
constexpr size_t kOperandsPerChunk = 6144;

EMIT_INSN* newNode(EMIT_INSN_KIND kind, bool countsAsCode) {
    auto* n = static_cast<EMIT_INSN*>(ilist_NewItem(&emitCtx.nodes));
    ++emitCtx.nodeCount;
    n->kind = kind;
    for (int i = 0; i < 2; ++i) n->freeMask[i] = emitCtx.banks[i] ? reg_FreeMask(emitCtx.banks[i].get()) : ~uint64_t{0};
    if (countsAsCode) ++emitCtx.codeCount;
    return n;
}

EMIT_INSN* binaryNode(int64_t op, IR_VREG* a, IR_VREG* b) {
    EMIT_INSN* n = newNode(EMIT_INSN_BINARY, true);
    n->op = op;
    n->a = emit_CopyOperand(a);
    n->b = emit_CopyOperand(b);
    return n;
}

EMIT_INSN* unaryNode(int64_t op, IR_VREG* a) {
    EMIT_INSN* n = newNode(EMIT_INSN_UNARY, true);
    n->op = op;
    n->a = emit_CopyOperand(a);
    return n;
}

EMIT_INSN* stackNode(int64_t op, IR_VREG* a, int64_t size) {
    EMIT_INSN* n = newNode(EMIT_INSN_STACK, true);
    n->op = op;
    n->a = emit_CopyOperand(a);
    n->n1 = size;
    return n;
}

EMIT_INSN* controlNode(int64_t op, IR_VREG* a, SYMBOL* target, int64_t extra) {
    EMIT_INSN* n = newNode(EMIT_INSN_CONTROL, true);
    n->op = op;
    n->a = emit_CopyOperand(a);
    n->sym = target;
    n->n1 = extra;
    return n;
}

EMIT_INSN* labelNode(int64_t op, SYMBOL* label) {
    EMIT_INSN* n = newNode(EMIT_INSN_LABEL, false);
    n->op = op;
    n->sym = label;
    return n;
}

EMIT_INSN* textNode(const std::string& text, bool countsAsCode) {
    EMIT_INSN* n = newNode(EMIT_INSN_TEXT, countsAsCode);
    n->op = countsAsCode ? -1 : 0;
    n->text = util_ZStrDup(text.c_str());
    return n;
}

EMIT_INSN* memoryNode(int64_t op, IR_VREG* a, IR_VREG* b, int64_t count, int64_t extra) {
    EMIT_INSN* n = newNode(EMIT_INSN_MEMORY, true);
    n->op = op;
    n->a = emit_CopyOperand(a);
    n->b = emit_CopyOperand(b);
    n->n1 = count;
    n->n2 = extra;
    return n;
}

EMIT_INSN* debugNode(int64_t op, const void* a, const void* b, int64_t value) {
    EMIT_INSN* n = newNode(EMIT_INSN_DEBUG, false);
    n->op = op;
    n->w1 = a;
    n->w2 = b;
    n->n2 = value;
    n->n1 = emitCtx.codeCount;
    return n;
}

IR_VREG* immOperand(int64_t value) {
    IR_VREG v{};
    v.kind = IR_VREGTYPE_IMM;
    v.dtype = DTYPE_BASE_INTEGER;
    v.reg = -1;
    v.value.i = value;
    return emit_CopyOperand(&v);
}

// The I / F / L member of a family whose members follow each other.
int64_t byClass(int64_t first, const IR_VREG* v, bool withFloat) {
    int64_t cls = v ? emit_ClassOf(v->dtype) : EMIT_CLASS_I;
    if (cls == EMIT_CLASS_L) return first + (withFloat ? 2 : 1);
    if (cls == EMIT_CLASS_F && withFloat) return first + 1;
    return first;
}

// The handler of a node is reported missing instead of being called.
void reportEmptySlot(const EMIT_INSN* n) {
    std::string detail = "no handler for emitter operation " + std::to_string(n->op);
    err_ReportEx(21, detail.c_str(), 0, ERR_FLAG_COMMA);
}

void callHandler(EMIT_INSN* n) {
    const EMIT_HANDLER& h = emitCtx.handlers[n->kind == EMIT_INSN_TEXT        ? EMIT_OP_TEXT
                                             : n->kind == EMIT_INSN_JUMPTABLE ? EMIT_OP_JMPTB
                                             : (n->op >= 0 && n->op < EMIT_OP_COUNT) ? n->op
                                                                                   : EMIT_OP_NOP];
    switch (n->kind) {
        case EMIT_INSN_BINARY:
            if (!h.binary) return reportEmptySlot(n);
            h.binary(n->a, n->b);
            break;
        case EMIT_INSN_UNARY:
            if (!h.unary) return reportEmptySlot(n);
            h.unary(n->a);
            break;
        case EMIT_INSN_COMPARE:
            if (!h.compare) return reportEmptySlot(n);
            h.compare(n->c, n->sym, n->a, n->b, n->extra);
            break;
        case EMIT_INSN_STACK:
            if (!h.stack) return reportEmptySlot(n);
            h.stack(n->a, n->n1);
            break;
        case EMIT_INSN_CONTROL:
            if (!h.control) return reportEmptySlot(n);
            h.control(n->a, n->sym, n->n1);
            break;
        case EMIT_INSN_TEXT:
            if (h.text) h.text(n->text ? n->text : "");
            mem_Free(n->text);
            n->text = nullptr;
            break;
        case EMIT_INSN_JUMPTABLE:
            if (h.jumptable) h.jumptable(n->sym, n->values, n->labels, n->n1, n->defLabel, n->extra, n->n2);
            mem_Free(n->values);
            mem_Free(n->labels);
            n->values = nullptr;
            n->labels = nullptr;
            break;
        case EMIT_INSN_LABEL:
            if (!h.label) return reportEmptySlot(n);
            h.label(n->sym);
            break;
        case EMIT_INSN_MEMORY:
            if (!h.memory) return reportEmptySlot(n);
            h.memory(n->a, n->b, n->n1, n->n2);
            break;
        case EMIT_INSN_DEBUG:
            if (h.debug) h.debug(n->w1, n->w2, n->n1, n->n2);
            break;
        default: break;
    }
}

// The queued nodes in order (an item list without items has no first one).
void* firstNode() { return emitCtx.nodeCount > 0 ? ilist_First(&emitCtx.nodes) : nullptr; }

void freeNodeCopies() {
    for (void* p = firstNode(); p; p = ilist_Next(p)) {
        auto* n = static_cast<EMIT_INSN*>(p);
        mem_Free(n->text);
        mem_Free(n->values);
        mem_Free(n->labels);
        n->text = nullptr;
        n->values = nullptr;
        n->labels = nullptr;
    }
}

}  // namespace

int64_t emit_ClassOf(DTYPE dtype) {
    int64_t sized = dtype_Info(dtype).sized;
    if (sized == 0) return EMIT_CLASS_B;
    if (sized == 7 || sized == 8) return EMIT_CLASS_L;
    if (sized == 9 || sized == 10) return EMIT_CLASS_F;
    return EMIT_CLASS_I;
}

bool emit_Init() {
    if (emitCtx.initialised) return true;
    x86_InstallBackend();
    ilist_Init(&emitCtx.nodes, kNodesPerChunk, sizeof(EMIT_INSN));
    ilist_Init(&emitCtx.operands, kOperandsPerChunk, sizeof(IR_VREG));
    emitCtx.initialised = true;
    emitCtx.nodeCount = 0;
    emitCtx.codeCount = 0;
    emitCtx.current = nullptr;
    emitCtx.usedMask[0] = emitCtx.usedMask[1] = 0;
    return emitCtx.target.InitTarget();
}

void emit_End() {
    if (!emitCtx.initialised) return;
    emitCtx.target.EndTarget();
    // private copies of nodes that were queued but never flushed
    freeNodeCopies();
    emitCtx.nodeCount = 0;
    ilist_End(&emitCtx.nodes);
    ilist_End(&emitCtx.operands);
    emitCtx.initialised = false;
}

void emit_Reset() {
    freeNodeCopies();
    emitCtx.nodeCount = 0;
    ilist_Reset(&emitCtx.nodes);
    ilist_Reset(&emitCtx.operands);
    emitCtx.current = nullptr;
    emitCtx.usedMask[0] = emitCtx.usedMask[1] = 0;
}

REG_BANK* emit_GetRegClass(int64_t index) { return index == 0 || index == 1 ? emitCtx.banks[index].get() : nullptr; }

IR_VREG* emit_CopyOperand(const IR_VREG* v) {
    if (!v) return nullptr;
    auto* c = static_cast<IR_VREG*>(ilist_NewItem(&emitCtx.operands));
    c->kind = v->kind;
    c->dtype = v->dtype;
    c->reg = -1;
    c->sse = v->sse;
    c->vector = v->vector;
    c->value = v->value;
    c->sym = v->sym;
    c->ofs = v->ofs;
    c->mult = v->mult;
    if (v->kind == IR_VREGTYPE_REG && v->reg >= 0) {
        int64_t cls = dtype_Info(v->dtype).cls == DTYPE_CLASS_FLOAT ? 1 : 0;
        REG_BANK* bank = emitCtx.banks[cls].get();
        c->reg = bank ? reg_PhysicalReg(bank, v->reg) : v->reg;
        if (c->reg >= 0) emitCtx.usedMask[cls] |= uint64_t{1} << (c->reg & 63);
    }
    c->vidx = emit_CopyOperand(v->vidx);
    c->vaux = emit_CopyOperand(v->vaux);
    return c;
}

void emit_Flush() {
    emit_DropJumpsToNext();
    for (void* p = firstNode(); p; p = ilist_Next(p)) {
        auto* n = static_cast<EMIT_INSN*>(p);
        emitCtx.current = n;
        if (n->kind != EMIT_INSN_NONE) callHandler(n);
    }
    emitCtx.current = nullptr;
}

void emit_DropJumpsToNext() {
    EMIT_INSN* candidate = nullptr;
    for (void* p = firstNode(); p; p = ilist_Next(p)) {
        auto* n = static_cast<EMIT_INSN*>(p);
        switch (n->kind) {
            case EMIT_INSN_TEXT:
                if (n->op) candidate = n;
                break;
            case EMIT_INSN_DEBUG: break;
            case EMIT_INSN_LABEL:
                if (n->op == EMIT_OP_PUBLABEL) {
                    candidate = n;
                } else if (candidate && candidate->kind == EMIT_INSN_CONTROL &&
                           (candidate->op == EMIT_OP_BRANCH || candidate->op == EMIT_OP_JUMP) &&
                           candidate->sym == n->sym) {
                    candidate->kind = EMIT_INSN_NONE;
                }
                break;
            default: candidate = n; break;
        }
    }
}

// ---- queue operations ------------------------------------------------------------------------

EMIT_INSN* emit_QueueLoad(IR_VREG* dst, IR_VREG* src) {
    return binaryNode(1 + 4 * emit_ClassOf(dst->dtype) + emit_ClassOf(src->dtype), dst, src);
}
EMIT_INSN* emit_QueueStore(IR_VREG* dst, IR_VREG* src) {
    return binaryNode(17 + 4 * emit_ClassOf(dst->dtype) + emit_ClassOf(src->dtype), dst, src);
}
EMIT_INSN* emit_QueueMov(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_MOV_I, dst, true), dst, src); }
EMIT_INSN* emit_QueueAdd(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_ADD_I, dst, true), dst, src); }
EMIT_INSN* emit_QueueSub(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_SUB_I, dst, true), dst, src); }
EMIT_INSN* emit_QueueMul(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_MUL_I, dst, true), dst, src); }
EMIT_INSN* emit_QueueDivI(IR_VREG* dst, IR_VREG* src) { return binaryNode(EMIT_OP_DIV_I, dst, src); }
EMIT_INSN* emit_QueueDivF(IR_VREG* dst, IR_VREG* src) { return binaryNode(EMIT_OP_DIV_F, dst, src); }
EMIT_INSN* emit_QueueModI(IR_VREG* dst, IR_VREG* src) { return binaryNode(EMIT_OP_MOD_I, dst, src); }
EMIT_INSN* emit_QueueShl(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_SHL_I, dst, false), dst, src); }
EMIT_INSN* emit_QueueShr(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_SHR_I, dst, false), dst, src); }
EMIT_INSN* emit_QueueAnd(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_AND_I, dst, false), dst, src); }
EMIT_INSN* emit_QueueOr(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_OR_I, dst, false), dst, src); }
EMIT_INSN* emit_QueueXor(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_XOR_I, dst, false), dst, src); }
EMIT_INSN* emit_QueueEqv(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_EQV_I, dst, false), dst, src); }
EMIT_INSN* emit_QueueImp(IR_VREG* dst, IR_VREG* src) { return binaryNode(byClass(EMIT_OP_IMP_I, dst, false), dst, src); }
EMIT_INSN* emit_QueueAtn2(IR_VREG* dst, IR_VREG* src) { return binaryNode(EMIT_OP_ATN2_F, dst, src); }
EMIT_INSN* emit_QueuePow(IR_VREG* dst, IR_VREG* src) { return binaryNode(EMIT_OP_POW_F, dst, src); }
EMIT_INSN* emit_QueueAddrOf(IR_VREG* dst, IR_VREG* src) { return binaryNode(EMIT_OP_ADDROF, dst, src); }
EMIT_INSN* emit_QueueDeref(IR_VREG* dst, IR_VREG* src) { return binaryNode(EMIT_OP_DEREF, dst, src); }

EMIT_INSN* emit_QueueCompare(int64_t relation, IR_VREG* res, SYMBOL* label, IR_VREG* a, IR_VREG* b, int64_t flags) {
    int64_t first = 0;
    switch (relation) {
        case AST_OP_GT: first = EMIT_OP_CGT_I; break;
        case AST_OP_LT: first = EMIT_OP_CLT_I; break;
        case AST_OP_EQ: first = EMIT_OP_CEQ_I; break;
        case AST_OP_NE: first = EMIT_OP_CNE_I; break;
        case AST_OP_GE: first = EMIT_OP_CGE_I; break;
        case AST_OP_LE: first = EMIT_OP_CLE_I; break;
        default: return nullptr;
    }
    EMIT_INSN* n = newNode(EMIT_INSN_COMPARE, true);
    n->op = byClass(first, a, true);
    n->c = emit_CopyOperand(res);
    n->sym = label;
    n->a = emit_CopyOperand(a);
    n->b = emit_CopyOperand(b);
    n->extra = flags;
    return n;
}

EMIT_INSN* emit_QueueUnaryOp(int64_t astOp, IR_VREG* v) {
    int64_t cls = emit_ClassOf(v->dtype);
    switch (astOp) {
        case AST_OP_NEG: return unaryNode(byClass(EMIT_OP_NEG_I, v, true), v);
        case AST_OP_ABS: return unaryNode(byClass(EMIT_OP_ABS_I, v, true), v);
        case AST_OP_SGN: return unaryNode(byClass(EMIT_OP_SGN_I, v, true), v);
        case AST_OP_NOT: return unaryNode(cls == EMIT_CLASS_L ? EMIT_OP_NOT_L : EMIT_OP_NOT_I, v);
        case AST_OP_HADD: return cls == EMIT_CLASS_F ? unaryNode(EMIT_OP_HADD_F, v) : nullptr;
        case AST_OP_FIX: return unaryNode(EMIT_OP_FIX_F, v);
        case AST_OP_FRAC: return unaryNode(EMIT_OP_FRAC_F, v);
        case AST_OP_CONVFD2FS: return unaryNode(EMIT_OP_CONVD2S_F, v);
        case AST_OP_SWZREP: return unaryNode(EMIT_OP_SWZREP_F, v);
        case AST_OP_SIN: return unaryNode(EMIT_OP_SIN_F, v);
        case AST_OP_ASIN: return unaryNode(EMIT_OP_ASIN_F, v);
        case AST_OP_COS: return unaryNode(EMIT_OP_COS_F, v);
        case AST_OP_ACOS: return unaryNode(EMIT_OP_ACOS_F, v);
        case AST_OP_TAN: return unaryNode(EMIT_OP_TAN_F, v);
        case AST_OP_ATAN: return unaryNode(EMIT_OP_ATAN_F, v);
        case AST_OP_SQRT: return unaryNode(EMIT_OP_SQRT_F, v);
        case AST_OP_RSQRT: return unaryNode(EMIT_OP_RSQRT_F, v);
        case AST_OP_RCP: return unaryNode(EMIT_OP_RCP_F, v);
        case AST_OP_LOG: return unaryNode(EMIT_OP_LOG_F, v);
        case AST_OP_EXP: return unaryNode(EMIT_OP_EXP_F, v);
        case AST_OP_FLOOR: return unaryNode(EMIT_OP_FLOOR_F, v);
        default: return nullptr;
    }
}

EMIT_INSN* emit_QueueFxch(IR_VREG* v) { return unaryNode(EMIT_OP_FXCH_F, v); }

EMIT_INSN* emit_QueueStackAdj(int64_t bytes) {
    EMIT_INSN* n = newNode(EMIT_INSN_STACK, true);
    n->op = EMIT_OP_STACKADJ;
    n->a = immOperand(bytes);
    return n;
}
EMIT_INSN* emit_QueuePush(IR_VREG* v) { return stackNode(byClass(EMIT_OP_PUSH_I, v, true), v, 0); }
EMIT_INSN* emit_QueuePop(IR_VREG* v) { return stackNode(byClass(EMIT_OP_POP_I, v, true), v, 0); }
EMIT_INSN* emit_QueuePushUdt(IR_VREG* v, int64_t size) { return stackNode(EMIT_OP_PUSHUDT, v, size); }
EMIT_INSN* emit_QueueDropF() { return stackNode(EMIT_OP_DROP_F, nullptr, 0); }

EMIT_INSN* emit_QueueCall(SYMBOL* proc, int64_t popBytes) { return controlNode(EMIT_OP_CALL, nullptr, proc, popBytes); }
EMIT_INSN* emit_QueueCallPtr(IR_VREG* target, int64_t popBytes) {
    return controlNode(EMIT_OP_CALLPTR, target, nullptr, popBytes);
}
EMIT_INSN* emit_QueueBranch(int64_t irOp, SYMBOL* label) { return controlNode(EMIT_OP_BRANCH, nullptr, label, irOp); }
EMIT_INSN* emit_QueueJump(SYMBOL* label) { return controlNode(EMIT_OP_JUMP, nullptr, label, 0); }
EMIT_INSN* emit_QueueJumpPtr(IR_VREG* target) { return controlNode(EMIT_OP_JUMPPTR, target, nullptr, 0); }
EMIT_INSN* emit_QueueRet(int64_t bytes) {
    EMIT_INSN* n = newNode(EMIT_INSN_UNARY, true);
    n->op = EMIT_OP_RET;
    n->a = immOperand(bytes);
    return n;
}
EMIT_INSN* emit_QueueLabel(SYMBOL* label) { return labelNode(EMIT_OP_LABEL, label); }
EMIT_INSN* emit_QueuePubLabel(SYMBOL* label) { return labelNode(EMIT_OP_PUBLABEL, label); }
EMIT_INSN* emit_QueueComment(const char* text) { return textNode(std::string("##") + (text ? text : ""), false); }
EMIT_INSN* emit_QueueAsmText(const char* text) {
    EMIT_INSN* n = textNode(text ? text : "", true);
    emitCtx.usedMask[0] = emitCtx.usedMask[1] = ~uint64_t{0};
    return n;
}

EMIT_INSN* emit_QueueJumpTable(SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count,
                               SYMBOL* defLabel, int64_t low, int64_t last) {
    EMIT_INSN* n = newNode(EMIT_INSN_JUMPTABLE, false);
    n->op = EMIT_OP_JMPTB;
    n->sym = table;
    if (count > 0) {
        n->values = static_cast<int64_t*>(mem_Calloc(mem_SizeCalc(static_cast<size_t>(count), sizeof(int64_t))));
        n->labels = static_cast<SYMBOL**>(mem_Calloc(mem_SizeCalc(static_cast<size_t>(count), sizeof(SYMBOL*))));
        if (values) std::memcpy(n->values, values, static_cast<size_t>(count) * sizeof(int64_t));
        if (labels) std::memcpy(n->labels, labels, static_cast<size_t>(count) * sizeof(SYMBOL*));
    }
    n->n1 = count;
    n->defLabel = defLabel;
    n->extra = low;
    n->n2 = last;
    return n;
}

EMIT_INSN* emit_QueueMemMove(IR_VREG* dst, IR_VREG* src, int64_t bytes) {
    return memoryNode(EMIT_OP_MEMMOVE, dst, src, bytes, 0);
}
EMIT_INSN* emit_QueueMemSwap(IR_VREG* dst, IR_VREG* src, int64_t bytes) {
    return memoryNode(EMIT_OP_MEMSWAP, dst, src, bytes, 0);
}
EMIT_INSN* emit_QueueMemClear(IR_VREG* dst, IR_VREG* count) { return memoryNode(EMIT_OP_MEMCLEAR, dst, count, 0, 0); }
EMIT_INSN* emit_QueueStkClear(int64_t bytes, int64_t base) {
    return memoryNode(EMIT_OP_STKCLEAR, nullptr, nullptr, bytes, base);
}

EMIT_INSN* emit_QueueLineBegin(const void* a, const void* b, int64_t value) {
    return debugNode(EMIT_OP_DBG_LINEINI, a, b, value);
}
EMIT_INSN* emit_QueueLineEnd(const void* a, const void* b) { return debugNode(EMIT_OP_DBG_LINEEND, a, b, 0); }
EMIT_INSN* emit_QueueScopeBegin(const void* scope) { return debugNode(EMIT_OP_DBG_SCOPEINI, scope, nullptr, 0); }
EMIT_INSN* emit_QueueScopeEnd(const void* scope) { return debugNode(EMIT_OP_DBG_SCOPEEND, scope, nullptr, 0); }
