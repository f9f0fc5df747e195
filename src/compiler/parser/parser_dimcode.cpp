// Variable initialisation and declaration code: the "=" clause of a
// declaration with its ANY and reference forms, default construction, the
// rules for initialisers of SHARED and STATIC variables, where a declaration
// statement goes, the one-time construction and registered destruction of
// procedure STATIC objects and the module-level construction and
// destruction of global objects.
#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_stmt.hpp"
#include "rtl/rtl.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Turns a declared variable and its optional initialiser into the tree that the declaration
// statement leaves behind. The "=" clause or the default routine yields an initialiser tree, or
// null when there is nothing to set, and parser_VarDeclCode then picks by storage class what
// happens to it: flushed as code in place, stored in the symbol, run once behind a flag, or
// registered for global construction. Trees are passed from step to step and null stands for no
// code, so results are linked without testing. After an error, parsing goes on with null or with a
// harmless replacement tree.
bool hasScopes() { return (coreEnv.dialectFeatures & DIALECT_FEAT_SCOPE) != 0; }

// COMMON counts as static storage here, although parser_CheckStaticInit tests only SHARED and
// STATIC; parser_VarInitClause has already refused an initialiser on a COMMON variable.
bool isStaticStorage(const SYMBOL* sym) {
    return (sym->attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC | SYM_ATTR_COMMON)) != 0;
}

AST_NODE* flushInit(SYMBOL* sym, AST_NODE* init) {
    return init ? ast_TypeIniFlushToSymbol(sym, init, false, AST_ASSIGNOPT_INIT) : nullptr;
}

// Works on the caller's own pointer, so later tests of it see no initialiser instead of a deleted
// tree.
void dropInit(AST_NODE*& init) {
    ast_TypeIniDelete(init);
    init = nullptr;
}

// A procedure STATIC object: constructed the first time, destroyed at program end.
AST_NODE* staticLocalInit(SYMBOL* sym, AST_NODE* decl, AST_NODE* init, bool hasDtor) {
    AST_NODE* result = parser_DeclToProcStart(decl);
    AST_NODE* once = flushInit(sym, init);
    // The exit registration is linked after the construction and inside the run-once code. Later
    // calls of the procedure therefore do not register it again, and an object whose declaration
    // is never reached is not registered at all.
    if (hasDtor) {
        SYMBOL* dtorProc = ast_NewStaticDtorProc(sym);
        if (dtorProc) once = ast_Link(once, rtl_AtExit(ast_BuildVarAddress(dtorProc)), 0);
    }
    if (once) result = ast_Link(result, parser_RunOnce(once), 0);
    return result;
}

// A module-level object: built in the global constructor, destroyed in the global destructor.
AST_NODE* globalVarInit(SYMBOL* sym, AST_NODE* decl, AST_NODE* init, bool hasDtor) {
    AST_NODE* result = parser_DeclToProcStart(decl);
    // A destructor alone is reason enough to register, so init may be null here.
    if (init || hasDtor) ast_RegisterGlobalInit(sym, init, hasDtor);
    return result;
}

AST_NODE* staticOrGlobal(SYMBOL* sym, AST_NODE* decl, AST_NODE* init, bool hasDtor) {
    if (sym->attrib & SYM_ATTR_LOCAL) return staticLocalInit(sym, decl, init, hasDtor);
    return globalVarInit(sym, decl, init, hasDtor);
}

