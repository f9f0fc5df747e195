// Block clear and copy. The blocks are given by address: a register or an
// immediate holding it, the place (variable, element, memory through a
// pointer) that holds it, or a symbol whose storage is the block. Every
// register a loop needs is taken before its first jump; the loops count in
// rax or in a temporary, never in a register that may hold a value.
#include "backend/x86_64/g64_private.hpp"
#include "symbols/symbols.hpp"

namespace {

// The block's address in a register that the caller may advance.
int64_t addressInRegister(IR_VREG* v, G64_PINS& pins) {
    // The value's own register is handed out, not a copy. The loops advance it, so afterwards it
    // no longer holds the address and the caller has to release it.
    if (v->kind == IR_VREGTYPE_REG) {
        int64_t r = g64_RegisterOfVreg(v->reg);
        pins.pin(r);
        return r;
    }
    G64_OPND o = g64_OperandNow(v, 8, pins);
    int64_t t = g64_AllocRegister(g64_NewTempVreg());
    pins.pin(t);
    const std::string t64 = g64_RegName(t, 8);
    switch (v->kind) {
        // A symbol's storage is the block itself, so its address is computed. In the default case
        // the place holds the address, which is loaded from it.
        case IR_VREGTYPE_OFS: g64_WriteParts({"lea ", t64, ", ", o.text}, G64_WRITE_RAW); break;
        case IR_VREGTYPE_IMM: g64_WriteParts({"mov ", t64, ", ", o.text}, G64_WRITE_RAW); break;
        default: g64_WriteParts({"mov ", t64, ", QWORD PTR ", o.text}); break;
    }
    return t;
}

// A small block at a known address (a variable's own storage), cleared or
// copied by name without an address register: the place of byte "at".
struct KnownBlock {
    SYMBOL* sym = nullptr;
    int64_t ofs = 0;
    std::string at(int64_t a) const { return g64_SymMem(sym, ofs + a); }
};

bool knownBlock(IR_VREG* v, KnownBlock& b) {
    if (v->kind != IR_VREGTYPE_REG || !g64_IsKnownAddress(v->reg)) return false;
    // The entry is used without a test for a missing one, relying on g64_IsKnownAddress to be true
    // only for registers in this map.
    auto found = g64Ctx.knownAddr.find(v->reg);
    b.sym = found->second.sym;
    b.ofs = found->second.ofs;
    return true;
}

// The pieces of a block of "bytes": 8, 4, 2 and 1 bytes wide.
template <class F>
void eachPiece(int64_t bytes, F f) {
    // Widest pieces come first and each smaller size is used at most once: 15 bytes become 8 at 0,
    // 4 at 8, 2 at 12 and 1 at 14. A count of zero or less calls f not at all.
    int64_t at = 0;
    for (; at + 8 <= bytes; at += 8) f(at, 8);
    for (int64_t size : {4, 2, 1}) {
        if (bytes - at >= size) {
            f(at, size);
            at += size;
        }
    }
}

// Blocks this small are written piece by piece, larger ones in a loop.
constexpr int64_t kUnrolledBytes = 64;

// Lines written RAW are not scanned, so registers they use are freed by hand here. An entry below
// zero holds no value and is left unchanged.
void release(int64_t reg) {
    if (reg >= 0 && reg < G64_GPR_COUNT && g64Ctx.regs[reg] >= 0) g64Ctx.regs[reg] = G64_REG_FREE;
}

// Destroys rax, and for 64 bytes or more the base register too. The base must therefore not be
// rax.
void clearConst(int64_t bytes, int64_t base) {
    const std::string b = g64_RegName(base, 8);
    const int64_t q = bytes / 8;
    int64_t at = 0;
    // The loop leaves the base just past the last full word, so the rest starts at offset 0. For
    // 70 bytes, 8 rounds clear 64, then 4 bytes are cleared at 0 and 2 at 4 from the advanced
    // base.
    if (q >= 8) {
        const std::string loop = sym_NewLabelName();
        g64_WriteParts({"mov rax, ", g64_Dec(q)}, G64_WRITE_RAW);
        g64_WriteParts({loop, ":"}, G64_WRITE_RAW);
        g64_WriteParts({"mov QWORD PTR [", b, "], 0"}, G64_WRITE_RAW);
        g64_WriteParts({"add ", b, ", 8"}, G64_WRITE_RAW);
        // The dec comes last because jnz reads its zero flag, which the add would overwrite.
        g64_WriteLine("dec rax", G64_WRITE_RAW);
        g64_WriteParts({"jnz ", loop}, G64_WRITE_RAW);
    } else {
        for (int64_t i = 0; i < q; ++i)
            g64_WriteParts({"mov QWORD PTR ", g64_Dec(8 * i), "[", b, "], 0"}, G64_WRITE_RAW);
        // Here the base has not moved, so the rest starts after the words. For 23 bytes that is 4
        // at 16, 2 at 20 and 1 at 22.
        at = 8 * q;
    }
    int64_t left = bytes % 8;
    for (int64_t size : {4, 2, 1}) {
        if (left >= size) {
            g64_WriteParts({"mov ", g64_SizePrefix(size), g64_Dec(at), "[", b, "], 0"}, G64_WRITE_RAW);
            at += size;
            left -= size;
        }
    }
}

}  // namespace

