// NEW and DELETE: allocation through the record type's own operator or the
// runtime, an element-count header in front of arrays of elements that
// need destruction, construction or clearing of what was allocated (all
// skipped when the allocation gave a null address), and on DELETE the
// destruction of the elements, last to first, and the release.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/core.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

enum NEW_KIND { NEW_NOTHING, NEW_TYPEINI, NEW_CTORCALL, NEW_DEFCTOR, NEW_CTORLOOP, NEW_CLEAR };

AST_NODE* intConst(int64_t v, DTYPE dtype = DTYPE_BASE_INTEGER) { return ast_NewIntConst(v, dtype, nullptr); }

AST_NODE* uintConst(uint64_t v) { return ast_NewIntConst(static_cast<int64_t>(v), DTYPE_BASE_UINTEGER, nullptr); }

AST_NODE* varOf(SYMBOL* s) { return ast_NewVar(s, 0, DTYPE_INVALID, nullptr); }

int64_t uintSize() { return dtype_Info(DTYPE_BASE_UINTEGER).size; }

// The largest UINTEGER of the target.
uint64_t uintMax() { return uintSize() >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * uintSize())) - 1; }

// The uses of the element count: a copy for each but the last.
struct COUNT_USES {
    AST_NODE* tree;
    int64_t left;
    AST_NODE* take() {
        if (--left > 0) return ast_CloneTree(tree);
        AST_NODE* t = tree;
        tree = nullptr;
        return t;
    }
};

AST_NODE* mul(AST_NODE* a, AST_NODE* b) { return ast_NewBinaryOp(AST_OP_MUL, a, b, nullptr, AST_BOPOPT_ALLOCRES); }
AST_NODE* add(AST_NODE* a, AST_NODE* b) { return ast_NewBinaryOp(AST_OP_ADD, a, b, nullptr, AST_BOPOPT_ALLOCRES); }

AST_NODE* asUint(AST_NODE* tree) {
    AST_NODE* conv = ast_NewConversion(DTYPE_BASE_UINTEGER, nullptr, tree, AST_CONVOPT_NOCONSTWARN, nullptr);
    return conv ? conv : tree;
}

// The byte size of the allocation. A count below zero or one whose size
// does not fit a UINTEGER asks for the largest block, which the allocation
// refuses as it refuses any block it cannot give: the address is null and
// nothing is constructed.
AST_NODE* allocationSize(AST_NODE*& chain, COUNT_USES& count, bool checked, int64_t length, int64_t header) {
    if (!checked) {
        AST_NODE* size = mul(count.take(), uintConst(static_cast<uint64_t>(length)));
        return header ? add(size, uintConst(static_cast<uint64_t>(header))) : size;
    }
    uint64_t maxCount = (uintMax() - static_cast<uint64_t>(header)) / static_cast<uint64_t>(length);
    AST_NODE* n = count.take();
    if (n->cls == AST_CLASS_CONST) {
        int64_t v = ast_ConstGetInt(n);
        bool fits = v >= 0 && static_cast<uint64_t>(v) <= maxCount;
        ast_DeleteTree(n);
        uint64_t bytes = fits ? static_cast<uint64_t>(v) * static_cast<uint64_t>(length) + static_cast<uint64_t>(header)
                              : uintMax();
        return uintConst(bytes);
    }
    SYMBOL* size = sym_AddTempVar(DTYPE_BASE_UINTEGER, nullptr);
    SYMBOL* fits = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    if (!size || !fits) {
        ast_DeleteTree(n);
        return uintConst(uintMax());
    }
    AST_NODE* bytes = mul(asUint(ast_CloneTree(n)), uintConst(static_cast<uint64_t>(length)));
    if (header) bytes = add(bytes, uintConst(static_cast<uint64_t>(header)));
    AST_NODE* check = ast_BuildVarAssign(size, bytes, AST_ASSIGNOPT_INIT);
    // a negative count is a huge one as a UINTEGER
    AST_NODE* inRange = ast_NewBinaryOp(AST_OP_LE, asUint(n), uintConst(maxCount), nullptr, AST_BOPOPT_ALLOCRES);
    check = ast_Link(check, ast_BuildCondBranch(inRange, fits, true, true), 0);
    check = ast_Link(check, ast_BuildVarAssign(size, uintConst(uintMax()), AST_ASSIGNOPT_INIT), 0);
    check = ast_Link(check, ast_NewLabel(fits, false), 0);
    chain = ast_Link(chain, ast_NewLoop(fits, check), 0);
    return varOf(size);
}

