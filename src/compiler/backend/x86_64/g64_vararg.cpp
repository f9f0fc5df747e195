// The variable arguments of "..." procedures under System V, read as C reads
// them: the va_list record holds the offsets of the next integer and
// floating-point argument in the register save area, the address of the
// next argument on the caller's stack and the address of the save area.
#include <bit>

#include "ast/ast_op.hpp"
#include "backend/x86_64/g64_private.hpp"
#include "symbols/symbols.hpp"

namespace {

// The va_list record's place; its address, when it has to be computed,
// goes to a temporary of its own.
G64_RECMEM valistPlace(IR_VREG* v, G64_PINS& pins) {
    const int64_t t = g64_AllocRegister(g64_NewTempVreg());
    pins.pin(t);
    G64_RECMEM m = g64_RecordMem(v, t, pins);
    return m;
}

// The registers the operation read (the record's address, its temporary)
// hold nothing afterwards; the result's register (keep) does.
void releaseTemps(const G64_PINS& pins, int64_t keep = -1) {
    for (uint32_t h = pins.held; h != 0; h &= h - 1) {
        const int64_t r = std::countr_zero(h);
        if (r != keep && g64Ctx.regs[r] >= 0) g64Ctx.regs[r] = G64_REG_FREE;
    }
}

void vaStart(IR_VREG* list) {
    G64_PINS pins;
    const G64_RECMEM m = valistPlace(list, pins);
    const int64_t ints = std::min<int64_t>(g64Ctx.intParams, g64Ctx.conv.intArgCount);
    const int64_t sses = std::min<int64_t>(g64Ctx.sseParams, g64Ctx.conv.sseArgCount);
    g64_WriteParts({"mov DWORD PTR ", m.at(0), ", ", g64_Dec(8 * ints)}, G64_WRITE_RAW);
    g64_WriteParts({"mov DWORD PTR ", m.at(4), ", ", g64_Dec(48 + 16 * sses)}, G64_WRITE_RAW);
    // the first stack argument after every named one, records included
    g64_WriteParts({"lea rax, ", g64_Dec(g64Ctx.nextStackParam), "[rbp]"}, G64_WRITE_RAW);
    g64_WriteParts({"mov QWORD PTR ", m.at(8), ", rax"}, G64_WRITE_RAW);
    g64_WriteParts({"lea rax, ", g64_Dec(g64Ctx.vaSaveArea), "[rbp]"}, G64_WRITE_RAW);
    g64_WriteParts({"mov QWORD PTR ", m.at(16), ", rax"});
    releaseTemps(pins);
}

void vaArg(IR_VREG* list, IR_VREG* res) {
    G64_PINS pins;
    // every register is taken before the first jump
    const int64_t r = g64_AllocRegister(res->reg);
    pins.pin(r);
    const G64_RECMEM m = valistPlace(list, pins);
    const bool isFloat = g64_IsFloat(res->dtype);
    const std::string inRegs = sym_NewLabelName();
    const std::string onStack = sym_NewLabelName();
    const std::string done = sym_NewLabelName();
    const std::string offset = isFloat ? m.at(4) : m.at(0);
    g64_WriteParts({"cmp DWORD PTR ", offset, ", ", (isFloat ? "160" : "40")}, G64_WRITE_RAW);
    g64_WriteParts({"jbe ", inRegs}, G64_WRITE_RAW);
    g64_WriteParts({onStack, ":"}, G64_WRITE_RAW);
    g64_WriteParts({"mov rax, QWORD PTR ", m.at(8)}, G64_WRITE_RAW);
    g64_WriteParts({"add QWORD PTR ", m.at(8), ", 8"}, G64_WRITE_RAW);
    g64_WriteParts({"jmp ", done}, G64_WRITE_RAW);
    g64_WriteParts({inRegs, ":"}, G64_WRITE_RAW);
    g64_WriteParts({"mov eax, DWORD PTR ", offset}, G64_WRITE_RAW);
    g64_WriteParts({"add DWORD PTR ", offset, (isFloat ? ", 16" : ", 8")}, G64_WRITE_RAW);
    g64_WriteParts({"add rax, QWORD PTR ", m.at(16)});
    g64_WriteParts({done, ":"}, G64_WRITE_RAW);
    g64_WriteParts({"mov ", g64_RegName(r, 8), ", QWORD PTR [rax]"}, G64_WRITE_RAW);
    releaseTemps(pins, r);
}

void vaCopy(IR_VREG* dst, IR_VREG* src) {
    G64_PINS pins;
    const G64_RECMEM from = valistPlace(src, pins);
    const G64_RECMEM to = valistPlace(dst, pins);
    g64_CopyRecordBytes(to, from, 24);
    releaseTemps(pins);
}

// Windows x64: the va_list is a pointer to the next argument's 8-byte slot
// in the caller's argument area (the register arguments' home slots first).
void vaStartWin64(IR_VREG* list) {
    G64_PINS pins;
    G64_OPND o = g64_OperandNow(list, 8, pins);
    if (!o.isMem()) {
        g64_InternalError("VA_START of a va_list that is not in memory");
        return;
    }
    g64_WriteParts({"lea rax, ", g64_Dec(16 + 8 * g64Ctx.intParams), "[rbp]"}, G64_WRITE_RAW);
    g64_WriteParts({"mov QWORD PTR ", o.text, ", rax"});
    releaseTemps(pins);
}

void vaArgWin64(IR_VREG* list, IR_VREG* res) {
    G64_PINS pins;
    const int64_t r = g64_AllocRegister(res->reg);
    pins.pin(r);
    G64_OPND o = g64_OperandNow(list, 8, pins);
    if (o.isMem()) {
        g64_WriteParts({"mov rax, QWORD PTR ", o.text}, G64_WRITE_RAW);
        g64_WriteParts({"add QWORD PTR ", o.text, ", 8"}, G64_WRITE_RAW);
        g64_WriteParts({"mov ", g64_RegName(r, 8), ", QWORD PTR [rax]"});
    } else {
        // a va_list value in a register reads its argument without moving on
        g64_WriteParts({"mov ", g64_RegName(r, 8), ", QWORD PTR [", g64_RegName(o.reg, 8), "]"});
    }
    releaseTemps(pins, r);
}

}  // namespace

