// The peephole optimiser: at procedure end the body's lines pass one by one
// through a one-instruction look-back. When a line and the remembered line
// before it form a known pair (a move and the move, compare, jump or SSE
// operation that reads what it wrote), the remembered line is commented out
// by a three-character marker written over its first characters, the current
// line is commented out the same way, and a merged instruction that ends in
// " #Optim N" follows it. The patterns over several lines (17 to 19) and the
// repeated loads (20) leave out the lines they replace.
//
// A merge that drops the write of a register is made only when no later line
// reads the register before writing it again: the lines after the pair are
// scanned for that. A return, an unconditional jump and the end of the body
// end the scan (no value lives in a register across a jump, the result
// registers aside), and so does a call for the registers it clobbers without
// reading them. Inline assembly and lines not offered to the optimiser end a
// pattern; inline assembly also counts as reading every register.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "backend/x86_64/g64_private.hpp"
#include "core/core.hpp"

namespace {

enum PEEP_STATE { PEEP_MOV = 0, PEEP_LEA = 1, PEEP_JMP = 2 };

struct PEEP_LINE {
    std::string_view indent;
    std::string_view text;   // without indentation
    G64_LINEKIND kind;
};

struct LINEINFO;

// A line of the optimised text: indentation, a marker in front of the text,
// the text; a marker written over its first three characters afterwards.
struct OUTLINE {
    std::string_view indent;
    std::string_view text;
    const char* prefix = "";
    const char* over = nullptr;
    int64_t src = -1;   // the line of the input it repeats, else -1
    bool dropped = false;
};

// The optimiser's memory of the remembered line and the lines being built.
// The remembered texts are views of the body's lines, of merged texts or of
// constant names, which stay put until the pass ends.
struct PEEP_CONTEXT {
    std::string_view r1, r2, rm;   // first operand (jmp: target), second operand, mnemonic
    int state = PEEP_MOV;
    size_t pos = std::string::npos;   // the remembered line's index in out
    bool inert = false;               // the remembered line is a comment already
    std::vector<OUTLINE> out;
    std::deque<std::string>* texts = nullptr;   // the texts of new lines
    const std::vector<PEEP_LINE>* lines = nullptr;
    std::vector<LINEINFO>* infos = nullptr;   // one per line
};

void clearMemory(PEEP_CONTEXT& c) {
    c.r1 = {};
    c.r2 = {};
    c.rm = {};
    c.state = PEEP_MOV;
    c.inert = false;
}

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// The texts joined.
std::string join(std::initializer_list<std::string_view> parts) {
    size_t n = 0;
    for (std::string_view p : parts) n += p.size();
    std::string out;
    out.reserve(n);
    for (std::string_view p : parts) out += p;
    return out;
}

bool startsWith(std::string_view s, std::string_view p) {
    if (s.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (s[i] != p[i]) return false;
    return true;
}
bool startsWithChar(std::string_view s, char c) { return !s.empty() && s[0] == c; }
bool isMem(std::string_view s) { return s.find('[') != std::string_view::npos; }

// ---- registers in texts ---------------------------------------------------------------------

// The width in bytes of the name of a general register (known to be one).
int64_t widthOfName(std::string_view s) {
    if (s[0] == 'r') {
        const char last = s.back();
        if (std::isdigit(static_cast<unsigned char>(s[1])))
            return last == 'd' ? 4 : last == 'w' ? 2 : last == 'b' ? 1 : 8;
        return 8;
    }
    if (s[0] == 'e') return 4;
    if (s.size() == 3 || s.back() == 'l') return 1;   // sil, dil, bpl, spl; al, bl, cl, dl
    return 2;
}

// The width in bytes of a general register name (0 for any other text).
int64_t gprWidth(std::string_view s) {
    if (g64_RegisterOfName(s.data(), s.size()) < 0) return 0;
    return widthOfName(s);
}

// The number of an xmm register name, -1 for any other text.
int64_t xmmNumber(std::string_view s) {
    if (!startsWith(s, "xmm") || s.size() == 3 || s.size() > 5) return -1;
    int64_t n = 0;
    for (size_t i = 3; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n < 16 ? n : -1;
}

// A register family: 0 to 15 the general registers (any width), 16 + n xmm n.
int64_t familyOf(std::string_view s) {
    if (int64_t r = g64_RegisterOfName(s.data(), s.size()); r >= 0) return r;
    if (int64_t x = xmmNumber(s); x >= 0) return 16 + x;
    return -1;
}

// The registers that carry a procedure's result to its epilogue.
bool isResultFamily(int64_t f) { return f == KREG_RAX || f == KREG_RDX || f == 16 || f == 17; }

struct REGWORD {
    int32_t operand;   // 0 for the first
    int8_t family;
    int8_t width;      // bytes; 16 for xmm
    bool memory;       // inside brackets
};

// The register words of an instruction's operands (after its mnemonic), the
// first sixteen.
struct REGWORDS {
    REGWORD at[16];
    size_t n = 0;
    const REGWORD* begin() const { return at; }
    const REGWORD* end() const { return at + n; }
    size_t size() const { return n; }
    const REGWORD& operator[](size_t i) const { return at[i]; }
};
// Calls visit(word) for each of the first sixteen register words of the
// operands: the number of commas before any '#', or -1 when a sixteenth
// register word ended the scan before.
template <class VISIT>
int64_t visitRegisterWords(std::string_view ops, VISIT&& visit) {
    int32_t operand = 0;
    bool inMemory = false;
    size_t found = 0;
    const char* const s = ops.data();
    const size_t size = ops.size();
    for (size_t p = 0; p < size; ++p) {
        switch (g64_CharClass(s[p])) {
            case G64_CH_WORD: {
                size_t q = p + 1;
                while (q < size && g64_IsWordChar(s[q])) ++q;
                const size_t n = q - p;
                if (n >= 2 && n <= 5) {
                    int64_t width = 0;
                    int64_t f = g64_RegisterOfName(s + p, n, &width);
                    if (f < 0 && s[p] == 'x' && (f = xmmNumber(ops.substr(p, n))) >= 0) {
                        f += 16;
                        width = 16;
                    }
                    if (f >= 0) {
                        visit(REGWORD{operand, static_cast<int8_t>(f), static_cast<int8_t>(width), inMemory});
                        if (++found == 16) return -1;
                    }
                }
                p = q - 1;
                break;
            }
            case G64_CH_HASH: return operand;
            case G64_CH_COMMA: ++operand; break;
            case G64_CH_OPEN: inMemory = true; break;
            case G64_CH_CLOSE: inMemory = false; break;
            default: break;
        }
    }
    return operand;
}

REGWORDS registerWords(std::string_view ops, int64_t* commas = nullptr) {
    REGWORDS out;
    const int64_t n = visitRegisterWords(ops, [&](const REGWORD& w) { out.at[out.n++] = w; });
    if (commas) *commas = n;
    return out;
}

// The families of the register words of the operands (as registerWords
// finds them): general ones as a KREG mask, xmm ones as a mask by number.
uint32_t familiesNamed(std::string_view ops, uint32_t* xmm = nullptr) {
    uint32_t gprs = 0, xmms = 0;
    visitRegisterWords(ops, [&](const REGWORD& w) {
        if (w.family < G64_GPR_COUNT) gprs |= 1u << w.family;
        else xmms |= 1u << (w.family - 16);
    });
    if (xmm) *xmm = xmms;
    return gprs;
}

bool inList(std::string_view m, std::initializer_list<std::string_view> list) {
    // the first character and the length decide most comparisons
    for (std::string_view l : list)
        if (l.size() == m.size() && (m.empty() || l[0] == m[0]) && m == l) return true;
    return false;
}

enum MNEMONIC_CLASS : uint8_t { MN_OTHER = 0, MN_WRITES_FIRST = 1, MN_READS_WRITES_FIRST = 2, MN_READS_ONLY = 3 };

// What a line does with registers, by its mnemonic and operand count.
enum USEKIND : uint8_t {
    UK_NONE,           // empty, a comment, a label or a directive
    UK_JMP,
    UK_RET,
    UK_JCC,            // a conditional jump
    UK_CALL,
    UK_CDQ,            // cdq, cqo
    UK_CDQE,           // cdqe, cwde
    UK_DIVIDE,         // idiv, div, mul, one-operand imul
    UK_STRING,         // rep and the string moves and stores
    UK_IMUL3,
    UK_WRITES,         // writes its first operand
    UK_SETS,           // a set by condition
    UK_READS_WRITES,   // reads and may write its first operand
    UK_CLEARS,         // the same, and clears a register given twice
    UK_READS,          // only reads
    UK_OTHER,          // not known: reads everything
};

// The mnemonics of known class in an open-addressed table, by their first
// eight characters and length.
struct MNEMONICS {
    static constexpr size_t kSlots = 256;
    std::string_view name[kSlots];
    MNEMONIC_CLASS cls[kSlots] = {};
    USEKIND use[kSlots] = {};   // UK_NONE: by the class
    bool forgets[kSlots] = {};  // writes registers it does not name (the reload pass forgets them all)
    bool implicit[kSlots] = {}; // uses registers it does not name (the promotion pass leaves the body alone)
    static size_t slotOf(std::string_view m) {
        uint64_t k = m.size();
        for (size_t i = 0; i < m.size() && i < 8; ++i) k = k * 131 + static_cast<unsigned char>(m[i]);
        return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> 56);
    }
    size_t slotFor(std::string_view m) {
        size_t s = slotOf(m);
        while (!name[s].empty() && name[s] != m) s = (s + 1) % kSlots;
        name[s] = m;
        return s;
    }
    void emplace(std::string_view m, MNEMONIC_CLASS k) {
        const size_t s = slotFor(m);
        if (cls[s] == MN_OTHER) cls[s] = k;
    }
    // the names are short: compared character by character
    static bool same(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    int64_t find(std::string_view m) const {
        if (m.empty()) return -1;
        for (size_t s = slotOf(m);; s = (s + 1) % kSlots) {
            if (name[s].empty()) return -1;
            if (same(name[s], m)) return static_cast<int64_t>(s);
        }
    }
};

const MNEMONICS& mnemonics() {
    static const MNEMONICS table = [] {
        MNEMONICS t;
        for (std::string_view w : {"mov", "movabs", "movzx", "movsx", "movsxd", "movd", "movq", "movss", "movsd",
                                   "movaps", "movapd", "movups", "movupd", "movdqa", "movdqu", "lea", "cvtsi2sd",
                                   "cvtsi2ss", "cvtsd2ss", "cvtss2sd", "cvttsd2si", "cvttss2si", "cvtsd2si", "cvtss2si",
                                   "sqrtsd", "sqrtss", "roundsd", "roundss", "pop", "bsr", "bsf", "popcnt", "lzcnt",
                                   "tzcnt"})
            t.emplace(w, MN_WRITES_FIRST);
        for (std::string_view w : {"add", "sub", "and", "or", "xor", "adc", "sbb", "inc", "dec", "neg", "not", "shl",
                                   "shr", "sar", "sal", "rol", "ror", "addsd", "subsd", "mulsd", "divsd", "addss",
                                   "subss", "mulss", "divss", "imul", "andps", "andpd", "orps", "orpd", "xorps",
                                   "xorpd", "andnps", "andnpd", "pxor", "pand", "por", "maxsd", "minsd", "maxss",
                                   "minss", "bswap", "xchg", "unpcklps", "unpcklpd"})
            t.emplace(w, MN_READS_WRITES_FIRST);
        for (std::string_view w : {"cmp", "test", "push", "ucomisd", "ucomiss", "comisd", "comiss", "bt"})
            t.emplace(w, MN_READS_ONLY);
        static const std::pair<std::string_view, USEKIND> uses[] = {
            {"jmp", UK_JMP},       {"ret", UK_RET},       {"call", UK_CALL},     {"cdq", UK_CDQ},
            {"cqo", UK_CDQ},       {"cdqe", UK_CDQE},     {"cwde", UK_CDQE},     {"idiv", UK_DIVIDE},
            {"div", UK_DIVIDE},    {"mul", UK_DIVIDE},    {"rep", UK_STRING},    {"movsb", UK_STRING},
            {"movsw", UK_STRING},  {"movsq", UK_STRING},  {"stosb", UK_STRING},  {"stosw", UK_STRING},
            {"stosd", UK_STRING},  {"stosq", UK_STRING},  {"xor", UK_CLEARS},    {"sub", UK_CLEARS},
            {"pxor", UK_CLEARS},   {"xorps", UK_CLEARS},  {"xorpd", UK_CLEARS},
        };
        for (const auto& [name, use] : uses) t.use[t.slotFor(name)] = use;
        for (std::string_view w : {"cdq", "cqo", "idiv", "div", "mul", "xchg", "cmpxchg"}) t.forgets[t.slotFor(w)] = true;
        for (std::string_view w : {"cpuid", "rep", "repe", "repne", "syscall", "int", "xgetbv", "rdtscp", "loop", "movsb",
                                   "movsw", "movsq", "stosb", "stosw", "stosd", "stosq", "lodsb", "lodsq", "scasb", "cmpsb"})
            t.implicit[t.slotFor(w)] = true;
        return t;
    }();
    return table;
}

// What an instruction does with its first operand, by its mnemonic.
MNEMONIC_CLASS classOf(std::string_view m) {
    if (const int64_t found = mnemonics().find(m); found >= 0) return mnemonics().cls[found];
    if (startsWith(m, "set")) return MN_WRITES_FIRST;
    if (startsWith(m, "cmov")) return MN_READS_WRITES_FIRST;
    return MN_OTHER;
}

// Mnemonics that write their first operand without reading it.
bool writesFirstOnly(std::string_view m) { return classOf(m) == MN_WRITES_FIRST; }

struct PARSED {
    std::string_view m, o1, o2;
    bool comma = false;
    size_t commaAt = std::string_view::npos;   // the first comma
};

// The mnemonic and the first operand of a line whose first blank is at `blank`.
PARSED parseFirst(std::string_view line, size_t blank) {
    PARSED p;
    p.m = line.substr(0, blank);
    const size_t c = line.find(',');
    const size_t from = blank == std::string_view::npos ? line.size() : blank + 1;
    p.comma = c != std::string_view::npos;
    p.commaAt = c;
    if (p.comma) p.o1 = trim(line.substr(std::min(from, c), c - std::min(from, c)));
    else p.o1 = trim(line.substr(from));
    return p;
}

// The second operand added to what parseFirst found.
void parseSecond(std::string_view line, PARSED& p) {
    size_t h = line.find('#');
    const size_t start = p.comma ? p.commaAt + 1 : 0;
    size_t end = h == std::string_view::npos ? line.size() : (h >= 1 ? h - 1 : 0);
    if (end < start) end = start;
    p.o2 = trim(line.substr(start, end - start));
}

PARSED parse(std::string_view line) {
    PARSED p = parseFirst(line, line.find(' '));
    parseSecond(line, p);
    return p;
}

enum USE { USE_NONE, USE_READ, USE_WRITE, USE_END, USE_RET };

// One line taken apart once: its operands as parse() finds them and, when
// a scan of later uses first asks, the register words of its trimmed text
// and its kind of use.
struct LINEINFO {
    LINEINFO() {}   // the register words are left unset until a scan fills them
    PARSED p;
    bool parsed = false;
    bool scanned = false;
    USEKIND use = UK_NONE;
    REGWORDS words;
};

void scanUses(LINEINFO& li, std::string_view line) {
    li.scanned = true;
    li.use = UK_NONE;
    const std::string_view t = trim(line);
    if (t.empty() || t[0] == '#') return;
    // a label (no register holds a value across one, so the next use is a
    // write) or a directive
    if ((t.back() == ':' && t.find(' ') == std::string::npos) || t[0] == '.') return;
    const size_t blank = t.find(' ');
    const std::string_view m = t.substr(0, blank);
    const std::string_view ops = blank == std::string_view::npos ? std::string_view() : t.substr(blank);
    int64_t commas = 0;
    li.words = registerWords(ops, &commas);
    if (commas < 0) {
        // sixteen register words ended the scan: the commas counted apart
        commas = 0;
        for (char c : ops) {
            if (c == '#') break;
            if (c == ',') ++commas;
        }
    }
    const int64_t operands = ops.empty() ? 0 : 1 + commas;
    const MNEMONICS& table = mnemonics();
    const int64_t found = table.find(m);
    const USEKIND special = found >= 0 ? table.use[found] : UK_NONE;
    if (special != UK_NONE && special != UK_CLEARS) li.use = special;
    else if (m[0] == 'j') li.use = UK_JCC;
    else if (g64_Is(m, "imul") && operands == 1) li.use = UK_DIVIDE;
    else if (g64_Is(m, "movsd") && operands == 0) li.use = UK_STRING;
    else if (g64_Is(m, "imul") && operands == 3) li.use = UK_IMUL3;
    else {
        switch (found >= 0 ? table.cls[found] : startsWith(m, "set") ? MN_WRITES_FIRST : startsWith(m, "cmov") ? MN_READS_WRITES_FIRST : MN_OTHER) {
            case MN_WRITES_FIRST: li.use = startsWith(m, "set") ? UK_SETS : UK_WRITES; break;
            case MN_READS_WRITES_FIRST: li.use = special == UK_CLEARS ? UK_CLEARS : UK_READS_WRITES; break;
            case MN_READS_ONLY: li.use = UK_READS; break;
            default: li.use = UK_OTHER; break;
        }
    }
}

LINEINFO scannedLine(std::string_view line) {
    LINEINFO li;
    scanUses(li, line);
    return li;
}

// What a line does with the register family: reads it, writes all of it
// without reading it, neither, or ends the scan: USE_END with the family's
// value dead, USE_RET with it dead unless it is a result register.
USE useOf(const LINEINFO& li, int64_t fam) {
    if (li.use == UK_NONE) return USE_NONE;
    const REGWORDS& words = li.words;
    bool any = false, readInMemOrLater = false, first = false, firstFull = false;
    for (const REGWORD& w : words) {
        if (w.family != fam) continue;
        any = true;
        if (w.memory || w.operand > 0) readInMemOrLater = true;
        else {
            first = true;
            firstFull = w.width >= 4;
        }
    }
    switch (li.use) {
        case UK_JMP: return any ? USE_READ : USE_END;
        case UK_RET: return USE_RET;
        case UK_JCC: return any ? USE_READ : USE_NONE;   // the other path goes on
        case UK_CALL:
            if (any) return USE_READ;
            if (fam == KREG_R10 || fam == KREG_R11) return USE_END;
            if (fam == KREG_RBX || (fam >= KREG_R12 && fam <= KREG_R15)) return USE_NONE;
            return USE_READ;   // an argument register, or one a convention keeps
        case UK_CDQ: return fam == KREG_RAX ? USE_READ : fam == KREG_RDX ? USE_WRITE : USE_NONE;
        case UK_CDQE: return fam == KREG_RAX ? USE_READ : USE_NONE;
        case UK_DIVIDE: return any || fam == KREG_RAX || fam == KREG_RDX ? USE_READ : USE_NONE;
        case UK_STRING:
            return any || fam == KREG_RCX || fam == KREG_RSI || fam == KREG_RDI || fam == KREG_RAX ? USE_READ : USE_NONE;
        case UK_IMUL3:
            if (readInMemOrLater) return USE_READ;
            return first && firstFull ? USE_WRITE : USE_NONE;
        case UK_WRITES:
        case UK_SETS:
            if (readInMemOrLater) return USE_READ;
            if (first && (firstFull || fam >= 16) && li.use != UK_SETS) return USE_WRITE;
            return USE_NONE;
        case UK_CLEARS:
            // clearing a register with itself does not read it
            if (words.size() == 2 && words[0].family == fam && words[1].family == fam && !words[0].memory &&
                !words[1].memory && words[0].operand == 0 && words[1].operand == 1 && firstFull)
                return USE_WRITE;
            return any ? USE_READ : USE_NONE;
        case UK_READS_WRITES: return any ? USE_READ : USE_NONE;
        case UK_READS: return any ? USE_READ : USE_NONE;
        default: return USE_READ;
    }
}

USE useOf(std::string_view line, int64_t fam) { return useOf(scannedLine(line), fam); }

// True when the register that the remembered line wrote (reg) is not read
// after the line at index `at` is replaced by `merged`.
bool deadAfter(const PEEP_CONTEXT& c, std::string_view reg, std::string_view merged, size_t at) {
    const int64_t fam = familyOf(reg);
    if (fam < 0 || fam == KREG_RSP || fam == KREG_RBP) return false;
    auto decide = [&](USE u, bool* done) {
        *done = true;
        switch (u) {
            case USE_READ: return false;
            case USE_WRITE: return true;
            case USE_END: return true;
            case USE_RET: return !isResultFamily(fam);
            default: *done = false; return false;
        }
    };
    bool done = false;
    bool dead = decide(useOf(scannedLine(merged), fam), &done);
    if (done) return dead;
    constexpr size_t kLookAhead = 32;
    const std::vector<PEEP_LINE>& lines = *c.lines;
    const size_t stop = std::min(lines.size(), at + 1 + kLookAhead);
    for (size_t j = at + 1; j < stop; ++j) {
        if (lines[j].kind == G64_LINE_OPAQUE) return false;
        LINEINFO& li = (*c.infos)[j];
        if (!li.scanned) scanUses(li, lines[j].text);
        dead = decide(useOf(li, fam), &done);
        if (done) return dead;
    }
    // the end of the body: the epilogue reads only the result registers
    return stop == lines.size() && !isResultFamily(fam);
}

// ---- merged texts ---------------------------------------------------------------------------

// The mnemonic of a move from src to dst: the preferred one when it is
// valid for the operands, else the one that is; empty when none is.
std::string_view moveMnemonic(std::string_view preferred, std::string_view dst, std::string_view src) {
    const int64_t dx = xmmNumber(dst), sx = xmmNumber(src);
    const int64_t dw = gprWidth(dst), sw = gprWidth(src);
    auto sseMem = [&](std::string_view mem) -> std::string_view {
        if (inList(preferred, {"movsd", "movss", "movq", "movd"})) {
            const bool quad = g64_Is(preferred, "movsd") || g64_Is(preferred, "movq");
            if (mem.find(quad ? "QWORD PTR" : "DWORD PTR") != std::string_view::npos) return preferred;
        }
        if (startsWith(mem, "QWORD PTR")) return "movq";
        if (startsWith(mem, "DWORD PTR")) return "movd";
        return {};
    };
    if (dx >= 0 && sx >= 0) return inList(preferred, {"movaps", "movapd", "movsd", "movss", "movq"}) ? preferred : "movaps";
    if (dx >= 0 || sx >= 0) {
        const int64_t w = dx >= 0 ? sw : dw;
        if (w == 8) return "movq";
        if (w == 4) return "movd";
        if (w != 0) return {};
        const std::string_view other = dx >= 0 ? src : dst;
        return isMem(other) ? sseMem(other) : std::string_view();
    }
    if (dw > 0 && sw > 0 && dw != sw) return {};
    if (isMem(dst) && isMem(src)) return {};
    return g64_Is(preferred, "movabs") ? preferred : "mov";
}

// A signed decimal number, the whole text.
bool parseInt(std::string_view s, int64_t* v) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    // the magnitude, saturated at what the sign allows
    const bool negative = s[0] == '-';
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t n = 0;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return false;
        const uint64_t d = static_cast<uint64_t>(s[k] - '0');
        n = n > (limit - d) / 10 ? limit : n * 10 + d;
    }
    *v = negative ? static_cast<int64_t>(0 - n) : static_cast<int64_t>(n);
    return true;
}

// The memory operand at the address that "lea" computed from addr, with
// the size prefix and displacement of the operand that used its register
// (the text before its "["): empty when the two do not join.
std::string joinAddress(std::string_view before, std::string_view addr) {
    std::string prefix;
    std::string_view disp = trim(before);
    if (size_t ptr = disp.find("PTR"); ptr != std::string_view::npos) {
        prefix = join({disp.substr(0, ptr + 3), " "});
        disp = trim(disp.substr(ptr + 3));
    }
    if (disp.empty()) return join({prefix, addr});
    int64_t d = 0;
    if (!parseInt(disp, &d)) return {};
    const size_t open = addr.find('[');
    if (open == std::string_view::npos || addr.back() != ']') return {};
    const std::string_view head = addr.substr(0, open), inner = addr.substr(open + 1, addr.size() - open - 2);
    int64_t n = 0;
    if (head.empty()) return join({prefix, g64_Dec(d), addr});
    if (parseInt(head, &n)) return join({prefix, g64_Dec(n + d), addr.substr(open)});
    // a symbol, rip-relative: its displacement goes inside the brackets
    if (g64_Is(inner, "rip")) return join({prefix, head, "[rip+", g64_Dec(d), "]"});
    if (startsWith(inner, "rip+") || startsWith(inner, "rip-")) {
        int64_t k = 0;
        if (!parseInt(inner.substr(3), &k)) return {};
        const int64_t sum = k + d;
        return join({prefix, head, "[rip", sum < 0 ? "" : "+", g64_Dec(sum), "]"});
    }
    return {};
}

// The 32-bit name of a general register name.
std::string_view name32(std::string_view reg) {
    const int64_t r = g64_RegisterOfName(reg.data(), reg.size());
    return r >= 0 ? std::string_view(g64_RegName(r, 4)) : reg;
}

// ---- the passes over one line ------------------------------------------------------------------

// The operands of the input line at `at`, taken apart when first asked for.
const PARSED& parsedAt(const PEEP_CONTEXT& c, size_t at) {
    LINEINFO& li = (*c.infos)[at];
    if (!li.parsed) {
        li.p = parse((*c.lines)[at].text);
        li.parsed = true;
    }
    return li.p;
}

// The line at `at` of the input, unchanged.
void appendSource(PEEP_CONTEXT& c, size_t at) {
    const PEEP_LINE& l = (*c.lines)[at];
    c.out.push_back(OUTLINE{l.indent, l.text, "", nullptr, static_cast<int64_t>(at), false});
}

// A new line; its text is kept.
void appendNew(PEEP_CONTEXT& c, std::string_view indent, std::string text) {
    c.texts->push_back(std::move(text));
    c.out.push_back(OUTLINE{indent, c.texts->back(), "", nullptr, -1, false});
}

// A line of constant text.
void appendLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view text) {
    c.out.push_back(OUTLINE{indent, text, "", nullptr, -1, false});
}

