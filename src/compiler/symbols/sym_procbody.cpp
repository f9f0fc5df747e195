// The variables of a procedure body (parameters, result, hidden result
// pointer) with the types they have inside the body, and the
// procedure-pointer types shared by every declaration of one signature.
#include <string>

#include "ast/ast.hpp"
#include "core/core.hpp"
#include "core/error.hpp"
#include "symbols/mangle.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr const char* kResultName = "zv$result";
constexpr DTYPE kUdtPointer = dtype_Make(DTYPE_BASE_UDT, 1);

// One pointer level more (a word with every level keeps its count).
DTYPE addrOf(DTYPE dtype) { return dtype_Ptrs(dtype) < DTYPE_MAX_PTRS ? dtype_AddrOf(dtype) : dtype; }

// A null tree stands for a parameter without a default, so it matches only another null; a
// parameter that has a default never equals one that has none.
bool defaultsEquivalent(AST_NODE* a, AST_NODE* b) {
    if (!a || !b) return a == b;
    return ast_TreesEquivalent(a, b);
}

// The parameters of both walk to their ends together with equivalent
// default values.
bool sameDefaults(SYMBOL* a, SYMBOL* b) {
    // Only the defaults are compared, because the candidates sym_FindProcPtrType passes in were
    // already looked up under the same signature key.
    SYMBOL* p = a->proc.params.head;
    SYMBOL* q = b->proc.params.head;
    while (p && q) {
        if (!defaultsEquivalent(p->param.defval, q->param.defval)) return false;
        p = p->next;
        q = q->next;
    }
    // Both pointers are null only when the lists have the same length; two parameters against
    // three leaves q set and gives false.
    return !p && !q;
}

// One open procedure body: the hash table of its locals and the current
// table it replaced.
struct BODY_FRAME {
    // Identifies the body the frame belongs to, so that sym_ProcBodyEnd closes the top frame only
    // for its own procedure.
    SYMBOL* proc;
    // Held by value: currHashTb and the table list point into the frame itself, so the frame must
    // stay where it is while the body is open.
    SYM_HASHTB locals;
    SYM_HASHTB* savedHashTb;
};
constexpr size_t kBodySlots = 16;
constexpr size_t kLocalBuckets = 16;

// Undoes the table work of sym_ProcBodyBegin for the innermost body. The table is taken out of the
// symbol lookup before its storage is released, and the saved table is read before the pop, since
// both live inside the frame. With no open body it does nothing.
void closeBodyFrame() {
    auto* frame = static_cast<BODY_FRAME*>(stack_Top(&symCtx.bodyStack));
    if (!frame) return;
    sym_UnlinkHashTable(&frame->locals);
    sym_DetachHashTable(&frame->locals);
    hash_End(&frame->locals.tb);
    symCtx.currHashTb = frame->savedHashTb;
    stack_Pop(&symCtx.bodyStack);
}

}  // namespace

// ---- procedure bodies -----------------------------------------------------------------------------

void sym_InitProcBodies() { stack_Init(&symCtx.bodyStack, kBodySlots, sizeof(BODY_FRAME), true); }

// Each closeBodyFrame pops one frame, so the loop ends with an empty stack, which can then be
// released.
void sym_EndProcBodies() {
    while (stack_Top(&symCtx.bodyStack)) closeBodyFrame();
    stack_End(&symCtx.bodyStack);
}

// Opens the scope that sym_ProcBodyEnd closes. The nesting is entered first and the table pushed
// second; the end runs in the opposite order, so savedHashTb is the table that was current just
// after sym_NestEnter.
void sym_ProcBodyBegin(SYMBOL* proc) {
    proc->proc.locals.owner = proc;
    sym_NestEnter(proc, false);
    // a table of the body's own, so that a body begun inside another does
    // not clash with the outer one's names
    auto* frame = static_cast<BODY_FRAME*>(stack_Push(&symCtx.bodyStack));
    frame->proc = proc;
    frame->locals = SYM_HASHTB{};
    frame->locals.owner = proc;
    hash_Init(&frame->locals.tb, kLocalBuckets, false);
    frame->savedHashTb = symCtx.currHashTb;
    symCtx.currHashTb = &frame->locals;
    sym_PushHashTable(&frame->locals);
}

