// The tree layer: typed trees of expressions and statements, their node
// pool and load dispatch, the statement lists of procedure bodies and their
// hand-over to the code generator, and the builders and queries the other
// subsystems call.
#pragma once
#include <cstdint>
#include <string>

#include "ast/ast_op.hpp"
#include "core/mem.hpp"
#include "symbols/dtype.hpp"

struct SYMBOL;
struct SYM_SYMTB;
struct AST_NODE;
struct AST_ASMITEM;
struct IR_VREG;
using SYM_ATTR = int64_t;

enum AST_CLASS : int64_t {
    AST_CLASS_NOP = 0,
    AST_CLASS_LOAD = 1,
    AST_CLASS_ASSIGN = 2,
    AST_CLASS_BOP = 3,
    AST_CLASS_UOP = 4,
    AST_CLASS_CONV = 5,
    AST_CLASS_ADDROF = 6,
    AST_CLASS_BRANCH = 7,
    AST_CLASS_JMPTB = 8,
    AST_CLASS_CALL = 9,
    AST_CLASS_CALLCTOR = 10,
    AST_CLASS_STACK = 11,
    AST_CLASS_MEM = 12,
    AST_CLASS_LOOP = 13,
    AST_CLASS_COMP = 14,
    AST_CLASS_LINK = 15,
    AST_CLASS_CONST = 16,
    AST_CLASS_VAR = 17,
    AST_CLASS_IDX = 18,
    AST_CLASS_FIELD = 19,
    AST_CLASS_DEREF = 20,
    AST_CLASS_LABEL = 21,
    AST_CLASS_ARG = 22,
    AST_CLASS_OFFSET = 23,
    AST_CLASS_DECL = 24,
    AST_CLASS_NIDXARRAY = 25,
    AST_CLASS_IIF = 26,
    AST_CLASS_LIT = 27,
    AST_CLASS_ASM = 28,
    AST_CLASS_DATASTMT = 29,
    AST_CLASS_DBG = 30,
    AST_CLASS_BOUNDCHK = 31,
    AST_CLASS_PTRCHK = 32,
    AST_CLASS_SCOPEBEGIN = 33,
    AST_CLASS_SCOPEEND = 34,
    AST_CLASS_SCOPE_BREAK = 35,
    AST_CLASS_TYPEINI = 36,
    AST_CLASS_TYPEINI_PAD = 37,
    AST_CLASS_TYPEINI_ASSIGN = 38,
    AST_CLASS_TYPEINI_CTORCALL = 39,
    AST_CLASS_TYPEINI_CTORLIST = 40,
    AST_CLASS_TYPEINI_SCOPEINI = 41,
    AST_CLASS_TYPEINI_SCOPEEND = 42,
    AST_CLASS_PROC = 43,
    AST_CLASS_MACRO = 44,
};


enum AST_OPFLAG : int64_t {
    AST_OPFLAG_MEMBER = 0x1,        // overloaded only as a member of a record type
    AST_OPFLAG_COMMUTATIVE = 0x2,
    AST_OPFLAG_NORESULT = 0x4,      // the overload returns nothing
    AST_OPFLAG_RELATIONAL = 0x8,
};

// Option bits of ast_NewBinaryOp, kept in BOP and UOP nodes.
enum AST_BOPOPT : int64_t {
    AST_BOPOPT_ALLOCRES = 0x1,      // the result goes to a fresh register
    AST_BOPOPT_LPTRARITH = 0x2,     // scaled pointer arithmetic on a pointer left operand
    AST_BOPOPT_RPTRARITH = 0x4,     // ... on a pointer right operand
    AST_BOPOPT_NOUDTRETRY = 0x8,    // a record operand is refused instead of converted
    AST_BOPOPT_NEGATE = 0x80,       // a compare-and-branch that jumps when the comparison fails
};

// Option bits of ast_NewConversion.
enum AST_CONVOPT : int64_t {
    AST_CONVOPT_INTSOURCE = 0x1,      // refuse a source whose class is not INTEGER
    AST_CONVOPT_EXPLICIT = 0x2,       // strings convert to numbers through the VAL family
    AST_CONVOPT_PTRERROR = 0x4,       // a refused pointer conversion is error 28, not 20
    AST_CONVOPT_NOCHECK = 0x8,        // no validity check of pointer conversions
    AST_CONVOPT_NOCONSTWARN = 0x10,   // no warning about a discarded CONST qualifier
    AST_CONVOPT_NOFUNCPTRWARN = 0x20, // no warning about procedure-pointer signatures
    AST_CONVOPT_CASTOPT = 0x40,       // the record CAST lookup is an explicit cast's
    AST_CONVOPT_NOUDTCONV = 0x80,     // refuse a derived record to its base record
};

// Option bits of ast_NewAssign.
enum AST_ASSIGNOPT : int64_t {
    AST_ASSIGNOPT_NOCHECK = 0x10,     // no const and pointer checks
    AST_ASSIGNOPT_NOOVERLOAD = 0x20,  // no LET or CAST operator search
    AST_ASSIGNOPT_INIT = 0x40,        // the destination is being constructed
};

// One row of the operator info table, in operator order.
struct AST_OPINFO {
    int64_t cls;            // AST_CLASS that carries the operator
    int64_t flags;          // AST_OPFLAG
    const char* text;       // the keyword it is overloaded by, or a mnemonic; null for none
    int64_t counterpart;    // the self-operator / plain operator pair; 0 for none
};
extern const AST_OPINFO astOpInfo[AST_OP_COUNT];

constexpr int64_t AST_CLASS_COUNT = 45;

// ---- the node record -------------------------------------------------------------

// Truth values of the tree layer's words and results.
constexpr int64_t AST_TRUE = -1;
constexpr int64_t AST_FALSE = 0;

struct AST_COPYBACK;

