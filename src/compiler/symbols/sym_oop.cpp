// Special members of user-defined types (constructors, destructors, LET
// operators) and which of them the compiler generates; virtual-table slots,
// the RTTI record and the virtual table of types with a virtual-table
// pointer; the built-in RTTI record type and the OBJECT base type.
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

constexpr const char* kRttiTypeName = "zv_RTTI$";
constexpr const char* kObjectAlias = "zv_Object$";
constexpr const char* kObjectRttiAlias = "__zv_ZTS6Object";
constexpr SYM_ATTR kTableAttribs = SYM_ATTR_RTLIBMANGLE | SYM_ATTR_CONST | SYM_ATTR_STATIC | SYM_ATTR_SHARED;

// Const is part of the DTYPE value, so sym_ParamIsUdtRef can tell a const copy constructor or LET
// from the plain one by comparing values.
constexpr DTYPE kConstUdt = dtype_SetConstAt(DTYPE_BASE_UDT, 0);

// Looks without allocating: a null symbol, a symbol that is not a struct and a struct with no
// extension yet all give null. The getters below build on it, so asking about a type does not
// change it.
SYM_UDTEXT* extOf(const SYMBOL* udt) { return udt && udt->cls == SYMBOL_CLASS_STRUCT ? udt->udt.ext : nullptr; }

SYMBOL* baseTypeOf(const SYMBOL* udt) { return udt->udt.base ? udt->udt.base->subtype : nullptr; }

// The base has some constructor but none callable without arguments: the
// derived type must call one itself.
bool baseNeedsManualInit(const SYMBOL* udt) {
    SYMBOL* base = baseTypeOf(udt);
    return base && sym_UdtGetCtor(base) && !sym_UdtGetDefCtor(base);
}

AST_NODE* nullPointer() { return ast_NewIntConst(0, DTYPE_ONE_PTR, nullptr); }

// Declares one of OBJECT's constructors (provided by the runtime library).
void addObjectCtor(SYMBOL* object, bool copy) {
    SYMBOL* proto = sym_PreAddProc(nullptr);
    sym_AddThisParam(object, proto);
    if (copy) sym_AddParam(proto, SYM_RHS_NAME, kConstUdt, object, 0, SYM_PARAM_MODE_BYREF, 0);
    constexpr SYM_PROC_FLAGS kFlags = SYM_PROC_FLAGS_METHOD | SYM_PROC_FLAGS_OVERLOADED | SYM_PROC_FLAGS_CONSTRUCTOR;
    // SYM_ADDPROC_DEFINED is left out, unlike in sym_AddImplicitMember, since no body is generated
    // for these. When the procedure is refused, the prototype has to be deleted here.
    if (!sym_AddCtorDtorProc(proto, nullptr, 0, kFlags, SYM_CALLCONV_CDECL, 0)) sym_DeleteProc(proto);
}

}  // namespace

// ---- the extension and its getters ---------------------------------------------------------------

SYM_UDTEXT* sym_UdtGetExt(SYMBOL* udt) {
    if (!udt || udt->cls != SYMBOL_CLASS_STRUCT) return nullptr;
    // Created on first use and zeroed, so a new extension starts with null members, vtcount 0 and
    // abstractcount 0. Callers must allow for a null result when the symbol is not a struct.
    if (!udt->udt.ext) udt->udt.ext = static_cast<SYM_UDTEXT*>(mem_Calloc(sizeof(SYM_UDTEXT)));
    return udt->udt.ext;
}

SYMBOL* sym_UdtGetCtor(const SYMBOL* udt) {
    const SYM_UDTEXT* ext = extOf(udt);
    return ext ? ext->ctor : nullptr;
}
SYMBOL* sym_UdtGetDefCtor(const SYMBOL* udt) {
    const SYM_UDTEXT* ext = extOf(udt);
    return ext ? ext->defctor : nullptr;
}
SYMBOL* sym_UdtGetDtor(const SYMBOL* udt) {
    const SYM_UDTEXT* ext = extOf(udt);
    return ext ? ext->dtor : nullptr;
}
SYMBOL* sym_UdtGetDeletingDtor(const SYMBOL* udt) {
    const SYM_UDTEXT* ext = extOf(udt);
    return ext ? ext->deldtor : nullptr;
}
SYMBOL* sym_UdtGetCopyCtor(const SYMBOL* udt) {
    const SYM_UDTEXT* ext = extOf(udt);
    return ext ? ext->copyctor : nullptr;
}
bool sym_UdtHasLet(const SYMBOL* udt) {
    const SYM_UDTEXT* ext = extOf(udt);
    return ext && (ext->let || ext->letconst);
}
int64_t sym_UdtGetAbstractCount(const SYMBOL* udt) {
    const SYM_UDTEXT* ext = extOf(udt);
    return ext ? ext->abstractcount : 0;
}

