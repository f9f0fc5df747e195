// Procedures: their heads, sections and closing braces, the NAKED form, the
// braces of block scopes, the statics with destructors that go to the head,
// the source lines noted while a body is parsed, and gcc asm statements made
// from ASM blocks.
#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
#include "lexer/lex.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr int64_t kProcNaked = 0x80;  // SYM_PROC_FLAGS: no generated prologue code

bool isNaked(const SYMBOL* proc) { return proc->pattrib & kProcNaked; }

CGEN_PROCINFO& procInfo(const SYMBOL* proc) { return cgenCtx.procInfo[proc]; }

void declareStaticsWithDtor(SYMBOL* first) {
    for (SYMBOL* s = first; s; s = s->next) {
        if (s->cls == SYMBOL_CLASS_SCOPE) {
            declareStaticsWithDtor(s->scp.locals.head);
        } else if (s->cls == SYMBOL_CLASS_VAR && cgen_IsStaticWithDtor(s)) {
            cgen_EmitVarDecl(s);
            if (s->var.descvar) cgen_EmitVarDecl(s->var.descvar);
        }
    }
}

}  // namespace

void cgen_BeginFrame(SYMBOL* proc) {
    CGEN_PROCINFO& info = procInfo(proc);
    info.firstLine = lex_LineNum();
    info.file = coreEnv.fileName;
}

void cgen_EndFrame(SYMBOL* proc) { procInfo(proc).lastLine = lex_LineNum(); }

void cgen_FrameScopeBegin(SYMBOL*) {}

void cgen_FrameScopeEnd(SYMBOL*) {}

void cgen_OpenProc(SYMBOL* proc, SYMBOL*) {
    const CGEN_PROCINFO& info = procInfo(proc);
    cgen_SetLineFile(info.file.empty() ? coreEnv.fileName : info.file);
    ir_ResetRegNumbers();
    cgenCtx.currentProc = proc;
    cgenCtx.procCallsSetjmp = false;
    cgen_WriteLine("", true);
    if (core_GetOption(CORE_OPT_DEBUGINFO)) cgenCtx.lineNum = info.firstLine;
    if (isNaked(proc)) {
        const std::string n = cgen_AsmName(proc, true);
        cgen_WriteLine("__asm__( \".text\" );", false);
        cgen_WriteLine("__asm__( \".globl " + n + "\" );", false);
        cgen_WriteLine("__asm__( \"" + n + ":\" );", false);
        return;
    }
    cgen_OpenSection();
    if (cgen_NeedsPrototype(proc)) cgen_WriteLine(cgen_DeclareSymbol(proc, CGEN_DECL_PROTOTYPE) + ";", false);
    cgen_WriteLine(cgen_DeclareSymbol(proc, CGEN_DECL_DEFINITION), false);
    cgen_WriteLine("{", false);
    cgen_Indent();
}

void cgen_CloseProc(SYMBOL* proc, SYMBOL*, SYMBOL*) {
    if (!isNaked(proc)) {
        cgen_Outdent();
        cgen_WriteLine("}", false);
        if (cgenCtx.current >= 0)
            cgen_FinishVolatileMarks(cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text,
                                     cgenCtx.procCallsSetjmp);
        cgen_CloseSection();
    } else if (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_LINUX) {
        const std::string n = cgen_AsmName(proc, true);
        cgen_WriteLine("__asm__( \".size " + n + ", .-" + n + "\" );", true);
    }
    cgen_FreeRegisters();
    ir_VregPoolReset();
    cgenCtx.currentProc = nullptr;
    cgenCtx.procCallsSetjmp = false;
}

void cgen_FrameStatics(SYMBOL* first) {
    const int64_t was = cgen_SwitchSection(0);
    declareStaticsWithDtor(first);
    cgen_RestoreSection(was);
}

void cgen_ScopeBegin(SYMBOL*) {
    cgen_OpenSection();
    cgen_WriteLine("{", true);
    cgen_Indent();
}

void cgen_ScopeEnd(SYMBOL*) {
    cgen_Outdent();
    cgen_WriteLine("}", true);
    cgen_CloseSection();
}

bool cgen_VarMayBeVolatile(const SYMBOL* var) {
    if (!var || !cgenCtx.currentProc || !cgen_InProc() || var->cls != SYMBOL_CLASS_VAR) return false;
    if (var->attrib & (SYM_ATTR_STATIC | SYM_ATTR_SHARED | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC | SYM_ATTR_COMMON |
                       SYM_ATTR_LITERAL | SYM_ATTR_IMPORT))
        return false;
    // the module-level code's own variables are locals of its function too
    return var->scope > 0 || (var->attrib & SYM_ATTR_LOCAL);
}

void cgen_FinishVolatileMarks(std::string& text, bool isVolatile) {
    std::string out;
    out.reserve(text.size() + 64);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == CGEN_MARK_VOLATILE) {
            if (isVolatile) out += " volatile";
        } else if (c == CGEN_MARK_CASTOPEN) {
            if (!isVolatile) {
                const size_t close = text.find(CGEN_MARK_CASTCLOSE, i);
                if (close != std::string::npos) i = close;
            }
        } else if (c != CGEN_MARK_CASTCLOSE) {
            out += c;
        }
    }
    text.swap(out);
}

void cgen_InlineAsm(AST_ASMITEM* items) {
    const bool inProc = cgen_InProc();
    const bool att = core_GetOption(CORE_OPT_ASMSYNTAX) != 0;
    int64_t vars = 0;
    bool gotoForm = false;
    for (const AST_ASMITEM* i = items; i; i = i->next) {
        if (i->kind != AST_ASMITEM_SYM || !i->sym) continue;
        if (i->sym->cls == SYMBOL_CLASS_VAR) ++vars;
        else if (i->sym->cls == SYMBOL_CLASS_LABEL) gotoForm = true;
    }
    // outside a procedure (a NAKED one) operands cannot be named: every
    // symbol, labels included, is written by its assembler name
    if (!inProc) gotoForm = false;

    std::string text = "__asm__";
    if (inProc) text += " __volatile__";
    if (gotoForm) text += " goto";
    text += "( ";
    std::string body, outputs, inputs, labelList;
    std::vector<const SYMBOL*> labels;
    int64_t operand = 0;
    for (const AST_ASMITEM* i = items; i; i = i->next) {
        if (i->kind != AST_ASMITEM_SYM) {
            if (i->text) body += i->text;
            continue;
        }
        SYMBOL* s = i->sym;
        if (!s) continue;
        if (att) {
            body += mangle_GetName(s);
        } else if (!inProc) {
            body += cgen_AsmName(s, true);
        } else if (s->cls == SYMBOL_CLASS_VAR) {
            body += "%" + std::to_string(operand++);
            std::string& list = gotoForm ? inputs : outputs;
            if (!list.empty()) list += ", ";
            list += std::string(gotoForm ? "\"m\" (" : "\"+m\" (") + mangle_GetName(s) + ")";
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
            body += "%l" + std::to_string(vars + pos);
        } else {
            body += cgen_AsmName(s, true);
        }
    }
    if (att) {
        text += body;
    } else {
        cgen_ZStringLiteral(text, body.data(), static_cast<int64_t>(body.size()) + 1);
        if (inProc) {
            text += " : " + outputs + " : " + inputs + " : \"cc\", \"memory\"";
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
            if (gotoForm) text += " : " + labelList;
        }
    }
    text += " );";
    cgen_WriteLine(text, false);
}
