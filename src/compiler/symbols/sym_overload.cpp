// Overload and operator resolution: scoring call arguments against the
// candidates of an overload set, conversions through constructors and CAST
// operators, the operator look-ups, exact matching of declarations, and the
// signature checks of procedure types and overriding methods.
#include <algorithm>
#include <vector>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr int64_t kMemberOps = 28;   // AST_OP 0 to 27 are overloaded as members only

bool isMethod(const SYMBOL* proc) { return (proc->pattrib & SYM_PROC_FLAGS_METHOD) != 0; }
// paramcount includes the instance parameter of a method, which is not part of the argument lists
// scored below.
int64_t visibleParamCount(const SYMBOL* proc) { return proc->proc.paramcount - (isMethod(proc) ? 1 : 0); }
bool hasResult(DTYPE dtype) { return (dtype & DTYPE_MASK_TYPE) != 0; }

// A property candidate of the wrong kind (getter / setter) never matches.
bool wrongPropertyKind(const SYMBOL* cand, int64_t options) {
    bool res = hasResult(cand->dtype);
    return (options & SYM_FINDOPT_GETTER) ? !res : res;
}

SYMBOL* firstVisibleParam(SYMBOL* proc) {
    SYMBOL* p = proc->proc.params.head;
    return isMethod(proc) && p ? p->next : p;
}

bool isUdtOrEnum(DTYPE dtype) {
    return dtype_Type(dtype) == DTYPE_BASE_UDT || dtype_Type(dtype) == DTYPE_BASE_ENUM;
}

bool isZstr(DTYPE dt) { return dtype_Type(dt) == DTYPE_BASE_ZSTRING; }
bool isWstr(DTYPE dt) { return dtype_Type(dt) == DTYPE_BASE_WSTRING; }
bool isZstrPtr(DTYPE dt) { return dtype_Type(dt) == dtype_Make(DTYPE_BASE_ZSTRING, 1); }
bool isWstrPtr(DTYPE dt) { return dtype_Type(dt) == dtype_Make(DTYPE_BASE_WSTRING, 1); }
bool isAnyPtr(DTYPE dt) { return dtype_Type(dt) == DTYPE_ONE_PTR; }

// Score of a CAST result r against the parameter type (s from sym_ArgTypeScore).
int64_t castConversionScore(int64_t s) {
    // Lowers the score of a CAST result but keeps the order: 1300 becomes 780 and 1299 becomes
    // 779. A score of 0, as sym_ArgTypeScore gives for a record parameter, still yields
    // SYM_SCORE_CASTCONV, since sym_FindCastOverload has already accepted the operator.
    if (s > 1039) return s - 520;
    if (s > SYM_SCORE_CONVERT) return s - SYM_SCORE_CONVERT;
    if (s < SYM_SCORE_CONVERT) return SYM_SCORE_CASTCONV;
    // a result of exactly the numeric parameter type, or a pointer result
    // where either side is "any ptr": above every weaker CAST result and
    // below the exact-class ones
    return SYM_SCORE_CONVERT - 520;
}

int64_t castConversion(DTYPE ptype, SYMBOL* psub, AST_NODE* arg, int64_t mode, int64_t& err, int64_t options) {
    SYMBOL* cast = sym_FindCastOverload(ptype, psub, arg, err, options | SYM_FINDOPT_NOCAST);
    if (!cast) return SYM_SCORE_NONE;
    return castConversionScore(sym_ArgTypeScore(ptype, psub, cast->dtype, cast->subtype, nullptr, mode));
}

