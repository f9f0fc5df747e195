// The symbol table: SYMBOL records of every class, the hashed and
// namespace-scoped tables they live in, identifier lookup, data types,
// constants and literals, keywords and unique internal names.
#pragma once
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "ast/ast_op.hpp"
#include "core/hash.hpp"
#include "core/mem.hpp"
#include "lexer/token.hpp"
#include "symbols/dtype.hpp"

struct SYMBOL;
struct AST_NODE;
struct MACRO_PARAM;
struct MACRO_TOKEN;
struct MACRO_ARGS;
struct SYM_PROCEXT;
struct SYM_FWDUSER;

// ---- classes and bit words ------------------------------------------------------

enum SYMBOL_CLASS : int64_t {
    SYMBOL_CLASS_VAR = 1,
    SYMBOL_CLASS_CONST = 2,
    SYMBOL_CLASS_PROC = 3,
    SYMBOL_CLASS_PARAM = 4,
    SYMBOL_CLASS_DEFINE = 5,
    SYMBOL_CLASS_KEYWORD = 6,
    SYMBOL_CLASS_LABEL = 7,
    SYMBOL_CLASS_NAMESPACE = 8,
    SYMBOL_CLASS_ENUM = 9,
    SYMBOL_CLASS_STRUCT = 10,
    SYMBOL_CLASS_CLASS = 11,
    SYMBOL_CLASS_FIELD = 12,
    SYMBOL_CLASS_TYPEDEF = 13,
    SYMBOL_CLASS_FWDREF = 14,
    SYMBOL_CLASS_SCOPE = 15,
    SYMBOL_CLASS_RESERVED = 16,
    SYMBOL_CLASS_NSIMPORT = 17,
};

using SYM_ATTR = int64_t;
enum : SYM_ATTR {
    SYM_ATTR_SHARED = 0x1,
    SYM_ATTR_STATIC = 0x2,
    SYM_ATTR_DYNAMIC = 0x4,
    SYM_ATTR_COMMON = 0x8,
    SYM_ATTR_EXTERN = 0x10,
    SYM_ATTR_PUBLIC = 0x20,
    SYM_ATTR_PRIVATE = 0x40,
    SYM_ATTR_LOCAL = 0x80,
    SYM_ATTR_EXPORT = 0x100,
    SYM_ATTR_IMPORT = 0x200,
    SYM_ATTR_LITERAL = 0x400,
    SYM_ATTR_CONST = 0x800,
    SYM_ATTR_TEMPVAR = 0x1000,
    SYM_ATTR_DESCRIPTOR = 0x2000,
    SYM_ATTR_PARAMBYDESC = 0x4000,
    SYM_ATTR_PARAMBYVAL = 0x8000,
    SYM_ATTR_PARAMBYREF = 0x10000,
    SYM_ATTR_FUNCRESULT = 0x20000,
    SYM_ATTR_REF = 0x40000,
    SYM_ATTR_INSTANCEPARAM = 0x80000,
    SYM_ATTR_SUFFIXED = 0x100000,
    SYM_ATTR_VISPRIVATE = 0x200000,
    SYM_ATTR_VISPROTECTED = 0x400000,
    SYM_ATTR_RTLIBMANGLE = 0x800000,
};

using SYM_STATE = int64_t;
enum : SYM_STATE {
    SYM_STATE_ACCESSED = 0x2,
    SYM_STATE_BASECTORCALLED = 0x4,
    SYM_STATE_DEFINED = 0x8,
    SYM_STATE_TEMP = 0x10,
    SYM_STATE_RTLPROC = 0x20,
    SYM_STATE_ERRCHECK = 0x40,
    SYM_STATE_RTTISYM = 0x100,
    SYM_STATE_HASALIAS = 0x200,
    SYM_STATE_VTABLESYM = 0x400,
    SYM_STATE_INEXTERNBLOCK = 0x800,
    SYM_STATE_MAINPROC = 0x1000,
    SYM_STATE_MODLEVELPROC = 0x2000,
    SYM_STATE_PROCPTRTYPE = 0x4000,
    SYM_STATE_JUMPTABLE = 0x8000,
    SYM_STATE_MODULECTOR = 0x10000,
    SYM_STATE_MODULEDTOR = 0x20000,
    SYM_STATE_UDTOPEN = 0x40000,
    SYM_STATE_CALLFREE = 0x80000,
    SYM_STATE_OVERRIDABLE = 0x100000,
    SYM_STATE_FIXEDLEN = 0x200000,     // an explicit string length (type aliases, members)
    SYM_STATE_HASVPTR = 0x400000,
    SYM_STATE_HASSTATICDTOR = 0x800000,
    SYM_STATE_UNIONFIELD = 0x1000000,
    // declared with the ANY initialiser: no initialisation code (its bit of
    // the tree layer's list is the one of SYM_STATE_INEXTERNBLOCK, so it has
    // one of its own)
    SYM_STATE_ANYINIT = 0x2000000,
};

