// Static initialisers (the variable's bytes and the addresses in them,
// written as a constant of its storage type), comments, source line marks,
// inline assembly as LLVM asm calls (module assembler in NAKED procedures)
// and the compile-time information in a section of its own.
#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_set>

#include "ast/ast.hpp"
#include "backend/llvm/llvm_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

// Deepest nesting accepted: the 127th open group passes and the 128th is reported.
constexpr int64_t kMaxInitLevels = 127;
int64_t initLevel = 0;

int64_t ptrSize() { return coreEnv.pointerSize > 0 ? coreEnv.pointerSize : 8; }

int64_t wcharSize() {
    const int64_t w = dtypeInfo[DTYPE_BASE_WSTRING].size;
    return w > 0 ? w : 4;
}

// Bytes one value of the element takes.
int64_t elementBytes(SYMBOL* s) {
    // The number of bytes an integer element fills. A reference takes a pointer whatever its type,
    // and string storage takes the symbol's own length, at least 1, since its type alone does not
    // tell the size.
    if (!s) return 0;
    if (s->attrib & SYM_ATTR_REF) return ptrSize();
    const DTYPE t = dtype_Type(s->dtype);
    if (llvm_IsStringStorage(t)) return std::max<int64_t>(s->length, 1);
    return llvm_TypeSize(t, s->subtype);
}

// Writes the low n bytes of the value, lowest first: 0x1234 with n = 2 is stored as 34 12. Bytes
// that fall outside the variable are dropped, yet the position still moves by n, so later elements
// keep their offsets.
void putBytes(uint64_t value, int64_t n) {
    std::vector<uint8_t>& b = llvmCtx.initBytes;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t at = llvmCtx.initPos + i;
        if (at >= 0 && at < static_cast<int64_t>(b.size())) b[static_cast<size_t>(at)] = (value >> (8 * i)) & 0xFF;
    }
    llvmCtx.initPos += n;
}

// LLVM strings take a backslash and exactly two hex digits: byte 10 becomes \0A.
std::string hexEscape(unsigned b) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s = "\\";
    s += kHex[(b >> 4) & 0xF];
    s += kHex[b & 0xF];
    return s;
}

// The bytes a C string literal's body stands for.
std::string unescapeC(const char* text) {
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (*p != '\\' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        if (*p >= '0' && *p <= '7') {
            int v = 0;
            for (int n = 0; n < 3 && *p >= '0' && *p <= '7'; ++n, ++p) v = v * 8 + (*p - '0');
            // The digit loop stops one past the last digit and the outer loop steps again, so p
            // goes back by one. In \101B this yields byte 65 and then still reads the B.
            --p;
            out += static_cast<char>(v);
        } else if (*p == 'n') {
            out += '\n';
        } else if (*p == 't') {
            out += '\t';
        } else if (*p == 'r') {
            out += '\r';
        } else {
            out += *p;
        }
    }
    return out;
}

// ---- inline assembly ------------------------------------------------------------------------------

struct PIECE {
    // A piece is either text or a symbol; when sym is set, text is empty and ignored.
    std::string text;
    SYMBOL* sym = nullptr;
};

// The text as the body of an LLVM string; in an asm string "$" is doubled.
std::string asmString(const std::string& text, bool inAsmCall) {
    std::string s;
    for (char c : text) {
        const unsigned b = static_cast<unsigned char>(c);
        // In an asm call a single "$" introduces an operand reference, so a literal one must be
        // doubled. Module assembler has no operands and keeps it single.
        if (c == '$' && inAsmCall) s += "$$";
        else if (b < 32 || b > 126 || c == '"' || c == '\\') s += hexEscape(b);
        else s += c;
    }
    return s;
}

