// The peephole optimiser: at procedure end the body's lines pass one by one
// through a one-instruction look-back. When a line and the remembered line
// before it form a known pair (a move and the move, compare, jump or SSE
// operation that reads what it wrote), the remembered line is commented out
// by a three-character marker written over its first characters, the current
// line is commented out the same way, and a merged instruction that ends in
// " #Optim N" follows it. Nothing is deleted.
//
// A merge that drops the write of a register is made only when no later line
// reads the register before writing it again: the lines after the pair are
// scanned for that. A return, an unconditional jump and the end of the body
// end the scan (no value lives in a register across a jump, the result
// registers aside), and so does a call for the registers it clobbers without
// reading them. Inline assembly and lines not offered to the optimiser end a
// pattern; inline assembly also counts as reading every register.
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "backend/x86_64/g64_private.hpp"

namespace {

enum PEEP_STATE { PEEP_MOV = 0, PEEP_LEA = 1, PEEP_JMP = 2 };

struct PEEP_LINE {
    std::string_view text;   // without indentation
    G64_LINEKIND kind;
};

// The optimiser's memory of the remembered line and the text being built.
// The remembered texts are views of the body's lines (or of constant
// names), which stay put until the pass ends.
struct PEEP_CONTEXT {
    std::string_view r1, r2, rm;   // first operand (jmp: target), second operand, mnemonic
    int state = PEEP_MOV;
    size_t pos = std::string::npos;   // where the remembered line starts in out
    bool inert = false;               // the remembered line is a comment already
    std::string out;
    const std::vector<PEEP_LINE>* lines = nullptr;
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

bool startsWith(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(0, p.size()) == p; }
bool startsWithChar(std::string_view s, char c) { return !s.empty() && s[0] == c; }
bool isMem(std::string_view s) { return s.find('[') != std::string_view::npos; }

// ---- registers in texts ---------------------------------------------------------------------

// The width in bytes of a general register name (0 for any other text).
int64_t gprWidth(std::string_view s) {
    const int64_t r = g64_RegisterOfName(s.data(), s.size());
    if (r < 0) return 0;
    for (int64_t w : {8, 4, 2, 1})
        if (s == g64_RegName(r, w)) return w;
    return 0;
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

bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '.' || c == '@';
}

struct REGWORD {
    int64_t family;
    int64_t width;     // bytes; 16 for xmm
    int64_t operand;   // 0 for the first
    bool memory;       // inside brackets
};

// The register words of an instruction's operands (after its mnemonic).
std::vector<REGWORD> registerWords(std::string_view ops) {
    std::vector<REGWORD> out;
    int64_t operand = 0;
    bool inMemory = false;
    for (size_t p = 0; p < ops.size();) {
        const char c = ops[p];
        if (c == '#') break;
        if (!isWordChar(c)) {
            if (c == ',') ++operand;
            else if (c == '[') inMemory = true;
            else if (c == ']') inMemory = false;
            ++p;
            continue;
        }
        size_t q = p;
        while (q < ops.size() && isWordChar(ops[q])) ++q;
        const std::string_view w = ops.substr(p, q - p);
        if (int64_t f = familyOf(w); f >= 0) {
            const int64_t width = f >= 16 ? 16 : gprWidth(w);
            out.push_back(REGWORD{f, width, operand, inMemory});
        }
        p = q;
    }
    return out;
}

bool inList(std::string_view m, std::initializer_list<std::string_view> list) {
    for (std::string_view l : list)
        if (m == l) return true;
    return false;
}

// Mnemonics that write their first operand without reading it.
bool writesFirstOnly(std::string_view m) {
    return inList(m, {"mov", "movabs", "movzx", "movsx", "movsxd", "movd", "movq", "movss", "movsd", "movaps",
                      "movapd", "movups", "movupd", "movdqa", "movdqu", "lea", "cvtsi2sd", "cvtsi2ss", "cvtsd2ss",
                      "cvtss2sd", "cvttsd2si", "cvttss2si", "cvtsd2si", "cvtss2si", "sqrtsd", "sqrtss", "roundsd",
                      "roundss", "pop", "bsr", "bsf", "popcnt", "lzcnt", "tzcnt"}) ||
           startsWith(m, "set");
}

// Mnemonics that read their first operand and may write it.
bool readsAndWritesFirst(std::string_view m) {
    return inList(m, {"add", "sub", "and", "or", "xor", "adc", "sbb", "inc", "dec", "neg", "not", "shl", "shr",
                      "sar", "sal", "rol", "ror", "addsd", "subsd", "mulsd", "divsd", "addss", "subss", "mulss",
                      "divss", "imul", "andps", "andpd", "orps", "orpd", "xorps", "xorpd", "andnps", "andnpd", "pxor",
                      "pand", "por", "maxsd", "minsd", "maxss", "minss", "bswap", "xchg", "unpcklps", "unpcklpd"}) ||
           startsWith(m, "cmov");
}

// Mnemonics that only read their operands.
bool readsOnly(std::string_view m) {
    return inList(m, {"cmp", "test", "push", "ucomisd", "ucomiss", "comisd", "comiss", "bt"});
}

enum USE { USE_NONE, USE_READ, USE_WRITE, USE_END, USE_RET };

// What a line does with the register family: reads it, writes all of it
// without reading it, neither, or ends the scan: USE_END with the family's
// value dead, USE_RET with it dead unless it is a result register.
USE useOf(std::string_view line, int64_t fam) {
    const std::string_view t = trim(line);
    if (t.empty() || t[0] == '#') return USE_NONE;
    // a label (no register holds a value across one, so the next use is a
    // write) or a directive
    if ((t.back() == ':' && t.find(' ') == std::string::npos) || t[0] == '.') return USE_NONE;
    const size_t blank = t.find(' ');
    const std::string_view m = t.substr(0, blank);
    const std::string_view ops = blank == std::string_view::npos ? std::string_view() : t.substr(blank);
    const std::vector<REGWORD> words = registerWords(ops);
    bool any = false, readInMemOrLater = false, first = false, firstFull = false;
    int64_t operands = ops.empty() ? 0 : 1;
    for (char c : ops) {
        if (c == '#') break;
        if (c == ',') ++operands;
    }
    for (const REGWORD& w : words) {
        if (w.family != fam) continue;
        any = true;
        if (w.memory || w.operand > 0) readInMemOrLater = true;
        else {
            first = true;
            firstFull = w.width >= 4;
        }
    }
    if (m == "jmp") return any ? USE_READ : USE_END;
    if (m == "ret") return USE_RET;
    if (m[0] == 'j') return any ? USE_READ : USE_NONE;   // conditional jumps: the other path goes on
    if (m == "call") {
        if (any) return USE_READ;
        if (fam == KREG_R10 || fam == KREG_R11) return USE_END;
        if (fam == KREG_RBX || (fam >= KREG_R12 && fam <= KREG_R15)) return USE_NONE;
        return USE_READ;   // an argument register, or one a convention keeps
    }
    if (inList(m, {"cdq", "cqo"})) return fam == KREG_RAX ? USE_READ : fam == KREG_RDX ? USE_WRITE : USE_NONE;
    if (inList(m, {"cdqe", "cwde"})) return fam == KREG_RAX ? USE_READ : USE_NONE;
    if (inList(m, {"idiv", "div", "mul"}) || (m == "imul" && operands == 1))
        return any || fam == KREG_RAX || fam == KREG_RDX ? USE_READ : USE_NONE;
    if (m == "rep" || inList(m, {"movsb", "movsw", "movsq", "stosb", "stosw", "stosd", "stosq"}) ||
        (m == "movsd" && operands == 0))
        return any || fam == KREG_RCX || fam == KREG_RSI || fam == KREG_RDI || fam == KREG_RAX ? USE_READ : USE_NONE;
    if (m == "imul" && operands == 3) {
        if (readInMemOrLater) return USE_READ;
        return first && firstFull ? USE_WRITE : USE_NONE;
    }
    if (writesFirstOnly(m)) {
        if (readInMemOrLater) return USE_READ;
        if (first && (firstFull || fam >= 16) && !startsWith(m, "set")) return USE_WRITE;
        return USE_NONE;
    }
    if (readsAndWritesFirst(m)) {
        // clearing a register with itself does not read it
        if (inList(m, {"xor", "sub", "pxor", "xorps", "xorpd"}) && words.size() == 2 && words[0].family == fam &&
            words[1].family == fam && !words[0].memory && !words[1].memory && words[0].operand == 0 &&
            words[1].operand == 1 && firstFull)
            return USE_WRITE;
        return any ? USE_READ : USE_NONE;
    }
    if (readsOnly(m)) return any ? USE_READ : USE_NONE;
    return USE_READ;   // not known: taken to read everything
}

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
    bool dead = decide(useOf(merged, fam), &done);
    if (done) return dead;
    constexpr size_t kLookAhead = 64;
    const std::vector<PEEP_LINE>& lines = *c.lines;
    const size_t stop = std::min(lines.size(), at + 1 + kLookAhead);
    for (size_t j = at + 1; j < stop; ++j) {
        if (lines[j].kind == G64_LINE_OPAQUE) return false;
        dead = decide(useOf(lines[j].text, fam), &done);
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
            const bool quad = preferred == "movsd" || preferred == "movq";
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
    return preferred == "movabs" ? preferred : "mov";
}

// A signed decimal number, the whole text.
bool parseInt(std::string_view s, int64_t* v) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    *v = std::strtoll(std::string(s).c_str(), nullptr, 10);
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
    if (inner == "rip") return join({prefix, head, "[rip+", g64_Dec(d), "]"});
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

struct PARSED {
    std::string_view m, o1, o2;
    bool comma = false;
};

PARSED parse(std::string_view line) {
    PARSED p;
    const size_t blank = line.find(' ');
    p.m = line.substr(0, blank);
    const size_t c = line.find(',');
    const size_t from = blank == std::string_view::npos ? line.size() : blank + 1;
    p.comma = c != std::string_view::npos;
    if (p.comma) p.o1 = trim(line.substr(std::min(from, c), c - std::min(from, c)));
    else p.o1 = trim(line.substr(from));
    size_t h = line.find('#');
    const size_t start = p.comma ? c + 1 : 0;
    size_t end = h == std::string_view::npos ? line.size() : (h >= 1 ? h - 1 : 0);
    if (end < start) end = start;
    p.o2 = trim(line.substr(start, end - start));
    return p;
}

void appendLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view text) {
    c.out += indent;
    c.out += text;
    c.out += "\r\n";
}

void mark(PEEP_CONTEXT& c, const char* marker) {
    if (c.pos == std::string::npos || c.pos + 3 > c.out.size()) return;
    c.out.replace(c.pos, 3, marker);
}

// The current line commented out behind the marker, the merged line after it.
void rewrite(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, const char* marker,
             const std::string& merged, int pattern) {
    c.out += indent;
    c.out += marker;
    c.out += line;
    c.out += "\r\n";
    c.pos = c.out.size();
    c.out += indent;
    c.out += merged;
    c.out += " #Optim ";
    c.out += g64_Dec(pattern);
    c.out += "\r\n";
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

void internalError(PEEP_CONTEXT& c, std::string_view indent, const std::string& description) {
    appendLine(c, indent, "#");
    appendLine(c, indent, "Report to Zorvex devs Internal Error in gas64 emitter : " + description);
    appendLine(c, indent, "#");
}

// A line commented out by a marker in front of its text.
void appendMarked(PEEP_CONTEXT& c, std::string_view indent, const char* marker, std::string_view text) {
    c.out += indent;
    c.out += marker;
    c.out += text;
    c.out += "\r\n";
}

void movLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, size_t at) {
    const PARSED p = parse(line);
    const size_t here = c.out.size();
    if (!p.comma) {
        clearMemory(c);
        appendLine(c, indent, line);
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
        appendLine(c, indent, line);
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
                    const std::string merged = join({mn, " ", dst, ", ", p.o2});
                    if (mayDrop(c, merged, at)) {
                        mark(c, "#O4");
                        rewrite(c, indent, line, "#O4", merged, 4);
                        done = true;
                    }
                }
            }
            if (!done) appendLine(c, indent, line);
            c.r1 = {};
            c.r2 = {};
            c.state = PEEP_MOV;
            c.inert = false;
            return;
        }
        if (!c.r1.empty() && p.o2 == c.r1 && startsWithChar(p.o1, 'r') && gprWidth(p.o1) == 8) {
            const std::string merged = join({"lea ", p.o1, ", ", c.r2});
            if (mayDrop(c, merged, at)) {
                mark(c, "#O5");
                rewrite(c, indent, line, "#O5", merged, 5);
                c.r1 = {};
                c.r2 = {};
                c.state = PEEP_MOV;
                return;
            }
        }
        if (!c.r1.empty() && startsWithChar(p.o1, 'r') && p.o2 == use) {
            const std::string_view mn = moveMnemonic(p.m, p.o1, c.r2);
            const std::string merged = join({mn, " ", p.o1, ", ", c.r2});
            if (!mn.empty() && mayDrop(c, merged, at)) {
                mark(c, "#O7");
                rewrite(c, indent, line, "#O7", merged, 7);
                c.r1 = {};
                c.r2 = {};
                c.state = PEEP_MOV;
                return;
            }
        }
        appendLine(c, indent, line);
        remember(c, p, here);
        return;
    }

    // state PEEP_MOV
    if (c.r1.empty() || p.o2 != c.r1) {
        appendLine(c, indent, line);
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
        appendLine(c, indent, line);
        remember(c, p, here);
        return;
    }
    if (c.r2.empty()) {
        internalError(c, indent, join({"prev/part empty part1=", p.o1, " part2=", p.o2, " prevpart1=", c.r1,
                                       " prevpart2=", c.r2}));
        clearMemory(c);
        appendLine(c, indent, line);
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
        if (storedBefore) mn = startsWithChar(p.o1, 'x') ? (p.m == "movss" ? "movd" : "movq") : c.rm;
        else mn = (p.m == "movq" || p.m == "movd") ? p.m : c.rm;
    } else if (xmmNumber(c.r2) >= 0) {
        pattern = 3;
        marker = "#O3";
        if (storedBefore) mn = c.rm == "movss" ? "movd" : "movq";
        else if (c.rm == "movq") mn = isMem(p.o2) ? "movsd" : "movq";
        else if (c.rm == "movd") mn = (startsWithChar(p.o1, 'r') || startsWithChar(p.o1, 'e')) ? "movd" : "movss";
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
    appendLine(c, indent, line);
    remember(c, p, here);
}

void leaLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view line) {
    const PARSED p = parse(line);
    const size_t here = c.out.size();
    appendLine(c, indent, line);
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
    const PARSED p = parse(line);
    if (p.o1 != c.r1 || c.r1.empty()) {
        const size_t here = c.out.size();
        appendLine(c, indent, line);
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
        else if (c.rm == "mov" && (gprWidth(c.r2) == 8 || startsWith(c.r2, "QWORD PTR "))) target = c.r2;
    }
    if (!target.empty()) {
        const std::string merged = join({"jmp ", target});
        if (mayDrop(c, merged, at)) {
            mark(c, "#10");
            rewrite(c, indent, line, "#10", merged, 10);
            clearMemory(c);
            return;
        }
    }
    appendLine(c, indent, line);
    clearMemory(c);
}

void cmpLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, size_t at) {
    if (c.r1.empty()) {
        appendLine(c, indent, line);
        return;
    }
    const PARSED p = parse(line);
    if (c.state == PEEP_LEA || !startsWithChar(p.o1, 'r')) {
        appendLine(c, indent, line);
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
    if (pattern != 0 && mayDrop(c, merged, at)) {
        mark(c, marker);
        rewrite(c, indent, line, marker, merged, pattern);
    } else {
        appendLine(c, indent, line);
    }
    clearMemory(c);
}

void sseLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view line, size_t at) {
    const PARSED p = parse(line);
    const bool dbl = p.m.size() >= 2 && p.m.compare(p.m.size() - 2, 2, "sd") == 0;
    const bool sgl = p.m.size() >= 2 && p.m.compare(p.m.size() - 2, 2, "ss") == 0;
    if (c.state != PEEP_JMP && !c.r1.empty() && !c.inert && p.o2 == c.r1 && xmmNumber(c.r1) >= 0 &&
        c.r2.find("[r") != std::string_view::npos && (dbl || sgl) &&
        inList(c.rm, {"movsd", "movss", "movq", "movd"}) && startsWith(c.r2, dbl ? "QWORD PTR" : "DWORD PTR")) {
        const std::string merged = join({p.m, " ", p.o1, ", ", c.r2});
        if (mayDrop(c, merged, at)) {
            mark(c, "#15");
            rewrite(c, indent, line, "#15", merged, 15);
            clearMemory(c);
            return;
        }
    }
    appendLine(c, indent, line);
    clearMemory(c);
}