// ---- recording ---------------------------------------------------------------------------------

void sym_UdtSetCtor(SYMBOL* udt, SYMBOL* ctor) {
    SYM_UDTEXT* ext = sym_UdtGetExt(udt);
    // The first constructor stays recorded, because sym_FindCtorOverload starts its search there
    // and follows nextovl; a later one in its place could drop earlier ones from the search.
    if (ext && !ext->ctor) ext->ctor = ctor;
}
void sym_UdtSetDtor(SYMBOL* udt, SYMBOL* dtor) {
    SYM_UDTEXT* ext = sym_UdtGetExt(udt);
    if (ext && !ext->dtor) ext->dtor = dtor;
}
void sym_UdtSetDeletingDtor(SYMBOL* udt, SYMBOL* dtor) {
    SYM_UDTEXT* ext = sym_UdtGetExt(udt);
    if (ext && !ext->deldtor) ext->deldtor = dtor;
}

bool sym_ParamIsUdtRef(SYMBOL* proc, DTYPE dtype, SYMBOL* udt) {
    SYMBOL* last = proc ? proc->proc.params.tail : nullptr;
    if (!last || last->param.mode != SYM_PARAM_MODE_BYREF) return false;
    // Just the base type is swapped, so const stays: kConstUdt becomes a const forward reference
    // and remains distinct from the plain one. Names are compared because the forward reference is
    // a symbol of its own, not udt.
    DTYPE asFwdRef = (dtype & ~DTYPE_MASK_BASE) | DTYPE_BASE_FWDREF;
    SYMBOL* sub = last->subtype;
    // a method declared while the type was still a forward reference
    if (last->dtype == asFwdRef && sub && udt && udt->name && sub->name && sub->hashval == udt->hashval &&
        std::string(sub->name) == udt->name)
        return true;
    return last->dtype == dtype && sub == udt;
}

void sym_UdtClassifyCtor(SYMBOL* udt, SYMBOL* ctor) {
    SYM_UDTEXT* ext = sym_UdtGetExt(udt);
    if (!ext) return;
    int64_t count = ctor->proc.paramcount;
    if (count == 1) {
        // A constructor with just the instance parameter replaces a default constructor that was
        // found earlier through its optional parameters.
        ext->defctor = ctor;
    } else if (count == 2) {
        if (!ext->copyctor && sym_ParamIsUdtRef(ctor, DTYPE_BASE_UDT, udt)) ext->copyctor = ctor;
        if (!ext->copyctorconst && sym_ParamIsUdtRef(ctor, kConstUdt, udt)) ext->copyctorconst = ctor;
    }
    // Here all parameters but the instance one are optional. With (a = 1, b = 2), paramcount is 3
    // and optcount 2, so 3 == 2 + 1 and it serves as default constructor unless one is already
    // recorded.
    if (!ext->defctor && count == ctor->proc.optcount + 1) ext->defctor = ctor;
}

void sym_UdtClassifyLet(SYMBOL* udt, SYMBOL* let) {
    SYM_UDTEXT* ext = sym_UdtGetExt(udt);
    if (!ext) return;
    // Unlike with the copy constructors, a later match replaces the earlier one. A LET for some
    // other right-hand type is not recorded here, so it does not stop the implicit LET from being
    // generated.
    if (sym_ParamIsUdtRef(let, DTYPE_BASE_UDT, udt))
        ext->let = let;
    else if (sym_ParamIsUdtRef(let, kConstUdt, udt))
        ext->letconst = let;
}

void sym_UdtReserveVtable(SYMBOL* udt) {
    SYM_UDTEXT* ext = sym_UdtGetExt(udt);
    // Elements 0 and 1 hold a null pointer and the RTTI address in sym_BuildVtable, so method
    // slots start at 2. A count that is already set is kept, so repeated calls change nothing.
    if (ext && ext->vtcount == 0) ext->vtcount = 2;
}

int64_t sym_UdtNewVtableSlot(SYMBOL* udt) {
    sym_UdtReserveVtable(udt);
    SYM_UDTEXT* ext = sym_UdtGetExt(udt);
    // The first call for a type without slots returns 2 and leaves vtcount at 3, the next returns
    // 3. The 0 for a symbol that is not a struct is a value that sym_BuildVtable skips.
    return ext ? ext->vtcount++ : 0;
}

