// The two kinds of register bank behind one table of operations.
#include "backend/x86/reg.hpp"

#include <algorithm>

#include "ast/ir.hpp"
#include "core/error.hpp"

namespace {

// With no hook installed each operand counts as having no later use, so victim choice in the
// general bank falls back to the higher register number.
int64_t nextUseOf(IR_VREG* v) { return irCtx.be.RegisterNextUse ? irCtx.be.RegisterNextUse(v) : REG_NO_NEXT_USE; }

// The hook learns only whether a second operand shares the binding, not which one. An absent hook
// is skipped and the bank's own records stand alone.
void bind(int64_t reg, IR_VREG* v, IR_VREG* aux) {
    if (irCtx.be.RegisterBind) irCtx.be.RegisterBind(reg, v, aux != nullptr);
}

void spill(IR_VREG* v, IR_VREG* parent) {
    if (irCtx.be.RegisterSpill) irCtx.be.RegisterSpill(v, parent);
}

// A register is protected when either operand recorded for it is pinned. A null owner never counts
// as pinned.
bool pinnedOwner(const REG_BANK* b, int64_t r) {
    return reg_IsPinned(b, b->owner[r]) || (b->aux[r] && reg_IsPinned(b, b->aux[r]));
}

// ---- general kind ---------------------------------------------------------------

bool fits(const REG_BANK* b, int64_t r, int64_t size) {
    // The size is a single bit tested against the register's mask: a mask of 6 accepts sizes 2 and
    // 4 but refuses 1 and 8. Reserved registers fail here, which keeps them out of both the
    // free-list search and the victim choice.
    return (b->sizeMask[r] & size) != 0 && !((b->reservedMask >> r) & 1);
}

// The next use is sampled once, at this moment, and is not refreshed as lowering moves on. The
// node lists are left alone, so callers unlink the node themselves.
void genRecord(REG_BANK* b, int64_t r, IR_VREG* v, IR_VREG* aux) {
    b->freeMask &= ~(uint64_t{1} << r);
    b->owner[r] = v;
    b->aux[r] = aux;
    b->nextUse[r] = nextUseOf(v);
}

// Takes register r off the free list; false when it is not on it.
bool genUnlink(REG_BANK* b, int64_t r) {
    // Walking by the address of the link lets the head and inner nodes be removed by the same
    // assignment. The node then moves to the spare list, so a node sits on exactly one of the two
    // lists.
    for (REG_NODE** p = &b->freeList; *p; p = &(*p)->next) {
        if ((*p)->reg != r) continue;
        REG_NODE* n = *p;
        *p = n->next;
        n->next = b->spareList;
        b->spareList = n;
        return true;
    }
    return false;
}

// Each node is pushed at the head, so the free list runs from the highest number down: with 8
// registers, 7 is offered first and 0 last. Size masks and pins survive a reset.
void genReset(REG_BANK* b) {
    b->freeMask = ~uint64_t{0};
    b->reservedMask = 0;
    b->spareList = nullptr;
    b->freeList = nullptr;
    for (int64_t r = 0; r < b->count; ++r) {
        b->owner[r] = nullptr;
        b->aux[r] = nullptr;
        b->nextUse[r] = -1;
        b->nodes[r].reg = r;
        b->nodes[r].next = b->freeList;
        b->freeList = &b->nodes[r];
    }
}

// The spill victim among the registers that fit: the largest recorded next
// use, ties to the higher number; the register of the operand's own high
// half and the registers of pinned operands are left out.
int64_t genVictim(REG_BANK* b, IR_VREG* v, int64_t size) {
    int64_t keep = -1;
    if (v && v->vaux && v->vaux->kind == IR_VREGTYPE_REG) keep = v->vaux->reg;
    int64_t best = -1;
    uint64_t bestUse = 0;
    for (int64_t r = 0; r < b->count; ++r) {
        if (r == keep || !fits(b, r, size) || pinnedOwner(b, r)) continue;
        uint64_t use = static_cast<uint64_t>(b->nextUse[r]);
        // With next uses 10, 40 and 40 in registers 0 to 2, register 2 wins. An operand without a
        // later use carries REG_NO_NEXT_USE and so outranks nearer uses.
        if (best < 0 || use >= bestUse) {
            best = r;
            bestUse = use;
        }
    }
    return best;
}

// Tries the free list first and spills only when no free register fits. It does not call the bind
// hook; genGetReg adds that step.
int64_t genAllocReg(REG_BANK* b, IR_VREG* v, IR_VREG* aux, int64_t size) {
    for (REG_NODE* n = b->freeList; n; n = n->next) {
        if (!fits(b, n->reg, size)) continue;
        int64_t r = n->reg;
        genUnlink(b, r);
        genRecord(b, r, v, aux);
        return r;
    }
    int64_t r = genVictim(b, v, size);
    if (r < 0) {
        // every register that fits holds an operand of the instruction being
        // lowered: nothing can be given up without wrong code
        err_ReportEx(21, "REGPRESSURE", 0, ERR_FLAG_COMMA);
        return -1;
    }
    // The spill must come before genRecord, which overwrites the owner being saved. The hook is
    // expected to free the register, since genUnlink looks for it on the free list right after;
    // otherwise an error is reported.
    spill(b->owner[r], b->aux[r]);
    if (!genUnlink(b, r)) err_ReportEx(21, "REGPOPREG", 0, ERR_FLAG_COMMA);
    genRecord(b, r, v, aux);
    return r;
}

// An operand already in a register keeps it, and neither the size nor the recorded owner is
// checked again.
int64_t genGetReg(REG_BANK* b, IR_VREG* v, IR_VREG* aux, int64_t size) {
    if (v->reg >= 0 && v->kind == IR_VREGTYPE_REG) return v->reg;
    int64_t r = genAllocReg(b, v, aux, size);
    if (r >= 0) bind(r, v, aux);
    return r;
}

// Takes exactly the register asked for, without testing size or reservation. A register in use is
// not spilled: its owner record is simply replaced, so a value still needed has to be moved out
// beforehand.
int64_t genAllocGivenReg(REG_BANK* b, int64_t r, IR_VREG* v, IR_VREG* aux) {
    if (b->freeMask & (uint64_t{1} << r)) genUnlink(b, r);
    genRecord(b, r, v, aux);
    return r;
}

void genFreeReg(REG_BANK* b, int64_t r) {
    // Freeing twice must do nothing: pushing a node that is already on the free list would link
    // the list into a loop.
    if (r < 0 || r >= b->count || (b->freeMask & (uint64_t{1} << r))) return;
    b->freeMask |= uint64_t{1} << r;
    b->owner[r] = nullptr;
    b->aux[r] = nullptr;
    b->nextUse[r] = -1;
    // from the spare list back to the head of the free list
    REG_NODE* n = &b->nodes[r];
    for (REG_NODE** p = &b->spareList; *p; p = &(*p)->next) {
        if (*p == n) {
            *p = n->next;
            break;
        }
    }
    // The register goes to the head, so the one freed last is the first considered by the next
    // allocation.
    n->next = b->freeList;
    b->freeList = n;
}

bool genIsRegFree(REG_BANK* b, int64_t r) { return (b->freeMask >> r) & 1; }

// Also samples the next use again for the new owner. The lists are not touched, so this is meant
// for a register that is already taken.
void genSetRegOwner(REG_BANK* b, int64_t r, IR_VREG* v, IR_VREG* aux) { genRecord(b, r, v, aux); }

int64_t genFirstReg(REG_BANK*) { return 0; }

int64_t genNextReg(REG_BANK* b, int64_t r) {
    if (r < 0 || r + 1 >= b->count) return -1;
    return r + 1;
}

int64_t genPhysicalReg(REG_BANK*, int64_t r) { return r; }

// ---- stack kind -------------------------------------------------------------------

int64_t stkOnStack(const REG_BANK* b) { return b->count - b->freePositions; }

// Scans for depth 0; -1 means the stack is empty.
int64_t stkTop(const REG_BANK* b) {
    for (int64_t r = 0; r < b->count; ++r)
        if (b->position[r] == 0) return r;
    return -1;
}

void stkReset(REG_BANK* b) {
    for (int64_t r = 0; r < b->count; ++r) {
        b->position[r] = -1;
        b->owner[r] = nullptr;
        b->aux[r] = nullptr;
    }
    b->freePositions = b->count;
}

// Values deeper than the removed one move up by one, keeping depths contiguous from 0. Freeing
// depth 1 of 0, 1, 2 leaves 0 and 1.
void stkFreeReg(REG_BANK* b, int64_t r) {
    if (r < 0 || r >= b->count || b->position[r] < 0) return;
    int64_t p = b->position[r];
    b->position[r] = -1;
    b->owner[r] = nullptr;
    b->aux[r] = nullptr;
    for (int64_t i = 0; i < b->count; ++i)
        if (b->position[i] > p) --b->position[i];
    ++b->freePositions;
}

// Brings register r to the top with one exchange.
void stkToTop(REG_BANK* b, int64_t r) {
    int64_t top = stkTop(b);
    if (top < 0 || top == r) return;
    // The hook runs while the positions still describe the stack before the exchange, so it can
    // read the register's old depth.
    if (irCtx.be.RegisterSwapTop) irCtx.be.RegisterSwapTop(r);
    // Only two depths change, as with the x87 exchange. If r is at depth 2 and the top is another
    // register, that one goes to 2 and r to 0, while depth 1 stays put.
    b->position[top] = b->position[r];
    b->position[r] = 0;
}

// The value that goes to memory when the stack is full: the deepest one
// that the instruction being lowered does not read.
int64_t stkVictim(const REG_BANK* b) {
    for (int64_t depth = b->count - 1; depth >= 0; --depth)
        for (int64_t i = 0; i < b->count; ++i)
            if (b->position[i] == depth && !pinnedOwner(b, i)) return i;
    return -1;
}

// Models an x87 push: the new value takes depth 0 and the rest sink by one. A register number here
// is only a stable name for a value; its place in the stack is the separate position.
int64_t stkAllocReg(REG_BANK* b, IR_VREG* v, IR_VREG* aux, int64_t) {
    int64_t r = -1;
    for (int64_t i = 0; i < b->count; ++i) {
        if (b->position[i] < 0) {
            r = i;
            break;
        }
    }
    if (r < 0) {
        // the stack is full: a value that the instruction being lowered does
        // not read goes to memory from the top (brought there first)
        int64_t victim = stkVictim(b);
        if (victim < 0) {
            err_ReportEx(21, "REGPRESSURE", 0, ERR_FLAG_COMMA);
            return -1;
        }
        // An x87 store that pops works on st(0) alone, so the victim is exchanged to the top
        // before it is spilled.
        stkToTop(b, victim);
        spill(b->owner[victim], b->aux[victim]);
        // The spill hook may already have freed the register; if not, it is freed here so that
        // depths and the free count are right before the push below.
        if (b->position[victim] >= 0) stkFreeReg(b, victim);
        r = victim;
    }
    --b->freePositions;
    // The others must sink before r receives depth 0, or r would be counted among them and end up
    // at 1.
    for (int64_t i = 0; i < b->count; ++i)
        if (b->position[i] >= 0) ++b->position[i];
    b->position[r] = 0;
    b->owner[r] = v;
    b->aux[r] = aux;
    return r;
}

// Matches by operand address, so a copy of an operand is not found.
int64_t stkFindOwned(const REG_BANK* b, const IR_VREG* v) {
    if (stkOnStack(b) == 0) return -1;
    for (int64_t r = 0; r < b->count; ++r)
        if (b->position[r] >= 0 && b->owner[r] == v) return r;
    return -1;
}

// Looks the operand up by ownership instead of trusting its register field, and leaves it at the
// top in either case. Only a newly allocated register is bound.
int64_t stkGetReg(REG_BANK* b, IR_VREG* v, IR_VREG* aux, int64_t size) {
    int64_t r = stkFindOwned(b, v);
    if (r < 0) {
        r = stkAllocReg(b, v, aux, size);
        if (r >= 0) bind(r, v, aux);
        return r;
    }
    if (b->position[r] > 0) stkToTop(b, r);
    return r;
}

// A push can only land on the top, so the requested number is ignored. The caller must use the
// returned register, which may differ.
int64_t stkAllocGivenReg(REG_BANK* b, int64_t, IR_VREG* v, IR_VREG* aux) { return stkAllocReg(b, v, aux, 8); }

bool stkIsRegFree(REG_BANK* b, int64_t r) { return b->position[r] < 0; }

void stkSetRegOwner(REG_BANK* b, int64_t r, IR_VREG* v, IR_VREG* aux) {
    b->owner[r] = v;
    b->aux[r] = aux;
}

int64_t stkFirstReg(REG_BANK* b) { return stkTop(b); }

// Yields the current top, not r + 1: a walk advances only as the caller pops values, and ends with
// -1 once the stack is empty.
int64_t stkNextReg(REG_BANK* b, int64_t r) {
    if (r < 0 || r >= b->count) return -1;
    return stkTop(b);
}

// The result is the i of st(i). It changes with pushes, pops and exchanges, so it must be asked
// for anew after each of them.
int64_t stkPhysicalReg(REG_BANK* b, int64_t r) { return b->position[r]; }

// ---- shared ----------------------------------------------------------------------------

int64_t regCount(REG_BANK* b) { return b->count; }

// A number out of range gives null for both operands instead of reading past the arrays.
IR_VREG* regOwner(REG_BANK* b, int64_t r, IR_VREG** aux) {
    if (r < 0 || r >= b->count) {
        if (aux) *aux = nullptr;
        return nullptr;
    }
    if (aux) *aux = b->aux[r];
    return b->owner[r];
}

void syncNothing(REG_BANK*) {}

// The entries are matched to REG_BANK_OPS by position. Several slots share a signature, such as
// RegCount and FirstReg, so swapping them would still compile.
const REG_BANK_OPS kGeneralOps = {genGetReg,   genAllocReg, genAllocGivenReg, genFreeReg,     genIsRegFree,
                                  genSetRegOwner, regCount, genFirstReg,     genNextReg,     regOwner,
                                  genPhysicalReg, genReset, syncNothing};
const REG_BANK_OPS kStackOps = {stkGetReg,   stkAllocReg, stkAllocGivenReg, stkFreeReg,     stkIsRegFree,
                                stkSetRegOwner, regCount, stkFirstReg,     stkNextReg,     regOwner,
                                stkPhysicalReg, stkReset, syncNothing};

}  // namespace