void mark(PEEP_CONTEXT& c, const char* marker) {
    if (c.pos >= c.out.size()) return;
    c.out[c.pos].over = marker;
}

// The merged line with its pattern's suffix.
void appendMerged(PEEP_CONTEXT& c, std::string_view indent, std::string_view merged, int pattern) {
    std::string t;
    t.reserve(merged.size() + 11);
    t += merged;
    t += " #Optim ";
    t += g64_Dec(pattern);
    appendNew(c, indent, std::move(t));
}

// A line commented out by a marker in front of its text.
void appendMarked(PEEP_CONTEXT& c, std::string_view indent, const char* marker, std::string_view text) {
    c.out.push_back(OUTLINE{indent, text, marker, nullptr, -1, false});
}

// The current line commented out behind the marker, the merged line after it.
void rewrite(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, const char* marker,
             const std::string& merged, int pattern) {
    appendMarked(c, indent, marker, line);
    c.pos = c.out.size();
    appendMerged(c, indent, merged, pattern);
}

void remember(PEEP_CONTEXT& c, const PARSED& p, size_t pos) {
    c.r1 = p.o1;
    c.r2 = p.o2;
    c.rm = p.m;
    c.state = PEEP_MOV;
    c.pos = pos;
    c.inert = false;
}

// The remembered line's write of R1 may go: it is a comment already, or
// nothing reads R1 after the merged line.
bool mayDrop(const PEEP_CONTEXT& c, std::string_view merged, size_t at) {
    return c.inert || deadAfter(c, c.r1, merged, at);
}

