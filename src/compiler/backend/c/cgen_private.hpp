// The C backend's own record, its output sections and line writer, and the
// routines its files share: type names, declarations, records, expression
// trees, literals and statements.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ast/ir.hpp"
#include "backend/c/cgen.hpp"
#include "symbols/dtype.hpp"

struct SYMBOL;

// ---- context ------------------------------------------------------------------------

// One output section: the lines gathered so far (each ending in "\r\n").
// A section that is opened is empty: its next line replaces the text.
struct CGEN_SECTION {
    std::string text;
    bool empty = true;
    int64_t indent = 0;
    bool declares = false;  // a declaration stands in it: a block keeps its braces
};

enum CGEN_FLAG : int64_t {
    CGEN_FLAG_F2I = 0x1,
    CGEN_FLAG_F2L = 0x2,
    CGEN_FLAG_F2UL = 0x4,
    CGEN_FLAG_D2I = 0x8,
    CGEN_FLAG_D2L = 0x10,
    CGEN_FLAG_D2UL = 0x20,
    CGEN_FLAG_STATICASSERT = 0x40,
    // signed integer division and MOD routines that do not trap on the
    // most negative value divided by -1
    CGEN_FLAG_SDIV32 = 0x80,
    CGEN_FLAG_SDIV64 = 0x100,
    CGEN_FLAG_SMOD32 = 0x200,
    CGEN_FLAG_SMOD64 = 0x400,
    // the head turns off gcc's array-bounds warnings (elements of arrays
    // are addressed through their array)
    CGEN_FLAG_ARRAYBOUNDS = 0x800,
    // inline short paths of string built-ins, in front of their runtime call
    CGEN_FLAG_STRASC = 0x1000,
    CGEN_FLAG_STRINSTRLIT = 0x2000,
    CGEN_FLAG_STRMIDTO = 0x4000,
    CGEN_FLAG_STRLEFTTO = 0x8000,
    CGEN_FLAG_STRRIGHTTO = 0x10000,
};

// Symbol state bits this backend sets on the module's symbols.
enum : int64_t {
    CGEN_STATE_FWDDECLARED = 0x2,        // records: the forward declaration is written
    CGEN_STATE_EMITTED = 0x4000000,      // the definition is written
    CGEN_STATE_INPROGRESS = 0x8000000,   // the record's body is being written
};

enum CGEN_EXPRKIND : int64_t {
    CGEN_EXPR_TEXT = 0,
    CGEN_EXPR_IMM = 1,
    CGEN_EXPR_SYM = 2,
    CGEN_EXPR_CAST = 3,
    CGEN_EXPR_UOP = 4,
    CGEN_EXPR_BOP = 5,
    CGEN_EXPR_BUILTIN = 6,
};

enum : int64_t {
    CGEN_EXPRFLAG_VOLATILECAST = 0x1,   // written only when the variable turns out volatile
};

// One node of an expression tree. TEXT nodes own their text.
struct CGEN_EXPR {
    int64_t kind;
    DTYPE dtype;
    SYMBOL* subtype;
    int64_t flags;       // CAST: CGEN_EXPRFLAG_VOLATILECAST
    CGEN_EXPR* left;
    CGEN_EXPR* right;
    union {
        char* text;      // TEXT
        int64_t ival;    // IMM (a double's bits when the type is a float type)
        SYMBOL* sym;     // SYM
        int64_t op;      // CAST, UOP, BOP, BUILTIN: AST_OP
    };
};

struct CGEN_REGBINDING {
    int64_t reg;
    CGEN_EXPR* expr;
};

// The C layout of a record as this backend wrote it.
struct CGEN_UDTLAYOUT {
    int64_t size;
    int64_t align;
};

// One brace level of a static initialiser: the symbol that opened it (the
// variable, a record field or an array), the last field it received a value
// for, and the anonymous unions and structs whose braces are open in it.
struct CGEN_INITLEVEL {
    SYMBOL* opener = nullptr;
    SYMBOL* last = nullptr;
    std::vector<SYMBOL*> open;
};

