// JMPTB nodes: the multi-way dispatch of an unsigned selector variable
// through a table of labels (SELECT CASE AS CONST, ON GOTO and ON GOSUB).
// The 32-bit x86 generator gets the range check and the indexed jump as
// trees around a table it only writes; the others make both themselves.
#include <cstring>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/backend_id.hpp"
#include "core/core.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// A zero-filled private copy of count words (none for no entries).
template <typename T>
T* copyOf(const T* src, int64_t count) {
    if (count <= 0 || !src) return nullptr;
    auto* copy = static_cast<T*>(mem_Calloc(static_cast<size_t>(count) * sizeof(T)));
    std::memcpy(copy, src, static_cast<size_t>(count) * sizeof(T));
    return copy;
}

AST_NODE* typedInt(int64_t value, DTYPE dtype) { return ast_NewIntConst(value, dtype, nullptr); }

AST_NODE* selectorVar(SYMBOL* selector) { return ast_NewVar(selector, 0, DTYPE_INVALID, nullptr); }

// The table symbol and the trees that range-check the selector and jump
// through the table's entry (32-bit x86 generator only).
AST_NODE* x86Dispatch(SYMBOL* selector, SYMBOL* defLabel, int64_t bias, int64_t span, SYMBOL** tableOut) {
    std::string name = sym_NewLabelName();
    SYMBOL* table = sym_AddVariable(name.c_str(), nullptr, DTYPE_ONE_PTR, nullptr, 0, 0, nullptr, SYM_ATTR_SHARED, 0);
    *tableOut = table;
    if (!table) return nullptr;
    // the JumpTable operation writes the table's storage under its name
    table->state |= SYM_STATE_JUMPTABLE;
    DTYPE t = selector->dtype & DTYPE_MASK_TYPE;
    AST_NODE* rel = ast_NewBinaryOp(AST_OP_SUB, selectorVar(selector), typedInt(bias, t), nullptr, AST_BOPOPT_ALLOCRES);
    AST_NODE* check = ast_NewBinaryOp(AST_OP_GT, rel, typedInt(span, t), defLabel, 0);
    AST_NODE* index = ast_NewBinaryOp(AST_OP_MUL, selectorVar(selector), typedInt(coreEnv.pointerSize, t), nullptr,
                                      AST_BOPOPT_ALLOCRES);
    AST_NODE* entry = ast_NewIndex(ast_NewVar(table, ast_JumpTableBaseOffset(bias, t), DTYPE_INVALID, nullptr), index);
    return ast_Link(check, ast_NewBranch(AST_OP_JUMPPTR, nullptr, entry), 0);
}

}  // namespace

AST_NODE* ast_NewJumpTable(SYMBOL* selector, const int64_t* values, SYMBOL* const* labels, int64_t count,
                           SYMBOL* defLabel, int64_t bias, int64_t span) {
    bool tableOfItsOwn = core_BackendIsGas();
    if ((tableOfItsOwn || core_BackendIsLlvm()) && count <= 0)
        return ast_NewBranch(AST_OP_JMP, defLabel, nullptr);
    SYMBOL* table = nullptr;
    AST_NODE* dispatch = tableOfItsOwn ? x86Dispatch(selector, defLabel, bias, span, &table) : nullptr;
    return ast_Link(dispatch, ast_NewJumpTableNode(selector, table, values, labels, count, defLabel, bias, span), 0);
}

AST_NODE* ast_NewJumpTableNode(SYMBOL* selector, SYMBOL* table, const int64_t* values, SYMBOL* const* labels,
                               int64_t count, SYMBOL* defLabel, int64_t bias, int64_t span) {
    AST_NODE* n = ast_NewNode(AST_CLASS_JMPTB, DTYPE_INVALID, nullptr);
    n->sym = table;
    n->l = selectorVar(selector);
    n->jmptb.values = copyOf(values, count);
    n->jmptb.labels = copyOf(const_cast<SYMBOL**>(labels), count);
    n->jmptb.count = count > 0 ? count : 0;
    n->jmptb.defLabel = defLabel;
    n->jmptb.bias = bias;
    n->jmptb.span = span;
    return ast_Link(nullptr, n, 0);
}

int64_t ast_JumpTableBaseOffset(int64_t bias, DTYPE dtype) {
    ++astCtx.optDepth;
    AST_NODE* neg = ast_NewUnaryOp(AST_OP_NEG, typedInt(bias, dtype));
    AST_NODE* ofs = ast_NewBinaryOp(AST_OP_MUL, neg, typedInt(coreEnv.pointerSize, dtype), nullptr, 0);
    int64_t value = ofs ? ast_ConstToInt(ofs, DTYPE_BASE_LONG) : 0;
    --astCtx.optDepth;
    return value;
}

IR_VREG* ast_LoadJumpTable(AST_NODE* node) {
    IR_VREG* sel = ast_LoadAndFree(node->l);
    node->l = nullptr;
    if (ast_Emitting())
        irCtx.be.JumpTable(sel, node->sym, node->jmptb.values, node->jmptb.labels, node->jmptb.count,
                           node->jmptb.defLabel, node->jmptb.bias, node->jmptb.span);
    mem_Free(node->jmptb.values);
    mem_Free(node->jmptb.labels);
    node->jmptb.values = nullptr;
    node->jmptb.labels = nullptr;
    return nullptr;
}
