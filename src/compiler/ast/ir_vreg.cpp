// The operand pools, operand constructors and argument queue shared by the
// C, LLVM and 64-bit generators.
#include "ast/ir.hpp"

// Supplies the generators with operand records and a last-in, first-out queue of pending
// arguments, both held in one shared global. The operand constructors all go through ir_NewVreg,
// which sets the common fields, and then fill in what their kind needs. Creating an operand or
// pushing an argument starts the pools if nothing has yet; the other functions do nothing or
// report empty while they are stopped.
IR_POOLS irPools;

namespace {

constexpr size_t kVregsPerChunk = 6144;
constexpr size_t kArgsPerChunk = 32;

}  // namespace

void ir_VregPoolInit() {
    // A repeated start ends the old pools first, so their lists are not overwritten while still in
    // use.
    if (irPools.started) ir_VregPoolEnd();
    irPools.nextReg = 0;
    ilist_Init(&irPools.vregs, kVregsPerChunk, sizeof(IR_VREG));
    list_Init(&irPools.args, kArgsPerChunk, sizeof(IR_PENDINGARG), LIST_FLAG_FREE | LIST_FLAG_LINK);
    irPools.started = true;
}

void ir_VregPoolEnd() {
    if (!irPools.started) return;
    ilist_End(&irPools.vregs);
    list_End(&irPools.args);
    // Clears started as well, so a second end returns at once and the next operand starts new
    // pools.
    irPools = IR_POOLS{};
}

void ir_ResetRegNumbers() { irPools.nextReg = 0; }

// Resets the operands alone: pending arguments and the register counter carry on.
void ir_VregPoolReset() {
    if (irPools.started) ilist_Reset(&irPools.vregs);
}

IR_VREG* ir_NewVreg(DTYPE dtype, SYMBOL* subtype, int64_t kind) {
    // a generator that takes operands before its Create made the pools
    if (!irPools.started) ir_VregPoolInit();
    // items come zeroed from the pool
    auto* v = static_cast<IR_VREG*>(ilist_NewItem(&irPools.vregs));
    v->kind = kind;
    v->dtype = dtype;
    v->subtype = subtype;
    // Zero is a real register number, so the zeroed item needs -1 to mean none.
    v->reg = -1;
    return v;
}

void ir_RetypeVreg(IR_VREG* v, DTYPE dtype, SYMBOL* subtype) {
    if (!v) return;
    v->dtype = dtype;
    v->subtype = subtype;
}

IR_VREG* ir_NewRegVreg(DTYPE dtype, SYMBOL* subtype) {
    IR_VREG* v = ir_NewVreg(dtype, subtype, IR_VREGTYPE_REG);
    v->reg = irPools.nextReg++;
    return v;
}

IR_VREG* ir_NewImmVreg(DTYPE dtype, SYMBOL* subtype, int64_t value) {
    IR_VREG* v = ir_NewVreg(dtype, subtype, IR_VREGTYPE_IMM);
    v->value.i = value;
    return v;
}

IR_VREG* ir_NewFloatImmVreg(DTYPE dtype, SYMBOL* subtype, double value) {
    IR_VREG* v = ir_NewVreg(dtype, subtype, IR_VREGTYPE_IMM);
    // The kind is the same as for an integer immediate, so it does not tell which member of value
    // was set.
    v->value.f = value;
    return v;
}

IR_VREG* ir_NewVarVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs) {
    IR_VREG* v = ir_NewVreg(dtype, subtype, IR_VREGTYPE_VAR);
    v->sym = sym;
    v->ofs = ofs;
    return v;
}

// The unnamed number is dropped and never reaches the operand.
IR_VREG* ir_NewIdxVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs, int64_t, IR_VREG* index) {
    IR_VREG* v = ir_NewVreg(dtype, subtype, IR_VREGTYPE_IDX);
    v->sym = sym;
    v->ofs = ofs;
    v->vidx = index;
    return v;
}

IR_VREG* ir_NewPtrVreg(DTYPE dtype, SYMBOL* subtype, int64_t ofs, IR_VREG* base) {
    IR_VREG* v = ir_NewVreg(dtype, subtype, IR_VREGTYPE_PTR);
    v->ofs = ofs;
    v->vidx = base;
    return v;
}

IR_VREG* ir_NewOfsVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs) {
    IR_VREG* v = ir_NewVreg(dtype, subtype, IR_VREGTYPE_OFS);
    v->sym = sym;
    v->ofs = ofs;
    return v;
}

void ir_PushArg(SYMBOL* param, IR_VREG* arg, int64_t, int64_t level, IR_VREG*) {
    if (!irPools.started) ir_VregPoolInit();
    auto* a = static_cast<IR_PENDINGARG*>(list_NewNode(&irPools.args));
    a->param = param;
    a->vr = arg;
    a->level = level;
}

// Looks at the last argument alone: after pushes at levels 1 and 2, asking for level 1 fails until
// the level 2 one is popped. On failure out is left untouched.
bool ir_PopArg(int64_t level, IR_PENDINGARG* out) {
    if (!irPools.started) return false;
    auto* a = static_cast<IR_PENDINGARG*>(list_Tail(&irPools.args));
    if (!a || a->level != level) return false;
    *out = *a;
    list_DeleteNode(&irPools.args, a);
    return true;
}

int64_t ir_PendingArgCount() {
    if (!irPools.started) return 0;
    int64_t n = 0;
    for (void* a = list_Head(&irPools.args); a; a = list_Next(a)) ++n;
    return n;
}
