// The line writer: every line of assembler text passes through it into the
// text part the part selector names, after the register-use scan that frees
// the registers the line reads. Also the register names, sections, float
// constants, symbol references and the internal-error form.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "backend/x86_64/g64_private.hpp"
#include "symbols/mangle.hpp"
#include "symbols/symbols.hpp"

namespace {

// The index is the register number used throughout, and the four tables must keep the same order.
// From r8 to r15 the index equals the number in the name, which g64_RegisterOfName relies on.
// Entry 16 is rip, and the last entry is a visible marker for a bad number.
const char* const kReg64[18] = {"rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp", "r8",
                                "r9",  "r10", "r11", "r12", "r13", "r14", "r15", "rip", "* X_Q"};
const char* const kReg32[18] = {"eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp", "r8d",
                                "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d", "", "* X_D"};
const char* const kReg16[18] = {"ax", "bx", "cx", "dx", "si", "di", "bp", "sp", "r8w",
                                "r9w", "r10w", "r11w", "r12w", "r13w", "r14w", "r15w", "", "* X_W"};
const char* const kReg8[18] = {"al", "bl", "cl", "dl", "sil", "dil", "bpl", "spl", "r8b",
                               "r9b", "r10b", "r11b", "r12b", "r13b", "r14b", "r15b", "", "* X_B"};

// The stream of a part: the header, the procedures (prologue, body and
// epilogue of the current procedure follow the earlier ones) or the data.
int64_t streamOf(int64_t part) {
    // Sections are remembered per stream and not per part, so a .section written in the prologue
    // still holds in the body that follows it.
    switch (part) {
        case G64_PART_DATA: return 2;
        case G64_PART_PROLOGUE:
        case G64_PART_BODY:
        case G64_PART_EPILOGUE: return 1;
        default: return 0;
    }
}

std::string& currentPart() {
    int64_t p = g64Ctx.part;
    if (p == G64_PART_DATA || p == G64_PART_PROLOGUE || p == G64_PART_BODY || p == G64_PART_EPILOGUE)
        return g64Ctx.text[p];
    // Any part value without a text of its own is written to the header.
    return g64Ctx.text[G64_PART_HEADER];
}

// Mnemonics whose first operand, when it is a register, is only read.
bool readsFirstOperandOnly(std::string_view m) {
    // An instruction missing here counts as writing its first operand, so that register stays
    // taken after the line. One listed wrongly would free a register that has just received a
    // value.
    switch (m.size()) {
        case 2: return g64_Is(m, "bt");
        case 3: return g64_Is(m, "cmp") || g64_Is(m, "jmp") || g64_Is(m, "div") || g64_Is(m, "mul");
        case 4: return g64_Is(m, "test") || g64_Is(m, "push") || g64_Is(m, "call") || g64_Is(m, "idiv");
        default: return false;
    }
}

// Words that Intel syntax reads as a register or an operator wherever they
// stand in an operand.
bool isReservedWord(std::string_view name) {
    // every such word is short, of letters and digits
    if (name.size() > 8) return false;
    // The buffer has no terminator, so it is read only through a view with its length. The size
    // test above is also what keeps the loop inside it.
    char lower[8] = {};
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // An underscore or any other sign rules the name out at once: "ax" is reserved, "ax_1" is
        // not.
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
        lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view w(lower, name.size());
    // Registers are compared in lower case, so a symbol named EAX counts as reserved too.
    if (g64_RegisterOfName(w.data(), w.size()) >= 0) return true;
    static constexpr std::string_view kWords[] = {
        "and", "or", "xor", "not", "mod", "shl", "shr", "eq", "ne", "lt", "le", "gt", "ge", "offset", "flat", "st",
        "rip", "eip", "ip", "ah", "bh", "ch", "dh", "cs", "ds", "es", "fs", "gs", "ss", "byte", "word", "dword",
        "fword", "qword", "mmword", "tbyte", "oword", "xmmword", "ymmword", "zmmword", "ptr", "near", "far", "short",
        "axl", "bxl", "cxl", "dxl"};
    for (std::string_view k : kWords)
        if (w == k) return true;
    // numbered register files
    static constexpr std::string_view kFiles[] = {"cr", "dr", "tr", "st", "mm", "xmm", "ymm", "zmm", "k", "bnd", "tmm", "r"};
    // A prefix followed only by digits is reserved whatever the number, so "xmm12", "k1" and even
    // "r99" match, while "k1a" does not.
    for (std::string_view f : kFiles) {
        const size_t n = f.size();
        if (w.size() <= n || w.compare(0, n, f) != 0) continue;
        size_t i = n;
        while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
        // At least one digit is required: "stx" starts like a numbered register but stays an
        // ordinary name.
        if (i == n) continue;
        if (i == w.size()) return true;
        // r8d, r8w, r8b, r8l
        if (f == "r" && i + 1 == w.size() && std::strchr("dwbl", w[i])) return true;
    }
    return false;
}

}  // namespace