// What the parser noted about a procedure while it read the body.
struct CGEN_PROCINFO {
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    std::string file;
};

// The call whose result the last line declares ("T vr$N = call;"). The
// line after it takes the call in place of the name when it names the
// result once and nothing else in it could be changed by the call: the
// order of evaluation stays the same.
struct CGEN_LASTCALL {
    int64_t reg = -1;        // -1: none
    int64_t section = -1;
    size_t lineStart = 0;    // where its line begins
    size_t end = 0;
    std::string call;
    std::string lineMark;    // its "#line" line, empty without one: the next line's must match
    int64_t takes = 0;       // fetches of the register since
    bool unstable = false;   // an operand the call could change was fetched since
    // locals read beside it since: the call can change them only through
    // their address, which the procedure's end tells
    std::vector<const SYMBOL*> locals;
};

// A conditional jump of the open procedure (CGEN_MARK_BRANCH): its label,
// the section it stands in, whether its condition is written negated, and
// whether it became an if block.
struct CGEN_BRANCH {
    const SYMBOL* label = nullptr;
    int64_t section = -1;
    bool negated = false;
    bool block = false;
};

// A label of the open procedure that a jump back may make the head of a
// do-while loop (CGEN_MARK_LOOP): the section it stands in, the number of
// conditional jumps written before it, and whether it became one.
struct CGEN_LOOPHEAD {
    const SYMBOL* label = nullptr;
    int64_t section = -1;
    size_t firstBranch = 0;
    bool loop = false;
};

// A call moved into a later line: its result may turn out to be used again,
// or a local read beside it to have its address taken.
struct CGEN_MOVEDCALL {
    bool usedAgain = false;
    std::vector<const SYMBOL*> locals;
};

struct CGEN_CONTEXT {
    std::vector<CGEN_SECTION> sections;
    int64_t current = -1;
    int64_t lineNum = 0;
    std::string lineFile;          // backslashes doubled
    int64_t flags = 0;             // CGEN_FLAG
    std::string init;              // static initialiser text
    int64_t initDepth = 0;
    std::vector<CGEN_INITLEVEL> initLevels;  // the open brace levels, outermost first
    std::string ctinfo;            // compile-time information line
    bool ctinfoSeparator = false;  // a text was added: the next one follows a NUL
    std::string exports;           // export lines
    NODE_LIST exprPool{};
    std::string work;              // expression text buffer
    std::vector<CGEN_REGBINDING> regMap;
    int64_t declPass = 0;
    bool created = false;
    std::unordered_map<const SYMBOL*, CGEN_UDTLAYOUT> udtLayouts;
    std::unordered_map<const SYMBOL*, CGEN_PROCINFO> procInfo;
    SYMBOL* currentProc = nullptr;
    bool procCallsSetjmp = false;
    // the statements written now can never run: they follow a jump and no
    // label has come since
    bool unreachable = false;
    // the labels of the open procedure in the order they stand, and those
    // that a jump, a jump table or an address names
    std::vector<const SYMBOL*> procLabels;
    std::unordered_map<const SYMBOL*, int64_t> labelsUsed;
    // the last jump written: its label and where its line stands, so that a
    // jump to the label right after it is taken back
    const SYMBOL* lastJump = nullptr;
    int64_t lastJumpSection = -1;
    size_t lastJumpStart = 0;
    size_t lastJumpEnd = 0;
    // the local declared last, with the section and the length its text
    // had right after it: a clear that follows at once becomes its initialiser
    const SYMBOL* lastDecl = nullptr;
    int64_t lastDeclSection = -1;
    size_t lastDeclEnd = 0;
    // procedures whose definitions are written, and those named before
    // theirs or outside a body: only these and procedures defined elsewhere
    // get a prototype
    std::unordered_set<const SYMBOL*> procsDefined;
    std::unordered_set<const SYMBOL*> procsNamedEarly;
    CGEN_LASTCALL lastCall;
    // the calls of the open procedure moved into a later line, by register,
    // and the locals whose address its text takes
    std::unordered_map<int64_t, CGEN_MOVEDCALL> movedCalls;
    std::unordered_set<const SYMBOL*> addressedLocals;
    // the conditional jumps of the open procedure, and those forward jumps
    // (their numbers, in the order written) that may still become if blocks
    std::vector<CGEN_BRANCH> branches;
    std::vector<int64_t> openBranches;
    // the labels of the open procedure that may head a loop, and those of
    // them (their numbers, in order) that a jump back may still close
    std::vector<CGEN_LOOPHEAD> loopHeads;
    std::vector<int64_t> openLoopHeads;
    bool fetchingPlace = false;    // a place, not a value, is being fetched (cgen_VregToPlace)
    int64_t asmStatements = 0;     // asm statements written outside functions
    const char* typeNames[DTYPE_BASE_COUNT] = {};
};