// A dereference of a reference variable that was bound to a plain variable of
// its type: that variable (so the new binding is again a constant address).
AST_NODE* refInitShortcut(SYMBOL* sym, AST_NODE* lvalue) {
    // The shape looked for is a dereference of a reference whose stored initialiser is a single
    // address. Such an initialiser is kept in var.init by parser_VarDeclCode for static
    // references; a local one is flushed as code and fails the match. If b is bound to a, and a
    // was bound to x, the result is x itself.
    if (ast_NodeClass(lvalue) != AST_CLASS_DEREF) return lvalue;
    AST_NODE* ptr = ast_NodeLeft(lvalue);
    SYMBOL* ref = ast_NodeClass(ptr) == AST_CLASS_VAR ? ast_NodeSymbol(ptr) : nullptr;
    if (!ref || !(ref->attrib & SYM_ATTR_REF) || ref->cls != SYMBOL_CLASS_VAR) return lvalue;
    AST_NODE* ini = ref->var.init;
    AST_NODE* first = ast_NodeClass(ini) == AST_CLASS_TYPEINI ? ast_NodeLeft(ini) : nullptr;
    AST_NODE* value = ast_NodeClass(first) == AST_CLASS_TYPEINI_ASSIGN ? ast_NodeLeft(first) : nullptr;
    if (ast_NodeClass(value) != AST_CLASS_OFFSET) return lvalue;
    SYMBOL* target = ast_NodeSymbol(value);
    // The variable replaces the whole dereference, so its type and subtype must equal those of the
    // new reference and the address must have offset 0.
    if (!target || target->cls != SYMBOL_CLASS_VAR || dtype_Type(target->dtype) != dtype_Type(sym->dtype) ||
        target->subtype != sym->subtype || value->var.ofs != 0)
        return lvalue;
    ast_DeleteTree(lvalue);
    return ast_NewVar(target, 0, DTYPE_INVALID, nullptr);
}

}  // namespace

// Gives an lvalue of the wanted type after an error, so that the caller can still take its
// address. At the pointer limit no level is added, and if the conversion fails the plain zero
// serves as the pointer.
AST_NODE* parser_NullDeref(DTYPE dtype, SYMBOL* subtype) {
    DTYPE ptrType = dtype_Ptrs(dtype) < DTYPE_MAX_PTRS ? dtype_AddrOf(dtype) : dtype;
    int64_t err = 0;
    AST_NODE* zero = ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr);
    AST_NODE* ptr = ast_NewConversion(ptrType, subtype, zero, AST_CONVOPT_NOCHECK, &err);
    if (!ptr) ptr = zero;
    return ast_NewDeref(ptr, dtype, subtype, 0);
}

// Null means that the statement has been handed over. Callers must link the returned value and not
// the argument, or the declaration would be placed twice.
AST_NODE* parser_DeclToProcStart(AST_NODE* stmt) {
    if (hasScopes() || !stmt) return stmt;
    ast_AddDeclStatement(stmt);
    return nullptr;
}

AST_NODE* parser_RunOnce(AST_NODE* stmt) {
    if (!stmt) return nullptr;
    // The flag is STATIC so that its value survives between calls. On the first run it is 0 and
    // the test holds, so the statement runs; afterwards it is 1 and control goes to the skip
    // label.
    SYMBOL* flag = sym_AddVariable(sym_NewTempName().c_str(), nullptr, DTYPE_BASE_INTEGER, nullptr, 0, 0, nullptr,
                                   SYM_ATTR_STATIC, hasScopes() ? int64_t(0) : int64_t(SYM_NEWOPT_PROCSCOPE));
    if (!flag) return stmt;
    flag->state |= SYM_STATE_TEMP | SYM_STATE_DEFINED;
    SYMBOL* skip = sym_AddLabel(nullptr, 0);
    AST_NODE* code = parser_DeclToProcStart(ast_NewDeclaration(flag, true));
    AST_NODE* test = ast_NewBinaryOp(AST_OP_EQ, ast_NewVar(flag, 0, DTYPE_INVALID, nullptr),
                                     ast_NewIntConst(0, DTYPE_BASE_INTEGER, nullptr), nullptr, 0);
    // the temporaries so far are the statement's: they die after it, inside the branch
    code = ast_Link(code, ast_BuildCondBranch(test, skip, false, true), 0);
    // Set before the statement runs, so a recursive call made during construction finds 1 and does
    // not construct again.
    code = ast_Link(code, ast_BuildVarAssignConst(flag, 1, 0), 0);
    code = ast_Link(code, stmt, 0);
    code = ast_Link(code, ast_BuildTempDtors(nullptr), 0);
    return ast_Link(code, ast_NewLabel(skip, false), 0);
}