// ---- registers ------------------------------------------------------------------------------

const char* g64_RegName(int64_t reg, int64_t bytes) {
    // A bad number yields the marker name in the text instead of a read outside the tables. Widths
    // other than 1, 2 and 4 give the 64-bit name.
    if (reg < 0 || reg > KREG_XXX) reg = KREG_XXX;
    switch (bytes) {
        case 1: return kReg8[reg];
        case 2: return kReg16[reg];
        case 4: return kReg32[reg];
        default: return kReg64[reg];
    }
}

namespace {

// The register of a two-letter stem ("ax" .. "sp"), -1 for any other.
int64_t stemRegister(char a, char b) {
    // Working on the two letters alone lets one function serve "ax", "eax" and "rax", as well as
    // the stems of "sil" and "bpl".
    int64_t r = -1;
    switch (a) {
        case 'a':
            if (b == 'x') r = KREG_RAX;
            break;
        case 'b':
            if (b == 'x') r = KREG_RBX;
            else if (b == 'p') r = KREG_RBP;
            break;
        case 'c':
            if (b == 'x') r = KREG_RCX;
            break;
        case 'd':
            if (b == 'x') r = KREG_RDX;
            else if (b == 'i') r = KREG_RDI;
            break;
        case 's':
            if (b == 'i') r = KREG_RSI;
            else if (b == 'p') r = KREG_RSP;
            break;
        default: break;
    }
    return r;
}

// The register of a stem "al" .. "dl", -1 for any other.
int64_t lowByteRegister(char a, char b) {
    // The range test on the first letter keeps the table index between 0 and 3.
    if (b != 'l' || a < 'a' || a > 'd') return -1;
    static constexpr int64_t kLow[4] = {KREG_RAX, KREG_RBX, KREG_RCX, KREG_RDX};
    return kLow[a - 'a'];
}

// The width of a numbered register's suffix ("d", "w", "b"), 0 for any other.
int64_t suffixWidth(char c) { return c == 'd' ? 4 : c == 'w' ? 2 : c == 'b' ? 1 : 0; }

}  // namespace

// Takes lower-case names only and need not see a terminated string, since it reads exactly length
// characters. Returns the register number, or -1 for any other word, including "rip" and high-byte
// names such as "ah". The width is stored only on success.
int64_t g64_RegisterOfName(const char* w, size_t length, int64_t* width) {
    int64_t r = -1, bytes = 0;
    switch (length) {
        case 2:
            // The order matters little, as the forms do not overlap: "bx" is a stem of width 2,
            // "bl" a low byte of width 1, and "r8" a full register of width 8.
            if ((r = stemRegister(w[0], w[1])) >= 0) bytes = 2;
            else if ((r = lowByteRegister(w[0], w[1])) >= 0) bytes = 1;
            else if (w[0] == 'r' && (w[1] == '8' || w[1] == '9')) {
                r = w[1] - '0';
                bytes = 8;
            }
            break;
        case 3:
            if (w[0] == 'r' && (w[1] == '8' || w[1] == '9')) {
                // An unknown suffix leaves r at -1, so "r8l" is not a register here although
                // isReservedWord reserves it.
                if ((bytes = suffixWidth(w[2])) != 0) r = w[1] - '0';
            } else if (w[0] == 'r' && w[1] == '1') {
                if (w[2] >= '0' && w[2] <= '5') {
                    r = 10 + (w[2] - '0');
                    bytes = 8;
                }
            } else if (w[0] == 'r' || w[0] == 'e') {
                // The first letter gives the width and the rest gives the register: "rsi" is the
                // stem "si" at 8 bytes and "esi" the same stem at 4.
                if ((r = stemRegister(w[1], w[2])) >= 0) bytes = w[0] == 'r' ? 8 : 4;
            } else if (w[2] == 'l') {
                // sil, dil, bpl, spl
                r = stemRegister(w[0], w[1]);
                // Without this test "axl" would pass as a byte register, because its stem "ax" is
                // valid.
                if (r == KREG_RSI || r == KREG_RDI || r == KREG_RBP || r == KREG_RSP) bytes = 1;
                else r = -1;
            }
            break;
        case 4:
            if (w[0] == 'r' && w[1] == '1' && w[2] >= '0' && w[2] <= '5' && (bytes = suffixWidth(w[3])) != 0)
                r = 10 + (w[2] - '0');
            break;
        default: break;
    }
    if (r < 0) return -1;
    if (width) *width = bytes;
    return r;
}

