// The LLVM backend's own record, its text buffers and line writer, and the
// routines its files share: types and layouts, the calling convention,
// operands and values, and the procedure being written.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ast/ir.hpp"
#include "backend/llvm/llvm.hpp"
#include "symbols/dtype.hpp"

struct SYMBOL;

// ---- values -------------------------------------------------------------------------------

// A value as instructions name it: a constant, a numbered value or a constant
// expression, of the LLVM type of dtype and subtype. mem: the text is the
// address of a record value that lives in memory (a record call result).
struct LLVM_VALUE {
    std::string text;
    std::string type;              // its LLVM type
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    bool mem = false;
    bool local = false;            // an address in a stack slot of the procedure
    bool isInt = false;            // an integer constant
    int64_t ival = 0;
    bool isFloat = false;          // a floating-point constant
    double fval = 0;
};
// A value of the LLVM type of dtype and subtype.
LLVM_VALUE llvm_Value(const std::string& text, DTYPE dtype, SYMBOL* subtype);

// ---- the calling convention ---------------------------------------------------------------

// One eightbyte of a record passed in a register.
struct LLVM_ABIPART {
    int64_t ofs = 0;
    int64_t size = 0;
    bool sse = false;
    std::string type;
};

// How a record crosses a call under the System V rules: in memory, or as
// one or two register parts.
struct LLVM_ABIREC {
    bool memory = true;
    std::vector<LLVM_ABIPART> parts;
    int64_t ints = 0;   // general registers the parts take
    int64_t sses = 0;   // SSE registers the parts take
};

enum LLVM_PASS : int64_t {
    LLVM_PASS_DIRECT = 0,  // one value of its own type
    LLVM_PASS_PARTS = 1,   // a record in register parts
    LLVM_PASS_BYVAL = 2,   // a record through a pointer to a copy on the stack
};

struct LLVM_SIGPARAM {
    SYMBOL* param = nullptr;  // null: the hidden result pointer
    int64_t pass = LLVM_PASS_DIRECT;
    DTYPE dtype = DTYPE_INVALID;  // the passed type (by-reference parameters as pointers)
    SYMBOL* subtype = nullptr;
    std::string type;             // DIRECT: its LLVM type; BYVAL: the pointer type
    LLVM_ABIREC rec;              // PARTS and BYVAL
};

// A procedure's signature as LLVM and the C convention see it.
struct LLVM_SIGNATURE {
    DTYPE retDtype = DTYPE_INVALID;   // the real result type (ANY for a SUB)
    SYMBOL* retSubtype = nullptr;
    std::string retType;              // the LLVM result type
    bool sret = false;                // a record result through a first, sret pointer
    bool retParts = false;            // a record result in register parts
    LLVM_ABIREC ret;
    std::vector<LLVM_SIGPARAM> params;
    bool variadic = false;
    std::string callconv;             // calling-convention word and blank, or empty
    std::string fnType;               // "ret (types)", without the pointer star
};

// ---- state ---------------------------------------------------------------------------------

enum LLVM_INTRINSIC : int64_t {
    LLVM_INTR_MEMSET = 0,
    LLVM_INTR_MEMMOVE = 1,
    LLVM_INTR_SIN_F32 = 2,
    LLVM_INTR_SIN_F64 = 3,
    LLVM_INTR_COS_F32 = 4,
    LLVM_INTR_COS_F64 = 5,
    LLVM_INTR_EXP_F32 = 6,
    LLVM_INTR_EXP_F64 = 7,
    LLVM_INTR_LOG_F32 = 8,
    LLVM_INTR_LOG_F64 = 9,
    LLVM_INTR_SQRT_F32 = 10,
    LLVM_INTR_SQRT_F64 = 11,
    LLVM_INTR_FLOOR_F32 = 12,
    LLVM_INTR_FLOOR_F64 = 13,
    LLVM_INTR_FABS_F32 = 14,
    LLVM_INTR_FABS_F64 = 15,
    LLVM_INTR_NEARBYINT_F32 = 16,
    LLVM_INTR_NEARBYINT_F64 = 17,
    LLVM_INTR_VA_START = 18,
    LLVM_INTR_VA_END = 19,
    LLVM_INTR_VA_COPY = 20,
    LLVM_INTR_COUNT = 21,
};

