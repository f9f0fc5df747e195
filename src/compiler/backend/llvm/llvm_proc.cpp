// Procedures, frames and calls: the define line with the C convention's
// parameters, stack slots in the entry block, the result, and calls with
// their queued arguments (records in register parts, through byval copies or
// an sret result), NAKED procedures as module-level assembler, and the
// resolution of a procedure's marks at its end.
#include <algorithm>

#include "backend/llvm/llvm_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Turns each procedure into LLVM IR text and lowers the calls inside it. llvm_OpenProc clears
// llvmCtx.proc, lowers the signature and builds the define line; the frame and declare routines
// then add slots to the entry block, calls and results add to the body, and llvm_CloseProc joins
// the pieces and appends them to the module. The signature from llvm_Lower drives both sides, so a
// record's parts, byval copy or sret pointer take the same form in the define line, the parameter
// stores, the call and the return. NAKED procedures bypass all this: their text goes to
// module-level assembler, and the frame routines return early for them.
bool isNaked(const SYMBOL* proc) { return proc && (proc->pattrib & SYM_PROC_FLAGS_NAKED); }

// Compares the assembler name, so an aliased declaration is still recognised. A match makes
// callText mark the call returns_twice and makes llvm_CloseProc turn the volatile marks into the
// keyword.
bool isSetjmp(SYMBOL* proc) {
    const std::string n = llvm_AsmName(proc);
    return n == "setjmp" || n == "_setjmp" || n == "sigsetjmp" || n == "__sigsetjmp";
}

std::string recordType(SYMBOL* udt) { return llvm_TypeName(DTYPE_BASE_UDT, udt); }

// Stack arguments occupy eightbytes, so 8 is the least alignment: a record aligned to 4 is passed
// at 8, one aligned to 16 keeps 16. The define line and the calls both take the value from here
// and so agree.
int64_t byvalAlign(SYMBOL* udt) { return std::max<int64_t>(8, llvm_TypeAlign(DTYPE_BASE_UDT, udt)); }

std::string byvalText(SYMBOL* udt) {
    return recordType(udt) + "* byval(" + recordType(udt) + ") align " + std::to_string(byvalAlign(udt));
}

// A stack slot of the entry block for a record value.
LLVM_VALUE recordSlot(SYMBOL* udt) {
    LLVM_VALUE slot;
    slot.text = llvm_NewTemp();
    slot.type = recordType(udt) + "*";
    slot.dtype = dtype_AddrOf(DTYPE_BASE_UDT);
    slot.subtype = udt;
    // The slot goes to the entry block even when the call stands in a loop; an alloca executed in
    // the body would take new stack on each pass. The minimum of 8 suits the eightbyte loads and
    // stores made through partAddress.
    llvm_Alloca(slot.text + " = alloca " + recordType(udt) + ", align " +
                std::to_string(std::max<int64_t>(llvm_TypeAlign(DTYPE_BASE_UDT, udt), 8)));
    return slot;
}

// Steps to the part in bytes, then casts to the part's type, since a part need not coincide with a
// field of the record. Only text and type of the result are filled in; dtype stays DTYPE_INVALID.
LLVM_VALUE partAddress(const LLVM_VALUE& base, const LLVM_ABIPART& part) {
    LLVM_VALUE p = llvm_OffsetPtr(base, std::to_string(part.ofs), DTYPE_BASE_UBYTE, nullptr);
    LLVM_VALUE typed;
    typed.text = llvm_NewTemp();
    typed.type = part.type + "*";
    llvm_Insn(typed.text + " = bitcast " + p.type + " " + p.text + " to " + typed.type);
    return typed;
}

// Matches by symbol identity. The hidden result pointer has a null param, so callers handle it
// apart and pass a real symbol here.
const LLVM_SIGPARAM* findParam(const LLVM_SIGNATURE& sig, const SYMBOL* param) {
    for (const LLVM_SIGPARAM& p : sig.params)
        if (p.param == param) return &p;
    return nullptr;
}

