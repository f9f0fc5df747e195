// Test support for the declaration parsers: a module begun around one
// source, parsed by the parser's own line loop into the recording code
// generator, with the symbols it declared left in place for the test to
// read, and the diagnostics collected.
#pragma once
#include "diag_fixture.hpp"
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ast/ir.hpp"
#include "ast/ir_recorder.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/mainproc.hpp"
#include "core/module.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace decltest {

using zvtest::captureDiagnostics;
using zvtest::diagnostics;

inline std::filesystem::path tempDir() {
    struct TempDir {
        std::filesystem::path path;
        TempDir() : path(std::filesystem::temp_directory_path() / ("zvc_decl_" + std::to_string(::getpid()))) {
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
        }
        ~TempDir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static TempDir dir;
    return dir.path;
}

class DeclFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core_SetDefaults();
        for (STRING_LIST* l : {&coreEnv.defines, &coreEnv.preIncludes, &coreEnv.includeDirs}) {
            list_EndStringList(l);
            list_InitStringList(l, 256);
        }
        diagnostics.clear();
        err_SetOutput(captureDiagnostics);
    }
    void TearDown() override {
        finish();
        err_SetOutput(nullptr);
    }

    // Parses the text as the main module in the dialect ("zv" when -1).
    void parse(const std::string& text, int64_t dialect = -1) {
        finish();
        if (dialect >= 0) core_SetOption(CORE_OPT_LANG, dialect);
        core_SetOption(CORE_OPT_SHOWERRLINE, 0);
        core_SetOption(CORE_OPT_MAXERRORS, 1000);
        core_SetOption(CORE_OPT_STACKSIZE, 1024 * 1024);
        std::filesystem::path path = tempDir() / "t.bas";
        {
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        core_BeginModule(true, "", 1);
        begun = true;
        ir_End();
        irrec::install();
        coreEnv.fileName = path.string();
        coreEnv.fileNum = core_FileOpen(path.string(), CORE_FILEMODE_READ);
        ASSERT_NE(coreEnv.fileNum, 0);
        coreEnv.fileEncoding = lex_DetectEncoding(coreEnv.fileNum);
        lex_Init(false, false);
        core_MainProcBegin();
        parser_ParseFile();
    }

    void finish() {
        if (!begun) return;
        core_MainProcEnd();
        if (coreEnv.fileNum > 0) core_FileClose(coreEnv.fileNum);
        coreEnv.fileNum = 0;
        core_EndModule();
        begun = false;
    }

    // The diagnostics with the file's directory removed.
    static std::string errors() {
        std::string text = diagnostics;
        std::string prefix = tempDir().string() + "/";
        for (size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
        return text;
    }

    // A symbol of the class in the global namespace (or in ns), or null.
    static SYMBOL* find(const char* name, int64_t cls, SYMBOL* ns = nullptr) {
        return sym_LookupByClass(ns ? ns : sym_GlobalNamespace(), name, cls, false, false);
    }
    // The first symbol of the class visible by that name (procedure scopes included).
    static SYMBOL* visible(const char* name, int64_t cls) {
        int64_t id = 0, tkclass = 0;
        SYM_CHAIN* chain = sym_LookupId(util_UCase(name).c_str(), id, tkclass);
        for (SYM_CHAIN* c = chain; c; c = c->next)
            for (SYMBOL* s = c->sym; s; s = s->homnext)
                if (s->cls == cls) return s;
        return nullptr;
    }
    static SYMBOL* var(const char* name) { return visible(name, SYMBOL_CLASS_VAR); }
    static SYMBOL* constant(const char* name, SYMBOL* ns = nullptr) { return find(name, SYMBOL_CLASS_CONST, ns); }
    static SYMBOL* type(const char* name) { return find(name, SYMBOL_CLASS_STRUCT); }
    static SYMBOL* proc(const char* name) { return find(name, SYMBOL_CLASS_PROC); }

    // The field of a record type by name, or null.
    static SYMBOL* field(SYMBOL* udt, const char* name) {
        if (!udt) return nullptr;
        for (SYMBOL* s = udt->udt.members.head; s; s = s->next)
            if (s->cls == SYMBOL_CLASS_FIELD && s->name && util_UCase(name) == s->name) return s;
        return nullptr;
    }
    // The n-th parameter (0-based, the instance of a method included).
    static SYMBOL* param(SYMBOL* proc, int n) {
        SYMBOL* p = proc ? proc->proc.params.head : nullptr;
        for (int i = 0; p && i < n; ++i) p = p->next;
        return p;
    }

    bool begun = false;
};

}  // namespace decltest
