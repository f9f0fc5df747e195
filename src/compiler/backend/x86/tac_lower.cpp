// Lowering of buffered instructions into emitter instructions: registers
// from the banks, the queue operations by op class, the banks' callbacks,
// calls with the preservation of caller-saved registers.
//
// x87 values: a float register operand is an x87 stack position. A handler
// that pops a source consumes it; the lowering frees such registers itself
// (reading a copy when the value is needed later), and a value that is
// released while still on the stack is popped, so that the bank and the
// machine's stack always agree.
#include "ast/ast.hpp"
#include "backend/x86/emit.hpp"
#include "backend/x86/tac.hpp"
#include "core/core.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

REG_BANK* intBank() { return tacCtx.banks[0]; }
REG_BANK* fltBank() { return tacCtx.banks[1]; }
bool isReg(const IR_VREG* v) { return v && v->kind == IR_VREGTYPE_REG; }
bool isImm(const IR_VREG* v) { return v && v->kind == IR_VREGTYPE_IMM; }
bool isFloat(const IR_VREG* v) { return v && tac_ClassOf(v) == 1; }
bool isX87(const IR_VREG* v) { return isFloat(v) && fltBank()->stackKind; }
int64_t regSize(const IR_VREG* v) { return tac_Is64(v) ? 4 : dtype_Info(tac_TypeOf(v)).size; }

void release(IR_VREG* a, IR_VREG* b = nullptr, IR_VREG* c = nullptr) {
    tac_ReleaseVreg(a, false);
    tac_ReleaseVreg(b, false);
    tac_ReleaseVreg(c, false);
}

void loadIndexRegs(IR_VREG* a, IR_VREG* b = nullptr, IR_VREG* c = nullptr) {
    tac_LoadIndexReg(a);
    tac_LoadIndexReg(b);
    tac_LoadIndexReg(c);
}

// A fresh register (pair) for v, nothing loaded.
void freshReg(IR_VREG* v) {
    REG_BANK* b = tac_BankOf(v);
    if (tac_Is64(v) && v->vaux) {
        v->vaux->reg = reg_AllocReg(b, v->vaux, v, 4);
        v->vaux->kind = IR_VREGTYPE_REG;
    }
    v->reg = reg_AllocReg(b, v, nullptr, regSize(v));
    v->kind = IR_VREGTYPE_REG;
}

// ---- x87 ----------------------------------------------------------------------------------------

// The popped operand's register goes back to the bank.
void x87Consumed(IR_VREG* v) {
    if (!isX87(v) || !isReg(v) || v->reg < 0) return;
    reg_FreeReg(fltBank(), v->reg);
    v->reg = -1;
}

// A copy of an x87 register on top of the stack, owned by dst (a new
// register operand when null).
IR_VREG* x87Copy(IR_VREG* src, IR_VREG* dst) {
    reg_StackReserve(fltBank(), 1);
    if (!dst) dst = tac_NewRegVreg(src->dtype, nullptr);
    dst->kind = IR_VREGTYPE_REG;
    dst->reg = -1;
    emit_QueueLoad(dst, src);
    dst->reg = reg_AllocGivenReg(fltBank(), 0, dst, nullptr);
    return dst;
}

// A source that the handler pops is read from a copy when it lives on.
IR_VREG* x87Consumable(IR_VREG* v) {
    if (!isX87(v) || !isReg(v) || tac_DiesHere(v)) return v;
    return x87Copy(v, nullptr);
}

int64_t regAtDepth(REG_BANK* b, int64_t depth) {
    for (int64_t r = 0; r < b->count; ++r)
        if (!reg_IsRegFree(b, r) && reg_PhysicalReg(b, r) == depth) return r;
    return -1;
}

// The destination on top of the stack and a register source right below it.
void x87Arrange(IR_VREG* dst, IR_VREG* src) {
    REG_BANK* b = fltBank();
    if (isX87(src) && isReg(src) && src->reg >= 0) {
        reg_StackToTop(b, src->reg);
        int64_t below = regAtDepth(b, 1);
        if (below >= 0) reg_StackToTop(b, below);
    }
    if (isReg(dst) && dst->reg >= 0) reg_StackToTop(b, dst->reg);
}

