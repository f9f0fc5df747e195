// DATA statements as static arrays of descriptor records {type, node} that
// the runtime's READ walks: one array per DATA statement, named after the
// label before it so that RESTORE can take its address, the arrays of a
// module chained through their end marks.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Item kinds while a DATA statement is collected; the same numbers are the
// descriptor's "type" of the entries that have no length.
enum : int64_t {
    DATA_ZSTRING = 1,
    DATA_CONST = 2,
    DATA_WSTRING = 0x8000,
    DATA_ADDRESS = 0xFFFE,
    DATA_END = 0xFFFF,
};

constexpr const char* kDescTypeName = "__ZV_DATADESC$";
constexpr const char* kArrayPrefix = "_{zvdata}_";

// The packed record {SHORT type; ANY PTR node} the runtime reads, made once
// per module in the global namespace.
SYMBOL* descType() {
    if (astCtx.dataDescType) return astCtx.dataDescType;
    SYMBOL* global = sym_GlobalNamespace();
    SYMBOL* udt = sym_AddStruct(&global->ns.members, &global->ns.memberhash, nullptr, kDescTypeName, nullptr, false,
                                1, false, 0, 0);
    if (!udt) return nullptr;
    sym_AddField(udt, "type", 0, nullptr, DTYPE_BASE_SHORT, nullptr, 0, 0, 0);
    sym_AddField(udt, "node", 0, nullptr, DTYPE_ONE_PTR, nullptr, 0, 0, 0);
    sym_EndStruct(udt, false);
    astCtx.dataDescType = udt;
    return udt;
}

// A field by its stored (upper-cased) name.
SYMBOL* fieldNamed(SYMBOL* udt, const char* name) {
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f))
        if (f->name && std::string(f->name) == name) return f;
    return nullptr;
}

AST_NODE* addressOf(SYMBOL* var) { return ast_NewAddressOf(ast_NewVar(var, 0, DTYPE_INVALID, nullptr)); }

// One descriptor record: the entry's type (as SHORT) and its node.
void addEntry(AST_NODE* ini, SYMBOL* array, SYMBOL* udt, int64_t type, AST_NODE* node) {
    ast_TypeIniScopeBegin(ini, array, false);
    ast_TypeIniAddAssign(ini, ast_NewIntConst(static_cast<int16_t>(type), DTYPE_BASE_SHORT, nullptr),
                         fieldNamed(udt, "TYPE"), DTYPE_INVALID, nullptr, false);
    ast_TypeIniAddAssign(ini, node, fieldNamed(udt, "NODE"), DTYPE_INVALID, nullptr, false);
    ast_TypeIniScopeEnd(ini, array);
}

// The type and node of an item (its expression consumed).
void entryOf(AST_NODE* item, int64_t& type, AST_NODE*& node) {
    AST_NODE* expr = item->l;
    item->l = nullptr;
    switch (item->data.value) {
        case DATA_ZSTRING: {
            SYMBOL* lit = ast_LiteralSymbolOf(expr);
            type = lit ? lit->length - 1 : 0;
            node = ast_NewAddressOf(expr);
            return;
        }
        case DATA_WSTRING: {
            SYMBOL* lit = ast_LiteralSymbolOf(expr);
            int64_t wide = dtype_Info(DTYPE_BASE_WSTRING).size;
            type = DATA_WSTRING + (lit && wide > 0 ? lit->length / wide - 1 : 0);
            node = ast_NewAddressOf(expr);
            return;
        }
        case DATA_ADDRESS:
            type = DATA_ADDRESS;
            node = expr;
            return;
        case DATA_CONST: {
            // numbers are kept as their text
            std::string text = ast_ConstToText(expr);
            SYMBOL* lit = sym_AddStringLiteral(text.c_str(), static_cast<int64_t>(text.size()));
            type = static_cast<int64_t>(text.size());
            node = lit ? addressOf(lit) : ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
            return;
        }
        default:
            ast_DeleteTree(expr);
            type = item->data.value == DATA_END ? int64_t{DATA_END} : 0;
            node = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
            return;
    }
}

// The value of the last element of an initialiser: the node of its end mark.
AST_NODE* lastAssign(AST_NODE* ini) {
    AST_NODE* last = nullptr;
    for (AST_NODE* e = ini ? ini->l : nullptr; e; e = e->r)
        if (e->cls == AST_CLASS_TYPEINI_ASSIGN) last = e;
    return last;
}

}  // namespace

void ast_DataInit() {
    astCtx.dataDescType = nullptr;
    astCtx.dataDescHead = nullptr;
    astCtx.dataDescFirst = nullptr;
    astCtx.dataLastLabel = nullptr;
}

