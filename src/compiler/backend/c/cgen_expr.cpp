// Expression trees: the C text of an operand is built as a small typed tree
// (casts, operators, symbols, literals), bound to a register until the one
// statement that consumes it, and rendered into that statement's text.
#include <bit>

#include "backend/c/cgen_private.hpp"
#include "core/core.hpp"
#include "core/util.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Tested against a symbol's state bits in cgen_SymbolExpr: a symbol carrying it is typed as BYTE
// with two pointer levels instead of by its own declaration.
constexpr int64_t kArgvState = 0x80000;

DTYPE typeOf(DTYPE dtype) { return dtype_Type(dtype); }

// A type's pointer count and base type counted as POINTER when it has pointer levels.
int64_t rowOf(DTYPE dtype) { return dtype_Row(dtype); }

// A pointer to a float is not a float here. DTYPE_INVALID is ruled out first, before its type
// information is looked up.
bool isFloat(DTYPE dtype) { return dtype != DTYPE_INVALID && dtype_Info(dtype).cls == DTYPE_CLASS_FLOAT && !dtype_IsPtr(dtype); }

DTYPE bytePtr() { return dtype_Make(DTYPE_BASE_UBYTE, 1); }
DTYPE anyPtr() { return dtype_Make(DTYPE_BASE_ANY, 1); }

// The per-target sized-type index of a type; -1 for types without a fixed width.
int64_t sizedIndex(DTYPE dtype) { return dtype_Info(dtype).sized; }

// Subtypes are compared by identity, so two types match only when both refer to the very same
// subtype symbol.
bool sameType(DTYPE a, SYMBOL* sa, DTYPE b, SYMBOL* sb) { return a == b && sa == sb; }

// Comparisons and the short-circuit operators: truth values of type LONG.
bool isRelational(int64_t op) { return (op >= AST_OP_EQ && op <= AST_OP_LE) || op == AST_OP_ANDALSO || op == AST_OP_ORELSE; }

// The text of a string-literal variable: the literal itself.
void literalText(std::string& out, SYMBOL* sym) {
    const bool wide = typeOf(sym->dtype) == DTYPE_BASE_WSTRING;
    if (wide) {
        const std::u32string units = util_UnescapeW(sym->var.wtext ? std::u32string_view(sym->var.wtext) : U"");
        // The symbol's length is in bytes, so it is divided by the size of one wide unit. The
        // fallback of 4 also keeps the division off zero.
        const int64_t w = dtypeInfo[DTYPE_BASE_WSTRING].size > 0 ? dtypeInfo[DTYPE_BASE_WSTRING].size : 4;
        // With a length of 12 and 4-byte units this gives 3. The clamps below keep it from 1 up to
        // the number of unescaped units plus one, the extra one being the null that data() ends
        // with, so a length longer than the text never reads past it.
        int64_t n = sym->length / w;
        if (n < 1) n = 1;
        if (n > static_cast<int64_t>(units.size()) + 1) n = static_cast<int64_t>(units.size()) + 1;
        cgen_WStringLiteral(out, units.data(), n);
        return;
    }
    const std::string bytes = util_UnescapeZ(sym->var.text ? std::string_view(sym->var.text) : "");
    int64_t n = sym->length;
    if (n < 1) n = 1;
    if (n > static_cast<int64_t>(bytes.size()) + 1) n = static_cast<int64_t>(bytes.size()) + 1;
    cgen_ZStringLiteral(out, bytes.data(), n);
}

// An element of an array is reached from the array itself, so gcc knows
// the object: an index the program takes out of its bounds would draw
// gcc's warnings about C text the user never wrote. The head turns them
// off once per module.
void noteArrayIndexing() {
    // The flag makes this run once however many array elements are rendered. The lines go to
    // section 0, and the section that was being written is restored afterwards, so the caller's
    // own output continues where it was.
    if (cgenCtx.flags & CGEN_FLAG_ARRAYBOUNDS) return;
    cgenCtx.flags |= CGEN_FLAG_ARRAYBOUNDS;
    const int64_t was = cgen_SwitchSection(0);
    cgen_WriteLine("#pragma GCC diagnostic ignored \"-Warray-bounds\"", true);
    cgen_WriteLine("#pragma GCC diagnostic ignored \"-Wstringop-overflow\"", true);
    cgen_RestoreSection(was);
}

// A size above zero asks for exactly that width; a size of 0 accepts integers of up to 4 bytes.
// isPlainInt(LONGINT, 8) holds, isPlainInt(LONGINT, 0) does not. Pointers are refused whatever
// their width.
bool isPlainInt(DTYPE dtype, int64_t size) {
    return dtype != DTYPE_INVALID && !dtype_IsPtr(dtype) && dtype_Info(dtype).cls == DTYPE_CLASS_INTEGER &&
           (size > 0 ? dtype_Info(dtype).size == size : dtype_Info(dtype).size <= 4);
}

// A 64-bit integer expression whose low 32 bits can be computed in 32 bits:
// +, -, *, AND, OR and XOR over constants and values widened from 32 bits or
// less (gcc runs with -fwrapv, so 32-bit arithmetic wraps as well).
bool narrowable(const CGEN_EXPR* e, int depth) {
    // The depth limit bounds the walk: an operand more than eight levels below the root makes the
    // whole tree count as not narrowable. This only inspects; narrow() does the rewriting and
    // relies on the tree having passed here.
    if (!isPlainInt(e->dtype, 8) || depth > 8) return false;
    switch (e->kind) {
        case CGEN_EXPR_IMM: return true;
        // Only a plain cast, with no flags set, may be dropped by narrow(), and its operand must
        // already fit in 32 bits.
        case CGEN_EXPR_CAST: return e->flags == 0 && e->left && isPlainInt(e->left->dtype, 0);
        case CGEN_EXPR_BOP:
            return ast_OpKeepsLowBits(e->op) && narrowable(e->left, depth + 1) && narrowable(e->right, depth + 1);
        default: return false;
    }
}

// BOOLEAN is excluded, so isWidening and cgen_AssignExpr never treat a cast to or from it as one
// that can be left out.
bool isIntClass(DTYPE dtype) {
    return dtype != DTYPE_INVALID && !dtype_IsPtr(dtype) && dtype_Info(dtype).cls == DTYPE_CLASS_INTEGER &&
           typeOf(dtype) != DTYPE_BASE_BOOLEAN;
}

bool isSignedInt(DTYPE dtype) { return isIntClass(dtype) && dtype_Info(dtype).isSigned; }

// A cast from one integer type to another that every value survives.
bool isWidening(const CGEN_EXPR* e) {
    if (e->kind != CGEN_EXPR_CAST || e->flags != 0 || !e->left || !isIntClass(e->dtype) || !isIntClass(e->left->dtype))
        return false;
    const DTYPE_INFO& to = dtype_Info(e->dtype);
    const DTYPE_INFO& from = dtype_Info(e->left->dtype);
    // A signed source needs a wider signed target: LONG -1 would not survive a cast to ULONGINT.
    // An unsigned source needs only more room, so ULONG 3000000000 survives a cast to LONGINT but
    // not one to LONG.
    if (from.isSigned) return to.isSigned && to.size > from.size;
    return to.size > from.size;
}