// The register of the value the operation computes in: the first source
// itself, or a copy of it owned by the result when the source lives on.
IR_VREG* x87Dest(IR_VREG* s, IR_VREG* r) {
    if (!r || r == s || tac_DiesHere(s)) return s;
    return x87Copy(s, r);
}

// The result takes over the register of the source it was computed in.
void x87TakeOver(IR_VREG* dest, IR_VREG* r) {
    if (!r || r == dest || dest->reg < 0) return;
    r->kind = IR_VREGTYPE_REG;
    r->reg = dest->reg;
    dest->reg = -1;
    reg_SetRegOwner(fltBank(), r->reg, r, nullptr);
}

// Every x87 value but keep leaves the stack (their registers are dead).
void x87DropAllExcept(IR_VREG* keep) {
    REG_BANK* b = fltBank();
    for (;;) {
        int64_t victim = -1;
        for (int64_t r = 0; r < b->count && victim < 0; ++r)
            if (!reg_IsRegFree(b, r) && reg_RegOwner(b, r, nullptr) != keep) victim = r;
        if (victim < 0) break;
        reg_StackToTop(b, victim);
        emit_QueueDropF();
        if (IR_VREG* owner = reg_RegOwner(b, victim, nullptr)) owner->reg = -1;
        reg_FreeReg(b, victim);
    }
    if (keep && isReg(keep) && keep->reg >= 0) reg_StackToTop(b, keep->reg);
}

// The current procedure returns its float result in st(0).
bool x87Result() {
    SYMBOL* proc = ast_CurrentProc();
    return !proc || proc->proc.fpretmode != SYM_FPRETMODE_SSE;
}

// ---- routines by op class -------------------------------------------------------------------

void lowerLoad(int64_t op, IR_VREG* s, IR_VREG* r) {
    loadIndexRegs(s, r);
    if (op == AST_OP_LOAD) {
        tac_LoadIntoReg(s);
    } else if (op == AST_OP_LOADRES && s && r) {
        if (isReg(s)) tac_LoadIntoReg(s);
        if (isX87(s)) {
            // the procedure's result is handed over in st(0), alone on the stack
            if (isReg(s)) {
                x87DropAllExcept(s);
                reg_FreeReg(fltBank(), s->reg);
                s->reg = -1;
            } else {
                x87DropAllExcept(nullptr);
                r->reg = reg_AllocGivenReg(fltBank(), 0, r, nullptr);
                r->kind = IR_VREGTYPE_REG;
                SYMBOL* proc = ast_CurrentProc();
                if (proc && proc->proc.fpretmode != SYM_FPRETMODE_SSE) r->sse = 0;
                emit_QueueLoad(r, s);
                reg_FreeReg(fltBank(), r->reg);
                r->reg = -1;
            }
        } else if (isFloat(s) && !fltBank()->stackKind && x87Result()) {
            // under SSE a float result is still handed over in st(0)
            IR_VREG* t = tac_NewVreg(s->dtype, nullptr, IR_VREGTYPE_REG);
            t->sse = 0;
            emit_QueueLoad(t, s);
        } else {
            int64_t lo = -1, hi = -1;
            emitCtx.target.ResultRegisters(tac_TypeOf(s), tac_ClassOf(s) ? DTYPE_CLASS_FLOAT : DTYPE_CLASS_INTEGER,
                                           &lo, &hi);
            int64_t cur = isReg(s) ? s->reg : -1;
            bool inPlace = cur == lo && (!tac_Is64(s) || !s->vaux || s->vaux->reg == hi);
            if (!inPlace) {
                REG_BANK* b = tac_BankOf(s);
                if (tac_Is64(r) && r->vaux && hi >= 0) {
                    r->vaux->reg = reg_AllocGivenReg(b, hi, r->vaux, r);
                    r->vaux->kind = IR_VREGTYPE_REG;
                }
                r->reg = reg_AllocGivenReg(b, lo, r, nullptr);
                r->kind = IR_VREGTYPE_REG;
                emit_QueueLoad(r, s);
                tac_ReleaseVreg(r, true);
            }
        }
    }
    release(s);
}

