// Variable declarations: DIM, REDIM [PRESERVE], STATIC, COMMON, EXTERN
// [IMPORT], SHARED and VAR, the BYREF marker of references, array
// dimensions with constant or run-time bounds, and the rules by which a
// declaration defines an EXTERN variable, re-dimensions a COMMON or dynamic
// array or repeats an EXTERN declaration.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

bool hasFeature(int64_t bit) { return (coreEnv.dialectFeatures & bit) != 0; }
bool isQb() { return core_GetOption(CORE_OPT_LANG) == DIALECT_QB; }
bool atMainProc() { return coreEnv.currentProc == coreEnv.mainProc; }

void skipStatement() { parser_SkipUntil(-1, false, 0, false); }

void reportNamed(int64_t number, const std::string& name) { err_ReportEx(number, name.c_str(), 0, ERR_FLAG_COMMA); }

// The namespace a variable was declared in.
SYMBOL* ownerOf(const SYMBOL* sym) { return sym && sym->symtb ? sym->symtb->owner : nullptr; }

// The variable or field a whole-array reference names, or null.
SYMBOL* arrayRefSymbol(AST_NODE* tree) {
    // The walk starts below the whole-array node and follows left children until a node carries a
    // variable or field symbol. Any other root gives null, so an indexed element is not taken for
    // the array.
    AST_NODE* node = ast_SkipConvs(tree);
    if (ast_NodeClass(node) != AST_CLASS_NIDXARRAY) return nullptr;
    node = ast_NodeLeft(node);
    while (node) {
        SYMBOL* sym = ast_NodeSymbol(node);
        int64_t cls = ast_NodeClass(node);
        if (cls == AST_CLASS_VAR || cls == AST_CLASS_FIELD || cls == AST_CLASS_DEREF) {
            if (sym && (sym->cls == SYMBOL_CLASS_VAR || sym->cls == SYMBOL_CLASS_FIELD)) return sym;
            if (cls == AST_CLASS_VAR) return nullptr;
        }
        // A field node is accepted here even if its symbol is of another class, so the walk does
        // not go on to the object that holds the field.
        if (cls == AST_CLASS_FIELD && sym) return sym;
        node = ast_NodeLeft(node);
    }
    return nullptr;
}

// The test used for whatever REDIM may resize; a null symbol gives false, so callers need not
// check first.
bool isDynOrDesc(const SYMBOL* sym) {
    return sym && (sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_PARAMBYDESC)) != 0;
}

// A REDIM target given as an expression: a whole dynamic (or by-descriptor) array.
AST_NODE* redimTargetExpr(SYMBOL*& target) {
    // With this flag set, the "(" of the bounds is left unread for oneVar. Only this one bit is
    // saved and put back, so other flags changed during the expression parse are kept.
    int64_t saved = parserCtx.exprFlags & PARSER_EXPR_NOINDEXPAREN;
    parserCtx.exprFlags |= PARSER_EXPR_NOINDEXPAREN;
    AST_NODE* tree = parser_ExpressionBareArrays(-1);
    parserCtx.exprFlags = (parserCtx.exprFlags & ~int64_t(PARSER_EXPR_NOINDEXPAREN)) | saved;
    target = tree ? arrayRefSymbol(tree) : nullptr;
    // On failure the tree is deleted here and target is null, so the caller has nothing to free
    // and need only test target.
    if (!tree || !target || !isDynOrDesc(target)) {
        err_Report(54);
        ast_DeleteTree(tree);
        target = nullptr;
        return nullptr;
    }
    return tree;
}

// Whether the current token may name a new variable; errors per token class.
bool varNameOk(bool qualified) {
    LEX_TOKEN* tok = lex_CurrentTokenRecord();
    switch (tok->cls) {
        case TOKEN_CLASS_IDENTIFIER:
            // The error does not refuse the name: the identifier is still accepted and declared.
            if (hasFeature(DIALECT_FEAT_PERIODS) && tok->detail > 0 && symCtx.currNs != sym_GlobalNamespace())
                err_Report(90);
            return true;
        case TOKEN_CLASS_KEYWORD:
        case TOKEN_CLASS_OPERATOR:
            // The same rule as in the dispatcher: in qb a keyword with a type suffix is an
            // ordinary name.
            if (isQb() && tok->dtype != DTYPE_INVALID) return true;
            err_Report(4);
            return false;
        case TOKEN_CLASS_QUIRKWORD:
            if (isQb() || (qualified && coreEnv.scopeDepth == 0)) return true;
            err_Report(4);
            return false;
        default: err_Report(14); return false;
    }
}

// One variable of a list as it was written.
struct VARDECL {
    std::string name;
    std::string alias;
    DTYPE dtype = DTYPE_INVALID;
    SYMBOL* subtype = nullptr;
    int64_t length = 0;
    DTYPE suffix = DTYPE_INVALID;
    int64_t attrib = 0;
    int64_t dims = 0;               // 0 scalar, -1 unknown
    bool hasBounds = false;
    // The parsed bound expressions, owned by this record until redimCall moves them out or
    // parser_ArrayDimsFree releases them.
    PARSER_DIMEXPR list[PARSER_MAX_DIMS]{};
    // The resolved bounds, filled by parser_ArrayDimsResolve or copied from an EXTERN declaration;
    // they describe fixed arrays only.
    SYM_DIMENSION bounds[PARSER_MAX_DIMS]{};
    // False when neither AS nor a suffix gave a type; findExisting then searches by name, and the
    // type comes from the symbol found or from a default.
    bool typeKnown = true;
    bool defTypeGiven = false;      // the type came from the DEFxxx rule
    SYMBOL* ns = nullptr;           // the namespace qualifier
    SYM_CHAIN* chain = nullptr;
    AST_NODE* targetExpr = nullptr; // REDIM of an expression
};

SYMBOL* findFirst(SYM_CHAIN* chain, int64_t cls) { return chain ? sym_ChainFindByClass(chain, cls) : nullptr; }