// Makes one variable per parameter, in the order the calling convention lays them out: last to
// first for PASCAL, first to last otherwise. The first parameter that gets no variable is reported
// and stops the walk.
bool sym_ProcBodyAddParamVars(SYMBOL* proc) {
    // Called for every procedure, since it returns null without effect when there is no hidden
    // result. It runs first, so the hidden pointer comes ahead of the declared parameters.
    sym_AddHiddenResultParam(proc);
    bool reversed = proc->proc.callconv == SYM_CALLCONV_PASCAL;
    int64_t number = 0;
    for (SYMBOL* p = reversed ? proc->proc.params.tail : proc->proc.params.head; p; p = reversed ? p->prev : p->next) {
        ++number;
        // sym_AddParamVar returns null for VARARG, which would be reported as an error below. The
        // parameter is still counted in number.
        if (p->param.mode == SYM_PARAM_MODE_VARARG) continue;
        if (!sym_AddParamVar(p)) {
            err_ReportParamError(proc, number, p->name, 4);
            return false;
        }
    }
    return true;
}

// The parameters have to come before the result: for a hidden result sym_AddResultVar creates
// nothing and just returns the variable that sym_AddHiddenResultParam stored.
bool sym_ProcBodyAddVars(SYMBOL* proc) {
    if (!sym_ProcBodyAddParamVars(proc)) return false;
    if (sym_ProcHasResult(proc)) sym_AddResultVar(proc);
    return true;
}

// The locals are deleted while their hash table still exists; only then is the frame closed and
// the nesting left.
void sym_ProcBodyEnd(SYMBOL* proc, bool keep) {
    sym_DeleteSymbolList(&proc->proc.locals, keep);
    auto* frame = static_cast<BODY_FRAME*>(stack_Top(&symCtx.bodyStack));
    // When this procedure has no frame on top, the frame of an enclosing body must not be popped
    // in its place.
    if (frame && frame->proc == proc) closeBodyFrame();
    sym_NestLeave(false);
}

// ---- body variables -----------------------------------------------------------------------------

SYMBOL* sym_AddHiddenResultParam(SYMBOL* proc) {
    // The caller passes the address of the result object. The variable has the plain UDT type and
    // PARAMBYREF, so body code names the object while the storage holds its address.
    if (!sym_ProcHasHiddenResult(proc)) return nullptr;
    std::string name = sym_NewTempName();
    SYMBOL* var = sym_AddVariable(name.c_str(), nullptr, DTYPE_BASE_UDT, proc->subtype, 0, 0, nullptr,
                                  SYM_ATTR_PARAMBYREF, SYM_NEWOPT_KEEPCASE);
    if (!var) return nullptr;
    // This is where sym_AddResultVar finds the variable again through sym_ProcGetResultVar.
    sym_ProcGetExt(proc)->resultvar = var;
    var->state |= SYM_STATE_DEFINED | SYM_STATE_TEMP;
    return var;
}

SYMBOL* sym_AddResultVar(SYMBOL* proc) {
    if (sym_ProcHasHiddenResult(proc)) return sym_ProcGetResultVar(proc);
    DTYPE dtype = proc->dtype;
    // A function returning by reference keeps an address in its result variable, so an INTEGER
    // result is held as a pointer to INTEGER.
    if (proc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) dtype = addrOf(dtype);
    SYMBOL* var = sym_AddVariable(kResultName, nullptr, dtype, proc->subtype, 0, 0, nullptr, SYM_ATTR_FUNCRESULT,
                                  SYM_NEWOPT_KEEPCASE);
    if (!var) return nullptr;
    sym_ProcGetExt(proc)->resultvar = var;
    // The result is a real local and needs a declaration statement in the body; the hidden result
    // is a parameter and gets none.
    ast_AddStatement(ast_NewDeclaration(var, true));
    var->state |= SYM_STATE_DEFINED | SYM_STATE_TEMP;
    return var;
}

