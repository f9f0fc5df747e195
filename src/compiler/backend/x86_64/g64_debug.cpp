// Debug information with -g: stabs entries for the module's source files,
// line numbers, procedures, parameters, variables and types. The entries are
// collected while the code is written and become ".stabs"/".stabn"
// directives at module end, which the assembler turns into the ".stab" and
// ".stabstr" sections that debuggers read.
#include <algorithm>

#include "backend/x86_64/g64_private.hpp"
#include "core/core.hpp"
#include "core/util.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

// Debug entries are gathered in one list here and printed together at module end, so their order
// in the list is their order in the output. A line mark only waits in this state until the next
// instruction or label is written. Each procedure is opened, has its body end marked and is then
// closed, and the offsets in between are counted from the symbol kept as the current procedure.
// Describing a symbol may first append the struct or enum definitions its type needs, ahead of the
// entry that uses them.
G64_DEBUGSTATE g64Dbg;

namespace {

// The built-in types, numbered 1 to 17 in this order.
const char* const kBuiltinTypes[] = {
    "integer:t1=-1",
    "void:t7=-11",
    "byte:t2=-6",
    "ubyte:t3=-5",
    "char:t4=-2",
    "short:t5=-3",
    "ushort:t6=-7",
    "uinteger:t8=-8",
    "longint:t9=-31",
    "ulongint:t10=-32",
    "single:t11=-12",
    "double:t12=-13",
    "string:t13=s24data:*2,0,64;len:1,64,64;size:1,128,64;;",
    "fixstr:t14=-2",
    "pchar:t15=*4;",
    "boolean:t16=@s8;-16",
    "va_list:t17=-11",
};
// One more than the last number used in the list above: with 17 built-in types the first free one
// is 18. A type added to the list must raise this too, or its number would be handed out a second
// time.
constexpr int64_t kFirstFreeType = 18;

// The type number of each base type without a definition of its own.
const int64_t kTypeMap[DTYPE_BASE_COUNT] = {
    7,  16, 2,  3,  4, 5,  6,  6,  9, 10, 9, 1, 8,   // ANY .. ULONG
    9,  10, 11, 12, 13, 14, 17, 0, 0, 0,  0, 0, 0,   // LONGINT .. XMMWORD
};

bool on() { return core_GetOption(CORE_OPT_DEBUGINFO) != 0; }

std::string num(int64_t v) { return std::to_string(v); }

// A fresh type number.
int64_t newType() { return g64Dbg.nextType++; }

// The result is used both as an entry's value and as the subtrahend in label differences, so a
// null procedure becomes "0" to keep those expressions well formed.
std::string procRef(SYMBOL* proc) { return proc ? g64_SymRef(proc) : std::string("0"); }

std::string typeOf(SYMBOL* sym) { return g64_DbgTypeString(sym, 0); }

// The parts a line mark's label can go to: the prologue is written after
// the body and lies before every line.
bool isLinePart(int64_t part) { return part == G64_PART_BODY || part == G64_PART_EPILOGUE; }

}  // namespace

// ---- entries --------------------------------------------------------------------------------

void g64_DbgAddStab(const std::string& text, int64_t type, int64_t desc, const std::string& value) {
    // A stab has 8 bits for its type and 16 for its description, so higher bits are cut off here.
    // The text may be empty, which later selects the directive without a string.
    g64Dbg.entries.push_back(G64_STABENTRY{text, type & 0xFF, desc & 0xFFFF, value});
}