// The remembered line and the current one replaced by the merged line when
// the remembered line's write may go: whether they were.
bool mergeWithPrevious(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, const char* marker,
                       const std::string& merged, int pattern, size_t at) {
    if (!mayDrop(c, merged, at)) return false;
    mark(c, marker);
    rewrite(c, indent, line, marker, merged, pattern);
    return true;
}

void internalError(PEEP_CONTEXT& c, std::string_view indent, const std::string& description) {
    appendLine(c, indent, "#");
    appendNew(c, indent, "Report to Zorvex devs Internal Error in gas64 emitter : " + description);
    appendLine(c, indent, "#");
}

void movLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, size_t at) {
    const PARSED& p = parsedAt(c, at);
    const size_t here = c.out.size();
    if (!p.comma) {
        clearMemory(c);
        appendSource(c, at);
        return;
    }
    if (p.o1 == p.o2) {
        // a move onto itself; one of 32 bits clears the upper half and stays
        if (gprWidth(p.o1) != 4 && (gprWidth(p.o1) > 0 || xmmNumber(p.o1) >= 0)) {
            appendMarked(c, indent, "#O0", line);
            clearMemory(c);
            return;
        }
    }
    if (inList(p.m, {"movsxd", "movsx", "movzx"})) {
        clearMemory(c);
        appendSource(c, at);
        return;
    }
    if (c.state == PEEP_LEA) {
        const std::string use = join({"[", c.r1, "]"});
        const size_t open = p.o1.find(use);
        if (!c.r1.empty() && open != std::string::npos && p.o1.find('[') == open) {
            // a store through the address the lea computed
            bool done = false;
            const char last = p.o2.empty() ? ' ' : p.o2.back();
            if (std::isdigit(static_cast<unsigned char>(last)) || startsWithChar(p.o2, 'r') || startsWithChar(p.o2, 'e')) {
                const std::string dst = joinAddress(p.o1.substr(0, open), c.r2);
                const std::string_view mn = dst.empty() ? std::string_view() : moveMnemonic(p.m, dst, p.o2);
                if (!mn.empty() && p.o1.size() == open + use.size()) {
                    done = mergeWithPrevious(c, indent, line, "#O4", join({mn, " ", dst, ", ", p.o2}), 4, at);
                }
            }
            if (!done) appendSource(c, at);
            c.r1 = {};
            c.r2 = {};
            c.state = PEEP_MOV;
            c.inert = false;
            return;
        }
        if (!c.r1.empty() && p.o2 == c.r1 && startsWithChar(p.o1, 'r') && gprWidth(p.o1) == 8) {
            if (mergeWithPrevious(c, indent, line, "#O5", join({"lea ", p.o1, ", ", c.r2}), 5, at)) {
                c.r1 = {};
                c.r2 = {};
                c.state = PEEP_MOV;
                return;
            }
        }
        if (!c.r1.empty() && startsWithChar(p.o1, 'r') && p.o2 == use) {
            const std::string_view mn = moveMnemonic(p.m, p.o1, c.r2);
            if (!mn.empty() && mergeWithPrevious(c, indent, line, "#O7", join({mn, " ", p.o1, ", ", c.r2}), 7, at)) {
                c.r1 = {};
                c.r2 = {};
                c.state = PEEP_MOV;
                return;
            }
        }
        appendSource(c, at);
        remember(c, p, here);
        return;
    }

    // state PEEP_MOV
    if (c.r1.empty() || p.o2 != c.r1) {
        appendSource(c, at);
        remember(c, p, here);
        return;
    }
    if (p.o1 == c.r2) {
        // moved back where it came from; a 32-bit destination would lose its upper half
        if (gprWidth(p.o1) != 4) {
            appendMarked(c, indent, "#O1 ", line);
            remember(c, p, here);
            c.inert = true;
            return;
        }
        appendSource(c, at);
        remember(c, p, here);
        return;
    }
    if (c.r2.empty()) {
        internalError(c, indent, join({"prev/part empty part1=", p.o1, " part2=", p.o2, " prevpart1=", c.r1,
                                       " prevpart2=", c.r2}));
        clearMemory(c);
        appendSource(c, at);
        return;
    }
    const bool storedBefore = isMem(c.r1);
    const bool w = gprWidth(c.r2) == 8 && gprWidth(p.o1) != 4;
    int pattern = 0;
    std::string_view mn;
    const char* marker = "";
    if (w) {
        pattern = 2;
        marker = "#O2";
        if (storedBefore) mn = startsWithChar(p.o1, 'x') ? (g64_Is(p.m, "movss") ? "movd" : "movq") : c.rm;
        else mn = (g64_Is(p.m, "movq") || g64_Is(p.m, "movd")) ? p.m : c.rm;
    } else if (xmmNumber(c.r2) >= 0) {
        pattern = 3;
        marker = "#O3";
        if (storedBefore) mn = g64_Is(c.rm, "movss") ? "movd" : "movq";
        else if (g64_Is(c.rm, "movq")) mn = isMem(p.o2) ? "movsd" : "movq";
        else if (g64_Is(c.rm, "movd")) mn = (startsWithChar(p.o1, 'r') || startsWithChar(p.o1, 'e')) ? "movd" : "movss";
        else mn = p.m;
    } else if ((startsWithChar(p.o1, 'r') || startsWithChar(p.o1, 'e')) && !storedBefore) {
        pattern = 6;
        marker = "#O6";
        mn = c.rm;
    } else if (gprWidth(c.r2) > 0) {
        pattern = 16;
        marker = "#16";
        std::string_view src = c.r2;
        if (xmmNumber(p.o1) >= 0) mn = gprWidth(src) == 4 ? "movd" : "movq";
        else mn = p.m;
        if ((!p.o1.empty() && p.o1.back() == 'd' && gprWidth(p.o1) > 0) || startsWithChar(p.o1, 'e')) src = name32(src);
        c.r2 = src;
    }
    if (pattern != 0) {
        mn = moveMnemonic(mn, p.o1, c.r2);
        const std::string merged = join({mn, " ", p.o1, ", ", c.r2});
        if (!mn.empty() && (storedBefore || mayDrop(c, merged, at))) {
            if (!storedBefore) mark(c, marker);
            rewrite(c, indent, line, marker, merged, pattern);
            const size_t pos = c.pos;
            c.r1 = p.o1;
            c.rm = mn;
            c.state = PEEP_MOV;
            c.pos = pos;
            c.inert = false;
            return;
        }
    }
    appendSource(c, at);
    remember(c, p, here);
}