bool sym_UdtIsTrivial(const SYMBOL* udt) {
    if (!udt) return true;
    if (udt->state & SYM_STATE_HASVPTR) return false;
    const SYM_UDTEXT* ext = extOf(udt);
    return !ext || (!ext->copyctor && !ext->dtor);
}

// ---- implicit members ------------------------------------------------------------------------------

SYMBOL* sym_AddImplicitMember(SYMBOL* udt, int64_t opid, DTYPE rhsType, SYM_ATTR attrib, SYM_PROC_FLAGS pattrib,
                              int64_t callconv) {
    // Enter and leave take the same flag and must pair up, so a refused procedure does not return
    // early: its prototype is deleted and control still reaches sym_NestLeave.
    sym_NestEnter(udt, true);
    SYMBOL* proto = sym_PreAddProc(nullptr);
    sym_AddThisParam(udt, proto);
    if (rhsType != DTYPE_INVALID) sym_AddParam(proto, SYM_RHS_NAME, rhsType, udt, 0, SYM_PARAM_MODE_BYREF, 0);
    attrib |= SYM_ATTR_PRIVATE;
    pattrib |= SYM_PROC_FLAGS_METHOD;
    SYMBOL* proc;
    if (opid < 0)
        proc = sym_AddCtorDtorProc(proto, nullptr, attrib, pattrib, callconv, SYM_ADDPROC_DEFINED);
    else
        proc = sym_AddOperatorProc(proto, opid, nullptr, DTYPE_BASE_ANY, nullptr, attrib, pattrib, callconv,
                                   SYM_ADDPROC_DEFINED);
    if (!proc) sym_DeleteProc(proto);
    sym_NestLeave(true);
    return proc;
}

void sym_DeclareImplicitMembers(SYM_IMPLICITMEMBERS& record, SYMBOL* udt, int64_t cc) {
    // First of two steps: members are declared here, and sym_DefineImplicitMembers later builds
    // their bodies from the same record. Clearing it matters, because a non-null entry there means
    // that a body must be generated; members written by the user stay null.
    record = SYM_IMPLICITMEMBERS{};
    uint32_t flags = udt->udt.udtflags;
    bool manual = baseNeedsManualInit(udt);
    constexpr SYM_PROC_FLAGS kCtor = SYM_PROC_FLAGS_OVERLOADED | SYM_PROC_FLAGS_CONSTRUCTOR;

    // A constructor of any signature suppresses the implicit default one. Field initialisers alone
    // are enough to need it, but they do not lead to the LET and copy constructors of the next
    // block.
    if (!sym_UdtGetCtor(udt) && (flags & (SYM_UDTFLAGS_NEEDSCTOR | SYM_UDTFLAGS_HASFIELDINIT))) {
        if (manual)
            err_Report(186);
        else
            record.defctor = sym_AddImplicitMember(udt, -1, DTYPE_INVALID, SYM_ATTR_RTLIBMANGLE, kCtor, cc);
    }

    if (flags & SYM_UDTFLAGS_NEEDSCTOR) {
        SYM_UDTEXT* ext = sym_UdtGetExt(udt);
        if (!ext->letconst) {
            record.let = sym_AddImplicitMember(udt, AST_OP_ASSIGN, kConstUdt, SYM_ATTR_RTLIBMANGLE,
                                               SYM_PROC_FLAGS_OVERLOADED | SYM_PROC_FLAGS_OPERATOR, cc);
            if (record.let) sym_CheckOverride(record.let, true);
        }
        if (!ext->copyctorconst) {
            if (manual)
                err_Report(188);
            else
                record.copyctorconst = sym_AddImplicitMember(udt, -1, kConstUdt, SYM_ATTR_RTLIBMANGLE, kCtor, cc);
        }
        // A copy constructor for non-const sources is added when the type has a LET for them but
        // no such copy constructor, so that copying and assigning accept the same sources.
        if (!ext->copyctor && ext->let) {
            if (manual)
                err_Report(187);
            else
                record.copyctor = sym_AddImplicitMember(udt, -1, DTYPE_BASE_UDT, SYM_ATTR_RTLIBMANGLE, kCtor, cc);
        }
    }

    if ((flags & SYM_UDTFLAGS_NEEDSDTOR) && !sym_UdtGetDtor(udt)) {
        record.dtor = sym_AddImplicitMember(udt, -1, DTYPE_INVALID, SYM_ATTR_RTLIBMANGLE, SYM_PROC_FLAGS_DESTRUCTOR, cc);
        if (udt->mangling == SYM_MANGLING_CPP)
            record.deldtor = sym_AddImplicitMember(udt, -1, DTYPE_INVALID, SYM_ATTR_RTLIBMANGLE,
                                                   SYM_PROC_FLAGS_DELETINGDTOR, cc);
        if (record.dtor) sym_CheckOverride(record.dtor, true);
    }
}