int64_t g64_RegisterOfName(const char* word, size_t length) { return g64_RegisterOfName(word, length, nullptr); }

// ---- the line writer ----------------------------------------------------------------------

void g64_TrackRegisterUse(std::string_view line) {
    size_t i = line.find_first_not_of(' ');
    // Comments, directives, labels and instructions without operands name no register to free, so
    // they leave before the scan.
    if (i == std::string_view::npos || line[i] == '#' || line[i] == '.') return;
    size_t e = line.find(' ', i);
    const std::string_view mnemonic = line.substr(i, e == std::string_view::npos ? std::string_view::npos : e - i);
    if (mnemonic.empty() || mnemonic.back() == ':') return;
    if (e == std::string_view::npos) return;

    // the register words of the operands: register, operand index, inside brackets
    struct USE {
        int64_t reg;
        int64_t operand;
        bool memory;
    };
    // At most 16 register words are recorded. Further ones are passed over and their registers
    // stay taken.
    USE uses[16];
    int64_t count = 0;
    int64_t operand = 0;
    bool inMemory = false;
    bool firstHasMemory = false;
    const char* const s = line.data();
    const size_t size = line.size();
    for (size_t p = e; p < size; ++p) {
        switch (g64_CharClass(s[p])) {
            case G64_CH_WORD: {
                size_t q = p + 1;
                while (q < size && g64_IsWordChar(s[q])) ++q;
                // Words such as QWORD, PTR or a symbol name give -1 and are ignored. The view need
                // not end in a zero, hence the explicit length.
                const int64_t r = count < 16 ? g64_RegisterOfName(s + p, q - p, nullptr) : -1;
                if (r >= 0) uses[count++] = USE{r, operand, inMemory};
                // The loop's own increment then lands on the character that ended the word, so a
                // comma or bracket there is still seen.
                p = q - 1;
                break;
            }
            case G64_CH_HASH: p = size; break;
            case G64_CH_QUOTE: {
                // Quoted text is passed over so that a register-like word or a comma inside it
                // does not count. An unclosed quote ends the scan.
                const size_t q = line.find('"', p + 1);
                p = q == std::string_view::npos ? size : q;
                break;
            }
            case G64_CH_COMMA:
                ++operand;
                inMemory = false;
                break;
            case G64_CH_OPEN:
                inMemory = true;
                if (operand == 0) firstHasMemory = true;
                break;
            case G64_CH_CLOSE: inMemory = false; break;
            default: break;
        }
    }

    const bool compares = g64_Is(mnemonic, "cmp") || g64_Is(mnemonic, "test");
    // Register 0, rax, is never freed here, and entries below zero do not hold a value and are
    // left as they are. In "add rbx, rcx" only rcx becomes free, because rbx receives the sum; in
    // "mov QWORD PTR [rbx], rcx" both do.
    auto free = [](int64_t r) {
        if (r >= 1 && r < G64_GPR_COUNT && g64Ctx.regs[r] >= 0) g64Ctx.regs[r] = G64_REG_FREE;
    };
    // a first operand that is a register is read, not written, by a few
    // mnemonics only; a compare's register is remembered for a jump through it
    if (!firstHasMemory && readsFirstOperandOnly(mnemonic)) {
        for (int64_t k = 0; k < count; ++k) {
            const USE& u = uses[k];
            if (u.operand != 0 || u.memory) continue;
            if (compares && u.reg >= 1 && u.reg < G64_GPR_COUNT && g64Ctx.regs[u.reg] >= 0) {
                // The owner has to be noted before the register is freed, because freeing
                // overwrites the entry that names it.
                g64Ctx.trackedReg = u.reg;
                g64Ctx.trackedVreg = g64Ctx.regs[u.reg];
            }
            free(u.reg);
        }
    }
    // Address registers and all later operands are only read, whatever the mnemonic. A register
    // used twice is freed once, since the second call finds its entry already free.
    for (int64_t k = 0; k < count; ++k)
        if (uses[k].memory || uses[k].operand > 0) free(uses[k].reg);
}