// The NAKED procedure's text goes into the module's assembler.
void moduleAsm(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        // The unsigned cast keeps bytes from 128 up from turning negative and indexing outside
        // kHex.
        const unsigned b = static_cast<unsigned char>(c);
        // LLVM strings escape a byte as a backslash and two hex digits: a tab (9) becomes \09 and
        // a double quote (34) becomes \22.
        if (b < 32 || b > 126 || c == '"' || c == '\\') {
            static const char kHex[] = "0123456789ABCDEF";
            escaped += '\\';
            escaped += kHex[b >> 4];
            escaped += kHex[b & 15];
        } else {
            escaped += c;
        }
    }
    llvmCtx.tail += "module asm \"" + escaped + "\"\r\n";
}

// The arguments of the call at this level, lowered as the signature says.
std::string callArgs(const LLVM_SIGNATURE& sig, int64_t level, const LLVM_VALUE* sret) {
    // The arguments of this level are taken off the queue before the first one is lowered. The
    // text keeps the order in which they were popped. Loads and casts are written to the body at
    // once, while the argument text is only collected, so they stand ahead of the call that uses
    // them.
    std::vector<IR_PENDINGARG> args;
    IR_PENDINGARG arg;
    while (ir_PopArg(level, &arg)) args.push_back(arg);
    std::string text;
    auto add = [&](const std::string& t) {
        if (!text.empty()) text += ", ";
        text += t;
    };
    // The sret pointer has no queued argument; it comes first, as in the define line of
    // llvm_OpenProc.
    if (sret) add(sret->type + " sret(" + recordType(sig.retSubtype) + ") " + sret->text);
    size_t next = 0;
    for (const IR_PENDINGARG& a : args) {
        llvm_WriteComment("arg " + llvm_VregText(a.vr));
        const LLVM_SIGPARAM* p = nullptr;
        if (!a.param) {
            // the hidden result pointer
            for (const LLVM_SIGPARAM& q : sig.params)
                if (!q.param) p = &q;
        } else if (a.param->param.mode != SYM_PARAM_MODE_VARARG) {
            p = findParam(sig, a.param);
        }
        // The argument may carry a parameter symbol that the signature does not hold. It is then
        // matched by position: after a match at index 1, next is 2, so the third entry is taken.
        // Once next is past the end, p stays null and the argument is lowered as a variadic one.
        if (!p && a.param && a.param->param.mode != SYM_PARAM_MODE_VARARG && next < sig.params.size())
            p = &sig.params[next];
        if (p) next = static_cast<size_t>(p - sig.params.data()) + 1;
        if (!p) {
            // a variadic argument: promoted as C promotes it
            LLVM_VALUE v = llvm_Load(a.vr);
            // A record in the variable part goes through a byval pointer, whatever its size.
            if (v.mem && llvm_IsRecordType(v.dtype, v.subtype)) {
                add(byvalText(v.subtype) + " " + llvm_PtrCast(llvm_RecordAddress(a.vr), dtype_AddrOf(DTYPE_BASE_UDT),
                                                              v.subtype)
                                                   .text);
                continue;
            }
            // A SINGLE becomes a DOUBLE, and integers under 4 bytes are widened by their own sign:
            // a signed 2-byte value goes to LONG, an unsigned one to ULONG. Pointers are told by
            // the star that ends their type and are left alone.
            if (dtype_Type(v.dtype) == DTYPE_BASE_SINGLE) v = llvm_Cast(v, DTYPE_BASE_DOUBLE, nullptr);
            else if (!llvm_IsFloat(v.dtype) && v.type.back() != '*' && llvm_TypeSize(v.dtype, nullptr) < 4)
                v = llvm_Cast(v, llvm_IsSigned(v.dtype) ? DTYPE_BASE_LONG : DTYPE_BASE_ULONG, nullptr);
            add(v.type + " " + v.text);
            continue;
        }
        switch (p->pass) {
            case LLVM_PASS_PARTS: {
                // Each part becomes an argument of its own, so a record of two parts gives two
                // arguments, in the order in which the define line lists them.
                const LLVM_VALUE base = llvm_RecordAddress(a.vr);
                for (const LLVM_ABIPART& part : p->rec.parts) {
                    const LLVM_VALUE at = partAddress(base, part);
                    add(part.type + " " + llvm_LoadText(at, llvm_PartAlign(part)));
                }
                break;
            }
            case LLVM_PASS_BYVAL: {
                // Only the address is passed; byval makes LLVM copy the record for the callee, so
                // changes made there do not reach the caller's variable.
                const LLVM_VALUE base = llvm_PtrCast(llvm_RecordAddress(a.vr), p->dtype == DTYPE_INVALID
                                                                                   ? dtype_AddrOf(DTYPE_BASE_UDT)
                                                                                   : dtype_AddrOf(dtype_Type(p->dtype)),
                                                     p->subtype);
                add(byvalText(p->subtype) + " " + base.text);
                break;
            }
            default: {
                LLVM_VALUE v;
                // A va_list of kind 3 is passed by the address of its storage, not by a loaded
                // value.
                if (p->param && sym_GetValistKind(p->dtype, p->subtype) == 3) v = llvm_RecordAddress(a.vr);
                else v = llvm_Load(a.vr);
                v = llvm_Cast(v, p->dtype, p->subtype);
                // A value still marked mem after the cast is a record's address, so it is passed
                // as a record pointer.
                if (v.mem) v = llvm_PtrCast(llvm_RecordAddress(a.vr), dtype_AddrOf(DTYPE_BASE_UDT), p->subtype);
                add(p->type + " " + v.text);
                break;
            }
        }
    }
    return text;
}

