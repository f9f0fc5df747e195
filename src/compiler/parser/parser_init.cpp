// Variable initialisers: the value after "=" of a declaration, a field, a
// parameter's default or NEW, built into one type-initialiser tree element
// by element: braces per array dimension, parenthesised field lists of
// records without constructors (or their fields taken flat from the
// enclosing list), one value passed to the constructor of a record that has
// one, zero padding and constructor loops for what is left out, and the
// "..." upper bound resolved from the number of values.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// One initialiser being parsed; a field list of a nested record reuses the
// context and restores it afterwards.
struct INIT_CTX {
    SYMBOL* sym;          // variable, field or parameter being filled
    DTYPE dtype;          // type of the values at this level
    // Written together with dtype by setType, so that INIT_OPT_HASCTOR in options fits the pair.
    SYMBOL* subtype;
    int64_t dim;          // -1 outside braces, else the open array dimension
    // One tree serves all nested levels. Its tini.ofs is the running offset, which record field
    // lists move from field to field.
    AST_NODE* tree;
    int64_t options;      // INIT_OPT
    // The value addElement is working on. It stays set only after a quiet failure, which lets
    // initUdt use the parsed value again.
    AST_NODE* lastValue;
    int64_t depth;        // open record field lists
    // The context that was current before this one; parser_VarInitializer puts it back when it
    // finishes.
    INIT_CTX* prev;
};

INIT_CTX* initTop = nullptr;

bool isRecord(DTYPE dtype) { return dtype_Type(dtype) == DTYPE_BASE_UDT; }

// A record constructed by a constructor the initialiser calls: one that
// declares its own, or whose generated one does more than build its fields.
bool constructedByCtor(DTYPE dtype, const SYMBOL* subtype) {
    return sym_TypeHasCtor(dtype, subtype) && !parser_UdtInitByFields(dtype, subtype);
}

// Changes the type of the level and brings INIT_OPT_HASCTOR into line with it. initUdt and
// fillMissing decide by that bit and do not look at the constructors again.
void setType(INIT_CTX& ctx, DTYPE dtype, SYMBOL* subtype) {
    ctx.dtype = dtype;
    ctx.subtype = subtype;
    if (constructedByCtor(dtype, subtype))
        ctx.options |= INIT_OPT_HASCTOR;
    else
        ctx.options &= ~int64_t(INIT_OPT_HASCTOR);
}

// Parameters and symbols of other classes count as having no dimensions, so var.dims is read only
// for variables and fields.
int64_t symDims(const SYMBOL* sym) {
    if (sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD) return sym->var.dims > 0 ? sym->var.dims : 0;
    return 0;
}

// The element size used for zero padding.
int64_t elementSize(const INIT_CTX& ctx) {
    // A by-reference symbol holds a pointer, whatever the size of the type it refers to. For the
    // fixed-size strings below, the length is kept in the symbol and not in the type.
    if (ctx.sym->attrib & SYM_ATTR_REF) return coreEnv.pointerSize;
    switch (dtype_Type(ctx.dtype)) {
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_FIXSTRING: return ctx.sym->length;
        default: return sym_TypeLength(ctx.dtype, ctx.subtype);
    }
}

// Appends one value, converted if it cannot be assigned directly. With quiet set, a failed
// conversion reports nothing, returns false and leaves the value in ctx.lastValue for the caller
// to take over. Without quiet, error 24 is reported and a default value takes its place, so the
// result is true and parsing goes on.
bool addElement(INIT_CTX& ctx, AST_NODE* value, bool quiet) {
    ctx.lastValue = value;
    bool exact = (ctx.options & INIT_OPT_EXACT) != 0;
    bool plain = true;
    if (!ast_CheckAssignToType(ctx.dtype, ctx.subtype, value, exact)) {
        int64_t err = 0;
        AST_NODE* conv = ast_NewConversion(ctx.dtype, ctx.subtype, value, AST_CONVOPT_NOUDTCONV, &err);
        if (!conv) {
            if (quiet) return false;
            err_Report(24);
            ast_DeleteTree(value);
            ctx.lastValue = nullptr;
            conv = ast_NewDefaultValue(ctx.dtype, ctx.subtype);
        }
        value = conv;
        plain = false;
    }
    // From here on the value goes into the tree, so no caller may reuse or delete it through
    // lastValue.
    ctx.lastValue = nullptr;
    ast_TypeIniAddAssign(ctx.tree, value, ctx.sym, ctx.dtype, ctx.subtype, plain);
    return true;
}