// The operand of a cast that is left out.
CGEN_EXPR* dropCast(CGEN_EXPR* e) {
    // Frees the cast node alone and hands its operand to the caller, who owns it from then on and
    // must store it wherever the cast was referenced.
    CGEN_EXPR* inner = e->left;
    e->left = nullptr;
    cgen_FreeExprNode(e);
    return inner;
}

// The operands of a comparison without the casts that widen a signed value
// to a wider signed type, where the other operand is signed: both are then
// compared in a signed type that holds them, with the same result.
void unwidenComparison(CGEN_EXPR*& left, CGEN_EXPR*& right) {
    bool l = isWidening(left) && isSignedInt(left->left->dtype);
    bool r = isWidening(right) && isSignedInt(right->left->dtype);
    // The other operand is judged by the type it will have once its own cast is gone. With a LONG
    // a of -1, (LONGINT)a < u for a ULONG u must keep its cast: without it C would convert a to
    // unsigned and compare 4294967295.
    if (l && !isSignedInt(r ? right->left->dtype : right->dtype)) l = false;
    if (r && !isSignedInt(l ? left->left->dtype : left->dtype)) r = false;
    if (l) left = dropCast(left);
    if (r) right = dropCast(right);
}

// Rewrites the tree in place and returns its new root. It makes no checks of its own, so it may
// only be called on a tree that narrowable() accepted.
CGEN_EXPR* narrow(CGEN_EXPR* e) {
    switch (e->kind) {
        case CGEN_EXPR_IMM:
            // Keeps the low 32 bits and reads them as signed: 4294967295 becomes -1 and 4294967297
            // becomes 1.
            e->ival = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(e->ival)));
            e->dtype = DTYPE_BASE_LONG;
            return e;
        case CGEN_EXPR_CAST: {
            CGEN_EXPR* inner = e->left;
            cgen_FreeExprNode(e);
            return inner;
        }
        default:
            e->left = narrow(e->left);
            e->right = narrow(e->right);
            // The type has to be worked out again because both operands may have changed type; a
            // ULONG operand makes the narrowed result ULONG.
            e->dtype = cgen_ResultType(e->op, e->left->dtype, e->right->dtype);
            return e;
    }
}

bool isIdentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// "vr$N": a declared temporary, set once and never addressed.
bool isTempName(const char* t) {
    // The whole text must match: "vr$12" is accepted, while "vr$" and "vr$1 + x" are not. A text
    // node can hold arbitrary C, so only this exact form is known to be a temporary.
    if (!t || t[0] != 'v' || t[1] != 'r' || t[2] != '$' || !t[3]) return false;
    for (const char* p = t + 3; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Tells whether the value a symbol stands for stays the same across a call. An ordinary variable
// does not qualify, since the call may assign to it; readsBesideCall has a gentler rule for scalar
// locals.
bool symbolIsStable(const SYMBOL* s) {
    if (s->cls == SYMBOL_CLASS_PROC || s->cls == SYMBOL_CLASS_LABEL) return true;
    if (s->cls != SYMBOL_CLASS_VAR && s->cls != SYMBOL_CLASS_FIELD) return false;
    // a literal, an array's address, and a BYREF parameter's pointer (its
    // own address is never taken)
    return (s->attrib & (SYM_ATTR_LITERAL | SYM_ATTR_PARAMBYREF)) || cgen_SymIsArray(s);
}

// Judges the operand of an address-of. The address of a symbol does not depend on its contents, so
// a symbol passes even when its value could change; the address of a dereference is as stable as
// the pointer inside it.
bool addressIsStable(const CGEN_EXPR* n) {
    if (n->kind == CGEN_EXPR_SYM) return true;
    if (n->kind == CGEN_EXPR_UOP && n->op == AST_OP_DEREF) return cgen_ExprIsStable(n->left);
    return cgen_ExprIsStable(n);
}

// An assignment's destination whose place the call cannot move.
bool destinationIsStable(const CGEN_EXPR* n) {
    // The destination's value is about to be overwritten, so only its location matters. Writing
    // through a pointer is accepted only when the pointer expression itself is stable.
    if (n->kind == CGEN_EXPR_SYM) return true;
    return n->kind == CGEN_EXPR_UOP && n->op == AST_OP_DEREF && cgen_ExprIsStable(n->left);
}

// Accepts pointers, integers and floats among the variables that cgen_VarMayBeVolatile picks out.
// Arrays and UDT values are refused, so readsBesideCall treats reading them as something the call
// could change.
bool isScalarLocal(const SYMBOL* sym) {
    if (!cgen_VarMayBeVolatile(sym) || cgen_SymIsArray(sym)) return false;
    const DTYPE t = dtype_Type(sym->dtype);
    const int64_t cls = dtype_Info(t).cls;
    return dtype_IsPtr(t) || ((cls == DTYPE_CLASS_INTEGER || cls == DTYPE_CLASS_FLOAT) && dtype_Base(t) != DTYPE_BASE_UDT);
}

// How a tree fetched beside the last call stands to it: false when the call
// could change its value. Reads of scalar locals are noted (the call changes
// them only through their address); they must be operands of the operation
// that takes the call, not parts of a value computed apart from it (gcc
// would keep that value across the call). call: the tree holds the call.
bool readsBesideCall(const CGEN_EXPR* n, const std::string& name, std::vector<const SYMBOL*>& locals, bool& call) {
    call = false;
    switch (n->kind) {
        case CGEN_EXPR_IMM: return true;
        case CGEN_EXPR_TEXT:
            call = n->text && name == n->text;
            // The call's own register name passes this test as well, as does any other temporary,
            // since temporaries are set once.
            return isTempName(n->text);
        case CGEN_EXPR_SYM:
            if (symbolIsStable(n->sym)) return true;
            if (!isScalarLocal(n->sym)) return false;
            locals.push_back(n->sym);
            return true;
        case CGEN_EXPR_UOP:
            if (n->op == AST_OP_ADDROF) return addressIsStable(n->left);
            // Memory behind a pointer may be written by the call, so a dereference can never be
            // read beside it.
            if (n->op == AST_OP_DEREF) return false;
            [[fallthrough]];
        case CGEN_EXPR_CAST:
        case CGEN_EXPR_BOP: {
            // Remembers how many locals were noted before this subtree, to tell afterwards whether
            // the subtree itself read one.
            const size_t before = locals.size();
            bool lc = false, rc = false;
            // On failure some locals may already have been added to the list. That does no harm,
            // because noteFetch then marks the call unstable and the list is not used.
            if (!readsBesideCall(n->left, name, locals, lc)) return false;
            if (n->kind == CGEN_EXPR_BOP && !readsBesideCall(n->right, name, locals, rc)) return false;
            // With the call in vr$7, "vr$7 + a" passes and notes a, since the addition takes the
            // call directly. "a + b" reads two locals without holding the call, so it is refused,
            // and so is "(vr$7 + a) * (b - c)" because of its right half.
            call = lc || rc;
            // a value computed from locals apart from the call
            return call || locals.size() == before;
        }
        default: return false;
    }
}

// A fetched operand, for the last call: its register, or a value it could change.
void noteFetch(const IR_VREG* v, const CGEN_EXPR* e) {
    CGEN_LASTCALL& c = cgenCtx.lastCall;
    // Nothing is tracked when no call line is current. Destinations are skipped too:
    // cgen_AssignExpr judges them by destinationIsStable instead.
    if (c.reg < 0 || cgenCtx.fetchingPlace) return;
    if (v->kind == IR_VREGTYPE_REG && v->reg == c.reg) {
        // Each fetch of the call's register is counted; cgen_InlineLastCall moves the call only
        // when the count is exactly one.
        ++c.takes;
        return;
    }
    // One bad operand settles the matter, so later ones need no walk.
    if (c.unstable) return;
    bool call = false;
    if (!readsBesideCall(e, "vr$" + std::to_string(c.reg), c.locals, call)) c.unstable = true;
}

// Where the name stands in a line as a token, outside string and character
// literals; npos when it does not, or stands more than once.
size_t findOnlyToken(const std::string& text, const std::string& name) {
    size_t found = std::string::npos;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal early and expose its contents as tokens.
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\') ++i;
            ++i;
        } else if (isIdentChar(c)) {
            // The whole run of identifier characters is taken before comparing, so "vr$1" is not
            // found inside "vr$12".
            size_t j = i;
            while (j < text.size() && isIdentChar(text[j])) ++j;
            if (j - i == name.size() && text.compare(i, name.size(), name) == 0) {
                // A second occurrence counts as a failure, because replacing just one of them
                // would leave the other still needing the temporary.
                if (found != std::string::npos) return std::string::npos;
                found = i;
            }
            i = j;
        } else {
            ++i;
        }
    }
    return found;
}

}  // namespace

