// The module's assembler file: output, section lines and their cache, data
// directives and writers, global and static variables, literal constants,
// constructor and destructor lists, export directives and the compile-time
// information block.
#include <cstdio>

#include "ast/ast.hpp"
#include "backend/x86/stab.hpp"
#include "backend/x86/x86_emit.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/util.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Collects the module's assembler text in x86Ctx.out and writes it to the output file in one go
// when the module closes. x86_OpenOutput has to come first, because text written while the output
// is not open is dropped. Section changes pass through a cache in emitCtx, so a section line
// appears only when the kind or priority differs from the current one. Literals are queued by name
// as they are met and written at the close, after the walks over the global variables that may add
// more of them.
int64_t os() { return core_GetOption(CORE_OPT_TARGETOS); }

// Gives the name without its leading dot, which sectionLine adds. The Darwin name for kind 7
// therefore carries the word "section" itself and becomes ".section __DATA,zvctinf". An unknown
// kind falls back to text.
const char* sectionName(int64_t kind) {
    bool darwin = os() == TARGET_OS_DARWIN;
    switch (kind) {
        case 0:
            if (darwin) return "const";
            return os() == TARGET_OS_WIN32 || os() == TARGET_OS_CYGWIN || os() == TARGET_OS_DOS || os() == TARGET_OS_XBOX
                       ? "rdata"
                       : "rodata";
        case 1: return "data";
        case 2: return "bss";
        case 3: return "text";
        case 4: return "drectve";
        case 5: return darwin ? "constructor" : "ctors";
        case 6: return darwin ? "destructor" : "dtors";
        case 7: return darwin ? "section __DATA,zvctinf" : "zvctinf";
        default: return "text";
    }
}

std::string sectionLine(int64_t kind, int64_t priority) {
    bool darwin = os() == TARGET_OS_DARWIN;
    std::string line = darwin ? "." : ".section .";
    line += sectionName(kind);
    if ((kind == 5 || kind == 6) && !darwin && priority >= 1) {
        char suffix[32];
        // Subtracting from 65535 reverses the order, and the zero padding makes text order equal
        // to numeric order: priority 101 gives ".65434" and 200 gives ".65335", which sorts before
        // it. Priority 0 gets no suffix.
        std::snprintf(suffix, sizeof suffix, ".%05lld", static_cast<long long>(65535 - priority));
        line += suffix;
    }
    // The flags tell GNU as that the section is allocated, writable and holds data.
    if ((kind == 5 || kind == 6) && os() == TARGET_OS_LINUX) line += ", \"aw\", @progbits";
    return line;
}

void emitGlobal(SYMBOL* var) { x86_EmitGlobalVar(var); }

void emitExport(SYMBOL* proc) {
    if (!(proc->attrib & SYM_ATTR_EXPORT)) return;
    x86_SwitchSection(4, 0);
    std::string name = mangle_GetName(proc);
    // The linker option takes the name without the underscore that mangling put in front. The
    // space before "-export:" keeps options apart when several follow one another in the section.
    if (coreEnv.symbolUnderscore && !name.empty()) name.erase(0, 1);
    x86_WriteOutput("\t.ascii \" -export:" + name + "\"\r\n\r\n");
}

// Writes the address of each listed procedure whose body was written in this module; the others
// are passed over. A procedure without extension data counts as priority 0.
void emitCtorList(const SYM_PROCLIST& list, int64_t kind) {
    for (SYM_PROCLISTNODE* n = list.head; n; n = n->next) {
        SYMBOL* proc = n->proc;
        if (!proc || !x86Ctx.emittedProcs.count(x86_RawName(proc))) continue;
        SYM_PROCEXT* ext = sym_ProcGetExt(proc);
        x86_SwitchSection(kind, ext ? ext->priority : 0);
        x86_DataOffset(proc, 0);
    }
}

}  // namespace

// ---- output ----------------------------------------------------------------------------------------

void x86_WriteOutput(const std::string& text) {
    if (x86Ctx.outOpen) x86Ctx.out += text;
}