// The call instruction shared by Call and CallIndirect.
void callText(const std::string& callee, const LLVM_SIGNATURE& sig, IR_VREG* result, int64_t level, bool returnsTwice) {
    LLVM_VALUE sret;
    // The slot must exist before the arguments are lowered, because callArgs puts its address
    // first in the list.
    if (sig.sret) sret = recordSlot(sig.retSubtype);
    const std::string args = callArgs(sig, level, sig.sret ? &sret : nullptr);
    std::string text = "call " + sig.callconv + sig.fnType + " " + callee + "(" + (args.empty() ? "" : " " + args + " ") +
                       ")";
    if (returnsTwice) {
        text += " returns_twice";
        // Noted on the procedure because loads and stores written before this call need volatile
        // too; llvm_CloseProc settles them all at the end.
        llvmCtx.proc.callsSetjmp = true;
    }
    LLVM_VALUE value;
    // Void covers two cases: a SUB, which has no value to define, and an sret result, which is
    // read from the slot afterwards.
    if (sig.retType == "void") {
        llvm_Insn(text);
        if (!sig.sret) return;
        value = sret;
        // The slot is typed as a pointer to the record. From here on it stands for the record
        // itself, so dtype becomes the record type and mem says that the text is an address.
        value.dtype = DTYPE_BASE_UDT;
        value.mem = true;
    } else {
        const std::string t = llvm_NewTemp();
        llvm_Insn(t + " = " + text);
        if (sig.retParts) {
            // the register parts go to a stack slot: the record lives in memory
            LLVM_VALUE slot = recordSlot(sig.retSubtype);
            for (size_t i = 0; i < sig.ret.parts.size(); ++i) {
                const LLVM_ABIPART& part = sig.ret.parts[i];
                std::string pv = t;
                // With a single part the call's result is that part. With two it is an aggregate,
                // and each part has to be extracted by its index before it can be stored.
                if (sig.ret.parts.size() > 1) {
                    pv = llvm_NewTemp();
                    llvm_Insn(pv + " = extractvalue " + sig.retType + " " + t + ", " + std::to_string(i));
                }
                LLVM_VALUE at = partAddress(slot, part);
                LLVM_VALUE v;
                v.text = pv;
                v.type = part.type;
                llvm_StoreValue(v, at, llvm_PartAlign(part));
            }
            value = slot;
            value.dtype = DTYPE_BASE_UDT;
            value.mem = true;
        } else {
            value = llvm_Value(t, sig.retDtype, sig.retSubtype);
        }
    }
    value.subtype = sig.retSubtype;
    // A caller that ignores the result passes null; the call itself has already been written.
    if (result) llvm_Define(result, value);
}

}  // namespace

