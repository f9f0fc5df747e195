// Procedures: their heads, sections and closing braces, the NAKED form, the
// braces of block scopes, the statics with destructors that go to the head,
// and the source lines noted while a body is parsed.
#include <cstring>

#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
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
    info.firstLine = ir_CurrentLine();
    info.file = coreEnv.fileName;
}

void cgen_EndFrame(SYMBOL* proc) { procInfo(proc).lastLine = ir_CurrentLine(); }

void cgen_FrameScopeBegin(SYMBOL*) {}

void cgen_FrameScopeEnd(SYMBOL*) {}

void cgen_OpenProc(SYMBOL* proc, SYMBOL*) {
    const CGEN_PROCINFO& info = procInfo(proc);
    cgen_SetLineFile(info.file.empty() ? coreEnv.fileName : info.file);
    ir_ResetRegNumbers();
    cgenCtx.currentProc = proc;
    cgenCtx.procCallsSetjmp = false;
    cgenCtx.unreachable = false;
    cgenCtx.procLabels.clear();
    cgenCtx.labelsUsed.clear();
    cgenCtx.lastDecl = nullptr;
    cgenCtx.lastCall.reg = -1;
    cgenCtx.movedCalls.clear();
    cgenCtx.addressedLocals.clear();
    cgenCtx.branches.clear();
    cgenCtx.openBranches.clear();
    cgenCtx.loopHeads.clear();
    cgenCtx.openLoopHeads.clear();
    cgen_WriteLine("", true);
    if (core_GetOption(CORE_OPT_DEBUGINFO)) cgenCtx.lineNum = info.firstLine;
    if (isNaked(proc)) {
        const std::string n = cgen_AsmName(proc, true);
        cgen_WriteLine("__asm__( \".text\" );", false);
        cgen_WriteLine("__asm__( \".globl " + n + "\" );", false);
        cgen_WriteLine("__asm__( \"" + n + ":\" );", false);
        return;
    }
    cgenCtx.procsDefined.insert(proc);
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
            cgen_FinishMarks(cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text, cgenCtx.procCallsSetjmp);
        cgen_CloseSection();
    } else if (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_LINUX) {
        const std::string n = cgen_AsmName(proc, true);
        cgen_WriteLine("__asm__( \".size " + n + ", .-" + n + "\" );", true);
    }
    cgen_FreeRegisters();
    ir_VregPoolReset();
    cgenCtx.currentProc = nullptr;
    cgenCtx.procCallsSetjmp = false;
    cgenCtx.unreachable = false;
    cgenCtx.procLabels.clear();
    cgenCtx.labelsUsed.clear();
    cgenCtx.lastDecl = nullptr;
    cgenCtx.lastCall.reg = -1;
    cgenCtx.movedCalls.clear();
    cgenCtx.addressedLocals.clear();
    cgenCtx.branches.clear();
    cgenCtx.openBranches.clear();
    cgenCtx.loopHeads.clear();
    cgenCtx.openLoopHeads.clear();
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
    if (cgenCtx.current >= 0 && !cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].declares) {
        // a block that declares nothing needs no braces
        cgen_CloseSectionUnbraced();
        return;
    }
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

void cgen_NoteLabelUse(const SYMBOL* label) {
    if (label) ++cgenCtx.labelsUsed[label];
}

void cgen_NoteDeclaration() {
    if (cgenCtx.current < 0) return;
    cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].declares = true;
    // a jump over a declaration stays a jump: the name must be seen after its label
    std::erase_if(cgenCtx.openBranches,
                  [](int64_t n) { return cgenCtx.branches[static_cast<size_t>(n)].section == cgenCtx.current; });
    std::erase_if(cgenCtx.openLoopHeads,
                  [](int64_t n) { return cgenCtx.loopHeads[static_cast<size_t>(n)].section == cgenCtx.current; });
}

namespace {

// Whether the jump back to label ends a do-while loop: the innermost label
// that may head one in this section is label's, and what was opened after it
// cannot close inside the loop any more.
bool closesLoop(const SYMBOL* label) {
    auto& open = cgenCtx.openLoopHeads;
    size_t k = open.size();
    while (k > 0) {
        const CGEN_LOOPHEAD& h = cgenCtx.loopHeads[static_cast<size_t>(open[k - 1])];
        if (h.label == label && h.section == cgenCtx.current) break;
        --k;
    }
    if (k == 0) return false;
    CGEN_LOOPHEAD& head = cgenCtx.loopHeads[static_cast<size_t>(open[k - 1])];
    open.resize(k - 1);
    auto& branches = cgenCtx.openBranches;
    while (!branches.empty() && static_cast<size_t>(branches.back()) >= head.firstBranch) branches.pop_back();
    head.loop = true;
    return true;
}

}  // namespace

