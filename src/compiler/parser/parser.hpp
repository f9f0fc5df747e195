// The parser: its per-module state and compound-statement records, the file
// loop the compiler core runs, the expression and name readers, the call
// argument parser, error recovery and comments, the statement-kind check of
// the open blocks, and the reserved-word tables of #pragma reserve.
#pragma once
#include <cstdint>

#include "core/mem.hpp"
#include "symbols/dtype.hpp"
#include "symbols/sym_proc.hpp"

struct AST_NODE;
struct SYMBOL;
struct SYM_CHAIN;

// ---- flag words --------------------------------------------------------------------------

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

// Statement kinds, as allowed inside a block (COMPOUND_STMT allowMask) and as
// asked for by parser_CheckStmtAllowed.
enum PARSER_STMT : int64_t {
    PARSER_STMT_CODE = 0x1,
    PARSER_STMT_PROC = 0x2,
    PARSER_STMT_NAMESPACE = 0x4,
    PARSER_STMT_DECL = 0x8,
    PARSER_STMT_EXTERN = 0x10,
    PARSER_STMT_DATA = 0x20,
};

// Options of parser_Identifier and parser_DeclIdentifier.
enum PARSER_IDOPT : int64_t {
    PARSER_IDOPT_ALLOWNS = 0x1,         // a namespace or type not followed by "." is the owner itself
    PARSER_IDOPT_REPORT = 0x2,          // report errors (else silent)
    PARSER_IDOPT_DECL = 0x4,            // the reference may declare the name
    PARSER_IDOPT_OPMEMBER = 0x8,        // an operator member may follow a qualifier's "."
    PARSER_IDOPT_TYPEQUAL = 0x10,       // type names may qualify
    PARSER_IDOPT_STATICONLY = 0x20,     // a name reached through a type must not be a field
    PARSER_IDOPT_OPENTYPE = 0x40,       // an open type qualifies only with static members
    PARSER_IDOPT_NOSKIP = 0x80,         // a failed lookup does not skip the name
    PARSER_IDOPT_NOACCESSCHECK = 0x100, // no visibility check of qualifiers
    PARSER_IDOPT_ANYMEMBER = 0x200,     // any word may follow a qualifier's "."; every type qualifies
};

// Options of parser_CallArgs.
enum PARSER_CALLOPT : int64_t {
    PARSER_CALLOPT_INPARENS = 0x10,     // the caller owns the brackets; recovery skips to ")"
    PARSER_CALLOPT_NOPARSE = 0x20,      // only the given arguments count
    PARSER_CALLOPT_HASINSTANCE = 0x40,  // the list's first record is the instance
    PARSER_CALLOPT_PROPGET = 0x80,      // a property read through its GET accessor
    PARSER_CALLOPT_NONVIRTUAL = 0x800,  // a method called directly, not through the virtual table
};

// A call argument {tree or null, passing mode written at the call site or -1,
// next} and a list of them {count, first, last}, pooled in callArgs.
using CALL_ARG = SYM_OVLARG;
using CALL_ARGLIST = SYM_OVLARGLIST;

// ---- compound statements ------------------------------------------------------------------

// A FOR operand: a variable (the counter or a temporary) or a constant
// (floating-point constants as their bit pattern).
struct FOR_OPERAND {
    SYMBOL* sym;
    int64_t value;
    DTYPE dtype;
};

