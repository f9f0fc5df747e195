// The symbol-table context, its start and end, and the creation and
// deletion of symbols.
#include <cstring>

#include "core/core.hpp"
#include "core/util.hpp"
#include "lexer/def.hpp"
#include "symbols/sym_enum.hpp"
#include "symbols/sym_namespace.hpp"
#include "symbols/sym_proc.hpp"
#include "symbols/sym_udt.hpp"
#include "symbols/sym_var.hpp"
#include "symbols/symbols.hpp"

SYM_CONTEXT symCtx;

namespace {

constexpr size_t kSymbolsPerChunk = 8000;
constexpr uint64_t kGlobalBuckets = 8000;
constexpr uint64_t kImportBuckets = 8000;
constexpr size_t kImportItemsPerChunk = 4000;
constexpr size_t kNsExtPerChunk = 500;

const char* const kClassNames[] = {
    "",         "variable",          "constant", "procedure",  "parameter", "#define",
    "keyword",  "label",             "namespace", "enum",      "type",      "class",
    "field",    "type alias",        "forward reference", "scope", "reserved",
    "namespace import",
};

char* newNameText(const char* name, bool keepCase) {
    size_t n = std::strlen(name);
    auto* text = static_cast<char*>(pool_Alloc(&symCtx.namePool, static_cast<size_t>(n + 1)));
    if (keepCase)
        std::memcpy(text, name, n + 1);
    else
        util_UCaseCopy(name, text);
    return text;
}

char* heapCopy(const char* text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(mem_Alloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

void releaseTexts(SYMBOL* sym) {
    pool_Free(&symCtx.namePool, sym->name);
    mem_Free(sym->alias);
    mem_Free(sym->mangled);
    sym->name = sym->alias = sym->mangled = nullptr;
}

void appendToList(SYM_SYMTB* symtb, SYMBOL* sym) {
    sym->prev = symtb->tail;
    sym->next = nullptr;
    if (symtb->tail)
        symtb->tail->next = sym;
    else
        symtb->head = sym;
    symtb->tail = sym;
    sym->symtb = symtb;
}

// Link sym into the homonym chain that starts at head (the item's data).
void linkHomonym(SYMBOL* head, SYMBOL* sym) {
    HASH_ITEM* item = head->hashitem;
    sym->hashitem = item;
    if (core_GetOption(CORE_OPT_LANG) == DIALECT_QB && head->cls == SYMBOL_CLASS_KEYWORD) {
        // keywords stay in front: go behind the last leading keyword
        SYMBOL* last = head;
        while (last->homnext && last->homnext->cls == SYMBOL_CLASS_KEYWORD) last = last->homnext;
        sym->homprev = last;
        sym->homnext = last->homnext;
        if (last->homnext) last->homnext->homprev = sym;
        last->homnext = sym;
        return;
    }
    item->key = sym->name;
    item->data = sym;
    sym->homprev = nullptr;
    sym->homnext = head;
    head->homprev = sym;
}

void deleteGlobalsFromTail() {
    SYM_SYMTB& list = symCtx.globalNs.ns.members;
    while (list.tail) sym_DeleteSymbol(list.tail, false);
}

void forEachIn(SYM_SYMTB* list, int64_t cls, void (*fn)(SYMBOL*)) {
    for (SYMBOL* s = list ? list->head : nullptr; s; s = s->next) {
        if (s->cls == cls) fn(s);
        switch (s->cls) {
            case SYMBOL_CLASS_NAMESPACE:
            case SYMBOL_CLASS_STRUCT:
            case SYMBOL_CLASS_CLASS: forEachIn(sym_OwnSymTb(s), cls, fn); break;
            case SYMBOL_CLASS_SCOPE: forEachIn(&s->scp.locals, cls, fn); break;
            default: break;
        }
    }
}

}  // namespace

// ---- helpers -------------------------------------------------------------------------

bool sym_AtModuleLevel() {
    SYMBOL* proc = coreEnv.currentProc;
    return proc == nullptr || proc == coreEnv.mainProc ||
           (proc->state & (SYM_STATE_MAINPROC | SYM_STATE_MODLEVELPROC)) != 0;
}

SYM_SYMTB* sym_OwnSymTb(SYMBOL* sym) {
    if (!sym) return nullptr;
    switch (sym->cls) {
        case SYMBOL_CLASS_NAMESPACE: return &sym->ns.members;
        case SYMBOL_CLASS_ENUM: return &sym->enm.members;
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_CLASS: return &sym->udt.members;
        default: return nullptr;
    }
}

SYM_HASHTB* sym_OwnHashTb(SYMBOL* sym) {
    if (!sym) return nullptr;
    switch (sym->cls) {
        case SYMBOL_CLASS_NAMESPACE: return &sym->ns.memberhash;
        case SYMBOL_CLASS_ENUM: return &sym->enm.memberhash;
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_CLASS: return &sym->udt.memberhash;
        default: return nullptr;
    }
}

SYM_NSEXT* sym_OwnNsExt(SYMBOL* sym) {
    if (!sym) return nullptr;
    switch (sym->cls) {
        case SYMBOL_CLASS_NAMESPACE: return sym->ns.nsext;
        case SYMBOL_CLASS_ENUM: return sym->enm.nsext;
        case SYMBOL_CLASS_STRUCT:
        case SYMBOL_CLASS_CLASS: return sym->udt.nsext;
        default: return nullptr;
    }
}

const char* sym_ClassName(int64_t cls) {
    if (cls < SYMBOL_CLASS_VAR || cls > SYMBOL_CLASS_NSIMPORT) return "";
    return kClassNames[cls];
}

std::string sym_ClassText(const SYMBOL* sym) {
    std::string text = sym_ClassName(sym->cls);
    text += ' ';
    if (sym->name) text += sym->name;
    return text;
}

// ---- start and end -------------------------------------------------------------------

void sym_InitContext() {
    list_Init(&symCtx.symbolPool, kSymbolsPerChunk, sizeof(SYMBOL), LIST_FLAG_FREE | LIST_FLAG_LINK);
    pool_Init(&symCtx.namePool, 1000, 17, 129);
    symCtx.chainFirst = symCtx.chainCurr = nullptr;
    symCtx.chainUsed = 0;
    symCtx.chainCount = 0;
    list_Init(&symCtx.nsextPool, kNsExtPerChunk, sizeof(SYM_NSEXT), LIST_FLAG_ALL);

    SYMBOL& g = symCtx.globalNs;
    std::memset(&g, 0, sizeof g);
    g.cls = SYMBOL_CLASS_NAMESPACE;
    g.dtype = DTYPE_BASE_NAMESPACE;
    g.ns.members.owner = &g;
    g.ns.memberhash.owner = &g;
    hash_Init(&g.ns.memberhash.tb, kGlobalBuckets, false);
    g.ns.nsext = static_cast<SYM_NSEXT*>(list_NewNode(&symCtx.nsextPool));
    std::memset(g.ns.nsext, 0, sizeof(SYM_NSEXT));

    symCtx.currNs = &g;
    symCtx.currSymTb = &g.ns.members;
    symCtx.currHashTb = &g.ns.memberhash;
    symCtx.hashHead = symCtx.hashTail = nullptr;
    sym_PushHashTable(&g.ns.memberhash);

    hash_Init(&symCtx.importHash, kImportBuckets, false);
    list_Init(&symCtx.importItemPool, kImportItemsPerChunk, sizeof(SYM_IMPORTITEM),
              LIST_FLAG_FREE | LIST_FLAG_LINK);
    symCtx.lastLineLabel = nullptr;
    symCtx.fwdRefPending = 0;
    sym_InitDataTypes();
    sym_InitConvTable();
}

void sym_Init(bool isMainModule) {
    if (symCtx.started) return;
    sym_InitContext();
    sym_InitOop();
    sym_InitUniqueNames();
    sym_InitKeywords();
    def_Init(isMainModule);
    sym_InitFwdRefs();
    sym_InitArrayDescTypes();
    sym_InitProcs();
    sym_InitProcBodies();
    sym_ResetDefTypes();
    sym_InitRtti();
    sym_AddBoolConsts();
    sym_InitVaListTypes();
    symCtx.pendingLabels.clear();
    symCtx.started = true;
}

void sym_End() {
    if (!symCtx.started) return;
    sym_DeleteGlobalSymbols();
    sym_EndProcBodies();
    symCtx.globalNs.ns.members.head = symCtx.globalNs.ns.members.tail = nullptr;
    symCtx.currSymTb = nullptr;
    list_End(&symCtx.importItemPool);
    hash_End(&symCtx.importHash);
    hash_End(&symCtx.globalNs.ns.memberhash.tb);
    symCtx.hashHead = symCtx.hashTail = nullptr;
    sym_EndRtti();
    sym_EndProcs();
    sym_EndArrayDescTypes();
    sym_EndFwdRefs();
    def_End();
    sym_EndUniqueNames();
    sym_EndOop();
    list_DeleteNode(&symCtx.nsextPool, symCtx.globalNs.ns.nsext);
    symCtx.globalNs.ns.nsext = nullptr;
    list_End(&symCtx.nsextPool);
    // records left in the pool by trees that went with theirs (the hidden
    // scope of an initialiser, the labels and temporaries in it) release
    // their texts with it
    for (void* p = list_Head(&symCtx.symbolPool); p; p = list_Next(p)) releaseTexts(static_cast<SYMBOL*>(p));
    pool_End(&symCtx.namePool);
    list_End(&symCtx.symbolPool);
    for (SYM_CHAINCHUNK* c = symCtx.chainFirst; c;) {
        SYM_CHAINCHUNK* next = c->next;
        mem_Free(c);
        c = next;
    }
    symCtx.chainFirst = symCtx.chainCurr = nullptr;
    symCtx.chainUsed = 0;
    symCtx.chainCount = 0;
    symCtx.currNs = nullptr;
    symCtx.currHashTb = nullptr;
    symCtx.pendingLabels.clear();
    symCtx.started = false;
}

// ---- creation --------------------------------------------------------------------------

SYMBOL* sym_NewSymbol(int64_t options, SYMBOL* record, SYM_SYMTB* symtb, SYM_HASHTB* hashtb, int64_t cls,
                      const char* name, const char* alias, DTYPE dtype, SYMBOL* subtype, SYM_ATTR attrib,
                      SYM_PROC_FLAGS pattrib) {
    if (!symtb) {
        symtb = symCtx.currSymTb;
        if (!sym_AtModuleLevel() || coreEnv.scopeDepth != 0) {
            attrib |= SYM_ATTR_LOCAL;
        } else {
            attrib &= ~SYM_ATTR_LOCAL;
            if (symCtx.currNs == &symCtx.globalNs) symtb = &symCtx.globalNs.ns.members;
        }
    }
    if (!hashtb) hashtb = symCtx.currHashTb;

    bool fromPool = record == nullptr;
    SYMBOL* sym = record;
    if (fromPool) {
        sym = static_cast<SYMBOL*>(list_NewNode(&symCtx.symbolPool));
        std::memset(sym, 0, sizeof *sym);
    }
    sym->cls = cls;
    sym->attrib = attrib;
    sym->pattrib = pattrib;
    sym->state = 0;
    sym->mangling = static_cast<int16_t>(symCtx.externMode);
    sym->dtype = dtype;
    sym->subtype = subtype;

    if (options & SYM_NEWOPT_PROCSCOPE) {
        SYMBOL* proc = coreEnv.currentProc;
        if (!proc || (proc->state & (SYM_STATE_MAINPROC | SYM_STATE_MODLEVELPROC)))
            sym->scope = 0;
        else
            sym->scope = static_cast<uint16_t>(proc->scope + 1);
    } else {
        sym->scope = static_cast<uint16_t>(coreEnv.scopeDepth);
    }

    if (name && *name) {
        sym->name = newNameText(name, (options & SYM_NEWOPT_KEEPCASE) != 0);
    } else {
        sym->name = nullptr;
        options &= ~SYM_NEWOPT_HASH;
    }
    sym->alias = heapCopy(alias);
    sym->mangled = nullptr;
    sym->length = 0;
    sym->ofs = 0;
    sym->hashtb = hashtb;
    sym->hashitem = nullptr;
    sym->homprev = sym->homnext = nullptr;

    if (options & SYM_NEWOPT_HASH) {
        sym->hashval = hash_Hash(sym->name);
        auto* head = static_cast<SYMBOL*>(hash_LookupHashed(&hashtb->tb, sym->name, sym->hashval));
        if (!head) {
            sym->hashitem = hash_Add(&hashtb->tb, sym->name, sym, sym->hashval);
        } else {
            if (!(options & SYM_NEWOPT_NOCHECK) && !sym_CanShareName(head, sym)) {
                releaseTexts(sym);
                if (fromPool) list_DeleteNode(&symCtx.symbolPool, sym);
                return nullptr;
            }
            linkHomonym(head, sym);
        }
    }

    appendToList(symtb, sym);
    sym->parent = nullptr;

    if (dtype_Base(dtype) == DTYPE_BASE_FWDREF && subtype)
        sym_AddFwdRefUser(subtype, sym);
    return sym;
}

// ---- deletion ----------------------------------------------------------------------------

void sym_Unhash(SYMBOL* sym) {
    HASH_ITEM* item = sym->hashitem;
    if (!item) return;
    if (sym->homprev) {
        sym->homprev->homnext = sym->homnext;
        if (sym->homnext) sym->homnext->homprev = sym->homprev;
    } else if (sym->homnext) {
        SYMBOL* next = sym->homnext;
        item->data = next;
        item->key = next->name;
        next->homprev = nullptr;
    } else {
        hash_Delete(&sym->hashtb->tb, item, sym->hashval);
    }
    sym->hashitem = nullptr;
    sym->homprev = sym->homnext = nullptr;
}

void sym_DetachHashTable(SYM_HASHTB* table) {
    HASH_TABLE& tb = table->tb;
    for (uint64_t i = 0; tb.buckets && i < tb.bucketCount; ++i) {
        for (HASH_ITEM* item = tb.buckets[i].first; item; item = item->next) {
            for (auto* sym = static_cast<SYMBOL*>(item->data); sym;) {
                SYMBOL* next = sym->homnext;
                if (sym->hashitem == item) sym->hashitem = nullptr;
                sym->homprev = sym->homnext = nullptr;
                sym = next;
            }
        }
    }
}

void sym_UnlinkFromList(SYMBOL* sym) {
    SYM_SYMTB* list = sym->symtb;
    if (!list) return;
    if (sym->prev)
        sym->prev->next = sym->next;
    else if (list->head == sym)
        list->head = sym->next;
    if (sym->next)
        sym->next->prev = sym->prev;
    else if (list->tail == sym)
        list->tail = sym->prev;
    sym->prev = sym->next = nullptr;
    sym->symtb = nullptr;
}

void sym_ReleaseRecord(SYMBOL* sym) {
    releaseTexts(sym);
    if (sym != &symCtx.globalNs) list_DeleteNode(&symCtx.symbolPool, sym);
}

void sym_FreeSymbol(SYMBOL* sym) {
    if (!sym) return;
    if (dtype_Base(sym->dtype) == DTYPE_BASE_FWDREF && sym->subtype)
        sym_RemoveFwdRefUser(sym->subtype, sym);
    sym_Unhash(sym);
    sym_UnlinkFromList(sym);
    sym_ReleaseRecord(sym);
}

void sym_DeleteVar(SYMBOL* sym, bool keepDesc) {
    if (!sym) return;
    // a descriptor deleted before its array (both on one list) leaves the
    // array without it, so the array's deletion does not free it again
    if ((sym->attrib & SYM_ATTR_DESCRIPTOR) && sym->var.descof && sym->var.descof->cls == SYMBOL_CLASS_VAR &&
        sym->var.descof->var.descvar == sym)
        sym->var.descof->var.descvar = nullptr;
    mem_Free(sym->var.dimtb);
    sym->var.dimtb = nullptr;
    // a descriptor deleted before its array (a list is deleted from its
    // tail) is not deleted again with the array, nor a kept one left
    // pointing at it
    if ((sym->attrib & SYM_ATTR_DESCRIPTOR) && sym->cls == SYMBOL_CLASS_VAR && sym->var.descof &&
        sym->var.descof->var.descvar == sym)
        sym->var.descof->var.descvar = nullptr;
    if (sym->var.descvar) {
        SYMBOL* desc = sym->var.descvar;
        sym->var.descvar = nullptr;
        if (keepDesc)
            desc->var.descof = nullptr;
        else
            sym_DeleteSymbol(desc, false);
    }
    if (sym->attrib & SYM_ATTR_LITERAL) {
        mem_Free(sym->var.text);
        sym->var.text = nullptr;
    }
    sym_FreeSymbol(sym);
}

void sym_DeleteSymbol(SYMBOL* sym, bool flag) {
    if (!sym) return;
    switch (sym->cls) {
        case SYMBOL_CLASS_VAR:
        case SYMBOL_CLASS_FIELD: sym_DeleteVar(sym, flag); break;
        case SYMBOL_CLASS_CONST: sym_DeleteConst(sym); break;
        case SYMBOL_CLASS_PROC: sym_DeleteProc(sym); break;
        case SYMBOL_CLASS_LABEL: sym_DeleteLabel(sym); break;
        case SYMBOL_CLASS_NAMESPACE: sym_DeleteNamespaceSymbol(sym); break;
        case SYMBOL_CLASS_ENUM: sym_DeleteEnum(sym); break;
        case SYMBOL_CLASS_STRUCT: sym_DeleteStruct(sym); break;
        case SYMBOL_CLASS_SCOPE: sym_DeleteScope(sym); break;
        case SYMBOL_CLASS_NSIMPORT: sym_DeleteImport(sym, false); break;
        case SYMBOL_CLASS_FWDREF: sym_DeleteForwardRef(sym); break;
        case SYMBOL_CLASS_DEFINE: def_DeleteDefine(sym); break;
        default: sym_FreeSymbol(sym); break;
    }
}

void sym_DeleteGlobalSymbols() { deleteGlobalsFromTail(); }

void sym_DeleteSymbolList(SYM_SYMTB* symtb, bool flag) {
    if (!symtb) return;
    if (flag) {
        for (SYMBOL* s = symtb->head; s; s = s->next) {
            sym_Unhash(s);
            if (s->cls == SYMBOL_CLASS_NSIMPORT) sym_DeleteImport(s, true);
        }
        return;
    }
    while (symtb->tail) sym_DeleteSymbol(symtb->tail, false);
}

SYMBOL* sym_CloneSymbol(SYMBOL* sym) {
    switch (sym->cls) {
        case SYMBOL_CLASS_VAR: return sym_CloneVar(sym);
        case SYMBOL_CLASS_CONST: return sym_CloneConst(sym);
        case SYMBOL_CLASS_PROC: return sym_ProcPtrTypeOf(sym);
        case SYMBOL_CLASS_LABEL: return sym_CloneLabel();
        case SYMBOL_CLASS_STRUCT:
            if (sym->attrib & SYM_ATTR_DESCRIPTOR) {
                DTYPE elemType;
                SYMBOL* elemSub;
                sym_ArrayDescElemType(sym, elemType, elemSub);
                return sym_ArrayDescType(sym_ArrayDescDimCount(sym), elemType, elemSub);
            }
            return sym_CloneStruct(sym);
        default: return nullptr;
    }
}

void sym_ForEachGlobal(int64_t cls, void (*fn)(SYMBOL* sym)) { forEachIn(&symCtx.globalNs.ns.members, cls, fn); }