std::string cgen_BranchLine(const std::string& cond, bool negated, SYMBOL* label) {
    std::string text;
    // at -O 1 and up the jump keeps its goto: gcc predicts the jump not taken
    const bool marked = cgenCtx.current >= 0 && cgen_InProc() && core_GetOption(CORE_OPT_OPTLEVEL) == 0;
    if (marked && closesLoop(label)) {
        text = negated ? "} while( !(" : "} while( ";
        text += cond;
        text += negated ? ") );" : " );";
        return text;
    }
    cgen_NoteLabelUse(label);
    if (marked) {
        const auto n = static_cast<int64_t>(cgenCtx.branches.size());
        cgenCtx.branches.push_back(CGEN_BRANCH{label, cgenCtx.current, negated, false});
        cgenCtx.openBranches.push_back(n);
        text += CGEN_MARK_BRANCH;
        text += std::to_string(n);
        text += CGEN_MARK_LABELEND;
    }
    text += negated ? "if( !(" : "if( ";
    text += cond;
    // where the line of an if block ends
    if (marked) text += CGEN_MARK_BRANCHMID;
    text += negated ? ")) { goto " : ") { goto ";
    text += mangle_GetName(label);
    text += "; }";
    return text;
}

void cgen_DropOpenBranches(int64_t section) {
    auto& open = cgenCtx.openBranches;
    while (!open.empty() && cgenCtx.branches[static_cast<size_t>(open.back())].section >= section) open.pop_back();
    auto& heads = cgenCtx.openLoopHeads;
    while (!heads.empty() && cgenCtx.loopHeads[static_cast<size_t>(heads.back())].section >= section) heads.pop_back();
}

void cgen_NoteLoopHead(const SYMBOL* label) {
    if (cgenCtx.current < 0 || !cgen_InProc() || core_GetOption(CORE_OPT_OPTLEVEL) != 0) return;
    const auto n = static_cast<int64_t>(cgenCtx.loopHeads.size());
    cgenCtx.loopHeads.push_back(CGEN_LOOPHEAD{label, cgenCtx.current, cgenCtx.branches.size(), false});
    cgenCtx.openLoopHeads.push_back(n);
    std::string text(1, CGEN_MARK_LOOP);
    text += std::to_string(n);
    text += CGEN_MARK_LABELEND;
    cgen_AppendLine(text);
}

void cgen_CloseBranchBlocks(const SYMBOL* label) {
    auto& open = cgenCtx.openBranches;
    const int64_t current = cgenCtx.current;
    auto jumpsHere = [&](int64_t n) {
        const CGEN_BRANCH& b = cgenCtx.branches[static_cast<size_t>(n)];
        return b.label == label && b.section == current;
    };
    // a call whose line may yet give way stays the section's last line
    if (current < 0 || (cgenCtx.lastCall.reg >= 0 && cgenCtx.lastCall.section == current)) return;
    size_t k = open.size();
    while (k > 0 && !jumpsHere(open[k - 1])) --k;
    if (k == 0) return;
    // the jumps written after it would cross the block's end
    open.resize(k);
    while (!open.empty() && jumpsHere(open.back())) {
        cgenCtx.branches[static_cast<size_t>(open.back())].block = true;
        // a loop headed inside the block would end outside it
        auto& heads = cgenCtx.openLoopHeads;
        while (!heads.empty() &&
               cgenCtx.loopHeads[static_cast<size_t>(heads.back())].firstBranch > static_cast<size_t>(open.back()))
            heads.pop_back();
        open.pop_back();
        --cgenCtx.labelsUsed[label];
        cgen_AppendLine("}");
    }
}

namespace {

// The next mark at or after from (every mark is a byte from 1 to 8 or from
// 14 to 16), or npos.
size_t nextMark(const std::string& text, size_t from) {
    constexpr unsigned kMarks =
        0x1FEu | (1u << CGEN_MARK_BRANCH) | (1u << CGEN_MARK_BRANCHMID) | (1u << CGEN_MARK_LOOP);
    const char* p = text.data();
    for (size_t i = from, n = text.size(); i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c < 32u && ((kMarks >> c) & 1u)) return i;
    }
    return std::string::npos;
}

}  // namespace

