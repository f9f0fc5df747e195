// Private to the operator, conversion, assignment and optimiser modules: the
// node words they read and the helpers they share.
#pragma once
#include <cstdint>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "symbols/symbols.hpp"

// ---- node words --------------------------------------------------------------------------

inline int64_t ast_NodeConstInt(const AST_NODE* n) { return n->con.val.i; }
inline double ast_NodeConstFloat(const AST_NODE* n) { return n->con.val.f; }
inline void ast_SetNodeConstInt(AST_NODE* n, int64_t v) { n->con.val.i = v; }
inline void ast_SetNodeConstFloat(AST_NODE* n, double v) { n->con.val.f = v; }

inline int64_t ast_BopOp(const AST_NODE* n) { return n->bop.op; }
inline int64_t ast_BopOptions(const AST_NODE* n) { return n->bop.options; }
inline SYMBOL* ast_BopLabel(const AST_NODE* n) { return n->bop.label; }
inline void ast_BopSetOp(AST_NODE* n, int64_t op) { n->bop.op = op; }
inline void ast_BopSetOptions(AST_NODE* n, int64_t options) { n->bop.options = options; }
inline int64_t ast_UopOp(const AST_NODE* n) { return n->uop.op; }
inline int64_t ast_UopOptions(const AST_NODE* n) { return n->uop.options; }
inline void ast_UopSetOp(AST_NODE* n, int64_t op) { n->uop.op = op; }
inline void ast_UopSetOptions(AST_NODE* n, int64_t options) { n->uop.options = options; }

// VAR, DEREF, OFFSET and IDX keep their byte offset in word 1.
inline int64_t ast_NodeOfs(const AST_NODE* n) { return n->cls == AST_CLASS_IDX ? n->idx.ofs : n->var.ofs; }
inline void ast_SetNodeOfs(AST_NODE* n, int64_t ofs) {
    if (n->cls == AST_CLASS_IDX)
        n->idx.ofs = ofs;
    else
        n->var.ofs = ofs;
}

inline bool ast_HasCap(int64_t cap) { return (irCtx.caps & cap) != 0; }

// ---- operators -------------------------------------------------------------------------------

inline bool ast_IsRelationalOp(int64_t op) {
    return op >= 0 && op < AST_OP_COUNT && (astOpInfo[op].flags & AST_OPFLAG_RELATIONAL);
}
// VAR, IDX, FIELD and DEREF: the classes that denote a place in memory.
inline bool ast_IsLocationClass(int64_t cls) {
    return cls == AST_CLASS_VAR || cls == AST_CLASS_IDX || cls == AST_CLASS_FIELD || cls == AST_CLASS_DEREF;
}
// A relational BOP made to mean the opposite: the negate flag toggled for a
// floating-point comparison in precise mode (so NaN takes the false path),
// else the inverse operator.
void ast_NegateRelationalBop(AST_NODE* bop);

// The optimiser depth, raised while builders fold for internal purposes.
inline void ast_RaiseOptDepth() { ++astCtx.optDepth; }
inline void ast_LowerOptDepth() { --astCtx.optDepth; }
struct AST_QUIETCONV {
    AST_QUIETCONV() { ast_RaiseOptDepth(); }
    ~AST_QUIETCONV() { ast_LowerOptDepth(); }
    AST_QUIETCONV(const AST_QUIETCONV&) = delete;
    AST_QUIETCONV& operator=(const AST_QUIETCONV&) = delete;
};
// The negation of a constant, without range warnings.
AST_NODE* ast_QuietNegate(AST_NODE* k);

// ---- shared between the builders -----------------------------------------------------------

// Step 17 of the binary builder: done is set when the result is final (the
// returned tree, or null for a refusal); otherwise op and the operands are
// the ones to build.
AST_NODE* ast_BopFoldConstOperands(int64_t& op, AST_NODE*& l, AST_NODE*& r, DTYPE dt, SYMBOL* st, bool& done);
void ast_ConvertConstValue(DTYPE dtype, AST_NODE* n);
void ast_ConcatOperandsToString(AST_NODE*& l, AST_NODE*& r);
bool ast_BopPointerOpAllowed(int64_t op, DTYPE other, int64_t otherClass);
AST_NODE* ast_BuildPointerArith(int64_t op, AST_NODE* ptr, AST_NODE* other, bool swapped);
AST_NODE* ast_BopConvertUdtLeft(int64_t op, AST_NODE* l, AST_NODE* r, void* extra, int64_t options);
AST_NODE* ast_BopConvertUdtRight(int64_t op, AST_NODE* l, AST_NODE* r, void* extra, int64_t options);
bool ast_BopWcharOperand(AST_NODE* n);
AST_NODE* ast_BopConvertOperand(DTYPE dtype, AST_NODE* n);
DTYPE ast_BopIntTypeFor(DTYPE other);
bool ast_IsBooleanLike(AST_NODE* n);
bool ast_IsSuspiciousLogicOp(AST_NODE* l, AST_NODE* r);
bool ast_AssignCheckPointers(AST_NODE* dst, DTYPE ddt, AST_NODE* src, DTYPE sdt);
void ast_AssignCheckEnum(AST_NODE* dst, AST_NODE* src);

// ---- optimiser passes -------------------------------------------------------------------------

// The operation rebuilt through the binary builder (folded again); should the
// builder refuse, the operation is kept as a node of the given type.
AST_NODE* ast_RebuildBop(int64_t op, AST_NODE* l, AST_NODE* r, DTYPE dt, SYMBOL* st);
// A pass over the operands of n, left then right. Operands without operands
// of their own that are no binary operation (variables, constants) are not
// visited: every pass leaves them as they are.
inline bool ast_OptIsLeaf(const AST_NODE* n) { return !n->l && !n->r && n->cls != AST_CLASS_BOP; }
inline void ast_OptWalkOperands(AST_NODE* n, AST_NODE* (*pass)(AST_NODE*)) {
    if (n->l && !ast_OptIsLeaf(n->l)) n->l = pass(n->l);
    if (n->r && !ast_OptIsLeaf(n->r)) n->r = pass(n->r);
}
// The constant terms of a +/- chain, gathered into acc with their signs and
// taken out of the chain; returns what remains.
AST_NODE* ast_OptCollectAddConsts(AST_NODE* n, AST_NODE*& acc, int64_t sign);
AST_NODE* ast_OptStrengthReduce(AST_NODE* n);
AST_NODE* ast_OptNarrowDivision(AST_NODE* n);
AST_NODE* ast_OptIdentities(AST_NODE* n);
AST_NODE* ast_OptPushNot(AST_NODE* n);
AST_NODE* ast_OptX87IntOperand(AST_NODE* n);
AST_NODE* ast_OptReciprocal(AST_NODE* n);
