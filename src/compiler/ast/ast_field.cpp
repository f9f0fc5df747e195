// FIELD nodes and the lowering of bitfield accesses into shifts and masks
// of their container.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "symbols/symbols.hpp"

namespace {

// The one test used both for counting and for uncounting bitfield nodes; if the two sides used
// different tests, astCtx.bitfieldCount would drift.
bool isBitfield(const SYMBOL* field) { return field && field->cls == SYMBOL_CLASS_FIELD && field->var.bitwidth > 0; }

// Everything in a DTYPE except the base and pointer bits, which is what withBase carries over.
constexpr DTYPE kHighBits = ~DTYPE(DTYPE_MASK_TYPE);

AST_NODE* bop(int64_t op, AST_NODE* l, AST_NODE* r) { return ast_NewBinaryOp(op, l, r, nullptr, AST_BOPOPT_ALLOCRES); }

AST_NODE* intOf(int64_t v, DTYPE dtype) { return ast_NewIntConst(v, dtype, nullptr); }

// The type of a bitfield access replaces the base and pointer bits.
DTYPE withBase(DTYPE dtype, DTYPE base) { return (dtype & kHighBits) | base; }

}  // namespace

// Puts a FIELD node over an access, taking its type from the access. For a bitfield the type is a
// plain integer one without a subtype; the lowering later sets the container's type from the field
// itself.
AST_NODE* ast_NewField(AST_NODE* access, SYMBOL* field) {
    DTYPE dtype = access ? access->dtype : DTYPE_INVALID;
    SYMBOL* subtype = access ? access->subtype : nullptr;
    if (isBitfield(field)) {
        DTYPE base;
        if (dtype_Type(dtype) == DTYPE_BASE_BOOLEAN)
            base = field->length == 1 ? DTYPE(DTYPE_BASE_BYTE) : DTYPE(DTYPE_BASE_INTEGER);
        else
            base = DTYPE_BASE_UINTEGER;
        dtype = withBase(dtype, base);
        subtype = nullptr;
        // ast_LowerBitfields does nothing while this count is zero, so each bitfield node made has
        // to be counted or it would stay unlowered.
        ++astCtx.bitfieldCount;
    }
    // An access that is already a FIELD node is pointed at the new field instead of being wrapped.
    // If the old field was a bitfield too, the count goes up by one above and down by one here, as
    // there is still just one node.
    if (access && access->cls == AST_CLASS_FIELD) {
        if (isBitfield(access->sym)) --astCtx.bitfieldCount;
        access->sym = field;
        access->dtype = dtype;
        access->subtype = subtype;
        return access;
    }
    AST_NODE* n = ast_NewNode(AST_CLASS_FIELD, dtype, subtype);
    n->sym = field;
    n->l = access;
    return n;
}

// The node emits nothing of its own: the access below is loaded and its register handed on. That
// load also frees the access, so the link is cleared.
IR_VREG* ast_LoadField(AST_NODE* node) {
    IR_VREG* v = ast_LoadAndFree(node->l);
    node->l = nullptr;
    if (ast_Emitting() && v) v->vector = node->vector;
    return v;
}

// Takes the bitfield nodes of a tree out of the count and leaves the tree itself unchanged. Only l
// and r are followed, not next.
void ast_UncountBitfields(AST_NODE* tree) {
    if (!tree || astCtx.bitfieldCount <= 0) return;
    if (tree->cls == AST_CLASS_FIELD && isBitfield(tree->sym)) --astCtx.bitfieldCount;
    ast_UncountBitfields(tree->l);
    ast_UncountBitfields(tree->r);
}

AST_NODE* ast_BitMaskConst(int64_t width, DTYPE dtype) {
    // Width 3 gives 7. Width 64 is handled apart because shifting a 64-bit value by 64 is
    // undefined in C++.
    uint64_t mask = width < 64 ? (uint64_t{1} << width) - 1 : ~uint64_t{0};
    if (!core_IsTarget64Bit()) mask &= 0xFFFFFFFFu;
    return intOf(static_cast<int64_t>(mask), dtype);
}

// The mask at the field's place in the container: width 3 at position 4 gives 7 << 4 = 0x70.
AST_NODE* ast_ShiftedBitMask(int64_t width, int64_t position) {
    return bop(AST_OP_SHL, ast_BitMaskConst(width, DTYPE_BASE_UINTEGER), intOf(position, DTYPE_BASE_INTEGER));
}

