// Builder tests through the recording code generator: a procedure body with
// the statements a builder appends is flushed, and its recorded lines are
// summarised as one line per runtime call, "NAME(arg, ...)" with the
// arguments in source order and the calls nested where their results are
// passed on; so does a conversion's source, and a label's address as
// "@label", where the result is used. Retyped
// operands are left out; other lines (branches, labels, stores) are kept as
// recorded.
#pragma once
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ast/ast_fixture.hpp"
#include "rtl/rtl_fixture.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt_fixture.hpp"

namespace rtltest {

using asttest::Lines;

// The recorded lines with each call and its queued arguments joined. A call
// whose result register is passed on appears where it is used; one whose
// result is not used stays in its place as "NAME(...) -> rN".
inline Lines summarise(const Lines& recorded) {
    struct RESULT {
        std::string call;
        size_t line;  // where the call stands while its result is unused
    };
    Lines out;
    std::vector<bool> dropped;
    std::map<int64_t, std::vector<std::string>> queued;  // by call level
    std::map<std::string, RESULT> results;               // register -> the call that set it
    auto resolve = [&](std::string text) {
        for (auto& [reg, result] : results) {
            size_t at = 0;
            while ((at = text.find(reg, at)) != std::string::npos) {
                size_t end = at + reg.size();
                bool whole = (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))) &&
                             (end == text.size() || !std::isdigit(static_cast<unsigned char>(text[end])));
                if (!whole) {
                    at = end;
                    continue;
                }
                text.replace(at, reg.size(), result.call);
                at += result.call.size();
                dropped[result.line] = true;
            }
        }
        return text;
    };
    auto emit = [&](const std::string& text) {
        out.push_back(text);
        dropped.push_back(false);
    };
    for (const std::string& line : recorded) {
        // A register seen as another type of its own size changes nothing the
        // runtime receives.
        if (line.rfind("RetypeOperand ", 0) == 0) continue;
        // A conversion's result stands for its source where it is used.
        if (line.rfind("Convert ", 0) == 0) {
            size_t arrow = line.find(" <- ");
            std::string reg = line.substr(8, arrow - 8);
            emit(resolve(line));
            results[reg] = RESULT{resolve(line.substr(arrow + 4)), out.size() - 1};
            continue;
        }
        // so does a label's address, as "@label"
        if (line.rfind("AddressOp ADDROF ", 0) == 0 && line.find(" -> ") != std::string::npos) {
            size_t arrow = line.find(" -> ");
            emit(resolve(line));
            results[line.substr(arrow + 4)] = RESULT{"@" + line.substr(17, arrow - 17), out.size() - 1};
            continue;
        }
        if (line.rfind("QueueArgument ", 0) == 0) {
            size_t lv = line.rfind(" level ");
            std::string arg = line.substr(14, lv - 14);
            queued[std::stoll(line.substr(lv + 7))].push_back(resolve(arg));
            continue;
        }
        if (line.rfind("Call ", 0) == 0) {
            size_t lv = line.find(" level ");
            std::string name = line.substr(5, lv - 5);
            int64_t level = std::stoll(line.substr(lv + 7));
            size_t argsAt = line.find(" args ");
            int64_t n = argsAt == std::string::npos ? 0 : std::stoll(line.substr(argsAt + 6));
            std::vector<std::string>& args = queued[level];
            std::string text = name + "(";
            // the arguments were queued from the last to the first
            for (int64_t i = 0; i < n && !args.empty(); ++i) {
                text += args.back();
                args.pop_back();
                if (i + 1 < n) text += ", ";
            }
            text += ")";
            size_t arrow = line.find(" -> ");
            if (arrow == std::string::npos) {
                emit(text);
                continue;
            }
            std::string reg = line.substr(arrow + 4);
            emit(text + " -> " + reg);
            results[reg] = RESULT{text, out.size() - 1};
            continue;
        }
        emit(resolve(line));
    }
    Lines kept;
    for (size_t i = 0; i < out.size(); ++i)
        if (!dropped[i]) kept.push_back(out[i]);
    return kept;
}

// A started module with the recording code generator and the runtime
// procedures declared.
class RtlBuild : public asttest::AstTest {
protected:
    // the libraries callbacks add go into the module's set
    void SetUp() override {
        asttest::AstTest::SetUp();
        hash_StrSetInit(&coreEnv.inclibs, 5);
    }
    void TearDown() override {
        hash_StrSetEnd(&coreEnv.inclibs);
        asttest::AstTest::TearDown();
    }
    static bool hasLibrary(const char* name) {
        for (STRING_SET_NODE* n = hash_StrSetFirst(&coreEnv.inclibs); n; n = hash_StrSetNext(n))
            if (std::string(zvstr_Text(&n->s)) == name) return true;
        return false;
    }
    // The summarised body of a procedure P whose statements the builders append.
    // The exit label that ends every body is left out.
    Lines body(const std::function<void()>& build) {
        Lines lines = bodyWithExit(build);
        if (!lines.empty() && lines.back().rfind("PlaceBlockEndLabel", 0) == 0) lines.pop_back();
        return lines;
    }
    // The same with whatever the procedure's end appends after its exit label.
    Lines bodyWithExit(const std::function<void()>& build) {
        std::string name = "P" + std::to_string(++bodies);
        SYMBOL* p = proc({}, DTYPE_BASE_ANY, name.c_str());
        begin(p);
        build();
        irrec::clear();
        ast_ProcEnd(false);
        return summarise(flushed());
    }
    // The recorded lines between the start label and the epilogue.
    static Lines flushed() {
        Lines out;
        bool in = false;
        for (const std::string& l : irrec::lines()) {
            if (!in) {
                in = l.rfind("PlaceBlockEndLabel", 0) == 0;
                continue;
            }
            if (l.rfind("ProcEpilogue", 0) == 0) break;
            out.push_back(l);
        }
        return out;
    }
    // The summarised body with a function builder's tree appended as a statement.
    Lines value(const std::function<AST_NODE*()> build) {
        return body([&] {
            AST_NODE* tree = build();
            EXPECT_NE(tree, nullptr);
            if (tree) ast_AddStatement(tree);
        });
    }
    void target(int64_t os, int64_t cpu, int64_t lang = DIALECT_ZV, int64_t backend = CORE_BACKEND_GCC) {
        restart(symtest::Target{os, cpu, lang, backend}, IR_CAP_FLOAT_IMM | IR_CAP_OPS_BY_QUERY);
    }
    static AST_NODE* str(const char* text) { return ast_NewStringLiteral(text); }
    static AST_NODE* lng(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_LONG, nullptr); }
    static AST_NODE* sng(double v) { return ast_NewFloatConst(v, DTYPE_BASE_SINGLE); }
    static AST_NODE* dbl(double v) { return ast_NewFloatConst(v, DTYPE_BASE_DOUBLE); }
    SYMBOL* local(const char* name, DTYPE dtype, int64_t length = 0, SYMBOL* subtype = nullptr) {
        return sym_AddVariable(name, nullptr, dtype, subtype, length, 0, nullptr, SYM_ATTR_SHARED, 0);
    }

private:
    int64_t bodies = 0;
};

}  // namespace rtltest
