// Procedures and their parameters: prototypes, the add protocol with its
// constructor, operator and overload paths, overriding of virtual methods,
// the real result type, stack and register accounting of parameters, and
// the module constructor and destructor lists.
#include <cstring>

#include "core/core.hpp"
#include "core/mem.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

// Node count handed to list_Init for each chunk of the module constructor and destructor lists.
constexpr size_t kProcListNodesPerChunk = 8;
constexpr int64_t kManglingCpp = 4;     // EXTERN "c++"
constexpr int64_t kManglingRtlib = 6;   // EXTERN "rtlib"
// The three kinds that sym_AddProcCore files under the type's own constructor, destructor or
// deleting-destructor entry instead of under a name.
constexpr SYM_PROC_FLAGS kSpecialMember =
    SYM_PROC_FLAGS_CONSTRUCTOR | SYM_PROC_FLAGS_DESTRUCTOR | SYM_PROC_FLAGS_DELETINGDTOR;

bool isMethod(SYM_PROC_FLAGS pattrib) { return (pattrib & SYM_PROC_FLAGS_METHOD) != 0; }

// Parameters without the hidden instance parameter.
int64_t visibleParamCount(const SYMBOL* proc, SYM_PROC_FLAGS pattrib) {
    // The method flag comes in separately because a prototype being added does not carry its final
    // flags yet. A method declared with THIS and two parameters has paramcount 3 and a visible
    // count of 2.
    return proc->proc.paramcount - (isMethod(pattrib) ? 1 : 0);
}

// Tests the whole type part of the word; property getters are told from setters by this.
bool hasResult(DTYPE dtype) { return (dtype & DTYPE_MASK_TYPE) != 0; }

// The list keeps its own head and tail links; the pool only supplies the nodes, so both must be
// set up before the first append.
void initProcList(SYM_PROCLIST& list) {
    list.head = list.tail = nullptr;
    list_Init(&list.pool, kProcListNodesPerChunk, sizeof(SYM_PROCLISTNODE), LIST_FLAG_FREE | LIST_FLAG_LINK);
}

void endProcList(SYM_PROCLIST& list) {
    list_End(&list.pool);
    // The nodes went with the pool, so the pointers are cleared and the list reads as empty.
    list.head = list.tail = nullptr;
}

// A null or empty name gives null, so callers can test the pointer alone. The text must come from
// symCtx.namePool, because dropProtoName and withdrawProc return it to that pool.
char* nameCopy(const char* name) {
    if (!name || !*name) return nullptr;
    size_t n = std::strlen(name);
    auto* text = static_cast<char*>(pool_Alloc(&symCtx.namePool, n + 1));
    std::memcpy(text, name, n + 1);
    return text;
}

// The prototype's own name text goes before the record is filled again.
void dropProtoName(SYMBOL* proto) {
    // From here the old text is gone, so a name passed to the add functions must not be the
    // prototype's own name pointer: it is still read afterwards.
    pool_Free(&symCtx.namePool, proto->name);
    proto->name = nullptr;
}

// Takes a procedure that sym_NewSymbol entered back out of its table and
// list, leaving the record to the caller as an unlinked prototype.
void withdrawProc(SYMBOL* proc) {
    // A result type that is only a forward reference keeps a record of its users; the procedure is
    // removed from it before it leaves the tables.
    if (dtype_Base(proc->dtype) == DTYPE_BASE_FWDREF && proc->subtype) sym_RemoveFwdRefUser(proc->subtype, proc);
    sym_Unhash(proc);
    sym_UnlinkFromList(proc);
    pool_Free(&symCtx.namePool, proc->name);
    mem_Free(proc->alias);
    mem_Free(proc->mangled);
    // All three texts were just freed, so the pointers are cleared to keep a later free of the
    // record from releasing them twice.
    proc->name = proc->alias = proc->mangled = nullptr;
}

// Type words of two parameters agree for overloading.
bool paramTypesAgree(const SYMBOL* a, const SYMBOL* b) {
    DTYPE ta = a->dtype;
    DTYPE tb = b->dtype;
    // Subtypes are compared by identity: two record types with the same layout are still different
    // parameter types.
    if (a->subtype != b->subtype) return false;
    // Without CONST on either side the words must match exactly; the code below runs only when at
    // least one of them has a CONST bit.
    if (((ta | tb) & DTYPE_MASK_CONST) == 0) return ta == tb;
    DTYPE diff = (ta ^ tb) & DTYPE_MASK_CONST;
    // The lowest CONST bit is the outermost level, the variable itself. For two BYREF parameters
    // it decides whether the caller's variable may be written, so it tells overloads apart;
    // otherwise a difference there is ignored.
    constexpr DTYPE kOuter = DTYPE(1) << DTYPE_CONST_SHIFT;
    bool bothByref = a->param.mode == SYM_PARAM_MODE_BYREF && b->param.mode == SYM_PARAM_MODE_BYREF;
    if ((diff & kOuter) && bothByref) return false;
    // CONST at a deeper pointer level changes what may be written through the pointer, so it makes
    // the types different in every mode.
    if (diff & ~kOuter) return false;
    return dtype_Type(ta) == dtype_Type(tb);
}