void oneLine(PEEP_CONTEXT& c, std::string_view indent, std::string_view text, G64_LINEKIND kind, size_t at) {
    if (kind != G64_LINE_SEEN || text.empty()) {
        clearMemory(c);
        appendLine(c, indent, text);
        return;
    }
    if (c.state == PEEP_JMP) {
        // a jump to the label that follows it
        const std::string_view t = trim(text);
        if (!c.r1.empty() && t.size() == c.r1.size() + 1 && t.back() == ':' && t.substr(0, c.r1.size()) == c.r1)
            mark(c, "#O9");
        clearMemory(c);
        appendLine(c, indent, text);
        return;
    }
    const std::string_view m = text.substr(0, text.find(' '));
    if (startsWith(m, "mov")) movLine(c, indent, text, at);
    else if (m == "lea") leaLine(c, indent, text);
    else if (m == "jmp") jmpLine(c, indent, text, at);
    else if (m == "cmp") cmpLine(c, indent, text, at);
    else if (startsWith(m, "adds") || startsWith(m, "subs") || startsWith(m, "muls") || startsWith(m, "divs"))
        sseLine(c, indent, text, at);
    else {
        clearMemory(c);
        appendLine(c, indent, text);
    }
}

}  // namespace

std::string g64_PeepholeLines(const std::vector<std::pair<std::string, G64_LINEKIND>>& lines) {
    std::vector<PEEP_LINE> views;
    views.reserve(lines.size());
    size_t total = 0;
    for (const auto& [text, kind] : lines) {
        const size_t b = text.find_first_not_of(' ');
        views.push_back(PEEP_LINE{b == std::string::npos ? std::string_view() : std::string_view(text).substr(b), kind});
        total += text.size() + 2;
    }
    PEEP_CONTEXT c;
    c.lines = &views;
    c.out.reserve(total + total / 4);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].first;
        const size_t b = std::min(text.find_first_not_of(' '), text.size());
        oneLine(c, std::string_view(text).substr(0, b), views[i].text, views[i].kind, i);
    }
    return std::move(c.out);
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
        views.push_back(PEEP_LINE{std::string_view(body).substr(from, end - 2 - from), recs[i].kind});
    }
    PEEP_CONTEXT c;
    c.lines = &views;
    c.out.reserve(body.size() + body.size() / 4);
    for (size_t i = 0; i < recs.size(); ++i)
        oneLine(c, std::string_view(body).substr(recs[i].start, recs[i].indent), views[i].text, views[i].kind, i);
    body.swap(c.out);
    recs.clear();
}