void sym_DefineImplicitMembers(SYM_IMPLICITMEMBERS& record, SYMBOL* udt) {
    if (udt->state & SYM_STATE_HASVPTR) {
        sym_UdtReserveVtable(udt);
        // OBJECT is left out because its RTTI is the external variable set up in sym_InitRtti. For
        // other types the RTTI comes first, since sym_BuildVtable stores its address in element 1.
        if (udt != symCtx.objectType) {
            sym_BuildRtti(udt);
            sym_BuildVtable(udt);
        }
    }
    if (record.defctor) sym_BuildCtorDtorBody(udt, record.defctor, false);
    if (record.let) sym_BuildImplicitLet(udt, record.let);
    if (record.copyctorconst) sym_BuildCtorDtorBody(udt, record.copyctorconst, true);
    if (record.copyctor) sym_BuildCtorDtorBody(udt, record.copyctor, true);
    if (record.dtor) sym_BuildCtorDtorBody(udt, record.dtor, false);
    if (record.deldtor) sym_BuildCtorDtorBody(udt, record.deldtor, false);
}

// ---- RTTI and virtual tables -----------------------------------------------------------------------

void sym_BuildRtti(SYMBOL* udt) {
    SYMBOL* rttiType = symCtx.rttiType;
    // The type is null when sym_InitRtti failed or after sym_EndRtti. If ext->rtti is null as a
    // result, element 1 of the virtual table becomes a null pointer.
    if (!rttiType) return;
    sym_NestEnter(udt, false);
    SYMBOL* var = sym_AddVariable(nullptr, nullptr, DTYPE_BASE_UDT, rttiType, 0, 0, nullptr, kTableAttribs,
                                  SYM_NEWOPT_KEEPCASE);
    sym_NestLeave(false);
    if (!var) return;
    var->state |= SYM_STATE_RTTISYM;
    sym_UdtGetExt(udt)->rtti = var;

    std::string id = mangle_GetName(udt);
    SYMBOL* idLiteral = sym_AddStringLiteral(id.c_str(), static_cast<int64_t>(id.size()));
    SYMBOL* base = baseTypeOf(udt);
    // The base has to be handled before its derived types, or there is no record to link to and
    // the chain ends here with a null pointer. A type that directly extends OBJECT links to the
    // external record.
    SYMBOL* baseRtti = base && base->udt.ext ? base->udt.ext->rtti : nullptr;

    AST_NODE* ini = ast_TypeIniBegin(DTYPE_BASE_UDT, rttiType, false, 0);
    ast_TypeIniScopeBegin(ini, var, false);
    // Values are matched to fields by position: null for stdlibvtable, the mangled name for id,
    // the base record for rttibase. Changing the fields in sym_InitRtti means changing this
    // sequence as well.
    SYMBOL* f = sym_UdtFirstField(rttiType);
    ast_TypeIniAddAssign(ini, nullPointer(), f, DTYPE_INVALID, nullptr, false);
    f = sym_UdtNextField(f);
    ast_TypeIniAddAssign(ini, ast_BuildVarAddress(idLiteral), f, DTYPE_INVALID, nullptr, false);
    f = sym_UdtNextField(f);
    ast_TypeIniAddAssign(ini, baseRtti ? ast_BuildVarAddress(baseRtti) : nullPointer(), f, DTYPE_INVALID, nullptr, false);
    ast_TypeIniScopeEnd(ini, var);
    var->var.init = ast_TypeIniEnd(ini, true);
}