// On failure the tree is deleted and the caller's pointer becomes null, so the declaration goes on
// as if it had no initialiser. Variables with automatic storage are not checked.
void parser_CheckStaticInit(SYMBOL* sym, AST_NODE*& init) {
    if (!init || !(sym->attrib & (SYM_ATTR_SHARED | SYM_ATTR_STATIC))) return;
    bool isRef = (sym->attrib & SYM_ATTR_REF) != 0;
    if (dtype_Type(sym->dtype) == DTYPE_BASE_STRING && !isRef) {
        err_Report(87);
        dropInit(init);
        return;
    }
    // Types with constructors may use run-time values because parser_VarDeclCode turns their
    // initialiser into code. The others, and references, keep it in var.init and so need a
    // constant.
    if ((isRef || !sym_SymbHasCtor(sym)) && !ast_TypeIniIsConstant(init)) {
        err_Report(11);
        dropInit(init);
        return;
    }
    SYM_ATTR mask = SYM_ATTR_TEMPVAR | SYM_ATTR_DESCRIPTOR;
    if (!(sym->attrib & SYM_ATTR_SHARED)) mask |= SYM_ATTR_STATIC;
    if (ast_TreeUsesLocal(init, mask)) {
        err_Report(272);
        dropInit(init);
    }
}

AST_NODE* parser_RefInitializer(SYMBOL* sym, AST_NODE* lvalue) {
    // Conversions are skipped first, so that a call result wrapped in a conversion is refused too.
    if (!ast_ArgMatchesType(sym->dtype, sym->subtype, lvalue) || !ast_IsAddressable(lvalue) ||
        ast_NodeClass(ast_SkipConvs(lvalue)) == AST_CLASS_CALL) {
        err_Report(24);
        ast_DeleteTree(lvalue);
        lvalue = parser_NullDeref(sym->dtype, sym->subtype);
    }
    // Must come before the address is taken: a static reference needs a constant initialiser,
    // which the contents of another reference are not.
    lvalue = refInitShortcut(sym, lvalue);
    // A reference is initialised as a pointer, one level above the declared type: for an INTEGER
    // reference the tree has type INTEGER PTR.
    DTYPE ptrType = dtype_Ptrs(sym->dtype) < DTYPE_MAX_PTRS ? dtype_AddrOf(sym->dtype) : sym->dtype;
    bool isLocal = (sym->attrib & SYM_ATTR_LOCAL) && !isStaticStorage(sym);
    AST_NODE* tree = ast_TypeIniBegin(ptrType, sym->subtype, isLocal, 0);
    ast_TypeIniAddAssign(tree, ast_NewAddressOf(lvalue), sym, ptrType, sym->subtype, true);
    tree = ast_TypeIniEnd(tree, true);
    parser_CheckStaticInit(sym, tree);
    return tree;
}

AST_NODE* parser_AutoVarIniChecked(SYMBOL* sym, AST_NODE* value) {
    bool isLocal = (sym->attrib & SYM_ATTR_LOCAL) != 0;
    AST_NODE* tree = ast_TypeIniBegin(sym->dtype, sym->subtype, isLocal, 0);
    if (sym_SymbHasCtor(sym)) {
        bool isCtor = false;
        // The value may become a constructor call or stay a plain value, and isCtor tells which
        // kind of entry to add. A null result adds no entry.
        AST_NODE* built = ast_BuildCtorFromValue(sym, value, -1, &isCtor);
        if (built && isCtor)
            ast_TypeIniAddCtorCall(tree, sym, built, sym->dtype, sym->subtype);
        else if (built)
            ast_TypeIniAddAssign(tree, built, sym, sym->dtype, sym->subtype, true);
    } else {
        ast_TypeIniAddAssign(tree, value, sym, sym->dtype, sym->subtype, true);
    }
    tree = ast_TypeIniEnd(tree, true);
    parser_CheckStaticInit(sym, tree);
    return tree;
}

