// Private to the runtime-library interface: the row constructors and type
// shorthands the definition tables are written with, the tables themselves,
// and the module start functions of each runtime area.
#pragma once
#include <initializer_list>
#include <string>

#include "rtl/rtl.hpp"

// ---- types in the tables' notation ---------------------------------------------------------

constexpr DTYPE rtl_Ptr(DTYPE dt, int64_t levels = 1) { return dt + (levels << DTYPE_PTR_SHIFT); }
// "const T" and "const T PTR": the const flag of the pointed-to base.
constexpr DTYPE rtl_Const(DTYPE dt) { return dtype_SetConstAt(dt, dtype_Ptrs(dt)); }

constexpr DTYPE kAny = DTYPE_BASE_ANY;
constexpr DTYPE kBool = DTYPE_BASE_BOOLEAN;
constexpr DTYPE kByte = DTYPE_BASE_BYTE;
constexpr DTYPE kUByte = DTYPE_BASE_UBYTE;
constexpr DTYPE kShort = DTYPE_BASE_SHORT;
constexpr DTYPE kUShort = DTYPE_BASE_USHORT;
constexpr DTYPE kInt = DTYPE_BASE_INTEGER;
constexpr DTYPE kUInt = DTYPE_BASE_UINTEGER;
constexpr DTYPE kLong = DTYPE_BASE_LONG;
constexpr DTYPE kULong = DTYPE_BASE_ULONG;
constexpr DTYPE kLongint = DTYPE_BASE_LONGINT;
constexpr DTYPE kULongint = DTYPE_BASE_ULONGINT;
constexpr DTYPE kSingle = DTYPE_BASE_SINGLE;
constexpr DTYPE kDouble = DTYPE_BASE_DOUBLE;
constexpr DTYPE kString = DTYPE_BASE_STRING;
constexpr DTYPE kWstring = DTYPE_BASE_WSTRING;
constexpr DTYPE kAnyPtr = rtl_Ptr(kAny);
constexpr DTYPE kAnyPtrPtr = rtl_Ptr(kAny, 2);
constexpr DTYPE kZstrPtr = rtl_Ptr(DTYPE_BASE_ZSTRING);
constexpr DTYPE kZstrPtrPtr = rtl_Ptr(DTYPE_BASE_ZSTRING, 2);
constexpr DTYPE kWstrPtr = rtl_Ptr(kWstring);
constexpr DTYPE kUBytePtr = rtl_Ptr(kUByte);
constexpr DTYPE kLongPtr = rtl_Ptr(kLong);
constexpr DTYPE kLongintPtr = rtl_Ptr(kLongint);
constexpr DTYPE kFuncPtr = rtl_Ptr(DTYPE_BASE_FUNCTION);

constexpr DTYPE kcAny = rtl_Const(kAny);
constexpr DTYPE kcBool = rtl_Const(kBool);
constexpr DTYPE kcByte = rtl_Const(kByte);
constexpr DTYPE kcUByte = rtl_Const(kUByte);
constexpr DTYPE kcShort = rtl_Const(kShort);
constexpr DTYPE kcUShort = rtl_Const(kUShort);
constexpr DTYPE kcInt = rtl_Const(kInt);
constexpr DTYPE kcUInt = rtl_Const(kUInt);
constexpr DTYPE kcLong = rtl_Const(kLong);
constexpr DTYPE kcULong = rtl_Const(kULong);
constexpr DTYPE kcLongint = rtl_Const(kLongint);
constexpr DTYPE kcULongint = rtl_Const(kULongint);
constexpr DTYPE kcSingle = rtl_Const(kSingle);
constexpr DTYPE kcDouble = rtl_Const(kDouble);
constexpr DTYPE kcString = rtl_Const(kString);
constexpr DTYPE kcWstring = rtl_Const(kWstring);
constexpr DTYPE kcAnyPtr = rtl_Const(kAnyPtr);
constexpr DTYPE kcZstrPtr = rtl_Const(kZstrPtr);
constexpr DTYPE kcWstrPtr = rtl_Const(kWstrPtr);
constexpr DTYPE kcUBytePtr = rtl_Const(kUBytePtr);
constexpr DTYPE kcLongPtr = rtl_Const(kLongPtr);
constexpr DTYPE kcLongintPtr = rtl_Const(kLongintPtr);
// A variable part of "no type"; the REDIM bounds carry a const flag on it.
constexpr DTYPE kNoType = DTYPE_INVALID;
constexpr DTYPE kcNoType = DTYPE_INVALID | (DTYPE(1) << DTYPE_CONST_SHIFT);