extern CGEN_CONTEXT cgenCtx;

// ---- sections and lines (cgen_section.cpp) -------------------------------------------

void cgen_OpenSection();
void cgen_CloseSection();
// Closes a block's section without its opening brace (the first line).
void cgen_CloseSectionUnbraced();
// Makes section n current without opening it; returns the index that was current.
int64_t cgen_SwitchSection(int64_t n);
void cgen_RestoreSection(int64_t i);
void cgen_Indent();
void cgen_Outdent();
// True while a procedure section (or a block scope inside one) is open.
bool cgen_InProc();
void cgen_AppendLine(const std::string& text);
// One line of C, preceded by a "#line" line (with debug information) unless noLineInfo.
void cgen_WriteLine(const std::string& text, bool noLineInfo);
void cgen_SetLineFile(const std::string& name);
// The "#line" line that cgen_WriteLine writes before a line now, or "".
std::string cgen_LineMark(bool noLineInfo);
// Forgets every section (between modules).
void cgen_ResetSections();

// ---- type names and declarations (cgen_decl.cpp) -------------------------------------

void cgen_InitTypeNames();
// Declaration flags of cgen_DeclareSymbol.
enum : int64_t {
    CGEN_DECL_DEFINITION = 0,
    CGEN_DECL_PROTOTYPE = 1,
    CGEN_DECL_POINTER = 2,
    CGEN_DECL_PROCPTRTYPE = 3,
};
std::string cgen_DeclareSymbol(SYMBOL* proc, int64_t flags);
void cgen_CtorDtorAttr(std::string& text, SYMBOL* proc, bool head);
std::string cgen_AsmName(SYMBOL* sym, bool withUnderscore);
bool cgen_NeedsPrototype(SYMBOL* proc);
std::string cgen_ArraySuffix(SYMBOL* sym);
void cgen_DeclareVariable(bool isExtern, SYMBOL* var, const std::string* init);
void cgen_EmitVarDecl(SYMBOL* var);
void cgen_EmitModuleVar(SYMBOL* var);
void cgen_ModuleVarCallback(SYMBOL* var);
void cgen_EmitModuleVarDef(SYMBOL* var);
void cgen_EmitPrototype(SYMBOL* proc);
// A procedure's name is written into the C text.
void cgen_NoteProcName(const SYMBOL* proc);
void cgen_EmitFloatToIntHelper(const char* name, DTYPE result, DTYPE source);
// The definitions of the signed division and MOD routines whose flag bits are set.
void cgen_EmitDivisionHelpers(int64_t flags);
// The name a call of the runtime procedure called name goes to: an inline
// routine of the module whose flag is then set, or name itself.
std::string cgen_CalleeName(const std::string& name);
// The definitions of the string routines whose flag bits are set.
void cgen_EmitStringHelpers(int64_t flags);
void cgen_ExportDirective(SYMBOL* proc);
// Locals of a procedure that calls setjmp (GOSUB does) must keep their
// values across the longjmp back: they are declared volatile. Whether a
// procedure does is known only at its end, so its text carries marks that
// cgen_FinishMarks resolves: CGEN_MARK_VOLATILE where " volatile"
// may stand (after a declaration's type), and the cast that turns such a variable's address back into
// its plain pointer type between CGEN_MARK_CASTOPEN and CGEN_MARK_CASTCLOSE.
// Whether a label is used is known at the end too: its line begins with
// CGEN_MARK_LABEL, its number in cgenCtx.procLabels and CGEN_MARK_LABELEND.
constexpr char CGEN_MARK_VOLATILE = '\x01';
constexpr char CGEN_MARK_CASTOPEN = '\x02';
constexpr char CGEN_MARK_CASTCLOSE = '\x03';
constexpr char CGEN_MARK_LABEL = '\x04';
constexpr char CGEN_MARK_LABELEND = '\x05';
// A call moved into the line that uses its result (see CGEN_LASTCALL) may
// turn out to be used again later: its own line then stays and the moved
// text gives way to the name. The line declaring the result begins (after
// its indent) with CGEN_MARK_CALLLINE, the register's number and
// CGEN_MARK_LABELEND; the moved text stands between CGEN_MARK_CALLOPEN and
// CGEN_MARK_CALLCLOSE, each followed by the number and CGEN_MARK_LABELEND.
constexpr char CGEN_MARK_CALLLINE = '\x06';
constexpr char CGEN_MARK_CALLOPEN = '\x07';
constexpr char CGEN_MARK_CALLCLOSE = '\x08';
// At -O 0 a conditional jump forward over lines that declare nothing, to a
// label in the same block, becomes an if block with the opposite condition
// (gcc makes a block of its own for each jump's goto): the line begins
// (after its indent) with CGEN_MARK_BRANCH, its number in
// cgenCtx.branches and CGEN_MARK_LABELEND, and CGEN_MARK_BRANCHMID
// stands after the condition.
constexpr char CGEN_MARK_BRANCH = '\x0e';
constexpr char CGEN_MARK_BRANCHMID = '\x0f';
// At -O 0 a conditional jump back to a label in the same block, over lines
// that declare nothing, is the end of a do-while loop that begins after the
// label: a line of its own after each label holds CGEN_MARK_LOOP, the
// number in cgenCtx.loopHeads and CGEN_MARK_LABELEND, and becomes "do {"
// or goes.
constexpr char CGEN_MARK_LOOP = '\x10';
// True for a non-static local variable or parameter of the open procedure.
bool cgen_VarMayBeVolatile(const SYMBOL* var);
// Resolves the marks of a procedure's text: volatile where it calls setjmp,
// the lines of labels nothing uses left out, moved calls in their place.
void cgen_FinishMarks(std::string& text, bool isVolatile);
// A label that a written jump, jump table or address names.
void cgen_NoteLabelUse(const SYMBOL* label);
// A declaration is written into the current section.
void cgen_NoteDeclaration();
// The line of a conditional jump to label: "if( " cond ") { goto label; }",
// with its marks, or the end of the do-while loop that label heads; cond
// is written negated when negated is true. Notes the label's use.
std::string cgen_BranchLine(const std::string& cond, bool negated, SYMBOL* label);
// The jumps that may become if blocks, and the labels that may head loops,
// that stand in section index or deeper are left as they are (the section
// is closed).
void cgen_DropOpenBranches(int64_t section);
// Before label is placed: the open jumps to it in the current section
// become if blocks, closed here.
void cgen_CloseBranchBlocks(const SYMBOL* label);
// After label's line: the line that may begin the loop it heads.
void cgen_NoteLoopHead(const SYMBOL* label);
// Writes a statement line, unless it can never run.
void cgen_WriteStatement(const std::string& text);
// Gives the local declared by the last line written its initial value;
// false when a line has been written since.
bool cgen_InitLastDecl(const std::string& value);

