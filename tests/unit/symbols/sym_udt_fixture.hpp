// Helpers of the record-type, variable and procedure-body tests: a symbol
// table started for a fully applied target, record types built from a list
// of fields, and the statements the stand-in tree layer recorded.
#pragma once
#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "ast/ast.hpp"
#include "stubs/ast_stub_hooks.hpp"
#include "sym_fixture.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"

namespace symtest {

// A target as the option finalisation leaves it: the target row and the
// dialect applied before the symbol table starts.
struct FullTarget {
    int64_t os = TARGET_OS_LINUX;
    int64_t cpu = TARGET_CPU_X86_64;
    int64_t lang = DIALECT_ZV;
    int64_t backend = CORE_BACKEND_GCC;
    int64_t msbitfields = 0;
    int64_t nothiscall = 0;
    int64_t stacksize = 1024 * 1024;
};

inline void startFull(const FullTarget& t) {
    core_SetDefaults();
    core_SetOption(CORE_OPT_TARGETOS, t.os);
    core_SetOption(CORE_OPT_CPU, t.cpu);
    core_SetOption(CORE_OPT_LANG, t.lang);
    core_SetOption(CORE_OPT_BACKEND, t.backend);
    core_SetOption(CORE_OPT_MSBITFIELDS, t.msbitfields);
    core_SetOption(CORE_OPT_NOTHISCALL, t.nothiscall);
    core_SetOption(CORE_OPT_STACKSIZE, t.stacksize);
    core_ApplyTarget();
    core_ApplyDialect();
    parser_Init();
    coreEnv.mainProc = nullptr;
    diagnostics.clear();
    err_SetOutput(captureDiagnostics);
    err_Init();
    sym_Init(true);
    ast_StubResetStatements();
}

inline void endFull() {
    ast_StubResetStatements();
    parserCtx.scopeDepth = 0;
    parserCtx.externMode = 0;
    parserCtx.currentProc = nullptr;
    endSymbols();
}

// Every later report is a new statement (one error per statement).
inline void nextStatement() { ++parserCtx.stmtCount; }

struct FieldSpec {
    const char* name;
    DTYPE dtype;
    int64_t bits = 0;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;
    SYM_ATTR attrib = 0;
    std::vector<SYM_DIMENSION> dims = {};
};

// Adds the fields in order; each report counts as its own statement.
inline void addFields(SYMBOL* udt, const std::vector<FieldSpec>& fields) {
    for (const FieldSpec& f : fields) {
        nextStatement();
        int64_t dims = (f.attrib & SYM_ATTR_DYNAMIC) ? (f.dims.empty() ? -1 : int64_t(f.dims.size()))
                                                    : int64_t(f.dims.size());
        sym_AddField(udt, f.name, dims, f.dims.empty() ? nullptr : f.dims.data(), f.dtype, f.subtype, f.length, f.bits,
                     f.attrib);
    }
}

// TYPE (or UNION) name ... END TYPE in the current namespace.
inline SYMBOL* makeType(const char* name, const std::vector<FieldSpec>& fields, bool isUnion = false,
                        int64_t pack = 0) {
    SYMBOL* udt = sym_AddStruct(nullptr, nullptr, nullptr, name, nullptr, isUnion, pack, true, 0, 0);
    if (!udt) return nullptr;
    addFields(udt, fields);
    sym_EndStruct(udt, true);
    return udt;
}

inline SYMBOL* fieldNamed(SYMBOL* udt, const char* name) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f))
        if (f->name && key == f->name && !(f->attrib & SYM_ATTR_DESCRIPTOR)) return f;
    return nullptr;
}

inline std::vector<int64_t> offsetsOf(SYMBOL* udt) {
    std::vector<int64_t> ofs;
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f)) ofs.push_back(f->ofs);
    return ofs;
}

// The (class, operator) pairs of the recorded statements.
struct StmtShape {
    int64_t cls;
    int64_t op;
    bool operator==(const StmtShape& o) const { return cls == o.cls && op == o.op; }
};

inline std::vector<StmtShape> recordedStatements() {
    std::vector<StmtShape> shapes;
    for (int64_t i = 0; i < ast_StubStatementCount(); ++i) {
        AST_NODE* n = ast_StubStatement(i);
        shapes.push_back({ast_NodeClass(n), ast_NodeOp(n)});
    }
    return shapes;
}

inline std::ostream& operator<<(std::ostream& os, const StmtShape& s) { return os << "{" << s.cls << "," << s.op << "}"; }

}  // namespace symtest