// The last n parameters of both lists, compared from the last backwards.
template <typename Equal>
bool lastParamsEqual(const SYMBOL* a, const SYMBOL* b, int64_t n, Equal equal) {
    // Walking from the tail lets the caller leave out a leading instance parameter just by passing
    // the visible count. If either list ends early, the result is false; n of 0 gives true.
    const SYMBOL* pa = a->proc.params.tail;
    const SYMBOL* pb = b->proc.params.tail;
    for (int64_t i = 0; i < n; ++i, pa = pa->prev, pb = pb->prev) {
        if (!pa || !pb) return false;
        if (!equal(pa, pb)) return false;
    }
    return true;
}

// The base field is a symbol whose subtype is the base type, so one more step is needed to reach
// the type itself. Null when udt is no class type or has no base.
SYMBOL* baseUdtOf(SYMBOL* udt) {
    if (!sym_IsUdtClass(udt) || !udt->udt.base) return nullptr;
    return udt->udt.base->subtype;
}

// The base-type method that a new method overrides, or null.
SYMBOL* findOverriddenMethod(SYMBOL* udt, SYMBOL* proc) {
    SYMBOL* base = baseUdtOf(udt);
    if (!base) return nullptr;
    SYMBOL* cand = nullptr;
    // Destructors match by kind, since a type holds one of each and they have no name; operators
    // match by id and signature, other methods by name and parameters. A constructor falls through
    // every branch and overrides nothing.
    if (proc->pattrib & SYM_PROC_FLAGS_DESTRUCTOR) {
        cand = sym_UdtGetDtor(base);
    } else if (proc->pattrib & SYM_PROC_FLAGS_DELETINGDTOR) {
        cand = sym_UdtGetDeletingDtor(base);
    } else if (proc->pattrib & SYM_PROC_FLAGS_OPERATOR) {
        if (proc->proc.ext)
            cand = sym_FindOverloadBySignature(proc->proc.ext->opid, sym_UdtGetOperator(base, proc->proc.ext->opid),
                                               proc);
    } else if (proc->name && !(proc->pattrib & SYM_PROC_FLAGS_CONSTRUCTOR)) {
        SYMBOL* first = sym_LookupByClass(base, proc->name, SYMBOL_CLASS_PROC, true, true);
        // A getter and a setter share one name, so a property with a result asks for the getter
        // among the base's overloads.
        int64_t options = (proc->pattrib & SYM_PROC_FLAGS_PROPERTY) && hasResult(proc->dtype) ? int64_t{SYM_FINDOPT_GETTER} : 0;
        cand = sym_FindOverloadByParams(first, proc, options);
    }
    // Hiding a non-virtual base method is not overriding: the new method then gets a slot of its
    // own only if it is declared virtual.
    if (cand && !(cand->pattrib & SYM_PROC_FLAGS_VIRTUAL)) return nullptr;
    return cand;
}

// Keeps the type's count of abstract methods and gives the method its vtable slot. It needs the
// procedure's parameters, flags and operator id in place, as the search for an overridden method
// compares them.
void setupMethod(SYMBOL* udt, SYMBOL* proc) {
    if (!sym_IsUdtClass(udt)) return;
    if (proc->pattrib & SYM_PROC_FLAGS_ABSTRACT) ++sym_UdtGetExt(udt)->abstractcount;
    SYMBOL* overridden = findOverriddenMethod(udt, proc);
    if (overridden) {
        // Implementing an abstract base method lowers the count. An abstract method that overrides
        // an abstract one was counted just above, so the two steps cancel out.
        if (overridden->pattrib & SYM_PROC_FLAGS_ABSTRACT) --sym_UdtGetExt(udt)->abstractcount;
        SYM_PROCEXT* ext = sym_ProcGetExt(proc);
        // The override takes over the slot of the base method, so a call dispatched through the
        // base type reaches it.
        ext->vtslot = sym_ProcGetVtableIndex(overridden);
        ext->overridden = overridden;
        // an override is virtual itself: calls through its own type dispatch, and it can be overridden again
        proc->pattrib |= SYM_PROC_FLAGS_VIRTUAL;
    } else if (proc->pattrib & SYM_PROC_FLAGS_VIRTUAL) {
        sym_ProcSetVtableIndex(proc, sym_UdtNewVtableSlot(udt));
    }
}

}  // namespace

// ---- module lists ---------------------------------------------------------------------------

void sym_InitProcs() {
    initProcList(symCtx.ctorList);
    initProcList(symCtx.dtorList);
}

