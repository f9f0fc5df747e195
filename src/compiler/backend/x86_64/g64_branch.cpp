// Jumps, branches, jump tables, GOSUB and its stack, and inline assembly.
// Before any jump every value goes to its slot, so the paths that meet at a
// label agree on where each value is.
#include <vector>

#include "ast/ast.hpp"
#include "backend/x86_64/g64_private.hpp"
#include "symbols/mangle.hpp"
#include "symbols/symbols.hpp"

namespace {

// The stack a GOSUB subroutine reserves below its return address (see the
// procedure's GOSUB entries).
constexpr int64_t kGosubReserve = 88;

}  // namespace

void g64_EmitBranch(int64_t op, SYMBOL* label) {
    const int64_t flagVreg = g64Ctx.flagVreg;
    const int64_t flagBytes = g64Ctx.flagBytes;
    g64_OpBegin();
    if (!label) return;
    const std::string name = g64_SymRef(label);
    switch (op) {
        case AST_OP_JMP: {
            std::string target = name;
            if (g64Ctx.gosubPush && label->lbl.gosub) target = g64_GosubEntry(label);
            g64Ctx.gosubPush = false;
            g64_SpillAll();
            g64_WriteParts({"jmp ", target}, G64_WRITE_RAW);
            g64Ctx.reachable = false;
            return;
        }
        case AST_OP_JEQ:
        case AST_OP_JNE: {
            if (flagVreg < 0 || !g64_VregKnown(flagVreg)) {
                g64_InternalError("branch on a value without the value");
                return;
            }
            int64_t r = g64_RegisterOfVreg(flagVreg);
            const int64_t w = flagBytes > 0 ? flagBytes : 8;
            g64_WriteParts({"test ", g64_RegName(r, w), ", ", g64_RegName(r, w)});
            g64_SpillAll();
            g64_WriteParts({op == AST_OP_JEQ ? "je " : "jne ", name}, G64_WRITE_RAW);
            return;
        }
        case AST_OP_CALL:
            g64_SpillAll();
            g64_WriteParts({"call ", g64_GosubEntry(label)}, G64_WRITE_RAW);
            // the subroutine leaves no value in a register
            g64_FreeAllRegisters();
            return;
        default: g64_InternalError("branch operator not handled " + g64_Dec(op)); return;
    }
}

void g64_EmitJumpPtr(IR_VREG* v) {
    g64_OpBegin();
    if (!v) return;
    G64_PINS pins;
    std::string target;
    if (v->kind == IR_VREGTYPE_REG && v->reg == g64Ctx.trackedVreg && g64Ctx.trackedReg >= 0 &&
        g64Ctx.regs[g64Ctx.trackedReg] == G64_REG_FREE) {
        // a compare just read it: the register still holds it
        target = g64_RegName(g64Ctx.trackedReg, 8);
    } else {
        G64_OPND o = g64_OperandNow(v, 8, pins);
        target = o.isMem() ? "QWORD PTR " + o.text : o.text;
    }
    g64_SpillAll();
    g64_WriteParts({"jmp ", target}, G64_WRITE_RAW);
    g64Ctx.reachable = false;
}

void g64_EmitGosubReturn(SYMBOL*) {
    g64_OpBegin();
    g64_SpillAll();
    g64_WriteParts({"add rsp, ", g64_Dec(kGosubReserve), " # restore stack for gosub"}, G64_WRITE_RAW);
    g64_WriteLine("ret", G64_WRITE_RAW);
    g64Ctx.reachable = false;
}

void g64_EmitStackPushPop(int64_t op, IR_VREG* v, int64_t) {
    g64_OpBegin();
    if (!v) return;
    G64_PINS pins;
    if (op == AST_OP_PUSH) {
        // the return address of an ON ... GOSUB: the next jump enters the subroutine
        G64_OPND o = g64_OperandNow(v, 8, pins);
        switch (v->kind) {
            case IR_VREGTYPE_OFS:
                g64_WriteParts({"lea rax, ", o.text});
                g64_WriteLine("push rax");
                break;
            case IR_VREGTYPE_IMM:
                g64_WriteParts({"mov rax, ", o.text});
                g64_WriteLine("push rax");
                break;
            case IR_VREGTYPE_REG: g64_WriteParts({"push ", o.text}); break;
            default: g64_WriteParts({"push QWORD PTR ", o.text}); break;
        }
        g64Ctx.gosubPush = true;
        return;
    }
    if (op == AST_OP_POP) {
        // a RETURN to a label drops the return address and the subroutine's reservation
        int64_t bytes = v->kind == IR_VREGTYPE_IMM ? v->value.i : 8;
        g64_WriteParts({"add rsp, ", g64_Dec(bytes + kGosubReserve)}, G64_WRITE_RAW);
        return;
    }
    g64_InternalError("stack operation not handled " + g64_Dec(op));
}

