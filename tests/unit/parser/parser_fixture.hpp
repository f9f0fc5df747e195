// Shared set-up of the parser tests: a module begun around a source text,
// the real file loop, the recording code generator in place of the
// module's, and the statements the parser appended written as short infix
// texts ("X = (A + (B * C))").
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "ast/ir_recorder.hpp"
#include "core/core.hpp"
#include "core/mainproc.hpp"
#include "lexer/lex_fixture.hpp"
#include "parser/parser.hpp"

namespace parsertest {

// A tree as infix text: operators in parentheses with the tree layer's
// operator names, variables by name, constants by value, calls as
// NAME(args), conversions as cv(x), dereferences as *(x), addresses as
// @(x), fields as x.F.
inline std::string treeText(const AST_NODE* n) {
    if (!n) return "<null>";
    auto name = [](const SYMBOL* s) { return ast_DumpSymbolName(s); };
    switch (n->cls) {
        case AST_CLASS_BOP:
            return "(" + treeText(n->l) + " " + ast_OpName(n->bop.op) + " " + treeText(n->r) + ")";
        case AST_CLASS_UOP:
            return ast_OpName(n->uop.op) + "(" + treeText(n->l) + ")";
        case AST_CLASS_CONST:
            if (dtype_Info(n->dtype).cls == DTYPE_CLASS_FLOAT) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%g", n->con.val.f);
                return buf;
            }
            return dtype_Info(n->dtype).isSigned ? std::to_string(n->con.val.i) : std::to_string(n->con.val.u);
        case AST_CLASS_VAR:
            return name(n->sym);
        case AST_CLASS_ASSIGN:
            return treeText(n->l) + " = " + treeText(n->r);
        case AST_CLASS_CONV:
            return "cv(" + treeText(n->l) + ")";
        case AST_CLASS_DEREF:
            return "*(" + treeText(n->l) + ")";
        case AST_CLASS_ADDROF:
            return "@(" + treeText(n->l) + ")";
        case AST_CLASS_FIELD:
            return treeText(n->l) + "." + name(n->sym);
        case AST_CLASS_CALL: {
            // the argument chain is built last argument first
            std::vector<std::string> args;
            for (const AST_NODE* a = n->r; a; a = a->r) args.insert(args.begin(), treeText(a->l));
            std::string text = name(n->sym) + "(";
            for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i];
            return text + ")";
        }
        case AST_CLASS_LINK:
            return "link(" + treeText(n->l) + "; " + treeText(n->r) + ")";
        case AST_CLASS_LABEL:
            return "label " + name(n->sym);
        default:
            return ast_ClassName(n->cls);
    }
}

class ParserTest : public lextest::LexFixture {
protected:
    void SetUp() override {
        LexFixture::SetUp();
        lextest::setFileLoop(parser_ParseFile);
        core_SetOption(CORE_OPT_SHOWERRLINE, 0);
        core_SetOption(CORE_OPT_MAXERRORS, 1000);
        ir_End();
        // every operator inline, as the C generator has them
        irrec::install(IR_CAP_FLOAT_IMM);
        core_MainProcBegin();
        mark = astCtx.proc ? astCtx.proc->r : nullptr;
    }
    void TearDown() override {
        core_MainProcEnd();
        LexFixture::TearDown();
    }
    // Parses text as the module's main file.
    void parse(const std::string& text) {
        openText(text);
        parser_ParseFile();
    }
    // The statements parsed since the set-up (line marks, declarations and
    // no-ops left out), one text each.
    std::vector<std::string> statements() const {
        std::vector<std::string> out;
        const AST_NODE* s = mark ? mark->next : (astCtx.proc ? astCtx.proc->l : nullptr);
        for (; s; s = s->next) {
            if (s->cls == AST_CLASS_DBG || s->cls == AST_CLASS_DECL || s->cls == AST_CLASS_NOP) continue;
            out.push_back(treeText(s));
        }
        return out;
    }
    // The one statement parsed; "" unless there is exactly one.
    std::string statement() const {
        std::vector<std::string> all = statements();
        return all.size() == 1 ? all[0] : std::string();
    }
    // The diagnostics with the source's directory left out.
    std::string errors() const {
        std::string text = lextest::diagnostics;
        std::string dir = lextest::tempDir().string() + "/";
        for (size_t at; (at = text.find(dir)) != std::string::npos;) text.erase(at, dir.size());
        return text;
    }

    const AST_NODE* mark = nullptr;
};

// The same in the deprecated dialect, where names need no declaration.
class ParserDeprecatedTest : public ParserTest {
protected:
    void SetUp() override {
        dialect = DIALECT_DEPRECATED;
        ParserTest::SetUp();
    }
};

}  // namespace parsertest
