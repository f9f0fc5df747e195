// A small world of namespaces, types, procedure types and va_list records
// for the mangling tests, built by hand on a started symbol table, and
// procedures with parameters made from a list.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "sym_fixture.hpp"
#include "symbols/mangle.hpp"

namespace mangletest {

constexpr DTYPE ptr(int64_t base, int64_t levels = 1) { return dtype_Make(base, levels); }

using namespace symtest;

inline void setAlias(SYMBOL* sym, const char* alias) {
    mem_Free(sym->alias);
    sym->alias = nullptr;
    if (!alias) return;
    size_t n = std::strlen(alias) + 1;
    sym->alias = static_cast<char*>(mem_Alloc(n));
    std::memcpy(sym->alias, alias, n);
}

struct ParamDef {
    DTYPE dtype;
    const char* sub;           // a name of the world, or null
    int64_t mode;              // SYM_PARAM_MODE
    SYM_ATTR attrib = 0;
    std::string subName = {};  // used when sub is null
};

// Names: GLOBAL (the global namespace); T, Ali (alias "ali"), R... (udt());
// E (enum in T); NS (namespace) with U, V, NS2 (as V2NS); W, Y in V;
// FR (forward reference); PT (sub type, no parameters), QT (function type
// returning a LONG by reference, one LONG by value), KT (function type
// returning a const LONG, one const zstring ptr by value); VA3, VA4, VA5
// (the va_list records of those kinds).
struct World {
    std::map<std::string, SYMBOL*> names;
    std::vector<SYMBOL*> containers;   // top-level ones, dropped at the end

    SYMBOL* get(const char* name) const {
        if (!name) return nullptr;
        auto it = names.find(name);
        EXPECT_NE(it, names.end()) << name;
        return it == names.end() ? nullptr : it->second;
    }

    SYMBOL* container(const char* key, const char* name, int64_t cls, SYMBOL* parent) {
        SYMBOL* s;
        if (parent) {
            Entered saved = enter(parent);
            s = makeContainer(name, cls);
            leave(parent, saved);
        } else {
            s = makeContainer(name, cls);
            containers.push_back(s);
        }
        if (cls == SYMBOL_CLASS_ENUM) s->dtype = DTYPE_BASE_ENUM;
        names[key] = s;
        return s;
    }

    SYMBOL* udt(const char* name, SYMBOL* parent = nullptr) {
        return container(name, name, SYMBOL_CLASS_STRUCT, parent);
    }

    // A procedure (unnamed unless name is given) declared in parent (the
    // current table when null), with the parameters of the list.
    SYMBOL* proc(SYMBOL* parent, const std::vector<ParamDef>& params, const char* name = nullptr,
                 DTYPE dtype = DTYPE_BASE_ANY, SYM_PROC_FLAGS pattrib = 0) {
        SYM_SYMTB* list = parent ? sym_OwnSymTb(parent) : nullptr;
        SYM_HASHTB* table = parent ? sym_OwnHashTb(parent) : nullptr;
        SYMBOL* p = sym_NewSymbol(name ? SYM_NEWOPT_HASH | SYM_NEWOPT_NOCHECK : 0, nullptr, list, table,
                                  SYMBOL_CLASS_PROC, name, nullptr, dtype, nullptr, SYM_ATTR_SHARED, pattrib);
        p->proc.params.owner = p;
        p->proc.callconv = SYM_CALLCONV_CDECL;
        p->proc.realtype = dtype;
        for (const ParamDef& def : params) param(p, def);
        return p;
    }

    SYMBOL* param(SYMBOL* proc, const ParamDef& def) {
        SYMBOL* sub = def.sub ? get(def.sub) : def.subName.empty() ? nullptr : get(def.subName.c_str());
        SYMBOL* p = sym_NewSymbol(SYM_NEWOPT_KEEPCASE, nullptr, &proc->proc.params, proc->hashtb, SYMBOL_CLASS_PARAM,
                                  "", nullptr, def.dtype, sub, def.attrib, 0);
        p->param.mode = def.mode;
        p->length = def.mode == SYM_PARAM_MODE_VARARG ? 0
                    : def.mode == SYM_PARAM_MODE_BYVAL ? sym_TypeLength(def.dtype, sub)
                                                        : coreEnv.pointerSize;
        ++proc->proc.paramcount;
        return p;
    }

    void build() {
        names["GLOBAL"] = sym_GlobalNamespace();
        SYMBOL* t = udt("T");
        container("E", "E", SYMBOL_CLASS_ENUM, t);
        setAlias(udt("Ali"), "ali");
        SYMBOL* ns = container("NS", "NS", SYMBOL_CLASS_NAMESPACE, nullptr);
        udt("U", ns);
        SYMBOL* v = udt("V", ns);
        udt("W", v);
        udt("Y", v);
        container("V2NS", "NS2", SYMBOL_CLASS_NAMESPACE, ns);
        names["FR"] = sym_NewSymbol(SYM_NEWOPT_HASH, nullptr, nullptr, nullptr, SYMBOL_CLASS_FWDREF, "FR", nullptr,
                                    DTYPE_BASE_FWDREF, nullptr, 0, 0);
        names["PT"] = proc(nullptr, {});
        names["QT"] = proc(nullptr, {{DTYPE_BASE_LONG, nullptr, SYM_PARAM_MODE_BYVAL}}, nullptr, DTYPE_BASE_LONG,
                           SYM_PROC_FLAGS_RETURNSBYREF);
        names["KT"] = proc(nullptr, {{dtype_SetConstAt(dtype_Make(DTYPE_BASE_ZSTRING, 1), 1), nullptr,
                                      SYM_PARAM_MODE_BYVAL}},
                           nullptr, dtype_SetConstAt(DTYPE_BASE_LONG, 0));
        const std::pair<const char*, int64_t> records[] = {{"VA3", 3}, {"VA4", 4}, {"VA5", 5}};
        for (const auto& [key, kind] : records) {
            SYMBOL* r = udt(key);
            setAlias(r, kind == 3 ? "__va_list_tag" : "__va_list");
            r->udt.udtflags |= static_cast<uint32_t>(kind) << SYM_UDTFLAGS_VALISTSHIFT;
        }
    }

    void drop() {
        for (auto it = containers.rbegin(); it != containers.rend(); ++it) dropContainer(*it);
        containers.clear();
        names.clear();
    }
};

}  // namespace mangletest