// The whole state is reset even when debug information is off, so nothing from a previous module
// remains. The built-in types must be entered before any symbol, because type strings refer to
// them by number alone.
void g64_DbgModuleBegin(const std::string& fileName) {
    g64Dbg.entries.clear();
    g64Dbg.nextType = 1;
    g64Dbg.pendingLine = -1;
    g64Dbg.pendingFile.clear();
    g64Dbg.inText = true;
    g64Dbg.procLines.clear();
    g64Dbg.proc = nullptr;
    g64Dbg.blockAt = -1;
    g64Dbg.active = on();
    if (!g64Dbg.active) return;
    g64_WriteLine(".file " + g64_QuotedBytes(fileName), G64_WRITE_RAW);
    const std::string l = sym_NewLabelName();
    g64_DbgAddStab("Zorvex 1.20.0", G64_N_OPT, 0, "0");
    // For a relative file name the directory goes first, ending in a slash, and the file name
    // entry follows with the same label. Debuggers join the two into a full path.
    if (!util_IsAbsolutePath(fileName)) g64_DbgAddStab(util_CurrentDir() + "/", G64_N_SO, 0, l);
    g64_DbgAddStab(fileName, G64_N_SO, 0, l);
    // the module's own file is the one the entries start in
    g64Dbg.lastFile = fileName;
    g64_WriteLabelLine(l);
    for (const char* t : kBuiltinTypes) g64_DbgAddStab(t, G64_N_LSYM, 0, "0");
    // The built-in definitions carry fixed numbers in their text and do not use the counter, so it
    // is moved past them by hand.
    g64Dbg.nextType = kFirstFreeType;
}

void g64_DbgModuleEnd() {
    if (!on()) return;
    const std::string l = sym_NewLabelName();
    // A source entry with an empty name marks the end of the module's code. Its label is written
    // in the text section just below, so the address lies behind the code written so far.
    g64_DbgAddStab("", G64_N_SO, 0, l);
    g64_WriteLine(".text", G64_WRITE_RAW);
    g64_WriteLabelLine(l);
    for (const G64_STABENTRY& e : g64Dbg.entries) {
        // The fields are type, other, description and value, and the other field is written as 0.
        // An entry of type 68 with description 12 and value "0" gives "68,0,12,0".
        const std::string tail = num(e.type) + ",0," + num(e.desc) + "," + e.value;
        if (e.text.empty()) g64_WriteLine(".stabn " + tail, G64_WRITE_RAW);
        else g64_WriteLine(".stabs " + g64_QuotedBytes(e.text) + "," + tail, G64_WRITE_RAW);
    }
    g64Dbg.entries.clear();
}

void g64_DbgSourceFile(const std::string& name) {
    // Consecutive requests for the same file add nothing. A new entry appears only on a change,
    // including the change back from an included file.
    if (name == g64Dbg.lastFile) return;
    g64_DbgAddStab(name, G64_N_SOL, 0, "0");
    g64Dbg.lastFile = name;
}

// ---- procedures -------------------------------------------------------------------------------

void g64_DbgNoteProcLine(SYMBOL* proc, bool last) {
    // The two numbers are kept per procedure, and a repeated call overwrites the earlier one. The
    // first line is read when the procedure's entry is made, so it has to be noted before that.
    auto& lines = g64Dbg.procLines[proc];
    (last ? lines.second : lines.first) = ir_CurrentLine();
}

void g64_DbgProc(SYMBOL* proc) {
    if (!on()) return;
    // A mark still waiting from earlier code must not land on this procedure's first instruction.
    g64Dbg.pendingLine = -1;
    g64_DbgSourceFile(coreEnv.fileName);
    std::string d;
    auto& lines = g64Dbg.procLines[proc];
    if (proc->state & SYM_STATE_MAINPROC) {
        g64_DbgAddStab(core_GetEntryName(), G64_N_MAIN, 1, procRef(proc));
        lines.first = 1;
        lines.second = ir_CurrentLine();
        d = core_GetEntryName();
    } else {
        d = mangle_GetDebugName(proc);
    }
    g64Dbg.proc = proc;
    // Until the body end sets a new position, there is no block that a static variable could be
    // moved into.
    g64Dbg.blockAt = -1;
    // The letter after the colon tells a global procedure (F) from one local to the module (f).
    // The type string that follows is the procedure's result type.
    const std::string kind = (proc->attrib & SYM_ATTR_PUBLIC) ? ":F" : ":f";
    g64_DbgAddStab(d + kind + typeOf(proc), G64_N_FUN, lines.first, procRef(proc));
    // the procedure's head: its first line at its start
    g64_DbgAddStab("", G64_N_SLINE, lines.first > 0 ? lines.first : 1, "0");
}