// The general integer-class rule of sym_ArgTypeScore.
int64_t generalIntegerScore(DTYPE ptype, SYMBOL* psub, DTYPE atype, SYMBOL* asub, AST_NODE* arg, int64_t mode) {
    if (dtype_Type(atype) == DTYPE_BASE_ENUM) atype = (atype & ~DTYPE_MASK_TYPE) | DTYPE_BASE_INTEGER;
    bool pptr = dtype_IsPtr(ptype);
    bool aptr = dtype_IsPtr(atype);
    // A plain integer fits a pointer parameter only if ast_PtrIntConvWarning returns 0 for it,
    // which needs the argument node. Without a node, as for a CAST result, the match is refused.
    if (pptr && !aptr) {
        if (!arg) return SYM_SCORE_NONE;
        return ast_PtrIntConvWarning(ptype, atype, arg, false) != 0 ? SYM_SCORE_NONE : SYM_SCORE_NULLPTR;
    }
    if (pptr && aptr) {
        if (isAnyPtr(ptype) || isAnyPtr(atype)) return SYM_SCORE_CONVERT;
        return sym_TypeMatchScore(dtype_Type(ptype), psub, mode, dtype_Type(atype), asub);
    }
    if (aptr) return SYM_SCORE_NONE;
    return SYM_SCORE_CONVERT - sym_ConvRank(atype, ptype);
}

void reportIllegalAccess(SYMBOL* proc) { err_ReportEx(202, sym_ProcDisplayName(proc), 0, ERR_FLAG_COMMA); }

// The member operator found for a record operand, checked for access.
SYMBOL* checkedMember(SYMBOL* proc, int64_t& err) {
    // There are three ways to get null: an operator that may not be accessed sets and reports 202;
    // an error already in err, such as 98, is reported here; and with no match at all err stays 0
    // and nothing is reported.
    if (proc && !sym_CheckAccess(proc)) {
        err = 202;
        reportIllegalAccess(proc);
        return nullptr;
    }
    if (!proc && err) err_Report(err);
    return proc;
}

SYMBOL* recordOf(AST_NODE* tree) {
    if (dtype_Type(ast_NodeDataType(tree)) != DTYPE_BASE_UDT) return nullptr;
    SYMBOL* udt = ast_NodeSubtype(tree);
    return sym_IsUdtClass(udt) && udt->udt.ext ? udt : nullptr;
}

}  // namespace

// ---- argument lists ----------------------------------------------------------------------

SYM_OVLARG* sym_NewOvlArg(NODE_LIST* pool, SYM_OVLARGLIST* list, bool prepend) {
    auto* arg = static_cast<SYM_OVLARG*>(list_NewNode(pool));
    arg->expr = nullptr;
    // -1 means that no passing mode was given with the argument. A null expr stands for an omitted
    // argument, which sym_ArgMatchScore accepts if the parameter has a default.
    arg->mode = -1;
    arg->next = nullptr;
    if (prepend) {
        arg->next = list->head;
        list->head = arg;
        if (!list->tail) list->tail = arg;
    } else {
        if (list->tail)
            list->tail->next = arg;
        else
            list->head = arg;
        list->tail = arg;
    }
    ++list->count;
    return arg;
}

void sym_FreeOvlArgs(NODE_LIST* pool, SYM_OVLARGLIST* list) {
    for (SYM_OVLARG* a = list->head; a;) {
        // Read before the node goes back to the pool. The expressions are not freed here, and the
        // emptied list can be filled again.
        SYM_OVLARG* next = a->next;
        list_DeleteNode(pool, a);
        a = next;
    }
    list->head = list->tail = nullptr;
    list->count = 0;
}

// ---- operator tables ----------------------------------------------------------------------

SYMBOL* sym_UdtGetOperator(SYMBOL* udt, int64_t op) {
    if (op < 0 || op >= AST_OP_COUNT) return nullptr;
    if (op < kMemberOps) {
        // A missing extension means no operators, and the look-up does not create one. Operators
        // from kMemberOps on are global, so udt is ignored for them and may be null.
        if (!sym_IsUdtClass(udt) || !udt->udt.ext) return nullptr;
        return udt->udt.ext->memberops[op];
    }
    return symCtx.globalOps[op];
}

void sym_UdtSetOperator(SYMBOL* udt, SYMBOL* proc) {
    if (!proc->proc.ext) return;
    int64_t op = proc->proc.ext->opid;
    if (op < 0 || op >= AST_OP_COUNT) return;
    if (op < kMemberOps) {
        if (!sym_IsUdtClass(udt)) return;
        // This overwrites the entry, and searches start at it and follow nextovl, so proc has to
        // be the first of its overload chain. A LET is also sorted by its right-hand side, which
        // sym_DeclareImplicitMembers consults later.
        sym_UdtGetExt(udt)->memberops[op] = proc;
        if (op == AST_OP_ASSIGN) sym_UdtClassifyLet(udt, proc);
        return;
    }
    symCtx.globalOps[op] = proc;
}

