// Stand-in bodies for the tree layer of ast.hpp until it exists: a minimal
// node record with the fields the other subsystems read, builders that keep
// their operands in the shapes of the real nodes, and a record of every
// statement appended. The symbol-table work of a procedure body is the
// symbol table's (sym_ProcBodyBegin / sym_ProcBodyEnd).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/mem.hpp"
#include "core/tbuf.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

struct AST_NODE {
    int64_t cls;
    DTYPE dtype;
    SYMBOL* subtype;
    SYMBOL* sym;
    int64_t op;      // -1 when the node carries no operator
    int64_t value;   // CONST value, VAR offset, MEM byte count
    AST_NODE* left;
    AST_NODE* right;
};

namespace {

AST_NODE* newNode(int64_t cls, DTYPE dtype, SYMBOL* subtype) {
    auto* n = static_cast<AST_NODE*>(mem_Calloc(sizeof(AST_NODE)));
    n->cls = cls;
    n->dtype = dtype;
    n->subtype = subtype;
    n->op = -1;
    return n;
}

const char* const kOpTexts[AST_OP_COUNT] = {
    "let", "+=", "-=", "*=", "/=", "/=", "mod=", "and=", "or=", "andalso=", "orelse=", "xor=", "eqv=", "imp=",
    "shl=", "shr=", "pow=", "&=", "new", "new[]", "delete", "delete[]", "@", "[]", "for", "step", "next", "cast",
    "+", "-", "*", "/", "/", "mod", "and", "or", "andalso", "orelse", "xor", "eqv", "imp", "shl", "shr", "pow",
    "&", "=", ">", "<", "<>", ">=", "<=", "is", "not", "boolnot", "+", "-", "HADD", "abs", "sgn", "sin", "asin",
    "cos", "acos", "tan", "atan", "atn2", "sqr", "rsqrt", "rcp", "log", "exp", "int", "fix", "frac", "len",
    "convd2s", "swzrep", "*", "->", "new", "new[]", "delete", "delete[]", "cint", "cflt", "cbool", "load", "lres",
    "spill", "push", "pop", "pudt", "stka", "jeq", "jgt", "jlt", "jne", "jge", "jle", "jmp", "call", "lbl", "ret",
    "calf", "calp", "jmpp", "mmov", "mswp", "mclr", "stkc", "va_start", "va_end", "va_copy", "va_arg", "lini",
    "lend", "sini", "send", "rem", "asm", "", "",
};

AST_NODE* sameTree(AST_NODE* tree) { return tree; }

std::string noText(AST_NODE* node) {
    ast_DeleteTree(node);
    return {};
}

bool isZero(AST_NODE*) { return true; }

// The constant queries; tests put in their own for the trees their own
// expression stand-in makes.
AST_NODE* (*optimizeTree)(AST_NODE*) = sameTree;
std::string (*constToText)(AST_NODE*) = noText;
bool (*isZeroConst)(AST_NODE*) = isZero;

// The procedures whose bodies are open, innermost last, with their main flags.
std::vector<std::pair<SYMBOL*, bool>> openProcs;
SYMBOL* firstDataDesc;
std::vector<AST_NODE*> statements;

AST_NODE* opNode(int64_t cls, int64_t op, AST_NODE* left, SYMBOL* sym = nullptr) {
    AST_NODE* n = newNode(cls, left ? left->dtype : DTYPE_INVALID, left ? left->subtype : nullptr);
    n->op = op;
    n->left = left;
    n->sym = sym;
    return n;
}

void append(AST_NODE* n) {
    if (n) statements.push_back(n);
}

// The last element of a chain linked through right.
AST_NODE* lastOf(AST_NODE* first) {
    while (first && first->right) first = first->right;
    return first;
}

AST_NODE* copyNode(const AST_NODE* e) {
    if (!e) return nullptr;
    AST_NODE* c = newNode(e->cls, e->dtype, e->subtype);
    c->sym = e->sym;
    c->op = e->op;
    c->value = e->value;
    return c;
}

// The n-th TYPEINI_ASSIGN element of an initialiser (0-based), or null.
AST_NODE* assignElement(AST_NODE* ini, int64_t n) {
    for (AST_NODE* e = ini ? ini->left : nullptr; e; e = e->right)
        if (e->cls == AST_CLASS_TYPEINI_ASSIGN && n-- == 0) return e;
    return nullptr;
}

}  // namespace

