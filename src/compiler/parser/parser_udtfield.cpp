// The members of a TYPE or UNION body that declare storage or names: fields
// with their dimensions, bitfield widths and initialisers, dynamic-array
// fields, static member variables, and constants and enums inside a type.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "parser/parser_udt.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

void reportNamed(int64_t number, const std::string& name) { err_ReportEx(number, name.c_str(), 0, ERR_FLAG_COMMA); }

void skipStatement() { parser_SkipUntil(-1, false, 0, false); }

bool isAnon(const SYMBOL* udt) { return (udt->udt.udtflags & SYM_UDTFLAGS_ANON) != 0; }

// A field's type as written.
struct FIELD_TYPE {
    DTYPE dtype = DTYPE_BASE_INTEGER;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;
    bool fixedLen = false;
};

// What the dimensions and width of one field gave.
struct FIELD_DIMS {
    // May hold SYM_ATTR_DYNAMIC before the dimensions are parsed, put there by REDIM; fieldDims
    // can add it but does not clear it itself.
    int64_t attrib = 0;
    int64_t bits = 0;
    // 0 for a field without dimensions, and -1 when REDIM came without a list. Code that walks the
    // bounds must therefore test for a count above 0.
    int64_t dims = 0;
    SYM_DIMENSION bounds[PARSER_MAX_DIMS]{};
    AST_NODE* boundsTree = nullptr;   // dynamic field with bounds: the bounds as INTEGER elements
};

