// The stack of output sections that the C text is gathered in, and the line
// writer with its "#line" marks.
#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"

// The field current indexes sections, with -1 for none open. Sections above it stay allocated, so
// a later cgen_OpenSection reuses their buffers.
CGEN_CONTEXT cgenCtx;

namespace {

CGEN_SECTION& currentSection() { return cgenCtx.sections[static_cast<size_t>(cgenCtx.current)]; }

}  // namespace

void cgen_ResetSections() {
    cgenCtx.sections.clear();
    cgenCtx.current = -1;
}

void cgen_OpenSection() {
    const int64_t below = cgenCtx.current;
    ++cgenCtx.current;
    if (cgenCtx.sections.size() <= static_cast<size_t>(cgenCtx.current)) cgenCtx.sections.resize(cgenCtx.current + 1);
    // Taken only after the resize, which may move the elements and leave earlier references
    // dangling.
    CGEN_SECTION& s = currentSection();
    // Marks the text as stale without clearing it; cgen_AppendLine clears it when the first line
    // arrives. Test this flag, not text.size(), to see whether a section holds output.
    s.empty = true;
    s.declares = false;
    s.indent = below >= 0 ? cgenCtx.sections[static_cast<size_t>(below)].indent : 0;
}

void cgen_CloseSection() {
    if (cgenCtx.current < 0) return;
    cgen_DropOpenBranches(cgenCtx.current);
    // Section 0 has no parent, so its text stays readable after the close.
    if (cgenCtx.current > 0) {
        CGEN_SECTION& s = currentSection();
        CGEN_SECTION& parent = cgenCtx.sections[static_cast<size_t>(cgenCtx.current - 1)];
        if (!s.empty) {
            if (parent.empty) {
                // Swapping avoids a copy. The child receives the parent's stale text, which its
                // own empty flag then hides.
                parent.text.swap(s.text);
                parent.empty = false;
            } else {
                parent.text += s.text;
            }
            s.empty = true;
        }
    }
    --cgenCtx.current;
}

void cgen_CloseSectionUnbraced() {
    if (cgenCtx.current <= 0) {
        cgen_CloseSection();
        return;
    }
    cgen_DropOpenBranches(cgenCtx.current);
    CGEN_SECTION& s = currentSection();
    CGEN_SECTION& parent = cgenCtx.sections[static_cast<size_t>(cgenCtx.current - 1)];
    if (!s.empty) {
        // the lines after the opening brace, one tab less indented
        std::string& out = parent.text;
        if (parent.empty) {
            out.clear();
            parent.empty = false;
        }
        const std::string& text = s.text;
        size_t at = text.find('\n');
        // The first line is skipped as the opening brace; a text of one line adds nothing to the
        // parent.
        at = at == std::string::npos ? text.size() : at + 1;
        while (at < text.size()) {
            size_t eol = text.find('\n', at);
            eol = eol == std::string::npos ? text.size() : eol + 1;
            // Takes off one tab at most: "{\r\n\t\tx;\r\n" reaches the parent as "\tx;\r\n".
            const size_t from = text[at] == '\t' ? at + 1 : at;
            out.append(text, from, eol - from);
            at = eol;
        }
        s.empty = true;
    }
    --cgenCtx.current;
}

// n must be 0 or more, as the cast makes a negative index huge. The returned index may be -1,
// which cgen_RestoreSection accepts.
int64_t cgen_SwitchSection(int64_t n) {
    const int64_t was = cgenCtx.current;
    if (cgenCtx.sections.size() <= static_cast<size_t>(n)) cgenCtx.sections.resize(n + 1);
    cgenCtx.current = n;
    return was;
}

void cgen_RestoreSection(int64_t i) { cgenCtx.current = i; }

void cgen_Indent() {
    if (cgenCtx.current >= 0) ++currentSection().indent;
}

void cgen_Outdent() {
    // Stops at 0, because cgen_AppendLine casts indent to an unsigned count of tabs.
    if (cgenCtx.current >= 0 && currentSection().indent > 0) --currentSection().indent;
}

bool cgen_InProc() { return cgenCtx.current > 1; }

void cgen_AppendLine(const std::string& text) {
    if (cgenCtx.current < 0) return;
    CGEN_SECTION& s = currentSection();
    if (s.empty) {
        s.text.clear();
        s.empty = false;
    }
    s.text.append(static_cast<size_t>(s.indent), '\t');
    s.text += text;
    s.text += "\r\n";
}

std::string cgen_LineMark(bool noLineInfo) {
    if (noLineInfo || !core_GetOption(CORE_OPT_DEBUGINFO)) return {};
    return "#line " + std::to_string(cgenCtx.lineNum) + " \"" + cgenCtx.lineFile + "\"";
}

void cgen_WriteLine(const std::string& text, bool noLineInfo) {
    const std::string mark = cgen_LineMark(noLineInfo);
    if (cgenCtx.lastCall.reg >= 0) {
        std::string line = text;
        cgen_InlineLastCall(line, mark);
        // The mark goes directly before its line, since "#line" numbers the line that follows it.
        if (!mark.empty()) cgen_AppendLine(mark);
        cgen_AppendLine(line);
        return;
    }
    if (!mark.empty()) cgen_AppendLine(mark);
    cgen_AppendLine(text);
}

void cgen_SetLineFile(const std::string& name) {
    // backslashes doubled; a quote or a control character in a file name
    // must not end or break the "#line" string either
    std::string& out = cgenCtx.lineFile;
    out.clear();
    static const char kOctal[] = "01234567";
    // Unsigned, so that bytes from 128 up, as in UTF-8 names, are copied and not taken for control
    // characters.
    for (unsigned char c : name) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c == 127) {
            // Three octal digits every time, so a digit following in the name cannot join the
            // escape: a tab (9) becomes \011, and 127 becomes \177.
            out += '\\';
            out += kOctal[c >> 6];
            out += kOctal[(c >> 3) & 7];
            out += kOctal[c & 7];
        } else {
            out += static_cast<char>(c);
        }
    }
}
