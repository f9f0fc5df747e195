// Stores, result loads, and address-of and dereference.
#include "backend/x86_64/g64_private.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// A pointer to a record does not count as a record here, so it takes the scalar paths as a plain
// 8-byte value.
bool isRecord(DTYPE t) { return !dtype_IsPtr(t) && dtype_Base(t) == DTYPE_BASE_UDT; }

// An immediate of the width as the signed decimal of its low bytes.
std::string narrowImm(int64_t v, int64_t bytes) {
    switch (bytes) {
        case 1: return g64_Dec(static_cast<int8_t>(v));
        case 2: return g64_Dec(static_cast<int16_t>(v));
        case 4: return g64_Dec(static_cast<int32_t>(v));
        default: return g64_Dec(v);
    }
}

}  // namespace

// Settles the type first and then picks instructions by where the two operands live. A type
// mismatch is resolved by overwriting *src with the converted operand, so the caller's source vreg
// may be a different one afterwards. Since x86 has no move from memory to memory, rax is the
// scratch register for values that cannot be stored directly.
void g64_EmitStore(IR_VREG* dst, IR_VREG* src) {
    g64_OpBegin();
    if (!dst || !src) {
        g64_InternalError("store without operands");
        return;
    }
    if (isRecord(src->dtype) && isRecord(dst->dtype)) {
        // a record returned in registers, from the slot the call stored it in
        G64_PINS pins;
        const int64_t size = src->subtype ? src->subtype->length : 0;
        // The source may use rax for its address while the destination gets a pinned temporary of
        // its own, so the two addresses cannot end up in the same register.
        const G64_RECMEM from = g64_RecordMem(src, KREG_RAX, pins);
        const int64_t t = g64_AllocRegister(g64_NewTempVreg());
        pins.pin(t);
        const G64_RECMEM to = g64_RecordMem(dst, t, pins);
        if (from.base == "rax") g64_InternalError("record store from an address in a register");
        g64_CopyRecordBytes(to, from, size);
        // The address temporary has no reader after the copy, so its register is given back; an
        // entry below zero names no vreg and is left alone.
        if (g64Ctx.regs[t] >= 0) g64Ctx.regs[t] = G64_REG_FREE;
        return;
    }
    const int64_t db = g64_TypeBytes(dst->dtype);
    if (db == 0) {
        g64_InternalError("Storing datatype not handled 01 = " + g64_Dec(dst->dtype));
        return;
    }
    // a source of another size or class is converted to the destination's type first
    if (src->kind != IR_VREGTYPE_IMM &&
        (g64_TypeBytes(src->dtype) != db || g64_IsFloat(src->dtype) != g64_IsFloat(dst->dtype))) {
        IR_VREG* n = ir_NewRegVreg(dtype_Type(dst->dtype), nullptr);
        g64_EmitConvert(n, src);
        *src = *n;
    } else if (src->kind == IR_VREGTYPE_IMM && g64_IsFloat(src->dtype) != g64_IsFloat(dst->dtype)) {
        IR_VREG* n = ir_NewRegVreg(dtype_Type(dst->dtype), nullptr);
        g64_EmitConvert(n, src);
        *src = *n;
    }

    G64_PINS pins;
    if (dst->kind == IR_VREGTYPE_REG) {
        // a register destination takes the value
        int64_t d = g64_AllocRegister(dst->reg);
        // The destination register is chosen before the source is resolved, and the pin keeps it
        // from being handed out again while the source's own registers are found.
        pins.pin(d);
        if (src->kind == IR_VREGTYPE_IMM) {
            G64_OPND s = g64_Operand(src, db, pins);
            // Widths below 4 use the 32-bit register name, and a 32-bit write also clears the
            // upper half of the 64-bit register.
            g64_WriteParts({"mov ", g64_RegName(d, db < 4 ? 4 : db), ", ", s.text});
        } else {
            G64_OPND s = g64_OperandNow(src, db, pins);
            if (src->kind == IR_VREGTYPE_OFS) g64_WriteParts({"lea ", g64_RegName(d, 8), ", ", s.text});
            else if (s.isMem() && db < 4)
                g64_WriteParts({"movzx ", g64_RegName(d, 4), ", ", g64_SizePrefix(db), s.text});
            else g64_WriteParts({"mov ", g64_RegName(d, db), ", ", (s.isMem() ? g64_SizePrefix(db) : ""), s.text});
        }
        return;
    }
    // Past this point the destination must be a memory operand, because every store below writes
    // through a size prefix and an address text.
    if (dst->kind != IR_VREGTYPE_VAR && dst->kind != IR_VREGTYPE_IDX && dst->kind != IR_VREGTYPE_PTR) {
        g64_InternalError("store 01");
        return;
    }

    const std::string sz = g64_SizePrefix(db);
    if (src->kind == IR_VREGTYPE_REG && g64_XmmHolds(src->reg) && g64_IsFloat(dst->dtype)) {
        // a value waiting in xmm0 goes to memory from there
        G64_OPND d = g64_OperandNow(dst, db, pins);
        g64_TakeXmm();
        g64_WriteParts({db == 8 ? "movsd " : "movss ", sz, d.text, ", xmm0"});
        return;
    }
    if (src->kind == IR_VREGTYPE_IMM) {
        G64_OPND s = g64_Operand(src, db, pins);
        G64_OPND d = g64_OperandNow(dst, db, pins);
        if (g64_IsFloat(src->dtype)) {
            // No instruction stores a 64-bit immediate to memory, so a double's value goes through
            // rax, while a single's 32 bits fit in the store itself.
            if (db == 8) {
                g64_WriteParts({"mov rax, ", s.text});
                g64_WriteParts({"mov ", sz, d.text, ", rax"});
            } else {
                g64_WriteParts({"mov ", sz, d.text, ", ", s.text});
            }
            return;
        }
        int64_t v = src->value.i;
        // This has to come before narrowing: 256 cut to one byte would give 0 and turn a true
        // value into false.
        if (dtype_Type(dst->dtype) == DTYPE_BASE_BOOLEAN && v != 0) v = 1;
        // A 64-bit store takes only a sign-extended 32-bit immediate. -1 can be written directly,
        // but 4294967295 would be stored as -1 and therefore goes through rax.
        if (db == 8 && (v < INT32_MIN || v > INT32_MAX)) {
            g64_WriteParts({"mov rax, ", g64_Dec(v)});
            g64_WriteParts({"mov ", sz, d.text, ", rax"});
        } else {
            g64_WriteParts({"mov ", sz, d.text, ", ", narrowImm(v, db)});
        }
        return;
    }
    if (src->kind == IR_VREGTYPE_OFS) {
        G64_OPND s = g64_OperandNow(src, 8, pins);
        // The address already sits in rax when the destination is resolved, so the destination's
        // text must not need rax.
        g64_WriteParts({"lea rax, ", s.text});
        G64_OPND d = g64_OperandNow(dst, db, pins);
        g64_WriteParts({"mov ", sz, d.text, ", ", g64_RegName(KREG_RAX, db)});
        return;
    }
    if (src->kind == IR_VREGTYPE_REG) {
        G64_OPND s = g64_Operand(src, db, pins);
        G64_OPND d = g64_OperandNow(dst, db, pins);
        g64_WriteParts({"mov ", sz, d.text, ", ", s.text});
        return;
    }
    // memory to memory through rax
    G64_OPND s = g64_OperandNow(src, db, pins);
    // Zero extension is right even for signed types, because only the low db bytes of rax are
    // written back. As above, rax has to survive resolving the destination.
    if (db < 4) g64_WriteParts({"movzx eax, ", sz, s.text});
    else g64_WriteParts({"mov ", g64_RegName(KREG_RAX, db), ", ", sz, s.text});
    G64_OPND d = g64_OperandNow(dst, db, pins);
    g64_WriteParts({"mov ", sz, d.text, ", ", g64_RegName(KREG_RAX, db)});
}

