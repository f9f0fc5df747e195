// Stand-ins for the constructor and destructor bodies, memory operations,
// type initialisers, vectoriser, loops and checks, IIF, variable
// arguments and DATA trees until they exist: error 21 naming the
// builder, or the least answer for the steps every procedure goes through.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "symbols/symbols.hpp"

#include <vector>

namespace {

void notBuilt(const char* name) { ast_ReportInternal(std::string("not built: ") + name); }

// The last element of a chain linked through right.
AST_NODE* lastOf(AST_NODE* first) {
    while (first && first->r) first = first->r;
    return first;
}

// The n-th TYPEINI_ASSIGN element of an initialiser (0-based), or null.
AST_NODE* assignElement(AST_NODE* ini, int64_t n) {
    for (AST_NODE* e = ini ? ini->l : nullptr; e; e = e->r)
        if (e->cls == AST_CLASS_TYPEINI_ASSIGN && n-- == 0) return e;
    return nullptr;
}

}  // namespace

// every constructor and destructor body ends through these: nothing is added
void ast_BuildCtorPrologue(AST_NODE*, SYMBOL*) {}

void ast_BuildDtorEpilogue(SYMBOL*) {}

AST_NODE* ast_BuildArrayCtorDtorLoop(bool, SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildArrayCtorDtorLoop");
    return nullptr;
}

AST_NODE* ast_BuildFieldInit(SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildFieldInit");
    return nullptr;
}

AST_NODE* ast_BuildUnionFieldsClear(SYMBOL*, SYMBOL*, SYMBOL**) {
    notBuilt("ast_BuildUnionFieldsClear");
    return nullptr;
}

AST_NODE* ast_BuildFieldArrayRedim(SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildFieldArrayRedim");
    return nullptr;
}

AST_NODE* ast_BuildCtorFieldInits(SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildCtorFieldInits");
    return nullptr;
}

AST_NODE* ast_BuildBaseCtorCall(SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildBaseCtorCall");
    return nullptr;
}

AST_NODE* ast_BuildVptrInit(SYMBOL*, SYMBOL*) { return nullptr; }

void ast_BuildFieldDtor(SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildFieldDtor");
}

void ast_BuildDtorFieldDtors(SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildDtorFieldDtors");
}

void ast_BuildBaseDtorCall(SYMBOL*, SYMBOL*) {
    notBuilt("ast_BuildBaseDtorCall");
}

void ast_BuildDeletingDtorTail(SYMBOL*) {
    notBuilt("ast_BuildDeletingDtorTail");
}


AST_NODE* ast_BuildNew(int64_t, SYMBOL*, AST_NODE*, AST_NODE*, DTYPE, SYMBOL*, bool, AST_NODE*) {
    notBuilt("ast_BuildNew");
    return nullptr;
}

AST_NODE* ast_BuildDelete(int64_t, AST_NODE*) {
    notBuilt("ast_BuildDelete");
    return nullptr;
}

AST_NODE* ast_TypeIniAddPad(AST_NODE*, int64_t) { return nullptr; }

AST_NODE* ast_TypeIniAddCtorCall(AST_NODE*, SYMBOL*, AST_NODE* call, DTYPE, SYMBOL*) {
    ast_DeleteTree(call);
    return nullptr;
}

AST_NODE* ast_TypeIniAddCtorList(AST_NODE*, SYMBOL*, int64_t, DTYPE, SYMBOL*) { return nullptr; }

void ast_TypeIniDropLast(AST_NODE*) {}

AST_NODE* ast_TypeIniFlush(AST_NODE*, AST_NODE*, bool, int64_t) {
    notBuilt("ast_TypeIniFlush");
    return nullptr;
}

AST_NODE* ast_TypeIniFlushToSymbol(SYMBOL*, AST_NODE*, bool, int64_t) {
    notBuilt("ast_TypeIniFlushToSymbol");
    return nullptr;
}

void ast_TypeIniEmitStatic(AST_NODE*, SYMBOL*) {
    notBuilt("ast_TypeIniEmitStatic");
}

bool ast_TypeIniIsConstant(AST_NODE*) {
    notBuilt("ast_TypeIniIsConstant");
    return false;
}

AST_NODE* ast_ExpandTypeInis(AST_NODE* tree) {
    return tree;
}

AST_NODE* ast_TypeIniClone(AST_NODE* tree) { return ast_CloneTree(tree); }

void ast_TypeIniDelete(AST_NODE* tree) { ast_DeleteTree(tree); }

AST_NODE* ast_TypeIniSimplify(AST_NODE* tree) {
    return tree;
}

bool ast_TreeUsesLocal(AST_NODE*, SYM_ATTR) { return false; }

void ast_Vectorize(AST_NODE*) {}


AST_NODE* ast_NewLoop(SYMBOL*, AST_NODE*) {
    notBuilt("ast_NewLoop");
    return nullptr;
}

IR_VREG* ast_LoadLoop(AST_NODE*) {
    notBuilt("ast_LoadLoop");
    return nullptr;
}