// The expression of one value, parsed with the type it should have.
AST_NODE* valueExpr(const INIT_CTX& ctx) {
    // The expectation is global parser state. It is put back afterwards because this value may
    // itself be part of an expression that has an expected type.
    DTYPE savedType = parserCtx.expectedType;
    SYMBOL* savedSub = parserCtx.expectedSubtype;
    parserCtx.expectedType = dtype_Type(ctx.dtype);
    parserCtx.expectedSubtype = ctx.subtype;
    AST_NODE* value = parser_Expression();
    parserCtx.expectedType = savedType;
    parserCtx.expectedSubtype = savedSub;
    return value;
}

// A missing expression is error 9 and counts as a default value, so the elements after it keep
// their positions.
bool initExpr(INIT_CTX& ctx, bool quiet) {
    AST_NODE* value = valueExpr(ctx);
    if (!value) {
        err_Report(9);
        parser_SkipUntil(',', false, 0, true);
        value = ast_NewDefaultValue(ctx.dtype, ctx.subtype);
    }
    return addElement(ctx, value, quiet);
}

// A constructor call element, or an assignment element of what the
// construction from the value gave.
bool addConstruction(INIT_CTX& ctx, AST_NODE* value, int64_t argMode, bool quiet) {
    bool isCtor = false;
    AST_NODE* built = ast_BuildCtorFromValue(ctx.sym, value, argMode, &isCtor);
    if (!built) return false;
    if (isCtor) {
        ast_TypeIniAddCtorCall(ctx.tree, ctx.sym, built, ctx.dtype, ctx.subtype);
        return true;
    }
    return addElement(ctx, built, quiet);
}

// Declared early because the two functions recurse: initArray calls initUdt for a record element,
// and initUdt calls initArray for each field.
bool initArray(INIT_CTX& ctx, bool quiet);