// The existing symbol a declaration refers to.
SYMBOL* findExisting(VARDECL& v, bool redimTarget) {
    // The search depends on how the type was given: by default type or by name alone if unknown,
    // by suffix type if there is one, else by class and declared type. The second half then
    // decides whether the namespace lets this declaration refer to the symbol found.
    SYMBOL* found = nullptr;
    SYM_CHAIN* chain = v.chain;
    if (chain) {
        if (!v.typeKnown) {
            if (hasFeature(DIALECT_FEAT_DEFTYPE)) {
                found = sym_ChainFindVarBySuffix(chain, sym_DefTypeOfName(v.name.c_str()));
            } else {
                found = findFirst(chain, SYMBOL_CLASS_VAR);
                if (!found) found = findFirst(chain, SYMBOL_CLASS_FIELD);
            }
        } else if (v.suffix != DTYPE_INVALID) {
            found = sym_ChainFindVarByType(chain, v.suffix);
        } else {
            found = sym_ChainFindByClassAndType(chain, SYMBOL_CLASS_VAR, v.dtype);
            if (!found) found = sym_ChainFindByClassAndType(chain, SYMBOL_CLASS_FIELD, v.dtype);
        }
    }
    if (!v.ns || v.ns == sym_GlobalNamespace()) {
        // An unqualified declaration does not touch a non-local variable of another namespace;
        // dropping the match lets a new variable be made in the current one. A REDIM target keeps
        // the match, as it means an array that is already visible.
        if (found && !redimTarget && !(found->attrib & SYM_ATTR_LOCAL) && found->cls == SYMBOL_CLASS_VAR &&
            ownerOf(found) != symCtx.currNs)
            found = nullptr;
        return found;
    }
    // A qualified name cannot create a variable: outside REDIM it must find an EXTERN declared in
    // exactly that namespace. REDIM gets null without an error at this point.
    if (!found) {
        if (!redimTarget) err_Report(131);
        return nullptr;
    }
    if (!redimTarget && (ownerOf(found) != v.ns || !(found->attrib & SYM_ATTR_EXTERN))) {
        err_Report(158);
        return nullptr;
    }
    return found;
}

// The EXTERN declaration and the one that defines or repeats it agree.
bool externMatches(SYMBOL* ext, const VARDECL& v) {
    // False tells declareVar to take over the EXTERN's type and dimensions through externAdopt.
    // Each mismatch is reported here, so the caller adds no message of its own.
    bool extRef = (ext->attrib & SYM_ATTR_REF) != 0, vRef = (v.attrib & SYM_ATTR_REF) != 0;
    if (ext->dtype != v.dtype || ext->subtype != v.subtype || extRef != vRef) {
        reportNamed(20, v.name);
        return false;
    }
    int64_t base = dtype_Type(v.dtype);
    // Two of these strings can share a type and still differ in size, so the length is compared
    // separately.
    if ((base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_WSTRING || base == DTYPE_BASE_FIXSTRING) &&
        ext->length != v.length) {
        reportNamed(20, v.name);
        return false;
    }
    if ((ext->attrib & SYM_ATTR_DYNAMIC) != (v.attrib & SYM_ATTR_DYNAMIC)) {
        reportNamed(54, v.name);
        return false;
    }
    int64_t edims = ext->var.dims, vdims = v.dims;
    // A count of -1 means the dimensions are not yet known, so only scalar against array can be
    // told apart. An EXTERN with -1 matches a definition with 2 dimensions, but not one with 0.
    if (edims != -1 && vdims != -1) {
        if (edims != vdims) {
            reportNamed(36, v.name);
            return false;
        }
        if (!(v.attrib & SYM_ATTR_DYNAMIC) && v.hasBounds && ext->var.dimtb) {
            for (int64_t i = 0; i < vdims; ++i) {
                const SYM_DIMENSION& e = ext->var.dimtb[i];
                const SYM_DIMENSION& d = v.bounds[i];
                // An ellipsis as upper bound agrees with any upper bound of the EXTERN. With 0 to
                // 9 declared and 0 to 4 given, 9 differs from 4 and is reported; the loop stops at
                // the first such dimension and the result is still true.
                if (e.lower != d.lower || (d.upper != SYM_DIM_ELLIPSIS && e.upper != d.upper)) {
                    reportNamed(37, v.name);
                    break;
                }
            }
        }
    } else if ((edims == 0) != (vdims == 0)) {
        reportNamed(36, v.name);
        return false;
    }
    return true;
}

// On a mismatch the EXTERN declaration's type and dimensions hold.
void externAdopt(SYMBOL* ext, VARDECL& v) {
    // Copying the whole type and shape keeps the record in step with the symbol, which is the one
    // that gets used. A dynamic EXTERN has no fixed bounds to copy, so hasBounds is cleared
    // instead.
    v.dtype = ext->dtype;
    v.subtype = ext->subtype;
    v.length = ext->length;
    v.dims = ext->var.dims;
    if (ext->attrib & SYM_ATTR_DYNAMIC) {
        v.hasBounds = false;
    } else if (ext->var.dimtb) {
        for (int64_t i = 0; i < v.dims && i < PARSER_MAX_DIMS; ++i) v.bounds[i] = ext->var.dimtb[i];
        v.hasBounds = v.dims > 0;
    }
}

// The definition of an EXTERN variable by a later declaration.
void defineExtern(SYMBOL* sym) {
    // The symbol is changed in place, so references made through the EXTERN declaration now mean
    // the defined variable. It becomes shared and public whatever the defining statement said.
    sym->attrib = (sym->attrib & ~SYM_ATTR(SYM_ATTR_EXTERN)) | SYM_ATTR_SHARED | SYM_ATTR_PUBLIC;
    SYMBOL* desc = sym->var.dims != 0 ? sym->var.descvar : nullptr;
    if (!desc) return;
    desc->attrib = (desc->attrib & ~SYM_ATTR(SYM_ATTR_EXTERN)) | SYM_ATTR_SHARED;
    // The descriptor is public only for a dynamic array; for a fixed one it loses the flag even
    // though the array itself is public.
    if (sym->attrib & SYM_ATTR_DYNAMIC)
        desc->attrib |= SYM_ATTR_PUBLIC;
    else
        desc->attrib &= ~SYM_ATTR(SYM_ATTR_PUBLIC);
    // The old initialiser is deleted before the pointer is overwritten, then rebuilt from the
    // array symbol with its new attributes.
    if (desc->var.init) ast_TypeIniDelete(desc->var.init);
    desc->var.init = ast_BuildArrayDescIni(desc, sym, nullptr);
}