// The mode decides two separate things. NORMAL is scanned for register use and seen by the
// optimiser, NOOPTIM is scanned but hidden, NOSCAN is seen but not scanned, and RAW is neither.
// After a RAW or NOSCAN line the caller must free the registers it is done with.
void g64_WriteLine(std::string_view text, int64_t mode) {
    // This may write a line of its own, so it runs before the part's size is taken as the start of
    // the new line.
    if (g64Dbg.active) g64_DbgBeforeLine(text);
    if (mode == G64_WRITE_NORMAL || mode == G64_WRITE_NOOPTIM) g64_TrackRegisterUse(text);
    std::string& part = currentPart();
    const size_t indent = static_cast<size_t>(3 * g64Ctx.indent);
    if (&part == &g64Ctx.text[G64_PART_BODY]) {
        // what the optimiser may do with the line at procedure end
        G64_LINEKIND kind = G64_LINE_HIDDEN;
        // Text with a line break inside is several lines under one record, so it is marked opaque
        // and not treated as a single instruction.
        if (mode == G64_WRITE_INLINE || text.find('\n') != std::string_view::npos) kind = G64_LINE_OPAQUE;
        else if ((mode == G64_WRITE_NORMAL || mode == G64_WRITE_NOSCAN) &&
                 !(text.size() >= 3 && g64_Is(text.substr(text.size() - 3), "#NO")))
            kind = G64_LINE_SEEN;
        // The recorded offset is where the indent begins, not the text. It has to be taken before
        // anything is appended.
        g64Ctx.bodyLines.push_back(G64_LINEREC{part.size(), static_cast<uint32_t>(indent), kind});
    }
    part.append(indent, ' ');
    part += text;
    part += "\r\n";
}

void g64_WriteParts(std::initializer_list<std::string_view> parts, int64_t mode) {
    // a line written while this one is (a debug label) gets a text of its own
    std::string own;
    // The shared buffer saves an allocation per line. A nested call finds lineBusy set and uses
    // its own string, since clearing the buffer would destroy the text the outer call is still
    // writing.
    const bool outer = !g64Ctx.lineBusy;
    std::string& line = outer ? g64Ctx.lineBuffer : own;
    line.clear();
    // The parts are copied after the buffer is cleared, so none of them may be a view into that
    // buffer.
    for (std::string_view p : parts) line += p;
    g64Ctx.lineBusy = true;
    g64_WriteLine(line, mode);
    if (outer) g64Ctx.lineBusy = false;
}

// Removes the last line of the current part if it is exactly this text, whatever its indent. Only
// the text and its line record are undone; registers freed when the line was written stay free.
bool g64_DropLastLine(const std::string& text) {
    std::string& part = currentPart();
    const std::string tail = text + "\r\n";
    if (part.size() < tail.size() || part.compare(part.size() - tail.size(), tail.size(), tail) != 0) return false;
    size_t start = part.size() - tail.size();
    while (start > 0 && part[start - 1] == ' ') --start;
    // The match may be just the tail of a longer line. Dropping "add rbx, 8" after "lock add rbx,
    // 8" stops here, because "k" and not a line end comes before the spaces.
    if (start > 0 && part[start - 1] != '\n') return false;
    part.resize(start);
    // The records must stay in step with the body text, or later offsets would point at the wrong
    // lines.
    if (&part == &g64Ctx.text[G64_PART_BODY] && !g64Ctx.bodyLines.empty()) g64Ctx.bodyLines.pop_back();
    return true;
}

// Each line goes through the writer alone and so gets its own scan and record, where a single call
// would make the whole text opaque. Empty lines are dropped, including the one after a final line
// break.
void g64_WriteLines(const std::string& text, int64_t mode) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        const std::string_view line = std::string_view(text).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty()) g64_WriteLine(line, mode);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

// A label starts in the first column, so the indent is set to zero for this line and then put
// back.
void g64_WriteLabelLine(const std::string& name) {
    int64_t saved = g64Ctx.indent;
    g64Ctx.indent = 0;
    g64_WriteLine(g64_NameDef(name) + ":", G64_WRITE_RAW);
    g64Ctx.indent = saved;
}

