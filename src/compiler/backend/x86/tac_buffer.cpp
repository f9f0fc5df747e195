// The three-address instruction buffer: operands and their use chains,
// appending, the next-use distance, operand reuse, the flush and the
// release of registers.
#include "ast/ast.hpp"
#include "backend/x86/emit.hpp"
#include "backend/x86/tac.hpp"
#include "core/core.hpp"
#include "symbols/symbols.hpp"

TAC_CONTEXT tacCtx{};

namespace {

constexpr size_t kInstrsPerChunk = 2048;
constexpr size_t kVregsPerChunk = 6144;

DTYPE baseType(DTYPE dtype) {
    if (dtype == DTYPE_INVALID) return dtype;
    return dtype_IsPtr(dtype) ? DTYPE(DTYPE_BASE_POINTER) : dtype_Base(dtype);
}

bool is64Type(DTYPE dtype) {
    DTYPE t = dtype & DTYPE_MASK_TYPE;
    return t == DTYPE_BASE_LONGINT || t == DTYPE_BASE_ULONGINT;
}

// The high-half companion of a 64-bit operand.
IR_VREG* newCompanion(const IR_VREG* low) {
    IR_VREG* h = tac_NewVreg(DTYPE_BASE_INTEGER, nullptr, low->kind);
    h->ofs = low->ofs + 4;
    if (low->kind == IR_VREGTYPE_IMM) h->value.i = static_cast<int64_t>(static_cast<uint64_t>(low->value.i) >> 32);
    return h;
}

void appendUse(TAC_USE* use, IR_VREG* v, IR_VREG* parent, TAC_INSTR* instr) {
    use->v = v;
    use->parent = parent;
    use->next = nullptr;
    if (!v) return;
    TAC_VREG* x = tac_Ext(v);
    if (!x->firstUse)
        x->firstUse = use;
    else
        x->lastUse->next = use;
    x->lastUse = use;
    x->lastInstr = instr;
}

void fillGroup(TAC_USE* group, IR_VREG* v, TAC_INSTR* instr) {
    appendUse(&group[0], v, nullptr, instr);
    appendUse(&group[1], v ? v->vidx : nullptr, v, instr);
    appendUse(&group[2], v ? v->vaux : nullptr, v, instr);
}

int64_t sizeClass(const IR_VREG* v) { return dtype_Info(tac_TypeOf(v)).sized; }

void pinOperand(IR_VREG* v) {
    if (!v) return;
    for (REG_BANK* b : tacCtx.banks) {
        reg_Pin(b, v);
        reg_Pin(b, v->vidx);
        reg_Pin(b, v->vaux);
        if (v->vaux) reg_Pin(b, v->vaux->vidx);
    }
}

void pinInstr(TAC_INSTR* i) {
    for (auto& group : i->use)
        for (TAC_USE& u : group) pinOperand(u.v);
}

void clearPins() {
    for (REG_BANK* b : tacCtx.banks) reg_ClearPins(b);
}

}  // namespace

// ---- operands ---------------------------------------------------------------------------------------------

IR_VREG* tac_NewVreg(DTYPE dtype, SYMBOL* subtype, int64_t kind) {
    auto* x = static_cast<TAC_VREG*>(ilist_NewItem(&tacCtx.vregs));
    IR_VREG* v = &x->v;
    v->kind = kind;
    v->dtype = baseType(dtype);
    v->subtype = subtype;
    v->reg = -1;
    v->sse = core_GetOption(CORE_OPT_FPU) != 0 ? 1 : 0;
    return v;
}

bool tac_Is64(const IR_VREG* v) { return v && is64Type(v->dtype); }

DTYPE tac_TypeOf(const IR_VREG* v) {
    DTYPE t = baseType(v->dtype);
    return t == DTYPE_BASE_POINTER ? DTYPE(DTYPE_BASE_UINTEGER) : t;
}

