// The runtime-library interface: the tables that declare the runtime
// library's procedures and the built-in macros at the start of every module,
// the lookup of those procedures by id, and the builders of runtime calls.
//
// Builders consume the trees handed to them. A builder of a statement appends
// its call to the current procedure and answers true (or the call node); a
// builder of a function returns the call node. When an argument does not fit
// its parameter the builder returns false or null and the caller decides
// whether to report.
#pragma once
#include <cstdint>
#include <vector>

#include "core/mem.hpp"
#include "symbols/dtype.hpp"
#include "symbols/symbols.hpp"

struct AST_NODE;

// ---- table rows ----------------------------------------------------------------------

// Called with the procedure symbol each time a call of the procedure is made
// or its address is taken; the result is not used.
using RTL_CALLBACK = SYM_RTLCALLBACK;

// Option bits of a row.
enum RTL_OPT : int64_t {
    RTL_OPT_NONE = 0,
    RTL_OPT_OVERLOADED = 0x1,     // one of several rows of the name, added as an overload
    RTL_OPT_ERRCHECK = 0x2,       // returns a runtime error code (SYM_STATE_ERRCHECK)
    RTL_OPT_MT = 0x4,             // only in dialects with threads
    RTL_OPT_STRSUFFIX = 0x40,     // the name may carry its result's type suffix
    RTL_OPT_QBPREFIX = 0x80,      // qb: declared under "__" + name
    RTL_OPT_QBONLY = 0x100,       // only in the qb dialect
    RTL_OPT_NOTDEFLANG = 0x200,   // only in dialects other than the default one
    RTL_OPT_DEFLANGONLY = 0x400,  // only in the default dialect
    RTL_OPT_CALLFREE = 0x800,     // a call does not count as a call (SYM_STATE_CALLFREE)
    RTL_OPT_X86ONLY = 0x4000,     // only for 32-bit x86 targets
};

// Calling convention of a row that uses the target's default one.
constexpr int64_t RTL_CALLCONV_DEFAULT = -1;

constexpr int64_t RTL_MAXPARAMS = 16;

// One parameter slot: type (DTYPE_INVALID allowed for VARARG), SYM_PARAM_MODE,
// optional flag (-1 true, 0 false) and default value. A FUNCTION PTR slot
// whose optional flag is set carries a nested signature: its default N counts
// the slots of the pointed-to procedure's parameters that follow it, and the
// slot after those holds that procedure's result type.
struct RTL_PARAM_ENTRY {
    DTYPE dtype;
    int64_t mode;
    int64_t optional;
    int64_t defval;
};

// One runtime procedure; a row whose name is null ends a table.
struct RTL_PROC_ENTRY {
    const char* name;       // declared and looked up under this name
    const char* alias;      // link name; null: the name
    DTYPE result;           // DTYPE_BASE_ANY for a procedure without result
    int64_t callconv;       // SYM_CALLCONV or RTL_CALLCONV_DEFAULT
    RTL_CALLBACK callback;  // or null
    int64_t options;        // RTL_OPT bits
    int64_t paramCount;     // slots in use, nested signatures included
    RTL_PARAM_ENTRY params[RTL_MAXPARAMS];
};

// ---- procedure ids -------------------------------------------------------------------------