// The alias wins over the name when it is not empty. A null symbol or a missing name gives an
// empty string, so the result can go straight into a comment line.
std::string llvm_SymbolText(SYMBOL* sym) {
    if (!sym) return {};
    if (sym->alias && *sym->alias) return sym->alias;
    return sym->name ? sym->name : "";
}

// Nothing is needed here or in llvm_EndFrame: LLVM lays out the frame from the allocas in the
// entry block.
void llvm_BeginFrame(SYMBOL*) {}

void llvm_EndFrame(SYMBOL*) {}

void llvm_PlaceVar(SYMBOL* var) {
    if (!var || !llvmCtx.inProc) return;
    LLVM_PROCSTATE& p = llvmCtx.proc;
    // A second alloca would define the same value name twice, which LLVM rejects, so repeated
    // requests for a variable do nothing.
    if (p.placed.count(var)) return;
    // A dynamic array's storage is not in the frame; its descriptor gets the slot. The array is
    // marked as placed too, so later requests stop at the check above.
    if ((var->attrib & SYM_ATTR_DYNAMIC) && var->var.descvar) {
        p.placed.insert(var);
        llvm_PlaceVar(var->var.descvar);
        return;
    }
    const std::string name = llvm_SymName(var);
    // A name with another sigil is a global and takes no stack slot.
    if (name[0] != '%') return;
    p.placed.insert(var);
    int64_t align = llvm_StorageAlign(var);
    // Storage of 16 bytes or more is aligned to at least 16: 24 bytes with a natural alignment of
    // 8 get 16, while 12 bytes with an alignment of 4 keep 4.
    if (llvm_StorageSize(var) >= 16) align = std::max<int64_t>(align, 16);
    llvm_Alloca(name + " = alloca " + llvm_ArrayType(var) + ", align " + std::to_string(align));
}

// Gives an incoming parameter its variable in the entry block. It reads the signature that
// llvm_OpenProc stored, so it has to run after it.
void llvm_FrameParam(SYMBOL* proc, SYMBOL* var) {
    LLVM_PROCSTATE& p = llvmCtx.proc;
    if (!llvmCtx.inProc || isNaked(p.sym) || !var || p.placed.count(var)) return;
    const LLVM_SIGPARAM* sp = nullptr;
    for (const LLVM_SIGPARAM& q : p.sig.params) {
        // The hidden result pointer has no parameter symbol; it is recognised by the procedure's
        // result variable.
        if (q.param ? q.param->param.var == var : (proc && sym_ProcGetResultVar(proc) == var)) sp = &q;
    }
    // A variable with no counterpart in the signature has no incoming value to store and gets a
    // plain slot.
    if (!sp) {
        llvm_PlaceVar(var);
        return;
    }
    llvm_WriteSpacedComment("paramvar " + llvm_SymbolText(var));
    const std::string name = llvm_SymName(var);
    // Marked before the slot is written, so a later llvm_PlaceVar or llvm_DeclareLocal does not
    // define the name again.
    p.placed.insert(var);
    switch (sp->pass) {
        case LLVM_PASS_BYVAL:
            // the caller's copy is the variable
            llvm_Alloca(name + " = getelementptr " + recordType(sp->subtype) + ", " + recordType(sp->subtype) + "* " +
                        llvm_ParamValueName(var) + ", i64 0");
            break;
        // The record arrives as separate values and is put together again in a slot, each part
        // stored at its own offset. The suffixes .0 and .1 must match the names that llvm_OpenProc
        // gives the parts.
        case LLVM_PASS_PARTS: {
            llvm_Alloca(name + " = alloca " + recordType(sp->subtype) + ", align " +
                        std::to_string(std::max<int64_t>(8, llvm_TypeAlign(DTYPE_BASE_UDT, sp->subtype))));
            LLVM_VALUE base;
            base.text = name;
            base.type = recordType(sp->subtype) + "*";
            for (size_t i = 0; i < sp->rec.parts.size(); ++i) {
                const LLVM_ABIPART& part = sp->rec.parts[i];
                const std::string b8 = llvm_NewTemp(), g = llvm_NewTemp(), at = llvm_NewTemp();
                // These address steps go through llvm_Alloca, not llvm_Insn, to stay in the entry
                // block next to their stores, ahead of the body.
                llvm_Alloca(b8 + " = bitcast " + base.type + " " + name + " to i8*");
                llvm_Alloca(g + " = getelementptr i8, i8* " + b8 + ", i64 " + std::to_string(part.ofs));
                llvm_Alloca(at + " = bitcast i8* " + g + " to " + part.type + "*");
                llvm_Alloca("store " + part.type + " " + llvm_ParamValueName(var) + "." + std::to_string(i) + ", " +
                            part.type + "* " + at + ", align " + std::to_string(llvm_PartAlign(part)));
            }
            break;
        }
        // The value is stored into a slot so that the body can assign to the parameter and take
        // its address like any local. For a by-reference parameter the slot holds the pointer.
        default: {
            const std::string type = sp->type;
            int64_t align = llvm_TypeAlign(sp->dtype, sp->subtype);
            llvm_Alloca(name + " = alloca " + type + ", align " + std::to_string(align));
            llvm_Alloca("store " + type + " " + llvm_ParamValueName(var) + ", " + type + "* " + name + ", align " +
                        std::to_string(align));
            break;
        }
    }
}