int64_t tac_ClassOf(const IR_VREG* v) { return dtype_Info(tac_TypeOf(v)).cls == DTYPE_CLASS_FLOAT ? 1 : 0; }

REG_BANK* tac_BankOf(const IR_VREG* v) { return tacCtx.banks[tac_ClassOf(v)]; }

IR_VREG* tac_NewRegVreg(DTYPE dtype, SYMBOL* subtype) {
    IR_VREG* v = tac_NewVreg(dtype, subtype, IR_VREGTYPE_REG);
    if (is64Type(dtype)) v->vaux = newCompanion(v);
    return v;
}

IR_VREG* tac_NewImmVreg(DTYPE dtype, SYMBOL* subtype, int64_t value) {
    IR_VREG* v = tac_NewVreg(dtype, subtype, IR_VREGTYPE_IMM);
    v->value.i = value;
    if (is64Type(dtype)) {
        v->vaux = newCompanion(v);
        v->value.i = static_cast<int64_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
    }
    return v;
}

IR_VREG* tac_NewFloatImmVreg(DTYPE dtype, SYMBOL* subtype, double value) {
    SYMBOL* lit = sym_AddFloatLiteralVar(value, baseType(dtype));
    return irCtx.be.MakeVariableOperand(dtype, subtype, lit, lit ? lit->ofs : 0);
}

IR_VREG* tac_NewVarVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs) {
    IR_VREG* v = tac_NewVreg(dtype, subtype, IR_VREGTYPE_VAR);
    v->sym = sym;
    v->ofs = ofs;
    if (is64Type(dtype)) v->vaux = newCompanion(v);
    return v;
}

IR_VREG* tac_NewIdxVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs, int64_t mult, IR_VREG* index) {
    IR_VREG* v = tac_NewVreg(dtype, subtype, IR_VREGTYPE_IDX);
    v->sym = sym;
    v->ofs = ofs;
    v->mult = mult;
    v->vidx = index;
    if (is64Type(dtype)) v->vaux = newCompanion(v);
    return v;
}

IR_VREG* tac_NewPtrVreg(DTYPE dtype, SYMBOL* subtype, int64_t ofs, IR_VREG* base) {
    IR_VREG* v = tac_NewVreg(dtype, subtype, IR_VREGTYPE_PTR);
    v->ofs = ofs;
    v->mult = 1;
    v->vidx = base;
    if (is64Type(dtype)) v->vaux = newCompanion(v);
    return v;
}

IR_VREG* tac_NewOfsVreg(DTYPE dtype, SYMBOL* subtype, SYMBOL* sym, int64_t ofs) {
    IR_VREG* v = tac_NewVreg(dtype, subtype, IR_VREGTYPE_OFS);
    v->sym = sym;
    v->ofs = ofs;
    return v;
}

void tac_SetVregType(IR_VREG* v, DTYPE dtype, SYMBOL* subtype) {
    if (!v) return;
    v->dtype = baseType(dtype);
    v->subtype = subtype;
    // a 64-bit type needs its high half (a register, or memory at +4)
    if (is64Type(dtype) && !v->vaux && v->kind != IR_VREGTYPE_OFS) v->vaux = newCompanion(v);
}

// ---- the buffer --------------------------------------------------------------------------------------------

void tac_Init() {
    ilist_Init(&tacCtx.instrs, kInstrsPerChunk, sizeof(TAC_INSTR));
    ilist_Init(&tacCtx.vregs, kVregsPerChunk, sizeof(TAC_VREG));
    tacCtx.count = 0;
    tacCtx.current = nullptr;
    tacCtx.lastAppended = nullptr;
    tacCtx.created = true;
    emit_Init();
    tacCtx.banks[0] = emit_GetRegClass(0);
    tacCtx.banks[1] = emit_GetRegClass(1);
}