void sym_EndProcs() {
    endProcList(symCtx.ctorList);
    endProcList(symCtx.dtorList);
}

// Appends at the tail, so the list keeps the order in which procedures were added. The same
// procedure added twice gets two nodes.
void sym_AppendProcListNode(SYM_PROCLIST* list, SYMBOL* proc) {
    auto* node = static_cast<SYM_PROCLISTNODE*>(list_NewNode(&list->pool));
    node->proc = proc;
    node->next = nullptr;
    if (list->tail)
        list->tail->next = node;
    else
        list->head = node;
    list->tail = node;
}

void sym_AddModuleCtor(SYMBOL* proc) {
    // Marked as accessed here because such a procedure is listed to run with the module and may
    // have no call in the source.
    proc->state |= SYM_STATE_ACCESSED | SYM_STATE_MODULECTOR;
    sym_AppendProcListNode(&symCtx.ctorList, proc);
}

void sym_AddModuleDtor(SYMBOL* proc) {
    proc->state |= SYM_STATE_ACCESSED | SYM_STATE_MODULEDTOR;
    sym_AppendProcListNode(&symCtx.dtorList, proc);
}

// ---- prototypes and parameters ----------------------------------------------------------------

SYMBOL* sym_PreAddProc(const char* name) {
    auto* proto = static_cast<SYMBOL*>(list_NewNode(&symCtx.symbolPool));
    // Clears the node, so that the parameter list, counters, extension and overload link start out
    // null or zero.
    std::memset(proto, 0, sizeof *proto);
    proto->cls = SYMBOL_CLASS_PROC;
    proto->name = nameCopy(name);
    // The invalid type marks a result type not yet given; sym_AddProcCore reads the same value in
    // its own argument as a request for the default type of the name.
    proto->dtype = DTYPE_INVALID;
    proto->proc.params.owner = proto;
    proto->proc.callconv = coreEnv.defaultCallConv;
    proto->proc.realtype = DTYPE_INVALID;
    proto->symtb = symCtx.currSymTb;
    proto->hashtb = symCtx.currHashTb;
    return proto;
}

// Parameters are kept in declaration order in the procedure's own list and enter no hash table. On
// failure null is returned and paramcount stays as it was.
SYMBOL* sym_AddParam(SYMBOL* proc, const char* name, DTYPE dtype, SYMBOL* subtype, int64_t dims, int64_t mode,
                     SYM_ATTR attrib) {
    SYMBOL* param = sym_NewSymbol(SYM_NEWOPT_KEEPCASE, nullptr, &proc->proc.params, nullptr, SYMBOL_CLASS_PARAM,
                                  name, nullptr, dtype, subtype, attrib, 0);
    if (!param) return nullptr;
    ++proc->proc.paramcount;
    // The length is the space taken in the argument area, not the size of the type: a BYREF
    // parameter counts as one pointer.
    param->length = sym_ParamLength(dtype, subtype, mode);
    param->param.regnum = 0;
    param->param.mode = mode;
    param->param.var = nullptr;
    param->param.defval = nullptr;
    param->param.dims = dims;
    param->param.desctype = mode == SYM_PARAM_MODE_BYDESC ? sym_ArrayDescType(dims, dtype, subtype) : nullptr;
    // The record is passed by value while its body is still being declared, so its size may yet
    // change; the flag on the type records that such a use exists.
    if (mode == SYM_PARAM_MODE_BYVAL && sym_IsUdtBeingDefined(dtype, subtype))
        subtype->udt.udtflags |= SYM_UDTFLAGS_BYVALOPEN;
    return param;
}

// A null default leaves the parameter required. Calling this twice for one parameter would count
// it twice in optcount.
void sym_ParamSetOptional(SYMBOL* proc, SYMBOL* param, AST_NODE* defval) {
    if (!defval) return;
    param->param.defval = defval;
    ++proc->proc.optcount;
}

// Has to run before the other parameters are added, because sym_AssignRegisterParams looks for the
// instance parameter only at the head of the list. In a CONST method THIS refers to a constant
// object.
SYMBOL* sym_AddThisParam(SYMBOL* udt, SYMBOL* proc) {
    DTYPE dtype = DTYPE_BASE_UDT;
    if (proc->attrib & SYM_ATTR_CONST) dtype = dtype_SetConstAt(dtype, 0);
    return sym_AddParam(proc, "THIS", dtype, udt, 0, SYM_PARAM_MODE_BYREF, SYM_ATTR_INSTANCEPARAM);
}

// ---- adding ------------------------------------------------------------------------------------

SYMBOL* sym_AddProc(SYMBOL* proto, const char* name, const char* alias, DTYPE dtype, SYMBOL* subtype,
                    SYM_ATTR attrib, SYM_PROC_FLAGS pattrib, int64_t callconv, int64_t options) {
    // The current namespace supplies both the parent and the tables, so the procedure lands where
    // the declaration stands.
    SYMBOL* ns = symCtx.currNs;
    return sym_AddProcCore(proto, ns, sym_OwnSymTb(ns), sym_OwnHashTb(ns), name, alias, dtype, subtype,
                           attrib | SYM_ATTR_SHARED, pattrib, callconv, options);
}

