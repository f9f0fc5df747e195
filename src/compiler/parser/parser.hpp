// The parser: its per-module state, the file loop the compiler core runs,
// the expression and name readers the preprocessor calls, error recovery, and
// the reserved-word tables of #pragma reserve. Until the parser exists, the
// parser_*_stub.cpp files give these minimal bodies.
#pragma once
#include <cstdint>

#include "core/mem.hpp"
#include "symbols/dtype.hpp"

struct AST_NODE;
struct SYMBOL;
struct SYM_CHAIN;
struct COMPOUND_STMT;

// Expression-parse flags (PARSER_CONTEXT exprFlags).
enum PARSER_EXPR : int64_t {
    PARSER_EXPR_OPTIONAL = 0x1,        // a statement-level call's unparenthesised arguments
    PARSER_EXPR_NEEDINDEX = 0x2,       // an array name needs an index list
    PARSER_EXPR_INEXPR = 0x4,          // set while parser_Expression runs
    PARSER_EXPR_INSCOPE = 0x8,         // an explicit SCOPE block is open
    PARSER_EXPR_EQENDS = 0x100,        // "=" ends the expression
    PARSER_EXPR_GTENDS = 0x200,        // ">" ends the expression; ">=" is not joined
    PARSER_EXPR_PPCOND = 0x400,        // #if condition mode
    PARSER_EXPR_NOINDEXPAREN = 0x1000, // "(" after an array name starts no index list
};

// The parser's one process-wide state, reset per module by parser_Init.
struct PARSER_CONTEXT {
    NODE_STACK compoundStack;       // open COMPOUND_STMTs, innermost on top (created by the core)
    int64_t compoundKind;           // opening keyword's token of the innermost one; 0 when none
    int64_t stmtCount;              // statement counter (one error per statement)
    COMPOUND_STMT* forStmt;         // innermost open FOR, DO, WHILE, SELECT, procedure, WITH
    COMPOUND_STMT* doStmt;
    COMPOUND_STMT* whileStmt;
    COMPOUND_STMT* selectStmt;
    COMPOUND_STMT* procStmt;
    COMPOUND_STMT* withStmt;
    NODE_LIST letTargets;           // targets of a LET with a list of targets
    int64_t namespaceDepth;         // open NAMESPACE levels
    SYM_CHAIN* pendingChain;        // a lookup already made for the next identifier
    bool codeSeen;                  // a statement line of the module was parsed
    int64_t scopeDepth;             // 0 at module level, 1 in a procedure, +1 per block scope
    int64_t externMode;             // SYM_MANGLING of the innermost EXTERN block, 0 outside
    SYMBOL* currentProc;            // procedure being parsed (the module-level one outside)
    SYMBOL* currentScope;           // innermost open scope receiving local symbols
    NODE_LIST callArgs;             // pending call-argument records
    int64_t parenDepth;             // depth of parenthesised sub-expressions
    int64_t exprFlags;              // PARSER_EXPR bits
    DTYPE expectedType;             // type the expression is expected to have; DTYPE_INVALID none
    SYMBOL* expectedSubtype;
    int64_t eqAtTopLevel;           // "=" met at parenthesis depth 0 (-1) or inside (0)
};

extern PARSER_CONTEXT parserCtx;

// ---- module phases and the file loop ---------------------------------------------------
// Resets PARSER_CONTEXT (not the compound stack, which the core owns).
void parser_Init();
void parser_ModuleInit();
void parser_ModuleEnd();
// Parses the current lexer context's input to its end.
void parser_ParseFile();

// ---- expressions ---------------------------------------------------------------------
// The tree of the expression at the current token, or null when none starts
// there; its tokens are consumed. With PARSER_EXPR_PPCOND set it also takes
// the #if forms (DEFINED, TYPEOF, undefined names as string literals).
AST_NODE* parser_Expression();
// The integer value of a constant tree converted to dtype (the tree is freed);
// null: error 9 "Expected expression", not constant: error 11 "Expected
// constant"; both give 0.
int64_t parser_RequireConstant(AST_NODE* tree, DTYPE dtype);

// ---- names and types -------------------------------------------------------------------
// The chain of symbols named by the current identifier token; the name stays
// current. qualifier receives the namespace or type that qualified it (null).
SYM_CHAIN* parser_Identifier(SYMBOL** qualifier, int64_t options);
// The symbol named at the current token, a namespace prefix (and inside a type
// its members) resolved; the tokens up to the last part of the name are
// consumed and the last part stays current. chain: a lookup already made for
// the current token, or null. Null, with nothing reported, when no symbol has
// that name.
SYMBOL* parser_LookupSymbolName(SYMBOL** qualifier, SYM_CHAIN* chain);

// What a TYPEOF operand or a member chain describes.
struct PARSER_TYPEDESC {
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;          // fixed-length strings
    bool fixedLen = false;
    SYMBOL* sym = nullptr;       // a plain symbol operand, or the last member
};
// A type or an expression at the current token (parsed without emitting code).
void parser_TypeOfOperand(PARSER_TYPEDESC& out);
// With the current token on "." after a user-defined type's name: the members
// joined by dots; desc gives the type and receives the last member's.
void parser_TypeMemberChain(PARSER_TYPEDESC& desc);

// ---- error recovery and comments ---------------------------------------------------------
// Skips tokens (read with flags) while tracking "(" ")" and "{" "}" nesting:
// stops at stop (-1 none) at nesting 0, at the end of the line and of the
// file, and at ":" or a comment start unless stop is the end of the line;
// with comma also at "," at nesting 0. consume: a reached stop token is
// skipped (the end of the file never is).
void parser_SkipUntil(int64_t stop, bool consume, int64_t flags, bool comma);
// True when the current token starts a comment, which is then consumed up
// to (not including) the end of the line.
bool parser_Comment(int64_t flags);

// The operator of a relational token; any other token is error 285 and
// gives AST_OP_EQ.
int64_t parser_RelTokenToOp(int64_t token);

// ---- reserved words ----------------------------------------------------------------------
// Adds the lower-cased word to the inline-assembler keywords / the reserved
// global names; false when it is there already (nothing added).
bool parser_ReserveAsmWord(const char* word);
bool parser_ReserveGlobalName(const char* word);