void lowerStore(int64_t op, IR_VREG* d, IR_VREG* s) {
    if (op == AST_OP_SPILLREGS) return tac_SpillAllRegs();
    if (op != AST_OP_ASSIGN || !d || !s) return;
    loadIndexRegs(d, s);
    if ((tac_ClassOf(d) == 0 && !isImm(s)) || isReg(s)) tac_LoadIntoReg(s);
    if (isX87(s) && isReg(s)) {
        s = x87Consumable(s);
        reg_StackToTop(fltBank(), s->reg);
        emit_QueueStore(d, s);
        x87Consumed(s);
    } else {
        emit_QueueStore(d, s);
    }
    release(d, s);
}

EMIT_INSN* queueBinary(int64_t op, IR_VREG* a, IR_VREG* b) {
    switch (op) {
        case AST_OP_ADD: return emit_QueueAdd(a, b);
        case AST_OP_SUB: return emit_QueueSub(a, b);
        case AST_OP_MUL: return emit_QueueMul(a, b);
        case AST_OP_DIV: return emit_QueueDivF(a, b);
        case AST_OP_INTDIV: return emit_QueueDivI(a, b);
        case AST_OP_MOD: return emit_QueueModI(a, b);
        case AST_OP_AND: return emit_QueueAnd(a, b);
        case AST_OP_OR: return emit_QueueOr(a, b);
        case AST_OP_XOR: return emit_QueueXor(a, b);
        case AST_OP_EQV: return emit_QueueEqv(a, b);
        case AST_OP_IMP: return emit_QueueImp(a, b);
        case AST_OP_SHL: return emit_QueueShl(a, b);
        case AST_OP_SHR: return emit_QueueShr(a, b);
        case AST_OP_POW: return emit_QueuePow(a, b);
        case AST_OP_ATAN2: return emit_QueueAtn2(a, b);
        default: return nullptr;
    }
}

void lowerBinary(int64_t op, IR_VREG* s1, IR_VREG* s2, IR_VREG* r) {
    if (!s1 || !s2) return;
    loadIndexRegs(s1, s2, r);
    if (r) {
        if (isReg(s2)) tac_LoadIntoReg(s2);
        tac_LoadIntoReg(s1);
    } else if (!isImm(s2)) {
        tac_LoadIntoReg(s2);
    }
    if (isX87(s1) && isReg(s1)) {
        IR_VREG* src = isReg(s2) ? x87Consumable(s2) : s2;
        IR_VREG* dest = x87Dest(s1, r);
        x87Arrange(dest, src);
        queueBinary(op, dest, src);
        if (isReg(src)) x87Consumed(src);
        x87TakeOver(dest, r);
        return release(s1, s2, r);
    }
    if (r && r != s1 && !tac_DiesHere(s1)) {
        // the first source lives on: the operation works on a copy
        tac_LoadIntoReg(r);
        emit_QueueMov(r, s1);
        queueBinary(op, r, s2);
        return release(s1, s2, r);
    }
    queueBinary(op, s1, s2);
    if (r && r != s1) {
        tac_LoadIntoReg(r);
        emit_QueueMov(r, s1);
    }
    release(s1, s2, r);
}

void lowerUnary(int64_t op, IR_VREG* s, IR_VREG* r) {
    if (!s) return;
    loadIndexRegs(s, r);
    // the SSE unit works on a float in its register, a self-operation too
    if (r || (isFloat(s) && !fltBank()->stackKind && !isReg(s))) {
        int64_t width = s->vector;
        if (op == AST_OP_SWZREP) s->vector = 0;
        tac_LoadIntoReg(s);
        if (op == AST_OP_SWZREP) s->vector = width;
    }
    bool queued = op >= AST_OP_NOT && op <= AST_OP_SWZREP && op != AST_OP_BOOLNOT && op != AST_OP_PLUS &&
                  op != AST_OP_LEN && op != AST_OP_ATAN2;
    if (isX87(s) && isReg(s)) {
        IR_VREG* dest = x87Dest(s, r);
        reg_StackToTop(fltBank(), dest->reg);
        if (queued) emit_QueueUnaryOp(op, dest);
        x87TakeOver(dest, r);
        return release(s, r);
    }
    IR_VREG* target = s;
    if (r && r != s && !tac_DiesHere(s)) {
        tac_LoadIntoReg(r);
        emit_QueueMov(r, s);
        target = r;
    }
    if (queued) {
        emit_QueueUnaryOp(op, target);
        if (op == AST_OP_HADD) target->vector = 0;
    }
    if (r && r != s && target == s) {
        tac_LoadIntoReg(r);
        emit_QueueMov(r, s);
    }
    release(s, r);
}

