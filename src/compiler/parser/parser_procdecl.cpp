// Procedure declarations and prototypes: adding a prototype, joining a
// definition to the prototype that declared it (after checking that the two
// agree) or adding it as a new procedure; the rules of operator overloads,
// property parameters, the copy rule of constructors and LET, OVERRIDE,
// module constructors and destructors with their priority, and EXPORT.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "lexer/lex.hpp"
#include "parser/parser.hpp"
#include "parser/parser_decl.hpp"
#include "parser/parser_expr.hpp"
#include "parser/parser_procdecl.hpp"
#include "parser/parser_stmt.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

bool isCtorDtor(int64_t keyword) { return keyword == TOKEN_CONSTRUCTOR || keyword == TOKEN_DESTRUCTOR; }

// Bits outside DTYPE_MASK_TYPE do not count, so a dtype that has only such bits set means no
// result.
bool hasResult(DTYPE dtype) { return (dtype & DTYPE_MASK_TYPE) != 0; }

bool isRecordOrEnum(const SYMBOL* p) {
    // A pointer to a record does not count as a record, so a binary operator on two record
    // pointers fails the operand test in parser_OperatorDeclCheck.
    if (!p || dtype_IsPtr(p->dtype)) return false;
    int64_t base = dtype_Base(p->dtype);
    return base == DTYPE_BASE_UDT || base == DTYPE_BASE_ENUM;
}

bool isVararg(const SYMBOL* p) { return p && p->param.mode == SYM_PARAM_MODE_VARARG; }
bool isOptional(const SYMBOL* p) { return p && p->param.defval; }

// The index starts at 0 for the head of the list; an index past the end gives null.
SYMBOL* nthParam(SYMBOL* proc, int64_t n) {
    SYMBOL* p = proc->proc.params.head;
    for (int64_t i = 0; p && i < n; ++i) p = p->next;
    return p;
}

// Counts the parameters as written in the source: a method with a paramcount of 2 has one besides
// its instance.
int64_t visibleCount(const SYMBOL* proc) {
    return proc->proc.paramcount - ((proc->pattrib & SYM_PROC_FLAGS_METHOD) ? 1 : 0);
}

// Parameter errors name the parameter by its number (a method's instance is 0).
void paramErr(SYMBOL* proc, int64_t number, int64_t msg) {
    // In a method, number 1 is list index 1, right after the instance; in a plain procedure,
    // number 1 is index 0.
    SYMBOL* p = nthParam(proc, number - ((proc->pattrib & SYM_PROC_FLAGS_METHOD) ? 0 : 1));
    err_ReportParamError(proc, number, p && p->name ? p->name : nullptr, msg);
}

// Adds the prepared procedure under name (null: the header's).
SYMBOL* addProc(SYMBOL* proc, const PROC_HEADER& h, const char* name, int64_t options) {
    const char* alias = h.alias.empty() ? nullptr : h.alias.c_str();
    SYMBOL* added;
    if (isCtorDtor(h.keyword))
        added = sym_AddCtorDtorProc(proc, alias, proc->attrib, proc->pattrib, h.callconv, options);
    else if (h.keyword == TOKEN_OPERATOR && !name)
        added = sym_AddOperatorProc(proc, h.op, alias, h.dtype, h.subtype, proc->attrib, proc->pattrib, h.callconv,
                                    options);
    else
        added = sym_AddProc(proc, name ? name : h.name.c_str(), alias, h.dtype, h.subtype, proc->attrib, proc->pattrib,
                            h.callconv, options);
    // None of the three add calls takes the floating-point result mode, so it is stored on the new
    // symbol afterwards.
    if (added) added->proc.fpretmode = h.fpmode;
    return added;
}