constexpr int64_t kDefault = RTL_CALLCONV_DEFAULT;
constexpr int64_t kCdecl = SYM_CALLCONV_CDECL;

// ---- rows ------------------------------------------------------------------------------------

constexpr RTL_PARAM_ENTRY rtl_ByVal(DTYPE dt) { return {dt, SYM_PARAM_MODE_BYVAL, 0, 0}; }
constexpr RTL_PARAM_ENTRY rtl_ByVal(DTYPE dt, int64_t defval) { return {dt, SYM_PARAM_MODE_BYVAL, -1, defval}; }
constexpr RTL_PARAM_ENTRY rtl_ByRef(DTYPE dt) { return {dt, SYM_PARAM_MODE_BYREF, 0, 0}; }
constexpr RTL_PARAM_ENTRY rtl_ByRef(DTYPE dt, int64_t defval) { return {dt, SYM_PARAM_MODE_BYREF, -1, defval}; }
constexpr RTL_PARAM_ENTRY rtl_ByDesc(DTYPE dt) { return {dt, SYM_PARAM_MODE_BYDESC, 0, 0}; }
constexpr RTL_PARAM_ENTRY rtl_VarArg(DTYPE dt = kNoType) { return {dt, SYM_PARAM_MODE_VARARG, 0, 0}; }
// A BYVAL FUNCTION PTR slot followed by the n slots of the pointed-to
// procedure's parameters and one slot with its result type.
constexpr RTL_PARAM_ENTRY rtl_ProcPtr(int64_t n) { return {kFuncPtr, SYM_PARAM_MODE_BYVAL, -1, n}; }
constexpr RTL_PARAM_ENTRY rtl_Result(DTYPE dt) { return {dt, 0, 0, 0}; }

constexpr RTL_PROC_ENTRY rtl_Row(const char* name, const char* alias, DTYPE result, int64_t callconv, int64_t options,
                                 RTL_CALLBACK callback, std::initializer_list<RTL_PARAM_ENTRY> params = {}) {
    RTL_PROC_ENTRY row{name, alias, result, callconv, callback, options, 0, {}};
    for (const RTL_PARAM_ENTRY& p : params)
        if (row.paramCount < RTL_MAXPARAMS) row.params[row.paramCount++] = p;
    return row;
}
// The same without a callback.
constexpr RTL_PROC_ENTRY rtl_Row(const char* name, const char* alias, DTYPE result, int64_t callconv, int64_t options,
                                 std::initializer_list<RTL_PARAM_ENTRY> params = {}) {
    return rtl_Row(name, alias, result, callconv, options, nullptr, params);
}
constexpr RTL_PROC_ENTRY rtl_EndOfTable() { return RTL_PROC_ENTRY{}; }

// ---- the tables -------------------------------------------------------------------------------

extern const RTL_PROC_ENTRY rtlSystemTable[];
extern const RTL_PROC_ENTRY rtlErrorTable[];
extern const RTL_PROC_ENTRY rtlPrintTable[];
extern const RTL_PROC_ENTRY rtlArrayTable[];
extern const RTL_PROC_ENTRY rtlConsoleTable[];
extern const RTL_PROC_ENTRY rtlDataTable[];
extern const RTL_PROC_ENTRY rtlGosubTable[];
extern const RTL_PROC_ENTRY rtlSetJmpWin32Table[];
extern const RTL_PROC_ENTRY rtlSetJmpWin64Table[];
extern const RTL_PROC_ENTRY rtlSetJmpTable[];
extern const RTL_PROC_ENTRY rtlMathTable[];
extern const RTL_PROC_ENTRY rtlMemTable[];
extern const RTL_PROC_ENTRY rtlMcountTable[];
extern const RTL_PROC_ENTRY rtlMcountWin64Table[];
extern const RTL_PROC_ENTRY rtlMonStartupTable[];
extern const RTL_PROC_ENTRY rtlStringTable[];
extern const RTL_PROC_ENTRY rtlFileTable[];
extern const RTL_PROC_ENTRY rtlGfxTable[];
extern const RTL_PROC_ENTRY rtlOopTable[];

extern const RTL_MACRO_ENTRY rtlMacroTable[];
extern const RTL_MACRO_ENTRY rtlMacroQbTable[];

