// Register allocation on the fly: a table maps the sixteen general registers
// to the vregs they hold, values are freed by the register-use scan when a
// line reads them, and a full table spills a register into the vreg's frame
// slot. A vreg keeps its slot for the whole procedure, so every path that
// spills it stores it in the same place.
#include <bit>

#include "backend/x86_64/g64_private.hpp"

// The first free entry wins, so the tail is reached only under pressure. g64_EmitProcEnd saves a
// callee-saved register only if it was used, so a small body that stays in the leading,
// caller-saved entries needs no saves.
const int64_t g64AllocOrder[13] = {KREG_R11, KREG_R10, KREG_R8,  KREG_R9,  KREG_RDX, KREG_RCX, KREG_R12,
                                   KREG_R13, KREG_R14, KREG_R15, KREG_RBX, KREG_RDI, KREG_RSI};

namespace {

constexpr int64_t kOrderCount = 13;
constexpr int64_t kTempBase = int64_t{1} << 40;   // far above the tree layer's vreg numbers

uint32_t bit(int64_t r) { return uint32_t{1} << r; }

// Overwrites the table entry without looking at it: the caller has already freed or spilled the
// register. New contents end whatever was tracked about it.
void take(int64_t r, int64_t vreg) {
    g64Ctx.regs[r] = vreg;
    g64_MarkUsed(r);
    if (r == g64Ctx.trackedReg) {
        g64Ctx.trackedReg = -1;
        g64Ctx.trackedVreg = -1;
    }
}

// The slot is made at the first spill and is 8 bytes whatever the value's width. With frameSize 20
// the new slot is at -32: (20 + 8 + 7) & ~7.
int64_t slotOf(int64_t vreg) {
    auto found = g64Ctx.slots.find(vreg);
    if (found != g64Ctx.slots.end()) return found->second;
    int64_t ofs = g64_NewFrameSlot(8, 8);
    g64Ctx.slots.emplace(vreg, ofs);
    return ofs;
}

}  // namespace

// No G64_PINS may be alive across this call, since its destructor subtracts from the counts zeroed
// here.
void g64_ResetRegisters() {
    for (int64_t r = 0; r < G64_GPR_COUNT; ++r) {
        g64Ctx.regs[r] = G64_REG_FREE;
        g64Ctx.pins[r] = 0;
    }
    // rax is every emitter's scratch register: it is not in the order
    g64Ctx.regs[KREG_RAX] = G64_REG_RESERVED;
    g64Ctx.regs[KREG_RBP] = G64_REG_RESERVED;
    g64Ctx.regs[KREG_RSP] = G64_REG_RESERVED;
    // Slots are offsets into one procedure's frame; a leftover entry would send a reload to a
    // place the new frame uses otherwise.
    g64Ctx.slots.clear();
    g64Ctx.trackedReg = -1;
    g64Ctx.trackedVreg = -1;
    g64Ctx.flagVreg = -1;
    g64Ctx.xmmVreg = -1;
    g64Ctx.knownAddr.clear();
}

// The bit stays set after the register is freed, because the caller's value in it is already gone
// and must still be restored.
void g64_MarkUsed(int64_t reg) {
    if (reg >= 0 && reg < G64_GPR_COUNT) g64Ctx.usedRegs |= bit(reg);
}

int64_t g64_NewTempVreg() { return kTempBase + ++g64Ctx.tempCounter; }

// May write a store before returning, so call it before writing the instruction that uses the
// register. Registers that instruction already relies on must be pinned or in avoid.
int64_t g64_AllocRegister(int64_t vreg, uint32_t avoid) {
    for (int64_t r : g64AllocOrder) {
        if (g64Ctx.regs[r] == G64_REG_FREE && g64Ctx.pins[r] == 0 && !(avoid & bit(r))) {
            take(r, vreg);
            return r;
        }
    }
    // none free: a value goes to its slot, round robin over the order
    for (int64_t k = 0; k < kOrderCount; ++k) {
        // The position persists between calls, so successive spills hit different registers. It
        // steps first: after 12 comes 0, which is r11.
        g64Ctx.victim = (g64Ctx.victim + 1) % kOrderCount;
        int64_t r = g64AllocOrder[g64Ctx.victim];
        if (g64Ctx.regs[r] >= 0 && g64Ctx.pins[r] == 0 && !(avoid & bit(r))) {
            g64_SpillRegister(r);
            take(r, vreg);
            return r;
        }
    }
    g64_InternalError("no register left to spill for virtual register=" + g64_Dec(vreg));
    return KREG_XXX;
}