// An open block statement on the compound stack. kind is the opening
// keyword's TOKEN id (every procedure body is FUNCTION, a UNION body TYPE);
// the per-kind data is set by the block's opener before anything reads it.
struct COMPOUND_STMT {
    int64_t kind;
    int64_t allowMask;          // PARSER_STMT kinds allowed directly inside
    AST_NODE* scope;            // the block scope of the body, or null
    COMPOUND_STMT* outer;       // next outer open block of the same kind (DO, WHILE, FOR, SELECT, procedure, WITH)
    union {
        struct {
            int64_t singleLine;
            SYMBOL* nextLabel;
            SYMBOL* endLabel;
            int64_t elseCount;
        } ifBlock;
        struct {
            int64_t condAtTop;
            SYMBOL* startLabel;
            SYMBOL* continueLabel;
            SYMBOL* exitLabel;
        } doLoop;
        struct {
            SYMBOL* startLabel;
            SYMBOL* exitLabel;
        } whileLoop;
        struct {
            AST_NODE* outerScope;
            FOR_OPERAND counter;
            FOR_OPERAND limit;
            FOR_OPERAND step;
            FOR_OPERAND stepSign;
            SYMBOL* testLabel;
            SYMBOL* bodyLabel;
            SYMBOL* continueLabel;
            SYMBOL* exitLabel;
            int64_t hasStep;
            int64_t guardWrap;      // NEXT exits before an increment that would wrap the counter
            // with guardWrap: after the body, when the counter lies before
            // fastBound in the loop's direction (counter XOR fastBase below
            // fastBound for a direction known only at run time), the next
            // step stays inside the end value and the increment at stepLabel
            // leads straight back into the body. A floating-point counter
            // with a direction known only at run time is tested as
            // counter * fastBase <= fastBound (the sign and the signed end).
            FOR_OPERAND fastBase;
            FOR_OPERAND fastBound;
            // a direction known only at run time, for a code generator that
            // unswitches loops on the step's sign: fastBound is the bound
            // counting up, fastBase the bound counting down
            int64_t splitBounds;
            SYMBOL* stepLabel;
            AST_NODE* counterAccess;  // the counter read through a reference (cloned per use), or null
        } forLoop;
        struct {
            int64_t isConst;
            SYMBOL* valueSym;
            int64_t caseCount;
            int64_t tableBase;
            SYMBOL* elseLabel;
            DTYPE caseType;
            int64_t bias;
            SYMBOL* nextLabel;
            SYMBOL* exitLabel;
            AST_NODE* outerScope;
        } select;
        struct {
            SYMBOL* withSym;
            int64_t isPointer;
        } with;
        struct {
            int64_t savedInScope;
        } scopeBlock;
        struct {
            SYMBOL* namespaceSym;
            int64_t levels;
        } ns;
        struct {
            int64_t savedExternMode;
        } externBlock;
        struct {
            int64_t procKeyword;
            int64_t nestEntered;
            SYMBOL* exitLabel;
        } proc;
    };
};

// Records per chunk of the compound stack (created by the compiler core).
constexpr size_t PARSER_COMPOUND_CHUNK = 128;

// ---- the parser's state ----------------------------------------------------------------------

// The parser's one process-wide state, reset per module by parser_Init.
struct PARSER_CONTEXT {
    NODE_STACK compoundStack;       // open COMPOUND_STMTs, innermost on top (created by the core)
    int64_t compoundKind;           // opening keyword's token of the innermost one; 0 when none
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
    NODE_LIST callArgs;             // pending call-argument records (CALL_ARG)
    int64_t parenDepth;             // depth of parenthesised sub-expressions
    int64_t exprFlags;              // PARSER_EXPR bits
    DTYPE expectedType;             // type the expression is expected to have; DTYPE_INVALID none
    SYMBOL* expectedSubtype;
    int64_t eqAtTopLevel;           // "=" met at parenthesis depth 0 (-1) or inside (0)
};

extern PARSER_CONTEXT parserCtx;

// ---- module phases and the file loop ---------------------------------------------------
// Resets PARSER_CONTEXT (not the compound stack, which the core owns) and
// the position the parser keeps in the lower layers' records: the
// statement counter, the current procedure and the scope depth (CORE_ENV),
// the current scope and the EXTERN mode (SYM_CONTEXT).
void parser_Init();
// Starts / frees the per-module lists (call arguments, LET targets, ...).
void parser_ModuleInit();
void parser_ModuleEnd();
// Parses the current lexer context's input line by line to its end.
void parser_ParseFile();

// ---- expressions ---------------------------------------------------------------------
// The tree of the expression at the current token, or null when none starts
// there (nothing consumed, nothing reported); its tokens are consumed. With
// PARSER_EXPR_PPCOND set it also takes the #if forms (DEFINED, TYPEOF,
// undefined names and bare built-in words as string literals).
AST_NODE* parser_Expression();
// parser_Expression; none: error 9 "Expected expression" and the zero value
// of dtype (null for DTYPE_INVALID).
AST_NODE* parser_ExpressionOrError(DTYPE dtype);
// parser_Expression with array names without index allowed (bare -1) or not.
AST_NODE* parser_ExpressionBareArrays(int64_t bare);
// parser_Expression in which "=" / ">" ends the expression.
AST_NODE* parser_ExpressionNoEquals();
AST_NODE* parser_ExpressionNoGreater();
// The value of an integer constant tree folded to dtype (the tree is freed);
// null: error 9 "Expected expression", not constant: error 11 "Expected
// constant"; both give 0.
int64_t parser_RequireConstant(AST_NODE* tree, DTYPE dtype);
// The same folded to LONGINT, with warning 25 when it does not fit dtype.
int64_t parser_RequireConstInt(AST_NODE* tree, DTYPE dtype);

