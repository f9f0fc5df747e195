// Registration of the runtime tables into the global namespace with the
// dialect and CPU filters, lookup by id through the per-module cache, the
// overloaded-call helper and the length and size arguments shared by the
// builders.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "core/restart.hpp"
#include "rtl/rtl_table.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_var.hpp"

// Turns the runtime tables into procedure symbols and builds the calls to them. At module start
// rtl_Init resets the shared context and lets each area register its table; each row that passes
// the filters becomes a symbol in the global namespace. Builders then ask for a procedure by id,
// which is looked up by name once and kept in the cache of this context. The call helpers take
// argument trees and give back a finished call, or null after dropping what they had built.
// rtl_End undoes the areas in reverse order and clears the cache, so no symbol pointer is carried
// into the next module.
RTL_CONTEXT rtlCtx;

namespace {

// Overload argument nodes: 32 per chunk, new nodes chained as free, used
// nodes kept linked.
constexpr size_t kOvlArgsPerChunk = 32;
constexpr uint32_t kOvlArgFlags = LIST_FLAG_FREE | LIST_FLAG_LINK;

// The thread and CPU conditions are settled first and can only reject. The dialect options come
// after them and each assigns the answer afresh, so for a row with several of them the last one
// tested decides.
bool rowPassesFilters(const RTL_PROC_ENTRY& row) {
    int64_t lang = core_GetOption(CORE_OPT_LANG);
    bool add = true;
    if (row.options & RTL_OPT_MT) add = (coreEnv.dialectFeatures & DIALECT_FEAT_THREADS) != 0;
    if ((row.options & RTL_OPT_X86ONLY) && core_GetCpuFamily() != CPU_FAMILY_X86) add = false;
    // Leaving here keeps a later dialect test from switching a rejected row back on.
    if (!add) return false;
    if (row.options & RTL_OPT_QBONLY) add = lang == DIALECT_QB;
    if (row.options & RTL_OPT_DEFLANGONLY) add = lang == DIALECT_ZV;
    if (row.options & RTL_OPT_NOTDEFLANG) add = lang != DIALECT_ZV;
    return add;
}

// The default value tree of an optional slot (not for FUNCTION PTR slots).
AST_NODE* defaultTree(const RTL_PARAM_ENTRY& slot) {
    // Defaults are stored as integers in the table, so floating-point slots need a conversion: a
    // defval of 1 becomes the constant 1.0 of the slot's own type.
    switch (dtype_Type(slot.dtype)) {
        case DTYPE_BASE_SINGLE:
        case DTYPE_BASE_DOUBLE: return ast_NewFloatConst(static_cast<double>(slot.defval), slot.dtype);
        case DTYPE_BASE_STRING: return ast_NewStringLiteral("");
        default: return ast_NewIntConst(slot.defval, slot.dtype, nullptr);
    }
}

// Adds one slot as a parameter of proc. mapNoType: a "no type" slot becomes
// ANY PTR (the row's own parameters, not a nested signature's).
SYMBOL* addParam(SYMBOL* proc, const RTL_PARAM_ENTRY& slot, SYMBOL* subtype, bool mapNoType) {
    DTYPE dtype = mapNoType && slot.dtype == DTYPE_INVALID ? kAnyPtr : slot.dtype;
    // An array passed by descriptor is declared with -1 dimensions instead of a fixed count; other
    // modes have none.
    int64_t dims = slot.mode == SYM_PARAM_MODE_BYDESC ? -1 : 0;
    SYMBOL* param = sym_AddParam(proc, nullptr, dtype, subtype, dims, slot.mode, 0);
    // FUNCTION PTR slots are kept out because their defval is a parameter count, which would
    // otherwise become a default address.
    if (param && slot.optional && dtype_Type(slot.dtype) != kFuncPtr)
        sym_ParamSetOptional(proc, param, defaultTree(slot));
    return param;
}

// The procedure-pointer type of a nested signature starting at slot index i
// (the FUNCTION PTR slot); i is left on the result slot.
SYMBOL* nestedSignature(const RTL_PROC_ENTRY& row, int64_t& i) {
    SYMBOL* proto = sym_PreAddProc(nullptr);
    int64_t n = row.params[i].defval;
    // Nested slots are added without the ANY PTR mapping and without subtypes. The second bound
    // keeps a count that is too large from reading past the row.
    for (int64_t k = 0; k < n && i + 1 < row.paramCount; ++k) addParam(proto, row.params[++i], nullptr, false);
    // Reads the slot after the nested parameters and leaves i on it, so the caller's ++i lands on
    // the next parameter of the row itself. Without such a slot the result is ANY.
    DTYPE result = i + 1 < row.paramCount ? row.params[++i].dtype : DTYPE_BASE_ANY;
    return sym_AddProcPtrType(proto, result, nullptr, 0, 0, coreEnv.defaultCallConv);
}

// Builds the parameters on a fresh prototype first, then hands it to sym_AddProc with the name,
// alias and flags worked out from the row's options. Filtered rows return before anything is
// allocated.
void addRow(const RTL_PROC_ENTRY& row) {
    int64_t callconv = row.callconv == RTL_CALLCONV_DEFAULT ? coreEnv.defaultCallConv : row.callconv;
    if (!rowPassesFilters(row)) return;

    SYMBOL* proto = sym_PreAddProc(nullptr);
    for (int64_t i = 0; i < row.paramCount; ++i) {
        const RTL_PARAM_ENTRY& slot = row.params[i];
        SYMBOL* subtype = nullptr;
        if (dtype_Type(slot.dtype) == kFuncPtr && slot.optional) {
            // nestedSignature moves i, so the slot of the pointer itself is remembered. The copy
            // of that slot has its optional mark cleared, since here the mark announces a
            // signature and not an argument that may be left out.
            int64_t at = i;
            subtype = nestedSignature(row, i);
            RTL_PARAM_ENTRY plain = row.params[at];
            plain.optional = 0;
            addParam(proto, plain, subtype, true);
            continue;
        }
        addParam(proto, slot, subtype, true);
    }

    SYM_ATTR attrib = 0;
    if (row.options & RTL_OPT_STRSUFFIX) attrib |= SYM_ATTR_SUFFIXED;
    SYM_PROC_FLAGS pattrib = 0;
    if (row.options & RTL_OPT_OVERLOADED) pattrib |= SYM_PROC_FLAGS_OVERLOADED;
    std::string name = row.name;
    std::string alias = row.alias ? row.alias : "";
    if ((row.options & RTL_OPT_QBPREFIX) && core_GetOption(CORE_OPT_LANG) == DIALECT_QB) {
        // The link name has to be fixed before the prefix is added. In the qb dialect
        // zv_DataReadBool is declared as __zv_DataReadBool but still links to zv_DataReadBool; a
        // row with an alias, such as erfn, keeps that alias.
        if (alias.empty()) alias = name;
        name = "__" + name;
    }
    if (alias.empty()) alias = row.name;

    SYMBOL* proc = sym_AddProc(proto, name.c_str(), alias.c_str(), row.result, nullptr, attrib, pattrib, callconv,
                               SYM_ADDPROC_RTL | SYM_ADDPROC_DEFINED);
    // A refused declaration leaves the prototype with this function, so it is deleted here. The
    // error names the row, and rtl_AddProcs goes on with the next one.
    if (!proc) {
        sym_DeleteProc(proto);
        err_ReportEx(4, row.name, 0, ERR_FLAG_COMMA);
        return;
    }
    proc->proc.rtlcallback = row.callback;
    if (row.options & RTL_OPT_ERRCHECK) proc->state |= SYM_STATE_ERRCHECK;
    if (row.options & RTL_OPT_CALLFREE) proc->state |= SYM_STATE_CALLFREE;
}

// The runtime procedure declared under a name in the global namespace. A
// symbol of the program's own is never taken for it: in the qb dialect a
// program may declare a procedure under the plain name of a row that is
// declared under "__" + name, and the runtime call must not reach it.
SYMBOL* lookupGlobal(const std::string& name) {
    // One name can stand for several symbols, so the whole homonym list is searched for a
    // procedure carrying the runtime mark.
    SYM_CHAIN* chain = sym_LookupInNamespace(sym_GlobalNamespace(), name.c_str(), false, false);
    for (SYMBOL* sym = chain ? chain->sym : nullptr; sym; sym = sym->homnext)
        if (sym->cls == SYMBOL_CLASS_PROC && (sym->state & SYM_STATE_RTLPROC)) return sym;
    return nullptr;
}

}  // namespace