// The registers LLVM must assume the block changes, as the source text is not examined for what it
// really uses. The stack and frame pointers are not listed, so LLVM counts on the block to
// preserve them. The MMX and SSE registers are added only when the FPU option is 1.
std::string clobbers() {
    std::string text = "~{memory},~{dirflag},~{fpsr},~{flags}";
    const int64_t family = core_GetCpuFamily();
    const bool sse = core_GetOption(CORE_OPT_FPU) == 1;
    if (family == CPU_FAMILY_X86) {
        for (const char* r : {"eax", "ebx", "ecx", "edx", "edi", "esi"}) text += std::string(",~{") + r + "}";
    } else if (family == CPU_FAMILY_X86_64) {
        for (const char* r : {"rax", "rbx", "rcx", "rdx", "rdi", "rsi", "r8", "r9", "r10", "r11", "r12", "r13", "r14",
                              "r15"})
            text += std::string(",~{") + r + "}";
    }
    if ((family == CPU_FAMILY_X86 || family == CPU_FAMILY_X86_64) && sse) {
        for (int i = 0; i < 8; ++i) text += ",~{mm" + std::to_string(i) + "}";
        const int n = family == CPU_FAMILY_X86_64 ? 16 : 8;
        for (int i = 0; i < n; ++i) text += ",~{xmm" + std::to_string(i) + "}";
    }
    return text;
}

// Numbers the module assembler blocks. They all share one assembler file, so local labels need a
// different prefix in each block.
int64_t moduleAsmCount = 0;

void moduleAsmLine(const std::string& text) { llvmCtx.tail += "module asm \"" + asmString(text, false) + "\"\r\n"; }

}  // namespace

// ---- comments and line marks ------------------------------------------------------------------------

void llvm_DebugOp(int64_t op, SYMBOL*, int64_t value, const char* file) {
    if (op != AST_OP_DBG_LINEINI) return;
    // the line's source as a comment: llc reads no "#line" directive
    const std::string name = util_ReplaceAll(file ? file : coreEnv.fileName, "\\", "\\\\");
    // Backslashes in the file name were doubled above. The text follows a semicolon, so llc
    // ignores the whole line.
    const std::string line = "; #line " + std::to_string(value) + " \"" + name + "\"";
    // Marks inside a NAKED procedure are dropped. Outside procedures a mark goes to the file head,
    // and only while buffer 0 is current.
    if (llvmCtx.inProc && !(llvmCtx.proc.sym && (llvmCtx.proc.sym->pattrib & SYM_PROC_FLAGS_NAKED))) {
        llvm_WriteLine(line);
    } else if (!llvmCtx.inProc && llvmCtx.curBuffer == 0) {
        llvmCtx.head += line + "\r\n";
    }
}

void llvm_Comment(const char* text) {
    if (!llvmCtx.inProc) return;
    llvm_WriteComment(text ? text : "");
}