// Adds the definition under a fresh name, so that its body is still parsed.
SYMBOL* addUnderFreshName(SYMBOL* proc, const PROC_HEADER& h) {
    std::string fresh = sym_NewLabelName();
    // The changes go to a copy because defineProc still reads the keyword of the real header after
    // this returns.
    PROC_HEADER plain = h;
    plain.alias.clear();
    // addProc ignores the given name for constructors and destructors, so without the change to
    // TOKEN_SUB the fresh name would have no effect. The matching flags are cleared from the
    // symbol below for the same reason.
    if (isCtorDtor(plain.keyword) || plain.keyword == TOKEN_OPERATOR) plain.keyword = TOKEN_SUB;
    proc->pattrib &= ~SYM_PROC_FLAGS(SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_OPERATOR |
                                      SYM_PROC_FLAGS_OVERLOADED);
    SYMBOL* added = addProc(proc, plain, fresh.c_str(), SYM_ADDPROC_DEFINED);
    if (added) added->state |= SYM_STATE_DEFINED;
    return added;
}

void notePropertyAccessor(SYMBOL* udt, bool indexed, bool isGet) {
    // A property outside a user-defined type has no flag word to record it in. For the others,
    // parser_ProcCallExpr reads the getter bits to decide whether a property can be read in the
    // form written.
    if (!sym_IsUdtClass(udt)) return;
    uint32_t bit = isGet ? (indexed ? SYM_UDTFLAGS_PROPIDXGET : SYM_UDTFLAGS_PROPGET)
                         : (indexed ? SYM_UDTFLAGS_PROPIDXSET : SYM_UDTFLAGS_PROPSET);
    udt->udt.udtflags |= bit;
}

void overrideClause(SYMBOL* proc) {
    // The check runs whether or not OVERRIDE is written. The keyword then adds a demand: error 223
    // if there is no overridden method.
    sym_CheckOverride(proc, false);
    if (parser_IsStatementEnd()) return;
    if (lex_MatchWord("OVERRIDE", LEX_FLAG_SUFFIXWARN) && !sym_ProcGetOverridden(proc)) err_Report(223);
}

// The definition against its prototype.
void protoCheck(SYMBOL* proto, SYMBOL* def, const PROC_HEADER& h) {
    // Aliases are compared only when both sides have one; an alias on one side alone is not
    // reported here.
    if ((proto->state & SYM_STATE_HASALIAS) && !h.alias.empty() && proto->alias && h.alias != proto->alias)
        err_ReportEx(311, nullptr, 0, 0, (" \"" + h.alias + "\"").c_str());
    if (dtype_Type(proto->dtype) != dtype_Type(h.dtype) || proto->dtype != h.dtype || proto->subtype != h.subtype)
        err_Report(40, true);
    // The default mode in a definition counts as not stated and agrees with whatever the prototype
    // has.
    if (h.fpmode != SYM_FPRETMODE_DEFAULT && h.fpmode != proto->proc.fpretmode) err_ReportWarning(28);
    // defineProc has already copied the prototype's convention into h if the definition gave none,
    // so a difference here comes from a convention that was written out.
    if (proto->proc.callconv != h.callconv) err_Report(41, true);

    SYMBOL* a = proto->proc.params.head;
    SYMBOL* b = def->proc.params.head;
    // Instance parameters are left out on both sides, so the numbers in the errors below start at
    // 1 for the first written parameter.
    if (a && (a->attrib & SYM_ATTR_INSTANCEPARAM)) a = a->next;
    if (b && (b->attrib & SYM_ATTR_INSTANCEPARAM)) b = b->next;
    // The lengths are compared before the pairs, so a wrong count gives one error instead of a
    // series, and the prototype's parameters are still unchanged at that point.
    int64_t na = 0, nb = 0;
    for (SYMBOL* p = a; p; p = p->next) ++na;
    for (SYMBOL* p = b; p; p = p->next) ++nb;
    if (na != nb) {
        err_Report(1, true);
        return;
    }
    for (int64_t n = 1; a && b; ++n, a = a->next, b = b->next) {
        bool anyProto = dtype_Type(a->dtype) == DTYPE_BASE_ANY && !dtype_IsPtr(a->dtype);
        if (anyProto) {
            // A prototype parameter of plain ANY type takes over the definition's type first; the
            // test below then decides whether that is accepted or reported as a mismatch.
            a->dtype = b->dtype;
            a->subtype = b->subtype;
            // the calls that declared the SUB passed their arguments as they were
            if (!parser_QbImplicitParamRetype(a)) err_ReportParamError(proto, n, b->name, 58);
        } else if (a->dtype != b->dtype || a->subtype != b->subtype) {
            err_ReportParamError(proto, n, b->name, 58);
        }
        // Dimension counts of array descriptors conflict only when both are positive: 2 against 3
        // is an error, 2 against 0 is not.
        if (a->param.mode != b->param.mode ||
            (a->param.mode == SYM_PARAM_MODE_BYDESC && a->param.dims != b->param.dims && a->param.dims > 0 &&
             b->param.dims > 0))
            err_ReportParamError(proto, n, b->name, 58);
        if (a->param.mode != SYM_PARAM_MODE_VARARG) {
            // The prototype's symbol is the one that survives, so it must take the names that the
            // body uses: declared as `f(x)` and defined as `f(y)`, it ends up with y. The suffix
            // attribute moves along with the name.
            sym_SetName(a, b->name);
            a->attrib = (a->attrib & ~SYM_ATTR(SYM_ATTR_SUFFIXED)) | (b->attrib & SYM_ATTR_SUFFIXED);
        }
        // Differing defaults give a warning only, and the prototype's value stays in force.
        if (a->param.defval && b->param.defval && !ast_TreesEquivalent(a->param.defval, b->param.defval))
            err_ReportParamWarning(proto, n, b->name, 36);
    }
}