// ---- records (cgen_udt.cpp) -------------------------------------------------------------

// Writes the definition of a record, enum or procedure-pointer type once,
// before its first use; viaPointer: the type is reached through a pointer
// (a record being written then gets its forward declaration).
void cgen_EmitUdt(SYMBOL* sym, bool viaPointer);
std::string cgen_StructKeyword(const SYMBOL* sym);
std::string cgen_StructTag(SYMBOL* sym);
std::string cgen_StructName(SYMBOL* sym);
void cgen_StaticAssert(const std::string& expr);
// The anonymous unions and structs a field lies in, outermost first.
std::vector<SYMBOL*> cgen_AnonChain(SYMBOL* field);
// The C layout of a type as a field: size and alignment in bytes.
CGEN_UDTLAYOUT cgen_FieldTypeLayout(DTYPE dtype, SYMBOL* subtype);

// ---- expressions (cgen_expr.cpp) ----------------------------------------------------------

std::string cgen_TypeName(DTYPE dtype, SYMBOL* subtype);
CGEN_EXPR* cgen_NewExpr(int64_t kind, DTYPE dtype, SYMBOL* subtype);
CGEN_EXPR* cgen_TextExpr(DTYPE dtype, SYMBOL* subtype, const std::string& text);
CGEN_EXPR* cgen_IntExpr(int64_t value, DTYPE dtype);
CGEN_EXPR* cgen_FloatExpr(double value, DTYPE dtype);
CGEN_EXPR* cgen_SymbolExpr(SYMBOL* sym);
CGEN_EXPR* cgen_AddressExpr(SYMBOL* sym, int64_t offset);
// ADDROF of a node (a volatile variable's address is cast back to its plain pointer type).
CGEN_EXPR* cgen_AddressOfExpr(CGEN_EXPR* node);
CGEN_EXPR* cgen_CastExpr(DTYPE dtype, SYMBOL* subtype, CGEN_EXPR* node);
CGEN_EXPR* cgen_UnaryExpr(int64_t op, CGEN_EXPR* node);
CGEN_EXPR* cgen_BinaryExpr(int64_t op, CGEN_EXPR* left, CGEN_EXPR* right);
CGEN_EXPR* cgen_BuiltinExpr(int64_t op, DTYPE dtype, SYMBOL* subtype, CGEN_EXPR* left, CGEN_EXPR* right);
CGEN_EXPR* cgen_VregToExpr(IR_VREG* v, bool noCast);
DTYPE cgen_ResultType(int64_t op, DTYPE left, DTYPE right);
bool cgen_SymIsArray(const SYMBOL* sym);
void cgen_BindRegister(int64_t reg, CGEN_EXPR* expr);
CGEN_EXPR* cgen_TakeRegister(int64_t reg);
void cgen_FreeRegisters();
void cgen_AssignExpr(IR_VREG* dst, CGEN_EXPR* expr, bool materialise);
void cgen_ExprToText(CGEN_EXPR* node, bool parens);
// The tree of a place: an assignment's destination, or an operand whose
// address is taken. It is not noted as a read for the last call.
CGEN_EXPR* cgen_VregToPlace(IR_VREG* v);
// Notes an operand that could be changed by the last call (see CGEN_LASTCALL).
void cgen_NoteOperand(const CGEN_EXPR* e);
// False when the value of a tree could be changed by a call: it reads a
// variable or memory, or holds text that may.
bool cgen_ExprIsStable(const CGEN_EXPR* node);
// The line just written declares the result of a call in register reg.
void cgen_NoteCallLine(int64_t reg);
// Moves the last call into text, a line about to be written (see
// CGEN_LASTCALL), its own line marked; forgets the last call.
void cgen_InlineLastCall(std::string& text, const std::string& lineMark);
std::string cgen_ExprString(CGEN_EXPR* node, bool parens);
void cgen_SymbolText(std::string& text, SYMBOL* sym);
const char* cgen_BinaryOpText(int64_t op);
const char* cgen_UnaryOpText(int64_t op, DTYPE dtype, bool& isFunction);
void cgen_FreeExprNode(CGEN_EXPR* node);
void cgen_FreeExpr(CGEN_EXPR* node);
void cgen_InitExprPool();
void cgen_EndExprPool();

