// Inline assembly: ASM text on one line, or ASM lines ... END ASM. Each
// form becomes one ASM statement of text pieces and symbol references, the
// lines of a block separated by line breaks, so that the code generator can
// keep a block together (jumps between its lines stay inside one assembler
// statement); the word tables decide which words stay text and which global
// names are reserved.
#include <string>
#include <unordered_set>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_asm.hpp"
#include "parser/parser_bifn.hpp"
#include "parser/parser_builtin.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/symbols.hpp"
#include "symbols/sym_proc.hpp"

namespace {

// A set of lower-case words, filled once per module.
struct ASM_WORD_TABLE {
    bool built = false;
    std::unordered_set<std::string> words;
};

ASM_WORD_TABLE asmKeywords;
ASM_WORD_TABLE reservedNames;

constexpr int64_t kLineFlags = LEX_FLAG_KEEPBLANKS | LEX_FLAG_NOLETTERSUFFIX;

std::string lowerCase(const char* word) {
    std::string lower = word ? word : "";
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

void addWords(ASM_WORD_TABLE& table, const char* const* words, size_t count) {
    for (size_t i = 0; i < count; ++i) table.words.insert(words[i]);
}

void asmKeywordsBuild() {
    if (asmKeywords.built) return;
    addWords(asmKeywords, parserAsmKeywordWords, parserAsmKeywordCount);
    addWords(asmKeywords, parserAsmRegisterNames, parserAsmRegisterCount);
    asmKeywords.built = true;
}

void reservedNamesBuild() {
    if (reservedNames.built) return;
    int64_t family = core_GetCpuFamily();
    if (family == CPU_FAMILY_X86 || family == CPU_FAMILY_X86_64)
        addWords(reservedNames, parserAsmRegisterNames, parserAsmRegisterCount);
    reservedNames.built = true;
}

void tableFree(ASM_WORD_TABLE& table) {
    table.words.clear();
    table.built = false;
}

bool isStatementEndToken(int64_t id) {
    return id == TOKEN_EOF || id == TOKEN_EOL || id == TOKEN_COMMENT || id == TOKEN_REM;
}

// A literal's characters between double quotes; characters the assembler
// cannot take inside a string are written as octal escapes.
std::string quotedLiteral(AST_NODE* literal) {
    std::string text;
    SYMBOL* sym = ast_LiteralSymbolOf(literal);
    if (sym && dtype_Type(sym->dtype) == DTYPE_BASE_WSTRING) {
        for (char32_t c : util_UnescapeW(sym->var.wtext ? sym->var.wtext : U""))
            text += c > 255 ? '?' : static_cast<char>(c);
    } else if (sym) {
        text = util_UnescapeZ(sym->var.text ? sym->var.text : "");
    }
    std::string out = "\"";
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            out += c;
        } else {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", u);
            out += octal;
        }
    }
    return out + "\"";
}

// A constant a compile-time function gave in place of its tokens; false when
// it gave none (reported).
bool constantText(AST_NODE* tree, std::string& text) {
    if (!tree) {
        err_Report(17);
        return false;
    }
    if (ast_NodeClass(tree) != AST_CLASS_CONST) {
        err_Report(11);
        ast_DeleteTree(tree);
        return false;
    }
    text = ast_ConstToText(tree);
    return true;
}

// The symbol a name of an ASM line refers to: a procedure, a label or a
// visible variable (marked as accessed); a constant gives its value as text.
SYMBOL* nameReference(std::string& text) {
    SYMBOL* base = nullptr;
    SYM_CHAIN* chain = parser_Identifier(&base, PARSER_IDOPT_REPORT | PARSER_IDOPT_STATICONLY);
    for (SYM_CHAIN* c = chain; c; c = c->next) {
        for (SYMBOL* s = c->sym; s; s = s->homnext) {
            switch (s->cls) {
                case SYMBOL_CLASS_PROC:
                case SYMBOL_CLASS_LABEL:
                    return s;
                case SYMBOL_CLASS_CONST:
                    text = sym_ConstValueText(s);
                    return nullptr;
                case SYMBOL_CLASS_VAR:
                    if (SYMBOL* var = sym_ChainFindByClass(chain, SYMBOL_CLASS_VAR)) {
                        var->state |= SYM_STATE_ACCESSED;
                        return var;
                    }
                    break;
                default:
                    break;
            }
        }
    }
    return nullptr;
}

// Under debug information, in the main file: the source line as a comment.
void flushLineSource() { parser_BlockLineSource(); }

void addLineMark(int64_t op) {
    int64_t line = op == AST_OP_DBG_LINEINI ? lex_LineNum() : 0;
    ast_AddStatement(ast_NewDebugMark(op, line, op == AST_OP_DBG_LINEINI ? coreEnv.fileNameStored : nullptr));
}

}  // namespace

// ---- word tables -------------------------------------------------------------------------------

void parser_AsmTablesInit() { reservedNamesBuild(); }

void parser_AsmTablesEnd() {
    tableFree(reservedNames);
    tableFree(asmKeywords);
}