// ---- nodes -----------------------------------------------------------------------------------

void cgen_InitExprPool() { list_Init(&cgenCtx.exprPool, 32, sizeof(CGEN_EXPR), LIST_FLAG_ALL); }

// Expressions still bound to registers live in the pool, so they are released before the list
// goes. Resetting the list lets cgen_NewExpr set up a new pool on its next call.
void cgen_EndExprPool() {
    cgen_FreeRegisters();
    list_End(&cgenCtx.exprPool);
    cgenCtx.exprPool = NODE_LIST{};
}

// The pool is created on first use. The caller must fill in op, sym or text as the kind requires;
// the children start out null, so a half-built node can be passed to cgen_FreeExpr.
CGEN_EXPR* cgen_NewExpr(int64_t kind, DTYPE dtype, SYMBOL* subtype) {
    if (!cgenCtx.exprPool.nodeSize) cgen_InitExprPool();
    auto* n = static_cast<CGEN_EXPR*>(list_NewNode(&cgenCtx.exprPool));
    n->kind = kind;
    n->dtype = dtype;
    n->subtype = subtype;
    n->flags = 0;
    n->left = n->right = nullptr;
    n->ival = 0;
    return n;
}

// Releases one node and, for a text node, the string it owns. Its children are left alone, which
// is what lets callers lift an operand out of a wrapper; cgen_FreeExpr is the one that releases a
// whole tree.
void cgen_FreeExprNode(CGEN_EXPR* node) {
    if (!node) return;
    if (node->kind == CGEN_EXPR_TEXT) mem_Free(node->text);
    list_DeleteNode(&cgenCtx.exprPool, node);
}

// Each node must belong to a single tree: a subtree shared by two parents would be freed twice.
void cgen_FreeExpr(CGEN_EXPR* node) {
    if (!node) return;
    cgen_FreeExpr(node->left);
    cgen_FreeExpr(node->right);
    cgen_FreeExprNode(node);
}

// The text is duplicated, so the node owns its copy and the caller's string may go away.
CGEN_EXPR* cgen_TextExpr(DTYPE dtype, SYMBOL* subtype, const std::string& text) {
    CGEN_EXPR* n = cgen_NewExpr(CGEN_EXPR_TEXT, dtype, subtype);
    n->text = util_ZStrDup(text.c_str());
    return n;
}

// The literal's type is reduced to one of four: LONG, ULONG, LONGINT or ULONGINT. A UBYTE constant
// becomes a ULONG literal, and a caller that needs the narrower type puts a cast around it, as
// cgen_VregToExpr does.
CGEN_EXPR* cgen_IntExpr(int64_t value, DTYPE dtype) {
    const DTYPE_INFO& info = dtype_Info(dtype);
    DTYPE t;
    if (info.size == 8) t = info.isSigned ? DTYPE_BASE_LONGINT : DTYPE_BASE_ULONGINT;
    else t = info.isSigned ? DTYPE_BASE_LONG : DTYPE_BASE_ULONG;
    CGEN_EXPR* n = cgen_NewExpr(CGEN_EXPR_IMM, t, nullptr);
    n->ival = value;
    return n;
}

CGEN_EXPR* cgen_FloatExpr(double value, DTYPE dtype) {
    CGEN_EXPR* n = cgen_NewExpr(CGEN_EXPR_IMM, dtype, nullptr);
    // The bits of the double are stored in the integer field, for SINGLE constants too;
    // cgen_ExprToText turns them back into a double before formatting.
    n->ival = std::bit_cast<int64_t>(value);
    return n;
}

// True when the symbol's C name already yields an address by itself, so no "&" may be put before
// it. References, imports, descriptors and dynamic arrays are excluded because their C variable is
// not the storage itself.
bool cgen_SymIsArray(const SYMBOL* sym) {
    if (sym->attrib & (SYM_ATTR_REF | SYM_ATTR_PARAMBYDESC | SYM_ATTR_PARAMBYREF | SYM_ATTR_IMPORT)) return false;
    if (sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD) {
        if (sym->attrib & SYM_ATTR_DYNAMIC) return false;
        if (sym->var.dims != 0) return true;
    }
    // Fixed-length, ZSTRING and WSTRING variables are character arrays in C, so they count even
    // without dimensions.
    const DTYPE t = typeOf(sym->dtype);
    return t == DTYPE_BASE_FIXSTRING || t == DTYPE_BASE_ZSTRING || t == DTYPE_BASE_WSTRING;
}

CGEN_EXPR* cgen_SymbolExpr(SYMBOL* sym) {
    // A dynamic array is represented by its descriptor variable, so that symbol replaces the
    // array's own for everything below.
    if ((sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD) && (sym->attrib & SYM_ATTR_DYNAMIC) &&
        sym->var.descvar)
        sym = sym->var.descvar;
    CGEN_EXPR* n;
    if (sym->cls == SYMBOL_CLASS_LABEL) {
        n = cgen_NewExpr(CGEN_EXPR_SYM, anyPtr(), nullptr);
    } else if (sym->cls == SYMBOL_CLASS_PROC) {
        n = cgen_NewExpr(CGEN_EXPR_SYM, dtype_Make(DTYPE_BASE_FUNCTION, 1), sym);
    } else if (cgen_SymIsArray(sym)) {
        // The inner node gets no valid type, so cgen_CastExpr cannot find the types equal and the
        // cast to an element pointer is certain to be added.
        n = cgen_NewExpr(CGEN_EXPR_SYM, DTYPE_INVALID, nullptr);
        n->sym = sym;
        return cgen_CastExpr(dtype_AddrOf(typeOf(sym->dtype)), sym->subtype, n);
    } else if (sym->state & kArgvState) {
        n = cgen_NewExpr(CGEN_EXPR_SYM, dtype_Make(DTYPE_BASE_BYTE, 2), nullptr);
    } else {
        DTYPE dtype;
        SYMBOL* subtype;
        // Other variables take the type sym_VarRealType reports, which may differ from the
        // declared one. cgen_VregToExpr compares this type with the operand's to decide how the
        // variable is read.
        sym_VarRealType(sym, dtype, subtype);
        n = cgen_NewExpr(CGEN_EXPR_SYM, dtype, subtype);
    }
    n->sym = sym;
    return n;
}