// The count is capped at REG_BANK_MAX, the size of the arrays. A general bank built without size
// masks has registers that fit no operand, and the stack kind ignores the masks.
REG_BANK_PTR reg_NewClass(int64_t classId, int64_t count, const int64_t* sizeMasks, bool stackKind) {
    auto bank = std::make_unique<REG_BANK>();
    bank->classId = classId;
    bank->stackKind = stackKind;
    bank->count = std::min<int64_t>(count, REG_BANK_MAX);
    bank->ops = stackKind ? &kStackOps : &kGeneralOps;
    if (!stackKind)
        for (int64_t r = 0; r < bank->count; ++r) bank->sizeMask[r] = sizeMasks ? sizeMasks[r] : 0;
    reg_ResetClass(bank.get());
    return bank;
}

// Bits above the register count stay set in both kinds. With only registers 0 and 1 on the stack,
// just the two lowest bits are clear.
uint64_t reg_FreeMask(const REG_BANK* bank) {
    if (!bank->stackKind) return bank->freeMask;
    uint64_t mask = ~uint64_t{0};
    for (int64_t r = 0; r < bank->count; ++r)
        if (bank->position[r] >= 0) mask &= ~(uint64_t{1} << r);
    return mask;
}

void reg_StackToTop(REG_BANK* bank, int64_t reg) {
    if (bank->stackKind && reg >= 0 && reg < bank->count && bank->position[reg] > 0) stkToTop(bank, reg);
}