// May write a flush, a lea or a reload, and any of these can spill another register. A reloaded
// vreg keeps its slot entry, so its next spill stores to the same offset.
int64_t g64_RegisterOfVreg(int64_t vreg) {
    if (vreg == g64Ctx.xmmVreg) g64_FlushXmm();
    for (int64_t r = 0; r < G64_GPR_COUNT; ++r)
        if (g64Ctx.regs[r] == vreg) return r;
    auto known = g64Ctx.knownAddr.find(vreg);
    if (known != g64Ctx.knownAddr.end()) {
        // the address itself is needed now
        const std::string text = g64_SymMem(known->second.sym, known->second.ofs);
        // The text is built before this because erasing invalidates the iterator. From here the
        // address lives in a register and spills like any other value.
        g64Ctx.knownAddr.erase(known);
        int64_t r = g64_AllocRegister(vreg);
        g64_WriteParts({"lea ", g64_RegName(r, 8), ", ", text}, G64_WRITE_RAW);
        return r;
    }
    auto found = g64Ctx.slots.find(vreg);
    if (found != g64Ctx.slots.end()) {
        int64_t r = g64_AllocRegister(vreg);
        g64_WriteParts({"mov ", g64_RegName(r, 8), ", QWORD PTR ", g64_Dec(found->second), "[rbp]"}, G64_WRITE_RAW);
        return r;
    }
    g64_InternalError("virtual register=" + g64_Dec(vreg) + " no real register corresponding, using KREG_XXX");
    return KREG_XXX;
}

// Looks in the same places as g64_RegisterOfVreg but writes no code and moves nothing.
bool g64_VregKnown(int64_t vreg) {
    if (vreg == g64Ctx.xmmVreg || g64Ctx.knownAddr.count(vreg)) return true;
    for (int64_t r = 0; r < G64_GPR_COUNT; ++r)
        if (g64Ctx.regs[r] == vreg) return true;
    return g64Ctx.slots.count(vreg) != 0;
}

void g64_SpillRegister(int64_t reg) {
    int64_t vreg = g64Ctx.regs[reg];
    if (vreg < 0) return;
    int64_t ofs = slotOf(vreg);
    g64_WriteParts({"mov QWORD PTR ", g64_Dec(ofs), "[rbp], ", g64_RegName(reg, 8)}, G64_WRITE_RAW);
    g64Ctx.regs[reg] = G64_REG_FREE;
}

void g64_SpillAll() { g64_SpillMask(~uint32_t{0}); }

void g64_SpillMask(uint32_t mask) {
    // Must come first: the flushed value lands in a general register, which the loop can then
    // store if the mask includes it.
    g64_FlushXmm();
    for (int64_t r = 1; r < G64_GPR_COUNT; ++r)
        if ((mask & bit(r)) && g64Ctx.regs[r] >= 0) g64_SpillRegister(r);
}

// Prefers a register move to a store in the frame. Afterwards reg is marked free, so the caller
// must claim it before allocating again.
void g64_EvictRegister(int64_t reg, uint32_t avoid) {
    int64_t vreg = g64Ctx.regs[reg];
    if (vreg < 0) return;
    for (int64_t r : g64AllocOrder) {
        if (r == reg || g64Ctx.regs[r] != G64_REG_FREE || g64Ctx.pins[r] != 0 || (avoid & bit(r))) continue;
        g64_WriteParts({"mov ", g64_RegName(r, 8), ", ", g64_RegName(reg, 8)}, G64_WRITE_RAW);
        g64Ctx.regs[reg] = G64_REG_FREE;
        take(r, vreg);
        return;
    }
    g64_SpillRegister(reg);
}