// Joins the items into one text with placeholder bytes for symbols, then expands it in one of two
// ways. NAKED and module-level code becomes "module asm" lines with plain symbol names; other code
// becomes an asm call whose variables and labels are operands.
void llvm_InlineAsm(AST_ASMITEM* items) {
    std::vector<PIECE> pieces;
    for (AST_ASMITEM* i = items; i; i = i->next) {
        if (i->kind == AST_ASMITEM_SYM) {
            if (i->sym) pieces.push_back({"", i->sym});
        } else if (i->text) {
            pieces.push_back({i->text, nullptr});
        }
    }
    if (pieces.empty()) return;
    const bool att = core_GetOption(CORE_OPT_ASMSYNTAX) != 0;
    // Outside a procedure there is no function body to hold a call, so that text takes the NAKED
    // route too.
    const bool naked = !llvmCtx.inProc || (llvmCtx.proc.sym && (llvmCtx.proc.sym->pattrib & SYM_PROC_FLAGS_NAKED));
    // the text with a NUL in place of each symbol
    std::string raw;
    // names and labelOf get one entry per NUL in raw, in the same order; the expansion loops below
    // walk them with a single index, so the three must stay in step.
    std::vector<std::string> names;
    std::vector<int64_t> labelOf;  // per symbol: the index of its label, or -1
    std::vector<std::string> operands, constraints;
    std::vector<SYMBOL*> labels;
    for (const PIECE& p : pieces) {
        if (!p.sym) {
            raw += p.text;
            continue;
        }
        SYMBOL* s = p.sym;
        std::string name;
        if (naked || att) {
            name = llvm_AsmName(s);
        } else if (s->cls == SYMBOL_CLASS_VAR) {
            // the variable's own place: a stack slot needs no register
            const std::string addr = llvm_VarAddress(s);
            const std::string storage = addr[0] == '@' ? llvm_GlobalType(s) : llvm_ArrayType(s);
            // The number is taken before the push, so the first variable is ${0} and the second
            // ${1}. Constraints are pushed in step with the operands because LLVM matches them by
            // position.
            name = "${" + std::to_string(operands.size()) + "}";
            operands.push_back(storage + "* elementtype(" + storage + ") " + addr);
            constraints.push_back("*m");
        } else if (s->cls == SYMBOL_CLASS_LABEL) {
            // The name stays empty: a label's operand number depends on how many variables the
            // whole text has, which is known only after this loop.
            labels.push_back(s);
        } else {
            name = llvm_AsmName(s);
        }
        raw += '\0';
        labelOf.push_back(!(naked || att) && s->cls == SYMBOL_CLASS_LABEL ? static_cast<int64_t>(labels.size()) - 1 : -1);
        names.push_back(std::move(name));
    }
    if (naked) {
        if (!att) raw = ast_AsmLocalLabels(raw, "t" + std::to_string(++moduleAsmCount), '.');
        std::string text;
        size_t next = 0;
        for (char c : raw) text += c == '\0' ? names[next++] : std::string(1, c);
        // The module's other assembler text is in AT&T syntax, so the switch to Intel syntax must
        // be undone at the end of the block.
        if (!att) text = ".intel_syntax noprefix\n" + text + "\n.att_syntax prefix";
        size_t from = 0;
        // Each "module asm" directive holds one line, so the text is split at the newlines; empty
        // lines are left out.
        for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
            if (nl > from) moduleAsmLine(text.substr(from, nl - from));
        if (from < text.size()) moduleAsmLine(text.substr(from));
        return;
    }
    // The byte 4 stands in for a unique number and becomes ${:uid} below. LLVM expands that
    // differently for each copy of the asm, so local labels do not clash when the procedure is
    // inlined or duplicated.
    if (!att) raw = ast_AsmLocalLabels(raw, "\x04", '.');
    // the labels jumped to come after the memory operands
    for (size_t i = 0; i < labels.size(); ++i) {
        constraints.push_back("i");
        operands.push_back("i8* " + llvm_BlockAddress(labels[i]));
    }
    // llc switches to Intel syntax in its prefix form around the block
    std::string body = att ? "" : ".intel_syntax noprefix\\0A\\09";
    size_t next = 0;
    for (char c : raw) {
        if (c == '\0') {
            const int64_t k = labelOf[next];
            // Labels are the last operands, so their numbers start at the count of variables. With
            // two variables and one label, 3 - 1 + 0 gives ${2:l}; the "l" modifier prints the
            // operand as a label.
            if (k >= 0) body += "${" + std::to_string(static_cast<int64_t>(operands.size() - labels.size()) + k) + ":l}";
            else body += names[next];
            ++next;
        } else if (c == '\x04') {
            body += "${:uid}";
        } else if (c == '\n') {
            // This is already in LLVM's escaped form and is appended directly; asmString would
            // escape its backslashes again.
            body += "\\0A\\09";
        } else {
            // Only source characters go through asmString. Operand references are appended
            // untouched above, since doubling their "$" would turn them into literal text.
            body += asmString(std::string(1, c), true);
        }
    }
    std::string cons;
    for (const std::string& c : constraints) cons += c + ",";
    cons += clobbers();
    std::string args;
    for (const std::string& o : operands) {
        if (!args.empty()) args += ", ";
        args += o;
    }
    llvm_WriteSpacedComment("asm");
    // "sideeffect" keeps LLVM from removing the block, which returns no value and could otherwise
    // look unused.
    const std::string call = "void asm sideeffect " + std::string(att ? "" : "inteldialect ") + "\"" + body + "\", \"" +
                             cons + "\"(" + args + ")";
    if (labels.empty()) {
        llvm_Insn("call " + call);
        return;
    }
    const std::string cont = llvm_NewLabelName();
    std::string targets;
    for (SYMBOL* l : labels) {
        if (!targets.empty()) targets += ", ";
        targets += "label %" + llvm_LabelName(l);
    }
    // An asm that may jump to labels has to be a callbr, which ends its basic block. Falling
    // through the assembler continues at a fresh block, and the bracketed list names each label it
    // may jump to.
    llvm_Terminator("callbr " + call + " to label %" + cont + " [" + targets + "]");
    llvm_StartBlock(cont);
}