// ---- module start and end --------------------------------------------------------------------

void rtl_Init() {
    // The argument list and the empty cache come before the area modules, which register their
    // tables from here on.
    list_Init(&rtlCtx.ovlArgs, kOvlArgsPerChunk, sizeof(SYM_OVLARG), kOvlArgFlags);
    for (SYMBOL*& slot : rtlCtx.procCache) slot = nullptr;
    rtlCtx.started = true;
    rtl_ArrayModInit();
    rtl_ConsoleModInit();
    rtl_DataModInit();
    rtl_ErrorModInit();
    rtl_FileModInit();
    rtl_GfxModInit();
    rtl_MacroModInit();
    rtl_MathModInit();
    rtl_MemModInit();
    rtl_PrintModInit();
    rtl_ProfileModInit();
    rtl_StringModInit();
    rtl_SystemModInit();
    rtl_GosubModInit();
    rtl_OopModInit();
}

void rtl_End() {
    // Makes a second call, or a call without rtl_Init, do nothing.
    if (!rtlCtx.started) return;
    rtl_OopModEnd();
    rtl_GosubModEnd();
    rtl_SystemModEnd();
    rtl_StringModEnd();
    rtl_ProfileModEnd();
    rtl_PrintModEnd();
    rtl_MemModEnd();
    rtl_MathModEnd();
    rtl_MacroModEnd();
    rtl_GfxModEnd();
    rtl_FileModEnd();
    rtl_ErrorModEnd();
    rtl_DataModEnd();
    rtl_ConsoleModEnd();
    rtl_ArrayModEnd();
    list_End(&rtlCtx.ovlArgs);
    // The cached pointers belong to symbols of the module that is ending; left in place,
    // rtl_LookupProc would return them in the next one without a lookup.
    for (SYMBOL*& slot : rtlCtx.procCache) slot = nullptr;
    rtlCtx.savedHandlers.clear();
    rtlCtx.started = false;
}