// Symbol state bits this backend sets on record symbols.
enum : int64_t {
    LLVM_STATE_DECLARED = 0x4000000,
    LLVM_STATE_INPROGRESS = 0x8000000,
};

// Marks in a procedure's text that its end resolves: where "volatile " may
// stand (the procedure calls setjmp), and where the label list of an
// indirect branch goes.
constexpr char LLVM_MARK_VOLATILE = '\x01';
constexpr char LLVM_MARK_BLOCKLIST = '\x02';
// A global's storage type, resolved at the module's end: '\x05' number '\x06'.
constexpr char LLVM_MARK_TYPEOPEN = '\x05';
constexpr char LLVM_MARK_TYPECLOSE = '\x06';

// The procedure being written.
struct LLVM_PROCSTATE {
    SYMBOL* sym = nullptr;
    LLVM_SIGNATURE sig;
    std::string head;       // the define line and "{"
    std::string allocas;    // the entry block: stack slots and parameter stores
    std::string body;
    bool terminated = false;  // the current block has ended
    std::unordered_map<int64_t, LLVM_VALUE> regs;
    std::unordered_set<const SYMBOL*> placed;    // variables with a stack slot
    std::vector<SYMBOL*> blockLabels;            // labels whose address is taken, in order
    std::unordered_set<const SYMBOL*> blockLabelSet;
    std::vector<SYMBOL*> definedLabels;
    std::unordered_set<const SYMBOL*> definedLabelSet;
    bool callsSetjmp = false;
    bool indirect = false;  // the procedure jumps through a label address
    std::string sretName;   // the incoming sret pointer
    std::string firstLabel;
};

// One record's storage: its fields at their symbol-table offsets, with byte
// arrays for the gaps and for the fields that overlap an earlier one.
struct LLVM_SEGMENT {
    int64_t ofs = 0;
    int64_t size = 0;
    SYMBOL* field = nullptr;  // null: bytes
};

struct LLVM_OUTPUT {
    int64_t indent = 0;
    int64_t curBuffer = 1;       // 0 head, 1 body, 2 tail; other values drop the line
    std::string head;            // the string descriptor and the record types
    std::string decls;           // intrinsics and declare lines
    std::string globals;         // variables and literals
    std::string body;
    std::string tail;
    bool intrinsicUsed[LLVM_INTR_COUNT] = {};
    std::vector<std::string> ctorEntries;
    std::vector<std::string> dtorEntries;
    std::string ctinfText;
    int64_t ctinfLength = 0;
    bool ctinfOpen = false;
    // records
    std::unordered_map<const SYMBOL*, std::string> udtNames;
    std::unordered_set<std::string> udtNamesUsed;
    std::unordered_map<const SYMBOL*, std::vector<LLVM_SEGMENT>> segments;
    // procedures: the function type each name was first declared or defined with
    std::map<std::string, std::string> funcTypes;
    std::unordered_set<std::string> definedFuncs;
    std::vector<SYMBOL*> usedProcs;
    std::unordered_set<std::string> usedProcSet;
    std::map<std::string, std::string> libDecls;  // C library routines by name
    // variables, by the names they have in the IR (a symbol that has gone
    // may leave its address to another)
    std::unordered_set<std::string> definedVars;
    std::vector<SYMBOL*> usedVars;
    std::unordered_set<std::string> usedVarSet;
    std::unordered_map<std::string, std::string> literalNames;  // by the literal's key
    std::vector<SYMBOL*> pendingDefs;           // met while an initialiser was being built
    // module-level globals are named in the code before their type is final
    // (a DATA table grows): their type stands as a mark until the end
    std::vector<SYMBOL*> typeMarks;
    std::unordered_map<const SYMBOL*, int64_t> typeMarkOf;
    // the static initialiser being built: the variable's bytes and the
    // addresses at their offsets
    SYMBOL* initVar = nullptr;
    std::vector<uint8_t> initBytes;
    std::map<int64_t, std::string> initRelocs;
    int64_t initPos = 0;
    bool inProc = false;
    LLVM_PROCSTATE proc;
    bool created = false;
    bool writingGlobals = false;  // definitions at module end (no procedure open)
};