void leaLine(PEEP_CONTEXT& c, std::string_view line, size_t at) {
    const PARSED& p = parsedAt(c, at);
    const size_t here = c.out.size();
    appendSource(c, at);
    if (line.find("   add ") != std::string_view::npos) {
        c.r1 = {};
        c.r2 = {};
        return;
    }
    c.state = PEEP_LEA;
    c.r1 = p.o1;
    c.r2 = p.o2;
    c.pos = here;
    c.inert = false;
}

// The target of a jump to what "lea" computed: the symbol of a rip-relative
// address without displacement, else empty.
std::string_view leaJumpTarget(std::string_view addr) {
    for (std::string_view t : {std::string_view("[rip]"), std::string_view("[rip+0]")}) {
        if (addr.size() > t.size() && addr.substr(addr.size() - t.size()) == t) return addr.substr(0, addr.size() - t.size());
    }
    return {};
}

void jmpLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, size_t at) {
    const PARSED& p = parsedAt(c, at);
    if (p.o1 != c.r1 || c.r1.empty()) {
        const size_t here = c.out.size();
        appendSource(c, at);
        c.r1 = p.o1;
        c.state = PEEP_JMP;
        c.pos = here;
        c.inert = false;
        return;
    }
    // a jump through the register the remembered line loaded
    std::string_view target;
    if (gprWidth(c.r1) == 8) {
        if (c.state == PEEP_LEA) target = leaJumpTarget(c.r2);
        else if (g64_Is(c.rm, "mov") && (gprWidth(c.r2) == 8 || startsWith(c.r2, "QWORD PTR "))) target = c.r2;
    }
    if (!target.empty()) {
        if (mergeWithPrevious(c, indent, line, "#10", join({"jmp ", target}), 10, at)) {
            clearMemory(c);
            return;
        }
    }
    appendSource(c, at);
    clearMemory(c);
}

void cmpLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, size_t at) {
    if (c.r1.empty()) {
        appendSource(c, at);
        return;
    }
    const PARSED& p = parsedAt(c, at);
    if (c.state == PEEP_LEA || !startsWithChar(p.o1, 'r')) {
        appendSource(c, at);
        clearMemory(c);
        return;
    }
    std::string merged;
    const char* marker = nullptr;
    int pattern = 0;
    if (p.o1 == c.r1 && startsWithChar(c.r2, 'r') && gprWidth(c.r2) > 0 && gprWidth(c.r2) == gprWidth(c.r1)) {
        merged = join({"cmp ", c.r2, ", ", p.o2});
        marker = "#13";
        pattern = 13;
    } else if (p.o2 == c.r1 && isMem(c.r2) && gprWidth(c.r1) > 0) {
        merged = join({"cmp ", p.o1, ", ", c.r2});
        marker = "#14";
        pattern = 14;
    }
    if (pattern == 0 || !mergeWithPrevious(c, indent, line, marker, merged, pattern, at)) appendSource(c, at);
    clearMemory(c);
}

void sseLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, size_t at) {
    const PARSED& p = parsedAt(c, at);
    const bool dbl = p.m.size() >= 2 && p.m.compare(p.m.size() - 2, 2, "sd") == 0;
    const bool sgl = p.m.size() >= 2 && p.m.compare(p.m.size() - 2, 2, "ss") == 0;
    if (c.state != PEEP_JMP && !c.r1.empty() && !c.inert && p.o2 == c.r1 && xmmNumber(c.r1) >= 0 &&
        c.r2.find("[r") != std::string_view::npos && (dbl || sgl) &&
        inList(c.rm, {"movsd", "movss", "movq", "movd"}) && startsWith(c.r2, dbl ? "QWORD PTR" : "DWORD PTR")) {
        if (mergeWithPrevious(c, indent, line, "#15", join({p.m, " ", p.o1, ", ", c.r2}), 15, at)) {
            clearMemory(c);
            return;
        }
    }
    appendSource(c, at);
    clearMemory(c);
}

void oneLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view text, G64_LINEKIND kind, size_t at) {
    if (kind != G64_LINE_SEEN || text.empty()) {
        clearMemory(c);
        appendSource(c, at);
        return;
    }
    if (c.state == PEEP_JMP) {
        // a jump to the label that follows it
        const std::string_view t = trim(text);
        if (!c.r1.empty() && t.size() == c.r1.size() + 1 && t.back() == ':' && t.substr(0, c.r1.size()) == c.r1)
            mark(c, "#O9");
        clearMemory(c);
        appendSource(c, at);
        return;
    }
    const std::string_view m = text.substr(0, text.find(' '));
    if (startsWith(m, "mov")) movLine(c, indent, text, at);
    else if (g64_Is(m, "lea")) leaLine(c, text, at);
    else if (g64_Is(m, "jmp")) jmpLine(c, indent, text, at);
    else if (g64_Is(m, "cmp")) cmpLine(c, indent, text, at);
    else if (startsWith(m, "adds") || startsWith(m, "subs") || startsWith(m, "muls") || startsWith(m, "divs"))
        sseLine(c, indent, text, at);
    else {
        clearMemory(c);
        appendSource(c, at);
    }
}

// ---- patterns over three lines -----------------------------------------------------------------

// True when no line after the one at `at` reads the flags before they are
// set again; when `compare` is set, the first line that reads them must be a
// jump or a set by a comparison's result (signed, unsigned or equality).
bool flagsFree(const PEEP_CONTEXT& c, size_t at, bool compare) {
    const std::vector<PEEP_LINE>& lines = *c.lines;
    const size_t stop = std::min(lines.size(), at + 17);
    for (size_t j = at + 1; j < stop; ++j) {
        if (lines[j].kind == G64_LINE_OPAQUE) return false;
        const std::string_view t = trim(lines[j].text);
        if (t.empty() || t[0] == '#' || t[0] == '.' || t.back() == ':') continue;
        const std::string_view m = t.substr(0, t.find(' '));
        if (g64_Is(m, "jmp") || g64_Is(m, "call") || g64_Is(m, "ret")) return true;
        const bool jcc = m[0] == 'j', setcc = startsWith(m, "set");
        if (jcc || setcc || startsWith(m, "cmov") || g64_Is(m, "adc") || g64_Is(m, "sbb") || g64_Is(m, "pushf") || g64_Is(m, "lahf")) {
            if (!compare || !(jcc || setcc)) return false;
            const std::string_view cc = m.substr(jcc ? 1 : 3);
            return inList(cc, {"l", "le", "g", "ge", "e", "ne", "z", "nz", "b", "be", "a", "ae", "nl", "nle", "ng",
                               "nge", "nb", "nbe", "na", "nae", "c", "nc"});
        }
        if (inList(m, {"cmp", "test", "add", "sub", "and", "or", "xor", "neg", "ucomisd", "ucomiss", "comisd", "comiss"}))
            return true;
        if (!writesFirstOnly(m) && !inList(m, {"push", "pop", "cqo", "cdq", "idiv", "div", "imul", "movsb", "rep"}))
            return false;
    }
    // the epilogue reads no flags
    return stop == lines.size();
}

// The lines the optimiser is offered, from `at` on, as many as n.
bool seenRun(const PEEP_CONTEXT& c, size_t at, size_t n) {
    const std::vector<PEEP_LINE>& lines = *c.lines;
    if (at + n > lines.size()) return false;
    for (size_t k = 0; k < n; ++k)
        if (lines[at + k].kind != G64_LINE_SEEN) return false;
    return true;
}

// A 32-bit value loaded sign-extended: its register and memory operand.
bool signExtendedLoad(const PARSED& p, std::string_view* reg, std::string_view* mem) {
    if (!g64_Is(p.m, "movsxd") || !p.comma || gprWidth(p.o1) != 8 || !startsWith(p.o2, "DWORD PTR ")) return false;
    *reg = p.o1;
    *mem = p.o2;
    // the operand's address must not use the register the load writes
    // (a general family: the register is one of 64 bits)
    return !(familiesNamed(p.o2) & (1u << familyOf(p.o1)));
}

// The lines from `from` replaced by the merged ones.
void appendRewrite(PEEP_CONTEXT& c, size_t from, std::initializer_list<std::string_view> merged, int pattern) {
    for (std::string_view m : merged) appendMerged(c, (*c.lines)[from].indent, m, pattern);
}

// A LONG variable counted in place: loaded sign-extended, changed by a
// constant and stored back becomes one change of the variable in memory
// (pattern 17). Compared with a constant after its sign-extending load, it
// is compared in memory (18); two such loads compared with each other become
// a load and a compare with memory (19). The register the loads wrote must
// not be read afterwards, nor the flags other than by the compare's jump.
size_t threeLines(PEEP_CONTEXT& c, size_t at) {
    std::string_view reg, mem;
    if (!seenRun(c, at, 2) || !signExtendedLoad(parsedAt(c, at), &reg, &mem)) return 0;
    const PARSED& p1 = parsedAt(c, at + 1);
    int64_t imm = 0;
    const int64_t r = g64_RegisterOfName(reg.data(), reg.size());
    const std::string_view reg32 = g64_RegName(r, 4);
    // 17
    if (seenRun(c, at, 3) && p1.o1 == reg &&
        ((inList(p1.m, {"inc", "dec"}) && !p1.comma) ||
         (inList(p1.m, {"add", "sub"}) && p1.comma && parseInt(p1.o2, &imm) && imm >= INT32_MIN && imm <= INT32_MAX))) {
        const PARSED& p2 = parsedAt(c, at + 2);
        if (g64_Is(p2.m, "mov") && p2.o1 == mem && p2.o2 == reg32) {
            const std::string merged = p1.comma ? join({p1.m, " ", mem, ", ", p1.o2}) : join({p1.m, " ", mem});
            if (deadAfter(c, reg, merged, at + 2) && flagsFree(c, at + 2, false)) {
                appendRewrite(c, at, {merged}, 17);
                return 3;
            }
        }
    }
    // 18
    if (g64_Is(p1.m, "cmp") && p1.o1 == reg && parseInt(p1.o2, &imm) && imm >= INT32_MIN && imm <= INT32_MAX) {
        const std::string merged = join({"cmp ", mem, ", ", p1.o2});
        if (deadAfter(c, reg, merged, at + 1) && flagsFree(c, at + 1, true)) {
            appendRewrite(c, at, {merged}, 18);
            return 2;
        }
    }
    // 19
    std::string_view reg2, mem2;
    if (seenRun(c, at, 3) && signExtendedLoad(parsedAt(c, at + 1), &reg2, &mem2) && reg2 != reg) {
        const PARSED& p2 = parsedAt(c, at + 2);
        bool memUsesReg = false;
        memUsesReg = (familiesNamed(mem2) >> r) & 1;
        if (g64_Is(p2.m, "cmp") && p2.o1 == reg && p2.o2 == reg2 && !memUsesReg) {
            const std::string load = join({"mov ", reg32, ", ", mem});
            const std::string cmp = join({"cmp ", reg32, ", ", mem2});
            // the register keeps a value (zero-extended now): what follows must not read it
            if (deadAfter(c, reg, {}, at + 2) && deadAfter(c, reg2, {}, at + 2) && flagsFree(c, at + 2, true)) {
                appendRewrite(c, at, {load, cmp}, 19);
                return 3;
            }
        }
    }
    return 0;
}