// ---- static initialisers -------------------------------------------------------------------------------

void llvm_InitBegin(SYMBOL* var) {
    llvmCtx.initVar = var;
    // The buffer starts as zeros, so whatever the later calls skip, such as padding or the rest of
    // a string, is zero in the output. A negative size counts as 0.
    llvmCtx.initBytes.assign(static_cast<size_t>(std::max<int64_t>(llvm_StorageSize(var), 0)), 0);
    llvmCtx.initRelocs.clear();
    llvmCtx.initPos = 0;
    initLevel = 0;
}

void llvm_InitEnd(SYMBOL* var) {
    // The variable given to llvm_InitBegin is the fallback; with neither there is nothing to
    // define.
    if (!var) var = llvmCtx.initVar;
    if (!var) return;
    llvmCtx.definedVars.insert(llvm_SymName(var));
    const SYM_ATTR a = var->attrib;
    std::string linkage;
    // Only a static variable that is not also common, extern or public is hidden in the module.
    // Others may be marked dso_local unless position-independent code is asked for, where another
    // module may supply the symbol.
    if ((a & SYM_ATTR_STATIC) && !(a & (SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC))) linkage = "internal ";
    else if (!core_GetOption(CORE_OPT_PIC)) linkage = "dso_local ";
    int64_t align = llvm_StorageAlign(var);
    // Variables of 16 bytes or more are aligned to at least 16: one of 24 bytes with natural
    // alignment 8 gets 16.
    if (llvm_StorageSize(var) >= 16) align = std::max<int64_t>(align, 16);
    const std::string value = llvm_StorageConst(var, llvmCtx.initBytes, llvmCtx.initRelocs);
    llvmCtx.globals += llvm_SymName(var) + " = " + linkage + "global " + llvm_ArrayType(var) + " " + value +
                       ", align " + std::to_string(align) + "\r\n";
    llvmCtx.initVar = nullptr;
    llvmCtx.initBytes.clear();
    llvmCtx.initRelocs.clear();
    llvm_DefinePending();
}

void llvm_InitInt(SYMBOL* elem, int64_t value) {
    SYMBOL* s = elem ? elem : llvmCtx.initVar;
    // A true boolean is stored as 1 whatever its source value, so -1 does not become a byte of FF.
    if (s && dtype_Type(s->dtype) == DTYPE_BASE_BOOLEAN && value != 0) value = 1;
    putBytes(static_cast<uint64_t>(value), elementBytes(s));
}

void llvm_InitFloat(SYMBOL* elem, double value) {
    SYMBOL* s = elem ? elem : llvmCtx.initVar;
    // The value is narrowed before its bits are taken: 1.0 becomes 3F800000, stored as 00 00 80
    // 3F. Every other type is written as an 8-byte double.
    if (s && dtype_Type(s->dtype) == DTYPE_BASE_SINGLE) {
        putBytes(std::bit_cast<uint32_t>(static_cast<float>(value)), 4);
    } else {
        putBytes(std::bit_cast<uint64_t>(value), 8);
    }
}

void llvm_InitAddress(SYMBOL* elem, SYMBOL* target, int64_t offset) {
    SYMBOL* s = elem ? elem : llvmCtx.initVar;
    // The address is not known as bytes here, so the constant expression is kept under its byte
    // offset, and llvm_StorageConst merges both at the end. Without a target the bytes stay zero.
    if (target) llvmCtx.initRelocs[llvmCtx.initPos] = llvm_ConstAddress(target, offset);
    llvmCtx.initPos += std::max<int64_t>(elementBytes(s), ptrSize());
}