extern LLVM_OUTPUT llvmCtx;

// ---- lines (llvm_module.cpp) ------------------------------------------------------------------

void llvm_WriteLine(const std::string& text);
void llvm_WriteComment(const std::string& text);
void llvm_WriteSpacedComment(const std::string& text);
void llvm_WriteLabel(const std::string& name);
// An instruction of the procedure's body; a block that has ended first gets
// a fresh label.
void llvm_Insn(const std::string& text);
// An instruction that ends its block.
void llvm_Terminator(const std::string& text);
// Starts the block of a label, the block before falling through to it.
void llvm_StartBlock(const std::string& name);
// A stack slot in the procedure's entry block.
void llvm_Alloca(const std::string& text);
void llvm_UseIntrinsic(int64_t row);
// A C library routine called by name (declared once).
void llvm_UseLibRoutine(const std::string& name, const std::string& decl);
// The function attributes, after nounwind, of the declaration of the C
// routine of link name NAME ("" for most).
std::string llvm_LibAttrs(const std::string& name);
// A fresh value name of the procedure.
std::string llvm_NewTemp();
std::string llvm_NewLabelName();

// ---- types and declarations (llvm_types.cpp) ---------------------------------------------------

void llvm_InitTypeNames();
std::string llvm_TypeName(DTYPE dtype, SYMBOL* subtype);
std::string llvm_UdtTypeName(SYMBOL* udt);
void llvm_DeclareStruct(SYMBOL* udt);
const std::vector<LLVM_SEGMENT>& llvm_UdtSegments(SYMBOL* udt);
std::string llvm_ByteArrayType(int64_t n);
// The LLVM type of a variable's or field's storage, dimensions included.
std::string llvm_ArrayType(SYMBOL* sym);
// The storage's size in bytes and its alignment.
int64_t llvm_StorageSize(SYMBOL* sym);
int64_t llvm_StorageAlign(SYMBOL* sym);
int64_t llvm_TypeSize(DTYPE dtype, SYMBOL* subtype);
int64_t llvm_TypeAlign(DTYPE dtype, SYMBOL* subtype);
bool llvm_IsStringStorage(DTYPE dtype);
// A name with its sigil, quoted when LLVM would not read it bare.
std::string llvm_Ident(char sigil, const std::string& name);
// The name of a symbol in the IR (globals "@", locals "%").
std::string llvm_SymName(SYMBOL* sym);
std::string llvm_LabelName(SYMBOL* label);
// The name the assembler knows a symbol by (no sigil, no quotes).
std::string llvm_AsmName(SYMBOL* sym);
std::string llvm_ParamValueName(SYMBOL* var);
std::string llvm_CallConvText(SYMBOL* proc);
// The signature of a procedure (or procedure-pointer type) under the C convention.
LLVM_SIGNATURE llvm_Lower(SYMBOL* proc);
// "ret (types)" of a procedure, and its pointer type.
std::string llvm_FunctionType(SYMBOL* proc);
// The callee text of a procedure: its name, or its name cast to the type
// this symbol gives it when the name was first declared otherwise.
std::string llvm_CalleeText(SYMBOL* proc);
void llvm_NoteProcUsed(SYMBOL* proc);
void llvm_DeclareProc(SYMBOL* proc);
// The address of a variable's storage as an instruction operand of type
// storage*: its global or its stack slot.
std::string llvm_VarAddress(SYMBOL* sym);
void llvm_NoteVarUsed(SYMBOL* sym);
// The storage type of a global as code names it (a mark for a module-level one).
std::string llvm_GlobalType(SYMBOL* sym);
// The text with every type mark replaced by the type.
std::string llvm_ResolveTypeMarks(const std::string& text);
void llvm_DefinePending();
void llvm_DefineGlobal(SYMBOL* var);
void llvm_DefineGlobalVar(SYMBOL* var);
void llvm_DefineUsedVars();
std::string llvm_ZStringConst(const std::string& bytes, int64_t count);
std::string llvm_IntConstText(DTYPE dtype, SYMBOL* subtype, int64_t value);
std::string llvm_FloatConstText(double value, DTYPE dtype);
// An integer value as a value of type t has it: cut to t's width and
// extended by t's sign.
int64_t llvm_ValueAs(int64_t v, DTYPE t);
// A constant of the storage type of sym (or of a record/type at an offset
// of the bytes), from the bytes and the addresses at their offsets.
std::string llvm_StorageConst(SYMBOL* sym, const std::vector<uint8_t>& bytes,
                              const std::map<int64_t, std::string>& relocs);