void llvm_FrameLocal(SYMBOL*, SYMBOL* var) {
    if (!llvmCtx.inProc || isNaked(llvmCtx.proc.sym) || !var) return;
    // Static and shared variables live among the globals and take no room in the frame.
    if (var->attrib & (SYM_ATTR_STATIC | SYM_ATTR_SHARED)) return;
    llvm_WriteSpacedComment("localvar " + llvm_SymbolText(var));
    llvm_PlaceVar(var);
}

void llvm_DeclareLocal(SYMBOL* var) {
    if (!llvmCtx.inProc || !var || var->cls != SYMBOL_CLASS_VAR || isNaked(llvmCtx.proc.sym)) return;
    // For arrays reached through a descriptor, the descriptor is what gets declared, if there is
    // one.
    if (var->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) {
        if (var->var.descvar) llvm_DeclareLocal(var->var.descvar);
        return;
    }
    const std::string name = llvm_SymName(var);
    if (name[0] == '@') {
        // a static of the procedure: defined among the globals, with its initialiser
        llvm_DefineGlobal(var);
        return;
    }
    llvm_PlaceVar(var);
}

void llvm_OpenProc(SYMBOL* proc, SYMBOL*) {
    // Value numbers restart with each procedure, and the regs table that binds them is emptied by
    // the next line, so no binding from the previous procedure survives.
    ir_ResetRegNumbers();
    llvmCtx.proc = LLVM_PROCSTATE{};
    LLVM_PROCSTATE& p = llvmCtx.proc;
    p.sym = proc;
    llvmCtx.inProc = true;
    llvmCtx.indent = 1;
    llvmCtx.curBuffer = 1;
    const std::string name = llvm_SymName(proc);
    if (isNaked(proc)) {
        const std::string n = llvm_AsmName(proc);
        moduleAsm(".text");
        moduleAsm(".globl " + n);
        moduleAsm(n + ":");
        // No define line is written for a NAKED procedure and its name does not enter
        // definedFuncs; it is noted as a used procedure instead.
        llvm_NoteProcUsed(proc);
        return;
    }
    p.sig = llvm_Lower(proc);
    llvmCtx.definedFuncs.insert(name);
    // emplace leaves an existing entry alone, so if the name was declared earlier with another
    // type, that type stays on record.
    llvmCtx.funcTypes.emplace(name, p.sig.fnType + "*");
    std::string line = "define ";
    // PRIVATE is tested first and so wins over EXPORT. EXPORT counts only on a target with the
    // export flag; elsewhere the procedure falls through to dso_local, which is left out under the
    // PIC option because the symbol may then be resolved from another module.
    if (proc->attrib & SYM_ATTR_PRIVATE) line += "internal ";
    else if ((proc->attrib & SYM_ATTR_EXPORT) && (coreEnv.targetFlags & TARGET_FLAG_EXPORT)) line += "dllexport ";
    else if (!core_GetOption(CORE_OPT_PIC)) line += "dso_local ";
    line += p.sig.callconv + p.sig.retType + " " + name + "(";
    std::string params;
    auto add = [&](const std::string& t) {
        if (!params.empty()) params += ", ";
        params += t;
    };
    if (p.sig.sret) {
        // Kept because llvm_LoadResult copies the record through this pointer.
        p.sretName = "%.sret";
        add(recordType(p.sig.retSubtype) + "* sret(" + recordType(p.sig.retSubtype) + ") " + p.sretName);
    }
    int64_t unnamed = 0;
    for (const LLVM_SIGPARAM& sp : p.sig.params) {
        SYMBOL* var = sp.param ? sp.param->param.var : sym_ProcGetResultVar(proc);
        // A parameter without a variable still needs a name in the list: the first becomes %.p0,
        // the next %.p1.
        const std::string value = var ? llvm_ParamValueName(var) : "%.p" + std::to_string(unnamed++);
        switch (sp.pass) {
            case LLVM_PASS_PARTS:
                for (size_t i = 0; i < sp.rec.parts.size(); ++i)
                    add(sp.rec.parts[i].type + " " + value + "." + std::to_string(i));
                break;
            case LLVM_PASS_BYVAL: add(byvalText(sp.subtype) + " " + value); break;
            default: add(sp.type + " " + value); break;
        }
    }
    if (p.sig.variadic) add("...");
    line += params.empty() ? ")" : " " + params + " )";
    // NEW gives null when the memory cannot be had: LLVM must not take an
    // allocation for granted (drop it, or fold it with its clearing)
    line += " nounwind \"no-builtin-malloc\" \"no-builtin-calloc\"";
    p.head = line;
}