// The id by which builders name the runtime procedure they call; it indexes
// the per-module cache of looked-up symbols.
enum RTL_PROC_ID : int64_t {
    // strings
    RTL_PROC_STRINIT = 0,
    RTL_PROC_STRDELETE = 1,
    RTL_PROC_HSTRDELTEMP = 2,
    RTL_PROC_STRASSIGN = 3,
    RTL_PROC_STRCONCAT = 4,
    RTL_PROC_STRCONCATBYREF = 5,
    RTL_PROC_STRCOMPARE = 6,
    RTL_PROC_STRCONCATASSIGN = 7,
    RTL_PROC_STRALLOCTEMPRESULT = 8,
    RTL_PROC_STRALLOCTEMPDESCF = 9,
    RTL_PROC_STRALLOCTEMPDESCZ = 10,
    RTL_PROC_STRALLOCTEMPDESCZEX = 11,
    RTL_PROC_BOOLTOSTR = 12,
    RTL_PROC_INTTOSTR = 13,
    RTL_PROC_UINTTOSTR = 14,
    RTL_PROC_LONGINTTOSTR = 15,
    RTL_PROC_ULONGINTTOSTR = 16,
    RTL_PROC_FLOATTOSTR = 17,
    RTL_PROC_DOUBLETOSTR = 18,
    RTL_PROC_WSTRTOSTR = 19,
    RTL_PROC_INTTOSTRQB = 20,
    RTL_PROC_UINTTOSTRQB = 21,
    RTL_PROC_LONGINTTOSTRQB = 22,
    RTL_PROC_ULONGINTTOSTRQB = 23,
    RTL_PROC_FLOATTOSTRQB = 24,
    RTL_PROC_DOUBLETOSTRQB = 25,
    RTL_PROC_VALBOOL = 26,
    RTL_PROC_VALINT = 27,
    RTL_PROC_VALUINT = 28,
    RTL_PROC_VALLNG = 29,
    RTL_PROC_VALULNG = 30,
    RTL_PROC_VAL = 31,
    RTL_PROC_MKD = 32,
    RTL_PROC_MKS = 33,
    RTL_PROC_MKI = 34,
    RTL_PROC_MKL = 35,
    RTL_PROC_MKSHORT = 36,
    RTL_PROC_MKLONGINT = 37,
    RTL_PROC_CVD = 38,
    RTL_PROC_CVS = 39,
    RTL_PROC_CVL = 40,
    RTL_PROC_CVSHORT = 41,
    RTL_PROC_CVLONGINT = 42,
    RTL_PROC_CVDFROMLONGINT = 43,
    RTL_PROC_CVSFROML = 44,
    RTL_PROC_CVLFROMS = 45,
    RTL_PROC_CVLONGINTFROMD = 46,
    RTL_PROC_STRMID = 47,
    RTL_PROC_STRASSIGNMID = 48,
    RTL_PROC_STRFILL1 = 49,
    RTL_PROC_STRFILL2 = 50,
    RTL_PROC_STRLEN = 51,
    RTL_PROC_STRLSET = 52,
    RTL_PROC_STRRSET = 53,
    RTL_PROC_ASC = 54,
    RTL_PROC_CHR = 55,
    RTL_PROC_STRINSTR = 56,
    RTL_PROC_STRINSTRANY = 57,
    RTL_PROC_STRINSTRREV = 58,
    RTL_PROC_STRINSTRREVANY = 59,
    RTL_PROC_TRIM = 60,
    RTL_PROC_TRIMANY = 61,
    RTL_PROC_TRIMEX = 62,
    RTL_PROC_RTRIM = 63,
    RTL_PROC_RTRIMANY = 64,
    RTL_PROC_RTRIMEX = 65,
    RTL_PROC_LTRIM = 66,
    RTL_PROC_LTRIMANY = 67,
    RTL_PROC_LTRIMEX = 68,
    RTL_PROC_STRLCASE2 = 69,
    RTL_PROC_STRUCASE2 = 70,
    RTL_PROC_STRSWAP = 71,
    RTL_PROC_WSTRALLOC = 72,
    RTL_PROC_WSTRDELETE = 73,
    RTL_PROC_WSTRASSIGN = 74,
    RTL_PROC_WSTRASSIGNFROMA = 75,
    RTL_PROC_WSTRASSIGNTOA = 76,
    RTL_PROC_WSTRASSIGNTOA_INIT = 77,
    RTL_PROC_WSTRCONCAT = 78,
    RTL_PROC_WSTRCONCATWA = 79,
    RTL_PROC_WSTRCONCATAW = 80,
    RTL_PROC_WSTRCOMPARE = 81,
    RTL_PROC_WSTRCONCATASSIGN = 82,
    RTL_PROC_BOOLTOWSTR = 83,
    RTL_PROC_INTTOWSTR = 84,
    RTL_PROC_UINTTOWSTR = 85,
    RTL_PROC_LONGINTTOWSTR = 86,
    RTL_PROC_ULONGINTTOWSTR = 87,
    RTL_PROC_FLOATTOWSTR = 88,
    RTL_PROC_DOUBLETOWSTR = 89,
    RTL_PROC_STRTOWSTR = 90,
    RTL_PROC_WSTRMID = 91,
    RTL_PROC_WSTRASSIGNMID = 92,
    RTL_PROC_WSTRFILL1 = 93,
    RTL_PROC_WSTRFILL2 = 94,
    RTL_PROC_WSTRLEN = 95,
    RTL_PROC_WSTRLSET = 96,
    RTL_PROC_WSTRRSET = 97,
    RTL_PROC_WSTRASC = 98,
    RTL_PROC_WSTRCHR = 99,
    RTL_PROC_WSTRINSTR = 100,
    RTL_PROC_WSTRINSTRANY = 101,
    RTL_PROC_WSTRINSTRREV = 102,
    RTL_PROC_WSTRINSTRREVANY = 103,
    RTL_PROC_WSTRTRIM = 104,
    RTL_PROC_WSTRTRIMANY = 105,
    RTL_PROC_WSTRTRIMEX = 106,
    RTL_PROC_WSTRRTRIM = 107,
    RTL_PROC_WSTRRTRIMANY = 108,
    RTL_PROC_WSTRRTRIMEX = 109,
    RTL_PROC_WSTRLTRIM = 110,
    RTL_PROC_WSTRLTRIMANY = 111,
    RTL_PROC_WSTRLTRIMEX = 112,
    RTL_PROC_WSTRLCASE2 = 113,
    RTL_PROC_WSTRUCASE2 = 114,
    RTL_PROC_WSTRSWAP = 115,
    // 64-bit integer helpers
    RTL_PROC___DIVDI3 = 116,
    RTL_PROC___UDIVDI3 = 117,
    RTL_PROC___MODDI3 = 118,
    RTL_PROC___UMODDI3 = 119,
    RTL_PROC___FIXUNSDFDI = 120,
    // arrays
    RTL_PROC_ARRAYDESTRUCTOBJ = 121,
    RTL_PROC_ARRAYDESTRUCTSTR = 122,
    RTL_PROC_ARRAYCLEAR = 123,
    RTL_PROC_ARRAYCLEAROBJ = 124,
    RTL_PROC_ARRAYERASE = 125,
    RTL_PROC_ARRAYERASEOBJ = 126,
    RTL_PROC_ARRAYSTRERASE = 127,
    RTL_PROC_ARRAYREDIMEX = 128,
    RTL_PROC_ARRAYREDIMOBJ = 129,
    RTL_PROC_ARRAYREDIMPRESVEX = 130,
    RTL_PROC_ARRAYREDIMPRESVOBJ = 131,
    RTL_PROC_ARRAYREDIMTO = 132,
    RTL_PROC_ARRAYLBOUND = 133,
    RTL_PROC_ARRAYUBOUND = 134,
    RTL_PROC_ARRAYSNGBOUNDCHK = 135,
    RTL_PROC_ARRAYBOUNDCHK = 136,
    RTL_PROC_NULLPTRCHK = 137,
    RTL_PROC_ISTYPEOF = 138,
    // system
    RTL_PROC_CPUDETECT = 139,
    RTL_PROC_INIT = 140,
    RTL_PROC_INITSIGNALS = 141,
    RTL_PROC___MAIN = 142,
    RTL_PROC_END = 143,
    RTL_PROC_ATEXIT = 144,
    // DATA
    RTL_PROC_DATARESTORE = 145,
    RTL_PROC_DATAREADSTR = 146,
    RTL_PROC_DATAREADWSTR = 147,
    RTL_PROC_DATAREADBOOL = 148,
    RTL_PROC_DATAREADBYTE = 149,
    RTL_PROC_DATAREADSHORT = 150,
    RTL_PROC_DATAREADINT = 151,
    RTL_PROC_DATAREADLONGINT = 152,
    RTL_PROC_DATAREADUBYTE = 153,
    RTL_PROC_DATAREADUSHORT = 154,
    RTL_PROC_DATAREADUINT = 155,
    RTL_PROC_DATAREADULONGINT = 156,
    RTL_PROC_DATAREADSINGLE = 157,
    RTL_PROC_DATAREADDOUBLE = 158,
    RTL_PROC_POW = 159,
    // print
    RTL_PROC_PRINTVOID = 160,
    RTL_PROC_PRINTBOOL = 161,
    RTL_PROC_PRINTBYTE = 162,
    RTL_PROC_PRINTUBYTE = 163,
    RTL_PROC_PRINTSHORT = 164,
    RTL_PROC_PRINTUSHORT = 165,
    RTL_PROC_PRINTINT = 166,
    RTL_PROC_PRINTUINT = 167,
    RTL_PROC_PRINTLONGINT = 168,
    RTL_PROC_PRINTULONGINT = 169,
    RTL_PROC_PRINTSINGLE = 170,
    RTL_PROC_PRINTDOUBLE = 171,
    RTL_PROC_PRINTSTRING = 172,
    RTL_PROC_PRINTWSTR = 173,
    RTL_PROC_LPRINTVOID = 174,
    RTL_PROC_LPRINTBOOL = 175,
    RTL_PROC_LPRINTBYTE = 176,
    RTL_PROC_LPRINTUBYTE = 177,
    RTL_PROC_LPRINTSHORT = 178,
    RTL_PROC_LPRINTUSHORT = 179,
    RTL_PROC_LPRINTINT = 180,
    RTL_PROC_LPRINTUINT = 181,
    RTL_PROC_LPRINTLONGINT = 182,
    RTL_PROC_LPRINTULONGINT = 183,
    RTL_PROC_LPRINTSINGLE = 184,
    RTL_PROC_LPRINTDOUBLE = 185,
    RTL_PROC_LPRINTSTRING = 186,
    RTL_PROC_LPRINTWSTR = 187,
    RTL_PROC_PRINTSPC = 188,
    RTL_PROC_PRINTTAB = 189,
    RTL_PROC_WRITEVOID = 190,
    RTL_PROC_WRITEBOOL = 191,
    RTL_PROC_WRITEBYTE = 192,
    RTL_PROC_WRITEUBYTE = 193,
    RTL_PROC_WRITESHORT = 194,
    RTL_PROC_WRITEUSHORT = 195,
    RTL_PROC_WRITEINT = 196,
    RTL_PROC_WRITEUINT = 197,
    RTL_PROC_WRITELONGINT = 198,
    RTL_PROC_WRITEULONGINT = 199,
    RTL_PROC_WRITESINGLE = 200,
    RTL_PROC_WRITEDOUBLE = 201,
    RTL_PROC_WRITESTRING = 202,
    RTL_PROC_WRITEWSTR = 203,
    RTL_PROC_PRINTUSINGINIT = 204,
    RTL_PROC_PRINTUSINGSTR = 205,
    RTL_PROC_PRINTUSINGWSTR = 206,
    RTL_PROC_PRINTUSINGSINGLE = 207,
    RTL_PROC_PRINTUSINGDOUBLE = 208,
    RTL_PROC_PRINTUSINGLONGINT = 209,
    RTL_PROC_PRINTUSINGULONGINT = 210,
    RTL_PROC_PRINTUSINGBOOLEAN = 211,
    RTL_PROC_PRINTUSINGEND = 212,
    RTL_PROC_LPRINTUSINGINIT = 213,
    // console
    RTL_PROC_CONSOLEVIEW = 214,
    RTL_PROC_READXY = 215,
    RTL_PROC_COLOR = 216,
    RTL_PROC_PAGESET = 217,
    // memory
    RTL_PROC_MEMSWAP = 219,
    RTL_PROC_MEMCOPYCLEAR = 220,
    RTL_PROC_ALLOCATE = 222,
    RTL_PROC_DEALLOCATE = 223,
    // files
    RTL_PROC_FILEOPEN = 224,
    RTL_PROC_FILEOPENENCOD = 225,
    RTL_PROC_FILEOPENSHORT = 226,
    RTL_PROC_FILEOPENCONS = 227,
    RTL_PROC_FILEOPENERR = 228,
    RTL_PROC_FILEOPENPIPE = 229,
    RTL_PROC_FILEOPENSCRN = 230,
    RTL_PROC_FILEOPENLPT = 231,
    RTL_PROC_FILEOPENCOM = 232,
    RTL_PROC_FILEOPENQB = 233,
    RTL_PROC_FILECLOSE = 234,
    RTL_PROC_FILECLOSEALL = 235,
    RTL_PROC_FILEPUT = 236,
    RTL_PROC_FILEPUTLARGE = 237,
    RTL_PROC_FILEPUTSTR = 238,
    RTL_PROC_FILEPUTSTRLARGE = 239,
    RTL_PROC_FILEPUTWSTR = 240,
    RTL_PROC_FILEPUTWSTRLARGE = 241,
    RTL_PROC_FILEPUTARRAY = 242,
    RTL_PROC_FILEPUTARRAYLARGE = 243,
    RTL_PROC_FILEGET = 244,
    RTL_PROC_FILEGETLARGE = 245,
    RTL_PROC_FILEGETSTR = 246,
    RTL_PROC_FILEGETSTRLARGE = 247,
    RTL_PROC_FILEGETWSTR = 248,
    RTL_PROC_FILEGETWSTRLARGE = 249,
    RTL_PROC_FILEGETARRAY = 250,
    RTL_PROC_FILEGETARRAYLARGE = 251,
    RTL_PROC_FILEGETIOB = 252,
    RTL_PROC_FILEGETLARGEIOB = 253,
    RTL_PROC_FILEGETSTRIOB = 254,
    RTL_PROC_FILEGETSTRLARGEIOB = 255,
    RTL_PROC_FILEGETWSTRIOB = 256,
    RTL_PROC_FILEGETWSTRLARGEIOB = 257,
    RTL_PROC_FILEGETARRAYIOB = 258,
    RTL_PROC_FILEGETARRAYLARGEIOB = 259,
    RTL_PROC_FILETELL = 260,
    RTL_PROC_FILESEEK = 261,
    RTL_PROC_FILESEEKLARGE = 262,
    RTL_PROC_FILESTRINPUT = 263,
    RTL_PROC_FILEWSTRINPUT = 264,
    RTL_PROC_FILELINEINPUT = 265,
    RTL_PROC_FILELINEINPUTWSTR = 266,
    RTL_PROC_LINEINPUT = 267,
    RTL_PROC_LINEINPUTWSTR = 268,
    RTL_PROC_FILEINPUT = 269,
    RTL_PROC_CONSOLEINPUT = 270,
    RTL_PROC_INPUTBOOL = 271,
    RTL_PROC_INPUTBYTE = 272,
    RTL_PROC_INPUTUBYTE = 273,
    RTL_PROC_INPUTSHORT = 274,
    RTL_PROC_INPUTUSHORT = 275,
    RTL_PROC_INPUTINT = 276,
    RTL_PROC_INPUTUINT = 277,
    RTL_PROC_INPUTLONGINT = 278,
    RTL_PROC_INPUTULONGINT = 279,
    RTL_PROC_INPUTSINGLE = 280,
    RTL_PROC_INPUTDOUBLE = 281,
    RTL_PROC_INPUTSTRING = 282,
    RTL_PROC_INPUTWSTR = 283,
    RTL_PROC_FILELOCK = 284,
    RTL_PROC_FILELOCKLARGE = 285,
    RTL_PROC_FILEUNLOCK = 286,
    RTL_PROC_FILEUNLOCKLARGE = 287,
    RTL_PROC_RENAME = 288,
    // console widths
    RTL_PROC_WIDTH = 289,
    RTL_PROC_WIDTHDEV = 290,
    RTL_PROC_WIDTHFILE = 291,
    // runtime errors
    RTL_PROC_ERRORTHROWAT = 292,
    RTL_PROC_ERRORTHROWEX = 293,
    RTL_PROC_ERRORSETHANDLER = 294,
    RTL_PROC_ERRORGETNUM = 295,
    RTL_PROC_ERRORSETNUM = 296,
    RTL_PROC_ERRORRESUME = 297,
    RTL_PROC_ERRORRESUMENEXT = 298,
    RTL_PROC_ERRORSETMODNAME = 299,
    RTL_PROC_ERRORSETFUNCNAME = 300,
    // graphics
    RTL_PROC_GFXPSET = 301,
    RTL_PROC_GFXPOINT = 302,
    RTL_PROC_GFXLINE = 303,
    RTL_PROC_GFXELLIPSE = 304,
    RTL_PROC_GFXPAINT = 305,
    RTL_PROC_GFXDRAW = 306,
    RTL_PROC_GFXDRAWSTRING = 307,
    RTL_PROC_GFXVIEW = 308,
    RTL_PROC_GFXWINDOW = 309,
    RTL_PROC_GFXPALETTE = 310,
    RTL_PROC_GFXPALETTEUSING = 311,
    RTL_PROC_GFXPALETTEUSING64 = 312,
    RTL_PROC_GFXPALETTEGET = 313,
    RTL_PROC_GFXPALETTEGET64 = 314,
    RTL_PROC_GFXPALETTEGETUSING = 315,
    RTL_PROC_GFXPALETTEGETUSING64 = 316,
    RTL_PROC_GFXPUT = 317,
    RTL_PROC_HPUTTRANS = 318,
    RTL_PROC_HPUTPSET = 319,
    RTL_PROC_HPUTPRESET = 320,
    RTL_PROC_HPUTAND = 321,
    RTL_PROC_HPUTOR = 322,
    RTL_PROC_HPUTXOR = 323,
    RTL_PROC_HPUTALPHA = 324,
    RTL_PROC_HPUTBLEND = 325,
    RTL_PROC_HPUTADD = 326,
    RTL_PROC_HPUTCUSTOM = 327,
    RTL_PROC_GFXGET = 328,
    RTL_PROC_GFXGETQB = 329,
    RTL_PROC_GFXSCREEN = 330,
    RTL_PROC_GFXSCREENQB = 331,
    RTL_PROC_GFXIMAGECREATE = 332,
    RTL_PROC_GFXIMAGECREATEQB = 333,
    // profiling
    RTL_PROC_MCOUNT = 334,
    RTL_PROC__MONSTARTUP = 335,
    // GOSUB
    RTL_PROC_GOSUBPUSH = 336,
    RTL_PROC_GOSUBPOP = 337,
    RTL_PROC_GOSUBRETURN = 338,
    RTL_PROC_GOSUBEXIT = 339,
    RTL_PROC_SETJMP = 340,
    // math intrinsics
    RTL_PROC_SGN = 341,
    RTL_PROC_ASIN = 342,
    RTL_PROC_ACOS = 343,
    RTL_PROC_TAN = 344,
    RTL_PROC_ATAN = 345,
    RTL_PROC_ABS = 346,
    RTL_PROC_FIX = 347,
    RTL_PROC_FRAC = 348,
    RTL_PROC_ATAN2 = 349,
    RTL_PROC_STRMIDTO = 350,
    RTL_PROC_LEFTTO = 351,
    RTL_PROC_RIGHTTO = 352,
    RTL_PROC_STRINSTRLIT = 353,
    RTL_PROC_THREADCALL = 366,
    RTL_PROC_COUNT = 367,
};