// ---- scoring ---------------------------------------------------------------------------------

int64_t sym_ArgTypeScore(DTYPE ptype, SYMBOL* psub, DTYPE atype, SYMBOL* asub, AST_NODE* arg, int64_t mode) {
    // Higher is better and 0 means no match. A zstring argument, for example, scores 1300 against
    // a zstring, 1299 against a zstring ptr, 1298 against a string and 777 against a wstring, so
    // narrow targets win over wide ones and the nearest form wins among them.
    int64_t pcls = dtype_Info(ptype).cls;
    int64_t acls = dtype_Info(atype).cls;
    switch (pcls) {
        case DTYPE_CLASS_INTEGER:
            if (acls == DTYPE_CLASS_INTEGER) {
                if (isZstr(ptype)) return isZstr(atype) ? 1300 : isWstr(atype) ? 777 : int64_t{SYM_SCORE_NONE};
                if (isWstr(ptype)) return isZstr(atype) ? 777 : isWstr(atype) ? 1300 : int64_t{SYM_SCORE_NONE};
                if (isZstrPtr(ptype)) {
                    if (isZstr(atype)) return 1299;
                    if (isWstr(atype)) return 776;
                } else if (isWstrPtr(ptype)) {
                    if (isZstr(atype)) return 776;
                    if (isWstr(atype)) return 1299;
                } else if ((isZstr(atype) || isWstr(atype)) && ast_NodeClass(arg) != AST_CLASS_DEREF) {
                    // For the remaining integer-class parameters, a zstring or wstring is let
                    // through only if the argument node is a dereference, and is then scored by
                    // the general rule.
                    return SYM_SCORE_NONE;
                }
                return generalIntegerScore(ptype, psub, atype, asub, arg, mode);
            }
            if (acls == DTYPE_CLASS_FLOAT)
                return dtype_IsPtr(ptype) ? SYM_SCORE_NONE : SYM_SCORE_CONVERT - sym_ConvRank(atype, ptype);
            if (acls == DTYPE_CLASS_STRING) {
                if (isZstr(ptype)) return 1299;
                if (isZstrPtr(ptype)) return 1298;
                if (isWstr(ptype)) return 777;
                if (isWstrPtr(ptype)) return 776;
            }
            return SYM_SCORE_NONE;
        case DTYPE_CLASS_FLOAT:
            if (acls == DTYPE_CLASS_INTEGER) {
                if (dtype_IsPtr(atype)) return SYM_SCORE_NONE;
                if (dtype_Type(atype) == DTYPE_BASE_ENUM) atype = DTYPE_BASE_INTEGER;
                return SYM_SCORE_CONVERT - sym_ConvRank(atype, ptype);
            }
            if (acls == DTYPE_CLASS_FLOAT) return SYM_SCORE_CONVERT - sym_ConvRank(atype, ptype);
            return SYM_SCORE_NONE;
        case DTYPE_CLASS_STRING:
            if (acls == DTYPE_CLASS_STRING) return 1300;
            if (isZstr(atype)) return 1298;
            if (isWstr(atype)) return 778;
            return SYM_SCORE_NONE;
        default: return SYM_SCORE_NONE;
    }
}