// The message goes into the assembler text and control returns to the caller, which must leave the
// operation by itself.
void g64_InternalError(const std::string& description) {
    g64_WriteLine("#", G64_WRITE_RAW);
    g64_WriteLine("Report to Zorvex devs Internal Error in gas64 emitter : " + description, G64_WRITE_RAW);
    g64_WriteLine("#", G64_WRITE_RAW);
}

// The directive is written only when the section of this stream changes. Writing a .section line
// by another route would leave the remembered name out of date.
void g64_SetSection(const std::string& name) {
    std::string& current = g64Ctx.section[streamOf(g64Ctx.part)];
    if (current == name) return;
    g64_WriteLine(".section " + name, G64_WRITE_RAW);
    current = name;
}

// ---- numbers and constants ----------------------------------------------------------------------

std::string g64_Dec(int64_t v) { return std::to_string(v); }

std::string g64_FloatConstText(double value, DTYPE dtype, bool directive) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.16g", value);
    std::string shown = buf;
    if (!shown.empty() && shown.back() == '.') shown.pop_back();
    if (!dtype_IsPtr(dtype) && dtype_Base(dtype) == DTYPE_BASE_DOUBLE) {
        std::snprintf(buf, sizeof buf, "0x%016" PRIX64, std::bit_cast<uint64_t>(value));
        return (directive ? ".quad " : "") + std::string(buf) + " # DBL=" + shown;
    }
    float f = static_cast<float>(value);
    // The comment shows the value before it was narrowed, so for 0.1 the decimal text and the
    // single's bits differ slightly.
    std::snprintf(buf, sizeof buf, "0x%08" PRIX32, std::bit_cast<uint32_t>(f));
    return (directive ? ".long " : "") + std::string(buf) + " # SNG=" + shown;
}

// ---- symbol names ---------------------------------------------------------------------------------

std::string g64_NameRef(const std::string& name) {
    // Ordinary names pass through unchanged. A reserved name gets one alias on its first use and
    // the same one afterwards, so if "ax" comes first it is referred to as ".Lz$0$ax" everywhere.
    if (!isReservedWord(name)) return name;
    auto found = g64Ctx.aliasOf.find(name);
    if (found != g64Ctx.aliasOf.end()) return found->second;
    // defined in AT&T syntax, where a register needs its "%", so the name is
    // a plain symbol there; the alias is local and resolves to the name
    std::string alias = ".Lz$" + std::to_string(g64Ctx.aliases.size()) + "$" + name;
    // The alias number is the position the name takes in the list, so the two containers must grow
    // together.
    g64Ctx.aliasOf.emplace(name, alias);
    g64Ctx.aliases.push_back(name);
    return alias;
}

// A definition needs the real name, and the quotes keep the assembler from reading it as a
// register or operator. Use this where a symbol is defined and g64_NameRef where it is an operand.
std::string g64_NameDef(const std::string& name) {
    if (!isReservedWord(name)) return name;
    return "\"" + name + "\"";
}

std::string g64_SymName(SYMBOL* sym) {
    // a string literal's name is its text: it is stored under its unique alias
    if ((sym->attrib & SYM_ATTR_LITERAL) && sym->alias) return sym->alias;
    return mangle_GetName(sym);
}

std::string g64_SymRef(SYMBOL* sym) { return g64_NameRef(g64_SymName(sym)); }

// Returns the operand text of a pooled constant and adds it on first use. Constants are matched by
// bits and not by value, so 0.0 and -0.0 stay apart and a NaN still finds its own entry.
std::string g64_FloatConstMem(uint64_t bits, int64_t bytes) {
    const bool dbl = bytes == 8;
    // Stray upper bits would make two equal singles look different to the index.
    if (!dbl) bits &= 0xFFFFFFFFu;
    // Each width has its own index, since the same bits at 4 and 8 bytes are different constants.
    // The numbering is shared: a double added first is .LF0, and a single after it is .LF1.
    auto& index = g64Ctx.floatConstIndex[dbl ? 1 : 0];
    auto found = index.find(bits);
    int64_t n;
    if (found != index.end()) {
        n = found->second;
    } else {
        n = static_cast<int64_t>(g64Ctx.floatConsts.size());
        g64Ctx.floatConsts.emplace_back(bits, bytes);
        index.emplace(bits, n);
    }
    return std::string(dbl ? "QWORD PTR " : "DWORD PTR ") + ".LF" + std::to_string(n) + "[rip]";
}
