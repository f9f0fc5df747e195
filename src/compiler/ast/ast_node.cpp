// The node pool, the generic operations on trees (delete, clone, the value
// of a LINK chain, the addressability test, evaluation once into a
// temporary) and the load dispatch.
#include <cstring>
#include <utility>
#include <vector>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define ZVC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZVC_ASAN 1
#endif
#endif
#ifdef ZVC_ASAN
#include <sanitizer/asan_interface.h>
#endif

AST_CONTEXT astCtx;

namespace {

constexpr size_t kNodesPerChunk = 8192;
constexpr size_t kCopyBacksPerChunk = 32;
constexpr size_t kAsmItemsPerChunk = 16;
constexpr uint32_t kListFlags = LIST_FLAG_FREE | LIST_FLAG_LINK;

bool isTempVar(const SYMBOL* sym) { return sym && (sym->attrib & SYM_ATTR_TEMPVAR); }

bool isBitfield(const SYMBOL* field) { return field && field->cls == SYMBOL_CLASS_FIELD && field->var.bitwidth > 0; }

// Under AddressSanitizer a node back in the pool cannot be read or deleted
// again unnoticed.
void poisonNode([[maybe_unused]] AST_NODE* n, [[maybe_unused]] bool poison) {
#ifdef ZVC_ASAN
    if (poison) ASAN_POISON_MEMORY_REGION(n, sizeof *n);
    else ASAN_UNPOISON_MEMORY_REGION(n, sizeof *n);
#endif
}

}  // namespace

// ---- pools ------------------------------------------------------------------------------

void ast_PoolStart() {
    if (astCtx.nodes.nodeSize != 0) return;
    list_Init(&astCtx.nodes, kNodesPerChunk, sizeof(AST_NODE), kListFlags);
}

void ast_Init() {
    // the symbol table may have built trees before the module's start
    ast_PoolStart();
    astCtx.doEmit = true;
    astCtx.typeIniCount = 0;
    astCtx.bitfieldCount = 0;
    astCtx.block = nullptr;
    astCtx.optDepth = 0;
    astCtx.callStackDepth = 0;
    astCtx.callLevel = 0;
    astCtx.procEndNesting = 0;
    list_Init(&astCtx.copyBacks, kCopyBacksPerChunk, sizeof(AST_COPYBACK), kListFlags);
    ast_ProcsInit();
    ast_DataInit();
    ast_TempRegistryInit();
    list_Init(&astCtx.asmItems, kAsmItemsPerChunk, sizeof(AST_ASMITEM), kListFlags);
}

void ast_End() {
    // nodes still in use (a module given up half-way) release what they own
    for (void* n = list_Head(&astCtx.nodes); n; n = list_Next(n)) ast_FreeOwnedWords(static_cast<AST_NODE*>(n));
    list_End(&astCtx.asmItems);
    ast_TempRegistryEnd();
    ast_ProcsEnd();
    list_End(&astCtx.copyBacks);
    list_End(&astCtx.nodes);
    astCtx = AST_CONTEXT{};
}

bool ast_PoolStarted() { return astCtx.nodes.nodeSize != 0; }

// ---- nodes --------------------------------------------------------------------------------

AST_NODE* ast_NewNode(int64_t cls, DTYPE dtype, SYMBOL* subtype) {
    ast_PoolStart();
    auto* n = static_cast<AST_NODE*>(list_NewNode(&astCtx.nodes));
    poisonNode(n, false);
    ++astCtx.nodesMade;
    std::memset(static_cast<void*>(n), 0, sizeof *n);
    n->cls = cls;
    n->dtype = dtype;
    n->subtype = subtype;
    return n;
}

void ast_DelNode(AST_NODE* node) {
    if (!node || !ast_PoolStarted()) return;
    if (node->cls == AST_CLASS_VAR && isTempVar(node->sym)) ast_TempRelease(node->sym);
    // what a node owns goes with it when it was never loaded
    ast_FreeOwnedWords(node);
    list_DeleteNode(&astCtx.nodes, node);
    poisonNode(node, true);
}

