// Procedures and parameters, conversion ranking and type compatibility,
// overload and operator resolution, and procedure signature texts.
#pragma once
#include <cstdint>
#include <string>

#include "symbols/symbols.hpp"

struct AST_NODE;

// ---- records -------------------------------------------------------------------------

// Options of sym_AddProc and sym_AddProcCore (on the named path every bit is
// also handed to sym_NewSymbol, so SYM_NEWOPT_NOCHECK applies there).
enum : int64_t {
    SYM_ADDPROC_KEEPCASE = 0x1,   // store the name as written
    SYM_ADDPROC_DEFINED = 0x4,    // the declaration comes with a body
    SYM_ADDPROC_RTL = 0x10,       // declared from the runtime-library tables
};

// Floating-point return mode of a procedure (OPTION clause after the result).
enum : int64_t {
    SYM_FPRETMODE_FPU = 0,
    SYM_FPRETMODE_SSE = 1,
    SYM_FPRETMODE_DEFAULT = 2,
};

// How a function's result was set in its body.
enum : int64_t {
    SYM_RESULTSTYLE_RETURN = 0x1,     // by RETURN
    SYM_RESULTSTYLE_ASSIGN = 0x2,     // by assignment to the result or EXIT
};
enum : int64_t {
    SYM_GOSUBFLAG_HASCTX = 0x4,       // the procedure has a GOSUB context
};

// The extension record of a procedure, zero-filled on creation.
struct SYM_PROCEXT {
    SYMBOL* resultvar;      // result variable or hidden result pointer
    int64_t opid;           // AST_OP of an operator procedure
    int64_t bodystmt;       // statement counter when the body began
    SYMBOL* savedErrHandler;    // temporaries saved at the body's start, restored at its end
    SYMBOL* savedModName;
    SYMBOL* savedFuncName;
    // the tree layer's words of a procedure body
    const char* srcFile;        // the source file the body is in (the core's pooled name)
    NODE_LIST* staticDtors;     // {destructor procedure, static variable} entries
    int64_t resultStyle;        // SYM_RESULTSTYLE bits
    SYMBOL* gosubCtx;           // GOSUB context variable
    int64_t gosubFlags;         // SYM_GOSUBFLAG bits
    int64_t frameSize;          // the 32-bit generator's running size of the locals
    AST_NODE* baseInit;         // the BASE() initialiser of a constructor
    int64_t priority;       // module constructor / destructor priority (0, 101..65535)
    int64_t vtslot;         // virtual-table slot (0 none)
    SYMBOL* overridden;     // the base method this one overrides
};

// ---- conversion ranking and type compatibility ------------------------------------------

// Scores of passing one type where another is expected (higher is better).
enum : int64_t {
    SYM_SCORE_NONE = 0,
    SYM_SCORE_NULLPTR = 1,       // null constant or pointer-sized integer to a pointer
    SYM_SCORE_CASTCONV = 60,     // through a CAST whose result still needs a conversion
    SYM_SCORE_CTORCONV = 580,    // through a constructor of the parameter's type
    SYM_SCORE_CONVERT = 780,     // a conversion (minus the rank for numbers)
    SYM_SCORE_EXACTCLASS = 1040, // this and above: exact-class matches
    SYM_SCORE_EXACT = 1300,      // identical type
};

// Builds the 16 x 16 conversion-preference table for the current target
// (after the per-target rows of the data-type table are complete).
void sym_InitConvTable();
// The parameter type (of the two candidates) to which an argument of type
// arg converts more naturally; the first on a tie.
DTYPE sym_BetterConversion(DTYPE arg, DTYPE first, DTYPE second);
// Table rank (0, 10, ... 150) of converting an argument of base type arg to
// base type param; 150 for bases outside boolean to double.
int64_t sym_ConvRank(DTYPE arg, DTYPE param);
int64_t sym_TypeMatchScore(DTYPE ptype, SYMBOL* psubtype, int64_t mode, DTYPE atype, SYMBOL* asubtype);
bool sym_CheckConstAssign(DTYPE ttype, DTYPE ftype, SYMBOL* tsubtype, SYMBOL* fsubtype, int64_t mode,
                          int64_t& depth);
bool sym_CheckConstAssignEx(DTYPE ttype, DTYPE ftype, SYMBOL* tsubtype, SYMBOL* fsubtype, int64_t mode,
                            int64_t& depth, int64_t& warning);
bool sym_MatchProcPtrTypes(DTYPE ttype, DTYPE ftype, SYMBOL* tproc, SYMBOL* fproc, int64_t mode, int64_t& depth,
                           int64_t& warning);

