// The 64-bit x86 generator's own record, its text parts and line writer,
// the register allocator, the calling conventions and the routines its files
// share: operand texts, conversions, calls and block memory.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ast/ir.hpp"
#include "backend/x86_64/g64.hpp"
#include "symbols/dtype.hpp"

struct SYMBOL;

// ---- registers --------------------------------------------------------------------------

// Real registers (not the hardware encoding order).
enum KREG : int64_t {
    KREG_RAX = 0,
    KREG_RBX = 1,
    KREG_RCX = 2,
    KREG_RDX = 3,
    KREG_RSI = 4,
    KREG_RDI = 5,
    KREG_RBP = 6,
    KREG_RSP = 7,
    KREG_R8 = 8,
    KREG_R9 = 9,
    KREG_R10 = 10,
    KREG_R11 = 11,
    KREG_R12 = 12,
    KREG_R13 = 13,
    KREG_R14 = 14,
    KREG_R15 = 15,
    KREG_RIP = 16,
    KREG_XXX = 17,   // no register: the name does not assemble
};
constexpr int64_t G64_GPR_COUNT = 16;

// The name of a register at a width of 1, 2, 4 or 8 bytes.
const char* g64_RegName(int64_t reg, int64_t bytes);
// The register a whole-word register name stands for (any width), -1 for
// any other word.
int64_t g64_RegisterOfName(const char* word, size_t length);
// The same, with the name's width in bytes stored in *width when it is one.
int64_t g64_RegisterOfName(const char* word, size_t length, int64_t* width);

// The characters of a word of an operand (a register, symbol or number).
struct G64_WORDCHARS {
    bool is[256] = {};
};
inline constexpr G64_WORDCHARS g64_kWordChars = [] {
    G64_WORDCHARS t;
    for (int c = 0; c < 256; ++c)
        t.is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '$' || c == '.' || c == '@';
    return t;
}();
inline bool g64_IsWordChar(char c) { return g64_kWordChars.is[static_cast<unsigned char>(c)]; }

// What a character of an instruction's operands is to the scans for register names.
enum G64_CHARCLASS : uint8_t {
    G64_CH_OTHER = 0,
    G64_CH_WORD = 1,    // of a word
    G64_CH_COMMA = 2,   // between operands
    G64_CH_OPEN = 3,    // '[': a memory operand
    G64_CH_CLOSE = 4,   // ']'
    G64_CH_HASH = 5,    // a comment follows
    G64_CH_QUOTE = 6,   // a string
};
struct G64_CHARCLASSES {
    G64_CHARCLASS of[256] = {};
};
inline constexpr G64_CHARCLASSES g64_kCharClasses = [] {
    G64_CHARCLASSES t;
    for (int c = 0; c < 256; ++c) t.of[c] = g64_kWordChars.is[c] ? G64_CH_WORD : G64_CH_OTHER;
    t.of[static_cast<unsigned char>(',')] = G64_CH_COMMA;
    t.of[static_cast<unsigned char>('[')] = G64_CH_OPEN;
    t.of[static_cast<unsigned char>(']')] = G64_CH_CLOSE;
    t.of[static_cast<unsigned char>('#')] = G64_CH_HASH;
    t.of[static_cast<unsigned char>('"')] = G64_CH_QUOTE;
    return t;
}();
inline G64_CHARCLASS g64_CharClass(char c) { return g64_kCharClasses.of[static_cast<unsigned char>(c)]; }

// Whether the text is the literal, compared character by character (the
// literals are short: no call to compare memory).
template <size_t N>
inline bool g64_Is(std::string_view s, const char (&literal)[N]) {
    if (s.size() != N - 1) return false;
    for (size_t i = 0; i + 1 < N; ++i)
        if (s[i] != literal[i]) return false;
    return true;
}

// Register table entries other than a vreg number.
enum : int64_t {
    G64_REG_FREE = -2,
    G64_REG_RESERVED = -3,   // never handed out (rbp, rsp; rax is never in the order)
    G64_REG_LOCKED = -4,     // an argument register while a call is set up
};

// ---- text parts and the line writer -----------------------------------------------------

enum G64_PART : int64_t {
    G64_PART_HEADER = 0,
    G64_PART_PROCS = 1,
    G64_PART_DATA = 2,
    G64_PART_PROLOGUE = 3,
    G64_PART_BODY = 4,
    G64_PART_EPILOGUE = 5,
    G64_PART_COUNT = 6,
};