int64_t reg_StackDepth(const REG_BANK* bank) { return bank->stackKind ? stkOnStack(bank) : 0; }

void reg_StackReserve(REG_BANK* bank, int64_t n) {
    if (!bank->stackKind) return;
    // With 8 registers, 7 values and n = 2, 9 exceeds 8 and one value is spilled. Each pass
    // removes a value, so the loop ends either with enough room or with no victim left.
    while (stkOnStack(bank) + n > bank->count) {
        int64_t victim = stkVictim(bank);
        if (victim < 0) {
            err_ReportEx(21, "REGPRESSURE", 0, ERR_FLAG_COMMA);
            return;
        }
        stkToTop(bank, victim);
        spill(bank->owner[victim], bank->aux[victim]);
        if (bank->position[victim] >= 0) stkFreeReg(bank, victim);
    }
}

// Reserving does not mark the register as taken: it stays in the free mask and can still be
// claimed by number through AllocGivenReg.
void reg_Reserve(REG_BANK* bank, int64_t reg) {
    if (reg >= 0 && reg < REG_BANK_MAX) bank->reservedMask |= uint64_t{1} << reg;
}

void reg_ClearReserved(REG_BANK* bank) { bank->reservedMask = 0; }

void reg_Pin(REG_BANK* bank, IR_VREG* v) {
    // Pinning the same operand again uses no second entry.
    if (!v || reg_IsPinned(bank, v)) return;
    if (bank->pinnedCount < static_cast<int64_t>(std::size(bank->pinned))) bank->pinned[bank->pinnedCount++] = v;
}

void reg_ClearPins(REG_BANK* bank) { bank->pinnedCount = 0; }

bool reg_IsPinned(const REG_BANK* bank, const IR_VREG* v) {
    if (!v) return false;
    for (int64_t i = 0; i < bank->pinnedCount; ++i)
        if (bank->pinned[i] == v) return true;
    return false;
}