int64_t sym_ArgMatchScore(SYMBOL*, SYMBOL* param, AST_NODE* arg, int64_t argmode, int64_t& err, int64_t options) {
    DTYPE ptype = param->dtype;
    SYMBOL* psub = param->subtype;
    int64_t mode = param->param.mode;
    // An omitted argument counts as a full match when the parameter has a default; otherwise the
    // candidate is out.
    if (!arg) return param->param.defval ? SYM_SCORE_EXACT : SYM_SCORE_NONE;
    DTYPE atype = ast_NodeDataType(arg);
    SYMBOL* asub = ast_NodeSubtype(arg);

    if (mode == SYM_PARAM_MODE_BYDESC) {
        if (argmode != SYM_PARAM_MODE_BYDESC) return SYM_SCORE_NONE;
        int64_t s = sym_TypeMatchScore(ptype, psub, SYM_PARAM_MODE_BYDESC, atype, asub);
        // Elements of an array passed by descriptor are not converted, so a weaker type match is
        // refused. Dimension counts are compared only when both are above 0; a count of 0 on
        // either side accepts any number.
        if (s < SYM_SCORE_EXACTCLASS) return SYM_SCORE_NONE;
        SYMBOL* array = ast_NodeSymbol(arg);
        int64_t dims = array && (array->cls == SYMBOL_CLASS_VAR || array->cls == SYMBOL_CLASS_FIELD) ? array->var.dims
                                                                                                     : 0;
        if (param->param.dims > 0 && dims > 0 && dims != param->param.dims) return SYM_SCORE_NONE;
        return s;
    }
    if (mode == SYM_PARAM_MODE_BYREF && argmode == SYM_PARAM_MODE_BYVAL &&
        dtype_Info(atype).cls != DTYPE_CLASS_UDT) {
        // an address passed by value
        if (dtype_Info(atype).cls != DTYPE_CLASS_INTEGER || dtype_Info(atype).size != coreEnv.pointerSize)
            return SYM_SCORE_NONE;
        if (dtype_Ptrs(ptype) >= DTYPE_MAX_PTRS) return SYM_SCORE_NONE;
        // The value is taken as the address that a by-reference parameter expects, so the
        // parameter is scored with one pointer level more: an integer ptr passed byval to a byref
        // integer compares integer ptr with integer ptr.
        ptype = dtype_AddrOf(ptype);
    }
    if (argmode == SYM_PARAM_MODE_BYDESC) return SYM_SCORE_NONE;

    if (dtype_Type(ptype) == dtype_Type(atype)) {
        int64_t score = SYM_SCORE_NONE;
        int64_t d;
        if (psub == asub) {
            score = SYM_SCORE_EXACT;
        } else if (dtype_Base(ptype) == DTYPE_BASE_UDT && (d = sym_IsDerivedFrom(asub, psub)) > 0) {
            // Each step of inheritance costs 10, so with overloads for a base and for that base's
            // own base the nearer one wins: SYM_SCORE_EXACT - 10 against SYM_SCORE_EXACT - 20.
            score = SYM_SCORE_EXACT - 10 * d;
        } else if (dtype_Base(ptype) == DTYPE_BASE_FUNCTION) {
            // A signature mismatch is not an error at this point: it scores 0 and lets the later
            // rules try, so sigErr is dropped.
            int64_t sigErr = 0;
            score = sym_CompareProcSignature(psub, asub, sigErr);
        }
        if (score > 0) {
            if (((ptype ^ atype) & DTYPE_MASK_CONST) == 0) return score;
            int64_t depth = 0;
            if (!sym_CheckConstAssign(ptype, atype, psub, asub, mode, depth)) return SYM_SCORE_NONE;
            // An overload with the same const is preferred: above SYM_SCORE_EXACTCLASS a
            // difference costs 260, of which a depth of 2 gives back 20.
            return (score > SYM_SCORE_EXACTCLASS ? score - 260 : score) + 10 * depth;
        }
    }
    if (ptype == DTYPE_BASE_UDT) {
        if (!(options & SYM_FINDOPT_NOCTOR)) {
            int64_t ctorErr = 0;
            // SYM_FINDOPT_NOCTOR stops the recursion: scoring the constructor's own parameters
            // must not look for further constructors, or constructors taking records could lead
            // back here without end. An ambiguity stays in ctorErr and just rules out this
            // conversion, after which CASTs are tried.
            if (sym_FindCtorOverload(psub, arg, argmode, ctorErr, SYM_FINDOPT_NOCTOR)) return SYM_SCORE_CTORCONV;
        }
        if (!(options & SYM_FINDOPT_NOCAST)) return castConversion(ptype, psub, arg, mode, err, options);
        return SYM_SCORE_NONE;
    }
    // An enum parameter takes its own type, matched above, and no conversion.
    if (ptype == DTYPE_BASE_ENUM) return SYM_SCORE_NONE;
    if (atype == DTYPE_BASE_UDT) {
        if (!(options & SYM_FINDOPT_NOCAST)) return castConversion(ptype, psub, arg, mode, err, options);
        return SYM_SCORE_NONE;
    }
    return sym_ArgTypeScore(ptype, psub, atype, asub, arg, mode);
}

