// The stabs debug records of the 32-bit generator: the module's source files,
// line records, procedures with their parameters and blocks of locals, global
// and static variables, and the type descriptions those records name.
#include "backend/x86/stab.hpp"

#include <array>
#include <string>
#include <unordered_map>

#include "ast/ir.hpp"
#include "backend/x86/x86_emit.hpp"
#include "core/core.hpp"
#include "core/util.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Record types of the stabs format.
enum STAB_KIND : int64_t {
    // Serves twice per procedure: once with the name and result type at its start, and once with
    // an empty text whose value is the code size.
    STAB_FUN = 36,
    STAB_STSYM = 38,
    STAB_LCSYM = 40,
    STAB_MAIN = 42,
    STAB_SLINE = 68,
    STAB_SO = 100,
    STAB_LSYM = 128,
    STAB_SOL = 132,
    STAB_PSYM = 160,
    STAB_LBRAC = 192,
    STAB_RBRAC = 224,
};

// The source lines of a procedure, kept from its frame's opening and closing.
struct STAB_PROCLINES {
    int64_t first = 0;
    int64_t last = 0;
};

// A block scope: its lines and the labels that bound its code.
struct STAB_SCOPE {
    int64_t beginLine = -1;
    int64_t endLine = -1;
    std::string beginLabel;
    std::string endLabel;
    // Set by scopeLabel so that a label goes out once. Both flags must be set before nestedBlocks
    // describes the block, because its records name both labels.
    bool beginWritten = false;
    bool endWritten = false;
};

struct STAB_STATE {
    // Numbers 1 to 17 belong to the predefined types, so stab_ModuleBegin moves this to 18 before
    // anything else can take a number.
    int64_t nextType = 1;
    std::string lineLabel;    // start of the pending line's code; empty when none
    int64_t pendingLine = 0;  // 0: none
    int64_t lineStart = 0;    // code count where the pending line began
    // Set again after each line record. A line that produced no code leaves it false, so the next
    // line reuses the label already standing at that address.
    bool labelNeeded = true;
    const char* lastFile = nullptr;  // compared by identity
    std::unordered_map<const SYMBOL*, STAB_PROCLINES> procs;
    std::unordered_map<const SYMBOL*, STAB_SCOPE> scopes;
    int64_t depth = 0;  // nesting of type descriptions
};

STAB_STATE stabCtx;

// The tN numbers must agree with stabTypeMap and with the starting value of nextType. Field
// offsets and sizes are in bits: the 12-byte string record has its data pointer (type 15) at bit
// 0, len at 32 and size at 64, each 32 bits wide.
constexpr std::array<const char*, 17> STAB_PREDEF_TYPES = {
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
    "string:t13=s12data:15,0,32;len:1,32,32;size:1,64,32;;",
    "fixstr:t14=-2",
    "pchar:t15=*4;",
    "boolean:t16=@s8;-16",
    "va_list:t17=-11",
};

// Stabs type number of each base data type (WSTRING follows the target).
std::array<int64_t, 28> stabTypeMap = {
    7,  16, 2,  3,  4,  5, 6,  6,  // ANY, BOOLEAN, BYTE, UBYTE, ZSTRING, SHORT, USHORT, WSTRING
    1,  8,  1,  1,  8,  9, 10,     // INTEGER, UINTEGER, ENUM, LONG, ULONG, LONGINT, ULONGINT
    11, 12, 13, 14, 17,            // SINGLE, DOUBLE, STRING, FIXSTRING, VA_LIST
    0,  0,  0,  0,  0,  0, 0,  0,  // UDT and the rest
};

// Deeper descriptions than this are cut off as void (a procedure type whose
// result names itself).
constexpr int64_t kMaxTypeDepth = 64;

bool enabled() { return core_GetOption(CORE_OPT_DEBUGINFO) != 0; }

std::string num(int64_t n) { return std::to_string(n); }

// The value is passed as text because it may be a plain number, a symbol or a label difference,
// which the assembler resolves.
void writeStabs(int64_t type, const std::string& text, int64_t desc, const std::string& value) {
    x86_WriteOutput("\t.stabs \"" + x86_EscapeBytes(text) + "\"," + num(type) + ",0," + num(desc) + "," + value +
                    "\r\n");
}

void writeStabn(int64_t type, int64_t desc, const std::string& value, bool indent = true) {
    x86_WriteOutput(std::string(indent ? "\t" : "") + ".stabn " + num(type) + ",0," + num(desc) + "," + value + "\r\n");
}