// Fills one record in one of three ways: a value handed to its constructor, a plain record
// expression, or a field list. The field list is either parenthesised or, when depth shows an
// enclosing list, taken flat from that list.
bool initUdt(INIT_CTX& ctx) {
    bool paren = lex_CurrentToken(0) == '(';
    // a record built from its fields takes a field list; any other value of
    // it still goes through its (copy) constructor
    bool byCtor = (ctx.options & INIT_OPT_HASCTOR) ||
                  (!paren && ctx.depth == 0 && sym_TypeHasCtor(ctx.dtype, ctx.subtype));
    if (byCtor) {
        AST_NODE* value = valueExpr(ctx);
        if (!value) {
            err_Report(9);
            value = parser_IntZero();
        }
        const SYMBOL* s = ctx.sym;
        // A by-reference parameter whose default already has the very same record type is stored
        // as it is; constructing from it would give a different object.
        if (s->cls == SYMBOL_CLASS_PARAM && s->param.mode == SYM_PARAM_MODE_BYREF &&
            dtype_Type(ast_NodeDataType(value)) == dtype_Type(ctx.dtype) && ast_NodeSubtype(value) == ctx.subtype) {
            ast_TypeIniAddAssign(ctx.tree, value, ctx.sym, ctx.dtype, ctx.subtype, true);
            return true;
        }
        int64_t argMode = parser_ArrayArgMode(value);
        return addConstruction(ctx, value, argMode, false);
    }

    if (!paren && ctx.depth == 0) return initExpr(ctx, false);
    // ctx.sym is overwritten by each field below, yet the scope has to be closed with the symbol
    // it was opened for.
    SYMBOL* listSym = ctx.sym;
    if (paren) {
        ast_TypeIniScopeBegin(ctx.tree, listSym, false);
        lex_SkipToken(0);
    }

    SYMBOL* udt = ctx.subtype;
    SYMBOL* field = sym_UdtFirstField(udt);
    int64_t baseOfs = ctx.tree->tini.ofs;
    // Restoring this copy brings back symbol, type, dimension, depth and options in one step.
    // Elements already added are kept, since tree is a pointer.
    INIT_CTX saved = ctx;
    // Each field counts its own array dimensions from the start.
    ctx.dim = -1;
    ++ctx.depth;
    // End of the last filled field, in bytes from the start of the record.
    int64_t covered = 0;
    bool first = true;
    for (;;) {
        // Reached when the record has no fields, or when a comma follows the last field inside
        // parentheses.
        if (!field) {
            err_Report(67);
            break;
        }
        // Fills an alignment gap. If a one-byte field at 0 is followed by a field at 4, covered is
        // 1 and 3 bytes are padded.
        if (covered > 0 && field->ofs > covered) {
            ast_TypeIniAddPad(ctx.tree, field->ofs - covered);
            covered = field->ofs;
        }
        ctx.tree->tini.ofs = baseOfs + field->ofs;
        if (!sym_CheckAccess(field)) err_Report(202);
        ctx.sym = field;
        setType(ctx, field->dtype, field->subtype);
        if (constructedByCtor(field->dtype, field->subtype))
            ctx.options |= INIT_OPT_HASCTOR;
        else
            ctx.options &= ~int64_t(INIT_OPT_HASCTOR);
        ctx.options |= INIT_OPT_EXACT;
        ctx.lastValue = nullptr;
        // Parsed quietly because the first value may turn out to be the whole record and not its
        // first field.
        if (!initArray(ctx, true)) {
            AST_NODE* last = ctx.lastValue;
            if (first && last) {
                // the list was one record value after all
                ctx = saved;
                ctx.tree->tini.ofs = baseOfs;
                // The opening parenthesis was taken for a field list, so its closing partner is
                // consumed here and the scope begun for it is dropped from the tree.
                if (paren) {
                    if (!lex_Match(')', 0)) {
                        err_Report(7);
                        parser_SkipUntil(')', true, 0, false);
                    }
                    ast_TypeIniDropLast(ctx.tree);
                }
                bool isCtor = false;
                AST_NODE* built = ast_BuildCtorFromValue(ctx.sym, last, -1, &isCtor);
                if (!built) return false;
                if (isCtor) {
                    ast_TypeIniAddCtorCall(ctx.tree, ctx.sym, built, ctx.dtype, ctx.subtype);
                    return true;
                }
                return addElement(ctx, built, true);
            }
            // Once a field has been filled, the list can no longer be read as a single record
            // value, so a value that does not fit is an error.
            ast_DeleteTree(last);
            err_Report(24);
            ctx = saved;
            return false;
        }
        first = false;
        covered = field->ofs + sym_ElementsLength(field);
        bool isBitfield = field->var.bitwidth > 0;
        SYMBOL* next = sym_UdtNextFieldNoOverlap(field);
        if (!isBitfield) {
            // Skips fields that begin inside what has just been written. With baseOfs 16 and the
            // tree at 24, filled is 8: a field at 4 is passed over and one at 8 is taken.
            // Bitfields are exempt because several of them can share an offset.
            int64_t filled = ctx.tree->tini.ofs - baseOfs;
            while (next && next->ofs < filled && next->var.bitwidth <= 0) next = sym_UdtNextFieldNoOverlap(next);
        }
        // A flat list leaves the comma after its last field unread, as it separates the next value
        // of the enclosing list.
        if (!paren && !next) break;
        if (!lex_Match(',', 0)) break;
        field = next;
    }
    if (paren) {
        if (!lex_Match(')', 0)) {
            err_Report(7);
            parser_SkipUntil(')', true, 0, false);
        }
        ast_TypeIniScopeEnd(ctx.tree, listSym);
    }
    ctx = saved;
    // Pads the tail up to the full length: a record of 12 bytes covered up to 8 gets 4 more. The
    // offset then stands where a following array element begins.
    if (udt->length > covered) ast_TypeIniAddPad(ctx.tree, udt->length - covered);
    ctx.tree->tini.ofs = baseOfs + udt->length;
    return true;
}