SYMBOL* sym_AddOperatorProc(SYMBOL* proto, int64_t opid, const char* alias, DTYPE dtype, SYMBOL* subtype,
                            SYM_ATTR attrib, SYM_PROC_FLAGS pattrib, int64_t callconv, int64_t options) {
    // The operator id must be stored before the add, as sym_AddProcCore reads it from the
    // extension to find the existing overloads.
    sym_ProcGetExt(proto)->opid = opid;
    SYMBOL* proc = sym_AddProc(proto, nullptr, alias, dtype, subtype, attrib, pattrib, callconv, options);
    // The extension existed only for the operator id; after a failed add it is freed, and the
    // prototype stays with the caller.
    if (!proc) sym_ProcFreeExt(proto);
    return proc;
}

SYMBOL* sym_AddCtorDtorProc(SYMBOL* proto, const char* alias, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                            int64_t callconv, int64_t options) {
    return sym_AddProc(proto, nullptr, alias, DTYPE_BASE_ANY, nullptr, attrib, pattrib, callconv, options);
}

// Overloads are chosen by parameter types, so a variable argument list or an "as any" parameter,
// which accept many types, rule a procedure out. Without parameters it qualifies at once.
bool sym_ProcCanOverload(SYMBOL* proto) {
    SYMBOL* last = proto->proc.params.tail;
    if (!last) return true;
    if (last->param.mode == SYM_PARAM_MODE_VARARG) return false;
    for (SYMBOL* p = proto->proc.params.head; p; p = p->next)
        if (dtype_Type(p->dtype) == DTYPE_BASE_ANY) return false;   // "as any"
    return true;
}

bool sym_ParamModesDiffer(const SYMBOL* a, const SYMBOL* b) {
    bool da = a->param.mode == SYM_PARAM_MODE_BYDESC;
    bool db = b->param.mode == SYM_PARAM_MODE_BYDESC;
    // BYVAL against BYREF does not tell two overloads apart, since a call looks the same for both;
    // only array descriptors do.
    if (!da && !db) return false;
    if (da != db) return true;
    // A dimension count of 0 or less matches any other. Counts 1 and 2 differ, while -1 and 2 do
    // not.
    if (a->param.dims == b->param.dims || a->param.dims <= 0 || b->param.dims <= 0) return false;
    return true;
}

// Adds a member to an existing overload set, or returns null if the signature cannot join it. All
// checks come before the prototype is touched, so after a refusal the caller still has it intact.
// Linking into the nextovl chain is left to sym_AddProcCore.
SYMBOL* sym_AddOverload(SYMBOL* proto, SYMBOL* first, SYM_SYMTB* symtb, SYM_HASHTB* hashtb, const char* name,
                        const char* alias, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                        bool keepCase) {
    if (!first) return nullptr;
    // A property and an ordinary procedure cannot share one overload set.
    if ((pattrib & SYM_PROC_FLAGS_PROPERTY) != (first->pattrib & SYM_PROC_FLAGS_PROPERTY)) return nullptr;
    int64_t c = visibleParamCount(proto, pattrib);
    if (c > 0 && !sym_ProcCanOverload(proto)) return nullptr;
    for (SYMBOL* o = first; o; o = o->proc.nextovl) {
        int64_t d = visibleParamCount(o, o->pattrib);
        // A getter and a setter never clash, even with equal parameters: -1 cannot equal the count
        // c, so the next line skips this member.
        if ((pattrib & SYM_PROC_FLAGS_PROPERTY) && hasResult(o->dtype) != hasResult(dtype)) d = -1;
        if (c != d) continue;
        if (c == 0) return nullptr;   // a second parameterless overload
        // Only the c visible parameters are compared. Two methods that differ just in CONST, and
        // so in the type of THIS, therefore count as duplicates.
        bool same = lastParamsEqual(proto, o, c, [](const SYMBOL* a, const SYMBOL* b) {
            return !sym_ParamModesDiffer(a, b) && paramTypesAgree(a, b);
        });
        if (same) return nullptr;     // duplicate signature
    }
    dropProtoName(proto);
    SYMBOL* proc = sym_NewSymbol(keepCase ? int64_t{SYM_NEWOPT_KEEPCASE} : 0, proto, symtb, hashtb, SYMBOL_CLASS_PROC, name,
                                 alias, dtype, subtype, attrib, pattrib);
    if (proc && proc->name && first->hashitem) {
        // one hash item for the whole overload set: behind the first
        proc->hashitem = first->hashitem;
        proc->hashval = first->hashval;
        proc->homprev = first;
        proc->homnext = first->homnext;
        if (first->homnext) first->homnext->homprev = proc;
        first->homnext = proc;
    }
    return proc;
}

