// Operands and values: the value of each kind of operand, addresses formed
// from symbols, pointers, indexes and byte offsets, loads and stores, the
// conversions a C cast makes, and the operations Convert, Store, AddressOp
// and RetypeOperand built on them.
#include <bit>
#include <cmath>
#include <numeric>

#include "backend/llvm/llvm_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Operands of the intermediate code are turned here into LLVM_VALUE records, which pair a value's
// text with its LLVM type, and the instructions to address, load, cast and store them are written
// on the way. llvm_Load yields constants and register values directly and reaches memory through
// llvm_Address, which in turn loads the pointers and indexes it needs. llvm_Define is the opposite
// end: a register result is only noted in llvmCtx.proc.regs, anything else is stored, so a
// register must be defined before it is loaded. Records are not loaded as values; they travel as
// an address with mem set.
int64_t ptrSize() { return coreEnv.pointerSize > 0 ? coreEnv.pointerSize : 8; }

DTYPE intDtype() { return DTYPE_BASE_INTEGER; }

// A function type counts as a pointer even without pointer levels, because its value is an
// address.
bool isPointer(DTYPE dtype) {
    return dtype != DTYPE_INVALID && (dtype_IsPtr(dtype) || dtype_Base(dtype) == DTYPE_BASE_FUNCTION);
}

bool isRecord(DTYPE dtype, SYMBOL* subtype) { return llvm_IsRecordType(dtype, subtype); }

// Text and ival are both narrowed to the type by llvm_ValueAs, so the number seen by constant
// folding is the one written in the LLVM text.
LLVM_VALUE intConstant(int64_t v, DTYPE dtype) {
    LLVM_VALUE r = llvm_Value(std::to_string(llvm_ValueAs(v, dtype)), dtype, nullptr);
    r.isInt = true;
    r.ival = llvm_ValueAs(v, dtype);
    return r;
}

// The number an integer constant stands for: its text, and so ival, is
// sign-extended from its width, which a narrow unsigned type reads as zero-extended.
int64_t constNumber(const LLVM_VALUE& v) {
    if (llvm_IsSigned(v.dtype) || isPointer(v.dtype)) return v.ival;
    const int64_t size = llvm_TypeSize(v.dtype, v.subtype);
    // A width of 8 bytes must return here, as a shift by 64 bits is undefined. For a one-byte
    // unsigned type with ival -1, the mask below is (1 << 8) - 1 = 255 and the result is 255.
    if (size <= 0 || size >= 8) return v.ival;
    return static_cast<int64_t>(static_cast<uint64_t>(v.ival) & ((uint64_t{1} << (size * 8)) - 1));
}

// The mark follows the address's local flag, which llvm_PtrCast and llvm_OffsetPtr hand on, so an
// access through a cast or shifted address of a local is marked as well.
std::string volatileMark(const LLVM_VALUE& addr) {
    return addr.local ? std::string(1, LLVM_MARK_VOLATILE) : std::string();
}

// Gives the alignment still certain after moving ofs bytes from an aligned address. With align 8,
// an offset of 12 leaves 4, an offset of -2 leaves 2 and an offset of 0 keeps 8.
int64_t gcdAlign(int64_t align, int64_t ofs) {
    if (align <= 1) return 1;
    if (ofs == 0) return align;
    int64_t g = std::gcd(align, ofs < 0 ? -ofs : ofs);
    return g > 0 ? g : 1;
}

// The value of an immediate operand.
LLVM_VALUE immediate(IR_VREG* v) {
    const DTYPE t = dtype_Type(v->dtype);
    if (llvm_IsFloat(t)) {
        LLVM_VALUE r = llvm_Value(llvm_FloatConstText(v->value.f, t), t, nullptr);
        r.isFloat = true;
        // A single is rounded here as well as in its text, so that a later fold starts from the
        // value the program would really hold.
        r.fval = dtype_Base(t) == DTYPE_BASE_SINGLE ? static_cast<double>(static_cast<float>(v->value.f)) : v->value.f;
        return r;
    }
    // a boolean constant is stored as 1 or 0
    if (llvm_IsBoolean(t)) return intConstant(v->value.i != 0 ? 1 : 0, t);
    if (isPointer(t)) {
        // A pointer constant is not flagged isInt, so llvm_Cast converts it with an instruction
        // instead of folding it as a number.
        LLVM_VALUE r = llvm_Value(llvm_IntConstText(t, v->subtype, v->value.i), t, v->subtype);
        return r;
    }
    return intConstant(v->value.i, t);
}