void g64_DbgProcBodyEnd() {
    if (!on()) return;
    const std::string e = sym_NewLabelName();
    g64_WriteLabelLine(e);
    // the body's block from the procedure's start: the variables named
    // before it are the block's
    g64Dbg.blockAt = static_cast<int64_t>(g64Dbg.entries.size());
    g64_DbgAddStab("", G64_N_LBRAC, 0, "0");
    // The block's end is given as a distance from the procedure's start, as label minus symbol,
    // which the assembler computes. This relies on the current procedure set when its entry was
    // made.
    g64_DbgAddStab("", G64_N_RBRAC, 0, e + "-" + procRef(g64Dbg.proc));
}

void g64_DbgProcEnd() {
    if (!on()) return;
    const std::string f = sym_NewLabelName();
    g64_WriteLabelLine(f);
    // A procedure entry without a name closes the procedure, and its value is the size of the code
    // from the start symbol to this label.
    g64_DbgAddStab("", G64_N_FUN, 0, f + "-" + procRef(g64Dbg.proc));
    g64Dbg.pendingLine = -1;
}

// The value is the parameter's frame offset, so it must have been assigned before this call. The
// letter p stands for a parameter held by value, v for one that is reached through an address.
void g64_DbgParam(SYMBOL* sym) {
    if (!on() || !sym) return;
    const std::string kind = (sym->attrib & SYM_ATTR_PARAMBYVAL) ? ":p" : ":v";
    g64_DbgAddStab(std::string(sym->name ? sym->name : "") + kind + typeOf(sym), G64_N_PSYM, 0, g64_Dec(sym->ofs));
}

void g64_DbgGlobalVar(SYMBOL* sym, int64_t kind) {
    if (!on() || !sym) return;
    const SYM_ATTR a = sym->attrib;
    std::string t = mangle_GetDebugName(sym);
    // G marks a symbol visible outside the module and S a static one. With neither attribute the
    // type number follows the colon directly.
    t += (a & (SYM_ATTR_COMMON | SYM_ATTR_PUBLIC)) ? ":G" : (a & SYM_ATTR_STATIC) ? ":S" : ":";
    g64_DbgAddStab(t + typeOf(sym), kind == 2 ? G64_N_LCSYM : G64_N_STSYM, 0, g64_SymRef(sym));
}

void g64_DbgLocalVar(SYMBOL* sym, bool isStatic, int64_t kind) {
    if (!on() || !sym) return;
    std::string t = sym->name ? sym->name : "";
    if (isStatic) {
        // Statics that were never accessed get no entry, so no reference to their symbol is
        // written here.
        if (!(sym->state & SYM_STATE_ACCESSED)) return;
        // The position is taken before the type string is built, because building it can append
        // type definitions. Everything from here to the end of the list belongs to this variable.
        const auto first = static_cast<int64_t>(g64Dbg.entries.size());
        g64_DbgAddStab(t + ":V" + typeOf(sym), kind == 1 ? G64_N_STSYM : G64_N_LCSYM, 0, g64_SymRef(sym));
        // a procedure's statics are declared after its code: they (and the
        // types they define) join its block, so that two procedures'
        // statics of one name stay apart
        if (sym->scope > 0 && g64Dbg.blockAt >= 0) {
            auto& e = g64Dbg.entries;
            // The new entries move in front of the block's opening entry. With the block at 40,
            // the variable's entries starting at 43 and a list of 45, entries 43 and 44 move to 40
            // and 41 and the opening entry to 42.
            std::rotate(e.begin() + g64Dbg.blockAt, e.begin() + first, e.end());
            // The index follows the opening entry, from 40 to 42 in that case, so the next static
            // is placed behind this one and still before the block.
            g64Dbg.blockAt += static_cast<int64_t>(e.size()) - first;
        }
        return;
    }
    // Ordinary locals are described by their frame offset, which has to be known by now.
    g64_DbgAddStab(t + ":" + typeOf(sym), G64_N_LSYM, 0, g64_Dec(sym->ofs));
}

// ---- line marks -----------------------------------------------------------------------------