// Builds the container's new value but not the assignment. With width 3, position 4, a container
// of 0xFF and the value 2: 0xFF AND NOT 0x70 is 0x8F, 2 << 4 is 0x20, and the OR gives 0xAF.
AST_NODE* ast_LowerBitfieldStore(SYMBOL* field, AST_NODE* access, AST_NODE* value) {
    int64_t width = field->var.bitwidth;
    int64_t pos = field->var.bitpos;
    bool boolean = dtype_Type(field->dtype) == DTYPE_BASE_BOOLEAN;
    // The access is retyped in place before it is cloned, since the caller keeps it as the target
    // of the assignment and both uses need the same type.
    if (boolean) {
        access->dtype = withBase(field->dtype, DTYPE_BASE_UBYTE);
        access->subtype = nullptr;
    } else {
        access->dtype = field->dtype;
        access->subtype = field->subtype;
    }
    AST_NODE* old = bop(AST_OP_AND, ast_CloneTree(access), ast_NewUnaryOp(AST_OP_NOT, ast_ShiftedBitMask(width, pos)));
    AST_NODE* bits;
    if (boolean) {
        if (!(value->cls == AST_CLASS_CONV && dtype_Type(value->dtype) == DTYPE_BASE_BOOLEAN))
            value = ast_NewConversion(DTYPE_BASE_BOOLEAN, nullptr, value, 0, nullptr);
        // true becomes 255: every bit of the field is set
        value = ast_NewConversion(DTYPE_BASE_UBYTE, nullptr, value, 0, nullptr);
        // No shift is needed, as all bits are equal: at position 4 with width 1, 255 AND 0x10 is
        // 0x10, and false stays 0.
        bits = bop(AST_OP_AND, value, ast_ShiftedBitMask(width, pos));
    } else {
        // Cut to the width before the shift, so that extra bits cannot reach the neighbouring
        // fields: 9 stored in 3 bits becomes 1.
        bits = bop(AST_OP_AND, value, ast_BitMaskConst(width, DTYPE_BASE_UINTEGER));
        if (pos > 0) bits = bop(AST_OP_SHL, bits, intOf(pos, DTYPE_BASE_UINTEGER));
    }
    return bop(AST_OP_OR, old, bits);
}

// The reverse of the store: 0xAF with position 4 and width 3 is shifted to 0x0A and masked to 2.
AST_NODE* ast_LowerBitfieldLoad(SYMBOL* field, AST_NODE* access) {
    int64_t width = field->var.bitwidth;
    int64_t pos = field->var.bitpos;
    bool boolean = dtype_Type(field->dtype) == DTYPE_BASE_BOOLEAN;
    if (boolean) {
        access->dtype = withBase(access->dtype, DTYPE_BASE_BYTE);
        access->subtype = nullptr;
    } else {
        access->dtype = withBase(access->dtype, dtype_Type(field->dtype));
        access->subtype = field->subtype;
    }
    AST_NODE* value = access;
    if (pos > 0) value = bop(AST_OP_SHR, value, intOf(pos, DTYPE_BASE_INTEGER));
    // Masking after the shift removes the higher neighbours and whatever the shift brought in from
    // the top.
    value = bop(AST_OP_AND, value, ast_BitMaskConst(width, DTYPE_BASE_UINTEGER));
    if (!boolean || !value) return value;
    // a set bit reads as -1
    value->dtype = withBase(value->dtype, DTYPE_BASE_BOOLEAN);
    value->subtype = field->subtype;
    return ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, value, 0, nullptr);
}

// Returns the tree that takes the place of the one passed in, which may have been deleted; callers
// have to store the result.
AST_NODE* ast_LowerBitfields(AST_NODE* tree) {
    if (!tree || astCtx.bitfieldCount <= 0) return tree;
    // The store is matched before its operands are visited. Otherwise the FIELD on the left would
    // be turned into a load, which cannot be assigned to.
    if (tree->cls == AST_CLASS_ASSIGN && tree->l && tree->l->cls == AST_CLASS_FIELD && isBitfield(tree->l->sym)) {
        AST_NODE* field = tree->l;
        --astCtx.bitfieldCount;
        AST_NODE* access = field->l;
        SYMBOL* sym = field->sym;
        field->l = nullptr;
        ast_DelNode(field);
        // the store reads the container again: a call in it must run once
        AST_NODE* spill = ast_TreeHasCall(access) ? ast_SpillAddressToTemp(&access) : nullptr;
        // Set only now because the spill may have replaced access, and the store clones it in the
        // next step.
        tree->l = access;
        tree->r = ast_LowerBitfieldStore(sym, access, tree->r);
        // The container's address and the assigned value can hold further bitfields, so both sides
        // are walked again.
        tree->l = ast_LowerBitfields(tree->l);
        tree->r = ast_LowerBitfields(tree->r);
        return spill ? ast_Link(spill, tree, 2) : tree;
    } else if (tree->cls == AST_CLASS_FIELD && isBitfield(tree->sym)) {
        AST_NODE* access = tree->l;
        SYMBOL* sym = tree->sym;
        tree->l = nullptr;
        --astCtx.bitfieldCount;
        ast_DelNode(tree);
        // The new load is walked as well, for a bitfield inside the access, such as one used in an
        // index.
        return ast_LowerBitfields(ast_LowerBitfieldLoad(sym, access));
    }
    tree->l = ast_LowerBitfields(tree->l);
    tree->r = ast_LowerBitfields(tree->r);
    return tree;
}