SYMBOL* sym_AddParamVar(SYMBOL* param) {
    SYM_ATTR attrib;
    switch (param->param.mode) {
        case SYM_PARAM_MODE_BYVAL:
            // A by-value argument of a non-trivial type arrives as an address, so its variable is
            // marked by reference. sym_ParamMapType adds a pointer level in the same case, and the
            // two must stay in step.
            attrib = sym_TypeIsTrivial(param->dtype, param->subtype) ? SYM_ATTR_PARAMBYVAL : SYM_ATTR_PARAMBYREF;
            break;
        case SYM_PARAM_MODE_BYREF: attrib = SYM_ATTR_PARAMBYREF; break;
        case SYM_PARAM_MODE_BYDESC: attrib = SYM_ATTR_PARAMBYDESC; break;
        default: return nullptr;   // VARARG
    }
    attrib |= param->attrib & SYM_ATTR_SUFFIXED;
    // Only a descriptor parameter has array dimensions; for the other modes the variable is a
    // scalar.
    int64_t dims = param->param.mode == SYM_PARAM_MODE_BYDESC ? param->param.dims : 0;
    SYMBOL* var = sym_AddVariable(param->name, nullptr, param->dtype, param->subtype, 0, dims, nullptr, attrib, 0);
    if (!var) return nullptr;
    var->var.desctype = param->param.desctype;
    var->state |= SYM_STATE_DEFINED | (param->state & (SYM_STATE_INEXTERNBLOCK | SYM_STATE_CALLFREE));
    // Ties the declared parameter to its variable in the body.
    param->param.var = var;
    return var;
}

// Turns a declared type into the type that is really passed. BYREF INTEGER becomes a pointer to
// INTEGER, BYDESC becomes a pointer to the descriptor type whatever the element type was, and
// VARARG or a trivial BYVAL stays as it is.
void sym_ParamMapType(int64_t mode, SYMBOL* desctype, DTYPE& dtype, SYMBOL*& subtype) {
    switch (mode) {
        case SYM_PARAM_MODE_BYVAL:
            if (!sym_TypeIsTrivial(dtype, subtype)) dtype = addrOf(dtype);
            break;
        case SYM_PARAM_MODE_BYREF: dtype = addrOf(dtype); break;
        case SYM_PARAM_MODE_BYDESC:
            dtype = kUdtPointer;
            subtype = desctype;
            break;
        default: break;
    }
}

// Works on the caller's copies, so the declared type in the parameter symbol is left unchanged.
void sym_ParamRealType(const SYMBOL* param, DTYPE& dtype, SYMBOL*& subtype) {
    dtype = param->dtype;
    subtype = param->subtype;
    sym_ParamMapType(param->param.mode, param->param.desctype, dtype, subtype);
}

// ---- procedure-pointer types ---------------------------------------------------------------------