using SYM_PROC_FLAGS = int64_t;
enum : SYM_PROC_FLAGS {
    SYM_PROC_FLAGS_OVERLOADED = 0x1,
    SYM_PROC_FLAGS_METHOD = 0x2,
    SYM_PROC_FLAGS_CONSTRUCTOR = 0x4,
    SYM_PROC_FLAGS_DESTRUCTOR = 0x8,
    SYM_PROC_FLAGS_OPERATOR = 0x10,
    SYM_PROC_FLAGS_PROPERTY = 0x20,
    SYM_PROC_FLAGS_STATICLOCALS = 0x40,
    SYM_PROC_FLAGS_NAKED = 0x80,        // no generated prologue or epilogue code
    SYM_PROC_FLAGS_VIRTUAL = 0x100,
    SYM_PROC_FLAGS_ABSTRACT = 0x200,
    SYM_PROC_FLAGS_NOTHISCHECK = 0x400,
    SYM_PROC_FLAGS_RETURNSBYREF = 0x800,
    SYM_PROC_FLAGS_DELETINGDTOR = 0x1000,
};

// Options of sym_NewSymbol (and, on the named path, of the procedure adds).
enum SYM_NEWOPT : int64_t {
    SYM_NEWOPT_NONE = 0,
    SYM_NEWOPT_KEEPCASE = 0x1,   // store the name exactly as passed
    SYM_NEWOPT_PROCSCOPE = 0x2,  // scope level from the current procedure
    SYM_NEWOPT_GLOBALNS = 0x8,   // variables: global namespace, scope 0
    SYM_NEWOPT_HASH = 0x20,      // enter the name into the hash table
    SYM_NEWOPT_NOCHECK = 0x80,   // link as a homonym without the clash test
};

// Token class of a keyword symbol (the lexer's TOKEN_CLASS values).
enum SYM_KWCLASS : int64_t {
    SYM_KWCLASS_KEYWORD = TOKEN_CLASS_KEYWORD,
    SYM_KWCLASS_QUIRKWORD = TOKEN_CLASS_QUIRKWORD,
    SYM_KWCLASS_OPERATOR = TOKEN_CLASS_OPERATOR,
};

enum SYM_PARAM_MODE : int64_t {
    SYM_PARAM_MODE_BYVAL = 1,
    SYM_PARAM_MODE_BYREF = 2,
    SYM_PARAM_MODE_BYDESC = 3,
    SYM_PARAM_MODE_VARARG = 4,
};

enum SYM_CALLCONV : int64_t {
    SYM_CALLCONV_STDCALL = 1,
    SYM_CALLCONV_STDCALLMS = 2,
    SYM_CALLCONV_CDECL = 3,
    SYM_CALLCONV_PASCAL = 4,
    SYM_CALLCONV_THISCALL = 5,
    SYM_CALLCONV_FASTCALL = 6,
};

// UDT flag word; bits 20-23 hold the va_list kind of a va_list record.
enum : uint32_t {
    SYM_UDTFLAGS_UNION = 0x1,
    SYM_UDTFLAGS_ANON = 0x2,
    SYM_UDTFLAGS_HASPTRS = 0x4,
    SYM_UDTFLAGS_NEEDSCTOR = 0x8,
    SYM_UDTFLAGS_NEEDSDTOR = 0x10,
    SYM_UDTFLAGS_BYVALOPEN = 0x20,
    SYM_UDTFLAGS_VALUSEOPEN = 0x40,
    SYM_UDTFLAGS_PROPGET = 0x80,       // some property of the type has a GET accessor
    SYM_UDTFLAGS_PROPSET = 0x100,      // ... a SET accessor
    SYM_UDTFLAGS_PROPIDXGET = 0x200,   // ... an indexed GET accessor
    SYM_UDTFLAGS_PROPIDXSET = 0x400,   // ... an indexed SET accessor
    SYM_UDTFLAGS_KWFIELD = 0x800,      // a field is named by a keyword
    SYM_UDTFLAGS_HASFIELDINIT = 0x1000,
    SYM_UDTFLAGS_HASANONUNION = 0x2000,    // holds an anonymous union
    SYM_UDTFLAGS_STATICMEMBERS = 0x4000,   // declares static member variables
    SYM_UDTFLAGS_HASBITFIELDS = 0x8000,
    SYM_UDTFLAGS_WSTRINGKIND = 0x10000,  // the record extends WSTRING
    SYM_UDTFLAGS_ZSTRINGKIND = 0x20000,  // the record extends ZSTRING
    SYM_UDTFLAGS_BODYOPEN = 0x40000,   // set by the parser while it reads a type body
    SYM_UDTFLAGS_NESTEDTYPES = 0x80000,    // declares nested types
    SYM_UDTFLAGS_VALISTSHIFT = 20,
    SYM_UDTFLAGS_VALISTMASK = 0xF00000,
};