// Here room does not count the terminator. The text is cut to the smallest of room, length and its
// unescaped size, and the position then moves past the full storage: room 5 with "abc" writes 3
// bytes and advances 6.
void llvm_InitZString(int64_t room, const char* literal, int64_t length) {
    const std::string bytes = util_UnescapeZ(literal ? literal : "");
    int64_t n = std::min(room, length);
    n = std::max<int64_t>(0, std::min<int64_t>(n, static_cast<int64_t>(bytes.size())));
    const int64_t start = llvmCtx.initPos;
    for (int64_t i = 0; i < n; ++i) putBytes(static_cast<unsigned char>(bytes[static_cast<size_t>(i)]), 1);
    llvmCtx.initPos = start + room + 1;
}

void llvm_InitWString(int64_t room, const char32_t* literal, int64_t length) {
    const std::u32string units = util_UnescapeW(literal ? std::u32string_view(literal) : U"");
    const int64_t w = wcharSize();
    int64_t n = std::min(room, length);
    n = std::max<int64_t>(0, std::min<int64_t>(n, static_cast<int64_t>(units.size())));
    // The largest value a unit of w bytes can hold. With w = 2 it is FFFF, so a code point such as
    // 1F600 is written as a question mark rather than cut to its low bits.
    const uint64_t maxUnit = w >= 4 ? 0xFFFFFFFFu : (uint64_t{1} << (8 * w)) - 1;
    const int64_t start = llvmCtx.initPos;
    for (int64_t i = 0; i < n; ++i) {
        uint64_t c = units[static_cast<size_t>(i)];
        if (c > maxUnit) c = '?';
        putBytes(c, w);
    }
    // The step counts units, terminator included: room 5 with 2-byte units advances 12 bytes.
    llvmCtx.initPos = start + (room + 1) * w;
}

// Only the position moves; the skipped bytes keep the zeros set by llvm_InitBegin.
void llvm_InitPad(int64_t bytes) { llvmCtx.initPos += bytes; }

void llvm_InitGroupOpen(SYMBOL*, int64_t) {
    if (++initLevel > kMaxInitLevels) {
        err_Report(21, false, "global variable/array initializer nesting level too deep (MAXVARINISCOPES=128)");
        // Held at the limit, so every further group opened at this depth is reported again. As the
        // count may then fall behind the real depth, llvm_InitGroupClose stops at zero.
        initLevel = kMaxInitLevels;
    }
}

void llvm_InitGroupClose() {
    if (initLevel > 0) --initLevel;
}

// ---- compile-time information ----------------------------------------------------------------------------

void llvm_CtInfoBegin() {
    llvmCtx.ctinfText.clear();
    llvmCtx.ctinfLength = 0;
    llvmCtx.ctinfOpen = true;
}

void llvm_CtInfoText(const char* text) {
    // the core hands the text escaped for a C literal
    const std::string bytes = unescapeC(text);
    for (char c : bytes) {
        const unsigned b = static_cast<unsigned char>(c);
        if (b < 32 || b > 126 || c == '"' || c == '\\') llvmCtx.ctinfText += hexEscape(b);
        else llvmCtx.ctinfText += c;
    }
    // Each text ends with a NUL that separates it from the next. The length counts decoded bytes,
    // not escaped characters: a, quote, b adds 4 to it although the escaped text has 8 characters.
    llvmCtx.ctinfText += "\\00";
    llvmCtx.ctinfLength += static_cast<int64_t>(bytes.size()) + 1;
}

void llvm_CtInfoEnd() {
    // LLVM rejects a string constant whose array type differs from its byte count, so the type is
    // built from the length summed by llvm_CtInfoText.
    const std::string type = llvm_ByteArrayType(llvmCtx.ctinfLength);
    // Mach-O section names need their segment in front, unlike those of the other targets.
    const char* section = core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_DARWIN ? "__DATA,zvctinf" : ".zvctinf";
    llvmCtx.tail += "\r\n@__zvctinf = internal constant " + type + " c\"" + llvmCtx.ctinfText + "\", section \"" +
                    section + "\", align 1\r\n";
    // No code refers to the constant, and an internal symbol without uses would be removed; its
    // entry in llvm.used keeps it in the object file.
    llvmCtx.tail += "@llvm.used = appending global [1 x i8*] [i8* bitcast (" + type +
                    "* @__zvctinf to i8*)], section \"llvm.metadata\"\r\n";
    llvmCtx.ctinfText.clear();
    llvmCtx.ctinfLength = 0;
    llvmCtx.ctinfOpen = false;
}