void ast_Init() {}
void ast_End() {}

int64_t ast_NodeClass(const AST_NODE* node) { return node ? node->cls : AST_CLASS_NOP; }
DTYPE ast_NodeDataType(const AST_NODE* node) { return node ? node->dtype : DTYPE_INVALID; }
SYMBOL* ast_NodeSubtype(const AST_NODE* node) { return node ? node->subtype : nullptr; }
SYMBOL* ast_NodeSymbol(const AST_NODE* node) { return node ? node->sym : nullptr; }
AST_NODE* ast_NodeLeft(const AST_NODE* node) { return node ? node->left : nullptr; }
AST_NODE* ast_NodeRight(const AST_NODE* node) { return node ? node->right : nullptr; }
int64_t ast_NodeOp(const AST_NODE* node) { return node ? node->op : -1; }
int64_t ast_NodeMemBytes(const AST_NODE* node) { return node && node->cls == AST_CLASS_MEM ? node->value : -1; }

AST_NODE* ast_NewIntConst(int64_t value, DTYPE dtype, SYMBOL* subtype) {
    AST_NODE* n = newNode(AST_CLASS_CONST, dtype, subtype);
    n->value = value;
    return n;
}

int64_t ast_ConstGetInt(AST_NODE* node) { return node && node->cls == AST_CLASS_CONST ? node->value : 0; }

AST_NODE* ast_NewFloatConst(double, DTYPE dtype) { return newNode(AST_CLASS_CONST, dtype, nullptr); }

AST_NODE* ast_NewStringLiteral(const char* text) {
    SYMBOL* lit = sym_AddStringLiteral(text ? text : "", -1);
    return lit ? ast_NewVar(lit, 0, DTYPE_INVALID, nullptr) : nullptr;
}

AST_NODE* ast_NewVar(SYMBOL* sym, int64_t ofs, DTYPE dtype, SYMBOL* subtype) {
    if (dtype == DTYPE_INVALID && sym) {
        dtype = sym->dtype;
        subtype = sym->subtype;
    }
    AST_NODE* n = newNode(AST_CLASS_VAR, dtype, subtype);
    n->sym = sym;
    n->value = ofs;
    return n;
}

AST_NODE* ast_BuildPtrVarDeref(SYMBOL* ptrVar) {
    AST_NODE* var = ast_NewVar(ptrVar, 0, DTYPE_INVALID, nullptr);
    AST_NODE* n = newNode(AST_CLASS_DEREF, dtype_Deref(var->dtype), var->subtype);
    n->left = var;
    return n;
}

void ast_DeleteTree(AST_NODE* tree) {
    if (!tree) return;
    ast_DeleteTree(tree->left);
    ast_DeleteTree(tree->right);
    mem_Free(tree);
}

void ast_ReplaceFwdRefType(AST_NODE* tree, SYMBOL* fwdref, DTYPE dtype, SYMBOL* subtype) {
    if (!tree) return;
    if (tree->subtype == fwdref && dtype_Base(tree->dtype) == DTYPE_BASE_FWDREF) {
        tree->dtype = sym_AddPointerLevels(tree->dtype, dtype);
        tree->subtype = subtype;
    }
    ast_ReplaceFwdRefType(tree->left, fwdref, dtype, subtype);
    ast_ReplaceFwdRefType(tree->right, fwdref, dtype, subtype);
}

