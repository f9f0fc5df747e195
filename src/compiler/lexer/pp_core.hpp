// The preprocessor: its per-module state, the directive table and dispatch,
// the directives without a part of their own, rest-of-line texts, and macro
// definition and expansion.
#pragma once
#include <cstdint>
#include <string>

#include "core/mem.hpp"
#include "lexer/lex.hpp"
#include "lexer/pp.hpp"
#include "lexer/pp_define.hpp"
#include "symbols/symbols.hpp"

// Directive ids: only ever seen when a word is looked up in the directive
// namespace.
enum PP_DIRECTIVE_ID : int64_t {
    PP_DIR_IF = 266,
    PP_DIR_IFDEF = 267,
    PP_DIR_IFNDEF = 268,
    PP_DIR_ELSE = 269,
    PP_DIR_ELSEIF = 270,
    PP_DIR_ELSEIFDEF = 271,
    PP_DIR_ELSEIFNDEF = 272,
    PP_DIR_ENDIF = 273,
    PP_DIR_DEFINE = 274,
    PP_DIR_UNDEF = 275,
    PP_DIR_MACRO = 276,
    PP_DIR_ENDMACRO = 277,
    PP_DIR_INCLUDE = 278,
    PP_DIR_INCLIB = 279,
    PP_DIR_LIBPATH = 280,
    PP_DIR_PRAGMA = 281,
    PP_DIR_PRINT = 282,
    PP_DIR_ERROR = 283,
    PP_DIR_LINE = 284,
    PP_DIR_LANG = 285,
    PP_DIR_ASSERT = 286,
    PP_DIR_CMDLINE = 287,
    PP_DIR_DUMP = 288,
    PP_DIR_ODUMP = 289,
    PP_DIR_LOOKUP = 290,
};

// Lexer flag sets of the directives.
constexpr int64_t PP_LEX_PLAIN = 0;
constexpr int64_t PP_LEX_SUFFIXCHECK = LEX_FLAG_SUFFIXWARN;
constexpr int64_t PP_LEX_NAME = LEX_FLAG_NOMACRO | LEX_FLAG_SUFFIXWARN;
constexpr int64_t PP_LEX_DIRWORD = LEX_FLAG_LOOKUPKEYWORDNS;
constexpr int64_t PP_LEX_RAW =
    LEX_FLAG_NOMACRO | LEX_FLAG_KEEPBLANKS | LEX_FLAG_NODOTNUMBER | LEX_FLAG_KEEPSTRPREFIX | LEX_FLAG_NOLOOKUP;
constexpr int64_t PP_LEX_RAWNOCONT = PP_LEX_RAW | LEX_FLAG_NOLINECONT;
constexpr int64_t PP_LEX_RAWNOBLANKS = PP_LEX_RAW & ~LEX_FLAG_KEEPBLANKS;
constexpr int64_t PP_LEX_PARAM = LEX_FLAG_NOMACRO | LEX_FLAG_NOLOOKUP;
constexpr int64_t PP_LEX_DIRLOOKAHEAD = LEX_FLAG_NOMACRO | LEX_FLAG_NODOTNUMBER | LEX_FLAG_KEEPSTRPREFIX |
                                        LEX_FLAG_NOLOOKUP | LEX_FLAG_LOOKUPKEYWORDNS;
constexpr int64_t PP_LEX_ARGS =
    LEX_FLAG_KEEPBLANKS | LEX_FLAG_NODOTNUMBER | LEX_FLAG_KEEPSTRPREFIX | LEX_FLAG_NODOTTEDNAME;
static_assert(PP_LEX_RAW == 62 && PP_LEX_RAWNOCONT == 63 && PP_LEX_RAWNOBLANKS == 58 && PP_LEX_PARAM == 34 &&
              PP_LEX_DIRLOOKAHEAD == 314 && PP_LEX_ARGS == 92 && PP_LEX_NAME == 0x802);

// Units the pending macro text of one lexer context may hold; an expansion
// that would make it longer is error 80 "Macro text too long".
constexpr int64_t PP_MACROTEXT_MAX = int64_t(1) << 22;
// Argument lists of macro calls (intrinsic ones included) read inside one
// another; a call nested deeper is error 27 "Recursion level too deep" and
// is not expanded. Each level is a recursion of the argument reader.
constexpr int64_t PP_MAXARGDEPTH = 128;

struct PP_DIRECTIVE {
    const char* name;
    int64_t id;
    SYMBOL* sym;
};

struct PP_CONTEXT {
    SYMBOL dirNs;             // private namespace of the directive words
    NODE_LIST argFrames;      // MACRO_ARGS frames
    int64_t condLevel;        // open #if blocks
    bool skipping;            // a false branch is being skipped
    int64_t argDepth;         // argument lists being read at once
};

extern PP_CONTEXT ppCtx;

// A run of blanks or a tab read raw. A number literal's id is its data type,
// which may equal the tab's code (ULONG): the class tells them apart.
inline bool pp_IsBlankToken(const LEX_TOKEN* t) {
    return t->id == TOKEN_BLANKS || (t->id == '\t' && t->cls != TOKEN_CLASS_NUMBER);
}