void g64_FlushXmm() {
    const int64_t vreg = g64Ctx.xmmVreg;
    if (vreg < 0) return;
    g64Ctx.xmmVreg = -1;
    const int64_t r = g64_AllocRegister(vreg);
    // movd clears the upper half of the 64-bit register, so a later 8-byte spill stores the 4-byte
    // value with zeros above it.
    g64_WriteLine(g64Ctx.xmmBytes == 4 ? std::string("movd ") + g64_RegName(r, 4) + ", xmm0"
                                       : std::string("movq ") + g64_RegName(r, 8) + ", xmm0",
                  G64_WRITE_RAW);
}

// Only one value can wait in xmm0; an earlier one must be flushed or taken first.
void g64_SetXmmResult(int64_t vreg, int64_t bytes) {
    if (g64Ctx.xmmVreg >= 0) g64_InternalError("a value waits in xmm0 already");
    g64Ctx.xmmVreg = vreg;
    g64Ctx.xmmBytes = bytes;
}

// Without the sign test, a vreg of -1 would match the marker for an empty xmm0.
bool g64_XmmHolds(int64_t vreg) { return vreg >= 0 && vreg == g64Ctx.xmmVreg; }

// Forgets the value without saving it, so the caller must use xmm0 itself.
void g64_TakeXmm() { g64Ctx.xmmVreg = -1; }

// Writes no code: the address stays symbolic until a memory operand absorbs it or a register is
// asked for.
void g64_SetKnownAddress(int64_t vreg, SYMBOL* sym, int64_t ofs) { g64Ctx.knownAddr[vreg] = {sym, ofs}; }

// Returns an empty string when the address is not known. Success consumes the entry, so the vreg
// cannot be looked up as an address again; a known offset 8 with extra 4 gives sym at 12.
std::string g64_TakeKnownAddress(int64_t vreg, int64_t extra) {
    auto known = g64Ctx.knownAddr.find(vreg);
    if (known == g64Ctx.knownAddr.end()) return {};
    const std::string text = g64_SymMem(known->second.sym, known->second.ofs + extra);
    g64Ctx.knownAddr.erase(known);
    return text;
}

bool g64_IsKnownAddress(int64_t vreg) { return g64Ctx.knownAddr.count(vreg) != 0; }

// Writes no stores, so values not yet spilled are lost; g64_EmitLabel spills first when the path
// is reachable. Slots survive, which lets later code reload them.
void g64_FreeAllRegisters() {
    g64Ctx.xmmVreg = -1;
    for (int64_t r = 1; r < G64_GPR_COUNT; ++r)
        if (g64Ctx.regs[r] >= 0 || g64Ctx.regs[r] == G64_REG_LOCKED) g64Ctx.regs[r] = G64_REG_FREE;
    g64Ctx.trackedReg = -1;
    g64Ctx.trackedVreg = -1;
}

// Counts only registers holding a vreg; locked ones are left out.
uint32_t g64_BusyMask() {
    uint32_t m = 0;
    for (int64_t r = 0; r < G64_GPR_COUNT; ++r)
        if (g64Ctx.regs[r] >= 0) m |= bit(r);
    return m;
}

void G64_PINS::pin(int64_t reg) {
    if (reg < 0 || reg >= G64_GPR_COUNT) return;
    ++g64Ctx.pins[reg];
    // times is set on the first pin of a register, so held decides which entries are meaningful.
    // Pinning one register twice needs two releases, which the destructor makes together.
    if (!(held & bit(reg))) {
        held |= bit(reg);
        times[reg] = 0;
    }
    ++times[reg];
}

G64_PINS::~G64_PINS() {
    // h & (h - 1) drops the lowest set bit: 1010 gives register 1, then 1000 gives register 3.
    // Subtracting this object's own count leaves pins held by others in place.
    for (uint32_t h = held; h != 0; h &= h - 1) {
        const int r = std::countr_zero(h);
        g64Ctx.pins[r] -= times[r];
    }
}