// The address of a symbol plus an offset as an i8* constant expression.
std::string llvm_ConstAddress(SYMBOL* target, int64_t ofs);

// ---- the convention's records (llvm_abi.cpp) ----------------------------------------------------

LLVM_ABIREC llvm_ClassifyRecord(SYMBOL* udt);
// The alignment a part's load and store can claim: the power of two of its size.
int64_t llvm_PartAlign(const LLVM_ABIPART& part);
bool llvm_IsRecordType(DTYPE dtype, SYMBOL* subtype);

// ---- operands (llvm_operand.cpp) -------------------------------------------------------------

bool llvm_IsFloat(DTYPE dtype);
bool llvm_IsSigned(DTYPE dtype);
bool llvm_IsBoolean(DTYPE dtype);
// The value of an operand, of the operand's type.
LLVM_VALUE llvm_Load(IR_VREG* v);
// The address of a memory operand (VAR, IDX, PTR), of type pointer to the
// operand's type; align receives what is known of its alignment.
LLVM_VALUE llvm_Address(IR_VREG* v, int64_t* align = nullptr);
// The address of a symbol plus a byte offset, of type pointer to dtype.
LLVM_VALUE llvm_SymbolAddress(SYMBOL* sym, int64_t ofs, DTYPE dtype, SYMBOL* subtype);
// A value converted as a C cast converts it.
LLVM_VALUE llvm_Cast(const LLVM_VALUE& v, DTYPE dtype, SYMBOL* subtype);
// A pointer value cast to another pointer type (or i8*).
LLVM_VALUE llvm_PtrCast(const LLVM_VALUE& v, DTYPE dtype, SYMBOL* subtype);
LLVM_VALUE llvm_BytePtr(const LLVM_VALUE& v);
// A pointer plus a byte offset (an i64 value text or constant).
LLVM_VALUE llvm_OffsetPtr(const LLVM_VALUE& p, const std::string& ofs, DTYPE dtype, SYMBOL* subtype);
LLVM_VALUE llvm_IntConst(int64_t value, DTYPE dtype);
LLVM_VALUE llvm_ToInteger(const LLVM_VALUE& v);  // to i64 (INTEGER), pointers as unsigned
std::string llvm_LoadText(const LLVM_VALUE& addr, int64_t align);
void llvm_StoreValue(const LLVM_VALUE& value, const LLVM_VALUE& addr, int64_t align);
// The result of an operation bound to (or stored into) its destination.
void llvm_Define(IR_VREG* d, const LLVM_VALUE& value);
void llvm_StoreOperand(IR_VREG* d, IR_VREG* s);
// Bytes a record value (memory operand or record register) lives at.
LLVM_VALUE llvm_RecordAddress(IR_VREG* v);
bool llvm_IsLocalVar(const SYMBOL* sym);
void llvm_Convert(IR_VREG* d, IR_VREG* s);
void llvm_Assign(IR_VREG* d, IR_VREG* s);
void llvm_AddrOp(int64_t op, IR_VREG* a, IR_VREG* d);
void llvm_Memcpy(const LLVM_VALUE& dst, const LLVM_VALUE& src, int64_t bytes);
std::string llvm_VregText(IR_VREG* v);