// ---- core and directives -------------------------------------------------------------
// The bodies of pp_Init and pp_End (lexer/pp.hpp); the define store is the
// symbol table's to start and end.
void pp_InitModule();
void pp_EndModule();
void pp_InitDirectives();
void pp_EndDirectives();
// The directive check of pp_Check: runs a directive when the current token is
// a "#" that starts a line.
void pp_CheckLine();
void pp_Directive();
void pp_DirectiveTail();
std::string pp_RestOfLineText(bool multiLine);
std::u32string pp_RestOfLineWideText(bool multiLine);
void pp_TrimTextEnd(std::string& text);
void pp_TrimWideTextEnd(std::u32string& text);
void pp_UndefDirective();
void pp_Include();
void pp_IncLib();
void pp_LibPath();
void pp_LineDirective();
void pp_Lang();
void pp_CmdlineDirective();
// Where #print writes its line (standard output unless redirected; null
// restores it).
using PP_PRINT_OUTPUT = void (*)(const std::string& line);
void pp_SetPrintOutput(PP_PRINT_OUTPUT output);

// With debug information a directive line of the main file becomes a
// comment statement and the recorded source starts afresh.
void pp_DirectiveDebugComment();

// ---- conditional compilation -----------------------------------------------------------
constexpr int64_t PP_MAXCONDLEVELS = 64;

// One open #if block.
struct PP_COND_LEVEL {
    bool taken;          // a branch of the block has been taken (after #else: the #else branch)
    int64_t elseCount;   // #else lines seen
};

void pp_CondInit();
void pp_CondEnd();
void pp_IfDirective();
void pp_ElseDirective();
void pp_EndIf();
void pp_Assert();
// Parses and evaluates one #if, #elseif or #assert condition.
bool pp_CondExpression();
// Drops lines up to the #else, #elseif... or #endif of the current level and
// runs that directive.
void pp_SkipFalseBranch();
// Row n (1-based) of the open levels; null beyond the rows kept.
const PP_COND_LEVEL* pp_CondRow(int64_t level);

// ---- pragmas -------------------------------------------------------------------------------
enum PP_PRAGMA_KIND : int64_t {
    PP_PRAGMA_KIND_NONE = 0,
    PP_PRAGMA_KIND_OPTION = 1,
    PP_PRAGMA_KIND_SETTING = 2,
    PP_PRAGMA_KIND_WARNFLAG = 3,
};

enum PP_PRAGMA_FLAG : int64_t {
    PP_PRAGMA_FLAG_STACK = 1,    // push and pop allowed
    PP_PRAGMA_FLAG_ASSIGN = 2,   // the "=" form allowed
    PP_PRAGMA_FLAG_ACTION = 4,   // runs its own action
    PP_PRAGMA_FLAG_ECHO = 8,     // copied to the "-pp" output
    PP_PRAGMA_FLAG_BOOL = 16,    // a given value becomes -1 or 0
};

struct PP_PRAGMA {
    char name[16];      // lower case, zero-padded
    int64_t kind;       // PP_PRAGMA_KIND
    int64_t value;      // option number, warning mask or setting number
    int64_t flags;      // PP_PRAGMA_FLAG
};

constexpr int64_t PP_PRAGMA_COUNT = 5;
constexpr int64_t PP_PRAGMA_STACKSIZE = 8;

struct PP_PRAGMA_STACK {
    int64_t count;
    int64_t values[PP_PRAGMA_STACKSIZE];
};

void pp_PragmaInit();
void pp_PragmaEnd();
void pp_Pragma();
void pp_PragmaPush(int64_t index, int64_t value);
int64_t pp_PragmaPop(int64_t index);
void pp_PragmaReserve();
// Values saved on a pragma's stack by push and not yet popped.
int64_t pp_PragmaStackCount(int64_t index);

// ---- macros -------------------------------------------------------------------------------
void pp_MacroArgsInit();
void pp_MacroArgsEnd();
void pp_DefineDirective(bool isMacro);
bool pp_CheckVariadic();
void pp_StoreTextDefine(SYMBOL* existing, const std::string& name, bool emptyParens, bool isMacro, DEF_FLAG flags);
MACRO_TOKEN* pp_ReadMacroBody(int64_t paramCount, MACRO_PARAM* firstParam, bool isMacro);
MACRO_TOKEN* pp_TrimMacroBody(MACRO_TOKEN* first, MACRO_TOKEN* last);
// The expansion of pp_ExpandMacro (lexer/pp.hpp).
bool pp_ExpandDefine(SYMBOL* define, SYMBOL* beingExpanded);
bool pp_ExpandMacroText(SYMBOL* define);
bool pp_ExpandMacroWideText(SYMBOL* define);
int64_t pp_LoadMacroArgs(SYMBOL* define);
int64_t pp_LoadMacroArgsWide(SYMBOL* define);
void pp_ExpansionError(SYMBOL* define, int64_t number);
bool pp_CheckMacroUsable(SYMBOL* define);
// Text in double quotes with every double quote inside doubled, after the
// "$" of a non-escaped literal.
std::string pp_QuoteText(const std::string& text);
std::u32string pp_QuoteWideText(const std::u32string& text);