// The line at `at` and any that a pattern over several lines takes with
// it: how many lines were written.
size_t nextLines(PEEP_CONTEXT& c, size_t at) {
    const PEEP_LINE& l = (*c.lines)[at];
    if (l.kind == G64_LINE_SEEN && startsWith(l.text, "movsxd ")) {
        if (size_t n = threeLines(c, at); n > 0) {
            clearMemory(c);
            return n;
        }
    }
    oneLine(c, l.indent, l.text, l.kind, at);
    return 1;
}

// ---- loads repeated ---------------------------------------------------------------------------

// The frame bytes a memory operand "N[rbp]" (with its size prefix) covers:
// false when the operand is not of that form.
bool frameRange(std::string_view mem, int64_t* from, int64_t* bytes) {
    const size_t n = mem.size();
    if (n < 5 || mem[n - 5] != '[' || mem[n - 4] != 'r' || mem[n - 3] != 'b' || mem[n - 2] != 'p' || mem[n - 1] != ']')
        return false;
    // the first "[rbp]" must be the last: only another '[' can begin one before
    const size_t at = n - 5;
    if (mem.substr(0, at).find('[') != std::string_view::npos && mem.find("[rbp]") != at) return false;
    size_t b = at;
    while (b > 0 && (std::isdigit(static_cast<unsigned char>(mem[b - 1])) || mem[b - 1] == '-')) --b;
    if (!parseInt(mem.substr(b, at - b), from)) return false;
    switch (mem[0]) {
        case 'B': *bytes = startsWith(mem, "BYTE PTR") ? 1 : 16; break;
        case 'W': *bytes = startsWith(mem, "WORD PTR") ? 2 : 16; break;
        case 'D': *bytes = startsWith(mem, "DWORD PTR") ? 4 : 16; break;
        case 'Q': *bytes = startsWith(mem, "QWORD PTR") ? 8 : 16; break;
        default: *bytes = 16; break;
    }
    return true;
}

// Whether a word of the operand text (before any '#') names a register of
// rbp's family: rbp, ebp, bp or bpl, each with "bp" in it.
bool namesFramePointer(std::string_view o) {
    for (size_t at = o.find("bp"); at != std::string_view::npos; at = o.find("bp", at + 1)) {
        size_t b = at, e = at + 2;
        while (b > 0 && g64_IsWordChar(o[b - 1])) --b;
        while (e < o.size() && g64_IsWordChar(o[e])) ++e;
        if (g64_RegisterOfName(o.data() + b, e - b) == KREG_RBP)
            return o.substr(0, b).find('#') == std::string_view::npos;
    }
    return false;
}

// ---- passes over the body's text ------------------------------------------------------------

// The body's lines between the passes, each as its indentation and its
// text: views of the body, of the input lines or of texts that the passes
// wrote, which the store keeps until the lines are joined at the end.
using TEXTLINES = std::vector<std::pair<std::string_view, std::string_view>>;
using TEXTSTORE = std::deque<std::string>;

// The lines of a text in which each ends in "\r\n", kept in the store.
void addLines(TEXTLINES& out, TEXTSTORE& store, std::string text) {
    const std::string_view kept = store.emplace_back(std::move(text));
    for (size_t from = 0; from < kept.size();) {
        size_t nl = kept.find("\r\n", from);
        if (nl == std::string_view::npos) nl = kept.size();
        const std::string_view l = kept.substr(from, nl - from);
        const size_t b = std::min(l.find_first_not_of(' '), l.size());
        out.emplace_back(l.substr(0, b), l.substr(b));
        from = nl + 2;
    }
}

// A line as indentation and text; a text that is more than one line, or
// that begins with a blank, is taken apart as the joined text would be.
void addLine(TEXTLINES& out, TEXTSTORE& store, std::string_view indent, std::string_view text) {
    bool plain = (text.empty() || text[0] != ' ') && text.find('\r') == std::string_view::npos;
    for (char ch : indent) plain = plain && ch == ' ';
    if (plain) out.emplace_back(indent, text);
    else addLines(out, store, join({indent, text, "\r\n"}));
}

// The lines joined, each indented and ended.
std::string joinText(const TEXTLINES& lines) {
    size_t n = 0;
    for (const auto& [indent, t] : lines) n += indent.size() + t.size() + 2;
    std::string out;
    out.reserve(n);
    for (const auto& [indent, t] : lines) {
        out += indent;
        out += t;
        out += "\r\n";
    }
    return out;
}

// The lines again, with each line whose change is 1 replaced by its
// text and each whose change is 2 commented out by the marker.
// The lines are edited in place when each new text is one line that
// begins with no blank.
TEXTLINES joinLines(TEXTLINES lines, const std::vector<int>& change, std::vector<std::string>& replaced,
                    std::string_view marker, TEXTSTORE& store) {
    bool inPlace = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (change[i] == 0) continue;
        std::string& t = change[i] == 1 ? replaced[i] : (replaced[i] = join({marker, lines[i].second}));
        inPlace = inPlace && (t.empty() || t[0] != ' ') && t.find('\r') == std::string::npos;
    }
    if (inPlace) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (change[i] != 0) lines[i].second = store.emplace_back(std::move(replaced[i]));
        return lines;
    }
    TEXTLINES out;
    out.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (change[i] != 0) addLine(out, store, lines[i].first, store.emplace_back(std::move(replaced[i])));
        else out.push_back(lines[i]);
    }
    return out;
}

bool isLabelLine(std::string_view t) { return !t.empty() && t.back() == ':' && t.find(' ') == std::string_view::npos; }

// The first word after a jump's or call's mnemonic.
std::string_view jumpTarget(std::string_view t) {
    std::string_view target = trim(t.substr(std::min(t.find(' '), t.size())));
    return target.substr(0, std::min(target.find(' '), target.size()));
}

// Where each label of the lines is.
using LABELS = std::unordered_map<std::string_view, size_t>;
LABELS labelLines(const TEXTLINES& lines) {
    std::unordered_map<std::string_view, size_t> at;
    for (size_t i = 0; i < lines.size(); ++i)
        if (isLabelLine(lines[i].second)) at.emplace(lines[i].second.substr(0, lines[i].second.size() - 1), i);
    return at;
}

// How many loops each line is in: spans from a label to a jump back to it.
std::vector<int> loopDepths(const TEXTLINES& lines, const LABELS& labelAt) {
    std::vector<int> depth(lines.size() + 1, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = lines[i].second;
        if (t.empty() || t[0] != 'j') continue;
        auto found = labelAt.find(jumpTarget(t));
        if (found == labelAt.end() || found->second > i) continue;
        ++depth[found->second];
        --depth[i + 1];
    }
    for (size_t i = 1; i < depth.size(); ++i) depth[i] += depth[i - 1];
    return depth;
}

// Pattern 20: a register loaded from a frame slot and loaded from it again
// while neither it nor the slot changed: the second load is commented out.
// A slot inside a frame object whose address the body takes is left alone
// (objects: the frame's slots, each an offset and a size; without them any
// address taken leaves the whole text alone), and so is a body with inline
// assembly; labels and calls forget every load.
TEXTLINES reloadPass(TEXTLINES lines, const std::vector<std::pair<int64_t, int64_t>>* objects) {
    // the frame bytes whose address is taken: the whole object around it
    std::vector<std::pair<int64_t, int64_t>> escaped;   // from, to (exclusive)
    for (const auto& [indent, t] : lines) {
        if (!startsWith(t, "lea ")) continue;
        const PARSED p = parse(t);
        int64_t ofs = 0, bytes = 0;
        if (p.o2.find("rbp") == std::string_view::npos) continue;
        if (!frameRange(p.o2, &ofs, &bytes) || !objects) return lines;
        if (ofs > 0) {
            escaped.emplace_back(0, INT64_MAX);   // the caller's area
            continue;
        }
        bool found = false;
        for (const auto& [at, size] : *objects) {
            if (ofs >= at && ofs < at + std::max<int64_t>(size, 1)) {
                escaped.emplace_back(at, at + size);
                found = true;
            }
        }
        if (!found) return lines;
    }
    auto isEscaped = [&](int64_t ofs) {
        for (const auto& [from, to] : escaped)
            if (ofs < to && from < ofs + 8) return true;
        return false;
    };
    constexpr int64_t kNone = INT64_MIN;
    int64_t slotOf[G64_GPR_COUNT];   // the slot each register holds
    auto forget = [&] {
        for (int64_t& v : slotOf) v = kNone;
    };
    forget();
    size_t kept = 0;   // the lines that stay move up in place
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto line = lines[i];
        const std::string_view t = line.second;
        const size_t blank = t.find(' ');
        if (!t.empty() && t.back() == ':' && blank == std::string_view::npos) forget();   // a label
        if (t.empty() || t[0] == '#' || t[0] == '.' || t.back() == ':') {
            lines[kept++] = line;
            continue;
        }
        const std::string_view m = t.substr(0, blank);
        if (m[0] == 'j' && !g64_Is(m, "jmp")) {
            // the path that goes on keeps what it had
        } else if (const int64_t slot = mnemonics().find(m), k = slot >= 0 ? mnemonics().cls[slot] : classOf(m);
                   k != MN_OTHER) {
            PARSED p = parseFirst(t, blank);
            int64_t ofs = 0, bytes = 0, width = 0;
            const int64_t gpr = g64_RegisterOfName(p.o1.data(), p.o1.size(), &width);
            const int64_t dst = width == 8 ? gpr : -1;
            bool load = false;   // a load of a frame slot the body does not reach through an address
            if (g64_Is(m, "mov") && dst >= 0) {
                parseSecond(t, p);
                load = startsWith(p.o2, "QWORD PTR ") && frameRange(p.o2, &ofs, &bytes) && !isEscaped(ofs);
            }
            if (load) {
                if (slotOf[dst] == ofs) continue;   // the line is left out
                slotOf[dst] = ofs;
            } else {
                // a register it writes, or one an implicit operand writes
                const bool writes = k != MN_READS_ONLY;
                if (writes && gpr >= 0) slotOf[gpr] = kNone;
                if ((slot >= 0 && mnemonics().forgets[slot]) || (g64_Is(m, "imul") && !p.comma) ||
                    (!p.comma && p.o1.empty()))
                    forget();
                // a store to the frame forgets the loads of the slots it overlaps
                if (writes && isMem(p.o1)) {
                    if (frameRange(p.o1, &ofs, &bytes)) {
                        for (int64_t& v : slotOf)
                            if (v != kNone && ofs < v + 8 && v < ofs + bytes) v = kNone;
                    } else if (p.o1.find("[rbp") != std::string_view::npos || p.o1.find("[rsp") != std::string_view::npos) {
                        forget();
                    }
                }
            }
        } else {
            forget();   // calls, returns, jumps and anything not known
        }
        lines[kept++] = line;
    }
    lines.resize(kept);
    return lines;
}

// The one-line look-back over the lines: the lines that result.
TEXTLINES firstPass(const std::vector<PEEP_LINE>& views, TEXTSTORE& store) {
    std::vector<LINEINFO> infos(views.size());
    PEEP_CONTEXT c;
    c.lines = &views;
    c.infos = &infos;
    c.texts = &store;
    c.out.reserve(views.size() + views.size() / 8);
    for (size_t i = 0; i < views.size();) i += nextLines(c, i);
    TEXTLINES out;
    out.reserve(c.out.size());
    for (const OUTLINE& l : c.out) {
        if (l.dropped) continue;
        if (!*l.prefix && !l.over) {
            addLine(out, store, l.indent, l.text);
            continue;
        }
        std::string t = join({l.indent, l.prefix, l.text, "\r\n"});
        if (l.over) t.replace(0, std::min<size_t>(3, t.size()), l.over, 3);
        addLines(out, store, std::move(t));
    }
    return out;
}