// ---- registration and lookup -----------------------------------------------------------------------

void rtl_AddProcs(const RTL_PROC_ENTRY* table) {
    // The table carries no length, so it must finish with the end row, whose name is null.
    for (const RTL_PROC_ENTRY* row = table; row->name; ++row) addRow(*row);
}

int64_t rtl_TableRowCount(const RTL_PROC_ENTRY* table) {
    int64_t n = 0;
    while (table[n].name) ++n;
    return n;
}

// The id serves only as the cache index; the search goes by name. An id outside 0 to
// RTL_PROC_COUNT - 1 is allowed and simply bypasses the cache.
SYMBOL* rtl_LookupProc(const char* name, int64_t id) {
    bool cached = id >= 0 && id < RTL_PROC_COUNT;
    if (cached && rtlCtx.procCache[id]) return rtlCtx.procCache[id];
    SYMBOL* proc = lookupGlobal(name);
    std::string missing = name;
    // The plain name is tried first, since only rows with the QBPREFIX option are declared under
    // the prefixed one. If both fail, the error shows the prefixed name.
    if (!proc && core_GetOption(CORE_OPT_LANG) == DIALECT_QB) {
        missing = "__" + missing;
        proc = lookupGlobal(missing);
    }
    if (!proc) {
        err_ReportEx(8, missing.c_str(), 0, ERR_FLAG_COMMA);
        return nullptr;
    }
    // Only successes are stored, so a procedure that was not found is searched for and reported
    // again on the next request.
    if (cached) rtlCtx.procCache[id] = proc;
    return proc;
}