// ---- tables and lists -------------------------------------------------------------

// A symbol list in declaration order.
struct SYM_SYMTB {
    SYMBOL* owner;
    SYMBOL* head;
    SYMBOL* tail;
};

// A hash table of one namespace, type or enum: keys are the stored names,
// data the head of each homonym chain; next/prev link the chain of active
// tables (next = outwards).
struct SYM_HASHTB {
    SYMBOL* owner;
    HASH_TABLE tb;
    SYM_HASHTB* next;
    SYM_HASHTB* prev;
};

// One record of a lookup result: the head of a homonym chain (walk homnext
// from there), the next record, and -1 when the record came through an
// import. tag is SYM_CHAIN_DEAD once a record has been given back.
struct SYM_CHAIN {
    SYMBOL* sym;
    SYM_CHAIN* next;
    int64_t isImport;
    uint64_t tag;
};
constexpr uint64_t SYM_CHAIN_LIVE = 0x5a56434841494e31;   // record handed out by the lookups
constexpr uint64_t SYM_CHAIN_DEAD = 0xdeadc4a1deadc4a1;   // record given back

// An item of the import hash; it begins with a SYM_CHAIN (chain.next is the
// next, older item of the same name), so a chain of items is a lookup result.
struct SYM_IMPORTITEM {
    SYM_CHAIN chain;
    SYM_IMPORTITEM* prev;      // newer item of the same name
    HASH_ITEM* hashitem;       // the import hash's item of the name
    SYM_IMPORTITEM* nsnext;    // next item of the same namespace
};

// Namespace extension of a namespace, UDT or enum.
struct SYM_NSEXT {
    SYMBOL* importHead;    // import symbols of USING declarations inside it
    SYMBOL* importTail;
    SYMBOL* importerHead;  // import symbols that import it elsewhere
    SYMBOL* importerTail;
    int64_t activeCount;
    SYM_IMPORTITEM* itemHead;   // its items in the import hash
    SYM_IMPORTITEM* itemTail;
};

// Extension record of a UDT (special members, virtual table, RTTI).
struct SYM_UDTEXT {
    SYMBOL* ctor;
    SYMBOL* defctor;
    SYMBOL* copyctor;
    SYMBOL* copyctorconst;
    SYMBOL* dtor;
    SYMBOL* deldtor;
    SYMBOL* let;
    SYMBOL* letconst;
    SYMBOL* memberops[28];
    int64_t vtcount;
    SYMBOL* vtable;
    SYMBOL* rtti;
    int64_t abstractcount;
};

struct SYM_DIMENSION {
    int64_t lower;
    int64_t upper;
};

// ---- class-specific parts ---------------------------------------------------------

union SYM_CONSTVAL {
    int64_t i;
    uint64_t u;
    double f;         // single and double constants
    SYMBOL* str;      // string, fixed-length string and zstring constants: the literal variable
};
inline SYM_CONSTVAL sym_ConstValInt(int64_t v) { SYM_CONSTVAL c; c.i = v; return c; }
inline SYM_CONSTVAL sym_ConstValFloat(double v) { SYM_CONSTVAL c; c.f = v; return c; }
inline SYM_CONSTVAL sym_ConstValStr(SYMBOL* lit) { SYM_CONSTVAL c; c.u = 0; c.str = lit; return c; }

struct SYM_CONSTPART {
    SYM_CONSTVAL val;
    int64_t extra;
};

struct SYM_KEYWORDPART {
    int64_t id;       // TOKEN id
    int64_t tkclass;  // SYM_KWCLASS
};

struct SYM_LABELPART {
    int64_t stmtnum;   // parser statement position at the definition
    int64_t declared;  // -1 defined, 0 only referenced
    SYMBOL* block;     // the block (procedure or scope) the label was defined in
    bool gosub;        // target of a GOSUB
    int64_t refline;   // source line of the first use, when it came before the definition
};