CGEN_EXPR* cgen_AddressOfExpr(CGEN_EXPR* node) {
    // the address of a local that may turn out volatile is cast back to its
    // plain pointer type, so it passes where that type is expected
    const bool mayBeVolatile = node->kind == CGEN_EXPR_SYM && cgen_VarMayBeVolatile(node->sym);
    CGEN_EXPR* a = cgen_UnaryExpr(AST_OP_ADDROF, node);
    if (mayBeVolatile) {
        // The node is built by hand because cgen_CastExpr would see equal types and return the
        // address unchanged. The flag makes the renderer set marks around this cast.
        CGEN_EXPR* c = cgen_NewExpr(CGEN_EXPR_CAST, a->dtype, a->subtype);
        c->flags = CGEN_EXPRFLAG_VOLATILECAST;
        c->left = a;
        return c;
    }
    return a;
}

CGEN_EXPR* cgen_AddressExpr(SYMBOL* sym, int64_t offset) {
    CGEN_EXPR* e = cgen_SymbolExpr(sym);
    // Repeats the descriptor substitution made in cgen_SymbolExpr, so the test below looks at the
    // same symbol as the expression.
    SYMBOL* base = (sym->attrib & SYM_ATTR_DYNAMIC) && sym->var.descvar ? sym->var.descvar : sym;
    // For these the expression is an address already; procedures and labels even render with their
    // own "&" or "&&".
    const bool isAddress = cgen_SymIsArray(base) || (base->attrib & SYM_ATTR_IMPORT) ||
                           base->cls == SYMBOL_CLASS_PROC || base->cls == SYMBOL_CLASS_LABEL;
    if (!isAddress) e = cgen_AddressOfExpr(e);
    if (offset != 0) {
        // The offset counts bytes, and C would scale it by the pointed-to type: adding 8 to a
        // pointer to a 4-byte type would move it 32 bytes. The UBYTE pointer makes it move 8.
        e = cgen_CastExpr(bytePtr(), nullptr, e);
        e = cgen_BinaryExpr(AST_OP_ADD, e, cgen_IntExpr(offset, DTYPE_BASE_INTEGER));
    }
    return e;
}

// Takes over the node and returns the tree to use from now on, which may be the same node, a
// changed one or a new cast above it. Callers must go on with the result and not with the pointer
// they passed in.
CGEN_EXPR* cgen_CastExpr(DTYPE dtype, SYMBOL* subtype, CGEN_EXPR* node) {
    if (sameType(node->dtype, node->subtype, dtype, subtype)) return node;
    const bool toPtr = dtype_IsPtr(dtype);
    const bool fromPtr = node->dtype != DTYPE_INVALID && dtype_IsPtr(node->dtype);
    // Non-pointer types with the same sized index need no cast, and the node keeps its old type.
    // Two types without a fixed width both have index -1, so they go through here as well.
    if (!toPtr && !fromPtr && node->dtype != DTYPE_INVALID && dtype != DTYPE_INVALID &&
        sizedIndex(dtype) == sizedIndex(node->dtype))
        return node;
    // Of two pointer casts in a row only the outer one matters, so the existing node is retyped.
    // Clearing the flags turns a volatile cast into an ordinary one that is always written.
    if (node->kind == CGEN_EXPR_CAST && toPtr && fromPtr) {
        node->dtype = dtype;
        node->subtype = subtype;
        node->flags = 0;
        return node;
    }
    // For a LONG a, converting (LONGINT)a + 1 to LONG goes through narrow(): the cast is dropped,
    // the constant becomes a LONG, the sum is LONG, and the repeated call finds equal types and
    // adds nothing.
    if (isPlainInt(dtype, 4) && node->kind == CGEN_EXPR_BOP && narrowable(node, 0)) {
        // a 32-bit result computed in 32 bits: loop counters stay visible as such to gcc
        return cgen_CastExpr(dtype, subtype, narrow(node));
    }
    // a float made from a widened integer is made from the integer itself
    if (isFloat(dtype) && isWidening(node)) return cgen_CastExpr(dtype, subtype, dropCast(node));
    // Where C's char is signed, a byte of 200 would read as -56 and carry that sign into a wider
    // type; passing through UBYTE gives 200.
    if (node->dtype != DTYPE_INVALID && typeOf(node->dtype) == DTYPE_BASE_ZSTRING) {
        // a character always converts as unsigned
        CGEN_EXPR* u = cgen_NewExpr(CGEN_EXPR_CAST, DTYPE_BASE_UBYTE, nullptr);
        u->left = node;
        node = u;
    }
    CGEN_EXPR* c = cgen_NewExpr(CGEN_EXPR_CAST, dtype, subtype);
    c->left = node;
    return c;
}

// Predicts the type C gives an operation, which decides whether later casts are needed. One
// floating operand decides the result, DOUBLE ahead of SINGLE.
DTYPE cgen_ResultType(int64_t op, DTYPE a, DTYPE b) {
    if (isRelational(op)) return DTYPE_BASE_LONG;
    // Pointers are counted as the integer type POINTER, so a pointer plus an offset has an integer
    // result type. That is why address arithmetic is followed by a cast back to a pointer.
    a = dtype_IsPtr(a) ? DTYPE_BASE_POINTER : dtype_Base(a);
    b = dtype_IsPtr(b) ? DTYPE_BASE_POINTER : dtype_Base(b);
    if (a == DTYPE_BASE_DOUBLE || b == DTYPE_BASE_DOUBLE) return DTYPE_BASE_DOUBLE;
    if (a == DTYPE_BASE_SINGLE || b == DTYPE_BASE_SINGLE) return DTYPE_BASE_SINGLE;
    // C's promotions: anything narrower than int becomes int, signed or not
    auto widen = [](DTYPE t) {
        if (dtype_Info(t).size < 4) return DTYPE(DTYPE_BASE_LONG);
        if (dtype_Info(t).size == 4) return DTYPE(dtype_Info(t).isSigned ? DTYPE_BASE_LONG : DTYPE_BASE_ULONG);
        return t;
    };
    // Widening comes before the sign rule: UBYTE with LONG gives LONG, because the UBYTE has
    // become a signed LONG by the time signs are compared.
    a = widen(a);
    b = widen(b);
    auto unify = [&]() {
        if (!(dtype_Info(a).isSigned && dtype_Info(b).isSigned)) {
            a = sym_ToUnsigned(a);
            b = sym_ToUnsigned(b);
        }
    };
    unify();
    // When one side is 8 bytes, both become 8 bytes. LONG with ULONGINT is first made ULONG with
    // ULONGINT, then both are ULONGINT.
    if (dtype_Info(a).size == 8 || dtype_Info(b).size == 8) {
        a = dtype_Info(a).isSigned ? DTYPE_BASE_LONGINT : DTYPE_BASE_ULONGINT;
        b = dtype_Info(b).isSigned ? DTYPE_BASE_LONGINT : DTYPE_BASE_ULONGINT;
    }
    unify();
    return a;
}