int64_t sym_MatchArgList(SYMBOL* first, int64_t n, SYM_OVLARG* args, int64_t& err, int64_t options, SYMBOL* cand,
                         int64_t& exact, bool& ok) {
    exact = 0;
    ok = false;
    int64_t m = visibleParamCount(cand);
    // Because -1 is below any argument count, a property of the wrong kind is refused even for n =
    // 0.
    if ((first->pattrib & SYM_PROC_FLAGS_PROPERTY) && wrongPropertyKind(cand, options)) m = -1;
    if (n > m) return 0;
    SYMBOL* p = firstVisibleParam(cand);
    SYM_OVLARG* a = args;
    int64_t sum = 0;
    for (int64_t i = 0; i < n; ++i, p = p->next) {
        int64_t s = sym_ArgMatchScore(cand, p, a ? a->expr : nullptr, a ? a->mode : -1, err, options);
        if (s == 0) return 0;
        if (s >= SYM_SCORE_EXACTCLASS) ++exact;
        sum += s;
        if (a) a = a->next;
    }
    if (sum <= 0 && n != 0) return 0;
    // the parameters left over need defaults (a trailing "..." takes none)
    for (; p; p = p->next)
        if (!p->param.defval && p->param.mode != SYM_PARAM_MODE_VARARG) return 0;
    // Success is reported apart from the score because a call without arguments matches with a sum
    // of 0.
    ok = true;
    return sum;
}

SYMBOL* sym_FindOverload(SYMBOL* first, int64_t n, SYM_OVLARG* args, int64_t& err, int64_t options) {
    err = 0;
    if (!first) return nullptr;
    SYMBOL* best = nullptr;
    int64_t bestSum = 0;
    int64_t ties = 0;
    for (SYMBOL* cand = first; cand; cand = cand->proc.nextovl) {
        int64_t exact = 0;
        bool ok = false;
        int64_t scoreErr = 0;
        // Candidates are first scored quietly and with an error variable of their own, so that
        // those that lose cause no messages and leave err alone.
        int64_t sum = sym_MatchArgList(first, n, args, scoreErr, options | SYM_FINDOPT_QUIET, cand, exact, ok);
        if (!ok) continue;
        // a candidate that may not be chosen takes no part, not even in a tie
        if ((options & SYM_FINDOPT_NEEDEXACT) && exact == 0) continue;
        // The !best test lets a candidate with a sum of 0 win, as in a call without arguments. A
        // better sum resets the count: 1300, 1300, 1500 gives one winner, while 1300, 1500, 1500
        // ends with ties at 2 and error 98.
        if (!best || sum > bestSum) {
            best = cand;
            bestSum = sum;
            ties = 1;
        } else if (sum == bestSum) {
            ++ties;
        }
    }
    if (ties > 1) {
        err = 98;   // Ambiguous call to overloaded function
        return nullptr;
    }
    // Null with err 0 means that nothing matched, null with 98 that the call is ambiguous; the
    // operator look-ups below report just the second.
    if (!best) return nullptr;
    int64_t exact = 0;
    bool ok = false;
    // The winner is scored once more without the added SYM_FINDOPT_QUIET, so that problems in its
    // own argument conversions can be reported and reach err.
    sym_MatchArgList(first, n, args, err, options, best, exact, ok);
    return ok ? best : nullptr;
}

// ---- CAST operators and constructors -----------------------------------------------------------