SYMBOL* sym_AddOperatorOverload(SYMBOL* proto, SYMBOL* first, SYM_SYMTB* symtb, SYM_HASHTB* hashtb, int64_t opid,
                                const char* alias, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib,
                                SYM_PROC_FLAGS pattrib) {
    if (opid != AST_OP_CAST)
        return sym_AddOverload(proto, first, symtb, hashtb, nullptr, alias, dtype, subtype, attrib, pattrib, false);
    // CAST operators are told apart by their result type, as their parameters do not differ; the
    // usual signature comparison would refuse a second one.
    for (SYMBOL* o = first; o; o = o->proc.nextovl)
        if (o->dtype == dtype && o->subtype == subtype) return nullptr;   // a second CAST to that type
    dropProtoName(proto);
    return sym_NewSymbol(0, proto, symtb, hashtb, SYMBOL_CLASS_PROC, nullptr, alias, dtype, subtype, attrib, pattrib);
}

// The one place where a prototype becomes a procedure. It picks the path for special members,
// operators or names, then sets the state, real result type, overload chain, virtual slot and
// registers. Null means the declaration was refused.
SYMBOL* sym_AddProcCore(SYMBOL* proto, SYMBOL* parent, SYM_SYMTB* symtb, SYM_HASHTB* hashtb, const char* name,
                        const char* alias, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                        int64_t callconv, int64_t options) {
    if (dtype == DTYPE_INVALID) {
        dtype = sym_DefTypeOfName(name);
        subtype = nullptr;
    }
    SYM_STATE state = 0;
    if (alias && *alias)
        state |= SYM_STATE_HASALIAS;
    else if (symCtx.externMode != 0)
        alias = name;

    SYMBOL* proc = nullptr;
    SYMBOL* first = nullptr;   // the existing first overload, when there is one
    if (pattrib & kSpecialMember) {
        if (pattrib & SYM_PROC_FLAGS_CONSTRUCTOR)
            first = sym_UdtGetCtor(parent);
        else if (pattrib & SYM_PROC_FLAGS_DESTRUCTOR)
            first = sym_UdtGetDtor(parent);
        else
            first = sym_UdtGetDeletingDtor(parent);
        // Set for every constructor and destructor before the flags are copied into the new
        // symbol.
        pattrib |= SYM_PROC_FLAGS_NOTHISCHECK;
        if (first) {
            if (!(pattrib & SYM_PROC_FLAGS_CONSTRUCTOR)) return nullptr;   // a second destructor
            proc = sym_AddOverload(proto, first, symtb, hashtb, nullptr, alias, DTYPE_BASE_ANY, nullptr, attrib,
                                   pattrib, false);
            if (!proc) return nullptr;
        } else {
            dropProtoName(proto);
            proc = sym_NewSymbol(0, proto, symtb, hashtb, SYMBOL_CLASS_PROC, nullptr, alias, DTYPE_BASE_ANY, nullptr,
                                 attrib, pattrib);
            if (pattrib & SYM_PROC_FLAGS_CONSTRUCTOR)
                sym_UdtSetCtor(parent, proc);
            else if (pattrib & SYM_PROC_FLAGS_DESTRUCTOR)
                sym_UdtSetDtor(parent, proc);
            else
                sym_UdtSetDeletingDtor(parent, proc);
        }
        // Runs for the first constructor and for each further overload, since every one has its
        // own signature to classify.
        if (pattrib & SYM_PROC_FLAGS_CONSTRUCTOR) sym_UdtClassifyCtor(parent, proc);
    } else if ((pattrib & SYM_PROC_FLAGS_OPERATOR) && proto->proc.ext) {
        int64_t opid = proto->proc.ext->opid;
        first = sym_UdtGetOperator(parent, opid);
        if (first) {
            proc = sym_AddOperatorOverload(proto, first, symtb, hashtb, opid, alias, dtype, subtype, attrib, pattrib);
            if (!proc) return nullptr;
            // Only an overload added to an existing set is classified here; the first operator of
            // a kind goes through sym_UdtSetOperator instead.
            if (opid == AST_OP_ASSIGN) sym_UdtClassifyLet(parent, proc);
        } else {
            dropProtoName(proto);
            proc = sym_NewSymbol(0, proto, symtb, hashtb, SYMBOL_CLASS_PROC, nullptr, alias, dtype, subtype, attrib,
                                 pattrib);
            sym_UdtSetOperator(parent, proc);
        }
    } else {
        dropProtoName(proto);
        proc = sym_NewSymbol(options | SYM_NEWOPT_HASH, proto, symtb, hashtb, SYMBOL_CLASS_PROC, name, alias, dtype,
                             subtype, attrib, pattrib);
        if (proc) {
            // The symbol is already in the tables at this point, so a procedure that may not be
            // overloaded has to be taken out again before null is returned. Runtime library
            // procedures are exempt.
            if (!(options & SYM_ADDPROC_RTL) && (pattrib & SYM_PROC_FLAGS_OVERLOADED) && !sym_ProcCanOverload(proc)) {
                withdrawProc(proc);
                return nullptr;
            }
        } else {
            // The name could not be entered, so the procedure is tried as an overload. That works
            // only if the existing procedure was declared as overloaded; the new one then gets the
            // flag as well, even if its declaration lacks it.
            bool keepCase = (options & SYM_ADDPROC_KEEPCASE) != 0;
            first = name ? sym_LookupByClass(parent, name, SYMBOL_CLASS_PROC, keepCase, false) : nullptr;
            if (!first || !(first->pattrib & SYM_PROC_FLAGS_OVERLOADED)) return nullptr;
            pattrib |= SYM_PROC_FLAGS_OVERLOADED;
            proc = sym_AddOverload(proto, first, symtb, hashtb, name, alias, dtype, subtype, attrib, pattrib, keepCase);
            if (!proc) return nullptr;
        }
    }

    if (options & SYM_ADDPROC_RTL) state |= SYM_STATE_RTLPROC;
    proc->proc.callconv = callconv;
    // The C++ and rtlib modes are left out: a block in one of them does not set this state.
    if (symCtx.externMode != 0 && symCtx.externMode != kManglingCpp && symCtx.externMode != kManglingRtlib)
        state |= SYM_STATE_INEXTERNBLOCK;
    // Reads the calling convention through the register assignment, so callconv must be stored
    // first.
    sym_ProcSetRealType(proc);
    proc->proc.rtlcallback = nullptr;

    // the overload set is a chain from its first declared member
    auto d = static_cast<int16_t>(visibleParamCount(proc, proc->pattrib));
    // New members go right behind the first: with the chain A, B, adding C gives A, C, B. The
    // range of argument counts is kept on the first member only; if A takes 1 and C takes 3, A
    // holds 1 to 3.
    if (first) {
        proc->proc.nextovl = first->proc.nextovl;
        first->proc.nextovl = proc;
        if (d < first->proc.minargs) first->proc.minargs = d;
        if (d > first->proc.maxargs) first->proc.maxargs = d;
    } else {
        proc->proc.nextovl = nullptr;
        proc->proc.minargs = proc->proc.maxargs = d;
    }

    if (options & SYM_ADDPROC_DEFINED) state |= SYM_STATE_DEFINED;
    proc->state |= state;
    if (proc->pattrib & SYM_PROC_FLAGS_METHOD) setupMethod(parent, proc);
    sym_AssignRegisterParams(proc);
    return proc;
}