void ast_DeleteTree(AST_NODE* tree) {
    // trees still held by symbols at the module's end went with the pool
    if (!ast_PoolStarted()) return;
    // along the right links (initialiser elements, arguments) without recursion
    while (tree) {
        if (tree->cls == AST_CLASS_CALL) ast_DeleteCopyBacks(tree);
        ast_DeleteTree(tree->l);
        AST_NODE* right = tree->r;
        tree->r = nullptr;
        ast_DelNode(tree);
        tree = right;
    }
}

namespace {

// The copy of one node with its left subtree; the right link still names
// the source's right operand.
AST_NODE* cloneNode(AST_NODE* tree) {
    AST_NODE* n = ast_NewNode(tree->cls, tree->dtype, tree->subtype);
    *n = *tree;
    n->l = ast_CloneTree(tree->l);
    return n;
}

// What a copy of each class needs once its operands are copied.
void finishClone(AST_NODE* tree, AST_NODE* n) {
    switch (n->cls) {
        case AST_CLASS_CALL: {
            n->call.copyBacks = nullptr;
            ast_CloneCopyBacks(tree, n);
            AST_NODE* last = n->r;
            while (last && last->r) last = last->r;
            n->call.lastArg = last;
            break;
        }
        case AST_CLASS_LOOP:
            // a copied loop or IIF jumps to labels of its own
            if (SYMBOL* label = sym_AddLabel(nullptr, SYM_LABEL_DECLARE)) ast_ReplaceSymbol(n, n->br.label, label);
            break;
        case AST_CLASS_IIF:
            if (SYMBOL* label = sym_AddLabel(nullptr, SYM_LABEL_DECLARE)) ast_ReplaceSymbol(n, n->iif.falseLabel, label);
            break;
        case AST_CLASS_VAR:
            if (isTempVar(n->sym)) ast_TempAddRef(n->sym);
            break;
        case AST_CLASS_FIELD:
            if (isBitfield(n->sym)) ++astCtx.bitfieldCount;
            break;
        case AST_CLASS_TYPEINI:
            ++astCtx.typeIniCount;
            n->tini.scope = nullptr;
            break;
        case AST_CLASS_LIT:
        case AST_CLASS_ASM:
        case AST_CLASS_JMPTB: ast_CloneOwnedWords(tree, n); break;
        default: break;
    }
}

}  // namespace

AST_NODE* ast_CloneTree(AST_NODE* tree) {
    if (!tree) return nullptr;
    // the right links (initialiser elements, arguments) are copied in a
    // loop; each node is finished after everything below it, last first
    // (short spines, most of them a single node, are kept on the stack)
    struct SPINENODE {
        AST_NODE* src;
        AST_NODE* copy;
    };
    constexpr size_t kInlineSpine = 8;
    SPINENODE inlineSpine[kInlineSpine];
    std::vector<SPINENODE> spine;
    size_t count = 0;
    AST_NODE* root = nullptr;
    AST_NODE* prev = nullptr;
    for (AST_NODE* src = tree; src; src = src->r) {
        AST_NODE* n = cloneNode(src);
        n->r = nullptr;
        if (prev) prev->r = n;
        else root = n;
        prev = n;
        if (count < kInlineSpine) inlineSpine[count] = {src, n};
        else spine.push_back({src, n});
        ++count;
    }
    while (count > 0) {
        --count;
        const SPINENODE& at = count < kInlineSpine ? inlineSpine[count] : spine[count - kInlineSpine];
        finishClone(at.src, at.copy);
    }
    return root;
}

// ---- LINK chains --------------------------------------------------------------------------

AST_NODE* ast_LinkValueNode(AST_NODE* tree) {
    while (tree && tree->cls == AST_CLASS_LINK) {
        switch (tree->link.side) {
            case 1: tree = tree->l; break;
            case 2: tree = tree->r; break;
            default: return nullptr;
        }
    }
    return tree;
}

int64_t ast_LinkValueClass(AST_NODE* tree) {
    AST_NODE* n = ast_LinkValueNode(tree);
    return n ? n->cls : AST_CLASS_NOP;
}