SYMBOL* rtl_Proc(int64_t id) {
    const char* name = rtl_ProcIdName(id);
    return name ? rtl_LookupProc(name, id) : nullptr;
}

// Resolves the overload from one or two by-value arguments before a call node exists, then builds
// the call on the chosen symbol. The second argument may be null for a unary call; a null
// procedure or first argument gives null.
AST_NODE* rtl_CallOverloaded(SYMBOL* proc, AST_NODE* first, AST_NODE* second) {
    if (!proc || !first) return nullptr;
    SYM_OVLARGLIST args{};
    SYM_OVLARG* a = sym_NewOvlArg(&rtlCtx.ovlArgs, &args, false);
    a->expr = first;
    a->mode = SYM_PARAM_MODE_BYVAL;
    if (second) {
        SYM_OVLARG* b = sym_NewOvlArg(&rtlCtx.ovlArgs, &args, false);
        b->expr = second;
        b->mode = SYM_PARAM_MODE_BYVAL;
    }
    int64_t err = 0;
    SYMBOL* ovl = sym_FindOverload(proc, args.count, args.head, err, 0);
    // The nodes return to the shared list before the result is tested, so they are released
    // whether or not an overload was found.
    sym_FreeOvlArgs(&rtlCtx.ovlArgs, &args);
    if (!ovl) return nullptr;

    AST_NODE* call = ast_NewCall(ovl, nullptr);
    if (!ast_AddArgument(call, first, DTYPE_INVALID, SYM_PARAM_MODE_BYVAL)) {
        // At this point the second tree is not yet attached to the call, so dropping the call
        // would not free it.
        ast_DeleteTree(second);
        return rtl_Drop(call);
    }
    if (second && !ast_AddArgument(call, second, DTYPE_INVALID, SYM_PARAM_MODE_BYVAL)) return rtl_Drop(call);
    return call;
}

// ---- argument helpers ------------------------------------------------------------------------------

int64_t rtl_StrLenArg(AST_NODE* expr, DTYPE dtype) {
    // The result is -1 for a pointer or a type without a bounded length, and 0 for a string buffer
    // whose size is not known from a symbol. A byte type also gives 0, being usable as a character
    // buffer.
    if (dtype_IsPtr(dtype)) return -1;
    SYMBOL* sym = ast_NodeSymbol(expr);
    // A symbol's length is used only if the symbol has the same type as the expression; otherwise
    // the length would describe something else than the value being passed.
    bool namesSymbol = sym && dtype_Type(sym->dtype) == dtype_Type(dtype);
    switch (dtype_Base(dtype)) {
        case DTYPE_BASE_BYTE:
        case DTYPE_BASE_UBYTE: return 0;
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_FIXSTRING: return namesSymbol ? sym->length : 0;
        case DTYPE_BASE_WSTRING: {
            int64_t wsize = dtypeInfo[DTYPE_BASE_WSTRING].size;
            // The symbol's length is in bytes and the answer in characters: 40 bytes of 4-byte
            // characters give 10. The test on wsize avoids a division by zero.
            return namesSymbol && wsize > 0 ? sym->length / wsize : 0;
        }
        default: return -1;
    }
}

int64_t rtl_GetArgSize(AST_NODE* expr) {
    DTYPE dtype = ast_NodeDataType(expr);
    switch (dtype_Type(dtype)) {
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_FIXSTRING: return rtl_StrLenArg(expr, dtype);
        // Anything but the three buffer types is measured by its type, in contrast to the
        // character count returned for a WSTRING above.
        default: return sym_TypeLength(dtype, ast_NodeSubtype(expr));
    }
}

// ---- shared by the builders --------------------------------------------------------------------------

bool rtl_OncePerPass(RTL_ONCE& once) {
    int64_t count = core_GetRestartCount();
    // A restart of the compilation changes the count and arms the flag again. Within one pass the
    // first call answers true and the later ones false.
    if (once.restartCount != count) {
        once.restartCount = count;
        once.done = false;
    }
    if (once.done) return false;
    once.done = true;
    return true;
}