CGEN_EXPR* cgen_UnaryExpr(int64_t op, CGEN_EXPR* node) {
    DTYPE t;
    switch (op) {
        case AST_OP_ADDROF:
            // Taking the address of a dereference gives back the pointer itself, so both operators
            // vanish and only the outer node is freed.
            if (node->kind == CGEN_EXPR_UOP && node->op == AST_OP_DEREF) {
                CGEN_EXPR* inner = node->left;
                cgen_FreeExprNode(node);
                return inner;
            }
            t = dtype_AddrOf(node->dtype);
            break;
        case AST_OP_DEREF:
            // The reverse pair cancels too. An address wrapped in a volatile cast is a cast node,
            // not an address-of, so it does not match and the dereference stays.
            if (node->kind == CGEN_EXPR_UOP && node->op == AST_OP_ADDROF) {
                CGEN_EXPR* inner = node->left;
                cgen_FreeExprNode(node);
                return inner;
            }
            t = dtype_Deref(node->dtype);
            break;
        case AST_OP_NOT:
        case AST_OP_BOOLNOT:
        case AST_OP_NEG:
            if (node->kind == CGEN_EXPR_UOP && node->op == op) {
                CGEN_EXPR* inner = node->left;
                cgen_FreeExprNode(node);
                return inner;
            }
            t = cgen_ResultType(op, node->dtype, node->dtype);
            break;
        default: t = node->dtype; break;
    }
    CGEN_EXPR* n = cgen_NewExpr(CGEN_EXPR_UOP, t, node->subtype);
    n->op = op;
    n->left = node;
    return n;
}

CGEN_EXPR* cgen_BinaryExpr(int64_t op, CGEN_EXPR* left, CGEN_EXPR* right) {
    // When one side is a pointer to a VA_LIST, both are compared as byte pointers, so C is given
    // two operands of the same pointer type.
    if (isRelational(op) && dtype_IsPtr(left->dtype) && dtype_IsPtr(right->dtype) &&
        (dtype_Mangle(left->dtype) == DTYPE_BASE_VA_LIST || dtype_Mangle(right->dtype) == DTYPE_BASE_VA_LIST)) {
        left = cgen_CastExpr(bytePtr(), nullptr, left);
        right = cgen_CastExpr(bytePtr(), nullptr, right);
    }
    // Only true comparisons are treated this way. The operands of the short-circuit operators keep
    // their casts, as the two sides are not compared with each other.
    if (op >= AST_OP_EQ && op <= AST_OP_LE) unwidenComparison(left, right);
    CGEN_EXPR* n = cgen_NewExpr(CGEN_EXPR_BOP, cgen_ResultType(op, left->dtype, right->dtype), nullptr);
    n->op = op;
    n->left = left;
    n->right = right;
    return n;
}

// The type comes from the caller, since it cannot be worked out from the operands; for va_arg it
// is also the type name written into the text. The stability tests treat these nodes as unstable.
CGEN_EXPR* cgen_BuiltinExpr(int64_t op, DTYPE dtype, SYMBOL* subtype, CGEN_EXPR* left, CGEN_EXPR* right) {
    CGEN_EXPR* n = cgen_NewExpr(CGEN_EXPR_BUILTIN, dtype, subtype);
    n->op = op;
    n->left = left;
    n->right = right;
    return n;
}

// ---- operands -------------------------------------------------------------------------------------

CGEN_EXPR* cgen_VregToExpr(IR_VREG* v, bool noCast) {
    CGEN_EXPR* e = nullptr;
    switch (v->kind) {
        case IR_VREGTYPE_IMM:
            // Immediates are kept in the operand's float or integer member depending on its type.
            // A BOOLEAN is reduced to 0 or 1, so a stored -1 is written as 1.
            if (isFloat(v->dtype)) e = cgen_FloatExpr(v->value.f, v->dtype);
            else if (typeOf(v->dtype) == DTYPE_BASE_BOOLEAN) e = cgen_IntExpr(v->value.i != 0 ? 1 : 0, DTYPE_BASE_INTEGER);
            else e = cgen_IntExpr(v->value.i, v->dtype);
            break;
        case IR_VREGTYPE_VAR:
        case IR_VREGTYPE_IDX:
        case IR_VREGTYPE_PTR:
            // Without a symbol the operand is memory at a computed address: the index value plus a
            // byte offset, or the bare offset when there is no index. An offset of 16 gives
            // *(T*)((byte pointer)index + 16).
            if (!v->sym) {
                if (v->vidx) {
                    e = cgen_VregToExpr(v->vidx, false);
                    if (v->ofs != 0) {
                        e = cgen_CastExpr(bytePtr(), nullptr, e);
                        e = cgen_BinaryExpr(AST_OP_ADD, e, cgen_IntExpr(v->ofs, DTYPE_BASE_INTEGER));
                    }
                } else {
                    e = cgen_IntExpr(v->ofs, DTYPE_BASE_INTEGER);
                }
                e = cgen_CastExpr(dtype_AddrOf(v->dtype), v->subtype, e);
                e = cgen_UnaryExpr(AST_OP_DEREF, e);
                break;
            } else {
                SYMBOL* sym = v->sym;
                // An offset counts for all three kinds, but the index is used only for the IDX
                // kind.
                const bool indexed = v->ofs != 0 || (v->kind == IR_VREGTYPE_IDX && v->vidx);
                const bool array = cgen_SymIsArray(
                    (sym->attrib & SYM_ATTR_DYNAMIC) && sym->var.descvar ? sym->var.descvar : sym);
                // Decides between naming the variable directly and reading its storage through a
                // cast pointer.
                bool access = indexed || array;
                e = cgen_SymbolExpr(sym);
                if (!sameType(e->dtype, e->subtype, v->dtype, v->subtype)) {
                    // A plain cast converts a value, whereas the operand asks for the same storage
                    // seen as another type. Reading a SINGLE of 1.0 as an integer must give its
                    // bits, not 1, so differing classes go through the address.
                    const bool classesDiffer = e->dtype == DTYPE_INVALID ||
                                               dtype_Info(e->dtype).cls != dtype_Info(v->dtype).cls;
                    const int64_t vb = rowOf(v->dtype);
                    const int64_t eb = e->dtype == DTYPE_INVALID ? -1 : rowOf(e->dtype);
                    if (classesDiffer || vb == DTYPE_BASE_STRING ||
                        (vb == DTYPE_BASE_UDT && sym_GetValistKind(sym->dtype, sym->subtype) != 3) ||
                        eb == DTYPE_BASE_STRING ||
                        (eb == DTYPE_BASE_UDT && sym_GetValistKind(sym->dtype, sym->subtype) != 3))
                        access = true;
                }
                if (access) {
                    // An array symbol already came back from cgen_SymbolExpr as an element
                    // pointer; everything else needs its address taken here.
                    if (!array) e = cgen_AddressOfExpr(e);
                    if (indexed) {
                        // a byte pointer plus the byte offset: gcc still sees
                        // which object the element belongs to
                        if (array) noteArrayIndexing();
                        e = cgen_CastExpr(bytePtr(), nullptr, e);
                        if (v->kind == IR_VREGTYPE_IDX && v->vidx)
                            e = cgen_BinaryExpr(AST_OP_ADD, e, cgen_VregToExpr(v->vidx, false));
                        if (v->ofs != 0) e = cgen_BinaryExpr(AST_OP_ADD, e, cgen_IntExpr(v->ofs, DTYPE_BASE_INTEGER));
                    }
                    e = cgen_CastExpr(dtype_AddrOf(v->dtype), v->subtype, e);
                    e = cgen_UnaryExpr(AST_OP_DEREF, e);
                }
            }
            break;
        case IR_VREGTYPE_REG:
            // Taking the register removes its binding, so a deferred tree is consumed by its first
            // fetch. Later fetches find nothing and fall back to the name vr$N.
            e = cgen_TakeRegister(v->reg);
            if (!e) {
                // a call moved into the line that took its result keeps its own line
                const auto moved = cgenCtx.movedCalls.find(v->reg);
                if (moved != cgenCtx.movedCalls.end()) moved->second.usedAgain = true;
                e = cgen_TextExpr(v->dtype, v->subtype, "vr$" + std::to_string(v->reg));
            }
            break;
        case IR_VREGTYPE_OFS:
            e = v->sym ? cgen_AddressExpr(v->sym, v->ofs) : cgen_IntExpr(v->ofs, DTYPE_BASE_INTEGER);
            break;
        default: e = cgen_IntExpr(0, DTYPE_BASE_INTEGER); break;
    }
    // The result normally carries the operand's own type. A destination asks for no cast, because
    // C cannot assign to a cast expression.
    if (!noCast) e = cgen_CastExpr(v->dtype, v->subtype, e);
    noteFetch(v, e);
    return e;
}