// ---- deletion and extension -----------------------------------------------------------------------

void sym_DeleteProcParams(SYMBOL* proc) {
    // Freeing the tail also takes it off the list, which is what moves the loop on.
    SYM_SYMTB& params = proc->proc.params;
    while (params.tail) sym_FreeSymbol(params.tail);
    proc->proc.paramcount = 0;
    proc->proc.optcount = 0;
}

// Takes apart what hangs on the record first, locals, parameters and extension, and frees the
// symbol last, as the earlier steps still read it.
void sym_DeleteProc(SYMBOL* proc) {
    if (!proc) return;
    // a body still open (or kept for later) holds its locals
    sym_DeleteSymbolList(&proc->proc.locals, false);
    if (proc->proc.params.head) sym_DeleteProcParams(proc);
    sym_ProcFreeExt(proc);
    sym_FreeSymbol(proc);
}

// The extension is allocated zeroed on first use, so procedures without operator id, vtable slot
// or result variable carry none. The getters below return null or 0 instead of creating it.
SYM_PROCEXT* sym_ProcGetExt(SYMBOL* proc) {
    if (!proc->proc.ext) proc->proc.ext = static_cast<SYM_PROCEXT*>(mem_Calloc(sizeof(SYM_PROCEXT)));
    return proc->proc.ext;
}

void sym_ProcFreeExt(SYMBOL* proc) {
    // static destructors of a body that never reached the code generator
    if (proc->proc.ext && proc->proc.ext->staticDtors) {
        // The list and its header are separate allocations, so the contents are ended before the
        // header is freed.
        list_End(proc->proc.ext->staticDtors);
        mem_Free(proc->proc.ext->staticDtors);
    }
    mem_Free(proc->proc.ext);
    proc->proc.ext = nullptr;
}

SYMBOL* sym_ProcGetResultVar(SYMBOL* proc) { return proc->proc.ext ? proc->proc.ext->resultvar : nullptr; }
int64_t sym_ProcGetVtableIndex(SYMBOL* proc) { return proc->proc.ext ? proc->proc.ext->vtslot : 0; }
SYMBOL* sym_ProcGetOverridden(SYMBOL* proc) { return proc->proc.ext ? proc->proc.ext->overridden : nullptr; }
void sym_ProcSetVtableIndex(SYMBOL* proc, int64_t slot) { sym_ProcGetExt(proc)->vtslot = slot; }