void sym_BuildVtable(SYMBOL* udt) {
    SYM_UDTEXT* ext = sym_UdtGetExt(udt);
    int64_t count = ext->vtcount;
    SYM_DIMENSION bounds{0, count - 1};
    sym_NestEnter(udt, false);
    SYMBOL* var = sym_AddVariable(nullptr, nullptr, DTYPE_ONE_PTR, nullptr, 0, 1, &bounds, kTableAttribs,
                                  SYM_NEWOPT_KEEPCASE);
    sym_NestLeave(false);
    if (!var) return;
    var->state |= SYM_STATE_VTABLESYM;

    AST_NODE* ini = ast_TypeIniBegin(DTYPE_ONE_PTR, nullptr, false, 0);
    ast_TypeIniScopeBegin(ini, var, true);
    ast_TypeIniAddAssign(ini, nullPointer(), nullptr, DTYPE_INVALID, nullptr, false);
    ast_TypeIniAddAssign(ini, ext->rtti ? ast_BuildVarAddress(ext->rtti) : nullPointer(), nullptr, DTYPE_INVALID, nullptr, false);
    int64_t next = 2;
    SYMBOL* base = baseTypeOf(udt);
    const SYM_UDTEXT* baseExt = base ? base->udt.ext : nullptr;
    // A base count of 3 or more means that there are method slots to copy. With a base count of 4
    // and 6 here, elements 2 and 3 come from the base, while 4 and 5 start as null until the loop
    // over the members fills them.
    if (baseExt && baseExt->vtcount >= 3 && baseExt->vtable && baseExt->vtable->var.init) {
        ast_TypeIniAppendFrom(ini, baseExt->vtable->var.init, 2);
        next = baseExt->vtcount;
    }
    for (; next < count; ++next) ast_TypeIniAddAssign(ini, nullPointer(), nullptr, DTYPE_INVALID, nullptr, false);
    ast_TypeIniScopeEnd(ini, var);
    ini = ast_TypeIniEnd(ini, true);

    for (SYMBOL* s = udt->udt.members.head; s; s = s->next) {
        // An abstract method has no address to store, so its slot keeps what it holds: null, or
        // the address copied from the base.
        if (s->cls != SYMBOL_CLASS_PROC || (s->pattrib & SYM_PROC_FLAGS_ABSTRACT)) continue;
        int64_t slot = sym_ProcGetVtableIndex(s);
        // A slot shared with the base gets the override's address in place of the copied one, a
        // new slot in place of null. The range test keeps the index inside the table.
        if (slot > 0 && slot < count) ast_TypeIniReplaceElement(ini, slot, ast_BuildVarAddress(s));
    }
    var->var.init = ini;
    ext->vtable = var;
}

// ---- built-in types ------------------------------------------------------------------------------------

void sym_InitRtti() {
    symCtx.rttiType = symCtx.objectType = nullptr;
    SYMBOL* rtti = sym_AddStruct(nullptr, nullptr, nullptr, kRttiTypeName, kRttiTypeName, false, 0, false, 0,
                                 SYM_NEWOPT_KEEPCASE);
    if (!rtti) return;
    sym_AddField(rtti, "stdlibvtable", 0, nullptr, DTYPE_ONE_PTR, nullptr, 0, 0, 0);
    sym_AddField(rtti, "id", 0, nullptr, dtype_Make(DTYPE_BASE_ZSTRING, 1), nullptr, 0, 0, 0);
    sym_AddField(rtti, "rttibase", 0, nullptr, dtype_Make(DTYPE_BASE_UDT, 1), rtti, 0, 0, 0);
    sym_EndStruct(rtti, false);
    symCtx.rttiType = rtti;

    const char* name = core_GetOption(CORE_OPT_LANG) == DIALECT_QB ? "__OBJECT" : "OBJECT";
    SYMBOL* object = sym_AddStruct(nullptr, nullptr, nullptr, name, kObjectAlias, false, 0, true, 0, 0);
    if (!object) return;
    symCtx.objectType = object;
    object->state |= SYM_STATE_HASVPTR | SYM_STATE_UDTOPEN;
    sym_AddField(object, "vptr$", 0, nullptr, DTYPE_ONE_PTR, nullptr, 0, 0, 0);
    addObjectCtor(object, false);
    addObjectCtor(object, true);
    sym_EndStruct(object, true);

    SYMBOL* var = sym_AddVariable(nullptr, kObjectRttiAlias, DTYPE_BASE_UDT, rtti, 0, 0, nullptr,
                                  SYM_ATTR_SHARED | SYM_ATTR_EXTERN, SYM_NEWOPT_KEEPCASE);
    // Stored where sym_BuildRtti looks for a base record. The variable gets no initialiser here,
    // as it is declared extern.
    if (var) sym_UdtGetExt(object)->rtti = var;
}

void sym_EndRtti() { symCtx.rttiType = symCtx.objectType = nullptr; }