CGEN_EXPR* cgen_VregToPlace(IR_VREG* v) {
    // The earlier value is restored rather than cleared, so nested fetches keep the state of the
    // outer one. Fetches made for a place are not counted as takes, so a call result used only
    // inside a destination address is not moved.
    const bool was = cgenCtx.fetchingPlace;
    cgenCtx.fetchingPlace = true;
    CGEN_EXPR* e = cgen_VregToExpr(v, true);
    cgenCtx.fetchingPlace = was;
    return e;
}

void cgen_NoteOperand(const CGEN_EXPR* e) {
    // Uses the strict test, with no exception for scalar locals: one plain variable in the
    // expression is enough to keep the call on its own line.
    if (cgenCtx.lastCall.reg >= 0 && !cgen_ExprIsStable(e)) cgenCtx.lastCall.unstable = true;
}

// True when evaluating the tree before or after a call gives the same value. It is stricter than
// readsBesideCall, which accepts a scalar local and notes it, while here an ordinary variable
// fails. A missing operand counts as stable.
bool cgen_ExprIsStable(const CGEN_EXPR* n) {
    if (!n) return true;
    switch (n->kind) {
        case CGEN_EXPR_IMM: return true;
        case CGEN_EXPR_TEXT: return isTempName(n->text);
        case CGEN_EXPR_SYM: return symbolIsStable(n->sym);
        case CGEN_EXPR_CAST: return cgen_ExprIsStable(n->left);
        case CGEN_EXPR_UOP:
            if (n->op == AST_OP_ADDROF) return addressIsStable(n->left);
            if (n->op == AST_OP_DEREF) return false;
            return cgen_ExprIsStable(n->left);
        case CGEN_EXPR_BOP: return cgen_ExprIsStable(n->left) && cgen_ExprIsStable(n->right);
        default: return false;
    }
}

void cgen_NoteCallLine(int64_t reg) {
    CGEN_LASTCALL& c = cgenCtx.lastCall;
    // Cleared first, so each early return below leaves no call to move.
    c.reg = -1;
    if (cgenCtx.current < 0 || !cgen_InProc() || cgenCtx.unreachable) return;
    const CGEN_SECTION& s = cgenCtx.sections[static_cast<size_t>(cgenCtx.current)];
    const std::string& t = s.text;
    if (s.empty || t.size() < 3 || t.compare(t.size() - 3, 3, ";\r\n") != 0) return;
    // The search starts at the closing semicolon, so it skips the line's own newline and finds the
    // end of the line before. With no earlier newline the line starts at 0.
    const size_t eol = t.rfind('\n', t.size() - 3);
    const size_t lineStart = eol == std::string::npos ? 0 : eol + 1;
    const std::string name = " vr$" + std::to_string(reg) + " = ";
    const size_t at = t.find(name, lineStart);
    if (at == std::string::npos) return;
    const size_t from = at + name.size();
    // Takes what lies between the "=" and the semicolon: a line ending in " vr$5 = f( x );" gives
    // "f( x )".
    c.call = t.substr(from, t.size() - 3 - from);
    c.lineMark = cgen_LineMark(false);
    c.reg = reg;
    c.section = cgenCtx.current;
    c.lineStart = lineStart;
    // The section's length right after the call line; a different length later means that
    // something else has been written since.
    c.end = t.size();
    c.takes = 0;
    c.unstable = false;
    c.locals.clear();
}

void cgen_InlineLastCall(std::string& text, const std::string& lineMark) {
    CGEN_LASTCALL& c = cgenCtx.lastCall;
    const int64_t reg = c.reg;
    // The record is used up whatever happens next, so a call gets one chance, with the first line
    // offered after it.
    c.reg = -1;
    // The result must be taken exactly once, with no operand the call could change, and the
    // consuming line must belong to the same section and carry the same line mark. Otherwise
    // moving the call could alter the order of effects or the source line it is reported on.
    if (reg < 0 || c.takes != 1 || c.unstable || c.section != cgenCtx.current || cgenCtx.current < 0 ||
        lineMark != c.lineMark)
        return;
    CGEN_SECTION& s = cgenCtx.sections[static_cast<size_t>(cgenCtx.current)];
    if (s.empty || s.text.size() != c.end || text.starts_with("//")) return;
    const std::string name = "vr$" + std::to_string(reg);
    const size_t at = findOnlyToken(text, name);
    // The name must stand exactly once, and not behind "&", because a call's result has no address
    // to take.
    if (at == std::string::npos || (at > 0 && text[at - 1] == '&')) return;
    // the call's own line is marked: it stays if the result is used again
    const std::string number = std::to_string(reg);
    // The mark goes after the leading tabs, so the line's indentation stays in front of it.
    const size_t indent = s.text.find_first_not_of('\t', c.lineStart);
    s.text.insert(indent == std::string::npos ? c.lineStart : indent,
                  CGEN_MARK_CALLLINE + number + CGEN_MARK_LABELEND);
    text.replace(at, name.size(),
                 CGEN_MARK_CALLOPEN + number + CGEN_MARK_LABELEND + c.call + CGEN_MARK_CALLCLOSE + number +
                     CGEN_MARK_LABELEND);
    // The locals read beside the call go into the record with it. A later fetch of the register
    // finds this entry and sets usedAgain.
    cgenCtx.movedCalls[reg] = CGEN_MOVEDCALL{false, std::move(c.locals)};
    c.locals.clear();
}