void lowerCompare(int64_t op, IR_VREG* s1, IR_VREG* s2, IR_VREG* r, SYMBOL* label, int64_t flags) {
    if (!s1 || !s2) return;
    loadIndexRegs(s1, s2, r);
    if (isReg(s2) || (!r && tac_ClassOf(s2) == 0 && !isImm(s2) && tac_ClassOf(s1) != 1)) tac_LoadIntoReg(s2);
    if (isReg(s1) || (r && r == s1) || tac_ClassOf(s1) == 1 || isImm(s1) || s1->kind == IR_VREGTYPE_OFS ||
        (!isReg(s2) && !isImm(s2)))
        tac_LoadIntoReg(s1);
    if (isX87(s1)) {
        IR_VREG* b = isReg(s2) ? x87Consumable(s2) : s2;
        IR_VREG* a = x87Consumable(s1);
        x87Arrange(a, b);
        if (r && r != s1) freshReg(r);
        emit_QueueCompare(op, r, label, a, b, flags);
        x87Consumed(a);
        if (isReg(b)) x87Consumed(b);
        return release(s1, s2, r);
    }
    if (r && r != s1) freshReg(r);
    emit_QueueCompare(op, r, label, s1, s2, flags);
    release(s1, s2, r);
}

void lowerConvert(IR_VREG* d, IR_VREG* s) {
    if (!d || !s) return;
    loadIndexRegs(d, s);
    bool sameClass = tac_ClassOf(d) == tac_ClassOf(s);
    if (sameClass && isReg(s) && tac_ClassOf(d) == 1) {
        if (fltBank()->stackKind) {
            // the x87 value serves at the other precision as it is
            tac_LoadIntoReg(s);
            if (!tac_DiesHere(s)) {
                x87Copy(s, d);
                return;
            }
            d->kind = IR_VREGTYPE_REG;
            d->reg = s->reg;
            s->reg = -1;
            reg_SetRegOwner(fltBank(), d->reg, d, nullptr);
            return;
        }
        d->sse = s->sse;
        if (d->sse == 0) return;
    }
    bool reuse = false;
    if (sameClass && isReg(s) && tac_DiesHere(s)) {
        int64_t ds = dtype_Info(tac_TypeOf(d)).size, ss = dtype_Info(tac_TypeOf(s)).size;
        reuse = ds != 1 && ds != 8 && ss != 1 && ss != 8;
    }
    if (reuse) {
        tac_LoadIntoReg(s);
        d->kind = IR_VREGTYPE_REG;
        d->reg = s->reg;
        reg_SetRegOwner(tac_BankOf(d), d->reg, d, nullptr);
        emit_QueueLoad(d, s);
        s->reg = -1;
        return release(d);
    }
    if (isReg(s)) tac_LoadIntoReg(s);
    IR_VREG* src = s;
    if (isX87(s) && isReg(s)) {
        src = x87Consumable(s);
        reg_StackToTop(fltBank(), src->reg);
    }
    freshReg(d);
    if (isX87(src) && isReg(src) && isX87(d)) {
        // not reached: float to float is a take-over
    }
    emit_QueueLoad(d, src);
    if (isX87(src) && isReg(src)) x87Consumed(src);
    release(s, d);
}

void lowerAddress(int64_t op, IR_VREG* s, IR_VREG* r) {
    loadIndexRegs(s, r);
    if (isReg(s)) reg_GetReg(tac_BankOf(s), s, nullptr, dtype_Info(tac_TypeOf(s)).size);
    if (isReg(r)) reg_GetReg(tac_BankOf(r), r, nullptr, dtype_Info(tac_TypeOf(r)).size);
    if (op == AST_OP_ADDROF)
        emit_QueueAddrOf(r, s);
    else if (op == AST_OP_DEREF)
        emit_QueueDeref(r, s);
    release(s, r);
}

void lowerBranch(int64_t op, SYMBOL* label) {
    switch (op) {
        case AST_OP_JMP: emit_QueueJump(label); break;
        case AST_OP_CALL:
            if (int64_t reserve = tac_GosubReserve()) emit_QueueStackAdj(reserve);
            emit_QueueCall(label, 0);
            break;
        case AST_OP_LABEL: emit_QueueLabel(label); break;
        case AST_OP_RET: emit_QueueRet(tac_GosubReserve()); break;
        default: emit_QueueBranch(op, label); break;
    }
}