// A label a procedure used without defining it: reported when the module
// ends, as a branch out of the procedure when the module level defines it.
struct SYM_PENDINGLABEL {
    std::string name;
    int64_t useLine;   // the first use
    int64_t endLine;   // the end of the procedure
};

// Namespaces, enums and UDTs start with the same three members.
struct SYM_NSPART {
    SYM_SYMTB members;
    SYM_HASHTB memberhash;
    SYM_NSEXT* nsext;
    int64_t cnt;        // times its block has been closed
    SYMBOL* lastsym;    // last member when the block was last closed
};

struct SYM_ENUMPART {
    SYM_SYMTB members;
    SYM_HASHTB memberhash;   // all zero without an own table
    SYM_NSEXT* nsext;
    int64_t elements;
    int64_t dbgtypenum;
};

struct SYM_UDTPART {
    SYM_SYMTB members;
    SYM_HASHTB memberhash;   // none (all zero) for an anonymous UDT
    SYM_NSEXT* nsext;
    SYMBOL* base;            // the hidden "base$" field, or null
    SYMBOL* outer;           // the UDT an anonymous one is declared in
    int64_t align;
    int64_t unpadlen;
    uint32_t udtflags;       // SYM_UDTFLAGS
    uint8_t bitpos;
    uint8_t pack;
    DTYPE retclass;
    int64_t regclass;        // SYM_REGCLASS
    int64_t dbgtypenum;
    SYM_UDTEXT* ext;
};

struct SYM_FWDREFPART {
    SYM_FWDUSER* users;
};

struct SYM_SCOPEPART {
    AST_NODE* node;
    SYM_SYMTB locals;
};

struct SYM_NSIMPORTPART {
    SYMBOL* imported;       // cleared when that namespace is deleted first
    SYMBOL* prevImport;     // in the importing namespace's import list
    SYMBOL* nextImport;
    SYMBOL* importer;       // the importing namespace
    SYMBOL* prevImporter;   // in the imported namespace's importer list
    SYMBOL* nextImporter;
};

// Variables and fields.
struct SYM_VARPART {
    union {
        AST_NODE* init;     // initialiser tree
        char* text;         // SYM_ATTR_LITERAL: the owned zstring or number text
        char32_t* wtext;    // SYM_ATTR_LITERAL: the owned wstring text
    };
    int64_t dims;           // 0 scalar, -1 unknown
    SYM_DIMENSION* dimtb;   // owned
    int64_t diff;
    int64_t elements;
    SYMBOL* descvar;
    SYMBOL* desctype;
    SYMBOL* descof;
    int64_t stmtid;
    SYMBOL* datanext;       // DATA descriptor arrays: the next older one of the module
    int64_t spare;
    int64_t bitpos;         // fields only
    int64_t bitwidth;
};

using SYM_RTLCALLBACK = bool (*)(SYMBOL* proc);

struct SYM_PROCPART {
    SYM_SYMTB locals;
    int16_t paramcount;
    int16_t optcount;
    SYM_SYMTB params;
    int64_t callconv;       // SYM_CALLCONV
    DTYPE realtype;
    SYMBOL* realsubtype;
    int64_t fpretmode;
    SYM_RTLCALLBACK rtlcallback;
    int16_t minargs;
    int16_t maxargs;
    SYMBOL* nextovl;
    SYM_PROCEXT* ext;
};

struct SYM_PARAMPART {
    int64_t mode;           // SYM_PARAM_MODE
    SYMBOL* var;
    AST_NODE* defval;
    int64_t dims;
    SYMBOL* desctype;
    int64_t regnum;
};

// Defines (the define store owns the meaning of these fields).
using DEF_VALUE_CB = std::string (*)();
using DEF_EXPAND_CB = std::string (*)(MACRO_ARGS* args, int64_t* errorOut);
using DEF_WEXPAND_CB = const char32_t* (*)(MACRO_ARGS* args, int64_t* errorOut);

struct SYM_DEFINEPART {
    int64_t textlen;
    int64_t paramcount;
    MACRO_PARAM* params;
    union {
        char* text;             // 8-bit value (parameter count 0)
        char32_t* wtext;        // wide value (parameter count 0)
        MACRO_TOKEN* tokens;    // body (parameter count > 0)
    };
    int64_t emptyParens;
    int64_t flags;              // DEF_FLAG
    union {
        DEF_VALUE_CB valueCb;   // without parameters
        DEF_EXPAND_CB expandCb; // with parameters
    };
    DEF_WEXPAND_CB wexpandCb;
};

// ---- the symbol ---------------------------------------------------------------------