// Adds the definition's flags to the prototype. The modifier checks work in one direction: a
// definition may leave out STATIC, CONST, ABSTRACT or VIRTUAL where the declaration has them, but
// adding one is an error.
void mergeAttribs(SYMBOL* proto, int64_t attrib, int64_t pattrib) {
    if ((proto->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) != (pattrib & SYM_PROC_FLAGS_RETURNSBYREF)) {
        err_Report(20, true);
        // After the error the prototype's setting replaces the definition's, so the OR at the end
        // cannot turn a by-value result into a by-reference one.
        pattrib = (pattrib & ~SYM_PROC_FLAGS(SYM_PROC_FLAGS_RETURNSBYREF)) |
                  (proto->pattrib & SYM_PROC_FLAGS_RETURNSBYREF);
    }
    if ((attrib & SYM_ATTR_STATIC) && !(proto->attrib & SYM_ATTR_STATIC)) err_Report(217);
    if ((attrib & SYM_ATTR_CONST) && !(proto->attrib & SYM_ATTR_CONST)) err_Report(218);
    // ABSTRACT is tested first and hides the VIRTUAL test, so a definition that adds both gets one
    // error.
    if ((pattrib & SYM_PROC_FLAGS_ABSTRACT) && !(proto->pattrib & SYM_PROC_FLAGS_ABSTRACT))
        err_Report(220);
    else if ((pattrib & SYM_PROC_FLAGS_VIRTUAL) && !(proto->pattrib & SYM_PROC_FLAGS_VIRTUAL))
        err_Report(219);
    // a definition's visibility default does not override the declaration's
    if (proto->attrib & (SYM_ATTR_PUBLIC | SYM_ATTR_PRIVATE)) attrib &= ~SYM_ATTR(SYM_ATTR_PUBLIC | SYM_ATTR_PRIVATE);
    proto->attrib |= attrib;
    // The method bit is left out of the merge: whether the procedure is a method is settled by its
    // declaration.
    proto->pattrib |= pattrib & ~SYM_PROC_FLAGS(SYM_PROC_FLAGS_METHOD);
}