// Gives the symbol's name in the assembly output, for record values; nameOf below gives the source
// name that the debugger displays.
std::string symName(SYMBOL* sym) { return x86_SymName(sym); }

// A label's address relative to the procedure's label.
std::string relative(const std::string& label, SYMBOL* proc) { return label + "-" + symName(proc); }

std::string nameOf(const SYMBOL* sym) { return sym && sym->name ? sym->name : ""; }

// Drops a pending line without writing its record and forces a fresh label for the next one. The
// current source file is kept.
void resetLines() {
    stabCtx.labelNeeded = true;
    stabCtx.pendingLine = 0;
    stabCtx.lineStart = 0;
    stabCtx.lineLabel.clear();
}

// ---- types ------------------------------------------------------------------------------------------

std::string typeString(SYMBOL* sym, int64_t dims);

// Strips the pointer levels from the caller's dtype and gives each its own type number. With
// nextType at 18, a pointer to a pointer to INTEGER yields "18=*19=*", and the caller appends the
// base "1".
std::string pointerPrefix(DTYPE& dtype) {
    std::string out;
    while (dtype_IsPtr(dtype)) {
        dtype -= DTYPE_ONE_PTR;
        out += num(stabCtx.nextType++) + "=*";
    }
    return out;
}

// An enum E with A = 0 and B = 1 becomes "E:T18=eA:0,B:1,;" when 18 is the next number. The number
// is stored in the symbol, so later uses refer to it instead of describing the enum again.
void enumType(SYMBOL* enm) {
    int64_t n = stabCtx.nextType++;
    enm->enm.dbgtypenum = n;
    std::string text = mangle_GetDebugName(enm) + ":T" + num(n) + "=e";
    for (SYMBOL* c = sym_EnumFirstConst(enm); c; c = sym_EnumNextConst(c))
        text += nameOf(c) + ":" + num(c->con.val.i) + ",";
    text += ";";
    // Goes out while the text of the record that asked for this type is still being built, so the
    // definition precedes its first use in the output.
    writeStabs(STAB_LSYM, text, 0, "0");
}

// Bitfields read as unsigned values of their width: a signed field type is
// described by its unsigned counterpart, so the debugger shows what the
// program reads.
std::string bitfieldType(SYMBOL* field) {
    // For example, a SHORT bitfield gets type 6 (ushort) instead of 5.
    DTYPE dtype = dtype_Type(field->dtype);
    if (!dtype_IsPtr(dtype)) {
        switch (dtype_Base(dtype)) {
            case DTYPE_BASE_BYTE: return num(stabTypeMap[DTYPE_BASE_UBYTE]);
            case DTYPE_BASE_SHORT: return num(stabTypeMap[DTYPE_BASE_USHORT]);
            case DTYPE_BASE_INTEGER:
            case DTYPE_BASE_LONG:
            case DTYPE_BASE_ENUM: return num(stabTypeMap[DTYPE_BASE_UINTEGER]);
            case DTYPE_BASE_LONGINT: return num(stabTypeMap[DTYPE_BASE_ULONGINT]);
            default: break;
        }
    }
    // Pointers and base types without a case above keep their ordinary description.
    return typeString(field, 0);
}

void recordType(SYMBOL* udt, int64_t dims) {
    // Kept in a local because describing the fields may take further numbers from nextType.
    int64_t n = stabCtx.nextType++;
    // stored first: a field that points back at the record finds it
    udt->udt.dbgtypenum = n;
    std::string text = mangle_GetDebugName(udt) + ":Tt" + num(n) + "=s" + num(udt->length);
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f)) {
        // Leaving a field out does not shift the others, since each entry carries its own offset.
        if (f->attrib & SYM_ATTR_DYNAMIC) continue;
        bool bitfield = f->var.bitwidth > 0;
        // Stabs wants bits. A bitfield at byte 4, bit position 3, width 5 is written as offset 35,
        // size 5; a plain INTEGER at byte 4 as offset 32, size 32.
        int64_t offset = f->ofs * 8 + (bitfield ? f->var.bitpos : 0);
        int64_t size = bitfield ? f->var.bitwidth : sym_ElementsLength(f) * 8;
        text += nameOf(f) + ":" + (bitfield ? bitfieldType(f) : typeString(f, dims)) + "," + num(offset) + "," +
                num(size) + ";";
    }
    text += ";";
    writeStabs(STAB_LSYM, text, 0, "0");
}