LLVM_VALUE undefOf(DTYPE dtype, SYMBOL* subtype) {
    const std::string type = llvm_TypeName(dtype, subtype);
    // LLVM has no value of type void, so a long stands in for it.
    if (type == "void") return llvm_Value("undef", DTYPE_BASE_LONG, nullptr);
    return llvm_Value("undef", dtype, subtype);
}

}  // namespace

// ---- types ------------------------------------------------------------------------------------------

LLVM_VALUE llvm_Value(const std::string& text, DTYPE dtype, SYMBOL* subtype) {
    // The flags for constants, locals and memory values are left at their defaults; a caller that
    // knows more sets them afterwards.
    LLVM_VALUE v;
    v.text = text;
    v.dtype = dtype;
    v.subtype = subtype;
    v.type = llvm_TypeName(dtype, subtype);
    return v;
}

// The pointer test matters: a pointer to a double is an address, not a floating value.
bool llvm_IsFloat(DTYPE dtype) {
    return dtype != DTYPE_INVALID && !dtype_IsPtr(dtype) && dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT;
}

// Pointers count as unsigned, so an address is widened with zeros.
bool llvm_IsSigned(DTYPE dtype) {
    if (dtype == DTYPE_INVALID || isPointer(dtype)) return false;
    return dtype_Info(dtype).isSigned != 0;
}

bool llvm_IsBoolean(DTYPE dtype) { return dtype != DTYPE_INVALID && dtype_Type(dtype) == DTYPE_BASE_BOOLEAN; }

bool llvm_IsLocalVar(const SYMBOL* sym) {
    if (!sym || (sym->cls != SYMBOL_CLASS_VAR && sym->cls != SYMBOL_CLASS_FIELD)) return false;
    // The decision rests on the mangled name: LLVM writes names local to a function with '%' and
    // global ones with '@'. A static variable declared inside a procedure is therefore not local
    // if its name carries '@'.
    const std::string name = mangle_GetName(const_cast<SYMBOL*>(sym));
    return !name.empty() && name[0] == '%';
}

LLVM_VALUE llvm_IntConst(int64_t value, DTYPE dtype) { return intConstant(value, dtype); }

// ---- casts ---------------------------------------------------------------------------------------------

LLVM_VALUE llvm_PtrCast(const LLVM_VALUE& v, DTYPE dtype, SYMBOL* subtype) {
    LLVM_VALUE r = llvm_Value("", dtype, subtype);
    // The local flag survives the cast, or accesses through the new pointer would lose their
    // volatile mark.
    r.local = v.local;
    // Types are compared by their LLVM text, so two different source types with the same text need
    // no instruction.
    if (r.type == v.type) {
        r.text = v.text;
        return r;
    }
    r.text = llvm_NewTemp();
    llvm_Insn(r.text + " = bitcast " + v.type + " " + v.text + " to " + r.type);
    return r;
}

LLVM_VALUE llvm_BytePtr(const LLVM_VALUE& v) { return llvm_PtrCast(v, dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr); }

