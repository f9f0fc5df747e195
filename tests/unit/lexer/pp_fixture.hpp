// Test support for the preprocessor: a module with the preprocessor started
// around one source, a line loop standing in for the parser's that runs the
// directive check on every token made current, and the collected tokens,
// #print lines and diagnostics.
#pragma once
#include "lex_fixture.hpp"
#include "lexer/pp_core.hpp"
#include "parser/parser.hpp"

namespace pptest {

using namespace lextest;

inline std::string& printed() {
    static std::string text;
    return text;
}
inline void capturePrint(const std::string& line) { printed() += line; }

// Tokens read by the loop: texts joined by one blank, "|" for each line end.
inline std::string& tokens() {
    static std::string text;
    return text;
}

inline void ppLoop() {
    for (int guard = 0; guard < 100000; ++guard) {
        if (core_IsRestartRequested() || !core_CanContinue()) return;
        lex_CurrentToken();
        pp_CheckLine();
        int64_t id = lex_CurrentToken();
        if (id == TOKEN_EOF) {
            // the file is left as the parser leaves it
            lex_SkipToken();
            return;
        }
        std::string& out = tokens();
        if (id == TOKEN_EOL) {
            out += '|';
        } else {
            if (!out.empty() && out.back() != '|') out += ' ';
            out += lex_CurrentText();
        }
        // counted before the line end is left: leaving it may run the
        // directive on the next line
        if (id == TOKEN_EOL) ++coreEnv.stmtCount;
        lex_SkipToken();
    }
}

class PpFixture : public LexFixture {
protected:
    void SetUp() override {
        LexFixture::SetUp();
        core_SetOption(CORE_OPT_SHOWERRLINE, 0);
        core_SetOption(CORE_OPT_MAXERRORS, 1000);
        setFileLoop(ppLoop);
        pp_InitModule();
        pp_SetPrintOutput(capturePrint);
        printed().clear();
        tokens().clear();
    }
    void TearDown() override {
        pp_SetPrintOutput(nullptr);
        closeSource();
        pp_EndModule();
        LexFixture::TearDown();
    }
    // Lexes text through the loop.
    void run(const std::string& text, const std::string& name = "src.bas") {
        openText(text, -1, name);
        ppLoop();
    }
    void runFile(const std::string& path) {
        openSource(path);
        ppLoop();
    }
    // The define of that name, or null.
    static SYMBOL* findDefine(const char* name) {
        SYMBOL* s = sym_LookupByClass(&symCtx.globalNs, name, SYMBOL_CLASS_DEFINE, false, false);
        return s;
    }
    // Diagnostics with every directory part of file names removed.
    static std::string diag(const std::string& dir) {
        std::string text = diagnostics;
        std::string prefix = dir + "/";
        for (size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
        return text;
    }
};

}  // namespace pptest