// Returns false only when the file can't be opened. In the "-pp" case it succeeds with the output
// left closed, so later writes vanish and x86_CloseOutput finds no file to write. The set of
// written procedures is emptied here, those of variables and literals at the close.
bool x86_OpenOutput() {
    coreEnv.outFileNum = 0;
    x86Ctx.out.clear();
    x86Ctx.outOpen = false;
    x86Ctx.emittedProcs.clear();
    // "-pp" writes only the preprocessed source
    if (core_GetOption(CORE_OPT_PPONLY)) return true;
    const std::string& name = coreEnv.outFileName;
    // An older output file is removed first, so that it can't be taken for the result of a failed
    // run.
    std::remove(name.c_str());
    int64_t num = core_FileOpen(name, CORE_FILEMODE_WRITE);
    if (num == 0) return false;
    coreEnv.outFileNum = num;
    x86Ctx.outOpen = true;
    stab_ModuleBegin();
    x86_WriteOutput("\t.intel_syntax noprefix\r\n");
    return true;
}

void x86_CloseOutput() {
    stab_SourceFile(nullptr);
    sym_ForEachGlobal(SYMBOL_CLASS_VAR, emitGlobal);
    ir_ForEachGlobal(emitGlobal);
    if (core_GetOption(CORE_OPT_EXPORT) && (coreEnv.targetFlags & TARGET_FLAG_EXPORT))
        sym_ForEachGlobal(SYMBOL_CLASS_PROC, emitExport);
    // This has to follow the variable walks, since x86_EmitGlobalVar queues literals through
    // x86_EmitConstData.
    x86_WriteLiterals();
    emitCtorList(symCtx.ctorList, 5);
    emitCtorList(symCtx.dtorList, 6);
    stab_ModuleEnd();
    // the stack of an ELF program is not executable
    if (os() == TARGET_OS_LINUX) x86_WriteOutput("\r\n.section .note.GNU-stack,\"\",@progbits\r\n");
    if (coreEnv.outFileNum > 0) {
        // a file that cannot be written whole must not reach the assembler as if it were
        bool ok = core_FileWriteText(coreEnv.outFileNum, x86Ctx.out);
        // The close stands on the left of && so that it runs even after a failed write.
        ok = core_FileClose(coreEnv.outFileNum) && ok;
        if (!ok) err_ReportEx(26, coreEnv.outFileName.c_str(), -1, ERR_FLAG_COMMA);
    }
    x86Ctx.out.clear();
    x86Ctx.outOpen = false;
    x86Ctx.emitted.clear();
    x86Ctx.literals.clear();
    x86Ctx.literalNames.clear();
    x86Ctx.wideLiterals.clear();
    coreEnv.outFileNum = 0;
}

// ---- sections ----------------------------------------------------------------------------------------

bool x86_SectionDirective(int64_t kind, int64_t priority, std::string* line) {
    if (kind == emitCtx.sectionKind && priority == emitCtx.sectionPriority) return false;
    emitCtx.sectionKind = kind;
    emitCtx.sectionPriority = priority;
    if (line) *line = "\r\n" + sectionLine(kind, priority);
    return true;
}

void x86_SwitchSection(int64_t kind, int64_t priority) {
    std::string line;
    if (x86_SectionDirective(kind, priority, &line)) x86_WriteOutput(line + "\r\n");
}

// ---- data ---------------------------------------------------------------------------------------------

const char* x86_DataDirective(DTYPE dtype) {
    switch (dtype_Row(dtype)) {
        case DTYPE_BASE_BOOLEAN:
        case DTYPE_BASE_BYTE:
        case DTYPE_BASE_UBYTE: return ".byte";
        case DTYPE_BASE_SHORT:
        case DTYPE_BASE_USHORT: return ".short";
        case DTYPE_BASE_INTEGER:
        case DTYPE_BASE_UINTEGER:
        case DTYPE_BASE_ENUM: return ".int";
        case DTYPE_BASE_LONG:
        case DTYPE_BASE_ULONG:
        case DTYPE_BASE_SINGLE:
        case DTYPE_BASE_POINTER: return ".long";
        case DTYPE_BASE_LONGINT:
        case DTYPE_BASE_ULONGINT:
        case DTYPE_BASE_DOUBLE: return ".quad";
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_FIXSTRING: return ".ascii";
        default: return ".INVALID";
    }
}

void x86_WriteGlobl(const std::string& name) { x86_WriteOutput("\r\n.globl " + name + "\r\n"); }