AST_NODE* newCtorLoop(SYMBOL* ptr, AST_NODE* count, DTYPE dtype, SYMBOL* subtype) {
    SYMBOL* counter = sym_AddTempVar(DTYPE_BASE_UINTEGER, nullptr);
    SYMBOL* iter = sym_AddTempVar(ast_AddrOfType(dtype), subtype);
    SYMBOL* loop = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    SYMBOL* exit = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    if (!counter || !iter || !loop || !exit) {
        ast_DeleteTree(count);
        return nullptr;
    }
    AST_NODE* chain = ast_BuildVarAssign(iter, varOf(ptr), AST_ASSIGNOPT_INIT);
    chain = ast_BuildCountedLoopBegin(chain, counter, loop, exit, count, false);
    chain = ast_Link(chain, ast_BuildDefCtorCall(subtype, ast_BuildPtrVarDeref(iter)), 0);
    chain = ast_Link(chain, ast_BuildVarAddConst(iter, 1), 0);
    chain = ast_BuildCountedLoopEnd(chain, counter, loop, exit, false);
    // elements are constructed first to last
    return ast_NewLoop(exit, ast_NewLoop(loop, chain));
}

AST_NODE* deleteDtorLoop(AST_NODE* ptr) {
    DTYPE ptrType = ptr->dtype;
    SYMBOL* sub = ptr->subtype;
    SYMBOL* counter = sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr);
    SYMBOL* count = sym_AddTempVar(DTYPE_BASE_INTEGER, nullptr);
    SYMBOL* iter = sym_AddTempVar(ptrType, sub);
    SYMBOL* loop = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    SYMBOL* exit = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    if (!counter || !count || !iter || !loop || !exit) {
        ast_DeleteTree(ptr);
        return nullptr;
    }
    // the count is the UINTEGER just before the first element
    AST_NODE* at = add(ast_CloneTree(ptr), intConst(-uintSize()));
    AST_NODE* header = ast_NewConversion(dtype_Make(DTYPE_BASE_UINTEGER, 1), nullptr, at, AST_CONVOPT_NOCHECK, nullptr);
    AST_NODE* chain =
        ast_BuildVarAssign(count, ast_NewDeref(header ? header : at, DTYPE_BASE_UINTEGER, nullptr, 0), AST_ASSIGNOPT_INIT);
    // one past the last element
    AST_NODE* end = ast_NewBinaryOp(AST_OP_ADD, ptr, varOf(count), nullptr,
                                    AST_BOPOPT_ALLOCRES | AST_BOPOPT_LPTRARITH | AST_BOPOPT_RPTRARITH);
    chain = ast_Link(chain, ast_BuildVarAssign(iter, end, AST_ASSIGNOPT_INIT), 0);
    chain = ast_BuildCountedLoopBegin(chain, counter, loop, exit, varOf(count), false);
    chain = ast_Link(chain, ast_BuildVarAddConst(iter, -1), 0);
    chain = ast_Link(chain, ast_BuildValueDtor(ast_BuildPtrVarDeref(iter)), 0);
    return ast_BuildCountedLoopEnd(chain, counter, loop, exit, false);
}

}  // namespace