// Elements left out of a level: constructed or zero-padded.
void fillMissing(INIT_CTX& ctx, int64_t missing) {
    // A missing entry of an outer dimension stands for a whole sub-array. In a 3 by 4 array with
    // one row given, 2 rows are missing, so total is 2 * 4 = 8 elements.
    int64_t total = missing * sym_ElementsFromDim(ctx.sym, ctx.dim + 1);
    if (total <= 0) return;
    if (ctx.options & INIT_OPT_HASCTOR) {
        // Elements left out have no arguments, so the record needs a default constructor that is
        // accessible here.
        SYMBOL* defctor = sym_UdtGetDefCtor(ctx.subtype);
        if (!defctor)
            err_Report(183);
        else if (!sym_CheckAccess(defctor))
            err_Report(204);
        ast_TypeIniAddCtorList(ctx.tree, ctx.sym, total, ctx.dtype, ctx.subtype);
        return;
    }
    int64_t bytes = total * elementSize(ctx);
    ast_TypeIniAddPad(ctx.tree, bytes);
    ctx.tree->tini.ofs += bytes;
}

// Handles one dimension per call and recurses until the last one, where the values stand. A symbol
// without dimensions passes through once with dim at -1 and count 1. Each return leaves ctx.dim as
// it was on entry.
bool initArray(INIT_CTX& ctx, bool quiet) {
    int64_t dims = symDims(ctx.sym);
    bool braced = false;
    bool assumed = false;
    if (lex_CurrentToken(0) == '{') {
        lex_SkipToken(0);
        ++ctx.dim;
        // A brace deeper than the declared dimensions: error 67 for an array, 63 for a symbol that
        // has none.
        if (ctx.dim >= dims) {
            err_Report(dims > 0 ? 67 : 63);
            parser_SkipUntil('}', true, 0, false);
            --ctx.dim;
            return false;
        }
        braced = true;
    } else if (ctx.dim < dims - 1) {
        // The brace of a dimension is missing. The level is entered all the same, so its values
        // are still counted against the right bounds.
        err_Report(64);
        ++ctx.dim;
        assumed = true;
    }
    if (braced) ast_TypeIniScopeBegin(ctx.tree, ctx.sym, true);

    bool unknown = false;
    int64_t count = 1;
    if (ctx.dim >= 0) {
        const SYM_DIMENSION& d = ctx.sym->var.dimtb[ctx.dim];
        if (d.upper == SYM_DIM_ELLIPSIS)
            unknown = true;
        else
            count = d.upper - d.lower + 1;
    }

    int64_t done = 0;
    for (;;) {
        bool ok;
        if (ctx.dim < dims - 1) {
            ok = initArray(ctx, false);
        } else if (isRecord(ctx.dtype)) {
            int64_t savedOpts = ctx.options;
            if (braced || assumed) ctx.options &= ~int64_t(INIT_OPT_EXACT);
            ok = initUdt(ctx);
            // Puts back only the EXACT bit, which was cleared for elements of an array level.
            ctx.options = (ctx.options & ~int64_t(INIT_OPT_EXACT)) | (savedOpts & INIT_OPT_EXACT);
        } else {
            ok = initExpr(ctx, quiet);
        }
        if (!ok) {
            if (braced || assumed) --ctx.dim;
            return false;
        }
        ++done;
        // Tested before the comma is matched, so a full level leaves it unread. For a scalar field
        // it then leads to the next field. In {1, 2, 3} for two elements it stands where "}" is
        // expected, which gives error 65.
        if (!unknown && done >= count) break;
        if (!lex_Match(',', 0)) break;
    }

    if (unknown) {
        SYMBOL* sym = ctx.sym;
        // The bound has to be set before the descriptor is made and the size is checked, as both
        // depend on it.
        sym_SetArrayUbound(sym, ctx.dim, done);
        sym_MakeArrayDesc(sym);
        bool onStack = !(sym->attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC));
        if (!sym_CheckArraySize(sym->var.dims, sym->var.dimtb, sym->length, onStack)) {
            err_Report(50);
            sym_SetArrayUbound(sym, ctx.dim, 1);
        }
    } else if (done < count) {
        fillMissing(ctx, count - done);
    }

    if (braced) {
        // Closed after fillMissing, so that the padding or constructor calls belong to this brace
        // level.
        ast_TypeIniScopeEnd(ctx.tree, ctx.sym);
        if (!lex_Match('}', 0)) {
            err_Report(65);
            parser_SkipUntil('}', true, 0, false);
        }
    }
    if (braced || assumed) --ctx.dim;
    return true;
}

}  // namespace