// The nine class words of each node class, word 1 first (see the class table
// of the node record).
struct AST_BOPWORDS {
    int64_t op;               // AST_OP
    int64_t options;          // AST_BOPOPT
    SYMBOL* label;            // compare-and-branch target, else null
    void* extra;              // the builder's extra operand (a temporaries owner)
};
struct AST_OPWORDS {          // UOP, ADDROF, STACK, MACRO
    int64_t op;
    int64_t options;          // UOP: AST_BOPOPT_ALLOCRES
};
struct AST_CONVWORDS {
    int64_t doConv;           // converts the value (true) or only retypes (false)
    int64_t toSingle;         // narrow to single precision after double to single
    int64_t mismatch;         // type-mismatch mark
};
struct AST_BRANCHWORDS {      // BRANCH and LOOP
    int64_t op;
    int64_t spare;
    SYMBOL* label;
};
struct AST_JMPTBWORDS {
    int64_t* values;          // owned, count entries relative to the bias
    SYMBOL** labels;          // owned, count entries
    int64_t count;
    SYMBOL* defLabel;
    int64_t bias;
    int64_t span;
};
struct AST_CALLWORDS {
    int64_t dropResult;       // the result may be dropped (runtime procedures)
    int64_t argCount;         // arguments attached so far
    SYMBOL* nextParam;        // the next parameter to match
    AST_NODE* lastArg;        // the last ARG of the chain
    AST_COPYBACK* copyBacks;  // newest first
    SYMBOL* resultTemp;       // hidden-result temporary, or null
};
struct AST_MEMWORDS {
    int64_t bytes;
    int64_t op;
};
struct AST_LINKWORDS {
    int64_t side;             // the value: 0 none, 1 left, 2 right
};
struct AST_CONSTWORDS {
    union {
        int64_t i;            // integer classes (read as unsigned for unsigned types)
        uint64_t u;
        double f;             // float classes
    } val;
    int64_t hasSuffix;        // the literal was written with a type suffix
};
struct AST_OFSWORDS {         // VAR, DEREF, OFFSET
    int64_t ofs;
};
struct AST_IDXWORDS {
    int64_t ofs;
    int64_t mult;             // index multiplier, 1 when built
};
struct AST_LABELWORDS {
    int64_t blockEnd;         // a block-ending label
};
struct AST_ARGWORDS {
    int64_t mode;             // mode given at the call: 1 the value itself, else the parameter's
    int64_t udtLen;           // bytes of a record copied by value, else 0
};
struct AST_IIFWORDS {
    SYMBOL* falseLabel;
};
// PROC and SCOPEBEGIN: a block of the statement list.
struct AST_BLOCKWORDS {
    AST_NODE* parent;         // the enclosing block; null for a PROC
    int64_t stmtBegin;        // statement counter when it opened
    int64_t stmtEnd;          // ... when it closed
    SYMBOL* initLabel;        // PROC: start label
    SYMBOL* exitLabel;        // PROC: exit label
    AST_NODE* breakHead;      // PROC: first and last SCOPE_BREAK node
    AST_NODE* breakTail;
    int64_t isModLevel;       // PROC: the implicit module-level procedure
    AST_NODE* declPoint;      // PROC: last statement inserted by ast_AddDeclStatement
};
struct AST_BREAKWORDS {       // SCOPE_BREAK
    AST_NODE* block;          // the current block at the jump
    int64_t scopeDepth;       // the parser's scope depth at the jump
    int64_t line;             // source line of the jump
    int64_t stmt;             // statement counter at the jump
};
struct AST_LOADWORDS {
    int64_t isResult;         // load into a fresh register (a procedure result)
};
struct AST_LITWORDS {
    char* text;               // owned comment text
};
struct AST_ASMWORDS {
    AST_ASMITEM* items;
};
struct AST_DBGWORDS {
    int64_t value;            // line number or scope symbol
    const char* fileName;     // line begin: the source file's name
    int64_t op;
};
struct AST_TYPEINIWORDS {     // TYPEINI
    int64_t ofs;              // current offset
    int64_t bytes;            // sum of the sizes added
    SYMBOL* scope;            // implicit scope or null
    SYMBOL* savedScope;       // the scope it replaced
    SYM_SYMTB* savedSymTb;    // the symbol list new symbols went to before it
};
struct AST_TYPEINIELEMWORDS { // the TYPEINI element classes
    int64_t ofs;
    int64_t bytes;            // size word (CTORLIST: element count)
    int64_t isArray;          // SCOPEINI: an array level
};
struct AST_DATAWORDS {        // DATASTMT head (item count) or item (kind code)
    int64_t value;
};

struct AST_NODE {
    int64_t cls;              // AST_CLASS
    DTYPE dtype;              // DTYPE_INVALID: no type yet
    SYMBOL* subtype;
    SYMBOL* sym;
    int64_t vector;           // lanes merged by the vectoriser, 0 for a scalar
    union {
        int64_t words[9];
        AST_BOPWORDS bop;
        AST_OPWORDS uop;      // UOP, ADDROF, STACK, MACRO
        AST_CONVWORDS conv;
        AST_BRANCHWORDS br;   // BRANCH, LOOP
        AST_JMPTBWORDS jmptb;
        AST_CALLWORDS call;
        AST_MEMWORDS mem;
        AST_LINKWORDS link;
        AST_CONSTWORDS con;
        AST_OFSWORDS var;     // VAR, DEREF, OFFSET
        AST_IDXWORDS idx;
        AST_LABELWORDS lbl;
        AST_ARGWORDS arg;
        AST_IIFWORDS iif;
        AST_BLOCKWORDS block; // PROC, SCOPEBEGIN
        AST_BREAKWORDS brk;
        AST_LOADWORDS load;
        AST_LITWORDS lit;
        AST_ASMWORDS asm_;
        AST_DBGWORDS dbg;
        AST_TYPEINIWORDS tini;
        AST_TYPEINIELEMWORDS telem;
        AST_DATAWORDS data;
    };
    AST_NODE* l;              // left operand
    AST_NODE* r;              // right operand
    AST_NODE* prev;           // statement list (PROC nodes: the procedure list)
    AST_NODE* next;
};