// Declares the variable, or reuses the existing symbol the rules allow.
SYMBOL* declareVar(VARDECL& v, SYMBOL* existing, int64_t keyword) {
    // Reuse is tried from the most specific rule down: defining an EXTERN, repeating an EXTERN,
    // then re-dimensioning a COMMON or dynamic array. Whatever falls through is added as a new
    // variable, and a clash shows as a null from sym_AddVariable.
    if (existing && existing->cls == SYMBOL_CLASS_VAR) {
        bool reuse = false;
        if (coreEnv.scopeDepth == 0 && (existing->attrib & SYM_ATTR_EXTERN) && !(v.attrib & SYM_ATTR_EXTERN)) {
            if (!externMatches(existing, v)) externAdopt(existing, v);
            defineExtern(existing);
            return existing;
        }
        // A repeated EXTERN only has to agree. Differences are reported, but the first declaration
        // stays as it was.
        if ((existing->attrib & SYM_ATTR_EXTERN) && (v.attrib & SYM_ATTR_EXTERN)) {
            externMatches(existing, v);
            return existing;
        }
        if (((existing->attrib & SYM_ATTR_COMMON) || keyword == TOKEN_REDIM) && (v.attrib & SYM_ATTR_DYNAMIC) &&
            v.hasBounds && isDynOrDesc(existing))
            reuse = true;
        if (reuse) {
            // The first sized declaration fixes an open count: after COMMON a() the count is -1,
            // and REDIM a(1 TO 5) sets it to 1. From then on a different number of dimensions goes
            // to the check instead.
            if ((existing->attrib & SYM_ATTR_DYNAMIC) && existing->var.dims == -1)
                existing->var.dims = v.dims;
            else
                sym_CheckArrayDimCount(existing, v.dims);
            return existing;
        }
    } else if (existing && keyword == TOKEN_REDIM && existing->cls == SYMBOL_CLASS_FIELD && isDynOrDesc(existing)) {
        return existing;
    }

    if (v.ns && v.ns != symCtx.currNs) reportNamed(4, v.name);
    int64_t attrib = v.attrib;
    // Marks that the type came from a suffix or a DEFxxx rule and not from AS.
    if (v.defTypeGiven || v.suffix != DTYPE_INVALID) attrib |= SYM_ATTR_SUFFIXED;
    int64_t options = hasFeature(DIALECT_FEAT_SCOPE) ? int64_t(0) : int64_t(SYM_NEWOPT_PROCSCOPE);
    // Bounds are handed over for fixed arrays only. A dynamic array gets its bounds at run time
    // from the call built by redimCall, so null is passed for it.
    const SYM_DIMENSION* bounds = (v.dims > 0 && v.hasBounds && !(attrib & SYM_ATTR_DYNAMIC)) ? v.bounds : nullptr;
    SYMBOL* sym = sym_AddVariable(v.name.c_str(), v.alias.empty() ? nullptr : v.alias.c_str(), v.dtype, v.subtype,
                                  v.length, v.dims, bounds, attrib, options);
    // A null result is passed on to the caller, which must still consume or free the initialiser.
    if (!sym) {
        reportNamed(4, v.name);
        return nullptr;
    }
    if ((attrib & (SYM_ATTR_SHARED | SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC)) &&
        ownerOf(sym) == sym_GlobalNamespace() && sym->name && parser_IsReservedGlobalName(v.name.c_str()))
        err_ReportWarningEx(47, v.name.c_str(), lex_LineNum(), ERR_FLAG_COMMA);
    return sym;
}

// The dimensions between "(" and ")" after a name.
void readDims(VARDECL& v, int64_t keyword) {
    // An array of references is refused, but the dimensions are still read, with the reference
    // flag removed so that later steps treat it as a plain array.
    if (v.attrib & SYM_ATTR_REF) {
        err_Report(322);
        v.attrib &= ~SYM_ATTR(SYM_ATTR_REF);
    }
    lex_SkipToken(0);
    // Empty parentheses declare a dynamic array whose number of dimensions stays open, written as
    // -1.
    if (lex_CurrentToken(0) == ')') {
        v.dims = -1;
        v.attrib |= SYM_ATTR_DYNAMIC;
    } else {
        parser_ArrayDims(v.dims, v.hasBounds, v.list);
        if (!v.hasBounds) v.attrib |= SYM_ATTR_DYNAMIC;
        // COMMON arrays and dynamic EXTERN arrays may not give bounds. After the error the
        // expressions are freed and the array goes on as if written with empty parentheses.
        if (v.hasBounds && ((v.attrib & SYM_ATTR_COMMON) ||
                            ((v.attrib & SYM_ATTR_DYNAMIC) && (v.attrib & SYM_ATTR_EXTERN)))) {
            err_Report(136);
            parser_ArrayDimsFree(v.dims, v.list);
            v.dims = -1;
            v.hasBounds = false;
        }
    }
    if (!lex_Match(')', 0)) err_Report(7);
    (void)keyword;
}

// A REDIM of a field of THIS inside a method.
AST_NODE* redimFieldTarget(SYMBOL* field) {
    // The object is taken from the first parameter of the current method. Outside a method, or
    // without that parameter, the result is null; a fixed array field is reported as well.
    SYMBOL* proc = coreEnv.currentProc;
    SYMBOL* first = proc && (proc->pattrib & SYM_PROC_FLAGS_METHOD) ? proc->proc.params.head : nullptr;
    SYMBOL* self = first ? first->param.var : nullptr;
    if (!self) return nullptr;
    if (!isDynOrDesc(field)) {
        err_Report(54);
        return nullptr;
    }
    return ast_NewNidxArray(ast_BuildFieldAccess(self, field, 0));
}