SYMBOL* sym_FindProcPtrType(const std::string& key, SYMBOL* proto, SYM_ATTR& attrib, SYM_PROC_FLAGS,
                            SYMBOL*& ns, SYM_SYMTB*& symtb, SYM_HASHTB*& hashtb) {
    // Picks the home of the type before searching. Inside a scope of a namespace other than the
    // global one, the type is local and belongs to the current symbol table; everywhere else it is
    // shared and global. ns, symtb, hashtb and attrib are set even when nothing is found, since
    // sym_AddProcPtrType creates the type from them.
    SYMBOL* curr = symCtx.currNs;
    if (curr && curr != sym_GlobalNamespace() && coreEnv.scopeDepth != 0 && sym_OwnHashTb(curr)) {
        ns = curr;
        symtb = symCtx.currSymTb;
        hashtb = sym_OwnHashTb(curr);
        attrib |= SYM_ATTR_LOCAL;
    } else {
        ns = sym_GlobalNamespace();
        symtb = sym_OwnSymTb(ns);
        hashtb = sym_OwnHashTb(ns);
        attrib |= SYM_ATTR_SHARED;
    }
    SYM_CHAIN* chain = sym_LookupInNamespace(ns, key.c_str(), true, false);
    if (!chain) return nullptr;
    // Without a prototype there are no defaults to compare, so the first symbol under the key is
    // taken.
    if (!proto) return chain->sym;
    // Several types can share one key and differ only in their default values, so both the chain
    // and the homonyms of each record are searched.
    for (SYM_CHAIN* rec = chain; rec; rec = rec->next)
        for (SYMBOL* cand = rec->sym; cand; cand = cand->homnext)
            if (cand->cls == SYMBOL_CLASS_PROC && sameDefaults(cand, proto)) return cand;
    return nullptr;
}

SYMBOL* sym_AddProcPtrType(SYMBOL* proto, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                           int64_t callconv) {
    // The prototype must carry the result type and attributes before the key is built, because
    // sym_TypeKeyText reads the signature from it. The calling convention is not stored in it
    // here, so it is appended to the key as a number.
    proto->attrib |= attrib;
    proto->pattrib |= pattrib;
    proto->dtype = dtype;
    proto->subtype = subtype;
    std::string key = SYM_PROCPTR_KEYPREFIX + sym_TypeKeyText(DTYPE_BASE_FUNCTION, proto, 0) + "$" +
                      std::to_string(callconv);

    SYMBOL* ns;
    SYM_SYMTB* symtb;
    SYM_HASHTB* hashtb;
    // When an existing type is returned, proto has not been used and still belongs to the caller.
    if (SYMBOL* found = sym_FindProcPtrType(key, proto, attrib, pattrib, ns, symtb, hashtb)) return found;

    std::string alias = sym_NewTempName();
    // NOCHECK matters because a type with the same key but other defaults may already be in the
    // table.
    constexpr int64_t kOptions = SYM_ADDPROC_KEEPCASE | SYM_ADDPROC_DEFINED | SYM_NEWOPT_NOCHECK;
    SYMBOL* type = sym_AddProcCore(proto, ns, symtb, hashtb, key.c_str(), alias.c_str(), dtype, subtype, attrib,
                                   pattrib, callconv, kOptions);
    if (type) type->state |= SYM_STATE_PROCPTRTYPE;
    return type;
}

// Builds an unnamed prototype from the procedure and exchanges it for the shared type. Parameter
// names are dropped, so two procedures that differ only in them get the same type.
SYMBOL* sym_ProcPtrTypeOf(SYMBOL* proc) {
    SYMBOL* proto = sym_PreAddProc(nullptr);
    proto->proc.fpretmode = proc->proc.fpretmode;
    for (SYMBOL* p = proc->proc.params.head; p; p = p->next) {
        SYMBOL* copy = sym_AddParam(proto, nullptr, p->dtype, p->subtype, p->param.dims, p->param.mode, p->attrib);
        if (!copy) continue;
        copy->state |= p->state & SYM_STATE_INEXTERNBLOCK;
        // Defaults are carried over because sym_FindProcPtrType tells types apart by them.
        sym_ParamSetOptional(proto, copy, p->param.defval);
    }
    // Only CONST, NOTHISCHECK and RETURNSBYREF take part in the type; other attributes, such as
    // being a method, are masked out.
    SYMBOL* type = sym_AddProcPtrType(proto, proc->dtype, proc->subtype, proc->attrib & SYM_ATTR_CONST,
                                      proc->pattrib & (SYM_PROC_FLAGS_NOTHISCHECK | SYM_PROC_FLAGS_RETURNSBYREF),
                                      proc->proc.callconv);
    // an existing type of the same signature was found, or none could be made
    if (type != proto) sym_DeleteProc(proto);
    return type;
}
