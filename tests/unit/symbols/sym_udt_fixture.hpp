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
#include "ast/ast_keep.hpp"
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
    ast_Init();
    // the bodies the symbol table builds wait in the procedure list for the
    // test to read them
    ++astCtx.procEndNesting;
}

// The kept bodies are walked without output and forgotten.
inline void resetBodies() {
    while (astCtx.procHead) ast_FlushProc(astCtx.procHead, false);
}

inline void endFull() {
    resetBodies();
    --astCtx.procEndNesting;
    ast_End();
    coreEnv.scopeDepth = 0;
    symCtx.externMode = 0;
    coreEnv.currentProc = nullptr;
    endSymbols();
}

// Every later report is a new statement (one error per statement).
inline void nextStatement() { ++coreEnv.stmtCount; }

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

// The statements of the kept bodies, in the order the bodies were begun.
inline std::vector<AST_NODE*> recordedNodes() {
    std::vector<AST_NODE*> out;
    for (AST_NODE* p = astCtx.procHead; p; p = p->next)
        for (AST_NODE* n : asttest::statementsOf(p->sym)) out.push_back(n);
    return out;
}

// The field an assignment, block move or string assignment call writes: the
// FIELD reached from its destination through addresses, dereferences and
// conversions; null for a whole record. A call's destination is its
// destination argument, the last one of its ARG chain that reaches a field.
inline SYMBOL* writtenField(const AST_NODE* n) {
    if (ast_NodeClass(n) == AST_CLASS_CALL) {
        SYMBOL* found = nullptr;
        for (const AST_NODE* a = ast_NodeRight(n); a; a = ast_NodeRight(a))
            if (SYMBOL* f = writtenField(a)) found = f;
        return found;
    }
    for (const AST_NODE* d = ast_NodeLeft(n); d; d = ast_NodeLeft(d))
        if (ast_NodeClass(d) == AST_CLASS_FIELD) return ast_NodeSymbol(d);
    return nullptr;
}

// The (class, operator) pairs of the recorded statements.
struct StmtShape {
    int64_t cls;
    int64_t op;
    bool operator==(const StmtShape& o) const { return cls == o.cls && op == o.op; }
};

inline std::vector<StmtShape> recordedStatements() {
    std::vector<StmtShape> shapes;
    for (AST_NODE* n : recordedNodes()) {
        // an assignment of an operation shows the operation
        AST_NODE* value = ast_NodeClass(n) == AST_CLASS_ASSIGN ? ast_NodeRight(n) : nullptr;
        int64_t op = value && ast_NodeClass(value) == AST_CLASS_BOP ? ast_NodeOp(value) : ast_NodeOp(n);
        shapes.push_back({ast_NodeClass(n), op});
    }
    return shapes;
}

inline std::ostream& operator<<(std::ostream& os, const StmtShape& s) { return os << "{" << s.cls << "," << s.op << "}"; }

}  // namespace symtest