// CONSTRUCTOR or DESTRUCTOR after a definition's header: a module constructor / destructor.
int64_t moduleCtorDtor(SYMBOL* proc, int64_t keyword, int64_t& priority) {
    // The return value is the keyword found, or 0 for none; defineProc uses it to choose between
    // the module constructor and destructor lists.
    int64_t id = lex_CurrentToken(0);
    if (id != TOKEN_CONSTRUCTOR && id != TOKEN_DESTRUCTOR) return 0;
    if ((proc->pattrib & SYM_PROC_FLAGS_METHOD) || keyword == TOKEN_FUNCTION)
        err_Report(17, true);
    else if (proc->proc.paramcount > 0)
        err_Report(1, true);
    lex_SkipToken(LEX_FLAG_SUFFIXWARN);
    if (lex_CurrentClass(0) == TOKEN_CLASS_NUMBER) {
        int64_t type = lex_CurrentToken(0);
        LEX_TOKEN* tok = lex_CurrentTokenRecord();
        bool ok = dtype_Info(type).cls == DTYPE_CLASS_INTEGER && !dtype_IsPtr(type);
        int64_t value = ok ? parser_TextToInt(tok->text, true) : 0;
        // The accepted range is 101 to 65535. `CONSTRUCTOR 200` sets the priority to 200, while
        // 100, 65536 or a literal that is not an integer gives error 189 and leaves it at the
        // caller's 0.
        if (!ok || value < 101 || value > 65535)
            err_Report(189);
        else
            priority = value;
        // The number is consumed even when it was rejected, so that it does not disturb the
        // clauses that follow.
        lex_SkipToken(0);
    }
    return id;
}

void reservedNameCheck(SYMBOL* proc, int64_t keyword) {
    if (keyword != TOKEN_SUB && keyword != TOKEN_FUNCTION && keyword != TOKEN_PROPERTY) return;
    if (!proc->name || !(proc->attrib & (SYM_ATTR_SHARED | SYM_ATTR_COMMON | SYM_ATTR_EXTERN | SYM_ATTR_PUBLIC)))
        return;
    // The warning concerns names in the global namespace; a procedure inside a namespace or a type
    // may use a reserved name freely.
    if (!proc->symtb || proc->symtb->owner != sym_GlobalNamespace()) return;
    if (parser_IsReservedGlobalName(proc->name)) err_ReportWarningEx(47, proc->name, lex_LineNum(), ERR_FLAG_COMMA);
}