// ---- registers ---------------------------------------------------------------------------------------

void cgen_BindRegister(int64_t reg, CGEN_EXPR* expr) { cgenCtx.regMap.push_back(CGEN_REGBINDING{reg, expr}); }

// Removes the first binding of the register and passes its tree to the caller, who must render or
// free it. A null result means that nothing is bound, which cgen_VregToExpr answers with the
// temporary's name.
CGEN_EXPR* cgen_TakeRegister(int64_t reg) {
    for (auto it = cgenCtx.regMap.begin(); it != cgenCtx.regMap.end(); ++it) {
        if (it->reg == reg) {
            CGEN_EXPR* e = it->expr;
            cgenCtx.regMap.erase(it);
            return e;
        }
    }
    return nullptr;
}

// Frees trees that were bound but never consumed; taken ones have left the map already and belong
// to whoever took them.
void cgen_FreeRegisters() {
    for (CGEN_REGBINDING& b : cgenCtx.regMap) cgen_FreeExpr(b.expr);
    cgenCtx.regMap.clear();
}

// Takes over the tree. A register destination either gets a declared temporary, evaluated at this
// point, or keeps the tree for the statement that consumes it; other destinations become an
// assignment or the initial value of the last declaration.
void cgen_AssignExpr(IR_VREG* d, CGEN_EXPR* e, bool materialise) {
    if (d->kind == IR_VREGTYPE_REG) {
        const std::string name = "vr$" + std::to_string(d->reg);
        if (materialise) {
            cgen_NoteDeclaration();
            cgen_WriteLine(cgen_TypeName(d->dtype, d->subtype) + " " + name + " = " + cgen_ExprString(e, false) + ";",
                           false);
            // After the declaration is written, the register stands for the temporary's name, so
            // using it does not evaluate the expression again.
            cgen_BindRegister(d->reg, cgen_TextExpr(d->dtype, d->subtype, name));
        } else {
            cgen_BindRegister(d->reg, cgen_CastExpr(d->dtype, d->subtype, e));
        }
        return;
    }
    CGEN_EXPR* l = cgen_VregToPlace(d);
    if (cgenCtx.lastCall.reg >= 0 && !destinationIsStable(l)) cgenCtx.lastCall.unstable = true;
    CGEN_EXPR* r = cgen_CastExpr(d->dtype, d->subtype, e);
    // The place is fetched without a cast, so its type can differ from the operand's. When a
    // pointer is involved, the value is cast to the place's own type, since C does not convert
    // pointers freely in an assignment.
    if ((l->dtype != DTYPE_INVALID && dtype_IsPtr(l->dtype)) || (r->dtype != DTYPE_INVALID && dtype_IsPtr(r->dtype)))
        r = cgen_CastExpr(l->dtype, l->subtype, r);
    // an integer converted to the destination's integer type converts by the assignment itself
    if (r->kind == CGEN_EXPR_CAST && r->flags == 0 && r->left && isIntClass(r->dtype) && isIntClass(r->left->dtype) &&
        isIntClass(l->dtype) && cgen_TypeName(r->dtype, r->subtype) == cgen_TypeName(l->dtype, l->subtype))
        r = dropCast(r);
    // Has to be read before the rendering below, which frees both trees.
    const bool whole = l->kind == CGEN_EXPR_SYM && l->sym == cgenCtx.lastDecl;
    const std::string lt = cgen_ExprString(l, false);
    const std::string rt = cgen_ExprString(r, false);
    // Turns a declaration just written, such as "T x;", into "T x = value;". In unreachable code
    // this is not tried, and the assignment goes to cgen_WriteStatement.
    if (whole && !cgenCtx.unreachable && cgen_InitLastDecl(rt)) return;
    cgen_WriteStatement(lt + " = " + rt + ";");
}

bool cgen_InitLastDecl(const std::string& value) {
    if (!cgenCtx.lastDecl || cgenCtx.lastDeclSection != cgenCtx.current || cgenCtx.current < 0) return false;
    // The value may only join the declaration while that is still the last thing in the section,
    // so the recorded end must equal the current length. On false nothing has been changed and the
    // caller writes a normal assignment.
    std::string& text = cgenCtx.sections[static_cast<size_t>(cgenCtx.current)].text;
    if (text.size() != cgenCtx.lastDeclEnd || text.size() < 3 || text.compare(text.size() - 3, 3, ";\r\n") != 0)
        return false;
    text.insert(text.size() - 3, " = " + value);
    // Forgotten after use, so a second assignment to the same variable is written as its own
    // statement.
    cgenCtx.lastDecl = nullptr;
    return true;
}

// ---- rendering --------------------------------------------------------------------------------------------

const char* cgen_BinaryOpText(int64_t op) {
    // Both divisions share one C operator, so the operand types decide which one C performs.
    // Operators without an infix form give null; the renderer handles ATAN2 and POW before asking
    // here.
    switch (op) {
        case AST_OP_ADD: return " + ";
        case AST_OP_SUB: return " - ";
        case AST_OP_MUL: return " * ";
        case AST_OP_DIV:
        case AST_OP_INTDIV: return " / ";
        case AST_OP_MOD: return " % ";
        case AST_OP_AND: return " & ";
        case AST_OP_OR: return " | ";
        case AST_OP_XOR: return " ^ ";
        case AST_OP_SHL: return " << ";
        case AST_OP_SHR: return " >> ";
        case AST_OP_EQ: return " == ";
        case AST_OP_GT: return " > ";
        case AST_OP_LT: return " < ";
        case AST_OP_NE: return " != ";
        case AST_OP_GE: return " >= ";
        case AST_OP_LE: return " <= ";
        case AST_OP_ANDALSO: return " && ";
        case AST_OP_ORELSE: return " || ";
        default: return nullptr;
    }
}