// A post-call copy-back: after the call, tree receives the variable's value.
struct AST_COPYBACK {
    SYMBOL* var;
    AST_NODE* tree;
    AST_COPYBACK* next;
};

// A registered global that needs run-time initialisation or destruction.
struct AST_GLOBINIT {
    SYMBOL* var;
    AST_NODE* init;
    int64_t needsDtor;
};

// Owners of temporaries are compared for identity only: null the enclosing
// statement, AST_TEMPOWNER_DETACHED dropped trees, anything else an owner.
using AST_TEMPOWNER = void*;
inline AST_TEMPOWNER const AST_TEMPOWNER_DETACHED = reinterpret_cast<AST_TEMPOWNER>(intptr_t(-1));

// A registered temporary that needs destruction.
struct AST_TEMPENTRY {
    SYMBOL* sym;
    AST_TEMPOWNER owner;
    int64_t uses;             // VAR nodes that refer to it
};

// The tree layer's one context record, reset per module by ast_Init.
struct AST_CONTEXT {
    NODE_LIST nodes;                  // AST_NODE pool, 8192 per chunk
    uint64_t nodesMade;               // nodes taken from the pool: the optimiser's change test
    AST_NODE* procHead;               // the procedure list (PROC nodes)
    AST_NODE* procTail;
    AST_NODE* proc;                   // the PROC node statements are added to
    NODE_LIST copyBacks;              // AST_COPYBACK entries, 32 per chunk
    NODE_LIST globInits;              // AST_GLOBINIT registry, in registration order
    int64_t globInitCount;            // entries with an initialiser
    int64_t globDtorCount;            // entries that need destruction
    SYMBOL* dataDescType;             // DATA: the descriptor record type
    SYMBOL* dataDescHead;             // DATA: the newest descriptor array
    SYMBOL* dataDescFirst;            // DATA: the first one made
    SYMBOL* dataLastLabel;            // DATA: label of the last DATA statement
    AST_NODE* block;                  // the PROC node or the innermost SCOPEBEGIN
    bool doEmit;                      // load handlers call the backend
    int64_t typeIniCount;             // TYPEINI nodes not yet expanded
    int64_t bitfieldCount;            // bitfield FIELD nodes not yet lowered
    NODE_LIST temps;                  // AST_TEMPENTRY registry
    AST_TEMPOWNER* owners;            // the stack of temporary owners
    int64_t ownerCount;
    int64_t ownerRoom;
    int64_t freshOwner;
    bool flushTemps;                  // each prepared statement is followed by its temporaries' destructors
    NODE_LIST asmItems;               // AST_ASMITEM pool
    int64_t optDepth;                 // while above 0, constant conversions do not warn
    int64_t callStackDepth;           // call loader: bytes pushed by the calls around the current one
    int64_t callLevel;                // call loader: 0 outside any call
    int64_t procEndNesting;           // procedures being ended
};
extern AST_CONTEXT astCtx;

// ---- nodes, load dispatch and generic tree operations ---------------------------------

void ast_Init();
void ast_End();
// A node from the pool with class, type and subtype; everything else cleared.
AST_NODE* ast_NewNode(int64_t cls, DTYPE dtype, SYMBOL* subtype);
// Returns one node to the pool (a VAR of a temporary releases one use).
void ast_DelNode(AST_NODE* node);
// Frees a whole tree (a CALL's copy-backs, both operands, the node).
void ast_DeleteTree(AST_NODE* tree);
AST_NODE* ast_CloneTree(AST_NODE* tree);
// The node that gives a LINK chain its value (null for side 0); any other
// tree is its own value node.
AST_NODE* ast_LinkValueNode(AST_NODE* tree);
int64_t ast_LinkValueClass(AST_NODE* tree);
// Frees the value-giving node of a LINK chain and returns its other
// statements; any other tree is freed and null returned.
AST_NODE* ast_DropLinkValue(AST_NODE* tree);
// True when the tree denotes a memory location.
bool ast_IsAddressable(AST_NODE* tree);
// Evaluate once: *place becomes a dereference of a pointer temporary (a
// VAR of a temporary); the returned assignment fills it.
AST_NODE* ast_SpillAddressToTemp(AST_NODE** place);
AST_NODE* ast_SpillToTemp(AST_NODE** place);
// The logical negation of a comparison operator; others unchanged.
int64_t ast_InvertRelOp(int64_t op);

// Node fields for the other subsystems' readers.
int64_t ast_NodeClass(const AST_NODE* node);      // AST_CLASS; AST_CLASS_NOP for null
DTYPE ast_NodeDataType(const AST_NODE* node);
SYMBOL* ast_NodeSubtype(const AST_NODE* node);
SYMBOL* ast_NodeSymbol(const AST_NODE* node);     // the symbol the node accesses, or null
// The operands: a CALL's right is its first ARG, an ARG's left its argument
// and its right the next ARG; a TYPEINI's left is its first element, and
// elements are chained through their right links.
AST_NODE* ast_NodeLeft(const AST_NODE* node);
AST_NODE* ast_NodeRight(const AST_NODE* node);
// The operator of a node that carries one (BOP, UOP, BRANCH, ADDROF, STACK,
// LOOP, MEM, MACRO, DBG); AST_OP_ASSIGN for an assignment, AST_OP_LABEL for a
// label, AST_OP_CALL for a call; -1 for other nodes.
int64_t ast_NodeOp(const AST_NODE* node);
// The byte count of a block operation (class MEM); -1 for other nodes.
int64_t ast_NodeMemBytes(const AST_NODE* node);
// The operator's text of the info table ("let", "+=", "cast", ...); "" for none.
const char* ast_OpText(int64_t op);

// ---- procedures and statement lists -----------------------------------------------------

