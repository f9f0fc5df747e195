// Helpers of the procedure, overload and signature tests: procedures from a
// short parameter description, record types with a base, and argument
// lists of stand-in trees.
#pragma once
#include <initializer_list>
#include <vector>

#include "ast/ast.hpp"
#include "sym_fixture.hpp"
#include "symbols/sym_proc.hpp"

namespace symtest {

struct ParamDecl {
    DTYPE dtype;
    int64_t mode = SYM_PARAM_MODE_BYVAL;
    SYMBOL* subtype = nullptr;
    AST_NODE* defval = nullptr;
    int64_t dims = 0;
};

struct ProcDecl {
    const char* name = nullptr;
    DTYPE result = DTYPE_BASE_ANY;
    SYMBOL* resultSub = nullptr;
    SYM_PROC_FLAGS pattrib = 0;
    int64_t callconv = SYM_CALLCONV_CDECL;
    SYM_ATTR attrib = 0;
    int64_t options = 0;
};

// A prototype with the given parameters (after THIS for methods of udt).
inline SYMBOL* makeProto(const std::vector<ParamDecl>& params, SYMBOL* udt = nullptr, SYM_ATTR attrib = 0) {
    SYMBOL* proto = sym_PreAddProc(nullptr);
    proto->attrib = attrib;
    if (udt) sym_AddThisParam(udt, proto);
    for (const ParamDecl& p : params) {
        SYMBOL* param = sym_AddParam(proto, nullptr, p.dtype, p.subtype, p.dims, p.mode, 0);
        sym_ParamSetOptional(proto, param, p.defval);
    }
    return proto;
}

// sym_AddProc in the current namespace; a refused prototype is freed.
inline SYMBOL* addProc(const ProcDecl& decl, const std::vector<ParamDecl>& params, SYMBOL* udt = nullptr) {
    SYMBOL* proto = makeProto(params, udt, decl.attrib);
    SYMBOL* proc = sym_AddProc(proto, decl.name, nullptr, decl.result, decl.resultSub, decl.attrib, decl.pattrib,
                               decl.callconv, decl.options);
    if (!proc) sym_DeleteProc(proto);
    return proc;
}

inline SYMBOL* addOperator(int64_t op, DTYPE result, SYMBOL* resultSub, const std::vector<ParamDecl>& params,
                           SYMBOL* udt = nullptr, SYM_PROC_FLAGS pattrib = 0) {
    SYMBOL* proto = makeProto(params, udt);
    SYM_PROC_FLAGS flags = pattrib | SYM_PROC_FLAGS_OPERATOR | SYM_PROC_FLAGS_OVERLOADED |
                           (udt ? SYM_PROC_FLAGS{SYM_PROC_FLAGS_METHOD} : 0);
    SYMBOL* proc = sym_AddOperatorProc(proto, op, nullptr, result, resultSub, 0, flags, SYM_CALLCONV_CDECL, 0);
    if (!proc) sym_DeleteProc(proto);
    return proc;
}

// A record type in the current table; with base, a hidden base field links
// it to its base type.
inline SYMBOL* makeUdt(const char* name, SYMBOL* base = nullptr, int64_t length = 8) {
    SYMBOL* udt = makeContainer(name, SYMBOL_CLASS_STRUCT);
    udt->length = length;
    udt->udt.retclass = DTYPE_INVALID;
    if (base) {
        SYMBOL* field = sym_NewSymbol(0, nullptr, sym_OwnSymTb(udt), sym_OwnHashTb(udt), SYMBOL_CLASS_FIELD,
                                      "BASE$", nullptr, DTYPE_BASE_UDT, base, 0, 0);
        udt->udt.base = field;
    }
    return udt;
}

// Argument lists of stand-in trees; the trees are freed with the list.
struct Args {
    std::vector<SYM_OVLARG> nodes;
    std::vector<AST_NODE*> trees;
    Args(std::initializer_list<AST_NODE*> list, std::initializer_list<int64_t> modes = {}) {
        for (AST_NODE* t : list) trees.push_back(t);
        nodes.resize(trees.size());
        auto mode = modes.begin();
        for (size_t i = 0; i < trees.size(); ++i) {
            nodes[i].expr = trees[i];
            nodes[i].mode = mode != modes.end() ? *mode++ : -1;
            nodes[i].next = i + 1 < trees.size() ? &nodes[i + 1] : nullptr;
        }
    }
    ~Args() {
        for (AST_NODE* t : trees) ast_DeleteTree(t);
    }
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;
    SYM_OVLARG* head() { return nodes.empty() ? nullptr : nodes.data(); }
    int64_t count() const { return static_cast<int64_t>(nodes.size()); }
};

// A value of a type: a variable access of a fresh anonymous variable.
inline AST_NODE* valueOf(DTYPE dtype, SYMBOL* subtype = nullptr) {
    SYMBOL* var = sym_NewSymbol(0, nullptr, nullptr, nullptr, SYMBOL_CLASS_VAR, nullptr, nullptr, dtype, subtype, 0, 0);
    return ast_NewVar(var, 0, DTYPE_INVALID, nullptr);
}

}  // namespace symtest