enum G64_WRITEMODE : int64_t {
    G64_WRITE_NORMAL = 0,    // the register-use scan and the peephole optimiser see the line
    G64_WRITE_RAW = 1,       // neither
    G64_WRITE_NOSCAN = 2,    // the optimiser only
    G64_WRITE_NOOPTIM = 3,   // the scan only
    G64_WRITE_INLINE = 4,    // the program's own assembly: neither, and the optimiser
                             // takes it to read every register
};

// What the peephole optimiser knows of one line of the body part.
enum G64_LINEKIND : uint8_t {
    G64_LINE_SEEN = 0,     // offered to the optimiser
    G64_LINE_HIDDEN = 1,   // generated, but not offered (it ends a pattern)
    G64_LINE_OPAQUE = 2,   // inline assembly or several lines: may use any register
};
struct G64_LINEREC {
    size_t start;      // offset of its indentation in the body part
    uint32_t indent;   // blanks in front of the text
    G64_LINEKIND kind;
};

// ---- calling conventions ----------------------------------------------------------------

// Where one value travels across a call. Caller and callee classify with
// the same routine and the same counters, so they agree.
enum G64_ARGCLASS : int64_t {
    G64_ARGCLASS_INT = 0,
    G64_ARGCLASS_SSE = 1,
    G64_ARGCLASS_INT_INT = 2,
    G64_ARGCLASS_INT_SSE = 3,
    G64_ARGCLASS_SSE_INT = 4,
    G64_ARGCLASS_SSE_SSE = 5,
    G64_ARGCLASS_MEMORY = 10,
    G64_ARGCLASS_STRUCT_STACK = 11,
    G64_ARGCLASS_STRUCT_REF_REG = 12,
    G64_ARGCLASS_STRUCT_REF_STACK = 13,
    G64_ARGCLASS_UNSUPPORTED = 99,   // a form this build does not pass yet
};

// The counters of one call site or one procedure's parameter list.
struct G64_ARGCOUNTERS {
    int64_t stack = 0;   // System V: scalars on the stack; Windows x64: the position
    int64_t ints = 0;    // integer registers taken
    int64_t sses = 0;    // xmm registers taken
};

// One calling convention, chosen once per module from the target.
struct G64_CONVENTION {
    bool sysv;                      // System V AMD64, else Windows x64
    int64_t intArgCount;            // integer argument registers
    int64_t intArgs[6];             // their KREG numbers in order
    int64_t sseArgCount;            // xmm argument registers
    uint32_t calleeSaved;           // KREG bit mask
    int64_t frameStart;             // frame bytes reserved for the callee-saved slots
    int64_t firstStackParam;        // rbp offset of the first stack parameter
    int64_t saveSlot[G64_GPR_COUNT];  // rbp offset of a callee-saved register's slot (0 none)
};

// The class of one argument of the given type (base type and pointer count;
// subtype for a record) with the counters advanced.
int64_t g64_ClassifyArg(DTYPE dtype, SYMBOL* subtype, G64_ARGCOUNTERS& counters);

// ---- the context ------------------------------------------------------------------------

struct G64_CONTEXT {
    // module
    std::string text[G64_PART_COUNT];
    int64_t part = G64_PART_HEADER;
    int64_t indent = 0;
    std::string section[3];          // current section of the header, procedures and data streams
    G64_CONVENTION conv{};
    int64_t targetOs = 0;
    int64_t stackLimit = 0;
    bool stackCheck = false;         // the run-time stack-size check
    bool unwind = false;
    bool elf = true;                 // ELF objects (symbol types and sizes, the stack note); else COFF
    std::vector<std::string> aliases;                  // names that need an alias to be referenced
    std::unordered_map<std::string, std::string> aliasOf;
    int64_t asmBlocks = 0;           // inline-assembly blocks written in the module
    std::vector<std::pair<uint64_t, int64_t>> floatConsts;      // bits and size of each pooled constant
    std::unordered_map<uint64_t, int64_t> floatConstIndex[2];   // single, double: bits -> index

    bool peephole = true;            // the body's lines are merged at procedure end
    std::string lineBuffer;          // the text of the line g64_WriteParts writes
    bool lineBusy = false;           // the buffer holds a line being written

