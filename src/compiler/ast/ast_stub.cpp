// Stand-in bodies for the tree-layer services of ast_iface.hpp until the
// tree layer exists: a minimal node record with the fields the symbol table
// reads, its builders, and the operator texts.
#include "ast/ast_iface.hpp"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ast/ast_op.hpp"
#include "core/core.hpp"
#include "core/mem.hpp"
#include "symbols/symbols.hpp"

struct AST_NODE {
    int64_t cls;
    DTYPE dtype;
    SYMBOL* subtype;
    SYMBOL* sym;
    int64_t value;
    AST_NODE* left;
};

namespace {

std::map<const AST_NODE*, std::vector<AST_NODE*>> stubArgs;

AST_NODE* newNode(int64_t cls, DTYPE dtype, SYMBOL* subtype) {
    auto* n = static_cast<AST_NODE*>(mem_Calloc(sizeof(AST_NODE)));
    n->cls = cls;
    n->dtype = dtype;
    n->subtype = subtype;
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

}  // namespace

int64_t ast_NodeClass(const AST_NODE* node) { return node ? node->cls : AST_CLASS_NOP; }
DTYPE ast_NodeDataType(const AST_NODE* node) { return node ? node->dtype : DTYPE_INVALID; }
SYMBOL* ast_NodeSubtype(const AST_NODE* node) { return node ? node->subtype : nullptr; }
SYMBOL* ast_NodeSymbol(const AST_NODE* node) { return node ? node->sym : nullptr; }

AST_NODE* ast_NewIntConst(int64_t value, DTYPE dtype, SYMBOL* subtype) {
    AST_NODE* n = newNode(AST_CLASS_CONST, dtype, subtype);
    n->value = value;
    return n;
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
    while (tree) {
        AST_NODE* left = tree->left;
        if (auto it = stubArgs.find(tree); it != stubArgs.end()) {
            std::vector<AST_NODE*> args = std::move(it->second);
            stubArgs.erase(it);
            for (AST_NODE* a : args) ast_DeleteTree(a);
        }
        mem_Free(tree);
        tree = left;
    }
}

void ast_ReplaceFwdRefType(AST_NODE* tree, SYMBOL* fwdref, DTYPE dtype, SYMBOL* subtype) {
    for (AST_NODE* n = tree; n; n = n->left) {
        if (n->subtype == fwdref && dtype_Base(n->dtype) == DTYPE_BASE_FWDREF) {
            n->dtype = sym_AddPointerLevels(n->dtype, dtype);
            n->subtype = subtype;
        }
    }
}

int64_t ast_PtrIntConvWarning(DTYPE, DTYPE argType, AST_NODE* tree, bool) {
    if (dtype_Info(argType).cls != DTYPE_CLASS_INTEGER) return 1;
    if (tree && tree->cls == AST_CLASS_CONST && tree->value == 0) return 0;
    if (dtype_Info(argType).size == coreEnv.pointerSize) return 0;
    return 1;
}

const char* ast_OpText(int64_t op) { return op >= 0 && op < AST_OP_COUNT ? kOpTexts[op] : ""; }

// What the 32-bit assembler generator answers; the mangler asks only there.
std::string ir_FramePointerName() { return "ebp"; }

// ---- procedure bodies, statements and record builders ------------------------------------

#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "rtl/rtl_iface.hpp"

namespace {

SYMBOL* stubProc;
bool stubProcMain;
// Procedures whose bodies a nested begin interrupted, with their main flags.
std::vector<std::pair<SYMBOL*, bool>> stubOuterProcs;
SYMBOL* stubFirstDataDesc;

// The symbol scope of each begun body: a table of its own for its locals, so
// that a body begun inside another does not clash with the outer's names.
struct StubScope {
    SYM_HASHTB table{};
    SYM_HASHTB* saved = nullptr;
};
std::vector<std::unique_ptr<StubScope>> stubScopes;
std::vector<AST_NODE*> stubStatements;
std::map<const AST_NODE*, std::vector<AST_NODE*>> stubTypeInis;
std::map<const AST_NODE*, int64_t> stubMemBytes;

// The operator of a stand-in node is kept in value, its symbol in sym.
AST_NODE* opNode(int64_t cls, int64_t op, AST_NODE* left, SYMBOL* sym = nullptr) {
    AST_NODE* n = newNode(cls, left ? left->dtype : DTYPE_INVALID, left ? left->subtype : nullptr);
    n->value = op;
    n->left = left;
    n->sym = sym;
    return n;
}

void append(AST_NODE* n) {
    if (n) stubStatements.push_back(n);
}

}  // namespace

void ast_ProcBegin(SYMBOL* proc, bool isMain) {
    if (stubProc) stubOuterProcs.emplace_back(stubProc, stubProcMain);
    stubProc = proc;
    stubProcMain = isMain;
    proc->proc.locals.owner = proc;
    sym_NestEnter(proc, false);
    auto scope = std::make_unique<StubScope>();
    scope->table.owner = proc;
    hash_Init(&scope->table.tb, 16, false);
    scope->saved = symCtx.currHashTb;
    symCtx.currHashTb = &scope->table;
    sym_PushHashTable(&scope->table);
    stubScopes.push_back(std::move(scope));
    sym_AddHiddenResultParam(proc);
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) sym_AddParamVar(p);
    if (sym_ProcHasResult(proc)) sym_AddResultVar(proc);
    if (isMain && (proc->state & SYM_STATE_MAINPROC)) coreEnv.programInitNode = rtl_ProgramInit();
}

