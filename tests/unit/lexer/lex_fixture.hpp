// Test support for the lexer and the module sequence: temporary source files,
// a module set up around one source, the token dump (one line per token: id,
// class, data type and text), and the token loop that stands in for the
// parser's file loop.
#pragma once
#include "diag_fixture.hpp"
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/file.hpp"
#include "core/module.hpp"
#include "core/restart.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"

namespace lextest {

// The file loop the module sequence runs: a test's own, or the parser's.
inline void setFileLoop(void (*loop)()) {
    CORE_MODULE_HOOKS hooks = core_GetModuleHooks();
    hooks.fileLoop = loop;
    core_SetModuleHooks(hooks);
}


using zvtest::captureDiagnostics;
using zvtest::diagnostics;

inline std::filesystem::path fixtureDir() {
    return std::filesystem::path(ZVC_UNIT_DIR) / "lexer" / "fixtures" / "lex";
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A fresh directory per test process for generated sources, removed when
// the process ends.
inline std::filesystem::path tempDir() {
    struct TempDir {
        std::filesystem::path path;
        TempDir() : path(std::filesystem::temp_directory_path() / ("zvc_lex_" + std::to_string(::getpid()))) {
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

inline std::string writeFile(const std::string& name, const std::string& bytes) {
    std::filesystem::path path = tempDir() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path.string();
}

inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Text of a dump line: printable characters as UTF-8, the rest escaped.
inline void appendDumpChar(std::string& out, char32_t c) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\\') out += "\\\\";
    else if (c < 32 || c == 127) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
        out += buf;
    } else appendUtf8(out, c);
}

// One dump line: id, class, data type ("-" for none) and the text in brackets.
inline std::string dumpToken(const LEX_TOKEN* t) {
    std::string line = std::to_string(t->id) + " " + std::to_string(t->cls) + " ";
    line += t->dtype == DTYPE_INVALID ? std::string("-") : std::to_string(t->dtype);
    line += " [";
    if (t->cls == TOKEN_CLASS_STRING && t->dtype == DTYPE_BASE_WSTRING) {
        for (const char32_t* p = t->textW; *p; ++p) appendDumpChar(line, *p);
    } else {
        for (const char* p = t->text; *p; ++p) appendDumpChar(line, static_cast<unsigned char>(*p));
    }
    line += "]";
    return line;
}

// Tokens of the current context up to and including the end of the input.
inline std::vector<std::string> dumpAll(int64_t flags = 0) {
    std::vector<std::string> lines;
    for (int guard = 0; guard < 100000; ++guard) {
        lex_CurrentToken(flags);
        lines.push_back(dumpToken(lexCtx->head));
        if (lexCtx->head->id == TOKEN_EOF) break;
        // a statement per line, as the parser counts them
        if (lexCtx->head->id == TOKEN_EOL) ++coreEnv.stmtCount;
        lex_SkipToken(flags);
    }
    return lines;
}

inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// ---- the stand-in for the parser's file loop -------------------------------------
// Pulls tokens to the end of the file; a line "#include [once] "name"" includes
// the file, the word RESTART requests a module restart and FULLRESTART a full one.
struct LOOP_STATE {
    std::vector<std::string> tokens;   // dump lines, "<depth>: <line>"
};
inline LOOP_STATE& loopState() {
    static LOOP_STATE state;
    return state;
}

inline void tokenLoop() {
    for (int guard = 0; guard < 100000; ++guard) {
        if (core_IsRestartRequested() || !core_CanContinue()) return;
        int64_t id = lex_CurrentToken();
        bool lineStart = lexCtx->prevTokenId == -1 || lexCtx->prevTokenId == TOKEN_EOL;
        if (id == '#' && lineStart) {
            lex_SkipToken();
            if (lex_MatchWord("INCLUDE")) {
                bool once = lex_MatchWord("ONCE");
                if (lex_CurrentClass() == TOKEN_CLASS_STRING) {
                    std::string name = lex_CurrentText();
                    lex_SkipToken();
                    core_IncludeFile(name, once);
                }
            }
            continue;
        }
        if (id == TOKEN_COMMENT || id == TOKEN_REM) {
            // the comment is left and its line skipped without an echo
            ++lexCtx->directiveDepth;
            lex_SkipToken();
            lex_SkipLine();
            --lexCtx->directiveDepth;
            continue;
        }
        loopState().tokens.push_back(std::to_string(coreEnv.includeDepth) + ": " + dumpToken(lexCtx->head));
        if (id == TOKEN_ID && lex_CurrentText() == "RESTART") core_RequestRestart(CORE_RESTART_MODULE);
        if (id == TOKEN_ID && lex_CurrentText() == "FULLRESTART") core_RequestRestart(CORE_RESTART_FULL);
        if (id == TOKEN_EOL) ++coreEnv.stmtCount;
        lex_SkipToken();
        if (id == TOKEN_EOF) return;
    }
}

// Options set to their defaults, diagnostics captured, the stand-in loop in
// place; the test begins and ends modules itself.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core_SetDefaults();
        // the command-line lists live for the process: start them empty
        for (STRING_LIST* l : {&coreEnv.defines, &coreEnv.preIncludes, &coreEnv.includeDirs}) {
            list_EndStringList(l);
            list_InitStringList(l, 256);
        }
        diagnostics.clear();
        err_SetOutput(captureDiagnostics);
        loopState() = LOOP_STATE{};
        setFileLoop(tokenLoop);
    }
    void TearDown() override {
        setFileLoop(parser_ParseFile);
        err_SetOutput(nullptr);
    }
};

// A module begun around one source file opened for the lexer directly.
class LexFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        if (dialect >= 0) core_SetOption(CORE_OPT_LANG, dialect);
        core_BeginModule(true, "", 1);
        begun = true;
    }
    void TearDown() override {
        closeSource();
        if (begun) core_EndModule();
        CoreFixture::TearDown();
    }
    // encoding -1: from the byte-order mark
    void openSource(const std::string& path, int64_t encoding = -1) {
        closeSource();
        coreEnv.fileName = path;
        coreEnv.fileNum = core_FileOpen(path, CORE_FILEMODE_READ);
        ASSERT_NE(coreEnv.fileNum, 0) << path;
        int64_t detected = lex_DetectEncoding(coreEnv.fileNum);
        coreEnv.fileEncoding = encoding >= 0 ? encoding : detected;
        lex_Init(true, false);
    }
    void openText(const std::string& text, int64_t encoding = -1, const std::string& name = "src.bas") {
        openSource(writeFile(name, text), encoding);
    }
    void closeSource() {
        if (coreEnv.fileNum > 0) core_FileClose(coreEnv.fileNum);
        coreEnv.fileNum = 0;
    }
    int64_t dialect = -1;
    bool begun = false;
};

}  // namespace lextest