int64_t sym_CastResultScore(SYMBOL* cast, DTYPE dtype, SYMBOL* subtype, int64_t options) {
    DTYPE r = cast->dtype;
    SYMBOL* rsub = cast->subtype;
    if (dtype_Type(r) == dtype_Type(dtype)) {
        if (rsub == subtype) return r == dtype ? SYM_SCORE_EXACT : SYM_SCORE_EXACTCLASS;
        if (dtype_IsPtr(r)) return SYM_SCORE_NONE;
    }
    if (options & SYM_FINDOPT_SAMEBASE) return SYM_SCORE_NONE;
    bool resultIsRecord = dtype_Row(r) == DTYPE_BASE_UDT || dtype_Row(r) == DTYPE_BASE_ENUM;
    // Records and enums have to match in the test above. For the rest, the CAST result takes the
    // parameter's place in sym_ArgTypeScore and the wanted type takes the argument's.
    if (!resultIsRecord && dtype_Type(dtype) != DTYPE_BASE_UDT)
        return sym_ArgTypeScore(r, rsub, dtype, subtype, nullptr, 0);
    return SYM_SCORE_NONE;
}

SYMBOL* sym_FindCastOverload(DTYPE dtype, SYMBOL* subtype, AST_NODE* operand, int64_t& err, int64_t options) {
    err = 0;
    // the record's own CASTs and those it inherits; a CAST to the same type
    // in a derived record hides the base record's
    std::vector<SYMBOL*> casts;
    SYMBOL* first = nullptr;
    SYMBOL* udt = dtype_Type(ast_NodeDataType(operand)) == DTYPE_BASE_UDT ? ast_NodeSubtype(operand) : nullptr;
    for (; sym_IsUdtClass(udt); udt = udt->udt.base ? udt->udt.base->subtype : nullptr) {
        // Counts the CASTs gathered so far from more derived records, so a CAST is compared with
        // those and not with others of its own record.
        const size_t inherited = casts.size();
        for (SYMBOL* c = sym_UdtGetOperator(udt, AST_OP_CAST); c; c = c->proc.nextovl) {
            bool hidden = false;
            for (size_t i = 0; i < inherited && !hidden; ++i)
                hidden = casts[i]->dtype == c->dtype && casts[i]->subtype == c->subtype;
            if (!hidden) casts.push_back(c);
        }
        if (!first && casts.size() > inherited) first = casts.front();
    }
    if (casts.empty()) return nullptr;
    SYMBOL* best = nullptr;
    int64_t ties = 0;
    if (dtype & DTYPE_MASK_TYPE) {
        int64_t bestScore = 0;
        for (SYMBOL* c : casts) {
            int64_t s = sym_CastResultScore(c, dtype, subtype, options);
            if (s > bestScore) {
                best = c;
                bestScore = s;
                ties = 1;
            } else if (s == bestScore && bestScore > 0) {
                ++ties;
            }
        }
    } else {
        // any number: the widest scalar result
        int64_t widest = dtype & DTYPE_MASK_TYPE;
        for (SYMBOL* c : casts) {
            int64_t num = c->dtype & DTYPE_MASK_TYPE;
            // Picks the highest type number up to DTYPE_BASE_DOUBLE: with CASTs to integer and
            // double it takes the double. The strict comparison keeps the first of two equal
            // results, so this branch cannot end in a tie.
            if (!c->subtype && num <= DTYPE_BASE_DOUBLE && num > widest) {
                best = c;
                widest = num;
                ties = 1;
            }
        }
    }
    if (ties >= 2) {
        err = 98;
        if (!(options & SYM_FINDOPT_QUIET)) err_ReportParamError(first, 0, nullptr, 98);
        return nullptr;
    }
    // Access is checked after the choice, so an inaccessible best match is an error rather than a
    // reason to take a weaker CAST.
    if (best && !sym_CheckAccess(best)) {
        err = 202;
        if (!(options & SYM_FINDOPT_QUIET)) reportIllegalAccess(best);
        return nullptr;
    }
    return best;
}

SYMBOL* sym_FindCtorOverload(SYMBOL* udt, AST_NODE* arg, int64_t argmode, int64_t& err, int64_t options) {
    err = 0;
    SYMBOL* first = sym_UdtGetCtor(udt);
    if (!first) return nullptr;
    // The list holds one argument and lives on the stack. A constructor with more parameters still
    // qualifies if the others have defaults, as sym_MatchArgList checks.
    SYM_OVLARG one{arg, argmode, nullptr};
    return sym_FindOverload(first, 1, &one, err, options);
}