void x86_WriteBalign(int64_t n) { x86_WriteOutput(".balign " + std::to_string(n) + "\r\n"); }

void x86_DataInt(DTYPE dtype, int64_t value) {
    std::string text;
    DTYPE t = dtype_Type(dtype);
    if (t == DTYPE_BASE_BOOLEAN) {
        // Any nonzero value becomes 1, so a stored Boolean is 0 or 1.
        text = value != 0 ? "1" : "0";
    } else if (t == DTYPE_BASE_LONGINT || t == DTYPE_BASE_ULONGINT) {
        char buf[24];
        // 64-bit values are written as their bit pattern: -1 becomes 0xFFFFFFFFFFFFFFFF.
        std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(value));
        text = buf;
    } else {
        text = std::to_string(value);
    }
    x86_WriteOutput(std::string(x86_DataDirective(dtype)) + " " + text + "\r\n");
}

void x86_DataFloat(DTYPE dtype, double value) {
    // The number is written as bits, not decimals, so the assembler does no rounding of its own.
    x86_WriteOutput(std::string(x86_DataDirective(dtype)) + " " + util_FloatBitsHex(value, dtype_Type(dtype)) + "\r\n");
}

void x86_DataOffset(SYMBOL* sym, int64_t ofs) {
    std::string text = ".int " + x86_SymName(sym);
    // A negative offset comes out as "name + -4", which the assembler evaluates as a subtraction.
    if (ofs != 0) text += " + " + std::to_string(ofs);
    x86_WriteOutput(text + "\r\n");
}