AST_NODE* ast_BuildNew(int64_t op, SYMBOL* ptrVar, AST_NODE* count, AST_NODE* init, DTYPE dtype, SYMBOL* subtype,
                       bool clear, AST_NODE* placement) {
    if (!ptrVar || !count) {
        ast_DeleteTree(count);
        ast_DeleteTree(init);
        ast_DeleteTree(placement);
        return nullptr;
    }
    bool vec = op == AST_OP_NEW_VEC;
    NEW_KIND kind = NEW_NOTHING;
    if (init) {
        // an initialiser is given only where no constructor has to run (a
        // record without one, or one whose generated one only builds fields)
        if (init->cls == AST_CLASS_TYPEINI) {
            kind = NEW_TYPEINI;
        } else if (sym_TypeHasCtor(dtype, subtype) && init->cls == AST_CLASS_CALLCTOR) {
            // the call constructs the new object, not a temporary of its own
            kind = NEW_CTORCALL;
            init = ast_UnwrapCallCtor(init);
        } else {
            ast_DeleteTree(init);
            init = nullptr;
        }
    } else if (sym_TypeHasDefCtor(dtype, subtype)) {
        kind = vec ? NEW_CTORLOOP : NEW_DEFCTOR;
    } else if (clear) {
        kind = NEW_CLEAR;
    }
    bool header = vec && !placement && sym_TypeNeedsDtor(dtype, subtype);
    int64_t length = sym_TypeLength(dtype, subtype);
    // a count known only at run time is checked before it sizes the block
    bool checked = vec && !placement && length > 0;

    int64_t uses = 0;
    if (kind == NEW_CTORLOOP || kind == NEW_CLEAR) ++uses;
    if (!placement) ++uses;
    if (header) ++uses;
    if (checked && count->cls != AST_CLASS_CONST) ++uses;
    AST_NODE* chain = nullptr;
    if (uses >= 2 && ast_TreeHasCall(count)) chain = ast_SpillToTemp(&count);
    COUNT_USES counts{count, uses};

    AST_NODE* address = placement;
    if (!placement) {
        AST_NODE* size = allocationSize(chain, counts, checked, length, header ? uintSize() : 0);
        address = rtl_MemAllocate(op, size, dtype, subtype);
        if (!address) {
            ast_DeleteTree(chain);
            ast_DeleteTree(counts.tree);
            ast_DeleteTree(init);
            return nullptr;
        }
    }
    chain = ast_Link(chain, ast_BuildVarAssign(ptrVar, address, AST_ASSIGNOPT_INIT), 0);

    // a null address skips everything that follows
    SYMBOL* done = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    AST_NODE* notNull = ast_NewBinaryOp(AST_OP_NE, varOf(ptrVar), intConst(0), nullptr, AST_BOPOPT_ALLOCRES);
    chain = ast_Link(chain, ast_BuildCondBranch(notNull, done, false, true), 0);

    if (header) {
        AST_NODE* slot = ast_NewDeref(ast_NewVar(ptrVar, 0, dtype_Make(DTYPE_BASE_UINTEGER, 1), nullptr),
                                      DTYPE_BASE_UINTEGER, nullptr, 0);
        chain = ast_Link(chain, ast_NewAssign(slot, asUint(counts.take()), AST_ASSIGNOPT_INIT), 0);
        AST_NODE* bytes = ast_NewVar(ptrVar, 0, DTYPE_ONE_PTR, nullptr);
        chain = ast_Link(chain, ast_NewSelfOp(AST_OP_ADD_SELF, bytes, intConst(uintSize()), nullptr, 0), 0);
    }

    switch (kind) {
        case NEW_TYPEINI:
            chain = ast_Link(chain, ast_TypeIniFlush(ast_BuildDerefOfVar(ptrVar), init, true, AST_ASSIGNOPT_INIT), 0);
            break;
        case NEW_CTORCALL:
            chain = ast_Link(chain, ast_CallSetInstance(init, ast_BuildDerefOfVar(ptrVar)), 0);
            break;
        case NEW_DEFCTOR: chain = ast_Link(chain, ast_BuildDefCtorCall(subtype, ast_BuildDerefOfVar(ptrVar)), 0); break;
        case NEW_CTORLOOP: chain = ast_Link(chain, newCtorLoop(ptrVar, counts.take(), dtype, subtype), 0); break;
        case NEW_CLEAR: {
            AST_NODE* bytes = asUint(mul(counts.take(), uintConst(static_cast<uint64_t>(length))));
            chain = ast_Link(chain, ast_NewMemOp(AST_OP_MEMCLEAR, ast_BuildDerefOfVar(ptrVar), bytes, 0), 0);
            break;
        }
        case NEW_NOTHING: break;
    }
    ast_DeleteTree(counts.tree);
    chain = ast_Link(chain, ast_NewLabel(done, false), 0);
    return ast_NewLoop(done, chain);
}

AST_NODE* ast_BuildDelete(int64_t op, AST_NODE* ptr) {
    if (!ptr) return nullptr;
    AST_NODE* chain = nullptr;
    if (ast_TreeHasCall(ptr)) chain = ast_SpillToTemp(&ptr);
    SYMBOL* end = sym_AddLabel(nullptr, SYM_LABEL_DECLARE);
    // deleting a null pointer does nothing
    chain = ast_Link(chain, ast_NewBinaryOp(AST_OP_EQ, ast_CloneTree(ptr), intConst(0), end, 0), 0);
    DTYPE elem = dtype_Deref(ptr->dtype);
    SYMBOL* sub = ptr->subtype;
    AST_NODE* release = ptr;
    if (sym_TypeNeedsDtor(elem, sub)) {
        if (op == AST_OP_DEL_VEC) {
            chain = ast_Link(chain, deleteDtorLoop(ast_CloneTree(ptr)), 0);
            // the block starts at the header
            release = ast_NewBinaryOp(AST_OP_SUB, ptr, intConst(uintSize()), nullptr, AST_BOPOPT_ALLOCRES);
            if (!release) release = ptr;
        } else {
            chain = ast_Link(chain, ast_BuildValueDtor(ast_NewDeref(ast_CloneTree(ptr), elem, sub, 0)), 0);
        }
    }
    chain = ast_Link(chain, rtl_MemDeallocate(op, release, elem, sub), 0);
    return ast_Link(chain, ast_NewLabel(end, true), 0);
}
