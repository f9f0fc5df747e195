// The labels that an inline-assembly text defines, made unique to one
// statement: each becomes ".L" + name + "$" + suffix, in its definitions and
// in its references. Names that a directive makes visible outside the
// object, and segment-register prefixes, stay as they are.
#include <string>
#include <unordered_set>
#include <vector>

#include "ast/ast.hpp"

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordStart(char c) { return isLetter(c) || c == '_' || c == '.'; }
bool isWordPart(char c) { return isWordStart(c) || isDigit(c) || c == '$'; }

std::string lowerCase(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A name of the assembler text. head: the first word of an assembler
// statement (a label, a mnemonic or a directive); label: a head followed by
// ":", so a label defined here.
struct AST_ASMWORD {
    size_t begin;
    size_t end;
    bool head;
    bool label;
};

// The words of the text outside string literals and "#" comments; names
// listed by a directive that makes them visible outside the object go to
// exported.
std::vector<AST_ASMWORD> asmWords(const std::string& t, std::unordered_set<std::string>& exported) {
    static const std::unordered_set<std::string> exportDirectives{".globl", ".global", ".weak", ".extern", ".comm"};
    std::vector<AST_ASMWORD> words;
    bool head = true;        // at the start of an assembler statement
    bool inExport = false;  // in a directive that exports the names it lists
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == '\n' || c == ';') {
            head = true;
            inExport = false;
            ++i;
        } else if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '"') {
            for (++i; i < t.size() && t[i] != '"' && t[i] != '\n'; ++i)
                if (t[i] == '\\' && i + 1 < t.size()) ++i;
            if (i < t.size() && t[i] == '"') ++i;
            head = false;
        } else if (c == '#') {
            while (i < t.size() && t[i] != '\n') ++i;
        } else if (isDigit(c)) {
            // numbers, local numeric labels and their references (3, 0x1f, 7b)
            while (i < t.size() && (isWordPart(t[i]) && t[i] != '.')) ++i;
            head = false;
        } else if (isWordStart(c)) {
            const size_t begin = i;
            while (i < t.size() && isWordPart(t[i])) ++i;
            size_t j = i;
            while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
            const bool colon = j < t.size() && t[j] == ':';
            const bool label = head && colon && !(j + 1 < t.size() && t[j + 1] == ':');
            const std::string word = t.substr(begin, i - begin);
            words.push_back({begin, i, head, label});
            if (inExport || (head && colon && !label)) exported.insert(word);
            if (label) {
                i = j + 1;
            } else {
                if (head && exportDirectives.count(lowerCase(word))) inExport = true;
                head = false;
            }
        } else {
            head = false;
            ++i;
        }
    }
    return words;
}

}  // namespace

std::string ast_AsmLocalLabels(const std::string& text, const std::string& suffix, char separator) {
    static const std::unordered_set<std::string> segmentRegisters{"cs", "ds", "es", "fs", "gs", "ss"};
    std::unordered_set<std::string> exported;
    const std::vector<AST_ASMWORD> words = asmWords(text, exported);
    std::unordered_set<std::string> defined;
    for (const AST_ASMWORD& w : words) {
        if (!w.label) continue;
        std::string name = text.substr(w.begin, w.end - w.begin);
        if (!segmentRegisters.count(lowerCase(name)) && !exported.count(name)) defined.insert(std::move(name));
    }
    if (defined.empty()) return text;
    std::string out;
    size_t from = 0;
    for (const AST_ASMWORD& w : words) {
        // the mnemonic or directive of a statement is no reference
        if (w.head && !w.label) continue;
        const std::string name = text.substr(w.begin, w.end - w.begin);
        if (!defined.count(name)) continue;
        out.append(text, from, w.begin - from);
        out += ".L" + name + separator + suffix;
        from = w.end;
    }
    out.append(text, from, std::string::npos);
    return out;
}