// The table name that belongs to an id, or null for an id no procedure uses.
const char* rtl_ProcIdName(int64_t id);

// ---- built-in macros ------------------------------------------------------------------------

// Row flags of a built-in macro.
enum RTL_MACRO_FLAG : int64_t {
    RTL_MACRO_FLAG_ASSERT = 0x10,        // body only with assert checking
    RTL_MACRO_FLAG_NOCBACKEND = 0x2000,  // no body with the C backend
    RTL_MACRO_FLAG_32BIT = 0x8000,       // only on 32-bit targets
    RTL_MACRO_FLAG_64BIT = 0x10000,      // only on 64-bit targets
};

constexpr int64_t RTL_MACRO_MAXPARAMS = 4;
constexpr int64_t RTL_MACRO_MAXTOKENS = 12;

// A body token: kind MACRO_TOKEN_PARAM (0) or MACRO_TOKEN_STRINGIZE (1) with the
// parameter number, MACRO_TOKEN_TEXT (2) with the text; kind -1 ends the body.
struct RTL_MACRO_TOKEN {
    int64_t kind;
    int64_t index;
    const char* text;
};

// One built-in macro; a row whose name is null ends a table.
struct RTL_MACRO_ENTRY {
    const char* name;
    int64_t flags;
    int64_t paramCount;
    const char* params[RTL_MACRO_MAXPARAMS];
    RTL_MACRO_TOKEN body[RTL_MACRO_MAXTOKENS + 1];
};