LLVM_VALUE llvm_OffsetPtr(const LLVM_VALUE& p, const std::string& ofs, DTYPE dtype, SYMBOL* subtype) {
    // The result points to dtype, one pointer level more. When dtype already has the greatest
    // number of levels, it is used as it is, since another level cannot be expressed.
    const DTYPE pt = dtype_Ptrs(dtype) < DTYPE_MAX_PTRS ? dtype_AddrOf(dtype_Type(dtype)) : dtype;
    if (ofs.empty() || ofs == "0") {
        LLVM_VALUE r = llvm_Value("", pt, subtype);
        // LLVM has no void*, so i8* takes its place, here and at the end of the function.
        if (r.type == "void*") r = llvm_Value("", dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr);
        if (r.type == p.type) {
            LLVM_VALUE same = p;
            same.dtype = r.dtype;
            same.subtype = r.subtype;
            return same;
        }
        return llvm_PtrCast(p, r.dtype, r.subtype);
    }
    // Stepping through i8 makes the offset a count of bytes whatever the pointer's type. For an
    // i32* and offset 12 this writes a bitcast to i8*, a getelementptr by 12 and a bitcast to the
    // wanted type.
    LLVM_VALUE b = llvm_BytePtr(p);
    LLVM_VALUE g = llvm_Value(llvm_NewTemp(), dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr);
    g.local = p.local;
    llvm_Insn(g.text + " = getelementptr i8, i8* " + b.text + ", i64 " + ofs);
    LLVM_VALUE r = llvm_Value("", pt, subtype);
    if (r.type == "void*") return g;
    return llvm_PtrCast(g, pt, subtype);
}

// The result is an i64, the width that the index arithmetic in llvm_Address and the getelementptr
// in llvm_OffsetPtr are written for.
LLVM_VALUE llvm_ToInteger(const LLVM_VALUE& v) { return llvm_Cast(v, intDtype(), nullptr); }

// Converts as a C cast does: constants are folded where possible, and otherwise one instruction is
// chosen from the kinds and sizes of both types. Fractions are cut off and booleans get no special
// sign; llvm_Convert deals with both before it comes here.
LLVM_VALUE llvm_Cast(const LLVM_VALUE& v, DTYPE dtype, SYMBOL* subtype) {
    if (dtype == DTYPE_INVALID) return v;
    LLVM_VALUE r = llvm_Value("", dtype, subtype);
    // A record or memory value is only relabelled. With mem set the text is an address, so the
    // type must stay that of the address and not become the record's.
    if (v.mem || isRecord(dtype, subtype) || r.type == "void") {
        LLVM_VALUE same = v;
        same.dtype = dtype;
        same.subtype = subtype;
        if (!v.mem) same.type = r.type;
        return same;
    }
    const DTYPE st = v.dtype;
    const bool fromFloat = llvm_IsFloat(st), toFloat = llvm_IsFloat(dtype);
    // Variable addresses come without a dtype, because their storage may be an array; the trailing
    // '*' of the type text then tells that the value is a pointer.
    const bool fromPtr = isPointer(st) || (st == DTYPE_INVALID && !v.type.empty() && v.type.back() == '*');
    const bool toPtr = isPointer(dtype);
    // Signed and unsigned integers of one width share an LLVM type, so a cast between them only
    // changes dtype, which later decides between sign and zero extension. The value's flags are
    // kept, so a constant stays foldable.
    if (r.type == v.type && fromFloat == toFloat && fromPtr == toPtr) {
        LLVM_VALUE same = v;
        same.dtype = dtype;
        same.subtype = subtype;
        return same;
    }
    // integer constants convert here
    if (v.isInt && !toFloat && !toPtr) return intConstant(constNumber(v), dtype);
    if (v.isInt && toFloat) {
        const int64_t n = constNumber(v);
        // The unsigned path keeps a 64-bit value with its top bit set from turning negative.
        const double d = llvm_IsSigned(st) ? static_cast<double>(n) : static_cast<double>(static_cast<uint64_t>(n));
        return llvm_Value(llvm_FloatConstText(d, dtype), dtype, subtype);
    }
    // Only zero has a pointer constant of its own, null; other numbers go on to inttoptr.
    if (v.isInt && toPtr && v.ival == 0) return llvm_Value("null", dtype, subtype);
    if (v.isFloat && toFloat) {
        LLVM_VALUE f = llvm_Value(llvm_FloatConstText(v.fval, dtype), dtype, subtype);
        f.isFloat = true;
        f.fval = dtype_Base(dtype) == DTYPE_BASE_SINGLE ? static_cast<double>(static_cast<float>(v.fval)) : v.fval;
        return f;
    }
    // Pointer sizes are taken from the target, as a variable's address may have no dtype to ask.
    const int64_t ss = fromPtr ? ptrSize() : llvm_TypeSize(st, v.subtype);
    const int64_t ds = toPtr ? ptrSize() : llvm_TypeSize(dtype, subtype);
    std::string op;
    LLVM_VALUE src = v;
    if (fromFloat && toFloat) {
        op = ds < ss ? "fptrunc" : "fpext";
    } else if (toFloat) {
        // LLVM has no instruction from a pointer to a floating value, so the address first becomes
        // an unsigned integer.
        if (fromPtr) src = llvm_Cast(v, DTYPE_BASE_UINTEGER, nullptr);
        op = llvm_IsSigned(src.dtype) ? "sitofp" : "uitofp";
    } else if (fromFloat) {
        if (toPtr) {
            // The opposite way also needs two steps, float to unsigned 64-bit integer and then to
            // pointer.
            LLVM_VALUE i = llvm_Cast(v, DTYPE_BASE_ULONGINT, nullptr);
            return llvm_Cast(i, dtype, subtype);
        }
        op = llvm_IsSigned(dtype) ? "fptosi" : "fptoui";
    } else if (toPtr && fromPtr) {
        op = "bitcast";
    } else if (toPtr) {
        // an integer becomes an address as C converts it: extended by its sign first
        if (ss < ptrSize()) src = llvm_Cast(v, llvm_IsSigned(st) ? DTYPE_BASE_INTEGER : DTYPE_BASE_UINTEGER, nullptr);
        op = "inttoptr";
    } else if (fromPtr) {
        op = "ptrtoint";
    } else if (ds < ss) {
        op = "trunc";
    } else if (ds > ss) {
        // The source's sign decides, not the target's: a signed byte -1 widened to an unsigned
        // long has all its bits set, whereas an unsigned byte 255 stays 255.
        op = llvm_IsSigned(st) ? "sext" : "zext";
    } else {
        LLVM_VALUE same = v;
        same.dtype = dtype;
        same.subtype = subtype;
        same.type = r.type;
        return same;
    }
    r.text = llvm_NewTemp();
    llvm_Insn(r.text + " = " + op + " " + src.type + " " + src.text + " to " + r.type);
    return r;
}