// The REDIM call of a dynamic array with bounds.
AST_NODE* redimCall(SYMBOL* sym, VARDECL& v, bool preserve) {
    // Takes over the target tree and each bound expression. The record's pointers are cleared at
    // once because oneVar frees whatever is left in them at its end, and the trees would otherwise
    // be deleted twice.
    AST_NODE* target = v.targetExpr ? v.targetExpr : ast_NewNidxArray(ast_NewVar(sym, 0, DTYPE_INVALID, nullptr));
    v.targetExpr = nullptr;
    RTL_BOUNDEXPR bounds[PARSER_MAX_DIMS];
    for (int64_t i = 0; i < v.dims; ++i) {
        bounds[i].lower = v.list[i].lower;
        // A bound without an upper expression is passed on as 0, so the call gets a node for each
        // upper bound.
        bounds[i].upper = v.list[i].upper ? v.list[i].upper : ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
        v.list[i] = PARSER_DIMEXPR{nullptr, nullptr};
    }
    int64_t flag = (sym->state & SYM_STATE_ANYINIT) ? 0 : -1;
    return rtl_ArrayRedim(target, v.dims, bounds, preserve, flag);
}

// Declares one variable of the list and appends its code; false stops the list.
bool oneVar(int64_t stmtAttrib, bool preserve, int64_t keyword, bool single, bool typeFirst, DTYPE listType,
            SYMBOL* listSub, int64_t listLen, bool& leadingRef, SYMBOL** result) {
    // The steps depend on each other: name, dimensions, ALIAS and type are read in source order,
    // then the existing symbol is sought, since the search needs the type. Only then are bounds
    // resolved, the symbol declared and the initialiser parsed, which needs the symbol. Code is
    // emitted last. An error that skips the statement returns false, so parser_VarDecl does not
    // look for another comma.
    VARDECL v;
    v.attrib = stmtAttrib;
    if (!typeFirst) {
        // A BYREF already consumed by parser_VarDecl counts for the first variable only, hence the
        // reset. Later variables need their own BYREF. With AS first, the flag is already in
        // stmtAttrib.
        if (leadingRef || lex_Match(TOKEN_BYREF, LEX_FLAG_SUFFIXWARN)) v.attrib |= SYM_ATTR_REF;
        leadingRef = false;
    }
    // REDIM SHARED is treated as a declaration, so it needs a type and follows the namespace rules
    // of DIM.
    bool redimTarget = keyword == TOKEN_REDIM && !(v.attrib & SYM_ATTR_SHARED);

    // the name, or a REDIM target written as an expression
    SYMBOL* exprTarget = nullptr;
    int64_t idopts = PARSER_IDOPT_REPORT | PARSER_IDOPT_TYPEQUAL | PARSER_IDOPT_STATICONLY | PARSER_IDOPT_OPENTYPE |
                     PARSER_IDOPT_NOACCESSCHECK | (redimTarget ? int64_t(0) : int64_t(PARSER_IDOPT_DECL));
    v.ns = parser_DeclIdentifier(idopts);
    bool asExpr = false;
    if (redimTarget && !v.ns) {
        // One token ahead tells a name from an expression. In REDIM a(5) the next token is "(", so
        // a is a name; in REDIM p->b(5) it is none of those listed, so the whole target is parsed
        // as an expression.
        int64_t next = lex_LookAhead(1, 0);
        asExpr = lex_CurrentToken(0) == '(' ||
                 !(next == '(' || next == ',' || next == TOKEN_AS || next == TOKEN_STMTSEP || next == TOKEN_EOL ||
                   next == TOKEN_EOF || next == TOKEN_COMMENT || next == TOKEN_REM);
    }
    if (asExpr) {
        v.targetExpr = redimTargetExpr(exprTarget);
        if (!exprTarget) {
            skipStatement();
            return false;
        }
        // The name serves messages here; the symbol itself is already known from the expression.
        v.name = exprTarget->name ? exprTarget->name : "";
    } else if (varNameOk(v.ns != nullptr)) {
        LEX_TOKEN* tok = lex_CurrentTokenRecord();
        v.name = tok->text;
        v.suffix = tok->suffix ? tok->dtype : DTYPE_INVALID;
        if (v.ns)
            v.chain = sym_LookupInNamespace(v.ns, v.name.c_str(), false, redimTarget);
        else
            v.chain = tok->chain;
        lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
    } else {
        // A generated name lets the rest of the declaration be parsed after the error. The bad
        // token is skipped unless it opens the dimensions or the type, which are still wanted.
        v.name = sym_NewLabelName();
        if (lex_CurrentToken(0) != '(' && lex_CurrentToken(0) != TOKEN_AS) lex_SkipToken(0);
    }

    if (typeFirst && v.suffix != DTYPE_INVALID) {
        reportNamed(17, v.name);
        v.suffix = DTYPE_INVALID;
    }

    // dimensions
    if (!asExpr && !single && lex_CurrentToken(0) == '(') {
        readDims(v, keyword);
    } else if (!asExpr) {
        // REDIM without parentheses is an error and continues with unknown dimensions. For other
        // keywords no parentheses means a scalar, so DYNAMIC is removed: COMMON and
        // coreEnv.optDynamic set it for the whole statement.
        if (keyword == TOKEN_REDIM) {
            reportNamed(63, v.name);
            v.dims = -1;
        } else {
            v.attrib &= ~SYM_ATTR(SYM_ATTR_DYNAMIC);
        }
    } else {
        // REDIM a.b(...): the bounds follow the expression
        if (lex_Match('(', 0)) {
            parser_ArrayDims(v.dims, v.hasBounds, v.list);
            if (!lex_Match(')', 0)) err_Report(7);
        } else {
            err_Report(63);
        }
        v.attrib |= SYM_ATTR_DYNAMIC;
    }

    if (v.attrib & (SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC)) v.alias = parser_AliasClause();

    // the type
    if (typeFirst) {
        v.dtype = listType;
        v.subtype = listSub;
        v.length = listLen;
    } else if (lex_CurrentToken(0) == TOKEN_AS) {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        if (v.suffix != DTYPE_INVALID) {
            reportNamed(17, v.name);
            v.suffix = DTYPE_INVALID;
        }
        parser_SymbolType(v.dtype, v.subtype, v.length, (v.attrib & SYM_ATTR_REF) != 0, false);
        // A reference to an abstract type is accepted, since it creates no object of that type.
        if (!(v.attrib & SYM_ATTR_REF)) parser_CheckAbstractUdt(v.dtype, v.subtype);
        parser_CheckTypeAccess(v.dtype, v.subtype);
    } else if (v.suffix != DTYPE_INVALID) {
        v.dtype = v.suffix;
        v.length = sym_TypeLength(v.dtype, nullptr);
    } else if (exprTarget || redimTarget) {
        // An untyped REDIM target is left open until the existing array has been found, because
        // its element type takes precedence over any default.
        v.typeKnown = false;
    } else if (hasFeature(DIALECT_FEAT_DEFTYPE)) {
        v.dtype = sym_DefTypeOfName(v.name.c_str());
        v.length = sym_TypeLength(v.dtype, nullptr);
        v.defTypeGiven = true;
    } else {
        // After the error the variable is treated as an INTEGER, so the rest of the list can still
        // be checked.
        err_ReportNotInDialect(DIALECT_FEAT_DEFTYPE, 147, nullptr);
        v.dtype = DTYPE_BASE_INTEGER;
        v.length = sym_TypeLength(v.dtype, nullptr);
    }

    // the symbol it refers to
    SYMBOL* existing = exprTarget;
    if (!existing) {
        existing = findExisting(v, redimTarget);
        // A field counts as the target only for REDIM inside a method, where it is reached through
        // the object. In all other cases the name is treated as a new variable that hides nothing
        // found here.
        if (existing && existing->cls == SYMBOL_CLASS_FIELD) {
            if (keyword == TOKEN_REDIM && coreEnv.currentProc &&
                (coreEnv.currentProc->pattrib & SYM_PROC_FLAGS_METHOD)) {
                v.targetExpr = redimFieldTarget(existing);
                if (!v.targetExpr) existing = nullptr;
            } else {
                existing = nullptr;
            }
        }
    }
    // The open type is settled now: an existing array lends its type, subtype and length. An
    // existing scalar is no valid target and is dropped, and with no symbol the DEFxxx rule or
    // INTEGER applies.
    if (!v.typeKnown) {
        if (existing && sym_IsArray(existing)) {
            v.dtype = dtype_Type(existing->dtype);
            v.subtype = existing->subtype;
            v.length = existing->length;
            if (!isDynOrDesc(existing)) reportNamed(54, v.name);
        } else if (existing) {
            err_ReportNotInDialect(DIALECT_FEAT_DEFTYPE, 147, nullptr);
            v.dtype = DTYPE_BASE_INTEGER;
            v.length = sym_TypeLength(v.dtype, nullptr);
            existing = nullptr;
        } else if (hasFeature(DIALECT_FEAT_DEFTYPE)) {
            v.dtype = sym_DefTypeOfName(v.name.c_str());
            v.length = sym_TypeLength(v.dtype, nullptr);
            v.defTypeGiven = true;
        } else {
            err_ReportNotInDialect(DIALECT_FEAT_DEFTYPE, 147, nullptr);
            v.dtype = DTYPE_BASE_INTEGER;
            v.length = sym_TypeLength(v.dtype, nullptr);
        }
        v.typeKnown = true;
    }

    // bounds: constant or dynamic
    if (v.dims > 0 && v.hasBounds) {
        // Giving bounds to an array declared COMMON sizes it at run time, even if the bounds are
        // constants.
        if (existing && (existing->attrib & SYM_ATTR_COMMON) && existing->var.dims != 0)
            v.attrib |= SYM_ATTR_DYNAMIC;
        // DYNAMIC is tested only after this call, because the form of the bounds decides between a
        // fixed array and a run-time one.
        parser_ArrayDimsResolve(v.attrib, v.dims, v.list, v.bounds);
        if (v.attrib & SYM_ATTR_DYNAMIC) {
            parser_ArrayNoEllipsis(v.dims, v.list, 76);
        } else {
            bool onStack = !(v.attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC));
            // The stack limit matters only for arrays that are neither shared nor static. An array
            // that is too large is reported and cut down to a single element, 0 to 0, so the later
            // steps still get a valid shape.
            if (!sym_CheckArraySize(v.dims, v.bounds, v.length, onStack)) {
                err_Report(50);
                v.dims = 1;
                v.bounds[0] = SYM_DIMENSION{0, 0};
            }
        }
    } else if (v.dims == 0 && !(v.attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC)) &&
               v.length > core_GetOption(CORE_OPT_STACKSIZE)) {
        // A large scalar on the stack only draws a warning and is declared unchanged.
        err_ReportWarning(24);
    }

    if ((v.attrib & SYM_ATTR_COMMON) && (sym_TypeHasCtor(v.dtype, v.subtype) || sym_TypeHasDtor(v.dtype, v.subtype)))
        err_Report(270);

    // True when a REDIM call has to be emitted, as for DIM a(n) with a variable n.
    bool dynBounds = (v.attrib & SYM_ATTR_DYNAMIC) && v.hasBounds && v.dims > 0;
    if (v.attrib & SYM_ATTR_DYNAMIC) {
        // Run-time bounds produce code, so they need a place where code is allowed. REDIM was
        // already checked for this by parser_VarDeclStatement.
        if (dynBounds && keyword != TOKEN_REDIM && !parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
            parser_ArrayDimsFree(v.dims, v.list);
            ast_DeleteTree(v.targetExpr);
            skipStatement();
            return false;
        }
        parser_CheckConstDynArray(v.dtype);
    }

    bool wasDeclared = existing && (existing->cls == SYMBOL_CLASS_FIELD || (existing->state & SYM_STATE_DEFINED));
    SYMBOL* sym = declareVar(v, existing, keyword);
    // Tells a first declaration from a repeated one and must be read before SYM_STATE_DEFINED is
    // set below. A second REDIM of the same array thus emits only the resize, not another
    // declaration.
    bool declared = sym && (sym->cls == SYMBOL_CLASS_FIELD || (sym->state & SYM_STATE_DEFINED));
    (void)wasDeclared;

    // the initialiser and the declaration code
    AST_NODE* init = nullptr;
    bool given = false;
    if (!single && parser_IsAssignToken(lex_CurrentToken(0))) {
        given = true;
        init = sym ? parser_VarInitClause(sym, declared) : nullptr;
        // Without a symbol there is nothing to check the value against, so it is skipped as far as
        // the next comma and the list can go on.
        if (!sym) {
            lex_SkipToken(0);
            parser_SkipUntil(',', false, 0, true);
        }
    } else if (!single) {
        // A reference must be bound where it is declared. EXTERN is exempt, as the definition
        // elsewhere binds it.
        if ((v.attrib & SYM_ATTR_REF) && !(v.attrib & SYM_ATTR_EXTERN)) {
            reportNamed(320, v.name);
            parser_ArrayDimsFree(v.dims, v.list);
            ast_DeleteTree(v.targetExpr);
            skipStatement();
            return false;
        }
        // An ellipsis bound takes its size from the initialiser, so without one the array has no
        // upper bound.
        if (sym && sym_ArrayHasEllipsis(sym)) {
            reportNamed(281, v.name);
            parser_ArrayDimsFree(v.dims, v.list);
            ast_DeleteTree(v.targetExpr);
            skipStatement();
            return false;
        }
    }

    // EXTERN emits no declaration code; an initialiser parsed for it is deleted in the else
    // branch.
    if (sym && keyword != TOKEN_EXTERN) {
        bool hasDefCtor = sym_SymbHasDefCtor(sym);
        bool hasDtor = sym_SymbHasDtor(sym);
        if (!given && !single) init = parser_VarDefaultInit(sym, declared, hasDefCtor);
        AST_NODE* deferred = nullptr;
        // Without SCOPE support the declaration is emitted apart from the statement's own place.
        // It therefore gets the default value, and the written initialiser is held back to run
        // where the statement stands.
        if (!hasFeature(DIALECT_FEAT_SCOPE) && given && init &&
            !(sym->attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_COMMON))) {
            deferred = init;
            init = parser_VarDefaultInit(sym, declared, hasDefCtor);
        }
        AST_NODE* stmt = nullptr;
        if (!declared) {
            AST_NODE* decl = ast_NewDeclaration(sym, !init && !single);
            SYMBOL* desc = sym->var.dims != 0 ? sym->var.descvar : nullptr;
            if (desc) decl = ast_Link(decl, ast_NewDeclaration(desc, desc->var.init == nullptr), 0);
            // The descriptor of an automatic local array is declared and initialised at the start
            // of the procedure. Its initialiser is used up by the flush, so the pointer is cleared
            // to keep it from being used again.
            if (desc && (sym->attrib & SYM_ATTR_LOCAL) &&
                !(sym->attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_COMMON))) {
                decl = parser_DeclToProcStart(decl);
                if (desc->var.init) {
                    decl = ast_Link(decl, ast_TypeIniFlushToSymbol(desc, desc->var.init, false, AST_ASSIGNOPT_INIT),
                                    0);
                    desc->var.init = nullptr;
                }
            }
            sym->state |= SYM_STATE_DEFINED;
            if (hasFeature(DIALECT_FEAT_SCOPE)) {
                stmt = parser_VarDeclCode(sym, decl, init, hasDtor);
            } else {
                AST_NODE* code = parser_VarDeclCode(sym, decl, init, hasDtor);
                if (code) ast_AddDeclStatement(code);
                if (deferred) {
                    // The variable already holds its default value, so that value is destroyed
                    // before the written one is built over it. Swapping the two would destroy the
                    // new value.
                    if (sym_VarNeedsDtor(sym)) stmt = ast_BuildVarDtorCall(sym, true);
                    stmt = ast_Link(stmt, ast_TypeIniFlushToSymbol(sym, deferred, false, AST_ASSIGNOPT_INIT), 0);
                }
            }
        } else if (init) {
            // An already declared variable gets no second declaration, only the initialiser's
            // value.
            stmt = ast_TypeIniFlushToSymbol(sym, init, false, AST_ASSIGNOPT_INIT);
        }
        // The resize is linked after the declaration, as it works on a descriptor that must
        // already exist.
        if (dynBounds) {
            AST_NODE* redim = redimCall(sym, v, preserve);
            // A static local keeps its array between calls, so its bounds are applied once: if a
            // procedure with STATIC a(n) runs three times, only the first run allocates it.
            if (redim && (sym->attrib & SYM_ATTR_LOCAL) && (sym->attrib & SYM_ATTR_STATIC) &&
                !(sym->attrib & (SYM_ATTR_SHARED | SYM_ATTR_COMMON)) && !declared)
                redim = parser_RunOnce(redim);
            stmt = ast_Link(stmt, redim, 0);
        }
        if (stmt) ast_AddStatement(stmt);
    } else if (init) {
        ast_TypeIniDelete(init);
    }
    // Releases what redimCall did not take; entries it moved out are null by now.
    parser_ArrayDimsFree(v.dims, v.list);
    ast_DeleteTree(v.targetExpr);
    if (result) *result = sym;
    return true;
}

}  // namespace