struct SYMBOL {
    int64_t cls;            // SYMBOL_CLASS
    SYM_ATTR attrib;
    SYM_PROC_FLAGS pattrib;
    SYM_STATE state;
    char* name;             // from the name-text pool; null when unnamed
    char* alias;            // owned heap text or null
    char* mangled;          // owned heap text or null
    DTYPE dtype;
    SYMBOL* subtype;
    uint16_t scope;         // 0 = module level
    int16_t mangling;       // SYM_MANGLING
    int64_t length;
    int64_t ofs;
    union {
        SYM_CONSTPART con;
        SYM_KEYWORDPART key;
        SYM_LABELPART lbl;
        SYM_ENUMPART enm;
        SYM_NSPART ns;
        SYM_UDTPART udt;
        SYM_FWDREFPART fwd;
        SYM_SCOPEPART scp;
        SYM_NSIMPORTPART imp;
        SYM_VARPART var;
        SYM_PROCPART proc;
        SYM_PARAMPART param;
        SYM_DEFINEPART def;
    };
    SYM_HASHTB* hashtb;     // table of the declaring scope (set also when not hashed)
    HASH_ITEM* hashitem;    // item carrying the name; null when not hashed
    uint64_t hashval;
    SYMBOL* homprev;
    SYMBOL* homnext;
    SYM_SYMTB* symtb;       // owning list
    SYMBOL* parent;         // UDT owning a field
    SYMBOL* prev;
    SYMBOL* next;
};

// ---- the context ----------------------------------------------------------------------

struct SYM_PROCLISTNODE {
    SYMBOL* proc;
    SYM_PROCLISTNODE* next;
};

struct SYM_PROCLIST {
    SYM_PROCLISTNODE* head;
    SYM_PROCLISTNODE* tail;
    NODE_LIST pool;
};

struct DEF_PARAMNAMEITEM {
    HASH_ITEM* item;
    uint64_t hash;
};

// The define store's pools and tables.
struct DEF_STORE {
    NODE_LIST paramPool;
    NODE_LIST tokenPool;
    HASH_TABLE uniqueIds;
    int64_t paramNameCount;
    HASH_TABLE paramNames;
    DEF_PARAMNAMEITEM paramNameItems[32];
};

// A chunk of lookup result records.
constexpr size_t SYM_CHAIN_CHUNK = 4096;
struct SYM_CHAINCHUNK {
    SYM_CHAINCHUNK* next;
    SYM_CHAIN recs[SYM_CHAIN_CHUNK];
};

// Entries of the mangler's substitution list.
struct SYM_SUBSTITEM {
    int64_t id;
    DTYPE dtype;
    SYMBOL* subtype;
};

constexpr int64_t SYM_DEFTYPE_COUNT = 31;   // 'A' (65) to '_' (95)

// The array-descriptor layout the tree builders use: the dimension-entry
// type and the byte offsets of the descriptor fields.
struct SYM_ARRAYDESCINFO {
    SYMBOL* dimType;      // "__ZV_ARRAYDIMTB$"
    int64_t dataOfs;      // "data"
    int64_t ptrOfs;       // "ptr"
    int64_t sizeOfs;      // "size"
    int64_t dimTbOfs;     // "dimTB"
    int64_t lboundOfs;    // "lbound" in a dimension entry
    int64_t uboundOfs;    // "ubound" in a dimension entry
    int64_t dimLen;       // length of one dimension entry
};

struct SYM_CONTEXT {
    bool started;
    NODE_LIST symbolPool;
    SYM_HASHTB* hashTail;         // outermost active table
    SYM_HASHTB* hashHead;         // innermost active table

    // lookup results: chunks of records handed out in order and kept until
    // sym_ChainRelease or the end of the module
    SYM_CHAINCHUNK* chainFirst;
    SYM_CHAINCHUNK* chainCurr;
    size_t chainUsed;             // records taken from chainCurr
    uint64_t chainCount;          // records taken in all chunks

    SYMBOL globalNs;
    SYMBOL* currNs;
    SYM_HASHTB* currHashTb;
    SYM_SYMTB* currSymTb;
    NODE_STACK nestStack;         // entered namespaces, types, procedure bodies
    NODE_STACK bodyStack;         // open procedure bodies and their locals' hash tables

    HASH_TABLE importHash;
    NODE_LIST importItemPool;

    SIZE_POOL namePool;
    NODE_LIST fwdUserPool;
    int64_t fwdRefPending;
    NODE_LIST nsextPool;
    SYMBOL* lastLineLabel;