// ---- addresses ---------------------------------------------------------------------------------------

LLVM_VALUE llvm_SymbolAddress(SYMBOL* sym, int64_t ofs, DTYPE dtype, SYMBOL* subtype) {
    LLVM_VALUE base;
    // Labels, procedures and variables each supply a base address with its exact LLVM type, since
    // a typed pointer must be used with the type its definition has. The offset and the wanted
    // type are then applied in one place at the end.
    if (sym->cls == SYMBOL_CLASS_LABEL) {
        base.text = llvm_BlockAddress(sym);
        base.type = "i8*";
        base.dtype = dtype_Make(DTYPE_BASE_UBYTE, 1);
    } else if (sym->cls == SYMBOL_CLASS_PROC) {
        base.text = llvm_CalleeText(sym);
        base.type = llvm_FunctionType(sym) + "*";
        base.dtype = dtype_Make(DTYPE_BASE_FUNCTION, 1);
        base.subtype = sym;
    } else {
        base.text = llvm_VarAddress(sym);
        // A name with '@' has the type its global was defined with, any other the type of its
        // local storage; the text's first character tells them apart.
        base.type = (base.text[0] == '@' ? llvm_GlobalType(sym) : llvm_ArrayType(sym)) + "*";
        base.dtype = DTYPE_INVALID;
        base.local = base.text[0] == '%';
    }
    return llvm_OffsetPtr(base, std::to_string(ofs), dtype, subtype);
}