void cgen_FinishMarks(std::string& text, bool isVolatile) {
    size_t at = nextMark(text, 0);
    if (at == std::string::npos) return;
    // without volatile nothing grows: the text is resolved in its own buffer
    const bool inPlace = !isVolatile;
    std::string out;
    if (!inPlace) out.reserve(text.size() + 64);
    size_t w = at;  // in place: the resolved length
    auto put = [&](size_t from, size_t n) {
        if (inPlace) {
            if (w != from) std::memmove(text.data() + w, text.data() + from, n);
            w += n;
        } else {
            out.append(text, from, n);
        }
    };
    auto putText = [&](const std::string& t) {
        if (inPlace) {
            std::memcpy(text.data() + w, t.data(), t.size());
            w += t.size();
        } else {
            out += t;
        }
    };
    auto dropIndent = [&]() {
        if (inPlace) {
            while (w > 0 && text[w - 1] == '\t') --w;
        } else {
            while (!out.empty() && out.back() == '\t') out.pop_back();
        }
    };
    if (!inPlace) out.append(text, 0, at);
    size_t from = at;
    // the line from here to its end goes, its indent too
    auto dropLine = [&]() {
        dropIndent();
        const size_t eol = text.find('\n', from);
        from = eol == std::string::npos ? text.size() : eol + 1;
    };
    // the number between the mark at `at` and its end mark, read past; empty without an end mark
    auto markNumber = [&]() -> std::string {
        const size_t end = text.find(CGEN_MARK_LABELEND, at);
        if (end == std::string::npos) return {};
        from = end + 1;
        return text.substr(at + 1, end - at - 1);
    };
    const CGEN_BRANCH* block = nullptr;  // the jump of this line becomes an if block
    while (at != std::string::npos) {
        put(from, at - from);
        from = at + 1;
        switch (text[at]) {
            case CGEN_MARK_VOLATILE:
                if (isVolatile) out += " volatile";
                break;
            case CGEN_MARK_CASTOPEN:
                // the cast stands only where the variable is volatile
                if (!isVolatile) {
                    const size_t close = text.find(CGEN_MARK_CASTCLOSE, at);
                    if (close != std::string::npos) from = close + 1;
                }
                break;
            case CGEN_MARK_LABEL: {
                const std::string number = markNumber();
                if (number.empty()) break;
                const size_t index = std::stoul(number);
                const SYMBOL* label = index < cgenCtx.procLabels.size() ? cgenCtx.procLabels[index] : nullptr;
                if (!label) break;
                auto used = cgenCtx.labelsUsed.find(label);
                if (used != cgenCtx.labelsUsed.end() && used->second > 0) break;
                // a label nothing jumps to: the whole line goes, its indent too
                dropLine();
                break;
            }
            case CGEN_MARK_BRANCH: {
                const std::string number = markNumber();
                if (number.empty()) break;
                const size_t index = std::stoul(number);
                block = index < cgenCtx.branches.size() && cgenCtx.branches[index].block ? &cgenCtx.branches[index]
                                                                                         : nullptr;
                if (!block) break;
                // "if( !(" cond ")) { goto ..." becomes "if( " cond ") {", and the other way round
                putText(block->negated ? "if( " : "if( !(");
                from += block->negated ? 6 : 4;
                break;
            }
            case CGEN_MARK_LOOP: {
                const std::string number = markNumber();
                if (number.empty()) break;
                const size_t index = std::stoul(number);
                if (index < cgenCtx.loopHeads.size() && cgenCtx.loopHeads[index].loop) {
                    putText("do {");
                    break;
                }
                // no loop: the line goes, its indent too
                dropLine();
                break;
            }
            case CGEN_MARK_BRANCHMID:
                if (block) {
                    putText(block->negated ? ") {" : ") ) {");
                    const size_t eol = text.find('\r', from);
                    from = eol == std::string::npos ? text.size() : eol;
                    block = nullptr;
                }
                break;
            case CGEN_MARK_CALLLINE:
            case CGEN_MARK_CALLOPEN:
            case CGEN_MARK_CALLCLOSE: {
                const std::string number = markNumber();
                if (number.empty()) break;
                const auto moved = cgenCtx.movedCalls.find(std::stoll(number));
                bool usedAgain = moved == cgenCtx.movedCalls.end() || moved->second.usedAgain;
                if (!usedAgain)
                    for (const SYMBOL* local : moved->second.locals)
                        if (cgenCtx.addressedLocals.count(local)) usedAgain = true;
                if (text[at] == CGEN_MARK_CALLLINE && !usedAgain) {
                    // the call stands in the line that uses it: its own line goes
                    dropLine();
                } else if (text[at] == CGEN_MARK_CALLOPEN && usedAgain) {
                    // the line declaring the result stays: the name stands for the call
                    const std::string close = CGEN_MARK_CALLCLOSE + number + CGEN_MARK_LABELEND;
                    const size_t c = text.find(close, from);
                    if (c != std::string::npos) from = c + close.size();
                    putText("vr$" + number);
                }
                break;
            }
            default: break;  // CGEN_MARK_CASTCLOSE
        }
        at = nextMark(text, from);
    }
    put(from, text.size() - from);
    if (inPlace) text.resize(w);
    else text.swap(out);
}