// ---- branches over jumps ---------------------------------------------------------------------

// The conditional jump that is taken exactly when `m` is not.
std::string_view invertedJump(std::string_view m) {
    static const std::unordered_map<std::string_view, std::string_view> table = {
        {"je", "jne"},  {"jne", "je"},  {"jz", "jnz"},  {"jnz", "jz"},  {"jl", "jge"}, {"jge", "jl"},
        {"jle", "jg"},  {"jg", "jle"},  {"jb", "jae"},  {"jae", "jb"},  {"jbe", "ja"}, {"ja", "jbe"},
        {"jnb", "jb"},  {"jnae", "jae"}, {"jna", "ja"}, {"jnbe", "jbe"}, {"jc", "jnc"}, {"jnc", "jc"},
        {"js", "jns"},  {"jns", "js"},  {"jp", "jnp"},  {"jnp", "jp"},  {"jo", "jno"}, {"jno", "jo"},
        {"jpe", "jpo"}, {"jpo", "jpe"}, {"jnl", "jl"},  {"jnle", "jle"}, {"jnge", "jge"}, {"jng", "jg"}};
    auto found = table.find(m);
    return found == table.end() ? std::string_view() : found->second;
}

// Pattern 21: a conditional jump over an unconditional one to the label
// right after both ("jl A" / "jmp B" / "A:") becomes the inverse
// conditional jump to B; the jmp is commented out.
TEXTLINES branchPass(TEXTLINES lines, TEXTSTORE& store) {
    // a label operand: one word, no register, memory or expression
    auto plainLabel = [](std::string_view o) {
        if (o.empty() || familyOf(o) >= 0) return false;
        for (char ch : o)
            if (!g64_IsWordChar(ch)) return false;
        return true;
    };
    auto next = [&](size_t i) {
        ++i;
        while (i < lines.size() && (lines[i].second.empty() || lines[i].second[0] == '#')) ++i;
        return i;
    };
    std::vector<std::string> replaced(lines.size());
    std::vector<int> change(lines.size(), 0);   // 1 replaced, 2 commented out
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = lines[i].second;
        if (t.empty() || t[0] != 'j') continue;
        const PARSED p1 = parse(t);
        const std::string_view inv = invertedJump(p1.m);
        if (inv.empty() || p1.comma || !plainLabel(p1.o1)) continue;
        const size_t j = next(i);
        if (j >= lines.size()) continue;
        const PARSED p2 = parse(lines[j].second);
        if (!g64_Is(p2.m, "jmp") || p2.comma || !plainLabel(p2.o1)) continue;
        const size_t k = next(j);
        if (k >= lines.size() || lines[k].second != join({p1.o1, ":"})) continue;
        replaced[i] = join({inv, " ", p2.o1, " #Optim 21"});
        change[i] = 1;
        change[j] = 2;
        i = j;
    }
    return joinLines(std::move(lines), change, replaced, "#21", store);
}

// ---- DOUBLE values parked in an xmm register -------------------------------------------------

// Whether the general register family is dead after line `at`: written
// before it is read, or the body ends or returns first (values live in
// the generator's registers only until a jump or a label).
bool familyDeadAfter(const TEXTLINES& lines, size_t at, int64_t fam) {
    for (size_t j = at + 1; j < lines.size(); ++j) {
        switch (useOf(lines[j].second, fam)) {
            case USE_READ: return false;
            case USE_WRITE:
            case USE_END: return true;
            case USE_RET: return !isResultFamily(fam);
            default: break;
        }
    }
    return !isResultFamily(fam);
}

// Pattern 22: a DOUBLE moved out of xmm0 into a general register while
// the next operand is computed, and moved back into xmm0 for the
// operation ("movq r11, xmm0" ... "movq xmm0, r11"), waits in an xmm
// register the body does not name instead, when nothing between the two
// lines jumps, calls or names the general register and the register is
// not read after.
TEXTLINES parkPass(TEXTLINES lines, TEXTSTORE& store) {
    uint32_t namedXmm = 0;
    for (const auto& [indent, t] : lines) {
        if (t.empty() || t[0] == '#' || t.find("xmm") == std::string_view::npos) continue;
        uint32_t xmm = 0;
        familiesNamed(t, &xmm);
        namedXmm |= xmm;
    }
    int64_t holder = 15;
    while (holder >= 8 && (namedXmm & (1u << holder))) --holder;
    if (holder < 8) return lines;
    const std::string h = "xmm" + std::to_string(holder);
    std::vector<std::string> replaced(lines.size());
    std::vector<int> change(lines.size(), 0);   // 1 replaced
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = lines[i].second;
        if (!startsWith(t, "movq ")) continue;
        const PARSED p = parse(t);
        if (!g64_Is(p.o2, "xmm0") || gprWidth(p.o1) != 8) continue;
        const int64_t fam = familyOf(p.o1);
        if (fam == KREG_RSP || fam == KREG_RBP) continue;
        size_t j = i + 1;
        bool ok = false;
        for (; j < lines.size(); ++j) {
            const std::string_view u = lines[j].second;
            if (u.empty() || u[0] == '#') continue;
            if (u[0] == '.' || u.back() == ':' || u[0] == 'j' || startsWith(u, "call") || startsWith(u, "ret")) break;
            const PARSED q = parse(u);
            if (g64_Is(q.m, "movq") && g64_Is(q.o1, "xmm0") && q.o2 == p.o1) {
                ok = true;
                break;
            }
            if ((familiesNamed(u.substr(std::min(u.find(' '), u.size()))) >> fam) & 1) break;
        }
        if (!ok || !familyDeadAfter(lines, j, fam)) continue;
        replaced[i] = join({"movaps ", h, ", xmm0 #Optim 22"});
        replaced[j] = join({"movaps xmm0, ", h, " #Optim 22"});
        change[i] = change[j] = 1;
        i = j;
    }
    return joinLines(std::move(lines), change, replaced, "", store);
}

// Pattern 23: a DOUBLE copied from one xmm register to another through a
// general register ("movq rax, xmm10" / "movq xmm8, rax") is copied
// directly when the general register is not read after; `keep` are
// registers that hold values across labels, which are left alone.
TEXTLINES xmmCopyPass(TEXTLINES lines, uint32_t keep, TEXTSTORE& store) {
    std::vector<std::string> replaced(lines.size());
    std::vector<int> change(lines.size(), 0);   // 1 replaced, 2 commented out
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string_view t = lines[i].second;
        if (!startsWith(t, "movq ")) continue;
        const PARSED p = parse(t);
        const int64_t fam = familyOf(p.o1);
        if (gprWidth(p.o1) != 8 || xmmNumber(p.o2) < 0 || fam == KREG_RSP || fam == KREG_RBP || (keep & (1u << fam)))
            continue;
        size_t j = i + 1;
        while (j < lines.size() && (lines[j].second.empty() || lines[j].second[0] == '#')) ++j;
        if (j >= lines.size() || !startsWith(lines[j].second, "movq ")) continue;
        const PARSED q = parse(lines[j].second);
        if (q.o2 != p.o1 || xmmNumber(q.o1) < 0 || !familyDeadAfter(lines, j, fam)) continue;
        replaced[i] = join({"movaps ", q.o1, ", ", p.o2, " #Optim 23"});
        change[i] = 1;
        change[j] = 2;
        i = j;
    }
    return joinLines(std::move(lines), change, replaced, "#23", store);
}

// ---- scaled indexes --------------------------------------------------------------------------

bool readsFlags(std::string_view m) {
    return (m[0] == 'j' && !g64_Is(m, "jmp")) || startsWith(m, "set") || startsWith(m, "cmov") ||
           inList(m, {"adc", "sbb", "rcl", "rcr", "pushf", "pushfq", "lahf"});
}

bool writesFlags(std::string_view m) {
    return inList(m, {"cmp", "test", "add", "sub", "and", "or", "xor", "inc", "dec", "neg", "shl", "shr", "sar", "sal",
                      "imul", "ucomisd", "ucomiss", "comisd", "comiss", "bt", "btc", "bts", "btr", "popcnt", "lzcnt",
                      "tzcnt"});
}

// Pattern 25: an index shifted by 1, 2 or 3 and then added to a base in a
// memory operand ("shl r11, 2" ... "[r10+r11]") is scaled by the operand
// ("[r10+r11*4]") when the index is read nowhere else, nothing reads the
// flags the shift set, and nothing between the two lines names it.
TEXTLINES scalePass(TEXTLINES lines, TEXTSTORE& store) {
    std::vector<std::string> replaced(lines.size());
    std::vector<int> change(lines.size(), 0);   // 1 replaced, 2 commented out
    auto mnemonic = [](std::string_view t) { return t.substr(0, std::min(t.find(' '), t.size())); };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = lines[i].second;
        if (!startsWith(t, "shl ") || change[i]) continue;
        const PARSED p = parse(t);
        int64_t k = 0;
        const int64_t fam = familyOf(p.o1);
        if (gprWidth(p.o1) != 8 || !parseInt(p.o2, &k) || k < 1 || k > 3 || fam == KREG_RSP || fam == KREG_RBP) continue;
        const std::string scale = std::to_string(int64_t{1} << k);
        // the line that reads the index: the next that names it
        size_t j = i + 1;
        bool flagsDead = false;   // written again since the shift
        for (; j < lines.size(); ++j) {
            const std::string_view u = lines[j].second;
            if (u.empty() || u[0] == '#') continue;
            if (u[0] == '.' || u.back() == ':' || u[0] == 'j' || startsWith(u, "call") || startsWith(u, "ret") ||
                (!flagsDead && readsFlags(mnemonic(u))))
                break;
            if ((familiesNamed(u.substr(std::min(u.find(' '), u.size()))) >> fam) & 1) break;
            if (writesFlags(mnemonic(u))) flagsDead = true;
        }
        if (j >= lines.size() || change[j]) continue;
        const std::string_view u = lines[j].second;
        const std::string_view um = mnemonic(u);
        if (g64_Is(um, "lea") || u[0] == '#' || u[0] == '.' || u.back() == ':') continue;
        // the index once, as the second register of one memory operand
        const size_t open = u.find('[');
        const size_t close = u.find(']');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
            u.find('[', open + 1) != std::string_view::npos)
            continue;
        const std::string_view inside = u.substr(open + 1, close - open - 1);
        const size_t plus = inside.find('+');
        if (plus == std::string_view::npos || inside.find_first_of("+*-", plus + 1) != std::string_view::npos) continue;
        const std::string_view base = inside.substr(0, plus), index = inside.substr(plus + 1);
        if (gprWidth(base) != 8 || index != p.o1 || familyOf(base) == fam) continue;
        int uses = 0;
        for (const REGWORD& w : registerWords(u.substr(std::min(u.find(' '), u.size())))) uses += w.family == fam;
        if (uses != 1 || !familyDeadAfter(lines, j, fam)) continue;
        // the flags of the shift: written again before anything reads them
        if (!flagsDead && readsFlags(um)) continue;
        flagsDead = flagsDead || writesFlags(um);
        for (size_t q = j + 1; !flagsDead && q < lines.size(); ++q) {
            const std::string_view v = lines[q].second;
            if (v.empty() || v[0] == '#' || v[0] == '.') continue;
            if (v.back() == ':' && v.find(' ') == std::string_view::npos) continue;
            const std::string_view vm = mnemonic(v);
            if (readsFlags(vm)) break;
            if (writesFlags(vm) || g64_Is(vm, "jmp") || g64_Is(vm, "call") || g64_Is(vm, "ret")) flagsDead = true;
        }
        if (!flagsDead) continue;
        replaced[j] = join({u.substr(0, open + 1), base, "+", index, "*", scale, u.substr(close), " #Optim 25"});
        change[i] = 2;
        change[j] = 1;
    }
    return joinLines(std::move(lines), change, replaced, "#25", store);
}