AST_NODE* parser_VarInitClause(SYMBOL* sym, bool declared) {
    if (sym && ((sym->attrib & (SYM_ATTR_EXTERN | SYM_ATTR_COMMON)) || declared)) {
        err_Report(135);
        parser_SkipUntil(TOKEN_EOL, false, 0, false);
        return nullptr;
    }
    if (!(coreEnv.dialectFeatures & DIALECT_FEAT_INITIALIZER)) {
        err_ReportNotInDialect(DIALECT_FEAT_INITIALIZER, 146, nullptr);
        parser_SkipUntil(TOKEN_EOL, false, 0, false);
        return nullptr;
    }
    lex_SkipToken(0);
    // Without a symbol the clause is still passed over up to the comma, so the next variable of
    // the list can be parsed.
    if (!sym) {
        parser_SkipUntil(',', false, 0, true);
        return nullptr;
    }
    // Tested before ANY, so a reference always needs something it can be bound to.
    if (sym->attrib & SYM_ATTR_REF) {
        AST_NODE* lvalue = parser_VarOrDeref(PARSER_VAROPT_INEXPR);
        if (!lvalue) {
            err_Report(14);
            parser_SkipUntil(-1, false, 0, false);
            return nullptr;
        }
        return parser_RefInitializer(sym, lvalue);
    }
    // ANY returns null just as a missing initialiser would; only SYM_STATE_ANYINIT on the symbol
    // tells the two apart.
    if (lex_CurrentToken(0) == TOKEN_ANY) {
        if (sym_ArrayHasEllipsis(sym)) {
            err_Report(280);
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        } else if (dtype_Type(sym->dtype) == DTYPE_BASE_STRING) {
            err_Report(24);
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        } else if (dtype_IsConstAt(sym->dtype, 0)) {
            err_Report(237);
        } else {
            sym->state |= SYM_STATE_ANYINIT;
            lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        }
        return nullptr;
    }
    AST_NODE* tree = parser_VarInitializer(sym, INIT_OPT_TOPLEVEL, DTYPE_INVALID, nullptr);
    parser_CheckStaticInit(sym, tree);
    return tree;
}

AST_NODE* parser_VarDefaultInit(SYMBOL* sym, bool declared, bool hasDefCtor) {
    if (!sym || (sym->attrib & SYM_ATTR_EXTERN)) return nullptr;
    if (dtype_IsConstAt(sym->dtype, 0) && !(sym->attrib & SYM_ATTR_REF)) {
        err_Report(237);
        return nullptr;
    }
    // These variables get no construction here, but the const test above has already applied to
    // them.
    if ((sym->attrib & (SYM_ATTR_DYNAMIC | SYM_ATTR_COMMON)) || declared) return nullptr;
    if (hasDefCtor) {
        SYMBOL* defctor = sym_UdtGetDefCtor(sym->subtype);
        // Denied access is reported, yet the tree is still built so that parsing can continue.
        if (defctor && !sym_CheckAccess(defctor)) err_Report(204);
        return ast_BuildTypeIniOfSymbol(sym);
    }
    if (sym_SymbHasCtor(sym)) err_Report(183);
    return nullptr;
}

AST_NODE* parser_VarDeclCode(SYMBOL* sym, AST_NODE* decl, AST_NODE* init, bool hasDtor) {
    bool isRef = (sym->attrib & SYM_ATTR_REF) != 0;
    // A reference does not own the object it names, so destructor access does not matter for it.
    if (!isRef && hasDtor) {
        SYMBOL* dtor = sym_UdtGetDtor(sym->subtype);
        if (dtor && !sym_CheckAccess(dtor)) err_Report(206);
    }
    if (init) {
        if (!isStaticStorage(sym)) return ast_Link(parser_DeclToProcStart(decl), flushInit(sym, init), 0);
        // The value is static data, so no assignment is generated. When the type still has a
        // destructor, null is passed on in place of init: the value is already in var.init and
        // only the destruction needs registering.
        if (!sym_SymbHasCtor(sym) || isRef) {
            sym->var.init = init;
            if (isRef || !hasDtor) return parser_DeclToProcStart(decl);
            return staticOrGlobal(sym, decl, nullptr, hasDtor);
        }
        return staticOrGlobal(sym, decl, init, hasDtor);
    }
    if (!isStaticStorage(sym) || !hasDtor || isRef) return parser_DeclToProcStart(decl);
    return staticOrGlobal(sym, decl, nullptr, hasDtor);
}
