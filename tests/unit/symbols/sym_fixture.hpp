// Shared set-up of the symbol-table tests: a started symbol table for one
// target, dialect and backend, captured diagnostics, and small helpers that
// build namespace and type containers by hand.
#pragma once
#include "diag_fixture.hpp"
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/core.hpp"
#include "core/error.hpp"
#include "parser/parser.hpp"
#include "symbols/symbols.hpp"

namespace symtest {

using zvtest::captureDiagnostics;
using zvtest::diagnostics;

struct Target {
    int64_t os = TARGET_OS_LINUX;
    int64_t cpu = TARGET_CPU_X86_64;
    int64_t lang = DIALECT_ZV;
    int64_t backend = CORE_BACKEND_GCC;
};

// Targets and data types the symbol-table tests share by name.
inline const Target kLinux64{TARGET_OS_LINUX, TARGET_CPU_X86_64, DIALECT_ZV, CORE_BACKEND_GCC};
inline const Target kLinux32{TARGET_OS_LINUX, TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS};
inline const Target kWin32{TARGET_OS_WIN32, TARGET_CPU_686, DIALECT_ZV, CORE_BACKEND_GAS};

namespace dt {
inline constexpr DTYPE B = DTYPE_BASE_BYTE;
inline constexpr DTYPE BOOL = DTYPE_BASE_BOOLEAN;
inline constexpr DTYPE SH = DTYPE_BASE_SHORT;
inline constexpr DTYPE L = DTYPE_BASE_LONG;
inline constexpr DTYPE I = DTYPE_BASE_INTEGER;
inline constexpr DTYPE LI = DTYPE_BASE_LONGINT;
inline constexpr DTYPE F = DTYPE_BASE_SINGLE;
inline constexpr DTYPE D = DTYPE_BASE_DOUBLE;
inline constexpr DTYPE S = DTYPE_BASE_STRING;
}  // namespace dt

// How many imports of a namespace are active.
inline int64_t activeCount(SYMBOL* ns) {
    SYM_NSEXT* ext = sym_OwnNsExt(ns);
    return ext ? ext->activeCount : 0;
}

inline void startSymbols(const Target& t) {
    core_SetDefaults();
    core_SetOption(CORE_OPT_TARGETOS, t.os);
    core_SetOption(CORE_OPT_CPU, t.cpu);
    core_SetOption(CORE_OPT_LANG, t.lang);
    core_SetOption(CORE_OPT_BACKEND, t.backend);
    parser_Init();
    coreEnv.mainProc = nullptr;
    diagnostics.clear();
    err_SetOutput(captureDiagnostics);
    err_Init();
    sym_Init(true);
}

inline void endSymbols() {
    sym_End();
    err_End();
    err_SetOutput(nullptr);
}

// A test with the symbol table started for the default target (linux-x86_64,
// zv, gcc); restart() starts it again for another.
class SymTableTest : public ::testing::Test {
protected:
    void SetUp() override { startSymbols(Target{}); }
    void TearDown() override { endSymbols(); }
    void restart(const Target& t) {
        endSymbols();
        startSymbols(t);
    }
};

// A container symbol (namespace or type) with its own list and table,
// created in the current list and table.
inline SYMBOL* makeContainer(const char* name, int64_t cls) {
    DTYPE dt = cls == SYMBOL_CLASS_NAMESPACE ? DTYPE(DTYPE_BASE_NAMESPACE) : DTYPE(DTYPE_BASE_UDT);
    SYMBOL* s = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, cls, name, nullptr, dt, nullptr, 0, 0);
    if (!s) return nullptr;
    SYM_SYMTB* list = sym_OwnSymTb(s);
    SYM_HASHTB* table = sym_OwnHashTb(s);
    list->owner = s;
    table->owner = s;
    hash_Init(&table->tb, 16, false);
    if (sym_IsUdtClass(s)) s->udt.align = 1;
    return s;
}

// Make a container the current declaration context and its table the
// innermost active one; enter returns the previous context for leave.
struct Entered {
    SYMBOL* ns;
    SYM_HASHTB* hashtb;
    SYM_SYMTB* symtb;
};
inline Entered enter(SYMBOL* container) {
    Entered saved{symCtx.currNs, symCtx.currHashTb, symCtx.currSymTb};
    symCtx.currNs = container;
    symCtx.currHashTb = sym_OwnHashTb(container);
    symCtx.currSymTb = sym_OwnSymTb(container);
    sym_PushHashTable(sym_OwnHashTb(container));
    return saved;
}
inline void leave(SYMBOL* container, const Entered& saved) {
    sym_UnlinkHashTable(sym_OwnHashTb(container));
    symCtx.currNs = saved.ns;
    symCtx.currHashTb = saved.hashtb;
    symCtx.currSymTb = saved.symtb;
}

// Delete a hand-made container with its members (nested hand-made
// containers first) and its table.
inline void dropContainer(SYMBOL* container) {
    SYM_SYMTB* list = sym_OwnSymTb(container);
    for (SYMBOL* s = list->head; s;) {
        SYMBOL* next = s->next;
        SYM_HASHTB* table = sym_OwnHashTb(s);
        if (table && table->tb.buckets) dropContainer(s);
        s = next;
    }
    sym_DeleteSymbolList(list, false);
    hash_End(&sym_OwnHashTb(container)->tb);
    sym_FreeSymbol(container);
}

inline SYMBOL* addVar(const char* name, DTYPE dtype, SYM_ATTR attrib = 0, SYMBOL* container = nullptr) {
    SYM_SYMTB* list = container ? sym_OwnSymTb(container) : nullptr;
    SYM_HASHTB* table = container ? sym_OwnHashTb(container) : nullptr;
    SYMBOL* s = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, list, table, SYMBOL_CLASS_VAR, name, nullptr, dtype, nullptr,
                              attrib, 0);
    if (s) {
        s->length = sym_TypeLength(dtype, nullptr);
        s->var.elements = 1;
    }
    return s;
}

// The head symbol of a lookup of text in the active tables.
inline SYMBOL* lookupHead(const char* text) {
    int64_t id, cls;
    SYM_CHAIN* chain = sym_LookupId(text, id, cls);
    return chain ? chain->sym : nullptr;
}

}  // namespace symtest