// ---- frame slots kept in registers ------------------------------------------------------------

// The operands of an instruction's text after its mnemonic, split at the
// commas (a trailing comment left out): each as its position and length.
using SPANS = std::vector<std::pair<size_t, size_t>>;
void operandSpans(std::string_view t, size_t from, SPANS& out) {
    out.clear();
    size_t end = t.find('#');
    if (end == std::string_view::npos) end = t.size();
    size_t at = from;
    while (at < end) {
        size_t comma = t.find(',', at);
        if (comma == std::string_view::npos || comma > end) comma = end;
        size_t b = at, e = comma;
        while (b < e && t[b] == ' ') ++b;
        while (e > b && t[e - 1] == ' ') --e;
        out.emplace_back(b, e - b);
        at = comma + 1;
    }
}

// One instruction that reads or writes a frame slot by a plain "N[rbp]"
// operand.
struct SLOTACCESS {
    size_t line;
    size_t operand;   // which operand names the slot
    int64_t slot;     // index into the slots
};

struct FRAMESLOT {
    int64_t ofs = 0, bytes = 0;
    bool gpr = true, xmm = true, sse = false;
    double weight = 0;
    int64_t homedFrom = -1;   // the general family stored into the slot by a plain move
};

const std::initializer_list<std::string_view> kSseSourceOps = {"addsd", "subsd", "mulsd", "divsd", "minsd", "maxsd",
                                                               "sqrtsd", "ucomisd", "comisd", "cvtsd2ss",
                                                               "cvttsd2si", "cvtsd2si"};

// Whether the access can read or write a general register of the slot's
// width in place of the slot: instructions whose memory operand may be a
// register as well.
bool gprForm(std::string_view m, size_t operand, size_t operands, int64_t bytes,
             const std::vector<std::string_view>& ops) {
    if (inList(m, {"mov", "add", "sub", "and", "or", "xor", "adc", "sbb", "cmp", "test"}))
        return operands == 2 && (operand == 1 || !isMem(ops[1]));
    if (inList(m, {"inc", "dec", "neg", "not", "idiv", "div", "mul"})) return operands == 1;
    if (g64_Is(m, "imul")) return operands == 1 || (operand == 1 && operands <= 3);
    if (inList(m, {"shl", "shr", "sar", "sal", "rol", "ror"})) return operands == 2 && operand == 0;
    if (g64_Is(m, "movsxd")) return operand == 1 && bytes == 4;
    if (inList(m, {"cvtsi2sd", "cvtsi2ss"})) return operand == 1 && operands == 2;
    if (g64_Is(m, "movd")) return bytes == 4 && operands == 2 && xmmNumber(ops[1 - operand]) >= 0;
    if (g64_Is(m, "movq")) return bytes == 8 && operands == 2 && xmmNumber(ops[1 - operand]) >= 0;
    if (g64_Is(m, "push")) return bytes == 8 && operands == 1;
    if (startsWith(m, "cmov")) return operand == 1 && operands == 2;
    return false;
}

// Whether the access can use an xmm register in place of a DOUBLE slot.
bool xmmForm(std::string_view m, size_t operand, size_t operands, const std::vector<std::string_view>& ops) {
    if (operands != 2) return false;
    const std::string_view other = ops[1 - operand];
    if (g64_Is(m, "movsd") || g64_Is(m, "movq")) return xmmNumber(other) >= 0 || (g64_Is(m, "movq") && gprWidth(other) == 8);
    if (g64_Is(m, "mov")) return gprWidth(other) == 8 || (operand == 0 && g64_Is(other, "0"));
    return operand == 1 && inList(m, kSseSourceOps);
}

// The line with the slot operand read or written through register `reg`
// (a general register name or "xmmN").
std::string rewriteAccess(std::string_view t, const SPANS& spans, size_t operand, std::string_view reg, bool xmm) {
    const std::string_view m = t.substr(0, t.find(' '));
    auto ops = [&](size_t k) { return t.substr(spans[k].first, spans[k].second); };
    if (!xmm || inList(m, kSseSourceOps)) {
        const auto& [b, n] = spans[operand];
        return join({t.substr(0, b), reg, t.substr(b + n)});
    }
    // a move to or from the xmm register: between xmm registers the whole
    // register (only the low eight bytes of a scalar are ever read), else
    // eight bytes
    if (g64_Is(m, "mov") && operand == 0 && g64_Is(ops(1), "0")) return join({"pxor ", reg, ", ", reg});
    const std::string_view other = ops(1 - operand);
    const std::string_view mn = xmmNumber(other) >= 0 ? "movaps " : "movq ";
    return operand == 0 ? join({mn, reg, ", ", other}) : join({mn, other, ", ", reg});
}

// Pattern 26: a store to frame bytes that a later store of the same
// straight run of lines writes again, with nothing between that reads
// them, is commented out (the clearing of a record whose fields are all
// assigned next). Reads through pointers between the two cannot see the
// bytes: no address of their frame object is taken before the second store
// (and none at all when the first is inside a loop). Any rbp-based operand
// not of the plain form leaves the body as it is.
// The labels of a body and the loop depth of each of its lines, for the
// passes that neither add nor remove lines, labels or jumps.
struct LOOPS {
    LABELS labelAt;
    std::vector<int> depth;
};

LOOPS loopsOf(const TEXTLINES& lines) {
    LOOPS l;
    l.labelAt = labelLines(lines);
    l.depth = loopDepths(lines, l.labelAt);
    return l;
}

TEXTLINES deadStorePass(TEXTLINES lines, const std::vector<std::pair<int64_t, int64_t>>& objects,
                        const LOOPS& loops, TEXTSTORE& store) {
    auto objectOf = [&](int64_t ofs) -> int64_t {
        for (size_t o = 0; o < objects.size(); ++o)
            if (ofs >= objects[o].first && ofs < objects[o].first + std::max<int64_t>(objects[o].second, 1))
                return static_cast<int64_t>(o);
        return -1;
    };
    // each line's frame operands, and where each object's address is first taken
    struct FRAMEREF {
        int64_t ofs, bytes;
        size_t operand;
    };
    std::vector<std::vector<FRAMEREF>> refs(lines.size());
    std::vector<size_t> firstLea(objects.size(), SIZE_MAX);
    SPANS spans;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = lines[i].second;
        if (t.empty() || t[0] == '#' || t[0] == '.' || t.find("rbp") == std::string_view::npos) continue;
        const size_t blank = t.find(' ');
        const std::string_view m = t.substr(0, blank);
        operandSpans(t, blank == std::string_view::npos ? t.size() : blank, spans);
        for (size_t k = 0; k < spans.size(); ++k) {
            const std::string_view o = t.substr(spans[k].first, spans[k].second);
            if (!namesFramePointer(o)) continue;
            int64_t ofs = 0, bytes = 0;
            if (!isMem(o) || !frameRange(o, &ofs, &bytes)) return lines;
            if (g64_Is(m, "lea")) {
                const int64_t obj = objectOf(ofs);
                if (obj < 0 || ofs > 0) return lines;
                firstLea[obj] = std::min(firstLea[obj], i);
                continue;
            }
            refs[i].push_back(FRAMEREF{ofs, bytes, k});
        }
    }
    const std::vector<int>& depth = loops.depth;
    auto plainStore = [&](size_t i, int64_t* ofs, int64_t* bytes) {
        const std::string_view t = lines[i].second;
        const std::string_view m = t.substr(0, std::min(t.find(' '), t.size()));
        if (refs[i].size() != 1 || refs[i][0].operand != 0 || !inList(m, {"mov", "movsd", "movss", "movq", "movd"}))
            return false;
        *ofs = refs[i][0].ofs;
        *bytes = refs[i][0].bytes;
        return *bytes <= 8;
    };
    std::vector<bool> dead(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        int64_t ofs = 0, bytes = 0;
        if (!plainStore(i, &ofs, &bytes) || ofs >= 0) continue;
        const int64_t obj = objectOf(ofs);
        if (obj < 0 || ofs + bytes > objects[obj].first + objects[obj].second) continue;
        if (depth[i] > 0 && firstLea[obj] != SIZE_MAX) continue;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const std::string_view u = lines[j].second;
            if (u.empty() || u[0] == '#') continue;
            if (u[0] == '.' || isLabelLine(u) || u[0] == 'j' || startsWith(u, "call") || startsWith(u, "ret") ||
                firstLea[obj] <= j)
                break;
            int64_t o2 = 0, b2 = 0;
            if (plainStore(j, &o2, &b2) && o2 <= ofs && ofs + bytes <= o2 + b2) {
                dead[i] = true;
                break;
            }
            bool reads = false;
            for (const FRAMEREF& r : refs[j])
                if (r.ofs < ofs + bytes && ofs < r.ofs + r.bytes) reads = reads || !plainStore(j, &o2, &b2);
            if (reads) break;
        }
    }
    std::vector<int> change(lines.size(), 0);
    for (size_t i = 0; i < lines.size(); ++i) change[i] = dead[i] ? 2 : 0;
    std::vector<std::string> replaced(lines.size());
    return joinLines(std::move(lines), change, replaced, "#26", store);
}