void g64_DbgMark(int64_t op, SYMBOL*, int64_t line, const char* file) {
    switch (op) {
        case AST_OP_DBG_LINEINI:
            // Only the place is remembered. If another mark arrives before any instruction is
            // written, it replaces this one, so a source line without code gets no entry.
            g64Dbg.pendingFile = file ? file : "";
            g64Dbg.pendingLine = line;
            break;
        case AST_OP_DBG_LINEEND:
        case AST_OP_DBG_SCOPEINI:
        case AST_OP_DBG_SCOPEEND: break;
        default:
            g64_InternalError("Other emitdbg not handled=" + num(op) + "for ref AST_OP_DBG_LINEEND=" +
                              num(AST_OP_DBG_LINEEND));
            break;
    }
}

void g64_DbgDropLine() { g64Dbg.pendingLine = -1; }

// Expects each line of assembler text before it is written, so that a waiting mark's label can go
// in front of it. It also follows section directives, as a line label in a data section would not
// give a code address.
void g64_DbgBeforeLine(std::string_view text) {
    if (!isLinePart(g64Ctx.part)) return;
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return;
    // Local labels such as ".L5:" begin with a dot like a directive, and only the colon at the end
    // tells them apart.
    const bool label = text.back() == ':';
    if (text[i] == '.' && !label) {
        // a section change of the procedure's text
        std::string_view word = text.substr(i, text.find_first_of(" \t", i) - i);
        if (word == ".section") {
            size_t n = text.find_first_not_of(" \t", i + word.size());
            // The section name ends at a blank or comma: ".section .rodata,\"a\"" gives ".rodata"
            // and so leaves the text section. Directives other than section changes keep the state
            // as it is.
            word = n == std::string_view::npos ? std::string_view() : text.substr(n, text.find_first_of(" \t,", n) - n);
            g64Dbg.inText = word == ".text";
        } else if (word == ".text" || word == ".data" || word == ".bss") {
            g64Dbg.inText = word == ".text";
        }
        return;
    }
    // Remarks produce no code, so the mark keeps waiting past them, as it does while a data
    // section is selected.
    if (text[i] == '#' || g64Dbg.pendingLine < 0 || !g64Dbg.inText || !on()) return;
    // the label goes before the first instruction or label of the line
    const int64_t line = g64Dbg.pendingLine;
    // Cleared before the label is written, so that the label line cannot take the same mark again.
    g64Dbg.pendingLine = -1;
    // The file entry must come before the line entry, since a line number counts for the file
    // named last.
    g64_DbgSourceFile(g64Dbg.pendingFile);
    const std::string l = sym_NewLabelName();
    g64_DbgAddStab("", G64_N_SLINE, line, l + "-" + procRef(g64Dbg.proc));
    g64_WriteLabelLine(l);
}

// ---- type strings -----------------------------------------------------------------------------

std::string g64_DbgPointerType(DTYPE& dtype) {
    std::string t;
    // Each level takes a fresh number and is stripped from the caller's type, which is left as the
    // plain base type. A pointer to a pointer, with 18 the next number, gives "18=*19=*", and the
    // caller appends the number of what is pointed to.
    while (dtype_IsPtr(dtype)) {
        t += num(newType()) + "=*";
        dtype = dtype_Deref(dtype);
    }
    return t;
}