    // procedure
    SYMBOL* proc = nullptr;
    std::vector<G64_LINEREC> bodyLines;   // one per line of the body part
    std::vector<std::pair<int64_t, int64_t>> frameObjects;   // rbp offset and bytes of each frame slot
    int64_t frameSize = 0;           // bytes below rbp in use
    int64_t callFrameHigh = 0;
    int64_t callSlots = 0;           // Windows x64: argument slots of the largest call using the outgoing area
    int64_t intParams = 0;
    int64_t sseParams = 0;
    G64_ARGCOUNTERS paramCounters;
    int64_t nextStackParam = 0;
    uint32_t usedRegs = 0;
    bool variadic = false;
    int64_t vaSaveArea = 0;          // System V variadic: rbp offset of the register save area
    bool naked = false;
    bool reachable = true;           // the next line can be reached by falling through
    bool gosubPush = false;          // a return address was pushed: the next jump enters a GOSUB
    std::unordered_map<SYMBOL*, std::string> gosubEntries;   // GOSUB target -> its entry label
    std::vector<SYMBOL*> gosubOrder;

    // registers
    int64_t regs[G64_GPR_COUNT];
    int32_t pins[G64_GPR_COUNT];
    int64_t victim = -1;
    std::unordered_map<int64_t, int64_t> slots;        // vreg -> rbp offset of its spill slot
    int64_t tempCounter = 0;
    // the register freed by the scan of a "cmp"/"test" line, still holding
    // its vreg for an indirect jump right after
    int64_t trackedReg = -1;
    int64_t trackedVreg = -1;
    // the integer result of the last operation, which a branch on a value tests
    int64_t flagVreg = -1;
    int64_t flagBytes = 0;
    // a floating-point value that is only in xmm0 yet (its register is
    // taken when something reads it elsewhere or xmm0 is needed)
    int64_t xmmVreg = -1;
    int64_t xmmBytes = 0;
    // vregs that hold the address of a frame or module place: no register
    // is taken until something needs the address itself (its place is
    // reached directly)
    struct KNOWNADDR {
        SYMBOL* sym;
        int64_t ofs;
    };
    std::unordered_map<int64_t, KNOWNADDR> knownAddr;
};
extern G64_CONTEXT g64Ctx;

// ---- line writer (g64_line.cpp) -------------------------------------------------------------

void g64_WriteLine(std::string_view text, int64_t mode = G64_WRITE_NORMAL);
// The pieces joined as one line and written as g64_WriteLine writes it,
// built in a buffer that the next line uses again.
void g64_WriteParts(std::initializer_list<std::string_view> parts, int64_t mode = G64_WRITE_NORMAL);
// The last line of the current part removed when it is "text" (indent
// aside): whether it was.
bool g64_DropLastLine(const std::string& text);
// Lines joined by "\n" are written one by one.
void g64_WriteLines(const std::string& text, int64_t mode = G64_WRITE_NORMAL);
// Three lines that stop the module from assembling, naming a case this
// generator cannot translate.
void g64_InternalError(const std::string& description);
// The register-use scan: registers whose values the line reads are freed.
void g64_TrackRegisterUse(std::string_view line);
// A label line.
void g64_WriteLabelLine(const std::string& name);
// Writes ".section NAME" in the current stream unless it is current there.
void g64_SetSection(const std::string& name);
// The text of a float constant: "0x" + hexadecimal bits + " # DBL=" or " # SNG=" + value.
std::string g64_FloatConstText(double value, DTYPE dtype, bool directive);
std::string g64_Dec(int64_t v);
// The assembler name of a symbol, usable as an operand (aliased when it is
// spelled like a register or an operator of Intel syntax).
std::string g64_SymRef(SYMBOL* sym);
// The symbol's assembler name.
std::string g64_SymName(SYMBOL* sym);
std::string g64_NameRef(const std::string& name);
// The name as a label definition or directive operand.
std::string g64_NameDef(const std::string& name);

// The memory operand (with its size prefix) of a floating-point constant
// of 4 or 8 bytes in the module's pool.
std::string g64_FloatConstMem(uint64_t bits, int64_t bytes);

// ---- peephole optimiser (g64_peep.cpp) -----------------------------------------------------

// Merges neighbouring instructions of the body part (a move and the line
// that reads what it wrote); replaced lines stay as comments, but those of
// the merges over several lines and the loads repeated are left out.
void g64_PeepholeBody();
// The same over lines given with their kinds (indentation included in each
// text): the text that results.
std::string g64_PeepholeLines(const std::vector<std::pair<std::string, G64_LINEKIND>>& lines);