void tac_End() {
    if (!tacCtx.created) return;
    if (tacCtx.count > 0)
        for (void* p = ilist_First(&tacCtx.instrs); p; p = ilist_Next(p)) mem_Free(static_cast<TAC_INSTR*>(p)->text);
    emit_End();
    ilist_End(&tacCtx.vregs);
    ilist_End(&tacCtx.instrs);
    tacCtx.count = 0;
    tacCtx.current = nullptr;
    tacCtx.lastAppended = nullptr;
    tacCtx.banks[0] = tacCtx.banks[1] = nullptr;
    tacCtx.created = false;
}

TAC_INSTR* tac_Append(int64_t op, IR_VREG* src1, IR_VREG* src2, IR_VREG* res, SYMBOL* sym, int64_t count) {
    auto* i = static_cast<TAC_INSTR*>(ilist_NewItem(&tacCtx.instrs));
    tacCtx.lastAppended = i;
    i->seq = tacCtx.count;
    i->op = op;
    fillGroup(i->use[TAC_GROUP_SRC1], src1, i);
    fillGroup(i->use[TAC_GROUP_SRC2], src2, i);
    fillGroup(i->use[TAC_GROUP_RESULT], res, i);
    i->sym = sym;
    i->count = count;
    ++tacCtx.count;
    return i;
}

int64_t tac_NextUseDistance(IR_VREG* v) {
    if (!v || !tacCtx.current) return REG_NO_NEXT_USE;
    TAC_INSTR* last = tac_Ext(v)->lastInstr;
    if (!last) return REG_NO_NEXT_USE;
    int64_t next = tacCtx.current->seq + 1;
    if (next >= tacCtx.count) return REG_NO_NEXT_USE;
    int64_t d = last->seq - next;
    return d < 0 ? REG_NO_NEXT_USE : d;
}

bool tac_DiesHere(IR_VREG* v) { return tac_NextUseDistance(v) == REG_NO_NEXT_USE; }

void tac_ReplaceVreg(IR_VREG* from, IR_VREG* to) {
    TAC_VREG* f = tac_Ext(from);
    for (TAC_USE* u = f->firstUse; u; u = u->next) {
        if (u->parent) {
            if (u->parent->vidx == from)
                u->parent->vidx = to;
            else if (u->parent->vaux == from)
                u->parent->vaux = to;
        }
        u->v = to;
    }
    TAC_VREG* t = tac_Ext(to);
    t->firstUse = f->firstUse;
    t->lastUse = f->lastUse;
    t->lastInstr = f->lastInstr;
}

void tac_ReuseOperand(TAC_INSTR* i) {
    IR_VREG* r = tac_Result(i);
    IR_VREG* s1 = tac_Src1(i);
    IR_VREG* s2 = tac_Src2(i);
    if (!r || i->op < 0 || i->op >= AST_OP_COUNT) return;
    int64_t cls = astOpInfo[i->op].cls;
    auto sameSize = [](IR_VREG* a, IR_VREG* b) { return a && b && sizeClass(a) == sizeClass(b); };
    if (cls == AST_CLASS_UOP) {
        if (s1 && r != s1 && sameSize(r, s1) && tac_DiesHere(s1)) tac_ReplaceVreg(r, s1);
        return;
    }
    if (cls != AST_CLASS_BOP && cls != AST_CLASS_COMP) return;
    if (!s1 || !s2 || tac_ClassOf(s1) != tac_ClassOf(s2)) return;
    bool a = r != s1 && sameSize(r, s1) && tac_DiesHere(s1);
    bool b = (astOpInfo[i->op].flags & AST_OPFLAG_COMMUTATIVE) && r != s2 && sameSize(r, s2) &&
             s2->kind != IR_VREGTYPE_IMM && tac_DiesHere(s2);
    if (a && b && s1->kind != IR_VREGTYPE_REG) a = false;
    if (a) {
        tac_ReplaceVreg(r, s1);
    } else if (b) {
        for (int k = 0; k < 3; ++k) std::swap(i->use[TAC_GROUP_SRC1][k], i->use[TAC_GROUP_SRC2][k]);
        tac_ReplaceVreg(r, s2);
    }
}