// ---- context ----------------------------------------------------------------------------------

// Per-module state; rebuilt by rtl_Init.
struct RTL_CONTEXT {
    NODE_LIST ovlArgs;                   // SYM_OVLARG nodes of rtl_CallOverloaded
    SYMBOL* procCache[RTL_PROC_COUNT];   // looked-up procedures by id
    std::vector<SYMBOL*> savedHandlers;  // saved-handler temporaries not restored yet
    bool started;
};

extern RTL_CONTEXT rtlCtx;

// ---- registration and lookup --------------------------------------------------------------------

// Declares the runtime procedures and the built-in macros of the module
// (after the symbol table, define store and parser have started).
void rtl_Init();
void rtl_End();
// Registers every row of a table that passes the dialect and CPU filters.
void rtl_AddProcs(const RTL_PROC_ENTRY* table);
// The procedure of a table name (the head of its overload set), cached by id;
// error 8 "Undefined symbol" and null when it is not declared.
SYMBOL* rtl_LookupProc(const char* name, int64_t id);
// A call of the overload of proc that fits one or two BYVAL arguments (second
// may be null), the arguments attached; null when none fits (no report): the
// operator builders that call it keep their operands then, so they stay the
// caller's.
AST_NODE* rtl_CallOverloaded(SYMBOL* proc, AST_NODE* first, AST_NODE* second);
// The length value that accompanies a string argument: -1 a descriptor, 0 a
// zero-terminated string of unknown size, else the declared size.
int64_t rtl_StrLenArg(AST_NODE* expr, DTYPE dtype);
// The fixed flag of a string destination of the type: 0 unless it is a
// fixed-length STRING; -1 (the rest is cleared), or in the qb dialect 2
// (the rest is padded with blanks).
int64_t rtl_FixedStringFlag(DTYPE dtype);
// The size value that accompanies a data argument of PUT, GET and SWAP.
int64_t rtl_GetArgSize(AST_NODE* expr);

