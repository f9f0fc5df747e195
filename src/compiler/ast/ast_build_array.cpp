// Tree-building helpers for arrays: the initialiser of an array descriptor
// and LBOUND / UBOUND with their constant form.
#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "core/error.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Builds the static picture of an array descriptor and answers bound queries.
// ast_BuildArrayDescIni walks the fields of the descriptor record in layout order and adds one
// value for each, ending with the table of dimensions. ast_BuildArrayBoundQuery first tries
// ast_ConstArrayBound, which reads the bounds from the symbol, and falls back to a runtime call
// when they are not known during compilation.
constexpr int64_t kTokenLbound = 495;
// The number of dimension entries assumed when an array's dimension count is not known. It sizes
// the table and goes into the flags.
constexpr int64_t kUnknownDims = 8;

AST_NODE* intConst(int64_t v) { return ast_NewIntConst(v, DTYPE_BASE_INTEGER, nullptr); }

// The next field of the descriptor record, by name order of its layout.
SYMBOL* nextField(SYMBOL*& field) {
    // Hands out the current field and moves the caller's pointer on, so the order of the calls
    // decides which value lands in which field. After the last field it keeps returning null.
    SYMBOL* f = field;
    if (field) field = sym_UdtNextField(field);
    return f;
}

}  // namespace

AST_NODE* ast_BuildArrayDescIni(SYMBOL* desc, SYMBOL* array, AST_NODE* dataExpr) {
    // These arrays get no initialiser here. The function owns dataExpr, so it is freed on this
    // path as well.
    if (array->attrib & (SYM_ATTR_EXTERN | SYM_ATTR_COMMON)) {
        ast_DeleteTree(dataExpr);
        return nullptr;
    }
    bool isField = desc->cls == SYMBOL_CLASS_FIELD;
    AST_NODE* ini = ast_TypeIniBegin(desc->dtype, desc->subtype, isField, isField ? desc->ofs : 0);
    ast_TypeIniScopeBegin(ini, desc, false);

    bool dynamic = (array->attrib & SYM_ATTR_DYNAMIC) != 0;
    int64_t dims = array->var.dims;
    bool known = dims > 0;
    int64_t flags = 0;
    AST_NODE* base;
    if (dynamic) {
        ast_DeleteTree(dataExpr);
        // A dynamic array starts without storage: its base is a null pointer of the element type,
        // and the total size below is 0.
        base = ast_NewIntConst(0, ast_AddrOfType(array->dtype), array->subtype);
    } else {
        base = ast_NewAddressOf(dataExpr ? dataExpr : ast_NewVar(array, 0, DTYPE_INVALID, nullptr));
        flags = SYM_DESCFLAG_STATIC;
    }
    if (known) flags |= SYM_DESCFLAG_FIXEDDIMS;
    // The dimension count shares the word with the flag bits: two known dimensions add 2, an
    // unknown count adds 8, in both cases limited by the mask.
    flags |= (known ? dims : kUnknownDims) & SYM_DESCFLAG_DIMCOUNTMASK;

    SYMBOL* field = sym_UdtFirstField(desc->subtype);
    int64_t diff = dynamic ? 0 : array->var.diff;
    // The first field is the base displaced by diff, and the second is the base itself. The tree
    // is cloned for the first and used up by the second.
    AST_NODE* data = diff != 0 ? ast_NewBinaryOp(AST_OP_ADD, ast_CloneTree(base), intConst(diff), nullptr,
                                                 AST_BOPOPT_ALLOCRES)
                               : ast_CloneTree(base);
    ast_TypeIniAddAssign(ini, data, nextField(field), DTYPE_INVALID, nullptr, false);
    ast_TypeIniAddAssign(ini, base, nextField(field), DTYPE_INVALID, nullptr, false);
    int64_t size = dynamic ? 0 : sym_ElementsLength(array);
    ast_TypeIniAddAssign(ini, intConst(size), nextField(field), DTYPE_INVALID, nullptr, false);
    ast_TypeIniAddAssign(ini, intConst(array->length), nextField(field), DTYPE_INVALID, nullptr, false);
    // An unknown count is stored as 0 here, although the flags and the table allow for eight
    // dimensions.
    ast_TypeIniAddAssign(ini, intConst(known ? dims : 0), nextField(field), DTYPE_INVALID, nullptr, false);
    ast_TypeIniAddAssign(ini, intConst(flags), nextField(field), DTYPE_INVALID, nullptr, false);

    SYMBOL* dimTb = nextField(field);
    ast_TypeIniScopeBegin(ini, dimTb, true);
    int64_t entries = known ? dims : kUnknownDims;
    // The bounds of such arrays are not fixed at this point, so the whole table is filled with
    // padding of entries times the length of one entry.
    if (dynamic || (array->attrib & SYM_ATTR_PARAMBYDESC)) {
        ast_TypeIniAddPad(ini, entries * symCtx.arrayDesc.dimLen);
    } else {
        SYMBOL* dimType = symCtx.arrayDesc.dimType;
        for (int64_t i = 0; i < dims; ++i) {
            const SYM_DIMENSION& d = array->var.dimtb[i];
            ast_TypeIniScopeBegin(ini, dimType, false);
            SYMBOL* f = sym_UdtFirstField(dimType);
            // Both bounds are inclusive: 5 TO 9 has 9 - 5 + 1 = 5 elements.
            ast_TypeIniAddAssign(ini, intConst(d.upper - d.lower + 1), nextField(f), DTYPE_INVALID, nullptr, false);
            ast_TypeIniAddAssign(ini, intConst(d.lower), nextField(f), DTYPE_INVALID, nullptr, false);
            ast_TypeIniAddAssign(ini, intConst(d.upper), nextField(f), DTYPE_INVALID, nullptr, false);
            ast_TypeIniScopeEnd(ini, dimType);
        }
    }
    // Scopes close in the reverse order of opening, the table before the descriptor.
    ast_TypeIniScopeEnd(ini, dimTb);
    ast_TypeIniScopeEnd(ini, desc);
    return ast_TypeIniEnd(ini, false);
}