void ast_ProcEnd(bool programEnd) {
    if (programEnd && stubProc && stubProcMain) rtl_ProgramEnd(nullptr);
    // the locals leave the tables they were hashed into and stay listed
    if (stubProc) sym_DeleteSymbolList(&stubProc->proc.locals, true);
    if (!stubScopes.empty()) {
        StubScope& scope = *stubScopes.back();
        sym_UnlinkHashTable(&scope.table);
        hash_End(&scope.table.tb);
        symCtx.currHashTb = scope.saved;
        stubScopes.pop_back();
    }
    sym_NestLeave(false);
    stubProc = nullptr;
    stubProcMain = false;
    if (!stubOuterProcs.empty()) {
        stubProc = stubOuterProcs.back().first;
        stubProcMain = stubOuterProcs.back().second;
        stubOuterProcs.pop_back();
    }
}

SYMBOL* ast_CurrentProc() { return stubProc; }

AST_NODE* ast_AddStatement(AST_NODE* tree) {
    append(tree);
    return tree;
}

AST_NODE* ast_AddStatementAfter(AST_NODE* tree, AST_NODE* after) {
    if (!tree) return nullptr;
    for (auto it = stubStatements.begin(); it != stubStatements.end(); ++it)
        if (*it == after) {
            stubStatements.insert(it + 1, tree);
            return tree;
        }
    append(tree);
    return tree;
}

AST_NODE* ast_NewDeclaration(SYMBOL* var, bool) { return opNode(AST_CLASS_DECL, AST_OP_LOAD, nullptr, var); }

AST_NODE* ast_NewAssign(AST_NODE* dst, AST_NODE* src, int64_t) {
    AST_NODE* n = opNode(AST_CLASS_ASSIGN, AST_OP_ASSIGN, dst, dst ? dst->sym : nullptr);
    ast_DeleteTree(src);
    return n;
}

AST_NODE* ast_NewBinaryOp(int64_t op, AST_NODE* left, AST_NODE* right, SYMBOL* label, int64_t) {
    ast_DeleteTree(right);
    return opNode(label ? AST_CLASS_BRANCH : AST_CLASS_BOP, op, left, label);
}

AST_NODE* ast_NewLabel(SYMBOL* label, bool) { return opNode(AST_CLASS_LABEL, AST_OP_LABEL, nullptr, label); }

AST_NODE* ast_NewBranch(int64_t op, SYMBOL* label, AST_NODE* expr) { return opNode(AST_CLASS_BRANCH, op, expr, label); }

AST_NODE* ast_NewMemOp(int64_t op, AST_NODE* dst, AST_NODE* src, int64_t bytes) {
    AST_NODE* n = opNode(AST_CLASS_MEM, op, dst, dst ? dst->sym : nullptr);
    ast_DeleteTree(src);
    stubMemBytes[n] = bytes;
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
    stubArgs[call].push_back(arg);
    return call;
}

void ast_SetTreeType(AST_NODE* tree, DTYPE dtype, SYMBOL* subtype) {
    if (!tree) return;
    tree->dtype = dtype;
    tree->subtype = subtype;
}

SYMBOL* ast_GetFirstDataDesc() { return stubFirstDataDesc; }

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
    (void)ofs;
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