// ---- built-in macros ------------------------------------------------------------------------
void rtl_AddBuiltinMacros(const RTL_MACRO_ENTRY* table);
SYMBOL* rtl_AddBuiltinMacro(const RTL_MACRO_ENTRY* row);

// ---- program start and end, system, threads -------------------------------------------------------

// Appends the start-up calls to the main procedure; argc and argv are VAR
// trees of its parameters. Returns the zv_Init call node.
AST_NODE* rtl_ProgramInit(AST_NODE* argc, AST_NODE* argv);
// Appends zv_End (code), 0 when code is null.
bool rtl_ProgramEnd(AST_NODE* code);
// zv_atexit (address), not appended.
AST_NODE* rtl_AtExit(AST_NODE* address);
// Appends the start-up CPU check of 32-bit x86 targets.
bool rtl_CpuCheck();
bool rtl_SystemCbThreads(SYMBOL* proc);
bool rtl_SystemCbThreadCall(SYMBOL* proc);

// ---- runtime errors ------------------------------------------------------------------------------

// The tree that replaces a statement call of a procedure returning an error
// code: the call itself, or with -e/-ex the test and jump to the handler.
AST_NODE* rtl_AddErrorCheck(AST_NODE* call);
// zv_ErrorThrowAt (line, module, address of resumeLabel, of resumeNextLabel).
AST_NODE* rtl_ErrorThrowAt(SYMBOL* resumeLabel, SYMBOL* resumeNextLabel);
// ERROR code: appends the resume label, zv_ErrorThrowEx and the jump.
void rtl_ErrorThrow(AST_NODE* code, int64_t line, const char* module);
// ON [LOCAL] ERROR GOTO address: appends zv_ErrorSetHandler; a LOCAL one in a
// procedure saves the previous handler the first time, and the procedure's
// exit (the same builder with the saved temporary) restores it only when the
// save ran.
void rtl_ErrorSetHandler(AST_NODE* address, bool local);
AST_NODE* rtl_ErrorGetNum();
void rtl_ErrorSetNum(AST_NODE* code);
// Appends the jump to the address of zv_ErrorResumeNext or zv_ErrorResume.
void rtl_ErrorResume(bool next);
// With proc null the call; with a procedure the assignment of the call to a
// new temporary kept in the procedure as the saved name.
AST_NODE* rtl_ErrorSetModName(SYMBOL* proc, AST_NODE* name);
AST_NODE* rtl_ErrorSetFuncName(SYMBOL* proc, AST_NODE* name);