    SYM_PROCLIST ctorList;
    SYM_PROCLIST dtorList;
    SYMBOL* globalOps[AST_OP_COUNT];
    SYMBOL* rttiType;
    SYMBOL* objectType;
    SYM_ARRAYDESCINFO arrayDesc;
    int64_t convPref[16][16];
    DEF_STORE defStore;

    // unique names
    ITEM_LIST substList;
    int64_t nextSubstId;
    int64_t tempCounter;
    int64_t labelCounter;
    int64_t literalCounter;

    DTYPE defTypes[SYM_DEFTYPE_COUNT];

    std::vector<SYM_PENDINGLABEL> pendingLabels;

    // where the parser is, which decides where new symbols go and how they
    // are named (the procedure and the scope depth are in CORE_ENV); the
    // parser keeps it
    SYMBOL* currentScope;         // innermost open scope receiving local symbols
    int64_t externMode;           // SYM_MANGLING of the innermost EXTERN block, 0 outside
};

extern SYM_CONTEXT symCtx;

// ---- records, context, creation and deletion -----------------------------------------

void sym_Init(bool isMainModule);
void sym_End();
void sym_InitContext();

SYMBOL* sym_NewSymbol(int64_t options, SYMBOL* record, SYM_SYMTB* symtb, SYM_HASHTB* hashtb, int64_t cls,
                      const char* name, const char* alias, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib,
                      SYM_PROC_FLAGS pattrib);
void sym_DeleteSymbol(SYMBOL* sym, bool flag);
void sym_FreeSymbol(SYMBOL* sym);
void sym_Unhash(SYMBOL* sym);
// Before a symbol hash table ends: the symbols still entered in it (kept on
// another table's list) forget their entry, so that deleting them later
// does not reach into the ended table.
void sym_DetachHashTable(SYM_HASHTB* table);
void sym_UnlinkFromList(SYMBOL* sym);
void sym_ReleaseRecord(SYMBOL* sym);
SYMBOL* sym_CloneSymbol(SYMBOL* sym);
void sym_DeleteGlobalSymbols();
void sym_DeleteSymbolList(SYM_SYMTB* symtb, bool flag);
std::string sym_ClassText(const SYMBOL* sym);
const char* sym_ClassName(int64_t cls);
void sym_ForEachGlobal(int64_t cls, void (*fn)(SYMBOL* sym));
// Variables: free the dimension table, the descriptor variable unless
// keepDesc, a literal's text, then the symbol.
void sym_DeleteVar(SYMBOL* sym, bool keepDesc);

// The member list, hash table and extension of a namespace, UDT or enum
// (null for other classes).
SYM_SYMTB* sym_OwnSymTb(SYMBOL* sym);
SYM_HASHTB* sym_OwnHashTb(SYMBOL* sym);
SYM_NSEXT* sym_OwnNsExt(SYMBOL* sym);
inline SYMBOL* sym_GlobalNamespace() { return &symCtx.globalNs; }
inline bool sym_IsUdtClass(const SYMBOL* sym) {
    return sym && (sym->cls == SYMBOL_CLASS_STRUCT || sym->cls == SYMBOL_CLASS_CLASS);
}
// True while the parser is at module level (no procedure body open).
bool sym_AtModuleLevel();

// ---- procedure bodies ------------------------------------------------------------------
// Opens the body of proc for its symbols: its locals list (owned by proc)
// becomes the place of new symbols on the nesting stack, and the locals get a
// hash table of their own, innermost on the active chain.
void sym_ProcBodyBegin(SYMBOL* proc);
// The body's parameter variables: the hidden result pointer, then one
// variable per parameter but VARARG (PASCAL: from the last to the first).
// A parameter whose variable clashes is error 4 and stops the walk: false.
bool sym_ProcBodyAddParamVars(SYMBOL* proc);
// sym_ProcBodyAddParamVars, then the result variable.
bool sym_ProcBodyAddVars(SYMBOL* proc);
// Closes the innermost body (proc's): its locals leave the hash tables and,
// unless keep, are deleted; the nesting stack is left.
void sym_ProcBodyEnd(SYMBOL* proc, bool keep);