// Every piece travels through rax, so neither address may be in rax. From 64 bytes on, both
// address registers are advanced and no longer hold the start of their blocks.
void g64_EmitMemCopyRegs(int64_t bytes, int64_t srcReg, int64_t dstReg) {
    const std::string s = g64_RegName(srcReg, 8);
    const std::string d = g64_RegName(dstReg, 8);
    const int64_t q = bytes / 8;
    int64_t at = 0;
    if (q >= 8) {
        G64_PINS pins;
        // The loop count cannot be kept in rax as it is when clearing, because rax carries the
        // data.
        int64_t k = g64_AllocRegister(g64_NewTempVreg());
        pins.pin(k);
        const std::string k64 = g64_RegName(k, 8);
        const std::string loop = sym_NewLabelName();
        g64_WriteParts({"mov ", k64, ", ", g64_Dec(q)}, G64_WRITE_RAW);
        g64_WriteParts({loop, ":"}, G64_WRITE_RAW);
        g64_WriteParts({"mov rax, QWORD PTR [", s, "]"}, G64_WRITE_RAW);
        g64_WriteParts({"mov QWORD PTR [", d, "], rax"}, G64_WRITE_RAW);
        g64_WriteParts({"add ", s, ", 8"}, G64_WRITE_RAW);
        g64_WriteParts({"add ", d, ", 8"}, G64_WRITE_RAW);
        g64_WriteParts({"dec ", k64}, G64_WRITE_RAW);
        g64_WriteParts({"jnz ", loop}, G64_WRITE_RAW);
        release(k);
    } else {
        for (int64_t i = 0; i < q; ++i) {
            g64_WriteParts({"mov rax, QWORD PTR ", g64_Dec(8 * i), "[", s, "]"}, G64_WRITE_RAW);
            g64_WriteParts({"mov QWORD PTR ", g64_Dec(8 * i), "[", d, "], rax"}, G64_WRITE_RAW);
        }
        // As in clearConst, the rest is addressed from the unmoved registers here and from the
        // advanced ones after a loop, where at is still 0.
        at = 8 * q;
    }
    int64_t left = bytes % 8;
    for (int64_t size : {4, 2, 1}) {
        if (left >= size) {
            const std::string acc = g64_RegName(KREG_RAX, size);
            g64_WriteParts({"mov ", acc, ", ", g64_SizePrefix(size), g64_Dec(at), "[", s, "]"}, G64_WRITE_RAW);
            g64_WriteParts({"mov ", g64_SizePrefix(size), g64_Dec(at), "[", d, "], ", acc}, G64_WRITE_RAW);
            at += size;
            left -= size;
        }
    }
}