AST_NODE* ast_DropLinkValue(AST_NODE* tree) {
    if (!tree) return nullptr;
    if (tree->cls != AST_CLASS_LINK) {
        ast_DeleteTree(tree);
        return nullptr;
    }
    int64_t side = tree->link.side;
    AST_NODE* l = tree->l;
    AST_NODE* r = tree->r;
    if (side == 1) l = ast_DropLinkValue(l);
    else if (side == 2) r = ast_DropLinkValue(r);
    ast_DelNode(tree);
    return ast_Link(l, r, side);
}

// ---- queries and spills ---------------------------------------------------------------------

bool ast_IsAddressable(AST_NODE* tree) {
    if (!tree) return false;
    switch (tree->cls) {
        case AST_CLASS_CALLCTOR:
        case AST_CLASS_VAR:
        case AST_CLASS_IDX:
        case AST_CLASS_DEREF:
        case AST_CLASS_IIF:
        case AST_CLASS_TYPEINI: return true;
        case AST_CLASS_FIELD: return !isBitfield(tree->sym);
        case AST_CLASS_LINK:
            if (tree->link.side == 1) return ast_IsAddressable(tree->l);
            if (tree->link.side == 2) return ast_IsAddressable(tree->r);
            return false;
        default: return false;
    }
}

AST_NODE* ast_SpillAddressToTemp(AST_NODE** place) {
    AST_NODE* tree = *place;
    if (!tree) return nullptr;
    if (tree->cls == AST_CLASS_FIELD && isBitfield(tree->sym)) {
        SYMBOL* field = tree->sym;
        AST_NODE* record = tree->l;
        tree->l = nullptr;
        // the FIELD node is rebuilt over the new record tree, so it stays counted
        --astCtx.bitfieldCount;
        ast_DelNode(tree);
        AST_NODE* assign = ast_SpillAddressToTemp(&record);
        *place = ast_NewField(record, field);
        return assign;
    }
    DTYPE plain = dtype_Type(tree->dtype);
    bool stringCall = tree->cls == AST_CLASS_CALL && (plain == DTYPE_BASE_STRING || plain == DTYPE_BASE_WSTRING);
    if (!stringCall) {
        DTYPE ptrType = dtype_Ptrs(tree->dtype) < DTYPE_MAX_PTRS ? dtype_AddrOf(tree->dtype) : tree->dtype;
        SYMBOL* temp = sym_AddTempVar(ptrType, tree->subtype);
        if (!temp) return nullptr;
        AST_NODE* assign = ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), ast_NewAddressOf(tree),
                                         AST_ASSIGNOPT_INIT);
        *place = ast_NewDeref(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), DTYPE_INVALID, nullptr, 0);
        return assign;
    }
    // a returned string descriptor: keep the pointer that comes back
    ast_SetTreeType(tree, dtype_AddrOf(tree->dtype), tree->subtype);
    AST_NODE* assign = ast_SpillToTemp(place);
    *place = ast_NewDeref(*place, DTYPE_INVALID, nullptr, 0);
    return assign;
}

AST_NODE* ast_SpillToTemp(AST_NODE** place) {
    if (!*place) return nullptr;
    *place = ast_LowerStringConcat(*place);
    AST_NODE* tree = *place;
    if (!dtype_IsPtr(tree->dtype)) {
        switch (dtype_Base(tree->dtype)) {
            case DTYPE_BASE_ZSTRING:
            case DTYPE_BASE_WSTRING:
            case DTYPE_BASE_STRING:
            case DTYPE_BASE_FIXSTRING:
            case DTYPE_BASE_UDT: return ast_SpillAddressToTemp(place);
            default: break;
        }
    }
    SYMBOL* temp = sym_AddTempVar(tree->dtype, tree->subtype);
    if (!temp) return nullptr;
    AST_NODE* assign = ast_NewAssign(ast_NewVar(temp, 0, DTYPE_INVALID, nullptr), tree, AST_ASSIGNOPT_INIT);
    *place = ast_NewVar(temp, 0, DTYPE_INVALID, nullptr);
    return assign;
}