// ---- queries of the error reporter ------------------------------------------------------
// The procedure's name, or null when it has none.
const char* sym_ErrProcName(SYMBOL* proc);
// SYM_PROC_FLAGS_METHOD: the first parameter is the hidden instance.
bool sym_ErrIsMethod(SYMBOL* proc);
// SYM_STATE_RTLPROC: declared from the runtime-library tables.
bool sym_ErrIsRtlProc(SYMBOL* proc);
// SYM_STATE_PROCPTRTYPE: a procedure-pointer type.
bool sym_ErrIsProcPtrType(SYMBOL* proc);
// Any of SYM_PROC_FLAGS_CONSTRUCTOR, _DESTRUCTOR, _OPERATOR, _DELETINGDTOR.
bool sym_ErrIsSpecialMember(SYMBOL* proc);
// Name of the parameter at 0-based position index of the procedure's
// parameter list (a method's hidden instance is position 0); empty when the
// list is shorter or the parameter has no name.
std::string sym_ErrParamName(SYMBOL* proc, int64_t index);
// Name of the keyword with this token id; empty when there is none.
std::string sym_KeywordText(int64_t tokenId);
// These queries, the signature texts and the mangled name, as the error
// reporter takes them (err_SetSymbolQueries).
struct ERR_SYMBOL_QUERIES;
extern const ERR_SYMBOL_QUERIES symErrorQueries;

// ---- hash tables, scopes and lookup ---------------------------------------------------

void sym_PushHashTable(SYM_HASHTB* tb);
void sym_InsertHashTable(SYM_HASHTB* after, SYM_HASHTB* tb);
void sym_UnlinkHashTable(SYM_HASHTB* tb);

SYM_CHAIN* sym_NewChainRecord();
SYM_CHAIN* sym_NewLookupChain(SYMBOL* sym);
// Lookup results stay valid until the module ends. A caller that knows that
// no result taken after a mark is still held may give those records back.
uint64_t sym_ChainMark();
void sym_ChainRelease(uint64_t mark);
inline bool sym_ChainIsLive(const SYM_CHAIN* chain) { return !chain || chain->tag != SYM_CHAIN_DEAD; }
// Debug builds stop on a released or overwritten record.
inline void sym_ChainCheck([[maybe_unused]] const SYM_CHAIN* chain) {
    assert(sym_ChainIsLive(chain) && "lookup result used after it was released");
}

// The lexer's lookup: tokenId TOKEN_ID and tokenClass 0 unless a keyword is
// found; a keyword of any class but quirk word ends the lookup.
SYM_CHAIN* sym_LookupId(const char* text, int64_t& tokenId, int64_t& tokenClass);
SYM_CHAIN* sym_LookupActive(const char* key, uint64_t hash);
SYM_CHAIN* sym_LookupActiveInUdt(const char* key, uint64_t hash);
SYM_CHAIN* sym_LookupInNamespace(SYMBOL* ns, const char* text, bool upcased, bool imports);
SYMBOL* sym_LookupByClass(SYMBOL* ns, const char* text, int64_t cls, bool upcased, bool imports);
SYM_CHAIN* sym_LookupInImports(SYMBOL* ns, const char* key, uint64_t hash, bool typeFlag);
SYM_CHAIN* sym_LookupGlobalImports(SYMBOL* ns, const char* key, uint64_t hash);

SYMBOL* sym_ChainFindByClass(SYM_CHAIN* chain, int64_t cls);
SYMBOL* sym_ChainFindVarByType(SYM_CHAIN* chain, DTYPE dtype);
SYMBOL* sym_ChainFindVarBySuffix(SYM_CHAIN* chain, DTYPE dtype);
SYMBOL* sym_ChainFindByClassAndType(SYM_CHAIN* chain, int64_t cls, DTYPE dtype);

bool sym_CheckAccess(SYMBOL* sym);
bool sym_CheckAccessInParents(SYMBOL* sym);
bool sym_IsInsideUdt(SYMBOL* sym, SYMBOL* udt);
std::string sym_QualifiedName(const SYMBOL* sym);
bool sym_CanShareName(SYMBOL* head, SYMBOL* sym);
// A variable visible from the current procedure.
bool sym_IsVisibleVar(const SYMBOL* sym);
// Inheritance distance from udt up to base (1 the direct base), 0 when unrelated.
int64_t sym_IsDerivedFrom(SYMBOL* udt, SYMBOL* base);

// ---- data types -------------------------------------------------------------------------