// ---- registers (g64_reg.cpp) ---------------------------------------------------------------

void g64_ResetRegisters();
// A register for the vreg (spilling another when none is free); never one
// of the avoided registers (KREG bit mask).
int64_t g64_AllocRegister(int64_t vreg, uint32_t avoid = 0);
// The register holding the vreg, reloaded from its slot when it was spilled.
int64_t g64_RegisterOfVreg(int64_t vreg);
// True when the vreg is in a register or a slot.
bool g64_VregKnown(int64_t vreg);
int64_t g64_NewTempVreg();
void g64_SpillRegister(int64_t reg);
// Spills every register holding a value.
void g64_SpillAll();
// Spills the registers of the mask that hold a value.
void g64_SpillMask(uint32_t mask);
// Empties a register: its value moves to a free register outside avoid, or
// to its slot.
void g64_EvictRegister(int64_t reg, uint32_t avoid);
// Forgets every register's value (after a call that returns with nothing
// kept, or at a label only jumps reach).
void g64_FreeAllRegisters();
void g64_MarkUsed(int64_t reg);
// The floating-point value waiting in xmm0 gets its register (before xmm0 is
// changed or the value read from a register).
void g64_FlushXmm();
// The value just computed in xmm0 is the vreg's (nothing may be waiting).
void g64_SetXmmResult(int64_t vreg, int64_t bytes);
// True when the vreg's value is the one waiting in xmm0; taking it ends the wait.
bool g64_XmmHolds(int64_t vreg);
void g64_TakeXmm();
// The vreg holds the address of the symbol's storage plus the offset.
void g64_SetKnownAddress(int64_t vreg, SYMBOL* sym, int64_t ofs);
// The memory text at the known address plus extra, taking the vreg's value
// (empty when the vreg's address is not known).
std::string g64_TakeKnownAddress(int64_t vreg, int64_t extra);
bool g64_IsKnownAddress(int64_t vreg);
uint32_t g64_BusyMask();
// Registers held for the length of one emitter: never chosen to be spilled.
struct G64_PINS {
    G64_PINS() = default;
    G64_PINS(const G64_PINS&) = delete;
    G64_PINS& operator=(const G64_PINS&) = delete;
    ~G64_PINS();
    void pin(int64_t reg);
    uint32_t held = 0;                  // KREG bit mask of the registers pinned
    uint16_t times[G64_GPR_COUNT];      // how often each held register was pinned
};
// The preference order of allocation.
extern const int64_t g64AllocOrder[13];

// ---- types (g64_operand.cpp) -------------------------------------------------------------------

// Bytes of the operand's size class (1, 2, 4 or 8); 0 for a type without one.
int64_t g64_TypeBytes(DTYPE dtype);
bool g64_IsFloat(DTYPE dtype);
bool g64_IsSignedType(DTYPE dtype);
const char* g64_SizePrefix(int64_t bytes);
// A symbol whose storage is module data (rip-relative), not the frame.
bool g64_IsDataSymbol(const SYMBOL* sym);

// ---- operand texts (g64_operand.cpp) ------------------------------------------------------------

struct G64_OPND {
    int64_t kind = -1;     // IR_VREGTYPE
    std::string text;      // register name, immediate, or memory operand without size prefix
    std::string pre;       // lines to write before the text is valid ("\n" between lines)
    int64_t reg = -1;      // REG: its register
    bool isMem() const { return kind == IR_VREGTYPE_VAR || kind == IR_VREGTYPE_IDX || kind == IR_VREGTYPE_PTR; }
};
// The operand's text at the given width (register names); its registers
// are pinned. An OFS operand's text is the address expression for "lea".
G64_OPND g64_Operand(IR_VREG* v, int64_t bytes, G64_PINS& pins);
// The same, with the prefix lines written at once.
G64_OPND g64_OperandNow(IR_VREG* v, int64_t bytes, G64_PINS& pins);
// A symbol a dynamic library reaches through its GOT (one that another
// module may define).
bool g64_ViaGot(const SYMBOL* sym);
// The memory text of a symbol plus an offset.
std::string g64_SymMem(SYMBOL* sym, int64_t ofs);
// Loads an operand into a register at its width (a fresh temporary unless
// the operand already is a register); the answer is the register.
int64_t g64_LoadToRegister(IR_VREG* v, int64_t bytes, G64_PINS& pins);
// The operand's value in a register: its own when it is a register operand,
// else one taken for vreg (narrow values extended to 32 bits by their type).
int64_t g64_ValueInRegister(IR_VREG* v, int64_t vreg, int64_t bytes, G64_PINS& pins);