// ---- PRINT, LPRINT, WRITE, PRINT USING ------------------------------------------------------------

bool rtl_PrintValue(AST_NODE* file, bool comma, bool semicolon, AST_NODE* value, bool lprint);
bool rtl_WriteValue(AST_NODE* file, bool comma, AST_NODE* value);
bool rtl_PrintSpcTab(AST_NODE* file, AST_NODE* count, bool tab, bool lprint);
bool rtl_PrintUsingInit(AST_NODE* format, bool lprint);
bool rtl_PrintUsingValue(AST_NODE* file, AST_NODE* value, bool comma, bool semicolon, bool lprint);
bool rtl_PrintUsingEnd(AST_NODE* file, bool lprint);
AST_NODE* rtl_WidthDev(AST_NODE* device, AST_NODE* width, bool asFunction);
bool rtl_PrintCbPrinter(SYMBOL* proc);

// ---- arrays -------------------------------------------------------------------------------------

// One dimension of a REDIM: its lower and upper bound expressions.
struct RTL_BOUNDEXPR {
    AST_NODE* lower;
    AST_NODE* upper;
};

// REDIM [PRESERVE] of the array's variable tree with count dimensions;
// flag: -1, or 0 for an array declared with the ANY initialiser.
AST_NODE* rtl_ArrayRedim(AST_NODE* array, int64_t count, const RTL_BOUNDEXPR* bounds, bool preserve, int64_t flag);
AST_NODE* rtl_ArrayRedimTo(AST_NODE* dst, AST_NODE* src, DTYPE dtype, SYMBOL* subtype);
// ERASE of a fixed-size array.
AST_NODE* rtl_ArrayClear(AST_NODE* array);
// ERASE (erase true) or scope-exit destruction of a dynamic array; null also
// when a destruction has nothing to do.
AST_NODE* rtl_ArrayErase(AST_NODE* array, bool erase, bool checkAccess);
AST_NODE* rtl_ArrayBound(AST_NODE* array, AST_NODE* dimension, bool lower);
// lower null: the check against the upper bound only.
AST_NODE* rtl_ArrayBoundCheck(AST_NODE* index, AST_NODE* lower, AST_NODE* upper, int64_t line, const char* module);
// The address of proc, or the INTEGER constant 0 when it is null.
AST_NODE* rtl_ProcAddrOrZero(SYMBOL* proc);
// The default constructor and destructor of a record element type (both null
// for other types).
void rtl_GetElemCtorDtor(DTYPE dtype, SYMBOL* subtype, SYMBOL*& ctor, SYMBOL*& dtor);
void rtl_CheckElemCtor(SYMBOL* ctor, bool checkAccess, bool forErase);
void rtl_CheckElemDtor(SYMBOL* dtor, bool checkAccess, bool forErase);

// ---- console -------------------------------------------------------------------------------------

AST_NODE* rtl_ConsoleView(AST_NODE* top, AST_NODE* bottom);
AST_NODE* rtl_Width(AST_NODE* columns, AST_NODE* rows, bool asFunction);
AST_NODE* rtl_Color(AST_NODE* foreground, AST_NODE* background, bool asFunction);
AST_NODE* rtl_PageSet(AST_NODE* active, AST_NODE* visible, bool asFunction);
AST_NODE* rtl_ReadXY(AST_NODE* row, AST_NODE* column, AST_NODE* colourFlag);

// ---- READ and RESTORE --------------------------------------------------------------------------------

bool rtl_DataRead(AST_NODE* variable);
// zv_DataRestore of the label's DATA descriptor (the module's first when
// label is null), inserted after the statement node or appended.
bool rtl_DataRestore(SYMBOL* label, AST_NODE* after);

// ---- GOSUB ------------------------------------------------------------------------------------------

AST_NODE* rtl_GosubPush(AST_NODE* context);
AST_NODE* rtl_GosubPop(AST_NODE* context);
bool rtl_GosubReturn(AST_NODE* context);
AST_NODE* rtl_GosubExit(AST_NODE* context);
AST_NODE* rtl_SetJmp(AST_NODE* buffer);

// ---- math -----------------------------------------------------------------------------------------

AST_NODE* rtl_MathPow(AST_NODE* base, AST_NODE* exponent);
AST_NODE* rtl_MathLongintDiv(DTYPE dtype, AST_NODE* left, DTYPE leftType, AST_NODE* right, DTYPE rightType);
AST_NODE* rtl_MathLongintMod(DTYPE dtype, AST_NODE* left, DTYPE leftType, AST_NODE* right, DTYPE rightType);
// zv_DivZeroChk (divisor, line, module): the divisor check of integer \ and MOD.
AST_NODE* rtl_DivisorCheck(AST_NODE* divisor, int64_t line, const char* module);
// The overloaded call of an intrinsic ({sgn}, {abs}, ...); null for other operators.
AST_NODE* rtl_MathUnaryOp(int64_t op, AST_NODE* operand);
AST_NODE* rtl_MathBinaryOp(int64_t op, AST_NODE* left, AST_NODE* right);
bool rtl_MathCbRandom(SYMBOL* proc);

// ---- memory ---------------------------------------------------------------------------------------

AST_NODE* rtl_MemAllocate(int64_t op, AST_NODE* size, DTYPE dtype, SYMBOL* subtype);
AST_NODE* rtl_MemDeallocate(int64_t op, AST_NODE* pointer, DTYPE dtype, SYMBOL* subtype);
AST_NODE* rtl_NullPtrCheck(AST_NODE* pointer, int64_t line, const char* module);
bool rtl_MemSwap(AST_NODE* a, AST_NODE* b);
bool rtl_MemCopyClear(AST_NODE* dst, int64_t dstSize, AST_NODE* src, int64_t srcSize);