// Returns a type number, preceded by inline definitions for arrays, pointers and procedure types.
// A count above zero replaces the bounds of an array by 0 to count - 1. It is passed down while a
// descriptor's struct is described, whose arrays depend on the number of dimensions.
std::string g64_DbgTypeString(SYMBOL* sym, int64_t count) {
    if (!sym) return num(kTypeMap[DTYPE_BASE_ANY]);
    std::string t;
    DTYPE dt;
    SYMBOL* sub;
    int64_t c = 0;
    if (sym->cls == SYMBOL_CLASS_VAR && (sym->attrib & SYM_ATTR_PARAMBYDESC)) {
        dt = DTYPE_BASE_UDT;
        sub = sym->var.desctype;
        c = sym->var.dims;
    } else {
        dt = dtype_Type(sym->dtype);
        sub = sym->subtype;
        if (sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD) {
            // A reference is stored as an address, so it is described as one more pointer level,
            // unless the type already has the most levels it can hold.
            if ((sym->attrib & SYM_ATTR_REF) && dtype_Ptrs(dt) < DTYPE_MAX_PTRS) dt = dtype_Type(dtype_AddrOf(dt));
            if (sym->var.dims > 0) {
                t += num(newType()) + "=";
                if (count > 0) {
                    // A count of 2 gives "ar1;0;1;", where 1 is the index type, integer. Without a
                    // count, bounds 1 to 10 give "ar1;1;10;", one such part for each dimension in
                    // order.
                    t += "ar1;0;" + num(count - 1) + ";";
                } else if (sym->var.dimtb) {
                    for (int64_t d = 0; d < sym->var.dims; ++d)
                        t += "ar1;" + num(sym->var.dimtb[d].lower) + ";" + num(sym->var.dimtb[d].upper) + ";";
                }
            }
            if ((sym->attrib & SYM_ATTR_DESCRIPTOR) && sym->var.descof) c = sym->var.descof->var.dims;
        }
    }
    // A negative number of dimensions is described as a single one.
    if (c < 0) c = 1;
    t += g64_DbgPointerType(dt);
    switch (dtype_Base(dt)) {
        case DTYPE_BASE_ENUM:
            if (!sub) return t + num(kTypeMap[DTYPE_BASE_ENUM]);
            // A negative number means the type has no definition yet. It is made on first use, and
            // later uses refer to the stored number.
            if (sub->enm.dbgtypenum < 0) g64_DbgEnumType(sub);
            return t + num(sub->enm.dbgtypenum);
        case DTYPE_BASE_UDT: {
            SYMBOL* udt = sub ? sub : sym;
            if (udt->cls != SYMBOL_CLASS_STRUCT) return t + num(kTypeMap[DTYPE_BASE_ANY]);
            if (udt->udt.dbgtypenum < 0) g64_DbgStructType(udt, c);
            return t + num(udt->udt.dbgtypenum);
        }
        case DTYPE_BASE_FUNCTION: {
            t += num(newType()) + "=f";
            return t + g64_DbgTypeString(sub, 0);
        }
        case DTYPE_BASE_FWDREF: return t + num(kTypeMap[DTYPE_BASE_ANY]);
        default: {
            // A zero in the map stands for a base type without a number, which is shown as void,
            // number 7.
            const int64_t n = kTypeMap[dtype_Base(dt)];
            return t + num(n > 0 ? n : kTypeMap[DTYPE_BASE_ANY]);
        }
    }
}

void g64_DbgStructType(SYMBOL* udt, int64_t count) {
    const int64_t n = newType();
    // The number is stored before the fields are visited. A struct with a pointer to itself then
    // finds its own number instead of being defined again without end.
    udt->udt.dbgtypenum = n;
    std::string t = mangle_GetDebugName(udt) + ":Tt" + num(n) + "=s" + num(udt->length);
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f)) {
        // Dynamic fields are left out of the description, while the struct's stated size still
        // covers its full length.
        if (f->attrib & SYM_ATTR_DYNAMIC) continue;
        int64_t bitOfs = f->ofs * 8;
        int64_t bits = 8 * sym_ElementsLength(f);
        if (f->var.bitwidth > 0) {
            // Positions and sizes are in bits. A 4-byte field at offset 8 gives ",64,32;", and a
            // bit field at offset 8 with bit position 3 and width 5 gives ",67,5;".
            bitOfs += f->var.bitpos;
            bits = f->var.bitwidth;
        }
        t += std::string(f->name ? f->name : "") + ":" + g64_DbgTypeString(f, count) + "," + num(bitOfs) + "," +
             num(bits) + ";";
    }
    g64_DbgAddStab(t + ";", G64_N_LSYM, 0, "0");
}

void g64_DbgEnumType(SYMBOL* enm) {
    const int64_t n = newType();
    enm->enm.dbgtypenum = n;
    // Constants follow as name and value pairs. With number 18 and constants A = 0 and B = 1 the
    // text after the enum's name is ":T18=eA:0,B:1,", and a semicolon closes it.
    std::string t = mangle_GetDebugName(enm) + ":T" + num(n) + "=e";
    for (SYMBOL* k = sym_EnumFirstConst(enm); k; k = sym_EnumNextConst(k))
        t += std::string(k->name ? k->name : "") + ":" + num(k->con.val.i) + ",";
    g64_DbgAddStab(t + ";", G64_N_LSYM, 0, "0");
}