// This is more than a query: it reports an error when the answer is no. Call it only where module
// scope is required, and once per keyword.
bool parser_IsModuleScope() {
    if (coreEnv.scopeDepth == 0) return true;
    err_Report(atMainProc() ? 96 : 61);
    return false;
}

void parser_CheckConstDynArray(DTYPE dtype) {
    if (dtype_IsConstAt(dtype, 0)) err_Report(275);
}

// Types other than classes cannot be abstract and pass without a look at the count.
void parser_CheckAbstractUdt(DTYPE dtype, SYMBOL* subtype) {
    if (dtype_Type(dtype) != DTYPE_BASE_UDT || !sym_IsUdtClass(subtype)) return;
    if (sym_UdtGetAbstractCount(subtype) > 0) err_Report(306);
}

SYMBOL* parser_VarDecl(int64_t attrib, bool preserve, int64_t keyword, bool single) {
    // A variable of a namespace at module level lives as long as the program and is visible in
    // procedures, so both flags are set for the whole list.
    if (symCtx.currNs != sym_GlobalNamespace() && atMainProc()) attrib |= SYM_ATTR_SHARED | SYM_ATTR_STATIC;
    bool leadingRef = lex_Match(TOKEN_BYREF, LEX_FLAG_SUFFIXWARN);
    bool typeFirst = lex_CurrentToken(0) == TOKEN_AS;
    DTYPE listType = DTYPE_INVALID;
    SYMBOL* listSub = nullptr;
    int64_t listLen = 0;
    if (typeFirst) {
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        parser_SymbolType(listType, listSub, listLen, leadingRef, false);
        if (!leadingRef) parser_CheckAbstractUdt(listType, listSub);
        parser_CheckTypeAccess(listType, listSub);
        // With the type first, BYREF holds for each variable of the list: DIM BYREF AS INTEGER a =
        // x, b = y makes two references. Moving it into attrib and clearing leadingRef keeps
        // oneVar from limiting it to the first.
        if (leadingRef) attrib |= SYM_ATTR_REF;
        leadingRef = false;
    }
    SYMBOL* result = nullptr;
    for (;;) {
        if (!oneVar(attrib, preserve, keyword, single, typeFirst, listType, listSub, listLen, leadingRef, &result))
            return nullptr;
        // Only a single declaration hands back its symbol; a list returns null whether it
        // succeeded or not, so null is no sign of an error there.
        if (single) return result;
        if (!lex_Match(',', 0)) return nullptr;
    }
}