int64_t ast_PtrIntConvWarning(DTYPE, DTYPE argType, AST_NODE* tree, bool) {
    if (dtype_Info(argType).cls != DTYPE_CLASS_INTEGER) return 1;
    if (tree && tree->cls == AST_CLASS_CONST && tree->value == 0) return 0;
    if (dtype_Info(argType).size == coreEnv.pointerSize) return 0;
    return 1;
}

const char* ast_OpText(int64_t op) { return op >= 0 && op < AST_OP_COUNT ? kOpTexts[op] : ""; }

AST_NODE* ast_NewComment(const char*) { return nullptr; }

AST_NODE* ast_OptimizeTree(AST_NODE* tree) { return optimizeTree(tree); }

std::string ast_ConstToText(AST_NODE* node) { return constToText(node); }

std::u32string ast_ConstToWText(AST_NODE* node) {
    return tbuf_Widen(constToText(node));
}

bool ast_IsConstLike(AST_NODE* tree) {
    if (!tree) return false;
    if (tree->cls == AST_CLASS_CONST) return true;
    if (tree->sym && (tree->sym->attrib & SYM_ATTR_CONST)) return true;
    return dtype_IsConstAt(tree->dtype, 0);
}

bool ast_IsZeroConst(AST_NODE* node) { return isZeroConst(node); }

SYMBOL* ast_GetDataDescType() { return nullptr; }

// ---- procedure bodies and statements ---------------------------------------------------------

void ast_ProcBegin(SYMBOL* proc, bool isMain) {
    openProcs.emplace_back(proc, isMain);
    sym_ProcBodyBegin(proc);
    sym_ProcBodyAddVars(proc);
    if (isMain && (proc->state & SYM_STATE_MAINPROC)) {
        // the argument count and vector: the first and the last parameter
        auto varOf = [](SYMBOL* p) { return p && p->param.var ? ast_NewVar(p->param.var, 0, DTYPE_INVALID, nullptr) : nullptr; };
        coreEnv.programInitNode = rtl_ProgramInit(varOf(proc->proc.params.head), varOf(proc->proc.params.tail));
    }
}

void ast_ProcEnd(bool programEnd) {
    if (openProcs.empty()) return;
    auto [proc, isMain] = openProcs.back();
    if (programEnd && isMain) rtl_ProgramEnd(nullptr);
    // the locals leave the tables they were hashed into and stay listed
    sym_ProcBodyEnd(proc, true);
    openProcs.pop_back();
}

SYMBOL* ast_CurrentProc() { return openProcs.empty() ? nullptr : openProcs.back().first; }

AST_NODE* ast_AddStatement(AST_NODE* tree) {
    append(tree);
    return tree;
}

AST_NODE* ast_AddStatementAfter(AST_NODE* tree, AST_NODE* after) {
    if (!tree) return nullptr;
    for (auto it = statements.begin(); it != statements.end(); ++it)
        if (*it == after) {
            statements.insert(it + 1, tree);
            return tree;
        }
    append(tree);
    return tree;
}

AST_NODE* ast_NewDeclaration(SYMBOL* var, bool) { return opNode(AST_CLASS_DECL, -1, nullptr, var); }

// Assignments and block moves carry their destination's symbol (a field, or
// null for a whole record) as the node's symbol.
AST_NODE* ast_NewAssign(AST_NODE* dst, AST_NODE* src, int64_t) {
    AST_NODE* n = opNode(AST_CLASS_ASSIGN, AST_OP_ASSIGN, dst, dst ? dst->sym : nullptr);
    n->right = src;
    return n;
}

AST_NODE* ast_NewBinaryOp(int64_t op, AST_NODE* left, AST_NODE* right, SYMBOL* label, int64_t) {
    AST_NODE* n = opNode(label ? AST_CLASS_BRANCH : AST_CLASS_BOP, op, left, label);
    n->right = right;
    return n;
}

AST_NODE* ast_NewLabel(SYMBOL* label, bool) { return opNode(AST_CLASS_LABEL, AST_OP_LABEL, nullptr, label); }