// ---- procedures and parameters -------------------------------------------------------------

void sym_InitProcs();
void sym_EndProcs();
// The stack of open procedure bodies (sym_ProcBodyBegin); the end closes any still open.
void sym_InitProcBodies();
void sym_EndProcBodies();
SYMBOL* sym_PreAddProc(const char* name);
SYMBOL* sym_AddParam(SYMBOL* proc, const char* name, DTYPE dtype, SYMBOL* subtype, int64_t dims, int64_t mode,
                     SYM_ATTR attrib);
void sym_ParamSetOptional(SYMBOL* proc, SYMBOL* param, AST_NODE* defval);
SYMBOL* sym_AddThisParam(SYMBOL* udt, SYMBOL* proc);
SYMBOL* sym_AddProc(SYMBOL* proto, const char* name, const char* alias, DTYPE dtype, SYMBOL* subtype,
                    SYM_ATTR attrib, SYM_PROC_FLAGS pattrib, int64_t callconv, int64_t options);
SYMBOL* sym_AddOperatorProc(SYMBOL* proto, int64_t opid, const char* alias, DTYPE dtype, SYMBOL* subtype,
                            SYM_ATTR attrib, SYM_PROC_FLAGS pattrib, int64_t callconv, int64_t options);
SYMBOL* sym_AddCtorDtorProc(SYMBOL* proto, const char* alias, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                            int64_t callconv, int64_t options);
SYMBOL* sym_AddProcCore(SYMBOL* proto, SYMBOL* parent, SYM_SYMTB* symtb, SYM_HASHTB* hashtb, const char* name,
                        const char* alias, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                        int64_t callconv, int64_t options);
SYMBOL* sym_AddOverload(SYMBOL* proto, SYMBOL* first, SYM_SYMTB* symtb, SYM_HASHTB* hashtb, const char* name,
                        const char* alias, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                        bool keepCase);
SYMBOL* sym_AddOperatorOverload(SYMBOL* proto, SYMBOL* first, SYM_SYMTB* symtb, SYM_HASHTB* hashtb, int64_t opid,
                                const char* alias, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib,
                                SYM_PROC_FLAGS pattrib);
bool sym_ProcCanOverload(SYMBOL* proto);
void sym_DeleteProc(SYMBOL* proc);
void sym_DeleteProcParams(SYMBOL* proc);

SYM_PROCEXT* sym_ProcGetExt(SYMBOL* proc);
void sym_ProcFreeExt(SYMBOL* proc);
SYMBOL* sym_ProcGetResultVar(SYMBOL* proc);
int64_t sym_ProcGetVtableIndex(SYMBOL* proc);
SYMBOL* sym_ProcGetOverridden(SYMBOL* proc);
void sym_ProcSetVtableIndex(SYMBOL* proc, int64_t slot);
bool sym_IsOverloadOf(SYMBOL* other, SYMBOL* proc);
bool sym_ProcHasFwdRefs(SYMBOL* proc);
void sym_ProcSetRealType(SYMBOL* proc);
bool sym_ProcHasHiddenResult(SYMBOL* proc);
// True when the address of the hidden result travels in the first argument
// register (ecx) instead of on the stack: THISCALL and FASTCALL procedures
// of the 32-bit targets other than win32, as gcc passes it.
bool sym_ProcHiddenResultInRegister(SYMBOL* proc);
// True when the procedure has a result (the low nine bits of its type).
bool sym_ProcHasResult(const SYMBOL* proc);

int64_t sym_DefaultParamMode(DTYPE dtype, SYMBOL* subtype);
int64_t sym_AlignUp(int64_t n, int64_t align);
int64_t sym_ParamStackLength(DTYPE dtype, SYMBOL* subtype, int64_t mode);
int64_t sym_ParamLength(DTYPE dtype, SYMBOL* subtype, int64_t mode);
int64_t sym_ProcParamsLength(SYMBOL* proc);
int64_t sym_ProcCalleePopBytes(SYMBOL* proc);
void sym_AssignRegisterParams(SYMBOL* proc);

void sym_AddModuleCtor(SYMBOL* proc);
void sym_AddModuleDtor(SYMBOL* proc);
void sym_AppendProcListNode(SYM_PROCLIST* list, SYMBOL* proc);

// ---- overload and operator resolution ------------------------------------------------------