SYMBOL* ast_GetDataDescType() { return astCtx.dataDescType; }
SYMBOL* ast_GetFirstDataDesc() { return astCtx.dataDescFirst; }

AST_NODE* ast_NewDataStmt() {
    AST_NODE* head = ast_NewNode(AST_CLASS_DATASTMT, DTYPE_INVALID, nullptr);
    head->data.value = 0;
    return head;
}

AST_NODE* ast_AddDataItem(AST_NODE* stmt, AST_NODE* expr) {
    if (!stmt) {
        ast_DeleteTree(expr);
        return nullptr;
    }
    AST_NODE* item = ast_NewNode(AST_CLASS_DATASTMT, DTYPE_INVALID, nullptr);
    int64_t kind = DATA_END;
    if (expr) {
        DTYPE base = dtype_Type(expr->dtype);
        if (expr->cls == AST_CLASS_OFFSET) kind = DATA_ADDRESS;
        else if (ast_LiteralSymbolOf(expr) && base == DTYPE_BASE_WSTRING) kind = DATA_WSTRING;
        else if (ast_LiteralSymbolOf(expr) && base == DTYPE_BASE_ZSTRING) kind = DATA_ZSTRING;
        else kind = DATA_CONST;
    }
    item->data.value = kind;
    item->l = expr;
    if (stmt->r) stmt->r->r = item;
    else stmt->l = item;
    stmt->r = item;
    ++stmt->data.value;
    return item;
}

void ast_NewDataStatement(AST_NODE* stmt) {
    if (!stmt) return;
    ast_AddDataItem(stmt, nullptr);
    SYMBOL* udt = descType();
    SYMBOL* array = udt ? ast_GetDataDescSymbol(nullptr, stmt->data.value) : nullptr;
    if (!array) {
        for (AST_NODE* item = stmt->l; item;) {
            AST_NODE* next = item->r;
            item->r = nullptr;
            ast_DeleteTree(item);
            item = next;
        }
        stmt->l = stmt->r = nullptr;
        return;
    }

    AST_NODE* ini = ast_TypeIniBegin(DTYPE_BASE_UDT, udt, true, 0);
    ast_TypeIniScopeBegin(ini, array, true);
    for (AST_NODE* item = stmt->l; item;) {
        AST_NODE* next = item->r;
        int64_t type = 0;
        AST_NODE* node = nullptr;
        entryOf(item, type, node);
        addEntry(ini, array, udt, type, node);
        ast_DelNode(item);
        item = next;
    }
    stmt->l = stmt->r = nullptr;
    ast_TypeIniScopeEnd(ini, array);
    array->var.init = ast_TypeIniEnd(ini, true);

    // the end mark of the module's previous DATA statement leads to this one
    if (SYMBOL* prev = astCtx.dataDescHead) {
        if (AST_NODE* mark = lastAssign(prev->var.init)) {
            ast_DeleteTree(mark->l);
            mark->l = addressOf(array);
        }
    }
    array->var.datanext = astCtx.dataDescHead;
    astCtx.dataDescHead = array;
    if (!astCtx.dataDescFirst) astCtx.dataDescFirst = array;
}

SYMBOL* ast_GetDataDescSymbol(SYMBOL* label, int64_t count) {
    SYMBOL* udt = descType();
    if (!udt) return nullptr;
    std::string name;
    int64_t upper = 0;
    if (label) {
        name = std::string(kArrayPrefix) + (label->name ? label->name : "");
    } else {
        SYMBOL* last = symCtx.lastLineLabel;
        if (last && last != astCtx.dataLastLabel && last->name) {
            name = std::string(kArrayPrefix) + last->name;
            astCtx.dataLastLabel = last;
        } else {
            name = sym_NewLabelName();
        }
        upper = count - 1;
    }
    SYM_DIMENSION bounds{0, upper > 0 ? upper : 0};
    SYMBOL* var = sym_LookupByClass(sym_GlobalNamespace(), name.c_str(), SYMBOL_CLASS_VAR, true, false);
    if (!var) {
        std::string alias = sym_NewLabelName();
        var = sym_AddVariable(name.c_str(), alias.c_str(), DTYPE_BASE_UDT, udt, 0, 1, &bounds,
                              SYM_ATTR_SHARED | SYM_ATTR_STATIC, SYM_NEWOPT_KEEPCASE | SYM_NEWOPT_GLOBALNS);
        if (var) var->var.datanext = nullptr;
    } else if (!label) {
        // a RESTORE before the DATA statement made it
        sym_SetArrayDims(var, 1, &bounds);
        sym_MakeArrayDesc(var);
    }
    return var;
}