AST_NODE* ast_NewBranch(int64_t op, SYMBOL* label, AST_NODE* expr) { return opNode(AST_CLASS_BRANCH, op, expr, label); }

AST_NODE* ast_NewMemOp(int64_t op, AST_NODE* dst, AST_NODE* src, int64_t bytes) {
    AST_NODE* n = opNode(AST_CLASS_MEM, op, dst, dst ? dst->sym : nullptr);
    n->right = src;
    n->value = bytes;
    return n;
}

AST_NODE* ast_NewAddressOf(AST_NODE* tree) {
    AST_NODE* n = opNode(AST_CLASS_ADDROF, AST_OP_ADDROF, tree, tree ? tree->sym : nullptr);
    if (tree) n->dtype = dtype_AddrOf(tree->dtype);
    return n;
}

AST_NODE* ast_NewCall(SYMBOL* proc, AST_NODE* ptrTree) { return opNode(AST_CLASS_CALL, AST_OP_CALL, ptrTree, proc); }

AST_NODE* ast_AddArgument(AST_NODE* call, AST_NODE* arg, DTYPE, int64_t) {
    if (!call || !arg) return nullptr;
    AST_NODE* node = newNode(AST_CLASS_ARG, arg->dtype, arg->subtype);
    node->left = arg;
    if (AST_NODE* last = lastOf(call->right))
        last->right = node;
    else
        call->right = node;
    return call;
}

void ast_SetTreeType(AST_NODE* tree, DTYPE dtype, SYMBOL* subtype) {
    if (!tree) return;
    tree->dtype = dtype;
    tree->subtype = subtype;
}

SYMBOL* ast_GetFirstDataDesc() { return firstDataDesc; }

AST_NODE* ast_BuildVarAssign(SYMBOL* var, AST_NODE* tree, int64_t options) {
    return ast_NewAssign(ast_NewVar(var, 0, DTYPE_INVALID, nullptr), tree, options);
}

AST_NODE* ast_BuildVarAddConst(SYMBOL* var, int64_t n) {
    return opNode(AST_CLASS_ASSIGN, n > 0 ? AST_OP_ADD_SELF : AST_OP_SUB_SELF,
                  ast_NewVar(var, 0, DTYPE_INVALID, nullptr), var);
}

AST_NODE* ast_BuildOffsetAccess(AST_NODE* addr, int64_t ofs, DTYPE dtype, SYMBOL* subtype, SYMBOL* field) {
    AST_NODE* n = opNode(AST_CLASS_DEREF, AST_OP_DEREF, addr, field);
    n->dtype = dtype;
    n->subtype = subtype;
    n->value = ofs;
    return n;
}

AST_NODE* ast_BuildFieldAccess(SYMBOL* recordVar, SYMBOL* field, int64_t) {
    AST_NODE* n = opNode(AST_CLASS_FIELD, AST_OP_FLDDEREF, ast_NewVar(recordVar, 0, DTYPE_INVALID, nullptr), field);
    if (field) {
        n->dtype = field->dtype;
        n->subtype = field->subtype;
    }
    return n;
}

AST_NODE* ast_BuildVarAddress(SYMBOL* sym) {
    if (sym) sym->state |= SYM_STATE_ACCESSED;
    AST_NODE* n = opNode(AST_CLASS_ADDROF, AST_OP_ADDROF, nullptr, sym);
    n->dtype = DTYPE_ONE_PTR;
    return n;
}

void ast_BuildCounterInit(AST_NODE*, SYMBOL* counter, SYMBOL* label, AST_NODE* start, bool) {
    append(ast_BuildVarAssign(counter, start, 0));
    append(ast_NewLabel(label, false));
}

void ast_BuildCounterLoopEnd(AST_NODE*, SYMBOL* counter, SYMBOL* label, AST_NODE* end) {
    append(ast_BuildVarAddConst(counter, 1));
    append(ast_NewBinaryOp(AST_OP_NE, ast_NewVar(counter, 0, DTYPE_INVALID, nullptr), end, label, 0));
}

