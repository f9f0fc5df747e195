// Variable accesses and declarations: VAR nodes, DECL statements with the
// default initialisation of a declared variable, and their loads.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

// DTYPE_INVALID asks for the type to be taken from the symbol, and any subtype passed with it is
// ignored. An explicit type is used as given, which lets a caller view the storage as another
// type. A null symbol is allowed.
AST_NODE* ast_NewVar(SYMBOL* sym, int64_t ofs, DTYPE dtype, SYMBOL* subtype) {
    if (dtype == DTYPE_INVALID) {
        subtype = nullptr;
        if (!sym) {
            dtype = DTYPE_INVALID;
        } else if (sym->cls == SYMBOL_CLASS_LABEL) {
            dtype = DTYPE_BASE_ANY;
        } else if (sym->cls == SYMBOL_CLASS_PROC) {
            dtype = DTYPE_BASE_FUNCTION;
            // A symbol that already describes a procedure pointer type serves as its own subtype;
            // for an ordinary procedure the matching type is looked up.
            subtype = (sym->state & SYM_STATE_PROCPTRTYPE) ? sym : sym_ProcPtrTypeOf(sym);
        } else {
            dtype = sym->dtype;
            subtype = sym->subtype;
            // accessed through the address it holds
            if (sym->attrib & (SYM_ATTR_REF | SYM_ATTR_PARAMBYREF | SYM_ATTR_IMPORT)) dtype = ast_AddrOfType(dtype);
        }
    }
    AST_NODE* n = ast_NewNode(AST_CLASS_VAR, dtype, subtype);
    // Each node naming a temporary counts as a use, whichever way its type was chosen.
    if (sym && (sym->attrib & SYM_ATTR_TEMPVAR)) ast_TempAddRef(sym);
    n->sym = sym;
    n->var.ofs = ofs;
    return n;
}

IR_VREG* ast_LoadVar(AST_NODE* node) {
    int64_t ofs = node->var.ofs;
    if (SYMBOL* sym = node->sym) {
        // Marked even when no code is emitted, so the use is recorded in either mode. The offsets
        // add up: offset 8 in a variable placed at 16 is accessed at 24.
        sym->state |= SYM_STATE_ACCESSED;
        ofs += sym->ofs;
    }
    if (!ast_Emitting()) return nullptr;
    IR_VREG* v = irCtx.be.MakeVariableOperand(node->dtype, node->subtype, node->sym, ofs);
    if (v) v->vector = node->vector;
    return v;
}

// ---- declarations ----------------------------------------------------------------------------

AST_NODE* ast_NewDeclaration(SYMBOL* var, bool withInit) {
    AST_NODE* n = ast_NewNode(AST_CLASS_DECL, DTYPE_INVALID, nullptr);
    n->sym = var;
    if (withInit && var) n->l = ast_BuildVarInit(var);
    return n;
}

AST_NODE* ast_BuildVarInit(SYMBOL* var) {
    constexpr SYM_ATTR kInitedElsewhere = SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_DYNAMIC | SYM_ATTR_COMMON;
    // Null means that there is nothing to do at this point, not that something failed.
    if ((var->attrib & kInitedElsewhere) || (var->state & SYM_STATE_ANYINIT)) return nullptr;
    if (sym_SymbHasDefCtor(var)) {
        if (var->attrib & SYM_ATTR_FUNCRESULT) return nullptr;
        if (var->var.dims > 0) return ast_BuildVarArrayCtorLoop(var);
        return ast_BuildDefCtorCall(var->subtype, ast_NewVar(var, 0, DTYPE_INVALID, nullptr));
    }
    // An element count of 0 stands for a single variable: length 4 with 10 elements clears 40
    // bytes, with 0 elements 4 bytes.
    int64_t bytes = var->length * (var->var.elements > 0 ? var->var.elements : 1);
    return ast_NewMemOp(AST_OP_MEMCLEAR, ast_NewVar(var, 0, DTYPE_INVALID, nullptr),
                        ast_NewIntConst(bytes, DTYPE_BASE_INTEGER, nullptr), 0);
}

// Constructs the elements in ascending order: a pointer starts at the first one and moves on after
// each constructor call, while the counter runs from 0 up to the element count. The symbols are
// made first, so a failure leaves no half-built tree behind.
AST_NODE* ast_BuildVarArrayCtorLoop(SYMBOL* var) {
    SYMBOL* counter = sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr);
    SYMBOL* ptr = sym_AddTempVar(ast_AddrOfType(var->dtype), var->subtype);
    SYMBOL* label = sym_AddLabel(nullptr, 0);
    if (!counter || !ptr || !label) return nullptr;
    AST_NODE* chain = ast_BuildVarAssign(ptr, ast_NewAddressOf(ast_NewVar(var, 0, DTYPE_INVALID, nullptr)),
                                         AST_ASSIGNOPT_INIT);
    chain = ast_BuildCounterInit(chain, counter, label, 0, false);
    chain = ast_Link(chain, ast_BuildDefCtorCall(var->subtype, ast_BuildPtrVarDeref(ptr)), 0);
    chain = ast_Link(chain, ast_BuildVarAddConst(ptr, 1), 0);
    return ast_BuildCounterLoopEnd(chain, counter, label,
                                   ast_NewIntConst(var->var.elements, DTYPE_BASE_INTEGER, nullptr));
}

IR_VREG* ast_LoadDecl(AST_NODE* node) {
    SYMBOL* var = node->sym;
    // The variable is declared ahead of loading its initialisation, because that code already
    // writes to it. A declaration yields no value, hence the null result.
    if (ast_Emitting() && var && (var->attrib & SYM_ATTR_LOCAL)) irCtx.be.DeclareVariable(var);
    ast_LoadAndFree(node->l);
    node->l = nullptr;
    return nullptr;
}