// A register argument's register: its owner moves out first.
void evictFor(int64_t reg, IR_VREG* keep);

void lowerStack(int64_t op, IR_VREG* v, IR_VREG* g, int64_t bytes) {
    if (op == AST_OP_STACKALIGN) {
        emit_QueueStackAdj(bytes);
        return;
    }
    if (!v) return;
    loadIndexRegs(v);
    if (isReg(v)) tac_LoadIntoReg(v);
    if (op == AST_OP_PUSH && g) {
        // the argument register holds the value until the call
        evictFor(g->reg, v);
        emit_QueueLoad(g, v);
        reg_Reserve(intBank(), g->reg);
    } else if (op == AST_OP_PUSH) {
        if (isX87(v) && isReg(v)) {
            IR_VREG* src = x87Consumable(v);
            reg_StackToTop(fltBank(), src->reg);
            emit_QueuePush(src);
            x87Consumed(src);
        } else {
            // the bytes reserved below the return address of an ON ... GOSUB
            if (bytes > 0) emit_QueueStackAdj(bytes);
            emit_QueuePush(v);
        }
    } else if (op == AST_OP_PUSHUDT) {
        emit_QueuePushUdt(v, bytes);
    } else if (op == AST_OP_POP) {
        // a count of bytes: a RETURN to a label drops a GOSUB's return address
        if (v->kind == IR_VREGTYPE_IMM && tac_GosubReserve())
            emit_QueueStackAdj(-(v->value.i + tac_GosubReserve()));
        else
            emit_QueuePop(v);
    }
    release(v);
}

void lowerMemory(int64_t op, IR_VREG* d, IR_VREG* s, int64_t bytes) {
    loadIndexRegs(d, s);
    switch (op) {
        case AST_OP_MEMMOVE: emit_QueueMemMove(d, s, bytes); break;
        case AST_OP_MEMSWAP: emit_QueueMemSwap(d, s, bytes); break;
        case AST_OP_MEMCLEAR: emit_QueueMemClear(d, s); break;
        case AST_OP_STKCLEAR: emit_QueueStkClear(bytes, 0); break;
        default: break;
    }
    release(d, s);
}

void lowerText(int64_t op, const char* text) {
    if (op == AST_OP_LIT_COMMENT)
        emit_QueueComment(text);
    else if (op == AST_OP_LIT_ASM)
        emit_QueueAsmText(text);
}

void lowerDebug(int64_t op, SYMBOL* proc, int64_t value, const char* file) {
    switch (op) {
        case AST_OP_DBG_LINEINI: emit_QueueLineBegin(proc, file, value); break;
        case AST_OP_DBG_LINEEND: emit_QueueLineEnd(proc, file); break;
        case AST_OP_DBG_SCOPEINI: emit_QueueScopeBegin(reinterpret_cast<const void*>(value)); break;
        case AST_OP_DBG_SCOPEEND: emit_QueueScopeEnd(reinterpret_cast<const void*>(value)); break;
        default: break;
    }
}

// ---- calls ----------------------------------------------------------------------------------------------