void sym_InitDataTypes();
int64_t sym_TypeLength(DTYPE dtype, const SYMBOL* subtype);
int64_t sym_PointeeLength(DTYPE dtype, const SYMBOL* subtype);
int64_t sym_TypeAlignment(DTYPE dtype, const SYMBOL* subtype);
void sym_RecalcLength(SYMBOL* sym);
void sym_SetType(SYMBOL* sym, DTYPE dtype, SYMBOL* subtype);
std::string sym_TypeToText(DTYPE dtype, const SYMBOL* subtype, int64_t length, bool force);
bool sym_IsStringType(DTYPE dtype);
bool sym_TypeHasCtor(DTYPE dtype, const SYMBOL* subtype);
bool sym_TypeHasDefCtor(DTYPE dtype, const SYMBOL* subtype);
bool sym_TypeHasDtor(DTYPE dtype, const SYMBOL* subtype);
bool sym_SymbHasCtor(const SYMBOL* sym);
bool sym_SymbHasDefCtor(const SYMBOL* sym);
bool sym_SymbHasDtor(const SYMBOL* sym);
bool sym_TypeNeedsDtor(DTYPE dtype, const SYMBOL* subtype);
bool sym_TypeIsTrivial(DTYPE dtype, const SYMBOL* subtype);
bool sym_TypeHasFwdRef(DTYPE dtype, SYMBOL* subtype);
bool sym_IsDataDescVar(const SYMBOL* sym);
bool sym_IsArray(const SYMBOL* sym);
bool sym_IsUdtBeingDefined(DTYPE dtype, SYMBOL* udt, SYMBOL* ns = nullptr);
int64_t sym_GetValistKind(DTYPE dtype, const SYMBOL* subtype);
void sym_MaxType(DTYPE dtype1, SYMBOL* subtype1, DTYPE dtype2, SYMBOL* subtype2, DTYPE& outType,
                 SYMBOL*& outSubtype);
DTYPE sym_ToSigned(DTYPE dtype);
DTYPE sym_ToUnsigned(DTYPE dtype);
DTYPE sym_AddPointerLevels(DTYPE dtype, DTYPE base);
DTYPE sym_DefTypeOfName(const char* text);
void sym_SetDefType(int64_t first, int64_t last, DTYPE dtype);
void sym_ResetDefTypes();

// ---- constants and literals ----------------------------------------------------------------

SYMBOL* sym_AddConst(const char* name, DTYPE dtype, SYMBOL* subtype, SYM_CONSTVAL value, SYM_ATTR attrib);
SYMBOL* sym_AddOrRedefineConst(const char* name, DTYPE dtype, SYMBOL* subtype, SYM_CONSTVAL value,
                               SYM_ATTR attrib);
SYMBOL* sym_CloneConst(SYMBOL* sym);
void sym_DeleteConst(SYMBOL* sym);
std::string sym_ConstValueText(const SYMBOL* sym);
SYMBOL* sym_AddStringLiteral(const char* text, int64_t length);
SYMBOL* sym_AddWstringLiteral(const char32_t* text, int64_t length);
SYMBOL* sym_AddNumLiteralVar(const char* text, DTYPE dtype);
SYMBOL* sym_AddFloatLiteralVar(double value, DTYPE dtype);
SYMBOL* sym_AddHexLiteralVar(uint64_t bits, DTYPE dtype);
// Source text of a zstring or wstring literal ("$" or "!" form).
std::string sym_EscapeLiteral(const SYMBOL* sym);
std::u32string sym_EscapeLiteralW(const SYMBOL* sym);

// ---- keywords and built-in symbols -------------------------------------------------------------

enum : int64_t {
    SYM_KWFLAG_QBPREFIX = 1,   // qb: reserved only as "__" + the word
    SYM_KWFLAG_STRING = 2,     // string-typed word, may carry "$"
    SYM_KWFLAG_QBONLY = 4,     // reserved only in qb
};

struct KEYWORD_ENTRY {
    const char* name;
    int64_t id;       // TOKEN id
    int64_t tkclass;  // SYM_KWCLASS
    int64_t flags;    // SYM_KWFLAG
};

constexpr int64_t SYM_KEYWORD_ROWS = 263;
extern const KEYWORD_ENTRY symKeywordTable[SYM_KEYWORD_ROWS];

void sym_InitKeywords();
SYMBOL* sym_AddKeyword(const char* name, int64_t id, int64_t tkclass, SYM_HASHTB* hashtb, DTYPE dtype,
                       SYM_ATTR attrib);
// Name of the first keyword row with this token id (never with the qb
// prefix); "" when there is none.
const char* sym_KeywordName(int64_t tokenId);
void sym_AddBoolConsts();
void sym_InitVaListTypes();
// A type alias in the current namespace and list.
SYMBOL* sym_AddTypeAlias(const char* name, DTYPE dtype, SYMBOL* subtype, int64_t length);

// ---- unique internal names -----------------------------------------------------------------------

void sym_InitUniqueNames();
void sym_EndUniqueNames();
std::string sym_NewTempName(bool forceAsm = false);
std::string sym_NewLabelName();
std::string sym_NewLiteralPoolName();
void sym_SetName(SYMBOL* sym, const char* text);
void sym_InitOop();
void sym_EndOop();