std::string fieldName(SYMBOL* udt) {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    int64_t cls = tok->cls;
    // Keywords are accepted as field names, since a field is reached through its owner and not by
    // the bare word. For anything else the token is not consumed and a generated name stands in,
    // so the field is still added.
    if (cls != TOKEN_CLASS_IDENTIFIER && cls != TOKEN_CLASS_KEYWORD && cls != TOKEN_CLASS_QUIRKWORD) {
        err_Report(14);
        return sym_NewLabelName();
    }
    std::string name = tok->text;
    if (tok->suffix) err_Report(17);
    if (tok->detail > 0) err_Report(90);
    // A keyword as a field name conflicts with a type that has a scope of its own. If the scope is
    // already open this is reported at once; otherwise the named type is marked, and
    // parser_TypeDecl reports it if a later member opens the scope.
    if (cls == TOKEN_CLASS_KEYWORD) {
        if (udt->state & SYM_STATE_UDTOPEN)
            err_Report(238);
        else
            sym_UdtNamedParent(udt)->udt.udtflags |= SYM_UDTFLAGS_KWFIELD;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    return name;
}

void fieldType(FIELD_TYPE& t) {
    parser_SymbolType(t.dtype, t.subtype, t.length, false, false, &t.fixedLen);
    // The length of a type still being defined is not known, so such a field is reported and
    // becomes an INTEGER, with subtype and length reset to match. The layout can then go on with a
    // complete type.
    if (sym_IsUdtBeingDefined(t.dtype, t.subtype)) {
        err_Report(24);
        t.dtype = DTYPE_BASE_INTEGER;
        t.subtype = nullptr;
        t.length = sym_TypeLength(t.dtype, nullptr);
        t.fixedLen = false;
    }
    parser_CheckAbstractUdt(t.dtype, t.subtype);
}

// Reads the optional index list and the optional bitfield width that follow a field's name. The
// results are gathered in d, because the field itself can be created only once its type is known,
// and in the "name AS type" form that comes later.
void fieldDims(bool isRedim, FIELD_DIMS& d) {
    if (lex_Match('(', 0)) {
        PARSER_DIMEXPR list[PARSER_MAX_DIMS]{};
        bool hasBounds = false;
        parser_ArrayDims(d.dims, hasBounds, list);
        if (hasBounds) {
            parser_ArrayNoEllipsis(d.dims, list, 77);
            parser_ArrayDimsResolve(d.attrib, d.dims, list, d.bounds);
            if (d.attrib & SYM_ATTR_DYNAMIC) {
                // A dynamic field's bounds are kept as a flat INTEGER list, lower before upper for
                // each dimension: (1 TO 3, 0 TO 4) becomes 1, 3, 0, 4. fieldInit later stores the
                // list as the field's initialiser.
                d.boundsTree = ast_TypeIniBegin(DTYPE_BASE_INTEGER, nullptr, true, 0);
                for (int64_t i = 0; i < d.dims; ++i) {
                    ast_TypeIniAddAssign(d.boundsTree, list[i].lower, nullptr, DTYPE_BASE_INTEGER, nullptr, true);
                    ast_TypeIniAddAssign(d.boundsTree, list[i].upper, nullptr, DTYPE_BASE_INTEGER, nullptr, true);
                    // The two expressions now belong to the bounds tree. The entry is emptied so
                    // that parser_ArrayDimsFree below does not free them a second time.
                    list[i] = PARSER_DIMEXPR{nullptr, nullptr};
                }
                d.boundsTree = ast_TypeIniEnd(d.boundsTree, true);
            }
        } else {
            // An empty list has no bounds to resolve and simply makes the field dynamic;
            // boundsTree stays null.
            d.attrib |= SYM_ATTR_DYNAMIC;
        }
        parser_ArrayDimsFree(d.dims, list);
        if (!lex_Match(')', 0)) err_Report(7);
    } else if (isRedim) {
        err_Report(63);
        d.dims = -1;
    }
    // The separator starts a width only when a number follows, as in "a : 3 AS INTEGER". Otherwise
    // it is left for the caller, as it may divide two statements.
    if (lex_CurrentToken(0) == TOKEN_STMTSEP && lex_LookAheadClass(1, 0) == TOKEN_CLASS_NUMBER) {
        lex_SkipToken(0);
        int64_t bits = parser_TextToInt(lex_CurrentText().c_str(), true);
        lex_SkipToken(0);
        // A width must be at least 1 and cannot go with dimensions. After the report bits is 0,
        // which makes it an ordinary field.
        if (d.dims != 0 || bits < 1) {
            err_Report(17);
            bits = 0;
        }
        d.bits = bits;
    }
}

// Takes over the tree: it is either stored in the field or deleted. A stored tree outlives the
// statement being parsed, so one that uses a procedure's locals is reported and dropped.
void setFieldInit(SYMBOL* field, AST_NODE* tree) {
    if (!tree) return;
    if (ast_TreeUsesLocal(tree, SYM_ATTR_TEMPVAR | SYM_ATTR_DESCRIPTOR)) {
        err_Report(272);
        ast_TypeIniDelete(tree);
        return;
    }
    ast_UncountBitfields(tree);
    field->var.init = tree;
}

void fieldInit(SYMBOL* udt, SYMBOL* field, AST_NODE* boundsTree) {
    SYMBOL* named = sym_UdtNamedParent(udt);
    if (parser_IsAssignToken(lex_CurrentToken(0))) {
        // An explicit initialiser takes the place of the bounds list. The list is deleted first
        // because every path in this branch returns without looking at it again.
        ast_TypeIniDelete(boundsTree);
        if (!(coreEnv.dialectFeatures & DIALECT_FEAT_INITIALIZER)) {
            err_ReportNotInDialect(DIALECT_FEAT_INITIALIZER, 146, nullptr);
            parser_SkipUntil(TOKEN_EOL, false, 0, false);
            return;
        }
        // Members of a union share their storage and an anonymous block is only part of its
        // parent, so neither may give a field an initial value.
        if ((udt->udt.udtflags & SYM_UDTFLAGS_UNION) || isAnon(udt)) {
            err_Report(163);
            parser_SkipUntil(TOKEN_EOL, false, 0, false);
            return;
        }
        lex_SkipToken(0);
        named->udt.udtflags |= SYM_UDTFLAGS_HASFIELDINIT;
        // "= ANY" asks for no initial value and is kept as a state bit instead of a tree. It is
        // refused for a STRING field.
        if (lex_CurrentToken(0) == TOKEN_ANY) {
            if (dtype_Type(field->dtype) == DTYPE_BASE_STRING)
                err_Report(24);
            else
                field->state |= SYM_STATE_ANYINIT;
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            return;
        }
        // The type's scope is opened before the expression is parsed, so that its names are looked
        // up with the type's members in reach. For this the flag and scope go to the named type.
        parser_UdtOpenScope(named);
        setFieldInit(field, parser_VarInitializer(field, INIT_OPT_TOPLEVEL, field->dtype, field->subtype));
        return;
    }
    if (dtype_Type(field->dtype) == DTYPE_BASE_UDT && sym_IsUdtClass(field->subtype)) {
        SYMBOL* type = field->subtype;
        // Without an initialiser the field has to be built by its type's default constructor. A
        // type that has constructors but no default one is reported, as is a default one that
        // cannot be accessed from here. A type with no constructor at all passes.
        if (sym_UdtGetCtor(type)) {
            SYMBOL* defctor = sym_UdtGetDefCtor(type);
            if (!defctor)
                err_Report(183);
            else if (!sym_CheckAccess(defctor))
                err_Report(204);
        }
        SYMBOL* dtor = sym_UdtGetDtor(type);
        if (dtor && !sym_CheckAccess(dtor)) err_Report(206);
    }
    if (boundsTree) {
        named->udt.udtflags |= SYM_UDTFLAGS_HASFIELDINIT;
        parser_UdtOpenScope(named);
        setFieldInit(field, boundsTree);
    }
}

// Owns d.boundsTree from here on: it is deleted when the field cannot be added and handed to
// fieldInit otherwise. Corrections to dtype, subtype and length are made on local copies, because
// parser_UdtFieldListAs passes the same t for every name in its list.
void addField(SYMBOL* udt, const std::string& name, FIELD_DIMS& d, const FIELD_TYPE& t, int64_t access) {
    int64_t dims = d.dims;
    SYM_DIMENSION* bounds = d.bounds;
    bool dynamic = (d.attrib & SYM_ATTR_DYNAMIC) != 0;
    // A fixed array whose total size is not acceptable is reported and cut down to a single
    // element, 0 TO 0. Dynamic arrays are not checked, as their bounds do not go into the layout.
    if (dims > 0 && !dynamic && !sym_CheckArraySize(dims, bounds, t.length, false)) {
        err_Report(50);
        dims = 1;
        bounds[0] = SYM_DIMENSION{0, 0};
    }
    int64_t bits = d.bits;
    if (bits > 0 && !sym_CheckBitfield(udt, t.dtype, t.length, bits)) {
        err_Report(78);
        bits = 0;
    }
    DTYPE dtype = t.dtype;
    SYMBOL* subtype = t.subtype;
    int64_t length = t.fixedLen ? t.length : 0;
    // A type cannot contain itself by value, as its size would have no end. The comparison uses
    // the named parent, so a field inside an anonymous block is caught as well.
    if (dtype_Type(dtype) == DTYPE_BASE_UDT && subtype == sym_UdtNamedParent(udt)) {
        err_Report(88);
        dtype = DTYPE_BASE_INTEGER;
        subtype = nullptr;
        length = 0;
    }
    SYMBOL* field = sym_AddField(udt, name.c_str(), dims, dynamic ? nullptr : bounds, dtype, subtype, length, bits,
                                 d.attrib | access);
    if (!field) {
        reportNamed(4, name);
        ast_TypeIniDelete(d.boundsTree);
        return;
    }
    if (t.fixedLen) field->state |= SYM_STATE_FIXEDLEN;
    if (dynamic) parser_CheckConstDynArray(dtype);
    fieldInit(udt, field, d.boundsTree);
}

}  // namespace