int64_t ast_InvertRelOp(int64_t op) {
    switch (op) {
        case AST_OP_EQ: return AST_OP_NE;
        case AST_OP_NE: return AST_OP_EQ;
        case AST_OP_GT: return AST_OP_LE;
        case AST_OP_LT: return AST_OP_GE;
        case AST_OP_GE: return AST_OP_LT;
        case AST_OP_LE: return AST_OP_GT;
        default: return op;
    }
}

// ---- load dispatch ----------------------------------------------------------------------------

const AST_LOADFN astLoadTable[AST_CLASS_COUNT] = {
    ast_LoadNop,         ast_LoadLoad,      ast_LoadAssign,     ast_LoadBinaryOp,   ast_LoadUnaryOp,
    ast_LoadConv,        ast_LoadAddressOf, ast_LoadBranch,     ast_LoadJumpTable,  ast_LoadCall,
    ast_LoadCallCtor,    ast_LoadStack,     ast_LoadMem,        ast_LoadLoop,       nullptr,
    ast_LoadLink,        ast_LoadConst,     ast_LoadVar,        ast_LoadIndex,      ast_LoadField,
    ast_LoadDeref,       ast_LoadLabel,     nullptr,            ast_LoadOffset,     ast_LoadDecl,
    ast_LoadNidxArray,   ast_LoadIif,       ast_LoadLit,        ast_LoadAsm,        nullptr,
    ast_LoadDebug,       ast_LoadBoundCheck, ast_LoadPtrCheck,  ast_LoadScopeBegin, ast_LoadScopeEnd,
    nullptr,             nullptr,           nullptr,            nullptr,            nullptr,
    nullptr,             nullptr,           nullptr,            nullptr,            ast_LoadVaMacro,
};

IR_VREG* ast_Load(AST_NODE* tree) {
    if (!tree) return nullptr;
    AST_LOADFN fn = tree->cls >= 0 && tree->cls < AST_CLASS_COUNT ? astLoadTable[tree->cls] : nullptr;
    if (!fn) {
        // a class that is turned into other trees before flushing
        ast_ReportInternal("node class " + ast_ClassName(tree->cls) + " reached the code generator");
        return nullptr;
    }
    return fn(tree);
}

// ---- node fields ------------------------------------------------------------------------------

int64_t ast_NodeClass(const AST_NODE* node) { return node ? node->cls : AST_CLASS_NOP; }
DTYPE ast_NodeDataType(const AST_NODE* node) { return node ? node->dtype : DTYPE_INVALID; }
SYMBOL* ast_NodeSubtype(const AST_NODE* node) { return node ? node->subtype : nullptr; }
SYMBOL* ast_NodeSymbol(const AST_NODE* node) { return node ? node->sym : nullptr; }
AST_NODE* ast_NodeLeft(const AST_NODE* node) { return node ? node->l : nullptr; }
AST_NODE* ast_NodeRight(const AST_NODE* node) { return node ? node->r : nullptr; }

void ast_ReportInternal(const std::string& detail) { err_ReportEx(21, detail.c_str(), 0, ERR_FLAG_COMMA); }

int64_t ast_NodeOp(const AST_NODE* node) {
    if (!node) return -1;
    switch (node->cls) {
        case AST_CLASS_BOP: return node->bop.op;
        case AST_CLASS_UOP:
        case AST_CLASS_ADDROF:
        case AST_CLASS_STACK:
        case AST_CLASS_MACRO: return node->uop.op;
        case AST_CLASS_BRANCH:
        case AST_CLASS_LOOP: return node->br.op;
        case AST_CLASS_MEM: return node->mem.op;
        case AST_CLASS_DBG: return node->dbg.op;
        case AST_CLASS_ASSIGN: return AST_OP_ASSIGN;
        case AST_CLASS_LABEL: return AST_OP_LABEL;
        case AST_CLASS_CALL: return AST_OP_CALL;
        default: return -1;
    }
}

int64_t ast_NodeMemBytes(const AST_NODE* node) { return node && node->cls == AST_CLASS_MEM ? node->mem.bytes : -1; }