// ---- operations (llvm_ops.cpp) ---------------------------------------------------------------

void llvm_BinaryOp(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* d, SYMBOL* label, int64_t flags);
void llvm_UnaryOp(int64_t op, IR_VREG* a, IR_VREG* d);
bool llvm_QueryOpSupport(int64_t op, DTYPE dtype);
void llvm_Label(SYMBOL* label);
void llvm_Branch(int64_t op, SYMBOL* label);
void llvm_JumpTable(IR_VREG* v, SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count,
                    SYMBOL* defLabel, int64_t bias, int64_t span);
void llvm_JumpPtr(IR_VREG* a);
void llvm_MemOp(int64_t op, IR_VREG* d, IR_VREG* s, int64_t bytes);
void llvm_VaOp(int64_t op, IR_VREG* a, IR_VREG* b, IR_VREG* d);
// A label's address (blockaddress) inside the open procedure.
std::string llvm_BlockAddress(SYMBOL* label);
// Float to integer as the C backend's routines convert.
LLVM_VALUE llvm_FloatToInt(const LLVM_VALUE& v, DTYPE dtype);

// ---- procedures and calls (llvm_proc.cpp) -----------------------------------------------------

void llvm_BeginFrame(SYMBOL* proc);
void llvm_EndFrame(SYMBOL* proc);
void llvm_FrameParam(SYMBOL* proc, SYMBOL* var);
void llvm_FrameLocal(SYMBOL* proc, SYMBOL* var);
void llvm_OpenProc(SYMBOL* proc, SYMBOL* startLabel);
void llvm_CloseProc(SYMBOL* proc, SYMBOL* startLabel, SYMBOL* exitLabel);
void llvm_LoadResult(IR_VREG* v, IR_VREG* d);
void llvm_Call(SYMBOL* proc, int64_t bytesToPop, IR_VREG* result, int64_t level);
void llvm_CallPtr(SYMBOL* proc, IR_VREG* ptr, IR_VREG* result, int64_t bytesToPop, int64_t level);
void llvm_DeclareLocal(SYMBOL* var);
void llvm_PlaceVar(SYMBOL* var);
std::string llvm_SymbolText(SYMBOL* sym);

// ---- static data, asm, debug lines, compile-time information (llvm_init.cpp) ------------------

void llvm_DebugOp(int64_t op, SYMBOL* proc, int64_t value, const char* file);
void llvm_Comment(const char* text);
void llvm_InlineAsm(AST_ASMITEM* items);
void llvm_InitBegin(SYMBOL* var);
void llvm_InitEnd(SYMBOL* var);
void llvm_InitInt(SYMBOL* elem, int64_t value);
void llvm_InitFloat(SYMBOL* elem, double value);
void llvm_InitAddress(SYMBOL* elem, SYMBOL* target, int64_t offset);
void llvm_InitZString(int64_t room, const char* literal, int64_t length);
void llvm_InitWString(int64_t room, const char32_t* literal, int64_t length);
void llvm_InitPad(int64_t bytes);
void llvm_InitGroupOpen(SYMBOL* elem, int64_t isArray);
void llvm_InitGroupClose();
void llvm_CtInfoBegin();
void llvm_CtInfoText(const char* text);
void llvm_CtInfoEnd();

// ---- the table's module operations (llvm_module.cpp) ------------------------------------------

int64_t llvm_Init();
void llvm_End();
bool llvm_BeginModule();
void llvm_EndModule();
int64_t llvm_QueryOption(int64_t option);