// Expects a dtype whose pointer levels pointerPrefix has already removed. Enums and records are
// described on first use, then named by number.
std::string baseTypeString(DTYPE dtype, SYMBOL* sub, int64_t dims) {
    int64_t base = dtype_Base(dtype);
    switch (base) {
        case DTYPE_BASE_ENUM:
            if (!sub || sub->cls != SYMBOL_CLASS_ENUM) return num(stabTypeMap[DTYPE_BASE_ENUM]);
            // A negative number means the type has not been described yet.
            if (sub->enm.dbgtypenum < 0) enumType(sub);
            return num(sub->enm.dbgtypenum);
        case DTYPE_BASE_UDT:
            if (!sym_IsUdtClass(sub)) return "7";
            if (sub->udt.dbgtypenum < 0) recordType(sub, dims);
            return num(sub->udt.dbgtypenum);
        case DTYPE_BASE_FUNCTION: {
            // A pointer to a function returning INTEGER comes out as "18=*19=f1": the pointer
            // level takes 18, the function 19, and the result type follows the f. With no subtype
            // the result is void.
            int64_t n = stabCtx.nextType++;
            return num(n) + "=f" + typeString(sub, 0);
        }
        // The target's layout is not known here, so a pointer to it is shown as a pointer to void.
        case DTYPE_BASE_FWDREF: return "7";
        default:
            // The size check keeps a base type beyond the table from reading past its end; it gets
            // number 0.
            return num(base < static_cast<int64_t>(stabTypeMap.size()) ? stabTypeMap[static_cast<size_t>(base)] : 0);
    }
}

// Builds the text in the order array bounds, pointer levels, base type, so an array of pointers
// nests correctly. A dims of 0 means arrays use their own bounds; another value is the dimension
// count of an array descriptor, handed down to the fields of its record.
std::string typeString(SYMBOL* sym, int64_t dims) {
    // Returns before the depth is raised, so the increment and decrement stay paired.
    if (!sym || stabCtx.depth >= kMaxTypeDepth) return "7";
    ++stabCtx.depth;
    std::string out;
    DTYPE dtype;
    SYMBOL* sub;
    if (sym->attrib & SYM_ATTR_PARAMBYDESC) {
        // an array passed by descriptor is described as its descriptor
        dtype = DTYPE_BASE_UDT;
        sub = sym->var.desctype;
        dims = sym->var.dims;
    } else {
        dtype = dtype_Type(sym->dtype);
        sub = sym->subtype;
        if (sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD) {
            // A reference is stored as an address, so it is described with one more pointer level,
            // unless the type already has the maximum.
            if ((sym->attrib & SYM_ATTR_REF) && dtype_Ptrs(dtype) < DTYPE_MAX_PTRS) dtype += DTYPE_ONE_PTR;
            if (sym->var.dims >= 1 && sym->var.dimtb) {
                // One number covers the whole array, with one range per dimension. INTEGER bounds
                // 0 to 4 and 1 to 3 give "18=ar1;0;4;ar1;1;3;1", the final 1 being the element
                // type.
                out += num(stabCtx.nextType++) + "=";
                if (dims == 0) {
                    for (int64_t i = 0; i < sym->var.dims; ++i)
                        out += "ar1;" + num(sym->var.dimtb[i].lower) + ";" + num(sym->var.dimtb[i].upper) + ";";
                } else {
                    // An array field inside a descriptor is cut to the dimensions in use: for two
                    // dimensions, "ar1;0;1;".
                    out += "ar1;0;" + num(dims - 1) + ";";
                }
            }
            // Comes after the bounds are written, so the new count affects the descriptor's record
            // and not the variable's own bounds.
            if ((sym->attrib & SYM_ATTR_DESCRIPTOR) && sym->var.descof) dims = sym->var.descof->var.dims;
        }
    }
    // A negative count is described as one dimension, which gives the bounds 0 to 0.
    if (dims < 0) dims = 1;
    out += pointerPrefix(dtype);
    out += baseTypeString(dtype, sub, dims);
    --stabCtx.depth;
    return out;
}

// ---- variables ----------------------------------------------------------------------------------------

bool isParam(const SYMBOL* s) { return s->attrib & (SYM_ATTR_PARAMBYDESC | SYM_ATTR_PARAMBYVAL | SYM_ATTR_PARAMBYREF); }