// Both operands must be present, or nothing is written. For a clear the length comes from src and
// bytes is ignored; for a copy src is the source address and bytes the length.
void g64_EmitMem(int64_t op, IR_VREG* dst, IR_VREG* src, int64_t bytes) {
    g64_OpBegin();
    if (!dst || !src) return;
    if (op == AST_OP_MEMCLEAR) {
        G64_PINS pins;
        if (src->kind == IR_VREGTYPE_IMM) {
            if (src->value.i <= 0) {
                // the address operand is read all the same
                int64_t base = addressInRegister(dst, pins);
                release(base);
                return;
            }
            KnownBlock kb;
            // The size is tested first because it is cheap and rules out the loop case. Below 64
            // bytes each piece is addressed from the symbol, and no register is needed.
            if (src->value.i < kUnrolledBytes && knownBlock(dst, kb)) {
                eachPiece(src->value.i, [&](int64_t at, int64_t size) {
                    g64_WriteParts({"mov ", g64_SizePrefix(size), kb.at(at), ", 0"}, G64_WRITE_RAW);
                });
                // The pieces name the symbol directly and never read the address value, so it is
                // marked as taken afterwards.
                g64_TakeKnownAddress(dst->reg, 0);
                return;
            }
            int64_t base = addressInRegister(dst, pins);
            clearConst(src->value.i, base);
            release(base);
            return;
        }
        // a count known only at run time: counted in rax, byte by byte
        int64_t cb = g64_TypeBytes(src->dtype);
        // A type without a size of its own is counted as 8 bytes wide.
        if (cb == 0) cb = 8;
        int64_t count = g64_LoadToRegister(src, cb, pins);
        int64_t base = addressInRegister(dst, pins);
        const std::string b = g64_RegName(base, 8);
        const std::string done = sym_NewLabelName();
        const std::string loop = sym_NewLabelName();
        // A signed 32-bit count is sign-extended so that a negative one stays negative in rax and
        // the test below skips the loop. An unsigned one is moved to eax, which clears the upper
        // half.
        if (cb == 4 && g64_IsSignedType(src->dtype)) g64_WriteParts({"movsxd rax, ", g64_RegName(count, 4)});
        else if (cb == 4) g64_WriteParts({"mov eax, ", g64_RegName(count, 4)});
        else if (cb < 4) g64_WriteParts({"movzx eax, ", g64_RegName(count, cb)});
        else g64_WriteParts({"mov rax, ", g64_RegName(count, 8)});
        g64_WriteLine("test rax, rax", G64_WRITE_RAW);
        // The loop tests its count at the bottom, so a zero count would wrap around and run on far
        // past the block. Negative counts leave here as well.
        g64_WriteParts({"jle ", done}, G64_WRITE_RAW);
        g64_WriteParts({loop, ":"}, G64_WRITE_RAW);
        g64_WriteParts({"mov BYTE PTR [", b, "], 0"}, G64_WRITE_RAW);
        g64_WriteParts({"inc ", b}, G64_WRITE_RAW);
        g64_WriteLine("dec rax", G64_WRITE_RAW);
        g64_WriteParts({"jnz ", loop}, G64_WRITE_RAW);
        g64_WriteParts({done, ":"}, G64_WRITE_RAW);
        release(base);
        return;
    }
    if (op != AST_OP_MEMMOVE) return;
    G64_PINS pins;
    KnownBlock ks, kd;
    // Both blocks must be known, and neither address is consumed until the copy is written. If
    // only one is known, both go through registers below.
    if (bytes > 0 && bytes < kUnrolledBytes && knownBlock(src, ks) && knownBlock(dst, kd)) {
        eachPiece(bytes, [&](int64_t at, int64_t size) {
            const std::string acc = g64_RegName(KREG_RAX, size);
            const std::string p = g64_SizePrefix(size);
            g64_WriteParts({"mov ", acc, ", ", p, ks.at(at)}, G64_WRITE_RAW);
            g64_WriteParts({"mov ", p, kd.at(at), ", ", acc}, G64_WRITE_RAW);
        });
        g64_TakeKnownAddress(src->reg, 0);
        g64_TakeKnownAddress(dst->reg, 0);
        return;
    }
    // The addresses are loaded and released even when there is nothing to copy, so that the values
    // holding them are used up.
    int64_t s = addressInRegister(src, pins);
    int64_t d = addressInRegister(dst, pins);
    if (bytes > 0) g64_EmitMemCopyRegs(bytes, s, d);
    release(s);
    release(d);
}

// ---- records ----------------------------------------------------------------------------

std::string G64_RECMEM::at(int64_t k) const {
    // A negative number brings its own minus sign, so only a positive one needs the plus: offsets
    // 8, 0 and -8 give "x[rip+8]", "x[rip]" and "x[rip-8]". The register form puts the number in
    // front, as in "8[rbx]".
    const int64_t d = disp + k;
    if (!name.empty()) return name + "[rip" + (d > 0 ? "+" + g64_Dec(d) : d < 0 ? g64_Dec(d) : std::string()) + "]";
    return g64_Dec(d) + "[" + base + "]";
}