// Returns the operator or function name, and isFunction tells the renderer to put the operand in
// call brackets.
const char* cgen_UnaryOpText(int64_t op, DTYPE dtype, bool& isFunction) {
    isFunction = false;
    switch (op) {
        case AST_OP_ADDROF: return "&";
        case AST_OP_DEREF: return "*";
        case AST_OP_NEG: return "-";
        case AST_OP_NOT: return "~";
        case AST_OP_BOOLNOT: return "!";
        default: break;
    }
    isFunction = true;
    if (op == AST_OP_ABS) {
        // The absolute-value function depends on the operand's sized index, with pointers counted
        // as POINTER. The case numbers must stay in step with that index: __builtin_abs takes an
        // int and would cut a 64-bit value short.
        switch (dtype == DTYPE_INVALID ? -1 : sizedIndex(dtype_IsPtr(dtype) ? DTYPE_BASE_POINTER : dtype)) {
            case 7:
            case 8: return "__builtin_llabs";
            case 9: return "__builtin_fabsf";
            case 10: return "__builtin_fabs";
            default: return "__builtin_abs";
        }
    }
    const bool single = dtype != DTYPE_INVALID && typeOf(dtype) == DTYPE_BASE_SINGLE;
    switch (op) {
        case AST_OP_SIN: return single ? "__builtin_sinf" : "__builtin_sin";
        case AST_OP_ASIN: return single ? "__builtin_asinf" : "__builtin_asin";
        case AST_OP_COS: return single ? "__builtin_cosf" : "__builtin_cos";
        case AST_OP_ACOS: return single ? "__builtin_acosf" : "__builtin_acos";
        case AST_OP_TAN: return single ? "__builtin_tanf" : "__builtin_tan";
        case AST_OP_ATAN: return single ? "__builtin_atanf" : "__builtin_atan";
        case AST_OP_SQRT: return single ? "__builtin_sqrtf" : "__builtin_sqrt";
        case AST_OP_LOG: return single ? "__builtin_logf" : "__builtin_log";
        case AST_OP_EXP: return single ? "__builtin_expf" : "__builtin_exp";
        case AST_OP_FLOOR: return single ? "__builtin_floorf" : "__builtin_floor";
        default: isFunction = false; return nullptr;
    }
}

void cgen_SymbolText(std::string& text, SYMBOL* sym) {
    // A literal has no name in the C text; its contents are written in place.
    if (sym->cls == SYMBOL_CLASS_VAR && (sym->attrib & SYM_ATTR_LITERAL)) {
        literalText(text, sym);
        return;
    }
    if (sym->cls == SYMBOL_CLASS_LABEL) {
        // Uses are noted while rendering, so a label or procedure in a tree that is freed without
        // being rendered is not recorded. The "&&" is GNU C's address of a label.
        cgen_NoteLabelUse(sym);
        text += "&&";
    } else if (sym->cls == SYMBOL_CLASS_PROC) {
        cgen_NoteProcName(sym);
        text += "&";
    }
    text += mangle_GetName(sym);
}

// Appends to the shared work buffer and leaves the tree intact; cgen_ExprString collects the text
// and frees the nodes. With parens set, a binary operation brackets itself.
void cgen_ExprToText(CGEN_EXPR* n, bool parens) {
    std::string& out = cgenCtx.work;
    switch (n->kind) {
        case CGEN_EXPR_TEXT: out += n->text ? n->text : ""; break;
        case CGEN_EXPR_IMM:
            out += isFloat(n->dtype) ? cgen_FloatLiteral(n->dtype, std::bit_cast<double>(n->ival))
                                     : cgen_IntLiteral(n->dtype, n->ival);
            break;
        case CGEN_EXPR_SYM: cgen_SymbolText(out, n->sym); break;
        case CGEN_EXPR_CAST:
            if (n->flags & CGEN_EXPRFLAG_VOLATILECAST) {
                out += CGEN_MARK_CASTOPEN;
                out += "(" + cgen_TypeName(n->dtype, n->subtype) + ")";
                out += CGEN_MARK_CASTCLOSE;
            } else {
                out += "(" + cgen_TypeName(n->dtype, n->subtype) + ")";
            }
            // A cast binds tighter than the binary operators, so its operand is rendered with
            // brackets: (T)(a + b), not (T)a + b.
            cgen_ExprToText(n->left, true);
            break;
        case CGEN_EXPR_UOP: {
            // Records each symbol whose address really reaches the text of the current procedure.
            if (n->op == AST_OP_ADDROF && n->left->kind == CGEN_EXPR_SYM && cgenCtx.currentProc)
                cgenCtx.addressedLocals.insert(n->left->sym);
            bool isFunction = false;
            const char* s = cgen_UnaryOpText(n->op, n->dtype, isFunction);
            out += s ? s : "";
            if (isFunction) {
                out += "( ";
                cgen_ExprToText(n->left, true);
                out += " )";
            } else if (n->left->kind == CGEN_EXPR_UOP) {
                out += "(";
                cgen_ExprToText(n->left, true);
                out += ")";
            } else {
                // an operand that begins with a sign is bracketed, so "-" never meets "-"
                const size_t at = out.size();
                cgen_ExprToText(n->left, true);
                // A negative literal shows its sign only once written, so the text is checked
                // afterwards: negating -5 gives "-(-5)" instead of "--5", which C would read as a
                // decrement.
                if (at < out.size() && out[at] == '-') {
                    out.insert(at, 1, '(');
                    out += ')';
                }
            }
            break;
        }
        case CGEN_EXPR_BOP:
            if (n->op == AST_OP_ATAN2 || n->op == AST_OP_POW) {
                if (n->op == AST_OP_POW) out += "__builtin_pow";
                else out += typeOf(n->dtype) == DTYPE_BASE_SINGLE ? "__builtin_atan2f" : "__builtin_atan2";
                out += "(";
                // Commas separate the arguments, so they need no brackets of their own.
                cgen_ExprToText(n->left, false);
                out += ", ";
                cgen_ExprToText(n->right, false);
                out += ")";
                break;
            }
            if (parens) out += "(";
            // Operands are always rendered with brackets, so the text does not rely on C's
            // precedence; only the outermost operation can go without them.
            cgen_ExprToText(n->left, true);
            if (const char* t = cgen_BinaryOpText(n->op)) out += t;
            cgen_ExprToText(n->right, true);
            if (parens) out += ")";
            break;
        case CGEN_EXPR_BUILTIN:
            switch (n->op) {
                case AST_OP_VA_ARG:
                    out += "__builtin_va_arg( ";
                    cgen_ExprToText(n->left, true);
                    out += ", " + cgen_TypeName(n->dtype, n->subtype) + ")";
                    break;
                case AST_OP_VA_START:
                    out += "__builtin_va_start( ";
                    cgen_ExprToText(n->left, true);
                    out += ", ";
                    cgen_ExprToText(n->right, true);
                    out += ")";
                    break;
                case AST_OP_VA_END:
                    out += "__builtin_va_end( ";
                    cgen_ExprToText(n->left, true);
                    out += ")";
                    break;
                case AST_OP_VA_COPY:
                    out += "__builtin_va_copy( ";
                    cgen_ExprToText(n->left, true);
                    out += ", ";
                    cgen_ExprToText(n->right, true);
                    out += ")";
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

std::string cgen_ExprString(CGEN_EXPR* node, bool parens) {
    // a rendering may run while another one waits (a type's definition
    // written on the way): each keeps its own text
    std::string saved;
    // The swap also leaves an empty buffer for this rendering to append to.
    saved.swap(cgenCtx.work);
    cgen_ExprToText(node, parens);
    std::string out;
    out.swap(cgenCtx.work);
    cgenCtx.work.swap(saved);
    // The tree is gone after this, so callers must read what they need from it before rendering.
    cgen_FreeExpr(node);
    return out;
}