// ---- operators -------------------------------------------------------------------------------------

SYMBOL* sym_FindBopOverload(int64_t op, AST_NODE* l, AST_NODE* r, int64_t& err) {
    err = 0;
    // With two operands of built-in types no overload is looked up, so overloads cannot change
    // what such an operation means.
    if (!isUdtOrEnum(ast_NodeDataType(l)) && !isUdtOrEnum(ast_NodeDataType(r))) return nullptr;
    SYMBOL* chain = op >= 0 && op < AST_OP_COUNT ? symCtx.globalOps[op] : nullptr;
    SYM_OVLARG right{r, -1, nullptr};
    SYM_OVLARG left{l, -1, &right};
    // SYM_FINDOPT_NEEDEXACT demands that at least one operand score SYM_SCORE_EXACTCLASS or
    // better; otherwise an overload could be picked by converting both operands.
    SYMBOL* proc = sym_FindOverload(chain, 2, &left, err, SYM_FINDOPT_NEEDEXACT);
    if (!proc && err) err_Report(err);
    return proc;
}

SYMBOL* sym_FindUopOverload(int64_t op, AST_NODE* x, int64_t& err) {
    err = 0;
    if (!isUdtOrEnum(ast_NodeDataType(x))) return nullptr;
    SYMBOL* chain = op >= 0 && op < AST_OP_COUNT ? symCtx.globalOps[op] : nullptr;
    SYM_OVLARG one{x, -1, nullptr};
    SYMBOL* proc = sym_FindOverload(chain, 1, &one, err, 0);
    if (!proc && err) err_Report(err);
    return proc;
}

SYMBOL* sym_FindSelfBopOverload(int64_t op, AST_NODE* l, AST_NODE* r, int64_t& err) {
    err = 0;
    SYMBOL* udt = recordOf(l);
    if (!udt) return nullptr;
    SYM_OVLARG one{r, -1, nullptr};
    // The record is the hidden instance and not part of the list, so just the right operand is
    // scored.
    return checkedMember(sym_FindOverload(sym_UdtGetOperator(udt, op), 1, &one, err, 0), err);
}

SYMBOL* sym_FindSelfUopOverload(int64_t op, AST_NODE* x, int64_t& err) {
    err = 0;
    SYMBOL* udt = recordOf(x);
    if (!udt) return nullptr;
    return checkedMember(sym_FindOverload(sym_UdtGetOperator(udt, op), 0, nullptr, err, 0), err);
}

// ---- exact matching of declarations --------------------------------------------------------------

SYMBOL* sym_FindOverloadByParams(SYMBOL* first, SYMBOL* proto, int64_t options) {
    if (!first || !proto || first->cls != SYMBOL_CLASS_PROC || proto->cls != SYMBOL_CLASS_PROC) return nullptr;
    int64_t n = visibleParamCount(proto);
    for (SYMBOL* o = first; o; o = o->proc.nextovl) {
        if ((o->pattrib & SYM_PROC_FLAGS_PROPERTY) && wrongPropertyKind(o, options)) continue;
        if (visibleParamCount(o) != n) continue;
        if (n == 0) return o;
        // Walking back from the tail for n steps compares the visible parameters and stops before
        // the instance parameter, so it does not matter whether both sides have one.
        const SYMBOL* pa = proto->proc.params.tail;
        const SYMBOL* pb = o->proc.params.tail;
        bool same = true;
        for (int64_t i = 0; i < n && same; ++i, pa = pa->prev, pb = pb->prev)
            same = pa && pb && !sym_ParamModesDiffer(pa, pb) && pa->dtype == pb->dtype && pa->subtype == pb->subtype;
        if (same) return o;
    }
    return nullptr;
}

SYMBOL* sym_FindOverloadBySignature(int64_t opid, SYMBOL* first, SYMBOL* proto) {
    // Parameters do not tell one CAST of a type from another, so CASTs are matched by their result
    // type instead.
    if (opid != AST_OP_CAST) return sym_FindOverloadByParams(first, proto, 0);
    for (SYMBOL* o = first; o; o = o->proc.nextovl)
        if (o->dtype == proto->dtype && o->subtype == proto->subtype) return o;
    return nullptr;
}