// ---- literals (cgen_lit.cpp) -----------------------------------------------------------------

std::string cgen_IntLiteral(DTYPE dtype, int64_t value);
std::string cgen_FloatLiteral(DTYPE dtype, double value);
// length counts the terminator; the literal holds the length - 1 bytes or units before it.
void cgen_ZStringLiteral(std::string& s, const char* bytes, int64_t length);
void cgen_WStringLiteral(std::string& s, const char32_t* units, int64_t length);

// ---- the operations of the table ---------------------------------------------------------------

int64_t cgen_Init();
void cgen_End();
bool cgen_BeginModule();
void cgen_EndModule();
int64_t cgen_QueryOption(int64_t option);
bool cgen_QueryOpSupport(int64_t op, DTYPE dtype);
// procedures, scopes, inline assembly (cgen_proc.cpp)
void cgen_BeginFrame(SYMBOL* proc);
void cgen_EndFrame(SYMBOL* proc);
void cgen_FrameScopeBegin(SYMBOL* scope);
void cgen_FrameScopeEnd(SYMBOL* scope);
void cgen_FrameStatics(SYMBOL* first);
void cgen_OpenProc(SYMBOL* proc, SYMBOL* startLabel);
void cgen_CloseProc(SYMBOL* proc, SYMBOL* startLabel, SYMBOL* exitLabel);
void cgen_ScopeBegin(SYMBOL* scope);
void cgen_ScopeEnd(SYMBOL* scope);
// ASM blocks (cgen_asm.cpp): one gcc asm statement per item list.
void cgen_InlineAsm(AST_ASMITEM* items);
// The assembler text with each label it defines (a name followed by ":" at the
// start of an assembler statement, not exported by .globl and the like)
// renamed, wherever the text names it, to ".L" + name + "$" + suffix.
std::string cgen_AsmLocalLabels(const std::string& text, const std::string& suffix);
// statements (cgen_stmt.cpp)
bool cgen_IsStaticWithDtor(const SYMBOL* var);
void cgen_Convert(IR_VREG* d, IR_VREG* s);
void cgen_Label(SYMBOL* label);
void cgen_Comment(const char* text);
void cgen_BinaryOp(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* d, SYMBOL* label, int64_t flags);
void cgen_UnaryOp(int64_t op, IR_VREG* a, IR_VREG* d);
void cgen_Assign(IR_VREG* d, IR_VREG* s);
void cgen_SpillAll();
void cgen_Load(IR_VREG* v);
void cgen_LoadResult(IR_VREG* v, IR_VREG* d);
void cgen_AddrOp(int64_t op, IR_VREG* a, IR_VREG* d);
void cgen_Call(SYMBOL* proc, int64_t bytesToPop, IR_VREG* result, int64_t level);
void cgen_CallPtr(SYMBOL* proc, IR_VREG* ptr, IR_VREG* result, int64_t bytesToPop, int64_t level);
void cgen_JumpPtr(IR_VREG* a);
void cgen_Branch(int64_t op, SYMBOL* label);
void cgen_JumpTable(IR_VREG* v, SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count,
                    SYMBOL* defLabel, int64_t bias, int64_t span);
void cgen_MemOp(int64_t op, IR_VREG* d, IR_VREG* s, int64_t bytes);
void cgen_VaOp(int64_t op, IR_VREG* a, IR_VREG* b, IR_VREG* d);
void cgen_DeclareLocal(SYMBOL* sym);
void cgen_DebugOp(int64_t op, SYMBOL* proc, int64_t value, const char* file);
// static initialisers and compile-time information (cgen_init.cpp)
void cgen_InitBegin(SYMBOL* var);
void cgen_InitEnd(SYMBOL* var);
void cgen_InitInt(SYMBOL* elem, int64_t value);
void cgen_InitFloat(SYMBOL* elem, double value);
void cgen_InitAddress(SYMBOL* elem, SYMBOL* target, int64_t offset);
void cgen_InitZString(int64_t room, const char* literal, int64_t length);
void cgen_InitWString(int64_t room, const char32_t* literal, int64_t length);
void cgen_InitPad(int64_t bytes);
void cgen_InitGroupOpen(SYMBOL* elem, int64_t offset);
void cgen_InitGroupClose();
void cgen_CtInfoBegin();
void cgen_CtInfoText(const char* text);
void cgen_CtInfoEnd();