void ast_ProcsInit();
void ast_ProcsEnd();
// Prepares the tree and appends it to the current procedure; null (nothing
// linked) when the tree or its preparation is null.
AST_NODE* ast_AddStatement(AST_NODE* tree);
// Prepares the tree and inserts it after the statement (at the very
// beginning when none is given).
AST_NODE* ast_AddStatementAfter(AST_NODE* tree, AST_NODE* after);
// Inserts at the declaration point (after the previous one inserted there),
// without temporary destructors.
void ast_AddDeclStatement(AST_NODE* tree);
// The first statement that is not NOP, LABEL, DECL, LIT, DATASTMT or DBG.
AST_NODE* ast_FirstRealStatement(AST_NODE* proc);
// The statement pipeline: result drop, type initialisers, bitfields,
// optimiser, assignment rewrites, string concatenation, temporary destructors.
AST_NODE* ast_PrepareStatement(AST_NODE* tree);
void ast_ProcBegin(SYMBOL* proc, bool isModLevel);
// True when the body was accepted.
bool ast_ProcEnd(bool programEnd);
// Hands a procedure to the code generator (emit false: walks it without output).
void ast_FlushProc(AST_NODE* proc, bool emit);
void ast_FlushDeferredProcs();
AST_NODE* ast_NewProcNode();
void ast_DeleteProcNode(AST_NODE* proc);
// The procedure whose body is current (null before the module-level one began).
SYMBOL* ast_CurrentProc();
bool ast_DeclareParamVars(SYMBOL* proc);
AST_NODE* ast_AddProfileHook(AST_NODE* stmt);
AST_NODE* ast_AddErrorLocation(AST_NODE* stmt, SYMBOL* proc);
void ast_InitUdtResult(AST_NODE* stmt, SYMBOL* proc);
void ast_AddResultLoad(SYMBOL* proc);
void ast_RegisterGlobalInit(SYMBOL* var, AST_NODE* init, bool needsDtor);
SYMBOL* ast_NewStaticDtorProc(SYMBOL* var);
SYMBOL* ast_NewGlobalInitProc(bool isCtor);
void ast_BuildGlobalInitProcs();
void ast_FlushStaticDtorProcs(SYMBOL* proc);
void ast_BuildGlobalInit(SYMBOL* var, AST_NODE* init);
void ast_BuildVarDestroy(SYMBOL* var);
bool ast_ProcIsEmpty(AST_NODE* proc);

// ---- constants, variables and declarations --------------------------------------------------