// ---- operations ---------------------------------------------------------------------------------

// Clears the value a branch on a value would test (every operation that does not produce it).
void g64_OpBegin();
void g64_EmitConvert(IR_VREG* dst, IR_VREG* src);
void g64_SetVregType(IR_VREG* v, DTYPE dtype, SYMBOL* subtype);
void g64_EmitStore(IR_VREG* dst, IR_VREG* src);
void g64_EmitLoadResult(IR_VREG* v, IR_VREG* reg);
void g64_EmitAddressOp(int64_t op, IR_VREG* v, IR_VREG* res);
void g64_EmitBop(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, SYMBOL* label, int64_t negate);
void g64_EmitFloatBop(int64_t op, IR_VREG* l, IR_VREG* r, IR_VREG* res, SYMBOL* label, int64_t negate);
void g64_EmitUop(int64_t op, IR_VREG* v, IR_VREG* res);
void g64_EmitCall(SYMBOL* proc, int64_t bytes, IR_VREG* res, int64_t level);
void g64_EmitCallPtr(SYMBOL* proc, IR_VREG* ptr, IR_VREG* res, int64_t bytes, int64_t level);
// A call of a C library or runtime helper whose argument the caller put in
// xmm0 (and xmm1); the result is in xmm0 (or rax).
void g64_EmitHelperCall(const std::string& name);
void g64_EmitMem(int64_t op, IR_VREG* dst, IR_VREG* src, int64_t bytes);
// Copies bytes from the block at srcAddr (a register holding the address)
// to the block at dstAddr; both registers are advanced.
void g64_EmitMemCopyRegs(int64_t bytes, int64_t srcReg, int64_t dstReg);
// A record in memory: the place of its byte k is at(k).
struct G64_RECMEM {
    std::string name;   // module data: reached rip-relative by name
    std::string base;   // else the register the displacement is from
    int64_t disp = 0;
    std::string at(int64_t k) const;
};
// The record operand's place. An address that is neither a frame nor a
// module place (an element, memory behind a pointer) is loaded into addrReg
// by "lea" first; a register operand holds the record's address.
G64_RECMEM g64_RecordMem(IR_VREG* v, int64_t addrReg, G64_PINS& pins);
// Bytes copied from one record place to another through rax.
void g64_CopyRecordBytes(const G64_RECMEM& dst, const G64_RECMEM& src, int64_t bytes);
// The len (1 to 8) bytes at place k into an integer register, zero-extended,
// reading no byte beyond them; rax is left alone.
void g64_LoadRecordBytes(int64_t reg, const G64_RECMEM& m, int64_t k, int64_t len);
// The len bytes at place k from an integer register (the register's bits
// above them may be lost).
void g64_StoreRecordBytes(int64_t reg, const G64_RECMEM& m, int64_t k, int64_t len);
void g64_EmitVarArgs(int64_t op, IR_VREG* a, IR_VREG* b, IR_VREG* res);
// The C va_list record of System V passed by value: it travels as its address.
bool g64_IsValistRecord(const IR_VREG* v);
void g64_EmitBranch(int64_t op, SYMBOL* label);
void g64_EmitJumpPtr(IR_VREG* v);
void g64_EmitGosubReturn(SYMBOL* label);
void g64_EmitJumpTable(IR_VREG* sel, SYMBOL* table, const int64_t* values, SYMBOL* const* labels, int64_t count,
                       SYMBOL* defLabel, int64_t bias, int64_t span);
void g64_EmitStackPushPop(int64_t op, IR_VREG* v, int64_t extra);
void g64_EmitAsm(AST_ASMITEM* items);
void g64_EmitLabel(SYMBOL* label);
void g64_EmitSpillAll();

// ---- procedures and data (g64_proc.cpp, g64_decl.cpp) --------------------------------------------