AST_NODE* ast_NewBoundCheck(AST_NODE*, AST_NODE*, AST_NODE*) {
    notBuilt("ast_NewBoundCheck");
    return nullptr;
}

AST_NODE* ast_NewBoundCheckAt(AST_NODE*, AST_NODE*, AST_NODE*, int64_t, const char*) {
    notBuilt("ast_NewBoundCheckAt");
    return nullptr;
}

IR_VREG* ast_LoadBoundCheck(AST_NODE*) {
    notBuilt("ast_LoadBoundCheck");
    return nullptr;
}

AST_NODE* ast_NewNullPtrCheck(AST_NODE*) {
    notBuilt("ast_NewNullPtrCheck");
    return nullptr;
}

AST_NODE* ast_NewNullPtrCheckAt(AST_NODE*, int64_t, const char*) {
    notBuilt("ast_NewNullPtrCheckAt");
    return nullptr;
}

IR_VREG* ast_LoadPtrCheck(AST_NODE*) {
    notBuilt("ast_LoadPtrCheck");
    return nullptr;
}

AST_NODE* ast_NewIif(AST_NODE*, AST_NODE*, AST_TEMPOWNER, AST_NODE*, AST_TEMPOWNER) {
    notBuilt("ast_NewIif");
    return nullptr;
}

bool ast_IifResultType(DTYPE, SYMBOL*, DTYPE, SYMBOL*, DTYPE*, SYMBOL**) {
    notBuilt("ast_IifResultType");
    return false;
}

IR_VREG* ast_LoadIif(AST_NODE*) {
    notBuilt("ast_LoadIif");
    return nullptr;
}

AST_NODE* ast_NewVaMacro(int64_t, AST_NODE*, AST_NODE*, DTYPE, SYMBOL*) {
    notBuilt("ast_NewVaMacro");
    return nullptr;
}

IR_VREG* ast_LoadVaMacro(AST_NODE*) {
    notBuilt("ast_LoadVaMacro");
    return nullptr;
}

void ast_DataInit() {
    astCtx.dataDescType = nullptr;
    astCtx.dataDescHead = nullptr;
    astCtx.dataDescFirst = nullptr;
    astCtx.dataLastLabel = nullptr;
}

AST_NODE* ast_NewDataStmt() {
    notBuilt("ast_NewDataStmt");
    return nullptr;
}

AST_NODE* ast_AddDataItem(AST_NODE*, AST_NODE*) {
    notBuilt("ast_AddDataItem");
    return nullptr;
}

void ast_NewDataStatement(AST_NODE*) {
    notBuilt("ast_NewDataStatement");
}

SYMBOL* ast_GetDataDescSymbol(SYMBOL*, int64_t) {
    notBuilt("ast_GetDataDescSymbol");
    return nullptr;
}

// ---- type initialisers --------------------------------------------------------------------

// A type initialiser stands in as a TYPEINI node whose ASSIGN elements are
// chained from its left operand through their right links; levels and
// counting are not kept.
AST_NODE* ast_TypeIniBegin(DTYPE dtype, SYMBOL* subtype, bool, int64_t) {
    return ast_NewNode(AST_CLASS_TYPEINI, dtype, subtype);
}

AST_NODE* ast_TypeIniScopeBegin(AST_NODE*, SYMBOL*, bool) { return nullptr; }
AST_NODE* ast_TypeIniScopeEnd(AST_NODE*, SYMBOL*) { return nullptr; }

AST_NODE* ast_TypeIniAddAssign(AST_NODE* ini, AST_NODE* expr, SYMBOL* field, DTYPE dtype, SYMBOL*, bool) {
    if (!ini) {
        ast_DeleteTree(expr);
        return nullptr;
    }
    if (dtype == DTYPE_INVALID && field) dtype = field->dtype;
    AST_NODE* e = ast_NewNode(AST_CLASS_TYPEINI_ASSIGN, dtype, field ? field->subtype : nullptr);
    e->sym = field;
    e->l = expr;
    if (AST_NODE* last = lastOf(ini->l))
        last->r = e;
    else
        ini->l = e;
    return e;
}

AST_NODE* ast_TypeIniEnd(AST_NODE* ini, bool) { return ini; }

void ast_TypeIniAppendFrom(AST_NODE* ini, AST_NODE* other, int64_t from) {
    std::vector<AST_NODE*> copies;   // ini may be other
    for (int64_t i = from < 0 ? 0 : from; AST_NODE* e = assignElement(other, i); ++i)
        copies.push_back(e);
    for (AST_NODE* e : copies) ast_TypeIniAddAssign(ini, ast_CloneTree(e->l), e->sym, e->dtype, nullptr, false);
}

void ast_TypeIniReplaceElement(AST_NODE* ini, int64_t n, AST_NODE* expr) {
    AST_NODE* e = assignElement(ini, n);
    if (!e) {
        ast_DeleteTree(expr);
        return;
    }
    ast_DeleteTree(e->l);
    e->l = expr;
}

// ---- DATA state ---------------------------------------------------------------------------

SYMBOL* ast_GetDataDescType() { return astCtx.dataDescType; }
SYMBOL* ast_GetFirstDataDesc() { return astCtx.dataDescFirst; }