AST_NODE* ast_NewIntConst(int64_t value, DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_NewFloatConst(double value, DTYPE dtype);
// value: a stored 64-bit word (the bits of a double for a float type).
AST_NODE* ast_NewTypedConst(const int64_t* value, DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_NewConstOfSymbol(SYMBOL* sym);
AST_NODE* ast_NewStringLiteral(const char* text);
AST_NODE* ast_NewWstringLiteral(const char32_t* text);
// The zero value of a type.
AST_NODE* ast_NewDefaultValue(DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_ConstFoldConvert(DTYPE dtype, SYMBOL* subtype, AST_NODE* node);
// Queries on CONST nodes (none frees the node).
bool ast_IsZeroConst(AST_NODE* node);
bool ast_ConstIsNonNegative(AST_NODE* node);
bool ast_IsBoolConst(AST_NODE* tree);
int64_t ast_ConstGetInt(AST_NODE* node);
double ast_ConstGetFloat(AST_NODE* node);
// Consuming conversions (they free the node).
int64_t ast_ConstToInt(AST_NODE* tree, DTYPE dtype);
std::string ast_ConstToText(AST_NODE* node);
std::u32string ast_ConstToWText(AST_NODE* node);
// dtype DTYPE_INVALID: the symbol's own type (see the VAR builder).
AST_NODE* ast_NewVar(SYMBOL* sym, int64_t ofs, DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_NewDeclaration(SYMBOL* var, bool withInit);
AST_NODE* ast_BuildVarInit(SYMBOL* var);
AST_NODE* ast_BuildVarArrayCtorLoop(SYMBOL* var);

// ---- calls ----------------------------------------------------------------------------------

AST_NODE* ast_NewCall(SYMBOL* proc, AST_NODE* ptrExpr);
AST_NODE* ast_NewCtorCall(AST_NODE* ctorCall, AST_NODE* objVar);
AST_NODE* ast_NewCallWithDefaults(SYMBOL* proc);
AST_NODE* ast_CallAsStatement(AST_NODE* call);
AST_NODE* ast_DerefByrefResult(AST_NODE* tree);
bool ast_IsByrefResultDeref(AST_NODE* tree);
AST_NODE* ast_CallResultToTemp(AST_NODE* call);
AST_NODE* ast_CallResultViaTemp(AST_NODE* call);
// The left operand; the top node is freed.
AST_NODE* ast_RemoveTopNode(AST_NODE* tree);
void ast_CallAddCopyBack(AST_NODE* call, SYMBOL* var, AST_NODE* tree);
void ast_CloneCopyBacks(AST_NODE* src, AST_NODE* copy);
void ast_DeleteCopyBacks(AST_NODE* call);
void ast_CallReplaceSymbol(AST_NODE* call, SYMBOL* from, SYMBOL* to);
void ast_CallRunCopyBacks(AST_NODE* call);

// ---- arguments and parameter passing ----------------------------------------------------------

// dtype DTYPE_INVALID: the expression's own type; mode -1: the parameter's.
// The new ARG node, or null (reported) when the argument does not fit.
AST_NODE* ast_AddArgument(AST_NODE* call, AST_NODE* expr, DTYPE dtype, int64_t mode);
bool ast_ReplaceInstanceArg(AST_NODE* call, AST_NODE* expr, int64_t mode);
bool ast_ArgConvertForParam(AST_NODE* call, SYMBOL* param, AST_NODE* arg);
AST_NODE* ast_ArgDefault(SYMBOL* param);

// ---- scopes ---------------------------------------------------------------------------------

// Null (no scope of its own) above the nesting limit.
AST_NODE* ast_ScopeBegin();
void ast_ScopeEnd(AST_NODE* node);
// A jump that may cross blocks: appends it and records it for the check at
// the end of the procedure.
AST_NODE* ast_NewScopeBreak(SYMBOL* label);
void ast_AddScopeDestructors(SYMBOL* last);
void ast_DeclareScopeVars(SYMBOL* first);
bool ast_CheckScopeBranches(AST_NODE* proc);
SYMBOL* ast_OpenImplicitScope(AST_NODE* owner, SYMBOL** prevScope);
void ast_CloseImplicitScope(SYMBOL* scope, SYMBOL* prevScope);
void ast_CloneScopeVars(SYMBOL* scope, AST_NODE* tree);
void ast_FreeScopeSymbols(SYMBOL* scope);
// Appends a node to a list of first and last node through its prev/next links.
void ast_NodeListAppend(AST_NODE** head, AST_NODE** tail, AST_NODE* node);

// ---- addresses, dereference and indexing --------------------------------------------------------

AST_NODE* ast_NewAddressOf(AST_NODE* tree);
AST_NODE* ast_NewOffset(AST_NODE* tree);
int64_t ast_AccessOffset(AST_NODE* node);
void ast_StripPtrCheck(AST_NODE* deref);
// dtype DTYPE_INVALID: the pointer's type one level down.
AST_NODE* ast_NewDeref(AST_NODE* ptr, DTYPE dtype, SYMBOL* subtype, int64_t ofs);
AST_NODE* ast_NewIndex(AST_NODE* arrayVar, AST_NODE* index);

// ---- constructor and destructor bodies ------------------------------------------------------------

void ast_BuildCtorPrologue(AST_NODE* proc, SYMBOL* ctor);
void ast_BuildDtorEpilogue(SYMBOL* dtor);
AST_NODE* ast_BuildArrayCtorDtorLoop(bool isCtor, SYMBOL* var, SYMBOL* field);
AST_NODE* ast_BuildFieldInit(SYMBOL* instance, SYMBOL* field);
AST_NODE* ast_BuildUnionFieldsClear(SYMBOL* instance, SYMBOL* first, SYMBOL** after);
AST_NODE* ast_BuildFieldArrayRedim(SYMBOL* instance, SYMBOL* field);
AST_NODE* ast_BuildCtorFieldInits(SYMBOL* udt, SYMBOL* ctor);
AST_NODE* ast_BuildBaseCtorCall(SYMBOL* udt, SYMBOL* ctor);
AST_NODE* ast_BuildVptrInit(SYMBOL* udt, SYMBOL* proc);
void ast_BuildFieldDtor(SYMBOL* instance, SYMBOL* field);
void ast_BuildDtorFieldDtors(SYMBOL* udt, SYMBOL* dtor);
void ast_BuildBaseDtorCall(SYMBOL* udt, SYMBOL* dtor);
void ast_BuildDeletingDtorTail(SYMBOL* dtor);

// ---- binary and unary operators, constant folding -----------------------------------------------

// extra: the label of a compare-and-branch, or the temporaries owner of the
// right operand of ANDALSO / ORELSE. Null when the operands do not fit (they
// stay the caller's).
AST_NODE* ast_NewBinaryOp(int64_t op, AST_NODE* left, AST_NODE* right, void* extra, int64_t options);
// left op= right. Null when refused: left stays the caller's, right is taken either way.
AST_NODE* ast_NewSelfOp(int64_t selfOp, AST_NODE* left, AST_NODE* right, void* extra, int64_t options);
AST_NODE* ast_FoldBinaryConsts(int64_t op, DTYPE dtype, SYMBOL* subtype, AST_NODE* left, AST_NODE* right);
AST_NODE* ast_FoldZstrLiteralConcat(AST_NODE* left, AST_NODE* right);
AST_NODE* ast_FoldWstrLiteralConcat(AST_NODE* left, AST_NODE* right);
AST_NODE* ast_FoldZstrLiteralCompare(int64_t op, AST_NODE* left, AST_NODE* right);
AST_NODE* ast_FoldWstrLiteralCompare(int64_t op, AST_NODE* left, AST_NODE* right);
AST_NODE* ast_NewUnaryOp(int64_t op, AST_NODE* operand);
AST_NODE* ast_FoldUnaryConst(int64_t op, DTYPE dtype, SYMBOL* subtype, AST_NODE* operand);

// ---- conversions -------------------------------------------------------------------------------

// Null when refused; *err (cleared on entry) receives the error to report.
AST_NODE* ast_NewConversion(DTYPE dtype, SYMBOL* subtype, AST_NODE* operand, int64_t options, int64_t* err);
AST_NODE* ast_TryOverloadedCast(DTYPE dtype, SYMBOL* subtype, AST_NODE* operand);
bool ast_UdtToStringCast(AST_NODE** place);
bool ast_IsConvertible(DTYPE dtype, SYMBOL* subtype, AST_NODE* tree);
int64_t ast_CheckConversion(DTYPE dtype, SYMBOL* subtype, DTYPE srcType, AST_NODE* src, int64_t options);
int64_t ast_PtrIntConvError(DTYPE dtype, DTYPE srcType, AST_NODE* src, int64_t options);
// 0 when an integer argument may become the pointer type without a warning
// (a constant zero, or a pointer-sized integer); else the warning number.
int64_t ast_PtrIntConvWarning(DTYPE dtype, DTYPE argType, AST_NODE* tree, bool flag);
void ast_UpdateConvRounding(AST_NODE* conv, DTYPE consumer, int64_t singleValue);
AST_NODE* ast_SkipRetypeConv(AST_NODE* tree);
AST_NODE* ast_SkipPlainRetypeConv(AST_NODE* tree);
AST_NODE* ast_RemovePlainRetypeConv(AST_NODE* tree);
AST_NODE* ast_SkipConvs(AST_NODE* tree);
AST_NODE* ast_RemoveConvs(AST_NODE* tree);

// ---- assignment ----------------------------------------------------------------------------------

// dst = src, or null when refused. An overloaded LET or CAST call that refuses an operand
// takes both trees and comes back as a NOP, its error reported.
AST_NODE* ast_NewAssign(AST_NODE* dst, AST_NODE* src, int64_t options);
bool ast_CheckAssign(AST_NODE* dst, AST_NODE* src, bool exactRecords);
bool ast_CheckAssignToType(DTYPE dtype, SYMBOL* subtype, AST_NODE* src, bool exactRecords);
bool ast_ArgMatchesType(DTYPE dtype, SYMBOL* subtype, AST_NODE* expr);
AST_NODE* ast_BuildUdtBlockCopy(AST_NODE* dst, AST_NODE* src, int64_t options);

// ---- memory operations, NEW and DELETE -------------------------------------------------------------

// src: the source block, or the byte-count tree of a MEMCLEAR.
AST_NODE* ast_NewMemOp(int64_t op, AST_NODE* dst, AST_NODE* src, int64_t bytes);
AST_NODE* ast_BuildNew(int64_t op, SYMBOL* ptrVar, AST_NODE* count, AST_NODE* init, DTYPE dtype, SYMBOL* subtype,
                       bool clear, AST_NODE* placement);
AST_NODE* ast_BuildDelete(int64_t op, AST_NODE* ptr);

// ---- type initialisers ------------------------------------------------------------------------------

AST_NODE* ast_TypeIniBegin(DTYPE dtype, SYMBOL* subtype, bool noScope, int64_t ofs);
AST_NODE* ast_TypeIniEnd(AST_NODE* tree, bool noCount);
AST_NODE* ast_TypeIniAddPad(AST_NODE* tree, int64_t bytes);
// dtype DTYPE_INVALID: the field's own type.
AST_NODE* ast_TypeIniAddAssign(AST_NODE* tree, AST_NODE* value, SYMBOL* field, DTYPE dtype, SYMBOL* subtype,
                               bool upcast);
AST_NODE* ast_TypeIniAddCtorCall(AST_NODE* tree, SYMBOL* sym, AST_NODE* call, DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_TypeIniAddCtorList(AST_NODE* tree, SYMBOL* sym, int64_t count, DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_TypeIniScopeBegin(AST_NODE* tree, SYMBOL* sym, bool isArray);
AST_NODE* ast_TypeIniScopeEnd(AST_NODE* tree, SYMBOL* sym);
void ast_TypeIniDropLast(AST_NODE* tree);
void ast_TypeIniAppendFrom(AST_NODE* tree, AST_NODE* other, int64_t n);
void ast_TypeIniReplaceElement(AST_NODE* tree, int64_t n, AST_NODE* value);
AST_NODE* ast_TypeIniFlush(AST_NODE* target, AST_NODE* ini, bool counted, int64_t options);
AST_NODE* ast_TypeIniFlushToSymbol(SYMBOL* sym, AST_NODE* ini, bool counted, int64_t options);
void ast_TypeIniEmitStatic(AST_NODE* ini, SYMBOL* var);
bool ast_TypeIniIsConstant(AST_NODE* ini);
AST_NODE* ast_ExpandTypeInis(AST_NODE* tree);
AST_NODE* ast_TypeIniClone(AST_NODE* tree);
void ast_TypeIniDelete(AST_NODE* tree);
AST_NODE* ast_TypeIniSimplify(AST_NODE* tree);
bool ast_TreeUsesLocal(AST_NODE* tree, SYM_ATTR mask);

// ---- tree optimiser, vectoriser, assignment rewrites -------------------------------------------------

AST_NODE* ast_OptimizeTree(AST_NODE* tree);
bool ast_AddOffsetToTree(AST_NODE* tree, int64_t bytes);
AST_NODE* ast_RemoveSelfAssign(AST_NODE* tree);
AST_NODE* ast_FoldSameOperandCompare(AST_NODE* tree);
void ast_Vectorize(AST_NODE* first);
AST_NODE* ast_OptimizeAssign(AST_NODE* tree);
AST_NODE* ast_OptimizeStrAssign(AST_NODE* assign, AST_NODE* dst, AST_NODE* src);
bool ast_ConcatCanSplit(AST_NODE* dst, AST_NODE* src);
AST_NODE* ast_SplitConcatAssign(AST_NODE* chain, AST_NODE* dst, AST_NODE* concat, bool wide);

// ---- branches, jump tables, loops, checks, IIF --------------------------------------------------------

AST_NODE* ast_NewBranch(int64_t op, SYMBOL* label, AST_NODE* expr);
AST_NODE* ast_NewJumpTable(SYMBOL* selector, const int64_t* values, SYMBOL* const* labels, int64_t count,
                           SYMBOL* defLabel, int64_t bias, int64_t span);
AST_NODE* ast_NewJumpTableNode(SYMBOL* selector, SYMBOL* table, const int64_t* values, SYMBOL* const* labels,
                               int64_t count, SYMBOL* defLabel, int64_t bias, int64_t span);
int64_t ast_JumpTableBaseOffset(int64_t bias, DTYPE dtype);
AST_NODE* ast_NewLoop(SYMBOL* label, AST_NODE* body);
AST_NODE* ast_NewBoundCheck(AST_NODE* index, AST_NODE* lower, AST_NODE* upper);
AST_NODE* ast_NewBoundCheckAt(AST_NODE* index, AST_NODE* lower, AST_NODE* upper, int64_t line,
                              const char* fileName);
AST_NODE* ast_NewNullPtrCheck(AST_NODE* ptr);
// The divisor of an integer \ or MOD, checked against zero at run time
// (a node of the bound check's class); a constant is returned as it is.
AST_NODE* ast_NewDivisorCheck(AST_NODE* divisor);
AST_NODE* ast_NewNullPtrCheckAt(AST_NODE* ptr, int64_t line, const char* fileName);
// With RESUME support: a statement holding checks gets a resume label before
// it and a resume-next label after it, which a failed check passes on.
AST_NODE* ast_AddCheckResumePoints(AST_NODE* tree);
AST_NODE* ast_NewIif(AST_NODE* cond, AST_NODE* trueValue, AST_TEMPOWNER trueOwner, AST_NODE* falseValue,
                     AST_TEMPOWNER falseOwner);
bool ast_IifResultType(DTYPE dtypeA, SYMBOL* subtypeA, DTYPE dtypeB, SYMBOL* subtypeB, DTYPE* dtype,
                       SYMBOL** subtype);

// ---- statement-level and small node classes ------------------------------------------------------------

AST_NODE* ast_NewLabel(SYMBOL* label, bool isBlockEnd);
AST_NODE* ast_NewComment(const char* text);
AST_ASMITEM* ast_AsmAddText(AST_ASMITEM* prev, const char* text);
AST_ASMITEM* ast_AsmAddSymbol(AST_ASMITEM* prev, SYMBOL* sym);
AST_ASMITEM* ast_NewChainCell(AST_ASMITEM* prev, int64_t kind);
AST_NODE* ast_NewAsm(AST_ASMITEM* first);
// The labels an inline-assembly statement's text defines, renamed to
// ".L" + name + "$" + suffix wherever the text names them.
std::string ast_AsmLocalLabels(const std::string& text, const std::string& suffix, char separator = '$');
// Null without debug information. value: the line number (line begin) or
// the scope symbol (scope marks); fileName: the line's source file.
AST_NODE* ast_NewDebugMark(int64_t op, int64_t value, const char* fileName);
AST_NODE* ast_NewNop();
AST_NODE* ast_NewNidxArray(AST_NODE* arrayExpr);
// Joins two trees evaluated in order; side names the value: 0 none, 1 first, 2 second.
AST_NODE* ast_Link(AST_NODE* first, AST_NODE* second, int64_t side);
AST_NODE* ast_NewLoad(AST_NODE* expr, DTYPE dtype, bool isResult);
AST_NODE* ast_NewField(AST_NODE* access, SYMBOL* field);
void ast_UncountBitfields(AST_NODE* tree);
AST_NODE* ast_LowerBitfields(AST_NODE* tree);
AST_NODE* ast_BitMaskConst(int64_t width, DTYPE dtype);
AST_NODE* ast_ShiftedBitMask(int64_t width, int64_t position);
AST_NODE* ast_LowerBitfieldStore(SYMBOL* field, AST_NODE* access, AST_NODE* value);
AST_NODE* ast_LowerBitfieldLoad(SYMBOL* field, AST_NODE* access);
AST_NODE* ast_NewStackOp(int64_t op, AST_NODE* expr);

// ---- tree dump ---------------------------------------------------------------------------------------

std::string ast_ClassName(int64_t cls);
std::string ast_OpName(int64_t op);
std::string ast_DumpSymbolName(const SYMBOL* sym);
std::string ast_DumpTypeText(const AST_NODE* node);
std::string ast_DumpNodeText(const AST_NODE* node);
void ast_DumpPrintAligned(const std::string& text, int64_t column, int64_t alignment, int64_t depth);
void ast_DumpTreeRec(const AST_NODE* node, int64_t column, int64_t alignment, int64_t depth);
void ast_DumpTree(const AST_NODE* tree, int64_t column);
void ast_DumpStatementList(const AST_NODE* first, int64_t column);

// ---- tree-building helpers -----------------------------------------------------------------------------

AST_NODE* ast_BuildVarAssignConst(SYMBOL* var, int64_t value, int64_t options);
AST_NODE* ast_BuildVarAssign(SYMBOL* var, AST_NODE* tree, int64_t options);
// var += n ("-=" when n <= 0); on a pointer n counts elements.
AST_NODE* ast_BuildVarAddConst(SYMBOL* var, int64_t n);
AST_NODE* ast_BuildVarClear(SYMBOL* var);
AST_NODE* ast_BuildVarAddress(SYMBOL* sym);
AST_NODE* ast_BuildDerefOfVar(SYMBOL* var);
AST_NODE* ast_BuildPtrVarDeref(SYMBOL* var);
AST_NODE* ast_BuildOffsetAccess(AST_NODE* base, int64_t ofs, DTYPE dtype, SYMBOL* subtype, SYMBOL* field);
AST_NODE* ast_BuildOffsetAccessEx(AST_NODE* base, AST_NODE* ofsTree, DTYPE dtype, SYMBOL* subtype,
                                  SYMBOL* field);
// The field of a record variable (the whole record when field is null).
AST_NODE* ast_BuildFieldAccess(SYMBOL* var, SYMBOL* field, int64_t extraOfs);
AST_NODE* ast_BuildStrDataPtr(AST_NODE* stringExpr);
AST_NODE* ast_BuildProcResultRef(SYMBOL* proc, SYMBOL* resultVar);
AST_NODE* ast_BuildDerefs(int64_t count, AST_NODE* expr, DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_BuildWstrTempCopy(SYMBOL* ptrVar, AST_NODE* value, int64_t options);
AST_NODE* ast_NullInstanceOf(SYMBOL* udt);
// The counted loops: each appends to the chain and returns the chain.
AST_NODE* ast_BuildCountedLoopBegin(AST_NODE* chain, SYMBOL* counter, SYMBOL* loopLabel, SYMBOL* exitLabel,
                                    AST_NODE* countExpr, bool labelFlag);
AST_NODE* ast_BuildCountedLoopEnd(AST_NODE* chain, SYMBOL* counter, SYMBOL* loopLabel, SYMBOL* exitLabel,
                                  bool labelFlag);
AST_NODE* ast_BuildCounterInit(AST_NODE* chain, SYMBOL* counter, SYMBOL* loopLabel, int64_t start,
                               bool labelFlag);
AST_NODE* ast_BuildCounterLoopEnd(AST_NODE* chain, SYMBOL* counter, SYMBOL* loopLabel, AST_NODE* endExpr);
AST_NODE* ast_BuildVirtualProcPtr(SYMBOL* method, AST_NODE* instance);
// The call of proc on its arguments, which it takes, refused or not (null then).
AST_NODE* ast_BuildCtorCall(SYMBOL* proc, AST_NODE* first, AST_NODE* second = nullptr, AST_NODE* third = nullptr);
// The call of a user-defined operator on its operands (r null for a unary one). A refused
// operand is reported, and the operands are taken all the same: a stand-in (the result type's
// default value, a NOP for a self-operator) comes back in place of the call, never null.
AST_NODE* ast_BuildOperatorCall(SYMBOL* proc, AST_NODE* l, AST_NODE* r, bool selfOp);
AST_NODE* ast_BuildDefCtorCall(SYMBOL* udt, AST_NODE* instance);
AST_NODE* ast_BuildDtorCall(SYMBOL* udt, AST_NODE* instance, bool noVirtual);
AST_NODE* ast_CallSetInstance(AST_NODE* call, AST_NODE* instance);
AST_NODE* ast_BuildCtorCallFromValue(SYMBOL* udt, AST_NODE* value, int64_t argMode, bool* isCtor);
AST_NODE* ast_BuildCtorFromValue(SYMBOL* tempVar, AST_NODE* value, int64_t argMode, bool* isCtor);
AST_NODE* ast_UnwrapCallCtor(AST_NODE* callctor);
AST_NODE* ast_BuildValueDtor(AST_NODE* tree);
AST_NODE* ast_BuildVarDtorCall(SYMBOL* var, bool checkAccess);
AST_NODE* ast_BuildTypeIniOfSymbol(SYMBOL* var);
// The type initialiser of an array descriptor; null for EXTERN and COMMON arrays.
AST_NODE* ast_BuildArrayDescIni(SYMBOL* desc, SYMBOL* array, AST_NODE* dataExpr);
// keyword: the token of LBOUND or UBOUND.
AST_NODE* ast_BuildArrayBoundQuery(AST_NODE* arrayExpr, AST_NODE* dimExpr, int64_t keyword);
AST_NODE* ast_ConstArrayBound(AST_NODE* arrayExpr, AST_NODE* dimExpr, bool isLower);

// ---- tree utilities and conditional branches --------------------------------------------------------------

bool ast_TreesEqual(AST_NODE* a, AST_NODE* b);
bool ast_TreesEquivalent(AST_NODE* a, AST_NODE* b);
bool ast_TreeHasCall(AST_NODE* tree);
// True when the tree is a call, a non-static local variable, or an index or
// field of one.
bool ast_TreeHasSideEffects(AST_NODE* tree);
bool ast_TreeUsesSymbol(SYMBOL* sym, AST_NODE* tree);
bool ast_TreeRefsLocal(AST_NODE* tree);
bool ast_IsConstLike(AST_NODE* node);
SYMBOL* ast_LiteralSymbolOf(AST_NODE* node);
bool ast_IsRelationalBop(AST_NODE* node);
bool ast_IsPtrCompatible(DTYPE dtype, SYMBOL* subtype, int64_t mode, AST_NODE* tree);
int64_t ast_GetStrLength(AST_NODE* tree, bool* isDeclared);
// Sets the type through the tree; type 0 leaves a call's result unused.
void ast_SetTreeType(AST_NODE* tree, DTYPE dtype, SYMBOL* subtype);
void ast_ReplaceSymbol(AST_NODE* tree, SYMBOL* from, SYMBOL* to);
void ast_ReplaceFwdRefType(AST_NODE* tree, SYMBOL* fwdRef, DTYPE dtype, SYMBOL* subtype);
AST_NODE* ast_LowerStringConcat(AST_NODE* tree);
void ast_ConstFitsType(DTYPE dtype, AST_NODE* constTree);
// jumpIfTrue: jump when the expression is true (else when false); keepTemps
// false: pending temporaries are destroyed before the jump. Null when the
// expression cannot be a condition.
AST_NODE* ast_BuildCondBranch(AST_NODE* expr, SYMBOL* label, bool jumpIfTrue, bool keepTemps);

// ---- variable-argument operations ----------------------------------------------------------------------------

AST_NODE* ast_NewVaMacro(int64_t op, AST_NODE* left, AST_NODE* right, DTYPE dtype, SYMBOL* subtype);

// ---- temporaries registry -------------------------------------------------------------------------------------

void ast_TempRegistryInit();
void ast_TempRegistryEnd();
bool ast_TempNeedsDtor(SYMBOL* sym);
void ast_TempRegister(SYMBOL* sym);
void ast_TempAddRef(SYMBOL* sym);
void ast_TempRelease(SYMBOL* sym);
void ast_TempForget(SYMBOL* sym);
// A null owner is replaced by a fresh one; keep what ast_TempOwnerPop returns.
void ast_TempOwnerPush(AST_TEMPOWNER owner);
AST_TEMPOWNER ast_TempOwnerPop();
void ast_TempOwnerEnd(AST_TEMPOWNER owner);
void ast_TempsDetachOwner(AST_TEMPOWNER owner);
void ast_TempReplaceOwner(AST_TEMPOWNER from, AST_TEMPOWNER to);
AST_NODE* ast_BuildTempDtors(AST_TEMPOWNER owner);
bool ast_IsPlainLocalVar(SYMBOL* sym);

// ---- GOSUB and RETURN trees --------------------------------------------------------------------------------------

void ast_GosubInitContext(SYMBOL* proc);
void ast_BuildGosub(SYMBOL* proc, SYMBOL* label);
void ast_BuildOnGosub(SYMBOL* proc, AST_NODE* jump, SYMBOL* after);
bool ast_BuildGosubReturn(SYMBOL* proc, SYMBOL* label);
void ast_GosubProcExit(SYMBOL* proc);

// ---- DATA and RESTORE trees ----------------------------------------------------------------------------------------

void ast_DataInit();
AST_NODE* ast_NewDataStmt();
AST_NODE* ast_AddDataItem(AST_NODE* stmt, AST_NODE* expr);
void ast_NewDataStatement(AST_NODE* stmt);
SYMBOL* ast_GetDataDescSymbol(SYMBOL* label, int64_t count);
// The runtime's DATA-descriptor record type (null until known).
SYMBOL* ast_GetDataDescType();
// The descriptor of the module's first DATA statement; null when it has none.
SYMBOL* ast_GetFirstDataDesc();
