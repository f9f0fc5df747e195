// Constants: the builders of CONST nodes and string literals, the default
// value of a type, the queries and conversions on constant values, and the
// load of a constant.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ast/ast.hpp"
#include "ast/ast_private.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

// Keeps constants as a 64-bit integer or a double in con.val, with the float class of the node's
// type deciding which member is valid. The builders start from a LONGINT or DOUBLE node and let
// ast_NewConversion bring it to the requested type. The queries only read a node, whereas
// ast_ConstToInt, ast_ConstToText and ast_ConstToWText free the tree they are given, so it must
// not be used afterwards.
bool isFloatClass(DTYPE dtype) { return dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT; }
bool isSignedType(DTYPE dtype) { return dtype_Info(dtype).isSigned != 0; }

// The value is left for the caller to fill in, in the member that matches dtype.
AST_NODE* rawConst(DTYPE dtype, SYMBOL* subtype) {
    AST_NODE* n = ast_NewNode(AST_CLASS_CONST, dtype, subtype);
    n->con.hasSuffix = 0;
    return n;
}

// "%.16g" / "%.7g" without a trailing point.
std::string floatText(double v, bool single) {
    char buf[64];
    // Seven digits hide the widening of a single: 0.1 stored as a single prints as 0.1, where
    // sixteen digits would show 0.1000000014901161.
    std::snprintf(buf, sizeof buf, single ? "%.7g" : "%.16g", v);
    std::string text = buf;
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

AST_NODE* ast_NewIntConst(int64_t value, DTYPE dtype, SYMBOL* subtype) {
    AST_NODE* n = rawConst(DTYPE_BASE_LONGINT, nullptr);
    n->con.val.i = value;
    if (dtype == DTYPE_BASE_LONGINT && !subtype) return n;
    AST_NODE* conv = ast_NewConversion(dtype, subtype, n, AST_CONVOPT_NOCHECK, nullptr);
    // If the conversion is refused, the LONGINT node is returned, so the result may not have the
    // requested type.
    return conv ? conv : n;
}

AST_NODE* ast_NewFloatConst(double value, DTYPE dtype) {
    AST_NODE* n = rawConst(DTYPE_BASE_DOUBLE, nullptr);
    n->con.val.f = value;
    if (dtype == DTYPE_BASE_DOUBLE) return n;
    AST_NODE* conv = ast_NewConversion(dtype, nullptr, n, 0, nullptr);
    return conv ? conv : n;
}

AST_NODE* ast_NewTypedConst(const int64_t* value, DTYPE dtype, SYMBOL* subtype) {
    if (isFloatClass(dtype)) {
        double f;
        // For a float type the eight bytes behind value are the bits of a double, so they are
        // copied, not converted numerically.
        std::memcpy(&f, value, sizeof f);
        return ast_NewFloatConst(f, dtype);
    }
    return ast_NewIntConst(*value, dtype, subtype);
}

AST_NODE* ast_NewConstOfSymbol(SYMBOL* sym) {
    if (!sym) return nullptr;
    // A pointer to a string type is an ordinary number and skips this switch; only a string
    // constant itself is a reference to its literal.
    if (!dtype_IsPtr(sym->dtype)) {
        switch (dtype_Base(sym->dtype)) {
            case DTYPE_BASE_ZSTRING:
            case DTYPE_BASE_WSTRING:
            case DTYPE_BASE_STRING:
            case DTYPE_BASE_FIXSTRING:
                return sym->con.val.str ? ast_NewVar(sym->con.val.str, 0, DTYPE_INVALID, nullptr) : nullptr;
            default: break;
        }
    }
    // Passing the integer member also serves float constants, because ast_NewTypedConst
    // reinterprets the bits.
    return ast_NewTypedConst(&sym->con.val.i, sym->dtype, sym->subtype);
}

AST_NODE* ast_NewStringLiteral(const char* text) {
    SYMBOL* lit = sym_AddStringLiteral(text ? text : "", -1);
    return lit ? ast_NewVar(lit, 0, DTYPE_INVALID, nullptr) : nullptr;
}

AST_NODE* ast_NewWstringLiteral(const char32_t* text) {
    SYMBOL* lit = sym_AddWstringLiteral(text ? text : U"", -1);
    return lit ? ast_NewVar(lit, 0, DTYPE_INVALID, nullptr) : nullptr;
}

AST_NODE* ast_NewDefaultValue(DTYPE dtype, SYMBOL* subtype) {
    if (!dtype_IsPtr(dtype)) {
        switch (dtype_Base(dtype)) {
            case DTYPE_BASE_ANY: return ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
            case DTYPE_BASE_ZSTRING:
            case DTYPE_BASE_STRING:
            case DTYPE_BASE_FIXSTRING: return ast_NewStringLiteral("");
            case DTYPE_BASE_WSTRING: return ast_NewWstringLiteral(U"");
            case DTYPE_BASE_UDT: {
                AST_NODE* ini = ast_TypeIniBegin(dtype, subtype, false, 0);
                ast_TypeIniScopeBegin(ini, subtype, false);
                // Each field gets its own default by recursion, so nested records are filled too.
                // Overlapping fields are skipped, which initialises shared storage once.
                for (SYMBOL* f = sym_UdtFirstField(subtype); f; f = sym_UdtNextFieldNoOverlap(f))
                    ast_TypeIniAddAssign(ini, ast_NewDefaultValue(f->dtype, f->subtype), f, DTYPE_INVALID, nullptr,
                                         false);
                ast_TypeIniScopeEnd(ini, subtype);
                return ast_TypeIniEnd(ini, false);
            }
            default: break;
        }
    }
    if (isFloatClass(dtype)) return ast_NewFloatConst(0.0, dtype);
    // Pointers of every kind arrive here and become a null of their own type.
    return ast_NewIntConst(0, dtype, subtype);
}

AST_NODE* ast_ConstFoldConvert(DTYPE dtype, SYMBOL* subtype, AST_NODE* node) {
    if (!node) return nullptr;
    if (!isFloatClass(node->dtype)) {
        // The node is retyped in place to the 64-bit type of the same signedness, matching how its
        // value is stored, before the conversion reads it.
        node->dtype = isSignedType(node->dtype) ? DTYPE(DTYPE_BASE_LONGINT) : DTYPE(DTYPE_BASE_ULONGINT);
        node->subtype = nullptr;
    }
    // optDepth is raised only around the conversion and must be lowered again on every path.
    ++astCtx.optDepth;
    AST_NODE* conv = ast_NewConversion(dtype, subtype, node, AST_CONVOPT_NOCHECK, nullptr);
    --astCtx.optDepth;
    return conv;
}

// ---- queries --------------------------------------------------------------------------------

bool ast_IsZeroConst(AST_NODE* node) {
    if (!node || node->cls != AST_CLASS_CONST) return false;
    // Negative zero counts as zero here, NaN does not.
    if (isFloatClass(node->dtype)) return node->con.val.f == 0.0;
    return node->con.val.i == 0;
}

// The node class is not tested, so the caller must pass a constant. An unsigned value is
// non-negative even with its top bit set, and NaN gives false.
bool ast_ConstIsNonNegative(AST_NODE* node) {
    if (!node) return false;
    if (isFloatClass(node->dtype)) return node->con.val.f >= 0.0;
    if (!isSignedType(node->dtype)) return true;
    return node->con.val.i >= 0;
}

bool ast_IsBoolConst(AST_NODE* tree) {
    if (!tree || tree->cls != AST_CLASS_CONST) return false;
    // A float is rounded first, so 0.3 passes as 0.
    int64_t v = ast_ConstGetInt(tree);
    return v == 0 || v == -1;
}

int64_t ast_ConstGetInt(AST_NODE* node) {
    if (!node || node->cls != AST_CLASS_CONST) return 0;
    if (isFloatClass(node->dtype)) {
        // outside 64 bits (and NaN) the smallest integer, as conversions fold
        const double r = std::nearbyint(node->con.val.f);
        // The test is negated so that NaN, which fails both comparisons, is caught too. The upper
        // bound is exclusive because 2^63 itself does not fit. In the default rounding mode ties
        // go to even: 2.5 gives 2 and 3.5 gives 4.
        if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return INT64_MIN;
        return static_cast<int64_t>(r);
    }
    return node->con.val.i;
}

double ast_ConstGetFloat(AST_NODE* node) {
    if (!node || node->cls != AST_CLASS_CONST) return 0;
    if (isFloatClass(node->dtype)) return node->con.val.f;
    if (isSignedType(node->dtype)) return static_cast<double>(node->con.val.i);
    // Read as unsigned, a value with all 64 bits set gives about 1.8e19 rather than -1.
    return static_cast<double>(node->con.val.u);
}

// ---- consuming conversions -----------------------------------------------------------------------

int64_t ast_ConstToInt(AST_NODE* tree, DTYPE dtype) {
    if (!tree) return 0;
    AST_NODE* conv = ast_NewConversion(dtype, nullptr, tree, 0, nullptr);
    // A refused conversion leaves the tree with this function, which must free it; otherwise only
    // the converted tree is freed.
    if (!conv) {
        ast_DeleteTree(tree);
        return 0;
    }
    // An expression that does not fold to a constant yields 0, which callers cannot tell from a
    // real zero.
    int64_t v = conv->cls == AST_CLASS_CONST ? ast_ConstGetInt(conv) : 0;
    ast_DeleteTree(conv);
    return v;
}

std::string ast_ConstToText(AST_NODE* node) {
    if (!node) return {};
    std::string text;
    if (node->cls == AST_CLASS_CONST) {
        // Pointers are mapped to one base first, or a pointer to a double would be printed as a
        // float.
        int64_t base = dtype_IsPtr(node->dtype) ? int64_t{DTYPE_BASE_POINTER} : dtype_Base(node->dtype);
        if (base == DTYPE_BASE_DOUBLE) text = floatText(node->con.val.f, false);
        else if (base == DTYPE_BASE_SINGLE) text = floatText(node->con.val.f, true);
        else if (base == DTYPE_BASE_BOOLEAN) text = node->con.val.i != 0 ? "true" : "false";
        else if (isSignedType(node->dtype)) text = std::to_string(node->con.val.i);
        else text = std::to_string(node->con.val.u);
    }
    // The tree is freed even when it is no constant, in which case the text stays empty.
    ast_DeleteTree(node);
    return text;
}

std::u32string ast_ConstToWText(AST_NODE* node) {
    // the same text widened (it is plain ASCII)
    std::string text = ast_ConstToText(node);
    std::u32string wide;
    for (unsigned char c : text) wide += static_cast<char32_t>(c);
    return wide;
}

IR_VREG* ast_LoadConst(AST_NODE* node) {
    if (!ast_Emitting()) return nullptr;
    DTYPE dtype = dtype_Type(node->dtype);
    // Floats are held as doubles whatever their type, so the type passed along tells the backend
    // the width wanted.
    IR_VREG* v = isFloatClass(node->dtype)
                     ? irCtx.be.MakeFloatOperand(dtype, node->subtype, node->con.val.f)
                     : irCtx.be.MakeIntegerOperand(dtype, node->subtype, node->con.val.i);
    if (v) v->vector = node->vector;
    return v;
}