// Moves a procedure's return value to where the calling convention expects it: rax for integers
// and addresses, xmm0 for floating values, and a mix of rax, rdx, xmm0 and xmm1 for records,
// chosen by the record's register class.
void g64_EmitLoadResult(IR_VREG* v, IR_VREG*) {
    g64_OpBegin();
    if (!v) return;
    if (isRecord(v->dtype)) {
        const int64_t cls = v->subtype ? v->subtype->udt.regclass : 0;
        if (cls == 0) {
            g64_InternalError("in loadres datatype not handled = " + g64_Dec(v->dtype));
            return;
        }
        // the record's two eightbytes into the result registers, rax last:
        // it may hold the record's address
        g64_EvictRegister(KREG_RDX, 0);
        G64_PINS pins;
        G64_RECMEM m = g64_RecordMem(v, KREG_RAX, pins);
        // An address based on some other register is moved to rax, the one base that is
        // overwritten last. A base of rbp, or none at all, is not touched by the loads and stays
        // as it is.
        if (!m.base.empty() && m.base != "rbp" && m.base != "rax") {
            g64_WriteParts({"lea rax, ", m.at(0)});
            m = G64_RECMEM{"", "rax", 0};
        }
        // Bytes that lie in the second eightbyte: a 12-byte record has 4, so its upper half is
        // read with movd, and a 16-byte record has 8 and uses movq. Reading 8 bytes at offset 8 of
        // the 12-byte record would run past its end.
        const int64_t second = v->subtype->length - 8;
        auto sse = [&](int64_t k, const char* x) {
            g64_WriteParts({(k > 0 && second <= 4 ? std::string("movd ") + x + ", DWORD PTR "
                                                  : std::string("movq ") + x + ", QWORD PTR "),
                            m.at(k)});
        };
        switch (cls) {
            case SYM_REGCLASS_INT:
                // The bytes are gathered in rdx because rax may still be the base they are read
                // from.
                g64_LoadRecordBytes(KREG_RDX, m, 0, v->subtype->length);
                g64_WriteLine("mov rax, rdx", G64_WRITE_RAW);
                break;
            case SYM_REGCLASS_INT_INT:
                g64_LoadRecordBytes(KREG_RDX, m, 8, second);
                g64_WriteParts({"mov rax, QWORD PTR ", m.at(0)});
                break;
            case SYM_REGCLASS_INT_SSE:
                sse(8, "xmm0");
                g64_WriteParts({"mov rax, QWORD PTR ", m.at(0)});
                break;
            case SYM_REGCLASS_SSE_INT:
                // With the first eightbyte in xmm0, the integer half is the first integer part
                // returned and so belongs in rax, not rdx; it passes through rdx only to keep the
                // base intact.
                sse(0, "xmm0");
                g64_LoadRecordBytes(KREG_RDX, m, 8, second);
                g64_WriteLine("mov rax, rdx", G64_WRITE_RAW);
                break;
            default:
                sse(0, "xmm0");
                sse(8, "xmm1");
                break;
        }
        return;
    }
    G64_PINS pins;
    const int64_t b = g64_TypeBytes(v->dtype);
    if (b == 0) {
        g64_InternalError("in loadres datatype not handled = " + g64_Dec(v->dtype));
        return;
    }
    // The value is already in the result register, so no instruction is needed and xmm0 is only
    // marked as taken.
    if (v->kind == IR_VREGTYPE_REG && g64_XmmHolds(v->reg) && g64_IsFloat(v->dtype)) {
        g64_TakeXmm();
        return;
    }
    // Some other value may be waiting in xmm0, and it has to be moved out before the loads below
    // overwrite it.
    if (g64_IsFloat(v->dtype)) g64_FlushXmm();
    G64_OPND o = g64_OperandNow(v, b, pins);
    const std::string src = o.isMem() ? std::string(g64_SizePrefix(b)) + o.text : o.text;
    if (g64_IsFloat(v->dtype)) {
        const bool dbl = b == 8;
        if (v->kind == IR_VREGTYPE_REG) {
            g64_WriteParts({dbl ? "movq xmm0, " : "movd xmm0, ", o.text});
        } else if (v->kind == IR_VREGTYPE_IMM) {
            // An xmm register cannot be loaded from an immediate, so the bits go through rax or
            // eax.
            g64_WriteParts({dbl ? "mov rax, " : "mov eax, ", o.text});
            g64_WriteLine(std::string(dbl ? "movq xmm0, rax" : "movd xmm0, eax"));
        } else {
            g64_WriteParts({dbl ? "movsd xmm0, " : "movss xmm0, ", src});
        }
        return;
    }
    if (v->kind == IR_VREGTYPE_OFS) {
        g64_WriteParts({"lea rax, ", o.text});
        return;
    }
    if (v->kind == IR_VREGTYPE_IMM) {
        g64_WriteParts({"mov rax, ", o.text});
        return;
    }
    if (b == 8) g64_WriteParts({"mov rax, ", src});
    else if (b == 4) g64_WriteParts({"mov eax, ", src});
    else g64_WriteParts({g64_IsSignedType(v->dtype) ? "movsx eax, " : "movzx eax, ", src});
}