// The forms and rules of a definition after its result: the procedure, or null.
SYMBOL* defineProc(SYMBOL* proc, PROC_HEADER& h) {
    int64_t priority = 0;
    // The clauses are read in a fixed order: module constructor or destructor, then STATIC, then
    // EXPORT. They must be read before the join below, which merges the flags they set on proc
    // into the prototype.
    int64_t modForm = moduleCtorDtor(proc, h.keyword, priority);
    if (lex_Match(TOKEN_STATIC, LEX_FLAG_SUFFIXWARN)) proc->pattrib |= SYM_PROC_FLAGS_STATICLOCALS;
    if (lex_CurrentToken(0) == TOKEN_EXPORT) {
        if (modForm) {
            err_Report(17);
        } else if (proc->attrib & SYM_ATTR_PRIVATE) {
            err_Report(17);
            // PRIVATE is removed after the error because PUBLIC is set just below, and the two
            // must not stand together.
            proc->attrib &= ~SYM_ATTR(SYM_ATTR_PRIVATE);
        }
        lex_SkipToken(LEX_FLAG_SUFFIXWARN);
        core_SetOption(CORE_OPT_EXPORT, -1);
        proc->attrib |= SYM_ATTR_PUBLIC | SYM_ATTR_EXPORT;
    }

    // This becomes the declaration that the definition may belong to: the constructor, destructor
    // or operator registered with the type, or else what the header found. With overloads it is a
    // starting point for the search, not yet the match.
    SYMBOL* earlier = nullptr;
    if (h.keyword == TOKEN_CONSTRUCTOR)
        earlier = sym_UdtGetCtor(h.owner);
    else if (h.keyword == TOKEN_DESTRUCTOR)
        earlier = sym_UdtGetDtor(h.owner);
    else if (h.keyword == TOKEN_OPERATOR)
        earlier = sym_UdtGetOperator(h.owner, h.op);
    else
        earlier = h.earlier;

    SYMBOL* result = nullptr;
    bool fromJoin = false;
    if (!earlier) {
        // A qualified name refers to something that must have been declared before. The procedure
        // is added even so, which lets its body be parsed.
        if (h.qualified) err_Report(158);
        result = addProc(proc, h, nullptr, SYM_ADDPROC_DEFINED);
        if (!result) {
            err_Report(4, true);
            result = addUnderFreshName(proc, h);
        }
    } else if (((earlier->pattrib ^ proc->pattrib) & SYM_PROC_FLAGS_PROPERTY) != 0) {
        // The XOR above is nonzero when exactly one of the two is a property; such a pair cannot
        // share a name. Returning here also skips the module list and accessor steps at the end.
        err_Report(4, true);
        return addUnderFreshName(proc, h);
    } else {
        SYMBOL* match = earlier;
        // Without overloads the earlier procedure is itself the match. With them, no match means a
        // new overload: if only `f(integer)` is declared, a definition of `f(string)` is added
        // beside it.
        if (earlier->pattrib & SYM_PROC_FLAGS_OVERLOADED) {
            if (h.keyword == TOKEN_CONSTRUCTOR)
                match = sym_FindDeclaration(earlier, proc);
            else if (h.keyword == TOKEN_OPERATOR) {
                // CAST operators differ by their result: the header's goes on the symbol first
                proc->dtype = h.dtype;
                proc->subtype = h.subtype;
                match = sym_FindOverloadBySignature(h.op, earlier, proc);
            }
            else
                match = sym_FindOverloadByParams(earlier, proc, h.isGet ? int64_t(SYM_FINDOPT_GETTER) : int64_t(0));
            // The flag is set before addProc so that the new procedure is added as an overload; on
            // the join path mergeAttribs carries it over to the match.
            proc->pattrib |= SYM_PROC_FLAGS_OVERLOADED;
            if (!match) {
                if (h.qualified) err_Report(158);
                SYMBOL* added = addProc(proc, h, nullptr, SYM_ADDPROC_DEFINED);
                if (!added) {
                    err_Report(4, true);
                    return addUnderFreshName(proc, h);
                }
                result = added;
            }
        }
        if (!result) {
            // The match already has a body, so this second one is parsed under a fresh name and
            // the first stays untouched.
            if (match->state & SYM_STATE_DEFINED) {
                err_Report(4);
                return addUnderFreshName(proc, h);
            }
            // This must come before protoCheck, which would otherwise report a default convention
            // as a conflict with the declared one.
            if (!h.convGiven) h.callconv = match->proc.callconv;
            protoCheck(match, proc, h);
            // Both this and protoCheck read proc, so they must run before it is deleted. From then
            // on result is the procedure, and the steps below must not touch proc.
            mergeAttribs(match, proc->attrib, proc->pattrib);
            // moduleCtorDtor could test only the flags of the definition's own symbol; the
            // declaration it joined may turn out to be a method.
            if (modForm && (match->pattrib & SYM_PROC_FLAGS_METHOD)) err_Report(17, true);
            match->state |= SYM_STATE_DEFINED;
            result = match;
            fromJoin = true;
            // the declaration is the procedure: the definition's header goes
            sym_DeleteProc(proc);
        }
    }
    (void)fromJoin;
    // Null is left here when adding under a fresh name failed too.
    if (!result) return nullptr;
    result->state |= SYM_STATE_DEFINED;
    reservedNameCheck(result, h.keyword);
    if (modForm == TOKEN_CONSTRUCTOR) {
        // The visibility is read from result, not from the definition's header, because after a
        // join it is the declaration that carries it.
        if (result->attrib & (SYM_ATTR_VISPRIVATE | SYM_ATTR_VISPROTECTED)) err_Report(205);
        sym_AddModuleCtor(result);
        // A priority of 0 means that none was written or that the number was rejected.
        sym_ProcGetExt(result)->priority = priority;
    } else if (modForm == TOKEN_DESTRUCTOR) {
        if (result->attrib & (SYM_ATTR_VISPRIVATE | SYM_ATTR_VISPROTECTED)) err_Report(206);
        sym_AddModuleDtor(result);
        sym_ProcGetExt(result)->priority = priority;
    }
    if (h.keyword == TOKEN_PROPERTY) notePropertyAccessor(h.owner, h.indexed, h.isGet);
    return result;
}

}  // namespace