void llvm_CloseProc(SYMBOL* proc, SYMBOL*, SYMBOL*) {
    LLVM_PROCSTATE& p = llvmCtx.proc;
    if (isNaked(proc)) {
        // The .size directive belongs to ELF; the current position minus the label gives the
        // procedure's length.
        if (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_LINUX) {
            const std::string n = llvm_AsmName(proc);
            moduleAsm(".size " + n + ", .-" + n);
        }
        ir_VregPoolReset();
        llvmCtx.inProc = false;
        llvmCtx.indent = 0;
        return;
    }
    // LLVM requires each block to end in a terminator, so a body that runs off its end gets a
    // return here. zeroinitializer suits any result type, be it an integer, a pointer or an
    // aggregate.
    if (!p.terminated) {
        // the end of a SUB returns; a function returns its result type's zero
        if (p.sig.retType == "void") llvm_Terminator("ret void");
        else llvm_Terminator("ret " + p.sig.retType + " zeroinitializer");
    }
    // labels whose address is taken but that this procedure never placed
    for (SYMBOL* label : p.blockLabels) {
        // A blockaddress must name a block that exists. Labels already placed are skipped, since
        // defining one twice is an error too.
        if (p.definedLabelSet.count(label)) continue;
        llvm_WriteLabel(llvm_LabelName(label));
        llvm_WriteLine("unreachable");
    }
    // Built only now because an indirect branch can be written before later code takes the address
    // of further labels.
    std::string blocks;
    for (SYMBOL* label : p.blockLabels) {
        if (!blocks.empty()) blocks += ", ";
        blocks += "label %" + llvm_LabelName(label);
    }
    // The entry block's text goes ahead of the body, so each slot is defined before the code that
    // uses it, whatever the order in which they were requested.
    std::string text = "\r\n" + p.head + "\r\n{\r\n" + p.allocas + p.body + "}\r\n";
    std::string out;
    out.reserve(text.size() + 64);
    // One pass settles the marks: a volatile mark in a load becomes "volatile " if setjmp is
    // called anywhere in the procedure and vanishes otherwise, and a block list mark becomes the
    // label list.
    for (char c : text) {
        if (c == LLVM_MARK_VOLATILE) {
            // a procedure that calls setjmp keeps its variables in memory
            if (p.callsSetjmp) out += "volatile ";
        } else if (c == LLVM_MARK_BLOCKLIST) {
            out += blocks;
        } else {
            out += c;
        }
    }
    llvmCtx.body += out;
    ir_VregPoolReset();
    llvmCtx.inProc = false;
    llvmCtx.indent = 0;
    llvmCtx.proc = LLVM_PROCSTATE{};
}