void g64_EmitJumpTable(IR_VREG* sel, SYMBOL*, const int64_t* values, SYMBOL* const* labels, int64_t count,
                       SYMBOL* defLabel, int64_t bias, int64_t span) {
    g64_OpBegin();
    const std::string def = defLabel ? g64_SymRef(defLabel) : std::string();
    if (count <= 0 || !sel) {
        g64_SpillAll();
        g64_WriteParts({"jmp ", def}, G64_WRITE_RAW);
        g64Ctx.reachable = false;
        return;
    }
    {
        // the selector at 64 bits in rax, as its type reads it
        G64_PINS pins;
        int64_t b = g64_TypeBytes(sel->dtype);
        if (b == 0) b = 8;
        G64_OPND o = g64_OperandNow(sel, b, pins);
        std::string src = o.isMem() ? std::string(g64_SizePrefix(b)) + o.text : o.text;
        const bool s = g64_IsSignedType(sel->dtype);
        if (sel->kind == IR_VREGTYPE_IMM || b == 8) g64_WriteParts({"mov rax, ", src});
        else if (b == 4) g64_WriteParts({s ? "movsxd rax, " : "mov eax, ", src});
        else g64_WriteParts({s ? "movsx rax, " : "movzx eax, ", src});
    }
    g64_SpillAll();
    if (bias >= INT32_MIN && bias <= INT32_MAX) {
        if (bias != 0) g64_WriteParts({"sub rax, ", g64_Dec(bias)}, G64_WRITE_RAW);
    } else {
        int64_t t = g64_AllocRegister(g64_NewTempVreg());
        g64_WriteParts({"mov ", g64_RegName(t, 8), ", ", g64_Dec(bias)}, G64_WRITE_RAW);
        g64_WriteParts({"sub rax, ", g64_RegName(t, 8)});
    }
    g64_WriteParts({"cmp rax, ", g64_Dec(span)}, G64_WRITE_RAW);
    g64_WriteParts({"ja ", def}, G64_WRITE_RAW);
    const std::string table = sym_NewLabelName();
    int64_t t = g64_AllocRegister(g64_NewTempVreg());
    g64_WriteParts({"lea ", g64_RegName(t, 8), ", ", table, "[rip]"}, G64_WRITE_RAW);
    g64_WriteParts({"jmp QWORD PTR [", g64_RegName(t, 8), "+rax*8]"});
    g64_WriteLine(".section .data.rel.ro,\"aw\"", G64_WRITE_RAW);
    g64_WriteLine(".align 8", G64_WRITE_RAW);
    g64_WriteParts({table, ":"}, G64_WRITE_RAW);
    int64_t next = 0;
    for (int64_t v = 0; v <= span; ++v) {
        if (next < count && values[next] == v) {
            g64_WriteParts({".quad ", g64_SymRef(labels[next])}, G64_WRITE_RAW);
            ++next;
        } else {
            g64_WriteParts({".quad ", def}, G64_WRITE_RAW);
        }
    }
    g64_WriteLine(".text", G64_WRITE_RAW);
    g64Ctx.reachable = false;
}

void g64_EmitAsm(AST_ASMITEM* items) {
    g64_OpBegin();
    // the text with a NUL in place of each symbol, whose texts follow in order
    std::string raw;
    std::vector<std::string> symbols;
    for (AST_ASMITEM* i = items; i; i = i->next) {
        if (i->kind == AST_ASMITEM_TEXT) {
            raw += i->text ? i->text : "";
        } else if (i->kind == AST_ASMITEM_SYM && i->sym) {
            raw += '\0';
            if (i->sym->ofs != 0 && !g64_IsDataSymbol(i->sym)) symbols.push_back(g64_Dec(i->sym->ofs) + "[rbp]");
            else symbols.push_back(g64_SymRef(i->sym));
        } else {
            g64_InternalError("in emitasm token unknown");
        }
    }
    // labels the block defines are its own: two blocks may use one name
    raw = ast_AsmLocalLabels(raw, "a" + g64_Dec(++g64Ctx.asmBlocks));
    std::string text;
    size_t next = 0;
    for (char c : raw) {
        if (c == '\0') text += next < symbols.size() ? symbols[next++] : std::string();
        else text += c;
    }
    // the program's own lines: no register of a value lives across them
    g64_SpillAll();
    // the block's lines get no line entry
    g64_DbgDropLine();
    g64_WriteLines(text, G64_WRITE_INLINE);
}