// Entry point for a parsed header: it adds a prototype when PARSER_PROCHDR_DECLARE is set and
// otherwise hands over to defineProc. A clashing prototype gives null, as there is no body that
// would need a procedure under a fresh name.
SYMBOL* parser_ProcDeclareOrDefine(SYMBOL* proc, PROC_HEADER& h, int64_t options) {
    if (!(options & PARSER_PROCHDR_DECLARE)) return defineProc(proc, h);
    SYMBOL* added = addProc(proc, h, nullptr, 0);
    if (!added) {
        err_Report(4);
        return nullptr;
    }
    // The override check applies to members declared inside a type. Constructors are left out
    // because they do not override anything.
    if ((options & PARSER_PROCHDR_INTYPE) && h.keyword != TOKEN_CONSTRUCTOR) overrideClause(added);
    // With C++ mangling, a destructor declaration also creates a second symbol for the deleting
    // destructor. It has its own instance parameter and shares the attributes and calling
    // convention, but its destructor flag is swapped for the deleting one. The caller still gets
    // the ordinary destructor.
    if (h.keyword == TOKEN_DESTRUCTOR && sym_IsUdtClass(h.owner) && h.owner->mangling == SYM_MANGLING_CPP) {
        SYMBOL* companion = sym_PreAddProc(nullptr);
        companion->pattrib = (added->pattrib & ~SYM_PROC_FLAGS(SYM_PROC_FLAGS_DESTRUCTOR)) | SYM_PROC_FLAGS_DELETINGDTOR;
        companion->attrib = added->attrib;
        sym_AddThisParam(h.owner, companion);
        sym_AddCtorDtorProc(companion, nullptr, companion->attrib, companion->pattrib, h.callconv, 0);
    }
    if (h.keyword == TOKEN_PROPERTY) notePropertyAccessor(h.owner, h.indexed, h.isGet);
    return added;
}

// Tells whether the procedure can be called with just one by-value argument of its owner's type, a
// call that itself needs a copy of the object. `(byval x as T, n as integer = 0)` qualifies;
// without the default for n it does not.
bool parser_IsCloningByval(SYMBOL* owner, SYMBOL* proc, int64_t options) {
    if (!sym_IsUdtClass(owner)) return false;
    SYMBOL* p = proc->proc.params.head;
    if ((options & PARSER_PROCHDR_DECLARE) && p && (p->attrib & SYM_ATTR_INSTANCEPARAM)) p = p->next;
    if (!p || p->param.mode != SYM_PARAM_MODE_BYVAL) return false;
    if (dtype_Type(p->dtype) != DTYPE_BASE_UDT || p->subtype != owner) return false;
    for (SYMBOL* q = p->next; q; q = q->next)
        if (!q->param.defval) return false;
    return true;
}