// Returns a typed pointer to the place an operand denotes, writing any loads and additions needed
// to reach it. The align argument may be null when the caller has no use for the alignment.
LLVM_VALUE llvm_Address(IR_VREG* v, int64_t* align) {
    const DTYPE t = dtype_Type(v->dtype);
    int64_t a = llvm_TypeAlign(t, v->subtype);
    LLVM_VALUE r;
    switch (v->kind) {
        case IR_VREGTYPE_VAR:
            if (v->sym) {
                // The alignment claimed may not exceed what the storage gives, as LLVM treats an
                // overstated one as undefined behaviour. An 8-aligned type at offset 4 of
                // 8-aligned storage gets min(8, gcd(8, 4)) = 4.
                a = std::min(a, gcdAlign(llvm_StorageAlign(v->sym), v->ofs));
                r = llvm_SymbolAddress(v->sym, v->ofs, t, v->subtype);
            } else {
                // Without a symbol the offset is itself the absolute address.
                r = llvm_Cast(intConstant(v->ofs, DTYPE_BASE_INTEGER), dtype_AddrOf(t), v->subtype);
            }
            break;
        case IR_VREGTYPE_IDX:
            if (v->sym) {
                a = std::min(a, llvm_StorageAlign(v->sym));
                // The base is taken as a byte pointer at offset 0; the operand's own offset is
                // added to the index below, so it must not be applied here as well.
                LLVM_VALUE base = llvm_SymbolAddress(v->sym, 0, DTYPE_BASE_UBYTE, nullptr);
                std::string index = "0";
                if (v->vidx) {
                    // the index operand is a byte count already
                    LLVM_VALUE i = llvm_ToInteger(llvm_Load(v->vidx));
                    if (v->ofs != 0) {
                        const std::string sum = llvm_NewTemp();
                        llvm_Insn(sum + " = add i64 " + i.text + ", " + std::to_string(v->ofs));
                        index = sum;
                    } else {
                        index = i.text;
                    }
                } else {
                    index = std::to_string(v->ofs);
                }
                r = llvm_OffsetPtr(base, index, t, v->subtype);
                break;
            }
            // An index operand without a symbol has only its loaded value as base, which is just
            // what a pointer operand is.
            [[fallthrough]];
        case IR_VREGTYPE_PTR: {
            LLVM_VALUE base;
            if (v->vidx) {
                base = llvm_Load(v->vidx);
                // A base that was loaded as an integer has to become a pointer before
                // getelementptr or bitcast can take it.
                if (!isPointer(base.dtype) && !(base.type.size() > 1 && base.type.back() == '*'))
                    base = llvm_Cast(base, dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr);
            } else {
                // With no base operand the offset counts from null, which makes it an absolute
                // address.
                base = llvm_Value("null", dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr);
            }
            r = llvm_OffsetPtr(base, std::to_string(v->ofs), t, v->subtype);
            break;
        }
        case IR_VREGTYPE_REG: {
            // a record value kept in memory
            LLVM_VALUE value = llvm_Load(v);
            // With mem set the register's text is already the record's address and is used
            // directly; otherwise the value held in the register is taken as the address.
            r = value.mem ? llvm_PtrCast(llvm_Value(value.text, dtype_AddrOf(t), v->subtype), dtype_AddrOf(t),
                                         v->subtype)
                          : llvm_Cast(value, dtype_AddrOf(t), v->subtype);
            break;
        }
        default: {
            LLVM_VALUE value = llvm_Load(v);
            r = llvm_Cast(value, dtype_AddrOf(t), v->subtype);
            break;
        }
    }
    // Alignment is reported as at least 1, even when the type has none to offer.
    if (align) *align = a > 0 ? a : 1;
    return r;
}

// A record held in a register keeps the pointer type it was noted with. The result suits
// llvm_Memcpy, which casts to i8* itself; other operands take the ordinary way through
// llvm_Address.
LLVM_VALUE llvm_RecordAddress(IR_VREG* v) {
    if (v->kind == IR_VREGTYPE_REG) {
        LLVM_VALUE value = llvm_Load(v);
        if (value.mem) {
            LLVM_VALUE p;
            p.text = value.text;
            p.type = value.type;
            p.dtype = DTYPE_INVALID;
            return p;
        }
    }
    return llvm_Address(v);
}