// A stack variable has no letter before its type and its value is the frame offset; a static one
// gets V and its symbol as address.
void localVar(SYMBOL* var) {
    if (!(var->attrib & SYM_ATTR_STATIC)) {
        writeStabs(STAB_LSYM, nameOf(var) + ":" + typeString(var, 0), 0, num(var->ofs));
        return;
    }
    // a static that is never used is not written to the data either
    if (!(var->state & SYM_STATE_ACCESSED)) return;
    // The record type tells the debugger whether the variable lies in initialised data or in
    // uninitialised storage.
    writeStabs(var->var.init ? STAB_STSYM : STAB_LCSYM, nameOf(var) + ":V" + typeString(var, 0), 0, symName(var));
}

// Parameters are left out because stab_ProcBegin has already described them; results, temporaries
// and unnamed symbols are left out too.
bool describedLocal(const SYMBOL* s) {
    if (s->cls != SYMBOL_CLASS_VAR || !s->name) return false;
    constexpr SYM_ATTR skipped = SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC | SYM_ATTR_PARAMBYVAL | SYM_ATTR_PARAMBYREF |
                                 SYM_ATTR_FUNCRESULT | SYM_ATTR_TEMPVAR | SYM_ATTR_LITERAL;
    return !(s->attrib & skipped) && !(s->state & (SYM_STATE_TEMP | SYM_STATE_JUMPTABLE));
}

void nestedBlocks(SYMBOL* proc, SYMBOL* first);

// The locals of a block, its begin record, its nested blocks and its end
// record. The blocks of the module-level code are listed in the global
// namespace (moreScopes), not among the entry procedure's own symbols.
void scopeLocals(SYMBOL* proc, SYMBOL* first, const std::string& begin, const std::string& end,
                 SYMBOL* moreScopes = nullptr) {
    // Locals go before the begin record, since that is how the stabs format ties variables to the
    // block that follows.
    for (SYMBOL* s = first; s; s = s->next)
        if (describedLocal(s)) localVar(s);
    writeStabn(STAB_LBRAC, 0, relative(begin, proc));
    // Walks the same symbol list a second time, now for its scopes, so that their records fall
    // between this block's begin and end.
    nestedBlocks(proc, first);
    nestedBlocks(proc, moreScopes);
    writeStabn(STAB_RBRAC, 0, relative(end, proc));
}

void nestedBlocks(SYMBOL* proc, SYMBOL* first) {
    for (SYMBOL* s = first; s; s = s->next) {
        if (s->cls != SYMBOL_CLASS_SCOPE) continue;
        auto it = stabCtx.scopes.find(s);
        // a block whose code was never written has no labels to name
        if (it == stabCtx.scopes.end() || !it->second.beginWritten || !it->second.endWritten) continue;
        // Recurses without moreScopes, so the module-level blocks are listed once, under the entry
        // procedure's outermost block.
        scopeLocals(proc, s->scp.locals.head, it->second.beginLabel, it->second.endLabel);
    }
}

// The caller must have a pending line and its label. The address is written relative to the
// procedure, so both must belong to the same one.
void writeLineRecord(const void* proc) {
    SYMBOL* p = static_cast<SYMBOL*>(const_cast<void*>(proc));
    // the only stabs line written without the tab
    writeStabn(STAB_SLINE, stabCtx.pendingLine, relative(stabCtx.lineLabel, p), false);
    stabCtx.labelNeeded = true;
}

}  // namespace

// ---- module ------------------------------------------------------------------------------------------

void stab_ModuleBegin() {
    // Cleared even when debug information is off, because the procedure marks fill procs without
    // testing the option, and its keys are symbol addresses from the previous module.
    stabCtx.nextType = 1;
    stabCtx.lastFile = nullptr;
    stabCtx.procs.clear();
    stabCtx.scopes.clear();
    stabCtx.depth = 0;
    resetLines();
    if (!enabled()) return;
    std::string label = x86_NewLabel();
    const std::string& file = coreEnv.fileName;
    x86_WriteOutput("\t.file \"" + x86_EscapeBytes(file) + "\"\r\n");
    // A relative file name needs its directory in a record of its own, just before the file's. The
    // trailing slash is what marks it as a directory.
    if (!util_IsAbsolutePath(file)) {
        std::string dir = util_CurrentDir();
        if (dir.empty() || dir.back() != '/') dir += '/';
        writeStabs(STAB_SO, dir, 0, label);
    }
    writeStabs(STAB_SO, file, 0, label);
    x86_SwitchSection(3, 0);
    x86_WriteLabel(label);
    for (const char* def : STAB_PREDEF_TYPES) writeStabs(STAB_LSYM, def, 0, "0");
    // One past the last predefined type, va_list with number 17.
    stabCtx.nextType = 18;
    x86_WriteOutput("\r\n");
}