AST_NODE* ast_BuildCondBranch(AST_NODE* expr, SYMBOL* label, bool whenTrue, int64_t) {
    return opNode(AST_CLASS_BRANCH, whenTrue ? AST_OP_JNE : AST_OP_JEQ, expr, label);
}

AST_NODE* ast_BuildArrayDescIni(SYMBOL* desc, SYMBOL* array, AST_NODE* access) {
    ast_DeleteTree(access);
    if (array->attrib & (SYM_ATTR_EXTERN | SYM_ATTR_COMMON)) return nullptr;
    AST_NODE* n = newNode(AST_CLASS_TYPEINI, desc->dtype, desc->subtype);
    n->sym = array;
    return n;
}

// Elements are chained from left through right; only assignments are kept.
AST_NODE* ast_TypeIniBegin(DTYPE dtype, SYMBOL* subtype, bool, int64_t) {
    return newNode(AST_CLASS_TYPEINI, dtype, subtype);
}

void ast_TypeIniScopeBegin(AST_NODE*, SYMBOL*, bool) {}
void ast_TypeIniScopeEnd(AST_NODE*, SYMBOL*) {}

void ast_TypeIniAddAssign(AST_NODE* ini, AST_NODE* expr, SYMBOL* field, DTYPE dtype) {
    if (!ini) {
        ast_DeleteTree(expr);
        return;
    }
    if (dtype == DTYPE_INVALID && field) dtype = field->dtype;
    AST_NODE* e = newNode(AST_CLASS_TYPEINI_ASSIGN, dtype, field ? field->subtype : nullptr);
    e->sym = field;
    e->left = expr;
    if (AST_NODE* last = lastOf(ini->left))
        last->right = e;
    else
        ini->left = e;
}

AST_NODE* ast_TypeIniEnd(AST_NODE* ini, bool) { return ini; }

void ast_TypeIniAppendFrom(AST_NODE* ini, AST_NODE* other, int64_t from) {
    std::vector<AST_NODE*> copies;   // ini may be other
    for (int64_t i = from < 0 ? 0 : from; AST_NODE* e = assignElement(other, i); ++i)
        copies.push_back(e);
    for (AST_NODE* e : copies) ast_TypeIniAddAssign(ini, copyNode(e->left), e->sym, e->dtype);
}

void ast_TypeIniReplaceElement(AST_NODE* ini, int64_t n, AST_NODE* expr) {
    AST_NODE* e = assignElement(ini, n);
    if (!e) {
        ast_DeleteTree(expr);
        return;
    }
    ast_DeleteTree(e->left);
    e->left = expr;
}

bool ast_TreesEquivalent(AST_NODE* a, AST_NODE* b) {
    if (!a || !b) return a == b;
    return a->cls == b->cls && a->dtype == b->dtype && a->value == b->value && a->sym == b->sym;
}

// ---- test hooks (declared in tests/unit/stubs/ast_stub_hooks.hpp) -------------------------------

void ast_SetConstQueriesStandIn(AST_NODE* (*optimize)(AST_NODE*), std::string (*text)(AST_NODE*),
                                bool (*zero)(AST_NODE*)) {
    optimizeTree = optimize ? optimize : sameTree;
    constToText = text ? text : noText;
    isZeroConst = zero ? zero : isZero;
}

int64_t ast_StubStatementCount() { return static_cast<int64_t>(statements.size()); }

AST_NODE* ast_StubStatement(int64_t index) {
    return index >= 0 && index < ast_StubStatementCount() ? statements[static_cast<size_t>(index)] : nullptr;
}

void ast_StubResetStatements() {
    for (AST_NODE* n : statements) ast_DeleteTree(n);
    statements.clear();
}

void ast_StubSetFirstDataDesc(SYMBOL* desc) { firstDataDesc = desc; }