// ---- names and types -------------------------------------------------------------------
// The chain of symbols named by the possibly qualified name at the current
// token (PARSER_IDOPT options); qualifiers are consumed and the last name
// stays current. base receives the first qualifier (null when unqualified).
// Null when nothing is found.
SYM_CHAIN* parser_Identifier(SYMBOL** base, int64_t options);
// The symbol named at the current token, a namespace prefix (and inside a type
// its members) resolved, its tokens consumed. chain: a lookup already made for
// the current token, or null. Null, with nothing reported, when no symbol has
// that name.
SYMBOL* parser_LookupSymbolName(SYMBOL** parent, SYM_CHAIN* chain);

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

// ---- calls -------------------------------------------------------------------------------
// Parses (unless PARSER_CALLOPT_NOPARSE) and checks the arguments of a call of
// proc (ptrExpr: the pointer of an indirect call, or null), resolves
// overloads and returns the call tree; never null (on errors a call with the
// parameters' zero values). qualifier: the type that named the procedure, or
// null. args: what the caller read already (may be null).
AST_NODE* parser_CallArgs(SYMBOL* qualifier, SYMBOL* proc, AST_NODE* ptrExpr, CALL_ARGLIST* args,
                          int64_t options);

// ---- error recovery and comments ---------------------------------------------------------
// Skips tokens (read with flags) while tracking "(" ")" and "{" "}" nesting:
// stops at stop (-1 none) at nesting 0, at the end of the line and of the
// file, and at ":" or a comment start unless stop is the end of the line;
// with comma also at "," at nesting 0. consume: a reached stop token is
// skipped (the end of the file never is).
void parser_SkipUntil(int64_t stop, bool consume, int64_t flags, bool comma);
// Skips a whole block from its opening keyword to the matching closer (END
// close, or the closer itself when it differs: NEXT, LOOP, WEND); close -1:
// the same as open. The end of the file is not consumed.
void parser_SkipBlock(int64_t open, int64_t close, int64_t flags);
// Skips end-of-line and ":" tokens (each one statement); true at the end of
// the file or when something was skipped.
bool parser_SkipBlankLines(int64_t flags);
// True when the current token starts a comment, which is then consumed up
// to (not including) the end of the line; a "$" after it runs a meta-command.
bool parser_Comment(int64_t flags);

// The operator of a relational token; any other token is error 285 and
// gives AST_OP_EQ.
int64_t parser_RelTokenToOp(int64_t token);

// ---- open blocks -------------------------------------------------------------------------
// True when a statement of one of the mask's kinds may stand in the innermost
// open block (an empty stack allows all); else the error is reported.
bool parser_CheckStmtAllowed(int64_t mask);
// Pushes a block of kind with the allowed mask and makes it the innermost of its kind.
COMPOUND_STMT* parser_CompoundPush(int64_t kind, int64_t allowMask);
// The innermost block when it is of kind, else null (with report: the error).
COMPOUND_STMT* parser_CompoundCheckTop(int64_t kind, bool report);
// Pops the innermost block.
void parser_CompoundPop(COMPOUND_STMT* stmt);

// ---- reserved words ----------------------------------------------------------------------
// Adds the lower-cased word to the inline-assembler keywords / the reserved
// global names; false when it is there already (nothing added).
bool parser_ReserveAsmWord(const char* word);
bool parser_ReserveGlobalName(const char* word);
// True for a reserved global name (compared lower-cased).
bool parser_IsReservedGlobalName(const char* name);
// True for a word (lower case) that stays text in inline assembly.
bool parser_IsAsmKeyword(const char* word);
// Builds the reserved global names at module start; frees both word tables
// at its end (words reserved by #pragma apply to one module).
void parser_AsmTablesInit();
void parser_AsmTablesEnd();