void parser_PropertyParamCheck(SYMBOL* proc, bool isGet) {
    // The count includes the instance. A getter therefore has 1 parameter, or 2 with an index; a
    // setter has 2 with its value, or 3 with an index as well.
    int64_t n = proc->proc.paramcount;
    if (isGet && (n < 1 || n > 2)) err_Report(190, true);
    if (!isGet && (n < 2 || n > 3)) err_Report(191, true);
    // Numbering starts at 0 because the list begins with the instance, which is number 0 in
    // parameter errors.
    int64_t number = 0;
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next, ++number)
        if (p->param.defval) err_ReportParamError(proc, number, p->name, 145);
}

// Checks an operator in three stages: the number of parameters, their kinds, and the result type.
// The first failure is reported and ends the check with false, so later stages can rely on the
// earlier ones.
bool parser_OperatorDeclCheck(SYMBOL* owner, int64_t op, SYMBOL* proc, DTYPE dtype, SYMBOL* subtype) {
    const AST_OPINFO& info = astOpInfo[op];
    bool member = (info.flags & AST_OPFLAG_MEMBER) != 0;
    // The limits below apply to written parameters, so the instance is not counted in n. The
    // variable total further down does include it.
    int64_t n = visibleCount(proc);
    int64_t lo = 1, hi = 1;
    // FOR, STEP and NEXT share the comparison class but have their own parameter and result rules,
    // so they are separated from the true comparisons here.
    bool relational = info.cls == AST_CLASS_COMP && op != AST_OP_FOR && op != AST_OP_STEP && op != AST_OP_NEXT;
    switch (info.cls) {
        case AST_CLASS_ASSIGN:
        case AST_CLASS_MEM: lo = hi = 1; break;
        // In a member operator the instance is the left operand, so one written parameter is
        // enough; a global one needs both.
        case AST_CLASS_BOP: lo = hi = member ? 1 : 2; break;
        case AST_CLASS_UOP: lo = hi = member ? 0 : 1; break;
        case AST_CLASS_CONV: lo = hi = 0; break;
        case AST_CLASS_ADDROF: lo = hi = member ? 0 : 1; break;
        case AST_CLASS_COMP:
            // These loop operators have a range instead of a fixed count: FOR and STEP accept 0 or
            // 1 written parameters, NEXT accepts 1 or 2.
            if (op == AST_OP_FOR || op == AST_OP_STEP) {
                lo = 0;
                hi = 1;
            } else if (op == AST_OP_NEXT) {
                lo = 1;
                hi = 2;
            } else {
                lo = hi = 2;
            }
            break;
        default: lo = hi = member ? 1 : 2; break;
    }
    if (n < lo || n > hi) {
        err_Report(1, true);
        return false;
    }

    // For a method this is the instance, so second is then the first written parameter.
    SYMBOL* first = proc->proc.params.head;
    int64_t total = proc->proc.paramcount;
    if (first) {
        if (isVararg(first)) {
            paramErr(proc, 1, 143);
            return false;
        }
        if (isOptional(first)) {
            paramErr(proc, 1, 145);
            return false;
        }
    }
    SYMBOL* second = first ? first->next : nullptr;
    switch (info.cls) {
        case AST_CLASS_BOP:
        case AST_CLASS_COMP:
            if (info.cls == AST_CLASS_COMP && !relational) {
                // A FOR or STEP method without a parameter has a total of 1 and skips this test.
                // Otherwise the first written operand must be a required one of the owner's type.
                if (total >= 2) {
                    SYMBOL* p = (proc->pattrib & SYM_PROC_FLAGS_METHOD) ? second : first;
                    bool ok = p && owner && !isVararg(p) && !isOptional(p) && dtype_Type(p->dtype) == DTYPE_BASE_UDT &&
                              p->subtype == owner;
                    if (!ok) {
                        paramErr(proc, 1, 142);
                        return false;
                    }
                }
                break;
            }
            if (total >= 2) {
                if (isVararg(second)) {
                    paramErr(proc, 2, 143);
                    return false;
                }
                if (isOptional(second)) {
                    paramErr(proc, 2, 145);
                    return false;
                }
                // One record or enum operand is enough: `(T, integer)` passes and `(integer,
                // integer)` is error 137. This keeps operators on built-in types from being
                // redefined.
                if (!isRecordOrEnum(first) && !isRecordOrEnum(second)) {
                    paramErr(proc, 2, 137);
                    return false;
                }
            }
            break;
        case AST_CLASS_UOP:
        case AST_CLASS_CONV:
        case AST_CLASS_ADDROF:
            // A missing operand fails as well, since isRecordOrEnum is false for null.
            if (!isRecordOrEnum(first)) {
                paramErr(proc, 1, 137);
                return false;
            }
            break;
        case AST_CLASS_MEM:
            if (op == AST_OP_NEW_SELF || op == AST_OP_NEW_VEC_SELF || op == AST_OP_NEW || op == AST_OP_NEW_VEC) {
                DTYPE t = first ? first->dtype : DTYPE_INVALID;
                int64_t base = dtype_Base(t);
                // The allocating operators take a size, so the first parameter must be a plain
                // integer. The string types are ruled out by name in addition to the class test.
                bool ok = first && !dtype_IsPtr(t) && dtype_Info(t).cls == DTYPE_CLASS_INTEGER &&
                          base != DTYPE_BASE_ZSTRING && base != DTYPE_BASE_WSTRING;
                if (!ok) {
                    paramErr(proc, 1, 235);
                    return false;
                }
            } else if (!first || !dtype_IsPtr(first->dtype)) {
                paramErr(proc, 1, 236);
                return false;
            }
            break;
        default: break;
    }

    bool res = hasResult(dtype);
    // The classes collect their verdict here and share error 141 at the end. A cast to the owner's
    // own type is the exception, with its own error and an immediate return.
    bool invalid = false;
    switch (info.cls) {
        case AST_CLASS_CONV:
            if (res && dtype_Type(dtype) == DTYPE_BASE_UDT && subtype == owner) {
                err_Report(140, true);
                return false;
            }
            invalid = !res;
            break;
        case AST_CLASS_UOP: invalid = !res; break;
        case AST_CLASS_ASSIGN: invalid = res; break;
        case AST_CLASS_ADDROF:
            // Address-of must give a pointer, and the field operator must give a record in which
            // the member can be looked up. The remaining operator of this class may return any
            // type, but not nothing.
            if (op == AST_OP_ADDROF)
                invalid = !dtype_IsPtr(dtype);
            else if (op == AST_OP_FLDDEREF)
                invalid = dtype_Type(dtype) != DTYPE_BASE_UDT;
            else
                invalid = !res;
            break;
        case AST_CLASS_MEM:
            if (op == AST_OP_NEW_SELF || op == AST_OP_NEW_VEC_SELF || op == AST_OP_NEW || op == AST_OP_NEW_VEC)
                invalid = !dtype_IsPtr(dtype);
            else
                invalid = res;
            break;
        case AST_CLASS_BOP:
            // Indexing is tested before the member flag because it yields a value. Other member
            // operators of this class, such as `+=`, change the instance and must have no result,
            // while global ones like `a + b` must have one.
            if (op == AST_OP_PTRINDEX)
                invalid = !res;
            else if (member)
                invalid = res;
            else
                invalid = !res;
            break;
        case AST_CLASS_COMP:
            // The whole dtype is compared here, so NEXT must return exactly INTEGER; a pointer or
            // another integer type is refused.
            if (op == AST_OP_NEXT)
                invalid = dtype != DTYPE_BASE_INTEGER;
            else if (op == AST_OP_FOR || op == AST_OP_STEP)
                invalid = res;
            else
                invalid = !res;
            break;
        default: break;
    }
    if (invalid) {
        err_Report(141, true);
        return false;
    }
    return true;
}