// ---- queries -----------------------------------------------------------------------------------------

bool sym_IsOverloadOf(SYMBOL* other, SYMBOL* proc) {
    if (!proc) return false;
    if (other == proc) return true;
    if (!(proc->pattrib & SYM_PROC_FLAGS_OVERLOADED)) return false;
    for (SYMBOL* o = proc->proc.nextovl; o; o = o->proc.nextovl)
        if (o == other) return true;
    return false;
}

bool sym_ProcHasFwdRefs(SYMBOL* proc) {
    if (sym_TypeHasFwdRef(proc->dtype, proc->subtype)) return true;
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next)
        if (sym_TypeHasFwdRef(p->dtype, p->subtype)) return true;
    return false;
}

bool sym_ProcHasResult(const SYMBOL* proc) { return hasResult(proc->dtype); }

// Works out the type the procedure really returns at machine level, as against the declared one.
// It reads the subtype's return class, so the answer can change once a record type is complete.
void sym_ProcSetRealType(SYMBOL* proc) {
    DTYPE dtype = proc->dtype;
    SYMBOL* subtype = proc->subtype;
    // A BYREF result is a pointer from here on, so the string and record cases below no longer
    // apply to it.
    if (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) dtype = dtype_AddrOf(dtype);
    switch (dtype_Type(dtype)) {
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_WSTRING:
            // the address of a string descriptor or of wide text
            dtype = dtype_AddrOf(dtype);
            break;
        case DTYPE_BASE_UDT: {
            if (!sym_IsUdtClass(subtype)) break;
            if (sym_IsUdtBeingDefined(dtype, subtype)) {
                // The record is incomplete and its return class unknown, so the declared type
                // stands for now and the type is marked as having such a use.
                subtype->udt.udtflags |= SYM_UDTFLAGS_VALUSEOPEN;
                break;
            }
            DTYPE rc = subtype->udt.retclass;
            if (rc == DTYPE_INVALID || dtype_Type(rc) == DTYPE_BASE_ANY) break;   // not classified yet
            // The subtype is kept only if the result is still the record or a pointer to it. A
            // record returned as a plain integer or float loses it, since that type has no record
            // behind it.
            bool keepsUdt = dtype_Type(rc) == DTYPE_BASE_UDT || dtype_Type(rc) == dtype_Make(DTYPE_BASE_UDT, 1);
            dtype = rc;
            if (!keepsUdt) subtype = nullptr;
            break;
        }
        default: break;
    }
    proc->proc.realtype = dtype;
    proc->proc.realsubtype = subtype;
    // whether a hidden result takes a register is known now
    sym_AssignRegisterParams(proc);
}

// True if the caller passes the address where the record result is to be stored. A nonzero
// regclass means the record comes back in registers, so no address is needed. Relies on
// sym_ProcSetRealType having run.
bool sym_ProcHasHiddenResult(SYMBOL* proc) {
    if (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) return false;
    if (dtype_Type(proc->dtype) != DTYPE_BASE_UDT || !sym_IsUdtClass(proc->subtype)) return false;
    if (proc->subtype->udt.regclass != 0) return false;
    return dtype_Type(proc->proc.realtype) == dtype_Make(DTYPE_BASE_UDT, 1);
}

bool sym_ProcHiddenResultInRegister(SYMBOL* proc) {
    int64_t cc = proc->proc.callconv;
    if (cc != SYM_CALLCONV_THISCALL && cc != SYM_CALLCONV_FASTCALL) return false;
    // Only 32-bit targets other than Windows pass this address in a register; elsewhere it takes a
    // stack slot.
    if (core_IsTarget64Bit() || core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32) return false;
    return sym_ProcHasHiddenResult(proc);
}

// The mode for a parameter declared without BYVAL or BYREF: strings and records go by reference,
// everything else by value.
int64_t sym_DefaultParamMode(DTYPE dtype, SYMBOL*) {
    switch (dtype_Type(dtype)) {
        case DTYPE_BASE_ZSTRING:
        case DTYPE_BASE_WSTRING:
        case DTYPE_BASE_STRING:
        case DTYPE_BASE_FIXSTRING:
        case DTYPE_BASE_UDT:
        case DTYPE_BASE_FWDREF: return SYM_PARAM_MODE_BYREF;
        default: return SYM_PARAM_MODE_BYVAL;
    }
}

// ---- stack and register accounting ----------------------------------------------------------------

int64_t sym_AlignUp(int64_t n, int64_t align) { return (n + align - 1) & ~(align - 1); }