// Writes the return itself, in the form the signature asks for. Each path ends the block, so
// llvm_CloseProc does not add a second return after it.
void llvm_LoadResult(IR_VREG* v, IR_VREG*) {
    llvm_WriteSpacedComment("loadres " + llvm_VregText(v));
    const LLVM_SIGNATURE& sig = llvmCtx.proc.sig;
    if (sig.sret) {
        LLVM_VALUE dst;
        dst.text = llvmCtx.proc.sretName;
        dst.type = recordType(sig.retSubtype) + "*";
        // The record is copied into the caller's memory before the return, which then carries no
        // value.
        llvm_Memcpy(dst, llvm_RecordAddress(v), sig.retSubtype ? sig.retSubtype->length : 0);
        llvm_Terminator("ret void");
        return;
    }
    if (sig.retParts) {
        const LLVM_VALUE base = llvm_RecordAddress(v);
        // The aggregate starts undefined and is filled one part at a time; each insertvalue yields
        // a new value that the next one builds on. A single part skips this and is returned as it
        // is.
        std::string agg = "undef";
        std::string last;
        for (size_t i = 0; i < sig.ret.parts.size(); ++i) {
            const LLVM_ABIPART& part = sig.ret.parts[i];
            const std::string pv = llvm_LoadText(partAddress(base, part), llvm_PartAlign(part));
            if (sig.ret.parts.size() == 1) {
                last = pv;
                break;
            }
            const std::string next = llvm_NewTemp();
            llvm_Insn(next + " = insertvalue " + sig.retType + " " + agg + ", " + part.type + " " + pv + ", " +
                      std::to_string(i));
            agg = next;
            last = next;
        }
        llvm_Terminator("ret " + sig.retType + " " + last);
        return;
    }
    if (sig.retType == "void") {
        llvm_Terminator("ret void");
        return;
    }
    // The operand may have another type than the declared result, and ret must carry exactly the
    // type of the define line.
    LLVM_VALUE value = llvm_Cast(llvm_Load(v), sig.retDtype, sig.retSubtype);
    llvm_Terminator("ret " + sig.retType + " " + value.text);
}

// The byte count to pop is not used, since LLVM handles the stack for the calling convention. The
// level picks this call's arguments from the queue, which keeps nested calls apart.
void llvm_Call(SYMBOL* proc, int64_t, IR_VREG* result, int64_t level) {
    llvm_WriteSpacedComment("call " + llvm_SymbolText(proc) + "()");
    const LLVM_SIGNATURE sig = llvm_Lower(proc);
    callText(llvm_CalleeText(proc), sig, result, level, isSetjmp(proc));
}

void llvm_CallPtr(SYMBOL* proc, IR_VREG* ptr, IR_VREG* result, int64_t, int64_t level) {
    llvm_WriteSpacedComment("callptr " + llvm_VregText(ptr));
    const LLVM_SIGNATURE sig = llvm_Lower(proc);
    // The pointer is loaded before callText lowers the arguments.
    LLVM_VALUE p = llvm_Load(ptr);
    LLVM_VALUE target;
    target.type = sig.fnType + "*";
    if (p.type == target.type) {
        target.text = p.text;
    } else {
        // A bitcast cannot turn an integer into a pointer, so a target held in a non-pointer value
        // is first cast to a byte pointer.
        if (p.type.empty() || p.type.back() != '*') p = llvm_Cast(p, dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr);
        target.text = llvm_NewTemp();
        llvm_Insn(target.text + " = bitcast " + p.type + " " + p.text + " to " + target.type);
    }
    callText(target.text, sig, result, level, false);
}