void g64_EmitProcBegin(SYMBOL* proc, SYMBOL* initLabel);
void g64_EmitProcEnd(SYMBOL* proc, SYMBOL* initLabel, SYMBOL* exitLabel);
void g64_DeclareParam(SYMBOL* proc, SYMBOL* sym);
void g64_DeclareLocal(SYMBOL* proc, SYMBOL* sym);
void g64_DeclareVariable(SYMBOL* sym);
void g64_DeclareScopedVariable(SYMBOL* sym);
void g64_DeclareScopeStatics(SYMBOL* first);
int64_t g64_NextPow2(int64_t n);
void g64_EmitVarIniBegin(SYMBOL* sym);
void g64_EmitInitInt(SYMBOL* sym, int64_t value);
void g64_EmitInitFloat(SYMBOL* sym, double value);
void g64_EmitInitAddress(SYMBOL* sym, SYMBOL* target, int64_t ofs);
void g64_EmitInitPad(int64_t bytes);
void g64_EmitInitZString(int64_t declared, const char* text, int64_t length);
void g64_EmitInitWString(int64_t declared, const char32_t* text, int64_t length);
void g64_EmitCtInfo(const char* text);
// The bytes in double quotes as directives take them: quotes and
// backslashes escaped, control and 8-bit bytes in octal.
std::string g64_QuotedBytes(const std::string& bytes);
// A frame slot of the given size and alignment: its (negative) rbp offset.
int64_t g64_NewFrameSlot(int64_t bytes, int64_t align);
// The entry label of a GOSUB target (made on first use).
std::string g64_GosubEntry(SYMBOL* label);

// ---- debug information (g64_debug.cpp) ------------------------------------------------------

// Stabs entry types.
enum : int64_t {
    G64_N_FUN = 36,
    G64_N_STSYM = 38,
    G64_N_LCSYM = 40,
    G64_N_MAIN = 42,
    G64_N_OPT = 60,
    G64_N_SLINE = 68,
    G64_N_SO = 100,
    G64_N_LSYM = 128,
    G64_N_SOL = 132,
    G64_N_PSYM = 160,
    G64_N_LBRAC = 192,
    G64_N_RBRAC = 224,
};

struct G64_STABENTRY {
    std::string text;    // empty: no string
    int64_t type;
    int64_t desc;        // 16 bits
    std::string value;   // an assembler expression
};

struct G64_DEBUGSTATE {
    int64_t nextType = 1;          // the next type number to hand out
    int64_t pendingLine = -1;      // the line of the last line mark without its entry, -1 none
    std::string pendingFile;       // the source file of the pending line
    std::string lastFile;          // the file the last file entry named
    SYMBOL* proc = nullptr;        // the procedure whose code is written
    int64_t blockAt = -1;          // the block entry of the procedure just finished, -1 none
    bool active = false;           // debug information is written for the module
    bool inText = true;            // the procedure's lines go to the code section
    std::vector<G64_STABENTRY> entries;
    std::unordered_map<const SYMBOL*, std::pair<int64_t, int64_t>> procLines;   // first and last source line
};
extern G64_DEBUGSTATE g64Dbg;

void g64_DbgAddStab(const std::string& text, int64_t type, int64_t desc, const std::string& value);
// The module's header entries (with -g), else the state emptied.
void g64_DbgModuleBegin(const std::string& fileName);
// The closing entry; all entries written as directives.
void g64_DbgModuleEnd();
void g64_DbgSourceFile(const std::string& name);
// The current source line noted as the procedure's first or last.
void g64_DbgNoteProcLine(SYMBOL* proc, bool last);
void g64_DbgProc(SYMBOL* proc);
// The end of the procedure's body (before the frame is taken down) and of its text.
void g64_DbgProcBodyEnd();
void g64_DbgProcEnd();
void g64_DbgParam(SYMBOL* sym);
// kind 1: initialised data, 2: ".bss".
void g64_DbgGlobalVar(SYMBOL* sym, int64_t kind);
void g64_DbgLocalVar(SYMBOL* sym, bool isStatic, int64_t kind);
void g64_DbgMark(int64_t op, SYMBOL* proc, int64_t line, const char* file);
// The pending line mark dropped (inline assembly takes no line entry).
void g64_DbgDropLine();
// The line writer, before a line: the pending line's label and entry when
// the line is the first instruction or label in the code section after the mark.
void g64_DbgBeforeLine(std::string_view text);
std::string g64_DbgTypeString(SYMBOL* sym, int64_t count);
// The pointer levels of the type as type definitions; the levels are removed.
std::string g64_DbgPointerType(DTYPE& dtype);
void g64_DbgStructType(SYMBOL* udt, int64_t count);
void g64_DbgEnumType(SYMBOL* enm);