void parser_UdtField(SYMBOL* udt, int64_t access) {
    std::string name = fieldName(udt);
    FIELD_DIMS d;
    fieldDims(false, d);
    // A missing AS is reported, but the type is read anyway, so one error does not lose the field.
    if (!lex_Match(TOKEN_AS, LEX_FLAG_SUFFIXWARN)) err_Report(17);
    FIELD_TYPE t;
    fieldType(t);
    addField(udt, name, d, t, access);
}

void parser_UdtFieldListAs(SYMBOL* udt, int64_t access) {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    FIELD_TYPE t;
    fieldType(t);
    // The type is read once, while dimensions and width start anew for each name. In "AS INTEGER
    // a, b(3), c : 2" only b is an array and only c a bitfield.
    do {
        std::string name = fieldName(udt);
        FIELD_DIMS d;
        fieldDims(false, d);
        addField(udt, name, d, t, access);
    } while (lex_Match(',', 0));
}

void parser_UdtDimField(SYMBOL* udt, int64_t access, bool isRedim) {
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (lex_CurrentToken(0) == TOKEN_AS) {
        parser_UdtFieldListAs(udt, access);
        return;
    }
    std::string name = fieldName(udt);
    FIELD_DIMS d;
    // Set before the list is read, so that fieldDims keeps even constant bounds as a tree for a
    // dynamic array.
    if (isRedim) d.attrib |= SYM_ATTR_DYNAMIC;
    fieldDims(isRedim, d);
    if (!lex_Match(TOKEN_AS, LEX_FLAG_SUFFIXWARN)) err_Report(17);
    FIELD_TYPE t;
    fieldType(t);
    addField(udt, name, d, t, access);
}

void parser_UdtStaticMember(SYMBOL* udt, int64_t access) {
    // A static member lives in the type's own scope, which an anonymous block does not have.
    if (isAnon(udt)) {
        err_Report(156);
        skipStatement();
        return;
    }
    parser_UdtOpenScope(udt);
    udt->udt.udtflags |= SYM_UDTFLAGS_STATICMEMBERS;
    // The variable is declared like a shared, static EXTERN one, after the scope is opened so that
    // it is entered among the type's members and not in the surrounding namespace.
    parser_VarDecl(access | SYM_ATTR_EXTERN | SYM_ATTR_SHARED | SYM_ATTR_STATIC, false, TOKEN_EXTERN, false);
}

void parser_UdtConstOrEnum(SYMBOL* udt, int64_t access) {
    if (isAnon(udt)) {
        err_Report(155);
        skipStatement();
        return;
    }
    // Opened first, so that the constants and enums are entered in the type's scope and are named
    // through it. The keyword is still current for the parser called next.
    parser_UdtOpenScope(udt);
    if (lex_CurrentToken(0) == TOKEN_CONST)
        parser_ConstDecl(access);
    else
        parser_EnumDecl(access);
}