// ---- loads and stores ---------------------------------------------------------------------------------

std::string llvm_LoadText(const LLVM_VALUE& addr, int64_t align) {
    // The loaded type is the pointer's type less one '*': an address of type "i32*" gives "load
    // i32, i32* ...".
    std::string type = addr.type;
    if (!type.empty() && type.back() == '*') type.pop_back();
    const std::string t = llvm_NewTemp();
    llvm_Insn(t + " = load " + volatileMark(addr) + type + ", " + addr.type + " " + addr.text + ", align " +
              std::to_string(align));
    return t;
}

// The value must already have the type the address points to, since nothing is cast here;
// llvm_Define casts before it calls.
void llvm_StoreValue(const LLVM_VALUE& value, const LLVM_VALUE& addr, int64_t align) {
    llvm_Insn("store " + volatileMark(addr) + value.type + " " + value.text + ", " + addr.type + " " + addr.text +
              ", align " + std::to_string(align));
}

// Immediates, registers and symbol addresses need no memory access and return from the switch; the
// remaining kinds name a place in memory and are handled after it.
LLVM_VALUE llvm_Load(IR_VREG* v) {
    const DTYPE t = dtype_Type(v->dtype);
    switch (v->kind) {
        case IR_VREGTYPE_IMM: return immediate(v);
        case IR_VREGTYPE_REG: {
            // A negative register number with a symbol stands for that symbol's address and has no
            // entry in proc.regs.
            if (v->reg < 0 && v->sym) return llvm_SymbolAddress(v->sym, 0, dtype_Deref(t), v->subtype);
            auto it = llvmCtx.proc.regs.find(v->reg);
            if (it == llvmCtx.proc.regs.end()) {
                err_ReportEx(21, ("the LLVM code generator met register " + std::to_string(v->reg) + " unset").c_str(),
                             0, ERR_FLAG_COMMA);
                // After the error an undef of the right type is returned, so that generation can
                // go on and its callers still get a usable operand.
                return undefOf(t, v->subtype);
            }
            // a register operand retyped by the tree layer converts as a C cast
            return llvm_Cast(it->second, v->dtype, v->subtype);
        }
        case IR_VREGTYPE_OFS:
            if (!v->sym) return llvm_Cast(intConstant(v->ofs, DTYPE_BASE_INTEGER), t, v->subtype);
            // An operand with a pointer type gets an address of the matching type. With an integer
            // type the address is formed as a byte pointer first and then cast to the number.
            if (isPointer(t)) return llvm_SymbolAddress(v->sym, v->ofs, dtype_Deref(t), v->subtype);
            return llvm_Cast(llvm_SymbolAddress(v->sym, v->ofs, DTYPE_BASE_UBYTE, nullptr), t, v->subtype);
        default: break;
    }
    int64_t align = 1;
    LLVM_VALUE addr = llvm_Address(v, &align);
    // A record's value is its address with mem set, and no load is written. The bytes are read
    // only when llvm_Memcpy copies them.
    if (isRecord(t, v->subtype)) {
        LLVM_VALUE r;
        r.text = addr.text;
        r.type = addr.type;
        r.dtype = t;
        r.subtype = v->subtype;
        r.mem = true;
        return r;
    }
    LLVM_VALUE r = llvm_Value(llvm_LoadText(addr, align), t, v->subtype);
    // For void, llvm_OffsetPtr formed an i8* address, so what was loaded is a byte and is labelled
    // as one.
    if (r.type == "void") r = llvm_Value(r.text, DTYPE_BASE_UBYTE, nullptr);
    return r;
}

void llvm_Memcpy(const LLVM_VALUE& dst, const LLVM_VALUE& src, int64_t bytes) {
    if (bytes <= 0) return;
    const LLVM_VALUE d = llvm_BytePtr(dst);
    const LLVM_VALUE s = llvm_BytePtr(src);
    // memmove is used so that source and destination may overlap. Marking the intrinsic as used is
    // what gets its declaration into the module.
    llvm_UseIntrinsic(LLVM_INTR_MEMMOVE);
    llvm_Insn("call void @llvm.memmove.p0i8.p0i8.i64( i8* " + d.text + ", i8* " + s.text + ", i64 " +
              std::to_string(bytes) + ", i1 false )");
}

