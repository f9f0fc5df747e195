// gcc asm statements made from ASM blocks: one statement per block, so that
// jumps between its lines stay inside one statement, with the operands the
// block names and the labels written in its text made unique to the
// statement (gcc may duplicate a statement when it inlines or unrolls, and
// two blocks may use the same label name).
#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
#include "symbols/mangle.hpp"
#include "symbols/symbols.hpp"

namespace {

// One piece of an asm statement: text, or a symbol the source named.
struct CGEN_ASMPIECE {
    std::string text;
    SYMBOL* sym = nullptr;
};
using CGEN_ASMPIECES = std::vector<CGEN_ASMPIECE>;

// The pieces of an item list in order.
CGEN_ASMPIECES asmPieces(const AST_ASMITEM* items) {
    CGEN_ASMPIECES pieces;
    for (const AST_ASMITEM* i = items; i; i = i->next) {
        if (i->kind != AST_ASMITEM_SYM) {
            if (i->text) pieces.push_back({i->text, nullptr});
        } else if (i->sym) {
            pieces.push_back({"", i->sym});
        }
    }
    return pieces;
}

// The pieces split at the line breaks of their text, one list per line that
// has any piece.
std::vector<CGEN_ASMPIECES> asmLines(const CGEN_ASMPIECES& pieces) {
    std::vector<CGEN_ASMPIECES> lines(1);
    for (const CGEN_ASMPIECE& p : pieces) {
        if (p.sym) {
            lines.back().push_back(p);
            continue;
        }
        size_t from = 0;
        for (size_t nl; (nl = p.text.find('\n', from)) != std::string::npos; from = nl + 1) {
            if (nl > from) lines.back().push_back({p.text.substr(from, nl - from), nullptr});
            lines.emplace_back();
        }
        if (from < p.text.size()) lines.back().push_back({p.text.substr(from), nullptr});
    }
    std::vector<CGEN_ASMPIECES> out;
    for (CGEN_ASMPIECES& l : lines)
        if (!l.empty()) out.push_back(std::move(l));
    return out;
}

std::string clobbers() {
    std::string text = "\"cc\", \"memory\"";
    const int64_t family = core_GetCpuFamily();
    const bool sse = core_GetOption(CORE_OPT_FPU) == 1;
    if (family == CPU_FAMILY_X86) {
        text += ", \"eax\", \"ebx\", \"ecx\", \"edx\", \"edi\", \"esi\"";
    } else if (family == CPU_FAMILY_X86_64) {
        text += ", \"rax\", \"rbx\", \"rcx\", \"rdx\", \"rdi\", \"rsi\"";
        text += ", \"r8\", \"r9\", \"r10\", \"r11\", \"r12\", \"r13\", \"r14\", \"r15\"";
    }
    if ((family == CPU_FAMILY_X86 || family == CPU_FAMILY_X86_64) && sse) {
        text += ", \"mm0\", \"mm1\", \"mm2\", \"mm3\", \"mm4\", \"mm5\", \"mm6\", \"mm7\"";
        text += ", \"xmm0\", \"xmm1\", \"xmm2\", \"xmm3\", \"xmm4\", \"xmm5\", \"xmm6\", \"xmm7\"";
        if (family == CPU_FAMILY_X86_64)
            text += ", \"xmm8\", \"xmm9\", \"xmm10\", \"xmm11\", \"xmm12\", \"xmm13\", \"xmm14\", \"xmm15\"";
    }
    if (family == CPU_FAMILY_ARM || family == CPU_FAMILY_AARCH64) {
        text += ", \"r0\", \"r1\", \"r2\", \"r3\", \"r4\", \"r5\", \"r6\"";
        text += ", \"r8\", \"r9\", \"r10\", \"r11\", \"r12\", \"r13\", \"r14\", \"r15\"";
        if (family == CPU_FAMILY_AARCH64) {
            text += ", \"r16\", \"r17\", \"r18\", \"r19\"";
            text += ", \"r20\", \"r21\", \"r22\", \"r23\", \"r24\", \"r25\", \"r26\", \"r27\", \"r28\"";
            text += ", \"r30\"";
        }
    }
    return text;
}

// One gcc asm statement of the pieces. In AT&T syntax the text is the whole
// gcc asm body as the source wrote it; in Intel syntax it becomes one string
// literal whose lines are the block's lines, with operands and clobbers
// inside a procedure.
void writeStatement(const CGEN_ASMPIECES& pieces, bool att) {
    const bool inProc = cgen_InProc();
    int64_t vars = 0;
    bool gotoForm = false;
    for (const CGEN_ASMPIECE& p : pieces) {
        if (!p.sym) continue;
        if (p.sym->cls == SYMBOL_CLASS_VAR) {
            ++vars;
        } else if (p.sym->cls == SYMBOL_CLASS_LABEL) {
            gotoForm = true;
            cgen_NoteLabelUse(p.sym);
        }
    }
    // outside a procedure (a NAKED one) operands cannot be named: every
    // symbol, labels included, is written by its assembler name
    if (!inProc) gotoForm = false;

    std::string text = "__asm__";
    if (inProc) text += " __volatile__";
    if (gotoForm) text += " goto";
    text += "( ";
    // the text with a NUL in place of each symbol, whose texts follow in order
    std::string raw, outputs, inputs, labelList;
    std::vector<std::string> symbolTexts;
    std::vector<const SYMBOL*> labels;
    int64_t operand = 0;
    for (const CGEN_ASMPIECE& p : pieces) {
        if (!p.sym) {
            raw += p.text;
            continue;
        }
        SYMBOL* s = p.sym;
        std::string name;
        if (att) {
            name = mangle_GetName(s);
        } else if (!inProc) {
            name = cgen_AsmName(s, true);
        } else if (s->cls == SYMBOL_CLASS_VAR) {
            name = "%" + std::to_string(operand++);
            std::string& list = gotoForm ? inputs : outputs;
            if (!list.empty()) list += ", ";
            list += std::string(gotoForm ? "\"m\" (" : "\"+m\" (") + mangle_GetName(s) + ")";
            cgenCtx.addressedLocals.insert(s);  // the assembler has its address
        } else if (s->cls == SYMBOL_CLASS_LABEL) {
            int64_t pos = -1;
            for (size_t k = 0; k < labels.size(); ++k)
                if (labels[k] == s) pos = static_cast<int64_t>(k);
            if (pos < 0) {
                pos = static_cast<int64_t>(labels.size());
                labels.push_back(s);
                if (!labelList.empty()) labelList += ", ";
                labelList += mangle_GetName(s);
            }
            name = "%l" + std::to_string(vars + pos);
        } else {
            name = cgen_AsmName(s, true);
        }
        raw += '\0';
        symbolTexts.push_back(std::move(name));
    }
    // gcc numbers each asm statement it writes out ("%="); text outside a
    // function is written once, so a count of the module's statements will do
    if (!att) raw = cgen_AsmLocalLabels(raw, inProc ? "%=" : "t" + std::to_string(++cgenCtx.asmStatements));
    std::string body;
    size_t nextSymbol = 0;
    for (char c : raw) {
        if (c == '\0') body += symbolTexts[nextSymbol++];
        else if (c == '\n') body += "\n\t";
        else body += c;
    }
    if (att) {
        text += body;
    } else {
        cgen_ZStringLiteral(text, body.data(), static_cast<int64_t>(body.size()) + 1);
        if (inProc) {
            text += " : " + outputs + " : " + inputs + " : " + clobbers();
            if (gotoForm) text += " : " + labelList;
        }
    }
    text += " );";
    cgen_WriteLine(text, false);
    // the block may define labels that other blocks jump to
    cgenCtx.unreachable = false;
}

}  // namespace

std::string cgen_AsmLocalLabels(const std::string& text, const std::string& suffix) {
    return ast_AsmLocalLabels(text, suffix);
}

void cgen_InlineAsm(AST_ASMITEM* items) {
    const bool att = core_GetOption(CORE_OPT_ASMSYNTAX) != 0;
    const CGEN_ASMPIECES pieces = asmPieces(items);
    if (!att) {
        if (!pieces.empty()) writeStatement(pieces, false);
        return;
    }
    // each line is a gcc asm body of its own
    for (const CGEN_ASMPIECES& line : asmLines(pieces)) writeStatement(line, true);
}