std::string x86_EscapeBytes(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            // Three octal digits are always written, since a shorter escape would swallow a digit
            // that follows: byte 7 before the character 1 gives \0071. The unsigned loop variable
            // keeps bytes above 127 from turning negative.
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Adds the terminating zero byte itself; the text must already be escaped.
void x86_DataAscii(const std::string& escaped) { x86_WriteOutput(".ascii \"" + escaped + "\\0\"\r\n"); }

void x86_DataWideAscii(const std::string& escaped) {
    std::string text = ".ascii \"" + escaped;
    int64_t w = x86_SizeOf(coreEnv.wcharType);
    // The terminator is as wide as one character, so a 2-byte character type gets two zero bytes.
    for (int64_t i = 0; i < w; ++i) text += "\\0";
    x86_WriteOutput(text + "\"\r\n");
}

void x86_DataSkip(int64_t n) { x86_WriteOutput(".skip " + std::to_string(n) + ",0\r\n"); }

int64_t x86_VarAlignment(SYMBOL* var) {
    // Tested before the type, so a reference to a Double is aligned to 4, not 8.
    if (var->attrib & SYM_ATTR_REF) return 4;
    return dtype_Type(var->dtype) == DTYPE_BASE_DOUBLE ? 8 : 4;
}

// ---- variables ------------------------------------------------------------------------------------------

void x86_DeclareGlobalVar(SYMBOL* var) {
    x86_SwitchSection(1, 0);
    stab_GlobalVar(var, 1);
    // The alignment must come before the label; otherwise the padding would lie between the label
    // and its data.
    x86_WriteBalign(x86_VarAlignment(var));
    if (var->attrib & SYM_ATTR_PUBLIC) x86_WriteGlobl(x86_RawName(var));
    x86_WriteSymLabel(var);
}

void x86_EmitUninitVar(SYMBOL* var) {
    x86_SwitchSection(2, 0);
    bool common = var->attrib & SYM_ATTR_COMMON;
    if (common || (var->attrib & SYM_ATTR_PUBLIC)) x86_WriteGlobl(x86_RawName(var));
    x86_WriteBalign(x86_VarAlignment(var));
    // These directives define the symbol and reserve its size together, so no label is written.
    // With .comm the linker merges blocks of the same name from several modules.
    x86_WriteOutput(std::string("\t") + (common ? ".comm" : ".lcomm") + "\t" + x86_RawName(var) + "," +
                    std::to_string(sym_ElementsLength(var)) + "\r\n");
    stab_GlobalVar(var, 2);
}

void x86_EmitConstData(SYMBOL* lit) {
    std::string name = x86_RawName(lit);
    // The first literal of a name wins; later ones return before any text is built.
    if (!x86Ctx.literalNames.insert(name).second) return;
    DTYPE t = dtype_Type(lit->dtype);
    std::string value;
    if (t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_FIXSTRING) {
        value = "\"" + util_EscapeForC(lit->var.text ? lit->var.text : "") + "\\0\"";
    } else if (t == DTYPE_BASE_WSTRING) {
        value = "\"" + util_EscapeForCW(lit->var.wtext ? std::u32string_view(lit->var.wtext) : std::u32string_view());
        for (int64_t i = 0, w = x86_SizeOf(coreEnv.wcharType); i < w; ++i) value += "\\0";
        value += "\"";
    } else {
        // A number is taken over as the text it was given, with 0 standing in for a null.
        value = lit->var.text ? lit->var.text : "0";
    }
    x86Ctx.literals.push_back({name, t, value});
}

// Only notes the name, so it works before or after the literal is queued, as long as
// x86_WriteLiterals has not run.
void x86_AlignLiteral16(SYMBOL* lit) {
    if (lit) x86Ctx.wideLiterals.insert(x86_RawName(lit));
}

void x86_WriteLiterals() {
    for (const X86_LITERAL& lit : x86Ctx.literals) {
        // Linux programs get their literals in the read-only section, other targets in the data
        // section. After the first pass the cache makes this call write nothing.
        x86_SwitchSection(os() == TARGET_OS_LINUX ? 0 : 1, 0);
        bool wide = x86Ctx.wideLiterals.count(lit.name) != 0;
        x86_WriteBalign(wide ? 16 : lit.dtype == DTYPE_BASE_DOUBLE ? 8 : 4);
        x86_WriteOutput(lit.name + ":\t" + x86_DataDirective(lit.dtype) + "\t" + lit.value + "\r\n");
        // Fills the literal up to 16 bytes, so a Double is followed by 8 zero bytes.
        if (wide) x86_DataSkip(16 - x86_SizeOf(lit.dtype));
    }
    x86Ctx.literals.clear();
}

void x86_EmitGlobalVar(SYMBOL* var) {
    if (!var || var->cls != SYMBOL_CLASS_VAR) return;
    // a variable is written once (the walks can meet it twice; a symbol's
    // record may be reused after it is deleted, its name is not)
    if (!x86Ctx.emitted.insert(x86_RawName(var)).second) return;
    if (var->attrib & SYM_ATTR_LITERAL) {
        DTYPE t = dtype_Type(var->dtype);
        bool text = t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_WSTRING || t == DTYPE_BASE_FIXSTRING;
        // Numeric literals are queued in any case, strings only if the program uses them.
        if (!text || (var->state & SYM_STATE_ACCESSED)) x86_EmitConstData(var);
        return;
    }
    // a block's own variable of the module-level code lives in its frame
    if ((var->attrib & SYM_ATTR_LOCAL) && !(var->attrib & SYM_ATTR_STATIC)) return;
    if (var->attrib & SYM_ATTR_PARAMBYDESC) return;
    // a jump table's storage is written in the code by its JumpTable operation
    if ((var->state & SYM_STATE_JUMPTABLE) || (var->attrib & (SYM_ATTR_EXTERN | SYM_ATTR_DYNAMIC))) return;
    // an initialiser that is no constant data (a constructor call run by the
    // code) leaves the storage zeroed
    if (!var->var.init || var->var.init->cls != AST_CLASS_TYPEINI) {
        x86_EmitUninitVar(var);
        return;
    }
    // Initialised data that is neither used nor public is left out; storage without constant data
    // was already written above, used or not.
    if (!(var->state & SYM_STATE_ACCESSED) && !(var->attrib & SYM_ATTR_PUBLIC)) return;
    x86_SwitchSection(1, 0);
    ir_EmitVarInitialiser(var);
}

// ---- compile-time information ------------------------------------------------------------------------------

void x86_CtInfoSection() { x86_SwitchSection(7, 0); }

// The text goes between the quotes unchanged, so it must hold no raw quotes or backslashes; a null
// gives just the terminating zero.
void x86_CtInfoText(const char* text) {
    x86_WriteOutput(std::string(x86_DataDirective(DTYPE_BASE_ZSTRING)) + " \"" + (text ? text : "") + "\\0\"\r\n");
}

void x86_CtInfoEnd() { x86_WriteOutput("\r\n"); }