// Options of sym_FindOverload and the other resolvers (passed down to every
// argument score).
enum : int64_t {
    SYM_FINDOPT_GETTER = 0x1,     // properties: the getter (else the setter)
    SYM_FINDOPT_NEEDEXACT = 0x2,  // a candidate needs an argument scoring 1040 or more
    SYM_FINDOPT_SAMEBASE = 0x4,   // CAST results: only the same base type
    SYM_FINDOPT_QUIET = 0x8,      // the CAST search reports nothing
    SYM_FINDOPT_NOCTOR = 0x10,    // no conversion through constructors
    SYM_FINDOPT_NOCAST = 0x20,    // no conversion through CAST operators
};

// One call argument: its tree and the passing mode written at the call site
// (SYM_PARAM_MODE, or -1 when none was written).
struct SYM_OVLARG {
    AST_NODE* expr;
    int64_t mode;
    SYM_OVLARG* next;
};

struct SYM_OVLARGLIST {
    int64_t count;
    SYM_OVLARG* head;
    SYM_OVLARG* tail;
};

// pool: a NODE_LIST of SYM_OVLARG owned by the caller. The node starts with
// no tree and mode -1.
SYM_OVLARG* sym_NewOvlArg(NODE_LIST* pool, SYM_OVLARGLIST* list, bool prepend);
void sym_FreeOvlArgs(NODE_LIST* pool, SYM_OVLARGLIST* list);

SYMBOL* sym_FindOverload(SYMBOL* first, int64_t n, SYM_OVLARG* args, int64_t& err, int64_t options);
// The summed score of one candidate (0 when it does not match); exact is the
// number of arguments that scored 1040 or more, ok whether it matches.
int64_t sym_MatchArgList(SYMBOL* first, int64_t n, SYM_OVLARG* args, int64_t& err, int64_t options, SYMBOL* cand,
                         int64_t& exact, bool& ok);
int64_t sym_ArgMatchScore(SYMBOL* proc, SYMBOL* param, AST_NODE* arg, int64_t argmode, int64_t& err,
                          int64_t options);
int64_t sym_ArgTypeScore(DTYPE ptype, SYMBOL* psubtype, DTYPE atype, SYMBOL* asubtype, AST_NODE* arg, int64_t mode);
SYMBOL* sym_FindBopOverload(int64_t op, AST_NODE* l, AST_NODE* r, int64_t& err);
SYMBOL* sym_FindUopOverload(int64_t op, AST_NODE* x, int64_t& err);
SYMBOL* sym_FindSelfBopOverload(int64_t op, AST_NODE* l, AST_NODE* r, int64_t& err);
SYMBOL* sym_FindSelfUopOverload(int64_t op, AST_NODE* x, int64_t& err);
SYMBOL* sym_FindCastOverload(DTYPE dtype, SYMBOL* subtype, AST_NODE* operand, int64_t& err, int64_t options);
int64_t sym_CastResultScore(SYMBOL* cast, DTYPE dtype, SYMBOL* subtype, int64_t options);
SYMBOL* sym_FindCtorOverload(SYMBOL* udt, AST_NODE* arg, int64_t argmode, int64_t& err, int64_t options);
SYMBOL* sym_FindOverloadByParams(SYMBOL* first, SYMBOL* proto, int64_t options);
SYMBOL* sym_FindOverloadBySignature(int64_t opid, SYMBOL* first, SYMBOL* proto);
SYMBOL* sym_FindDeclaration(SYMBOL* decl, SYMBOL* proto);
bool sym_ParamModesDiffer(const SYMBOL* a, const SYMBOL* b);
bool sym_CallConvsCompatible(int64_t a, int64_t b);
// The lowest parameter score (> 0) when over may stand for base, else 0
// with the error number.
int64_t sym_CompareProcSignature(SYMBOL* base, SYMBOL* over, int64_t& err);
void sym_CheckOverride(SYMBOL* method, bool implicit);
// The overload chain of an operator for a type: the UDT's member table for
// member operators (0 to 27), the global table otherwise.
SYMBOL* sym_UdtGetOperator(SYMBOL* udt, int64_t op);
void sym_UdtSetOperator(SYMBOL* udt, SYMBOL* proc);

// ---- signature texts -------------------------------------------------------------------------

// Valid until the next call.
const char* sym_ProcDisplayName(SYMBOL* proc);
std::string sym_ProcPrototypeText(SYMBOL* proc);
std::string sym_ProcTypeText(SYMBOL* proc);
void sym_ProcKindText(std::string& text, SYMBOL* proc);
void sym_ProcSignatureText(std::string& text, SYMBOL* proc);
void sym_ParamListText(std::string& text, SYMBOL* proc);
void sym_ProcResultText(std::string& text, SYMBOL* proc);
std::string sym_AnyParamListText(int64_t n);