// Frame slots that stay in registers: a scalar slot of the frame that is
// read and written only by plain "N[rbp]" operands of its own size (no
// address of its frame object taken, no other access overlapping it) is
// given a callee-saved register that the body does not name, or under
// System V a DOUBLE slot an xmm register from xmm8 up (stored before each
// call and loaded after it), when its accesses, weighed by the depth of
// the loops they are in, outweigh what that costs. The registers given are
// added to `used`. Procedures with inline assembly, GOSUB, setjmp or debug
// information are left alone, and so is any body with an rbp-based operand
// not of that form.
TEXTLINES promotePass(const TEXTLINES& lines, const std::vector<std::pair<int64_t, int64_t>>& objects,
                      uint32_t calleeSaved, bool xmmAllowed, uint32_t* used, const LOOPS& loops, TEXTSTORE& store) {
    auto isCode = [&](std::string_view t) { return !t.empty() && t[0] != '#' && t[0] != '.' && !isLabelLine(t); };

    // loop depth of each line
    const LABELS& labelAt = loops.labelAt;
    const std::vector<int>& depth = loops.depth;
    auto weightOf = [&](size_t i) { return std::pow(8.0, std::min(depth[i], 6)); };

    // registers the body names, and the accesses of the slots
    uint32_t named = 0;   // general families
    uint32_t namedXmm = 0;
    int64_t namingLines[G64_GPR_COUNT] = {};   // lines that name each general family
    size_t calls = 0;
    std::vector<FRAMESLOT> slots;
    std::vector<SLOTACCESS> accesses;
    double callWeight = 0;
    SPANS spans;
    std::vector<std::string_view> ops;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = lines[i].second;
        if (!isCode(t)) continue;
        const size_t blank = t.find(' ');
        const std::string_view m = t.substr(0, blank);
        // instructions that use registers they do not name
        if (const int64_t slot = mnemonics().find(m);
            (slot >= 0 && mnemonics().implicit[slot]) || (g64_Is(m, "movsd") && blank == std::string_view::npos))
            return lines;
        const std::string_view rest = blank == std::string_view::npos ? std::string_view() : t.substr(blank);
        uint32_t xmmHere = 0;
        const uint32_t here = familiesNamed(rest, &xmmHere);
        namedXmm |= xmmHere;
        named |= here;
        for (uint32_t h = here; h != 0; h &= h - 1) ++namingLines[std::countr_zero(h)];
        if (g64_Is(m, "call")) {
            ++calls;
            const std::string_view target = jumpTarget(t);
            if (target.find("setjmp") != std::string_view::npos || labelAt.count(target)) return lines;
            callWeight += weightOf(i);
        }
        if (t.find("rbp") == std::string_view::npos) continue;
        operandSpans(t, blank == std::string_view::npos ? t.size() : blank, spans);
        ops.clear();
        for (const auto& [b, n] : spans) ops.push_back(t.substr(b, n));
        for (size_t k = 0; k < ops.size(); ++k) {
            if (!namesFramePointer(ops[k])) continue;
            int64_t ofs = 0, bytes = 0;
            if (!isMem(ops[k]) || !frameRange(ops[k], &ofs, &bytes)) {
                if (g64_Is(m, "lea")) continue;   // an address taken: its object is left alone below
                return lines;
            }
            if (g64_Is(m, "lea")) continue;
            size_t s = 0;
            while (s < slots.size() && !(slots[s].ofs == ofs && slots[s].bytes == bytes)) ++s;
            if (s == slots.size()) {
                FRAMESLOT f;
                f.ofs = ofs;
                f.bytes = bytes;
                slots.push_back(f);
            }
            FRAMESLOT& f = slots[s];
            f.weight += weightOf(i);
            if (!gprForm(m, k, ops.size(), bytes, ops)) f.gpr = false;
            if (bytes != 8 || !xmmForm(m, k, ops.size(), ops)) f.xmm = false;
            if (inList(m, kSseSourceOps) || g64_Is(m, "movsd")) f.sse = true;
            // a parameter stored from the register it arrived in
            if (g64_Is(m, "mov") && k == 0 && ops.size() == 2 && gprWidth(ops[1]) == bytes) f.homedFrom = familyOf(ops[1]);
            accesses.push_back(SLOTACCESS{i, k, static_cast<int64_t>(s)});
        }
    }
    // slots of frame objects whose address is taken, overlapping ones,
    // and any outside the frame's own area stay in memory
    std::vector<std::pair<int64_t, int64_t>> escaped;
    for (const auto& [indent, t] : lines) {
        if (!isCode(t) || !startsWith(t, "lea ")) continue;
        const PARSED p = parse(t);
        int64_t ofs = 0, bytes = 0;
        if (p.o2.find("rbp") == std::string_view::npos) continue;
        if (!frameRange(p.o2, &ofs, &bytes)) return lines;
        if (ofs > 0) return lines;
        for (const auto& [at, size] : objects)
            if (ofs >= at && ofs < at + std::max<int64_t>(size, 1)) escaped.emplace_back(at, at + size);
        escaped.emplace_back(ofs, ofs + 1);
    }
    std::vector<bool> keep(slots.size(), false);
    for (size_t s = 0; s < slots.size(); ++s) {
        const FRAMESLOT& f = slots[s];
        bool ok = f.ofs < 0 && f.ofs + f.bytes <= 0 && (f.bytes == 4 || f.bytes == 8) && (f.gpr || f.xmm);
        for (const auto& [from, to] : escaped) ok = ok && !(f.ofs < to && from < f.ofs + f.bytes);
        for (size_t o = 0; ok && o < slots.size(); ++o)
            if (o != s && slots[o].ofs < f.ofs + f.bytes && f.ofs < slots[o].ofs + slots[o].bytes) ok = false;
        // the slot must lie inside one frame object
        bool inside = false;
        for (const auto& [at, size] : objects) inside = inside || (f.ofs >= at && f.ofs + f.bytes <= at + size);
        keep[s] = ok && inside;
    }
    // the registers: heaviest slots first
    std::vector<size_t> order;
    for (size_t s = 0; s < slots.size(); ++s)
        if (keep[s]) order.push_back(s);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return slots[a].weight > slots[b].weight; });
    std::vector<int64_t> gprs, xmms;
    for (int64_t r : {KREG_R15, KREG_R14, KREG_R13, KREG_R12, KREG_RBX})
        if ((calleeSaved & (1u << r)) && !(named & (1u << r))) gprs.push_back(r);
    if (xmmAllowed)
        for (int64_t x = 8; x < 16; ++x)
            if (!(namedXmm & (1u << x))) xmms.push_back(x);
    // a procedure that calls nothing may keep slots in the registers that
    // the convention lets it change and its body does not name (the result
    // registers aside), or in the register a parameter arrived in when only
    // the line that stores it names that register
    const bool leaf = calls == 0;
    auto callerSaved = [&](int64_t r) {
        return r != KREG_RAX && r != KREG_RDX && r != KREG_RSP && r != KREG_RBP && !(calleeSaved & (1u << r));
    };
    std::vector<int64_t> scratch;
    if (leaf)
        for (int64_t r : {KREG_R9, KREG_R8, KREG_RCX, KREG_RSI, KREG_RDI})
            if (callerSaved(r) && !(named & (1u << r))) scratch.push_back(r);
    std::vector<std::string> regOf(slots.size());
    std::vector<bool> inXmm(slots.size(), false);
    std::vector<size_t> xmmSlots;
    for (size_t s : order) {
        const FRAMESLOT& f = slots[s];
        const bool wantXmm = f.xmm && (f.sse || !f.gpr);
        const int64_t home = f.homedFrom;
        if (leaf && f.gpr && home >= 0 && (callerSaved(home) || home == KREG_RDX) && namingLines[home] == 1) {
            regOf[s] = g64_RegName(home, f.bytes);
            namingLines[home] = 0;
        } else if (wantXmm && !xmms.empty() && f.weight > 2 * callWeight + 2) {
            regOf[s] = "xmm" + std::to_string(xmms.front());
            xmms.erase(xmms.begin());
            inXmm[s] = true;
            xmmSlots.push_back(s);
        } else if (f.gpr && !scratch.empty() && f.weight > 1) {
            regOf[s] = g64_RegName(scratch.front(), f.bytes);
            scratch.erase(scratch.begin());
        } else if (f.gpr && !gprs.empty() && f.weight > 3) {
            regOf[s] = g64_RegName(gprs.front(), f.bytes);
            *used |= 1u << gprs.front();
            gprs.erase(gprs.begin());
        }
    }
    bool any = false;
    for (const std::string& r : regOf) any = any || !r.empty();
    if (!any) return lines;

    std::vector<std::string> replaced(lines.size());
    std::vector<bool> isReplaced(lines.size(), false);
    for (const SLOTACCESS& a : accesses) {
        if (regOf[a.slot].empty()) continue;
        const std::string_view t = lines[a.line].second;
        const size_t blank = t.find(' ');
        operandSpans(t, blank, spans);
        replaced[a.line] = rewriteAccess(t, spans, a.operand, regOf[a.slot], inXmm[a.slot]);
        isReplaced[a.line] = true;
    }
    TEXTLINES out;
    out.reserve(lines.size() + lines.size() / 8);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [indent, t] = lines[i];
        const bool call = isCode(t) && startsWith(t, "call ");
        if (call)
            for (size_t s : xmmSlots)
                addLine(out, store, indent,
                        store.emplace_back(join({"movsd QWORD PTR ", g64_Dec(slots[s].ofs), "[rbp], ", regOf[s]})));
        if (isReplaced[i]) {
            // a parameter left in the register it arrived in
            const PARSED p = parse(replaced[i]);
            if (g64_Is(p.m, "mov") && p.o1 == p.o2 && gprWidth(p.o1) == 8) replaced[i].insert(0, "#24");
            addLine(out, store, indent, store.emplace_back(std::move(replaced[i])));
        } else {
            out.push_back(lines[i]);
        }
        if (call)
            for (size_t s : xmmSlots)
                addLine(out, store, indent,
                        store.emplace_back(join({"movq ", regOf[s], ", QWORD PTR ", g64_Dec(slots[s].ofs), "[rbp]"})));
    }
    return out;
}

}  // namespace

std::string g64_PeepholeLines(const std::vector<std::pair<std::string, G64_LINEKIND>>& lines) {
    std::vector<PEEP_LINE> views;
    views.reserve(lines.size());
    for (const auto& [text, kind] : lines) {
        const size_t b = text.find_first_not_of(' ');
        const size_t at = std::min(b, text.size());
        views.push_back(PEEP_LINE{std::string_view(text).substr(0, at), std::string_view(text).substr(at), kind});
    }
    TEXTSTORE store;
    TEXTLINES out = firstPass(views, store);
    for (const PEEP_LINE& l : views)
        if (l.kind == G64_LINE_OPAQUE) return joinText(out);
    out = branchPass(std::move(out), store);
    out = parkPass(std::move(out), store);
    out = scalePass(std::move(out), store);
    out = reloadPass(std::move(out), nullptr);
    return joinText(xmmCopyPass(std::move(out), 0, store));
}

void g64_PeepholeBody() {
    std::string& body = g64Ctx.text[G64_PART_BODY];
    std::vector<G64_LINEREC>& recs = g64Ctx.bodyLines;
    // the records must describe the body exactly, else it stays as it is
    bool exact = g64Ctx.peephole && !recs.empty() && recs.front().start == 0;
    for (size_t i = 0; exact && i < recs.size(); ++i) {
        const size_t end = i + 1 < recs.size() ? recs[i + 1].start : body.size();
        exact = end >= recs[i].start + recs[i].indent + 2 && body.compare(end - 2, 2, "\r\n") == 0;
    }
    if (!exact) {
        recs.clear();
        return;
    }
    std::vector<PEEP_LINE> views;
    views.reserve(recs.size());
    for (size_t i = 0; i < recs.size(); ++i) {
        const size_t end = i + 1 < recs.size() ? recs[i + 1].start : body.size();
        const size_t from = recs[i].start + recs[i].indent;
        views.push_back(PEEP_LINE{std::string_view(body).substr(recs[i].start, recs[i].indent),
                                  std::string_view(body).substr(from, end - 2 - from), recs[i].kind});
    }
    TEXTSTORE store;
    TEXTLINES out = firstPass(views, store);
    bool opaque = false;
    for (const PEEP_LINE& l : views) opaque = opaque || l.kind == G64_LINE_OPAQUE;
    // the passes over the whole body are optimisations: -O 0 compiles fast
    if (!opaque && core_GetOption(CORE_OPT_OPTLEVEL) >= 1) {
        out = branchPass(std::move(out), store);
        out = parkPass(std::move(out), store);
        out = scalePass(std::move(out), store);
        out = reloadPass(std::move(out), &g64Ctx.frameObjects);
        if (!g64Dbg.active && !g64Ctx.naked && g64Ctx.gosubEntries.empty() && !g64Ctx.gosubPush) {
            uint32_t used = 0;
            // the dead stores are commented out: the lines, labels and jumps stay
            const LOOPS loops = loopsOf(out);
            out = deadStorePass(std::move(out), g64Ctx.frameObjects, loops, store);
            out = promotePass(out, g64Ctx.frameObjects, g64Ctx.conv.calleeSaved, g64Ctx.conv.sysv, &used, loops, store);
            out = xmmCopyPass(std::move(out), used, store);
            g64Ctx.usedRegs |= used;
        }
    }
    std::string text = joinText(out);
    body.swap(text);
    recs.clear();
}