// Returns null whenever the bound cannot be told from the symbol. Neither tree is consumed, so the
// caller frees them or uses them further.
AST_NODE* ast_ConstArrayBound(AST_NODE* arrayExpr, AST_NODE* dimExpr, bool isLower) {
    if (!arrayExpr || !dimExpr || dimExpr->cls != AST_CLASS_CONST) return nullptr;
    int64_t cls = arrayExpr->cls;
    if (cls != AST_CLASS_VAR && cls != AST_CLASS_FIELD && cls != AST_CLASS_NIDXARRAY) return nullptr;
    SYMBOL* sym = arrayExpr->sym;
    if (!sym || (sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC))) return nullptr;
    int64_t dim = ast_ConstGetInt(dimExpr);
    int64_t count = sym->var.dims;
    int64_t value;
    // Dimension 0 asks about the dimensions themselves: for an array with two of them the bounds
    // are 1 and 2.
    if (dim == 0) {
        value = isLower ? 1 : count;
    } else if (dim < 1 || dim > count) {
        // A dimension that does not exist reports 0 and -1, an empty range, so a loop from lower
        // to upper does not run.
        value = isLower ? 0 : -1;
    } else {
        const SYM_DIMENSION& d = sym->var.dimtb[dim - 1];
        // An ellipsis leaves the upper bound without a number to return. The lower bound is still
        // usable.
        if (!isLower && d.upper == SYM_DIM_ELLIPSIS) return nullptr;
        value = isLower ? d.lower : d.upper;
    }
    return intConst(value);
}

AST_NODE* ast_BuildArrayBoundQuery(AST_NODE* arrayExpr, AST_NODE* dimExpr, int64_t keyword) {
    bool isLower = keyword == kTokenLbound;
    // The location is in force just for the conversion, so that its messages can refer to the
    // argument. It is popped before the result is tested, which keeps push and pop balanced on
    // failure.
    err_PushParamLocation(nullptr, keyword, 2, "dimension");
    AST_NODE* dim = ast_NewConversion(DTYPE_BASE_INTEGER, nullptr, dimExpr, 0, nullptr);
    err_PopParamLocation();
    if (!dim) {
        ast_DeleteTree(arrayExpr);
        ast_DeleteTree(dimExpr);
        return nullptr;
    }
    if (AST_NODE* folded = ast_ConstArrayBound(arrayExpr, dim, isLower)) {
        ast_DeleteTree(arrayExpr);
        // After a successful conversion dimExpr belongs to dim, so freeing dim covers both.
        ast_DeleteTree(dim);
        return folded;
    }
    return rtl_ArrayBound(arrayExpr, dim, isLower);
}