SYMBOL* sym_FindDeclaration(SYMBOL* decl, SYMBOL* proto) {
    if (!decl) return nullptr;
    // Destructors are not overloaded, so there are no parameters to compare.
    if (decl->pattrib & (SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_DELETINGDTOR)) return decl;
    int64_t options = (proto->pattrib & SYM_PROC_FLAGS_PROPERTY) && hasResult(proto->dtype) ? int64_t{SYM_FINDOPT_GETTER} : 0;
    return sym_FindOverloadByParams(decl, proto, options);
}

// ---- signatures of procedure types and overrides -----------------------------------------------------

bool sym_CallConvsCompatible(int64_t a, int64_t b) {
    if (a == b) return true;
    auto isStd = [](int64_t c) { return c == SYM_CALLCONV_STDCALL || c == SYM_CALLCONV_STDCALLMS; };
    return isStd(a) && isStd(b);
}

int64_t sym_CompareProcSignature(SYMBOL* base, SYMBOL* over, int64_t& err) {
    // err names the first difference found, and callers depend on the codes: sym_CheckOverride
    // replaces 226 for implicit members. On success the return value is the lowest score among the
    // result type and the parameters, so one weak pair weakens the whole signature.
    err = 0;
    if (!base || !over || base->cls != SYMBOL_CLASS_PROC || over->cls != SYMBOL_CLASS_PROC) {
        err = 231;
        return 0;
    }
    bool bbyref = (base->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) != 0;
    bool obyref = (over->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) != 0;
    int64_t s = sym_TypeMatchScore(base->dtype, base->subtype, bbyref ? SYM_PARAM_MODE_BYREF : SYM_PARAM_MODE_BYVAL,
                                   over->dtype, over->subtype);
    if (s == 0 || bbyref != obyref) {
        err = 225;
        return 0;
    }
    if (!sym_CallConvsCompatible(base->proc.callconv, over->proc.callconv)) {
        err = 226;
        return 0;
    }
    bool bconst = (base->attrib & SYM_ATTR_CONST) != 0;
    if (bconst != ((over->attrib & SYM_ATTR_CONST) != 0)) {
        err = bconst ? 229 : 230;
        return 0;
    }
    if (base->proc.paramcount != over->proc.paramcount) {
        err = 231;
        return 0;
    }
    SYMBOL* bp = base->proc.params.head;
    SYMBOL* op = over->proc.params.head;
    if ((base->pattrib & SYM_PROC_FLAGS_VIRTUAL) && isMethod(base) && isMethod(over) && bp && op &&
        (bp->attrib & SYM_ATTR_INSTANCEPARAM) && (op->attrib & SYM_ATTR_INSTANCEPARAM)) {
        // The instance parameters of a virtual method and its override belong to different types
        // and could fail the comparison, so both are skipped.
        bp = bp->next;
        op = op->next;
    }
    for (; bp && op; bp = bp->next, op = op->next) {
        // The roles are reversed compared with the result type: the override's parameter has to
        // accept what a caller passes for the base's parameter.
        int64_t ps = sym_TypeMatchScore(op->dtype, op->subtype, op->param.mode, bp->dtype, bp->subtype);
        bool differ = ps == 0 || op->param.mode != bp->param.mode ||
                      (op->param.mode == SYM_PARAM_MODE_BYDESC && op->param.dims != bp->param.dims);
        if (differ) {
            err = 231;
            return 0;
        }
        s = std::min(s, ps);
    }
    return s;
}

void sym_CheckOverride(SYMBOL* method, bool implicit) {
    SYMBOL* base = sym_ProcGetOverridden(method);
    if (!base) return;
    int64_t err = 0;
    // Any score other than 0 passes, so the types need not be identical.
    if (sym_CompareProcSignature(base, method, err) != 0) return;
    // The calling convention of an implicit member is not written in its declaration by the user,
    // so a mismatch gets a message of its own: 227 for destructors, 228 for other members such as
    // LET.
    if (implicit && err == 226)
        err = (method->pattrib & (SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_DELETINGDTOR)) ? 227 : 228;
    err_Report(err);
}