bool g64_IsValistRecord(const IR_VREG* v) {
    return g64Ctx.conv.sysv && v && !dtype_IsPtr(v->dtype) && sym_GetValistKind(v->dtype, v->subtype) == 3;
}

void g64_EmitVarArgs(int64_t op, IR_VREG* a, IR_VREG* b, IR_VREG* res) {
    g64_OpBegin();
    if (!a) return;
    if (!g64Ctx.conv.sysv) {
        switch (op) {
            case AST_OP_VA_START:
                if (!g64Ctx.variadic) {
                    g64_InternalError("VA_START outside a procedure with variable arguments");
                    return;
                }
                vaStartWin64(a);
                break;
            case AST_OP_VA_ARG:
                if (res && res->kind == IR_VREGTYPE_REG) vaArgWin64(a, res);
                else g64_InternalError("VA_ARG without a register result");
                break;
            case AST_OP_VA_COPY:
                if (b) g64_EmitStore(a, b);
                break;
            default: break;   // VA_END
        }
        return;
    }
    switch (op) {
        case AST_OP_VA_START:
            if (g64Ctx.vaSaveArea == 0) {
                g64_InternalError("VA_START outside a procedure with variable arguments");
                return;
            }
            vaStart(a);
            break;
        case AST_OP_VA_ARG:
            if (res && res->kind == IR_VREGTYPE_REG) vaArg(a, res);
            else g64_InternalError("VA_ARG without a register result");
            break;
        case AST_OP_VA_COPY:
            if (b) vaCopy(a, b);
            break;
        default: break;   // VA_END
    }
}