// VAR name = value [, ...]: the type is the value's.
static void autoVarStatement(int64_t attrib) {
    // Unlike oneVar, the value is parsed before the symbol is declared, because type and length
    // are taken from it.
    if (!hasFeature(DIALECT_FEAT_AUTOVAR)) {
        err_ReportNotInDialect(DIALECT_FEAT_AUTOVAR, 150, nullptr);
        skipStatement();
        return;
    }
    if (!parser_CheckStmtAllowed(PARSER_STMT_CODE | PARSER_STMT_DECL)) {
        skipStatement();
        return;
    }
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    // Inside a scope SHARED is reported by parser_IsModuleScope, and the variable is kept as
    // static only.
    if (lex_Match(TOKEN_SHARED, LEX_FLAG_SUFFIXWARN))
        attrib |= parser_IsModuleScope() ? SYM_ATTR_SHARED | SYM_ATTR_STATIC : SYM_ATTR_STATIC;
    if (coreEnv.currentProc && (coreEnv.currentProc->pattrib & SYM_PROC_FLAGS_STATICLOCALS))
        attrib |= SYM_ATTR_STATIC;
    if (symCtx.currNs != sym_GlobalNamespace() && atMainProc()) attrib |= SYM_ATTR_SHARED | SYM_ATTR_STATIC;
    for (;;) {
        // Each variable works on its own copy, so a BYREF on one does not carry over to the next.
        int64_t a = attrib;
        if (lex_Match(TOKEN_BYREF, LEX_FLAG_SUFFIXWARN)) a |= SYM_ATTR_REF;
        SYMBOL* ns = parser_DeclIdentifier(PARSER_IDOPT_REPORT | PARSER_IDOPT_TYPEQUAL | PARSER_IDOPT_STATICONLY |
                                           PARSER_IDOPT_OPENTYPE | PARSER_IDOPT_NOACCESSCHECK | PARSER_IDOPT_DECL);
        VARDECL v;
        v.ns = ns;
        if (varNameOk(ns != nullptr)) {
            LEX_TOKEN* tok = lex_CurrentTokenRecord();
            v.name = tok->text;
            if (tok->suffix) reportNamed(17, v.name);
            v.chain = ns ? sym_LookupInNamespace(ns, v.name.c_str(), false, false) : tok->chain;
            lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
        } else {
            v.name = sym_NewLabelName();
            lex_SkipToken(0);
        }
        // VAR declares no arrays; the parentheses are skipped whole so that the assignment can
        // still be read.
        if (lex_CurrentToken(0) == '(') {
            err_Report(20);
            lex_SkipToken(0);
            parser_SkipUntil(')', true, 0, false);
        }
        // No type has been read yet, so findExisting has to search by name or default type.
        v.typeKnown = false;
        SYMBOL* existing = findExisting(v, false);
        if (existing && existing->cls != SYMBOL_CLASS_VAR) existing = nullptr;
        if (!parser_MatchAssignOp()) err_Report(10);
        // The existing symbol counts too: a VAR that defines an EXTERN reference must parse its
        // value as something that can be referred to, even without BYREF.
        bool isRef = (a & SYM_ATTR_REF) || (existing && (existing->attrib & SYM_ATTR_REF));
        AST_NODE* value = isRef ? parser_VarOrDeref(PARSER_VAROPT_INEXPR) : parser_Expression();
        // A missing value is replaced by zero, or by a null reference, so the variable is still
        // declared and later uses find it.
        if (!value) {
            err_Report(237);
            skipStatement();
            value = isRef ? parser_NullDeref(DTYPE_BASE_INTEGER, nullptr) : parser_IntZero();
        }
        v.dtype = ast_NodeDataType(value);
        v.subtype = ast_NodeSubtype(value);
        if (!isRef) {
            int64_t base = dtype_Type(v.dtype);
            // A WSTRING value is refused and becomes the integer 0. A ZSTRING or fixed-length
            // string gives a STRING variable, so its length is not tied to that of the first
            // value.
            if (base == DTYPE_BASE_WSTRING) {
                err_Report(24);
                ast_DeleteTree(value);
                value = parser_IntZero();
                v.dtype = DTYPE_BASE_INTEGER;
                v.subtype = nullptr;
            } else if (base == DTYPE_BASE_ZSTRING || base == DTYPE_BASE_FIXSTRING) {
                v.dtype = DTYPE_BASE_STRING;
                v.subtype = nullptr;
            }
        } else {
            a |= SYM_ATTR_REF;
        }
        // The attribute alone records that the variable is a reference, so the flag is removed
        // from the type before its length is computed.
        v.dtype &= ~DTYPE_FLAG_REF;
        v.length = sym_TypeLength(v.dtype, v.subtype);
        v.attrib = a;
        v.typeKnown = true;
        SYMBOL* sym = declareVar(v, existing, TOKEN_VAR);
        if (sym) {
            AST_NODE* init = isRef ? parser_RefInitializer(sym, value) : parser_AutoVarIniChecked(sym, value);
            AST_NODE* decl = ast_NewDeclaration(sym, false);
            sym->state |= SYM_STATE_DEFINED;
            AST_NODE* stmt = parser_VarDeclCode(sym, decl, init, sym_SymbHasDtor(sym));
            if (stmt) ast_AddStatement(stmt);
        } else {
            // No initialiser took over the value, so it is deleted here.
            ast_DeleteTree(value);
        }
        if (!lex_Match(',', 0)) return;
    }
}