// Casts a value to the destination's type and puts it there. For a register no store is written:
// the map entry is set, and a second definition simply replaces the first.
void llvm_Define(IR_VREG* d, const LLVM_VALUE& value) {
    const DTYPE t = dtype_Type(d->dtype);
    if (d->kind == IR_VREGTYPE_REG && d->reg >= 0) {
        llvmCtx.proc.regs[d->reg] = llvm_Cast(value, d->dtype, d->subtype);
        return;
    }
    if (isRecord(t, d->subtype)) {
        LLVM_VALUE dst = llvm_Address(d);
        // A record value in memory form is copied by the length of the destination's type.
        if (value.mem) llvm_Memcpy(dst, value, d->subtype->length);
        return;
    }
    int64_t align = 1;
    LLVM_VALUE addr = llvm_Address(d, &align);
    LLVM_VALUE v = llvm_Cast(value, t, d->subtype);
    llvm_StoreValue(v, addr, align);
}

// For a record that goes to memory both sides are needed only as addresses, so the bytes are
// copied without forming a value. A record bound for a register goes through llvm_Define, which
// notes its address and copies nothing.
void llvm_StoreOperand(IR_VREG* d, IR_VREG* s) {
    const DTYPE t = dtype_Type(d->dtype);
    if (isRecord(t, d->subtype) && d->kind != IR_VREGTYPE_REG) {
        LLVM_VALUE src = llvm_RecordAddress(s);
        LLVM_VALUE dst = llvm_Address(d);
        llvm_Memcpy(dst, src, d->subtype->length);
        return;
    }
    llvm_Define(d, llvm_Load(s));
}

// ---- the table's operations -------------------------------------------------------------------------

std::string llvm_VregText(IR_VREG* v) {
    // Serves only the comments in the output. An operand with symbol text x, index register 5 and
    // offset 8 reads "x+vr5+8"; parts that are absent are left out, and a null operand gives an
    // empty text.
    if (!v) return {};
    std::string text;
    switch (v->kind) {
        case IR_VREGTYPE_IMM:
            if (llvm_IsFloat(v->dtype)) {
                char buf[40];
                std::snprintf(buf, sizeof buf, "%.16g", v->value.f);
                text = buf;
            } else {
                text = std::to_string(v->value.i);
            }
            return text;
        case IR_VREGTYPE_REG:
            return v->sym ? llvm_SymbolText(v->sym) : "vr" + std::to_string(v->reg);
        default:
            if (v->sym) text = llvm_SymbolText(v->sym);
            break;
    }
    if (v->vidx) {
        if (!text.empty()) text += "+";
        text += llvm_VregText(v->vidx);
    }
    if (v->ofs != 0) text += "+" + std::to_string(v->ofs);
    return text;
}