void g64_EmitAddressOp(int64_t op, IR_VREG* v, IR_VREG* res) {
    g64_OpBegin();
    if (!res || res->kind != IR_VREGTYPE_REG) {
        g64_InternalError("vr in addrof/deref not a reg");
        return;
    }
    if (!v) return;
    G64_PINS pins;
    if (op == AST_OP_ADDROF) {
        // Neither an immediate nor a register value has a place in memory whose address could be
        // taken.
        if (v->kind == IR_VREGTYPE_IMM || v->kind == IR_VREGTYPE_REG) {
            g64_InternalError("typ in addrof not handled");
            return;
        }
        if (v->kind == IR_VREGTYPE_VAR && v->sym && !g64_ViaGot(v->sym)) {
            // the address of a frame or module place: taken where it is used
            g64_SetKnownAddress(res->reg, v->sym, v->ofs);
            return;
        }
        G64_OPND o = g64_OperandNow(v, 8, pins);
        int64_t r = g64_AllocRegister(res->reg);
        g64_WriteParts({"lea ", g64_RegName(r, 8), ", ", o.text});
        return;
    }
    if (op != AST_OP_DEREF) return;
    if (v->kind == IR_VREGTYPE_REG && g64_IsKnownAddress(v->reg)) {
        // the pointer stored at a known place
        const std::string place = g64_TakeKnownAddress(v->reg, 0);
        int64_t r = g64_AllocRegister(res->reg);
        g64_WriteParts({"mov ", g64_RegName(r, 8), ", QWORD PTR ", place});
        return;
    }
    if (v->kind == IR_VREGTYPE_IMM) {
        g64_InternalError("typ in deref not handled");
        return;
    }
    G64_OPND o = g64_OperandNow(v, 8, pins);
    if (v->kind == IR_VREGTYPE_OFS) {
        int64_t r = g64_AllocRegister(res->reg);
        g64_WriteParts({"lea ", g64_RegName(r, 8), ", ", o.text});
        return;
    }
    if (v->kind == IR_VREGTYPE_REG) {
        // the pointer's register takes the value it points at
        std::string r64 = g64_RegName(o.reg, 8);
        g64_WriteParts({"mov ", r64, ", QWORD PTR [", r64, "]"}, G64_WRITE_RAW);
        // Ownership of the register passes from the pointer to the result in the table, so no
        // second register is needed; the pointer's vreg must not be read after this.
        g64Ctx.regs[o.reg] = res->reg;
        return;
    }
    int64_t r = g64_AllocRegister(res->reg);
    g64_WriteParts({"mov ", g64_RegName(r, 8), ", QWORD PTR ", o.text});
}