bool rtl_TargetIsWindows() {
    int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    return os == TARGET_OS_WIN32 || os == TARGET_OS_CYGWIN;
}

AST_NODE* rtl_NewCall(int64_t id) {
    SYMBOL* proc = rtl_Proc(id);
    return proc ? ast_NewCall(proc, nullptr) : nullptr;
}

// Takes over the argument trees. After the first failure, or with a null procedure, the remaining
// trees are deleted instead of attached, and the partial call is dropped, so callers can nest
// builders without cleaning up.
AST_NODE* rtl_BuildProcCall(SYMBOL* proc, std::initializer_list<AST_NODE*> args) {
    AST_NODE* call = proc ? ast_NewCall(proc, nullptr) : nullptr;
    bool ok = call != nullptr;
    for (AST_NODE* arg : args) {
        if (ok) ok = rtl_Arg(call, arg);
        else ast_DeleteTree(arg);
    }
    return ok ? call : rtl_Drop(call);
}

AST_NODE* rtl_BuildCall(int64_t id, std::initializer_list<AST_NODE*> args) {
    return rtl_BuildProcCall(rtl_Proc(id), args);
}

// Works like rtl_BuildProcCall, but each argument brings the data type it is to be passed as.
AST_NODE* rtl_BuildTypedCall(int64_t id, std::initializer_list<RTL_ARG> args) {
    AST_NODE* call = rtl_NewCall(id);
    bool ok = call != nullptr;
    for (const RTL_ARG& a : args) {
        if (ok) ok = rtl_ArgTyped(call, a.tree, a.dtype);
        else ast_DeleteTree(a.tree);
    }
    return ok ? call : rtl_Drop(call);
}

AST_NODE* rtl_IntConst(int64_t value) { return ast_NewIntConst(value, DTYPE_BASE_INTEGER, nullptr); }

bool rtl_Arg(AST_NODE* call, AST_NODE* arg) { return ast_AddArgument(call, arg, DTYPE_INVALID, -1) != nullptr; }

bool rtl_ArgTyped(AST_NODE* call, AST_NODE* arg, DTYPE dtype) {
    return ast_AddArgument(call, arg, dtype, -1) != nullptr;
}

bool rtl_ArgInt(AST_NODE* call, int64_t value) { return rtl_Arg(call, rtl_IntConst(value)); }

// The constant null result lets a builder clean up and fail in one return statement.
AST_NODE* rtl_Drop(AST_NODE* call) {
    ast_DeleteTree(call);
    return nullptr;
}

// Null counts as failure, so a builder's result can be passed in directly without a test in
// between.
bool rtl_Append(AST_NODE* tree) { return tree && ast_AddStatement(tree) != nullptr; }

// The order here is the order of the sections in the contract header, and the null row ends the
// walk in rtl_ContractHeaderText. Listing a table does not register it: that is done by the init
// function of its area, as rtl_DataModInit does.
const RTL_TABLE_INFO rtlAllTables[] = {
    {"system", rtlSystemTable},
    {"errors", rtlErrorTable},
    {"print", rtlPrintTable},
    {"arrays", rtlArrayTable},
    {"console", rtlConsoleTable},
    {"DATA", rtlDataTable},
    {"GOSUB", rtlGosubTable},
    {"setjmp (win32, 32-bit)", rtlSetJmpWin32Table},
    {"setjmp (win32, 64-bit)", rtlSetJmpWin64Table},
    {"setjmp", rtlSetJmpTable},
    {"math", rtlMathTable},
    {"memory", rtlMemTable},
    {"profiling", rtlMcountTable},
    {"profiling (win32, 64-bit)", rtlMcountWin64Table},
    {"profiler start", rtlMonStartupTable},
    {"strings", rtlStringTable},
    {"files", rtlFileTable},
    {"graphics", rtlGfxTable},
    {"type tests", rtlOopTable},
    {nullptr, nullptr},
};