// Loads the source, adjusts it where the language's conversion differs from a C cast, and leaves
// the rest of the cast to llvm_Define. The cases are boolean to other types, other types to
// boolean, and floating to integer; between two booleans nothing is adjusted.
void llvm_Convert(IR_VREG* d, IR_VREG* s) {
    llvm_WriteSpacedComment("conv " + llvm_VregText(s) + " => " + llvm_VregText(d));
    const DTYPE dt = dtype_Type(d->dtype);
    LLVM_VALUE e = llvm_Load(s);
    const bool fromBool = llvm_IsBoolean(s->dtype), toBool = llvm_IsBoolean(dt);
    if (fromBool && !toBool) {
        // a true boolean (1) becomes -1
        if (e.isInt) {
            e = intConstant(e.ival != 0 ? -1 : 0, DTYPE_BASE_LONG);
        } else {
            // The boolean is widened to 32 bits and then subtracted from 0, so 1 becomes -1 and 0
            // stays 0.
            LLVM_VALUE w = llvm_Cast(e, DTYPE_BASE_LONG, nullptr);
            LLVM_VALUE n = llvm_Value(llvm_NewTemp(), DTYPE_BASE_LONG, nullptr);
            llvm_Insn(n.text + " = sub i32 0, " + w.text);
            e = n;
        }
    } else if (toBool && !fromBool) {
        if (e.isInt) {
            e = intConstant(e.ival != 0 ? 1 : 0, DTYPE_BASE_LONG);
        } else {
            // Any value other than zero counts as true. The comparison "une" also holds for
            // unordered operands, so a NaN becomes true.
            const std::string c = llvm_NewTemp();
            if (llvm_IsFloat(e.dtype)) llvm_Insn(c + " = fcmp une " + e.type + " " + e.text + ", 0.0");
            else if (e.type.back() == '*') llvm_Insn(c + " = icmp ne " + e.type + " " + e.text + ", null");
            else llvm_Insn(c + " = icmp ne " + e.type + " " + e.text + ", 0");
            // The i1 is extended with zeros so that true is 1; extending by sign would make it -1,
            // which is not how a boolean is stored.
            LLVM_VALUE z = llvm_Value(llvm_NewTemp(), DTYPE_BASE_LONG, nullptr);
            llvm_Insn(z.text + " = zext i1 " + c + " to i32");
            e = z;
        }
    } else if (llvm_IsFloat(e.dtype) && !llvm_IsFloat(dt) && !isRecord(dt, d->subtype) &&
               (isPointer(dt) || dtype_Info(dt).cls == DTYPE_CLASS_INTEGER)) {
        // floating values are rounded to the nearest integer, never truncated
        e = llvm_FloatToInt(e, dt);
    }
    // By now a floating source has been rounded for an integer target; without that step the cast
    // in llvm_Define would cut the fraction off, turning 2.7 into 2.
    llvm_Define(d, e);
}

// Applies llvm_Cast's rules at most, without the boolean and rounding steps of llvm_Convert, so an
// operand that needs those has to be converted beforehand.
void llvm_Assign(IR_VREG* d, IR_VREG* s) {
    llvm_WriteSpacedComment("store " + llvm_VregText(d) + " := " + llvm_VregText(s));
    llvm_StoreOperand(d, s);
}

// Handles taking an address and reading through one; any other operation writes nothing. A null
// destination drops the result.
void llvm_AddrOp(int64_t op, IR_VREG* a, IR_VREG* d) {
    if (op == AST_OP_ADDROF) {
        llvm_WriteSpacedComment("addrof " + llvm_VregText(a));
        LLVM_VALUE p;
        if (a->kind == IR_VREGTYPE_VAR && a->sym && a->sym->cls == SYMBOL_CLASS_LABEL) {
            p = llvm_Value(llvm_BlockAddress(a->sym), dtype_Make(DTYPE_BASE_UBYTE, 1), nullptr);
        } else if (a->kind == IR_VREGTYPE_VAR && a->sym && a->sym->cls == SYMBOL_CLASS_PROC) {
            p = llvm_SymbolAddress(a->sym, 0, DTYPE_BASE_UBYTE, nullptr);
        } else if (a->kind == IR_VREGTYPE_OFS || a->kind == IR_VREGTYPE_IMM) {
            // The value of an offset or immediate operand is already an address, so it is loaded
            // as it stands rather than asked for its place in memory.
            p = llvm_Load(a);
        } else {
            p = llvm_Address(a);
        }
        // The address is cast to the destination's own type, so a destination of integer type
        // receives it as a number.
        if (d) llvm_Define(d, llvm_Cast(p, d->dtype, d->subtype));
        return;
    }
    if (op == AST_OP_DEREF) {
        llvm_WriteSpacedComment("deref " + llvm_VregText(a));
        // The operand already denotes the place to read, so loading it is the whole dereference.
        // Without a destination not even the load is written.
        if (d) llvm_Define(d, llvm_Load(a));
    }
}