// Every procedure table with the name of its area, for the contract header
// and the table tests; ended by a null table.
struct RTL_TABLE_INFO {
    const char* area;
    const RTL_PROC_ENTRY* rows;
};
extern const RTL_TABLE_INFO rtlAllTables[];

// Rows of a table before its end row.
int64_t rtl_TableRowCount(const RTL_PROC_ENTRY* table);

// ---- module start and end of each area (in rtl_Init's order) -------------------------------------

void rtl_ArrayModInit();
void rtl_ArrayModEnd();
void rtl_ConsoleModInit();
void rtl_ConsoleModEnd();
void rtl_DataModInit();
void rtl_DataModEnd();
void rtl_ErrorModInit();
void rtl_ErrorModEnd();
void rtl_FileModInit();
void rtl_FileModEnd();
void rtl_GfxModInit();
void rtl_GfxModEnd();
void rtl_MacroModInit();
void rtl_MacroModEnd();
void rtl_MathModInit();
void rtl_MathModEnd();
void rtl_MemModInit();
void rtl_MemModEnd();
void rtl_PrintModInit();
void rtl_PrintModEnd();
void rtl_ProfileModInit();
void rtl_ProfileModEnd();
void rtl_StringModInit();
void rtl_StringModEnd();
void rtl_SystemModInit();
void rtl_SystemModEnd();
void rtl_GosubModInit();
void rtl_GosubModEnd();
void rtl_OopModInit();
void rtl_OopModEnd();

// ---- shared by the builders ------------------------------------------------------------------------

// A once-per-build-pass action: true the first time in the current pass.
struct RTL_ONCE {
    int64_t restartCount;
    bool done;
};
bool rtl_OncePerPass(RTL_ONCE& once);
// True on TARGET_OS_WIN32 and TARGET_OS_CYGWIN.
bool rtl_TargetIsWindows();
// The procedure of an id under its table name (rtl_LookupProc).
SYMBOL* rtl_Proc(int64_t id);
// A new call of the procedure of an id; null when it is not declared.
AST_NODE* rtl_NewCall(int64_t id);
// A call of the procedure of an id with the arguments attached in order (no
// explicit type, the parameter's mode); null when the procedure is not
// declared or an argument is refused, the call and the arguments not yet
// attached freed.
AST_NODE* rtl_BuildCall(int64_t id, std::initializer_list<AST_NODE*> args);
// The same for a procedure symbol.
AST_NODE* rtl_BuildProcCall(SYMBOL* proc, std::initializer_list<AST_NODE*> args);
// An argument with its explicit type (DTYPE_INVALID: none).
struct RTL_ARG {
    AST_NODE* tree;
    DTYPE dtype;
};
// rtl_BuildCall with an explicit type per argument.
AST_NODE* rtl_BuildTypedCall(int64_t id, std::initializer_list<RTL_ARG> args);
// An INTEGER constant.
AST_NODE* rtl_IntConst(int64_t value);
// Attaches an argument with no explicit type and the parameter's mode.
bool rtl_Arg(AST_NODE* call, AST_NODE* arg);
bool rtl_ArgTyped(AST_NODE* call, AST_NODE* arg, DTYPE dtype);
bool rtl_ArgInt(AST_NODE* call, int64_t value);
// Frees a half-built call and answers null.
AST_NODE* rtl_Drop(AST_NODE* call);
// Appends a statement; false when it was dropped.
bool rtl_Append(AST_NODE* tree);
// The integer type of a sized-type index (1 BYTE to 8 ULONGINT). READ and
// INPUT retype an integer, enum or pointer variable to it, so that the
// reader writes the variable's own storage (not a converted temporary).
constexpr DTYPE rtl_SizedIntType(int64_t sized) {
    constexpr DTYPE types[] = {DTYPE_INVALID,    DTYPE_BASE_BYTE,    DTYPE_BASE_UBYTE,
                               DTYPE_BASE_SHORT, DTYPE_BASE_USHORT,  DTYPE_BASE_LONG,
                               DTYPE_BASE_ULONG, DTYPE_BASE_LONGINT, DTYPE_BASE_ULONGINT};
    return sized >= 1 && sized <= 8 ? types[sized] : DTYPE_INVALID;
}
// The data type without its const flags (bits 0 to 8).
constexpr DTYPE rtl_PlainType(DTYPE dt) { return dtype_Type(dt); }

// The C header of the runtime contract (one prototype per row) for a Linux
// x86 target with pointers of pointerSize bytes (8 or 4).
std::string rtl_ContractHeaderText(int64_t pointerSize = 8);
