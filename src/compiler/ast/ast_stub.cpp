// Stand-in bodies for the tree-layer services of ast_iface.hpp until the
// tree layer exists: a minimal node record with the fields the symbol table
// reads, its builders, and the operator texts.
#include "ast/ast_iface.hpp"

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