// ---- profiling -------------------------------------------------------------------------------------

AST_NODE* rtl_ProfileMcount();
bool rtl_ProfileMonStartup();

// ---- strings ---------------------------------------------------------------------------------------

// dst = src through the runtime; both trees are taken, and a refused call
// comes back as a NOP, its error reported.
AST_NODE* rtl_StrAssign(AST_NODE* dst, AST_NODE* src, bool isInit);
AST_NODE* rtl_WstrAssign(AST_NODE* dst, AST_NODE* src, bool isInit);
AST_NODE* rtl_WstrAssignFromA(AST_NODE* dst, AST_NODE* src, DTYPE srcType);
AST_NODE* rtl_WstrAssignToA(AST_NODE* dst, DTYPE dstType, AST_NODE* src, bool isInit);
AST_NODE* rtl_StrDelete(AST_NODE* expr);
AST_NODE* rtl_StrAllocTempResult(AST_NODE* expr);
AST_NODE* rtl_StrAllocTempDesc(AST_NODE* expr);
AST_NODE* rtl_WstrAlloc(AST_NODE* length);
AST_NODE* rtl_WstrToStr(AST_NODE* w);
AST_NODE* rtl_StrToWstr(AST_NODE* s);
AST_NODE* rtl_StrConcat(AST_NODE* a, DTYPE aType, AST_NODE* b, DTYPE bType);
AST_NODE* rtl_WstrConcat(AST_NODE* a, DTYPE aType, AST_NODE* b, DTYPE bType);
AST_NODE* rtl_WstrConcatWA(AST_NODE* w, AST_NODE* s, DTYPE sType);
AST_NODE* rtl_WstrConcatAW(AST_NODE* s, DTYPE sType, AST_NODE* w);
AST_NODE* rtl_StrCompare(AST_NODE* a, DTYPE aType, AST_NODE* b, DTYPE bType);
AST_NODE* rtl_WstrCompare(AST_NODE* a, AST_NODE* b);
AST_NODE* rtl_StrConcatAssign(AST_NODE* dst, AST_NODE* src, bool dstByref);
AST_NODE* rtl_WstrConcatAssign(AST_NODE* dst, AST_NODE* src);

AST_NODE* rtl_StrMid(AST_NODE* s, AST_NODE* start, AST_NODE* length);
// The MID statement; appends the call and returns it.
AST_NODE* rtl_StrAssignMid(AST_NODE* dst, AST_NODE* start, AST_NODE* length, AST_NODE* src);
bool rtl_StrLRset(AST_NODE* dst, AST_NODE* src, bool isRset);
AST_NODE* rtl_StrFill(AST_NODE* count, AST_NODE* x);
AST_NODE* rtl_WstrFill(AST_NODE* count, AST_NODE* x);
AST_NODE* rtl_StrLen(AST_NODE* s);
AST_NODE* rtl_WstrLen(AST_NODE* w);
AST_NODE* rtl_StrAsc(AST_NODE* s, AST_NODE* position);
AST_NODE* rtl_StrInstr(AST_NODE* start, AST_NODE* s, AST_NODE* pattern, bool isAny);
// dst = MID/LEFT/RIGHT(...): true when the call can store its result straight
// into dst (a STRING variable), and the call rebuilt to do so (both trees
// consumed; null when an argument is refused).
bool rtl_StrSubstrAssignable(AST_NODE* dst, AST_NODE* src);
AST_NODE* rtl_StrSubstrAssign(AST_NODE* dst, AST_NODE* src);
AST_NODE* rtl_StrInstrRev(AST_NODE* start, AST_NODE* s, AST_NODE* pattern, bool isAny);
AST_NODE* rtl_StrTrim(AST_NODE* s, AST_NODE* chars, bool isAny);
AST_NODE* rtl_StrRTrim(AST_NODE* s, AST_NODE* chars, bool isAny);
AST_NODE* rtl_StrLTrim(AST_NODE* s, AST_NODE* chars, bool isAny);
AST_NODE* rtl_StrCase(AST_NODE* s, AST_NODE* mode, bool isLcase);
// The case-folded copy of a string-literal symbol, or null.
SYMBOL* rtl_StrCaseConst(SYMBOL* literal, bool isLcase);
bool rtl_StrSwap(AST_NODE* a, AST_NODE* b);
bool rtl_WstrSwap(AST_NODE* a, AST_NODE* b);

// ---- number and text conversions ---------------------------------------------------------------------

AST_NODE* rtl_ToStr(AST_NODE* expr, bool isQb);
AST_NODE* rtl_ToWstr(AST_NODE* expr);
AST_NODE* rtl_StrToVal(AST_NODE* expr, DTYPE toType);
AST_NODE* rtl_StrChr(int64_t count, AST_NODE* const* codes, bool isWide);

// ---- files and input ---------------------------------------------------------------------------------

// Device kinds of rtl_FileOpen.
enum RTL_FILEKIND : int64_t {
    RTL_FILEKIND_FILE = 0,
    RTL_FILEKIND_CONS = 1,
    RTL_FILEKIND_ERR = 2,
    RTL_FILEKIND_PIPE = 3,
    RTL_FILEKIND_SCRN = 4,
    RTL_FILEKIND_LPT = 5,
    RTL_FILEKIND_COM = 6,
    RTL_FILEKIND_QB = 7,
};

AST_NODE* rtl_FileOpen(AST_NODE* filename, AST_NODE* mode, AST_NODE* access, AST_NODE* lock, AST_NODE* filenum,
                       AST_NODE* reclen, const char* encoding, bool isFunc, int64_t kind);