void tac_LoadIndexReg(IR_VREG* v) {
    if (!v || (v->kind != IR_VREGTYPE_IDX && v->kind != IR_VREGTYPE_PTR)) return;
    IR_VREG* index = v->vidx;
    if (!index || index->kind == IR_VREGTYPE_IMM) return;
    reg_GetReg(tacCtx.banks[0], index, nullptr, dtype_Info(DTYPE_BASE_INTEGER).size);
}

void tac_ReleaseIndexReg(IR_VREG* v, bool force) {
    if (!v || !v->vidx) return;
    if (v->vidx->kind == IR_VREGTYPE_REG && v->vidx->reg >= 0) {
        tac_ReleaseVreg(v->vidx, force);
        v->vidx = nullptr;
    }
}

void tac_ReleaseVreg(IR_VREG* v, bool force) {
    if (!v) return;
    tac_ReleaseIndexReg(v, force);
    if (v->kind != IR_VREGTYPE_REG || v->reg < 0) return;
    if (!force && !tac_DiesHere(v)) return;
    if (v->vaux && v->vaux->kind == IR_VREGTYPE_REG && v->vaux->reg >= 0) {
        reg_FreeReg(tacCtx.banks[0], v->vaux->reg);
        v->vaux->reg = -1;
    }
    REG_BANK* bank = tac_BankOf(v);
    if (bank->stackKind && !reg_IsRegFree(bank, v->reg)) {
        // a value that no handler consumed leaves the x87 stack
        reg_StackToTop(bank, v->reg);
        emit_QueueDropF();
    }
    reg_FreeReg(bank, v->reg);
    v->reg = -1;
}

void tac_FreeAllRegisters() {
    for (REG_BANK* bank : tacCtx.banks) {
        if (bank->stackKind) {
            // values left on the x87 stack are dropped from the top
            for (int64_t r = reg_FirstReg(bank); r >= 0; r = reg_FirstReg(bank)) {
                emit_QueueDropF();
                IR_VREG* owner = reg_RegOwner(bank, r, nullptr);
                if (owner) owner->reg = -1;
                reg_FreeReg(bank, r);
            }
            continue;
        }
        for (int64_t r = reg_FirstReg(bank); r >= 0; r = reg_NextReg(bank, r))
            if (!reg_IsRegFree(bank, r)) reg_FreeReg(bank, r);
    }
}

void tac_Flush() {
    if (tacCtx.count == 0) return;
    for (void* p = ilist_First(&tacCtx.instrs); p; p = ilist_Next(p)) {
        auto* i = static_cast<TAC_INSTR*>(p);
        tacCtx.current = i;
        tac_ReuseOperand(i);
        pinInstr(i);
        tac_LowerInstr(i);
        clearPins();
        IR_VREG* res = tac_Result(i);
        if (core_GetOption(CORE_OPT_FPU) >= 1 && astOpInfo[i->op].cls != AST_CLASS_CALL) {
            if (res && res->sse == 0) res->sse = 1;
            // a source still in st(0) was taken from there by the handler; a
            // float conversion's destination takes such a value over instead
            bool takeOver = astOpInfo[i->op].cls == AST_CLASS_CONV && tac_Src1(i) && tac_ClassOf(tac_Src1(i)) == 1;
            for (int g : {TAC_GROUP_SRC1, TAC_GROUP_SRC2}) {
                IR_VREG* v = i->use[g][0].v;
                if (v && v->kind == IR_VREGTYPE_REG && v->sse == 0 && tac_ClassOf(v) == 1 && !takeOver) v->sse = 1;
            }
        }
        mem_Free(i->text);
        i->text = nullptr;
    }
    tacCtx.current = nullptr;
    tac_FreeAllRegisters();
    tacCtx.count = 0;
    ilist_Reset(&tacCtx.instrs);
    ilist_Reset(&tacCtx.vregs);
}