bool parser_VarDeclStatement(int64_t attrib) {
    int64_t keyword = lex_CurrentToken(0);
    bool preserve = false;
    // For REDIM, COMMON and EXTERN a PUBLIC or PRIVATE prefix is reported and removed, and the
    // declaration goes on without it.
    auto refuseVisibility = [&attrib]() {
        if (attrib & (SYM_ATTR_PUBLIC | SYM_ATTR_PRIVATE)) {
            err_Report(216);
            attrib &= ~SYM_ATTR(SYM_ATTR_PUBLIC | SYM_ATTR_PRIVATE);
        }
    };
    switch (keyword) {
        case TOKEN_DIM:
            if (!parser_CheckStmtAllowed(PARSER_STMT_CODE | PARSER_STMT_DECL)) {
                skipStatement();
                return true;
            }
            lex_SkipToken(LEX_FLAG_SUFFIXDIALECT);
            break;
        case TOKEN_REDIM:
            // REDIM always runs as code, so unlike DIM it is refused where only declarations are
            // allowed.
            if (!parser_CheckStmtAllowed(PARSER_STMT_CODE)) {
                skipStatement();
                return true;
            }
            attrib |= SYM_ATTR_DYNAMIC;
            refuseVisibility();
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            if (lex_Match(TOKEN_PRESERVE, LEX_FLAG_SUFFIXWARN)) preserve = true;
            break;
        case TOKEN_STATIC:
            if (!parser_CheckStmtAllowed(PARSER_STMT_CODE | PARSER_STMT_DECL)) {
                skipStatement();
                return true;
            }
            attrib |= SYM_ATTR_STATIC;
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            if (lex_CurrentToken(0) == TOKEN_VAR) {
                autoVarStatement(attrib);
                return true;
            }
            break;
        case TOKEN_VAR: autoVarStatement(attrib); return true;
        case TOKEN_COMMON:
            attrib |= SYM_ATTR_STATIC | SYM_ATTR_DYNAMIC | SYM_ATTR_COMMON;
            // Inside a scope the flag is dropped after the error, which leaves a static dynamic
            // array.
            if (!parser_IsModuleScope()) attrib &= ~SYM_ATTR(SYM_ATTR_COMMON);
            refuseVisibility();
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            break;
        case TOKEN_EXTERN:
            // Nothing has been consumed yet, so returning false leaves the EXTERN block to another
            // parser.
            if (!(attrib & (SYM_ATTR_PUBLIC | SYM_ATTR_PRIVATE)) && lex_LookAheadClass(1, 0) == TOKEN_CLASS_STRING)
                return false;
            attrib |= SYM_ATTR_EXTERN | SYM_ATTR_SHARED | SYM_ATTR_STATIC;
            if (!parser_IsModuleScope()) attrib &= ~SYM_ATTR(SYM_ATTR_EXTERN | SYM_ATTR_SHARED);
            refuseVisibility();
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
            break;
        default: return false;
    }
    // Applied to the whole statement; oneVar takes the flag off scalars again.
    if (coreEnv.optDynamic) attrib |= SYM_ATTR_DYNAMIC;
    if (keyword != TOKEN_EXTERN) {
        if (lex_Match(TOKEN_SHARED, LEX_FLAG_SUFFIXWARN))
            attrib |= parser_IsModuleScope() ? SYM_ATTR_SHARED | SYM_ATTR_STATIC : SYM_ATTR_STATIC;
    } else if (lex_Match(TOKEN_IMPORT, LEX_FLAG_SUFFIXWARN)) {
        int64_t os = core_GetOption(CORE_OPT_TARGETOS);
        // IMPORT is accepted for every target but has an effect on Windows and Cygwin only.
        if (os == TARGET_OS_WIN32 || os == TARGET_OS_CYGWIN) attrib |= SYM_ATTR_IMPORT;
    }
    // In a procedure marked for static locals each of its variables is static, whichever keyword
    // declares it.
    if (coreEnv.currentProc && (coreEnv.currentProc->pattrib & SYM_PROC_FLAGS_STATICLOCALS))
        attrib |= SYM_ATTR_STATIC;
    parser_VarDecl(attrib, preserve, keyword, false);
    return true;
}