namespace {

bool parseInt(const std::string& t, int64_t& out) {
    // No text means no displacement, which lets "[rbx]" and "x[rip]" be read as offset 0.
    if (t.empty()) {
        out = 0;
        return true;
    }
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return false;
    for (size_t j = i; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9') return false;
    out = std::stoll(t);
    return true;
}

// "N[reg]" and "name[rip+N]" forms of a memory text.
bool parsePlace(const std::string& text, G64_RECMEM& m) {
    const size_t open = text.find('[');
    if (open == std::string::npos || text.back() != ']') return false;
    const std::string head = text.substr(0, open);
    const std::string inner = text.substr(open + 1, text.size() - open - 2);
    // This form is handled first, since g64_RegisterOfName does not accept rip and the text would
    // be refused below.
    if (inner.compare(0, 3, "rip") == 0) {
        int64_t d = 0;
        if (head.empty() || !parseInt(inner.substr(3), d)) return false;
        m.name = head;
        m.disp = d;
        return true;
    }
    int64_t d = 0;
    if (g64_RegisterOfName(inner.c_str(), inner.size()) < 0 || !parseInt(head, d)) return false;
    m.base = inner;
    m.disp = d;
    return true;
}

}  // namespace

// Gives a form in which any byte of the record is reached by changing one number. The register
// addrReg is written only when the text does not split that way, but the caller must have it free
// in every case.
G64_RECMEM g64_RecordMem(IR_VREG* v, int64_t addrReg, G64_PINS& pins) {
    G64_RECMEM m;
    std::string text;
    if (v->kind == IR_VREGTYPE_REG) {
        if (g64_IsKnownAddress(v->reg)) {
            text = g64_TakeKnownAddress(v->reg, 0);
        } else {
            int64_t r = g64_RegisterOfVreg(v->reg);
            pins.pin(r);
            // The register's value is the address of the record, so it becomes the base with
            // displacement 0.
            m.base = g64_RegName(r, 8);
            return m;
        }
    } else {
        text = g64_OperandNow(v, 8, pins).text;
    }
    if (parsePlace(text, m)) return m;
    m = G64_RECMEM{};
    // An address with an index or scale is computed once, and the pieces then use plain offsets
    // from addrReg.
    g64_WriteParts({"lea ", g64_RegName(addrReg, 8), ", ", text});
    m.base = g64_RegName(addrReg, 8);
    return m;
}

// Always unrolled, whatever the size, and the address registers are not moved. Pieces pass through
// rax, so neither place may be based on it. A 12-byte record takes 8 bytes at 0 and 4 at 8.
void g64_CopyRecordBytes(const G64_RECMEM& dst, const G64_RECMEM& src, int64_t bytes) {
    eachPiece(bytes, [&](int64_t at, int64_t size) {
        const std::string acc = g64_RegName(KREG_RAX, size);
        const std::string p = g64_SizePrefix(size);
        g64_WriteParts({"mov ", acc, ", ", p, src.at(at)}, G64_WRITE_RAW);
        g64_WriteParts({"mov ", p, dst.at(at), ", ", acc}, G64_WRITE_RAW);
    });
}

// Reads exactly len bytes, never beyond the record, and leaves the unused upper bits zero. Lengths
// outside 1 to 8 write nothing.
void g64_LoadRecordBytes(int64_t reg, const G64_RECMEM& m, int64_t k, int64_t len) {
    const std::string r64 = g64_RegName(reg, 8);
    const std::string r32 = g64_RegName(reg, 4);
    switch (len) {
        case 8: g64_WriteParts({"mov ", r64, ", QWORD PTR ", m.at(k)}); return;
        case 4: g64_WriteParts({"mov ", r32, ", DWORD PTR ", m.at(k)}); return;
        case 2: g64_WriteParts({"movzx ", r32, ", WORD PTR ", m.at(k)}); return;
        case 1: g64_WriteParts({"movzx ", r32, ", BYTE PTR ", m.at(k)}); return;
        default: break;
    }
    if (len <= 0 || len > 8) return;
    // from the highest bytes down, two at a time into the low word
    int64_t pos = len - ((len & 1) ? 1 : 2);
    // For 7 bytes this takes byte 6, then the words at 4, 2 and 0 follow, each after a shift by
    // 16. The register is overwritten here while the address is still needed, so it must not be
    // the base.
    g64_WriteParts({"movzx ", r32, ", ", ((len & 1) ? "BYTE PTR " : "WORD PTR "), m.at(k + pos)});
    while (pos > 0) {
        pos -= 2;
        g64_WriteParts({"shl ", r64, ", 16"});
        // Writing the 16-bit name keeps the upper bits gathered so far. The line scan frees the
        // base register at the first load though later ones still read it, so no register may be
        // taken between these lines.
        g64_WriteParts({"mov ", g64_RegName(reg, 2), ", WORD PTR ", m.at(k + pos)});
    }
}

// The low bytes are stored first and the rest shifted down, so reg is destroyed unless one piece
// covers the length. For 7 bytes it stores 4 at 0, shifts by 32, stores 2 at 4, shifts by 16 and
// stores 1 at 6. The length must not exceed 8, as one register holds no more.
void g64_StoreRecordBytes(int64_t reg, const G64_RECMEM& m, int64_t k, int64_t len) {
    const std::string r64 = g64_RegName(reg, 8);
    int64_t pos = 0;
    while (pos < len) {
        int64_t piece = len - pos >= 8 ? 8 : len - pos >= 4 ? 4 : len - pos >= 2 ? 2 : 1;
        g64_WriteParts({"mov ", g64_SizePrefix(piece), m.at(k + pos), ", ", g64_RegName(reg, piece)}, G64_WRITE_RAW);
        pos += piece;
        if (pos < len) g64_WriteParts({"shr ", r64, ", ", g64_Dec(piece * 8)}, G64_WRITE_RAW);
    }
}