AST_NODE* ast_BuildArrayDescIni(SYMBOL* desc, SYMBOL* array, AST_NODE*) {
    if (array->attrib & (SYM_ATTR_EXTERN | SYM_ATTR_COMMON)) return nullptr;
    AST_NODE* n = opNode(AST_CLASS_TYPEINI, AST_OP_LOAD, nullptr, array);
    n->dtype = desc->dtype;
    n->subtype = desc->subtype;
    return n;
}

AST_NODE* ast_TypeIniBegin(DTYPE dtype, SYMBOL* subtype, bool, int64_t) {
    AST_NODE* n = newNode(AST_CLASS_TYPEINI, dtype, subtype);
    stubTypeInis[n];
    return n;
}

void ast_TypeIniScopeBegin(AST_NODE*, SYMBOL*, bool) {}
void ast_TypeIniScopeEnd(AST_NODE*, SYMBOL*) {}

void ast_TypeIniAddAssign(AST_NODE* ini, AST_NODE* expr, SYMBOL*, DTYPE) { stubTypeInis[ini].push_back(expr); }

AST_NODE* ast_TypeIniEnd(AST_NODE* ini, bool) { return ini; }

void ast_TypeIniAppendFrom(AST_NODE* ini, AST_NODE* other, int64_t from) {
    auto it = stubTypeInis.find(other);
    if (it == stubTypeInis.end()) return;
    std::vector<AST_NODE*> copy = it->second;   // ini may be other
    for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < copy.size(); ++i) {
        AST_NODE* e = copy[i];
        AST_NODE* c = newNode(e ? e->cls : AST_CLASS_NOP, e ? e->dtype : DTYPE_INVALID, e ? e->subtype : nullptr);
        if (e) {
            c->sym = e->sym;
            c->value = e->value;
        }
        stubTypeInis[ini].push_back(c);
    }
}

void ast_TypeIniReplaceElement(AST_NODE* ini, int64_t n, AST_NODE* expr) {
    auto& elems = stubTypeInis[ini];
    if (n < 0 || n >= static_cast<int64_t>(elems.size())) {
        ast_DeleteTree(expr);
        return;
    }
    ast_DeleteTree(elems[static_cast<size_t>(n)]);
    elems[static_cast<size_t>(n)] = expr;
}

bool ast_TreesEquivalent(AST_NODE* a, AST_NODE* b) {
    if (!a || !b) return a == b;
    return a->cls == b->cls && a->dtype == b->dtype && a->value == b->value && a->sym == b->sym;
}

void ir_PlaceLocal(SYMBOL*, SYMBOL*) {}

int64_t ast_StubNodeOp(const AST_NODE* node) { return node ? node->value : -1; }
int64_t ast_StubMemOpBytes(const AST_NODE* node) {
    auto it = stubMemBytes.find(node);
    return it == stubMemBytes.end() ? -1 : it->second;
}
int64_t ast_StubStatementCount() { return static_cast<int64_t>(stubStatements.size()); }
AST_NODE* ast_StubStatement(int64_t index) {
    return index >= 0 && index < ast_StubStatementCount() ? stubStatements[static_cast<size_t>(index)] : nullptr;
}
void ast_StubResetStatements() {
    for (AST_NODE* n : stubStatements) ast_DeleteTree(n);
    stubStatements.clear();
}
int64_t ast_StubArgCount(const AST_NODE* call) {
    auto it = stubArgs.find(call);
    return it == stubArgs.end() ? 0 : static_cast<int64_t>(it->second.size());
}
AST_NODE* ast_StubArgument(const AST_NODE* call, int64_t index) {
    auto it = stubArgs.find(call);
    if (it == stubArgs.end() || index < 0 || index >= static_cast<int64_t>(it->second.size())) return nullptr;
    return it->second[static_cast<size_t>(index)];
}
void ast_StubSetFirstDataDesc(SYMBOL* desc) { stubFirstDataDesc = desc; }
int64_t ast_StubTypeIniCount(const AST_NODE* ini) {
    auto it = stubTypeInis.find(ini);
    return it == stubTypeInis.end() ? 0 : static_cast<int64_t>(it->second.size());
}
AST_NODE* ast_StubTypeIniElement(const AST_NODE* ini, int64_t index) {
    auto it = stubTypeInis.find(ini);
    if (it == stubTypeInis.end() || index < 0 || index >= static_cast<int64_t>(it->second.size())) return nullptr;
    return it->second[static_cast<size_t>(index)];
}