int64_t sym_ParamStackLength(DTYPE dtype, SYMBOL* subtype, int64_t mode) {
    int64_t ptr = coreEnv.pointerSize;
    if (mode == SYM_PARAM_MODE_BYREF || mode == SYM_PARAM_MODE_BYDESC) return ptr;
    // A value that cannot be copied bit by bit is passed as the address of a copy, so it takes one
    // pointer. With 4-byte pointers, a trivial 5-byte record takes 8 bytes.
    if (!sym_TypeIsTrivial(dtype, subtype)) return ptr;
    return sym_AlignUp(sym_TypeLength(dtype, subtype), ptr);
}

int64_t sym_ParamLength(DTYPE dtype, SYMBOL* subtype, int64_t mode) {
    if (mode == SYM_PARAM_MODE_VARARG) return 0;
    return sym_ParamStackLength(dtype, subtype, mode);
}

int64_t sym_ProcParamsLength(SYMBOL* proc) {
    int64_t total = 0;
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) {
        // Counts the object itself here, not the pointer that p->length holds for it, so the total
        // can exceed the space used in the argument area.
        if (p->param.mode == SYM_PARAM_MODE_BYVAL && !sym_TypeIsTrivial(p->dtype, p->subtype))
            total += sym_TypeLength(p->dtype, p->subtype);
        else
            total += p->length;
    }
    return total;
}

// For a 32-bit THISCALL method with THIS in a register and two integers on the stack, this gives 8
// bytes; a hidden result on the stack makes it 12.
int64_t sym_ProcCalleePopBytes(SYMBOL* proc) {
    int64_t cc = proc->proc.callconv;
    bool pops = cc != SYM_CALLCONV_CDECL;
    // the caller leaves THISCALL and FASTCALL stack arguments to the callee
    // on every 32-bit target, as gcc's callees remove them
    if (cc == SYM_CALLCONV_THISCALL || cc == SYM_CALLCONV_FASTCALL) pops = !core_IsTarget64Bit();
    int64_t bytes = 0;
    if (pops)
        for (SYMBOL* p = proc->proc.params.head; p; p = p->next)
            if (p->param.regnum == 0) bytes += p->length;
    // With CDECL the callee pops nothing but, on targets that ask for it, the hidden result's
    // address.
    if (sym_ProcHasHiddenResult(proc) && !sym_ProcHiddenResultInRegister(proc) &&
        (pops || (coreEnv.targetFlags & TARGET_FLAG_CALLEEPOPSHIDDEN)))
        bytes += coreEnv.pointerSize;
    return bytes;
}

void sym_AssignRegisterParams(SYMBOL* proc) {
    int64_t count = 0;
    if (proc->proc.callconv == SYM_CALLCONV_THISCALL) count = 1;
    if (proc->proc.callconv == SYM_CALLCONV_FASTCALL) count = 2;
    // Old numbers are cleared first because this runs again whenever the real result type changes;
    // 0 means on the stack.
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) p->param.regnum = 0;
    if (count == 0) return;
    // a hidden result's address that travels in ecx takes the first register
    int64_t r = sym_ProcHiddenResultInRegister(proc) ? 2 : 1;
    SYMBOL* p = proc->proc.params.head;
    if (p && (p->attrib & SYM_ATTR_INSTANCEPARAM)) {
        if (r <= count) p->param.regnum = r++;
        p = p->next;
    }
    if (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_WIN32) {
        // On Windows a parameter that does not fit is passed over without using up a register, so
        // a later one can still take it.
        for (; p && r <= count; p = p->next) {
            bool fits = p->param.mode == SYM_PARAM_MODE_BYREF ||
                        (dtype_Info(p->dtype).cls == DTYPE_CLASS_INTEGER && p->length <= coreEnv.pointerSize);
            if (fits) p->param.regnum = r++;
        }
        return;
    }
    // Elsewhere as gcc passes them: addresses and integers of up to 32 bits
    // take the next register; a by-value floating-point parameter leaves the
    // registers alone; a 64-bit integer or a record by value stays on the
    // stack but uses up one register for each of its dwords.
    for (; p && r <= count; p = p->next) {
        const int64_t mode = p->param.mode;
        // an address, also of a value that is not copied bit by bit
        if (mode == SYM_PARAM_MODE_BYREF || mode == SYM_PARAM_MODE_BYDESC || dtype_IsPtr(p->dtype) ||
            !sym_TypeIsTrivial(p->dtype, p->subtype)) {
            p->param.regnum = r++;
            continue;
        }
        const int64_t cls = dtype_Info(p->dtype).cls;
        if (cls == DTYPE_CLASS_FLOAT) continue;
        const int64_t size = sym_TypeLength(p->dtype, p->subtype);
        if (cls == DTYPE_CLASS_INTEGER && size <= coreEnv.pointerSize)
            p->param.regnum = r++;
        else
            r += (size + coreEnv.pointerSize - 1) / coreEnv.pointerSize;
    }
}