AST_NODE* rtl_FileOpenShort(AST_NODE* filename, AST_NODE* modeText, AST_NODE* text1, AST_NODE* text2, AST_NODE* filenum,
                            AST_NODE* reclen, bool isFunc);
AST_NODE* rtl_FileClose(AST_NODE* filenum, bool isFunc);
bool rtl_FileSeek(AST_NODE* filenum, AST_NODE* position);
AST_NODE* rtl_FileTell(AST_NODE* filenum);
AST_NODE* rtl_FilePut(AST_NODE* filenum, AST_NODE* position, AST_NODE* value, AST_NODE* count, bool isFunc);
AST_NODE* rtl_FilePutArray(AST_NODE* filenum, AST_NODE* position, AST_NODE* array, bool isFunc);
AST_NODE* rtl_FileGet(AST_NODE* filenum, AST_NODE* position, AST_NODE* dest, AST_NODE* count, AST_NODE* bytesRead,
                      bool isFunc);
AST_NODE* rtl_FileGetArray(AST_NODE* filenum, AST_NODE* position, AST_NODE* array, AST_NODE* bytesRead, bool isFunc);
// INPUT$ or, when keyword is the token id of WINPUT, WINPUT$.
AST_NODE* rtl_FileStrInput(AST_NODE* count, AST_NODE* filenum, int64_t keyword);
bool rtl_LineInput(bool isFile, AST_NODE* source, AST_NODE* dest, AST_NODE* length, bool question, bool newline);
bool rtl_LineInputWstr(bool isFile, AST_NODE* source, AST_NODE* dest, AST_NODE* length, bool question, bool newline);
bool rtl_InputBegin(bool isFile, AST_NODE* source, bool question, bool newline);
bool rtl_InputValue(AST_NODE* dest);
bool rtl_FileLock(bool isLock, AST_NODE* filenum, AST_NODE* from, AST_NODE* to);
AST_NODE* rtl_FileRename(AST_NODE* newName, AST_NODE* oldName, bool isFunc);
AST_NODE* rtl_WidthFile(AST_NODE* filenum, AST_NODE* width, bool isFunc);

// ---- graphics ------------------------------------------------------------------------------------

bool rtl_GfxPset(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* colour, int64_t coordType, int64_t preset);
bool rtl_GfxLine(AST_NODE* target, AST_NODE* x1, AST_NODE* y1, AST_NODE* x2, AST_NODE* y2, AST_NODE* colour,
                 int64_t box, AST_NODE* style, int64_t coordType);
bool rtl_GfxCircle(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* radius, AST_NODE* colour, AST_NODE* aspect,
                   AST_NODE* start, AST_NODE* end, int64_t fill, int64_t coordType);
bool rtl_GfxPaint(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* fill, AST_NODE* border, int64_t coordType);
bool rtl_GfxDraw(AST_NODE* target, AST_NODE* commands);
bool rtl_GfxDrawString(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* text, AST_NODE* colour, AST_NODE* font,
                       int64_t coordType, int64_t mode, AST_NODE* alpha, AST_NODE* customFn, AST_NODE* customParam);
bool rtl_GfxView(AST_NODE* x1, AST_NODE* y1, AST_NODE* x2, AST_NODE* y2, AST_NODE* fill, AST_NODE* border,
                 int64_t flags);
bool rtl_GfxWindow(AST_NODE* x1, AST_NODE* y1, AST_NODE* x2, AST_NODE* y2, int64_t flags);
bool rtl_GfxPalette(AST_NODE* index, AST_NODE* colour, AST_NODE* green, AST_NODE* blue, bool isGet);
bool rtl_GfxPaletteUsing(AST_NODE* array, bool isGet, bool is64);
bool rtl_GfxPut(AST_NODE* target, AST_NODE* x, AST_NODE* y, AST_NODE* source, AST_NODE* sx1, AST_NODE* sy1,
                AST_NODE* sx2, AST_NODE* sy2, int64_t mode, AST_NODE* alpha, AST_NODE* customFn, AST_NODE* customParam,
                int64_t coordType);
bool rtl_GfxGet(AST_NODE* target, AST_NODE* x1, AST_NODE* y1, AST_NODE* x2, AST_NODE* y2, AST_NODE* dest,
                int64_t coordType, AST_NODE* array);
bool rtl_GfxScreen(AST_NODE* mode, AST_NODE* depth, AST_NODE* pages, AST_NODE* flags, AST_NODE* refresh);
bool rtl_GfxScreenQB(AST_NODE* mode, AST_NODE* active, AST_NODE* visible);
AST_NODE* rtl_GfxPoint(AST_NODE* target, AST_NODE* x, AST_NODE* y);
AST_NODE* rtl_GfxImageCreate(AST_NODE* width, AST_NODE* height, AST_NODE* colour, AST_NODE* depth, int64_t flags);
// The address of the blend helper of a PUT mode.
AST_NODE* rtl_GfxPutModeProc(int64_t mode);
bool rtl_GfxCbNeedGfxLib(SYMBOL* proc);
bool rtl_GfxCbPortIO(SYMBOL* proc);

// ---- type tests and THREADCALL ---------------------------------------------------------------------

AST_NODE* rtl_IsTypeOf(AST_NODE* object, AST_NODE* typeInfo);
// The THREADCALL expression at the current token (the keyword).
AST_NODE* rtl_ParseThreadCall();
// The thread call of a parsed call node of a SUB (consumed).
AST_NODE* rtl_ThreadCall(AST_NODE* call);
int64_t rtl_ThreadCallTypeCode(SYMBOL* sym, bool inRecord);
bool rtl_ThreadCallAddTypeCode(AST_NODE* call, int64_t code, SYMBOL* subtype);
bool rtl_ThreadCallAddUdtCodes(AST_NODE* call, SYMBOL* record);
// Replaces arg by an address tree and returns the assignment that must run
// first, or null.
AST_NODE* rtl_ThreadCallArgAddr(AST_NODE*& arg);