// Moves v out of caller-saved registers into callee-saved ones; false when
// none is free.
bool moveToSavedReg(IR_VREG* v) {
    int64_t cls = tac_ClassOf(v);
    REG_BANK* b = tac_BankOf(v);
    bool wide = tac_Is64(v) && v->vaux && isReg(v->vaux);
    bool lowSaved = emitCtx.target.IsCalleeSaved(cls, v->reg);
    bool highSaved = !wide || emitCtx.target.IsCalleeSaved(cls, v->vaux->reg);
    if (lowSaved && highSaved) return true;
    IR_VREG* o = tac_NewVreg(v->dtype, nullptr, IR_VREGTYPE_REG);
    o->reg = v->reg;
    IR_VREG* oh = nullptr;
    if (wide) {
        oh = tac_NewVreg(DTYPE_BASE_INTEGER, nullptr, IR_VREGTYPE_REG);
        oh->reg = v->vaux->reg;
        o->vaux = oh;
    }
    bool lowMoved = false, highMoved = false;
    if (!lowSaved) {
        int64_t r = emitCtx.target.PickSavedReg(cls, tac_TypeOf(v));
        if (r < 0) return false;
        v->reg = reg_AllocGivenReg(b, r, v, nullptr);
        lowMoved = true;
    }
    if (!highSaved) {
        int64_t r = emitCtx.target.PickSavedReg(0, DTYPE_BASE_INTEGER);
        if (r < 0) {
            if (lowMoved) {
                reg_FreeReg(b, v->reg);
                v->reg = o->reg;
                reg_SetRegOwner(b, v->reg, v, nullptr);
            }
            return false;
        }
        v->vaux->reg = reg_AllocGivenReg(intBank(), r, v->vaux, v);
        highMoved = true;
    }
    if (lowMoved && highMoved) {
        emit_QueueMov(v, o);
    } else if (lowMoved) {
        if (wide) {
            IR_VREG* dl = tac_NewVreg(DTYPE_BASE_INTEGER, nullptr, IR_VREGTYPE_REG);
            dl->reg = v->reg;
            IR_VREG* sl = tac_NewVreg(DTYPE_BASE_INTEGER, nullptr, IR_VREGTYPE_REG);
            sl->reg = o->reg;
            emit_QueueMov(dl, sl);
        } else {
            emit_QueueMov(v, o);
        }
    } else if (highMoved) {
        emit_QueueMov(v->vaux, oh);
    }
    if (lowMoved) reg_FreeReg(b, o->reg);
    if (highMoved) reg_FreeReg(intBank(), oh->reg);
    return true;
}

// The value in a caller-saved register leaves it: freed when it is dead,
// else moved to a callee-saved register or spilled.
void preserveValue(REG_BANK* bank, int64_t r) {
    IR_VREG* aux = nullptr;
    IR_VREG* owner = reg_RegOwner(bank, r, &aux);
    IR_VREG* v = aux ? aux : owner;
    if (!v) {
        reg_FreeReg(bank, r);
        return;
    }
    if (tac_DiesHere(v)) {
        tac_ReleaseVreg(v, true);
        if (!reg_IsRegFree(bank, r)) reg_FreeReg(bank, r);
        return;
    }
    if (bank->stackKind || !moveToSavedReg(v)) tac_SpillVreg(v, nullptr);
}

void preserveRegsForCall(IR_VREG* target) {
    REG_BANK* ib = intBank();
    int64_t kept = -1;
    if (target) {
        if (isReg(target))
            kept = target->reg;
        else if ((target->kind == IR_VREGTYPE_IDX || target->kind == IR_VREGTYPE_PTR) && isReg(target->vidx))
            kept = target->vidx->reg;
    }
    for (int64_t r = reg_FirstReg(ib); r >= 0; r = reg_NextReg(ib, r)) {
        if (reg_IsRegFree(ib, r) || r == kept) continue;
        if (emitCtx.target.IsCalleeSaved(0, r)) {
            // a 64-bit value with one half in a caller-saved register moves whole
            IR_VREG* aux = nullptr;
            IR_VREG* owner = reg_RegOwner(ib, r, &aux);
            IR_VREG* v = aux ? aux : owner;
            bool partly = v && tac_Is64(v) && v->vaux && isReg(v->vaux) &&
                          !(emitCtx.target.IsCalleeSaved(0, v->reg) && emitCtx.target.IsCalleeSaved(0, v->vaux->reg));
            if (!partly) continue;
        }
        preserveValue(ib, r);
    }
    REG_BANK* fb = fltBank();
    if (fb->stackKind) {
        for (int64_t r = reg_FirstReg(fb); r >= 0; r = reg_FirstReg(fb)) preserveValue(fb, r);
    } else {
        for (int64_t r = reg_FirstReg(fb); r >= 0; r = reg_NextReg(fb, r))
            if (!reg_IsRegFree(fb, r)) preserveValue(fb, r);
    }
}

void loadCallTarget(IR_VREG* target) {
    if (!target) return;
    tac_LoadIndexReg(target);
    if (isReg(target)) reg_GetReg(tac_BankOf(target), target, nullptr, dtype_Info(tac_TypeOf(target)).size);
}