// Entry point. Returns the finished tree, or null after a failure. Dynamic arrays, COMMON
// variables and parameters passed by descriptor are refused with error 75 before anything is
// parsed.
AST_NODE* parser_VarInitializer(SYMBOL* sym, int64_t options, DTYPE dtype, SYMBOL* subtype) {
    bool byDesc = (sym->cls == SYMBOL_CLASS_PARAM && sym->param.mode == SYM_PARAM_MODE_BYDESC) ||
                  (sym->attrib & SYM_ATTR_PARAMBYDESC);
    if ((sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_COMMON)) || byDesc) {
        err_Report(75);
        return nullptr;
    }
    // DTYPE_INVALID asks for the symbol's own type; otherwise the caller's type and subtype are
    // used.
    if (dtype == DTYPE_INVALID) {
        dtype = sym->dtype;
        subtype = sym->subtype;
    }
    INIT_CTX ctx{};
    ctx.sym = sym;
    ctx.dim = -1;
    ctx.options = options;
    setType(ctx, dtype, subtype);
    bool isLocal = (sym->attrib & SYM_ATTR_LOCAL) && !(sym->attrib & (SYM_ATTR_STATIC | SYM_ATTR_SHARED));
    int64_t ofs = sym->cls == SYMBOL_CLASS_FIELD ? sym->ofs : 0;
    ctx.tree = ast_TypeIniBegin(dtype, subtype, isLocal, ofs);
    // ctx lives on the stack, so it must be unlinked again before this function returns.
    ctx.prev = initTop;
    initTop = &ctx;

    bool ok;
    if (sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD)
        ok = initArray(ctx, false);
    else if (isRecord(dtype))
        ok = initUdt(ctx);
    else
        ok = initExpr(ctx, false);

    initTop = ctx.prev;
    // The tree is ended on failure too, and only then deleted.
    AST_NODE* tree = ast_TypeIniEnd(ctx.tree, (options & INIT_OPT_TOPLEVEL) != 0);
    if (ok) return tree;
    ast_TypeIniDelete(tree);
    return nullptr;
}

// Tells whether a record that has constructors can still be filled field by field. False also
// means that it has none, so constructedByCtor tests sym_TypeHasCtor as well.
bool parser_UdtInitByFields(DTYPE dtype, const SYMBOL* subtype) {
    if (dtype_Type(dtype) != DTYPE_BASE_UDT || !subtype || !sym_TypeHasCtor(dtype, subtype)) return false;
    // Filling the fields alone would leave the vtable pointer unset, and the next test does the
    // same for field initialisers, which would not run.
    if (subtype->state & SYM_STATE_HASVPTR) return false;
    if (subtype->udt.udtflags & SYM_UDTFLAGS_HASFIELDINIT) return false;
    SYMBOL* udt = const_cast<SYMBOL*>(subtype);
    for (SYMBOL* ctor = sym_UdtGetCtor(udt); ctor; ctor = ctor->proc.nextovl)
        if (!(ctor->attrib & SYM_ATTR_RTLIBMANGLE)) return false;
    // One field that is dynamic, or whose own record needs its constructor, rules out the whole
    // record. The check descends through nested records.
    for (SYMBOL* f = sym_UdtFirstField(udt); f; f = sym_UdtNextField(f)) {
        if (f->attrib & SYM_ATTR_DYNAMIC) return false;
        if (sym_TypeHasCtor(f->dtype, f->subtype) && !parser_UdtInitByFields(f->dtype, f->subtype)) return false;
    }
    return true;
}