void stab_ModuleEnd() {
    if (!enabled()) return;
    x86_SwitchSection(3, 0);
    std::string label = x86_NewLabel();
    // An empty source name closes the compilation unit, its label giving the end address.
    writeStabs(STAB_SO, "", 0, label);
    x86_WriteLabel(label);
}

// Called for each line and procedure, so it returns early while the file stays the same. The
// pointer is kept, not the text: an address reused for another name would go unnoticed.
void stab_SourceFile(const char* fileName) {
    if (!enabled() || !fileName || fileName == stabCtx.lastFile) return;
    x86_SwitchSection(3, 0);
    std::string label = x86_NewLabel();
    writeStabs(STAB_SOL, fileName, 0, label);
    x86_WriteLabel(label);
    stabCtx.lastFile = fileName;
}

// Must run before a WSTRING is described. The table is not part of stabCtx, so stab_ModuleBegin
// does not undo the change.
void stab_SetWideCharType() {
    stabTypeMap[DTYPE_BASE_WSTRING] = stabTypeMap[static_cast<size_t>(dtype_Base(coreEnv.wcharType))];
}

// ---- procedures --------------------------------------------------------------------------------------

void stab_ProcOpenMark(SYMBOL* proc) { stabCtx.procs[proc].first = ir_CurrentLine(); }
// The line is taken now because records are written later, when ir_CurrentLine may have moved on.
void stab_ProcCloseMark(SYMBOL* proc) { stabCtx.procs[proc].last = ir_CurrentLine(); }

void stab_ResetLines(SYMBOL*) { resetLines(); }

// Writes the procedure's record before its parameters, since stabs attaches parameters to the
// function record preceding them.
void stab_ProcBegin(SYMBOL* proc) {
    if (!enabled()) return;
    if (SYM_PROCEXT* ext = sym_ProcGetExt(proc)) stab_SourceFile(ext->srcFile);
    STAB_PROCLINES& lines = stabCtx.procs[proc];
    std::string name;
    if (proc->state & SYM_STATE_MAINPROC) {
        name = core_GetEntryName();
        writeStabs(STAB_MAIN, name, 1, symName(proc));
        x86_WriteOutput("\t.stabd 68,0,1\r\n");
        lines.first = 1;
        lines.last = ir_CurrentLine();
    } else {
        name = mangle_GetDebugName(proc);
    }
    // F marks a procedure visible outside the module and f a private one. The type is that of the
    // result, so a public function returning INTEGER ends in ":F1".
    writeStabs(STAB_FUN, name + ((proc->attrib & SYM_ATTR_PUBLIC) ? ":F" : ":f") + typeString(proc, 0), lines.first,
               symName(proc));
    for (SYMBOL* s = proc->proc.locals.head; s; s = s->next) {
        if (s->cls != SYMBOL_CLASS_VAR || !isParam(s)) continue;
        // The letter p means the value itself is at the offset, v that its address is. Descriptor
        // parameters also take v.
        std::string mode = (s->attrib & SYM_ATTR_PARAMBYVAL) ? "p" : "v";
        writeStabs(STAB_PSYM, nameOf(s) + ":" + mode + typeString(s, 0), 0, num(s->ofs));
    }
    // Line labels are written relative to a procedure, so one left from the previous procedure
    // must not be reused.
    resetLines();
}

void stab_ProcLineRecord(SYMBOL* proc, bool begin, SYMBOL* label) {
    if (!enabled()) return;
    const STAB_PROCLINES& lines = stabCtx.procs[proc];
    if (begin) {
        // The label minus itself gives offset 0, placing the opening line at the procedure's first
        // byte.
        writeStabn(STAB_SLINE, lines.first, relative(symName(proc), proc));
    } else if (label) {
        writeStabn(STAB_SLINE, lines.last, relative(symName(label), proc));
    }
}