bool parser_IsAsmKeyword(const char* word) {
    asmKeywordsBuild();
    return asmKeywords.words.count(word ? word : "") != 0;
}

bool parser_IsReservedGlobalName(const char* name) {
    reservedNamesBuild();
    return reservedNames.words.count(lowerCase(name)) != 0;
}

bool parser_ReserveAsmWord(const char* word) {
    asmKeywordsBuild();
    return asmKeywords.words.insert(lowerCase(word)).second;
}

bool parser_ReserveGlobalName(const char* word) {
    reservedNamesBuild();
    return reservedNames.words.insert(lowerCase(word)).second;
}

// ---- ASM statements ------------------------------------------------------------------------------

void parser_AsmLine(AST_ASMITEM*& first, AST_ASMITEM*& last) {
    bool lineBreak = first != nullptr;  // the block's earlier lines gave items
    for (;;) {
        int64_t id = lex_CurrentToken(kLineFlags);
        if (isStatementEndToken(id) || id == TOKEN_END) break;
        int64_t cls = lex_CurrentClass(kLineFlags);
        std::string text = lex_CurrentText();
        SYMBOL* ref = nullptr;
        bool keep = true;
        if (id == TOKEN_SIZEOF) {
            keep = constantText(parser_MathFunction(TOKEN_SIZEOF, 1), text);
        } else if (id == TOKEN_CINT) {
            keep = constantText(parser_ConvFunction(TOKEN_CINT, 1), text);
        } else if (id == TOKEN_FUNCTION) {
            SYMBOL* proc = coreEnv.currentProc;
            ref = proc && proc != coreEnv.mainProc ? sym_ProcGetResultVar(proc) : nullptr;
            if (ref) ref->state |= SYM_STATE_ACCESSED;
            else keep = false, err_Report(17);
        } else if (cls == TOKEN_CLASS_IDENTIFIER || cls == TOKEN_CLASS_QUIRKWORD) {
            if (!parser_IsAsmKeyword(lowerCase(text.c_str()).c_str())) ref = nameReference(text);
        } else if (cls == TOKEN_CLASS_NUMBER) {
            text = ast_ConstToText(parser_NumberLiteral(false));
        } else if (cls == TOKEN_CLASS_STRING) {
            AST_NODE* literal = parser_StringLiteral(false);
            text = quotedLiteral(literal);
            ast_DeleteTree(literal);
        }
        if (keep) {
            if (lineBreak) {
                if (AST_ASMITEM* item = ast_AsmAddText(last, "\n")) last = item;
                lineBreak = false;
            }
            AST_ASMITEM* item = ref ? ast_AsmAddSymbol(last, ref) : ast_AsmAddText(last, text.c_str());
            if (item) {
                if (!first) first = item;
                last = item;
            }
        }
        lex_SkipToken(kLineFlags);
    }
}

bool parser_AsmStatement() {
    if (lex_CurrentToken(0) != TOKEN_ASM) return false;
    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
        // the one-line form ends with its line, the block form at END ASM
        int64_t next = lex_LookAhead(1, 0);
        if (next == TOKEN_EOL || next == TOKEN_EOF || next == TOKEN_COMMENT || next == TOKEN_REM)
            parser_SkipBlock(TOKEN_ASM, -1, 0);
        else
            parser_SkipUntil(TOKEN_EOL, false, 0, false);
        return false;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    bool block;
    if (parser_Comment(0)) {
        flushLineSource();
        block = true;
        if (!parser_SkipBlankLines(0)) {
            err_Report(3);
            parser_SkipUntil(TOKEN_EOL, false, 0, false);
        }
    } else if (lex_CurrentToken(0) == TOKEN_EOL) {
        block = true;
        parser_SkipBlankLines(0);
    } else {
        block = false;
    }

    // the whole block is one statement, placed at its first line
    if (block) addLineMark(AST_OP_DBG_LINEINI);
    AST_ASMITEM* first = nullptr;
    AST_ASMITEM* last = nullptr;
    for (;;) {
        parser_AsmLine(first, last);
        parser_Comment(kLineFlags);
        flushLineSource();
        int64_t id = lex_CurrentToken(kLineFlags);
        if (id == TOKEN_EOF || id == TOKEN_END) break;
        if (id == TOKEN_EOL) {
            if (!block) break;
            parser_SkipBlankLines(0);
            continue;
        }
        err_Report(3);
        parser_SkipUntil(TOKEN_EOL, false, kLineFlags, false);
        if (!block) break;
        parser_SkipBlankLines(0);
    }
    if (first) ast_AddStatement(ast_NewAsm(first));
    if (!block) return true;
    addLineMark(AST_OP_DBG_LINEEND);
    if (!lex_Match(TOKEN_END, LEX_FLAG_SUFFIXWARN) || !lex_Match(TOKEN_ASM, LEX_FLAG_SUFFIXWARN)) err_Report(45);
    return true;
}

void parser_ResetReservedWords() { parser_AsmTablesEnd(); }