void takeCallResult(SYMBOL* proc, IR_VREG* res) {
    if (res) {
        int64_t lo = -1, hi = -1;
        int64_t cls = tac_ClassOf(res);
        emitCtx.target.ResultRegisters(tac_TypeOf(res), cls ? DTYPE_CLASS_FLOAT : DTYPE_CLASS_INTEGER, &lo, &hi);
        REG_BANK* b = tac_BankOf(res);
        if (tac_Is64(res) && res->vaux && hi >= 0) {
            res->vaux->reg = reg_AllocGivenReg(b, hi, res->vaux, res);
            res->vaux->kind = IR_VREGTYPE_REG;
        }
        res->reg = reg_AllocGivenReg(b, lo, res, nullptr);
        res->kind = IR_VREGTYPE_REG;
        // an unused float result still in st(0) leaves the x87 stack
        if (cls == 1 && !b->stackKind && res->sse == 0 && tac_DiesHere(res)) emit_QueueDropF();
        tac_ReleaseVreg(res, false);
        return;
    }
    if (proc && dtype_Info(proc->dtype).cls == DTYPE_CLASS_FLOAT && !dtype_IsPtr(proc->dtype) &&
        proc->proc.fpretmode != SYM_FPRETMODE_SSE)
        emit_QueueDropF();
}

void evictFor(int64_t reg, IR_VREG* keep) {
    REG_BANK* ib = intBank();
    if (reg < 0 || reg_IsRegFree(ib, reg)) return;
    IR_VREG* aux = nullptr;
    IR_VREG* owner = reg_RegOwner(ib, reg, &aux);
    IR_VREG* v = aux ? aux : owner;
    if (!v || v == keep || (keep && keep->vaux == owner)) return;
    preserveValue(ib, reg);
}

}  // namespace

// A GOSUB subroutine runs with the bytes below its return address that
// keep esp 16-byte aligned where the target wants it: the GOSUB (or the
// return address an ON ... GOSUB pushes) reserves them, RETURN drops them.
int64_t tac_GosubReserve() {
    return (coreEnv.targetFlags & TARGET_FLAG_STACKALIGN16) ? 16 - coreEnv.pointerSize : 0;
}

// ---- shared -----------------------------------------------------------------------------------------------

void tac_LoadIntoReg(IR_VREG* v) {
    if (!v) return;
    REG_BANK* b = tac_BankOf(v);
    if (tac_Is64(v) && v->vaux) {
        reg_GetReg(b, v->vaux, v, 4);
        reg_GetReg(b, v, nullptr, 4);
        return;
    }
    reg_GetReg(b, v, nullptr, regSize(v));
}

void tac_LowerInstr(TAC_INSTR* i) {
    IR_VREG* s1 = tac_Src1(i);
    IR_VREG* s2 = tac_Src2(i);
    IR_VREG* r = tac_Result(i);
    if (i->op < 0 || i->op >= AST_OP_COUNT) return;
    switch (astOpInfo[i->op].cls) {
        case AST_CLASS_LOAD: return lowerLoad(i->op, s1, r);
        case AST_CLASS_ASSIGN: return lowerStore(i->op, s1, s2);
        case AST_CLASS_BOP: return lowerBinary(i->op, s1, s2, r);
        case AST_CLASS_UOP: return lowerUnary(i->op, s1, r);
        case AST_CLASS_CONV: return lowerConvert(s1, s2);
        case AST_CLASS_ADDROF: return lowerAddress(i->op, s1, r);
        case AST_CLASS_BRANCH: return lowerBranch(i->op, i->sym);
        case AST_CLASS_CALL: return tac_LowerCall(i->op, i->sym, i->count, s1, r);
        case AST_CLASS_STACK: return lowerStack(i->op, s1, s2, i->count);
        case AST_CLASS_MEM: return lowerMemory(i->op, s1, s2, i->count);
        case AST_CLASS_COMP: return lowerCompare(i->op, s1, s2, r, i->sym, i->count);
        case AST_CLASS_LIT: return lowerText(i->op, i->text);
        case AST_CLASS_DBG: return lowerDebug(i->op, i->sym, i->count, i->file);
        default: return;
    }
}