// Call this after the body is written: nested blocks are described only if both their labels are
// already out. Without an initialisation or exit label, the outer block spans the whole procedure.
void stab_ProcEnd(SYMBOL* proc, SYMBOL* initLabel, SYMBOL* exitLabel) {
    if (!enabled()) return;
    std::string end = x86_NewLabel();
    std::string blockBegin = initLabel ? symName(initLabel) : symName(proc);
    std::string blockEnd = exitLabel ? symName(exitLabel) : end;
    SYMBOL* moreScopes = (proc->state & SYM_STATE_MAINPROC) ? sym_GlobalNamespace()->ns.members.head : nullptr;
    scopeLocals(proc, proc->proc.locals.head, blockBegin, blockEnd, moreScopes);
    x86_WriteLabel(end);
    // The empty name closes the procedure, and the label difference gives its size in bytes.
    writeStabs(STAB_FUN, "", 0, relative(end, proc));
    resetLines();
}

// ---- scopes ------------------------------------------------------------------------------------------

void stab_ScopeOpen(SYMBOL* scope) {
    if (!enabled()) return;
    STAB_SCOPE& s = stabCtx.scopes[scope];
    // Clears labels and written flags from an earlier opening of the same scope, which would
    // otherwise suppress the new labels.
    s = STAB_SCOPE{};
    s.beginLine = ir_CurrentLine();
    // Reserves the name; stab_ScopeBeginMark writes the label once the code reaches that place.
    s.beginLabel = x86_NewLabel();
}

void stab_ScopeClose(SYMBOL* scope) {
    if (!enabled()) return;
    STAB_SCOPE& s = stabCtx.scopes[scope];
    s.endLine = ir_CurrentLine();
    s.endLabel = x86_NewLabel();
}

namespace {

// The label line of a scope's begin or end, once, at its place in the code.
void scopeLabel(const void* scope, bool begin) {
    if (!enabled()) return;
    auto it = stabCtx.scopes.find(static_cast<const SYMBOL*>(scope));
    if (it == stabCtx.scopes.end()) return;
    const std::string& label = begin ? it->second.beginLabel : it->second.endLabel;
    bool& written = begin ? it->second.beginWritten : it->second.endWritten;
    // A repeated mark is ignored, as defining the same label twice would be an assembler error.
    if (label.empty() || written) return;
    x86_WriteLabel(label);
    written = true;
}

}  // namespace

void stab_ScopeBeginMark(const void* scope) { scopeLabel(scope, true); }
void stab_ScopeEndMark(const void* scope) { scopeLabel(scope, false); }

// ---- lines -------------------------------------------------------------------------------------------

void stab_LineBegin(const void* proc, const void* file, int64_t codeCount, int64_t line) {
    if (!enabled()) return;
    // The previous line gets its record only if it produced code. Begun at count 5 and followed at
    // 8, it is recorded; followed at 5, it is dropped and its label passes to the new line.
    if (stabCtx.pendingLine != 0 && codeCount - stabCtx.lineStart > 0) writeLineRecord(proc);
    // Comes after the flush, so the previous line's record is still counted to the file it came
    // from.
    stab_SourceFile(static_cast<const char*>(file));
    stabCtx.lineStart = codeCount;
    stabCtx.pendingLine = line;
    if (stabCtx.labelNeeded) {
        stabCtx.lineLabel = x86_NewLabel();
        x86_WriteLabel(stabCtx.lineLabel);
        stabCtx.labelNeeded = false;
    }
}

void stab_LineEnd(const void* proc, const void*, int64_t codeCount) {
    if (!enabled() || stabCtx.pendingLine == 0) return;
    if (codeCount - stabCtx.lineStart > 0) writeLineRecord(proc);
    // Marks the line as finished, so the next stab_LineBegin does not record it a second time.
    stabCtx.pendingLine = 0;
}

// ---- global and static variables ---------------------------------------------------------------------

void stab_GlobalVar(SYMBOL* var, int64_t kind) {
    if (!enabled() || !var || (var->attrib & SYM_ATTR_LOCAL)) return;
    // G is a global symbol, S one static to the file. Public or common wins when a variable is
    // also static.
    std::string scope = (var->attrib & (SYM_ATTR_PUBLIC | SYM_ATTR_COMMON)) ? ":G"
                        : (var->attrib & SYM_ATTR_STATIC)                   ? ":S"
                                                                            : ":";
    writeStabs(kind == 1 ? STAB_STSYM : STAB_LCSYM, mangle_GetDebugName(var) + scope + typeString(var, 0), 0,
               symName(var));
}