void tac_LowerCall(int64_t op, SYMBOL* proc, int64_t bytes, IR_VREG* target, IR_VREG* res) {
    switch (op) {
        case AST_OP_CALLFUNCT:
            preserveRegsForCall(nullptr);
            emit_QueueCall(proc, bytes);
            reg_ClearReserved(intBank());
            takeCallResult(proc, res);
            break;
        case AST_OP_CALLPTR:
            preserveRegsForCall(target);
            loadCallTarget(target);
            emit_QueueCallPtr(target, bytes);
            reg_ClearReserved(intBank());
            tac_ReleaseVreg(target, false);
            takeCallResult(proc, res);
            break;
        case AST_OP_JUMPPTR:
            loadCallTarget(target);
            emit_QueueJumpPtr(target);
            tac_ReleaseVreg(target, false);
            break;
        default: break;
    }
}

void tac_SpillAllRegs() {
    for (REG_BANK* bank : tacCtx.banks) {
        if (bank->stackKind) {
            for (int64_t r = reg_FirstReg(bank); r >= 0; r = reg_FirstReg(bank)) {
                IR_VREG* aux = nullptr;
                IR_VREG* owner = reg_RegOwner(bank, r, &aux);
                if (!owner) {
                    reg_FreeReg(bank, r);
                    continue;
                }
                tac_SpillVreg(owner, aux);
            }
            continue;
        }
        for (int64_t r = reg_FirstReg(bank); r >= 0; r = reg_NextReg(bank, r)) {
            if (reg_IsRegFree(bank, r)) continue;
            IR_VREG* aux = nullptr;
            IR_VREG* owner = reg_RegOwner(bank, r, &aux);
            if (owner)
                tac_SpillVreg(owner, aux);
            else
                reg_FreeReg(bank, r);
        }
    }
}

// ---- callbacks of the banks ------------------------------------------------------------------------------------

void tac_ReloadVreg(int64_t reg, IR_VREG* v, bool noLoad) {
    if (v->kind != IR_VREGTYPE_REG) {
        if (!noLoad) {
            IR_VREG* t = tac_NewVreg(v->dtype, nullptr, IR_VREGTYPE_REG);
            t->reg = reg;
            t->vaux = v->vaux;
            t->sse = v->sse;
            emit_QueueLoad(t, v);
        }
        tac_ReleaseIndexReg(v, true);
        v->kind = IR_VREGTYPE_REG;
    }
    v->reg = reg;
    if (core_GetOption(CORE_OPT_FPU) > 0 && noLoad) v->sse = 1;
}

void tac_SpillVreg(IR_VREG* v, IR_VREG* parent) {
    if (parent) v = parent;
    if (!v || v->kind != IR_VREGTYPE_REG || v->reg < 0) return;
    REG_BANK* bank = tac_BankOf(v);
    bool x87 = bank->stackKind;
    if (x87) reg_StackToTop(bank, v->reg);
    IR_VREG* t = tac_NewVreg(v->dtype, nullptr, IR_VREGTYPE_REG);
    t->reg = v->reg;
    t->sse = v->sse;
    if (v->vaux) {
        IR_VREG* th = tac_NewVreg(DTYPE_BASE_INTEGER, nullptr, IR_VREGTYPE_REG);
        th->reg = v->vaux->reg;
        t->vaux = th;
    }
    int64_t reg = v->reg;
    if (!tac_DiesHere(v)) {
        DTYPE td = v->dtype == DTYPE_BASE_POINTER ? DTYPE(DTYPE_BASE_UINTEGER) : v->dtype;
        SYMBOL* temp = sym_AddTempVarNotify(td);
        v->kind = IR_VREGTYPE_VAR;
        v->sym = temp;
        v->ofs = temp ? temp->ofs : 0;
        v->reg = -1;
        if (v->vaux) {
            v->vaux->kind = IR_VREGTYPE_VAR;
            v->vaux->ofs = v->ofs + 4;
        }
        if (core_GetOption(CORE_OPT_FPU) > 0) v->sse = 1;
        emit_QueueStore(v, t);
    } else if (x87) {
        // the value is dead but still on the x87 stack
        emit_QueueDropF();
    }
    v->reg = -1;
    if (v->vaux && t->vaux && t->vaux->reg >= 0) {
        reg_FreeReg(intBank(), t->vaux->reg);
        if (v->vaux->kind == IR_VREGTYPE_REG) v->vaux->reg = -1;
    }
    reg_FreeReg(bank, reg);
}

void tac_SwapToTop(int64_t reg) {
    IR_VREG* t = tac_NewVreg(DTYPE_BASE_DOUBLE, nullptr, IR_VREGTYPE_REG);
    t->reg = reg;
    emit_QueueFxch(t);
}
